// The Dhammapada window: its bar, the player that steps the slide show, and the texts the language files replace.
// Its two pages are built in DhammapadaList.cpp and DhammapadaSlides.cpp.
#include "DhammapadaWindow.h"

#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/InterfaceFont.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "firebird/Firebird.h"
#include "localization/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using Dhammapada::ViewMode;

namespace {

// A player glyph where the icon theme has none.
QIcon drawnGlyph(int kind) {
    // Draws on a transparent 32 by 32 pixmap so QIcon can scale it down to the bar's 16-pixel
    // size. Kind 0 is the play triangle, 1 the two pause bars, and any other value the stop
    // square. This is the same order as the theme names in createImages.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x4a, 0x5a));
    if (kind == 0) {
        QPainterPath path;
        path.moveTo(9, 6);
        path.lineTo(26, 16);
        path.lineTo(9, 26);
        path.closeSubpath();
        p.drawPath(path);
    } else if (kind == 1) {
        p.drawRect(8, 6, 6, 20);
        p.drawRect(18, 6, 6, 20);
    } else {
        p.drawRect(7, 7, 18, 18);
    }
    return QIcon(pixmap);
}

// The same glyph drawn as the disabled look of its icon, while the button itself stays usable.
QIcon greyed(const QIcon &icon) {
    QIcon out;
    // These sizes cover the bar's 16-pixel icons and larger requests. Each pixmap is the source
    // icon's Disabled rendering, stored under both the Normal and the Disabled mode, so the grey
    // look shows whether or not the action is enabled.
    for (int size : {16, 22, 24, 32}) {
        out.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Normal);
        out.addPixmap(icon.pixmap(size, QIcon::Disabled), QIcon::Disabled);
    }
    return out;
}

} // namespace

