// Bounded reads: only regular files within the limit are read, whatever sits at the path, and the
// stamp tells when a file changed on disk.
#include "fileio/BoundedRead.h"
#include "platform/fileio/SpecialFiles.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using FileIo::ReadStatus;

Q_DECLARE_METATYPE(FileIo::ReadStatus)

namespace {

constexpr qint64 kLimit = 1000;

void writeAll(const QString &path, const QByteArray &data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

} // namespace

class TestFileIo : public QObject {
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void stampFollowsChanges();
};

void TestFileIo::read_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<ReadStatus>("status");

    QTest::newRow("small file") << "file" << qint64(10) << ReadStatus::Ok;
    QTest::newRow("empty file") << "file" << qint64(0) << ReadStatus::Ok;
    QTest::newRow("at the limit") << "file" << kLimit << ReadStatus::Ok;
    QTest::newRow("one byte over") << "file" << kLimit + 1 << ReadStatus::TooLarge;
    QTest::newRow("symlink to a file") << "link" << qint64(10) << ReadStatus::Ok;
    QTest::newRow("missing") << "missing" << qint64(0) << ReadStatus::Missing;
    QTest::newRow("dangling symlink") << "dangling" << qint64(0) << ReadStatus::Missing;
    QTest::newRow("directory") << "directory" << qint64(0) << ReadStatus::NotRegular;
    QTest::newRow("symlink to /dev/zero") << "endless" << qint64(0) << ReadStatus::NotRegular;
    QTest::newRow("fifo") << "fifo" << qint64(0) << ReadStatus::NotRegular;
}

void TestFileIo::read() {
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(ReadStatus, status);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("target");
    QByteArray contents;
    for (qint64 i = 0; i < size; ++i)
        contents.append(char('a' + i % 26));

    if (kind == "file") {
        writeAll(path, contents);
    } else if (kind == "link") {
        writeAll(dir.filePath("real"), contents);
        QVERIFY(QFile::link(dir.filePath("real"), path));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link(dir.filePath("nothing"), path));
    } else if (kind == "directory") {
        QVERIFY(QDir(dir.path()).mkdir("target"));
    } else if (kind == "endless" || kind == "fifo") {
        if (!SpecialFiles::kAvailable)
            QSKIP("no devices or FIFOs here");
        QVERIFY(SpecialFiles::make(kind, path));
    }

    const SpecialFiles::Watchdog watchdog;
    const FileIo::ReadResult result = FileIo::readRegularFile(path, kLimit);
    QCOMPARE(result.status, status);
    QCOMPARE(result.ok(), status == ReadStatus::Ok);
    QCOMPARE(result.data, status == ReadStatus::Ok ? contents : QByteArray());
    QCOMPARE(result.errorString.isEmpty(), status == ReadStatus::Ok);
    if (status == ReadStatus::Ok || status == ReadStatus::TooLarge) {
        QVERIFY(result.stamp.has_value());
        QCOMPARE(result.stamp->size, size);
        QVERIFY(result.stamp->regular);
        QCOMPARE(result.stamp, FileIo::stampOf(path)); // the path's stamp matches the opened file's
    }
}

void TestFileIo::stampFollowsChanges() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings");
    QVERIFY(!FileIo::stampOf(path));

    writeAll(path, "one");
    const auto first = FileIo::stampOf(path);
    QVERIFY(first);
    QCOMPARE(FileIo::stampOf(path), first); // unchanged file, same stamp

    // An edit in place to the same size, with the modification time put back.
    QTest::qSleep(20); // past the file system's clock tick
    writeAll(path, "two");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromMSecsSinceEpoch(first->modifiedNs / 1000000),
                             QFileDevice::FileModificationTime));
    file.close();
    const auto edited = FileIo::stampOf(path);
    QVERIFY(edited != first);

    // A replacement by rename, as the settings file is written.
    writeAll(dir.filePath("new"), "two");
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::rename(dir.filePath("new"), path));
    const auto replaced = FileIo::stampOf(path);
    QVERIFY(replaced != edited);

    QFile handle(path);
    QVERIFY(handle.open(QIODevice::ReadOnly));
    QCOMPARE(FileIo::stampOfHandle(handle.handle()), replaced);
}

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
