// Header and footer codes of a printed page, and the room the content leaves them.
#include "htmlview/PrintDecorator.h"

#include <QLocale>
#include <QPrinter>
#include <QTest>

using PrintDecorator::Parts;

class TestPrintDecorator : public QObject {
    Q_OBJECT
private slots:
    void expand_data();
    void expand();
    void contentLeavesRoomForHeaderAndFooter();
};

void TestPrintDecorator::expand_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("centre");
    QTest::addColumn<QString>("right");
    const QDate date(2024, 3, 5);
    const QString shortDate = QLocale().toString(date, QLocale::ShortFormat);
    const QString longDate = QLocale().toString(date, QLocale::LongFormat);
    QTest::newRow("designed header") << "&w&bPage &p of &P" << QString::fromUtf8("Kinh Pháp Môn") << ""
                                     << "Page 2 of 7";
    QTest::newRow("designed footer") << "&u&b&d"
                                     << "MN 1"
                                     << "" << shortDate;
    QTest::newRow("three parts") << "&p&b&w&b&P"
                                 << "2" << QString::fromUtf8("Kinh Pháp Môn") << "7";
    QTest::newRow("a fourth part joins the right") << "a&bb&bc&bd"
                                                   << "a"
                                                   << "b"
                                                   << "cd";
    QTest::newRow("left only") << "&D" << longDate << ""
                               << "";
    QTest::newRow("times") << "&T"
                           << "14:07"
                           << ""
                           << "";
    QTest::newRow("ampersands") << "A && B &&b &x &"
                                << "A & B &b &x &"
                                << ""
                                << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("empty parts") << "&b&b"
                                 << ""
                                 << ""
                                 << "";
}

void TestPrintDecorator::expand() {
    QFETCH(QString, code);
    QFETCH(QString, left);
    QFETCH(QString, centre);
    QFETCH(QString, right);
    PrintDecorator::Fields fields;
    fields.title = QString::fromUtf8("Kinh Pháp Môn");
    fields.address = QStringLiteral("MN 1");
    fields.when = QDateTime(QDate(2024, 3, 5), QTime(14, 7));
    const Parts got = PrintDecorator::expand(code, fields, 2, 7);
    QCOMPARE(got.left, left);
    QCOMPARE(got.centre, centre);
    QCOMPARE(got.right, right);
}

void TestPrintDecorator::contentLeavesRoomForHeaderAndFooter() {
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(30, 5, 5, 40), QPageLayout::Millimeter);
    const QPageLayout layout = PrintDecorator::contentLayout(printer);
    QCOMPARE(layout.pageSize().id(), QPageSize::A5);
    QCOMPARE(layout.orientation(), QPageLayout::Landscape);
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    // The printer's own margins where they are wider, room for the lines where they are not.
    QCOMPARE(m.left(), 30.0);
    QVERIFY(m.top() >= 12);
    QVERIFY(m.right() >= 10);
    QCOMPARE(m.bottom(), 40.0);
}

QTEST_MAIN(TestPrintDecorator)
#include "tst_printdecorator.moc"
