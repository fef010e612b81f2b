/*
 * Opens the scripture database on construction and loads the stored options into this object's
 * fields and the Global values, leaving flags that start-up reads to decide whether to go on. The
 * base folder is settled first, then the connection is opened, then the options are read. A
 * failure to open clears vIsOKNikaya, records whether another process holds the file, and skips
 * the options. Colour and style calls pass straight to SettingsStore, with colours resolved
 * against the palette captured at construction.
 */
#include "ScriptureDatabase.h"

#include "AppContext.h"
#include "DbConnection.h"
#include "Logging.h"
#include "scripture/Scripture.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

ScriptureDatabase::ScriptureDatabase(QObject *parent, const QString &appPath)
    : QObject(parent), systemPalette(QGuiApplication::palette()) {
    setObjectName(QStringLiteral("frmNikayaDM"));
    DataModuleCreate(appPath.isEmpty() ? executableFolder() : appPath);
}

QString ScriptureDatabase::executableFolder() {
    return QCoreApplication::applicationDirPath();
}

// Can run again: an active transaction is rolled back and the connection detached before
// reopening, so each call starts from no connection.
void ScriptureDatabase::DataModuleCreate(const QString &appPath) {
    vIsOKNikaya = true;
    heldByAnotherCopy = false;
    if (trNikaya.isActive())
        trNikaya.rollback();
    dbNikaya.detach();
    // GlobalAppPath ends in one native separator, so a file name can be appended directly; on
    // Windows, C:/App becomes C:\App\.
    GlobalAppPath = QDir::toNativeSeparators(QDir(appPath).absolutePath());
    if (!GlobalAppPath.endsWith(QDir::separator()))
        GlobalAppPath += QDir::separator();
    try {
        DbConnection::open(dbNikaya, trNikaya, Scripture::kScriptureFile);
        // Runs only after the open succeeded, since an Fb::Error from the open jumps to the
        // handler.
        ReadSystemOptions();
    } catch (const Fb::Error &e) {
        qCWarning(lcCore) << Scripture::kScriptureFile << "could not be opened:" << e.message();
        // Start-up shows connectionMessage() and ends the program on the cleared flag before its event loop.
        vIsOKNikaya = false;
        heldByAnotherCopy = e.heldByAnotherProcess();
    }
}

void ScriptureDatabase::ReadSystemOptions() {
    // The Global values are copied into a plain GlobalOptions for SettingsStore, then copied back.
    // After a reset they come back as defaults, and the multi-dictionary flag is turned on as
    // well.
    SettingsStore::GlobalOptions globals;
    globals.interfaceLang = GlobalInterfaceLang;
    globals.fontName = GlobalFontName;
    globals.lastWord = GlobalLastWord;
    globals.dictType = GlobalDictType;
    const bool defaultsApplied =
        SettingsStore::ReadSystemOptions(*this, globals, QCoreApplication::applicationFilePath());
    GlobalInterfaceLang = globals.interfaceLang;
    GlobalFontName = globals.fontName;
    GlobalLastWord = globals.lastWord;
    GlobalDictType = globals.dictType;
    if (defaultsApplied)
        GlobalMultiDict = true;
}

void ScriptureDatabase::ReadActiveStyle() {
    const SettingsStore::ActiveStyle s = SettingsStore::ReadActiveStyle();
    GlobalActiveStyle = s.style;
    GlobalActiveName = s.name;
}

void ScriptureDatabase::WirteActiveStyle() {
    SettingsStore::WirteActiveStyle(GlobalActiveStyle, GlobalActiveName);
}

QString ScriptureDatabase::ColorToHTMLColor(quint32 colour) const {
    // System colours are the desktop's, whatever skin the windows wear.
    return SettingsStore::ColorToHTMLColor(colour, systemPalette);
}

QString ScriptureDatabase::heldByAnotherCopyMessage(int interfaceLang) {
    // Administrator advice would only mislead here: the files are fine, another copy has them open.
    return interfaceLang == 1
               ? QStringLiteral("Another running copy of Vethmora holds the program's data files (%1), perhaps one "
                                "started by another user of this computer. Close that copy, then start Vethmora again.")
                     .arg(QDir::toNativeSeparators(GlobalAppPath))
               : QStringLiteral(
                     "Một bản Vethmora khác đang chạy và đang giữ các tập tin dữ liệu của chương trình (%1), "
                     "có thể do một người dùng khác trên máy này mở. Hãy đóng bản đó rồi mở lại Vethmora.")
                     .arg(QDir::toNativeSeparators(GlobalAppPath));
}

QString ScriptureDatabase::connectionMessage(int interfaceLang) {
    const QChar cr(13);
    const QStringList vie = {
        QStringLiteral("Kết nối dữ liệu không thành công!"),
        QString(),
        QStringLiteral("Cách 1: Nhấn chuột phải vào biểu tượng Vethmora trên Desktop -> Chọn Run as Administrator"),
        QString(),
        QStringLiteral("Cách 2: Vào Control Panel -> System Security -> Change User Account Control Settings"),
        QStringLiteral("-> Chọn mức Notyfi thấp hơn trong cửa sổ mới hiện ra (Never Notify)"),
        QStringLiteral("-> OK và khởi động lại máy!"),
    };
    const QStringList eng = {
        QStringLiteral("Can not connect to database!"),
        QString(),
        QStringLiteral("Opt 1: Click right mouse Vethmora symbol on Desktop -> Select Run as Administator"),
        QString(),
        QStringLiteral("Opt 2: (Control Panel -> System Security -> Change User Account Control Settings"),
        QStringLiteral("-> Set lower notify (Never Notify)"),
        QStringLiteral("-> OK and Restart operating system!)"),
    };
    // The empty strings make blank lines between the options; interface language 1 selects the
    // second list, any other value the first.
    return (interfaceLang == 1 ? eng : vie).join(cr);
}
