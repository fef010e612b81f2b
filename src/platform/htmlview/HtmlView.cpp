#include "HtmlView.h"

#include "PrintDecorator.h"
#include "localization/Localization.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineFindTextResult>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <cmath>

#include <memory>
#include <optional>

// Resources of a static library are registered by hand, from the global namespace.
static void initHtmlViewResources() {
    Q_INIT_RESOURCE(htmlview);
}

namespace {

const char kScheme[] = "vethmora-page";
// The zoom range of the engine, in percent.
constexpr int kMinZoomPercent = 25;
constexpr int kMaxZoomPercent = 500;
const char kHostStyleScriptName[] = "htmlview-host-style";

// Pages waiting to be served or currently shown, by URL path. Only touched on the GUI thread: the engine calls
// scheme handlers there.
QHash<QString, QByteArray> &pageStore() {
    static QHash<QString, QByteArray> store;
    return store;
}

class MemorySchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob *job) override {
        const auto it = pageStore().constFind(job->requestUrl().path());
        if (it == pageStore().constEnd()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto *buffer = new QBuffer(job);
        buffer->setData(*it);
        buffer->open(QIODevice::ReadOnly);
        // The charset given here wins over whatever the page declares: stored pages are UTF-8.
        job->reply("text/html;charset=utf-8", buffer);
    }
};

// Every request any of our pages makes passes here. Pages come from the database and are not trusted: what they
// name on the web, in local files or under any other scheme is never fetched, only what we serve from memory.
// (data: addresses never get here; the engine decodes them itself without fetching anything.)
class OwnPagesOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override {
        if (info.requestUrl().scheme() != QLatin1String(kScheme))
            info.block(true);
    }
};

QUrl pageUrl(const QString &key) {
    QUrl url;
    url.setScheme(QString::fromLatin1(kScheme));
    url.setPath(key);
    return url;
}

QWebEngineProfile *sharedProfile() {
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        // No storage name: off the record, nothing written to disk.
        profile = new QWebEngineProfile(qApp);
        profile->installUrlSchemeHandler(kScheme, new MemorySchemeHandler(profile));
        profile->setUrlRequestInterceptor(new OwnPagesOnly(profile));
    }
    return profile;
}

void configurePage(QWebEnginePage *page) {
    QWebEngineSettings *s = page->settings();
    // Stored HTML never runs script; our own scripts run in the application world regardless.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // Our pages reach neither files nor the web. The request guard on the profile is what really holds;
    // these keep the engine from even trying.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    // Addresses of other programs (mail, chat, ...) never start them from a page.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Pages name fonts that may not be installed here; they then fall back to the standard font, which
    // should be the desktop's own sans face rather than the engine's serif default.
    s->setFontFamily(QWebEngineSettings::StandardFont, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}

// A script of the program's own, kept beside this file (scripts/*.js, compiled in as resources).
QString pageScript(const char *fileName) {
    static const bool resources = (initHtmlViewResources(), true);
    Q_UNUSED(resources);
    static QHash<QString, QString> cache;
    const QString name = QString::fromLatin1(fileName);
    auto it = cache.constFind(name);
    if (it == cache.constEnd()) {
        QFile file(QStringLiteral(":/htmlview/") + name);
        file.open(QIODevice::ReadOnly);
        it = cache.insert(name, QString::fromUtf8(file.readAll()));
    }
    return *it;
}

// A JavaScript string literal holding s.
QString jsString(const QString &s) {
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact));
    return json.mid(1, json.size() - 2);
}

