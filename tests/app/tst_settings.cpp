// The settings store: the all-or-nothing read at start-up, the autorun check, the writers and their
// fallbacks, the options dialog's reads and writes, and colours as HTML.
#include "app/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace SettingsStore;

namespace {

// Values set under this full path in a RegFile and written by writeKey are the ones
// ReadSystemOptions later reads, as fullKeyReadsEveryValue shows; the store's own calls reach the
// same key through optionsKeyPath().
const QString kOptionsFull = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options");
// Passed as the executable path to ReadSystemOptions and the autorun writers. It contains a space,
// so the autorun rows can tell the quoted form from the bare one.
const QString kExe = QStringLiteral("/opt/Vethmora Reader/Vethmora");

// Fails the writes that `failWhen` picks, and every later one when `failAll` is set.
class FailingHive : public Reg::FileHive {
public:
    using FileHive::FileHive;
    // Picks single writes to refuse, by value name and value; left empty it picks none.
    // writeFallbacks makes it refuse only the first attempt of one name.
    std::function<bool(const QString &name, const Reg::Value &value)> failWhen;
    // Refuses every write while set; tests turn it off again before reading back what was stored.
    bool failAll = false;

    // The check runs before the base write, so a refused value never reaches the file and the key
    // keeps what it held before.
    void writeValue(const QString &path, const QString &name, const Reg::Value &value) override {
        if (failAll || (failWhen && failWhen(name, value)))
            throw Reg::Error(Reg::ErrorAccessDenied);
        FileHive::writeValue(path, name, value);
    }
    // Every pair is checked before any is written, so a batch holding one refused value stores
    // none of its values.
    void writeValues(const QString &path, const QList<QPair<QString, Reg::Value>> &values) override {
        for (const auto &[name, value] : values)
            if (failAll || (failWhen && failWhen(name, value)))
                throw Reg::Error(Reg::ErrorAccessDenied);
        FileHive::writeValues(path, values);
    }
};

// The values the options dialog alone writes.
const QStringList kDialogValues = {"OpenSutta", "PopupActive", "PopupTime",
                                   "FontName",  "BgColor",     "SeachHighlightColor"};

// A complete options key holding no default anywhere, so a value read from the wrong name shows.
Reg::RegFile fullOptions() {
    // Built in memory and only placed on disk by writeKey, so each test can remove or retype one
    // value before writing.
    Reg::RegFile file;
    file.setValue(kOptionsFull, "OpenSutta", Reg::Value::dword(2));
    file.setValue(kOptionsFull, "LastSutta", Reg::Value::dword(345));
    file.setValue(kOptionsFull, "LastNikaya", Reg::Value::dword(3));
    file.setValue(kOptionsFull, "PopupActive", Reg::Value::dword(0));
    file.setValue(kOptionsFull, "PopupTime", Reg::Value::dword(45));
    file.setValue(kOptionsFull, "InterfaceLang", Reg::Value::dword(1));
    file.setValue(kOptionsFull, "FontName", Reg::Value::string("Times New Roman"));
    file.setValue(kOptionsFull, "BgColor", Reg::Value::dword(0x00C0FFEE));
    file.setValue(kOptionsFull, "SeachHighlightColor", Reg::Value::dword(0x0000FF00));
    file.setValue(kOptionsFull, "LastWord", Reg::Value::string("dhammā"));
    file.setValue(kOptionsFull, "Dictionary", Reg::Value::dword(5));
    file.setValue(kOptionsFull, "LanguageSutta", Reg::Value::dword(2));
    file.setValue(kOptionsFull, "MarginWidth", Reg::Value::dword(3));
    file.setValue(kOptionsFull, "ZoomPercent", Reg::Value::dword(150));
    return file;
}

// Options that differ from every default, so a field left unreset shows.
void scramble(NikayaOptions &o, GlobalOptions &g) {
    // 9 and "x" match no default that verifyDefaults checks. vStartWin is left alone because the
    // autorun state is decided apart from the options defaults.
    o.vOpenSutta = 9;
    o.vLastSutta = 9;
    o.vLastNikaya = 9;
    o.vPopupActive = false;
    o.vPopupTime = 9;
    o.vBgColor = 9;
    o.vHighlightColor = 9;
    o.vLanguageSutta = 9;
    o.vMarginWidth = 9;
    o.vZoomPercent = 9;
    g.interfaceLang = 9;
    g.fontName = "x";
    g.lastWord = "x";
    g.dictType = 9;
}

// The defaults table that every reset must reproduce. The BgColor default has FF as its high byte,
// which ColorToHTMLColor resolves through the palette rather than as a plain colour.
void verifyDefaults(const NikayaOptions &o, const GlobalOptions &g) {
    QCOMPARE(o.vOpenSutta, 1);
    QCOMPARE(o.vLastSutta, 1);
    QCOMPARE(o.vLastNikaya, 1);
    QCOMPARE(o.vPopupActive, true);
    QCOMPARE(o.vPopupTime, 30);
    QCOMPARE(o.vBgColor, 0xFF000005u);
    QCOMPARE(o.vHighlightColor, 0x0000FFFFu);
    QCOMPARE(o.vLanguageSutta, 1);
    QCOMPARE(o.vMarginWidth, 0);
    QCOMPARE(o.vZoomPercent, 100);
    QCOMPARE(g.interfaceLang, 0);
    QCOMPARE(g.fontName, QStringLiteral("Segoe UI"));
    QCOMPARE(g.lastWord, QString());
    QCOMPARE(g.dictType, 1);
}

// GetRegistryData throws Reg::Error on a missing value (registryData checks this), so a stored()
// call on an absent name ends the test with an exception instead of comparing an empty QVariant.
QVariant stored(const QString &name) {
    return GetRegistryData(Reg::Root::CurrentUser, optionsKeyPath(), name);
}

// The field that holds a ranged option in memory.
int rangedField(const NikayaOptions &o, const QString &name) {
    if (name == "OpenSutta")
        return o.vOpenSutta;
    if (name == "LastNikaya")
        return o.vLastNikaya;
    if (name == "PopupTime")
        return o.vPopupTime;
    if (name == "LanguageSutta")
        return o.vLanguageSutta;
    if (name == "MarginWidth")
        return o.vMarginWidth;
    // Any name not matched above falls through to ZoomPercent. Callers pass only the six ranged
    // names, since InterfaceLang, Dictionary and LastSutta are branched on before this is called.
    return o.vZoomPercent;
}

} // namespace

