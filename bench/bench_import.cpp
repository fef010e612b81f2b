// Peak resident memory and time of the data tool importing a large StarDict dictionary (import-stardict into a
// folder without a dictionary), measured on the tool as a child process with wait4(). The dictionary is generated
// in a temporary folder: plain .dict, and the same data as .dict.dz.
// Usage: bench_import [--megabytes N] [--tool PATH]   (default: 200 MB of data, the vethmora-data beside this build)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <vector>

#include <zlib.h>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

void print(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// A Vietnamese-English style entry of about 250 bytes in the plain-text markup StarDict files carry.
QByteArray entryText(int i) {
    // Every entry is the same template with i substituted, so entries differ only in their number.
    // Each is about 250 bytes of UTF-8.
    return QStringLiteral("@từ %1 /tɨ˨˩/\n* danh từ\n- word number %1; a term, an expression\n"
                          "= một từ thông dụng số %1+a common word number %1\n- (nghĩa bóng) promise, pledge\n"
                          "= giữ lời hứa+to keep one's word\n")
        .arg(i)
        .toUtf8();
}

bool writeFile(const QString &path, const QByteArray &data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

bool gzipFile(const QString &from, const QString &to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    z_stream zs{};
    // Uses compression level 6. Adding 16 to MAX_WBITS makes zlib write a gzip header and trailer,
    // the container a .dict.dz file uses.
    deflateInit2(&zs, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray chunk(1 << 18, Qt::Uninitialized);
    while (true) {
        QByteArray input = in.read(1 << 20);
        // atEnd() is checked after the read, so the last 1 MB chunk is the one passed with
        // Z_FINISH. An empty file still gets a single Z_FINISH pass.
        const int flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef *>(input.data());
        zs.avail_in = uInt(input.size());
        // deflate is called again as long as it fills the whole 256 KB output buffer, since a full
        // buffer can leave output pending. Only the bytes produced, chunk.size() - avail_out, are
        // written.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
            zs.avail_out = uInt(chunk.size());
            deflate(&zs, flush);
            out.write(chunk.constData(), chunk.size() - zs.avail_out);
        } while (zs.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&zs);
    return true;
}

// Writes t.ifo, t.idx and t.dict with about megabytes of data; returns the entry count.
int generate(const QString &dir, qint64 megabytes) {
    QFile dict(dir + QStringLiteral("/t.dict"));
    if (!dict.open(QIODevice::WriteOnly))
        return 0;
    // The .dict is streamed to disk while the index grows in memory; the index is written once at
    // the end.
    QByteArray idx;
    quint64 offset = 0;
    int count = 0;
    // Stops at the first entry that reaches the target. With the default 200 the limit is 200 <<
    // 20 = 209,715,200 bytes, and the data ends less than one entry past it. A size of 0 writes no
    // entries.
    while (offset < quint64(megabytes) << 20) {
        const QByteArray text = entryText(count);
        // Each index record is the UTF-8 headword and a NUL. Then come the entry's offset and size
        // in the .dict, as 32-bit big-endian numbers.
        idx += QStringLiteral("từ %1").arg(count).toUtf8() + '\0';
        char buf[8];
        qToBigEndian<quint32>(quint32(offset), buf);
        qToBigEndian<quint32>(quint32(text.size()), buf + 4);
        idx.append(buf, 8);
        dict.write(text);
        offset += quint64(text.size());
        ++count;
    }
    writeFile(dir + QStringLiteral("/t.idx"), idx);
    // wordcount and idxfilesize repeat the entry count and index size just written.
    // sametypesequence=m declares every entry plain text, so no per-entry type byte precedes it.
    writeFile(dir + QStringLiteral("/t.ifo"),
              QStringLiteral("StarDict's dict ifo file\nversion=2.4.2\nwordcount=%1\nidxfilesize=%2\nbookname=Bench\n"
                             "sametypesequence=m\n")
                  .arg(count)
                  .arg(idx.size())
                  .toUtf8());
    return count;
}

struct Result {
    bool ok = false;
    long peakKb = 0;
    double seconds = 0;
};

// Runs the tool with its output thrown away and reports its peak resident set.
Result runTool(const QString &tool, const QStringList &arguments) {
    Result r;
#ifdef Q_OS_LINUX
    // storage owns the encoded strings, so the char pointers collected in argv stay valid until
    // execv uses them.
    std::vector<QByteArray> storage;
    storage.push_back(QFile::encodeName(tool));
    for (const QString &a : arguments)
        storage.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only the child's stdout is redirected to /dev/null; its stderr still reaches the
        // terminal.
        if (FILE *null = std::freopen("/dev/null", "w", stdout))
            (void)null;
        execv(argv[0], argv.data());
        // If execv returns, the child exits with 127 and the parent reports the run as failed.
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // wait4 returns this child's own resource usage, and on Linux ru_maxrss is in kilobytes. If
    // the fork or the wait fails, ok stays false and peakKb stays 0.
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        r.peakKb = usage.ru_maxrss;
    }
    r.seconds = timer.elapsed() / 1000.0;
#else
    // On other platforms no tool runs, and the result reports a failure with zero figures.
    Q_UNUSED(tool);
    Q_UNUSED(arguments);
#endif
    return r;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    qint64 megabytes = 200;
    QString tool = QStringLiteral(VETHMORA_DATA_TOOL);
    const QStringList args = app.arguments();
    // Each option takes the following argument as its value. A flag given last without a value is
    // ignored, and a non-numeric --megabytes becomes 0.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--megabytes"))
            megabytes = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--tool"))
            tool = args[++i];
    }
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    const QString packed = dir.filePath(QStringLiteral("packed"));
    QDir().mkpath(plain);
    QDir().mkpath(packed);
    const int count = generate(plain, megabytes);
    // The packed folder gets the same .ifo and .idx, so both imports read identical entries and
    // differ only in the compressed .dict.dz.
    QFile::copy(plain + QStringLiteral("/t.ifo"), packed + QStringLiteral("/t.ifo"));
    QFile::copy(plain + QStringLiteral("/t.idx"), packed + QStringLiteral("/t.idx"));
    gzipFile(plain + QStringLiteral("/t.dict"), packed + QStringLiteral("/t.dict.dz"));
    print(QStringLiteral("tool: %1").arg(tool));
    print(QStringLiteral("dictionary: %1 entries, %2 MB of data (.dict.dz: %3 MB)")
              .arg(count)
              .arg(QFileInfo(plain + QStringLiteral("/t.dict")).size() / 1e6, 0, 'f', 1)
              .arg(QFileInfo(packed + QStringLiteral("/t.dict.dz")).size() / 1e6, 0, 'f', 1));
    for (const QString &source : {plain, packed}) {
        // Each source imports into its own -out folder, so the second run never finds the
        // dictionary the first one wrote.
        const QString out = source + QStringLiteral("-out");
        QDir().mkpath(out);
        const Result r = runTool(
            tool, {QStringLiteral("import-stardict"), QStringLiteral("5"), source, QStringLiteral("--out"), out});
        print(QStringLiteral("import-stardict from %1: %2, peak resident %3 MB, %4 s")
                  .arg(source == plain ? QStringLiteral(".dict") : QStringLiteral(".dict.dz"),
                       r.ok ? QStringLiteral("done") : QStringLiteral("FAILED"))
                  .arg(r.peakKb / 1024.0, 0, 'f', 0)
                  .arg(r.seconds, 0, 'f', 1));
    }
    return 0;
}
