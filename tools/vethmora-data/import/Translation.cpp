#include "Translation.h"

#include "Bilara.h"
#include "HtmlSanitizer.h"
#include "fileio/BoundedRead.h"
#include "scripture/TextCut.h"

#include <md4c-html.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace Data::Import {

namespace {

constexpr qint64 kMaxTranslationFile = 16 * 1024 * 1024;

QString collectionLabel(int idNik) {
    static const char *codes[] = {"?", "DN", "MN", "AN", "SN", "KN"};
    return QLatin1String(idNik >= 1 && idNik <= 5 ? codes[idNik] : codes[0]);
}

// "056" -> "56", "0" stays "0".
QString withoutLeadingZeros(const QString &number) {
    QString n = number;
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

QString numberPart(const QString &dotted) {
    QStringList parts = dotted.split(QLatin1Char('.'));
    for (QString &p : parts)
        p = withoutLeadingZeros(p);
    return parts.join(QLatin1Char('.'));
}

QString decodeEntities(const QString &html) {
    QString text = html;
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    text.remove(tags);
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text.simplified();
}

QString firstHeading(const QByteArray &html) {
    static const QRegularExpression heading(QStringLiteral("<h[1-6][^>]*>(.*?)</h[1-6]\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    const auto m = heading.match(QString::fromUtf8(html));
    return m.hasMatch() ? decodeEntities(m.captured(1)) : QString();
}

QByteArray markdownToHtml(const QByteArray &markdown) {
    QByteArray html;
    // Raw HTML in the Markdown is shown as text, never passed through.
    md_html(
        markdown.constData(), MD_SIZE(markdown.size()),
        [](const MD_CHAR *text, MD_SIZE size, void *out) { static_cast<QByteArray *>(out)->append(text, size); }, &html,
        MD_DIALECT_COMMONMARK | MD_FLAG_NOHTML, 0);
    return html;
}

QByteArray plainTextToHtml(const QString &text, QString *heading) {
    QStringList paragraphs = text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts);
    QByteArray html;
    // A first paragraph of one short line is the title.
    if (!paragraphs.isEmpty() && !paragraphs.first().trimmed().contains(QLatin1Char('\n')) &&
        paragraphs.first().trimmed().size() <= 200) {
        *heading = paragraphs.takeFirst().simplified();
        html += "<h1>" + heading->toHtmlEscaped().toUtf8() + "</h1>\n";
    }
    for (const QString &p : std::as_const(paragraphs)) {
        QStringList lines = p.trimmed().split(QLatin1Char('\n'));
        for (QString &l : lines)
            l = l.trimmed().toHtmlEscaped();
        html += "<p>" + lines.join(QStringLiteral("<br>")).toUtf8() + "</p>\n";
    }
    return html;
}

QByteArray bodyOf(const QByteArray &html) {
    static const QRegularExpression body(QStringLiteral("<body[^>]*>(.*)</body\\s*>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString text = QString::fromUtf8(html);
    const auto m = body.match(text);
    return m.hasMatch() ? m.captured(1).toUtf8() : html;
}

// A file name as the report shows it: one line, whatever the name holds ("a\\nb.md" for a name with a line break).
QString shownName(const QString &name) {
    QString out;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '\\')
            out += QLatin1String("\\\\");
        else if (u == '\n')
            out += QLatin1String("\\n");
        else if (u == '\r')
            out += QLatin1String("\\r");
        else if (u == '\t')
            out += QLatin1String("\\t");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
                 (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F)
            out += QStringLiteral("\\u{%1}").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// The offset of the first byte that does not belong to well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF), or -1 when every byte does.
qsizetype invalidUtf8At(const QByteArray &bytes) {
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = s[i];
        int length = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            low = c == 0xE0 ? 0xA0 : 0x80;
            high = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            low = c == 0xF0 ? 0x90 : 0x80;
            high = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + length > n)
            return i;
        for (int k = 1; k < length; ++k) {
            const unsigned char lo = k == 1 ? low : 0x80, hi = k == 1 ? high : 0xBF;
            if (s[i + k] < lo || s[i + k] > hi)
                return i;
        }
        i += length;
    }
    return -1;
}

// Why a file's bytes cannot become a page, or nothing when they can.
QString unusableContent(const QByteArray &bytes) {
    const qsizetype bad = invalidUtf8At(bytes);
    if (bad >= 0)
        return QStringLiteral("not valid UTF-8 (byte %1)").arg(bad);
    QByteArray text = bytes;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    if (text.trimmed().isEmpty())
        return QStringLiteral("empty");
    return {};
}

bool isInside(const QString &folder, const QString &path) {
    return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

struct Row {
    int idNic = 0;
    int idNik = 0;
    int numberNic = 0;
    QStringList uids; // in reading order
};

} // namespace

std::optional<QString> textIdFromFileName(const QString &fileName, const QString &collection) {
    const QString base = QFileInfo(fileName).completeBaseName().trimmed().toLower();
    // A book code, then its number (with dots between levels), with optional blanks, dashes or underscores.
    static const QRegularExpression withCode(
        QStringLiteral("^([a-z]{2,4})[\\s_-]*0*(\\d+(?:\\.\\d+)*)(?:-0*(\\d+(?:\\.\\d+)*))?(?=$|[\\s_.,-])"));
    static const QRegularExpression numberOnly(QStringLiteral("^0*(\\d+(?:\\.\\d+)*)(?=$|[\\s_,-]|\\.(?!\\d))"));
    auto m = withCode.match(base);
    if (m.hasMatch())
        return m.captured(1) + numberPart(m.captured(2)) +
               (m.hasCaptured(3) ? QLatin1Char('-') + numberPart(m.captured(3)) : QString());
    const QString code = collection.trimmed().toLower();
    static const QRegularExpression codeForm(QStringLiteral("^[a-z]{2,4}$"));
    if (codeForm.match(code).hasMatch()) {
        m = numberOnly.match(base);
        if (m.hasMatch())
            return code + numberPart(m.captured(1));
    }
    return std::nullopt;
}

TranslationPage translationPage(const QByteArray &fileBytes, const QString &fileName) {
    QByteArray bytes = fileBytes;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    TranslationPage page;
    QByteArray html;
    if (suffix == QLatin1String("md") || suffix == QLatin1String("markdown")) {
        html = markdownToHtml(bytes);
        page.heading = firstHeading(html);
    } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm") || suffix == QLatin1String("xhtml")) {
        html = bodyOf(bytes);
        page.heading = firstHeading(html);
    } else {
        QString text = QString::fromUtf8(bytes);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        html = plainTextToHtml(text, &page.heading);
    }
    page.body = sanitizeHtml(html);
    page.page = wrapPage(page.body);
    return page;
}

TranslationReport importTranslation(TranslationTarget target, const QString &dir, const QString &collection,
                                    const QString &outDir) {
    const QString nikaya = fileIn(outDir, ::Scripture::kScriptureFile);
    const DatabaseClaim claim({nikaya});

    // The rows and the text ids they hold.
    QHash<QString, QString> storedUid; // a text id a file may use -> the id as stored
    QHash<QString, int> rowOfUid;
    QMap<int, Row> rows;
    {
        Fb::Database db;
        Fb::ConnectParams p;
        p.path = nikaya;
        db.attach(p);
        Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
        tr.start();
        Fb::Statement st(db, tr);
        st.prepare(QStringLiteral("select U.UID, N.ID_NIC, N.ID_NIK, N.NUMBER_NIC from NIKAYA_TEXT_UID U "
                                  "join NIKAYA_CONTENT N on N.ID_NIC = U.ID_NIC"));
        st.execute();
        while (st.fetch()) {
            const QString uid = st.asString(QStringLiteral("UID"));
            const int idNic = int(st.asInt(QStringLiteral("ID_NIC")));
            Row &r = rows[idNic];
            r.idNic = idNic;
            r.idNik = int(st.asInt(QStringLiteral("ID_NIK")));
            r.numberNic = int(st.asInt(QStringLiteral("NUMBER_NIC")));
            r.uids << uid;
            rowOfUid.insert(uid, idNic);
            storedUid.insert(uid, uid);
            // The sample names its texts "sample:mn10"; a file "mn10" names them too.
            if (uid.startsWith(QLatin1String("sample:"))) {
                rowOfUid.insert(uid.mid(7), idNic);
                storedUid.insert(uid.mid(7), uid);
            }
        }
    }
    for (Row &r : rows)
        std::sort(r.uids.begin(), r.uids.end(), naturalLess);

    TranslationReport report;
    const QFileInfo folder(dir);
    if (!folder.isDir())
        throw Error(QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(dir)));
    // Per row: the pages of its texts by text id, put together in the row's order.
    QMap<int, QMap<QString, TranslationPage>> pages;
    const QString inside = QFileInfo(folder.absoluteFilePath()).canonicalFilePath();
    // Everything in the folder is listed, so that what is not placed is said, whatever it is.
    const QFileInfoList files =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : files) {
        const QString shown = shownName(f.fileName());
        const auto refuse = [&](const QString &why) { report.notPlaced << QStringLiteral("%1: %2").arg(shown, why); };
        // A link is read only when it leads to a file of the folder itself.
        QString path = f.absoluteFilePath();
        if (f.isSymLink()) {
            path = f.canonicalFilePath();
            if (path.isEmpty()) {
                refuse(QStringLiteral("a link to nothing"));
                continue;
            }
            if (!isInside(inside, path)) {
                refuse(QStringLiteral("a link that leads out of the folder (to %1)")
                           .arg(shownName(QDir::toNativeSeparators(path))));
                continue;
            }
        }
        const QFileInfo target(path);
        if (target.isDir()) {
            refuse(QStringLiteral("a folder, not a file"));
            continue;
        }
        if (!target.isFile()) {
            refuse(QStringLiteral("not a regular file (a FIFO, device or socket)"));
            continue;
        }
        const auto named = textIdFromFileName(f.fileName(), collection);
        if (!named) {
            refuse(QStringLiteral("the name names no text"));
            continue;
        }
        // A range the database does not hold as one text ("mn10-12") goes where its first text is.
        QString id = *named;
        if (!rowOfUid.contains(id) && id.contains(QLatin1Char('-')))
            id = id.section(QLatin1Char('-'), 0, 0);
        const auto row = rowOfUid.constFind(id);
        if (row == rowOfUid.constEnd()) {
            refuse(QStringLiteral("no text %1 in %2").arg(*named, nikaya));
            continue;
        }
        const QString uid = storedUid.value(id);
        // Opened without waiting and checked again on the open file: what the path names may have changed.
        const FileIo::ReadResult read = FileIo::readRegularFile(path, kMaxTranslationFile);
        if (!read.ok()) {
            refuse(read.status == FileIo::ReadStatus::NotRegular
                       ? QStringLiteral("not a regular file (a FIFO, device or socket)")
                       : read.errorString);
            continue;
        }
        if (const QString why = unusableContent(read.data); !why.isEmpty()) {
            refuse(why);
            continue;
        }
        TranslationPage page = translationPage(read.data, f.fileName());
        if (decodeEntities(QString::fromUtf8(page.body)).isEmpty()) {
            refuse(QStringLiteral("no text in it"));
            continue;
        }
        if (pages[*row].contains(uid)) {
            refuse(QStringLiteral("%1 has a file already").arg(uid));
            continue;
        }
        pages[*row].insert(uid, std::move(page));
        const Row &r = rows[*row];
        report.placed << QStringLiteral("%1 -> %2 %3").arg(shown, collectionLabel(r.idNik)).arg(r.numberNic);
    }
    if (pages.isEmpty())
        throw Error(QStringLiteral("no file of %1 names a text of %2").arg(QDir::toNativeSeparators(dir), nikaya));