// init gives each test its own temporary folder and freshly installed hives, and cleanup removes
// them, so no key or autorun entry carries over from one test to the next.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartDefaults();
    void fullKeyReadsEveryValue();
    void badValueResetsAll_data();
    void badValueResetsAll();
    void writesPersistAfterDefaults_data();
    void writesPersistAfterDefaults();
    void defaultsWriteFailureSwallowed();
    void outOfRangeTakesDefault_data();
    void outOfRangeTakesDefault();
    void missingStringReadsEmpty_data();
    void missingStringReadsEmpty();
    void activeStyle();
    void autorunCheck_data();
    void autorunCheck();
    void autorunOffLeavesEmptyValue();
    void colorToHtml_data();
    void colorToHtml();
    void writeFallbacks_data();
    void writeFallbacks();
    void unguardedAndIgnoredWrites();
    void writersCreateTheKey();
    void registryData();
    void dialogOptions();
    void dialogWriteStopsAtFailure();
    void databasePasswordSetting();

private:
    void writeKey(const Reg::RegFile &file);
    // The file behind the current-user hive. writeKey writes it directly, and deleting it puts the
    // store back in the state of a first start.
    QString regPath() const { return m_dir->filePath(QStringLiteral("Tressilo/Vethmora.reg")); }
    // Held through a pointer so that init, which runs before each test function and once per data
    // row, can replace the folder with a new one.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept here as well as inside Reg so tests can set failWhen and failAll on the hive the store
    // is actually writing to.
    std::shared_ptr<FailingHive> m_user;
};

void TestSettings::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_user = std::make_shared<FailingHive>(regPath());
    // Every current-user read and write the store makes goes to this file-backed hive.
    Reg::installHive(Reg::Root::CurrentUser, m_user);
    // Machine-wide values, including the autorun entry, go to an AutostartHive over a desktop file
    // in the temporary folder.
    Reg::installHive(Reg::Root::LocalMachine,
                     std::make_shared<Reg::AutostartHive>(m_dir->filePath("autostart/Vethmora.desktop")));
}

void TestSettings::cleanup() {
    // The hives are uninstalled before the pointers and the folder are released, so Reg holds no
    // hive whose directory is about to be deleted.
    Reg::installHive(Reg::Root::CurrentUser, nullptr);
    Reg::installHive(Reg::Root::LocalMachine, nullptr);
    m_user.reset();
    m_dir.reset();
}

void TestSettings::writeKey(const Reg::RegFile &file) {
    // The directory may not exist yet, because nothing has been written through the hive so far.
    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    QFile out(regPath());
    // Truncate replaces the whole key, so values left by an earlier write in the same test do not
    // survive.
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file.serialize());
}

