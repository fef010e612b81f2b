#include "Bilara.h"

#include "FlatJson.h"
#include "HtmlSanitizer.h"
#include "scripture/TextCut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace Data::Import {

namespace {

// The books read, in reading order. Khuddaka books hang under a book node of their own.
struct BookSpec {
    const char *code;
    int idNik;
    const char *subdir;  // below root/pli/ms, html/pli/ms, translation/<lang>/<translator>
    const char *pali;    // Pali name of the book (Khuddaka) or of the collection
    const char *english; // used when the data has no name for it
    bool numberByOrder;  // the reader's number is the text's place in the book, not its id
};

const BookSpec kBooks[] = {
    {"dn", 1, "sutta/dn", "Dīgha Nikāya", "Long Discourses", false},
    {"mn", 2, "sutta/mn", "Majjhima Nikāya", "Middle Discourses", false},
    {"an", 3, "sutta/an", "Aṅguttara Nikāya", "Numbered Discourses", false},
    {"sn", 4, "sutta/sn", "Saṁyutta Nikāya", "Linked Discourses", false},
    {"kp", 5, "sutta/kn/kp", "Khuddakapāṭha", "Basic Passages", false},
    {"dhp", 5, "sutta/kn/dhp", "Dhammapada", "Sayings of the Dhamma", true},
    {"ud", 5, "sutta/kn/ud", "Udāna", "Heartfelt Sayings", false},
    {"iti", 5, "sutta/kn/iti", "Itivuttaka", "So It Was Said", false},
    {"snp", 5, "sutta/kn/snp", "Suttanipāta", "Anthology of Discourses", false},
};

constexpr int kFirstNodeId = 1000; // node numbers take four digits, so keys of nodes and suttas never meet
constexpr int kLastNodeId = 9999;

struct Node {
    int idNik = 0;
    int parent = -1; // index into the node list; -1 for a top-level node
    int rank = 0;
    QString slug;
    QString pal;
    QString eng;
    QString vie;
    QString firstHeading; // first heading line of the first text below it, for a fallback name
    int textCount = 0;
    bool used = false;
    int idNit = 0;
};

struct Text {
    QString uid;
    int idNik = 0;
    int node = -1;
    int number = 0;
    QString pal;
    QString eng;
    QString vie;
    QByteArray bodyPal;
    QByteArray bodyEng; // null when the text has no English translation
    QByteArray bodyVie; // null when it has no Vietnamese translation
};

QString cleanName(QString s) {
    s = s.simplified();
    static const QRegularExpression numbering(QStringLiteral("^\\d+\\.\\s+"));
    s.remove(numbering);
    return s;
}

bool isNumberLike(const QString &s) {
    static const QRegularExpression re(QStringLiteral("^[\\d\\s.–\\-]+$"));
    return re.match(s).hasMatch();
}

QString clip(const QString &s) {
    using ::Scripture::kNameLength;
    return s.size() > kNameLength ? ::Scripture::cutAtCharacter(s, kNameLength - 1) + QChar(0x2026) : s;
}

QByteArray escapeHtml(const QString &s) {
    return s.toHtmlEscaped().toUtf8();
}

// Name-file entries look like "sn-name:314.sn12-buddhavagga": a place in reading order, then an id.
struct NameEntry {
    int pos = 0;
    QString uid;
    QString name;
};

QList<NameEntry> readNameFile(const QString &path) {
    QList<NameEntry> entries;
    if (!QFileInfo::exists(path))
        return entries;
    static const QRegularExpression key(QStringLiteral("^[^:]+:(\\d+)\\.(.+)$"));
    for (const auto &[k, v] : readFlatJson(path)) {
        const auto m = key.match(k);
        if (m.hasMatch())
            entries.append({m.captured(1).toInt(), m.captured(2), v.simplified()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const NameEntry &a, const NameEntry &b) { return a.pos < b.pos; });
    return entries;
}

QHash<QString, QString> nameMap(const QString &path) {
    QHash<QString, QString> map;
    for (const NameEntry &e : readNameFile(path))
        map.insert(e.uid, e.name);
    return map;
}

// How deep a division sits, from its id: groups and fifties of the middle collection at the top,
// numbered chapters (samyutta, nipata) next, sets of fifty and abbreviated series below them, vaggas last.
// A division's parent is the nearest division before it with a smaller rank.
int divisionRank(const QString &slug) {
    if (!slug.contains(QLatin1Char('-')))
        return 1;
    if (slug.endsWith(QLatin1String("samyutta")) || slug.endsWith(QLatin1String("pannasa")))
        return 0;
    static const QRegularExpression nipata(QStringLiteral("^[a-z]+-[a-z]+nipata$"));
    if (nipata.match(slug).hasMatch())
        return 1;
    if (slug.endsWith(QLatin1String("pannasaka")) || slug.endsWith(QLatin1String("peyyala")))
        return 2;
    return 3;
}

QString nameFromSlug(const QString &slug) {
    QString last = slug.section(QLatin1Char('-'), -1);
    if (!last.isEmpty())
        last[0] = last[0].toUpper();
    return last;
}

// "dn3", "an1.1-10", "dhp1-20" name texts; "sn12" and "an4" name the chapters of those collections.
bool looksLikeText(const QString &uid, const QString &book) {
    static const QRegularExpression re(QStringLiteral("^[a-z]+\\d+(\\.\\d+)?(-\\d+)?$"));
    const auto m = re.match(uid);
    if (!m.hasMatch())
        return false;
    const bool numberedChapters = book == QLatin1String("sn") || book == QLatin1String("an");
    return !numberedChapters || m.capturedLength(1) > 0;
}

int numberFromUid(const QString &uid) {
    static const QRegularExpression re(QStringLiteral("^[a-z]+(\\d+)(?:\\.(\\d+))?"));
    const auto m = re.match(uid);
    if (!m.hasMatch())
        return 0;
    return m.capturedLength(2) ? m.captured(2).toInt() : m.captured(1).toInt();
}

// The heading segments ("x:0.1", "x:0.2", ...) of the first text in a file.
QStringList headings(const OrderedMap &segments) {
    QStringList out;
    if (segments.isEmpty())
        return out;
    const QString prefix = segments.first().first.section(QLatin1Char(':'), 0, 0) + QLatin1Char(':');
    static const QRegularExpression heading(QStringLiteral("^0(\\.\\d+)*$"));
    for (const auto &[k, v] : segments) {
        if (!k.startsWith(prefix))
            break;
        if (heading.match(k.mid(prefix.size())).hasMatch())
            out.append(v.simplified());
    }
    return out;
}

QString nameFromHeadings(const QStringList &h) {
    if (h.isEmpty())
        return {};
    if (h.size() == 1)
        return cleanName(h.first());
    const QString title = cleanName(h.last());
    if (!isNumberLike(title))
        return title;
    // A text known only by its range ("1–10"): name it after its chapter.
    const QString chapter = h.size() >= 3 ? cleanName(h[h.size() - 2]) : cleanName(h.first());
    return chapter + QLatin1Char(' ') + title;
}

// Every segment's text sits in a span named by its id, the same in the root text and its translations, so that
// a page can pair them line by line; the attribute shows nothing and stays out of the text.
QByteArray segmentSpan(const QString &id, const QByteArray &escapedText) {
    return "<span data-seg=\"" + escapeHtml(id) + "\">" + escapedText + "</span>";
}

QByteArray buildBody(const OrderedMap &templates, const QHash<QString, QString> &segments, const OrderedMap &order,
                     int *missing) {
    QByteArray body;
    if (templates.isEmpty()) {
        // No templates: one paragraph per segment, in the root text's order.
        for (const auto &[k, v] : order) {
            Q_UNUSED(v);
            const auto it = segments.constFind(k);
            if (it == segments.constEnd())
                continue;
            body += "<p>" + segmentSpan(k, escapeHtml(*it)) + "</p>";
        }
        return body;
    }
    // The templates come with the data: what they carry is rebuilt from the allow-list, text and all.
    HtmlSanitizer sanitizer;
    for (const auto &[k, tpl] : templates) {
        const auto it = segments.constFind(k);
        QByteArray text;
        if (it != segments.constEnd())
            text = escapeHtml(*it);
        else if (missing)
            ++*missing;
        QByteArray piece = tpl.toUtf8();
        piece.replace("{}", segmentSpan(k, text));
        body += sanitizer.clean(piece);
    }
    return body;
}

QHash<QString, QString> toHash(const OrderedMap &m) {
    QHash<QString, QString> h;
    h.reserve(m.size());
    for (const auto &[k, v] : m)
        h.insert(k, v);
    return h;
}

struct Corpus {
    QString dir;
    QStringList viTranslators;
    QHash<QString, QString> superEng;
    QHash<QString, QString> superVie;
};

QString translationPath(const Corpus &c, const QString &lang, const QString &translator, const QString &rel,
                        const QString &uid) {
    return c.dir + QStringLiteral("/translation/%1/%2/%3/%4_translation-%1-%2.json").arg(lang, translator, rel, uid);
}

class Reader {
public:
    Reader(const QString &dir, const BilaraOptions &options, BilaraReport &report, const Progress &progress)
        : m_options(options), m_report(report), m_progress(progress) {
        m_corpus.dir = QDir(dir).absolutePath();
    }

    ScriptureRows run();

private:
    void readBook(const BookSpec &book, const QStringList &files);
    void attach(int textIndex, const QStringList &rootHeadings);
    QList<QList<int>> groupRows(int threshold) const;
    bool fits(const QList<QList<int>> &rows) const { return assignNumbers(rows, nullptr); }
    bool assignNumbers(const QList<QList<int>> &rows, QList<int> *ids) const;

    BilaraOptions m_options;
    BilaraReport &m_report;
    Progress m_progress;
    Corpus m_corpus;
    QList<Node> m_nodes;
    QList<Text> m_texts;
    qint64 m_total = 0;
};

QStringList listTexts(const QString &folder) {
    QStringList uids;
    QDirIterator it(folder, {QStringLiteral("*_root-pli-ms.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        uids.append(it.filePath());
    }
    std::sort(uids.begin(), uids.end(), [](const QString &a, const QString &b) {
        return naturalLess(QFileInfo(a).fileName(), QFileInfo(b).fileName());
    });
    return uids;
}

ScriptureRows Reader::run() {
    const QString rootDir = m_corpus.dir + QStringLiteral("/root/pli/ms");
    if (!QFileInfo(rootDir).isDir())
        throw Data::Error(
            QStringLiteral("%1 holds no root/pli/ms folder: not a bilara-data checkout").arg(m_corpus.dir));
    const QDir vi(m_corpus.dir + QStringLiteral("/translation/vi"));
    for (const QString &t : vi.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (t != QLatin1String("site"))
            m_corpus.viTranslators.append(t);
    m_corpus.superEng =
        nameMap(m_corpus.dir + QStringLiteral("/translation/en/sujato/name/super-name_translation-en-sujato.json"));
    m_corpus.superVie =
        nameMap(m_corpus.dir + QStringLiteral("/translation/vi/site/name/super-name_translation-vi-site.json"));

    QList<QStringList> files;
    for (const BookSpec &book : kBooks) {
        files.append(listTexts(rootDir + QLatin1Char('/') + QLatin1String(book.subdir)));
        m_total += files.last().size();
    }
    if (m_total == 0)
        throw Data::Error(QStringLiteral("No texts found below %1").arg(rootDir));
    for (int i = 0; i < int(std::size(kBooks)); ++i)
        if (!files[i].isEmpty())
            readBook(kBooks[i], files[i]);
    m_report.texts = int(m_texts.size());

    // Group the smallest texts of the groupable collections, as few as it takes to fit the numbers.
    QList<QList<int>> rows = groupRows(0);
    if (!fits(rows)) {
        QList<int> sizes;
        for (const Text &t : m_texts)
            if (m_options.groupable.contains(t.idNik))
                sizes.append(int(t.bodyPal.size()));
        std::sort(sizes.begin(), sizes.end());
        sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
        int lo = 0, hi = int(sizes.size()) - 1;
        if (sizes.isEmpty() || !fits(groupRows(sizes.last() + 1)))
            throw Data::Error(QStringLiteral("%1 texts cannot be numbered below %2, even grouped by chapter")
                                  .arg(m_texts.size())
                                  .arg(m_options.maxIdNic + 1));
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (fits(groupRows(sizes[mid] + 1)))
                hi = mid;
            else
                lo = mid + 1;
        }
        m_report.groupBelowBytes = sizes[lo] + 1;
        rows = groupRows(m_report.groupBelowBytes);
    }

    // Nodes that hold texts, numbered in reading order per collection.
    for (const Text &t : m_texts)
        for (int n = t.node; n >= 0 && !m_nodes[n].used; n = m_nodes[n].parent)
            m_nodes[n].used = true;
    QMap<int, int> nextNodeId;
    ScriptureRows out;
    for (Node &n : m_nodes) {
        if (!n.used)
            continue;
        if (n.pal.isEmpty())
            n.pal = n.slug.contains(QLatin1Char('-')) || n.firstHeading.isEmpty()
                        ? nameFromSlug(n.slug)
                        : n.firstHeading.section(QLatin1Char('.'), 0, 0).simplified();
        int &next = nextNodeId[n.idNik];
        if (next == 0)
            next = kFirstNodeId;
        if (next > kLastNodeId)
            throw Data::Error(QStringLiteral("Collection %1 has more chapters than node numbers").arg(n.idNik));
        n.idNit = next++;
        ++m_report.nodesPerCollection[n.idNik];
        TreeRow row;
        row.idNik = n.idNik;
        row.idNit = n.idNit;
        if (n.parent >= 0) {
            row.parentNik = m_nodes[n.parent].idNik;
            row.parentNit = m_nodes[n.parent].idNit;
        }
        row.namePal = clip(n.pal);
        row.nameEng = clip(n.eng.isEmpty() ? n.pal : n.eng);
        row.nameVie = clip(n.vie.isEmpty() ? n.pal : n.vie);
        out.tree.append(row);
    }

    QList<int> ids;
    assignNumbers(rows, &ids);

    for (int r = 0; r < rows.size(); ++r) {
        const QList<int> &members = rows[r];
        const Text &first = m_texts[members.first()];
        const Text &last = m_texts[members.last()];
        const Node &node = m_nodes[first.node];
        SuttaRow row;
        row.idNic = ids[r];
        row.idNik = first.idNik;
        row.idNit = node.idNit;
        row.numberNic = first.number;
        for (const int t : members)
            row.uids << m_texts[t].uid;
        row.references = row.uids; // the source's ids are the citations of its texts
        if (members.size() == 1) {
            row.namePal = clip(first.pal);
            row.nameEng = first.eng.isEmpty() ? QString() : clip(first.eng);
            row.nameVie = clip(first.vie.isEmpty() ? first.pal : first.vie);
        } else if (members.size() == node.textCount) {
            row.namePal = clip(node.pal);
            row.nameEng = clip(node.eng.isEmpty() ? node.pal : node.eng);
            row.nameVie = clip(node.vie.isEmpty() ? node.pal : node.vie);
        } else {
            const QString dash = QStringLiteral(" – ");
            row.namePal = clip(first.pal + dash + last.pal);
            if (!first.eng.isEmpty() && !last.eng.isEmpty())
                row.nameEng = clip(first.eng + dash + last.eng);
            row.nameVie = row.namePal;
        }
        QByteArray pal, eng, vie;
        bool anyEng = false, anyVie = false;
        for (const int t : members) {
            pal += m_texts[t].bodyPal;
            if (!m_texts[t].bodyEng.isNull()) {
                eng += m_texts[t].bodyEng;
                anyEng = true;
            }
            if (!m_texts[t].bodyVie.isNull()) {
                vie += m_texts[t].bodyVie;
                anyVie = true;
            }
        }
        row.contentPal = wrapPage(pal);
        if (anyEng)
            row.contentEng = wrapPage(eng);
        if (anyVie)
            row.contentVie = wrapPage(vie);
        if (members.size() > 1)
            m_report.groupedTexts += int(members.size());
        ++m_report.rowsPerCollection[row.idNik];
        out.suttas.append(row);
    }
    std::sort(out.suttas.begin(), out.suttas.end(),
              [](const SuttaRow &a, const SuttaRow &b) { return a.idNic < b.idNic; });

    if (QFileInfo(rootDir + QStringLiteral("/sutta/kn/dhp")).isDir())
        out.verses = readDhammapadaVerses(m_corpus.dir, &m_report.warnings);
    return out;
}

void Reader::readBook(const BookSpec &book, const QStringList &files) {
    const QString code = QString::fromLatin1(book.code);
    const QString names =
        m_corpus.dir + QStringLiteral("/translation/en/sujato/name/sutta/%1-name_translation-en-sujato.json").arg(code);
    const QList<NameEntry> entries = readNameFile(names);
    const QHash<QString, QString> paliNames =
        nameMap(m_corpus.dir + QStringLiteral("/root/misc/site/name/sutta/%1-name_root-misc-site.json").arg(code));
    const QHash<QString, QString> vieNames = nameMap(
        m_corpus.dir + QStringLiteral("/translation/vi/site/name/sutta/%1-name_translation-vi-site.json").arg(code));

    // The book's own node: Khuddaka books always; other collections only when a text has no chapter.
    int bookNode = -1;
    auto makeBookNode = [&]() {
        Node n;
        n.idNik = book.idNik;
        n.rank = -1;
        n.slug = code;
        n.pal = QString::fromUtf8(book.pali);
        n.eng = m_corpus.superEng.value(code, QString::fromUtf8(book.english));
        QString vie = m_corpus.superVie.value(code);
        vie.remove(QStringLiteral(" (Pali)"));
        n.vie = mendVietnamese(vie.simplified());
        m_nodes.append(n);
        return int(m_nodes.size()) - 1;
    };
    if (book.idNik == 5)
        bookNode = makeBookNode();

    QHash<QString, QString> fileOf;
    QStringList uids;
    for (const QString &f : files) {
        const QString uid = QFileInfo(f).fileName().section(QLatin1Char('_'), 0, 0);
        uids.append(uid);
        fileOf.insert(uid, f);
    }
    const QSet<QString> uidSet(uids.begin(), uids.end());
    QHash<int, NameEntry> byPos;
    QHash<QString, QString> textNames;
    for (const NameEntry &e : entries) {
        byPos.insert(e.pos, e);
        if (uidSet.contains(e.uid))
            textNames.insert(e.uid, cleanName(e.name));
    }

    // The name file lists divisions (and often texts) at numbered places in reading order; a text that
    // is not listed fills the next free place. Walk the places, opening divisions as they come.
    QList<int> open; // node indexes, outermost first
    int nextFile = 0;
    int ordinal = 0;
    const int rootPrefix = int((m_corpus.dir + QStringLiteral("/root/pli/ms/")).size());
    for (int pos = 1; nextFile < uids.size(); ++pos) {
        const auto entry = byPos.constFind(pos);
        if (entry != byPos.constEnd() && !uidSet.contains(entry->uid) && looksLikeText(entry->uid, code))
            continue; // a text the name file lists but this checkout lacks
        if (entry != byPos.constEnd() && !uidSet.contains(entry->uid)) {
            Node n;
            n.idNik = book.idNik;
            n.slug = entry->uid;
            n.rank = divisionRank(entry->uid);
            n.eng = entry->name;
            n.vie = mendVietnamese(vieNames.value(entry->uid));
            while (!open.isEmpty() && m_nodes[open.last()].rank >= n.rank)
                open.removeLast();
            n.parent = open.isEmpty() ? bookNode : open.last();
            m_nodes.append(n);
            open.append(int(m_nodes.size()) - 1);
            continue;
        }
        const QString uid = uids[nextFile++];
        const QString rootFile = fileOf.value(uid);
        const QString rel = QFileInfo(rootFile).path().mid(rootPrefix);

        const OrderedMap root = readFlatJson(rootFile);
        const QString htmlFile = m_corpus.dir + QStringLiteral("/html/pli/ms/%1/%2_html.json").arg(rel, uid);
        const OrderedMap templates = QFileInfo::exists(htmlFile) ? readFlatJson(htmlFile) : OrderedMap();
        const QString enFile = translationPath(m_corpus, QStringLiteral("en"), QStringLiteral("sujato"), rel, uid);

        Text t;
        t.uid = uid;
        t.idNik = book.idNik;
        ++ordinal;
        t.number = book.numberByOrder ? ordinal : numberFromUid(uid);
        const QStringList rootHeadings = headings(root);
        t.pal = paliNames.value(uid);
        if (t.pal.isEmpty())
            t.pal = nameFromHeadings(rootHeadings);
        if (t.pal.isEmpty())
            t.pal = uid;
        t.bodyPal = buildBody(templates, toHash(root), root, nullptr);
        if (QFileInfo::exists(enFile)) {
            const OrderedMap en = readFlatJson(enFile);
            t.bodyEng = buildBody(templates, toHash(en), root, &m_report.missingEnglish);
            if (t.bodyEng.isNull())
                t.bodyEng = QByteArray("");
            t.eng = textNames.value(uid);
            if (t.eng.isEmpty())
                t.eng = nameFromHeadings(headings(en));
        } else {
            t.eng = textNames.value(uid);
        }
        for (const QString &translator : m_corpus.viTranslators) {
            const QString viFile = translationPath(m_corpus, QStringLiteral("vi"), translator, rel, uid);
            if (!QFileInfo::exists(viFile))
                continue;
            OrderedMap viText = readFlatJson(viFile);
            for (auto &kv : viText)
                kv.second = mendVietnamese(kv.second);
            t.bodyVie = buildBody(templates, toHash(viText), root, nullptr);
            if (t.bodyVie.isNull())
                t.bodyVie = QByteArray("");
            break;
        }
        t.vie = mendVietnamese(vieNames.value(uid));

        if (open.isEmpty() && bookNode < 0)
            bookNode = makeBookNode();
        t.node = open.isEmpty() ? bookNode : open.last();
        m_texts.append(t);
        attach(int(m_texts.size()) - 1, rootHeadings);
        if (m_progress)
            m_progress(QStringLiteral("Reading texts"), m_texts.size(), m_total);
    }
}

// Counts the text under its node and names the node's ancestors from the text's chapter headings
// (the headings between the collection line and the title, outermost first) where they have none yet.
void Reader::attach(int textIndex, const QStringList &rootHeadings) {
    const Text &t = m_texts[textIndex];
    ++m_nodes[t.node].textCount;
    QList<int> chain;
    for (int n = t.node; n >= 0 && m_nodes[n].rank >= 0; n = m_nodes[n].parent)
        chain.prepend(n);
    for (const int n : chain)
        if (m_nodes[n].firstHeading.isEmpty() && !rootHeadings.isEmpty())
            m_nodes[n].firstHeading = rootHeadings.first();
    if (rootHeadings.size() < 3)
        return;
    const QStringList divisions = rootHeadings.mid(1, rootHeadings.size() - 2);
    const int offset = int(chain.size() - divisions.size());
    for (int i = 0; i < divisions.size(); ++i) {
        if (offset + i < 0)
            continue;
        Node &node = m_nodes[chain[offset + i]];
        if (node.pal.isEmpty())
            node.pal = cleanName(divisions[i]);
    }
}

QList<QList<int>> Reader::groupRows(int threshold) const {
    QList<QList<int>> rows;
    bool lastSmall = false;
    for (int i = 0; i < m_texts.size(); ++i) {
        const Text &t = m_texts[i];
        const bool small = m_options.groupable.contains(t.idNik) && t.bodyPal.size() < threshold;
        if (small && lastSmall && !rows.isEmpty() && m_texts[rows.last().first()].node == t.node) {
            rows.last().append(i);
            continue;
        }
        rows.append(QList<int>{i});
        lastSmall = small;
    }
    return rows;
}

// Sutta numbers. A row keeps the number its first text had in the file being replaced (the first of its
// texts that had a usable one), so notes stay on their texts. Other rows take, in reading order, the lowest
// free number of their collection's random-start range, else the lowest free one past 416, so the ranges
// stay filled. Without earlier numbers this is: each collection's first rows take its range, the rest
// follow 416. A note on a number that now names another text is caught by the user-row check, not here.
bool Reader::assignNumbers(const QList<QList<int>> &rows, QList<int> *ids) const {
    if (m_options.maxIdNic < kFirstFreeIdNic - 1) // the ranges themselves must fit
        return false;
    const QHash<QString, int> &before = m_options.previousNumbers;
    QList<int> out(rows.size(), 0);
    QSet<int> taken;
    if (!before.isEmpty()) {
        for (int r = 0; r < rows.size(); ++r) {
            const int nik = m_texts[rows[r].first()].idNik;
            for (const int t : rows[r]) {
                const int n = before.value(m_texts[t].uid);
                if (n > 0 && numberFitsCollection(n, nik, m_options.maxIdNic) && !taken.contains(n)) {
                    out[r] = n;
                    taken.insert(n);
                    break;
                }
            }
        }
    }
    // Taken numbers only add up, so a cursor never has to look back.
    QHash<int, int> nextInRange;
    int nextShared = kFirstFreeIdNic;
    auto next = [&](int &at, int last) {
        for (; at <= last; ++at)
            if (!taken.contains(at))
                return at++;
        return 0;
    };
    for (int r = 0; r < rows.size(); ++r) {
        if (out[r])
            continue;
        const int nik = m_texts[rows[r].first()].idNik;
        const IdRange range = randomStartRange(nik);
        int &inRange = nextInRange[nik];
        inRange = std::max(inRange, range.first);
        int n = next(inRange, range.last);
        if (!n)
            n = next(nextShared, m_options.maxIdNic);
        if (!n)
            return false;
        out[r] = n;
        taken.insert(n);
    }
    if (ids)
        *ids = out;
    return true;
}

// Only a verse's own lines belong to it: the html template marks them, and the verse ends at the first
// segment that is not one. The last verse of a chapter is followed by the chapter's closing line, and
// the last of the book by the book's summary verses, under the same verse number; those are not part
// of the verse. Without a template every line counts.
QList<int> versesOf(const OrderedMap &segments, QHash<int, QStringList> &lines, const QHash<QString, QString> &html) {
    static const QRegularExpression verse(QStringLiteral("^dhp(\\d+):(\\d+)$"));
    QList<int> numbers;
    QSet<int> ended;
    for (const auto &[k, v] : segments) {
        const auto m = verse.match(k);
        if (!m.hasMatch() || m.captured(2).toInt() == 0)
            continue;
        const int no = m.captured(1).toInt();
        if (ended.contains(no))
            continue;
        if (!html.isEmpty() && !html.value(k).contains(QLatin1String("verse-line"))) {
            if (lines.contains(no))
                ended.insert(no);
            continue;
        }
        if (!lines.contains(no))
            numbers.append(no);
        lines[no].append(v.simplified());
    }
    return numbers;
}

} // namespace

QByteArray wrapPage(const QByteArray &body) {
    // The division line above the title is a one-item list in the source markup: no bullet for it. That is said on
    // the list itself: the text of a style sheet in the page would be part of what the sutta search reads.
    QByteArray text = body;
    text.replace("<header><ul>", "<header><ul style=\"list-style: none; padding: 0; margin: 0\">");
    return QByteArray("<html><head><meta charset=\"utf-8\"></head>"
                      "<body bgcolor=\"#FFFFF0\">"
                      "<div style=\"font-family: 'Segoe UI'; font-size: 150%\">") +
           text + QByteArray("</div></body></html>");
}

QString mendVietnamese(QString text) {
    text.replace(QChar(0x00D0), QChar(0x0110));
    text.replace(QChar(0x00F0), QChar(0x0111));
    return text;
}

bool naturalLess(const QString &a, const QString &b) {
    int i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            int ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            const qlonglong x = a.mid(i, ei - i).toLongLong();
            const qlonglong y = b.mid(j, ej - j).toLongLong();
            if (x != y)
                return x < y;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    return (a.size() - i) < (b.size() - j);
}

QList<VerseRow> readDhammapadaVerses(const QString &dirIn, QStringList *warnings) {
    const QString dir = QDir(dirIn).absolutePath();
    const QStringList files = listTexts(dir + QStringLiteral("/root/pli/ms/sutta/kn/dhp"));
    const QHash<QString, QString> chapterPal =
        nameMap(dir + QStringLiteral("/root/misc/site/name/sutta/dhp-name_root-misc-site.json"));
    const QHash<QString, QString> chapterVie =
        nameMap(dir + QStringLiteral("/translation/vi/site/name/sutta/dhp-name_translation-vi-site.json"));
    const QHash<QString, QString> chapterEng =
        nameMap(dir + QStringLiteral("/translation/en/sujato/name/sutta/dhp-name_translation-en-sujato.json"));
    QStringList viTranslators;
    for (const QString &t : QDir(dir + QStringLiteral("/translation/vi")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (t != QLatin1String("site"))
            viTranslators.append(t);

    QList<VerseRow> verses;
    int chapter = 0;
    for (const QString &f : files) {
        ++chapter;
        const QString uid = QFileInfo(f).fileName().section(QLatin1Char('_'), 0, 0);
        QHash<int, QStringList> pal, eng, vie;
        const QString htmlFile = dir + QStringLiteral("/html/pli/ms/sutta/kn/dhp/%1_html.json").arg(uid);
        const QHash<QString, QString> html =
            QFileInfo::exists(htmlFile) ? toHash(readFlatJson(htmlFile)) : QHash<QString, QString>();
        const QList<int> numbers = versesOf(readFlatJson(f), pal, html);
        const QString en =
            dir + QStringLiteral("/translation/en/sujato/sutta/kn/dhp/%1_translation-en-sujato.json").arg(uid);
        if (QFileInfo::exists(en))
            versesOf(readFlatJson(en), eng, html);
        for (const QString &t : viTranslators) {
            const QString vi =
                dir + QStringLiteral("/translation/vi/%1/sutta/kn/dhp/%2_translation-vi-%1.json").arg(t, uid);
            if (QFileInfo::exists(vi)) {
                versesOf(readFlatJson(vi), vie, html);
                break;
            }
        }
        for (const int no : numbers) {
            VerseRow v;
            v.noPhc = no;
            v.noChapter = chapter;
            v.contentPali = pal.value(no).join(QLatin1Char('\n'));
            v.contentEng = eng.value(no).join(QLatin1Char('\n'));
            v.contentVie = mendVietnamese(vie.value(no).join(QLatin1Char('\n')));
            v.chapterPali = chapterPal.value(uid);
            v.chapterEng = cleanName(chapterEng.value(uid));
            v.chapterVie = mendVietnamese(chapterVie.value(uid));
            if (warnings && (v.contentEng.isEmpty() || v.contentVie.isEmpty()))
                warnings->append(QStringLiteral("Dhammapada verse %1 lacks a translation").arg(no));
            verses.append(v);
        }
    }
    std::sort(verses.begin(), verses.end(), [](const VerseRow &a, const VerseRow &b) { return a.noPhc < b.noPhc; });
    return verses;
}

ScriptureRows readBilara(const QString &dir, const BilaraOptions &options, BilaraReport *report,
                         const Progress &progress) {
    BilaraReport local;
    Reader reader(dir, options, report ? *report : local, progress);
    return reader.run();
}

} // namespace Data::Import
