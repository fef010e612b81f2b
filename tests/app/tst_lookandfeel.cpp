// Look and feel: the interface font routine by class and tag, label colours by skin number, the skin
// choice with what it stores, the start-up selection, and a missing or broken skin file.
#include "app/AppContext.h"
#include "app/Appearance.h"
#include "app/Dialogs.h"
#include "app/InterfaceFont.h"
#include "app/SettingsStore.h"
#include "registry/Registry.h"
#include "skins/Skins.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Folder of the skin file this test case reads. initTestCase loads AllSkins.skinres from it for
// the on-screen skin, and the Appearance tests list its names. brokenSkinFile uses a temporary
// folder instead.
const QString kSkinFolder = QStringLiteral(VETHMORA_SOURCE_DIR "/data/skins");
// The designed font's family and size differ from the interface font every routine row expects
// (Segoe UI at 9, 10 or 11). That way each check can tell whether the routine replaced a widget's
// font or left it alone.
const QString kDesignedFamily = QStringLiteral("DejaVu Serif");
constexpr int kDesignedSize = 7;

// The font is bold so that the rows expecting bold false (tag 0) show the routine reset the
// weight. The rows that keep the designed font (-1, 99) still report bold true.
QFont designedFont() {
    QFont f(kDesignedFamily, kDesignedSize);
    f.setBold(true);
    return f;
}

// ensurePolished runs the style, and with it the application's skin style sheet, on the widget
// before its palette is read. Reading the palette first could give the unstyled colour, which
// would differ from what the skin shows on screen.
QColor shownColour(QWidget *w, QPalette::ColorRole role) {
    w->ensurePolished();
    return w->palette().color(role);
}

using Factory = std::function<QWidget *(QWidget *parent)>;

} // namespace

// Factory builds one widget under the given parent, so one data table can cover several widget
// classes. Registering it as a metatype lets QTest::addColumn<Factory> and QFETCH carry it.
Q_DECLARE_METATYPE(Factory)

class TestLookAndFeel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void labelByTag_data();
    void labelByTag();
    void labelColourFollowsSkinNumber_data();
    void labelColourFollowsSkinNumber();
    void buttonsByTag_data();
    void buttonsByTag();
    void textBoxGreyForTagOne_data();
    void textBoxGreyForTagOne();
    void otherClasses_data();
    void otherClasses();
    void windowChildrenInOrder();
    void fontsSurviveSkinChange();

    void choosingASkinStoresItsNumberAndName();
    void unknownSkinStillStoresTheChoice();
    void startupSelection_data();
    void startupSelection();
    void brokenSkinFile_data();
    void brokenSkinFile();

private:
    // A new temporary folder is made by init for each test and replaces the previous one. It holds
    // the user hive's user.reg, so every test starts with no stored settings. In brokenSkinFile it
    // also holds the skin file under test.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of the message boxes the code would have shown, collected by the Dialogs hook.
    // brokenSkinFile expects exactly one entry per failed load, so init clears the list.
    QStringList m_messages;
    SkinManager m_skinOnScreen; // applies the skin under which the colours are checked
};

// The skin file is loaded once for the whole case. If it fails, every test that applies "Blue" or
// "Black" through m_skinOnScreen would fail too.
void TestLookAndFeel::initTestCase() {
    QVERIFY(m_skinOnScreen.load(kSkinFolder + QStringLiteral("/AllSkins.skinres")));
}

void TestLookAndFeel::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Points the current-user registry root at a file in the fresh temporary folder. Settings
    // written by bcbInterfaceChange and read by SettingsStore::ReadActiveStyle then stay inside
    // this test.
    Reg::installHive(Reg::Root::CurrentUser, std::make_shared<Reg::FileHive>(m_dir->filePath("user.reg")));
    m_messages.clear();
    // Replaces the program's message boxes: each text is recorded and Ok is returned at once, so
    // no modal box blocks the test run.
    Dialogs::setHook([this](const QString &, const QString &text) {
        m_messages << text;
        return QMessageBox::Ok;
    });
    // The "Blue" skin colours labels in tool bars and line edits through its style sheet: a colour set
    // through the palette alone would not show under it.
    QVERIFY(m_skinOnScreen.apply(QStringLiteral("Blue")));
    // Skin number 25 is the one whose label colour is #374d84 in labelColourFollowsSkinNumber, the
    // colour the tag 1 and 11 rows expect. GlobalFontStyle is emptied so labelByTag can check that
    // the routine fills it in again.
    GlobalActiveStyle = 25;
    GlobalFontStyle = {};
}

