#include "SuttaViewPane.h"

#include "app/SharedWidgets.h"

#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/LinkPolicy.h"
#include "app/Logging.h"
#include "app/ReadingSession.h"
#include "app/ScriptureDatabase.h"
#include "app/SettingsStore.h"
#include "app/WidgetHelpers.h"
#include "htmlview/HtmlView.h"
#include "registry/Registry.h"
#include "scripture/PageBuilder.h"
#include "scripture/Scripture.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using WidgetHelpers::gap;

SuttaViewPane::SuttaViewPane(const Commands &commands, ReadingSession &session, ScriptureDatabase &settings,
                             QWidget *parent)
    : QWidget(parent), m_session(session), m_settings(settings), m_contextMenu(commands.contextMenu) {
    setObjectName(QStringLiteral("pnlRight"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 4, 4, 4);
    layout->setSpacing(4);

    barContent = new QToolBar(this);
    barContent->setObjectName(QStringLiteral("barContent"));
    barContent->setMovable(false);
    barContent->setFloatable(false);
    barContent->setIconSize(QSize(16, 16));
    barContent->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The skins space bar items apart and pad their buttons; this row must hold all its controls,
    // captions whole, at the design width.
    barContent->setStyleSheet(
        QStringLiteral("QToolBar { spacing: 0px; } QToolButton { padding-left: 0px; padding-right: 0px; }"));
    auto small = [this](QAction *a) {
        barContent->addAction(a);
        if (QWidget *w = barContent->widgetForAction(a))
            w->setFixedSize(30, 25);
    };
    small(commands.find);
    small(commands.copy);
    small(commands.selectAll);
    barContent->addWidget(gap(8));
    small(commands.print);
    small(commands.printPreview);
    small(commands.save);
    barContent->addWidget(gap(8));
    small(commands.zoomIn);
    small(commands.zoomOut);

    // Every control of this row is a command, so that what does not fit shows in the row's overflow menu:
    // the toolkit leaves out of that menu any control added as a widget.
    m_marginAction = new QAction(WidgetHelpers::themeIcon("format-indent-more"), QStringLiteral("Độ rộng lề"), this);
    m_marginAction->setIconText(QStringLiteral("0"));
    m_marginAction->setToolTip(QStringLiteral("Độ rộng lề"));
    m_marginAction->setMenu(commands.marginWidth);
    barContent->addAction(m_marginAction);
    btnMarginWidth = toolButtonFor(m_marginAction, "btnMarginWidth");
    btnMarginWidth->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMarginWidth->setPopupMode(QToolButton::MenuButtonPopup);
    btnMarginWidth->setFixedSize(50, 25);
    barContent->addWidget(gap(8));

    QAction *focusHighlight = commands.focusHighlight;
    focusHighlight->setIconText(QStringLiteral("Đánh dấu...")); // the button's short caption; menus show the long one
    barContent->addAction(focusHighlight);
    btnFocusHighlight = toolButtonFor(focusHighlight, "btnFocusHighlight");
    btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnFocusHighlight->setFixedSize(100, 25);
    barContent->addWidget(gap(8));

    barContent->addAction(commands.otherTranslate);
    btnOtherTranslate = toolButtonFor(commands.otherTranslate, "btnOtherTranslate");
    btnOtherTranslate->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // 100 wide by design, wider where the font or the language needs it: the caption is never cut.
    btnOtherTranslate->setMinimumWidth(100);
    btnOtherTranslate->setFixedHeight(25);
    // A tool button shows its command's caption without the trailing dots; this one keeps them, also after the
    // interface language changes the caption.
    QAction *otherTranslate = commands.otherTranslate;
    QToolButton *otherButton = btnOtherTranslate;
    auto showCaption = [otherButton, otherTranslate] { otherButton->setText(otherTranslate->text()); };
    showCaption();
    connect(otherTranslate, &QAction::changed, otherButton, showCaption);
    commands.otherTranslate->setVisible(false);

    barContent->addWidget(WidgetHelpers::expandingSpacer(barContent));

    auto *languages = new QActionGroup(this);
    languages->setExclusive(true);
    struct LangButton {
        QToolButton **button;
        const char *name;
        const char *caption;
        const char *hint;
    };
    const LangButton langs[kLanguageButtons] = {
        {&btnPali, "btnPali", "Pāli", "Xem kinh theo Tiếng Pali"},
        {&btnViet, "btnViet", "Việt", "Xem kinh theo Tiếng Việt"},
        {&btnEng, "btnEng", "Anh", "Xem kinh bằng Tiếng Anh"},
        {&btnParallel, "btnParallel", "Song ngữ", "Xem kinh Pali song song với bản dịch"},
    };
    for (int i = 0; i < kLanguageButtons; ++i) {
        auto *a = new QAction(QString::fromUtf8(langs[i].caption), languages);
        a->setToolTip(QString::fromUtf8(langs[i].hint));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { emit languageClicked(i); });
        barContent->addAction(a);
        QToolButton *b = toolButtonFor(a, langs[i].name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFixedHeight(25);
        b->setMinimumWidth(40);
        m_languageActions[i] = a;
        *langs[i].button = b;
    }
    m_languageActions[1]->setChecked(true);
    layout->addWidget(barContent);

    suttaView = createFramedPageView(this, QStringLiteral("pnlContent"), QStringLiteral("ebContent"));
    layout->addWidget(suttaView->parentWidget(), 1);
    createContent(commands);
    connectView();
}

QToolButton *SuttaViewPane::toolButtonFor(QAction *action, const char *name) {
    auto *button = qobject_cast<QToolButton *>(barContent->widgetForAction(action));
    Q_ASSERT(button);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

void SuttaViewPane::pressLanguageButton(int aLang) {
    if (QAction *a = languageAction(aLang))
        a->setChecked(true);
}

QAction *SuttaViewPane::languageAction(int aLang) const {
    return aLang >= 0 && aLang < kLanguageButtons ? m_languageActions[aLang] : nullptr;
}

void SuttaViewPane::showMarginWidth(int width) {
    m_marginAction->setIconText(QString::number(width));
}

void SuttaViewPane::setMarginWidth(int width) {
    SettingsStore::WriteMarginWidth(width);
    m_settings.vMarginWidth = width;
    showPage();
    showMarginWidth(width);
}

void SuttaViewPane::createContent(const Commands &commands) {
    connect(commands.find, &QAction::triggered, this, [this] { suttaView->showFindDialog(); });
    connect(commands.copy, &QAction::triggered, this, [this] { suttaView->copy(); });
    connect(commands.selectAll, &QAction::triggered, this, [this] { suttaView->selectAll(); });
    connect(commands.print, &QAction::triggered, this, [this] { suttaView->print(); });
    connect(commands.printPreview, &QAction::triggered, this, [this] { suttaView->printPreview(); });
    connect(commands.save, &QAction::triggered, this, [this] { suttaView->saveAs(); });
    connect(commands.zoomIn, &QAction::triggered, this, [this] { zoomBy(10); });
    connect(commands.zoomOut, &QAction::triggered, this, [this] { zoomBy(-10); });
    for (int i = 0; i < 4; ++i)
        if (commands.marginWidths[i])
            connect(commands.marginWidths[i], &QAction::triggered, this, [this, i] { setMarginWidth(i); });
    connect(btnMarginWidth, &QToolButton::clicked, this, [this] { setMarginWidth(0); });
    connect(&m_session, &ReadingSession::changed, this, [this](ReadingSession::Changes what) {
        if (what & ReadingSession::LanguageChanged)
            pressLanguageButton(m_session.language());
        if (what & (ReadingSession::RowChanged | ReadingSession::LanguageChanged))
            showPage();
        else if (what & ReadingSession::MarksChanged)
            markPage(false);
    });
}

void SuttaViewPane::connectView() {
    connect(suttaView, &HtmlView::beforeNavigate, this, [this](const QUrl &url, bool *cancel) {
        // Only real web addresses go to the desktop's browser; a local file or any other address never does.
        if (!FIsStartPage)
            *cancel = Reader::followClickedLink(url, suttaView->url(), openExternalUrl);
    });
    connect(suttaView, &HtmlView::commandLinkClicked, this, [this](const QString &command) {
        // The notice page's links switch the content language, as the content bar's buttons do.
        static const QString prefix = QStringLiteral("content/");
        bool ok = false;
        const int mode = command.startsWith(prefix) ? command.mid(prefix.size()).toInt(&ok) : -1;
        if (ok && mode >= 0 && mode < Reader::kContentModes)
            emit languageClicked(mode);
    });
    connect(suttaView, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });
    connect(suttaView, &HtmlView::documentComplete, this, &SuttaViewPane::pageComplete);
    connect(suttaView, &HtmlView::contextMenuRequested, this,
            [this](const QPoint &globalPos) { showContextMenu(globalPos, QGuiApplication::queryKeyboardModifiers()); });
    // The mouse's side buttons walk the session's Back and Forward; the word under the mouse goes to the
    // dictionary on Ctrl with the right button, or Ctrl with a double click.
    connect(suttaView, &HtmlView::mouseClicked, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos) {
                if (button == Qt::BackButton)
                    m_session.goBack();
                else if (button == Qt::ForwardButton)
                    m_session.goForward();
                else if (button == Qt::RightButton && (modifiers & Qt::ControlModifier))
                    emit lookUpRequested(pos);
            });
    connect(suttaView, &HtmlView::mouseDoubleClicked, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos) {
                if (button == Qt::LeftButton && (modifiers & Qt::ControlModifier))
                    emit lookUpRequested(pos);
            });
}

