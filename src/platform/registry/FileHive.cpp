// The current user's keys in one registry export file, read again when another copy changed it and replaced as a
// whole under a lock.
#include "RegistryPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcRegistry, "vethmora.registry")

namespace Reg {

using namespace Internal;

namespace {

void checkName(const QString &name) {
    if (hasControlChars(name))
        throw Error(ErrorInvalidData);
}

} // namespace

FileHive::FileHive(const QString &filePath, const QString &rootName) : m_filePath(filePath), m_rootName(rootName) {}

QString FileHive::defaultFilePath() {
    return configHome() + QStringLiteral("/Tressilo/Vethmora.reg");
}

QString FileHive::fullPath(const QString &path) const {
    const QString relative = normalizeKeyPath(path);
    return relative.isEmpty() ? m_rootName : m_rootName + QLatin1Char('\\') + relative;
}

FileHive::Loaded FileHive::load() const {
    Loaded loaded;
    const FileIo::ReadResult read = FileIo::readRegularFile(m_filePath, kMaxFileSize);
    loaded.stamp = read.stamp;
    switch (read.status) {
    case FileIo::ReadStatus::Missing:
        loaded.state = State::Missing;
        loaded.stamp.reset();
        return loaded;
    case FileIo::ReadStatus::Ok:
        break;
    case FileIo::ReadStatus::NotRegular:
        // A device or FIFO is never read, copied or replaced: reads see nothing, writes fail.
        qCWarning(lcRegistry, "Settings file %s is not a regular file; it is left alone", qPrintable(m_filePath));
        loaded.state = State::Refused;
        return loaded;
    case FileIo::ReadStatus::TooLarge:
    case FileIo::ReadStatus::Unreadable:
        qCWarning(lcRegistry, "Settings file %s cannot be read: %s", qPrintable(m_filePath),
                  qPrintable(read.errorString));
        loaded.state = State::Damaged;
        // An unreadable file may become readable without changing on disk: no reuse.
        loaded.cacheable = read.status == FileIo::ReadStatus::TooLarge;
        return loaded;
    }

    QString error;
    QStringList skipped;
    if (auto parsed = RegFile::parse(read.data, &error, &skipped)) {
        loaded.file = std::move(*parsed);
        loaded.state = skipped.isEmpty() ? State::Good : State::Damaged;
        for (const QString &line : std::as_const(skipped))
            qCWarning(lcRegistry, "Settings file %s: %s skipped", qPrintable(m_filePath), qPrintable(line));
    } else {
        qCWarning(lcRegistry, "Settings file %s: %s; read as empty", qPrintable(m_filePath), qPrintable(error));
        loaded.state = State::Damaged;
    }
    return loaded;
}

const RegFile &FileHive::current() {
    // Another copy of the program may have rewritten the file since it was parsed here.
    const auto stamp = FileIo::stampOf(m_filePath);
    if (!m_cache || !m_cache->cacheable || m_cache->stamp != stamp)
        m_cache = load();
    return m_cache->file;
}

void FileHive::modify(const std::function<bool(RegFile &)> &change) {
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        throw Error(ErrorCantWrite);

    // Read, change and replace under one lock, so that a write of another copy is never lost.
    QLockFile lock(m_filePath + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockTimeoutMs))
        throw Error(lock.error() == QLockFile::LockFailedError ? ErrorSharingViolation : ErrorCantWrite);

    Loaded loaded = load(); // always afresh inside the lock
    if (loaded.state == State::Refused) {
        m_cache = std::move(loaded);
        throw Error(ErrorAccessDenied);
    }
    if (!change(loaded.file)) {
        m_cache = std::move(loaded);
        return;
    }
    m_cache.reset();

    if (loaded.state == State::Damaged && QFile::exists(m_filePath)) {
        // Whatever the user had there is kept before it is replaced.
        QString copy = m_filePath + QStringLiteral(".bad");
        for (int n = 2; QFile::exists(copy); ++n)
            copy = m_filePath + QStringLiteral(".bad%1").arg(n);
        if (!QFile::copy(m_filePath, copy))
            throw Error(ErrorCantWrite);
    }

    QSaveFile out(m_filePath);
    if (!out.open(QIODevice::WriteOnly))
        throw Error(ErrorCantWrite);
    const QByteArray data = loaded.file.serialize();
    if (out.write(data) != data.size() || !out.flush())
        throw Error(ErrorCantWrite);
    const auto written = FileIo::stampOfHandle(int(out.handle()));
    if (!out.commit())
        throw Error(ErrorCantWrite);

    // What was written is kept as parsed, as long as the file on disk is the one written here.
    const auto stamp = FileIo::stampOf(m_filePath);
    if (written && stamp && written->device == stamp->device && written->inode == stamp->inode) {
        loaded.state = State::Good;
        loaded.stamp = stamp;
        loaded.cacheable = true;
        m_cache = std::move(loaded);
    }
}

bool FileHive::keyExists(const QString &path) {
    if (normalizeKeyPath(path).isEmpty())
        return true;
    return current().keyExists(fullPath(path));
}

void FileHive::createKey(const QString &path) {
    if (hasControlChars(path))
        throw Error(ErrorBadKey);
    if (normalizeKeyPath(path).isEmpty())
        return;
    const QString full = fullPath(path);
    if (current().keyExists(full))
        return;
    modify([&](RegFile &file) {
        if (file.keyExists(full))
            return false;
        file.createKey(full);
        return true;
    });
}

std::optional<Value> FileHive::readValue(const QString &path, const QString &name) {
    return current().value(fullPath(path), name);
}

void FileHive::writeValue(const QString &path, const QString &name, const Value &value) {
    store(path, {{name, value}});
}

void FileHive::writeValues(const QString &path, const QList<QPair<QString, Value>> &values) {
    store(path, values);
}

void FileHive::store(const QString &path, const QList<QPair<QString, Value>> &values) {
    for (const auto &entry : values)
        checkName(entry.first);
    if (hasControlChars(path))
        throw Error(ErrorBadKey);
    const QString full = fullPath(path);
    modify([&](RegFile &file) {
        for (const auto &[name, value] : values)
            file.setValue(full, name, value);
        return true;
    });
}

} // namespace Reg
