/*
 * Reads StarDict dictionaries (an .ifo, an .idx or .idx.gz index, and plain or dictzip data) into
 * the program's line markup. StarDictSource first reads the .ifo and then the whole index, and
 * checks every size and offset before it reads any entry. After that it fetches each entry's bytes
 * on demand by seeking; compressed data is first inflated through GzipStream into a temporary
 * file, up to the furthest byte any entry needs. starDictFields splits an entry's bytes into typed
 * fields, and starDictToMarkup turns them into markup lines, sending plain text through
 * plainToMarkup. readStarDict returns every index place at once, while StarDictPair groups places
 * by headword when it is built and then hands out one merged entry per call to next().
 */
#include "Dictionaries.h"

#include "DataStore.h"
#include "HtmlSanitizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtEndian>

#include "fileio/BoundedRead.h"

#include <algorithm>
#include <memory>

#include <zlib.h>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Data::Import {

namespace {

// toHtmlEscaped turns <, >, & and double quotes into entities, so source text shows as text in the
// markup; it leaves '+' alone.
QString escapeHtml(const QString &s) {
    return s.toHtmlEscaped();
}

// What a dictionary may hold. Real ones are far smaller (the largest here has 4 MB of data); the limits keep a
// damaged or hostile file from taking the machine's memory.
constexpr qint64 kMaxIfoBytes = 1 << 20;
// 64 MiB, the cap on an index, both as stored and, for .idx.gz, once inflated.
constexpr qint64 kMaxIdxBytes = qint64(64) << 20;
// 1 GiB: the largest a plain data file may be, and the furthest any entry of compressed data may
// reach.
constexpr qint64 kMaxDictBytes = qint64(1) << 30;
// 16 MiB, the largest size the index may claim for one entry.
constexpr qint64 kMaxEntryBytes = qint64(16) << 20;
// 256 KiB: the amount of compressed input read at a time and the most output one inflate call
// produces.
constexpr qsizetype kInflateChunk = 1 << 18;

// Uses the largest unit that divides the value exactly: 1 << 30 gives "1 GiB", 64 << 20 gives "64
// MiB", and 1000 gives "1000 bytes".
QString byteSize(qint64 bytes) {
    if (bytes >= (qint64(1) << 30) && bytes % (qint64(1) << 30) == 0)
        return QStringLiteral("%1 GiB").arg(bytes >> 30);
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("%1 MiB").arg(bytes >> 20);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// A whole small file; what is not a regular file (a device, a FIFO, a link to one) is refused without blocking.
QByteArray readSmallFile(const QString &path, qint64 maxBytes) {
    const FileIo::ReadResult read = FileIo::readRegularFile(path, maxBytes);
    // Every status except Ok throws, so a caller gets either the whole file within maxBytes or an
    // error that names the path.
    switch (read.status) {
    case FileIo::ReadStatus::Ok:
        return read.data;
    case FileIo::ReadStatus::TooLarge:
        throw Data::Error(QStringLiteral("%1 is larger than %2, the most such a file may be: not imported")
                              .arg(path, byteSize(maxBytes)));
    case FileIo::ReadStatus::NotRegular:
        throw Data::Error(QStringLiteral("%1 is not a regular file: not read").arg(path));
    default:
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, read.errorString));
    }
}

// Opens a regular file for reading; anything else is refused, and opening never waits (a FIFO has no writer).
void openRegularFile(const QString &path, QFile &file) {
#ifdef Q_OS_WIN
    file.setFileName(path);
    // The isFile check comes before open, so a device or pipe is refused instead of being opened.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
#else
    int fd = -1;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    // fstat inspects the descriptor already opened, so the regular-file check applies to the very
    // file that will be read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw Data::Error(QStringLiteral("%1 is not a regular file: not read").arg(path));
    }
    // AutoCloseHandle gives the descriptor to the QFile, which closes it later; if open fails, it
    // is closed here instead.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    }
#endif
}

