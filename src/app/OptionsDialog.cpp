#include "OptionsDialog.h"

#include "AppContext.h"
#include "Dialogs.h"
#include "ScriptureDatabase.h"
#include "localization/Localization.h"
#include "registry/Registry.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Captions set when the dialog is shown, by interface language; the language file does not reach them.
struct ItemCaption {
    QLabel *OptionsDialog::*label;
    const char *vietnamese;
    const char *english;
};

const ItemCaption kItemCaptions[] = {
    {&OptionsDialog::lcFormatItemFontName, "Phông chữ", "Font name"},
    {&OptionsDialog::lcFormatItemBgColor, "Màu nền văn bản", "Background color"},
    {&OptionsDialog::lcFormatItemHighlightColor, "Màu kết quả tìm kiếm", "Highlight color"},
    {&OptionsDialog::lcSystemItemOpenAppWith, "Mở ứng dụng theo", "Open application with"},
    {&OptionsDialog::lcSystemItemDhammapadaPopup, "Hiển thị popup Pháp Cú", "Dhammapada popup"},
    // The interval is in minutes.
    {&OptionsDialog::lcSystemItemSecondPerNo, "phút/1 lần", "minutes each"},
#ifdef Q_OS_WIN
    {&OptionsDialog::lcSystemItemStartWithWindows, "Khởi động cùng Windows", "Start with Windows"},
#else
    // Elsewhere the entry is the desktop's autostart entry.
    {&OptionsDialog::lcSystemItemStartWithWindows, "Khởi động cùng hệ thống", "Start with the system"},
#endif
};

const char *const kMoreColoursVie = "Chọn màu khác...";
const char *const kMoreColoursEng = "More colours...";
const char *const kSystemColourVie = "Màu hệ thống";
const char *const kSystemColourEng = "System colour";

QString pair(const char *vietnamese, const char *english) {
    return trText(QString::fromUtf8(vietnamese), QString::fromUtf8(english));
}

const QSize kSwatchSize(44, 14);

QIcon swatch(const QColor &colour) {
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(pixmap.rect().adjusted(0, 0, -1, -1), colour);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// The named colours, one per value, greys first from black to white, then by hue and lightness.
QList<std::pair<QColor, QString>> orderedNamedColours() {
    QList<std::pair<QColor, QString>> colours;
    for (const QString &name : QColor::colorNames()) {
        const QColor c = QColor::fromString(name);
        if (name == QLatin1String("transparent") || !c.isValid())
            continue;
        const bool known = std::any_of(colours.cbegin(), colours.cend(),
                                       [&c](const auto &entry) { return entry.first.rgb() == c.rgb(); });
        if (!known)
            colours.append({c, name});
    }
    std::stable_sort(colours.begin(), colours.end(), [](const auto &a, const auto &b) {
        const int hueA = a.first.hslHue(), hueB = b.first.hslHue(); // -1 for greys
        if (hueA != hueB)
            return hueA < hueB;
        return a.first.lightness() < b.first.lightness();
    });
    return colours;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The colour list

ColorComboBox::ColorComboBox(std::function<QColor(quint32)> resolve, QWidget *parent)
    : QWidget(parent), m_resolve(std::move(resolve)) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_list = new QComboBox(this);
    m_list->setIconSize(kSwatchSize);
    m_list->setMaxVisibleItems(16);
    m_more = new QToolButton(this);
    m_more->setText(QStringLiteral("..."));
    // The skins draw no focus on tool buttons; a keyboard user must see where the focus is.
    m_more->setStyleSheet(QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); }"));
    layout->addWidget(m_list, 1);
    layout->addWidget(m_more);
    setFocusProxy(m_list);
    for (const auto &[colour, name] : orderedNamedColours())
        addSwatch(colourNumber(colour), name);
    m_list->setCurrentIndex(0);
    setTexts(pair(kMoreColoursVie, kMoreColoursEng), pair(kMoreColoursVie, kMoreColoursEng));
    connect(m_list, &QComboBox::currentIndexChanged, this, [this] { emit colourChanged(colour()); });
    connect(m_more, &QToolButton::clicked, this, &ColorComboBox::chooseColour);
}

