// The user database: opening, the number and time of every save, new rows, the deletion question, sutta
// labels, what a save keeps (large, long, odd and non-Latin texts) and refuses, the list query's filters, and a
// save surviving the death of its process.
#include "NotesTestSupport.h"
#include "notes/HighlightList.h"

#include <QProcess>

#include <csignal>

using namespace NotesTest;
using Notes::HighlightDataSet;

class TestNotesDatabase : public QObject {
    Q_OBJECT
private slots:
    // Fails the whole run at once when templateDir() comes back empty, so that no test below goes
    // on to fail on its own for that reason.
    void initTestCase() { QVERIFY(!templateDir().isEmpty()); }
    // Runs before every test. newHighlight switches to English (1), and without this reset the
    // Vietnamese labels expected by later tests would depend on the order in which the tests run.
    void init() { GlobalInterfaceLang = 0; }
    void opening();
    void numbering_data();
    void numbering();
    void newHighlight();
    void deletion_data();
    void deletion();
    void labels_data();
    void labels();
    void roundTrip_data();
    void roundTrip();
    void overLimitIsRefused_data();
    void overLimitIsRefused();
    void editKeepsThePassage();
    void listQuery_data();
    void listQuery();
    void killAfterSave();
};

void TestNotesDatabase::opening() {
    // A folder made with false lacks the user database: opening must report not OK, leave the
    // select empty, and make any later open of the highlights throw Fb::Error.
    DataFolder without(false);
    auto missing = openClients(without.path());
    QVERIFY(!missing->vIsOKClients);
    QVERIFY(missing->vDefFocusSQL.isEmpty());
    QVERIFY_THROWS_EXCEPTION(Fb::Error, missing->highlights->open());

    DataFolder folder;
    auto dm = openClients(folder.path());
    QVERIFY(dm->vIsOKClients);
    // The designed select, line for line.
    QCOMPARE(dm->vDefFocusSQL.split(QLatin1Char('\n')),
             QStringList({QStringLiteral("select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, "
                                         "F.NIK_SUT, F.NIC_SUT, S.NAME_SUT_VIE,"),
                          QStringLiteral("       S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, "
                                         "F.KEYWORD_FOC"),
                          QStringLiteral("from SUTTA_TEXT_FOCUS F"),
                          QStringLiteral("inner join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = "
                                         "F.NIC_SUT)  ")}));
}

// An edited highlight does not keep its id. In both edit rows the post gives it the highest id
// plus one, 6 after {1, 2, 5}, and the old id leaves the table, so editing 2 gives {1, 5, 6}. A
// new row simply gets max+1, or 1 in an empty table.
void TestNotesDatabase::numbering_data() {
    QTest::addColumn<QList<int>>("existing");
    QTest::addColumn<int>("edited"); // 0: a new highlight
    QTest::addColumn<int>("expected");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("first into an empty table") << QList<int>{} << 0 << 1 << QList<int>{1};
    QTest::newRow("new after 1, 2, 5") << QList<int>{1, 2, 5} << 0 << 6 << QList<int>{1, 2, 5, 6};
    QTest::newRow("edit of 2 moves it to 7") << QList<int>{1, 2, 5} << 2 << 6 << QList<int>{1, 5, 6};
    QTest::newRow("edit of the highest moves it too") << QList<int>{1, 2, 5} << 5 << 6 << QList<int>{1, 2, 6};
}

