// The registry store away from Windows: the export-format file behind HKEY_CURRENT_USER and the
// autostart entry behind the machine-wide Run value.
#include "platform/fileio/SpecialFiles.h"
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Reg;

Q_DECLARE_METATYPE(Reg::Value)

namespace {

const QString kOptions = QStringLiteral("\\Software\\Tressilo\\Vethmora\\Options\\");

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

QByteArray utf16WithBom(const QString &text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class TestRegistry : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void fileFormat();
    void readsRegeditExport();
    void writeReplacesFileAtomically();
    void corruptFile_data();
    void corruptFile();
    void damagedLinesSkipped_data();
    void damagedLinesSkipped();
    void indexKeepsOrderAndCase();
    void rereadsWhenChangedOnDisk();
    void largeFileInAnotherKey();
    void twoProcessesLoseNoWrite();
    void busyLockFailsTheWrite();
    void refusedFile_data();
    void refusedFile();
    void wrongTypeReadFails_data();
    void wrongTypeReadFails();
    void openWithoutCreate();
    void autostartRoundTrip_data();
    void autostartRoundTrip();
    void autostartOffAndMissing();
    void otherMachineKeys();

private:
    QString regPath() const { return m_dir->filePath(QStringLiteral("Tressilo/Vethmora.reg")); }
    QString desktopPath() const { return m_dir->filePath(QStringLiteral("autostart/Vethmora.desktop")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegistry::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    installHive(Root::CurrentUser, std::make_shared<FileHive>(regPath()));
    installHive(Root::LocalMachine, std::make_shared<AutostartHive>(desktopPath()));
}

void TestRegistry::cleanup() {
    installHive(Root::CurrentUser, nullptr);
    installHive(Root::LocalMachine, nullptr);
    m_dir.reset();
}

void TestRegistry::roundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Value>("value");

    QByteArray long_;
    for (int i = 0; i < 300; ++i)
        long_.append(char(i * 7));

    QTest::newRow("plain string") << "FontName" << Value::string("Segoe UI");
    QTest::newRow("empty string") << "LastWord" << Value::string(QString());
    QTest::newRow("escapes") << "Path" << Value::string(R"(C:\Program Files\"Vethmora"\ \\)");
    QTest::newRow("vietnamese") << "LastWord" << Value::string(QStringLiteral("Kinh Tương Ưng Bộ — ẩn dụ"));
    QTest::newRow("pali") << "LastWord" << Value::string(QStringLiteral("anattā ñāṇa saṃyutta"));
    QTest::newRow("line breaks") << "Note" << Value::string(QStringLiteral("line one\r\nline two\tend"));
    QTest::newRow("expand string") << "Folder" << Value::expandString(QStringLiteral("%APPDATA%\\Tressilo\\Ứng"));
    QTest::newRow("dword zero") << "MarginWidth" << Value::dword(0);
    QTest::newRow("dword small") << "PopupTime" << Value::dword(30);
    QTest::newRow("dword system colour") << "BgColor" << Value::dword(0xFF000005);
    QTest::newRow("dword max") << "X" << Value::dword(0xFFFFFFFF);
    QTest::newRow("binary empty") << "Blob" << Value::binary(QByteArray());
    QTest::newRow("binary long") << "Blob" << Value::binary(long_);
    QTest::newRow("other type") << "Multi" << Value::raw(7, QByteArray("a\0\0\0b\0\0\0\0\0", 10));
    QTest::newRow("quoted name") << R"(Name "with" \ marks)" << Value::dword(7);
    QTest::newRow("default value") << "" << Value::string(QStringLiteral("default"));
}

void TestRegistry::roundTrip() {
    QFETCH(QString, name);
    QFETCH(Value, value);

    RegKey(Root::CurrentUser, kOptions, true).writeValue(name, value);
    // A second value after it proves the line ends where it should.
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("After"), 42);

    const QByteArray data = readAll(regPath());
    QVERIFY(data.startsWith("Windows Registry Editor Version 5.00\r\n\r\n"));
    for (const QByteArray &line : data.split('\n'))
        QVERIFY2(line.size() <= 81, line.constData()); // 80 columns and the CR

    QString error;
    QVERIFY2(RegFile::parse(data, &error).has_value(), qPrintable(error));

    // A fresh key reads the file anew.
    const RegKey key(Root::CurrentUser, kOptions, false);
    const auto stored = key.value(name);
    QVERIFY(stored.has_value());
    QCOMPARE(stored->type, value.type);
    QVERIFY(*stored == value);
    QCOMPARE(key.readInteger(QStringLiteral("After")), 42);
}

void TestRegistry::fileFormat() {
    RegKey key(Root::CurrentUser, kOptions, true);
    key.writeInteger(QStringLiteral("OpenSutta"), 30);
    key.writeString(QStringLiteral("FontName"), QStringLiteral(R"(C:\Fonts\"Segoe" UI)"));
    key.writeExpandString(QStringLiteral("Path"), QStringLiteral("%A%"));
    key.writeBinary(QStringLiteral("Blob"), QByteArray("\x00\x7f\xff", 3));
    key.writeString(QStringLiteral("Title"), QStringLiteral("Kinh Tương Ưng"));
    key.writeDWord(QStringLiteral("BgColor"), 0xFF000005);
    key.writeInteger(QStringLiteral("OpenSutta"), 31); // replaced in place, not appended

    const QString expected = QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                                            "\r\n"
                                            "[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n"
                                            "\"OpenSutta\"=dword:0000001f\r\n"
                                            "\"FontName\"=\"C:\\\\Fonts\\\\\\\"Segoe\\\" UI\"\r\n"
                                            "\"Path\"=hex(2):25,00,41,00,25,00,00,00\r\n"
                                            "\"Blob\"=hex:00,7f,ff\r\n"
                                            "\"Title\"=\"Kinh Tương Ưng\"\r\n"
                                            "\"BgColor\"=dword:ff000005\r\n"
                                            "\r\n");
    QCOMPARE(QString::fromUtf8(readAll(regPath())), expected);
}

void TestRegistry::readsRegeditExport() {
    // As regedit writes it: UTF-16 with a byte order mark, comments, wrapped hex, deletions.
    const QString text =
        QStringLiteral("Windows Registry Editor Version 5.00\r\n"
                       "\r\n"
                       "; exported by hand\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Tressilo]\r\n"
                       "\r\n"
                       "[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n"
                       "@=\"default\"\r\n"
                       "\"LastWord\"=\"anattā\"\r\n"
                       "\"ZoomPercent\"=dword:00000096\r\n"
                       "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,\\\r\n"
                       "  18,19\r\n"
                       "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
                       "\"Gone\"=\"x\"\r\n"
                       "\"Gone\"=-\r\n"
                       "\r\n");
    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    writeAll(regPath(), utf16WithBom(text));

    RegKey key(Root::CurrentUser, QStringLiteral("software\\TRESSILO\\vethmora\\options"), false);
    QCOMPARE(key.readString(QString()), QStringLiteral("default"));
    QCOMPARE(key.readString(QStringLiteral("lastword")), QStringLiteral("anattā"));
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 150);
    QCOMPARE(key.readBinary(QStringLiteral("Blob")).size(), 25);
    QCOMPARE(key.readBinary(QStringLiteral("Blob")).back(), char(0x19));
    QCOMPARE(key.valueType(QStringLiteral("Multi")), ValueType::Unknown);
    QVERIFY(!key.valueExists(QStringLiteral("Gone")));