QString hostStyleScriptSource(const QString &css) {
    return pageScript("host-style.js").arg(jsString(css));
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

class HtmlViewPage : public QWebEnginePage {
public:
    HtmlViewPage(QWebEngineProfile *profile, HtmlView *owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        return m_owner->onNavigationRequest(url, type, isMainFrame);
    }

private:
    HtmlView *m_owner;
};

// Takes in a new window a click asked for, only to learn what kind of navigation it is: a link goes on to the
// owner, anything else (a form sent to a new window) is dropped. It never loads anything and goes at once.
class NewWindowProbe : public QWebEnginePage {
public:
    NewWindowProbe(QWebEngineProfile *profile, HtmlView *owner) : QWebEnginePage(profile, owner), m_owner(owner) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        if (m_owner && isMainFrame && type == NavigationTypeLinkClicked)
            m_owner->handOnClickedLink(url);
        m_owner = nullptr;
        deleteLater();
        return false;
    }

private:
    QPointer<HtmlView> m_owner;
};

// The find bar under a view. Its texts are designed in Vietnamese, as the windows are (the view registers them
// for the language files).
class HtmlFindBar : public QWidget {
public:
    explicit HtmlFindBar(QWidget *parent) : QWidget(parent) {
        setObjectName(QStringLiteral("FindBar"));
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        label = new QLabel(QStringLiteral("Tìm:"), this);
        edit = new QLineEdit(this);
        edit->setClearButtonEnabled(true);
        previous = new QToolButton(this);
        previous->setText(QStringLiteral("Tìm lùi"));
        next = new QToolButton(this);
        next->setText(QStringLiteral("Tìm tiếp"));
        matchCase = new QCheckBox(QStringLiteral("Phân biệt hoa thường"), this);
        notFound = QStringLiteral("Không tìm thấy");
        status = new QLabel(this);
        // Both captions come from language files: text, never markup.
        label->setTextFormat(Qt::PlainText);
        status->setTextFormat(Qt::PlainText);
        close = new QToolButton(this);
        close->setText(QStringLiteral("\u2715"));
        close->setToolTip(QStringLiteral("Đóng (Esc)"));
        close->setAutoRaise(true);
        layout->addWidget(label);
        layout->addWidget(edit, 1);
        layout->addWidget(previous);
        layout->addWidget(next);
        layout->addWidget(matchCase);
        layout->addWidget(status);
        layout->addStretch();
        layout->addWidget(close);
        label->setBuddy(edit);
    }

    QLabel *label;
    QLineEdit *edit;
    QToolButton *previous;
    QToolButton *next;
    QCheckBox *matchCase;
    QLabel *status;
    QToolButton *close;
    QString notFound;
};

// ---------------------------------------------------------------------------------------------------------------

void HtmlView::createLanguageController() {
    // The view's own texts follow the interface language through the language files' section [HtmlView].
    auto *texts = new LanguageController(this);
    texts->setSectionName(QStringLiteral("HtmlView"));
    HtmlFindBar *bar = m_findBar;
    texts->add(1, bar->label, "text", QStringLiteral("FindBar.label.text"));
    texts->add(2, bar->next, "text", QStringLiteral("FindBar.next.text"));
    texts->add(3, bar->previous, "text", QStringLiteral("FindBar.previous.text"));
    texts->add(4, bar->matchCase, "text", QStringLiteral("FindBar.matchCase.text"));
    texts->add(
        5,
        [bar](const QString &t) {
            if (bar->status->text() == bar->notFound)
                bar->status->setText(t);
            bar->notFound = t;
        },
        bar->notFound, QStringLiteral("FindBar.notFound"));
    texts->add(6, bar->close, "toolTip", QStringLiteral("FindBar.close.toolTip"));
    texts->add(
        7, [this](const QString &t) { m_saveTitle = t; }, m_saveTitle, QStringLiteral("saveAs.title"));
    texts->add(
        8, [this](const QString &t) { m_saveFilter = t; }, m_saveFilter, QStringLiteral("saveAs.filter"));
    texts->add(
        9, [this](const QString &t) { m_saveFailed = t; }, m_saveFailed, QStringLiteral("saveAs.failed"));
}

void HtmlView::registerScheme() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // No flags: in particular no local access, so a page cannot show a local file in a frame or a picture.
    scheme.setFlags({});
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QString HtmlView::schemeName() {
    return QString::fromLatin1(kScheme);
}

