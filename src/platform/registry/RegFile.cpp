// The registry export format: a file's text parsed into keys and values (damaged lines skipped one by one) and
// written back as regedit writes it.
#include "RegistryPrivate.h"

#include <QSet>
#include <QStringDecoder>

namespace Reg {

using namespace Internal;

namespace {

const QString kHeader = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kOldHeader = QStringLiteral("REGEDIT4");
const char *const kEol = "\r\n"; // regedit's own line ends; every editor copes with them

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

} // namespace Reg