    // Rewriting keeps what this store does not model.
    key.writeInteger(QStringLiteral("MarginWidth"), 2);
    const QString rewritten = QString::fromUtf8(readAll(regPath()));
    QVERIFY(rewritten.contains(QStringLiteral("[HKEY_CURRENT_USER\\Software\\Tressilo]\r\n")));
    QVERIFY(rewritten.contains(QStringLiteral("\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n")));
    QVERIFY(rewritten.contains(QStringLiteral("\"LastWord\"=\"anattā\"\r\n")));
    QVERIFY(rewritten.contains(QStringLiteral("\"MarginWidth\"=dword:00000002\r\n")));
}

void TestRegistry::writeReplacesFileAtomically() {
    RegKey key(Root::CurrentUser, kOptions, true);
    key.writeInteger(QStringLiteral("ZoomPercent"), 100);
#ifdef Q_OS_UNIX
    // The new contents arrive under a new inode by rename: the old file is never truncated in place.
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(regPath()).constData(), &before), 0);
    key.writeInteger(QStringLiteral("ZoomPercent"), 120);
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(regPath()).constData(), &after), 0);
    QVERIFY(before.st_ino != after.st_ino);
#endif
    // No temporary file is left behind.
    QCOMPARE(QDir(QFileInfo(regPath()).absolutePath()).entryList(QDir::Files), QStringList{"Vethmora.reg"});
    QCOMPARE(RegKey(Root::CurrentUser, kOptions, false).readInteger(QStringLiteral("ZoomPercent")), 120);
}