    const QString column =
        target == TranslationTarget::Vietnamese ? QStringLiteral("CONTENT_VIE") : QStringLiteral("CONTENT_VIE_OTHER");
    changeDatabase(nikaya, [&](Fb::Database &db, Fb::Transaction &tr) {
        Fb::Statement content(db, tr);
        content.prepare(QStringLiteral("update NIKAYA_CONTENT set %1 = :PAGE where ID_NIC = :ID_NIC").arg(column));
        Fb::Statement name(db, tr);
        name.prepare(QStringLiteral("update NIKAYA_CONTENT set NAME_NIC_VIE = :NAME where ID_NIC = :ID_NIC"));
        for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
            const Row &r = rows[it.key()];
            QByteArray body;
            QStringList headings;
            for (const QString &uid : r.uids) {
                const auto p = it.value().constFind(uid);
                if (p == it.value().constEnd())
                    continue;
                body += p->body;
                if (!p->heading.isEmpty())
                    headings << p->heading;
            }
            content.setParam(QStringLiteral("PAGE"), wrapPage(body));
            content.setParam(QStringLiteral("ID_NIC"), r.idNic);
            content.execute();
            // The tree shows the Vietnamese name; the second translation has no name of its own.
            if (target == TranslationTarget::Vietnamese && !headings.isEmpty()) {
                name.setParam(QStringLiteral("NAME"), ::Scripture::cutAtCharacter(headings.join(QStringLiteral("; ")),
                                                                                  ::Scripture::kNameLength));
                name.setParam(QStringLiteral("ID_NIC"), r.idNic);
                name.execute();
            }
            ++report.rowsChanged;
        }
    });
    return report;
}

} // namespace Data::Import