void TestSettings::firstStartDefaults() {
    NikayaOptions options;
    GlobalOptions globals;
    scramble(options, globals);
    QVERIFY(ReadSystemOptions(options, globals, kExe)); // defaults applied: the multi-dictionary flag
    verifyDefaults(options, globals);
    // scramble does not touch vStartWin, so this is the struct's own false, kept because no
    // autorun entry exists; autorunCheck's unreadable rows show that the previous value is kept in
    // that case.
    QCOMPARE(options.vStartWin, false);

    const ActiveStyle style = ReadActiveStyle();
    // With no style stored, both fields come back at their read defaults. Note that the write
    // fallback in writeFallbacks stores 16 and a different name, not these.
    QCOMPARE(style.style, 25);
    QCOMPARE(style.name, QStringLiteral("Office2010Blue"));

    // The defaults were stored whole, with their types: the next start reads them back as they are.
    QCOMPARE(stored("FontName"), QVariant(QStringLiteral("Segoe UI")));
    QCOMPARE(stored("LastWord"), QVariant(QString()));
    // toInt returns a signed int, so the value is cast back to quint32 before comparing; otherwise
    // the high bit would make it compare as a negative number.
    QCOMPARE(quint32(stored("BgColor").toInt()), 0xFF000005u);
    QCOMPARE(stored("PopupActive"), QVariant(1));
    scramble(options, globals);
    // The second read finds the stored set complete and well typed, so it returns false.
    // Scrambling first proves the defaults came from the key and not from values already in
    // memory.
    QVERIFY(!ReadSystemOptions(options, globals, kExe));
    verifyDefaults(options, globals);

    // A fresh struct carries the same defaults, since the data module starts from it.
    NikayaOptions fresh;
    GlobalOptions freshGlobals;
    // Default-constructed structs must already match verifyDefaults, so code that starts from a
    // fresh struct sees the same values as a reset would produce.
    verifyDefaults(fresh, freshGlobals);
    QCOMPARE(fresh.vStartWin, false);
}

void TestSettings::fullKeyReadsEveryValue() {
    writeKey(fullOptions());
    NikayaOptions o;
    GlobalOptions g;
    // A false return means no value forced a reset; each field below carries the non-default value
    // written by fullOptions.
    QVERIFY(!ReadSystemOptions(o, g, kExe));
    QCOMPARE(o.vOpenSutta, 2);
    QCOMPARE(o.vLastSutta, 345);
    QCOMPARE(o.vLastNikaya, 3);
    QCOMPARE(o.vPopupActive, false);
    QCOMPARE(o.vPopupTime, 45);
    QCOMPARE(g.interfaceLang, 1);
    QCOMPARE(g.fontName, QStringLiteral("Times New Roman"));
    QCOMPARE(o.vBgColor, 0x00C0FFEEu);
    QCOMPARE(o.vHighlightColor, 0x0000FF00u);
    QCOMPARE(g.lastWord, QStringLiteral("dhammā"));
    QCOMPARE(g.dictType, 5);
    QCOMPARE(o.vLanguageSutta, 2);
    QCOMPARE(o.vMarginWidth, 3);
    QCOMPARE(o.vZoomPercent, 150);
}

void TestSettings::badValueResetsAll_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("missing");
    // Each number gets two rows: one with the value removed, and one with it replaced by the text
    // "100". As a number, 100 is in range for ZoomPercent, so in that row only the wrong type can
    // trigger the reset.
    const QStringList numbers = {"OpenSutta",  "LastSutta",     "LastNikaya",  "PopupActive",
                                 "PopupTime",  "InterfaceLang", "BgColor",     "SeachHighlightColor",
                                 "Dictionary", "LanguageSutta", "MarginWidth", "ZoomPercent"};
    for (const QString &name : numbers) {
        QTest::addRow("%s missing", qPrintable(name)) << name << true;
        QTest::addRow("%s as text", qPrintable(name)) << name << false;
    }
    // A string value of another type fails too; only a missing one reads as empty.
    QTest::newRow("FontName as number") << "FontName" << false;
    QTest::newRow("LastWord as number") << "LastWord" << false;
}

void TestSettings::badValueResetsAll() {
    QFETCH(QString, name);
    QFETCH(bool, missing);
    // The key starts complete, so the single removed or retyped value is the only cause of the
    // reset.
    Reg::RegFile file = fullOptions();
    if (missing)
        file.removeValue(kOptionsFull, name);
    else if (name == "FontName" || name == "LastWord")
        file.setValue(kOptionsFull, name, Reg::Value::dword(1));
    else
        file.setValue(kOptionsFull, name, Reg::Value::string("100"));
    writeKey(file);

    NikayaOptions o;
    GlobalOptions g;
    QVERIFY(ReadSystemOptions(o, g, kExe));
    verifyDefaults(o, g); // the values read before the bad one are reset as well
}

// Whatever made the defaults apply, the whole set is stored then, so a single value written later
// survives the next start instead of being reset with the rest.
void TestSettings::writesPersistAfterDefaults_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("fresh folder") << "fresh";
    QTest::newRow("key without the dialog's values") << "no dialog values";
    QTest::newRow("a value of the wrong type") << "bad value";
}