quint32 ColorComboBox::colourNumber(const QColor &c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

int ColorComboBox::addSwatch(quint32 number, const QString &name) {
    const QColor c = m_resolve ? m_resolve(number) : QColor();
    // Swatches carry no caption; the name is there for tool tips and screen readers.
    const QString description = QStringLiteral("%1 (%2)").arg(name, c.name());
    const int index = m_list->count();
    m_list->addItem(swatch(c), QString(), number);
    m_list->setItemData(index, description, Qt::ToolTipRole);
    m_list->setItemData(index, description, Qt::AccessibleTextRole);
    return index;
}

quint32 ColorComboBox::colour() const {
    return m_list->currentData().toUInt();
}

void ColorComboBox::setColour(quint32 number) {
    int index = m_list->findData(number);
    if (index < 0) {
        const bool system = (number >> 24) == 0xFF;
        const QString name =
            system ? pair(kSystemColourVie, kSystemColourEng) + QLatin1Char(' ') + QString::number(number & 0xFF)
                   : m_resolve(number).name();
        index = addSwatch(number, name);
    }
    m_list->setCurrentIndex(index);
}

void ColorComboBox::chooseColour() {
    const QColor chosen = QColorDialog::getColor(m_resolve(colour()), this, m_dialogTitle);
    if (chosen.isValid())
        setColour(colourNumber(chosen));
}

void ColorComboBox::setTexts(const QString &buttonHint, const QString &dialogTitle) {
    m_more->setToolTip(buttonHint);
    m_more->setAccessibleName(buttonHint);
    m_dialogTitle = dialogTitle;
}

// ---------------------------------------------------------------------------------------------
// The dialog

OptionsDialog::OptionsDialog(ScriptureDatabase &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Tùy chọn"));
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    executablePath = QCoreApplication::applicationFilePath();

    acDefault = new QAction(QStringLiteral("&Mặc định"), this);
    acDefault->setObjectName(QStringLiteral("acDefault"));
    acOK = new QAction(QStringLiteral("Đồ&ng ý"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    connect(acDefault, &QAction::triggered, this, &OptionsDialog::acDefaultExecute);
    connect(acOK, &QAction::triggered, this, &OptionsDialog::acOKExecute);

    auto label = [this](QLabel *OptionsDialog::*member, const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText); // captions, also from language files
        this->*member = l;
        return l;
    };

    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));

    tsFormat = new QWidget(pcOptions);
    tsFormat->setObjectName(QStringLiteral("tsFormat"));
    auto *format = new QFormLayout(tsFormat);
    format->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    format->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cbFontName = new QFontComboBox(tsFormat);
    cbFontName->setObjectName(QStringLiteral("cbFontName"));
    cbFontName->setEditable(true);
    cbFontName->setInsertPolicy(QComboBox::NoInsert);
    cbFontName->setCurrentIndex(-1);
    // System colour numbers stand for the desktop's colours, as on the page itself.
    const auto resolve = [this](quint32 c) { return SettingsStore::resolveColour(c, m_dm.systemPalette); };
    ccbBgColor = new ColorComboBox(resolve, tsFormat);
    ccbBgColor->setObjectName(QStringLiteral("ccbBgColor"));
    ccbSeachHighlightColor = new ColorComboBox(resolve, tsFormat);
    ccbSeachHighlightColor->setObjectName(QStringLiteral("ccbSeachHighlightColor"));
    format->addRow(label(&OptionsDialog::lcFormatItemFontName, "lcFormatItemFontName"), cbFontName);
    format->addRow(label(&OptionsDialog::lcFormatItemBgColor, "lcFormatItemBgColor"), ccbBgColor);
    format->addRow(label(&OptionsDialog::lcFormatItemHighlightColor, "lcFormatItemHighlightColor"),
                   ccbSeachHighlightColor);
    pcOptions->addTab(tsFormat, QStringLiteral("  Hiển thị  "));

    tsSystem = new QWidget(pcOptions);
    tsSystem->setObjectName(QStringLiteral("tsSystem"));
    auto *system = new QFormLayout(tsSystem);
    system->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    system->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    cbOpenSutta = new QComboBox(tsSystem);
    cbOpenSutta->setObjectName(QStringLiteral("cbOpenSutta"));
    cbOpenSutta->addItems(
        {QStringLiteral("Bài kinh sau cùng"), QStringLiteral("Bài kinh ngẫu nhiên"), QStringLiteral("Không tùy chọn")});
    cbOpenSutta->setCurrentIndex(-1);
    cbPopupActive = new QCheckBox(tsSystem);
    cbPopupActive->setObjectName(QStringLiteral("cbPopupActive"));
    sePopupTime = new QSpinBox(tsSystem);
    sePopupTime->setObjectName(QStringLiteral("sePopupTime"));
    sePopupTime->setRange(1, 240);
    sePopupTime->setValue(1);
    auto *popupRow = new QHBoxLayout;
    popupRow->addWidget(cbPopupActive);
    popupRow->addWidget(sePopupTime);
    popupRow->addWidget(label(&OptionsDialog::lcSystemItemSecondPerNo, "lcSystemItemSecondPerNo"));
    popupRow->addStretch(1);
    cbStartWin = new QCheckBox(tsSystem);
    cbStartWin->setObjectName(QStringLiteral("cbStartWin"));
    system->addRow(label(&OptionsDialog::lcSystemItemOpenAppWith, "lcSystemItemOpenAppWith"), cbOpenSutta);
    system->addRow(label(&OptionsDialog::lcSystemItemDhammapadaPopup, "lcSystemItemDhammapadaPopup"), popupRow);
    system->addRow(label(&OptionsDialog::lcSystemItemStartWithWindows, "lcSystemItemStartWithWindows"), cbStartWin);
    pcOptions->addTab(tsSystem, QStringLiteral("  Hệ thống  "));
    lcFormatItemFontName->setBuddy(cbFontName);
    lcFormatItemBgColor->setBuddy(ccbBgColor);
    lcFormatItemHighlightColor->setBuddy(ccbSeachHighlightColor);
    lcSystemItemOpenAppWith->setBuddy(cbOpenSutta);
    lcSystemItemDhammapadaPopup->setBuddy(cbPopupActive);
    lcSystemItemSecondPerNo->setBuddy(sePopupTime);
    lcSystemItemStartWithWindows->setBuddy(cbStartWin);

    btnDefault = new QPushButton(acDefault->text(), this);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnDefault->setAutoDefault(false);
    btnOK = new QPushButton(acOK->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Bỏ qua"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnDefault, &QPushButton::clicked, acDefault, &QAction::trigger);
    connect(btnOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pcOptions, 1);
    layout->addLayout(buttons);

    createLanguageController();

    // Lists without a text field take Ctrl+Tab as a typed character: the dialog switches its tabs itself.
    auto *nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(nextTab, &QShortcut::activated, this,
            [this] { pcOptions->setCurrentIndex((pcOptions->currentIndex() + 1) % pcOptions->count()); });
    auto *previousTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previousTab, &QShortcut::activated, this, [this] {
        pcOptions->setCurrentIndex((pcOptions->currentIndex() + pcOptions->count() - 1) % pcOptions->count());
    });

    // FormCreate: the stored options, and the start-with-the-system state read at start-up (the entry itself is
    // read again when the dialog shows).
    ReadOptions();
    cbStartWin->setChecked(m_dm.vStartWin);
    // Only the user's own change writes the entry: focus moving across the box leaves it alone.
    connect(cbStartWin, &QCheckBox::clicked, this, &OptionsDialog::cbStartWinClicked);
}

