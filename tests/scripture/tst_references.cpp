// Citations as readers type them, references as the rows keep them, and which row a citation leads to.
#include "scripture/References.h"

#include <QtTest>

using namespace Scripture;

// Tests for parsing typed citations, parsing stored references, and looking up the row a citation
// leads to.
class TestReferences : public QObject {
    Q_OBJECT
private slots:
    void citation_data();
    void citation();
    void textReference_data();
    void textReference();
    void find_data();
    void find();
};

void TestReferences::citation_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("label"); // empty: no citation
    // The book code is read in any case and written in its usual form: two-letter codes in
    // capitals, longer codes with only the first letter capital.
    QTest::newRow("blank between") << "mn 10"
                                   << "MN 10";
    QTest::newRow("capitals, no blank") << "MN10"
                                        << "MN 10";
    QTest::newRow("two numbers") << "sn 56.11"
                                 << "SN 56.11";
    QTest::newRow("two numbers, no blank") << "an4.10"
                                           << "AN 4.10";
    QTest::newRow("three-letter book") << "dhp 183"
                                       << "Dhp 183";
    QTest::newRow("snp") << "snp 1.8"
                         << "Snp 1.8";
    QTest::newRow("dn") << "dn16"
                        << "DN 16";
    // Blanks around the phrase and around a separator are dropped, and a colon is accepted in
    // place of the dot.
    QTest::newRow("blanks around, colon") << "  sn 56 : 11 "
                                          << "SN 56.11";
    QTest::newRow("dot after the book") << "Dhp. 5"
                                        << "Dhp 5";
    // Only known book codes count, so an ordinary word followed by a number is no citation.
    QTest::newRow("a word is no book") << "sati 3"
                                       << "";
    QTest::newRow("words around") << "read mn 10"
                                  << "";
    QTest::newRow("no number") << "mn"
                               << "";
    // At most two numbers are read; a third makes the whole phrase fail rather than being cut off.
    QTest::newRow("three numbers") << "sn 1.2.3"
                                   << "";
    QTest::newRow("letters after") << "mn 10a"
                                   << "";
    // An eight-digit number is rejected as too long.
    QTest::newRow("too long a number") << "mn 12345678"
                                       << "";
    // Any characters after the numbers reject the whole phrase.
    QTest::newRow("SQL characters") << "mn 10'; drop"
                                    << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestReferences::citation() {
    QFETCH(QString, phrase);
    QFETCH(QString, label);
    const std::optional<Citation> c = parseCitation(phrase);
    // A non-empty label in the row means a citation must be found, and an empty label means none
    // may be.
    QCOMPARE(c.has_value(), !label.isEmpty());
    if (c)
        QCOMPARE(c->label(), label);
}

void TestReferences::textReference_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("book");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    // Chapter -1 marks a book without chapters, and a single text gives the same first and last
    // number.
    QTest::newRow("one text") << "mn10" << true << "mn" << -1 << 10 << 10;
    QTest::newRow("chapter and text") << "sn56.11" << true << "sn" << 56 << 11 << 11;
    // A range "1-10" after the chapter gives first 1 and last 10, with both ends included.
    QTest::newRow("range in a chapter") << "an1.1-10" << true << "an" << 1 << 1 << 10;
    QTest::newRow("range of verses") << "dhp179-196" << true << "dhp" << -1 << 179 << 196;
    // A range whose end is below its start is rejected. The zero columns of invalid rows are never
    // read.
    QTest::newRow("backwards range") << "dhp196-179" << false << "" << 0 << 0 << 0;
    QTest::newRow("the sample's own ids") << "sample:mn10" << false << "" << 0 << 0 << 0;
    QTest::newRow("a chapter's id") << "sn12-buddhavagga" << false << "" << 0 << 0 << 0;
}

void TestReferences::textReference() {
    QFETCH(QString, reference);
    QFETCH(bool, valid);
    const std::optional<TextReference> r = parseTextReference(reference);
    QCOMPARE(r.has_value(), valid);
    if (!r)
        return;
    // QTEST compares with the column of that name in the current data row.
    QTEST(r->book, "book");
    QTEST(r->chapter, "chapter");
    QTEST(r->first, "first");
    QTEST(r->last, "last");
}

void TestReferences::find_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("idNic");
    // A 0 in the idNic column means no row is found.
    QTest::newRow("one text per row") << "mn 10" << 44;
    // "an 1.7" lies inside the range an1.1-10 held by row 187. Both ends of a range count, as the
    // "AN1.10" row shows.
    QTest::newRow("a text in a shared row") << "an 1.7" << 187;
    QTest::newRow("end of the shared range") << "AN1.10" << 187;
    QTest::newRow("past the range") << "an 1.11" << 188;
    QTest::newRow("verse in a chapter row") << "dhp 183" << 310;
    // A chapter number alone leads to the row holding its first text, here sn56.1-10 with id 250.
    QTest::newRow("chapter number alone: its first text") << "sn 56" << 250;
    QTest::newRow("chapter without such a text") << "sn 56.40" << 0;
    QTest::newRow("book with no references") << "ud 1.1" << 0;
    // The count of numbers must fit the book: chaptered books need two, and books without chapters
    // take one.
    QTest::newRow("one number for a chaptered book") << "an 2" << 0;
    QTest::newRow("two numbers for a flat book") << "mn 1.10" << 0;
}

void TestReferences::find() {
    QFETCH(QString, phrase);
    QFETCH(int, idNic);
    ReferenceIndex index;
    QVERIFY(index.isEmpty());
    index.add("mn10", 44);
    index.add("an1.1-10", 187);
    index.add("an1.11-20", 188);
    index.add("dhp179-196", 310);
    // sn56.11 is added before sn56.1-10, yet "sn 56" must reach 250, so the lookup cannot depend
    // on the order in which references are added.
    index.add("sn56.11", 251);
    index.add("sn56.1-10", 250);
    index.add("sample:dn1", 1); // not a reference: left out
    QVERIFY(!index.isEmpty());
    const std::optional<Citation> c = parseCitation(phrase);
    QVERIFY(c);
    QCOMPARE(index.find(*c), idNic);
}

// Runs without an application object.
QTEST_APPLESS_MAIN(TestReferences)
#include "tst_references.moc"