// Inflates gzip data (one member after another, as dictzip files may hold) as it is fed.
class GzipStream {
public:
    GzipStream() {
        // Adding 16 to the window bits makes zlib expect a gzip header and trailer rather than a
        // bare zlib stream.
        if (inflateInit2(&m_zs, 16 + MAX_WBITS) != Z_OK)
            throw Data::Error(QStringLiteral("zlib could not start"));
    }
    ~GzipStream() { inflateEnd(&m_zs); }
    GzipStream(const GzipStream &) = delete;
    GzipStream &operator=(const GzipStream &) = delete;

    // The next piece of compressed input; last when no more follows.
    void feed(const char *data, qsizetype size, bool last) {
        // The input is copied, so next_in stays valid after the caller's buffer is gone.
        m_input = QByteArray(data, size);
        m_zs.next_in = reinterpret_cast<Bytef *>(m_input.data());
        m_zs.avail_in = uInt(m_input.size());
        m_last = last;
    }
    // True only once all fed input is consumed, the stream has not ended and the caller has not
    // marked the last piece.
    bool needsInput() const { return !m_end && m_zs.avail_in == 0 && !m_last; }
    bool atEnd() const { return m_end; }

    // Appends at most chunk inflated bytes to out.
    void inflateInto(QByteArray &out, qsizetype chunk) {
        if (m_end)
            return;
        const qsizetype before = out.size();
        // The output grows by chunk, inflate fills the new tail, and the resize below trims the
        // unused part: with before = 100 and 262000 bytes left in avail_out, out ends at 244
        // bytes.
        out.resize(before + chunk);
        m_zs.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        m_zs.avail_out = uInt(chunk);
        const int rc = inflate(&m_zs, Z_NO_FLUSH);
        out.resize(before + chunk - m_zs.avail_out);
        // Z_STREAM_END closes only one gzip member. The whole stream is over only when no input
        // remains and none will come; otherwise the state is reset and the next member is read.
        if (rc == Z_STREAM_END) {
            if (m_zs.avail_in == 0 && m_last)
                m_end = true;
            else
                inflateReset(&m_zs); // another gzip member follows
            return;
        }
        // With no input left and more to come, inflate cannot make progress until the next feed;
        // this is not an error.
        if (rc == Z_BUF_ERROR && m_zs.avail_in == 0 && !m_last)
            return; // wants more input
        if (rc != Z_OK)
            throw Data::Error(rc == Z_BUF_ERROR ? QStringLiteral("Compressed data ends early")
                                                : QStringLiteral("Compressed data is damaged (zlib %1)").arg(rc));
        // All input was given, the output still had room, and yet the stream did not end, so the
        // data stops partway.
        if (m_zs.avail_in == 0 && m_last && m_zs.avail_out != 0)
            throw Data::Error(QStringLiteral("Compressed data ends early"));
    }

private:
    z_stream m_zs{};
    QByteArray m_input;
    bool m_last = false;
    bool m_end = false;
};

// "[a du]" after the headword "a du" only repeats it.
bool repeatsHeadword(const QString &rest, const QString &headword) {
    // True for "[]" or "[A DU]" after the headword "a du": the comparison ignores case and spaces
    // inside the brackets.
    if (!rest.startsWith(QLatin1Char('[')) || !rest.endsWith(QLatin1Char(']')))
        return false;
    const QString inner = rest.mid(1, rest.size() - 2).trimmed();
    return inner.isEmpty() || inner.compare(headword, Qt::CaseInsensitive) == 0;
}