void TestNotesDatabase::numbering() {
    QFETCH(QList<int>, existing);
    QFETCH(int, edited);
    QFETCH(int, expected);
    QFETCH(QList<int>, after);
    DataFolder folder;
    auto dm = openClients(folder.path());
    for (int id : existing)
        insertHighlight(*dm, {.id = id, .nik = 1, .nic = id, .title = QStringLiteral("h%1").arg(id)});
    HighlightDataSet &ds = *dm->highlights;
    ds.open();
    QCOMPARE(ds.recordCount(), existing.size());
    if (edited) {
        // Rows are found by id rather than by position, because the test does not assume any
        // listing order.
        ds.setCurrentRow(int(listedIds(ds).indexOf(edited)));
        ds.setValue(Notes::NAME_FOC, QStringLiteral("changed"));
        // Setting a value on a browsed row is what moves the dataset into Edit.
        QCOMPARE(ds.state(), HighlightDataSet::Edit);
    } else {
        ds.append();
        ds.setValue(Notes::NIK_SUT, 1);
        ds.setValue(Notes::NIC_SUT, 3);
        ds.setValue(Notes::NAME_FOC, QStringLiteral("new"));
    }
    // The lower bound is taken one second before the post, and the upper bound below allows one
    // second after, so the stored time only has to lie within the save give or take a second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    ds.post();
    QCOMPARE(ds.state(), HighlightDataSet::Browse);
    // After post the current row carries the new id, not the one it was edited from.
    QCOMPARE(ds.current()->idFoc(), expected);
    QCOMPARE(storedIds(*dm), after);

    // The saved row carries the time of the save, new or edited.
    ds.open();
    const int row = int(listedIds(ds).indexOf(expected));
    QVERIFY(row >= 0);
    const QDateTime saved = ds.row(row)[Notes::DATETIME_FOC].toDateTime();
    QVERIFY2(saved >= before && saved <= QDateTime::currentDateTime().addSecs(1), qPrintable(saved.toString()));
    QCOMPARE(ds.row(row)[Notes::NAME_FOC].toString(), edited ? QStringLiteral("changed") : QStringLiteral("new"));
}

void TestNotesDatabase::newHighlight() {
    DataFolder folder;
    auto dm = openClients(folder.path());
    HighlightDataSet &ds = *dm->highlights;
    // openEmpty gives a dataset with no rows, ready for append without reading the table.
    ds.openEmpty();
    ds.append();
    QCOMPARE(ds.state(), HighlightDataSet::Insert);
    // A fresh row starts with priority 2 and a null title.
    QCOMPARE(ds.value(Notes::PRIORITY_FOC).toInt(), 2);
    QVERIFY(ds.value(Notes::NAME_FOC).isNull());
    ds.setValue(Notes::NIK_SUT, 2);
    ds.setValue(Notes::NIC_SUT, 40);
    ds.post();
    // Read back through the join: the sutta's names and label come with the saved row.
    QCOMPARE(ds.value(Notes::PRIORITY_FOC).toInt(), 2);
    QVERIFY(!ds.value(Notes::NAME_SUT_VIE).toString().isEmpty());
    QVERIFY(
        ds.data(ds.index(0, HighlightDataSet::ColSuttaLabel)).toString().startsWith(QStringLiteral("(Trung Bộ - ")));
    // The label is not fixed when the row is read: changing the language alone, with no reopen,
    // changes what data() returns.
    GlobalInterfaceLang = 1; // the label follows the interface language of the moment
    QVERIFY(ds.data(ds.index(0, HighlightDataSet::ColSuttaLabel))
                .toString()
                .startsWith(QStringLiteral("(Majjhima Nikaya - ")));

    // A new row left unchanged and a cancelled one leave nothing behind.
    ds.append();
    // An appended row counts before any post; cancel removes it, and the table keeps only id 1
    // from the earlier post.
    QCOMPARE(ds.recordCount(), 2);
    ds.cancel();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(storedIds(*dm), QList<int>{1});
}

void TestNotesDatabase::deletion_data() {
    // answer 1 makes the hook approve, 2 makes it refuse, and 0 installs no hook at all.
    QTest::addColumn<int>("answer"); // 0 no question installed, 1 yes, 2 no
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("confirmed") << 1 << QList<int>{1, 3};
    QTest::newRow("declined") << 2 << QList<int>{1, 2, 3};
    QTest::newRow("nobody to ask") << 0 << QList<int>{1, 2, 3};
}

void TestNotesDatabase::deletion() {
    QFETCH(int, answer);
    QFETCH(QList<int>, after);
    DataFolder folder;
    auto dm = openClients(folder.path());
    for (int id : {1, 2, 3})
        insertHighlight(*dm, {.id = id, .nic = id});
    // Counts how many times the question is asked, so the test can check it is asked exactly once,
    // or never when no hook exists.
    int asked = 0;
    if (answer)
        dm->confirmDelete = [&] {
            ++asked;
            return answer == 1;
        };
    HighlightDataSet &ds = *dm->highlights;
    ds.open();
    ds.setCurrentRow(int(listedIds(ds).indexOf(2)));
    // remove() returns true only when the question was both asked and approved. With no hook
    // installed it deletes nothing, just as when the answer is No.
    QCOMPARE(ds.remove(), answer == 1);
    QCOMPARE(asked, answer ? 1 : 0);
    QCOMPARE(storedIds(*dm), after);
    QCOMPARE(ds.recordCount(), after.size());
    // Whether or not the row went, the dataset still has a current row.
    QVERIFY(ds.current());
}