void TestRegistry::corruptFile_data() {
    QTest::addColumn<QByteArray>("contents");
    const QByteArray good = "Windows Registry Editor Version 5.00\r\n\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n"
                            "\"ZoomPercent\"=dword:00000096\r\n";
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("no header") << QByteArray("[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n");
    QTest::newRow("binary garbage") << QByteArray("\x00\x01\xfe\x80\x81garbage", 12);
    QTest::newRow("header not valid text") << QByteArray("Windows Registry \xff Version 5.00\r\n") + good.mid(38);
    // An export whose only key line is damaged has nothing to keep either.
    QTest::newRow("truncated section") << QByteArray(
        "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Soft");
}

void TestRegistry::corruptFile() {
    QFETCH(QByteArray, contents);
    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    writeAll(regPath(), contents);

    // Reads as if nothing were stored.
    QVERIFY_THROWS_EXCEPTION(Error, RegKey(Root::CurrentUser, kOptions, false));
    QVERIFY(!FileHive(regPath()).keyExists(QStringLiteral("Software")));
    QCOMPARE(readAll(regPath()), contents); // reading changes nothing

    // The first write keeps the user's file beside the new one.
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 110);
    QCOMPARE(readAll(regPath() + ".bad"), contents);
    QCOMPARE(RegKey(Root::CurrentUser, kOptions, false).readInteger(QStringLiteral("ZoomPercent")), 110);

    // A later good write makes no further copies; a second corruption does not replace the first copy.
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 120);
    QVERIFY(!QFile::exists(regPath() + ".bad2"));
    writeAll(regPath(), "broken again");
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 130);
    QCOMPARE(readAll(regPath() + ".bad"), contents);
    QCOMPARE(readAll(regPath() + ".bad2"), QByteArray("broken again"));
}

// One damaged line costs that line alone: the values around it are kept, and the file as the user
// had it is copied aside before it is first rewritten.
void TestRegistry::damagedLinesSkipped_data() {
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<bool>("beforeKey"); // the damage stands before the options key line
    QTest::addColumn<int>("skipped");    // lines reported as skipped

    QTest::newRow("unterminated string") << QByteArray("\"FontName\"=\"Segoe UI\r\n") << false << 1;
    QTest::newRow("bad dword") << QByteArray("\"ZoomPercent\"=dword:xyz\r\n") << false << 1;
    QTest::newRow("long dword") << QByteArray("\"ZoomPercent\"=dword:000000001\r\n") << false << 1;
    QTest::newRow("bad hex") << QByteArray("\"Blob\"=hex:01,zz\r\n") << false << 1;
    QTest::newRow("bad hex continuation") << QByteArray("\"Blob\"=hex:01,02,\\\r\n  zz,03\r\n") << false << 1;
    QTest::newRow("not valid UTF-8") << QByteArray("\"Word\"=\"\xff\xfe\xc3\"\r\n") << false << 1;
    QTest::newRow("plain garbage") << QByteArray("garbage \x01\x02 line\r\n") << false << 1;
    QTest::newRow("missing equals sign") << QByteArray("\"Name\" dword:00000001\r\n") << false << 1;
    QTest::newRow("value before any key") << QByteArray("\"Early\"=dword:00000001\r\n") << true << 1;
    // A damaged key line takes the values under it along: they would otherwise land in another key.
    QTest::newRow("damaged key line") << QByteArray("[HKEY_CURRENT_USER\\Software\\Other\r\n\"Lost\"=dword:5\r\n")
                                      << true << 2;
}