// Turns plain dictionary text into markup lines, each starting with its kind: '@' or one of *-=!#
// as the source wrote it. A line with no marker is joined to the one before it. For example, with
// the headword "a du", the line "@a du [a du]" reduces to "[a du]", which only repeats the
// headword, so it yields no line at all.
QStringList plainToMarkup(const QString &headword, const QString &text) {
    QStringList out;
    bool first = true;
    const QString markers = QStringLiteral("*-=!#");
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        line.remove(QChar(0xFEFF));
        line.replace(QLatin1Char('_'), QLatin1Char(' ')); // joined syllables of the Vietnamese-French data
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        const QChar kind = line.front();
        if (kind == QLatin1Char('@')) {
            QString rest = line.mid(1).trimmed();
            // Only the first non-empty line may open by repeating the headword; after it, '@'
            // lines are kept whole.
            if (first && rest.startsWith(headword)) {
                rest = rest.mid(headword.size()).trimmed();
                if (repeatsHeadword(rest, headword))
                    rest.clear();
            }
            first = false;
            if (!rest.isEmpty())
                out.append(QLatin1Char('@') + escapeHtml(rest));
            continue;
        }
        first = false;
        if (markers.contains(kind)) {
            QString rest = line.mid(1).trimmed();
            const int plus = rest.indexOf(QLatin1Char('+'));
            // For '=' and '-' lines, the spaces around the first '+' are dropped: "= xin chào +
            // hello" becomes "=xin chào+hello".
            if (plus >= 0 && (kind == QLatin1Char('=') || kind == QLatin1Char('-')))
                rest = rest.left(plus).trimmed() + QLatin1Char('+') + rest.mid(plus + 1).trimmed();
            out.append(kind + escapeHtml(rest));
            continue;
        }
        // A line without a marker continues the one before it ("- xem" / "a dua").
        if (!out.isEmpty())
            out.last() += QLatin1Char(' ') + escapeHtml(line);
        else
            out.append(QLatin1Char('-') + markupText(line));
    }
    return out;
}

} // namespace

// Escapes HTML and writes every '+' as &#43;, so the result contains no literal '+'.
QString markupText(const QString &text) {
    QString s = escapeHtml(text);
    s.replace(QLatin1Char('+'), QLatin1String("&#43;"));
    return s;
}

// All input is fed at once and inflated in 256 KiB steps. The size is checked before each step, so
// at most maxBytes plus one chunk is ever held before the throw; output of exactly maxBytes is
// accepted.
QByteArray gunzip(const QByteArray &data, qint64 maxBytes) {
    GzipStream stream;
    stream.feed(data.constData(), data.size(), true);
    QByteArray out;
    while (!stream.atEnd()) {
        if (out.size() > maxBytes)
            break;
        stream.inflateInto(out, kInflateChunk);
    }
    if (out.size() > maxBytes)
        throw Data::Error(QStringLiteral("Compressed data inflates to more than %1").arg(byteSize(maxBytes)));
    return out;
}

// With a sametypesequence, the types come from the .ifo and the last field takes the rest of the
// data. Without one, each field begins with its own type byte. Lowercase types end at a NUL byte;
// other types carry a 4-byte big-endian length first. For example, the sequence "tm" reads 't' up
// to the first NUL and gives 'm' everything after it.
QList<std::pair<char, QByteArray>> starDictFields(const QByteArray &data, const QByteArray &sameTypeSequence) {
    QList<std::pair<char, QByteArray>> fields;
    qsizetype pos = 0;
    auto readField = [&](char type, bool last) {
        if (last) {
            fields.append({type, data.mid(pos)});
            pos = data.size();
        } else if (QChar::isLower(uchar(type))) {
            qsizetype end = data.indexOf('\0', pos);
            // A field with no closing NUL runs to the end of the data. pos then becomes size + 1,
            // which ends both loops.
            if (end < 0)
                end = data.size();
            fields.append({type, data.mid(pos, end - pos)});
            pos = end + 1;
        } else {
            // A length prefix cut short drops the remaining bytes and ends the parse without
            // adding a field.
            if (pos + 4 > data.size()) {
                pos = data.size();
                return;
            }
            const quint32 size = qFromBigEndian<quint32>(data.constData() + pos);
            // mid stops at the end of the data when the stated length goes beyond it; the larger
            // pos then ends the loop.
            fields.append({type, data.mid(pos + 4, size)});
            pos += 4 + size;
        }
    };
    if (!sameTypeSequence.isEmpty()) {
        for (int i = 0; i < sameTypeSequence.size() && pos <= data.size(); ++i)
            readField(sameTypeSequence[i], i == sameTypeSequence.size() - 1);
        return fields;
    }
    while (pos < data.size()) {
        const char type = data[pos++];
        readField(type, false);
    }
    return fields;
}

