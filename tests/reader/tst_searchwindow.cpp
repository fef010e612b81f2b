// The sutta search window over the sample database: the rows of a search and the hit count, the first hit opened
// by itself, hits of another collection, citations, the phrase marked in the main view, one window at most, its
// texts in both languages, and the inputs that must not break it.
#include "ReaderTestSupport.h"
#include "localization/Localization.h"
#include "reader/CollectionTreeModel.h"
#include "reader/SearchSource.h"
#include "reader/SearchWindow.h"
#include "scripture/SuttaSearch.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace ReaderTest;

namespace {

SearchWindow *openSearch(MainWindow *w) {
    w->acSearchSutas->trigger();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmSearchSutas"))
            return qobject_cast<SearchWindow *>(top);
    return nullptr;
}

int searchWindows() {
    int n = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        n += top->objectName() == QLatin1String("frmSearchSutas");
    return n;
}

void search(SearchWindow *f, const QString &text) {
    f->edSearchText->setText(text);
    QTest::keyClick(f->edSearchText, Qt::Key_Return);
}

// What the plain scan finds in the sample in the language shown.
QList<Scripture::SearchHit> expectedHits(ScriptureDatabase *dm, const QString &phrase,
                                         Scripture::MatchMode mode = Scripture::MatchMode::AsciiCase) {
    const QList<Scripture::SearchRow> rows = Reader::fetchSearchRows(dm->dbNikaya, dm->trNikaya, dm->vLanguageSutta);
    return Scripture::scanRows(rows, Scripture::searchPhrase(phrase), mode);
}

QList<int> shownIdNics(SearchWindow *f) {
    QList<int> ids;
    for (const SearchResultRow &r : f->mdSearchResult->rows())
        ids << r.hit.idNic;
    return ids;
}

QList<int> idNics(const QList<Scripture::SearchHit> &hits) {
    QList<int> ids;
    for (const Scripture::SearchHit &h : hits)
        ids << h.idNic;
    return ids;
}

int markCount(HtmlView *view, const QString &colour) {
    const QString html = documentHtml(view);
    int n = 0;
    for (qsizetype at = html.indexOf(QLatin1String("data-htmlview-mark")); at >= 0;
         at = html.indexOf(QLatin1String("data-htmlview-mark"), at + 1))
        n += html.mid(at, 80).contains(colour);
    return n;
}

} // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void cleanup();
    void searchListsTheScan();
    void countLabel_data();
    void countLabel();
    void hitInAnotherCollection();
    void worksOnTheSessionAlone();
    void phraseMarkedInTheView();
    void withoutDiacritics();
    void citations_data();
    void citations();
    void oneWindow();
    void blankPhraseAndClear();
    void keyboardOnly();
    void badInput_data();
    void badInput();
    void englishTexts();
    void sideBySideSearchesThePali();
};

void TestSearchWindow::cleanup() {
    LanguageManager::instance()->scan(dataDir());
    GlobalInterfaceLang = 0;
    QTRY_COMPARE(searchWindows(), 0);
}

