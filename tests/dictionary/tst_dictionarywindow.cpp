// The dictionary window offscreen over the sample dictionary: typing shows the entry after the pause, the list keys,
// remembered texts per pair, the pair and last word stored on close and used by the next window, stored pairs that
// name no list, the multi-dictionary toggle, web links, and the main window's ways in (one window, the pair of the
// content language, inflected forms, commands disabled without the dictionary database).
#include "../reader/ReaderTestSupport.h"
#include "dictionary/DictionaryDatabase.h"
#include "dictionary/DictionaryLookup.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/WordListModel.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>

namespace {

QString storedString(const QString &name) {
    return ReaderTest::storedOption(name).toString();
}

QString dictionaryDir() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya | Fixtures::Dictionary);
        made = true;
    }
    return dir.path();
}

// Modules over the sample scripture and dictionary with a fresh settings folder.
class DictionarySession {
public:
    explicit DictionarySession(bool withDictionary = true) {
        qputenv("XDG_CONFIG_HOME", m_config.filePath("config").toUtf8());
        GlobalInterfaceLang = 0;
        Dialogs::setHook([this](const QString &title, const QString &text) {
            messages << title + "|" + text;
            return QMessageBox::No;
        });
        ok = Startup::createDataModules(&m_owner, withDictionary ? dictionaryDir() : ReaderTest::dataDir());
        GlobalMultiDict = false;
        GlobalLastWord.clear();
        GlobalDictType = 8;
    }
    ~DictionarySession() {
        while (DictionaryWindow *w = DictionaryLookup::findDictionaryWindow())
            delete w;
        Startup::destroyDataModules();
        Dialogs::setHook({});
    }
    DictionaryWindow *open() {
        auto *w = new DictionaryWindow;
        w->openExternalUrl = [this](const QUrl &url) { opened << url; };
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return nullptr;
        return w;
    }

    bool ok = false;
    QStringList messages;
    QList<QUrl> opened;

private:
    QTemporaryDir m_config;
    QObject m_owner;
};

QString entryText(DictionaryWindow *w) {
    return ReaderTest::plainText(w->ebContentWord);
}

int dictionaryWindows() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == DictionaryWindow::componentName() ? 1 : 0;
    return n;
}

} // namespace

class TestDictionaryWindow : public QObject {
    Q_OBJECT

private slots:
    void typingShowsTheEntryAfterThePause();
    void listKeys();
    void rememberedTextsPerPair();
    void pairAndLastWordStoredOnClose();
    void storedPairWithoutList_data();
    void storedPairWithoutList();
    void multiDictionaryToggle();
    void webLinksGoToTheBrowser();
    void lookUpFromTheReader();
    void mainWindowCommands();
    void commandsDisabledWithoutDictionary();
};