// 'm' and 'l' fields go through plainToMarkup, and 't' and 'y' each become one '@' line. 'h' HTML
// is flattened to one line, sanitized, and wrapped in a span unless it opens with a tag. 'x' and
// 'g' text has its newlines turned into <br> and is sanitized inside a div. All lines are joined
// with kLineBreak.
QString starDictToMarkup(const QString &headword, const QList<std::pair<char, QByteArray>> &fields) {
    QStringList lines;
    for (const auto &[type, bytes] : fields) {
        QString text = QString::fromUtf8(bytes);
        switch (type) {
        case 'm':
        case 'l':
            lines += plainToMarkup(headword, text);
            break;
        case 't':
        case 'y':
            lines.append(QLatin1Char('@') + escapeHtml(text.simplified()));
            break;
        case 'h':
            text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
            text = QString::fromUtf8(sanitizeHtml(text.toUtf8())).trimmed();
            lines.append(text.startsWith(QLatin1Char('<')) ? text : QStringLiteral("<span>%1</span>").arg(text));
            break;
        case 'x':
        case 'g':
            text.remove(QLatin1Char('\r'));
            text.replace(QLatin1Char('\n'), QLatin1String("<br>"));
            lines.append(QStringLiteral("<div>%1</div>").arg(QString::fromUtf8(sanitizeHtml(text.trimmed().toUtf8()))));
            break;
        default:
            break; // pictures, sounds and other resources are not shown
        }
    }
    return lines.join(kLineBreak);
}

namespace {

// One entry of the index: its headword (trimmed, UTF-8) and where its data lies.
struct Place {
    QByteArray word;
    // Byte offset into the uncompressed data; the constructor has checked that offset plus size
    // lies within it.
    quint64 offset = 0;
    quint32 size = 0;
};

// A StarDict dictionary with its index read and checked; the data of an entry is read when it is asked for.
class StarDictSource {
public:
    StarDictSource(const QString &dir, DictReport *report);

    const QList<Place> &places() const { return m_places; }
    // The entry's data in the line markup.
    QString markup(const Place &place);
    QString name() const { return m_name; }

private:
    void inflateData(const QString &path, quint64 needed);