void TestSearchWindow::searchListsTheScan() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QVERIFY(!f->pbSearch->isVisible());
    QVERIFY(!f->lbResult->isVisible());
    QList<int> maxima, values;
    f->onProgress = [&](int value, int maximum) {
        values << value;
        maxima << maximum;
    };

    // Capital A-Z fold, the capital with its mark is the same letter already.
    const QString phrase = QString::fromUtf8("thế tôn thuyết giảng");
    const QList<Scripture::SearchHit> expected = expectedHits(s.dm(), phrase);
    QVERIFY(expected.size() > 100);
    search(f, phrase);
    QCOMPARE(shownIdNics(f), idNics(expected));
    for (qsizetype i = 0; i < expected.size(); ++i)
        QCOMPARE(f->mdSearchResult->rows()[i].hit.sampleText, expected[i].sampleText);
    QCOMPARE(f->hitCount(), int(expected.size()));
    QCOMPARE(f->lbResult->text(), QString::fromUtf8("Kết quả tìm kiếm: %1").arg(expected.size()));
    QVERIFY(f->lbResult->isVisible());
    QVERIFY(!f->pbSearch->isVisible());
    // The bar counts the rows of the table (not a fixed 400) and ends full.
    const int rows = Reader::countSutas(s.dm()->dbNikaya, s.dm()->trNikaya);
    QVERIFY(rows > 400);
    QVERIFY(!maxima.isEmpty());
    for (const int m : maxima)
        QCOMPARE(m, rows);
    QCOMPARE(values.last(), rows);

    // The first hit is open in the main window, and the phrase is the one the main window marks.
    QCOMPARE(currentIdNic(w), expected.first().idNic);
    QCOMPARE(w->session().searchPhrase(), phrase);
    QCOMPARE(f->gSutas->currentIndex().row(), 0);

    // The grid: the collection shown by name in grey, three columns visible, Vietnamese name, sample.
    const QModelIndex collection = f->mdSearchResult->index(0, SearchResultModel::ColIdNik);
    QCOMPARE(collection.data().toString(), QString::fromUtf8("Trường Bộ"));
    QCOMPARE(collection.data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColNameVie).data().toString(), expected[0].nameVie);
    for (const int c : {SearchResultModel::ColIdNit, SearchResultModel::ColIdNic, SearchResultModel::ColNumberNic})
        QVERIFY(f->gSutas->isColumnHidden(c));
    QCOMPARE(
        f->mdSearchResult->headerData(SearchResultModel::ColSampleText, Qt::Horizontal, Qt::DisplayRole).toString(),
        QString::fromUtf8("Đoạn văn có từ cần tìm"));

    // The same search again reads from the kept texts and gives the same rows.
    values.clear();
    search(f, phrase);
    QCOMPARE(shownIdNics(f), idNics(expected));
    QCOMPARE(values.last(), rows);

    // English text is searched while the reader shows English, and only then.
    QTest::mouseClick(w->btnEng, Qt::LeftButton);
    search(f, QStringLiteral("MENDICANTS, I WILL TEACH"));
    QCOMPARE(shownIdNics(f), idNics(expectedHits(s.dm(), QStringLiteral("mendicants, i will teach"))));
    QVERIFY(f->hitCount() > 100);
    search(f, phrase);
    QCOMPARE(f->hitCount(), 0);
    f->close();
}

void TestSearchWindow::countLabel_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("label");
    QTest::newRow("Vietnamese, hits") << 0 << QString::fromUtf8("(Bài mẫu số 4")
                                      << QString::fromUtf8("Kết quả tìm kiếm: 28");
    QTest::newRow("English, hits") << 1 << QString::fromUtf8("(Bài mẫu số 4") << QStringLiteral("Result: 28");
    QTest::newRow("Vietnamese, none") << 0 << QStringLiteral("no such words")
                                      << QString::fromUtf8("Kết quả tìm kiếm: 0");
    QTest::newRow("English, none") << 1 << QStringLiteral("no such words") << QStringLiteral("Result: 0");
}