void TestSettings::writesPersistAfterDefaults() {
    QFETCH(QString, start);
    if (start != "fresh") {
        Reg::RegFile file = fullOptions();
        if (start == "bad value") {
            // A text value where a number belongs triggers the reset even though 150 would be in
            // range as a number.
            file.setValue(kOptionsFull, "ZoomPercent", Reg::Value::string("150"));
        } else {
            for (const QString &name : kDialogValues)
                file.removeValue(kOptionsFull, name);
        }
        // A value outside the options set. The reset must leave it alone, and that is checked at
        // the end.
        file.setValue(kOptionsFull, "GlobalActiveStyle", Reg::Value::dword(4));
        writeKey(file);
    }

    NikayaOptions o;
    GlobalOptions g;
    QVERIFY(ReadSystemOptions(o, g, kExe));
    verifyDefaults(o, g);

    // What the reader writes in a session: content language, zoom, and the last sutta on closing.
    WriteLanguageSutta(2);
    WriteZoomPercent(110);
    WriteLastSutta(37, 2);

    scramble(o, g);
    QVERIFY(!ReadSystemOptions(o, g, kExe)); // once only
    QCOMPARE(o.vLanguageSutta, 2);
    QCOMPARE(o.vZoomPercent, 110);
    QCOMPARE(o.vLastSutta, 37);
    QCOMPARE(o.vLastNikaya, 2);
    // The reset stored the default 1 over fullOptions's 2, which shows the whole set was rewritten
    // and not only the value that caused the reset.
    QCOMPARE(o.vOpenSutta, 1);
    QCOMPARE(g.fontName, QStringLiteral("Segoe UI"));
    if (start != "fresh")
        QCOMPARE(ReadActiveStyle().style, 4); // values outside the set are left as they were
}

void TestSettings::defaultsWriteFailureSwallowed() {
    // Makes the store's attempt to save the defaults fail. ReadSystemOptions must still report the
    // reset and fill in every default in memory.
    m_user->failAll = true;
    NikayaOptions o;
    GlobalOptions g;
    scramble(o, g);
    // ignoreMessage also fails the test if the warning is never emitted, so this asserts that the
    // failed store is logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("default options could not be stored"));
    QVERIFY(ReadSystemOptions(o, g, kExe));
    verifyDefaults(o, g);
    // Nothing reached the key, so the next start will apply the defaults again.
    QVERIFY(!Reg::RegKey(Reg::Root::CurrentUser, optionsKeyPath(), true).valueExists("ZoomPercent"));
}

// A number outside its range is taken as its default, that number alone; the rest of the key is kept.
void TestSettings::outOfRangeTakesDefault_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("expected");

    const struct {
        const char *name;
        qint32 value;
        qint32 expected;
    } rows[] = {
        {"LanguageSutta", 7, 1}, {"LanguageSutta", -1, 1},  {"LanguageSutta", 0, 0},     {"LanguageSutta", 2, 2},
        {"LanguageSutta", 3, 3}, {"LanguageSutta", 4, 1},   {"OpenSutta", 99, 1},        {"OpenSutta", 0, 1},
        {"OpenSutta", 3, 3},     {"ZoomPercent", -20, 100}, {"ZoomPercent", 99999, 100}, {"ZoomPercent", 24, 100},
        {"ZoomPercent", 25, 25}, {"ZoomPercent", 500, 500}, {"ZoomPercent", 501, 100},   {"MarginWidth", 9, 0},
        {"MarginWidth", 3, 3},   {"LastNikaya", 0, 1},      {"LastNikaya", 6, 1},        {"LastNikaya", 5, 5},
        {"PopupTime", 0, 30},    {"PopupTime", -5, 30},     {"PopupTime", 241, 30},      {"PopupTime", 1, 1},
        {"PopupTime", 240, 240}, {"InterfaceLang", 5, 0},   {"InterfaceLang", 2, 0},     {"InterfaceLang", -1, 0},
        {"InterfaceLang", 1, 1}, {"InterfaceLang", 0, 0},
    };
    // Further rules from the same table: OpenSutta 0 and 99 become 1 while 3 is kept; MarginWidth
    // 9 becomes 0 while 3 is kept; InterfaceLang keeps only 0 and 1, and 2, 5 and -1 become 0.
    for (const auto &row : rows)
        QTest::addRow("%s %d", row.name, row.value) << QString(row.name) << row.value << row.expected;
    // Codes this store does not know: passed on as stored.
    QTest::newRow("Dictionary 99") << "Dictionary" << 99 << 99;
    QTest::newRow("LastSutta 999999") << "LastSutta" << 999999 << 999999;
}

void TestSettings::outOfRangeTakesDefault() {
    QFETCH(QString, name);
    QFETCH(qint32, value);
    QFETCH(qint32, expected);

    // The rule is checked directly first, then again through a full read of the key, so both paths
    // must agree.
    QCOMPARE(checkedOption(name, value), expected);

    Reg::RegFile file = fullOptions();
    // A negative value is stored as its 32-bit pattern; -20, for example, goes in as 0xFFFFFFEC.
    file.setValue(kOptionsFull, name, Reg::Value::dword(quint32(value)));
    writeKey(file);
    NikayaOptions o;
    GlobalOptions g;
    QVERIFY(!ReadSystemOptions(o, g, kExe)); // not a reset of the whole set
    if (name == "InterfaceLang")
        QCOMPARE(g.interfaceLang, expected);
    else if (name == "Dictionary")
        QCOMPARE(g.dictType, expected);
    else if (name == "LastSutta")
        QCOMPARE(o.vLastSutta, expected);
    else
        QCOMPARE(rangedField(o, name), expected);
    // Values other than the one under test keep fullOptions's contents, which shows that only the
    // single out-of-range number was defaulted.
    QCOMPARE(o.vBgColor, 0x00C0FFEEu);
    QCOMPARE(g.fontName, QStringLiteral("Times New Roman"));
    if (name != "LastSutta")
        QCOMPARE(o.vLastSutta, 345);

    // The options dialog reads its two ranged numbers the same way.
    if (name == "OpenSutta" || name == "PopupTime") {
        DialogOptions dialog;
        // The return value counts the values read. All six are present here; dialogOptions shows 0
        // when there is no key and 2 when the third value is missing.
        QCOMPARE(ReadOptions(dialog), 6);
        QCOMPARE(name == "OpenSutta" ? dialog.openSutta : dialog.popupTime, expected);
    }
}

