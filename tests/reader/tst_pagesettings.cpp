// The reader's settings on their way into every page that shows them. A font name or colour, whatever the settings
// file holds, stays one value: the page keeps its elements, its text and its style rules, and a family name written
// in quotes still names its font. Each page is loaded into the real view and read back from the browser.
#include "SampleData.h"
#include "dictionary/EntryMarkup.h"
#include "htmlview/HtmlView.h"
#include "import/Bilara.h"
#include "reader/OtherTranslationPage.h"
#include "scripture/PageBuilder.h"
#include "scripture/ParallelPage.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Milliseconds allowed for a page to finish loading, and again for the read-back script to answer.
constexpr int kTimeout = 20000;
const QString kFont = QStringLiteral("DejaVu Serif");
const QString kColour = QStringLiteral("#fdf6e3");

// One value per page builder whose output takes the font and colour settings.
enum class Builder { SampleSutta, ImportedSutta, SideBySide, OtherTranslation, Dictionary };

// The HTML and the host style sheet are loaded together. The background colour reaches the page
// through hostSheet, not through the HTML.
struct Page {
    QByteArray html;
    QString hostSheet;
};

// Picks the first sample sutta whose Vietnamese text names Segoe UI, so that font replacement has
// something to replace. The rows are built once, on the first call. If no sutta qualifies, it
// returns empty, and initTestCase fails on that.
QByteArray sampleContent() {
    static const Data::ScriptureRows rows = Data::sampleScripture();
    for (const Data::SuttaRow &r : rows.suttas)
        if (!r.contentVie.isEmpty() && r.contentVie.contains("Segoe UI"))
            return r.contentVie;
    return {};
}

// Builds a small page of data-seg spans, with `text` as the first segment, and passes it through
// the import's page wrapper.
QByteArray importedContent(const char *text) {
    return Data::Import::wrapPage(
        QByteArray("<article><header><h1><span data-seg=\"x:0.1\">Kinh mẫu</span></h1></header>"
                   "<p><span data-seg=\"x:1.1\">") +
        text + "</span> <span data-seg=\"x:1.2\">Ekaṃ samayaṃ.</span></p></article>");
}

// Builds one page with the given font and colour. Each case pairs its HTML with the style sheet
// that carries the colour. The dictionary case uses its own entry style, with the colour and font
// in the EntryStyle.
Page build(Builder builder, const QString &font, const QString &colour) {
    Scripture::PageSettings settings;
    settings.backgroundHtml = colour;
    settings.fontName = font;
    switch (builder) {
    case Builder::SampleSutta:
        return {Scripture::buildPage(sampleContent(), settings, QStringLiteral("-")),
                Scripture::hostStyleSheet(colour)};
    case Builder::ImportedSutta:
        return {Scripture::buildPage(importedContent("Evaṃ me sutaṃ."), settings, QStringLiteral("-")),
                Scripture::hostStyleSheet(colour)};
    case Builder::SideBySide:
        return {Scripture::buildPage(
                    Scripture::parallelPage(importedContent("Evaṃ me sutaṃ."), importedContent("Như vầy tôi nghe.")),
                    settings, QStringLiteral("-")),
                Scripture::hostStyleSheet(colour)};
    case Builder::OtherTranslation:
        // value_or gives an empty page only if nothing is built. That cannot happen here, because
        // the text given is never blank.
        return {Reader::otherTranslationPage(importedContent("Như vầy tôi nghe."), settings).value_or(QByteArray()),
                Scripture::hostStyleSheet(colour)};
    case Builder::Dictionary: {
        const Dictionary::EntryStyle style{colour, QStringLiteral("#000000"), font, 12, QStringLiteral("#b0b0b0")};
        return {Dictionary::SaveHTMLFormatted(QStringLiteral("@dhamma\r\n-dhamma+teaching"), font).toUtf8(),
                Dictionary::entryStyleSheet(style)};
    }
    }
    // Reached only for a value outside the Builder enum.
    return {};
}

// What the browser made of a page: its elements in order, its visible text, the font of the first text, and the
// body's colour, size and margin (set by the style sheets).
struct Shown {
    QString elements;
    QString text;
    QString family;
    QString background;
    QString body;
};

// Runs in the loaded page and returns five fields joined by U+0001. The fields are: every
// element's tag in document order, the body's text, the computed font family of the first
// non-blank text, the body background, and the body's font size, margin and colour. The walker
// skips whitespace-only text nodes, so the family read is that of text a reader sees.
const char kReadBack[] = R"((function () {
    const names = Array.from(document.getElementsByTagName('*')).map(e => e.tagName).join(' ');
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT,
        {acceptNode: n => n.textContent.trim() ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_REJECT});
    const first = walker.nextNode();
    const style = getComputedStyle(first ? first.parentElement : document.body);
    const body = getComputedStyle(document.body);
    return [names, document.body.textContent, style.fontFamily, body.backgroundColor,
            [body.fontSize, body.margin, body.color].join(' ')].join('\u0001');
})())";

