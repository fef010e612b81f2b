#pragma once
// A typed registry store. On Windows it is the registry itself; elsewhere the current user's keys
// live in one file in the registry export format, and the machine-wide Run value maps to the
// user's autostart entry. Every failure throws Reg::Error with a system-like message.

#include "common/Error.h"
#include "fileio/BoundedRead.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace Reg {

// Windows error codes used in messages; the texts are the system's own on Windows.
enum ErrorCode : int {
    ErrorSuccess = 0,
    ErrorFileNotFound = 2,
    ErrorAccessDenied = 5,
    ErrorInvalidData = 13,
    ErrorSharingViolation = 32,
    ErrorBadKey = 1010,
    ErrorCantOpen = 1011,
    ErrorCantRead = 1012,
    ErrorCantWrite = 1013,
};

// The system's message for an error code (FormatMessage on Windows, the same texts elsewhere).
QString systemMessage(int code);

class Error : public Vethmora::Error {
public:
    explicit Error(int code) : Error(code, systemMessage(code)) {}
    Error(int code, const QString &message) : Vethmora::Error(message), m_code(code) {}
    int code() const { return m_code; }

private:
    int m_code;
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
    // Several values as one change, where the storage can do that; value by value otherwise.
    virtual void writeValues(const QString &path, const QList<QPair<QString, Value>> &values); // throws
};

// The contents of a registry export file. Sections keep the order they were read or created in,
// values keep theirs; names compare without regard to case. Keys and values are indexed by their
// case-folded names, so reading a file and every look-up take time in proportion to their size.
class RegFile {
public:
    // Returns nullopt (and a reason in *error) when the data is not a registry export: no header.
    // A damaged line of an export is skipped with a note in *skipped ("line N: why"); a damaged key
    // line loses the values under it, up to the next key line.
    static std::optional<RegFile> parse(const QByteArray &data, QString *error = nullptr,
                                        QStringList *skipped = nullptr);
    QByteArray serialize() const;

    bool keyExists(const QString &fullPath) const; // also true for the parents of a stored key
    void createKey(const QString &fullPath);
    std::optional<Value> value(const QString &fullPath, const QString &name) const;
    void setValue(const QString &fullPath, const QString &name, const Value &value);
    void removeKey(const QString &fullPath); // with its subkeys
    void removeValue(const QString &fullPath, const QString &name);

private:
    struct Entry {
        QString name;
        Value value;
    };
    struct Key {
        QString path;                             // full path with the root name, normalised
        std::vector<std::optional<Entry>> values; // a removed value leaves a gap until the list is packed
        QHash<QString, qsizetype> index;          // folded name -> position in values
        qsizetype gaps = 0;
    };

    static std::optional<Value> parseHexData(const QString &dataText);
    static void setIn(Key &key, const QString &name, const Value &value);
    static void removeFrom(Key &key, const QString &name);
    const Key *findKey(const QString &normalizedPath) const;
    qsizetype keyIndexFor(const QString &normalizedPath); // creates the key when missing

    std::vector<std::optional<Key>> m_keys; // a removed key leaves a gap until the list is packed
    QHash<QString, qsizetype> m_keyIndex;   // folded path -> position in m_keys
    QHash<QString, int> m_descendants;      // folded path -> number of stored keys below it
    qsizetype m_keyGaps = 0;
};

// HKEY_CURRENT_USER kept in a registry export file. The parsed file is kept and read again only when
// the file on disk changed (size, times, inode), since another copy of the program may write it.
// Every change locks the file (a ".lock" beside it), reads it afresh, and replaces it atomically, so
// two copies never lose each other's writes.
// - A damaged file (lines that cannot be read, no export header, unreadable, larger than
//   kMaxFileSize) reads as what could be read, and is copied aside (".bad") before it is replaced.
// - Anything but a regular file there (a device, a FIFO, a directory) is never read nor replaced:
//   it reads as empty and every write fails with ErrorAccessDenied.
class FileHive : public Hive {
public:
    // The real file holds a few kilobytes; nothing near this size is the program's own.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
    // How long a write waits for another copy's write; then it fails with ErrorSharingViolation.
    static constexpr int kLockTimeoutMs = 5000;
    // A lock older than this, or left by a process that has gone, is taken over.
    static constexpr int kStaleLockMs = 30000;

    explicit FileHive(const QString &filePath, const QString &rootName = QStringLiteral("HKEY_CURRENT_USER"));
    QString filePath() const { return m_filePath; }

    bool keyExists(const QString &path) override;
    void createKey(const QString &path) override;
    std::optional<Value> readValue(const QString &path, const QString &name) override;
    void writeValue(const QString &path, const QString &name, const Value &value) override;
    void writeValues(const QString &path, const QList<QPair<QString, Value>> &values) override;

    // "$XDG_CONFIG_HOME/Tressilo/Vethmora.reg" (~/.config when unset).
    static QString defaultFilePath();

private:
    enum class State { Missing, Good, Damaged, Refused };
    struct Loaded {
        RegFile file;
        State state = State::Missing;
        std::optional<FileIo::FileStamp> stamp; // of the file that was read; none when missing
        bool cacheable = true;
    };
    Loaded load() const;
    const RegFile &current();
    // Runs `change` on the file read afresh under the lock; saves when it returns true.
    void modify(const std::function<bool(RegFile &)> &change);
    void store(const QString &path, const QList<QPair<QString, Value>> &values);
    QString fullPath(const QString &path) const;

    QString m_filePath;
    QString m_rootName;
    std::optional<Loaded> m_cache;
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
    // Several values in one change of the store (one locked rewrite of the settings file).
    void writeValues(const QList<QPair<QString, Value>> &values);

private:
    Value typed(const QString &name, ValueType wanted) const;

    Root m_root;
    QString m_path;
    std::shared_ptr<Hive> m_hive;
};

} // namespace Reg
