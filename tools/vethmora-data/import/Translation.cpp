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
        QStringLiteral("^([a-z]{2,4})[\\s_-]*0*(\\d+(?:\\.\\d+)*)(?:-\\d+(?:\\.\\d+)*)?(?=$|[\\s_.,-])"));
    static const QRegularExpression numberOnly(QStringLiteral("^0*(\\d+(?:\\.\\d+)*)(?=$|[\\s_,-]|\\.(?!\\d))"));
    auto m = withCode.match(base);
    if (m.hasMatch())
        return m.captured(1) + numberPart(m.captured(2));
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
    const QFileInfoList files = QDir(dir).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo &f : files) {
        const auto named = textIdFromFileName(f.fileName(), collection);
        if (!named) {
            report.notPlaced << QStringLiteral("%1: the name names no text").arg(f.fileName());
            continue;
        }
        const auto row = rowOfUid.constFind(*named);
        if (row == rowOfUid.constEnd()) {
            report.notPlaced << QStringLiteral("%1: no text %2 in %3").arg(f.fileName(), *named, nikaya);
            continue;
        }
        const QString uid = storedUid.value(*named);
        const FileIo::ReadResult read = FileIo::readRegularFile(f.filePath(), kMaxTranslationFile);
        if (!read.ok()) {
            report.notPlaced << QStringLiteral("%1: %2").arg(f.fileName(), read.errorString);
            continue;
        }
        if (pages[*row].contains(uid)) {
            report.notPlaced << QStringLiteral("%1: %2 has a file already").arg(f.fileName(), uid);
            continue;
        }
        pages[*row].insert(uid, translationPage(read.data, f.fileName()));
        const Row &r = rows[*row];
        report.placed << QStringLiteral("%1 -> %2 %3").arg(f.fileName(), collectionLabel(r.idNik)).arg(r.numberNic);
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