void OptionsDialog::createLanguageController() {
    languageTexts = new LanguageController(this);
    languageTexts->add(1, this, "windowTitle");
    languageTexts->add(
        2, [this](const QString &t) { pcOptions->setTabText(0, t); }, pcOptions->tabText(0), "tsFormat.caption");
    languageTexts->add(
        3, [this](const QString &t) { pcOptions->setTabText(1, t); }, pcOptions->tabText(1), "tsSystem.caption");
    for (int i = 0; i < cbOpenSutta->count(); ++i)
        languageTexts->add(
            4 + quint32(i), [this, i](const QString &t) { cbOpenSutta->setItemText(i, t); }, cbOpenSutta->itemText(i),
            QStringLiteral("cbOpenSutta.item%1").arg(i));
    languageTexts->add(7, btnDefault, "text");
    languageTexts->add(8, btnOK, "text");
    languageTexts->add(9, btnCancel, "text");
}

SettingsStore::DialogOptions OptionsDialog::controlValues() const {
    SettingsStore::DialogOptions v;
    v.openSutta = cbOpenSutta->currentIndex() + 1;
    v.popupActive = cbPopupActive->isChecked();
    v.popupTime = sePopupTime->value();
    // What the list shows is what is stored and used: a name typed in, or one not installed here (the
    // designed "Segoe UI"), is kept as it stands.
    v.fontName = cbFontName->currentText().trimmed();
    v.bgColor = ccbBgColor->colour();
    v.highlightColor = ccbSeachHighlightColor->colour();
    return v;
}

