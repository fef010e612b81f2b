#include "RegistryPrivate.h"

#include <QDir>

#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace Reg {

namespace Internal {

QString configHome() {
    // Relative values are invalid by the XDG rules and are ignored.
    const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!env.isEmpty() && QDir::isAbsolutePath(env))
        return QDir::cleanPath(env);
    return QDir::homePath() + QStringLiteral("/.config");
}

QByteArray toUtf16Le(const QString &text, bool terminate) {
    QByteArray bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    if (terminate)
        bytes.append(2, '\0');
    return bytes;
}

namespace {

// Registry strings end at their first terminating zero.
QString fromUtf16Le(const QByteArray &bytes) {
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(uchar(bytes[i]) | (uchar(bytes[i + 1]) << 8));
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

Value valueFromRaw(quint32 rawType, const QByteArray &bytes) {
    switch (rawType) {
    case kRegSz:
        return Value::string(fromUtf16Le(bytes));
    case kRegExpandSz:
        return Value::expandString(fromUtf16Le(bytes));
    case kRegBinary:
        return Value::binary(bytes);
    case kRegDword:
        if (bytes.size() == 4)
            return Value::dword(quint32(uchar(bytes[0])) | quint32(uchar(bytes[1])) << 8 |
                                quint32(uchar(bytes[2])) << 16 | quint32(uchar(bytes[3])) << 24);
        break;
    default:
        break;
    }
    return Value::raw(rawType, bytes);
}

bool hasControlChars(const QString &text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

} // namespace Internal

using namespace Internal;

QString systemMessage(int code) {
#ifdef Q_OS_WIN
    wchar_t *buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, DWORD(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    if (length && buffer) {
        const QString text = QString::fromWCharArray(buffer, int(length)).trimmed();
        LocalFree(buffer);
        return text;
    }
#endif
    switch (code) {
    case ErrorSuccess:
        return QStringLiteral("The operation completed successfully.");
    case ErrorFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case ErrorAccessDenied:
        return QStringLiteral("Access is denied.");
    case ErrorInvalidData:
        return QStringLiteral("The data is invalid.");
    case ErrorSharingViolation:
        return QStringLiteral("The process cannot access the file because it is being used by another process.");
    case ErrorBadKey:
        return QStringLiteral("The configuration registry key is invalid.");
    case ErrorCantOpen:
        return QStringLiteral("The configuration registry key could not be opened.");
    case ErrorCantRead:
        return QStringLiteral("The configuration registry key could not be read.");
    case ErrorCantWrite:
        return QStringLiteral("The configuration registry key could not be written.");
    default:
        return QStringLiteral("System error %1.").arg(code);
    }
}

QString rootName(Root root) {
    return root == Root::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER") : QStringLiteral("HKEY_LOCAL_MACHINE");
}

Value Value::string(const QString &text) {
    Value v;
    v.type = ValueType::String;
    v.rawType = kRegSz;
    v.text = text;
    return v;
}

Value Value::expandString(const QString &text) {
    Value v;
    v.type = ValueType::ExpandString;
    v.rawType = kRegExpandSz;
    v.text = text;
    return v;
}

Value Value::dword(quint32 number) {
    Value v;
    v.type = ValueType::DWord;
    v.rawType = kRegDword;
    v.number = number;
    return v;
}

Value Value::binary(const QByteArray &bytes) {
    Value v;
    v.type = ValueType::Binary;
    v.rawType = kRegBinary;
    v.bytes = bytes;
    return v;
}

Value Value::raw(quint32 rawType, const QByteArray &bytes) {
    Value v;
    v.type = ValueType::Unknown;
    v.rawType = rawType;
    v.bytes = bytes;
    return v;
}

bool Value::operator==(const Value &other) const {
    if (type != other.type)
        return false;
    switch (type) {
    case ValueType::String:
    case ValueType::ExpandString:
        return text == other.text;
    case ValueType::DWord:
        return number == other.number;
    case ValueType::Binary:
        return bytes == other.bytes;
    case ValueType::Unknown:
        break;
    }
    return rawType == other.rawType && bytes == other.bytes;
}

QString normalizeKeyPath(const QString &path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

void Hive::writeValues(const QString &path, const QList<QPair<QString, Value>> &values) {
    for (const auto &[name, value] : values)
        writeValue(path, name, value);
}
// ---- the Windows registry ----

#ifdef Q_OS_WIN
namespace {

class WinHive : public Hive {
public:
    explicit WinHive(HKEY root) : m_root(root) {}

    bool keyExists(const QString &path) override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(m_root, wide(path), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }

    void createKey(const QString &path) override {
        HKEY key = nullptr;
        const LONG rc =
            RegCreateKeyExW(m_root, wide(path), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
        if (rc != ERROR_SUCCESS)
            throw Error(int(rc));
        RegCloseKey(key);
    }

    std::optional<Value> readValue(const QString &path, const QString &name) override {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyExW(m_root, wide(path), 0, KEY_READ, &key);
        if (rc != ERROR_SUCCESS)
            throw Error(int(rc));
        DWORD type = 0, size = 0;
        rc = RegQueryValueExW(key, wide(name), nullptr, &type, nullptr, &size);
        if (rc == ERROR_FILE_NOT_FOUND) {
            RegCloseKey(key);
            return std::nullopt;
        }
        QByteArray data(qsizetype(size), '\0');
        if (rc == ERROR_SUCCESS)
            rc = RegQueryValueExW(key, wide(name), nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &size);
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            throw Error(int(rc));
        data.truncate(qsizetype(size));
        return valueFromRaw(type, data);
    }

    void writeValue(const QString &path, const QString &name, const Value &value) override {
        HKEY key = nullptr;
        LONG rc = RegOpenKeyExW(m_root, wide(path), 0, KEY_SET_VALUE, &key);
        if (rc != ERROR_SUCCESS)
            throw Error(int(rc));
        QByteArray data;
        DWORD type = value.rawType;
        switch (value.type) {
        case ValueType::String:
        case ValueType::ExpandString:
            data = toUtf16Le(value.text, true);
            break;
        case ValueType::DWord:
            data.resize(4);
            for (int i = 0; i < 4; ++i)
                data[i] = char((value.number >> (8 * i)) & 0xFF);
            break;
        case ValueType::Binary:
        case ValueType::Unknown:
            data = value.bytes;
            break;
        }
        rc = RegSetValueExW(key, wide(name), 0, type, reinterpret_cast<const BYTE *>(data.constData()),
                            DWORD(data.size()));
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS)
            throw Error(int(rc));
    }

private:
    static const wchar_t *wide(const QString &text) { return reinterpret_cast<const wchar_t *>(text.utf16()); }
    HKEY m_root;
};

} // namespace
#endif

// ---- hives and keys ----

namespace {
std::array<std::shared_ptr<Hive>, 2> &installedHives() {
    static std::array<std::shared_ptr<Hive>, 2> hives;
    return hives;
}
} // namespace

std::shared_ptr<Hive> hive(Root root) {
    if (auto installed = installedHives()[root == Root::CurrentUser ? 0 : 1])
        return installed;
#ifdef Q_OS_WIN
    return std::make_shared<WinHive>(root == Root::CurrentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE);
#else
    // The locations follow XDG_CONFIG_HOME as it is now. One hive serves each settings file, so
    // every key opened on it shares the parsed file.
    if (root == Root::CurrentUser) {
        static std::shared_ptr<FileHive> shared;
        const QString path = FileHive::defaultFilePath();
        if (!shared || shared->filePath() != path)
            shared = std::make_shared<FileHive>(path);
        return shared;
    }
    return std::make_shared<AutostartHive>(AutostartHive::defaultDesktopFilePath());
#endif
}

void installHive(Root root, std::shared_ptr<Hive> hive) {
    installedHives()[root == Root::CurrentUser ? 0 : 1] = std::move(hive);
}

RegKey::RegKey(Root root, const QString &path, bool canCreate)
    : m_root(root), m_path(normalizeKeyPath(path)), m_hive(hive(root)) {
    if (canCreate)
        m_hive->createKey(m_path);
    else if (!m_hive->keyExists(m_path))
        throw Error(ErrorFileNotFound);
}

std::optional<Value> RegKey::value(const QString &name) const {
    return m_hive->readValue(m_path, name);
}

bool RegKey::valueExists(const QString &name) const {
    return value(name).has_value();
}

ValueType RegKey::valueType(const QString &name) const {
    const auto v = value(name);
    return v ? v->type : ValueType::Unknown;
}

Value RegKey::typed(const QString &name, ValueType wanted) const {
    const auto v = value(name);
    if (!v)
        throw Error(ErrorFileNotFound,
                    QStringLiteral("Value '%1' does not exist. %2").arg(name, systemMessage(ErrorFileNotFound)));
    const bool stringWanted = wanted == ValueType::String || wanted == ValueType::ExpandString;
    const bool stringFound = v->type == ValueType::String || v->type == ValueType::ExpandString;
    if (v->type != wanted && !(stringWanted && stringFound))
        throw Error(ErrorInvalidData, QStringLiteral("Invalid data type for '%1'.").arg(name));
    return *v;
}

QString RegKey::readString(const QString &name) const {
    return typed(name, ValueType::String).text;
}

qint32 RegKey::readInteger(const QString &name) const {
    return qint32(typed(name, ValueType::DWord).number);
}

quint32 RegKey::readDWord(const QString &name) const {
    return typed(name, ValueType::DWord).number;
}

bool RegKey::readBool(const QString &name) const {
    return typed(name, ValueType::DWord).number != 0;
}

QByteArray RegKey::readBinary(const QString &name) const {
    return typed(name, ValueType::Binary).bytes;
}

void RegKey::writeString(const QString &name, const QString &text) {
    writeValue(name, Value::string(text));
}

void RegKey::writeExpandString(const QString &name, const QString &text) {
    writeValue(name, Value::expandString(text));
}

void RegKey::writeInteger(const QString &name, qint32 number) {
    writeValue(name, Value::dword(quint32(number)));
}

void RegKey::writeDWord(const QString &name, quint32 number) {
    writeValue(name, Value::dword(number));
}

void RegKey::writeBool(const QString &name, bool flag) {
    writeValue(name, Value::dword(flag ? 1 : 0));
}

void RegKey::writeBinary(const QString &name, const QByteArray &bytes) {
    writeValue(name, Value::binary(bytes));
}

void RegKey::writeValue(const QString &name, const Value &value) {
    m_hive->writeValue(m_path, name, value);
}

void RegKey::writeValues(const QList<QPair<QString, Value>> &values) {
    m_hive->writeValues(m_path, values);
}

} // namespace Reg
