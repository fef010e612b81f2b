// The deletion question and the browser's plain text of a page.
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/HtmlText.h"
#include "htmlview/HtmlView.h"

#include <QApplication>
#include <QtTest>

class TestTextHelpers : public QObject {
    Q_OBJECT

private slots:
    // The hook each test sets captures locals by reference, so it must be cleared before those
    // locals go away.
    void cleanup() { Dialogs::setHook({}); }
    void confirmDelete_data();
    void confirmDelete();
    void htmlToText_data();
    void htmlToText();
};

// Only Yes lets the deletion go on; Cancel stands for a closed box.
void TestTextHelpers::confirmDelete_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
    QTest::newRow("closed") << int(QMessageBox::Cancel) << false;
}

void TestTextHelpers::confirmDelete() {
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    QStringList asked;
    Dialogs::setHook([&](const QString &title, const QString &text) {
        asked << title + "|" + text;
        return QMessageBox::StandardButton(answer);
    });
    GlobalInterfaceLang = 1; // the question stays Vietnamese in the English interface
    bool wentOn = false;
    // ConfirmDelete returns on Yes and throws Dialogs::Cancelled otherwise; wentOn becomes true
    // only when nothing is thrown.
    try {
        Dialogs::ConfirmDelete();
        wentOn = true;
    } catch (const Dialogs::Cancelled &) {
    }
    // Reset before the comparisons, since a failing QCOMPARE returns at once and would leave
    // language 1 for later tests.
    GlobalInterfaceLang = 0;
    QCOMPARE(wentOn, goesOn);
    // Exactly one question is asked in every row, with the same Vietnamese title and text.
    QCOMPARE(asked, QStringList{QStringLiteral("Thông báo|Đồng ý xóa dữ liệu đang chọn?")});
}

// Rows cover block breaks as blank lines, decoded entities with the no-break space kept, scripts
// and hidden elements dropped, and empty input.
void TestTextHelpers::htmlToText_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("blocks on lines, entities decoded")
        << "<html><body><p>Evaṃ me sutaṃ</p><p>a &amp; b&nbsp;c</p></body></html>"
        << QString::fromUtf8("Evaṃ me sutaṃ\n\na & b\u00a0c");
    QTest::newRow("script and hidden text left out")
        << "<p>seen</p><script>document.write('x')</script><p style='display:none'>hidden</p>"
        << "seen";
    QTest::newRow("empty") << ""
                           << "";
}

void TestTextHelpers::htmlToText() {
    QFETCH(QString, html);
    QFETCH(QString, text);
    QCOMPARE(HTMLToText(html), text);
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestTextHelpers t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_texthelpers.moc"