// The widgets are built in a fixed order. The bar and both pages must exist before
// createLanguageController looks their captions and the chapter grid up by name, and the timer
// must exist before FormCreate sets its interval. random is moved into the sequence.
DhammapadaWindow::DhammapadaWindow(Fb::Database &db, Fb::Transaction &tr, QWidget *owner, Reader::RandomSource random)
    : QDialog(owner), m_db(db), m_tr(tr), m_sequence(std::move(random)) {
    setObjectName(QStringLiteral("frmPhapCu"));
    setWindowTitle(QStringLiteral("Vui học cùng Pháp Cú"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // The designed size, centred on the screen, and never larger than the screen leaves room for.
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    // Without any screen, the designed size itself stands as the room, so the resize below keeps
    // 884 by 562.
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 884, 562);
    // Example: an available area of 1366 by 728 keeps 884 by 562, while one of 800 by 560 shrinks
    // the window to 800 by 560.
    resize(qMin(884, room.width()), qMin(562, room.height()));
    // room.center() already includes the room's offset, so a task bar at the top or a second
    // monitor is respected when the window is centred.
    move(room.center() - rect().center());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createImages();
    createToolBar();
    // The bar has no stretch; the pages take all the height that is left (stretch 1 below).
    layout->addWidget(bmPhapCu);
    pgPhapCu = new QStackedWidget(this);
    pgPhapCu->setObjectName(QStringLiteral("pgPhapCu"));
    createSlideShow();
    createList();
    // The slide show is page 0 and the list is page 1. bcTypeViewChange picks between them by
    // widget, not by index.
    pgPhapCu->addWidget(tsSlideShow);
    pgPhapCu->addWidget(tsAllSutta);
    layout->addWidget(pgPhapCu, 1);

    slideTimer = new QTimer(this);
    slideTimer->setObjectName(QStringLiteral("Timer1"));
    // Timeouts go to slideTick. The timer stays stopped until acPlayExecute starts it.
    connect(slideTimer, &QTimer::timeout, this, &DhammapadaWindow::slideTick);
    createLanguageController();
    // FormCreate runs last because it reads and sets every control made above.
    FormCreate();
}

DhammapadaWindow::~DhammapadaWindow() = default;

// ---------------------------------------------------------------------------------------------
// Construction

void DhammapadaWindow::createImages() {
    // Even images invite a press; odd ones are the greyed look of the state the player is in.
    const char *names[3] = {"media-playback-start", "media-playback-pause", "media-playback-stop"};
    for (int i = 0; i < 3; ++i) {
        // A theme icon is preferred. drawnGlyph(i) follows the same play, pause, stop order, so
        // the slots become 0 play, 1 play greyed, 2 pause, 3 pause greyed, 4 stop, 5 stop greyed.
        QIcon icon = WidgetHelpers::themeIcon(names[i]);
        if (icon.isNull())
            icon = drawnGlyph(i);
        m_images[2 * i] = icon;
        m_images[2 * i + 1] = greyed(icon);
    }
}

QWidget *DhammapadaWindow::captioned(const QString &caption, QWidget *control, const char *captionName) {
    // The box is parented to the bar and the control is moved into it, so the caption and its
    // control become one bar widget that a single QAction hides. The label's object name is
    // captionName itself, which createLanguageController uses to find it; the box takes that name
    // plus Item.
    auto *box = new QWidget(bmPhapCu);
    box->setObjectName(QString::fromLatin1(captionName) + QStringLiteral("Item"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    auto *label = new QLabel(caption, box);
    label->setObjectName(QString::fromLatin1(captionName));
    label->setTextFormat(Qt::PlainText); // captions, also from language files
    // The buddy lets a mnemonic in the caption move focus to the control.
    label->setBuddy(control);
    row->addWidget(label);
    control->setParent(box);
    row->addWidget(control);
    return box;
}

void DhammapadaWindow::createToolBar() {
    bmPhapCu = new QToolBar(this);
    bmPhapCu->setObjectName(QStringLiteral("bmPhapCu"));
    bmPhapCu->setMovable(false);
    bmPhapCu->setFloatable(false);
    bmPhapCu->setContextMenuPolicy(Qt::PreventContextMenu);
    bmPhapCu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bmPhapCu->setIconSize(QSize(16, 16));
    bmPhapCu->setFont(QFont(QStringLiteral("Segoe UI"), 9));

    bcTypeView = new QComboBox;
    bcTypeView->setObjectName(QStringLiteral("bcTypeView"));
    // The item order must match ViewMode. bcTypeViewChange converts the index straight to a
    // ViewMode, and FormCreate selects int(ViewMode::All).
    bcTypeView->addItems({QStringLiteral("Theo thứ tự"), QStringLiteral("Ngẫu nhiên"), QStringLiteral("Tất cả")});
    bcTypeView->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The view chooser is not added to m_playerItems, so it stays on the bar in every view.
    bmPhapCu->addWidget(captioned(QStringLiteral("Xem"), bcTypeView, "lbTypeView"));

    auto makeSpin = [](const char *name, int min, int max) {
        auto *spin = new QSpinBox;
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(min, max);
        // Corrections between From and To apply to the number typed, not to each digit on the way.
        spin->setKeyboardTracking(false);
        spin->setAlignment(Qt::AlignRight);
        return spin;
    };
    seFrom = makeSpin("seFrom", Dhammapada::kFirstVerse, Dhammapada::kLastVerse);
    seTo = makeSpin("seTo", Dhammapada::kFirstVerse, Dhammapada::kLastVerse);
    seInterval = makeSpin("seInterval", Dhammapada::kMinInterval, Dhammapada::kMaxInterval);
    txtSecond = new QLabel(QStringLiteral("giây"));
    txtSecond->setObjectName(QStringLiteral("txtSecond"));

    // Each addWidget returns the bar's QAction for the captioned box. That action goes into
    // m_playerItems, for hiding in the list view, and into m_barItems under the inner control, so
    // barItem(seFrom) gives the action of the whole captioned group.
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("Từ bài"), seFrom, "lbFrom"));
    m_barItems.insert(seFrom, m_playerItems.last());
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("đến"), seTo, "lbTo"));
    m_barItems.insert(seTo, m_playerItems.last());
    // Separators go only into m_playerItems: they hide with the player, but no control maps to
    // them.
    m_playerItems << bmPhapCu->addSeparator();
    m_playerItems << bmPhapCu->addWidget(captioned(QStringLiteral("Thời gian chuyển"), seInterval, "lbInterval"));
    m_barItems.insert(seInterval, m_playerItems.last());
    m_playerItems << bmPhapCu->addWidget(txtSecond);
    m_barItems.insert(txtSecond, m_playerItems.last());
    m_playerItems << bmPhapCu->addSeparator();

    acPlay = new QAction(QStringLiteral("Chạy"), this);
    acPlay->setObjectName(QStringLiteral("acPlay"));
    acPause = new QAction(QStringLiteral("Tạm dừng"), this);
    acPause->setObjectName(QStringLiteral("acPause"));
    acStop = new QAction(QStringLiteral("Dừng hẳn"), this);
    acStop->setObjectName(QStringLiteral("acStop"));
    connect(acPlay, &QAction::triggered, this, &DhammapadaWindow::acPlayExecute);
    connect(acPause, &QAction::triggered, this, &DhammapadaWindow::acPauseExecute);
    connect(acStop, &QAction::triggered, this, &DhammapadaWindow::acStopExecute);
    QToolButton **buttons[3] = {&bPlay, &bPause, &bStop};
    const char *buttonNames[3] = {"bPlay", "bPause", "bStop"};
    QAction *actions[3] = {acPlay, acPause, acStop};
    // A tool button exists only once its action is on the bar, so widgetForAction is asked after
    // addAction. Each button is then named and mapped to its action, as the spin boxes are.
    for (int i = 0; i < 3; ++i) {
        bmPhapCu->addAction(actions[i]);
        QAction *item = actions[i];
        m_playerItems << item;
        auto *button = qobject_cast<QToolButton *>(bmPhapCu->widgetForAction(item));
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        button->setFocusPolicy(Qt::TabFocus); // the player can be worked from the keyboard
        m_barItems.insert(button, item);
        *buttons[i] = button;
    }

    // These connections come before FormCreate, which is why FormCreate blocks these signals while
    // it sets the starting values.
    connect(bcTypeView, &QComboBox::currentIndexChanged, this, &DhammapadaWindow::bcTypeViewChange);
    connect(seFrom, &QSpinBox::valueChanged, this, &DhammapadaWindow::seFromChange);
    connect(seTo, &QSpinBox::valueChanged, this, &DhammapadaWindow::seToChange);
    connect(seInterval, &QSpinBox::valueChanged, this, &DhammapadaWindow::seIntervalChange);
}