void TestSearchWindow::countLabel() {
    QFETCH(int, language);
    QFETCH(QString, phrase);
    QFETCH(QString, label);
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    GlobalInterfaceLang = language;
    const int before = currentIdNic(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    search(f, phrase);
    QCOMPARE(f->lbResult->text(), label);
    QVERIFY(f->lbResult->isVisible());
    if (f->hitCount() == 0) {
        // No hit: the grid shows its empty text and the main window keeps its sutta.
        QCOMPARE(f->mdSearchResult->rowCount(), 0);
        QCOMPARE(f->gSutas->emptyText(), QString::fromUtf8("Không có bài kinh nào !"));
        QCOMPARE(currentIdNic(w), before);
    }
    f->close();
}

void TestSearchWindow::hitInAnotherCollection() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->session().collection(), 1);
    QStringList commands;
    for (QAction *a : {w->acDN, w->acMN, w->acAN, w->acSN, w->acKN})
        connect(a, &QAction::triggered, w, [&commands, a] { commands << a->objectName(); });
    SearchWindow *f = openSearch(w);
    QVERIFY(f);

    // Sample numbers 40 to 49 lie in the middle collection: the first hit switches the tree there.
    search(f, QString::fromUtf8("(Bài mẫu số 4"));
    QCOMPARE(shownIdNics(f).mid(0, 3), (QList<int>{4, 40, 41}));
    QCOMPARE(commands, QStringList{}); // sutta 4 is in the collection shown
    QCOMPARE(currentIdNic(w), 4);
    // The hit goes straight to its sutta: the tree switches without the collection command, so the collection's
    // first sutta is never shown on the way.
    QSignalSpy treeLoads(w->treePane()->treeModel(), &QAbstractItemModel::modelReset);
    QTest::keyClick(f->gSutas, Qt::Key_Down);
    QCOMPARE(commands, QStringList{});
    QCOMPARE(treeLoads.size(), 1);
    QVERIFY(w->btnMN->isChecked());
    QCOMPARE(w->session().collection(), 2);
    QCOMPARE(currentIdNic(w), 40);
    QCOMPARE(w->session().content().idNic, 40);
    // A hit of the collection now shown moves the tree without loading it again.
    QTest::keyClick(f->gSutas, Qt::Key_Down);
    QCOMPARE(treeLoads.size(), 1);
    QCOMPARE(currentIdNic(w), 41);
    QTRY_VERIFY_WITH_TIMEOUT(plainText(w->suttaView).contains(QString::fromUtf8("(Bài mẫu số 41)")), kTimeout);
    f->close();
}

void TestSearchWindow::worksOnTheSessionAlone() {
    // No main window: the search window needs only the reading session and the scripture connection.
    Session s;
    QVERIFY(s.ok);
    ReadingSession &session = *Startup::readingSession();
    QVERIFY(session.showRow(1, 3, ReadingSession::Choice::Chosen));
    QPointer<SearchWindow> f = new SearchWindow(session, s.dm()->dbNikaya, s.dm()->trNikaya);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));

    // The cited sutta opens in the session at once, in its own collection, with the phrase and the typed text.
    search(f, QStringLiteral("mn 10"));
    QCOMPARE(session.collection(), 2);
    QCOMPARE(session.row(), 44);
    QCOMPARE(session.searchPhrase(), QStringLiteral("mn 10"));
    QCOMPARE(session.marks(), (QList<ReadingSession::Mark>{{QStringLiteral("mn 10"), QStringLiteral("Yellow")}}));
    QCOMPARE(session.history().places().size(), 2);

    // A hit chosen by key moves the session on; closing the window ends the phrase.
    search(f, QString::fromUtf8("Tỷ-kheo"));
    const QList<SearchResultRow> &rows = f->mdSearchResult->rows();
    QVERIFY(rows.size() > 2);
    QCOMPARE(session.row(), rows[0].hit.idNic);
    QTest::keyClick(f->gSutas, Qt::Key_Down);
    QCOMPARE(session.row(), rows[1].hit.idNic);
    QCOMPARE(session.content().idNik, rows[1].hit.idNik);
    f->close();
    QVERIFY(session.searchPhrase().isEmpty());
    QTRY_VERIFY(f.isNull());
}

