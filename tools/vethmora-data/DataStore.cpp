#include "DataStore.h"

#include "DataCheck.h"
#include "SortKey.h"
#include "SqlScript.h"
#include "firebird/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace Data {

namespace {

// Embedded engines do not check the password; it is still a setting and never printed.
QString password()
{
    const QByteArray fromEnv = qgetenv("VETHMORA_DB_PASSWORD");
    return fromEnv.isEmpty() ? QStringLiteral("wendoclip") : QString::fromUtf8(fromEnv);
}

Fb::ConnectParams connectParams(const QString &path)
{
    Fb::ConnectParams p;
    p.path = QFileInfo(path).absoluteFilePath();
    p.password = password();
    return p;
}

QString readText(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

QVariant nullable(const QString &s) { return s.isNull() ? QVariant() : QVariant(s); }
QVariant nullable(const QByteArray &b) { return b.isNull() ? QVariant() : QVariant(b); }

void report(const Progress &progress, const QString &step, qint64 done, qint64 total)
{
    if (progress)
        progress(step, done, total);
}

// Builds a database at a temporary name and moves it over the target only once it is complete.
template <typename Fill> void buildReplacing(const QString &path, const QString &schema, Fill fill)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        createDatabase(temp, schema);
        {
            Fb::Database db;
            db.attach(connectParams(temp));
            Fb::Transaction tr(db);
            tr.start();
            fill(db, tr);
            tr.commit();
            db.detach();
        }
    } catch (const Fb::Error &e) {
        QFile::remove(temp);
        throw Error(e.message());
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(temp);
        throw Error(QStringLiteral("cannot replace %1").arg(target));
    }
    if (!QFile::rename(temp, target))
        throw Error(QStringLiteral("cannot move the new database to %1").arg(target));
}

}  // namespace

QString sqlDir()
{
    const QString besideTool = QCoreApplication::applicationDirPath() + QStringLiteral("/sql");
    if (QCoreApplication::instance() && QFile::exists(besideTool + QStringLiteral("/nikaya.sql")))
        return besideTool;
    return QStringLiteral(VETHMORA_SQL_DIR);
}