// Designed texts and their numbers in the language files; numbers are never reused.
void DhammapadaWindow::createLanguageController() {
    languageTexts = new LanguageController(this);
    // Numbers 2 and 6 to 8 are the caption labels that captioned named, so these lookups need
    // createToolBar to have run first.
    languageTexts->add(1, this, "windowTitle");
    languageTexts->add(2, findChild<QLabel *>(QStringLiteral("lbTypeView")), "text");
    // The three view choices take numbers 3, 4 and 5. Combo items have no property, so each is
    // written through a setter, with the designed text as its default and a key built from the
    // item index.
    for (int i = 0; i < 3; ++i)
        languageTexts->add(
            3 + quint32(i), [this, i](const QString &t) { bcTypeView->setItemText(i, t); }, bcTypeView->itemText(i),
            QStringLiteral("bcTypeView.item%1").arg(i));
    languageTexts->add(6, findChild<QLabel *>(QStringLiteral("lbFrom")), "text");
    languageTexts->add(7, findChild<QLabel *>(QStringLiteral("lbTo")), "text");
    languageTexts->add(8, findChild<QLabel *>(QStringLiteral("lbInterval")), "text");
    languageTexts->add(9, txtSecond, "text");
    languageTexts->add(10, acPlay, "text");
    languageTexts->add(11, acPause, "text");
    languageTexts->add(12, acStop, "text");
    // The cast relies on gChapters having been made as an EmptyTextTableView. Its empty-grid text
    // is number 13.
    auto *grid = static_cast<EmptyTextTableView *>(gChapters);
    languageTexts->add(
        13, [grid](const QString &t) { grid->setEmptyText(t); }, grid->emptyText(),
        QStringLiteral("gtvChapters.emptyText"));
    // The navigator's five buttons take numbers 14 to 18 for their tooltips and are found by
    // object name.
    const char *navigator[5] = {"btnNavFirst", "btnNavPrior", "btnNavNext", "btnNavLast", "btnNavRefresh"};
    for (int i = 0; i < 5; ++i)
        languageTexts->add(14 + quint32(i), findChild<QToolButton *>(QString::fromLatin1(navigator[i])), "toolTip");
}