// For nik 1 to 6 the label is "(collection - name)", with the collection named in the interface
// language. Any other nik gets only the name and a closing parenthesis, so nik 9 in English gives
// "The Mind)".
void TestNotesDatabase::labels_data() {
    QTest::addColumn<int>("nik");
    QTest::addColumn<int>("lang");
    QTest::addColumn<QString>("eng");
    QTest::addColumn<QString>("expected");
    const QString vie = QStringLiteral("Kinh Tâm");
    const QString eng = QStringLiteral("The Mind");
    QTest::newRow("1 vi") << 1 << 0 << eng << QString::fromUtf8("(Trường Bộ - Kinh Tâm)");
    QTest::newRow("2 vi") << 2 << 0 << eng << QString::fromUtf8("(Trung Bộ - Kinh Tâm)");
    QTest::newRow("3 vi") << 3 << 0 << eng << QString::fromUtf8("(Tăng Chi Bộ - Kinh Tâm)");
    QTest::newRow("4 vi") << 4 << 0 << eng << QString::fromUtf8("(Tương Ưng Bộ - Kinh Tâm)");
    QTest::newRow("5 vi") << 5 << 0 << eng << QString::fromUtf8("(Tiểu Bộ - Kinh Tâm)");
    QTest::newRow("6 vi") << 6 << 0 << eng << QString::fromUtf8("(Tạng Luật - Kinh Tâm)");
    QTest::newRow("9 vi") << 9 << 0 << eng << QString::fromUtf8("Kinh Tâm)");
    QTest::newRow("1 en") << 1 << 1 << eng << QString::fromUtf8("(Digha Nikaya - The Mind)");
    QTest::newRow("2 en") << 2 << 1 << eng << QString::fromUtf8("(Majjhima Nikaya - The Mind)");
    QTest::newRow("3 en") << 3 << 1 << eng << QString::fromUtf8("(Anguttara Nikaya - The Mind)");
    QTest::newRow("4 en") << 4 << 1 << eng << QString::fromUtf8("(Samyutta Nikaya - The Mind)");
    QTest::newRow("5 en") << 5 << 1 << eng << QString::fromUtf8("(Khuddaka Nikaya - The Mind)");
    QTest::newRow("6 en") << 6 << 1 << eng << QString::fromUtf8("(Vinaya - The Mind)");
    QTest::newRow("9 en") << 9 << 1 << eng << QString::fromUtf8("The Mind)");
    // English with no English name falls back to the Pali name, while Vietnamese ignores the
    // English name entirely.
    QTest::newRow("en, no English name: Pali")
        << 4 << 1 << QString() << QString::fromUtf8("(Samyutta Nikaya - Citta Sutta)");
    QTest::newRow("vi, no English name") << 4 << 0 << QString() << QString::fromUtf8("(Tương Ưng Bộ - Kinh Tâm)");
}

void TestNotesDatabase::labels() {
    QFETCH(int, nik);
    QFETCH(int, lang);
    QFETCH(QString, eng);
    QFETCH(QString, expected);
    // The arguments are nik, the Vietnamese name, the Pali name, the English name and the
    // interface language, in that order.
    QCOMPARE(Notes::suttaLabel(nik, QStringLiteral("Kinh Tâm"), QStringLiteral("Citta Sutta"), eng, lang), expected);
}

namespace {

// Counts units, not QChars: repeated("🙏", 127) is 127 letters but 254 UTF-16 units.
QString repeated(const QString &unit, int characters) {
    QString s;
    for (int i = 0; i < characters; ++i)
        s += unit;
    return s;
}

} // namespace