void TestRegistry::damagedLinesSkipped() {
    QFETCH(QByteArray, damage);
    QFETCH(bool, beforeKey);
    QFETCH(int, skipped);

    const QByteArray header = "Windows Registry Editor Version 5.00\r\n\r\n";
    const QByteArray keyLine = "[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n";
    const QByteArray before = "\"LastWord\"=\"anatt\xc4\x81\"\r\n\"LanguageSutta\"=dword:00000002\r\n";
    const QByteArray after = "\"ZoomPercent\"=dword:0000006e\r\n\"LastSutta\"=dword:00000025\r\n";
    const QByteArray contents =
        beforeKey ? header + damage + keyLine + before + after : header + keyLine + before + damage + after;

    QStringList notes;
    QVERIFY(RegFile::parse(contents, nullptr, &notes).has_value());
    QCOMPARE(notes.size(), skipped);

    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    writeAll(regPath(), contents);
    auto check = [] {
        const RegKey key(Root::CurrentUser, kOptions, false);
        QCOMPARE(key.readString(QStringLiteral("LastWord")), QStringLiteral("anattā"));
        QCOMPARE(key.readInteger(QStringLiteral("LanguageSutta")), 2);
        QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 110);
        QCOMPARE(key.readInteger(QStringLiteral("LastSutta")), 37);
        QCOMPARE(key.valueType(QStringLiteral("Blob")), ValueType::Unknown);
    };
    check();
    QCOMPARE(readAll(regPath()), contents); // reading changes nothing

    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("MarginWidth"), 2);
    QCOMPARE(readAll(regPath() + ".bad"), contents);
    check();
    QCOMPARE(RegKey(Root::CurrentUser, kOptions, false).readInteger(QStringLiteral("MarginWidth")), 2);
    // The rewritten file is whole again: no further copies.
    notes.clear();
    QVERIFY(RegFile::parse(readAll(regPath()), nullptr, &notes).has_value());
    QCOMPARE(notes, QStringList());
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("MarginWidth"), 3);
    QVERIFY(!QFile::exists(regPath() + ".bad2"));
}

// Removals leave the order of what stays, a name added again goes to the end, and the indexes
// still find everything after the lists were packed.
void TestRegistry::indexKeepsOrderAndCase() {
    const QString root = QStringLiteral("HKEY_CURRENT_USER\\Software\\T");
    RegFile file;
    for (int i = 0; i < 40; ++i)
        file.setValue(root, QStringLiteral("V%1").arg(i), Value::dword(quint32(i)));
    for (int i = 0; i < 40; ++i)
        if (i % 4 != 0)
            file.removeValue(root, QStringLiteral("v%1").arg(i)); // names ignore case
    file.setValue(root, QStringLiteral("v4"), Value::dword(400)); // replaced in place, spelling kept
    file.setValue(root, QStringLiteral("V3"), Value::dword(300)); // back, at the end
    for (int i = 0; i < 30; ++i)
        file.createKey(root + QStringLiteral("\\Sub%1\\Leaf").arg(i));
    for (int i = 0; i < 30; ++i)
        if (i != 7)
            file.removeKey(root.toUpper() + QStringLiteral("\\SUB%1").arg(i)); // with its subkeys
    file.setValue(root + QStringLiteral("\\Sub7\\Leaf"), QStringLiteral("X"), Value::string(QStringLiteral("x")));

    QVERIFY(file.keyExists(QStringLiteral("hkey_current_user\\software")));
    QVERIFY(file.keyExists(root + QStringLiteral("\\Sub7")));
    QVERIFY(!file.keyExists(root + QStringLiteral("\\Sub8")));
    QVERIFY(!file.keyExists(root + QStringLiteral("\\Sub8\\Leaf")));
    QCOMPARE(file.value(root, QStringLiteral("V3"))->number, 300u);
    QCOMPARE(file.value(root, QStringLiteral("V4"))->number, 400u);
    QVERIFY(!file.value(root, QStringLiteral("V5")));

    QString expected = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[%1]\r\n").arg(root);
    for (int i = 0; i < 40; i += 4)
        expected += QStringLiteral("\"V%1\"=dword:%2\r\n").arg(i).arg(i == 4 ? 400 : i, 8, 16, QLatin1Char('0'));
    expected += QStringLiteral("\"V3\"=dword:0000012c\r\n\r\n");
    expected += QStringLiteral("[%1\\Sub7\\Leaf]\r\n\"X\"=\"x\"\r\n\r\n").arg(root);
    QCOMPARE(QString::fromUtf8(file.serialize()), expected);

    // What is written reads back the same.
    QCOMPARE(RegFile::parse(file.serialize())->serialize(), file.serialize());
}

