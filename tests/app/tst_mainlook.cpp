// The main window's look and language: the skin chosen at start and from the chooser, a missing skin
// file, the English language file covering every designed text, and switching the language of an
// open window.
#include "app/Appearance.h"
#include "localization/Localization.h"
#include "reader/CollectionTreeDelegate.h"
#include "reader/CollectionTreeModel.h"
#include "reader/ReaderTestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>

using namespace ReaderTest;

namespace {

// Source copies of the language and skin files. placeFile puts them beside the test databases, or
// takes them away, before a Session opens.
const QString kSourceLang = QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang/English.lng");
const QString kSourceSkins = QStringLiteral(VETHMORA_SOURCE_DIR "/data/skins/AllSkins.skinres");

// The program's files beside the databases, as a test wants them.
void placeFile(const QString &source, bool present) {
    // The copy keeps the source's file name. The old copy is removed first because QFile::copy
    // does not overwrite an existing file. With present false, only the removal is done, so the
    // file is absent.
    const QString target = QDir(dataDir()).filePath(QFileInfo(source).fileName());
    QFile::remove(target);
    if (present)
        QVERIFY(QFile::copy(source, target));
}

// A column of the collection tree counts as shown when it is not hidden.
bool nameShown(MainWindow *w, int column) {
    return !w->suttaTree->isColumnHidden(column);
}

// The text colour the tree's delegate gives a cell.
class DelegateProbe : public CollectionTreeDelegate {
public:
    // Works on a copy of the given option: the delegate's own initStyleOption fills it for the
    // index, and the Text colour it chose is read back.
    QColor textColour(const QStyleOptionViewItem &base, const QModelIndex &index) const {
        QStyleOptionViewItem option = base;
        initStyleOption(&option, index);
        return option.palette.color(QPalette::Text);
    }
};

} // namespace

class TestMainLook : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedSkinAtStart_data();
    void storedSkinAtStart();
    void choosingSkinStoresIt();
    void missingSkinFile();
    void darkSkinKeepsTextReadable();
    void englishFileCoversEveryText();
    void switchLanguageOfOpenWindow();
    void startsInEnglish();
    void englishStoredWithoutFile();
};

// By default each test has the skin file and no language file, so only the designed texts exist
// until a test places English.lng.
void TestMainLook::init() {
    placeFile(kSourceSkins, true);
    placeFile(kSourceLang, false);
}

void TestMainLook::cleanup() {
    // Rescanning the data folder, now without the language file, brings the designed texts back.
    // Then the skin is reset and the interface language goes back to 0.
    LanguageManager::instance()->scan(dataDir()); // back to the designed texts
    if (Appearance *look = Modules::appearance())
        look->skins().restoreDefault();
    GlobalInterfaceLang = 0;
}

void TestMainLook::storedSkinAtStart_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");

    // Stored skin number 4 selects entry 3, and 25 selects entry 24, Office2010Blue. Numbers 0 and
    // 99 leave the chooser at -1.
    QTest::newRow("fourth") << 4 << 3;
    QTest::newRow("Office2010Blue") << 25 << 24;
    QTest::newRow("0 keeps the default") << 0 << -1;
    QTest::newRow("99 keeps the default") << 99 << -1;
}

void TestMainLook::storedSkinAtStart() {
    QFETCH(int, stored);
    QFETCH(int, index);
    Session s;
    QVERIFY(s.ok);
    // Restores the default skin before opening, so the "keeps the default" rows can check that no
    // skin style sheet was set at start.
    Modules::appearance()->skins().restoreDefault();
    // The stored name matches no skin. A valid number still selects its entry, and the name is
    // then rewritten from that entry.
    SettingsStore::WirteActiveStyle(stored, QStringLiteral("stored name"));
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->bcbInterface->count(), 28);
    QCOMPARE(w->bcbInterface->currentIndex(), index);
    QVERIFY(s.messages.isEmpty());
    // With no entry selected, nothing is applied and nothing is rewritten. The menu bar keeps its
    // designed size 9 because the font routine did not run. With an entry selected, the routine
    // gives the bar 10.
    if (index < 0) {
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(GlobalActiveStyle, stored);
        QCOMPARE(SettingsStore::ReadActiveStyle().style, stored); // nothing chosen, nothing stored
        QCOMPARE(w->barMenu->font().pointSize(), 9);              // the routine did not run: designed font
    } else {
        const QString name = w->bcbInterface->itemText(index);
        QCOMPARE(qApp->styleSheet(), Modules::appearance()->skins().skin(name)->styleSheet);
        QCOMPARE(GlobalActiveName, name); // the name follows the entry, not what was stored
        QCOMPARE(SettingsStore::ReadActiveStyle().name, name);
        QCOMPARE(w->barMenu->font().pointSize(), 10);
    }
}