void TestDictionaryWindow::typingShowsTheEntryAfterThePause() {
    DictionarySession s;
    QVERIFY(s.ok);
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->vTypeDict, 8);
    QCOMPARE(w->bsiDicts->text(), QStringLiteral("Pāli-Anh"));
    const QString first = w->currentWord();
    QVERIFY(!first.isEmpty());

    w->edSearchWord->setFocus();
    QTest::keyClicks(w->edSearchWord, QStringLiteral("dham"));
    // Nothing is read while the keys come; the list follows once, 200 ms after the last one.
    QCOMPARE(w->currentWord(), first);
    QTRY_COMPARE_WITH_TIMEOUT(w->currentWord(), QStringLiteral("dhamma"), 3000);
    QCOMPARE(w->qryWords->rowCount(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(entryText(w).contains(QStringLiteral("teaching")), 10000);
    QCOMPARE(GlobalLastWord, QStringLiteral("dhamma"));

    // A word nothing starts with: the list is empty, and so is the entry.
    QTest::keyClicks(w->edSearchWord, QStringLiteral("zz"));
    QTRY_COMPARE_WITH_TIMEOUT(w->qryWords->rowCount(), 0, 3000);
    QCOMPARE(w->currentWord(), QString());
    QCOMPARE(GlobalLastWord, QString());
    QTRY_VERIFY_WITH_TIMEOUT(!entryText(w).contains(QStringLiteral("teaching")), 10000);

    // Blanks only list the whole pair.
    w->edSearchWord->clear();
    QTest::keyClicks(w->edSearchWord, QStringLiteral("   "));
    QTRY_VERIFY_WITH_TIMEOUT(w->qryWords->rowCount() > 10, 3000);
    QVERIFY(s.messages.isEmpty());
}

void TestDictionaryWindow::listKeys() {
    DictionarySession s;
    GlobalDictType = 1;
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    const int total = w->qryWords->rowCount();
    QVERIFY(total > 1 && total < 24 + 10);
    auto row = [w] { return w->gWords->currentIndex().row(); };
    QCOMPARE(row(), 0);
    QTest::keyClick(w->edSearchWord, Qt::Key_Up);
    QCOMPARE(row(), 0);
    QTest::keyClick(w->edSearchWord, Qt::Key_Down);
    QCOMPARE(row(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(entryText(w).contains(w->currentWord()) || !w->currentEntry().isEmpty(), 10000);
    QCOMPARE(GlobalLastWord, w->currentWord()); // moving shows the entry of the new row
    QTest::keyClick(w->edSearchWord, Qt::Key_PageDown);
    QCOMPARE(row(), qMin(25, total - 1));
    QTest::keyClick(w->edSearchWord, Qt::Key_PageDown);
    QCOMPARE(row(), total - 1);
    QTest::keyClick(w->edSearchWord, Qt::Key_Down);
    QCOMPARE(row(), total - 1);
    QTest::keyClick(w->edSearchWord, Qt::Key_PageUp);
    QCOMPARE(row(), qMax(0, total - 1 - 24));
    QTest::keyClick(w->edSearchWord, Qt::Key_PageUp);
    QCOMPARE(row(), 0);
    QVERIFY(w->edSearchWord->text().isEmpty()); // the keys moved the list and typed nothing
}

void TestDictionaryWindow::rememberedTextsPerPair() {
    DictionarySession s;
    GlobalDictType = 5;
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    QTest::keyClicks(w->edSearchWord, QStringLiteral("sa"));
    w->acEVShow->trigger();
    QCOMPARE(w->vTypeDict, 1);
    QCOMPARE(w->edSearchWord->text(), QString());
    QTest::keyClicks(w->edSearchWord, QStringLiteral("te"));
    w->acPaliViet->trigger();
    QCOMPARE(w->vTypeDict, 5);
    QCOMPARE(w->edSearchWord->text(), QStringLiteral("sa"));
    QVERIFY(w->currentWord().startsWith(QStringLiteral("sa")));
    // Pairs 7 and 8 start with the English pair's text.
    w->acPaliEng->trigger();
    QCOMPARE(w->edSearchWord->text(), QStringLiteral("te"));
    QCOMPARE(w->bsiDicts->text(), QStringLiteral("Pāli-Anh"));
}

void TestDictionaryWindow::pairAndLastWordStoredOnClose() {
    DictionarySession s;
    GlobalDictType = 5;
    GlobalLastWord = QStringLiteral("sati");
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->currentWord(), QStringLiteral("sati")); // the list opens on the last word
    QVERIFY(w->edSearchWord->text().isEmpty());
    w->acPaliEng->trigger();
    QTest::keyClicks(w->edSearchWord, QStringLiteral("kus"));
    QTRY_COMPARE_WITH_TIMEOUT(w->currentWord(), QStringLiteral("kusala"), 3000);
    QPointer<DictionaryWindow> guard(w);
    w->close();
    QTRY_VERIFY(guard.isNull()); // destroyed on close
    QCOMPARE(ReaderTest::storedOption(QStringLiteral("Dictionary")).toInt(), 8);
    QCOMPARE(storedString(QStringLiteral("LastWord")), QStringLiteral("kusala"));
    QCOMPARE(GlobalDictType, 8);

    // The next window starts on that pair and word, with an empty search box.
    DictionaryWindow *again = s.open();
    QVERIFY(again);
    QCOMPARE(again->vTypeDict, 8);
    QCOMPARE(again->currentWord(), QStringLiteral("kusala"));
    QVERIFY(again->edSearchWord->text().isEmpty());
}

void TestDictionaryWindow::storedPairWithoutList_data() {
    QTest::addColumn<int>("code");
    QTest::newRow("3") << 3;
    QTest::newRow("4") << 4;
    QTest::newRow("0") << 0;
    QTest::newRow("99") << 99;
}

void TestDictionaryWindow::storedPairWithoutList() {
    QFETCH(int, code);
    DictionarySession s;
    GlobalDictType = code;
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->qryWords->rowCount(), 0);
    QCOMPARE(w->bsiDicts->text(), QStringLiteral("Từ điển"));
    // Typing reads nothing for such a pair, and a pair command brings a list.
    QTest::keyClicks(w->edSearchWord, QStringLiteral("a"));
    QTest::qWait(300);
    QCOMPARE(w->qryWords->rowCount(), 0);
    w->acVEShow->trigger();
    QVERIFY(w->qryWords->rowCount() > 0);
    QVERIFY(s.messages.isEmpty());
}

void TestDictionaryWindow::multiDictionaryToggle() {
    DictionarySession s;
    GlobalLastWord = QStringLiteral("dhamma");
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    QCOMPARE(w->bMultiDictionary->text(), QStringLiteral("Hiển thị nhiều từ điển"));
    QCOMPARE(w->currentWord(), QStringLiteral("dhamma"));
    QVERIFY(!w->currentEntry().contains(QStringLiteral("#Pāli-Việt")));
    w->bMultiDictionary->trigger();
    QVERIFY(GlobalMultiDict);
    QCOMPARE(w->bMultiDictionary->text(), QStringLiteral("+ Việt"));
    QVERIFY(w->currentEntry().contains(QStringLiteral("#Pāli-Việt")));
    QTRY_VERIFY_WITH_TIMEOUT(entryText(w).contains(QStringLiteral("pháp")), 10000);
    QCOMPARE(w->currentWord(), QStringLiteral("dhamma"));
    w->bMultiDictionary->trigger();
    QVERIFY(!GlobalMultiDict);
    QVERIFY(!w->currentEntry().contains(QStringLiteral("#Pāli-Việt")));
}

void TestDictionaryWindow::webLinksGoToTheBrowser() {
    DictionarySession s;
    DictionaryWindow *w = s.open();
    QVERIFY(w);
    bool cancel = false;
    emit w->ebContentWord->beforeNavigate(QUrl(QStringLiteral("https://example.org/x")), &cancel);
    QVERIFY(cancel);
    QCOMPARE(s.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
    bool refresh = false;
    emit w->ebContentWord->refreshRequested(&refresh);
    QVERIFY(refresh);
}

void TestDictionaryWindow::lookUpFromTheReader() {
    DictionarySession s;
    GlobalDictType = 1;
    // A Pali sutta: pair 5; the inflected form lists its headword.
    DictionaryLookup::lookUpWord(nullptr, 0, QStringLiteral("dhammaṁ"));
    DictionaryWindow *w = DictionaryLookup::findDictionaryWindow();
    QVERIFY(w);
    QCOMPARE(w->vTypeDict, 5);
    QCOMPARE(GlobalDictType, 5);
    QVERIFY(w->listsInflectedForm());
    QCOMPARE(w->edSearchWord->text(), QStringLiteral("dhammaṁ"));
    QCOMPARE(w->currentWord(), QStringLiteral("dhamma"));
    QVERIFY(w->currentEntry().contains(QStringLiteral("pháp")));
    // Typing again returns to a prefix search.
    QTest::keyClick(w->edSearchWord, Qt::Key_Backspace);
    QVERIFY(!w->listsInflectedForm());
    QCOMPARE(w->edSearchWord->text(), QStringLiteral("dhamma"));
    // A letter no key code names (as an input method sends it) also waits for the pause.
    QTest::sendKeyEvent(QTest::Click, w->edSearchWord, Qt::Key_unknown, QStringLiteral("ṃ"), Qt::NoModifier);
    QTRY_COMPARE_WITH_TIMEOUT(w->qryWords->rowCount(), 0, 3000); // a prefix search: no headword starts so

    // The open window is reused: an English sutta looks up in pair 1.
    DictionaryLookup::lookUpWord(nullptr, 2, QStringLiteral("Wisdom"));
    QCOMPARE(dictionaryWindows(), 1);
    QCOMPARE(DictionaryLookup::findDictionaryWindow(), w);
    QCOMPARE(w->vTypeDict, 1);
    QCOMPARE(w->currentWord(), QStringLiteral("wisdom"));
    QCOMPARE(w->bsiDicts->text(), QStringLiteral("Anh-Việt"));

    // A form whose headword only the Pali-English pair has.
    DictionaryLookup::lookUpWord(nullptr, 0, QStringLiteral("kusalaṃ"));
    QCOMPARE(w->vTypeDict, 8);
    QCOMPARE(w->currentWord(), QStringLiteral("kusala"));

    // A minimised window is restored; nothing selected lists the whole pair.
    w->showMinimized();
    DictionaryLookup::lookUpWord(nullptr, 1, QString());
    QVERIFY(!w->isMinimized());
    QCOMPARE(w->vTypeDict, 6);
    QCOMPARE(w->bsiDicts->text(), QStringLiteral("Việt-Pāli"));
    QCOMPARE(w->qryWords->rowCount(), 18);
    // A word longer than any headword and one with SQL wildcards are plain text to the look-up.
    DictionaryLookup::lookUpWord(nullptr, 2, QString(100, QLatin1Char('x')));
    QCOMPARE(w->qryWords->rowCount(), 0);
    DictionaryLookup::lookUpWord(nullptr, 2, QStringLiteral("%"));
    QCOMPARE(w->qryWords->rowCount(), 0);
    QCOMPARE(dictionaryWindows(), 1);
    QVERIFY(s.messages.isEmpty());
}

void TestDictionaryWindow::mainWindowCommands() {
    DictionarySession s;
    std::unique_ptr<MainWindow> main(Startup::createMainWindow());
    main->show();
    QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    main->updateActions();
    QVERIFY(main->acDictionary->isEnabled());
    QVERIFY(main->acGetWord->isEnabled());
    main->acDictionary->trigger();
    DictionaryWindow *w = DictionaryLookup::findDictionaryWindow();
    QVERIFY(w);
    QCOMPARE(w->parentWidget(), main.get());
    w->showMinimized();
    main->acDictionary->trigger();
    QCOMPARE(dictionaryWindows(), 1);
    QVERIFY(!w->isMinimized());
    // The look-up entry of the view's menu names its gesture.
    QVERIFY(main->acGetWord->text().contains(QLatin1Char('\t')));
    QVERIFY(main->ppContent->actions().contains(main->acGetWord));
    delete w;
}

void TestDictionaryWindow::commandsDisabledWithoutDictionary() {
    DictionarySession s(false);
    QVERIFY(s.ok);
    QVERIFY(!Modules::dictionaryDatabase()->vIsOKDictionary);
    std::unique_ptr<MainWindow> main(Startup::createMainWindow());
    main->updateActions();
    QVERIFY(!main->acDictionary->isEnabled());
    QVERIFY(!main->acGetWord->isEnabled());
    main->acDictionary->trigger(); // a disabled command does nothing
    QCOMPARE(dictionaryWindows(), 0);
    QVERIFY(s.messages.isEmpty());
}

QTEST_MAIN(TestDictionaryWindow)
#include "tst_dictionarywindow.moc"
