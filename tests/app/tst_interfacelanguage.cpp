// Interface language at start-up and on a switch: the language list, the entry selected for the
// stored language, the fallback when the file is gone, and what a switch changes and stores.
#include "app/AppContext.h"
#include "app/InterfaceLanguage.h"
#include "app/SettingsStore.h"
#include "localization/Localization.h"
#include "registry/Registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// QVERIFY inside a helper returns from the helper only: a failed open is recorded, but the test
// goes on.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Smallest usable language files: a LANGID line and text number 1 in section frmTest, the object
// name the tests give their window.
const QByteArray kEnglish = "LANGID=1033\n[frmTest]\n00000001=Search\n";
const QByteArray kFrench = "LANGID=1036\n[frmTest]\n00000001=Chercher\n";

// Reads the stored index back; a missing value reads as 0.
int storedInterfaceLang() {
    return SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(),
                                          QStringLiteral("InterfaceLang"))
        .toInt();
}

} // namespace

class TestInterfaceLanguage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void languageList_data();
    void languageList();
    void initialSelection_data();
    void initialSelection();
    void englishStoredWithoutFileFallsBack();
    void switchRetranslatesAndStores();
    void thirdLanguageUsesEnglishRunTimeTexts();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestInterfaceLanguage::init() {
    // A new folder per test for its settings file and language files; the previous one is removed
    // with the old pointer.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Current-user settings go to a file in that folder, so stored values start empty in every
    // test.
    Reg::installHive(Reg::Root::CurrentUser, std::make_shared<Reg::FileHive>(m_dir->filePath("user.reg")));
    GlobalInterfaceLang = 0;
}

void TestInterfaceLanguage::cleanup() {
    Reg::installHive(Reg::Root::CurrentUser, nullptr);
    GlobalInterfaceLang = 0;
}

void TestInterfaceLanguage::languageList_data() {
    QTest::addColumn<QStringList>("files"); // name=content pairs as "name|content"
    QTest::addColumn<QStringList>("names");

    // Without any file the list has only the built-in Vietnamese.
    QTest::newRow("none") << QStringList{} << QStringList{"Vietnamese"};
    QTest::newRow("english") << QStringList{"English.lng|" + QString::fromUtf8(kEnglish)}
                             << QStringList{"Vietnamese", "English"};
    // Skipped: a file without LANGID, a file whose LANGID equals the default language (1066,
    // checked below), and a file not ending in .lng.
    QTest::newRow("unusable files skipped")
        << QStringList{"English.lng|" + QString::fromUtf8(kEnglish), "NoId.lng|[frmTest]\n00000001=x\n",
                       "Viet.lng|LANGID=1066\n", "notes.txt|LANGID=1036\n"}
        << QStringList{"Vietnamese", "English"};
}

void TestInterfaceLanguage::languageList() {
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);
    QTemporaryDir folder;
    for (const QString &f : files) {
        const int bar = f.indexOf(QLatin1Char('|'));
        writeFile(folder.filePath(f.left(bar)), f.mid(bar + 1).toUtf8());
    }
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    writeFile(folder.filePath(QStringLiteral("sub/French.lng")), kFrench); // sub-folders are not scanned

    LanguageManager manager;
    QCOMPARE(InterfaceLanguage::setUp(manager, folder.path()), names);
    // The built-in language's id does not depend on the files found.
    QCOMPARE(manager.defaultLanguage(), 1066u);
}

void TestInterfaceLanguage::initialSelection_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");

    // Columns: stored index, number of languages, expected entry; a stored index with no entry, or
    // a negative one, selects nothing (-1).
    QTest::newRow("vietnamese") << 0 << 2 << 0;
    QTest::newRow("english") << 1 << 2 << 1;
    QTest::newRow("english without file") << 1 << 1 << -1;
    QTest::newRow("negative") << -1 << 2 << -1;
}

void TestInterfaceLanguage::initialSelection() {
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(int, index);
    QCOMPARE(InterfaceLanguage::initialSelection(stored, count), index);
}