// The parsed file is kept between reads, but what another copy of the program or an editor changes
// on disk is seen at the next read.
void TestRegistry::rereadsWhenChangedOnDisk() {
    RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 100);
    const RegKey key(Root::CurrentUser, kOptions, false);
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 100);

    FileHive other(regPath());
    other.writeValue(kOptions, QStringLiteral("ZoomPercent"), Value::dword(120));
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 120);

    // An edit in place to the same size, with the modification time put back.
    const QDateTime modified = QFileInfo(regPath()).lastModified();
    QByteArray data = readAll(regPath());
    data.replace("dword:00000078", "dword:00000082");
    QTest::qSleep(20); // past the file system's clock tick
    QFile file(regPath());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(data), data.size());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 130);

    QVERIFY(QFile::remove(regPath()));
    QVERIFY(!key.valueExists(QStringLiteral("ZoomPercent")));
}

// A file with a hundred thousand values elsewhere (close to the size limit) reads and writes whole.
void TestRegistry::largeFileInAnotherKey() {
    const QString other = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tressilo\\Other");
    const QString options = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options");
    constexpr int kValues = 100000;
    RegFile file;
    file.setValue(options, QStringLiteral("ZoomPercent"), Value::dword(110));
    for (int i = 0; i < kValues; ++i)
        file.setValue(other, QStringLiteral("Value%1").arg(i), Value::dword(quint32(i)));
    file.setValue(options, QStringLiteral("LastSutta"), Value::dword(37));
    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    writeAll(regPath(), file.serialize());
    QVERIFY(QFileInfo(regPath()).size() < FileHive::kMaxFileSize);

    RegKey key(Root::CurrentUser, kOptions, false);
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 110);
    QCOMPARE(key.readInteger(QStringLiteral("LastSutta")), 37);
    key.writeInteger(QStringLiteral("ZoomPercent"), 120);

    const auto reread = RegFile::parse(readAll(regPath()));
    QVERIFY(reread.has_value());
    QCOMPARE(reread->value(options, QStringLiteral("ZoomPercent"))->number, 120u);
    for (int i : {0, 1, kValues / 2, kValues - 1})
        QCOMPARE(reread->value(other, QStringLiteral("value%1").arg(i))->number, quint32(i));
    QCOMPARE(reread->serialize().count("\"Value"), kValues);
}

