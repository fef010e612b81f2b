#include "Registry.h"

#include "fileio/BoundedRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

Q_LOGGING_CATEGORY(lcRegistry, "vethmora.registry")

namespace Reg {

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");
const char *const kEol = "\r\n"; // regedit's own line ends; every editor copes with them

// Registry type numbers as Windows defines them.
constexpr quint32 kRegSz = 1;
constexpr quint32 kRegExpandSz = 2;
constexpr quint32 kRegBinary = 3;
constexpr quint32 kRegDword = 4;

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

QString quoteRegString(const QString &text) {
    QString out = text;
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Reads a quoted string starting at line[pos] == '"'; pos ends after the closing quote.
// Only \\ and \" are escapes; any other backslash stands for itself, as regedit reads it.
bool readQuoted(QStringView line, qsizetype &pos, QString *out) {
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    const qsizetype start = ++pos;
    QString text; // filled only once an escape shows up; a plain string is copied whole
    bool escaped = false;
    while (pos < line.size()) {
        const QChar c = line[pos];
        if (c == u'\\' && pos + 1 < line.size() && (line[pos + 1] == u'\\' || line[pos + 1] == u'"')) {
            if (!escaped)
                text = line.sliced(start, pos - start).toString();
            escaped = true;
            text.append(line[pos + 1]);
            pos += 2;
            continue;
        }
        if (c == u'"') {
            *out = escaped ? text : line.sliced(start, pos - start).toString();
            ++pos;
            return true;
        }
        if (escaped)
            text.append(c);
        ++pos;
    }
    return false;
}

QString hexData(const QString &prefix, const QByteArray &bytes) {
    // Wrapped as regedit does: lines stay within 80 columns, continued with a backslash.
    QString out = prefix;
    qsizetype lineLength = prefix.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QString piece = QStringLiteral("%1").arg(uchar(bytes[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size())
            piece += QLatin1Char(',');
        if (lineLength + piece.size() > 77 && i + 1 < bytes.size()) {
            out += QStringLiteral("\\") + QLatin1String(kEol) + QStringLiteral("  ");
            lineLength = 2;
        }
        out += piece;
        lineLength += piece.size();
    }
    return out;
}

QString formatValue(const QString &name, const Value &value) {
    QString line = name.isEmpty() ? QStringLiteral("@=") : quoteRegString(name) + QLatin1Char('=');
    switch (value.type) {
    case ValueType::String:
        // A plain string line cannot hold line breaks; the typed hex form can.
        if (hasControlChars(value.text))
            return hexData(line + QStringLiteral("hex(1):"), toUtf16Le(value.text, true));
        return line + quoteRegString(value.text);
    case ValueType::ExpandString:
        return hexData(line + QStringLiteral("hex(2):"), toUtf16Le(value.text, true));
    case ValueType::DWord:
        return line + QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case ValueType::Binary:
        return hexData(line + QStringLiteral("hex:"), value.bytes);
    case ValueType::Unknown:
        break;
    }
    return hexData(line + QStringLiteral("hex(%1):").arg(value.rawType, 0, 16), value.bytes);
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void checkName(const QString &name) {
    if (hasControlChars(name))
        throw Error(ErrorInvalidData);
}

} // namespace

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

// ---- RegFile ----

namespace {

// The decoded lines of a file, as views into `text` or `storage`. A line that is not valid text is
// left empty and listed in `bad`.
struct DecodedLines {
    QString text;
    QStringList storage;
    QList<QStringView> lines;
    QSet<qsizetype> bad;
};

DecodedLines decodeLines(const QByteArray &data) {
    // regedit itself writes UTF-16 with a byte order mark; we write UTF-8 and read both.
    const bool utf16 = data.startsWith("\xFF\xFE");
    QByteArrayView body(data);
    if (utf16)
        body = body.sliced(2);
    else if (data.startsWith("\xEF\xBB\xBF"))
        body = body.sliced(3);
    const auto encoding = utf16 ? QStringConverter::Utf16LE : QStringConverter::Utf8;
    DecodedLines out;
    {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        out.text = decoder(body);
        if (!decoder.hasError()) {
            out.lines = QStringView(out.text).split(u'\n');
            return out;
        }
        out.text.clear();
    }

    // Some line is not valid text: decode line by line so that only that line is lost.
    const qsizetype unit = utf16 ? 2 : 1;
    qsizetype start = 0;
    for (qsizetype i = 0;; i += unit) {
        const bool end = i + unit > body.size();
        if (!end && !(body[i] == '\n' && (!utf16 || body[i + 1] == '\0')))
            continue;
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        QString line = decoder(body.sliced(start, (end ? body.size() : i) - start));
        if (decoder.hasError()) {
            out.bad.insert(out.storage.size());
            line.clear();
        }
        out.storage.append(line);
        if (end)
            break;
        start = i + unit;
    }
    for (const QString &line : std::as_const(out.storage))
        out.lines.append(QStringView(line));
    return out;
}

// Names and paths compare without regard to case: indexes hold them case-folded.
QString fold(const QString &text) {
    return text.toCaseFolded();
}

// "A\B\C" gives "A" and "A\B".
QStringList ancestorsOf(const QString &path) {
    QStringList out;
    for (qsizetype pos = path.indexOf(QLatin1Char('\\')); pos > 0; pos = path.indexOf(QLatin1Char('\\'), pos + 1))
        out.append(path.left(pos));
    return out;
}

// Removed entries leave gaps so that positions stay valid; the list is packed once gaps dominate.
template <typename T> bool worthPacking(qsizetype gaps, const std::vector<T> &list) {
    return gaps > 16 && gaps * 2 > qsizetype(list.size());
}

} // namespace

std::optional<RegFile> RegFile::parse(const QByteArray &data, QString *error, QStringList *skipped) {
    auto fail = [error](const QString &why, qsizetype line = -1) -> std::optional<RegFile> {
        if (error)
            *error = line >= 0 ? QStringLiteral("line %1: %2").arg(line + 1).arg(why) : why;
        return std::nullopt;
    };

    const DecodedLines decoded = decodeLines(data);
    const QList<QStringView> &lines = decoded.lines;
    qsizetype i = 0;
    while (i < lines.size() && !decoded.bad.contains(i) && lines[i].trimmed().isEmpty())
        ++i;
    if (i >= lines.size())
        return fail(QStringLiteral("empty file"));
    const QStringView header = lines[i].trimmed();
    if (decoded.bad.contains(i) || (header != kHeader && header != kOldHeader))
        return fail(QStringLiteral("not a registry export"), i);

    // A damaged line costs that line alone (or the values of a damaged key line): the rest is kept.
    auto skip = [skipped](qsizetype line, const QString &why) {
        if (skipped)
            skipped->append(QStringLiteral("line %1: %2").arg(line + 1).arg(why));
    };

    RegFile file;
    qsizetype current = -1; // the key the following values belong to; none before the first one
    for (++i; i < lines.size(); ++i) {
        if (decoded.bad.contains(i)) {
            skip(i, QStringLiteral("not valid text"));
            continue;
        }
        const QStringView line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;

        if (line.startsWith(u'[')) {
            // Until the next good key line, values have no key to go to.
            current = -1;
            if (!line.endsWith(u']')) {
                skip(i, QStringLiteral("unterminated key name"));
                continue;
            }
            const QStringView inner = line.sliced(1, line.size() - 2);
            const bool remove = inner.startsWith(u'-');
            const QString path = normalizeKeyPath((remove ? inner.sliced(1) : inner).toString());
            if (path.isEmpty()) {
                skip(i, QStringLiteral("empty key name"));
                continue;
            }
            if (remove)
                file.removeKey(path);
            else
                current = file.keyIndexFor(path);
            continue;
        }

        if (current < 0) {
            skip(i, QStringLiteral("value outside a key"));
            continue;
        }
        Key &key = *file.m_keys[size_t(current)];

        qsizetype pos = 0;
        QString name;
        if (line.startsWith(u'@'))
            pos = 1;
        else if (!readQuoted(line, pos, &name)) {
            skip(i, QStringLiteral("bad value name"));
            continue;
        }
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != u'=') {
            skip(i, QStringLiteral("missing '='"));
            continue;
        }
        const QStringView dataText = line.sliced(pos + 1).trimmed();

        if (dataText == u"-") {
            removeFrom(key, name);
            continue;
        }
        if (dataText.startsWith(u'"')) {
            qsizetype p = 0;
            QString str;
            if (!readQuoted(dataText, p, &str) || !dataText.sliced(p).trimmed().isEmpty()) {
                skip(i, QStringLiteral("bad string"));
                continue;
            }
            setIn(key, name, Value::string(str));
            continue;
        }
        if (dataText.startsWith(u"dword:", Qt::CaseInsensitive)) {
            const QStringView digits = dataText.sliced(6).trimmed();
            bool ok = false;
            const quint32 number = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(u'+')) {
                skip(i, QStringLiteral("bad dword"));
                continue;
            }
            setIn(key, name, Value::dword(number));
            continue;
        }
        if (dataText.startsWith(u"hex", Qt::CaseInsensitive)) {
            // The continuation lines belong to this value, good or bad.
            const qsizetype first = i;
            QString hexText = dataText.toString();
            bool broken = false;
            while (hexText.endsWith(QLatin1Char('\\'))) {
                hexText.chop(1);
                if (i + 1 >= lines.size()) {
                    broken = true;
                    break;
                }
                ++i;
                broken = broken || decoded.bad.contains(i);
                hexText += lines[i].trimmed();
            }
            if (broken) {
                skip(first, QStringLiteral("unterminated hex data"));
                continue;
            }
            const auto value = parseHexData(hexText);
            if (!value) {
                skip(first, QStringLiteral("bad hex data"));
                continue;
            }
            setIn(key, name, *value);
            continue;
        }
        skip(i, QStringLiteral("unknown value data"));
    }
    return file;
}

std::optional<Value> RegFile::parseHexData(const QString &dataText) {
    quint32 rawType = kRegBinary;
    QString rest = dataText.mid(3);
    if (rest.startsWith(QLatin1Char('('))) {
        const qsizetype close = rest.indexOf(QLatin1Char(')'));
        bool ok = false;
        rawType = close > 1 ? rest.mid(1, close - 1).toUInt(&ok, 16) : 0;
        if (!ok)
            return std::nullopt;
        rest = rest.mid(close + 1);
    }
    if (!rest.startsWith(QLatin1Char(':')))
        return std::nullopt;
    rest = rest.mid(1).trimmed();
    QByteArray bytes;
    if (!rest.isEmpty()) {
        const QStringList parts = rest.split(QLatin1Char(','));
        bytes.reserve(parts.size());
        for (qsizetype k = 0; k < parts.size(); ++k) {
            const QString part = parts[k].trimmed();
            // regedit leaves a trailing comma at the end of some lists.
            if (part.isEmpty() && k == parts.size() - 1 && k > 0)
                break;
            bool ok = false;
            const uint byte = part.toUInt(&ok, 16);
            if (!ok || part.size() > 2 || byte > 0xFF)
                return std::nullopt;
            bytes.append(char(byte));
        }
    }
    return valueFromRaw(rawType, bytes);
}

QByteArray RegFile::serialize() const {
    QString out = kHeader + QLatin1String(kEol) + QLatin1String(kEol);
    for (const auto &key : m_keys) {
        if (!key)
            continue;
        out += QLatin1Char('[') + key->path + QLatin1Char(']') + QLatin1String(kEol);
        for (const auto &entry : key->values)
            if (entry)
                out += formatValue(entry->name, entry->value) + QLatin1String(kEol);
        out += QLatin1String(kEol);
    }
    return out.toUtf8();
}

const RegFile::Key *RegFile::findKey(const QString &normalizedPath) const {
    const auto it = m_keyIndex.constFind(fold(normalizedPath));
    return it == m_keyIndex.cend() ? nullptr : &*m_keys[size_t(*it)];
}

qsizetype RegFile::keyIndexFor(const QString &normalizedPath) {
    const QString folded = fold(normalizedPath);
    if (const auto it = m_keyIndex.constFind(folded); it != m_keyIndex.cend())
        return *it;
    const qsizetype index = qsizetype(m_keys.size());
    m_keys.push_back(Key{normalizedPath, {}, {}, 0});
    m_keyIndex.insert(folded, index);
    for (const QString &ancestor : ancestorsOf(folded))
        ++m_descendants[ancestor];
    return index;
}

void RegFile::setIn(Key &key, const QString &name, const Value &value) {
    const QString folded = fold(name);
    if (const auto it = key.index.constFind(folded); it != key.index.cend()) {
        key.values[size_t(*it)]->value = value; // replaced in place, as regedit does
        return;
    }
    key.index.insert(folded, qsizetype(key.values.size()));
    key.values.push_back(Entry{name, value});
}

void RegFile::removeFrom(Key &key, const QString &name) {
    const auto it = key.index.find(fold(name));
    if (it == key.index.end())
        return;
    key.values[size_t(*it)].reset();
    key.index.erase(it);
    if (!worthPacking(++key.gaps, key.values))
        return;
    std::vector<std::optional<Entry>> packed;
    packed.reserve(key.index.size());
    for (auto &entry : key.values)
        if (entry) {
            key.index[fold(entry->name)] = qsizetype(packed.size());
            packed.push_back(std::move(entry));
        }
    key.values = std::move(packed);
    key.gaps = 0;
}

bool RegFile::keyExists(const QString &fullPath) const {
    const QString path = normalizeKeyPath(fullPath);
    return findKey(path) || m_descendants.value(fold(path)) > 0;
}

void RegFile::createKey(const QString &fullPath) {
    keyIndexFor(normalizeKeyPath(fullPath));
}

std::optional<Value> RegFile::value(const QString &fullPath, const QString &name) const {
    const Key *key = findKey(normalizeKeyPath(fullPath));
    if (!key)
        return std::nullopt;
    const auto it = key->index.constFind(fold(name));
    if (it == key->index.cend())
        return std::nullopt;
    return key->values[size_t(*it)]->value;
}

void RegFile::setValue(const QString &fullPath, const QString &name, const Value &value) {
    setIn(*m_keys[size_t(keyIndexFor(normalizeKeyPath(fullPath)))], name, value);
}

void RegFile::removeKey(const QString &fullPath) {
    const QString folded = fold(normalizeKeyPath(fullPath));
    QList<qsizetype> doomed;
    if (const auto it = m_keyIndex.constFind(folded); it != m_keyIndex.cend())
        doomed.append(*it);
    // Only a key with stored keys below it needs the search for them.
    if (m_descendants.value(folded) > 0) {
        const QString prefix = folded + QLatin1Char('\\');
        for (auto it = m_keyIndex.cbegin(); it != m_keyIndex.cend(); ++it)
            if (it.key().startsWith(prefix))
                doomed.append(*it);
    }
    for (const qsizetype index : doomed) {
        const QString path = fold(m_keys[size_t(index)]->path);
        for (const QString &ancestor : ancestorsOf(path))
            if (--m_descendants[ancestor] <= 0)
                m_descendants.remove(ancestor);
        m_keyIndex.remove(path);
        m_keys[size_t(index)].reset();
        ++m_keyGaps;
    }
    if (!worthPacking(m_keyGaps, m_keys))
        return;
    std::vector<std::optional<Key>> packed;
    packed.reserve(m_keyIndex.size());
    for (auto &key : m_keys)
        if (key) {
            m_keyIndex[fold(key->path)] = qsizetype(packed.size());
            packed.push_back(std::move(key));
        }
    m_keys = std::move(packed);
    m_keyGaps = 0;
}

void RegFile::removeValue(const QString &fullPath, const QString &name) {
    const auto it = m_keyIndex.constFind(fold(normalizeKeyPath(fullPath)));
    if (it != m_keyIndex.cend())
        removeFrom(*m_keys[size_t(*it)], name);
}

// ---- FileHive ----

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

// ---- AutostartHive ----

namespace {

const QString kAutorunValue = QStringLiteral("Vethmora");
// Our entry is five short lines; anything far larger is not one.
constexpr qint64 kMaxDesktopFileSize = 64 * 1024;

// Desktop-entry "string" escapes.
QString escapeDesktopString(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char(' ') && i == 0)
            out += QStringLiteral("\\s");
        else
            out += c;
    }
    return out;
}