// Undone in reverse of init: the hook is dropped, the hive is uninstalled, and the default skin is
// put back. The next init can then apply "Blue" from a known state.
void TestLookAndFeel::cleanup() {
    Dialogs::setHook({});
    Reg::installHive(Reg::Root::CurrentUser, nullptr);
    m_skinOnScreen.restoreDefault();
}

void TestLookAndFeel::labelByTag_data() {
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("bold");
    // The raisedDepth column gives the drop shadow's x and y offset; 0 means the label must have
    // no graphics effect at all.
    QTest::addColumn<QString>("colour");  // empty: the skin's own label colour
    QTest::addColumn<int>("raisedDepth"); // 0: no effect

    const QString ui = QStringLiteral("Segoe UI");
    const QString d = kDesignedFamily;
    // Rows read tag, then the expected family, point size, italic, bold, label colour and shadow
    // depth. Tags 0, 1, 10 and 11 switch to the interface family. Tags 2 to 7 keep the designed
    // family at growing sizes, from 12 up to 48.
    QTest::newRow("0 interface font") << 0 << ui << 10 << false << false << QString() << 0;
    QTest::newRow("10 italic") << 10 << ui << 10 << true << true << QString() << 0;
    QTest::newRow("1 skin colour") << 1 << ui << 10 << false << true << "#374d84" << 0;
    QTest::newRow("11 larger, skin colour") << 11 << ui << 11 << false << true << "#374d84" << 0;
    QTest::newRow("2") << 2 << d << 12 << false << true << QString() << 0;
    QTest::newRow("3") << 3 << d << 14 << false << true << QString() << 0;
    QTest::newRow("4") << 4 << d << 18 << false << true << QString() << 0;
    QTest::newRow("5 navy raised") << 5 << d << 24 << false << true << "#000080" << 1;
    QTest::newRow("6") << 6 << d << 36 << false << true << QString() << 0;
    QTest::newRow("7 maroon raised") << 7 << d << 48 << false << true << "#800000" << 2;
    // Tags outside the routine's table (-1 and 99 here) leave the designed font untouched: its
    // family, size 7 and bold.
    QTest::newRow("-1 keeps designed font") << -1 << d << kDesignedSize << false << true << QString() << 0;
    QTest::newRow("99 unchanged") << 99 << d << kDesignedSize << false << true << QString() << 0;
}

void TestLookAndFeel::labelByTag() {
    QFETCH(int, tag);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(bool, italic);
    QFETCH(bool, bold);
    QFETCH(QString, colour);
    QFETCH(int, raisedDepth);

    // The label sits in a tool bar because the "Blue" style sheet colours labels there. A colour
    // the routine sets must therefore win over the skin's own rule. The untagged "plain" label
    // beside it gives the skin's own colour for comparison.
    QToolBar bar;
    auto *label = new QLabel(QStringLiteral("Kinh"), &bar);
    bar.addWidget(label);
    auto *plain = new QLabel(QStringLiteral("plain"), &bar);
    bar.addWidget(plain);
    label->setFont(designedFont());
    label->setProperty("tag", tag);

    ApplyInterfaceFont(label);

    QCOMPARE(label->font().family(), family);
    QCOMPARE(label->font().pointSize(), size);
    QCOMPARE(label->font().italic(), italic);
    QCOMPARE(label->font().bold(), bold);
    // Whatever font the routine builds must not turn antialiasing off.
    QVERIFY(!(label->font().styleStrategy() & QFont::NoAntialias));
    // An empty colour means the routine must not override the label colour, so the tagged label
    // must match its untouched sibling under the same skin.
    const QColor expected = colour.isEmpty() ? shownColour(plain, QPalette::WindowText) : QColor(colour);
    QCOMPARE(shownColour(label, QPalette::WindowText).name(), expected.name());
    // A raised label gets a white drop shadow offset by its depth. For example, tag 7 expects an
    // offset of (2, 2) and tag 5 an offset of (1, 1). Every other tag must have no effect.
    auto *effect = qobject_cast<QGraphicsDropShadowEffect *>(label->graphicsEffect());
    QCOMPARE(effect != nullptr, raisedDepth > 0);
    if (effect) {
        QCOMPARE(effect->offset(), QPointF(raisedDepth, raisedDepth));
        QCOMPARE(effect->color(), QColor(Qt::white));
    }
    // Every row checks this, including the ones that keep the designed font. So the routine
    // refills the shared GlobalFontStyle with the interface font (Segoe UI, 10) on each call,
    // whatever the tag.
    QCOMPARE(GlobalFontStyle.rFontName, QStringLiteral("Segoe UI"));
    QCOMPARE(GlobalFontStyle.rFontSize, 10);
}