void TestSettings::missingStringReadsEmpty_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("FontName") << "FontName";
    QTest::newRow("LastWord") << "LastWord";
}

void TestSettings::missingStringReadsEmpty() {
    QFETCH(QString, name);
    Reg::RegFile file = fullOptions();
    file.removeValue(kOptionsFull, name);
    writeKey(file);

    NikayaOptions o;
    GlobalOptions g;
    // A missing string is the exception to the all-or-nothing read: it reads as empty and no reset
    // happens.
    QVERIFY(!ReadSystemOptions(o, g, kExe));
    QCOMPARE(name == "FontName" ? g.fontName : g.lastWord, QString());
    QCOMPARE(name == "FontName" ? g.lastWord : g.fontName,
             name == "FontName" ? QStringLiteral("dhammā") : QStringLiteral("Times New Roman"));
    QCOMPARE(o.vOpenSutta, 2);
    QCOMPARE(o.vBgColor, 0x00C0FFEEu);
    QCOMPARE(o.vZoomPercent, 150);
    QCOMPARE(g.dictType, 5);
}

void TestSettings::activeStyle() {
    // The style number and name are written together and read back as a pair.
    WirteActiveStyle(4, QStringLiteral("Lilian"));
    ActiveStyle style = ReadActiveStyle();
    QCOMPARE(style.style, 4);
    QCOMPARE(style.name, QStringLiteral("Lilian"));

    // A number of another type is a failed read: both defaults.
    Reg::RegKey(Reg::Root::CurrentUser, optionsKeyPath(), true).writeString("GlobalActiveStyle", "4");
    style = ReadActiveStyle();
    QCOMPARE(style.style, 25);
    QCOMPARE(style.name, QStringLiteral("Office2010Blue"));
}

void TestSettings::autorunCheck_data() {
    QTest::addColumn<bool>("entryExists");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("expected");

    const QString quoted = '"' + kExe + '"';
    // Only the executable path in double quotes, with its case matching exactly, turns autorun on.
    // Any other readable value turns it off, and an unreadable entry keeps whatever the caller
    // had.
    QTest::newRow("exact quoted path") << true << quoted << false << true;
    QTest::newRow("unquoted path") << true << kExe << true << false;
    QTest::newRow("different case") << true << quoted.toUpper() << true << false;
    QTest::newRow("other program") << true << QStringLiteral("\"/usr/bin/other\"") << true << false;
    QTest::newRow("empty value") << true << QString() << true << false;
    QTest::newRow("unreadable keeps true") << false << QString() << true << true;
    QTest::newRow("unreadable keeps false") << false << QString() << false << false;
}

void TestSettings::autorunCheck() {
    QFETCH(bool, entryExists);
    QFETCH(QString, value);
    QFETCH(bool, previous);
    QFETCH(bool, expected);

    // This write goes to the AutostartHive installed for LocalMachine in init.
    if (entryExists)
        SetRegistryData(Reg::Root::LocalMachine, autorunKeyPath(), autorunValueName(), Reg::ValueType::String, value);
    writeKey(fullOptions());

    NikayaOptions o;
    GlobalOptions g;
    o.vStartWin = previous;
    // The return value is ignored here; only the autorun state is under test.
    ReadSystemOptions(o, g, kExe);
    QCOMPARE(o.vStartWin, expected);

    // The options reset keeps the autorun state apart from the defaults.
    QFile::remove(regPath());
    o.vStartWin = previous;
    QVERIFY(ReadSystemOptions(o, g, kExe));
    QCOMPARE(o.vStartWin, expected);
}

void TestSettings::autorunOffLeavesEmptyValue() {
    QVERIFY(WriteStartWithWindows(true, kExe));
    QCOMPARE(GetRegistryData(Reg::Root::LocalMachine, autorunKeyPath(), autorunValueName()).toString(),
             '"' + kExe + '"');
    QCOMPARE(ReadAutorun(kExe), std::optional<bool>(true));

    QVERIFY(WriteStartWithWindows(false, kExe));
    // The value stays, empty: it reads, and reads as off.
    QCOMPARE(GetRegistryData(Reg::Root::LocalMachine, autorunKeyPath(), autorunValueName()), QVariant(QString()));
    QCOMPARE(ReadAutorun(kExe), std::optional<bool>(false));

    // A machine key that refuses the write (no rights): the dialog's box ignores it.
    auto refusing = std::make_shared<FailingHive>(m_dir->filePath("machine.reg"));
    refusing->failAll = true;
    Reg::installHive(Reg::Root::LocalMachine, refusing);
    QVERIFY(!WriteStartWithWindows(true, kExe));
}