HtmlView::HtmlView(QWidget *parent) : QWidget(parent) {
    static int viewCount = 0;
    m_viewId = ++viewCount;

    m_page = new HtmlViewPage(sharedProfile(), this);
    configurePage(m_page);
    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    setFocusProxy(m_view);

    m_findBar = new HtmlFindBar(this);
    m_findBar->hide();
    createLanguageController();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_findBar);

    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit contextMenuRequested(m_view->mapToGlobal(pos)); });
    connect(m_page, &QWebEnginePage::loadStarted, this, &HtmlView::watchFocusProxy);
    connect(m_page, &QWebEnginePage::loadFinished, this, &HtmlView::onLoadFinished);
    connect(m_page, &QWebEnginePage::selectionChanged, this, &HtmlView::selectionChanged);
    connect(m_page, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        // No second window, and nothing loaded here: a link the user clicked is handed on like any other.
        if (!request.isUserInitiated())
            return;
        auto *probe = new NewWindowProbe(sharedProfile(), this);
        configurePage(probe);
        request.openIn(probe);
    });

    auto find = [this](bool backward) {
        const QString text = m_findBar->edit->text();
        QWebEnginePage::FindFlags flags;
        if (backward)
            flags |= QWebEnginePage::FindBackward;
        if (m_findBar->matchCase->isChecked())
            flags |= QWebEnginePage::FindCaseSensitively;
        QPointer<HtmlFindBar> bar = m_findBar;
        m_page->findText(text, flags, [bar, text](const QWebEngineFindTextResult &result) {
            if (!bar)
                return;
            if (text.isEmpty())
                bar->status->clear();
            else if (result.numberOfMatches() == 0)
                bar->status->setText(bar->notFound);
            else
                bar->status->setText(QStringLiteral("%1/%2").arg(result.activeMatch()).arg(result.numberOfMatches()));
        });
    };
    connect(m_findBar->edit, &QLineEdit::textChanged, this, [find] { find(false); });
    connect(m_findBar->edit, &QLineEdit::returnPressed, this,
            [find] { find(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(m_findBar->next, &QToolButton::clicked, this, [find] { find(false); });
    connect(m_findBar->previous, &QToolButton::clicked, this, [find] { find(true); });
    connect(m_findBar->matchCase, &QCheckBox::toggled, this, [this, find] {
        // The engine keeps its find session, and with it the old case option, while the text stays the same.
        m_page->findText(QString());
        find(false);
    });
    connect(m_findBar->close, &QToolButton::clicked, this, &HtmlView::hideFindDialog);
    m_findBar->edit->installEventFilter(this);
    m_findBar->installEventFilter(this);

    watchFocusProxy();
}

HtmlView::~HtmlView() {
    if (!m_pageKey.isEmpty())
        pageStore().remove(m_pageKey);
    // The view lets go of its page first; the page then goes while the shared profile still lives.
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
}

void HtmlView::loadHtml(const QByteArray &utf8Html) {
    if (!m_pageKey.isEmpty())
        pageStore().remove(m_pageKey);
    m_html = utf8Html;
    m_pageKey = QStringLiteral("view%1-%2.html").arg(m_viewId).arg(++m_loadSerial);
    pageStore().insert(m_pageKey, m_html);
    m_ownLoadUrl = pageUrl(m_pageKey);
    m_page->load(m_ownLoadUrl);
}

QByteArray HtmlView::html() const {
    return m_html;
}

void HtmlView::toHtml(const std::function<void(const QString &)> &callback) const {
    QPointer<const HtmlView> self = this;
    m_page->toHtml([self, callback](const QString &html) {
        if (self && callback)
            callback(html);
    });
}

void HtmlView::toPlainText(const std::function<void(const QString &)> &callback) const {
    QPointer<const HtmlView> self = this;
    m_page->toPlainText([self, callback](const QString &text) {
        if (self && callback)
            callback(text);
    });
}

QUrl HtmlView::url() const {
    return m_page->url();
}

void HtmlView::setHostStyleSheet(const QString &css) {
    m_hostStyleSheet = css;
    installHostStyleScript();
}

void HtmlView::installHostStyleScript() {
    QWebEngineScriptCollection &scripts = m_page->scripts();
    const QList<QWebEngineScript> old = scripts.find(QString::fromLatin1(kHostStyleScriptName));
    for (const QWebEngineScript &s : old)
        scripts.remove(s);
    if (m_hostStyleSheet.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(QString::fromLatin1(kHostStyleScriptName));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(hostStyleScriptSource(m_hostStyleSheet));
    scripts.insert(script);
}

bool HtmlView::hasSelection() const {
    return m_page->hasSelection() && !m_page->selectedText().isEmpty();
}

QString HtmlView::selectedText() const {
    return m_page->selectedText();
}

void HtmlView::selectedHtml(const std::function<void(const QString &)> &callback) const {
    runScript(pageScript("selected-html.js"), [callback](const QVariant &v) {
        if (callback)
            callback(v.toString());
    });
}

void HtmlView::selectedHtmlWithUrl(
    const std::function<void(const QString &html, const QUrl &documentUrl)> &callback) const {
    const QString script = QStringLiteral("[document.URL, %1]").arg(pageScript("selected-html.js").trimmed());
    runScript(script, [callback](const QVariant &v) {
        const QVariantList pair = v.toList();
        if (callback)
            callback(pair.value(1).toString(), pair.size() == 2 ? QUrl(pair.value(0).toString()) : QUrl());
    });
}

void HtmlView::copy() {
    m_page->triggerAction(QWebEnginePage::Copy);
}

void HtmlView::selectAll() {
    m_page->triggerAction(QWebEnginePage::SelectAll);
}

void HtmlView::wordAt(const QPoint &pos, const std::function<void(const QString &)> &callback) const {
    const QPoint p = m_view->mapFrom(this, pos);
    const qreal zoom = m_view->zoomFactor() > 0 ? m_view->zoomFactor() : 1.0;
    const QString script = pageScript("word-at.js").arg(p.x() / zoom).arg(p.y() / zoom);
    runScript(script, [callback](const QVariant &v) {
        if (callback)
            callback(v.toString());
    });
}

void HtmlView::markAll(const QString &phrase, const QString &backgroundColor, bool scrollToFirst,
                       const std::function<void(int)> &callback) {
    if (phrase.trimmed().isEmpty()) {
        if (callback)
            callback(0);
        return;
    }
    const QString script = pageScript("mark-all.js")
                               .arg(jsString(phrase), jsString(backgroundColor),
                                    scrollToFirst ? QStringLiteral("true") : QStringLiteral("false"));
    runScript(script, [callback](const QVariant &v) {
        bool ok = false;
        const int count = v.toInt(&ok);
        if (callback)
            callback(ok ? count : 0);
    });
}

void HtmlView::clearMarks(const std::function<void()> &callback) {
    runScript(pageScript("clear-marks.js"), [callback](const QVariant &) {
        if (callback)
            callback();
    });
}

void HtmlView::runScript(const QString &script, const std::function<void(const QVariant &)> &callback) const {
    QPointer<const HtmlView> self = this;
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, callback](const QVariant &v) {
        if (self && callback)
            callback(v);
    });
}

double HtmlView::scrollFraction() const {
    const qreal height = m_page->contentsSize().height();
    if (height <= 0)
        return 0;
    return qBound(0.0, double(m_page->scrollPosition().y() / height), 1.0);
}

void HtmlView::scrollToFraction(double fraction, const std::function<void()> &done) {
    const double f = std::isfinite(fraction) ? qBound(0.0, fraction, 1.0) : 0.0;
    runScript(QStringLiteral("window.scrollTo(0, %1 * document.documentElement.scrollHeight); 0").arg(f, 0, 'f', 6),
              [done](const QVariant &) {
                  if (done)
                      done();
              });
}

void HtmlView::showFindDialog() {
    m_findBar->show();
    const QString selected = m_page->selectedText().trimmed();
    if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
        m_findBar->edit->setText(selected);
    m_findBar->edit->setFocus(Qt::ShortcutFocusReason);
    m_findBar->edit->selectAll();
}

void HtmlView::hideFindDialog() {
    if (!m_findBar->isVisible())
        return;
    m_findBar->hide();
    m_findBar->status->clear();
    m_page->findText(QString()); // drops the engine's find highlight
    m_view->setFocus();
}

void HtmlView::setZoomPercent(int percent) {
    // The engine ignores factors outside its range; keeping such a value would report a zoom nobody sees.
    m_zoomPercent = qBound(kMinZoomPercent, percent, kMaxZoomPercent);
    m_view->setZoomFactor(m_zoomPercent / 100.0);
}

qreal HtmlView::appliedZoomFactor() const {
    return m_view->zoomFactor();
}

bool HtmlView::printTo(QPrinter *printer) {
    // The engine lays the page out as PDF (asynchronously; the printer must stay alive until it answers), then
    // each PDF page goes onto the printer under a header and over a footer, which the engine cannot print.
    auto pdf = std::make_shared<std::optional<QByteArray>>();
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard = &loop;
    m_page->printToPdf(
        [pdf, loopGuard](const QByteArray &bytes) {
            *pdf = bytes;
            if (loopGuard)
                loopGuard->quit();
        },
        PrintDecorator::contentLayout(*printer));
    if (!pdf->has_value())
        loop.exec();
    if (!pdf->has_value() || (*pdf)->isEmpty())
        return false;
    PrintDecorator::Fields fields;
    fields.title = documentTitle();
    fields.address = documentAddress();
    fields.when = QDateTime::currentDateTime();
    return PrintDecorator::print(**pdf, printer, m_printHeader, m_printFooter, fields);
}

void HtmlView::setPrintHeaderFooter(const QString &headerCode, const QString &footerCode) {
    m_printHeader = headerCode;
    m_printFooter = footerCode;
}

QString HtmlView::documentTitle() const {
    if (!m_documentTitle.isEmpty())
        return m_documentTitle;
    // The engine names a page without a title by its address.
    const QString own = m_page->title();
    if (!own.isEmpty() && own != m_page->url().toString() && own != m_page->url().toDisplayString())
        return own;
    // A "[*]" that a title shows as written is stored doubled.
    return window() ? window()->windowTitle().replace(QLatin1String("[*][*]"), QLatin1String("[*]")) : QString();
}

QString HtmlView::documentAddress() const {
    if (!m_documentAddress.isEmpty())
        return m_documentAddress;
    const QUrl address = m_page->url();
    return address.scheme() == QLatin1String(kScheme) ? QString() : address.toDisplayString();
}

void HtmlView::print() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(&printer);
}