void TestLookAndFeel::labelColourFollowsSkinNumber_data() {
    // Each skin number in the list is set into GlobalActiveStyle in turn, and the routine is run
    // after each one, so a later number must replace what an earlier one set.
    QTest::addColumn<QList<int>>("numbers"); // applied in turn, the last one counts
    QTest::addColumn<QString>("colour");     // empty: the skin's own label colour

    QTest::newRow("25") << QList<int>{25} << "#374d84";
    QTest::newRow("1") << QList<int>{1} << "#557eb4";
    QTest::newRow("28") << QList<int>{28} << "#00209d";
    QTest::newRow("25 then 4") << QList<int>{25, 4} << "#7d735e";
    // Skin 0 gives no label colour. The row "25 then 29" shows that a number without a colour must
    // also remove the colour that 25 set before, not just leave it in place.
    QTest::newRow("0 has none") << QList<int>{0} << QString();
    QTest::newRow("25 then 29 drops it") << QList<int>{25, 29} << QString();
}

void TestLookAndFeel::labelColourFollowsSkinNumber() {
    QFETCH(QList<int>, numbers);
    QFETCH(QString, colour);

    QToolBar bar;
    auto *label = new QLabel(QStringLiteral("Chương"), &bar);
    bar.addWidget(label);
    // The routine colours the label through its style sheet. The check at the end needs this
    // designed rule to still be there, so the routine has to add to the sheet rather than replace
    // it.
    label->setStyleSheet(QStringLiteral("QLabel { background: #ffffff; }")); // designed, must survive
    auto *plain = new QLabel(QStringLiteral("plain"), &bar);
    bar.addWidget(plain);
    label->setProperty("tag", 11);
    // Each pass runs the routine under the next skin number, so the last number decides the colour
    // and any earlier colour must be taken off.
    for (int n : numbers) {
        GlobalActiveStyle = n;
        ApplyInterfaceFont(label);
    }
    const QColor expected = colour.isEmpty() ? shownColour(plain, QPalette::WindowText) : QColor(colour);
    QCOMPARE(shownColour(label, QPalette::WindowText).name(), expected.name());
    QVERIFY(label->styleSheet().contains(QStringLiteral("background: #ffffff")));
}

void TestLookAndFeel::buttonsByTag_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");

    const Factory push = [](QWidget *p) { return new QPushButton(QStringLiteral("Đóng"), p); };
    const Factory tool = [](QWidget *p) { return new QToolButton(p); };
    // Push and tool buttons get the interface family at 10 for tag 0 and at 9 for tag -1. A push
    // button tagged 3 keeps its designed font.
    QTest::newRow("push 0") << push << 0 << "Segoe UI" << 10;
    QTest::newRow("push -1") << push << -1 << "Segoe UI" << 9;
    QTest::newRow("push 3 unchanged") << push << 3 << kDesignedFamily << kDesignedSize;
    QTest::newRow("tool 0") << tool << 0 << "Segoe UI" << 10;
    QTest::newRow("tool -1") << tool << -1 << "Segoe UI" << 9;
}

void TestLookAndFeel::buttonsByTag() {
    QFETCH(Factory, make);
    QFETCH(int, tag);
    QFETCH(QString, family);
    QFETCH(int, size);

    // Buttons sit in a plain window, not a tool bar, so only the font is checked here.
    QWidget window;
    QWidget *button = make(&window);
    button->setFont(designedFont());
    button->setProperty("tag", tag);
    ApplyInterfaceFont(button);
    QCOMPARE(button->font().family(), family);
    QCOMPARE(button->font().pointSize(), size);
}

