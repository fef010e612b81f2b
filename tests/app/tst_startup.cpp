// Start-up order, the connection failure, readiness flags and the quit question.
#include "Startup.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "app/SettingsStore.h"
#include "app/SingleInstance.h"
#include "common/Fixtures.h"
#include "dictionary/DictionaryDatabase.h"
#include "htmlview/HtmlView.h"
#include "notes/NotesDatabase.h"
#include "reader/MainWindow.h"
#include "registry/Registry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// Each slot runs between init and cleanup, which give it a new temporary folder, a new owner
// object and a dialog hook that records every message instead of showing it, so no test ever waits
// on a real dialog.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scriptureFailureShowsMessage_data();
    void scriptureFailureShowsMessage();
    void anotherCopyHoldsTheFiles();
    void otherDatabasesOnlyClearTheirFlag_data();
    void otherDatabasesOnlyClearTheirFlag();
    void readOnlyFilesStayUntouched();
    void closeAsksAndStoresOnYes();
    void exitCommandDoesNotStore();
    void closeQuitsWhenTheSettingsCannotBeWritten();
    void secondStartHandsOver();
    void socketLivesInPrivateFolder();
    void staleSocketIsReplaced();
    void foreignListenerIsIgnored();

private:
    // Replaced in init, so each test starts with an empty folder for its databases and settings;
    // the old folder is removed when its QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Parent handed to createDataModules; cleanup tears the data modules down first and only then
    // resets this owner.
    std::unique_ptr<QObject> m_owner;
    // Every dialog raised by the code under test, as "title|text", in the order raised.
    QStringList m_messages;
    // Button the hook returns for every question; a test sets it before the action that asks.
    QMessageBox::StandardButton m_answer = QMessageBox::No;
};

void TestStartup::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    // Settings are written under config/ in the temporary folder, which is where the tests later
    // check for the settings file or replace it.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
    m_owner = std::make_unique<QObject>();
    m_messages.clear();
    // The hook answers each question with m_answer, so start-up and closing run without a person
    // clicking.
    Dialogs::setHook([this](const QString &title, const QString &text) {
        m_messages << title + "|" + text;
        return m_answer;
    });
    // closeAsksAndStoresOnYes switches to language 1, so each test resets to 0 before its expected
    // texts are compared.
    GlobalInterfaceLang = 0;
}

void TestStartup::cleanup() {
    // Data modules go through Startup first, while their owner still exists; then the owner is
    // released.
    Startup::destroyDataModules();
    m_owner.reset();
    // An empty hook detaches the recorder, so no later dialog is added to this test's list.
    Dialogs::setHook({});
}

// Three ways the scripture file can be unusable: absent, zero bytes, and 20000 bytes of 'x' that
// are not a database.
void TestStartup::scriptureFailureShowsMessage_data() {
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<bool>("createFile");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a database") << QByteArray(20000, 'x') << true;
}