void OptionsDialog::setControlValues(const SettingsStore::DialogOptions &v, int count) {
    // In the order they are read: a read that stopped early leaves the rest as they were.
    if (count > 0)
        cbOpenSutta->setCurrentIndex(v.openSutta >= 1 && v.openSutta <= cbOpenSutta->count() ? v.openSutta - 1 : -1);
    if (count > 1)
        cbPopupActive->setChecked(v.popupActive);
    if (count > 2)
        sePopupTime->setValue(v.popupTime);
    if (count > 3) {
        const int index = cbFontName->findText(v.fontName, Qt::MatchFixedString);
        cbFontName->setCurrentIndex(index);
        if (index < 0)
            cbFontName->setEditText(v.fontName);
    }
    if (count > 4)
        ccbBgColor->setColour(v.bgColor);
    if (count > 5)
        ccbSeachHighlightColor->setColour(v.highlightColor);
}

void OptionsDialog::ReadOptions() {
    SettingsStore::DialogOptions values = controlValues();
    const int read = SettingsStore::ReadOptions(values);
    setControlValues(values, read);
}

void OptionsDialog::WriteOptions() {
    SettingsStore::WriteOptions(controlValues());
}

void OptionsDialog::acDefaultExecute() {
    try {
        SettingsStore::WriteDefaultOptions();
    } catch (const Reg::Error &e) {
        showError(e.message());
    }
    ReadOptions();
}

void OptionsDialog::acOKExecute() {
    try {
        WriteOptions();
        const SettingsStore::DialogOptions v = controlValues();
        GlobalFontName = v.fontName;
        m_dm.vBgColor = v.bgColor;
        m_dm.vHighlightColor = v.highlightColor;
        m_dm.vOpenSutta = v.openSutta;
        m_dm.vPopupTime = v.popupTime;
        m_dm.vPopupActive = v.popupActive;
    } catch (const Reg::Error &e) {
        // The dialog still closes with OK; the program keeps its options, so the page stays as it was.
        showError(e.message());
    }
    done(QDialog::Accepted);
}

void OptionsDialog::cbStartWinClicked() {
    // Written at once, whatever the dialog's end; a refused write (no rights) is no concern of the user.
    if (SettingsStore::WriteStartWithWindows(cbStartWin->isChecked(), executablePath))
        m_dm.vStartWin = cbStartWin->isChecked();
}

void OptionsDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void OptionsDialog::FormShow() {
    // The box shows the entry as it is now, whatever was read at start-up or changed since.
    if (const auto autorun = SettingsStore::ReadAutorun(executablePath))
        cbStartWin->setChecked(*autorun);
    for (const ItemCaption &c : kItemCaptions)
        (this->*c.label)->setText(pair(c.vietnamese, c.english));
    for (ColorComboBox *list : {ccbBgColor, ccbSeachHighlightColor})
        list->setTexts(pair(kMoreColoursVie, kMoreColoursEng), pair(kMoreColoursVie, kMoreColoursEng));
    // The designed size, or what the translated captions need.
    setFixedSize(QSize(394, 372).expandedTo(sizeHint()));
    if (QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void OptionsDialog::showError(const QString &text) {
    Dialogs::plainMessage(text);
}