void TestSearchWindow::phraseMarkedInTheView() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    s.dm()->vHighlightColor = 0x0000FF00; // green, to tell the phrase's marks from the typed text's yellow
    MainWindow *w = s.openShown();
    QVERIFY(w);
    HtmlView *view = w->suttaView;
    // Another sutta than the first hit is on show, so that the hit's page loads after the phrase is set.
    QVERIFY(w->session().showSutta(1, 2));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(QString::fromUtf8("(Bài mẫu số 2)")), kTimeout);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);

    // Typed with blanks around: the phrase is trimmed, the yellow mark takes the text as typed.
    search(f, QString::fromUtf8("  Thế Tôn "));
    QVERIFY(f->hitCount() > 100);
    const int first = f->mdSearchResult->rows().first().hit.idNic;
    QVERIFY(first != 2);
    QCOMPARE(w->session().searchPhrase(), QString::fromUtf8("Thế Tôn"));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(QString::fromUtf8("(Bài mẫu số %1)").arg(first)), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(markCount(view, QStringLiteral("rgb(0, 255, 0)")) >= 2, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(markCount(view, QStringLiteral("yellow")) >= 1, kTimeout);

    // A hit whose page loads anew gets both marks once it is there.
    f->gSutas->setCurrentIndex(f->mdSearchResult->index(5, SearchResultModel::ColNameVie));
    const int sixth = f->mdSearchResult->rows()[5].hit.idNic;
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(QString::fromUtf8("(Bài mẫu số %1)").arg(sixth)), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(markCount(view, QStringLiteral("yellow")) >= 1, kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(markCount(view, QStringLiteral("rgb(0, 255, 0)")) >= 2, kTimeout);

    // Every page loaded while the phrase is active is marked; closing the window ends that.
    QVERIFY(w->session().showSutta(2, 60));
    QTRY_VERIFY_WITH_TIMEOUT(plainText(view).contains(QString::fromUtf8("(Bài mẫu số 60)")), kTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(markCount(view, QStringLiteral("rgb(0, 255, 0)")) >= 2, kTimeout);
    f->close();
    QVERIFY(w->session().searchPhrase().isEmpty());
    QSignalSpy done(view, &HtmlView::documentComplete);
    QVERIFY(w->session().showSutta(2, 61));
    QVERIFY(done.wait(kTimeout));
    QCOMPARE(markCount(view, QStringLiteral("rgb(0, 255, 0)")), 0);
}

void TestSearchWindow::withoutDiacritics() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    QVERIFY(!f->cbNoDiacritics->isChecked()); // off unless asked for

    search(f, QStringLiteral("duc the ton"));
    QCOMPARE(f->hitCount(), 0);
    f->cbNoDiacritics->setChecked(true);
    search(f, QStringLiteral("duc the ton"));
    const QList<Scripture::SearchHit> written = expectedHits(s.dm(), QString::fromUtf8("Đức Thế Tôn"));
    QVERIFY(!written.isEmpty());
    QCOMPARE(shownIdNics(f), idNics(expectedHits(s.dm(), "duc the ton", Scripture::MatchMode::IgnoreDiacritics)));
    QCOMPARE(shownIdNics(f), idNics(written));
    // The sample and the marks keep the words as they are written.
    QVERIFY(f->mdSearchResult->rows()[0].hit.sampleText.startsWith(QString::fromUtf8("Đức Thế Tôn")));
    QCOMPARE(w->session().searchPhrase(), QString::fromUtf8("Đức Thế Tôn"));
    QTRY_VERIFY_WITH_TIMEOUT(documentHtml(w->suttaView).contains(QLatin1String("data-htmlview-mark")), kTimeout);
    f->close();
}

void TestSearchWindow::citations_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<int>("idNik");
    QTest::addColumn<int>("idNic"); // 0: no reference row
    QTest::addColumn<QString>("label");
    // The sample's references: MN 10 is the tenth of the middle collection (35 + 9), AN 1.1-10 its first row.
    QTest::newRow("mn 10") << "mn 10" << 2 << 44 << QString::fromUtf8("Tham chiếu: MN 10");
    QTest::newRow("MN10") << "MN10" << 2 << 44 << QString::fromUtf8("Tham chiếu: MN 10");
    QTest::newRow("in a shared row") << "an1.7" << 3 << 187 << QString::fromUtf8("Tham chiếu: AN 1.7");
    QTest::newRow("verse of a chapter") << "dhp 183" << 5 << 307 << QString::fromUtf8("Tham chiếu: Dhp 183");
    QTest::newRow("sn 56.11") << "sn 56.11" << 4 << 232 << QString::fromUtf8("Tham chiếu: SN 56.11");
    QTest::newRow("not in the sample") << "mn 11" << 0 << 0 << QString();
}