void TestStartup::scriptureFailureShowsMessage() {
    QFETCH(QByteArray, fileContent);
    QFETCH(bool, createFile);
    // Only the client and dictionary databases are made, so in every row the scripture file is the
    // only cause of the failure.
    Fixtures::makeDatabases(m_dir->path(), Fixtures::Client | Fixtures::Dictionary);
    // The "missing" row skips this, leaving NIKAYA.FDB absent.
    if (createFile) {
        QFile f(m_dir->filePath("NIKAYA.FDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileContent);
    }
    QVERIFY(!Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(!Modules::scriptureDatabase()->vIsOKNikaya);
    QCOMPARE(Modules::notesDatabase(), nullptr); // nothing after the failure touches another database
    // Exactly one message: the connection failure is reported once and start-up stops there.
    QCOMPARE(m_messages.size(), 1);
    const QString expected =
        QString::fromUtf8("Kết nối dữ liệu không thành công!\r\rCách 1: Nhấn chuột phải vào biểu tượng Vethmora trên "
                          "Desktop -> Chọn Run as "
                          "Administrator\r\rCách 2: Vào Control Panel -> System Security -> Change User Account "
                          "Control Settings\r-> Chọn "
                          "mức Notyfi thấp hơn trong cửa sổ mới hiện ra (Never Notify)\r-> OK và khởi động lại máy!");
    // The hook joins title and text with "|"; the text uses "\r" line breaks exactly as written.
    QCOMPARE(m_messages.first(), "Vethmora 2.0|" + expected);
    // The options stay unread and nothing is written.
    QVERIFY(!QFile::exists(m_dir->filePath("config/Tressilo/Vethmora.reg")));
}

// An isql-fb process attaches to the scripture file before start-up runs; the test is skipped when
// that program is not on the path.
void TestStartup::anotherCopyHoldsTheFiles() {
    // Another process with an engine of its own (as another user's copy has: its lock folder is elsewhere) keeps
    // the scripture file open.
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        QSKIP("isql-fb (firebird3.0-utils) is not installed");
    Fixtures::makeDatabases(m_dir->path(), Fixtures::All);
    QTemporaryDir otherLocks;
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A FIREBIRD_LOCK folder of its own keeps the child's engine apart from this process's lock
    // files.
    env.insert(QStringLiteral("FIREBIRD_LOCK"), otherLocks.path());
    other.setProcessEnvironment(env);
    other.start(
        isql, {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), m_dir->filePath("NIKAYA.FDB")});
    QVERIFY(other.waitForStarted());
    // Runs on every exit, including an early return from a failed check: closing stdin ends the
    // isql session, and after 5 seconds the process is killed.
    const auto stop = qScopeGuard([&] {
        other.closeWriteChannel();
        if (!other.waitForFinished(5000))
            other.kill();
    });
    // The row is printed only after the database is open, so the wait below proves the file is
    // held before start-up tries it.
    other.write("select 'attached' from rdb$database;\n");
    QByteArray answer;
    // Output is accumulated across polls because the word can arrive in pieces; the wait gives up
    // after 10 seconds.
    QTRY_VERIFY_WITH_TIMEOUT((answer += other.readAllStandardOutput()).contains("attached"), 10000);

    QVERIFY(!Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(Modules::scriptureDatabase()->heldByAnotherCopy);
    QCOMPARE(m_messages.size(), 1);
    const QString message = m_messages.first();
    // The held-file case has its own message: it must contain "đang chạy" and must not carry the
    // Administrator advice of the plain connection failure.
    QVERIFY2(message.contains(QStringLiteral("đang chạy")) && !message.contains(QStringLiteral("Administrator")),
             qPrintable(message));
}

void TestStartup::otherDatabasesOnlyClearTheirFlag_data() {
    QTest::addColumn<int>("present");
    QTest::addColumn<bool>("clientsOk");
    QTest::addColumn<bool>("dictionaryOk");
    // The scripture file is present in every row; each row leaves out some of the other databases
    // and gives the flags then expected.
    QTest::newRow("all") << int(Fixtures::All) << true << true;
    QTest::newRow("no user database") << int(Fixtures::Nikaya | Fixtures::Dictionary) << false << true;
    QTest::newRow("no dictionary") << int(Fixtures::Nikaya | Fixtures::Client) << true << false;
    QTest::newRow("scripture only") << int(Fixtures::Nikaya) << false << false;
}

void TestStartup::otherDatabasesOnlyClearTheirFlag() {
    QFETCH(int, present);
    QFETCH(bool, clientsOk);
    QFETCH(bool, dictionaryOk);
    Fixtures::makeDatabases(m_dir->path(), present);
    // Start-up succeeds whichever other databases are absent; with no message shown, each absence
    // only clears its own flag.
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(Modules::scriptureDatabase()->vIsOKNikaya);
    QCOMPARE(Modules::notesDatabase()->vIsOKClients, clientsOk);
    // vDefFocusSQL is filled exactly when the clients database opened.
    QCOMPARE(Modules::notesDatabase()->vDefFocusSQL.isEmpty(), !clientsOk);
    QCOMPARE(Modules::dictionaryDatabase()->vIsOKDictionary, dictionaryOk);
    // Start-up sets GlobalAppPath with a trailing separator.
    QVERIFY(GlobalAppPath.endsWith(QDir::separator()));
    // A first start reads the defaults, which switch the multi-dictionary flag on.
    QCOMPARE(Modules::scriptureDatabase()->vZoomPercent, 100);
    QVERIFY(GlobalMultiDict);
}

// SHA-256 of the whole file; a file that cannot be opened gives an empty array.
static QByteArray fileHash(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

void TestStartup::readOnlyFilesStayUntouched() {
    // The program never writes the scripture or the dictionary file: both may be read-only databases, even
    // without write permission, and reading them leaves every byte as it was.
    Fixtures::makeDatabases(m_dir->path());
    // Both databases the program only reads.
    QStringList files = {m_dir->filePath("NIKAYA.FDB"), m_dir->filePath("PALIDICT.FDB")};
    QList<QByteArray> before;
    for (const QString &path : files) {
        Fb::ConnectParams params;
        params.path = path;
        params.password = SettingsStore::databasePassword();
        // Each file is marked read-only at the database level through Fb with the stored password,
        // then loses every write permission bit, keeping read for owner, group and others.
        Fb::setReadOnly(params, true);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // Hashed after both changes, so the comparison covers only what start-up and the window
        // do.
        before << fileHash(path);
    }
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(Modules::scriptureDatabase()->vIsOKNikaya);
    QVERIFY(Modules::dictionaryDatabase()->vIsOKDictionary);
    {
        // The window is shown and destroyed inside this block, so anything written while it is
        // open or when it is torn down happens before the hashes are taken again.
        std::unique_ptr<MainWindow> window(Startup::createMainWindow());
        MainWindow &w = *window;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A positive idNic shows a sutta was actually read from the scripture file.
        QVERIFY(w.session().content().idNic > 0);
    }
    // The modules are released before hashing, so any write at teardown would also show up.
    Startup::destroyDataModules();
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(fileHash(files[i]), before[i]);
}

// Reads one value from the current user's options key; any Reg::Error gives an invalid QVariant,
// whose toInt() is 0.
static QVariant storedOption(const QString &name) {
    try {
        return SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), name);
    } catch (const Reg::Error &) {
        return {};
    }
}

// Closing asks first: No keeps the window and the stored mark, Yes closes and stores the current
// sutta and nikaya over it.
void TestStartup::closeAsksAndStoresOnYes() {
    Fixtures::makeDatabases(m_dir->path());
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The start stored the defaults; a mark shows whether closing stores anything over them.
    SettingsStore::WriteLastSutta(9999, 9);

    m_answer = QMessageBox::No;
    // close() returns false when the close is refused, and the window stays visible.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first(), QString::fromUtf8("Thông báo|Đồng ý thoát khỏi Vethmora?"));
    QCOMPARE(storedOption("LastSutta").toInt(), 9999);

    // Language 1 switches the question to its English text, checked in the last message.
    GlobalInterfaceLang = 1;
    m_answer = QMessageBox::Yes;
    QVERIFY(w.close());
    QCOMPARE(m_messages.last(), QString("Information|Are you sure you wish to quit Vethmora?"));
    // The mark 9999 and 9 is replaced by the session's current idNic and idNik.
    QCOMPARE(storedOption("LastSutta").toInt(), w.session().content().idNic);
    QCOMPARE(storedOption("LastNikaya").toInt(), w.session().content().idNik);
}

// The exit action asks the same question, but unlike closing the window it stores nothing: after
// Yes the mark 9999 and 9 is still there.
void TestStartup::exitCommandDoesNotStore() {
    Fixtures::makeDatabases(m_dir->path());
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.show();
    SettingsStore::WriteLastSutta(9999, 9); // a mark over the defaults stored at start
    m_answer = QMessageBox::No;
    // The first trigger is answered No and the window stays; the second is answered Yes and it
    // goes.
    w.acExit->trigger();
    QVERIFY(w.isVisible());
    m_answer = QMessageBox::Yes;
    w.acExit->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(storedOption("LastSutta").toInt(), 9999);
    QCOMPARE(storedOption("LastNikaya").toInt(), 9);
}

void TestStartup::closeQuitsWhenTheSettingsCannotBeWritten() {
#ifdef Q_OS_UNIX
    Fixtures::makeDatabases(m_dir->path());
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    std::unique_ptr<MainWindow> window(Startup::createMainWindow());
    MainWindow &w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Something that is not a settings file now stands where the settings were: every write fails.
    const QString settings = m_dir->filePath("config/Tressilo/Vethmora.reg");
    QVERIFY(QFile::remove(settings));
    // A named pipe with mode 0600 now stands in place of the removed settings file.
    QVERIFY(::mkfifo(QFile::encodeName(settings).constData(), 0600) == 0);

    m_answer = QMessageBox::Yes;
    QVERIFY(w.close()); // no exception out of the event handler, and the window goes
    QVERIFY(!w.isVisible());
    QCOMPARE(m_messages.size(), 2); // the question, then why the place was not kept
#else
    QSKIP("needs a FIFO");
#endif
}

// The key is the temporary folder's path, so the name cannot meet a copy of the program running
// for real.
void TestStartup::secondStartHandsOver() {
    const QString key = m_dir->path(); // a name of its own, apart from any real copy
    SingleInstance running(key);
    QVERIFY(!running.notifyRunning()); // nobody there yet
    QVERIFY(running.listen());
    // The spy records activationRequested on the listening instance.
    QSignalSpy activated(&running, &SingleInstance::activationRequested);

    SingleInstance second(key);
    // A second instance with the same key finds the listener, and the first one's signal must
    // arrive within 5 seconds.
    QVERIFY(second.notifyRunning());
    QVERIFY(activated.wait(5000));

    // A different key gives a different server name, where nobody listens.
    SingleInstance other(key + "-elsewhere");
    QVERIFY(!other.notifyRunning());
}

void TestStartup::socketLivesInPrivateFolder() {
#ifdef Q_OS_UNIX
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    auto restore = qScopeGuard([&] { qputenv("XDG_RUNTIME_DIR", saved); });

    // The session's own folder when it is private.
    const QString runtime = m_dir->filePath("run");
    QVERIFY(QDir().mkpath(runtime));
    // Only the owner has read, write and execute, so runtimeFolder takes this folder as it is.
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    QCOMPARE(SingleInstance::runtimeFolder(), runtime);
    QVERIFY(SingleInstance(m_dir->path()).serverName().startsWith(runtime + "/vethmora-"));

    // A folder others may enter (or none) is not used: our own private folder stands in.
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::Permissions(0x7777)));
    // The open folder and then an empty value: in both cases a fallback folder is used.
    for (const QByteArray &value : {runtime.toUtf8(), QByteArray()}) {
        qputenv("XDG_RUNTIME_DIR", value);
        const QString folder = SingleInstance::runtimeFolder();
        QVERIFY(!folder.isEmpty());
        QVERIFY(folder != runtime);
        // The fallback belongs to the effective user and has no group or other bits.
        QCOMPARE(QFileInfo(folder).ownerId(), uint(::geteuid()));
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther |
                                                    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup),
                 QFileDevice::Permissions());
    }