void TestNotesDatabase::roundTrip_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QByteArray>("text");
    // A small passage with a UTF-8 byte order mark and CRLF line ends; a round trip must keep all
    // of these bytes.
    const QByteArray page("\xEF\xBB\xBF<HTML>\r\n<p>Evaṃ me sutaṃ</p>\r\n</HTML>\r\n");
    QByteArray big("\xEF\xBB\xBF<HTML>\r\n");
    // Grows the passage until it reaches at least 4 MiB. Each line embeds the size reached so far,
    // so no two lines are the same.
    while (big.size() < 4 * 1024 * 1024)
        big += QStringLiteral("<p>Tôi nghe như vầy — saṃyutta ñāṇa ṭhāna 🙏 %1</p>\r\n").arg(big.size()).toUtf8();
    QTest::newRow("several MB passage") << QString::fromUtf8("big") << QString::fromUtf8("") << QString::fromUtf8("")
                                        << big;
    // Exactly 127, 127 and 2047 letters are saved; one more letter is refused, as
    // overLimitIsRefused shows.
    QTest::newRow("texts at their limits") << repeated(QStringLiteral("ệ"), 127) << repeated(QStringLiteral("ṃ"), 127)
                                           << repeated(QStringLiteral("ữ"), 2047) << page;
    // Each of these letters takes two UTF-16 units, so a 127-letter title is 254 QChars, yet it
    // must still be saved whole.
    QTest::newRow("limits in letters outside the basic plane")
        << repeated(QStringLiteral("🙏"), 127) << repeated(QStringLiteral("𝔸"), 127)
        << repeated(QStringLiteral("😀"), 2047) << page;
    // Quotes, semicolons, comment marks and a parameter-like ":NAME_FOC" must come back verbatim.
    QTest::newRow("quotes and SQL") << QString::fromUtf8(R"(it's "quoted"; DROP TABLE SUTTA_LIST; --)")
                                    << QString::fromUtf8(R"(%_\ ' '' ?)")
                                    << QString::fromUtf8("a'); delete from SUTTA_TEXT_FOCUS; --\r\nline two\n:NAME_FOC")
                                    << page;
    QTest::newRow("Pali and emoji") << QString::fromUtf8("Saṃyutta Nikāya 🙏 ñāṇa")
                                    << QString::fromUtf8("ḍ ḷ ṅ ṭ ā ī ū 🌸")
                                    << QString::fromUtf8("Ghi chú: Đức Phật dạy 🙂\nsecond line") << page;
    // Empty strings and an empty passage round-trip too, and the stored passage must compare equal
    // to an empty QByteArray.
    QTest::newRow("empty texts") << QString::fromUtf8("") << QString::fromUtf8("") << QString::fromUtf8("")
                                 << QByteArray();
}

void TestNotesDatabase::roundTrip() {
    QFETCH(QString, title);
    QFETCH(QString, keywords);
    QFETCH(QString, note);
    QFETCH(QByteArray, text);
    DataFolder folder;
    {
        auto dm = openClients(folder.path());
        HighlightDataSet &ds = *dm->highlights;
        ds.openEmpty();
        ds.append();
        ds.setValue(Notes::NIK_SUT, 3);
        ds.setValue(Notes::NIC_SUT, 190);
        ds.setValue(Notes::NAME_FOC, title);
        ds.setValue(Notes::KEYWORD_FOC, keywords);
        ds.setValue(Notes::DESC_FOC, note);
        ds.setValue(Notes::TEXT_FOC, text);
        // Priority 4 differs from the default of 2, so reading 4 back proves the value set here
        // was stored.
        ds.setValue(Notes::PRIORITY_FOC, 4);
        ds.post();
    }
    // A new connection reads exactly what was saved.
    auto dm = openClients(folder.path());
    HighlightDataSet &ds = *dm->highlights;
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    QCOMPARE(ds.value(Notes::NAME_FOC).toString(), title);
    QCOMPARE(ds.value(Notes::KEYWORD_FOC).toString(), keywords);
    QCOMPARE(ds.value(Notes::DESC_FOC).toString(), note);
    QCOMPARE(ds.value(Notes::PRIORITY_FOC).toInt(), 4);
    QCOMPARE(ds.textFoc(0), text);
}

// Each value is one letter past its field's limit: 128 for the title and keywords, 2048 for the
// note.
void TestNotesDatabase::overLimitIsRefused_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("tooLong");
    QTest::newRow("title") << int(Notes::NAME_FOC) << repeated(QStringLiteral("ạ"), 128);
    QTest::newRow("keywords") << int(Notes::KEYWORD_FOC) << repeated(QStringLiteral("k"), 128);
    QTest::newRow("note") << int(Notes::DESC_FOC) << repeated(QStringLiteral("ạ"), 2048);
    QTest::newRow("title of emoji") << int(Notes::NAME_FOC) << repeated(QStringLiteral("🙏"), 128);
}