bool SuttaViewPane::showContextMenu(const QPoint &globalPos, Qt::KeyboardModifiers modifiers) {
    if ((modifiers & Qt::ControlModifier) || !m_contextMenu)
        return false; // Ctrl with the right button belongs to the word look-up
    m_contextMenu->popup(globalPos);
    return true;
}

void SuttaViewPane::showPage() {
    const int lang = m_session.language();
    const QString background = m_settings.ColorToHTMLColor(m_settings.vBgColor);
    suttaView->setHostStyleSheet(Scripture::hostStyleSheet(background));
    Scripture::PageSettings settings;
    settings.backgroundHtml = background;
    settings.fontName = GlobalFontName;
    settings.marginWidth = m_settings.vMarginWidth;
    const Reader::ContentRow &row = m_session.content();
    const ReadingSession::Names &names = m_session.names();
    const QString heading =
        Scripture::placeholderHeading(m_session.isChapter(), GlobalInterfaceLang, names.vie, names.eng);
    const QByteArray content = row.valid ? row.content(lang) : QByteArray();
    // A sutta without this language offers the ones it has, as the content bar's buttons would.
    QList<Scripture::PageLink> links;
    if (content.isEmpty())
        for (const int mode : Reader::availableModes(row, lang))
            links.append({Reader::modeLinkText(mode, GlobalInterfaceLang),
                          HtmlView::commandLink(QStringLiteral("content/%1").arg(mode))});
    storeReadingPosition(); // of the page about to go
    m_pageSutta = content.isEmpty() ? 0 : row.idNic;
    m_pageComplete = false;
    m_pageSettled = false;
    ++m_placeSerial;
    // A printed page is headed by the row's name in the language read, and footed by its place in the canon.
    QString title, address;
    if (m_session.row() > 0) {
        title = (lang == 0 || lang == Reader::kParallel) ? names.pal : lang == 2 ? names.eng : names.vie;
        address = QString::fromLatin1(Scripture::collectionCaption(m_session.collection()));
        if (row.valid && row.numberNic > 0)
            address += QLatin1Char(' ') + QString::number(row.numberNic);
    }
    suttaView->setDocumentTitle(title);
    suttaView->setDocumentAddress(address.trimmed());
    FIsStartPage = true;
    suttaView->loadHtml(Scripture::buildPage(content, settings, heading, links));
    FIsStartPage = false;
    m_pageUrl = m_pageSutta ? suttaView->loadedUrl() : QUrl();
}