#else
    QSKIP("named pipes on this system");
#endif
}

#ifdef Q_OS_UNIX
// A socket file with nobody listening on it, as a killed copy leaves behind.
static bool makeStaleSocket(const QString &path) {
    // Binds a Unix socket to the path and closes it without listening, so the socket file remains
    // with nobody accepting.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    // qstrncpy truncates to sun_path's size and always terminates the string.
    qstrncpy(addr.sun_path, QFile::encodeName(path).constData(), sizeof addr.sun_path);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(fd);
    // True only when bind succeeded and the file is actually there.
    return ok && QFileInfo::exists(path);
}
#endif

void TestStartup::staleSocketIsReplaced() {
#ifdef Q_OS_UNIX
    const QString folder = m_dir->filePath("private");
    QVERIFY(QDir().mkpath(folder));
    // The folder argument puts the server name in this folder.
    SingleInstance first(m_dir->path(), folder);
    QVERIFY(makeStaleSocket(first.serverName()));
    // The stale file at the server name does not count as a running copy.
    QVERIFY(!first.notifyRunning());
    // listen succeeds even though the stale file already sits at that name.
    QVERIFY(first.listen());
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    SingleInstance second(m_dir->path(), folder);
    // The new listener works: a second start reaches it and raises activationRequested.
    QVERIFY(second.notifyRunning());
    QVERIFY(activated.wait(5000));
#else
    QSKIP("named pipes on this system");
#endif
}