QString unescapeDesktopString(const QString &text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
        }
    }
    return out;
}

bool isExecReserved(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// Splits on spaces outside double quotes; the tokens keep their quotes.
QStringList splitCommand(const QString &command) {
    QStringList tokens;
    QString token;
    bool quoted = false, inToken = false;
    for (QChar c : command) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c.isSpace()) {
            if (inToken)
                tokens.append(token);
            token.clear();
            inToken = false;
            continue;
        }
        token += c;
        inToken = true;
    }
    if (inToken)
        tokens.append(token);
    return tokens;
}

} // namespace

AutostartHive::AutostartHive(const QString &desktopFilePath) : m_desktopFilePath(desktopFilePath) {}

QString AutostartHive::defaultDesktopFilePath() {
    return configHome() + QStringLiteral("/autostart/Vethmora.desktop");
}

QString AutostartHive::runKeyPath() {
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
}

bool AutostartHive::isRunKey(const QString &path) const {
    return sameName(normalizeKeyPath(path), runKeyPath());
}

QString AutostartHive::commandToExec(const QString &command) {
    QStringList args;
    for (const QString &token : splitCommand(command)) {
        const bool wholeQuoted = token.size() >= 2 && token.startsWith(QLatin1Char('"')) &&
                                 token.endsWith(QLatin1Char('"')) && token.count(QLatin1Char('"')) == 2;
        QString inner = wholeQuoted ? token.mid(1, token.size() - 2) : token;
        inner.replace(QLatin1Char('%'), QStringLiteral("%%")); // a single % would start a field code
        if (!wholeQuoted && std::none_of(inner.begin(), inner.end(), isExecReserved)) {
            args.append(inner);
            continue;
        }
        QString arg = QStringLiteral("\"");
        for (QChar c : inner) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                arg += QLatin1Char('\\');
            arg += c;
        }
        args.append(arg + QLatin1Char('"'));
    }
    return args.join(QLatin1Char(' '));
}

