#include "Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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
bool readQuoted(const QString &line, qsizetype &pos, QString *out) {
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return false;
    ++pos;
    QString text;
    while (pos < line.size()) {
        const QChar c = line[pos];
        if (c == QLatin1Char('\\') && pos + 1 < line.size() &&
            (line[pos + 1] == QLatin1Char('\\') || line[pos + 1] == QLatin1Char('"'))) {
            text.append(line[pos + 1]);
            pos += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            ++pos;
            *out = text;
            return true;
        }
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

bool isUnder(const QString &path, const QString &parent) {
    return path.size() > parent.size() && path[parent.size()] == QLatin1Char('\\') &&
           path.startsWith(parent, Qt::CaseInsensitive);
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

// ---- RegFile ----

std::optional<RegFile> RegFile::parse(const QByteArray &data, QString *error) {
    auto fail = [error](const QString &why, qsizetype line = -1) -> std::optional<RegFile> {
        if (error)
            *error = line >= 0 ? QStringLiteral("line %1: %2").arg(line + 1).arg(why) : why;
        return std::nullopt;
    };

    // regedit itself writes UTF-16 with a byte order mark; we write UTF-8 and read both.
    QString text;
    if (data.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        text = decoder(data.mid(2));
        if (decoder.hasError())
            return fail(QStringLiteral("invalid UTF-16 text"));
    } else {
        QStringDecoder decoder(QStringDecoder::Utf8);
        text = decoder(data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data);
        if (decoder.hasError())
            return fail(QStringLiteral("invalid UTF-8 text"));
    }

    QStringList lines = text.split(QLatin1Char('\n'));
    qsizetype i = 0;
    while (i < lines.size() && lines[i].trimmed().isEmpty())
        ++i;
    if (i >= lines.size())
        return fail(QStringLiteral("empty file"));
    const QString header = lines[i].trimmed();
    if (header != kHeader && header != kOldHeader)
        return fail(QStringLiteral("not a registry export"), i);

    RegFile file;
    QString current; // the key the following values belong to; empty before the first one
    for (++i; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;

        if (line.startsWith(QLatin1Char('['))) {
            if (!line.endsWith(QLatin1Char(']')))
                return fail(QStringLiteral("unterminated key name"), i);
            QString inner = line.mid(1, line.size() - 2);
            const bool remove = inner.startsWith(QLatin1Char('-'));
            const QString path = normalizeKeyPath(remove ? inner.mid(1) : inner);
            if (path.isEmpty())
                return fail(QStringLiteral("empty key name"), i);
            if (remove) {
                file.removeKey(path);
                current.clear();
            } else {
                file.createKey(path);
                current = path;
            }
            continue;
        }

        if (current.isEmpty())
            return fail(QStringLiteral("value outside a key"), i);

        qsizetype pos = 0;
        QString name;
        if (line.startsWith(QLatin1Char('@')))
            pos = 1;
        else if (!readQuoted(line, pos, &name))
            return fail(QStringLiteral("bad value name"), i);
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return fail(QStringLiteral("missing '='"), i);
        QString dataText = line.mid(pos + 1).trimmed();

        if (dataText == QLatin1String("-")) {
            file.removeValue(current, name);
            continue;
        }
        if (dataText.startsWith(QLatin1Char('"'))) {
            qsizetype p = 0;
            QString str;
            if (!readQuoted(dataText, p, &str) || !dataText.mid(p).trimmed().isEmpty())
                return fail(QStringLiteral("bad string"), i);
            file.setValue(current, name, Value::string(str));
            continue;
        }
        if (dataText.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = dataText.mid(6).trimmed();
            bool ok = false;
            const quint32 number = digits.toUInt(&ok, 16);
            if (!ok || digits.isEmpty() || digits.size() > 8 || digits.startsWith(QLatin1Char('+')))
                return fail(QStringLiteral("bad dword"), i);
            file.setValue(current, name, Value::dword(number));
            continue;
        }
        if (dataText.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            while (dataText.endsWith(QLatin1Char('\\'))) {
                dataText.chop(1);
                if (++i >= lines.size())
                    return fail(QStringLiteral("unterminated hex data"), i - 1);
                dataText += lines[i].trimmed();
            }
            quint32 rawType = kRegBinary;
            QString rest = dataText.mid(3);
            if (rest.startsWith(QLatin1Char('('))) {
                const qsizetype close = rest.indexOf(QLatin1Char(')'));
                bool ok = false;
                rawType = close > 1 ? rest.mid(1, close - 1).toUInt(&ok, 16) : 0;
                if (!ok)
                    return fail(QStringLiteral("bad hex type"), i);
                rest = rest.mid(close + 1);
            }
            if (!rest.startsWith(QLatin1Char(':')))
                return fail(QStringLiteral("bad hex data"), i);
            rest = rest.mid(1).trimmed();
            QByteArray bytes;
            if (!rest.isEmpty()) {
                const QStringList parts = rest.split(QLatin1Char(','));
                for (qsizetype k = 0; k < parts.size(); ++k) {
                    const QString part = parts[k].trimmed();
                    // regedit leaves a trailing comma at the end of some lists.
                    if (part.isEmpty() && k == parts.size() - 1 && k > 0)
                        break;
                    bool ok = false;
                    const uint byte = part.toUInt(&ok, 16);
                    if (!ok || part.size() > 2 || byte > 0xFF)
                        return fail(QStringLiteral("bad hex byte"), i);
                    bytes.append(char(byte));
                }
            }
            file.setValue(current, name, valueFromRaw(rawType, bytes));
            continue;
        }
        return fail(QStringLiteral("unknown value data"), i);
    }
    return file;
}

QByteArray RegFile::serialize() const {
    QString out = kHeader + QLatin1String(kEol) + QLatin1String(kEol);
    for (const Key &key : m_keys) {
        out += QLatin1Char('[') + key.path + QLatin1Char(']') + QLatin1String(kEol);
        for (const auto &[name, value] : key.values)
            out += formatValue(name, value) + QLatin1String(kEol);
        out += QLatin1String(kEol);
    }
    return out.toUtf8();
}

RegFile::Key *RegFile::findKey(const QString &fullPath) {
    for (Key &key : m_keys)
        if (sameName(key.path, fullPath))
            return &key;
    return nullptr;
}

const RegFile::Key *RegFile::findKey(const QString &fullPath) const {
    for (const Key &key : m_keys)
        if (sameName(key.path, fullPath))
            return &key;
    return nullptr;
}

bool RegFile::keyExists(const QString &fullPath) const {
    const QString path = normalizeKeyPath(fullPath);
    for (const Key &key : m_keys)
        if (sameName(key.path, path) || isUnder(key.path, path))
            return true;
    return false;
}

void RegFile::createKey(const QString &fullPath) {
    const QString path = normalizeKeyPath(fullPath);
    if (!findKey(path))
        m_keys.append(Key{path, {}});
}

std::optional<Value> RegFile::value(const QString &fullPath, const QString &name) const {
    const Key *key = findKey(normalizeKeyPath(fullPath));
    if (!key)
        return std::nullopt;
    for (const auto &[n, v] : key->values)
        if (sameName(n, name))
            return v;
    return std::nullopt;
}

void RegFile::setValue(const QString &fullPath, const QString &name, const Value &value) {
    createKey(fullPath);
    Key *key = findKey(normalizeKeyPath(fullPath));
    for (auto &entry : key->values) {
        if (sameName(entry.first, name)) {
            entry.second = value;
            return;
        }
    }
    key->values.append({name, value});
}

void RegFile::removeKey(const QString &fullPath) {
    const QString path = normalizeKeyPath(fullPath);
    m_keys.removeIf([&](const Key &key) { return sameName(key.path, path) || isUnder(key.path, path); });
}

void RegFile::removeValue(const QString &fullPath, const QString &name) {
    if (Key *key = findKey(normalizeKeyPath(fullPath)))
        key->values.removeIf([&](const auto &entry) { return sameName(entry.first, name); });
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
    QFile file(m_filePath);
    if (!file.exists())
        return loaded;
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.corrupt = true;
        return loaded;
    }
    if (auto parsed = RegFile::parse(file.readAll()))
        loaded.file = std::move(*parsed);
    else
        loaded.corrupt = true;
    return loaded;
}

void FileHive::save(const Loaded &loaded) {
    const QFileInfo info(m_filePath);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(ErrorCantWrite);

    if (loaded.corrupt && QFile::exists(m_filePath)) {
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
    if (out.write(data) != data.size() || !out.commit())
        throw Error(ErrorCantWrite);
}

bool FileHive::keyExists(const QString &path) {
    if (normalizeKeyPath(path).isEmpty())
        return true;
    return load().file.keyExists(fullPath(path));
}

void FileHive::createKey(const QString &path) {
    if (hasControlChars(path))
        throw Error(ErrorBadKey);
    if (normalizeKeyPath(path).isEmpty())
        return;
    Loaded loaded = load();
    if (loaded.file.keyExists(fullPath(path)))
        return;
    loaded.file.createKey(fullPath(path));
    save(loaded);
}

std::optional<Value> FileHive::readValue(const QString &path, const QString &name) {
    return load().file.value(fullPath(path), name);
}

void FileHive::writeValue(const QString &path, const QString &name, const Value &value) {
    checkName(name);
    if (hasControlChars(path))
        throw Error(ErrorBadKey);
    Loaded loaded = load();
    loaded.file.setValue(fullPath(path), name, value);
    save(loaded);
}

// ---- AutostartHive ----

namespace {

const QString kAutorunValue = QStringLiteral("Vethmora");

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
    QFile file(m_desktopFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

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
    // Built per call so that the locations follow XDG_CONFIG_HOME as it is now.
    if (root == Root::CurrentUser)
        return std::make_shared<FileHive>(FileHive::defaultFilePath());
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

} // namespace Reg
