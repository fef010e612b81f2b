// The machine-wide Run value away from Windows: the user's desktop autostart entry.
#include "RegistryPrivate.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace Reg {

using namespace Internal;

namespace {

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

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

} // namespace Reg