void TestNotesDatabase::overLimitIsRefused() {
    QFETCH(int, field);
    QFETCH(QString, tooLong);
    DataFolder folder;
    auto dm = openClients(folder.path());
    // Row 1 titled "kept" is the row the edit half of the test later fails to change.
    insertHighlight(*dm, {.id = 1, .title = QStringLiteral("kept")});
    HighlightDataSet &ds = *dm->highlights;
    ds.open();

    // A new row: nothing is written, the row and what was typed stay.
    ds.append();
    ds.setValue(Notes::NIK_SUT, 1);
    ds.setValue(Notes::NIC_SUT, 1);
    ds.setValue(Notes::HighlightField(field), tooLong);
    // post must throw HighlightSaveError, and the error must name the field and that field's
    // limit. A post that returns instead fails the test.
    try {
        ds.post();
        QFAIL("the post went through");
    } catch (const Notes::HighlightSaveError &e) {
        QCOMPARE(int(e.field()), field);
        QCOMPARE(e.limit(), Notes::highlightFieldLimit(Notes::HighlightField(field)));
    }
    // A refused insert changes nothing: the row stays pending with its typed text and no id, and
    // only row 1 is stored.
    QCOMPARE(ds.state(), HighlightDataSet::Insert);
    QCOMPARE(ds.value(Notes::HighlightField(field)).toString(), tooLong);
    QVERIFY(ds.value(Notes::ID_FOC).isNull());
    QCOMPARE(storedIds(*dm), QList<int>{1});
    // Cancelling drops the pending row, so the setValue below edits row 1.
    ds.cancel();

    // An edit: leaving the row fails the same way and the row stays current and unsaved.
    ds.setValue(Notes::HighlightField(field), tooLong);
    // checkBrowseMode tries to post the edit and throws the same error, leaving the row in Edit
    // with id 1.
    QVERIFY_THROWS_EXCEPTION(Notes::HighlightSaveError, ds.checkBrowseMode());
    QCOMPARE(ds.state(), HighlightDataSet::Edit);
    QCOMPARE(ds.value(Notes::ID_FOC).toInt(), 1);
    // After the cancel and a reopen the stored title is still "kept".
    ds.cancel();
    ds.open();
    QCOMPARE(ds.value(Notes::NAME_FOC).toString(), QStringLiteral("kept"));
}

void TestNotesDatabase::editKeepsThePassage() {
    // The list reads passages only when asked; an edit of a row whose passage was never shown writes it back whole.
    DataFolder folder;
    auto dm = openClients(folder.path());
    const QByteArray text("\xEF\xBB\xBF<HTML>\r\n<p>never shown</p>\r\n</HTML>\r\n");
    insertHighlight(*dm, {.id = 4, .title = QStringLiteral("old"), .text = text});
    HighlightDataSet &ds = *dm->highlights;
    ds.open();
    // open does not load passages, so this row's text has never been read when it is edited.
    QVERIFY(!ds.current()->textLoaded);
    ds.setValue(Notes::NAME_FOC, QStringLiteral("new title"));
    ds.post();
    ds.open();
    QCOMPARE(ds.value(Notes::NAME_FOC).toString(), QStringLiteral("new title"));
    // The passage comes back byte for byte even though it was never loaded before the save.
    QCOMPARE(ds.textFoc(0), text);
}

void TestNotesDatabase::listQuery_data() {
    // collection 0 lists every collection, and any other value keeps only highlights with that
    // nik. The search matches title or keywords, ignoring case, after trimming.
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("everything listed") << 0 << QString::fromUtf8("") << QList<int>{1, 2, 3, 4};
    QTest::newRow("one collection") << 2 << QString::fromUtf8("") << QList<int>{2, 3};
    QTest::newRow("Vinaya: none") << 6 << QString::fromUtf8("") << QList<int>{};
    QTest::newRow("title, any case") << 0 << QString::fromUtf8("con ĐƯỜNG") << QList<int>{1};
    QTest::newRow("keywords, any case") << 0 << QString::fromUtf8("tâm") << QList<int>{3};
    // Highlight 3 matches "tâm" but lies in collection 2, and the orphan is never listed, so
    // collection 1 has no match.
    QTest::newRow("search within a collection") << 1 << QString::fromUtf8("tâm") << QList<int>{};
    QTest::newRow("blanks and control characters trimmed") << 0 << QString::fromUtf8(" \t đạo\r\n") << QList<int>{1};
    // Only id 2's title holds a real "%", so the percent sign must be matched literally rather
    // than as a wildcard.
    QTest::newRow("percent is a percent") << 0 << QString::fromUtf8("%") << QList<int>{2};
    QTest::newRow("percent inside") << 0 << QString::fromUtf8("100%") << QList<int>{2};
    // Likewise "_" matches only "abc_def", and a backslash only id 4's keywords "a\b".
    QTest::newRow("underscore is an underscore") << 0 << QString::fromUtf8("_") << QList<int>{4};
    QTest::newRow("backslash") << 0 << QString::fromUtf8("\\") << QList<int>{4};
    QTest::newRow("quotes") << 0 << QString::fromUtf8(R"('s 100% ")") << QList<int>{2};
    QTest::newRow("SQL in the search text")
        << 0 << QString::fromUtf8("'; delete from SUTTA_TEXT_FOCUS; --") << QList<int>{};
}