    QList<Place> m_places; // in the index's order, without the dictionary's own description
    // Latin-1 type letters from sametypesequence; empty when the .ifo gives none.
    QByteArray m_sameTypes;
    QFile m_plain;
    QTemporaryFile m_inflated; // compressed data, inflated as far as the index needs it
    // Points at whichever file holds the uncompressed data: m_plain, or m_inflated once
    // inflateData has run.
    QFile *m_data = nullptr;
    QString m_dataPath;
    QString m_name;
};

StarDictSource::StarDictSource(const QString &dir, DictReport *report) {
    const QDir d(dir);
    // Only the first .ifo file by name is used; base is its path with ".ifo" removed.
    const QStringList ifos = d.entryList({QStringLiteral("*.ifo")}, QDir::Files, QDir::Name);
    if (ifos.isEmpty())
        throw Data::Error(QStringLiteral("No StarDict .ifo file in %1").arg(dir));
    const QString ifoPath = d.filePath(ifos.first());
    const QString base = ifoPath.left(ifoPath.size() - 4);

    QHash<QString, QString> info;
    const QStringList ifoLines = QString::fromUtf8(readSmallFile(ifoPath, kMaxIfoBytes)).split(QLatin1Char('\n'));
    // The first line must be the StarDict header; after it, every "key=value" line with a
    // non-empty key is kept.
    if (ifoLines.isEmpty() || !ifoLines.first().trimmed().startsWith(QLatin1String("StarDict's dict ifo file")))
        throw Data::Error(QStringLiteral("%1 is not a StarDict .ifo file").arg(ifoPath));
    for (const QString &line : ifoLines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            info.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    // Offsets are 8 bytes only when idxoffsetbits is exactly 64; any other value means 4.
    const int offsetBytes = info.value(QStringLiteral("idxoffsetbits")) == QLatin1String("64") ? 8 : 4;
    m_sameTypes = info.value(QStringLiteral("sametypesequence")).toLatin1();
    m_name = QStringLiteral("%1: %2").arg(QFileInfo(ifoPath).fileName(), info.value(QStringLiteral("bookname")));

    // A name that is there at all counts, even a link to nothing: the reader then says what is wrong with it.
    const auto present = [](const QString &path) { return QFileInfo::exists(path) || QFileInfo(path).isSymLink(); };
    QByteArray idx;
    QString idxPath = base + QStringLiteral(".idx");
    // .idx wins over .idx.gz when both exist. The compressed file and the index inflated from it
    // are both capped at 64 MiB.
    if (present(idxPath)) {
        idx = readSmallFile(idxPath, kMaxIdxBytes);
    } else if (present(idxPath + QStringLiteral(".gz"))) {
        idxPath += QStringLiteral(".gz");
        try {
            idx = gunzip(readSmallFile(idxPath, kMaxIdxBytes), kMaxIdxBytes);
        } catch (const Data::Error &e) {
            throw Data::Error(QStringLiteral("%1: %2").arg(idxPath, e.message()));
        }
    } else {
        throw Data::Error(QStringLiteral("No .idx file beside %1").arg(ifoPath));
    }

    // Of .dict, .dict.dz and .dz, the first one present wins; both endings ending in .dz are
    // treated as gzip.
    for (const char *suffix : {".dict", ".dict.dz", ".dz"})
        if (m_dataPath.isEmpty() && present(base + QLatin1String(suffix)))
            m_dataPath = base + QLatin1String(suffix);
    if (m_dataPath.isEmpty())
        throw Data::Error(QStringLiteral("No .dict, .dict.dz or .dz file beside %1").arg(ifoPath));
    const bool compressed = m_dataPath.endsWith(QLatin1String(".dz"));
    openRegularFile(m_dataPath, m_plain);
    // A plain file's size is known: every entry must lie inside it. Compressed data is checked as it inflates.
    const qint64 dataSize = compressed ? kMaxDictBytes : m_plain.size();
    if (dataSize > kMaxDictBytes)
        throw Data::Error(QStringLiteral("%1 is larger than %2, the most a dictionary's data may be: not imported")
                              .arg(m_dataPath, byteSize(kMaxDictBytes)));

    // Every place is checked before any data is read.
    quint64 needed = 0;
    qsizetype pos = 0;
    while (pos < idx.size()) {
        const qsizetype end = idx.indexOf('\0', pos);
        // Each record is a word, a NUL byte, a 4- or 8-byte offset and a 4-byte size. With 4-byte
        // offsets, "ab\0" followed by 8 bytes spans 11 bytes, and end = 2 needs 2 + 1 + 4 + 4 = 11
        // bytes to be present.
        if (end < 0 || end + 1 + offsetBytes + 4 > idx.size())
            throw Data::Error(QStringLiteral("%1 is cut short at byte %2").arg(idxPath).arg(pos));
        Place p;
        p.word = QString::fromUtf8(idx.constData() + pos, end - pos).trimmed().toUtf8();
        const char *at = idx.constData() + end + 1;
        p.offset = offsetBytes == 8 ? qFromBigEndian<quint64>(at) : qFromBigEndian<quint32>(at);
        p.size = qFromBigEndian<quint32>(at + offsetBytes);
        pos = end + 1 + offsetBytes + 4;
        // read also counts the dictionary's description records, which are checked but not kept.
        if (report)
            ++report->read;
        const QString word = QString::fromUtf8(p.word);
        // Written so that no sum can overflow, whatever the index claims.
        if (p.offset > quint64(dataSize) || p.size > quint64(dataSize) - p.offset)
            throw Data::Error(
                compressed ? QStringLiteral("%1: entry \"%2\" lies beyond %3, the most a dictionary's data may be")
                                 .arg(base, word, byteSize(kMaxDictBytes))
                           : QStringLiteral("%1: entry \"%2\" points past the end of the data").arg(base, word));
        if (p.size > kMaxEntryBytes)
            throw Data::Error(QStringLiteral("%1: entry \"%2\" is larger than %3, the most one entry may be")
                                  .arg(base, word, byteSize(kMaxEntryBytes)));
        if (p.word.startsWith("00-database-"))
            continue; // the dictionary's own description, not a word
        // needed is the furthest byte any kept entry reaches; inflateData stops there.
        needed = std::max(needed, p.offset + p.size);
        m_places.append(std::move(p));
    }
    if (m_places.isEmpty())
        throw Data::Error(QStringLiteral("%1 lists no headwords: an empty dictionary is not imported").arg(idxPath));
    m_data = &m_plain;
    if (compressed)
        inflateData(m_dataPath, needed);
}

// Compressed data cannot be read from the middle: it is inflated once, as far as the last entry reaches, into a
// temporary file that is then read like a plain one.
void StarDictSource::inflateData(const QString &path, quint64 needed) {
    // QTemporaryFile removes the file when the source is destroyed.
    m_inflated.setFileTemplate(QDir::tempPath() + QStringLiteral("/vethmora-dict-XXXXXX"));
    if (!m_inflated.open())
        throw Data::Error(
            QStringLiteral("Cannot make a temporary file to inflate %1: %2").arg(path, m_inflated.errorString()));
    GzipStream gzip;
    QByteArray out;
    quint64 written = 0;
    try {
        // Stops once the furthest needed byte is written, so the rest of a large compressed file
        // is never inflated.
        while (written < needed && !gzip.atEnd()) {
            if (gzip.needsInput()) {
                const QByteArray input = m_plain.read(kInflateChunk);
                // An empty read before the end of the file is a read error. The piece read last is
                // flagged as such, so GzipStream can tell a truncated stream from one still
                // waiting for input.
                if (input.isEmpty() && !m_plain.atEnd())
                    throw Data::Error(m_plain.errorString());
                gzip.feed(input.constData(), input.size(), m_plain.atEnd());
            }
            out.clear();
            gzip.inflateInto(out, kInflateChunk);
            if (m_inflated.write(out) != out.size())
                throw Data::Error(
                    QStringLiteral("cannot write %1: %2").arg(m_inflated.fileName(), m_inflated.errorString()));
            written += quint64(out.size());
        }
    } catch (const Data::Error &e) {
        throw Data::Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    // Pushes buffered output to the file before it is read back through the same QFile.
    m_inflated.flush();
    // The stream ended short of needed; the first entry in index order that reaches past the
    // written bytes is the one named in the error.
    if (written < needed) {
        for (const Place &p : std::as_const(m_places))
            if (p.offset + p.size > written)
                throw Data::Error(QStringLiteral("%1: entry \"%2\" points past the end of the data")
                                      .arg(path, QString::fromUtf8(p.word)));
    }
    m_data = &m_inflated;
}

// Reads exactly place.size bytes at place.offset; fewer bytes means the data is shorter than the
// index claims.
QString StarDictSource::markup(const Place &place) {
    const QString word = QString::fromUtf8(place.word);
    if (!m_data->seek(qint64(place.offset)))
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(m_dataPath, m_data->errorString()));
    const QByteArray bytes = m_data->read(place.size);
    if (bytes.size() != qsizetype(place.size))
        throw Data::Error(QStringLiteral("%1: entry \"%2\" points past the end of the data").arg(m_dataPath, word));
    return starDictToMarkup(word, starDictFields(bytes, m_sameTypes));
}

} // namespace

// Returns one entry per kept index place, in index order. Empty or repeated headwords are not
// merged here, and content2 is left empty. The report gets the index counts and the dictionary's
// name.
QList<DictEntry> readStarDict(const QString &dir, int dictType, DictReport *report) {
    StarDictSource source(dir, report);
    QList<DictEntry> entries;
    entries.reserve(source.places().size());
    for (const Place &p : source.places())
        entries.append({dictType, QString::fromUtf8(p.word), source.markup(p), {}});
    if (report)
        report->notes.append(source.name());
    return entries;
}

struct StarDictPair::Impl {
    std::unique_ptr<StarDictSource> source;
    int dictType = 0;
    // The places of each headword, headwords in the order of their first place: group g has the places
    // order[start[g]] .. order[start[g + 1] - 1].
    QList<qsizetype> order;
    QList<qsizetype> start;
    // The index of the next group that next() will try.
    qsizetype next = 0;
    DictReport report;
};

// A counting sort. One pass gives each place a group, in the order its headword first appears, and
// counts the group's size; prefix sums give start; a second pass puts each place's index into
// order.
StarDictPair::StarDictPair(const QString &dir, int dictType) : d(std::make_unique<Impl>()) {
    d->source = std::make_unique<StarDictSource>(dir, &d->report);
    d->dictType = dictType;
    const QList<Place> &places = d->source->places();
    // Headwords as mergeEntries makes them: trimmed, over-long ones left out, duplicates joined in order.
    QHash<QByteArray, qsizetype> groupOf;
    QList<qsizetype> group(places.size(), -1);
    QList<qsizetype> sizes;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QByteArray &word = places[i].word;
        // Empty words and words longer than kMaxHeadwordLength UTF-16 units are counted in the
        // report and get no group.
        if (word.isEmpty()) {
            ++d->report.empty;
            continue;
        }
        if (QString::fromUtf8(word).size() > kMaxHeadwordLength) {
            ++d->report.tooLong;
            continue;
        }
        auto it = groupOf.constFind(word);
        if (it == groupOf.constEnd()) {
            it = groupOf.insert(word, sizes.size());
            sizes.append(0);
        } else {
            // merged counts each place after the first one for a headword.
            ++d->report.merged;
        }
        group[i] = *it;
        ++sizes[*it];
    }
    groupOf.clear();
    d->start.resize(sizes.size() + 1);
    d->start[0] = 0;
    for (qsizetype g = 0; g < sizes.size(); ++g)
        d->start[g + 1] = d->start[g] + sizes[g];
    // fill holds each group's next free slot in order; it starts as a copy of start.
    QList<qsizetype> fill = d->start;
    d->order.resize(d->start.last());
    for (qsizetype i = 0; i < places.size(); ++i)
        if (group[i] >= 0)
            d->order[fill[group[i]]++] = i;
}

