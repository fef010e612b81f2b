#include "Dictionaries.h"

#include "DataStore.h"
#include "HtmlSanitizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <zlib.h>

namespace Data::Import {

namespace {

QString escapeHtml(const QString &s) {
    return s.toHtmlEscaped();
}

QByteArray readAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Data::Error(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// "[a du]" after the headword "a du" only repeats it.
bool repeatsHeadword(const QString &rest, const QString &headword) {
    if (!rest.startsWith(QLatin1Char('[')) || !rest.endsWith(QLatin1Char(']')))
        return false;
    const QString inner = rest.mid(1, rest.size() - 2).trimmed();
    return inner.isEmpty() || inner.compare(headword, Qt::CaseInsensitive) == 0;
}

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

QString markupText(const QString &text) {
    QString s = escapeHtml(text);
    s.replace(QLatin1Char('+'), QLatin1String("&#43;"));
    return s;
}

QByteArray gunzip(const QByteArray &data) {
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK)
        throw Data::Error(QStringLiteral("zlib could not start"));
    QByteArray out;
    QByteArray chunk(1 << 18, Qt::Uninitialized);
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    zs.avail_in = uInt(data.size());
    int rc = Z_OK;
    while (true) {
        zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
        zs.avail_out = uInt(chunk.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            inflateEnd(&zs);
            throw Data::Error(QStringLiteral("Compressed data is damaged (zlib %1)").arg(rc));
        }
        out.append(chunk.constData(), chunk.size() - zs.avail_out);
        if (rc == Z_STREAM_END) {
            if (zs.avail_in == 0)
                break;
            inflateReset(&zs); // another gzip member follows
            continue;
        }
        if (zs.avail_in == 0 && zs.avail_out != 0) {
            inflateEnd(&zs);
            throw Data::Error(QStringLiteral("Compressed data ends early"));
        }
    }
    inflateEnd(&zs);
    return out;
}

QList<std::pair<char, QByteArray>> starDictFields(const QByteArray &data, const QByteArray &sameTypeSequence) {
    QList<std::pair<char, QByteArray>> fields;
    qsizetype pos = 0;
    auto readField = [&](char type, bool last) {
        if (last) {
            fields.append({type, data.mid(pos)});
            pos = data.size();
        } else if (QChar::isLower(uchar(type))) {
            qsizetype end = data.indexOf('\0', pos);
            if (end < 0)
                end = data.size();
            fields.append({type, data.mid(pos, end - pos)});
            pos = end + 1;
        } else {
            if (pos + 4 > data.size()) {
                pos = data.size();
                return;
            }
            const quint32 size = qFromBigEndian<quint32>(data.constData() + pos);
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

QList<DictEntry> readStarDict(const QString &dir, int dictType, DictReport *report) {
    const QDir d(dir);
    const QStringList ifos = d.entryList({QStringLiteral("*.ifo")}, QDir::Files, QDir::Name);
    if (ifos.isEmpty())
        throw Data::Error(QStringLiteral("No StarDict .ifo file in %1").arg(dir));
    const QString ifoPath = d.filePath(ifos.first());
    const QString base = ifoPath.left(ifoPath.size() - 4);

    QHash<QString, QString> info;
    const QStringList ifoLines = QString::fromUtf8(readAll(ifoPath)).split(QLatin1Char('\n'));
    if (ifoLines.isEmpty() || !ifoLines.first().trimmed().startsWith(QLatin1String("StarDict's dict ifo file")))
        throw Data::Error(QStringLiteral("%1 is not a StarDict .ifo file").arg(ifoPath));
    for (const QString &line : ifoLines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq > 0)
            info.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    const int offsetBytes = info.value(QStringLiteral("idxoffsetbits")) == QLatin1String("64") ? 8 : 4;
    const QByteArray sameTypes = info.value(QStringLiteral("sametypesequence")).toLatin1();

    QByteArray idx;
    if (QFileInfo::exists(base + QStringLiteral(".idx")))
        idx = readAll(base + QStringLiteral(".idx"));
    else if (QFileInfo::exists(base + QStringLiteral(".idx.gz")))
        idx = gunzip(readAll(base + QStringLiteral(".idx.gz")));
    else
        throw Data::Error(QStringLiteral("No .idx file beside %1").arg(ifoPath));

    QByteArray dict;
    if (QFileInfo::exists(base + QStringLiteral(".dict")))
        dict = readAll(base + QStringLiteral(".dict"));
    else if (QFileInfo::exists(base + QStringLiteral(".dict.dz")))
        dict = gunzip(readAll(base + QStringLiteral(".dict.dz")));
    else if (QFileInfo::exists(base + QStringLiteral(".dz")))
        dict = gunzip(readAll(base + QStringLiteral(".dz")));
    else
        throw Data::Error(QStringLiteral("No .dict, .dict.dz or .dz file beside %1").arg(ifoPath));

    QList<DictEntry> entries;
    qsizetype pos = 0;
    while (pos < idx.size()) {
        const qsizetype end = idx.indexOf('\0', pos);
        if (end < 0 || end + 1 + offsetBytes + 4 > idx.size())
            throw Data::Error(QStringLiteral("%1.idx is cut short at byte %2").arg(base).arg(pos));
        const QString word = QString::fromUtf8(idx.constData() + pos, end - pos).trimmed();
        const char *p = idx.constData() + end + 1;
        const quint64 offset = offsetBytes == 8 ? qFromBigEndian<quint64>(p) : qFromBigEndian<quint32>(p);
        const quint32 size = qFromBigEndian<quint32>(p + offsetBytes);
        pos = end + 1 + offsetBytes + 4;
        if (report)
            ++report->read;
        if (offset + size > quint64(dict.size()))
            throw Data::Error(QStringLiteral("%1: entry \"%2\" points past the end of the data").arg(base, word));
        if (word.startsWith(QLatin1String("00-database-")))
            continue; // the dictionary's own description, not a word
        DictEntry e;
        e.dictType = dictType;
        e.wordName = word;
        e.content = starDictToMarkup(word, starDictFields(dict.mid(qsizetype(offset), size), sameTypes));
        entries.append(e);
    }
    if (report)
        report->notes.append(
            QStringLiteral("%1: %2").arg(QFileInfo(ifoPath).fileName(), info.value(QStringLiteral("bookname"))));
    return entries;
}

} // namespace Data::Import
