#include "VersePopup.h"

#include "VerseLabels.h"
#include "app/AppContext.h"
#include "app/InterfaceFont.h"
#include "app/Logging.h"
#include "firebird/Firebird.h"
#include "localization/Localization.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 544;
constexpr int kClientHeight = 266;
constexpr int kMaxClientWidth = 760;
constexpr int kTaskBar = 29;    // pixels left free at the bottom of the screen
constexpr int kSlideStep = 2;   // pixels per slide-in step
constexpr int kMiddleGap = 12;  // the translations stand this far either side of the middle
constexpr int kSideMargin = 10; // and keep this far from the window's edges
constexpr int kPaliTop = 26;
constexpr int kPaliHeight = 72;
constexpr int kSideTop = 104; // the translations start this far down below a Pali verse of the designed size
constexpr int kReferenceGap = 16;
constexpr int kBottomMargin = 12;

QRect primaryScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

} // namespace

VersePopup::VersePopup(Fb::Database &db, Fb::Transaction &tr, QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), m_db(db),
      m_tr(tr) {
    setObjectName(componentName());
    setWindowTitle(QStringLiteral("Vethmora"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnPopup = new QWidget(this);
    pnPopup->setObjectName(QStringLiteral("pnPopup"));
    layout->addWidget(pnPopup);

    lcPali = VerseLabels::make(pnPopup, "lcPali", Qt::AlignHCenter | Qt::AlignBottom);
    lcViet = VerseLabels::make(pnPopup, "lcViet", Qt::AlignRight | Qt::AlignTop);
    lcEnglish = VerseLabels::make(pnPopup, "lcEnglish", Qt::AlignLeft | Qt::AlignTop);
    chapterLabel = VerseLabels::make(pnPopup, "lbPham", Qt::AlignLeft | Qt::AlignTop);
    QFont verse(QStringLiteral("Segoe UI"), 10);
    lcPali->setFont(verse);
    VerseLabels::setPaliColour(lcPali);
    verse.setItalic(true);
    lcViet->setFont(verse);
    lcEnglish->setFont(verse);
    QFont reference(QStringLiteral("Segoe UI"), 9);
    reference.setItalic(true);
    chapterLabel->setFont(reference);
    chapterLabel->setStyleSheet(QStringLiteral("QLabel { color: #454545; }"));
    // The interface font routine leaves these fonts as they are.
    for (QLabel *label : {lcPali, lcViet, lcEnglish, chapterLabel})
        label->setProperty("tag", -1);

    fadeTimer = new QTimer(this);
    fadeTimer->setObjectName(QStringLiteral("Timer1"));
    fadeTimer->setInterval(2);
    connect(fadeTimer, &QTimer::timeout, this, &VersePopup::fadeStep);
    slideInTimer = new QTimer(this);
    slideInTimer->setObjectName(QStringLiteral("Timer2"));
    slideInTimer->setInterval(20);
    connect(slideInTimer, &QTimer::timeout, this, &VersePopup::slideInStep);

    languageTexts = new LanguageController(this);
    languageTexts->add(1, this, "windowTitle");
    FormCreate();
}

void VersePopup::FormCreate() {
    SetFormAlpha(this, 255);
    vCntTrans = 200;
}

bool VersePopup::opacitySupported() {
    // Wayland leaves a window's opacity to the compositor; asking only earns a warning there.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void VersePopup::SetFormAlpha(QWidget *window, int alpha) {
    if (!window || !opacitySupported())
        return;
    window->setWindowOpacity(qBound(0, alpha, 255) / 255.0);
}

void VersePopup::showRandomVerse(const Reader::RandomSource &random) {
    showVerse(Dhammapada::randomVerse(random));
}

void VersePopup::showVerse(int noPhc) {
    m_verse = Dhammapada::fetchVerse(m_db, m_tr, noPhc);
    lcPali->setText(m_verse.contentPali);
    lcViet->setText(m_verse.contentVie);
    lcEnglish->setText(m_verse.contentEng);
    // The popup speaks Vietnamese whatever the interface language.
    chapterLabel->setText(Dhammapada::referenceText(m_verse, 0));
    placeLabels();
}

void VersePopup::placeLabels() {
    // The designed width holds most verses; one with longer lines widens the window up to a limit rather than
    // breaking every line of it, and one with more lines makes it taller rather than losing them.
    const int frame = kMiddleGap + kSideMargin;
    int longest = 0;
    for (QLabel *label : {lcViet, lcEnglish, chapterLabel}) {
        const QFontMetrics metrics(label->font());
        longest = qMax(longest, metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), 0, label->text()).width() +
                                    metrics.averageCharWidth() / 2 + 2);
    }
    const int w = qBound(kClientWidth, 2 * (longest + frame), kMaxClientWidth);
    const int sideWidth = w / 2 - frame;
    // The Pali verse keeps its designed box unless it has more lines than that holds.
    lcPali->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    const int paliHeight = qMax(kPaliHeight, lcPali->heightForWidth(w));
    lcPali->setGeometry(0, kPaliTop, w, paliHeight); // as wide as the window: centred on its middle
    const int sideTop = kSideTop + (paliHeight - kPaliHeight);
    VerseLabels::fitToText(lcViet, sideWidth);
    VerseLabels::fitToText(lcEnglish, sideWidth);
    VerseLabels::fitToText(chapterLabel, sideWidth);
    lcEnglish->move(w / 2 + kMiddleGap, sideTop);
    lcViet->move(w / 2 - lcViet->width() - kMiddleGap, sideTop);
    chapterLabel->move(lcEnglish->x(), lcEnglish->y() + lcEnglish->height() + kReferenceGap);
    const int bottom = qMax(lcViet->geometry().bottom(), chapterLabel->geometry().bottom()) + 1 + kBottomMargin;
    // Never taller than the screen leaves above the task bar, so its title and close button stay in sight.
    const int room = primaryScreen().height() - kTaskBar - (frameGeometry().height() - height());
    setFixedSize(w, qMax(kClientHeight, qMin(bottom, room)));
}