void TestSearchWindow::citations() {
    QFETCH(QString, phrase);
    QFETCH(int, idNik);
    QFETCH(int, idNic);
    QFETCH(QString, label);
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    search(f, phrase);
    const QList<SearchResultRow> &rows = f->mdSearchResult->rows();
    QCOMPARE(f->hitCount(), int(expectedHits(s.dm(), phrase).size()));
    if (idNic == 0) {
        QVERIFY(rows.isEmpty() || !rows[0].isReference);
        f->close();
        return;
    }
    QVERIFY(!rows.isEmpty());
    QVERIFY(rows[0].isReference);
    QCOMPARE(rows[0].hit.idNic, idNic);
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColSampleText).data().toString(), label);
    // It is the first row, so it is the sutta that opens.
    QCOMPARE(w->session().collection(), idNik);
    QCOMPARE(currentIdNic(w), idNic);
    QCOMPARE(f->mdSearchResult->rowCount(), f->hitCount() + 1);
    f->close();
}

void TestSearchWindow::oneWindow() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QCOMPARE(f->windowTitle(), QString::fromUtf8("Tìm kiếm bài kinh có từ ngữ..."));
    search(f, QString::fromUtf8("Tỷ-kheo"));
    const int hits = f->hitCount();
    QVERIFY(hits > 0);
    // F2 again finds the open window; a minimised one comes back with its results.
    QCOMPARE(openSearch(w), f);
    QCOMPARE(searchWindows(), 1);
    f->showMinimized();
    QTRY_VERIFY(f->isMinimized());
    QVERIFY(w->acSearchSutas->isEnabled());
    QCOMPARE(w->acSearchSutas->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::Key_F2), QKeySequence(QStringLiteral("Ctrl+Shift+F"))}));
    QCOMPARE(openSearch(w), f);
    QTRY_VERIFY(!f->isMinimized());
    QCOMPARE(f->hitCount(), hits);
    QCOMPARE(searchWindows(), 1);
    // Closing frees it; the next command makes a new one with no results.
    QPointer<SearchWindow> old = f;
    f->close();
    QTRY_VERIFY(old.isNull());
    SearchWindow *again = openSearch(w);
    QVERIFY(again);
    QCOMPARE(again->mdSearchResult->rowCount(), 0);
    again->close();
}

void TestSearchWindow::blankPhraseAndClear() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    search(f, QString::fromUtf8("Tỷ-kheo"));
    QVERIFY(f->mdSearchResult->rowCount() > 0);
    QCOMPARE(w->session().searchPhrase(), QString::fromUtf8("Tỷ-kheo"));

    // Blanks alone: no search, the results close, the phrase is no longer marked.
    search(f, QStringLiteral("  \t "));
    QCOMPARE(f->mdSearchResult->rowCount(), 0);
    QVERIFY(!f->lbResult->isVisible());
    QVERIFY(w->session().searchPhrase().isEmpty());

    search(f, QString::fromUtf8("Tỷ-kheo"));
    QVERIFY(f->lbResult->isVisible());
    f->acClear->trigger();
    QVERIFY(f->edSearchText->text().isEmpty());
    QCOMPARE(f->mdSearchResult->rowCount(), 0);
    QVERIFY(!f->lbResult->isVisible());
    QVERIFY(w->session().searchPhrase().isEmpty());
    f->close();
}

void TestSearchWindow::keyboardOnly() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Typing goes to the edit box at once; Tab walks to the grid and out of it again, not from cell to cell.
    QTRY_COMPARE(QApplication::focusWidget(), f->edSearchText);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("kheo"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f->hitCount() > 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->cbNoDiacritics);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->gSutas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(currentIdNic(w), f->mdSearchResult->rows()[1].hit.idNic);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != f->gSutas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f->gSutas);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), f->cbNoDiacritics);
    f->close();
}