void createDatabase(const QString &path, const QString &schemaFile)
{
    Fb::prepareEnvironment();
    if (QFile::exists(path))
        throw Error(QStringLiteral("%1 already exists").arg(path));
    const QStringList statements = splitSqlScript(readText(schemaFile));
    try {
        Fb::Database db;
        db.create(connectParams(path));
        Fb::Transaction tr(db);
        tr.start();
        for (const QString &sql : statements) {
            Fb::executeImmediate(db, tr, sql);
            tr.commitRetaining();  // later statements use what earlier ones defined
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        QFile::remove(path);
        throw Error(QStringLiteral("%1: %2").arg(QFileInfo(schemaFile).fileName(), e.message()));
    }
}

void writeScripture(const QString &path, const Scripture &data, const Progress &progress)
{
    const QStringList problems = checkScripture(data);
    if (!problems.isEmpty())
        throw Error(QStringLiteral("the scripture data breaks the identity rules:\n  ") +
                    problems.mid(0, 20).join(QStringLiteral("\n  ")) +
                    (problems.size() > 20 ? QStringLiteral("\n  ... and %1 more").arg(problems.size() - 20) : QString()));

    buildReplacing(path, sqlDir() + QStringLiteral("/nikaya.sql"), [&](Fb::Database &db, Fb::Transaction &tr) {
        const qint64 total = data.tree.size() + data.suttas.size() + data.verses.size();
        qint64 done = 0;
        Fb::Statement tree(db, tr);
        tree.prepare(QStringLiteral(
            "insert into NIKAYA_TREE (ID_NIK, ID_NIT, P_ID_NIK, P_ID_NIT, NAME_NIT_VIE, NAME_NIT_PAL, NAME_NIT_ENG) "
            "values (:ID_NIK, :ID_NIT, :P_ID_NIK, :P_ID_NIT, :VIE, :PAL, :ENG)"));
        for (const TreeRow &r : data.tree) {
            tree.setParam(QStringLiteral("ID_NIK"), r.idNik);
            tree.setParam(QStringLiteral("ID_NIT"), r.idNit);
            tree.setParam(QStringLiteral("P_ID_NIK"), r.parentNik ? QVariant(*r.parentNik) : QVariant());
            tree.setParam(QStringLiteral("P_ID_NIT"), r.parentNit ? QVariant(*r.parentNit) : QVariant());
            tree.setParam(QStringLiteral("VIE"), nullable(r.nameVie));
            tree.setParam(QStringLiteral("PAL"), nullable(r.namePal));
            tree.setParam(QStringLiteral("ENG"), nullable(r.nameEng));
            tree.execute();
            report(progress, QStringLiteral("chapters"), ++done, total);
        }
        Fb::Statement sutta(db, tr);
        sutta.prepare(QStringLiteral(
            "insert into NIKAYA_CONTENT (ID_NIC, ID_NIK, ID_NIT, NUMBER_NIC, NAME_NIC_VIE, NAME_NIC_ENG, NAME_NIC_PAL, "
            "CONTENT_PAL, CONTENT_ENG, CONTENT_VIE, CONTENT_VIE_OTHER) values (:ID_NIC, :ID_NIK, :ID_NIT, :NUMBER_NIC, "
            ":VIE, :ENG, :PAL, :C_PAL, :C_ENG, :C_VIE, :C_OTHER)"));
        for (const SuttaRow &r : data.suttas) {
            sutta.setParam(QStringLiteral("ID_NIC"), r.idNic);
            sutta.setParam(QStringLiteral("ID_NIK"), r.idNik);
            sutta.setParam(QStringLiteral("ID_NIT"), r.idNit);
            sutta.setParam(QStringLiteral("NUMBER_NIC"), r.numberNic);
            sutta.setParam(QStringLiteral("VIE"), nullable(r.nameVie));
            sutta.setParam(QStringLiteral("ENG"), nullable(r.nameEng));
            sutta.setParam(QStringLiteral("PAL"), nullable(r.namePal));
            sutta.setParam(QStringLiteral("C_PAL"), nullable(r.contentPal));
            sutta.setParam(QStringLiteral("C_ENG"), nullable(r.contentEng));
            sutta.setParam(QStringLiteral("C_VIE"), nullable(r.contentVie));
            sutta.setParam(QStringLiteral("C_OTHER"), nullable(r.contentVieOther));
            sutta.execute();
            report(progress, QStringLiteral("suttas"), ++done, total);
        }
        Fb::Statement verse(db, tr);
        verse.prepare(QStringLiteral(
            "insert into PHAP_CU (NO_PHC, NO_CHAPTER, CONTENT_PHC, CONTENT_PHC_PALI, CONTENT_PHC_ENG, CHAPTER_PHC, "
            "CHAPTER_PHC_PALI, CHAPTER_PHC_ENG) values (:NO, :CH, :VIE, :PALI, :ENG, :CH_VIE, :CH_PALI, :CH_ENG)"));
        for (const VerseRow &v : data.verses) {
            verse.setParam(QStringLiteral("NO"), v.noPhc);
            verse.setParam(QStringLiteral("CH"), v.noChapter);
            verse.setParam(QStringLiteral("VIE"), nullable(v.contentVie));
            verse.setParam(QStringLiteral("PALI"), nullable(v.contentPali));
            verse.setParam(QStringLiteral("ENG"), nullable(v.contentEng));
            verse.setParam(QStringLiteral("CH_VIE"), nullable(v.chapterVie));
            verse.setParam(QStringLiteral("CH_PALI"), nullable(v.chapterPali));
            verse.setParam(QStringLiteral("CH_ENG"), nullable(v.chapterEng));
            verse.execute();
            report(progress, QStringLiteral("verses"), ++done, total);
        }
    });
}

int syncClientDatabase(const QString &path, const Scripture &data)
{
    if (!QFile::exists(path))
        createDatabase(path, sqlDir() + QStringLiteral("/nikayaclient.sql"));
    int added = 0;
    try {
        Fb::Database db;
        db.attach(connectParams(path));
        Fb::Transaction tr(db);
        tr.start();
        QHash<QPair<int, int>, QStringList> existing;
        {
            Fb::Statement list(db, tr);
            list.prepare(QStringLiteral("select NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG from SUTTA_LIST"));
            list.execute();
            while (list.fetch())
                existing.insert({int(list.asInt(QStringLiteral("NIK_SUT"))), int(list.asInt(QStringLiteral("NIC_SUT")))},
                                {list.asString(QStringLiteral("NAME_SUT_VIE")), list.asString(QStringLiteral("NAME_SUT_PAL")),
                                 list.asString(QStringLiteral("NAME_SUT_ENG"))});
        }
        Fb::Statement insert(db, tr);
        insert.prepare(QStringLiteral(
            "insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, FAVOURITE_SUT) "
            "values (:NIK, :NIC, :VIE, :PAL, :ENG, 0)"));
        // Names follow the scripture; the favourite flag is the user's and stays as it is.
        Fb::Statement rename(db, tr);
        rename.prepare(QStringLiteral("update SUTTA_LIST set NAME_SUT_VIE = :VIE, NAME_SUT_PAL = :PAL, NAME_SUT_ENG = :ENG "
                                      "where NIK_SUT = :NIK and NIC_SUT = :NIC"));
        for (const SuttaRow &r : data.suttas) {
            const QPair<int, int> key{r.idNik, r.idNic};
            const QStringList names{r.nameVie, r.namePal, r.nameEng.isNull() ? QString() : r.nameEng};
            Fb::Statement *st = nullptr;
            if (!existing.contains(key)) {
                st = &insert;
                ++added;
            } else if (existing.value(key) != names) {
                st = &rename;
            }
            if (!st)
                continue;
            st->setParam(QStringLiteral("NIK"), r.idNik);
            st->setParam(QStringLiteral("NIC"), r.idNic);
            st->setParam(QStringLiteral("VIE"), r.nameVie.left(127));
            st->setParam(QStringLiteral("PAL"), r.namePal.left(127));
            st->setParam(QStringLiteral("ENG"), r.nameEng.isNull() ? QVariant(QString()) : QVariant(r.nameEng.left(127)));
            st->execute();
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    return added;
}

void writeDictionary(const QString &path, const QList<DictEntry> &entries, const Progress &progress)
{
    QStringList problems;
    QSet<QPair<int, QString>> seen;
    for (const DictEntry &e : entries) {
        if (e.dictType < 1 || e.dictType > 8)
            problems << QStringLiteral("entry \"%1\": pair %2 is not 1 to 8").arg(e.wordName).arg(e.dictType);
        if (e.wordName.trimmed().isEmpty())
            problems << QStringLiteral("an entry of pair %1 has an empty headword").arg(e.dictType);
        if (e.wordName.size() > 63)
            problems << QStringLiteral("entry \"%1\" of pair %2: headword longer than 63 characters").arg(e.wordName).arg(e.dictType);
        if (seen.contains({e.dictType, e.wordName}))
            problems << QStringLiteral("entry \"%1\" of pair %2: headword given twice").arg(e.wordName).arg(e.dictType);
        seen.insert({e.dictType, e.wordName});
    }
    if (!problems.isEmpty())
        throw Error(QStringLiteral("the dictionary data is not usable:\n  ") + problems.mid(0, 20).join(QStringLiteral("\n  ")));

    buildReplacing(path, sqlDir() + QStringLiteral("/palidict.sql"), [&](Fb::Database &db, Fb::Transaction &tr) {
        Fb::Statement insert(db, tr);
        insert.prepare(QStringLiteral(
            "insert into DICT_WORDS (DICT_TYPE, WORD_NAME, WORD_KEY, SORT_KEY, WORD_CONTENT, WORD_CONTENT_2) "
            "values (:T, :W, :K, :S, :C, :C2)"));
        qint64 done = 0;
        for (const DictEntry &e : entries) {
            insert.setParam(QStringLiteral("T"), e.dictType);
            insert.setParam(QStringLiteral("W"), e.wordName);
            insert.setParam(QStringLiteral("K"), e.wordName.toUpper());
            insert.setParam(QStringLiteral("S"), sortKey(headwordLanguage(e.dictType), e.wordName));
            insert.setParam(QStringLiteral("C"), e.content);
            insert.setParam(QStringLiteral("C2"), e.content2.isEmpty() ? QVariant() : QVariant(e.content2));
            insert.execute();
            if (++done % 500 == 0 || done == entries.size())
                report(progress, QStringLiteral("dictionary"), done, entries.size());
        }
    });
}

Scripture readScriptureIndex(const QString &path)
{
    Scripture data;
    try {
        Fb::prepareEnvironment();
        Fb::Database db;
        db.attach(connectParams(path));
        Fb::Transaction tr(db);
        tr.start();
        Fb::Statement st(db, tr);
        st.prepare(QStringLiteral("select ID_NIC, ID_NIK, ID_NIT, NUMBER_NIC, NAME_NIC_VIE, NAME_NIC_ENG, NAME_NIC_PAL "
                                  "from NIKAYA_CONTENT order by ID_NIC"));
        st.execute();
        while (st.fetch()) {
            SuttaRow r;
            r.idNic = int(st.asInt(QStringLiteral("ID_NIC")));
            r.idNik = int(st.asInt(QStringLiteral("ID_NIK")));
            r.idNit = int(st.asInt(QStringLiteral("ID_NIT")));
            r.numberNic = int(st.asInt(QStringLiteral("NUMBER_NIC")));
            r.nameVie = st.asString(QStringLiteral("NAME_NIC_VIE"));
            r.nameEng = st.isNull(QStringLiteral("NAME_NIC_ENG")) ? QString() : st.asString(QStringLiteral("NAME_NIC_ENG"));
            r.namePal = st.asString(QStringLiteral("NAME_NIC_PAL"));
            data.suttas << r;
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    return data;
}

}  // namespace Data