void TestSettings::colorToHtml_data() {
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QString>("html");

    // Colours are stored with red in the low byte: 0x00FF8000 gives red 00, green 80 and blue FF,
    // which is #0080ff.
    QTest::newRow("pure red") << 255u << "#ff0000";
    QTest::newRow("bytes red first") << 0x00FF8000u << "#0080ff";
    QTest::newRow("yellow") << 0x0000FFFFu << "#ffff00";
    QTest::newRow("black") << 0u << "#000000";
    // A high byte of FF marks a system colour, and the low byte picks the palette role that the
    // row name gives.
    QTest::newRow("system window") << 0xFF000005u << "#fafbfc";
    QTest::newRow("system window text") << 0xFF000008u << "#0a0b0c";
    QTest::newRow("system button face") << 0xFF00000Fu << "#d0d1d2";
    QTest::newRow("system highlight") << 0xFF00000Du << "#3a4b5c";
    QTest::newRow("system highlight text") << 0xFF00000Eu << "#fefdfc";
    QTest::newRow("system info background") << 0xFF000018u << "#ffffe1";
    // A system colour with an unknown role falls back to the palette's Window colour, #abcdef.
    QTest::newRow("unknown system colour") << 0xFF0000EEu << "#abcdef";
}

void TestSettings::colorToHtml() {
    QFETCH(quint32, colour);
    QFETCH(QString, html);

    // Each role gets a distinct colour, so the HTML returned shows exactly which role was used.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor("#fafbfc"));
    palette.setColor(QPalette::Window, QColor("#abcdef"));
    palette.setColor(QPalette::Text, QColor("#0a0b0c"));
    palette.setColor(QPalette::Button, QColor("#d0d1d2"));
    palette.setColor(QPalette::Highlight, QColor("#3a4b5c"));
    palette.setColor(QPalette::HighlightedText, QColor("#fefdfc"));
    palette.setColor(QPalette::ToolTipBase, QColor("#ffffe1"));
    QCOMPARE(ColorToHTMLColor(colour, palette), html);
}

void TestSettings::writeFallbacks_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("failName"); // empty: nothing fails
    QTest::addColumn<QVariantMap>("expected");

    const QVariantMap lastSutta{{"LastSutta", 345}, {"LastNikaya", 3}};
    // When either write fails, both values end up at 1, not only the one that failed.
    const QVariantMap lastFallback{{"LastSutta", 1}, {"LastNikaya", 1}};
    QTest::newRow("last sutta written") << "lastSutta"
                                        << "" << lastSutta;
    QTest::newRow("last sutta fails") << "lastSutta"
                                      << "LastSutta" << lastFallback;
    QTest::newRow("last collection fails") << "lastSutta"
                                           << "LastNikaya" << lastFallback;
    QTest::newRow("interface language written") << "interfaceLang"
                                                << "" << QVariantMap{{"InterfaceLang", 1}};
    QTest::newRow("interface language fails") << "interfaceLang"
                                              << "InterfaceLang" << QVariantMap{{"InterfaceLang", 0}};
    QTest::newRow("content language written") << "languageSutta"
                                              << "" << QVariantMap{{"LanguageSutta", 2}};
    QTest::newRow("content language fails") << "languageSutta"
                                            << "LanguageSutta" << QVariantMap{{"LanguageSutta", 1}};
    // The style fallback is 16 with its own name, which differs from the 25 that ReadActiveStyle
    // returns when nothing is stored.
    const QVariantMap styleFallback{{"GlobalActiveStyle", 16}, {"GlobalActiveName", "Office2007Blue"}};
    QTest::newRow("skin written") << "style"
                                  << "" << QVariantMap{{"GlobalActiveStyle", 4}, {"GlobalActiveName", "Lilian"}};
    QTest::newRow("skin number fails") << "style"
                                       << "GlobalActiveStyle" << styleFallback;
    QTest::newRow("skin name fails") << "style"
                                     << "GlobalActiveName" << styleFallback;
}

void TestSettings::writeFallbacks() {
    QFETCH(QString, writer);
    QFETCH(QString, failName);
    QFETCH(QVariantMap, expected);

    // Only the first attempt's value fails, as a write refused for what it carried would.
    bool failed = false;
    // The failed flag limits the refusal to the first write of failName, so the fallback's own
    // write of the same name goes through.
    m_user->failWhen = [&](const QString &name, const Reg::Value &) {
        if (failed || name != failName)
            return false;
        failed = true;
        return true;
    };

    if (writer == "lastSutta")
        WriteLastSutta(345, 3);
    else if (writer == "interfaceLang")
        WriteInterfaceLang(1);
    else if (writer == "languageSutta")
        WriteLanguageSutta(2);
    else
        WirteActiveStyle(4, QStringLiteral("Lilian"));

    // Proves the writer really wrote failName when one was given, so the fallback values below
    // were reached through the failure.
    QCOMPARE(failed, !failName.isEmpty());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(stored(it.key()), it.value());

    // When the fallback fails as well, the error reaches the caller.
    m_user->failAll = true;
    // With failAll set, the fallback fails as well, and each writer lets the Reg::Error escape.
    QVERIFY_THROWS_EXCEPTION(Reg::Error, WriteLastSutta(2, 2));
    QVERIFY_THROWS_EXCEPTION(Reg::Error, WirteActiveStyle(2, QStringLiteral("x")));
}

