#include "HtmlView.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileDialog>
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
#include <QFontDatabase>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <memory>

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

// A JavaScript string literal holding s.
QString jsString(const QString &s) {
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact));
    return json.mid(1, json.size() - 2);
}

const char kSelectedHtmlScript[] = R"JS(
(function () {
  try {
    var sel = window.getSelection();
    if (!sel || sel.rangeCount === 0 || sel.isCollapsed) return '';
    var box = document.createElement('div');
    for (var i = 0; i < sel.rangeCount; i++) box.appendChild(sel.getRangeAt(i).cloneContents());
    return box.innerHTML;
  } catch (e) { return ''; }
})()
)JS";

// %1 x, %2 y in CSS pixels of the viewport.
const char kWordAtScript[] = R"JS(
(function (x, y) {
  try {
    var r = document.caretRangeFromPoint(x, y);
    if (!r) return '';
    var n = r.startContainer;
    if (n.nodeType !== Node.TEXT_NODE) return '';
    var t = n.data, s = r.startOffset, e = r.startOffset, re = /[\p{L}\p{M}]/u;
    while (s > 0 && re.test(t[s - 1])) s--;
    while (e < t.length && re.test(t[e])) e++;
    if (s === e) return '';
    // The caret snaps to the nearest text; only a point that lies on the word itself counts.
    var w = document.createRange();
    w.setStart(n, s);
    w.setEnd(n, e);
    var rects = w.getClientRects();
    for (var k = 0; k < rects.length; k++) {
      var q = rects[k];
      if (x >= q.left - 1 && x <= q.right + 1 && y >= q.top - 1 && y <= q.bottom + 1) return t.substring(s, e);
    }
    return '';
  } catch (err) { return ''; }
})(%1, %2)
)JS";

// %1 phrase, %2 colour, %3 scroll. Matches over the concatenated text of the body's text nodes, so markup inside
// a word does not hide it; both sides NFC, letter case ignored, any run of white space matching any other.
const char kMarkAllScript[] = R"JS(
(function (phrase, color, scroll) {
  try {
    if (!document.body) return 0;
    var needle = phrase.normalize('NFC');
    if (needle.trim() === '') return 0;
    var pattern = needle.split(/\s+/).map(function (w) { return w.replace(/[.*+?^${}()|[\]\\\/]/g, '\\$&'); })
                        .join('\\s+');
    var re = new RegExp(pattern, 'giu');

    var skip = { SCRIPT: 1, STYLE: 1, TEXTAREA: 1, SELECT: 1, OPTION: 1, TITLE: 1 };
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) {
        for (var e = n.parentNode; e && e !== document.body; e = e.parentNode)
          if (skip[e.nodeName]) return NodeFilter.FILTER_REJECT;
        return NodeFilter.FILTER_ACCEPT;
      }
    });
    // Text nodes already in NFC (nearly all) map one to one; others get a per-character map back to the node.
    var nodes = [], pieces = [], starts = [], mapS = [], mapE = [], total = 0;
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
      var t = node.data, piece = t.normalize('NFC'), ms = null, me = null;
      if (piece !== t) {
        var out = [];
        ms = []; me = [];
        for (var a = 0; a < t.length;) {
          var b = a + 1;
          while (b < t.length && /\p{M}/u.test(t[b])) b++;
          var seg = t.substring(a, b).normalize('NFC');
          for (var j = 0; j < seg.length; j++) { ms.push(a); me.push(b); }
          out.push(seg);
          a = b;
        }
        piece = out.join('');
      }
      nodes.push(node); pieces.push(piece); starts.push(total); mapS.push(ms); mapE.push(me);
      total += piece.length;
    }
    var text = pieces.join(''), matches = [];
    for (var m = re.exec(text); m; m = re.exec(text)) {
      if (m[0].length === 0) { re.lastIndex++; continue; }
      matches.push([m.index, m.index + m[0].length - 1]);
    }
    var nodeAt = function (pos) {
      var lo = 0, hi = starts.length - 1;
      while (lo < hi) { var mid = (lo + hi + 1) >> 1; if (starts[mid] <= pos) lo = mid; else hi = mid - 1; }
      return lo;
    };
    var wrap = function (node, s, e) {
      var parent = node.parentNode;
      if (!parent) return null;
      if (!/\S/.test(node.data.substring(s, e)) &&
          /^(TABLE|TBODY|THEAD|TFOOT|TR|UL|OL|DL|COLGROUP)$/.test(parent.nodeName)) return null;
      if (e < node.data.length) node.splitText(e);
      var mid = s > 0 ? node.splitText(s) : node;
      var span = document.createElement('span');
      span.setAttribute('data-htmlview-mark', '');
      span.style.backgroundColor = color;
      parent.insertBefore(span, mid);
      span.appendChild(mid);
      return span;
    };
    // Last match first: splitting a text node keeps the offsets before the split valid.
    var first = null;
    for (var i = matches.length - 1; i >= 0; i--) {
      var from = matches[i][0], to = matches[i][1];
      var nf = nodeAt(from), nt = nodeAt(to);
      var sf = mapS[nf] ? mapS[nf][from - starts[nf]] : from - starts[nf];
      var et = mapE[nt] ? mapE[nt][to - starts[nt]] : to - starts[nt] + 1;
      for (var n = nt; n >= nf; n--) {
        var s = n === nf ? sf : 0;
        var e = n === nt ? et : nodes[n].data.length;
        if (e <= s) continue;
        var span = wrap(nodes[n], s, e);
        if (span) first = span;
      }
    }
    if (scroll && first) first.scrollIntoView({ block: 'start', inline: 'nearest' });
    return matches.length;
  } catch (err) { return 0; }
})(%1, %2, %3)
)JS";