// A stored English choice whose file has gone: nothing is selected, and switching with -1 falls
// back to Vietnamese, shows its column, stores 0 and makes trText return the Vietnamese text.
void TestInterfaceLanguage::englishStoredWithoutFileFallsBack() {
    SettingsStore::WriteInterfaceLang(1);
    GlobalInterfaceLang = 1; // as read at start-up
    LanguageManager manager;
    const QStringList names = InterfaceLanguage::setUp(manager, m_dir->path());
    const int selected = InterfaceLanguage::initialSelection(GlobalInterfaceLang, int(names.size()));
    QCOMPARE(selected, -1);

    QList<int> columns;
    // The callback gets the index whose column is to be shown.
    QCOMPARE(InterfaceLanguage::acChangeLang(manager, selected, [&](int i) { columns << i; }), 0);
    QCOMPARE(GlobalInterfaceLang, 0);
    QCOMPARE(manager.currentIndex(), 0);
    QCOMPARE(columns, QList<int>{0});
    QCOMPARE(storedInterfaceLang(), 0);
    QCOMPARE(trText(QStringLiteral("Việt"), QStringLiteral("English")), QStringLiteral("Việt"));
}

void TestInterfaceLanguage::switchRetranslatesAndStores() {
    writeFile(m_dir->filePath(QStringLiteral("English.lng")), kEnglish);
    LanguageManager manager;
    QCOMPARE(InterfaceLanguage::setUp(manager, m_dir->path()).size(), 2);

    QWidget window;
    window.setObjectName(QStringLiteral("frmTest"));
    auto *action = new QAction(QStringLiteral("Tìm kiếm"), &window);
    // The controller reads its section from the window's object name, frmTest, and binds text
    // number 1 to the action's text property.
    auto *controller = new LanguageController(&window, &manager);
    QVERIFY(controller->add(1, action, "text"));

    QList<int> columns;
    const auto showColumns = [&](int i) { columns << i; };
    QCOMPARE(InterfaceLanguage::acChangeLang(manager, 1, showColumns), 1);
    QCOMPARE(action->text(), QStringLiteral("Search"));
    QCOMPARE(GlobalInterfaceLang, 1);
    QCOMPARE(storedInterfaceLang(), 1);
    QCOMPARE(trText(QStringLiteral("Việt"), QStringLiteral("English")), QStringLiteral("English"));

    // Switching back restores the text the action was built with, so the designed texts are kept,
    // not read from a file.
    QCOMPARE(InterfaceLanguage::acChangeLang(manager, 0, showColumns), 0);
    QCOMPARE(action->text(), QStringLiteral("Tìm kiếm"));
    QCOMPARE(GlobalInterfaceLang, 0);
    QCOMPARE(storedInterfaceLang(), 0);
    // One column callback per switch, in order.
    QCOMPARE(columns, (QList<int>{1, 0}));
}

// A third language takes its window texts from its own file, but trText has only Vietnamese and
// English forms, and a language other than 0 gets the English one.
void TestInterfaceLanguage::thirdLanguageUsesEnglishRunTimeTexts() {
    writeFile(m_dir->filePath(QStringLiteral("English.lng")), kEnglish);
    writeFile(m_dir->filePath(QStringLiteral("French.lng")), kFrench);
    LanguageManager manager;
    QCOMPARE(InterfaceLanguage::setUp(manager, m_dir->path()),
             (QStringList{QStringLiteral("Vietnamese"), QStringLiteral("English"), QStringLiteral("French")}));

    QWidget window;
    window.setObjectName(QStringLiteral("frmTest"));
    auto *action = new QAction(QStringLiteral("Tìm kiếm"), &window);
    auto *controller = new LanguageController(&window, &manager);
    QVERIFY(controller->add(1, action, "text"));

    int column = -1;
    QCOMPARE(InterfaceLanguage::acChangeLang(manager, 2, [&](int i) { column = i; }), 2);
    QCOMPARE(action->text(), QStringLiteral("Chercher"));
    QCOMPARE(GlobalInterfaceLang, 2);
    QCOMPARE(column, 2);
    QCOMPARE(storedInterfaceLang(), 2);
    QCOMPARE(trText(QStringLiteral("Việt"), QStringLiteral("English")), QStringLiteral("English"));
}

QTEST_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