void TestNotesDatabase::listQuery() {
    QFETCH(int, collection);
    QFETCH(QString, search);
    QFETCH(QList<int>, expected);
    DataFolder folder;
    auto dm = openClients(folder.path());
    insertHighlight(*dm, {.id = 1, .nik = 1, .nic = 2, .title = "Con đường", .keywords = "đạo"});
    insertHighlight(*dm, {.id = 2, .nik = 2, .nic = 40, .title = R"(It's 100% "true")", .keywords = "percent"});
    insertHighlight(*dm, {.id = 3, .nik = 2, .nic = 41, .title = "Tâm an", .keywords = "TÂM an lạc"});
    insertHighlight(*dm, {.id = 4, .nik = 1, .nic = 3, .title = "abc_def", .keywords = "a\\b"});
    // A highlight whose sutta has no SUTTA_LIST row is never listed.
    insertHighlight(*dm, {.id = 5, .nik = 3, .nic = 2999, .title = "orphan tâm %"});

    // The query comes back as SQL text plus named parameters to bind.
    const Notes::HighlightListQuery q = Notes::highlightListQuery(dm->vDefFocusSQL, collection, search);
    // The statement never carries the user's text: it is the same whatever is searched for.
    QVERIFY(q.sql.startsWith(dm->vDefFocusSQL));
    // For any non-blank search the SQL equals the one built for "x", so the searched text can only
    // reach the database through the parameters.
    if (!Notes::trimSearchText(search).isEmpty())
        QCOMPARE(q.sql, Notes::highlightListQuery(dm->vDefFocusSQL, collection, QStringLiteral("x")).sql);
    HighlightDataSet &ds = *dm->highlights;
    ds.setSelectSQL(q.sql);
    // Binds every parameter the query asks for before opening.
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
    QList<int> ids = listedIds(ds);
    // The order of the list is not checked, only which ids it holds.
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, expected);
    // Listing never changes the table, even when the search text looks like a delete statement.
    QCOMPARE(storedIds(*dm), QList<int>({1, 2, 3, 4, 5}));
}

void TestNotesDatabase::killAfterSave() {
    DataFolder folder;
    const QString title = QStringLiteral("Giữ lại 🙏 sau khi chết");
    QProcess child;
    // The child saves a highlight with this title into the folder and, while still running, writes
    // "saved <id>" and a newline to standard output.
    child.start(QStringLiteral(NOTES_SAVE_CHILD), {folder.path(), title});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Gathers output until the first newline arrives or 30 seconds pass, waiting at most one
    // second per read.
    while (!out.contains('\n') && timer.elapsed() < 30000) {
        child.waitForReadyRead(1000);
        out += child.readAllStandardOutput();
    }
    // On failure the message shows both what was printed and the child's error output.
    QVERIFY2(out.startsWith("saved "), out + child.readAllStandardError());
    // The child still holds the database: killed, it gets no chance to close anything.
    QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    auto dm = openClients(folder.path());
    QVERIFY(dm->vIsOKClients);
    HighlightDataSet &ds = *dm->highlights;
    ds.open();
    QCOMPARE(ds.recordCount(), 1);
    // mid(6) drops the six characters of "saved ", so "saved 1\n" gives the id 1.
    QCOMPARE(ds.current()->idFoc(), out.mid(6).trimmed().toInt());
    QCOMPARE(ds.value(Notes::NAME_FOC).toString(), title);
    QCOMPARE(ds.textFoc(0), QByteArray("\xEF\xBB\xBF<HTML>\r\n<p>kept</p>\r\n</HTML>\r\n"));
}

// QTEST_GUILESS_MAIN builds a QCoreApplication only, so these tests use no widgets.
QTEST_GUILESS_MAIN(TestNotesDatabase)
#include "tst_notesdatabase.moc"