// Runs only as root, because the child must switch to another user id before it listens.
void TestStartup::foreignListenerIsIgnored() {
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("needs root to listen as another user");
    // A shared folder where another user listens on the name a copy of ours would use.
    QTemporaryDir shared;
    const QString folder = shared.path();
    // Every permission bit set, so the other user can create its socket here.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    SingleInstance ours(m_dir->path(), folder);
    const QByteArray path = QFile::encodeName(ours.serverName());

    // The child writes one byte once it listens; reading it makes sure notifyRunning runs only
    // while that listener exists.
    int ready[2];
    QVERIFY(::pipe(ready) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // On failure the child exits with 1 (changing ids) or 2 (binding or listening), never
        // running the test's code.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof addr.sun_path);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        ::chmod(path.constData(), 0777);
        [[maybe_unused]] auto n = ::write(ready[1], "x", 1);
        // Accepts and drops each connection; the child never leaves this loop and ends only by the
        // guard's SIGKILL.
        for (;;) {
            const int c = ::accept(fd, nullptr, nullptr);
            if (c >= 0)
                ::close(c);
        }
    }
    ::close(ready[1]);
    // Kills the child and reaps it, however the test ends.
    auto reap = qScopeGuard([&] {
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    char c = 0;
    // If the child exited early, its end of the pipe closes and read returns 0, failing this
    // check.
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    QVERIFY(!ours.notifyRunning()); // the program starts instead of ending quietly
#else
    QSKIP("named pipes on this system");
#endif
}

// The HtmlView scheme is registered before the QApplication is built, in the same order as in the
// other test programs.
int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
