// The second-translation page: the reader's font, text size and margin on the stored text, its own colours
// kept, nothing for a blank text; the window's name and caption.
#include "reader/OtherTranslationPage.h"

#include <QtTest>

// Tests the pure page and caption functions behind the second-translation window, with no view or
// window involved.
class TestOtherTranslationPage : public QObject {
    Q_OBJECT
private slots:
    void page_data();
    void page();
    void nameAndCaption();
};

void TestOtherTranslationPage::page_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("built");

    // The stored text carries a font name, a text size and two colours. Only the name Segoe UI and
    // the size 150% should change: they become the chosen font and 200%. The colours #FFFFF0 and
    // #FFFFFF must come through unchanged.
    const QByteArray stored = "<p style=\"font-family: 'Segoe UI'; font-size: 150%; background: #FFFFF0\">"
                              "Như vầy tôi nghe</p><p style=\"color:#FFFFFF\">x</p>";
    const QByteArray replaced = "<p style=\"font-family: 'Noto Serif'; font-size: 200%; background: #FFFFF0\">"
                                "Như vầy tôi nghe</p><p style=\"color:#FFFFFF\">x</p>";
    QTest::newRow("margin 0: unwrapped, colours kept") << stored << "Noto Serif" << 0 << replaced << true;
    // A margin of n wraps the text in n blockquotes. The opening tags are joined by spaces and
    // followed by CR, and the closing tags are preceded by CR. For margin 1 this gives
    // "<blockquote>\r" + text + "\r</blockquote>".
    QTest::newRow("margin 1") << stored << "Noto Serif" << 1 << "<blockquote>\r" + replaced + "\r</blockquote>" << true;
    QTest::newRow("margin 3: three blocks joined by CR")
        << stored << "Noto Serif" << 3
        << "<blockquote> <blockquote> <blockquote>\r" + replaced + "\r</blockquote> </blockquote> </blockquote>"
        << true;
    // Margin 4 gives the same result as margin 0: no wrapping.
    QTest::newRow("a width outside 0-3 counts as none") << stored << "Noto Serif" << 4 << replaced << true;
    // The old font name is matched in any letter case ("segoe ui", "SEGOE UI"), wherever it
    // appears, even in plain text. 150% becomes 200% in any property, not only font-size.
    QTest::newRow("font named in lower case, size in any case")
        << QByteArray("<font face=\"segoe ui\">a</font><p style=\"line-height:150%\">b</p><i>SEGOE UI</i>")
        << "DejaVu Sans" << 0
        << QByteArray("<font face=\"DejaVu Sans\">a</font><p style=\"line-height:200%\">b</p><i>DejaVu Sans</i>")
        << true;
    // An empty font name empties the face rather than leaving Segoe UI in place.
    QTest::newRow("empty font name removes the face")
        << QByteArray("<font face=\"Segoe UI\">a</font>") << "" << 0 << QByteArray("<font face=\"\">a</font>") << true;
    // Text that is empty or only whitespace builds no page at all (nullopt), whatever the margin.
    QTest::newRow("blank text: nothing") << QByteArray(" \r\n\t ") << "Noto Serif" << 2 << QByteArray() << false;
    QTest::newRow("empty text: nothing") << QByteArray() << "Noto Serif" << 0 << QByteArray() << false;
}

void TestOtherTranslationPage::page() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, font);
    QFETCH(int, margin);
    QFETCH(QByteArray, expected);
    QFETCH(bool, built);
    Scripture::PageSettings settings;
    settings.backgroundHtml = QStringLiteral("#123456");
    settings.fontName = font;
    settings.marginWidth = margin;
    const std::optional<QByteArray> page = Reader::otherTranslationPage(stored, settings);
    QCOMPARE(page.has_value(), built);
    if (built) {
        QCOMPARE(*page, expected);
        QVERIFY(!page->contains("#123456")); // the page colour goes to the style sheet, never into the text
    }
}

void TestOtherTranslationPage::nameAndCaption() {
    // The window name is the fixed prefix followed by the sutta id. The caption trims spaces and
    // tabs from the sutta name before adding the suffix.
    QCOMPARE(Reader::otherTranslationWindowName(15), QStringLiteral("frmOtherTranslation15"));
    QCOMPARE(Reader::otherTranslationWindowName(2999), QStringLiteral("frmOtherTranslation2999"));
    QCOMPARE(Reader::otherTranslationCaption(QString::fromUtf8("  Kinh Phạm Võng \t")),
             QString::fromUtf8("Kinh Phạm Võng - Bản dịch khác..."));
}

QTEST_GUILESS_MAIN(TestOtherTranslationPage)
#include "tst_othertranslationpage.moc"