void HtmlView::printPreview() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *p) { printTo(p); });
    preview.exec();
}

void HtmlView::saveAs() {
    const QString path = QFileDialog::getSaveFileName(this, m_saveTitle, QString(), m_saveFilter);
    if (path.isEmpty())
        return;
    if (!saveTo(path)) {
        // The path is the user's own, whatever characters it holds: shown as text.
        QMessageBox box(QMessageBox::Warning, m_saveTitle, m_saveFailed.arg(path), QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
}

bool HtmlView::saveTo(const QString &path) const {
    const QByteArray &bytes = m_html; // the view never shows any other page
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool HtmlView::onNavigationRequest(const QUrl &url, int type, bool isMainFrame) {
    // The view shows only the pages given to loadHtml(). A page's own frames, refreshes, forms and redirects
    // go nowhere; back and forward have nothing to go to, the earlier pages being gone from memory.
    if (!isMainFrame)
        return false;
    if (type == QWebEnginePage::NavigationTypeTyped && url == m_ownLoadUrl)
        return true;
    if (type == QWebEnginePage::NavigationTypeReload) {
        bool cancel = true; // the page lives in memory only; a reload is allowed only when asked for
        emit refreshRequested(&cancel);
        return !cancel && url.adjusted(QUrl::RemoveFragment) == m_ownLoadUrl;
    }
    if (type == QWebEnginePage::NavigationTypeLinkClicked)
        handOnClickedLink(url);
    return false;
}

QString HtmlView::commandLink(const QString &command) {
    return QString::fromLatin1(kScheme) + QStringLiteral(":command/") + command;
}

void HtmlView::handOnClickedLink(const QUrl &url) {
    // Only a web address goes on; a file, mail or any other address is dropped here, whatever the owner would do.
    // Our own command links are handed to the owner by name, checked against what commandLink() can make.
    const QString scheme = url.scheme();
    if (scheme == QLatin1String(kScheme) && url.path().startsWith(QLatin1String("command/"))) {
        static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9./-]{1,64}$"));
        const QString command = url.path().mid(8);
        if (name.match(command).hasMatch() && !url.hasQuery() && !url.hasFragment())
            emit commandLinkClicked(command);
        return;
    }
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return;
    bool cancel = false;
    emit beforeNavigate(url, &cancel);
}

void HtmlView::onLoadFinished(bool ok) {
    watchFocusProxy();
    emit loadFinished(ok);
    if (ok)
        emit documentComplete();
}

void HtmlView::watchFocusProxy() {
    QWidget *proxy = m_view->focusProxy();
    if (proxy == m_watched)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = proxy;
    if (proxy)
        proxy->installEventFilter(this);
}

bool HtmlView::eventFilter(QObject *watched, QEvent *event) {
    const auto sideButton = [event] {
        const Qt::MouseButton b = static_cast<QMouseEvent *>(event)->button();
        return b == Qt::BackButton || b == Qt::ForwardButton;
    };
    if (watched == m_watched && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        emit mouseClicked(me->button(), me->modifiers(), mapFromGlobal(me->globalPosition().toPoint()));
        // The side buttons are the owner's alone: the engine's own Back would cancel the page being loaded.
        if (sideButton())
            return true;
    } else if (watched == m_watched &&
               (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick) &&
               sideButton()) {
        return true;
    } else if (watched == m_watched && event->type() == QEvent::MouseButtonDblClick) {
        auto *me = static_cast<QMouseEvent *>(event);
        emit mouseDoubleClicked(me->button(), me->modifiers(), mapFromGlobal(me->globalPosition().toPoint()));
    } else if (watched == m_findBar->edit || watched == m_findBar) {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(event);
            if (ke->key() == Qt::Key_Escape) {
                // Claim Esc before any window shortcut, then close the bar on the key press.
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    hideFindDialog();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------------

QString htmlToText(const QString &html) {
    static int serial = 0;
    const QString key = QStringLiteral("text%1.html").arg(++serial);
    pageStore().insert(key, html.toUtf8());

    struct State {
        bool loaded = false;
        bool ok = false;
        bool answered = false;
        QString text;
    };
    auto state = std::make_shared<State>();
    QWebEnginePage page(sharedProfile());
    configurePage(&page);

    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [state, &loop](bool ok) {
        state->loaded = true;
        state->ok = ok;
        loop.quit();
    });
    page.load(pageUrl(key));
    if (!state->loaded) {
        timeout.start(10000);
        loop.exec();
    }
    pageStore().remove(key);
    if (!state->ok)
        return QString();

    QPointer<QEventLoop> loopGuard = &loop;
    page.runJavaScript(QStringLiteral("document.body ? document.body.innerText : ''"),
                       QWebEngineScript::ApplicationWorld, [state, loopGuard](const QVariant &v) {
                           state->answered = true;
                           state->text = v.toString();
                           if (loopGuard)
                               loopGuard->quit();
                       });
    if (!state->answered) {
        timeout.start(10000);
        loop.exec();
    }
    return state->text;
}
