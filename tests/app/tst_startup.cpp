// Start-up order, the connection failure, readiness flags and the quit question.
#include "app/Dialogs.h"
#include "app/GlobalUnit.h"
#include "app/Modules.h"
#include "app/SingleInstance.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "app/dmNikaya.h"
#include "common/Fixtures.h"
#include "dictionary/DictionaryDM.h"
#include "htmlview/HtmlView.h"
#include "notes/dmClients.h"
#include "reader/Main.h"
#include "registry/Registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scriptureFailureShowsMessage_data();
    void scriptureFailureShowsMessage();
    void otherDatabasesOnlyClearTheirFlag_data();
    void otherDatabasesOnlyClearTheirFlag();
    void closeAsksAndStoresOnYes();
    void exitCommandDoesNotStore();
    void secondStartHandsOver();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QObject> m_owner;
    QStringList m_messages;
    QMessageBox::StandardButton m_answer = QMessageBox::No;
};

void TestStartup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", m_dir->filePath("config").toUtf8());
    m_owner = std::make_unique<QObject>();
    m_messages.clear();
    Dialogs::setHook([this](const QString &title, const QString &text) {
        m_messages << title + "|" + text;
        return m_answer;
    });
    GlobalInterfaceLang = 0;
}

void TestStartup::cleanup()
{
    Startup::destroyDataModules();
    m_owner.reset();
    Dialogs::setHook({});
}

void TestStartup::scriptureFailureShowsMessage_data()
{
    QTest::addColumn<QByteArray>("fileContent");
    QTest::addColumn<bool>("createFile");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("not a database") << QByteArray(20000, 'x') << true;
}

void TestStartup::scriptureFailureShowsMessage()
{
    QFETCH(QByteArray, fileContent);
    QFETCH(bool, createFile);
    Fixtures::makeDatabases(m_dir->path(), Fixtures::Client | Fixtures::Dictionary);
    if (createFile) {
        QFile f(m_dir->filePath("NIKAYA.FDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fileContent);
    }
    QVERIFY(!Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(!Modules::nikayaDM()->vIsOKNikaya);
    QCOMPARE(Modules::clientsDM(), nullptr);  // nothing after the failure touches another database
    QCOMPARE(m_messages.size(), 1);
    const QString expected = QString::fromUtf8(
        "Kết nối dữ liệu không thành công!\r\rCách 1: Nhấn chuột phải vào biểu tượng Vethmora trên Desktop -> Chọn Run as "
        "Administrator\r\rCách 2: Vào Control Panel -> System Security -> Change User Account Control Settings\r-> Chọn "
        "mức Notyfi thấp hơn trong cửa sổ mới hiện ra (Never Notify)\r-> OK và khởi động lại máy!");
    QCOMPARE(m_messages.first(), "Vethmora 2.0|" + expected);
    // The options stay unread and nothing is written.
    QVERIFY(!QFile::exists(m_dir->filePath("config/Tressilo/Vethmora.reg")));
}

void TestStartup::otherDatabasesOnlyClearTheirFlag_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<bool>("clientsOk");
    QTest::addColumn<bool>("dictionaryOk");
    QTest::newRow("all") << int(Fixtures::All) << true << true;
    QTest::newRow("no user database") << int(Fixtures::Nikaya | Fixtures::Dictionary) << false << true;
    QTest::newRow("no dictionary") << int(Fixtures::Nikaya | Fixtures::Client) << true << false;
    QTest::newRow("scripture only") << int(Fixtures::Nikaya) << false << false;
}

void TestStartup::otherDatabasesOnlyClearTheirFlag()
{
    QFETCH(int, present);
    QFETCH(bool, clientsOk);
    QFETCH(bool, dictionaryOk);
    Fixtures::makeDatabases(m_dir->path(), present);
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    QVERIFY(m_messages.isEmpty());
    QVERIFY(Modules::nikayaDM()->vIsOKNikaya);
    QCOMPARE(Modules::clientsDM()->vIsOKClients, clientsOk);
    QCOMPARE(Modules::clientsDM()->vDefFocusSQL.isEmpty(), !clientsOk);
    QCOMPARE(Modules::dictionaryDM()->vIsOKDictionary, dictionaryOk);
    QVERIFY(GlobalAppPath.endsWith(QDir::separator()));
    // A first start reads the defaults, which switch the multi-dictionary flag on.
    QCOMPARE(Modules::nikayaDM()->vZoomPercent, 100);
    QVERIFY(GlobalMultiDict);
}

static QVariant storedOption(const QString &name)
{
    try {
        return SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), name);
    } catch (const Reg::Error &) {
        return {};
    }
}

void TestStartup::closeAsksAndStoresOnYes()
{
    Fixtures::makeDatabases(m_dir->path());
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    TfrmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The start stored the defaults; a mark shows whether closing stores anything over them.
    SettingsStore::WriteLastSutta(9999, 9);

    m_answer = QMessageBox::No;
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first(), QString::fromUtf8("Thông báo|Đồng ý thoát khỏi Vethmora?"));
    QCOMPARE(storedOption("LastSutta").toInt(), 9999);

    GlobalInterfaceLang = 1;
    m_answer = QMessageBox::Yes;
    QVERIFY(w.close());
    QCOMPARE(m_messages.last(), QString("Information|Are you sure you wish to quit Vethmora?"));
    QCOMPARE(storedOption("LastSutta").toInt(), w.shownSutta());
    QCOMPARE(storedOption("LastNikaya").toInt(), w.shownNikaya());
}

void TestStartup::exitCommandDoesNotStore()
{
    Fixtures::makeDatabases(m_dir->path());
    QVERIFY(Startup::createDataModules(m_owner.get(), m_dir->path()));
    TfrmMain w;
    w.show();
    SettingsStore::WriteLastSutta(9999, 9); // a mark over the defaults stored at start
    m_answer = QMessageBox::No;
    w.acExit->trigger();
    QVERIFY(w.isVisible());
    m_answer = QMessageBox::Yes;
    w.acExit->trigger();
    QVERIFY(!w.isVisible());
    QCOMPARE(storedOption("LastSutta").toInt(), 9999);
    QCOMPARE(storedOption("LastNikaya").toInt(), 9);
}

void TestStartup::secondStartHandsOver()
{
    const QString key = m_dir->path();  // a name of its own, apart from any real copy
    SingleInstance running(key);
    QVERIFY(!running.notifyRunning());  // nobody there yet
    QVERIFY(running.listen());
    QSignalSpy activated(&running, &SingleInstance::activationRequested);

    SingleInstance second(key);
    QVERIFY(second.notifyRunning());
    QVERIFY(activated.wait(5000));

    SingleInstance other(key + "-elsewhere");
    QVERIFY(!other.notifyRunning());
}

int main(int argc, char *argv[])
{
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestStartup t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_startup.moc"
