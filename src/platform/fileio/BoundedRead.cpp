#include "BoundedRead.h"

#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileIo {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QString tooLargeMessage(qint64 maxBytes) {
    return QStringLiteral("larger than %1 bytes").arg(maxBytes);
}

} // namespace

#ifdef Q_OS_WIN

namespace {

FileStamp stampFromInfo(HANDLE handle, const BY_HANDLE_FILE_INFORMATION &info) {
    FileStamp stamp;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const quint64 ticks = (quint64(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    stamp.modifiedNs = qint64(ticks * 100);
    stamp.regular = GetFileType(handle) == FILE_TYPE_DISK && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    return stamp;
}

std::optional<FileStamp> stampOfWinHandle(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (handle == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    return stampFromInfo(handle, info);
}

QString lastErrorText() {
    return QStringLiteral("system error %1").arg(GetLastError());
}

bool isMissingError(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

} // namespace

ReadResult readRegularFile(const QString &path, qint64 maxBytes) {
    ReadResult result;
    const HANDLE handle =
        CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        result.status = isMissingError(GetLastError()) ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.errorString = lastErrorText();
        return result;
    }
    result.stamp = stampOfWinHandle(handle);
    if (!result.stamp || !result.stamp->regular) {
        result.status = result.stamp ? ReadStatus::NotRegular : ReadStatus::Unreadable;
        result.errorString = QStringLiteral("not a regular file");
        CloseHandle(handle);
        return result;
    }
    if (result.stamp->size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.errorString = tooLargeMessage(maxBytes);
        CloseHandle(handle);
        return result;
    }
    QByteArray data;
    data.reserve(result.stamp->size);
    char buffer[kChunk];
    for (;;) {
        DWORD got = 0;
        const DWORD want = DWORD(std::min<qint64>(kChunk, maxBytes + 1 - data.size()));
        if (!ReadFile(handle, buffer, want, &got, nullptr)) {
            result.status = ReadStatus::Unreadable;
            result.errorString = lastErrorText();
            CloseHandle(handle);
            return result;
        }
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
        if (data.size() > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.errorString = tooLargeMessage(maxBytes);
            CloseHandle(handle);
            return result;
        }
    }
    CloseHandle(handle);
    result.status = ReadStatus::Ok;
    result.data = std::move(data);
    return result;
}

std::optional<FileStamp> stampOf(const QString &path) {
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const auto stamp = stampOfWinHandle(handle);
    CloseHandle(handle);
    return stamp;
}

std::optional<FileStamp> stampOfHandle(int fd) {
    return stampOfWinHandle(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

#else

namespace {

qint64 nanoseconds(const struct timespec &time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp stampFromStat(const struct stat &st) {
    FileStamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
#ifdef Q_OS_DARWIN
    stamp.modifiedNs = nanoseconds(st.st_mtimespec);
    stamp.changedNs = nanoseconds(st.st_ctimespec);
#else
    stamp.modifiedNs = nanoseconds(st.st_mtim);
    stamp.changedNs = nanoseconds(st.st_ctim);
#endif
    stamp.regular = S_ISREG(st.st_mode);
    return stamp;
}

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

ReadResult readRegularFile(const QString &path, qint64 maxBytes) {
    ReadResult result;
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    int fd = -1;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        result.status = error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.errorString = errnoText(error);
        return result;
    }
    const Descriptor file(fd);

    // The open descriptor is examined, not the path, so nothing can be swapped in between.
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        result.status = ReadStatus::Unreadable;
        result.errorString = errnoText(errno);
        return result;
    }
    result.stamp = stampFromStat(st);
    if (!S_ISREG(st.st_mode)) {
        result.status = ReadStatus::NotRegular;
        result.errorString = QStringLiteral("not a regular file");
        return result;
    }
    if (st.st_size > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.errorString = tooLargeMessage(maxBytes);
        return result;
    }

    // The size may change while reading; the limit holds whatever the file does.
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char buffer[kChunk];
    for (;;) {
        const size_t want = size_t(std::min<qint64>(kChunk, maxBytes + 1 - data.size()));
        const ssize_t got = ::read(file.get(), buffer, want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.status = ReadStatus::Unreadable;
            result.errorString = errnoText(errno);
            return result;
        }
        if (got == 0)
            break;
        data.append(buffer, qsizetype(got));
        if (data.size() > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.errorString = tooLargeMessage(maxBytes);
            return result;
        }
    }
    result.status = ReadStatus::Ok;
    result.data = std::move(data);
    return result;
}

std::optional<FileStamp> stampOf(const QString &path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return stampFromStat(st);
}

std::optional<FileStamp> stampOfHandle(int fd) {
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return std::nullopt;
    return stampFromStat(st);
}

#endif

} // namespace FileIo