// ---------------------------------------------------------------------------------------------
// Creation and show

void DhammapadaWindow::FormCreate() {
    {
        // The initial state is set, not chosen: no handler runs for it.
        const QSignalBlocker b1(bcTypeView), b2(seFrom), b3(seTo), b4(seInterval);
        bcTypeView->setCurrentIndex(int(ViewMode::All));
        seFrom->setValue(Dhammapada::kFirstVerse);
        seTo->setValue(Dhammapada::kLastVerse);
        seInterval->setValue(Dhammapada::kDefaultInterval);
    }
    // The view handler is run once by hand, so the list page comes to front and the player items
    // hide, just as the blocked signal would have done.
    bcTypeViewChange(int(ViewMode::All));
    m_sequence.setTo(seTo->value());
    m_sequence.setFrom(seFrom->value());
    m_sequence.setInterval(seInterval->value());
    // seIntervalChange keeps the timer and the sequence's interval in step from here on.
    slideTimer->setInterval(m_sequence.intervalMs());
    slideTimer->stop();
    // The slide labels start hidden, so the slide page stays blank until a verse is shown.
    for (QLabel *label : {lcPali, lcViet, lcEnglish, chapterLabel})
        label->hide();
    // Gives the player's actions the icons for the sequence's starting state.
    updatePlayerImages();
}

void DhammapadaWindow::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // m_shown makes FormShow run on the first show only. Later shows, such as after a hide, keep
    // what was loaded.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void DhammapadaWindow::FormShow() {
    // The interface font goes to every child before the bar is fitted, because the captions'
    // widths depend on it.
    ApplyInterfaceFontToChildren(this);
    LoadAllPhapCu();
    // A GlobalInterfaceLang of 0 shows the Vietnamese chapter-name column; 1 or above shows the
    // English one instead.
    const bool english = GlobalInterfaceLang >= 1;
    gChapters->setColumnHidden(ColChapterVie, english);
    gChapters->setColumnHidden(ColChapterEng, !english);
    fitBar();
    FormResize();
}

// ---------------------------------------------------------------------------------------------
// The bar

void DhammapadaWindow::bcTypeViewChange(int index) {
    // qBound puts any index outside 0 to 2 onto the nearest end, so a combo left with no selection
    // (-1) gives 0.
    const auto view = ViewMode(qBound(0, index, 2));
    m_sequence.setView(view);
    const bool list = view == ViewMode::All;
    // The static_cast gives both branches of the conditional one type, QWidget *.
    pgPhapCu->setCurrentWidget(list ? static_cast<QWidget *>(tsAllSutta) : tsSlideShow);
    // Hiding a player item also hides its caption, since each caption and its control form one bar
    // item.
    for (QAction *item : std::as_const(m_playerItems))
        item->setVisible(!list);
    fitBar();
    // The slide page is laid out again when it comes to the front, since its size may have changed
    // while the list was shown.
    if (!list)
        FormResize();
}

QAction *DhammapadaWindow::barItem(QWidget *control) const {
    // Gives nullptr for a control that is not a player item, such as bcTypeView.
    return m_barItems.value(control);
}