StarDictPair::~StarDictPair() = default;

// The number of groups, including any that next() will later skip because all their data turned
// out empty.
qsizetype StarDictPair::headwords() const {
    return d->start.size() - 1;
}

const DictReport &StarDictPair::report() const {
    return d->report;
}

QString StarDictPair::name() const {
    return d->source->name();
}

// Reads the data of one group per call and joins its non-empty parts with kLineBreak. Empty parts
// are counted in report.empty, and a group with no content is skipped. A headword line is put
// first unless the content already opens with "<h1". Returns false once every group has been
// tried.
bool StarDictPair::next(DictEntry &entry) {
    const QList<Place> &places = d->source->places();
    while (d->next + 1 < d->start.size()) {
        const qsizetype g = d->next++;
        QString content;
        for (qsizetype k = d->start[g]; k < d->start[g + 1]; ++k) {
            const QString part = d->source->markup(places[d->order[k]]);
            if (part.trimmed().isEmpty()) {
                ++d->report.empty;
                continue;
            }
            if (!content.isEmpty())
                content += kLineBreak;
            content += part;
        }
        if (content.isEmpty())
            continue;
        const QString word = QString::fromUtf8(places[d->order[d->start[g]]].word);
        entry.dictType = d->dictType;
        entry.content = content.startsWith(QLatin1String("<h1")) ? content : headwordLine(word) + kLineBreak + content;
        entry.content2.clear();
        entry.wordName = word;
        return true;
    }
    return false;
}

// Visits every index place, unmerged and unfiltered, reusing one DictEntry whose content2 is never
// set. It does not use or move the position kept for next().
void StarDictPair::forEachEntry(const std::function<void(const DictEntry &)> &visit) {
    DictEntry e;
    e.dictType = d->dictType;
    for (const Place &p : d->source->places()) {
        e.wordName = QString::fromUtf8(p.word);
        e.content = d->source->markup(p);
        visit(e);
    }
}

} // namespace Data::Import