void TestLookAndFeel::textBoxGreyForTagOne_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("size");

    const Factory line = [](QWidget *p) { return new QLineEdit(QStringLiteral("lọc"), p); };
    const Factory plain = [](QWidget *p) { return new QPlainTextEdit(QStringLiteral("ghi chú"), p); };
    // Only tag 1 turns the text grey, for both QLineEdit and QPlainTextEdit. Tag 0 gives the
    // interface size without grey. Tag 5 leaves both the size and the text colour alone.
    QTest::newRow("line 1") << line << 1 << true << 10;
    QTest::newRow("line 0") << line << 0 << false << 10;
    QTest::newRow("line 5 unchanged") << line << 5 << false << kDesignedSize;
    QTest::newRow("memo 1") << plain << 1 << true << 10;
}

void TestLookAndFeel::textBoxGreyForTagOne() {
    QFETCH(Factory, make);
    QFETCH(int, tag);
    QFETCH(bool, grey);
    QFETCH(int, size);

    QWidget window;
    QWidget *box = make(&window);
    box->setFont(designedFont());
    box->setProperty("tag", tag);
    ApplyInterfaceFont(box);
    QCOMPARE(box->font().pointSize(), size);
    // Text boxes draw their content in the Text role, not WindowText, so the grey is read from
    // there. It must be exactly A0A0A4.
    const QColor text = shownColour(box, QPalette::Text);
    QCOMPARE(text == QColor(0xA0, 0xA0, 0xA4), grey);
}

void TestLookAndFeel::otherClasses_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<bool>("restyled");

    // No tag is set in these rows, so the routine acts on the class alone. Every class listed gets
    // Segoe UI at 10, except the check box, which keeps its designed font.
    QTest::newRow("panel") << Factory([](QWidget *p) { return new QWidget(p); }) << true;
    QTest::newRow("frame") << Factory([](QWidget *p) { return new QFrame(p); }) << true;
    QTest::newRow("tree") << Factory([](QWidget *p) { return new QTreeView(p); }) << true;
    QTest::newRow("combo") << Factory([](QWidget *p) { return new QComboBox(p); }) << true;
    QTest::newRow("spin") << Factory([](QWidget *p) { return new QSpinBox(p); }) << true;
    QTest::newRow("time") << Factory([](QWidget *p) { return new QTimeEdit(p); }) << true;
    QTest::newRow("pages") << Factory([](QWidget *p) { return new QTabWidget(p); }) << true;
    QTest::newRow("tool bar") << Factory([](QWidget *p) { return new QToolBar(p); }) << true;
    QTest::newRow("menu") << Factory([](QWidget *p) { return new QMenu(p); }) << true;
    QTest::newRow("check box") << Factory([](QWidget *p) { return new QCheckBox(p); }) << false;
}

void TestLookAndFeel::otherClasses() {
    QFETCH(Factory, make);
    QFETCH(bool, restyled);

    QWidget window;
    QWidget *w = make(&window);
    w->setFont(designedFont());
    ApplyInterfaceFont(w);
    QCOMPARE(w->font().family(), restyled ? QStringLiteral("Segoe UI") : kDesignedFamily);
    QCOMPARE(w->font().pointSize(), restyled ? 10 : kDesignedSize);
}

void TestLookAndFeel::windowChildrenInOrder() {
    QWidget window;
    // The window itself keeps its designed font. The pane is a plain QWidget and so gets 10. The
    // label under the pane is tagged 3 and gets the designed family at 14, as in the labelByTag
    // row for tag 3. The line edit gets the interface family. This shows the routine reaches
    // grandchildren through the pane.
    window.setFont(designedFont());
    auto *pane = new QWidget(&window);
    auto *label = new QLabel(QStringLiteral("a"), pane);
    label->setFont(designedFont());
    label->setProperty("tag", 3);
    auto *box = new QLineEdit(pane);
    box->setFont(designedFont());

    ApplyInterfaceFontToChildren(&window);
    QCOMPARE(window.font().family(), kDesignedFamily); // the window itself is not one of its components
    QCOMPARE(pane->font().pointSize(), 10);
    QCOMPARE(label->font().pointSize(), 14);
    QCOMPARE(label->font().family(), kDesignedFamily);
    QCOMPARE(box->font().family(), QStringLiteral("Segoe UI"));
}