void TestMainLook::choosingSkinStoresIt() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // Setting the chooser's index is enough to apply the skin and store number 4 (index 3 plus
    // one) with that entry's name.
    w->bcbInterface->setCurrentIndex(3);
    const QString fourth = w->bcbInterface->itemText(3);
    QCOMPARE(Modules::appearance()->skins().currentName(), fourth);
    const SettingsStore::ActiveStyle stored = SettingsStore::ReadActiveStyle();
    QCOMPARE(stored.style, 4);
    QCOMPARE(stored.name, fourth);
    // Every control keeps the interface font under the new skin.
    QCOMPARE(w->suttaTree->font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(w->edFilterSutta->font().pointSize(), 10);
}

void TestMainLook::missingSkinFile() {
    // Removes the skin file before the session opens. Expected: one message naming the file, an
    // empty chooser, no style sheet, and the reader still showing a sutta.
    placeFile(kSourceSkins, false);
    Session s;
    QVERIFY(s.ok);
    Modules::appearance()->skins().restoreDefault();
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(s.messages.size(), 1);
    QVERIFY2(s.messages.first().contains(QStringLiteral("AllSkins.skinres")), qPrintable(s.messages.first()));
    QCOMPARE(w->bcbInterface->count(), 0);
    QVERIFY(qApp->styleSheet().isEmpty());
    QVERIFY(shownSutta(w) > 0); // the reader works on
}

void TestMainLook::darkSkinKeepsTextReadable() {
    Session s;
    QVERIFY(s.ok);
    // Stores skin number 5 under the name "Darkroom" before the window opens, so the start-up
    // selection applies the dark skin.
    SettingsStore::WirteActiveStyle(5, QStringLiteral("Darkroom"));
    MainWindow *w = s.openShown();
    QVERIFY(w);
    Appearance *look = Modules::appearance();
    QCOMPARE(look->skins().currentName(), QStringLiteral("Darkroom"));
    // A Base lightness below 128 shows that the dark skin's palette is now in use.
    QVERIFY(QApplication::palette().color(QPalette::Base).lightness() < 128);
    // The page background named by a system colour is the desktop's, not the dark skin's.
    const QString window = look->systemPalette.color(QPalette::Base).name();
    // systemPalette keeps the desktop's colours. A colour stored as the system window colour
    // therefore turns into the light desktop Base colour in the page's HTML, not the dark skin's.
    QCOMPARE(s.dm()->ColorToHTMLColor(0xFF000005), window);
    QVERIFY(QColor(window).lightness() > 128);
    // Command glyphs come from the dark icon theme; back to the light one with a light skin.
    QCOMPARE(QIcon::themeName(), QStringLiteral("breeze-dark"));
    // Suttas with a second translation are drawn in a light red on the dark tree.
    const int row = w->treePane()->treeModel()->findIdNic(15);
    // Sutta 15 has a second translation, which the delegate marks with a special text colour.
    QVERIFY(row >= 0);
    QVERIFY(w->treePane()->treeRows()[row].hasOtherContent == 1);
    // The option carries the tree's current palette, so the probe sees the colour the delegate
    // picks under the skin now applied.
    QStyleOptionViewItem option;
    option.initFrom(w->suttaTree);
    option.palette = w->suttaTree->palette();
    const QModelIndex index = w->treePane()->treeModel()->indexOfRow(row, Reader::CollectionTreeModel::ColNameVie);
    DelegateProbe probe;
    QCOMPARE(probe.textColour(option, index), QColor(0xFF, 0x8C, 0x8C));

    // Entry 24, the light Office2010Blue skin, switches the icon theme back to breeze and the
    // delegate's colour to 800000. The palette must be read again because the skin replaced it.
    w->bcbInterface->setCurrentIndex(24);
    QCOMPARE(QIcon::themeName(), QStringLiteral("breeze"));
    option.palette = w->suttaTree->palette();
    QCOMPARE(probe.textColour(option, index), QColor(0x80, 0x00, 0x00));
}

void TestMainLook::englishFileCoversEveryText() {
    const std::optional<LanguageFile> english = LanguageFile::read(kSourceLang);
    QVERIFY(english);
    // The English file must declare language id 1033.
    QCOMPARE(english->languageId(), 1033u);
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.open();
    const QList<LanguageController::Property> props = w->languageTexts->properties();
    QVERIFY(props.size() > 100);
    QStringList missing;
    // Every text number the main window registers must have an entry in the frmMain section. Each
    // missing one is printed as a ready line in the file's own form: key, escaped designed text,
    // then the description after a semicolon.
    for (const LanguageController::Property &p : props)
        if (!english->hasText(QStringLiteral("frmMain"), p.number))
            missing << LanguageFile::numberKey(p.number) + QLatin1Char('=') +
                           LanguageFile::escape(w->languageTexts->designedText(p.number).value_or(QString())) + "  ; " +
                           p.description;
    // The two counts being equal shows the file has no extra entries for numbers the window does
    // not register.
    QVERIFY2(missing.isEmpty(), qPrintable(QLatin1Char('\n') + missing.join(QLatin1Char('\n'))));
    // No text in the file for a number the window does not register.
    QCOMPARE(english->textCount(QStringLiteral("frmMain")), int(props.size()));
}

