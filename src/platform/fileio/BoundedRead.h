#pragma once
// Reads a whole file without trusting what sits at its path. Only a regular file is read, and only
// up to a limit, so a device, a FIFO or a symlink to one can neither block the caller nor fill memory.

#include <QByteArray>
#include <QString>

#include <optional>

namespace FileIo {

// One version of a file on disk: a rewrite by rename changes the inode, an edit in place changes the
// size or the times. Two stamps taken of the same unchanged file compare equal.
struct FileStamp {
    quint64 device = 0;
    quint64 inode = 0; // the file index on Windows
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0; // inode change time; 0 where the system has none
    bool regular = false;

    bool operator==(const FileStamp &other) const = default;
};

enum class ReadStatus {
    Ok,
    Missing,    // nothing at the path (or a dangling symlink)
    Unreadable, // there, but it could not be opened or read
    NotRegular, // a directory, device, FIFO or socket: never read
    TooLarge,   // a regular file over the limit: not read
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    QByteArray data;                // the whole file when Ok
    std::optional<FileStamp> stamp; // of the opened file, when it could be examined
    QString errorString;            // why, for every status but Ok

    bool ok() const { return status == ReadStatus::Ok; }
};

// Opens without blocking (O_NONBLOCK on Unix), examines the open file, and reads it whole when it is a
// regular file of at most maxBytes. Symlinks are followed to what they name.
ReadResult readRegularFile(const QString &path, qint64 maxBytes);

// The stamp of what the path names now, without opening it; nullopt when nothing is there.
std::optional<FileStamp> stampOf(const QString &path);

// The stamp of a file open as a C runtime descriptor (QFileDevice::handle()).
std::optional<FileStamp> stampOfHandle(int fd);

} // namespace FileIo