void DhammapadaWindow::setSpinValue(QSpinBox *spin, int value) {
    // Nothing happens when the spin box already shows the value. Otherwise the value is set with
    // signals blocked, so the write-back does not call the change handler again.
    if (spin->value() == value)
        return;
    const QSignalBlocker blocker(spin);
    spin->setValue(value);
}

void DhammapadaWindow::seFromChange() {
    // The typed value goes to the sequence, which may correct it against To, and the sequence's
    // value is then shown back in the spin box.
    m_sequence.setFrom(seFrom->value());
    setSpinValue(seFrom, m_sequence.from());
}

void DhammapadaWindow::seToChange() {
    // The same write-back as for From, with the sequence's value for To.
    m_sequence.setTo(seTo->value());
    setSpinValue(seTo, m_sequence.to());
}

void DhammapadaWindow::seIntervalChange() {
    m_sequence.setInterval(seInterval->value());
    // A running show takes the new interval from its next step.
    slideTimer->setInterval(m_sequence.intervalMs());
}

// ---------------------------------------------------------------------------------------------
// The player

void DhammapadaWindow::acPlayExecute() {
    // Play shows a verse at once, so the first one does not wait a whole interval; the timer then
    // steps the show.
    m_sequence.play();
    ShowNextPhapCu();
    slideTimer->start();
    updatePlayerImages();
}

void DhammapadaWindow::acPauseExecute() {
    // The timer stops before the sequence changes state, so no later tick steps a paused or
    // stopped show.
    slideTimer->stop();
    m_sequence.pause();
    updatePlayerImages();
}

void DhammapadaWindow::acStopExecute() {
    slideTimer->stop();
    m_sequence.stop();
    updatePlayerImages();
}

void DhammapadaWindow::slideTick() {
    // A timeout that arrives after the timer has stopped shows nothing.
    if (slideTimer->isActive())
        ShowNextPhapCu();
}

void DhammapadaWindow::updatePlayerImages() {
    // Each field is an index into m_images. createImages put the normal glyphs at even indexes and
    // their greyed looks at odd ones.
    m_shownImages = m_sequence.images();
    acPlay->setIcon(m_images[m_shownImages.play]);
    acPause->setIcon(m_images[m_shownImages.pause]);
    acStop->setIcon(m_images[m_shownImages.stop]);
}
// ---------------------------------------------------------------------------------------------
// Fitting the window

void DhammapadaWindow::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Both the bar's fit and the slide layout depend on the window width.
    fitBar();
    FormResize();
}

bool DhammapadaWindow::eventFilter(QObject *watched, QEvent *event) {
    // The slide panel can change size without the window resizing, for instance when the scroll
    // area's vertical bar comes or goes, so the panel's own Resize events redo the layout too.
    if (watched == m_slidePanel && event->type() == QEvent::Resize)
        FormResize();
    if (watched == gPhapCu && event->type() == QEvent::KeyPress) {
        // Home and End reach the first and the last card, as in any list.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            QScrollBar *bar = gPhapCu->verticalScrollBar();
            bar->setValue(key == Qt::Key_Home ? bar->minimum() : bar->maximum());
            // Returning true consumes the key, so the scroll area does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DhammapadaWindow::fitBar() {
    // Where the window is too narrow for the captions of the player's buttons (a small screen), the buttons show
    // their glyphs only, with the caption as their hint, rather than dropping off the bar's end.
    const Qt::ToolButtonStyle before = bmPhapCu->toolButtonStyle();
    // The captions are put back before measuring, so sizeHint reports the bar's full width;
    // measured in glyph-only style, the bar would nearly always fit. Example: a hint of 950 pixels
    // in an 884-pixel window gives glyphs only.
    bmPhapCu->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const bool fits = bmPhapCu->sizeHint().width() <= width();
    const Qt::ToolButtonStyle style = fits ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    // The style is set only when the measuring style has to be replaced or when it differs from
    // the style before the call.
    if (style != Qt::ToolButtonTextBesideIcon || before != style)
        bmPhapCu->setToolButtonStyle(style);
}

void DhammapadaWindow::showError(const QString &text) {
    Dialogs::plainMessage(text);
}