QString AutostartHive::execToCommand(const QString &exec) {
    QStringList args;
    QString arg;
    bool inArg = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                arg += exec[++i];
            } else if (c == QLatin1Char('"')) {
                quoted = false;
                arg += c;
            } else {
                arg += c;
            }
            continue;
        }
        if (c.isSpace()) {
            if (inArg)
                args.append(arg);
            arg.clear();
            inArg = false;
            continue;
        }
        inArg = true;
        if (c == QLatin1Char('"'))
            quoted = true;
        arg += c;
    }
    if (inArg)
        args.append(arg);
    for (QString &a : args)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return args.join(QLatin1Char(' '));
}

bool AutostartHive::keyExists(const QString &path) {
    return isRunKey(path);
}

void AutostartHive::createKey(const QString &path) {
    if (!isRunKey(path))
        throw Error(ErrorAccessDenied);
}

std::optional<Value> AutostartHive::readValue(const QString &path, const QString &name) {
    if (!isRunKey(path) || !sameName(name, kAutorunValue))
        return std::nullopt;
    const FileIo::ReadResult read = FileIo::readRegularFile(m_desktopFilePath, kMaxDesktopFileSize);
    if (!read.ok())
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(read.data).split(QLatin1Char('\n'));

    bool inEntry = false, sawEntry = false, hidden = false;
    QString exec;
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            sawEntry = sawEntry || inEntry;
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString data = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Exec"))
            exec = unescapeDesktopString(data);
        else if (key == QLatin1String("Hidden"))
            hidden = data == QLatin1String("true");
    }
    if (!sawEntry)
        return std::nullopt;
    return Value::string(hidden ? QString() : execToCommand(exec));
}

void AutostartHive::writeValue(const QString &path, const QString &name, const Value &value) {
    // The autostart entry can hold one command and nothing else.
    if (!isRunKey(path) || !sameName(name, kAutorunValue) || value.type != ValueType::String)
        throw Error(ErrorAccessDenied);

    const bool off = value.text.isEmpty();
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Vethmora\n");
    text += QStringLiteral("Exec=") + (off ? QString() : escapeDesktopString(commandToExec(value.text))) +
            QLatin1Char('\n');
    text += off ? QStringLiteral("Hidden=true\n") : QStringLiteral("Hidden=false\n");

    if (!QDir().mkpath(QFileInfo(m_desktopFilePath).absolutePath()))
        throw Error(ErrorCantWrite);
    QSaveFile out(m_desktopFilePath);
    const QByteArray data = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw Error(ErrorCantWrite);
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