// Loads one page into the view and reads it back. It returns nullopt if the load or the script
// times out, or if the answer does not split into exactly five fields.
std::optional<Shown> show(HtmlView &view, const Page &page) {
    view.setHostStyleSheet(page.hostSheet);
    // The spy is made before loadHtml, so a documentComplete emitted during the call is not
    // missed.
    QSignalSpy done(&view, &HtmlView::documentComplete);
    view.loadHtml(page.html);
    if (!done.wait(kTimeout))
        return std::nullopt;
    // The result lives behind a shared pointer held by the callback. A script answer that arrives
    // after a timeout therefore writes to storage that still exists.
    auto result = std::make_shared<std::optional<QString>>();
    view.runScript(QString::fromLatin1(kReadBack), [result](const QVariant &v) { *result = v.toString(); });
    QElapsedTimer t;
    t.start();
    // Short qWait calls keep the event loop running, which is what delivers the script's answer.
    while (!result->has_value() && t.elapsed() < kTimeout)
        QTest::qWait(10);
    if (!result->has_value())
        return std::nullopt;
    const QStringList parts = (*result)->split(QChar(1));
    // A page whose text itself contained U+0001 would split into more than five parts and count as
    // a failure.
    if (parts.size() != 5)
        return std::nullopt;
    return Shown{parts[0], parts[1], parts[2], parts[3], parts[4]};
}

} // namespace

// Checks hostile font names and colours against every builder in one long-lived view.
class TestPageSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hostileValues_data();
    void hostileValues();

private:
    std::unique_ptr<HtmlView> m_view;
};

// The view is shown and exposed once here, then reused by every data row.
void TestPageSettings::initTestCase() {
    QVERIFY(!sampleContent().isEmpty());
    m_view = std::make_unique<HtmlView>();
    m_view->resize(900, 700);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

// Builds the cross product: 5 builders times 11 values gives 55 rows, named "builder, value".
void TestPageSettings::hostileValues_data() {
    QTest::addColumn<int>("builder");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("sameFont"); // the value names the same family as the plain name

    const struct {
        const char *name;
        Builder builder;
    } builders[] = {{"sample sutta", Builder::SampleSutta},
                    {"imported sutta", Builder::ImportedSutta},
                    {"side by side", Builder::SideBySide},
                    {"other translation", Builder::OtherTranslation},
                    {"dictionary", Builder::Dictionary}};
    const struct {
        const char *name;
        QString font;
        QString colour;
        // The two colour rows keep kFont, so their family must match the plain page's.
        bool sameFont;
    } values[] = {
        {"double quotes", QStringLiteral("\"DejaVu Serif\""), kColour, true},
        {"single quotes", QStringLiteral("'DejaVu Serif'"), kColour, true},
        {"quotes and blanks", QStringLiteral("  \" DejaVu Serif \" "), kColour, true},
        {"closing the attribute", QStringLiteral("\"><h1>x</h1>"), kColour, false},
        {"closing the style", QStringLiteral("}</style><script>document.title='x'</script>"), kColour, false},
        {"closing the string", QStringLiteral("x'; color: red; font-size: 1px; y: '"), kColour, false},
        {"backslash", QStringLiteral("\\"), kColour, false},
        {"line breaks", QStringLiteral("DejaVu\nSerif\r\n<b>"), kColour, false},
        {"entity and semicolon", QStringLiteral("A &amp; B; } p { color: red"), kColour, false},
        {"colour closing the attribute", kFont, QStringLiteral("#fff\"><h1>x</h1>"), true},
        {"colour closing the rule", kFont, QStringLiteral("red} body {font-size: 1px"), true},
    };
    for (const auto &b : builders)
        for (const auto &v : values)
            QTest::addRow("%s, %s", b.name, v.name) << int(b.builder) << v.font << v.colour << v.sameFont;
}

// First loads the same builder with the plain font and colour as a reference, and checks that the
// reference shows text in kFont. It then loads the hostile values into the same view and compares
// the two pages.
void TestPageSettings::hostileValues() {
    QFETCH(int, builder);
    QFETCH(QString, font);
    QFETCH(QString, colour);
    QFETCH(bool, sameFont);

    const std::optional<Shown> plain = show(*m_view, build(Builder(builder), kFont, kColour));
    QVERIFY(plain);
    QVERIFY(!plain->text.trimmed().isEmpty());
    QVERIFY2(plain->family.contains(kFont), qPrintable(plain->family));
    const std::optional<Shown> hostile = show(*m_view, build(Builder(builder), font, colour));
    QVERIFY(hostile);
    // Not one element more or less, the same text, the style sheets' other rules in force.
    QCOMPARE(hostile->elements, plain->elements);
    QCOMPARE(hostile->text, plain->text);
    QCOMPARE(hostile->body, plain->body);
    // A hostile colour may be dropped altogether, so the background is compared only when the
    // colour is the plain one.
    if (colour == kColour)
        QCOMPARE(hostile->background, plain->background);
    if (sameFont)
        QCOMPARE(hostile->family, plain->family);
    else
        QVERIFY2(!hostile->family.contains(kFont), qPrintable(hostile->family));
}

// registerScheme runs before the QApplication is created. The main is written out by hand, rather
// than with a test macro, so that this order holds.
int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestPageSettings t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_pagesettings.moc"