void TestSearchWindow::badInput_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("one letter") << "a";
    QTest::newRow("control characters") << "\x01Th\x02\x7f";
    QTest::newRow("regular expression") << "(.*)[a-z]+\\";
    QTest::newRow("SQL") << "'; drop table NIKAYA_CONTENT; --";
    QTest::newRow("longer than any sutta") << QString(300000, QLatin1Char('x'));
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00));
}

void TestSearchWindow::badInput() {
    QFETCH(QString, text);
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    search(f, text);
    QCOMPARE(f->hitCount(), int(expectedHits(s.dm(), text).size()));
    QVERIFY(f->lbResult->isVisible());
    QVERIFY(!f->isSearching());
    QVERIFY(s.messages.isEmpty());
    // The button runs the same search.
    f->acSearch->trigger();
    QCOMPARE(f->hitCount(), int(expectedHits(s.dm(), text).size()));
    f->close();
}

void TestSearchWindow::englishTexts() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    LanguageManager *languages = LanguageManager::instance();
    QCOMPARE(languages->scan(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang")), 1);
    const std::optional<LanguageFile> english =
        LanguageFile::read(QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang/English.lng"));
    QVERIFY(english);
    // Every designed text of the window has its English text.
    for (const LanguageController::Property &p : f->languageTexts->properties())
        QVERIFY2(english->hasText(QStringLiteral("frmSearchSutas"), p.number), qPrintable(p.description));
    // The texts the search made follow a change of language too, without opening the sutta again.
    search(f, QStringLiteral("mn 10"));
    QCOMPARE(f->lbResult->text(), QStringLiteral("Kết quả tìm kiếm: %1").arg(f->hitCount()));
    QSignalSpy reset(f->mdSearchResult, &QAbstractItemModel::modelReset);
    QVERIFY(languages->setCurrentLanguage(1));
    QCOMPARE(f->lbResult->text(), QStringLiteral("Result: %1").arg(f->hitCount()));
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColSampleText).data().toString(),
             QStringLiteral("Reference: MN 10"));
    QCOMPARE(reset.size(), 0);
    QVERIFY(languages->setCurrentLanguage(0));
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColSampleText).data().toString(),
             QString::fromUtf8("Tham chiếu: MN 10"));
    f->acClear->trigger();
    QVERIFY(languages->setCurrentLanguage(1));
    QVERIFY(!f->lbResult->isVisible());
    QCOMPARE(f->windowTitle(), QStringLiteral("Search suttas containing words..."));
    QCOMPARE(f->gSutas->emptyText(), QStringLiteral("No sutta found!"));
    QCOMPARE(f->cbNoDiacritics->text(), QStringLiteral("No diacritics"));
    search(f, QString::fromUtf8("Tỷ-kheo"));
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColIdNik).data().toString(),
             QStringLiteral("Long Discourses"));
    QVERIFY(languages->setCurrentLanguage(0));
    QCOMPARE(f->mdSearchResult->index(0, SearchResultModel::ColIdNik).data().toString(),
             QString::fromUtf8("Trường Bộ"));
    f->close();
}

void TestSearchWindow::sideBySideSearchesThePali() {
    // The Pali beside its translation: the scan reads the Pali, as the Pali mode does.
    Session s;
    QVERIFY(s.ok);
    s.dm()->vOpenSutta = 3;
    s.dm()->vLanguageSutta = Reader::kParallel;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    SearchWindow *f = openSearch(w);
    QVERIFY(f);
    const QString phrase = QString::fromUtf8("attamanā te bhikkhū");
    const QList<Scripture::SearchRow> pali = Reader::fetchSearchRows(s.dm()->dbNikaya, s.dm()->trNikaya, 0);
    const QList<Scripture::SearchHit> expected = Scripture::scanRows(pali, Scripture::searchPhrase(phrase));
    QVERIFY(expected.size() > 100);
    search(f, phrase);
    QCOMPARE(shownIdNics(f), idNics(expected));
    QCOMPARE(s.dm()->vLanguageSutta, Reader::kParallel);
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestSearchWindow t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_searchwindow.moc"
