/*
 * Turns a byte buffer holding one flat JSON object, whose values are all strings, into a list of
 * key/value pairs in file order, and reads such a file from disk. A cursor-based Parser walks the
 * bytes from p to end. parse handles the object syntax and calls readString for each key and
 * value. On the first error, fail stores a message and parsing stops with p at the offending byte,
 * so parseFlatJson can report that offset. readFlatJson reads the file under a size cap and turns
 * every failure into a Data::Error.
 */
#include "FlatJson.h"

#include "DataStore.h"
#include "fileio/BoundedRead.h"

namespace Data::Import {

namespace {

// p only moves forward towards end, and error holds the message of the first failure.
struct Parser {
    const char *p;
    const char *end;
    QString error;

    void skipSpace() {
        while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
    }

    // Always returns false, so a caller can write "return fail(...)".
    bool fail(const char *what) {
        error = QString::fromLatin1(what);
        return false;
    }

    static int hexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool readHex4(char16_t &unit) {
        if (end - p < 4)
            return false;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(p[i]);
            if (h < 0)
                return false;
            v = v * 16 + h;
        }
        p += 4;
        unit = char16_t(v);
        return true;
    }

    // Precondition: p is at the opening quote. On success p is just past the closing quote.
    bool readString(QString &out) {
        if (p >= end || *p != '"')
            return fail("string expected");
        ++p;
        // Runs of plain bytes are decoded as UTF-8 in one go; escapes are appended between them.
        out.clear();
        // run marks the start of the current unescaped stretch. UTF-8 multi-byte sequences contain
        // no '"' or '\\' bytes, so a run never splits a character.
        const char *run = p;
        while (p < end) {
            const char c = *p;
            if (c == '"') {
                out += QString::fromUtf8(run, p - run);
                ++p;
                return true;
            }
            if (c != '\\') {
                ++p;
                continue;
            }
            out += QString::fromUtf8(run, p - run);
            ++p;
            // A backslash as the last byte leaves the loop and reports "unterminated string".
            if (p >= end)
                break;
            const char e = *p++;
            switch (e) {
            case '"':
                out += QLatin1Char('"');
                break;
            case '\\':
                out += QLatin1Char('\\');
                break;
            case '/':
                out += QLatin1Char('/');
                break;
            case 'b':
                out += QChar(0x08);
                break;
            case 'f':
                out += QChar(0x0C);
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            case 't':
                out += QLatin1Char('\t');
                break;
            case 'u': {
                char16_t unit;
                if (!readHex4(unit))
                    return fail("bad \\u escape");
                out += QChar(unit);
                break;
            }
            default:
                return fail("bad escape");
            }
            // The next plain run starts just after the escape.
            run = p;
        }
        return fail("unterminated string");
    }

    // Keys are appended as read, so repeated keys stay as separate pairs. Anything after the
    // closing '}' is ignored. For example, {"a":"1","b":"2"} gives [(a,1),(b,2)].
    bool parse(OrderedMap &out) {
        while (p < end && *p != '{')
            ++p;
        if (p >= end)
            return fail("no object");
        ++p;
        skipSpace();
        // An empty object succeeds with nothing appended.
        if (p < end && *p == '}')
            return true;
        QString key, value;
        while (p < end) {
            skipSpace();
            if (!readString(key))
                return false;
            skipSpace();
            if (p >= end || *p != ':')
                return fail("':' expected");
            ++p;
            skipSpace();
            if (!readString(value))
                return false;
            out.append({key, value});
            skipSpace();
            // After a comma the loop expects another key, so a trailing ",}" fails in readString
            // with "string expected".
            if (p < end && *p == ',') {
                ++p;
                continue;
            }
            if (p < end && *p == '}')
                return true;
            return fail("',' or '}' expected");
        }
        return fail("unterminated object");
    }
};

} // namespace

// out is cleared first. On failure it keeps the pairs read before the error.
bool parseFlatJson(const QByteArray &data, OrderedMap &out, QString *error) {
    out.clear();
    Parser parser{data.constData(), data.constData() + data.size(), {}};
    if (parser.parse(out))
        return true;
    if (error)
        *error = QStringLiteral("%1 at byte %2").arg(parser.error).arg(parser.p - data.constData());
    return false;
}

OrderedMap readFlatJson(const QString &path) {
    // Never a device or a FIFO, and never more than the largest data file could be (the dictionary's are 4 MB).
    constexpr qint64 kMaxBytes = qint64(256) << 20;
    // The cap is passed to the reader, which reports TooLarge or NotRegular instead of returning
    // the data.
    const FileIo::ReadResult read = FileIo::readRegularFile(path, kMaxBytes);
    if (read.status == FileIo::ReadStatus::TooLarge)
        throw Data::Error(QStringLiteral("%1 is larger than 256 MiB, the most a data file may be: not read").arg(path));
    if (read.status == FileIo::ReadStatus::NotRegular)
        throw Data::Error(QStringLiteral("%1 is not a regular file: not read").arg(path));
    if (!read.ok())
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, read.errorString));
    OrderedMap map;
    QString error;
    if (!parseFlatJson(read.data, map, &error))
        throw Data::Error(QStringLiteral("%1: %2").arg(path, error));
    return map;
}

} // namespace Data::Import