namespace {
constexpr int kWritesPerProcess = 150;
const char *const kWriterSwitch = "--write-values";

// The helper process: writes distinct values one by one, each a full read-modify-write.
int writeValues(const QString &file, const QString &prefix) {
    installHive(Root::CurrentUser, std::make_shared<FileHive>(file));
    try {
        for (int i = 0; i < kWritesPerProcess; ++i)
            RegKey(Root::CurrentUser, kOptions, true).writeInteger(prefix + QString::number(i), i);
    } catch (const Error &e) {
        fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
} // namespace

void TestRegistry::twoProcessesLoseNoWrite() {
    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    QProcess first, second;
    for (auto [process, prefix] : {std::pair{&first, "A"}, std::pair{&second, "B"}}) {
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), {kWriterSwitch, regPath(), prefix});
    }
    for (QProcess *process : {&first, &second}) {
        QVERIFY(process->waitForFinished(120000));
        QCOMPARE(process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(process->exitCode(), 0);
    }
    const RegKey key(Root::CurrentUser, kOptions, false);
    QStringList lost;
    for (const char *prefix : {"A", "B"})
        for (int i = 0; i < kWritesPerProcess; ++i)
            if (!key.valueExists(prefix + QString::number(i)))
                lost.append(prefix + QString::number(i));
    QVERIFY2(lost.isEmpty(), qPrintable(lost.join(' ')));
    QVERIFY(!QFile::exists(regPath() + ".lock"));
}

void TestRegistry::busyLockFailsTheWrite() {
    RegKey key(Root::CurrentUser, kOptions, true);
    {
        // Another live writer holds the lock past the wait: the write fails, the file stays.
        QLockFile held(regPath() + ".lock");
        QVERIFY(held.tryLock(0));
        try {
            key.writeInteger(QStringLiteral("ZoomPercent"), 120);
            QFAIL("wrote past a held lock");
        } catch (const Error &e) {
            QCOMPARE(e.code(), int(ErrorSharingViolation));
        }
        QVERIFY(!key.valueExists(QStringLiteral("ZoomPercent")));
    }

    // A lock abandoned long ago is taken over.
    writeAll(regPath() + ".lock", "999999\nVethmora\nelsewhere\n");
    QFile lock(regPath() + ".lock");
    QVERIFY(lock.open(QIODevice::ReadWrite));
    QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    lock.close();
    key.writeInteger(QStringLiteral("ZoomPercent"), 130);
    QCOMPARE(key.readInteger(QStringLiteral("ZoomPercent")), 130);
}

// What the settings path names may be no file at all: nothing there is read without a bound, nor
// copied or replaced.
void TestRegistry::refusedFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("writable"); // a write replaces it, after keeping a copy

    QTest::newRow("symlink to /dev/zero") << "endless" << false;
    QTest::newRow("fifo") << "fifo" << false;
    QTest::newRow("larger than the limit") << "large" << true;
}

void TestRegistry::refusedFile() {
    QFETCH(QString, kind);
    QFETCH(bool, writable);

    QDir().mkpath(QFileInfo(regPath()).absolutePath());
    QByteArray large;
    if (kind == "large") {
        large = "Windows Registry Editor Version 5.00\r\n\r\n"
                "[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n";
        large += "\"Pad\"=\"" + QByteArray(FileHive::kMaxFileSize, 'x') + "\"\r\n";
        writeAll(regPath(), large);
    } else {
        if (!SpecialFiles::kAvailable)
            QSKIP("no devices or FIFOs here");
        QVERIFY(SpecialFiles::make(kind, regPath()));
    }

    const SpecialFiles::Watchdog watchdog;
    QVERIFY_THROWS_EXCEPTION(Error, RegKey(Root::CurrentUser, kOptions, false));
    QVERIFY(!FileHive(regPath()).keyExists(QStringLiteral("Software")));

    if (writable) {
        RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 110);
        QCOMPARE(readAll(regPath() + ".bad"), large);
        QCOMPARE(RegKey(Root::CurrentUser, kOptions, false).readInteger(QStringLiteral("ZoomPercent")), 110);
        return;
    }
    try {
        RegKey(Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 110);
        QFAIL("replaced what is not a regular file");
    } catch (const Error &e) {
        QCOMPARE(e.code(), int(ErrorAccessDenied));
    }
    const QFileInfo info(regPath());
    QCOMPARE(info.isSymLink(), kind == "endless");
    QVERIFY(!info.isFile());
    QVERIFY(!QFile::exists(regPath() + ".bad"));
}

