/*
 * Reads the Digital Pali Dictionary's npm packages through readFlatJson into Pali-English entries
 * and inflection rows. findDpdPackages probes candidate folders in a fixed order and takes the
 * first holding the Pali definitions and an English file. readDpd joins each definition key's Pali
 * record with its English record, groups the senses under the lemma with its homonym number cut
 * off, orders them by that number and writes one markup entry per lemma. readDpdInflections maps
 * definition keys to lemmas from the same Pali file and turns each indexed form into one row per
 * distinct lemma, ranked in index order.
 */
#include "Dictionaries.h"

#include "DataStore.h"
#include "FlatJson.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>

namespace Data::Import {

namespace {

const QString kPaliFile = QStringLiteral("/@sc-voice/ms-dpd/dpd/definition-pali.mjs");

// The English package may sit beside ms-dpd or in its own node_modules; the first that exists
// wins, and neither gives an empty string.
QString englishFile(const QString &nodeModules) {
    const QStringList candidates = {
        nodeModules + QStringLiteral("/@sc-voice/ms-dpd-en/definition-en.mjs"),
        nodeModules + QStringLiteral("/@sc-voice/ms-dpd/node_modules/@sc-voice/ms-dpd-en/definition-en.mjs"),
    };
    for (const QString &c : candidates)
        if (QFileInfo::exists(c))
            return c;
    return {};
}

// Part-of-speech abbreviations spelled out ("adj" -> "adjective"), from the package's own table.
QHash<QString, QString> abbreviations(const QString &englishDefinitions) {
    QHash<QString, QString> map;
    QFile f(QFileInfo(englishDefinitions).path() + QStringLiteral("/abbreviation-en.mjs"));
    if (!f.open(QIODevice::ReadOnly))
        return map;
    // The file is a JavaScript module, so the object is cut out between the first "{" and the last
    // "}"; a missing file, no braces or JSON that does not parse leaves the map empty, and
    // headings then show the raw abbreviation.
    QByteArray data = f.readAll();
    const qsizetype open = data.indexOf('{');
    const qsizetype close = data.lastIndexOf('}');
    if (open < 0 || close < open)
        return map;
    const QJsonObject all = QJsonDocument::fromJson(data.mid(open, close - open + 1)).object();
    for (auto it = all.begin(); it != all.end(); ++it)
        map.insert(it.key(), it.value().toObject().value(QStringLiteral("meaning")).toString());
    return map;
}

struct Sense {
    QString number; // homonym number ("1.1"), empty when the word has one sense
    QString pos;
    // Newlines in the package's construction become "; " so the construction fits on one markup
    // line.
    QString construction;
    QString meaning;
    QString literal;
};

} // namespace

QString findDpdPackages(const QString &dir) {
    // Probe order: the given dir, the VETHMORA_DPD_DIR variable, the current folder, two folders
    // relative to the executable, then the build-time source folder; each base is tried as given
    // and with "/node_modules".
    QStringList candidates;
    if (!dir.isEmpty())
        candidates << dir << dir + QStringLiteral("/node_modules");
    const QString env = qEnvironmentVariable("VETHMORA_DPD_DIR");
    if (!env.isEmpty())
        candidates << env << env + QStringLiteral("/node_modules");
    candidates << QDir::currentPath() + QStringLiteral("/node_modules");
    // applicationDirPath needs a QCoreApplication, so without one those candidates are not tried.
    if (QCoreApplication::instance()) {
        const QString app = QCoreApplication::applicationDirPath();
        candidates << app + QStringLiteral("/../../node_modules") << app + QStringLiteral("/../node_modules");
    }
#ifdef VETHMORA_IMPORT_SOURCE_DIR
    candidates << QStringLiteral(VETHMORA_IMPORT_SOURCE_DIR "/node_modules");
#endif
    for (const QString &c : candidates)
        if (QFileInfo::exists(c + kPaliFile) && !englishFile(c).isEmpty())
            return QDir(c).absolutePath();
    return {};
}

QList<DictEntry> readDpd(const QString &nodeModules, DictReport *report) {
    const QString paliPath = nodeModules + kPaliFile;
    const QString englishPath = englishFile(nodeModules);
    if (!QFileInfo::exists(paliPath) || englishPath.isEmpty())
        throw Data::Error(QStringLiteral("No Digital Pali Dictionary packages in %1").arg(nodeModules));
    const OrderedMap pali = readFlatJson(paliPath);
    OrderedMap englishList = readFlatJson(englishPath);
    QHash<QString, QString> english;
    // The English records are moved into a hash for lookup by key and the list is cleared to free
    // it.
    english.reserve(englishList.size());
    for (auto &[k, v] : englishList)
        english.insert(k, v);
    englishList.clear();
    const QHash<QString, QString> abbrev = abbreviations(englishPath);

    // definition-pali: "pattern|pos|construction|stem|lemma"; definition-en: "meaning|raw meaning|literal".
    static const QRegularExpression homonym(QStringLiteral("^(.*\\S)\\s+(\\d+(?:\\.\\d+)*)$"));
    QHash<QString, int> slot;
    QList<std::pair<QString, QList<Sense>>> words;
    for (const auto &[key, def] : pali) {
        if (report)
            ++report->read;
        const QStringList p = def.split(QLatin1Char('|'));
        const QStringList e = english.value(key).split(QLatin1Char('|'));
        // A Pali record with fewer than five fields is dropped without counting as empty; a key
        // with no English record splits into one empty field, so its meaning is empty.
        if (p.size() < 5)
            continue;
        Sense s;
        QString lemma = p[4].trimmed();
        const auto m = homonym.match(lemma);
        if (m.hasMatch()) {
            lemma = m.captured(1);
            s.number = m.captured(2);
        }
        s.pos = p[1].trimmed();
        s.construction = p[2].trimmed();
        s.construction.replace(QLatin1Char('\n'), QLatin1String("; "));
        s.meaning = e.value(0).trimmed();
        // When the first English field is empty, the raw meaning stands in.
        if (s.meaning.isEmpty())
            s.meaning = e.value(1).trimmed();
        s.literal = e.value(2).trimmed();
        if (lemma.isEmpty() || s.meaning.isEmpty()) {
            if (report)
                ++report->empty;
            continue;
        }
        // Lemmas keep the order in which the Pali file first names them.
        auto it = slot.constFind(lemma);
        if (it == slot.constEnd()) {
            it = slot.insert(lemma, int(words.size()));
            words.append({lemma, {}});
        }
        words[*it].second.append(s);
    }

    QList<DictEntry> entries;
    entries.reserve(words.size());
    for (auto &[lemma, senses] : words) {
        // Numbers compare part by part as integers, so "1.9" < "1.10", and a shorter prefix comes
        // first ("1" < "1.1"); an empty number reads as 0 and sorts ahead, and stable_sort keeps
        // file order on ties.
        std::stable_sort(senses.begin(), senses.end(), [](const Sense &a, const Sense &b) {
            const QStringList x = a.number.split(QLatin1Char('.'));
            const QStringList y = b.number.split(QLatin1Char('.'));
            for (int i = 0; i < std::min(x.size(), y.size()); ++i)
                if (x[i].toInt() != y[i].toInt())
                    return x[i].toInt() < y[i].toInt();
            return x.size() < y.size();
        });
        QStringList lines;
        for (const Sense &s : senses) {
            // The heading is the spelled-out part of speech, or the abbreviation itself when the
            // table lacks it; the number goes in front only when the lemma has several senses,
            // e.g. "1.1 adjective".
            QString heading = abbrev.value(s.pos, s.pos);
            if (senses.size() > 1 && !s.number.isEmpty())
                heading = QStringLiteral("%1 %2").arg(s.number, heading);
            lines.append(QLatin1Char('*') + markupText(heading.trimmed()));
            lines.append(QLatin1Char('-') + markupText(s.meaning));
            if (!s.literal.isEmpty())
                lines.append(QStringLiteral("=lit.+") + markupText(s.literal));
            // A construction of "-" means none and gets no line.
            if (!s.construction.isEmpty() && s.construction != QLatin1String("-"))
                lines.append(QStringLiteral("=construction+") +
                             markupText(s.construction).replace(QLatin1String("&#43;"), QLatin1String("+")));
        }
        DictEntry entry;
        entry.dictType = PaliEnglish;
        entry.wordName = lemma;
        entry.content = lines.join(kLineBreak);
        entries.append(entry);
    }
    if (report)
        report->notes.append(QStringLiteral("Digital Pali Dictionary: %1 headwords").arg(entries.size()));
    return entries;
}

QList<InflectionRow> readDpdInflections(const QString &nodeModules, DictReport *report) {
    const QString indexPath = nodeModules + QStringLiteral("/@sc-voice/ms-dpd/dpd/index.mjs");
    const QString paliPath = nodeModules + kPaliFile;
    if (!QFileInfo::exists(indexPath) || !QFileInfo::exists(paliPath))
        throw Data::Error(QStringLiteral("No Digital Pali Dictionary inflection index in %1").arg(nodeModules));
    // definition-pali: "pattern|pos|construction|stem|lemma"; the lemma without its homonym number is the headword.
    static const QRegularExpression homonym(QStringLiteral("^(.*\\S)\\s+(\\d+(?:\\.\\d+)*)$"));
    QHash<QString, QString> lemmaOf;
    for (const auto &[key, def] : readFlatJson(paliPath)) {
        // Records with fewer than five fields yield an empty lemma and are left out of the map.
        QString lemma = def.section(QLatin1Char('|'), 4, 4).trimmed();
        const auto m = homonym.match(lemma);
        if (m.hasMatch())
            lemma = m.captured(1);
        if (!lemma.isEmpty())
            lemmaOf.insert(key, lemma);
    }
    // index: form -> "key,key,..." of the definitions it belongs to, the likeliest first.
    QList<InflectionRow> rows;
    for (const auto &[form, keys] : readFlatJson(indexPath)) {
        if (report)
            ++report->read;
        QStringList lemmas;
        // Keys that are unknown, or that lead to a lemma already listed (say two homonyms of
        // "dhamma"), add nothing.
        for (const QString &key : keys.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString lemma = lemmaOf.value(key.trimmed());
            if (!lemma.isEmpty() && !lemmas.contains(lemma))
                lemmas << lemma;
        }
        // A form none of whose keys resolves counts as empty and yields no rows.
        if (lemmas.isEmpty() && report)
            ++report->empty;
        // Ranks start at 1 for the likeliest lemma; a form with two lemmas gives rows ranked 1 and
        // 2.
        for (int i = 0; i < lemmas.size(); ++i)
            rows.append({form, lemmas.at(i), i + 1});
    }
    if (report)
        report->notes.append(QStringLiteral("Digital Pali Dictionary: %1 inflected forms").arg(report->read));
    return rows;
}

} // namespace Data::Import
