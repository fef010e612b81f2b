#pragma once
// A typed registry store. On Windows it is the registry itself; elsewhere the current user's keys
// live in one file in the registry export format, and the machine-wide Run value maps to the
// user's autostart entry. Every failure throws Reg::Error with a system-like message.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace Reg {

// Windows error codes used in messages; the texts are the system's own on Windows.
enum ErrorCode : int {
    ErrorSuccess = 0,
    ErrorFileNotFound = 2,
    ErrorAccessDenied = 5,
    ErrorInvalidData = 13,
    ErrorBadKey = 1010,
    ErrorCantOpen = 1011,
    ErrorCantRead = 1012,
    ErrorCantWrite = 1013,
};

// The system's message for an error code (FormatMessage on Windows, the same texts elsewhere).
QString systemMessage(int code);

class Error : public std::runtime_error {
public:
    explicit Error(int code) : Error(code, systemMessage(code)) {}
    Error(int code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message) {}
    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

enum class Root { CurrentUser, LocalMachine };

// "HKEY_CURRENT_USER" / "HKEY_LOCAL_MACHINE".
QString rootName(Root root);

// Unknown stands for every type this store does not model (and, as a requested type, for
// "whatever is stored already").
enum class ValueType { Unknown, String, ExpandString, DWord, Binary };

struct Value {
    ValueType type = ValueType::Unknown;
    QString text;        // String, ExpandString
    quint32 number = 0;  // DWord
    QByteArray bytes;    // Binary; the raw data of an Unknown type
    quint32 rawType = 0; // the registry's own type number (REG_SZ = 1, ...)

    static Value string(const QString &text);
    static Value expandString(const QString &text);
    static Value dword(quint32 number);
    static Value binary(const QByteArray &bytes);
    static Value raw(quint32 rawType, const QByteArray &bytes); // any type number, kept as bytes

    bool operator==(const Value &other) const;
};

// Key paths are backslash-separated and compared without regard to case; leading, trailing and
// doubled separators are ignored, so "\Software\X\" and "Software\X" name the same key.
QString normalizeKeyPath(const QString &path);

// The storage behind one root. Paths given to a hive are normalised and relative to its root.
class Hive {
public:
    virtual ~Hive() = default;
    virtual bool keyExists(const QString &path) = 0;
    virtual void createKey(const QString &path) = 0;                                           // throws
    virtual std::optional<Value> readValue(const QString &path, const QString &name) = 0;      // throws
    virtual void writeValue(const QString &path, const QString &name, const Value &value) = 0; // throws
};

// The contents of a registry export file. Sections keep the order they were read or created in,
// values keep theirs; names compare without regard to case.
class RegFile {
public:
    struct Key {
        QString path; // full path with the root name, normalised
        QList<QPair<QString, Value>> values;
    };

    // Returns nullopt (and a reason in *error) when the data is not a registry export.
    static std::optional<RegFile> parse(const QByteArray &data, QString *error = nullptr);
    QByteArray serialize() const;

    bool keyExists(const QString &fullPath) const; // also true for the parents of a stored key
    void createKey(const QString &fullPath);
    std::optional<Value> value(const QString &fullPath, const QString &name) const;
    void setValue(const QString &fullPath, const QString &name, const Value &value);
    void removeKey(const QString &fullPath); // with its subkeys
    void removeValue(const QString &fullPath, const QString &name);
    const QList<Key> &keys() const { return m_keys; }

private:
    Key *findKey(const QString &fullPath);
    const Key *findKey(const QString &fullPath) const;
    QList<Key> m_keys;
};

// HKEY_CURRENT_USER kept in a registry export file. The file is read for every operation and
// rewritten atomically for every change; a file that cannot be parsed reads as empty and is
// copied aside (".bad") before it is first replaced.
class FileHive : public Hive {
public:
    explicit FileHive(const QString &filePath, const QString &rootName = QStringLiteral("HKEY_CURRENT_USER"));
    QString filePath() const { return m_filePath; }

    bool keyExists(const QString &path) override;
    void createKey(const QString &path) override;
    std::optional<Value> readValue(const QString &path, const QString &name) override;
    void writeValue(const QString &path, const QString &name, const Value &value) override;

    // "$XDG_CONFIG_HOME/Tressilo/Vethmora.reg" (~/.config when unset).
    static QString defaultFilePath();

private:
    struct Loaded {
        RegFile file;
        bool corrupt = false;
    };
    Loaded load() const;
    void save(const Loaded &loaded);
    QString fullPath(const QString &path) const;

    QString m_filePath;
    QString m_rootName;
};

// HKEY_LOCAL_MACHINE away from Windows: only the Run key exists, and only its "Vethmora" string
// value is stored, as a desktop autostart entry. Every other key is missing, and creating one is
// refused as access denied.
class AutostartHive : public Hive {
public:
    explicit AutostartHive(const QString &desktopFilePath);
    QString desktopFilePath() const { return m_desktopFilePath; }

    bool keyExists(const QString &path) override;
    void createKey(const QString &path) override;
    std::optional<Value> readValue(const QString &path, const QString &name) override;
    void writeValue(const QString &path, const QString &name, const Value &value) override;

    // "$XDG_CONFIG_HOME/autostart/Vethmora.desktop" (~/.config when unset).
    static QString defaultDesktopFilePath();
    static QString runKeyPath(); // "SOFTWARE\Microsoft\Windows\CurrentVersion\Run"

    // A command line in Windows form ("quoted path" args) to a desktop-entry Exec value and back.
    static QString commandToExec(const QString &command);
    static QString execToCommand(const QString &exec);

private:
    bool isRunKey(const QString &path) const;
    QString m_desktopFilePath;
};

// The hive that serves a root: the platform's own unless one was installed. Installing nullptr
// brings the platform's own back. Tests install hives over temporary files.
std::shared_ptr<Hive> hive(Root root);
void installHive(Root root, std::shared_ptr<Hive> hive);

// An open key. Opening without creation fails (ErrorFileNotFound) when the key is missing.
class RegKey {
public:
    RegKey(Root root, const QString &path, bool canCreate);

    Root root() const { return m_root; }
    QString path() const { return m_path; }

    bool valueExists(const QString &name) const;
    // Unknown when the value is missing or of a type this store does not model.
    ValueType valueType(const QString &name) const;
    std::optional<Value> value(const QString &name) const;

    // Each read throws when the value is missing or of another type. readString accepts both
    // string types, as the registry's own readers do.
    QString readString(const QString &name) const;
    qint32 readInteger(const QString &name) const;
    quint32 readDWord(const QString &name) const;
    bool readBool(const QString &name) const; // non-zero is true
    QByteArray readBinary(const QString &name) const;

    void writeString(const QString &name, const QString &text);
    void writeExpandString(const QString &name, const QString &text);
    void writeInteger(const QString &name, qint32 number);
    void writeDWord(const QString &name, quint32 number);
    void writeBool(const QString &name, bool flag); // 1 or 0
    void writeBinary(const QString &name, const QByteArray &bytes);
    void writeValue(const QString &name, const Value &value);

private:
    Value typed(const QString &name, ValueType wanted) const;

    Root m_root;
    QString m_path;
    std::shared_ptr<Hive> m_hive;
};

} // namespace Reg