const char kClearMarksScript[] = R"JS(
(function () {
  try {
    var parents = new Set();
    document.querySelectorAll('span[data-htmlview-mark]').forEach(function (s) {
      var p = s.parentNode;
      while (s.firstChild) p.insertBefore(s.firstChild, s);
      p.removeChild(s);
      parents.add(p);
    });
    parents.forEach(function (p) { p.normalize(); });
  } catch (e) {}
  return 0;
})()
)JS";

QString hostStyleScriptSource(const QString &css) {
    return QStringLiteral("(function () { try {"
                          " var sheet = new CSSStyleSheet(); sheet.replaceSync(%1);"
                          " document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);"
                          " } catch (e) {} })();")
        .arg(jsString(css));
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

class HtmlFindBar : public QWidget {
public:
    explicit HtmlFindBar(QWidget *parent) : QWidget(parent) {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 2, 4, 2);
        label = new QLabel(this);
        edit = new QLineEdit(this);
        edit->setClearButtonEnabled(true);
        previous = new QToolButton(this);
        next = new QToolButton(this);
        matchCase = new QCheckBox(this);
        status = new QLabel(this);
        close = new QToolButton(this);
        close->setText(QStringLiteral("\u2715"));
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
        setTexts(HtmlView::tr("Find:"), HtmlView::tr("Next"), HtmlView::tr("Previous"), HtmlView::tr("Match case"),
                 HtmlView::tr("Not found"));
    }
    void setTexts(const QString &find, const QString &nextText, const QString &previousText,
                  const QString &matchCaseText, const QString &notFoundText) {
        label->setText(find);
        next->setText(nextText);
        previous->setText(previousText);
        matchCase->setText(matchCaseText);
        notFound = notFoundText;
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
    runScript(QString::fromLatin1(kSelectedHtmlScript), [callback](const QVariant &v) {
        if (callback)
            callback(v.toString());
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
    const QString script = QString::fromUtf8(kWordAtScript).arg(p.x() / zoom).arg(p.y() / zoom);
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
    const QString script = QString::fromUtf8(kMarkAllScript)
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
    runScript(QString::fromLatin1(kClearMarksScript), [callback](const QVariant &) {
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

void HtmlView::setFindBarTexts(const QString &findLabel, const QString &next, const QString &previous,
                               const QString &matchCase, const QString &notFound) {
    m_findBar->setTexts(findLabel, next, previous, matchCase, notFound);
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
    // The engine prints asynchronously; the printer must stay alive until it reports back.
    auto state = std::make_shared<std::pair<bool, bool>>(false, false); // done, ok
    QEventLoop loop;
    const auto connection = connect(m_view, &QWebEngineView::printFinished, &loop, [state, &loop](bool ok) {
        state->first = true;
        state->second = ok;
        loop.quit();
    });
    m_view->print(printer);
    if (!state->first)
        loop.exec();
    disconnect(connection);
    return state->second;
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
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save as"), QString(), tr("Web pages (*.htm *.html);;All files (*)"));
    if (path.isEmpty())
        return;
    if (!saveTo(path))
        QMessageBox::warning(this, tr("Save as"), tr("The file \"%1\" could not be written.").arg(path));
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

void HtmlView::handOnClickedLink(const QUrl &url) {
    // Only a web address goes on; a file, mail or any other address is dropped here, whatever the owner would do.
    const QString scheme = url.scheme();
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
    if (watched == m_watched && event->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(event);
        emit mouseClicked(me->button(), me->modifiers(), mapFromGlobal(me->globalPosition().toPoint()));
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
