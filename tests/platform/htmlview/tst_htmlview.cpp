// HtmlView over the browser engine, driven offscreen.

#include "common/RequestListener.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QPageRanges>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <optional>

namespace {

// Drives HtmlView through Qt Test. Each slot builds a view, often inside a shown window so that
// layout and mouse clicks work, loads bytes, waits for documentComplete, and then probes the page
// through the view's script runner, its callbacks and the engine's find. Asynchronous answers land
// in shared optionals that qWaitFor polls for at most kTimeout ms, so a callback that arrives late
// never writes into a finished stack frame. Requests that must not happen are watched three ways:
// a RequestListener, a DesktopOpens catcher for desktop hand-offs, and a word in a temporary file
// that no frame may display.
constexpr int kTimeout = 60000;

// Arms the spy before loadHtml so that a documentComplete emitted during the call is still
// counted. Returns false if kTimeout passes first, and callers wrap it in QVERIFY.
bool loadAndWait(HtmlView &view, const QByteArray &html) {
    QSignalSpy done(&view, &HtmlView::documentComplete);
    view.loadHtml(html);
    return done.wait(kTimeout);
}

// Runs script in the view's own world and waits for the answer.
QVariant eval(HtmlView &view, const QString &script) {
    // The answer lives in a shared_ptr that the callback also owns. If the wait times out and eval
    // returns, a later answer still writes into live storage rather than into this frame.
    auto result = std::make_shared<std::optional<QVariant>>();
    view.runScript(script, [result](const QVariant &v) { *result = v; });
    // On timeout it returns a marker string instead of an empty QVariant, so a failing comparison
    // shows that no answer came.
    if (!QTest::qWaitFor([&] { return result->has_value(); }, kTimeout))
        return QStringLiteral("<no answer>");
    return **result;
}

// Uses the same shared-optional pattern as eval and returns the same marker when toPlainText never
// answers.
QString plainText(HtmlView &view) {
    auto result = std::make_shared<std::optional<QString>>();
    view.toPlainText([result](const QString &t) { *result = t; });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, kTimeout);
    return result->value_or(QStringLiteral("<no answer>"));
}

// A timeout yields -1, which no real count can equal. timeoutMs lets the large-page test wait
// longer than kTimeout.
int markAll(HtmlView &view, const QString &phrase, bool scroll, int timeoutMs = kTimeout) {
    auto result = std::make_shared<std::optional<int>>();
    view.markAll(phrase, QStringLiteral("#FFFF00"), scroll, [result](int n) { *result = n; });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, timeoutMs);
    return result->value_or(-1);
}

// Centre of the first occurrence of word in the page, in the view's widget coordinates.
QPoint wordCentre(HtmlView &view, const QString &word) {
    // The script walks text nodes in document order and measures the first node that contains the
    // word, so only its first occurrence counts. It returns null when no node holds the word. The
    // word is placed in the script wrapped in double quotes.
    const QVariant v = eval(view, QStringLiteral(R"JS(
        (function (word) {
          var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
          for (var n = w.nextNode(); n; n = w.nextNode()) {
            var i = n.data.indexOf(word);
            if (i < 0) continue;
            var r = document.createRange(); r.setStart(n, i); r.setEnd(n, i + word.length);
            var b = r.getBoundingClientRect();
            return [b.left + b.width / 2, b.top + b.height / 2];
          }
          return null;
        })(%1))JS")
                                      .arg(QStringLiteral("\"%1\"").arg(word)));
    // A null answer or the eval marker string both give a list that is not two long, and the
    // helper then reports (-1, -1).
    const QVariantList xy = v.toList();
    if (xy.size() != 2)
        return QPoint(-1, -1);
    // getBoundingClientRect is in CSS pixels, so each value is scaled by the zoom the view
    // applies. For example, x = 100 at 150 % becomes 150 widget pixels.
    const qreal zoom = view.appliedZoomFactor();
    const QPoint inEngine(qRound(xy[0].toDouble() * zoom), qRound(xy[1].toDouble() * zoom));
    // Converts from the engine view's coordinates into HtmlView's own, because wordAt takes
    // positions in the view's coordinates.
    return view.engineView()->mapTo(&view, inEngine);
}

// Returns the element's centre scaled by zoom but not mapped into HtmlView. The tests send these
// points as clicks to the engine view's focus proxy.
QPoint elementCentre(HtmlView &view, const QString &id) {
    const QVariantList xy = eval(view, QStringLiteral("(function () { var b = document.getElementById('%1')"
                                                      ".getBoundingClientRect();"
                                                      " return [b.left + b.width / 2, b.top + b.height / 2]; })()")
                                           .arg(id))
                                .toList();
    if (xy.size() != 2)
        return QPoint(-1, -1);
    const qreal zoom = view.appliedZoomFactor();
    return QPoint(qRound(xy[0].toDouble() * zoom), qRound(xy[1].toDouble() * zoom));
}

// Matches of text in the page and all its frames, as the engine's find sees them.
int findCount(HtmlView &view, const QString &text) {
    // Asks the page itself rather than HtmlView, so matches inside every frame count. This is how
    // the secret file's word would be seen if a frame showed it.
    auto result = std::make_shared<std::optional<int>>();
    view.engineView()->page()->findText(text, {},
                                        [result](const QWebEngineFindTextResult &r) { *result = r.numberOfMatches(); });
    (void)QTest::qWaitFor([&] { return result->has_value(); }, kTimeout);
    // An empty search ends the find session, so the matches found here stay out of later checks.
    view.engineView()->page()->findText(QString());
    return result->value_or(-1);
}

// Loads the engine starts after the document is complete (media, prefetch, a page's refresh timer) get this long
// in the event loop to reach the listener. The tests assert that nothing arrives, never how fast.
void graceWait(int ms = 1000) {
    // The default is one second. pageNavigationsAreRefused passes two seconds so that a refresh
    // set for one second still fires inside the wait.
    QTest::qWait(ms);
}

// A local file with a word no page holds, for pages that try to show it.
struct SecretFile {
    // Members are built before this body runs, so the temporary dir already exists here. If the
    // file fails to open, url still names the empty path.
    SecretFile() {
        QFile file(dir.filePath(QStringLiteral("secret.html")));
        if (file.open(QIODevice::WriteOnly))
            file.write("<p>" + word.toLatin1() + "</p>");
        // A file: URL string, used wherever a page names %2.
        url = QUrl::fromLocalFile(file.fileName()).toString();
    }
    QTemporaryDir dir;
    QString word = QStringLiteral("zqxlocalsecretzqx");
    QString url;
};

// Puts the listener's origin for %1 and the secret file's address for %2.
QString fill(QString text, const RequestListener &listener, const SecretFile &secret) {
    // Uses replace rather than arg, so every occurrence of each marker is swapped for plain text.
    // The listener's origin goes in first, then the file URL.
    return text.replace(QLatin1String("%1"), listener.origin()).replace(QLatin1String("%2"), secret.url);
}