void VersePopup::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void VersePopup::FormShow() {
    ApplyInterfaceFontToChildren(this);
    placeLabels();
    // Its frame is known now. The whole window, frame and all, ends at the screen's right edge and starts below
    // its bottom edge, all but the task bar's height, to slide up from there.
    const QRect screen = primaryScreen();
    move(screen.x() + screen.width() - frameGeometry().width(), screen.y() + screen.height() - kTaskBar);
    slideInTimer->start();
}

int VersePopup::restTop() const {
    const QRect screen = primaryScreen();
    return screen.y() + screen.height() - frameGeometry().height() - kTaskBar;
}

void VersePopup::slideInStep() {
    const QRect screen = primaryScreen();
    const int left = screen.x() + screen.width() - frameGeometry().width();
    const int rest = restTop();
    if (y() > rest) {
        move(left, qMax(rest, y() - kSlideStep));
    } else {
        move(left, rest);
        slideInTimer->stop();
    }
}

void VersePopup::closeEvent(QCloseEvent *event) {
    if (vCntTrans <= 0) {
        event->accept();
        return;
    }
    // The first request fades the window out; the fade closes it again at the end.
    event->ignore();
    if (!fadeTimer->isActive())
        fadeTimer->start();
}

void VersePopup::fadeStep() {
    vCnt += 2;
    vCntTrans = 200 - vCnt;
    SetFormAlpha(this, vCntTrans);
    if (vCntTrans <= 0) {
        fadeTimer->stop();
        close();
    }
}

void VersePopup::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

VersePopup *openVersePopup() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == VersePopup::componentName() && !w->isHidden())
            if (auto *popup = qobject_cast<VersePopup *>(w))
                return popup; // a closed one waiting to be freed does not count
    return nullptr;
}

VersePopup *ShowVersePopup(QWidget *owner, Fb::Database &db, Fb::Transaction &tr) {
    if (VersePopup *open = openVersePopup()) {
        // Never a second popup: the one open comes back if it was minimised.
        if (open->isMinimized())
            open->showNormal();
        return open;
    }
    VersePopup *popup = nullptr;
    try {
        popup = new VersePopup(db, tr, owner);
        popup->showRandomVerse();
        popup->setAttribute(Qt::WA_DeleteOnClose);
        popup->setWindowModality(Qt::ApplicationModal);
        popup->show();
        // While the reader is in use, the popup takes the keys (Escape closes it); it never takes them from
        // another program while this one sits in the notification area.
        if (QApplication::activeWindow())
            popup->activateWindow();
        return popup;
    } catch (const Vethmora::Error &e) {
        qCWarning(lcUi) << "The verse popup could not be shown:" << e.message();
    }
    delete popup;
    return nullptr;
}
