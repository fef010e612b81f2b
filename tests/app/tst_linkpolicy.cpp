// Which links of a sutta page leave the program, stay in the view, or go nowhere.
#include "app/LinkPolicy.h"

#include <QtTest>

using Reader::LinkAction;

// QTest::addColumn and QFETCH need the enum registered as a metatype.
Q_DECLARE_METATYPE(Reader::LinkAction)

class TestLinkPolicy : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

// Only http or https with a host opens externally, whatever else the address holds; a fragment of
// the page shown stays; the rest are blocked.
void TestLinkPolicy::rules_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<LinkAction>("action");
    const auto open = LinkAction::OpenExternally;
    const auto stay = LinkAction::Stay;
    const auto block = LinkAction::Block;
    QTest::newRow("http") << "http://example.org/kinh/1" << open;
    QTest::newRow("https") << "https://example.org/a?b=c#d" << open;
    // The scheme is matched without regard to case.
    QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG/" << open;
    QTest::newRow("http without a host") << "http:relative" << block;
    QTest::newRow("local file naming http") << "file:///tmp/http/run.sh" << block;
    QTest::newRow("local file with http in the query") << "file:///etc/passwd?x=http://a" << block;
    QTest::newRow("ftp") << "ftp://example.org/f" << block;
    QTest::newRow("mail naming http") << "mailto:http@example.org" << block;
    QTest::newRow("script") << "javascript:location='http://x'" << block;
    QTest::newRow("scheme that only starts with http") << "httpx://example.org" << block;
    // Stay needs both the page shown and a fragment: another page, or the page itself without one,
    // is blocked.
    QTest::newRow("fragment of the page shown") << "vethmora-page://page/12#cuoi" << stay;
    QTest::newRow("fragment of another page") << "vethmora-page://page/13#cuoi" << block;
    QTest::newRow("page itself without fragment") << "vethmora-page://page/12" << block;
    QTest::newRow("about blank") << "about:blank" << block;
    QTest::newRow("empty") << "" << block;
}

void TestLinkPolicy::rules() {
    QFETCH(QString, target);
    QFETCH(LinkAction, action);
    // Every row is judged against the same current page, page 12.
    const QUrl current(QStringLiteral("vethmora-page://page/12"));
    QCOMPARE(Reader::linkAction(QUrl(target), current), action);
}

// linkAction is a plain function, so no QApplication is created.
QTEST_APPLESS_MAIN(TestLinkPolicy)
#include "tst_linkpolicy.moc"