void TestLookAndFeel::fontsSurviveSkinChange() {
    // A window left open keeps the fonts the routine gave it when another skin is chosen.
    QWidget window;
    // A tool bar and a tagged label are put straight on the window. The label is moved below the
    // bar, and the window is shown before the routine runs, so the skin change below acts on a
    // live window.
    auto *bar = new QToolBar(&window);
    bar->setFont(designedFont());
    auto *label = new QLabel(QStringLiteral("Chương"), &window);
    label->setFont(designedFont());
    label->setProperty("tag", 11);
    label->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ApplyInterfaceFontToChildren(&window);

    // Only the on-screen skin changes here; GlobalActiveStyle stays at 25 from init. So the fonts
    // must survive the new style sheet, and the label must keep skin 25's colour #374d84.
    QVERIFY(m_skinOnScreen.apply(QStringLiteral("Black")));
    QCOMPARE(bar->font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(bar->font().pointSize(), 10);
    QCOMPARE(label->font().family(), QStringLiteral("Segoe UI"));
    QCOMPARE(label->font().pointSize(), 11);
    QCOMPARE(shownColour(label, QPalette::WindowText).name(), QStringLiteral("#374d84"));
}

void TestLookAndFeel::choosingASkinStoresItsNumberAndName() {
    // Takes off the "Blue" skin that init applied, so the application style sheet checked below
    // can only come from the choice made through dm.
    m_skinOnScreen.restoreDefault();
    Appearance dm;
    const QStringList names = dm.LoadSkinNames(kSkinFolder);
    // The file holds 28 skins. Entry 24 is Office2010Blue, which is skin number 25, because skin
    // numbers count from 1 while the list counts from 0.
    QCOMPARE(names.size(), 28);
    QCOMPARE(names.at(24), QStringLiteral("Office2010Blue"));
    QVERIFY(m_messages.isEmpty());

    QWidget window;
    auto *label = new QLabel(QStringLiteral("Chương"), &window);
    label->setProperty("tag", 11);
    auto *plain = new QLabel(QStringLiteral("plain"), &window);
    // Reset to 0 so the check below proves that bcbInterfaceChange set the number itself.
    GlobalActiveStyle = 0;

    // Choosing list entry 3 stores skin number 4 (the index plus one) together with that entry's
    // name. It applies the skin's style sheet to the application and restyles the labels of the
    // window that was passed in.
    QVERIFY(dm.bcbInterfaceChange(3, names.at(3), &window));
    QCOMPARE(GlobalActiveStyle, 4);
    QCOMPARE(GlobalActiveName, names.at(3));
    QCOMPARE(qApp->styleSheet(), dm.skins().skin(names.at(3))->styleSheet);
    QCOMPARE(dm.skins().currentName(), names.at(3));
    // The window's labels were restyled for the new skin number.
    QCOMPARE(label->font().pointSize(), 11);
    // The label colour for skin number 4, the same value as in the labelColourFollowsSkinNumber
    // row "25 then 4". The untagged label gets the interface family.
    QCOMPARE(shownColour(label, QPalette::WindowText).name(), QStringLiteral("#7d735e"));
    QCOMPARE(plain->font().family(), QStringLiteral("Segoe UI"));

    // The next start reads them back and selects the same entry.
    const SettingsStore::ActiveStyle stored = SettingsStore::ReadActiveStyle();
    QCOMPARE(stored.style, 4);
    QCOMPARE(stored.name, names.at(3));
    // startupSkinIndex turns the stored number 4 back into list index 3, so the chooser at the
    // next start shows the same entry.
    QCOMPARE(Appearance::startupSkinIndex(stored.style, names.size()), 3);
    // Put back through dm's own skin manager, which applied the style sheet, so the next test does
    // not start under this skin.
    dm.skins().restoreDefault();
}

void TestLookAndFeel::unknownSkinStillStoresTheChoice() {
    m_skinOnScreen.restoreDefault();
    Appearance dm;
    QVERIFY(!dm.LoadSkinNames(kSkinFolder).isEmpty());
    // "Blue" is chosen first, with an empty callback, so there is a known style sheet to compare
    // against after the failed choice.
    QVERIFY(dm.bcbInterfaceChange(0, QStringLiteral("Blue"), std::function<void()>()));
    const QString blueSheet = qApp->styleSheet();

    int restyled = 0;
    // An unknown name makes the call return false. The restyle callback still runs exactly once,
    // the previous style sheet stays, and skin number 7 (index 6 plus one) is stored together with
    // the unknown name.
    QVERIFY(!dm.bcbInterfaceChange(6, QStringLiteral("NoSuchSkin"), [&] { ++restyled; }));
    QCOMPARE(restyled, 1);
    QCOMPARE(qApp->styleSheet(), blueSheet); // the previous skin stays
    QCOMPARE(GlobalActiveStyle, 7);
    const SettingsStore::ActiveStyle stored = SettingsStore::ReadActiveStyle();
    QCOMPARE(stored.style, 7);
    QCOMPARE(stored.name, QStringLiteral("NoSuchSkin"));
    dm.skins().restoreDefault();
}

void TestLookAndFeel::startupSelection_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("index");

    // The stored skin number counts from 1. Numbers from 1 to count map to number minus 1, so 1
    // gives 0 and 28 of 28 gives 27. Any other value gives -1, which leaves the chooser on its
    // default: 0, 29, 99, a negative number, or any number when the chooser is empty.
    QTest::newRow("first") << 1 << 28 << 0;
    QTest::newRow("fourth") << 4 << 28 << 3;
    QTest::newRow("last") << 28 << 28 << 27;
    QTest::newRow("0 keeps default") << 0 << 28 << -1;
    QTest::newRow("99 keeps default") << 99 << 28 << -1;
    QTest::newRow("one beyond") << 29 << 28 << -1;
    QTest::newRow("negative") << -2 << 28 << -1;
    QTest::newRow("empty chooser") << 25 << 0 << -1;
}