void TestMainLook::switchLanguageOfOpenWindow() {
    placeFile(kSourceLang, true);
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // With English.lng in place, the chooser lists the designed language at 0 and English at 1,
    // and the window opens on 0.
    QCOMPARE(w->bcbLanguage->count(), 2);
    QCOMPARE(w->bcbLanguage->itemText(1), QStringLiteral("English"));
    QCOMPARE(w->bcbLanguage->currentIndex(), 0);
    auto *systemButton = w->findChild<QToolButton *>(QStringLiteral("bSystem"));
    QVERIFY(systemButton);

    // Choosing English sets the global, stores InterfaceLang, and retitles actions, menus, the
    // toolbar button and tooltips of the open window. It also shows the English name column
    // instead of the Vietnamese one.
    w->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(GlobalInterfaceLang, 1);
    QCOMPARE(storedOption("InterfaceLang").toInt(), 1);
    QCOMPARE(w->acFindDialog->text(), QStringLiteral("Find..."));
    QCOMPARE(w->acFindDialog->toolTip(), QStringLiteral("Find a word, phrase or passage in the sutta"));
    QCOMPARE(w->acOption->text(), QStringLiteral("Options  "));
    QCOMPARE(w->mnuSystem->title(), QStringLiteral("System"));
    QCOMPARE(systemButton->text(), QStringLiteral("System"));
    QCOMPARE(w->btnDN->toolTip(), QStringLiteral("Long Discourses\n(Dìgha Nikàya)"));
    QCOMPARE(w->acShowIndexSutas->text(), QStringLiteral("Show number of sutta")); // run-time caption, at once
    QVERIFY(nameShown(w, Reader::CollectionTreeModel::ColNameEng));
    QVERIFY(!nameShown(w, Reader::CollectionTreeModel::ColNameVie));

    // Switching back to 0 brings the designed Vietnamese texts and the Vietnamese name column
    // back, and stores 0.
    w->bcbLanguage->setCurrentIndex(0);
    QCOMPARE(GlobalInterfaceLang, 0);
    QCOMPARE(storedOption("InterfaceLang").toInt(), 0);
    QCOMPARE(w->acFindDialog->text(), QString::fromUtf8("Tìm..."));
    QCOMPARE(w->acOption->text(), QString::fromUtf8("Tùy chọn  "));
    QCOMPARE(systemButton->text(), QString::fromUtf8("Hệ thống"));
    QCOMPARE(w->btnDN->toolTip(), QString::fromUtf8("Trường Bộ Kinh\n(Dìgha Nikàya)"));
    QCOMPARE(w->acShowIndexSutas->text(), QString::fromUtf8("Hiện thứ tự bài kinh"));
    QVERIFY(nameShown(w, Reader::CollectionTreeModel::ColNameVie));
    QVERIFY(!nameShown(w, Reader::CollectionTreeModel::ColNameEng));
}

void TestMainLook::startsInEnglish() {
    placeFile(kSourceLang, true);
    Session s;
    QVERIFY(s.ok);
    // Setting the content language to Pali makes the Pali name column show next to the English
    // one.
    s.dm()->vLanguageSutta = 0; // Pali content: its names stay beside the interface's
    // English is set before the window opens, as if read at start, so the chooser, the title and
    // the captions come up in English.
    GlobalInterfaceLang = 1;    // as read from the settings
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->bcbLanguage->currentIndex(), 1);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vethmora 2.2"));
    QCOMPARE(w->acCopy->text(), QStringLiteral("Copy"));
    QCOMPARE(w->mnuLanguage->title(), QStringLiteral("Language"));
    QVERIFY(nameShown(w, Reader::CollectionTreeModel::ColNameEng));
    QVERIFY(nameShown(w, Reader::CollectionTreeModel::ColNamePal));
    QVERIFY(!nameShown(w, Reader::CollectionTreeModel::ColNameVie));
}

void TestMainLook::englishStoredWithoutFile() {
    Session s;
    QVERIFY(s.ok);
    // English is stored, but no language file is in place. The chooser holds one entry and selects
    // nothing. The language falls back to 0 and the stored value is rewritten to 0.
    SettingsStore::WriteInterfaceLang(1);
    GlobalInterfaceLang = 1;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->bcbLanguage->count(), 1);
    QCOMPARE(w->bcbLanguage->currentIndex(), -1);
    QCOMPARE(GlobalInterfaceLang, 0);
    QCOMPARE(storedOption("InterfaceLang").toInt(), 0);
    QCOMPARE(w->acCopy->text(), QString::fromUtf8("Sao chép"));
    QVERIFY(nameShown(w, Reader::CollectionTreeModel::ColNameVie));
}

int main(int argc, char *argv[]) {
    // The scheme is registered before the QApplication is created.
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    QIcon::setThemeName(QStringLiteral("breeze")); // as the program sets it where the desktop has none
    TestMainLook t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_mainlook.moc"