Reader::ContentRow SuttaViewPane::pageContent(QUrl *pageUrl) const {
    const bool shown = m_pageSutta && m_session.content().valid && m_session.content().idNic == m_pageSutta;
    if (pageUrl)
        *pageUrl = shown ? m_pageUrl : QUrl();
    return shown ? m_session.content() : Reader::ContentRow{};
}

void SuttaViewPane::pageComplete() {
    m_pageComplete = true;
    placePage();
    markPage(true);
}

void SuttaViewPane::markPage(bool fresh) {
    if (!m_pageComplete)
        return; // the page marks everything once it is there
    // What the page shows marked is what the session holds: taken off, then marked again.
    if (!fresh)
        suttaView->clearMarks();
    try {
        // The phrase is scrolled to once, when its page arrives.
        if (m_session.marksSearchPhrase())
            suttaView->markAll(m_session.searchPhrase(), m_settings.ColorToHTMLColor(m_settings.vHighlightColor),
                               fresh);
        for (const ReadingSession::Mark &mark : m_session.marks())
            suttaView->markAll(mark.text, mark.colour, false);
    } catch (const std::exception &e) {
        // a failed mark leaves the page as loaded
        qCWarning(lcUi) << "The page could not be marked:" << e.what();
    }
}

void SuttaViewPane::storeReadingPosition() {
    if (m_pageSutta && m_pageSettled)
        m_session.storeReadingPosition(m_pageSutta, suttaView->scrollFraction());
}

void SuttaViewPane::placePage() {
    const int sutta = m_pageSutta;
    std::optional<double> fraction;
    // With a search phrase the marks decide where the page stands.
    if (sutta && m_session.searchPhrase().isEmpty())
        fraction = m_session.readingPosition(sutta);
    if (!fraction || *fraction <= 0) {
        m_pageSettled = true;
        return;
    }
    QPointer<SuttaViewPane> self = this;
    const int serial = ++m_placeSerial;
    suttaView->scrollToFraction(*fraction, [self, serial] {
        if (self && self->m_placeSerial == serial)
            self->m_pageSettled = true;
    });
}

void SuttaViewPane::zoomBy(int step) {
    // No bounds of our own: the view keeps the zoom within what its engine can show, and what it then
    // reports is what gets stored, never a zoom the user does not see.
    suttaView->setZoomPercent(suttaView->zoomPercent() + step);
    try {
        SettingsStore::WriteZoomPercent(suttaView->zoomPercent());
    } catch (const Reg::Error &e) {
        Dialogs::plainMessage(e.message());
    }
}
