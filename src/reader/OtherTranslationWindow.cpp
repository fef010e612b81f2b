#include "OtherTranslationWindow.h"

#include "OtherTranslationPage.h"
#include "app/LinkPolicy.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"
#include "htmlview/ViewShortcuts.h"
#include "localization/Localization.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using WidgetHelpers::themeIcon;

namespace {

// The window's commands in the order of its bar and menu, with their numbers in the language files.
struct Command {
    QAction *OtherTranslationWindow::*member;
    const char *name;
    const char *caption;
    const char *icon;
    const char *shortcut;
    quint32 languageNumber;
};

const Command kCommands[] = {
    {&OtherTranslationWindow::acFindDialog, "acFindDialog", "Tìm...", "edit-find", "Ctrl+F", 10},
    {&OtherTranslationWindow::acCopy, "acCopy", "Copy", "edit-copy", "Ctrl+C", 11},
    {&OtherTranslationWindow::acSelectAll, "acSelectAll", "Select All", "edit-select-all", "Ctrl+A", 12},
    {&OtherTranslationWindow::acPrint, "acPrint", "In...", "document-print", "", 13},
    {&OtherTranslationWindow::acPrintPreview, "acPrintPreview", "Xem trước khi in", "document-print-preview", "", 14},
    {&OtherTranslationWindow::acSave, "acSave", "Lưu...", "document-save-as", "", 15},
    {&OtherTranslationWindow::acZoomIn, "acZoomIn", "Phóng to", "zoom-in", "", 16},
    {&OtherTranslationWindow::acZoomOut, "acZoomOut", "Thu nhỏ", "zoom-out", "", 17},
};

constexpr int kZoomStep = 10;

} // namespace

OtherTranslationWindow::OtherTranslationWindow(const Scripture::PageSettings &settings, QWidget *owner)
    : QWidget(owner, WidgetHelpers::toolWindowFlags()), m_settings(settings) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmOtherTranslation"));
    setWindowTitle(QStringLiteral("Bản dịch khác..."));
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    resize(834, 602);
    openExternalUrl = [](const QUrl &url) { QDesktopServices::openUrl(url); };

    createActions();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    barContent = new QToolBar(QStringLiteral("Content Action"), this);
    barContent->setObjectName(QStringLiteral("barContent"));
    barContent->setMovable(false);
    barContent->setFloatable(false);
    barContent->setIconSize(QSize(16, 16));
    barContent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    barContent->addAction(acFindDialog);
    barContent->addSeparator();
    barContent->addActions({acCopy, acSelectAll});
    barContent->addSeparator();
    barContent->addActions({acPrint, acPrintPreview, acSave});
    barContent->addSeparator();
    barContent->addActions({acZoomIn, acZoomOut});
    layout->addWidget(barContent);

    // The menu has the bar's groups, except that zooming follows saving without a line between.
    ppContent = new QMenu(this);
    ppContent->setObjectName(QStringLiteral("ppContent"));
    ppContent->addAction(acFindDialog);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});
    ppContent->addSeparator();
    ppContent->addActions({acPrint, acPrintPreview, acSave, acZoomIn, acZoomOut});

    ebOtherContent = createFramedPageView(this, QStringLiteral("pnlContent"), QStringLiteral("ebOtherContent"));
    layout->addWidget(ebOtherContent->parentWidget(), 1);
    // Copy and select all must reach this window's commands while the page has the focus.
    ViewShortcutFilter::install(ebOtherContent);

    connect(ebOtherContent, &HtmlView::beforeNavigate, this, &OtherTranslationWindow::ebOtherContentBeforeNavigate);
    connect(ebOtherContent, &HtmlView::contextMenuRequested, this,
            [this](const QPoint &globalPos) { ppContent->popup(globalPos); });
    connect(ebOtherContent, &HtmlView::selectionChanged, this, &OtherTranslationWindow::updateActions);

    // Every sutta's window shares one section; the caption is made when opened, the same in every language.
    languageTexts = new LanguageController(this);
    languageTexts->setSectionName(QStringLiteral("frmOtherTranslation"));
    for (const Command &c : kCommands)
        languageTexts->add(c.languageNumber, this->*c.member, "text");

    // The engine reports a selection before its text can be read: states are also refreshed when idle.
    auto *idle = new QTimer(this);
    idle->setInterval(250);
    connect(idle, &QTimer::timeout, this, &OtherTranslationWindow::updateActions);
    idle->start();
    updateActions();
}