void TestSettings::unguardedAndIgnoredWrites() {
    WriteZoomPercent(120);
    WriteMarginWidth(2);
    QVERIFY(WriteDictionaryState(6, QStringLiteral("nibbāna")));
    QCOMPARE(stored("ZoomPercent"), QVariant(120));
    QCOMPARE(stored("MarginWidth"), QVariant(2));
    QCOMPARE(stored("Dictionary"), QVariant(6));
    QCOMPARE(stored("LastWord"), QVariant(QStringLiteral("nibbāna")));

    m_user->failAll = true;
    QVERIFY_THROWS_EXCEPTION(Reg::Error, WriteZoomPercent(130)); // reaches the user
    WriteMarginWidth(3);                                         // swallowed
    QVERIFY(!WriteDictionaryState(7, QStringLiteral("x")));      // swallowed; the caller keeps its value
    m_user->failAll = false;
    // Values stored before failAll are unchanged, so the failed and swallowed writes stored
    // nothing.
    QCOMPARE(stored("ZoomPercent"), QVariant(120));
    QCOMPARE(stored("MarginWidth"), QVariant(2));
    QCOMPARE(stored("Dictionary"), QVariant(6));
}

void TestSettings::writersCreateTheKey() {
    // The current-user file is absent at the start, so each writer must create the key itself.
    QVERIFY(!QFile::exists(regPath()));
    WriteMarginWidth(1);
    QCOMPARE(stored("MarginWidth"), QVariant(1));
    // The file is deleted between writers so that each one is tested on an absent key.
    QFile::remove(regPath());
    WriteLastSutta(7, 2);
    QCOMPARE(stored("LastSutta"), QVariant(7));
    QFile::remove(regPath());
    QVERIFY(WriteDictionaryState(2, QString()));
    QCOMPARE(stored("LastWord"), QVariant(QString()));
}

void TestSettings::registryData() {
    const auto user = Reg::Root::CurrentUser;
    const QString key = optionsKeyPath();
    SetRegistryData(user, key, "Text", Reg::ValueType::String, QStringLiteral("Tương Ưng"));
    SetRegistryData(user, key, "Expand", Reg::ValueType::ExpandString, QStringLiteral("%HOME%/x"));
    SetRegistryData(user, key, "Number", Reg::ValueType::DWord, 0xFF000005u);
    SetRegistryData(user, key, "Blob", Reg::ValueType::Binary, QByteArray("ab\xff", 3));

    QCOMPARE(GetRegistryData(user, key, "Text"), QVariant(QStringLiteral("Tương Ưng")));
    QCOMPARE(GetRegistryData(user, key, "Expand"), QVariant(QStringLiteral("%HOME%/x")));
    // ExpandString keeps its type when stored, and reading it returns the text unexpanded.
    QCOMPARE(Reg::RegKey(user, key, false).valueType("Expand"), Reg::ValueType::ExpandString);
    QCOMPARE(quint32(GetRegistryData(user, key, "Number").toInt()), 0xFF000005u);
    // Binary data reads back as a string with one character per byte, so 0xff becomes U+00FF.
    QCOMPARE(GetRegistryData(user, key, "Blob"), QVariant(QStringLiteral("ab\u00ff")));

    // Unknown takes the type stored already.
    SetRegistryData(user, key, "Number", Reg::ValueType::Unknown, 42);
    QCOMPARE(Reg::RegKey(user, key, false).readInteger("Number"), 42);
    // Text already stored keeps its string type, so the number is stored as "42".
    SetRegistryData(user, key, "Text", Reg::ValueType::Unknown, 42);
    QCOMPARE(Reg::RegKey(user, key, false).readString("Text"), QStringLiteral("42"));

    // Runs a call that must throw Reg::Error and checks both the code and the message of the
    // error.
    auto expectError = [](const std::function<void()> &call, int code, const QString &message) {
        try {
            call();
            QFAIL("no error");
        } catch (const Reg::Error &e) {
            QCOMPARE(e.code(), code);
            QCOMPARE(e.message(), message);
        }
    };
    // The pairs asserted here are: a missing value read gives 1012; Unknown on a missing value,
    // which has no stored type to reuse, gives 1013; a missing key gives 2; and a refused machine
    // write gives 5.
    expectError([&] { GetRegistryData(user, key, "Missing"); }, 1012,
                QStringLiteral("The configuration registry key could not be read."));
    expectError([&] { SetRegistryData(user, key, "Missing", Reg::ValueType::Unknown, 1); }, 1013,
                QStringLiteral("The configuration registry key could not be written."));
    expectError([&] { GetRegistryData(user, "\\Software\\Nowhere", "X"); }, 2,
                QStringLiteral("The system cannot find the file specified."));
    expectError(
        [&] { SetRegistryData(Reg::Root::LocalMachine, "\\SOFTWARE\\Tressilo", "X", Reg::ValueType::String, "x"); }, 5,
        QStringLiteral("Access is denied."));

    // A raw value of a type GetRegistryData does not read causes the same read error as a missing
    // value.
    Reg::RegKey(user, key, true).writeValue("Multi", Reg::Value::raw(7, QByteArray("a\0\0\0", 4)));
    expectError([&] { GetRegistryData(user, key, "Multi"); }, 1012,
                QStringLiteral("The configuration registry key could not be read."));
}