// Catches every address handed to the desktop (the user's browser, mail program, file manager) while it lives.
class DesktopOpens : public QObject {
    Q_OBJECT
public:
    // While this object lives, QDesktopServices::openUrl for these schemes calls the slot named
    // "open" on it instead of starting another program.
    DesktopOpens() {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Removes the handlers so that later tests get the default desktop behaviour back.
    ~DesktopOpens() override {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Every URL handed off, in order. Tests compare it with an empty list.
    QList<QUrl> opened;
public slots:
    // Must stay a public slot: setUrlHandler calls it by name through the meta-object, which the
    // moc include at the end of the file provides.
    void open(const QUrl &url) { opened << url; }

private:
    // The same list serves both set and unset, so every handler installed is also removed. The
    // last entry stands for another program's scheme.
    static QStringList schemes() { return {"http", "https", "file", "mailto", "vethmora-ext"}; }
};

// QVERIFY here only returns from this helper. A failure is recorded, but the calling test goes on.
void showView(QWidget &w) {
    w.resize(800, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
}

} // namespace

// One slot per behaviour. Each name ending in _data supplies the rows for the slot of the same
// name, which runs once per row.
class TestHtmlView : public QObject {
    Q_OBJECT
private slots:
    void loadsBytesAsUtf8_data();
    void loadsBytesAsUtf8();
    void sameBytesLoadAgain();
    void largePageLoads();
    void hostStyleSheetAppliesAndStaysOutOfHtml();
    void pageScriptDoesNotRun();
    void markAllCounts_data();
    void markAllCounts();
    void markAllScrollsToFirst();
    void loadsNothingFromOutside();
    void pageNavigationsAreRefused_data();
    void pageNavigationsAreRefused();
    void clickedWebLinkIsHandedOnOnly_data();
    void clickedWebLinkIsHandedOnOnly();
    void commandLinkIsReportedByName_data();
    void commandLinkIsReportedByName();
    void anchorClickStaysInPage();
    void scrollFractionRoundTrips();
    void refreshIsCancelledUnlessAllowed();
    void contextMenuIsOurs();
    void zoomReportsWhatItShows_data();
    void zoomReportsWhatItShows();
    void wordAtPoint_data();
    void wordAtPoint();
    void selection();
    void windowShortcutsWin();
    void findBar();
    void findBarTexts();
    void notFoundFollowsLanguage();
    void saveDialogTexts();
    void saveWritesPageBytes();
    void printsHeaderAndFooter();
    void htmlToTextGivesVisibleText_data();
    void htmlToTextGivesVisibleText();
};

void TestHtmlView::loadsBytesAsUtf8_data() {
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("text");
    // The rows cover ASCII, Vietnamese UTF-8 with no charset declared, and UTF-8 bytes on a page
    // that declares windows-1252. All of them are expected to read as UTF-8.
    QTest::newRow("plain") << QByteArray("<html><body><p>Thus have I heard.</p></body></html>")
                           << QStringLiteral("Thus have I heard.");
    QTest::newRow("vietnamese, no charset") << QStringLiteral("<p>Như vầy tôi nghe. Trường Bộ Kinh</p>").toUtf8()
                                            << QStringLiteral("Như vầy tôi nghe. Trường Bộ Kinh");
    QTest::newRow("pali, page claims latin-1")
        << QStringLiteral("<meta charset=\"windows-1252\"><p>evaṃ me sutaṃ, dhammaṃ</p>").toUtf8()
        << QStringLiteral("evaṃ me sutaṃ, dhammaṃ");
}

void TestHtmlView::loadsBytesAsUtf8() {
    QFETCH(QByteArray, html);
    QFETCH(QString, text);
    HtmlView view;
    QVERIFY(loadAndWait(view, html));
    // trimmed() ignores the line ends that toPlainText may add around blocks.
    QCOMPARE(plainText(view).trimmed(), text);
    // html() must give back the exact bytes that were loaded, whatever charset the page declared.
    QCOMPARE(view.html(), html);
    // The document is expected under the view's own scheme, not under a data: URL or a file URL.
    QCOMPARE(view.url().scheme(), HtmlView::schemeName());
}

void TestHtmlView::sameBytesLoadAgain() {
    HtmlView view;
    const QByteArray html("<p id=p>same</p>");
    QVERIFY(loadAndWait(view, html));
    const QUrl first = view.url();
    // Changes the live DOM so that reloading the same bytes can be told apart from keeping the old
    // document.
    QCOMPARE(eval(view, QStringLiteral("document.getElementById('p').textContent = 'changed'")).toString(),
             QStringLiteral("changed"));
    QVERIFY(loadAndWait(view, html));
    // A second load of identical bytes must get a fresh URL. Otherwise the engine could treat it
    // as the same document, and the edited text would remain.
    QVERIFY(view.url() != first);
    QCOMPARE(plainText(view).trimmed(), QStringLiteral("same"));
}

void TestHtmlView::largePageLoads() {
    // Well beyond the 2 MB an encoded data: URL allows.
    QByteArray html("<html><body>");
    const QByteArray para =
        QStringLiteral("<p>Như vầy tôi nghe. Một thời Thế Tôn trú ở Sāvatthī, dhammaṃ.</p>\n").toUtf8();
    // Appends the UTF-8 paragraph until the page passes 5 MiB. Each paragraph holds "dhammaṃ"
    // once.
    while (html.size() < 5 * 1024 * 1024)
        html += para;
    html += "<p id=last>cuối cùng</p></body></html>";
    HtmlView view;
    QVERIFY(loadAndWait(view, html));
    QCOMPARE(eval(view, QStringLiteral("document.getElementById('last').textContent")).toString(),
             QStringLiteral("cuối cùng"));
    const int paras = eval(view, QStringLiteral("document.getElementsByTagName('p').length")).toInt();
    // The final paragraph starts with "<p id=last>", which does not match "<p>" literally, so it
    // adds one to the literal count.
    QCOMPARE(paras, html.count("<p>") + 1);

    QElapsedTimer timer;
    timer.start();
    // Tens of thousands of marks: a busy machine takes its time, which is not what this checks.
    QCOMPARE(markAll(view, QStringLiteral("DHAMMAṂ"), true, 180000), paras - 1);
    // Reports the timing only. No assertion depends on it.
    qInfo("marked %d occurrences in a %lld-byte page in %lld ms", paras - 1, qint64(html.size()), timer.elapsed());
}

void TestHtmlView::hostStyleSheetAppliesAndStaysOutOfHtml() {
    HtmlView view;
    auto sheet = [](const QString &colour) {
        // Uses CRLF line ends inside the sheet. The text colour is passed in so that two loads can
        // be told apart.
        return QStringLiteral("body {background-color: %1}\r\np {\r\nline-height: 175%\r\n}\r\n").arg(colour);
    };
    view.setHostStyleSheet(sheet(QStringLiteral("#123456")));
    QVERIFY(loadAndWait(view, "<html><head></head><body><p id=p style='font-size:20px'>text</p></body></html>"));
    // #123456 is computed as rgb(18, 52, 86), since 0x12 = 18, 0x34 = 52 and 0x56 = 86.
    QCOMPARE(eval(view, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(18, 52, 86)"));
    // 175 % of the paragraph's 20px font is 35px, which proves the rule inside the CRLF block
    // applied.
    QCOMPARE(eval(view, QStringLiteral("getComputedStyle(document.getElementById('p')).lineHeight")).toString(),
             QStringLiteral("35px"));

    auto html = std::make_shared<std::optional<QString>>();
    view.toHtml([html](const QString &h) { *html = h; });
    QTRY_VERIFY_WITH_TIMEOUT(html->has_value(), kTimeout);
    // toHtml reflects the document, and the host sheet must not appear in it. The colour and the
    // line-height rule are both absent even though they are in effect.
    QVERIFY(html->value().contains(QStringLiteral("text")));
    QVERIFY(!html->value().contains(QStringLiteral("123456")));
    QVERIFY(!html->value().contains(QStringLiteral("line-height")));

    // A new sheet replaces the old one for the next document.
    view.setHostStyleSheet(sheet(QStringLiteral("#FFFFF0")));
    QVERIFY(loadAndWait(view, "<p>again</p>"));
    // #FFFFF0 computes to rgb(255, 255, 240), so the second sheet took the place of the first.
    QCOMPARE(eval(view, QStringLiteral("getComputedStyle(document.body).backgroundColor")).toString(),
             QStringLiteral("rgb(255, 255, 240)"));
}

void TestHtmlView::pageScriptDoesNotRun() {
    HtmlView view;
    // Page script is tried four ways: a head script, body onload, an image onerror and an inline
    // body script. Each would change the title or the text.
    QVERIFY(loadAndWait(view, "<html><head><title>before</title>"
                              "<script>document.title = 'after';</script></head>"
                              "<body onload=\"document.body.innerHTML = 'gone'\"><p id=p>kept</p>"
                              "<img src='missing.png' onerror=\"document.title = 'after'\">"
                              "<script>document.getElementById('p').textContent = 'changed';</script>"
                              "</body></html>"));
    QTest::qWait(300); // give a late error handler its chance
    // eval still runs, because it uses the view's own script world, while the page's scripts are
    // expected to stay off.
    QCOMPARE(eval(view, QStringLiteral("document.title")).toString(), QStringLiteral("before"));
    QCOMPARE(plainText(view).trimmed(), QStringLiteral("kept"));
}

void TestHtmlView::markAllCounts_data() {
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("count");
    // Builds the same word in composed and decomposed form to test matching across Unicode
    // normalization.
    const QString nfc = QStringLiteral("Trường");
    const QString nfd = nfc.normalized(QString::NormalizationForm_D);
    // Guards the two NFC/NFD rows: if the forms were equal, they would test nothing.
    QVERIFY(nfc != nfd);
    QTest::newRow("plain") << QStringLiteral("<p>the dhamma and the dhamma</p>") << QStringLiteral("dhamma") << 2;
    QTest::newRow("other case") << QStringLiteral("<p>Dhamma DHAMMA dhamma</p>") << QStringLiteral("dHaMma") << 3;
    QTest::newRow("vietnamese case") << QStringLiteral("<p>TRƯỜNG bộ, trường bộ</p>") << QStringLiteral("Trường Bộ")
                                     << 2;
    QTest::newRow("inside a word") << QStringLiteral("<p>dhammacakka, sudhammaṃ</p>") << QStringLiteral("dhamma") << 2;
    // The phrase spans separate elements, so matching has to work across text-node boundaries.
    QTest::newRow("split by markup") << QStringLiteral("<p><b>dham</b>ma and <i>d</i>ham<b>ma</b></p>")
                                     << QStringLiteral("dhamma") << 2;
    // The newline and spaces in the page collapse to one space when rendered, so "dhamma vinaya"
    // matches once.
    QTest::newRow("across paragraphs' line breaks")
        << QStringLiteral("<p>dhamma\n     vinaya</p>") << QStringLiteral("dhamma vinaya") << 1;
    QTest::newRow("nfd phrase, nfc page") << QStringLiteral("<p>%1</p>").arg(nfc) << nfd << 1;
    QTest::newRow("nfc phrase, nfd page") << QStringLiteral("<p>%1 x</p>").arg(nfd) << nfc << 1;
    // Text inside <style> is not rendered and must not be counted, so the count is 1 and not 2.
    QTest::newRow("style text ignored") << QStringLiteral("<style>/* dhamma */</style><p>dhamma</p>")
                                        << QStringLiteral("dhamma") << 1;
    QTest::newRow("no match") << QStringLiteral("<p>dhamma</p>") << QStringLiteral("sangha") << 0;
    // An empty phrase is expected to mark nothing and report 0.
    QTest::newRow("empty phrase") << QStringLiteral("<p>dhamma</p>") << QString() << 0;
}

void TestHtmlView::markAllCounts() {
    QFETCH(QString, body);
    QFETCH(QString, phrase);
    QFETCH(int, count);
    HtmlView view;
    // The body colour rgb(1, 2, 3) is there so the test can prove that marks keep the surrounding
    // text colour.
    QVERIFY(loadAndWait(view,
                        QStringLiteral("<html><body style='color: rgb(1, 2, 3)'>%1</body></html>").arg(body).toUtf8()));
    const QString before = plainText(view);
    QCOMPARE(markAll(view, phrase, false), count);
    // Marking wraps text in spans, and the visible text must come out unchanged.
    QCOMPARE(plainText(view), before);

    // The marked text is exactly the occurrences, with the background set and the text colour untouched.
    const QString norm = phrase.normalized(QString::NormalizationForm_C).toLower();
    // Joins the text of every mark span, then normalizes it to NFC, lowercases it and collapses
    // whitespace, just as norm is built. For example, three marks of "dhamma" give
    // "dhammadhammadhamma".
    const QString marked = eval(view, QStringLiteral("Array.from(document.querySelectorAll('span[data-htmlview-mark]'))"
                                                     ".map(function (s) { return s.textContent; }).join('')"
                                                     ".normalize('NFC').toLowerCase().replace(/\\s+/g, ' ')"))
                               .toString();
    QCOMPARE(marked, norm.repeated(count));
    if (count > 0) {
        // #FFFF00 as passed by markAll computes to rgb(255, 255, 0). The colour after the slash
        // must still be the body's rgb(1, 2, 3).
        QCOMPARE(eval(view, QStringLiteral("(function () { var s = document.querySelector('span[data-htmlview-mark]');"
                                           " var c = getComputedStyle(s);"
                                           " return c.backgroundColor + '/' + c.color; })()"))
                     .toString(),
                 QStringLiteral("rgb(255, 255, 0)/rgb(1, 2, 3)"));
        bool cleared = false;
        // The callback fires once the marks are gone. The flag is polled because clearing is
        // asynchronous.
        view.clearMarks([&cleared] { cleared = true; });
        QTRY_VERIFY_WITH_TIMEOUT(cleared, kTimeout);
        QCOMPARE(eval(view, QStringLiteral("document.querySelectorAll('span[data-htmlview-mark]').length")).toInt(), 0);
        QCOMPARE(plainText(view), before);
    }
}

void TestHtmlView::markAllScrollsToFirst() {
    QWidget window;
    // The view lives inside a shown 800x600 window, so the page has a viewport that it can scroll.
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QString body;
    for (int i = 0; i < 200; ++i)
        body += QStringLiteral("<p>line %1</p>").arg(i);
    body += QStringLiteral("<p id=target>the Dhamma here</p>");
    // 200 lines without the word, then the target, then 50 lines with it, give 1 + 50 = 51
    // matches. The first match is the one in #target.
    for (int i = 0; i < 50; ++i)
        body += QStringLiteral("<p>line %1 dhamma</p>").arg(i);
    QVERIFY(loadAndWait(*view, body.toUtf8()));

    QCOMPARE(markAll(*view, QStringLiteral("dhamma"), false), 51);
    // With scroll off, the page stays at the top.
    QCOMPARE(eval(*view, QStringLiteral("window.scrollY")).toInt(), 0);

    // Reloads so that the next check starts unscrolled and unmarked.
    QVERIFY(loadAndWait(*view, body.toUtf8()));
    QCOMPARE(markAll(*view, QStringLiteral("dhamma"), true), 51);
    QTRY_VERIFY_WITH_TIMEOUT(eval(*view, QStringLiteral("window.scrollY")).toInt() > 0, kTimeout);
    const double top =
        eval(*view, QStringLiteral("document.querySelector('#target span').getBoundingClientRect().top")).toDouble();
    // With scroll on, the first mark is expected within 2 px of the viewport top.
    QVERIFY2(qAbs(top) < 2, qPrintable(QString::number(top)));
}

void TestHtmlView::loadsNothingFromOutside() {
    RequestListener listener;
    QVERIFY(listener.isListening());
    SecretFile secret;
    DesktopOpens desktop;
    // Each tag or CSS rule would fetch a resource from the listener (%1) if it were allowed. Two
    // frames point at the local file (%2), and a form carries autofocus and a submit button.
    const QString page = QStringLiteral(R"(<html><head>
<link rel=stylesheet href="%1/link-stylesheet">
<link rel=prefetch href="%1/link-prefetch">
<link rel=preload as=image href="%1/link-preload">
<link rel=preconnect href="%1">
<link rel=icon href="%1/link-icon">
<style>@import url("%1/css-import"); body { background-image: url("%1/css-background"); }
@font-face { font-family: far; src: url("%1/css-font"); } p { font-family: far; }</style>
<script src="%1/script-src"></script>
</head><body>
<p>own text</p>
<img src="%1/img" alt="">
<img srcset="%1/img-srcset 1x" alt="">
<iframe src="%1/iframe"></iframe>
<iframe src="%2" width=400 height=100></iframe>
<iframe srcdoc="<img src='%1/srcdoc-img'>"></iframe>
<iframe src="data:text/html,<img src='%1/data-frame-img'>"></iframe>
<object data="%1/object"></object>
<embed src="%1/embed">
<video src="%1/video" poster="%1/video-poster" preload=auto></video>
<audio src="%1/audio" preload=auto></audio>
<svg width=20 height=20><image href="%1/svg-image" width=20 height=20 /></svg>
<input type=image src="%1/input-image">
<form action="%1/form"><input name=q autofocus value=x><input type=submit></form>
</body></html>)");
    const QByteArray html = fill(page, listener, secret).toUtf8();
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QSignalSpy asked(view, &HtmlView::beforeNavigate);
    QVERIFY(loadAndWait(*view, html));
    // Gives late fetches (media, prefetch, the data frame) time to reach the listener before
    // anything is checked.
    graceWait();
    QCOMPARE(findCount(*view, secret.word), 0); // the file frame shows nothing
    // On failure, the message lists the requests the listener received.
    QVERIFY2(listener.connections() == 0, qPrintable(listener.requests()));
    // Subresource fetches are not navigations, so beforeNavigate must stay silent.
    QCOMPARE(asked.size(), 0);
    QCOMPARE(desktop.opened, QList<QUrl>{});
    QCOMPARE(view->url().scheme(), HtmlView::schemeName());
    QVERIFY(plainText(*view).contains(QStringLiteral("own text")));

    // The hidden page that turns HTML into text shares the same guard.
    QVERIFY(htmlToText(QString::fromUtf8(html)).contains(QStringLiteral("own text")));
    // A second wait, because the hidden page's late loads would come after the first check.
    graceWait();
    QVERIFY2(listener.connections() == 0, qPrintable(listener.requests()));
}

void TestHtmlView::pageNavigationsAreRefused_data() {
    // %1 the listener's origin, %2 a local file; trigger runs in our own script world once the page is shown.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("trigger");
    // Clicking the button submits the form. Rows without a trigger rely on the page's own refresh.
    const QString submit = QStringLiteral("document.getElementById('go').click()");
    // The refresh rows send a page to the web at once, after one second, to a local file, and to a
    // mail address.
    QTest::newRow("refresh to the web") << QStringLiteral("<meta http-equiv=refresh content='0;url=%1/refresh'>")
                                        << QString();
    QTest::newRow("refresh after a second")
        << QStringLiteral("<meta http-equiv=refresh content='1;url=%1/refresh'>") << QString();
    QTest::newRow("refresh to a file") << QStringLiteral("<meta http-equiv=refresh content='0;url=%2'>") << QString();
    QTest::newRow("refresh to a mail address")
        << QStringLiteral("<meta http-equiv=refresh content='0;url=mailto:someone@example.org'>") << QString();
    QTest::newRow("form sent with get")
        << QStringLiteral("<form action='%1/form'><input name=q value=x><button id=go>go</button></form>") << submit;
    QTest::newRow("form sent with post")
        << QStringLiteral("<form method=post action='%1/form'><input name=q value=x><button id=go>go</button></form>")
        << submit;
    QTest::newRow("form sent to a file")
        << QStringLiteral("<form action='%2'><input name=q value=x><button id=go>go</button></form>") << submit;
}

void TestHtmlView::pageNavigationsAreRefused() {
    QFETCH(QString, body);
    QFETCH(QString, trigger);
    RequestListener listener;
    QVERIFY(listener.isListening());
    SecretFile secret;
    DesktopOpens desktop;
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QSignalSpy asked(view, &HtmlView::beforeNavigate);
    QSignalSpy done(view, &HtmlView::documentComplete);
    // "own text" is appended so that the test can tell its own document is still the one shown.
    QVERIFY(loadAndWait(*view, (fill(body, listener, secret) + QStringLiteral("<p>own text</p>")).toUtf8()));
    const QUrl own = view->url();
    // A trigger runs only after the page is complete, so a submit counts as a page navigation and
    // not as part of the load.
    if (!trigger.isEmpty())
        eval(*view, trigger);
    graceWait(2000); // one page refreshes after a second
    QCOMPARE(asked.size(), 0);
    QCOMPARE(desktop.opened, QList<QUrl>{});
    QVERIFY2(listener.connections() == 0, qPrintable(listener.requests()));
    // Exactly one documentComplete, from the initial load, means no refresh or submission replaced
    // the document.
    QCOMPARE(done.size(), 1);
    QCOMPARE(view->url(), own);
    QVERIFY(plainText(*view).contains(QStringLiteral("own text")));
    QCOMPARE(findCount(*view, secret.word), 0);
}

void TestHtmlView::clickedWebLinkIsHandedOnOnly_data() {
    // %1 the listener's origin, %2 a local file. The element with id "link" is clicked with the mouse.
    QTest::addColumn<QString>("element");
    QTest::addColumn<bool>("cancel");      // what the handler answers
    QTest::addColumn<QString>("handedOn"); // the address the owner gets, if any
    // Both templates use %1 for the link's href. Rows put either the web address or the %2 marker
    // in, and fill later swaps the markers.
    const QString link = QStringLiteral("<a id=link href='%1'>outside</a>");
    const QString linkNewWindow = QStringLiteral("<a id=link target=_blank href='%1'>outside</a>");
    const QString web = QStringLiteral("%1/page?q=1");
    // For web links the handler is asked in both cases, with the same URL, whichever answer it
    // gives. The other rows expect it not to be asked at all.
    QTest::newRow("web link") << link.arg(web) << true << web;
    QTest::newRow("web link, handler lets it through") << link.arg(web) << false << web;
    QTest::newRow("new window") << linkNewWindow.arg(web) << true << web;
    QTest::newRow("new window, handler lets it through") << linkNewWindow.arg(web) << false << web;
    QTest::newRow("file link") << link.arg("%2") << false << QString();
    QTest::newRow("file link, new window") << linkNewWindow.arg("%2") << false << QString();
    QTest::newRow("mail link") << link.arg("mailto:someone@example.org") << false << QString();
    QTest::newRow("another program's link") << link.arg("vethmora-ext:open") << false << QString();
    QTest::newRow("form button") << QStringLiteral(
                                        "<form action='%1/form'><button id=link name=q value=x>send</button></form>")
                                 << false << QString();
    QTest::newRow("form button, new window")
        << QStringLiteral("<form target=_blank action='%1/form'><button id=link name=q value=x>send</button></form>")
        << false << QString();
}

void TestHtmlView::clickedWebLinkIsHandedOnOnly() {
    QFETCH(QString, element);
    QFETCH(bool, cancel);
    QFETCH(QString, handedOn);
    RequestListener listener;
    QVERIFY(listener.isListening());
    SecretFile secret;
    element = fill(element, listener, secret);
    handedOn = fill(handedOn, listener, secret);
    DesktopOpens desktop;
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QList<QUrl> asked;
    // Records each URL offered and answers with the row's cancel value through the out-parameter.
    connect(view, &HtmlView::beforeNavigate, view, [&asked, cancel](const QUrl &url, bool *c) {
        asked << url;
        *c = cancel;
    });
    // The 40px font makes the link large enough for a centre click to land on it.
    const QByteArray html = ("<style>#link { font-size: 40px }</style><p>" + element + "</p><p>stays</p>").toUtf8();
    QVERIFY(loadAndWait(*view, html));
    QVERIFY(asked.isEmpty()); // our own load is not a navigation
    const QUrl own = view->url();

    QSignalSpy clicks(view, &HtmlView::mouseClicked);
    // Mouse events go to the focus proxy, the widget that receives input in place of the engine
    // view.
    QWidget *proxy = view->engineView()->focusProxy();
    QVERIFY(proxy);
    QTest::mouseClick(proxy, Qt::LeftButton, {}, elementCentre(*view, QStringLiteral("link")));
    // For web rows, waits until the handler has been asked before starting the grace period.
    if (!handedOn.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, kTimeout);
    graceWait();
    QCOMPARE(asked, handedOn.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(handedOn)});
    QVERIFY(!clicks.isEmpty());
    // mouseClicked is expected to report the button as its first argument.
    QCOMPARE(clicks.first().at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    // Whatever the handler said, the address never loads here, and the view hands nothing to the desktop itself.
    QVERIFY2(listener.connections() == 0, qPrintable(listener.requests()));
    QCOMPARE(desktop.opened, QList<QUrl>{});
    QCOMPARE(view->url(), own);
    QVERIFY(plainText(*view).contains(QStringLiteral("stays")));
    QCOMPARE(findCount(*view, secret.word), 0);
}

void TestHtmlView::commandLinkIsReportedByName_data() {
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("reported"); // empty: nothing
    // Only the bare command, exactly as commandLink builds it, is reported, and it is reported by
    // its name. A query, an encoded character, or another path under the same scheme must report
    // nothing.
    QTest::newRow("command") << HtmlView::commandLink(QStringLiteral("content/2")) << QStringLiteral("content/2");
    QTest::newRow("with a query") << HtmlView::commandLink(QStringLiteral("content/2")) + QStringLiteral("?x=1")
                                  << QString();
    QTest::newRow("odd characters") << HtmlView::commandLink(QStringLiteral("a%20b")) << QString();
    QTest::newRow("our scheme, not a command") << HtmlView::schemeName() + QStringLiteral(":other/2") << QString();
}

void TestHtmlView::commandLinkIsReportedByName() {
    QFETCH(QString, href);
    QFETCH(QString, reported);
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QSignalSpy commands(view, &HtmlView::commandLinkClicked);
    QSignalSpy asked(view, &HtmlView::beforeNavigate);
    const QByteArray html =
        ("<p><a id=link style='font-size: 40px' href='" + href.toHtmlEscaped() + "'>go</a></p><p>stays</p>").toUtf8();
    QVERIFY(loadAndWait(*view, html));
    const QUrl own = view->url();
    QTest::mouseClick(view->engineView()->focusProxy(), Qt::LeftButton, {},
                      elementCentre(*view, QStringLiteral("link")));
    if (!reported.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(commands.size(), 1, kTimeout);
    graceWait();
    QCOMPARE(commands.size(), reported.isEmpty() ? 0 : 1);
    if (!reported.isEmpty())
        QCOMPARE(commands.first().at(0).toString(), reported);
    QCOMPARE(asked.size(), 0);
    // A command link must neither navigate nor ask beforeNavigate.
    QCOMPARE(view->url(), own); // the page stays
}

void TestHtmlView::anchorClickStaysInPage() {
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QString body = QStringLiteral("<p><a id=link href='#end' style='font-size:40px'>to the end</a></p>");
    // 200 lines push #end below the 600 px viewport, so following the anchor has to scroll.
    for (int i = 0; i < 200; ++i)
        body += QStringLiteral("<p>line %1</p>").arg(i);
    body += QStringLiteral("<p id=end>end</p>");
    QVERIFY(loadAndWait(*view, body.toUtf8()));
    // The spies start after the load, so they count only what the click causes.
    QSignalSpy asked(view, &HtmlView::beforeNavigate);
    QSignalSpy done(view, &HtmlView::documentComplete);
    QSignalSpy finished(view, &HtmlView::loadFinished);
    QTest::mouseClick(view->engineView()->focusProxy(), Qt::LeftButton, {},
                      elementCentre(*view, QStringLiteral("link")));
    QTRY_VERIFY_WITH_TIMEOUT(eval(*view, QStringLiteral("window.scrollY")).toInt() > 0, kTimeout);
    // Leaves time for any late signal before the counts are checked.
    QTest::qWait(500);
    QCOMPARE(asked.size(), 0);
    QCOMPARE(finished.size(), 0); // no new document, so the owner does not mark it twice
    QCOMPARE(done.size(), 0);
    // The URL gains the fragment while the document stays the same.
    QCOMPARE(view->url().fragment(), QStringLiteral("end"));
}

void TestHtmlView::scrollFractionRoundTrips() {
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QString body;
    // 400 lines make the page much taller than the viewport.
    for (int i = 0; i < 400; ++i)
        body += QStringLiteral("<p>line %1</p>").arg(i);
    QVERIFY(loadAndWait(*view, body.toUtf8()));
    // A freshly loaded page is expected to report exactly 0.
    QCOMPARE(view->scrollFraction(), 0.0);
    bool done = false;
    // Polls the callback flag, then the fraction, because the scroll may settle after the
    // callback.
    view->scrollToFraction(0.5, [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(view->scrollFraction() - 0.5) < 0.02, kTimeout);
    const int y = eval(*view, QStringLiteral("window.scrollY")).toInt();
    const int height = eval(*view, QStringLiteral("document.documentElement.scrollHeight")).toInt();
    // Checks independently with scrollY over scrollHeight. For example, a scrollY of 4000 in a
    // height of 8000 gives 0.5, and any result within 0.02 passes.
    QVERIFY2(qAbs(double(y) / height - 0.5) < 0.02, qPrintable(QStringLiteral("%1 of %2").arg(y).arg(height)));
    // Out of range and not a number: the ends and the top.
    done = false;
    // std::nan("") gives a quiet NaN, which is expected to send the page to the top.
    view->scrollToFraction(std::nan(""), [&done] { done = true; });
    QTRY_VERIFY_WITH_TIMEOUT(done, kTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(eval(*view, QStringLiteral("window.scrollY")).toInt(), 0, kTimeout);
}

void TestHtmlView::refreshIsCancelledUnlessAllowed() {
    HtmlView view;
    QVERIFY(loadAndWait(view, "<p id=p>page</p>"));
    // With no handler connected, nothing clears the cancel flag, so the reload must be refused.
    QSignalSpy refresh(&view, &HtmlView::refreshRequested);
    QSignalSpy done(&view, &HtmlView::documentComplete);
    // Edits the DOM so that a real reload would show the original text again.
    eval(view, QStringLiteral("document.getElementById('p').textContent = 'edited'"));
    view.engineView()->page()->triggerAction(QWebEnginePage::Reload);
    QTRY_COMPARE_WITH_TIMEOUT(refresh.size(), 1, kTimeout);
    // No new document may arrive within a second, and the edit must survive.
    QVERIFY(!done.wait(1000));
    QCOMPARE(plainText(view).trimmed(), QStringLiteral("edited"));

    // A handler that sets *cancel to false lets the next reload through, and the original text
    // returns.
    connect(&view, &HtmlView::refreshRequested, &view, [](bool *cancel) { *cancel = false; });
    view.engineView()->page()->triggerAction(QWebEnginePage::Reload);
    QVERIFY(done.wait(kTimeout));
    QCOMPARE(plainText(view).trimmed(), QStringLiteral("page"));
}

void TestHtmlView::contextMenuIsOurs() {
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QVERIFY(loadAndWait(*view, "<p style='font-size:40px'>words here</p>"));
    QSignalSpy menu(view, &HtmlView::contextMenuRequested);
    QWidget *proxy = view->engineView()->focusProxy();
    // At (30, 30) the click lands inside the 40px text.
    const QPoint at(30, 30);
    QTest::mouseClick(proxy, Qt::RightButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(menu.size(), 1, kTimeout);
    // The signal carries the global position of the right click.
    QCOMPARE(menu.first().at(0).toPoint(), proxy->mapToGlobal(at));
    // No popup menu of the engine's may be showing.
    QVERIFY(!QApplication::activePopupWidget());
}

void TestHtmlView::zoomReportsWhatItShows_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("shown");
    // The rows expect the zoom to be clamped to 25–500 %. Values below 25, including negatives and
    // 0, show 25, 900 shows 500, and 130 passes through.
    QTest::newRow("-20") << -20 << 25;
    QTest::newRow("0") << 0 << 25;
    QTest::newRow("24") << 24 << 25;
    QTest::newRow("130") << 130 << 130;
    QTest::newRow("900") << 900 << 500;
}

void TestHtmlView::zoomReportsWhatItShows() {
    QFETCH(int, requested);
    QFETCH(int, shown);
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    view->setZoomPercent(requested);
    // The zoom is set before the first load. The second load checks that it carries over to the
    // next page.
    QVERIFY(loadAndWait(*view, "<p>zoomed</p>"));
    QVERIFY(loadAndWait(*view, "<p>and the next page too</p>"));
    QCOMPARE(view->zoomPercent(), shown);
    QCOMPARE(view->appliedZoomFactor(), shown / 100.0);
    // The engine really lays the page out at that zoom: its viewport is narrower or wider in CSS pixels.
    const int width = view->engineView()->width();
    QTRY_VERIFY_WITH_TIMEOUT(
        qAbs(eval(*view, QStringLiteral("window.innerWidth")).toInt() - width * 100.0 / shown) <= 2, kTimeout);
}

void TestHtmlView::wordAtPoint_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("zoom");
    QTest::newRow("pali") << QStringLiteral("dhammaṃ") << 100;
    QTest::newRow("vietnamese") << QStringLiteral("Trường") << 100;
    QTest::newRow("vietnamese, zoomed") << QStringLiteral("Trường") << 150;
    // The decomposed form must come back exactly as written, not in composed form.
    QTest::newRow("decomposed marks") << QStringLiteral("Trường").normalized(QString::NormalizationForm_D) << 100;
}

void TestHtmlView::wordAtPoint() {
    QFETCH(QString, word);
    QFETCH(int, zoom);
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    view->setZoomPercent(zoom);
    // The 300px empty paragraph gives blank page area below the word, where the second probe
    // lands.
    QVERIFY(loadAndWait(*view, QStringLiteral("<p style='font-size:30px;margin:10px'>xin, %1 end.</p>"
                                              "<p style='height:300px'></p>")
                                   .arg(word)
                                   .toUtf8()));
    // Waits on wordAt with the shared-optional pattern and returns the marker string when no
    // answer comes.
    auto wordAt = [view](const QPoint &pos) {
        auto result = std::make_shared<std::optional<QString>>();
        view->wordAt(pos, [result](const QString &w) { *result = w; });
        (void)QTest::qWaitFor([&] { return result->has_value(); }, kTimeout);
        return result->value_or(QStringLiteral("<no answer>"));
    };
    const QPoint centre = wordCentre(*view, word);
    // A non-positive x means the word was not found or the script gave no answer.
    QVERIFY(centre.x() > 0);
    QCOMPARE(wordAt(centre), word);
    // 200 px below the word's centre falls in the empty paragraph, where the word is expected to
    // be empty.
    QCOMPARE(wordAt(QPoint(centre.x(), centre.y() + 200)), QString()); // empty space below
}

void TestHtmlView::selection() {
    HtmlView view;
    // The view is itself the top-level widget here.
    showView(view);
    QVERIFY(loadAndWait(view, "<p>plain <b>bold</b> text</p>"));
    QVERIFY(!view.hasSelection());
    QSignalSpy changed(&view, &HtmlView::selectionChanged);
    view.selectAll();
    QTRY_VERIFY_WITH_TIMEOUT(view.hasSelection(), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!changed.isEmpty(), kTimeout); // the signal may come after the state on a busy machine
    // Across the inline <b>, the selected text reads as one line.
    QCOMPARE(view.selectedText().trimmed(), QStringLiteral("plain bold text"));
    auto html = std::make_shared<std::optional<QString>>();
    // selectedHtml answers asynchronously and must keep the markup.
    view.selectedHtml([html](const QString &h) { *html = h; });
    QTRY_VERIFY_WITH_TIMEOUT(html->has_value(), kTimeout);
    QVERIFY2(html->value().contains(QStringLiteral("<b>bold</b>")), qPrintable(html->value()));

    // Clears the clipboard first, so the text found afterwards can only have come from copy().
    QGuiApplication::clipboard()->clear();
    view.copy();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("plain bold text"),
                              kTimeout);
}

void TestHtmlView::windowShortcutsWin() {
    QMainWindow window;
    auto *view = new HtmlView(&window);
    window.setCentralWidget(view);
    // Window-level actions that hold the same keys the page would use for copy and select all.
    QAction copyAction(QStringLiteral("copy"), &window);
    copyAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction selectAllAction(QStringLiteral("select all"), &window);
    selectAllAction.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    window.addAction(&copyAction);
    window.addAction(&selectAllAction);
    showView(window);
    QVERIFY(loadAndWait(*view, "<p>some text</p>"));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QWidget *proxy = view->engineView()->focusProxy();
    // Key events go to the focus proxy, which must hold focus for them to reach the page.
    proxy->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(proxy->hasFocus(), kTimeout);

    QSignalSpy copied(&copyAction, &QAction::triggered);
    QSignalSpy selected(&selectAllAction, &QAction::triggered);
    QTest::keyClick(proxy, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(proxy, Qt::Key_C, Qt::ControlModifier);
    // Each shortcut is expected to reach the window's action exactly once, so the view passes
    // these keys on to the window.
    QCOMPARE(selected.size(), 1);
    QCOMPARE(copied.size(), 1);
}

void TestHtmlView::findBar() {
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QVERIFY(loadAndWait(*view, "<p>Dhamma one, dhamma two, DHAMMA three</p>"));
    // The find bar is found by child type. The test assumes the view has only one line edit and
    // only one check box.
    auto *edit = view->findChild<QLineEdit *>();
    auto *matchCase = view->findChild<QCheckBox *>();
    QVERIFY(edit && matchCase);
    QVERIFY(!edit->isVisible());
    view->showFindDialog();
    QVERIFY(edit->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), kTimeout);
    QTest::keyClicks(edit, QStringLiteral("dhamma"));
    // The match count shows up in the bar's status label.
    auto status = [view] {
        for (QLabel *label : view->findChildren<QLabel *>())
            if (label->text().contains(QLatin1Char('/')))
                return label->text();
        return QString();
    };
    // Case-insensitive, so all three spellings count, and the first is current.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("1/3"), kTimeout);
    QTest::keyClick(edit, Qt::Key_Return);
    // Return moves to the next match.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("2/3"), kTimeout);
    matchCase->setChecked(true);
    // With match case on, only the lower-case "dhamma two" is left.
    QTRY_COMPARE_WITH_TIMEOUT(status(), QStringLiteral("1/1"), kTimeout);
    QTest::keyClick(edit, Qt::Key_Escape);
    QVERIFY(!edit->isVisible());
}

void TestHtmlView::findBarTexts() {
    // The designed texts are Vietnamese; the English file's [HtmlView] section replaces them at once in every
    // bar, and a bar made later starts in the language in use.
    LanguageManager *languages = LanguageManager::instance();
    // scan returns how many language files it found under the source tree. Exactly one is
    // expected.
    QCOMPARE(languages->scan(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang")), 1);
    HtmlView view;
    QWidget *bar = view.findChild<QWidget *>(QStringLiteral("FindBar"));
    QVERIFY(bar);
    // Collects the non-empty direct-child labels first, then each button's text, joined with its
    // tooltip by '|' when it has one. The order follows findChildren.
    const auto texts = [](QWidget *bar) {
        QStringList out;
        for (QLabel *l : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (!l->text().isEmpty())
                out << l->text();
        for (QAbstractButton *b : bar->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            out << b->text() + (b->toolTip().isEmpty() ? QString() : "|" + b->toolTip());
        return out;
    };
    const QStringList vietnamese{QString::fromUtf8("Tìm:"), QString::fromUtf8("Tìm lùi"), QString::fromUtf8("Tìm tiếp"),
                                 QString::fromUtf8("Phân biệt hoa thường"), QString::fromUtf8("\u2715|Đóng (Esc)")};
    const QStringList english{"Find:", "Previous", "Next", "Match case", QString::fromUtf8("\u2715|Close (Esc)")};
    QCOMPARE(texts(bar), vietnamese);
    // Index 1 is the language file found by scan, and index 0 is the built-in set. The bar that
    // already exists changes at once, with no rebuild.
    QVERIFY(languages->setCurrentLanguage(1));
    QCOMPARE(texts(bar), english);
    HtmlView later;
    QCOMPARE(texts(later.findChild<QWidget *>(QStringLiteral("FindBar"))), english);
    // Sets the language back to index 0, because the manager is a singleton shared with later
    // tests. Both bars follow.
    QVERIFY(languages->setCurrentLanguage(0));
    QCOMPARE(texts(bar), vietnamese);
    QCOMPARE(texts(later.findChild<QWidget *>(QStringLiteral("FindBar"))), vietnamese);
}

void TestHtmlView::notFoundFollowsLanguage() {
    LanguageManager *languages = LanguageManager::instance();
    QCOMPARE(languages->scan(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang")), 1);
    QWidget window;
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QVERIFY(loadAndWait(*view, "<p>Dhamma</p>"));
    view->showFindDialog();
    auto *edit = view->findChild<QLineEdit *>();
    QTest::keyClicks(edit, QStringLiteral("zzz"));
    const auto status = [view] {
        QStringList shown;
        for (QLabel *l : view->findChildren<QLabel *>())
            shown << l->text();
        return shown;
    };
    // Polls until the not-found text appears in any label of the view.
    QTRY_VERIFY_WITH_TIMEOUT(status().contains(QString::fromUtf8("Không tìm thấy")), kTimeout);
    QVERIFY(languages->setCurrentLanguage(1));
    // No polling here: the switch has to update the label as it happens.
    QVERIFY(status().contains(QStringLiteral("Not found")));
    QVERIFY(languages->setCurrentLanguage(0));
}

void TestHtmlView::saveDialogTexts() {
    LanguageManager *languages = LanguageManager::instance();
    QCOMPARE(languages->scan(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang")), 1);
    HtmlView view;
    const auto dialogTexts = [&view] {
        QStringList seen;
        // saveAs blocks in the dialog's own event loop. A zero-delay timer runs inside that loop,
        // reads the title and filters, and rejects the dialog so saveAs returns.
        QTimer::singleShot(0, &view, [&seen] {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                seen << dialog->windowTitle() << dialog->nameFilters();
                dialog->reject();
            }
        });
        view.saveAs();
        return seen;
    };
    // The expected list is the window title followed by the two name filters.
    QCOMPARE(dialogTexts(), (QStringList{QString::fromUtf8("Lưu thành tập tin"), "Trang web (*.htm *.html)",
                                         QString::fromUtf8("Mọi tập tin (*)")}));
    QVERIFY(languages->setCurrentLanguage(1));
    QCOMPARE(dialogTexts(), (QStringList{"Save as", "Web pages (*.htm *.html)", "All files (*)"}));
    QVERIFY(languages->setCurrentLanguage(0));
}

void TestHtmlView::saveWritesPageBytes() {
    HtmlView view;
    // Sets a host sheet and a mark to show that neither one reaches the saved file.
    view.setHostStyleSheet(QStringLiteral("body {background-color: #123456}"));
    const QByteArray html = QStringLiteral("<p>Trường dhamma</p>").toUtf8();
    QVERIFY(loadAndWait(view, html));
    QCOMPARE(markAll(view, QStringLiteral("dhamma"), false), 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    QVERIFY(view.saveTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file must hold exactly the loaded bytes, with no mark spans and no sheet.
    QCOMPARE(file.readAll(), html);
    // Saving into a folder that does not exist must fail.
    QVERIFY(!view.saveTo(dir.filePath(QStringLiteral("missing/folder/page.htm"))));
}

void TestHtmlView::printsHeaderAndFooter() {
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vethmora"));
    auto *view = new HtmlView(&window);
    view->resize(800, 600);
    showView(window);
    QByteArray page = QStringLiteral("<h3>Trường Bộ Kinh</h3>").toUtf8();
    // 150 paragraphs after the heading fill at least three pages.
    for (int i = 0; i < 150; ++i)
        page += QStringLiteral("<p>dhammaṃ %1</p>").arg(i).toUtf8();
    QVERIFY(loadAndWait(*view, page));
    QTemporaryDir dir;
    // Each call prints one PDF into the temporary dir. The document is loaded only if printTo
    // succeeds, so a failed print shows up as a status other than Ready.
    const auto printed = [&](const QString &name, const std::function<void(QPrinter &)> &setUp) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(name));
        setUp(printer);
        auto document = std::make_unique<QPdfDocument>();
        if (view->printTo(&printer))
            document->load(printer.outputFileName());
        return document;
    };
    // The expected date uses the default locale's short format, the same one the header or footer
    // is checked for.
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);

    // Without a title of its own the page takes the window's; an in-memory page has no address to show.
    auto plain = printed(QStringLiteral("plain.pdf"), [](QPrinter &) {});
    QCOMPARE(plain->status(), QPdfDocument::Status::Ready);
    // This count is used as the total in every later "of N" check.
    const int pages = plain->pageCount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    const QString first = plain->getAllText(0).text();
    QVERIFY2(first.contains(QStringLiteral("Vethmora")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Page 1 of %1").arg(pages)), qPrintable(first));
    QVERIFY2(first.contains(today), qPrintable(first));
    QVERIFY2(!first.contains(HtmlView::schemeName()), qPrintable(first));
    // The page body must not appear as text in the PDF.
    QVERIFY2(!first.contains(QStringLiteral("dhamma")), qPrintable(first)); // the content is a picture of the page

    // Given title and address; a page range keeps each page's own number.
    view->setDocumentTitle(QString::fromUtf8("Kinh Phạm Võng"));
    view->setDocumentAddress(QStringLiteral("DN 1"));
    // Prints only page 2, which still reads "Page 2 of N".
    auto second = printed(QStringLiteral("second.pdf"), [](QPrinter &p) {
        p.setPrintRange(QPrinter::PageRange);
        p.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
    });
    QCOMPARE(second->pageCount(), 1);
    const QString text = second->getAllText(0).text();
    for (const QString &part : {QString::fromUtf8("Kinh Phạm Võng"), QStringLiteral("Page 2 of %1").arg(pages),
                                QStringLiteral("DN 1"), today})
        QVERIFY2(text.contains(part), qPrintable(text + " lacks " + part));

    // Codes of the owner's choosing, here in a language file's words.
    view->setPrintHeaderFooter(QString::fromUtf8("Trang &p/&P"), QStringLiteral("&u"));
    auto own = printed(QStringLiteral("own.pdf"), [](QPrinter &) {});
    const QString last = own->getAllText(pages - 1).text();
    QVERIFY2(last.contains(QString::fromUtf8("Trang %1/%1").arg(pages)), qPrintable(last));
    // The replaced header and footer take away the default date.
    QVERIFY2(!last.contains(today), qPrintable(last));
}

void TestHtmlView::htmlToTextGivesVisibleText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    // Block elements are separated by a blank line, and entities are decoded.
    QTest::newRow("entities and blocks") << QStringLiteral("<p>one</p><p>two &amp; three &lt;x&gt;</p>")
                                         << QStringLiteral("one\n\ntwo & three <x>");
    // Text with display:none and script source are left out. Only what would be seen is kept.
    QTest::newRow("hidden text and script left out")
        << QStringLiteral("<p>seen</p><div style='display:none'>hidden</div><script>var s = 'code';</script>")
        << QStringLiteral("seen");
    QTest::newRow("vietnamese") << QStringLiteral("<html><body><b>Trường</b> Bộ, dhammaṃ</body></html>")
                                << QStringLiteral("Trường Bộ, dhammaṃ");
    // Empty input gives empty output.
    QTest::newRow("empty") << QString() << QString();
}

void TestHtmlView::htmlToTextGivesVisibleText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(htmlToText(html), text);
}

int main(int argc, char **argv) {
    // Runs before the QApplication is built.
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestHtmlView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_htmlview.moc"