void TestLookAndFeel::startupSelection() {
    QFETCH(int, stored);
    QFETCH(int, count);
    QFETCH(int, index);
    QCOMPARE(Appearance::startupSkinIndex(stored, count), index);
}

void TestLookAndFeel::brokenSkinFile_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("messagePart");

    QTest::newRow("missing") << QByteArray() << "AllSkins.skinres";
    QTest::newRow("corrupt") << QByteArray("[skin Broken]\npalette.Window = not-a-colour\n[end]\n") << "line 2";
    QTest::newRow("no skin") << QByteArray("; only a comment\n") << "AllSkins.skinres";
}

void TestLookAndFeel::brokenSkinFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, messagePart);

    // Restores the default skin first, so the empty application style sheet checked at the end
    // shows that the failed choice applied nothing.
    m_skinOnScreen.restoreDefault();
    if (!content.isEmpty()) {
        // The file is written under the name Appearance itself looks for. The QFile goes out of
        // scope at the closing brace, which closes it and flushes the content before LoadSkinNames
        // reads the folder.
        QFile f(m_dir->filePath(Appearance::skinFileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Appearance dm;
    // Each broken case must give an empty name list, exactly one message and no loaded skins.
    // QVERIFY2 prints the message text when it does not contain the expected part.
    QVERIFY(dm.LoadSkinNames(m_dir->path()).isEmpty());
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages.first().contains(messagePart), qPrintable(m_messages.first()));
    QCOMPARE(dm.skins().count(), 0);

    // The program runs on: a choice (there is none to make, but a stale name may come from a
    // stored setting) changes nothing on screen and stores the numbers.
    QVERIFY(!dm.bcbInterfaceChange(0, QStringLiteral("Blue"), std::function<void()>()));
    // Nothing is applied. Yet skin number 1 (index 0 plus one) is still written, although the call
    // returned false.
    QVERIFY(qApp->styleSheet().isEmpty());
    QCOMPARE(SettingsStore::ReadActiveStyle().style, 1);
}

// QTEST_MAIN creates the QApplication that the widget tests need and runs every private slot,
// wrapped by init and cleanup.
QTEST_MAIN(TestLookAndFeel)
#include "tst_lookandfeel.moc"