void OtherTranslationWindow::createActions() {
    for (const Command &c : kCommands) {
        auto *a = new QAction(themeIcon(c.icon), QString::fromUtf8(c.caption), this);
        a->setObjectName(QString::fromLatin1(c.name));
        a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut), QKeySequence::PortableText));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        this->*c.member = a;
    }
    connect(acFindDialog, &QAction::triggered, this, [this] { ebOtherContent->showFindDialog(); });
    connect(acCopy, &QAction::triggered, this, [this] { ebOtherContent->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { ebOtherContent->selectAll(); });
    connect(acPrint, &QAction::triggered, this, [this] { ebOtherContent->print(); });
    connect(acPrintPreview, &QAction::triggered, this, [this] { ebOtherContent->printPreview(); });
    connect(acSave, &QAction::triggered, this, [this] { ebOtherContent->saveAs(); });
    // Zoom is the window's own: not stored, every window starts at the view's default.
    connect(acZoomIn, &QAction::triggered, this,
            [this] { ebOtherContent->setZoomPercent(ebOtherContent->zoomPercent() + kZoomStep); });
    connect(acZoomOut, &QAction::triggered, this,
            [this] { ebOtherContent->setZoomPercent(ebOtherContent->zoomPercent() - kZoomStep); });
}

OtherTranslationWindow *OtherTranslationWindow::open(QWidget *owner, int idNic, const QString &nameVie,
                                                     const QByteArray &stored, const Scripture::PageSettings &settings,
                                                     const QWidget *previous) {
    const QString name = Reader::otherTranslationWindowName(idNic);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() != name)
            continue;
        if (w->isMinimized())
            w->showNormal();
        return qobject_cast<OtherTranslationWindow *>(w);
    }
    try {
        auto *window = new OtherTranslationWindow(settings, owner);
        window->setObjectName(name);
        window->setWindowTitle(WidgetHelpers::plainWindowTitle(Reader::otherTranslationCaption(nameVie)));
        window->vOtherContent = stored;
        if (previous && previous->isVisible())
            window->m_previousFrame = previous->frameGeometry();
        window->show();
        return window;
    } catch (const std::exception &) {
        return nullptr; // a window that cannot be made is no reason to trouble the reader
    }
}

void OtherTranslationWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *screen = this->screen()) {
        // The designed size, or less on a small screen, so that the whole window can be seen.
        const QRect available = screen->availableGeometry();
        // Before the window manager has framed the window its frame is unknown: leave room for a title bar.
        const QSize frameExtra = (frameGeometry().size() - size()).expandedTo(QSize(16, 48));
        resize(size().boundedTo(available.size() - frameExtra));
        QRect frame = frameGeometry();
        frame.setSize(size() + frameExtra);
        if (m_previousFrame.isEmpty()) {
            frame.moveCenter(available.center());
        } else {
            // Down and to the right of the other one, by a title bar, so that both titles stay in sight; smaller
            // where the screen has no room for that, and from the screen's corner when the other one is too far.
            const int step = frameExtra.height();
            QPoint at = m_previousFrame.topLeft() + QPoint(step, step);
            if (!available.contains(QRect(at, minimumSizeHint() + frameExtra)))
                at = available.topLeft();
            frame.moveTopLeft(at);
            frame = frame.intersected(available);
            resize(frame.size() - frameExtra);
        }
        move(frame.topLeft());
    }
    LoadOtherContent();
}

void OtherTranslationWindow::LoadOtherContent() {
    const std::optional<QByteArray> page = Reader::otherTranslationPage(vOtherContent, m_settings);
    if (!page)
        return; // a blank translation leaves the window blank
    ebOtherContent->setHostStyleSheet(Scripture::hostStyleSheet(m_settings.backgroundHtml));
    vOtherContent = *page;
    ebOtherContent->loadHtml(vOtherContent);
    FIsStartPage = false;
}

void OtherTranslationWindow::ebOtherContentBeforeNavigate(const QUrl &url, bool *cancel) {
    if (FIsStartPage)
        return;
    // Only real web addresses go to the desktop's browser; anything else stays here or goes nowhere.
    *cancel = Reader::followClickedLink(url, ebOtherContent->url(), openExternalUrl);
}

void OtherTranslationWindow::updateActions() {
    acCopy->setEnabled(ebOtherContent->hasSelection());
}