void TestRegistry::wrongTypeReadFails_data() {
    QTest::addColumn<Value>("stored");
    QTest::addColumn<QString>("reader");
    QTest::addColumn<bool>("fails");

    QTest::newRow("string as integer") << Value::string("30") << "integer" << true;
    QTest::newRow("string as binary") << Value::string("30") << "binary" << true;
    QTest::newRow("dword as string") << Value::dword(30) << "string" << true;
    QTest::newRow("dword as binary") << Value::dword(30) << "binary" << true;
    QTest::newRow("binary as integer") << Value::binary("\x1e\0\0\0") << "integer" << true;
    QTest::newRow("binary as string") << Value::binary("ab") << "string" << true;
    QTest::newRow("other type as string") << Value::raw(7, "a\0\0\0") << "string" << true;
    QTest::newRow("expand string as string") << Value::expandString("%A%") << "string" << false;
    QTest::newRow("dword as integer") << Value::dword(30) << "integer" << false;
    QTest::newRow("dword as bool") << Value::dword(2) << "bool" << false;
    QTest::newRow("string as bool") << Value::string("1") << "bool" << true;
}

void TestRegistry::wrongTypeReadFails() {
    QFETCH(Value, stored);
    QFETCH(QString, reader);
    QFETCH(bool, fails);

    RegKey key(Root::CurrentUser, kOptions, true);
    key.writeValue(QStringLiteral("V"), stored);
    auto read = [&] {
        if (reader == "integer")
            key.readInteger(QStringLiteral("V"));
        else if (reader == "bool")
            key.readBool(QStringLiteral("V"));
        else if (reader == "string")
            key.readString(QStringLiteral("V"));
        else
            key.readBinary(QStringLiteral("V"));
    };
    if (fails) {
        try {
            read();
            QFAIL("the read did not fail");
        } catch (const Error &e) {
            QCOMPARE(e.code(), int(ErrorInvalidData));
        }
    } else {
        read();
    }
    // A missing value fails for every reader.
    QVERIFY_THROWS_EXCEPTION(Error, key.readString(QStringLiteral("Missing")));
    QVERIFY_THROWS_EXCEPTION(Error, key.readInteger(QStringLiteral("Missing")));
}

void TestRegistry::openWithoutCreate() {
    try {
        RegKey(Root::CurrentUser, kOptions, false);
        QFAIL("a missing key opened");
    } catch (const Error &e) {
        QCOMPARE(e.code(), int(ErrorFileNotFound));
        QCOMPARE(e.message(), QStringLiteral("The system cannot find the file specified."));
    }
    QVERIFY(!QFile::exists(regPath())); // a failed open writes nothing

    RegKey(Root::CurrentUser, kOptions, true); // creation alone stores the empty key
    QVERIFY(readAll(regPath()).contains("[HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options]\r\n"));
    RegKey(Root::CurrentUser, QStringLiteral("Software\\Tressilo"), false); // parents exist with it
    RegKey(Root::CurrentUser, QStringLiteral("\\SOFTWARE\\tressilo\\VETHMORA\\Options"), false);
    QVERIFY_THROWS_EXCEPTION(Error, RegKey(Root::CurrentUser, QStringLiteral("Software\\Tress"), false));
    QVERIFY_THROWS_EXCEPTION(Error, RegKey(Root::CurrentUser, kOptions + "Sub", false));
}