void TestSettings::dialogOptions() {
    DialogOptions controls;
    controls.openSutta = 0;
    controls.popupTime = 77;
    QCOMPARE(ReadOptions(controls), 0); // no key: no control changes
    QCOMPARE(controls.popupTime, 77);

    // The first missing value stops the read; the controls after it keep their state.
    Reg::RegFile file;
    file.setValue(kOptionsFull, "OpenSutta", Reg::Value::dword(3));
    file.setValue(kOptionsFull, "PopupActive", Reg::Value::dword(1));
    file.setValue(kOptionsFull, "FontName", Reg::Value::string("Noto Serif"));
    file.setValue(kOptionsFull, "BgColor", Reg::Value::dword(0x123456));
    writeKey(file);
    // OpenSutta and PopupActive are read, then the missing PopupTime stops the read. popupTime
    // keeps 77, and fontName and bgColor keep the struct's initial values.
    QCOMPARE(ReadOptions(controls), 2);
    QCOMPARE(controls.openSutta, 3);
    QCOMPARE(controls.popupActive, true);
    QCOMPARE(controls.popupTime, 77);
    QCOMPARE(controls.fontName, QString());
    QCOMPARE(controls.bgColor, 0u);

    // The defaults command stores the defaults at once.
    WriteDefaultOptions();
    DialogOptions read;
    QCOMPARE(ReadOptions(read), 6);
    QCOMPARE(read.openSutta, 1);
    QCOMPARE(read.popupActive, true);
    QCOMPARE(read.popupTime, 30);
    QCOMPARE(read.fontName, QStringLiteral("Segoe UI"));
    QCOMPARE(read.bgColor, 0xFF000005u);
    QCOMPARE(read.highlightColor, 0x0000FFFFu);

    // The fields in order are openSutta, popupActive, popupTime, fontName, bgColor and
    // highlightColor, as the comparisons below read them.
    DialogOptions chosen{3, false, 240, QStringLiteral("Noto Serif"), 0x00ABCDEF, 0x0000FF00};
    QVERIFY(WriteOptions(chosen));
    QCOMPARE(ReadOptions(read), 6);
    QCOMPARE(read.openSutta, 3);
    QCOMPARE(read.popupActive, false);
    QCOMPARE(read.popupTime, 240);
    QCOMPARE(read.fontName, QStringLiteral("Noto Serif"));
    QCOMPARE(read.bgColor, 0x00ABCDEFu);
    QCOMPARE(read.highlightColor, 0x0000FF00u);
    QCOMPARE(stored("PopupActive"), QVariant(0)); // booleans are stored as 0 and 1
}

void TestSettings::dialogWriteStopsAtFailure() {
    // Refuses FontName, the fourth field in the dialog's order.
    m_user->failWhen = [](const QString &name, const Reg::Value &) { return name == "FontName"; };
    DialogOptions chosen{2, true, 15, QStringLiteral("Noto Serif"), 0x00ABCDEF, 0x0000FF00};
    QVERIFY_THROWS_EXCEPTION(Reg::Error, WriteOptions(chosen));
    // The values before the failure stay written, the ones after it are not.
    QCOMPARE(stored("OpenSutta"), QVariant(2));
    QCOMPARE(stored("PopupTime"), QVariant(15));
    // BgColor comes after FontName, so it was never written.
    QVERIFY(!Reg::RegKey(Reg::Root::CurrentUser, optionsKeyPath(), false).valueExists("BgColor"));
}

void TestSettings::databasePasswordSetting() {
    // The built-in password is returned when the key is missing, the value is missing, the value
    // is empty, or the value is an integer.
    QCOMPARE(databasePassword(), QStringLiteral("wendoclip")); // no key
    Reg::RegKey key(Reg::Root::CurrentUser, optionsKeyPath(), true);
    QCOMPARE(databasePassword(), QStringLiteral("wendoclip")); // no value
    key.writeString("DbPassword", "s3cr\"et");
    // A stored password is returned as it is, quote character included.
    QCOMPARE(databasePassword(), QStringLiteral("s3cr\"et"));
    key.writeString("DbPassword", QString());
    QCOMPARE(databasePassword(), QStringLiteral("wendoclip"));
    key.writeInteger("DbPassword", 5);
    QCOMPARE(databasePassword(), QStringLiteral("wendoclip"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