void TestRegistry::autostartRoundTrip_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("execLine");

    QTest::newRow("quoted path") << R"("/usr/local/bin/Vethmora")"
                                 << R"(Exec="/usr/local/bin/Vethmora")";
    QTest::newRow("path with spaces") << R"("/home/an/My Apps/Vethmora")"
                                      << R"(Exec="/home/an/My Apps/Vethmora")";
    // Inside quotes $ ` " \ take a backslash, and the file's own string escapes double backslashes.
    QTest::newRow("reserved characters") << R"("/opt/a$b\c`d/V%eth")"
                                         << R"(Exec="/opt/a\\$b\\\\c\\`d/V%%eth")";
    QTest::newRow("unquoted path") << "/usr/bin/Vethmora"
                                   << "Exec=/usr/bin/Vethmora";
    QTest::newRow("with an argument") << R"("/usr/bin/Vethmora" --tray)"
                                      << R"(Exec="/usr/bin/Vethmora" --tray)";
    QTest::newRow("vietnamese folder") << QStringLiteral("\"/home/an/Tài liệu/Vethmora\"")
                                       << QStringLiteral("Exec=\"/home/an/Tài liệu/Vethmora\"");
}

void TestRegistry::autostartRoundTrip() {
    QFETCH(QString, command);
    QFETCH(QString, execLine);

    RegKey(Root::LocalMachine, AutostartHive::runKeyPath(), true).writeString(QStringLiteral("Vethmora"), command);

    const QStringList lines = QString::fromUtf8(readAll(desktopPath())).split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    QVERIFY(lines.contains(QStringLiteral("Type=Application")));
    QVERIFY(lines.contains(QStringLiteral("Name=Vethmora")));
    QVERIFY2(lines.contains(execLine), qPrintable(lines.join(" | ")));
    QVERIFY(lines.contains(QStringLiteral("Hidden=false")));

    const RegKey key(Root::LocalMachine, QStringLiteral("\\software\\microsoft\\windows\\currentversion\\run"), false);
    QCOMPARE(key.readString(QStringLiteral("Vethmora")), command);
}

void TestRegistry::autostartOffAndMissing() {
    RegKey run(Root::LocalMachine, AutostartHive::runKeyPath(), false); // the key itself always exists
    QVERIFY(!run.valueExists(QStringLiteral("Vethmora")));              // no entry: nothing to read
    QVERIFY_THROWS_EXCEPTION(Error, run.readString(QStringLiteral("Vethmora")));

    run.writeString(QStringLiteral("Vethmora"), QStringLiteral("\"/usr/bin/Vethmora\""));
    run.writeString(QStringLiteral("Vethmora"), QString());
    const QStringList lines = QString::fromUtf8(readAll(desktopPath())).split('\n');
    QVERIFY(lines.contains(QStringLiteral("Exec=")));
    QVERIFY(lines.contains(QStringLiteral("Hidden=true")));
    QVERIFY(run.valueExists(QStringLiteral("Vethmora")));
    QCOMPARE(run.readString(QStringLiteral("Vethmora")), QString());

    // A hidden entry reads as off whatever its Exec says.
    writeAll(desktopPath(), "[Desktop Entry]\nType=Application\nName=V\nExec=\"/usr/bin/Vethmora\"\nHidden=true\n");
    QCOMPARE(run.readString(QStringLiteral("Vethmora")), QString());

    // Only the one string value can be stored there.
    QVERIFY_THROWS_EXCEPTION(Error, run.writeInteger(QStringLiteral("Vethmora"), 1));
    QVERIFY_THROWS_EXCEPTION(Error, run.writeString(QStringLiteral("Other"), QStringLiteral("x")));
}

void TestRegistry::otherMachineKeys() {
    try {
        RegKey(Root::LocalMachine, QStringLiteral("SOFTWARE\\Tressilo"), false);
        QFAIL("opened a machine key");
    } catch (const Error &e) {
        QCOMPARE(e.code(), int(ErrorFileNotFound));
    }
    try {
        RegKey(Root::LocalMachine, QStringLiteral("SOFTWARE\\Tressilo"), true);
        QFAIL("created a machine key");
    } catch (const Error &e) {
        QCOMPARE(e.code(), int(ErrorAccessDenied));
        QCOMPARE(e.message(), QStringLiteral("Access is denied."));
    }
}

// Started with the writer switch, the test program is the second copy of the two-process test.
int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], kWriterSwitch) == 0)
        return writeValues(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestRegistry test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_registry.moc"
