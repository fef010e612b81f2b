/*
 * Builds, changes and reads the tool's three Firebird databases. The scripture and dictionary
 * files are checked in memory, built whole under a ".new" name, marked read-only and moved over
 * the target, so a failure leaves the old file in place. The user database is changed in place in
 * one transaction by syncClientDatabase, after its favourites and highlights are compared with the
 * new scripture through findMoved. The readers use read-only transactions. Each one turns engine
 * errors into Data::Error, and an "already opened" error becomes the message that a running
 * program holds the file.
 */
#include "DataStore.h"

#include "DataCheck.h"
#include "SortKey.h"
#include "SqlScript.h"
#include "firebird/Firebird.h"
#include "scripture/Scripture.h"
#include "scripture/TextCut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace Data {

namespace {

// Embedded engines do not check the password; it is still a setting and never printed.
QString password() {
    // An environment variable that is set but empty counts as unset.
    const QByteArray fromEnv = qgetenv("VETHMORA_DB_PASSWORD");
    return fromEnv.isEmpty() ? ::Scripture::kDefaultDbPassword : QString::fromUtf8(fromEnv);
}

Fb::ConnectParams connectParams(const QString &path) {
    Fb::ConnectParams p;
    // The engine is given an absolute path, so the working directory cannot change which file is
    // opened.
    p.path = QFileInfo(path).absoluteFilePath();
    p.password = password();
    return p;
}

QString readText(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("cannot read %1: %2").arg(file, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

// Only a null string or array becomes SQL null. An empty but non-null value is stored as an empty
// value.
QVariant nullable(const QString &s) {
    return s.isNull() ? QVariant() : QVariant(s);
}
QVariant nullable(const QByteArray &b) {
    return b.isNull() ? QVariant() : QVariant(b);
}

// An insert into one of our tables, prepared once and then given one row at a time: its values in the order of the
// columns. The names are the program's own, never read from outside.
class RowInserter {
public:
    // Each column becomes a parameter of the same name. For columns {UID, ID_NIC} the statement is
    // "insert into NIKAYA_TEXT_UID (UID, ID_NIC) values (:UID, :ID_NIC)".
    RowInserter(Fb::Database &db, Fb::Transaction &tr, const QString &table, const QStringList &columns)
        : m_statement(db, tr), m_columns(columns) {
        QStringList parameters;
        for (const QString &column : columns)
            parameters << QLatin1Char(':') + column;
        m_statement.prepare(QStringLiteral("insert into %1 (%2) values (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), parameters.join(QStringLiteral(", "))));
    }

    void insert(const QVariantList &values) {
        // A wrong value count is caught before any parameter is set, so no half-bound row is ever
        // executed.
        if (values.size() != m_columns.size())
            throw Error(QStringLiteral("%1 values for the %2 columns of: %3")
                            .arg(values.size())
                            .arg(m_columns.size())
                            .arg(m_statement.sql()));
        for (qsizetype i = 0; i < values.size(); ++i)
            m_statement.setParam(m_columns.at(i), values.at(i));
        m_statement.execute();
    }

private:
    Fb::Statement m_statement;
    QStringList m_columns;
};

void report(const Progress &progress, const QString &step, qint64 done, qint64 total) {
    // A default Progress reports nothing.
    if (progress)
        progress(step, done, total);
}

// Builds a database at a temporary name and moves it over the target only once it is complete.
template <typename Fill> void buildReplacing(const QString &path, const QString &schema, Fill fill) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString temp = target + QStringLiteral(".new");
    // A ".new" file left by a failed run is removed first, because createDatabase refuses a path
    // that exists.
    QFile::remove(temp);
    try {
        createDatabase(temp, schema);
        {
            Fb::Database db;
            db.attach(connectParams(temp));
            Fb::Transaction tr(db);
            tr.start();
            // All rows go into one transaction, which is committed only after fill returns. If
            // fill throws, the temporary file is deleted and the target is untouched.
            fill(db, tr);
            tr.commit();
            db.detach();
        }
        // The program only reads these files: as read-only databases they open without write permission.
        Fb::setReadOnly(connectParams(temp), true);
    } catch (const Fb::Error &e) {
        QFile::remove(temp);
        throw Error(e.message());
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    try {
        // Moving is the only step that touches the target, and it happens only after the new file
        // is complete and read-only.
        replaceFile(temp, target);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

// The test matches on the engine's message text, because the wrapper gives no code for this case.
bool isInUse(const Fb::Error &e) {
    // What the embedded engine says when another process has the file open.
    return e.message().contains(QLatin1String("already opened"), Qt::CaseInsensitive) ||
           e.message().contains(QLatin1String("incompatible with current"), Qt::CaseInsensitive);
}

Error inUseError(const QString &path) {
    return Error(QStringLiteral("%1 is open in a running program (Vethmora?): close it and run this again. "
                                "Nothing was changed.")
                     .arg(QDir::toNativeSeparators(path)));
}

// "Pali (English / Vietnamese)", leaving out what is empty or repeats the Pali name.
QString displayName(const QString &pal, const QString &eng, const QString &vie) {
    QStringList others;
    for (const QString &n : {eng.trimmed(), vie.trimmed()})
        if (!n.isEmpty() && n != pal.trimmed())
            others << n;
    return others.isEmpty() ? pal.trimmed()
                            : QStringLiteral("%1 (%2)").arg(pal.trimmed(), others.join(QStringLiteral(" / ")));
}

QString collectionCode(int idNik) {
    static const char *codes[] = {"?", "DN", "MN", "AN", "SN", "KN", "Vinaya"};
    // Numbers 1 to 6 index the table directly; anything else gives "?".
    return QLatin1String(idNik >= 1 && idNik <= 6 ? codes[idNik] : codes[0]);
}

// What the user database holds: its sutta list and where its highlights are.
struct UserRows {
    struct Listed {
        QString vie, pal, eng;
        bool favourite = false;
    };
    // The key order is (collection, sutta number), the same as the key of highlights.
    QHash<QPair<int, int>, Listed> list;    // (NIK_SUT, NIC_SUT)
    QHash<QPair<int, int>, int> highlights; // (NIK_SUT, NIC_SUT) -> count
};

UserRows readUserRows(Fb::Database &db, Fb::Transaction &tr) {
    UserRows rows;
    Fb::Statement list(db, tr);
    list.prepare(QStringLiteral(
        "select NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, FAVOURITE_SUT from SUTTA_LIST"));
    list.execute();
    while (list.fetch())
        rows.list.insert({int(list.asInt(QStringLiteral("NIK_SUT"))), int(list.asInt(QStringLiteral("NIC_SUT")))},
                         {list.asString(QStringLiteral("NAME_SUT_VIE")), list.asString(QStringLiteral("NAME_SUT_PAL")),
                          list.asString(QStringLiteral("NAME_SUT_ENG")),
                          list.asInt(QStringLiteral("FAVOURITE_SUT")) == 1});
    Fb::Statement focus(db, tr);
    focus.prepare(
        QStringLiteral("select NIK_SUT, NIC_SUT, count(*) N from SUTTA_TEXT_FOCUS group by NIK_SUT, NIC_SUT"));
    focus.execute();
    while (focus.fetch())
        rows.highlights.insert(
            {int(focus.asInt(QStringLiteral("NIK_SUT"))), int(focus.asInt(QStringLiteral("NIC_SUT")))},
            int(focus.asInt(QStringLiteral("N"))));
    return rows;
}

// Only favourites and highlighted suttas are compared; other listed rows never count as moved.
// Rows are matched by ID_NIC alone on both sides. A matched row is unmoved only if the new row is
// in the same collection and still holds every old text id. Without text ids, it is unmoved when
// its three trimmed names are unchanged. With no previous scripture row, the names in the user
// list are compared instead.
QList<MovedUserRow> findMoved(const UserRows &user, const ScriptureRows &previous, const ScriptureRows &next) {
    QHash<int, const SuttaRow *> before, after;
    for (const SuttaRow &r : previous.suttas)
        before.insert(r.idNic, &r);
    for (const SuttaRow &r : next.suttas)
        after.insert(r.idNic, &r);
    QSet<QPair<int, int>> keys;
    for (auto it = user.list.cbegin(); it != user.list.cend(); ++it)
        if (it->favourite)
            keys.insert(it.key());
    for (auto it = user.highlights.cbegin(); it != user.highlights.cend(); ++it)
        keys.insert(it.key());

    QList<MovedUserRow> moved;
    for (const QPair<int, int> &key : keys) {
        const auto [nik, nic] = key;
        // A pointer that is missing from the hash comes back as null, which is how a sutta that is
        // gone is detected.
        const SuttaRow *now = after.value(nic);
        const SuttaRow *was = before.value(nic);
        const auto listed = user.list.constFind(key);
        MovedUserRow m;
        m.idNic = nic;
        m.idNik = nik;
        m.favourite = listed != user.list.cend() && listed->favourite;
        m.highlights = user.highlights.value(key);
        if (was)
            m.oldName = displayName(was->namePal, was->nameEng, was->nameVie);
        else if (listed != user.list.cend())
            m.oldName = displayName(listed->pal, listed->eng, listed->vie);
        else
            m.oldName = QStringLiteral("(unknown)");
        bool same = false;
        if (now) {
            m.newName = displayName(now->namePal, now->nameEng, now->nameVie);
            m.newIdNik = now->idNik;
        }
        // A sutta that is missing, or now in another collection, leaves same false. A highlight on
        // a sutta with neither an old row nor a listed row also counts as moved.
        if (now && now->idNik == nik) {
            if (was && !was->uids.isEmpty() && !now->uids.isEmpty()) {
                // The row may have gained texts (a merge); it must still hold every text it held.
                same = was->idNik == nik;
                // For example, old ids {sn56.11} and new ids {sn56.11, sn56.12} are the same row.
                // Old ids {sn56.11, sn56.12} and new ids {sn56.11} are not.
                for (const QString &uid : was->uids)
                    same = same && now->uids.contains(uid);
            } else if (was) {
                same = was->idNik == nik && was->namePal.trimmed() == now->namePal.trimmed() &&
                       was->nameVie.trimmed() == now->nameVie.trimmed() &&
                       was->nameEng.trimmed() == now->nameEng.trimmed();
            } else if (listed != user.list.cend()) {
                same = listed->pal.trimmed() == now->namePal.trimmed() &&
                       listed->vie.trimmed() == now->nameVie.trimmed() &&
                       listed->eng.trimmed() == now->nameEng.trimmed();
            }
        }
        if (!same)
            moved << m;
    }
    // Sorting by number, then collection, makes the report order independent of hash order.
    std::sort(moved.begin(), moved.end(), [](const MovedUserRow &a, const MovedUserRow &b) {
        return std::pair(a.idNic, a.idNik) < std::pair(b.idNic, b.idNik);
    });
    return moved;
}

} // namespace

void replaceFile(const QString &from, const QString &target) {
#ifdef Q_OS_WIN
    const QString fromName = QDir::toNativeSeparators(from);
    const QString targetName = QDir::toNativeSeparators(target);
    const auto wide = [](const QString &s) { return reinterpret_cast<LPCWSTR>(s.utf16()); };
    // A write-protected file cannot be replaced there; it is replaced whole, so the flag can go.
    const DWORD attributes = GetFileAttributesW(wide(targetName));
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(wide(targetName), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    // The write-through flag makes the move return only after it has been flushed to disk.
    if (!MoveFileExW(wide(fromName), wide(targetName), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throw Error(QStringLiteral("cannot move %1 over %2 (error %3)").arg(from, target).arg(GetLastError()));
#else
    std::error_code ec;
    // On POSIX, rename replaces an existing target in one step.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
    if (ec)
        throw Error(
            QStringLiteral("cannot move %1 over %2: %3").arg(from, target, QString::fromStdString(ec.message())));
#endif
}

// The target is copied to ".new", the copy is changed and switched back to read-only, and then it
// is moved over the target. Any failure deletes the copy and leaves the target as it was.
void changeDatabase(const QString &path, const std::function<void(Fb::Database &, Fb::Transaction &)> &change) {
    const QString target = QFileInfo(path).absoluteFilePath();
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    if (!QFile::copy(target, temp))
        throw Error(QStringLiteral("cannot copy %1 to %2").arg(QDir::toNativeSeparators(target), temp));
    // The copy gets owner write permission, because it may come from a read-only file and the
    // engine must write to it.
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    try {
        // The database-level read-only flag set by buildReplacing is lifted before attaching for
        // writes.
        Fb::setReadOnly(connectParams(temp), false);
        {
            Fb::Database db;
            db.attach(connectParams(temp));
            Fb::Transaction tr(db);
            tr.start();
            change(db, tr);
            tr.commit();
            db.detach();
        }
        Fb::setReadOnly(connectParams(temp), true);
        replaceFile(temp, target);
    } catch (const Fb::Error &e) {
        QFile::remove(temp);
        throw Error(e.message());
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
}

QString fileIn(const QString &dir, const QString &name) {
    return QDir(dir).absoluteFilePath(name);
}

QString sqlDir() {
    // The sql folder beside the executable wins only when an application object exists and that
    // folder holds nikaya.sql. Otherwise the folder set at build time is used.
    const QString besideTool = QCoreApplication::applicationDirPath() + QStringLiteral("/sql");
    if (QCoreApplication::instance() && QFile::exists(besideTool + QStringLiteral("/nikaya.sql")))
        return besideTool;
    return QStringLiteral(VETHMORA_SQL_DIR);
}

void createDatabase(const QString &path, const QString &schemaFile) {
    Fb::prepareEnvironment();
    // Refusing an existing path means a database is never created over another.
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
            // Committing after each statement lets a later statement use a table or domain that an
            // earlier one defined.
            tr.commitRetaining(); // later statements use what earlier ones defined
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        // A failed schema leaves no half-built file, and the message names the schema file.
        QFile::remove(path);
        throw Error(QStringLiteral("%1: %2").arg(QFileInfo(schemaFile).fileName(), e.message()));
    }
}

void writeScripture(const QString &path, const ScriptureRows &data, const Progress &progress) {
    // The check runs before any file is created. Of 25 problems, the first 20 are listed, followed
    // by "... and 5 more".
    const QStringList problems = checkScripture(data);
    if (!problems.isEmpty())
        throw Error(
            QStringLiteral("the scripture data breaks the identity rules:\n  ") +
            problems.mid(0, 20).join(QStringLiteral("\n  ")) +
            (problems.size() > 20 ? QStringLiteral("\n  ... and %1 more").arg(problems.size() - 20) : QString()));

    buildReplacing(path, sqlDir() + QStringLiteral("/nikaya.sql"), [&](Fb::Database &db, Fb::Transaction &tr) {
        // The progress total leaves out text-id and reference rows, which are written without
        // reports.
        const qint64 total = data.tree.size() + data.suttas.size() + data.verses.size();
        qint64 done = 0;
        RowInserter tree(db, tr, QStringLiteral("NIKAYA_TREE"),
                         {QStringLiteral("ID_NIK"), QStringLiteral("ID_NIT"), QStringLiteral("P_ID_NIK"),
                          QStringLiteral("P_ID_NIT"), QStringLiteral("NAME_NIT_VIE"), QStringLiteral("NAME_NIT_PAL"),
                          QStringLiteral("NAME_NIT_ENG")});
        for (const TreeRow &r : data.tree) {
            tree.insert({r.idNik, r.idNit, r.parentNik ? QVariant(*r.parentNik) : QVariant(),
                         r.parentNit ? QVariant(*r.parentNit) : QVariant(), nullable(r.nameVie), nullable(r.namePal),
                         nullable(r.nameEng)});
            report(progress, QStringLiteral("chapters"), ++done, total);
        }
        RowInserter sutta(db, tr, QStringLiteral("NIKAYA_CONTENT"),
                          {QStringLiteral("ID_NIC"), QStringLiteral("ID_NIK"), QStringLiteral("ID_NIT"),
                           QStringLiteral("NUMBER_NIC"), QStringLiteral("NAME_NIC_VIE"), QStringLiteral("NAME_NIC_ENG"),
                           QStringLiteral("NAME_NIC_PAL"), QStringLiteral("CONTENT_PAL"), QStringLiteral("CONTENT_ENG"),
                           QStringLiteral("CONTENT_VIE"), QStringLiteral("CONTENT_VIE_OTHER")});
        for (const SuttaRow &r : data.suttas) {
            sutta.insert({r.idNic, r.idNik, r.idNit, r.numberNic, nullable(r.nameVie), nullable(r.nameEng),
                          nullable(r.namePal), nullable(r.contentPal), nullable(r.contentEng), nullable(r.contentVie),
                          nullable(r.contentVieOther)});
            report(progress, QStringLiteral("suttas"), ++done, total);
        }
        RowInserter uid(db, tr, QStringLiteral("NIKAYA_TEXT_UID"), {QStringLiteral("UID"), QStringLiteral("ID_NIC")});
        RowInserter reference(db, tr, QStringLiteral("NIKAYA_REFERENCE"),
                              {QStringLiteral("REF_NIR"), QStringLiteral("ID_NIC")});
        // Text ids and references are inserted after every sutta row exists, each one under its
        // row's ID_NIC.
        for (const SuttaRow &r : data.suttas) {
            for (const QString &u : r.uids)
                uid.insert({u, r.idNic});
            for (const QString &ref : r.references)
                reference.insert({ref, r.idNic});
        }
        RowInserter verse(db, tr, QStringLiteral("PHAP_CU"),
                          {QStringLiteral("NO_PHC"), QStringLiteral("NO_CHAPTER"), QStringLiteral("CONTENT_PHC"),
                           QStringLiteral("CONTENT_PHC_PALI"), QStringLiteral("CONTENT_PHC_ENG"),
                           QStringLiteral("CHAPTER_PHC"), QStringLiteral("CHAPTER_PHC_PALI"),
                           QStringLiteral("CHAPTER_PHC_ENG")});
        for (const VerseRow &v : data.verses) {
            verse.insert({v.noPhc, v.noChapter, nullable(v.contentVie), nullable(v.contentPali), nullable(v.contentEng),
                          nullable(v.chapterVie), nullable(v.chapterPali), nullable(v.chapterEng)});
            report(progress, QStringLiteral("verses"), ++done, total);
        }
    });
}

QList<MovedUserRow> movedUserRows(const QString &clientPath, const ScriptureRows &previous, const ScriptureRows &next) {
    // No user database means there are no favourites or highlights to move.
    if (!QFile::exists(clientPath))
        return {};
    try {
        Fb::prepareEnvironment();
        Fb::Database db;
        db.attach(connectParams(clientPath));
        Fb::Transaction tr(db);
        tr.start();
        const UserRows user = readUserRows(db, tr);
        tr.commit();
        db.detach();
        // The rows are read in a short transaction and the file is detached before the comparison,
        // so the check itself holds no lock.
        return findMoved(user, previous, next);
    } catch (const Fb::Error &e) {
        if (isInUse(e))
            throw inUseError(clientPath);
        throw Error(QStringLiteral("%1: %2").arg(clientPath, e.message()));
    }
}

// Each row becomes one indented line. For example, MN sutta 123 named "A", now "B" in collection
// 4, with a favourite and two highlights, gives `  MN 123: "A" -> "B" in SN (favourite, 2
// highlights)`. A sutta that is gone shows "gone".
QString describeMovedRows(const QList<MovedUserRow> &rows) {
    QStringList lines;
    for (const MovedUserRow &m : rows) {
        QStringList has;
        if (m.favourite)
            has << QStringLiteral("favourite");
        if (m.highlights)
            has << (m.highlights == 1 ? QStringLiteral("1 highlight")
                                      : QStringLiteral("%1 highlights").arg(m.highlights));
        QString now = QStringLiteral("gone");
        if (!m.newName.isEmpty())
            now = QLatin1Char('"') + m.newName + QLatin1Char('"') +
                  (m.newIdNik != m.idNik ? QStringLiteral(" in ") + collectionCode(m.newIdNik) : QString());
        lines << QStringLiteral("  %1 %2: \"%3\" -> %4 (%5)")
                     .arg(collectionCode(m.idNik))
                     .arg(m.idNic)
                     .arg(m.oldName, now, has.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

int syncClientDatabase(const QString &path, const ScriptureRows &data, const ScriptureRows &previous, bool force) {
    if (!QFile::exists(path))
        createDatabase(path, sqlDir() + QStringLiteral("/nikayaclient.sql"));
    int added = 0;
    try {
        Fb::Database db;
        db.attach(connectParams(path));
        Fb::Transaction tr(db);
        tr.start();
        const UserRows user = readUserRows(db, tr);
        // Names follow the scripture, but a favourite or highlight is never renamed onto another text unasked.
        const QList<MovedUserRow> moved = findMoved(user, previous, data);
        if (!moved.isEmpty() && !force)
            throw Error(
                QStringLiteral("%1: these favourites and highlights would end up on another text or on none:\n%2\n"
                               "Nothing was changed in it; --force goes ahead anyway.")
                    .arg(path, describeMovedRows(moved)));
        QHash<QPair<int, int>, QStringList> existing;
        for (auto it = user.list.cbegin(); it != user.list.cend(); ++it)
            existing.insert(it.key(), {it->vie, it->pal, it->eng});
        RowInserter insert(db, tr, QStringLiteral("SUTTA_LIST"),
                           {QStringLiteral("NIK_SUT"), QStringLiteral("NIC_SUT"), QStringLiteral("NAME_SUT_VIE"),
                            QStringLiteral("NAME_SUT_PAL"), QStringLiteral("NAME_SUT_ENG"),
                            QStringLiteral("FAVOURITE_SUT")});
        // Names follow the scripture; the favourite flag is the user's and stays as it is.
        Fb::Statement rename(db, tr);
        rename.prepare(
            QStringLiteral("update SUTTA_LIST set NAME_SUT_VIE = :VIE, NAME_SUT_PAL = :PAL, NAME_SUT_ENG = :ENG "
                           "where NIK_SUT = :NIK and NIC_SUT = :NIC"));
        // Names are cut to the column length before being written, using a character-safe cut.
        const auto cut = [](const QString &name) {
            return ::Scripture::cutAtCharacter(name, ::Scripture::kNameLength);
        };
        // Each scripture row is inserted if it is not yet listed, and renamed if its stored names
        // differ. Listed rows that are missing from the scripture are left alone. New rows start
        // with favourite 0.
        for (const SuttaRow &r : data.suttas) {
            const QPair<int, int> key{r.idNik, r.idNic};
            const QStringList names{r.nameVie, r.namePal, r.nameEng.isNull() ? QString() : r.nameEng};
            const QVariant eng = r.nameEng.isNull() ? QVariant(QString()) : QVariant(cut(r.nameEng));
            if (!existing.contains(key)) {
                insert.insert({r.idNik, r.idNic, cut(r.nameVie), cut(r.namePal), eng, 0});
                ++added;
            } else if (existing.value(key) != names) {
                rename.setParam(QStringLiteral("NIK"), r.idNik);
                rename.setParam(QStringLiteral("NIC"), r.idNic);
                rename.setParam(QStringLiteral("VIE"), cut(r.nameVie));
                rename.setParam(QStringLiteral("PAL"), cut(r.namePal));
                rename.setParam(QStringLiteral("ENG"), eng);
                rename.execute();
            }
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        if (isInUse(e))
            throw inUseError(path);
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    return added;
}

QString inflectionKey(const QString &form) {
    // Trimming, NFC composition and lower case come first, so differently composed or cased forms
    // match. For example, "BUDDHAṂ " becomes "buddhaṁ".
    QString key = form.trimmed().normalized(QString::NormalizationForm_C).toLower();
    key.replace(QChar(0x1E43), QChar(0x1E41)); // ṃ -> ṁ
    return key;
}

namespace {

// Only the first broken rule is returned, in the order pair, empty headword, length. An empty
// string means the entry is usable.
QString dictionaryProblem(const DictEntry &e) {
    if (!isDictionaryPair(e.dictType))
        return QStringLiteral("entry \"%1\": pair %2 is not 1 to 8").arg(e.wordName).arg(e.dictType);
    if (e.wordName.trimmed().isEmpty())
        return QStringLiteral("an entry of pair %1 has an empty headword").arg(e.dictType);
    if (e.wordName.size() > kMaxHeadwordLength)
        return QStringLiteral("entry \"%1\" of pair %2: headword longer than %3 characters")
            .arg(e.wordName)
            .arg(e.dictType)
            .arg(kMaxHeadwordLength);
    return {};
}

Error unusableDictionary(const QStringList &problems) {
    // Only the first 20 problems are shown, and no count of the rest is given.
    return Error(QStringLiteral("the dictionary data is not usable:\n  ") +
                 problems.mid(0, 20).join(QStringLiteral("\n  ")));
}

} // namespace

// The in-memory entries are validated as a whole, including duplicates of a pair and an exact
// headword, before any file is created. Streamed entries are validated one by one while the file
// is built, and a bad one aborts the build, which removes the temporary file. Returns how many
// entries were written for each pair.
QMap<int, qint64> writeDictionary(const QString &path, const QList<DictEntry> &entries, const Progress &progress,
                                  const QList<InflectionRow> &inflections, const QList<EntryStream> &streams) {
    QStringList problems;
    QSet<QPair<int, QString>> seen;
    for (const DictEntry &e : entries) {
        if (const QString problem = dictionaryProblem(e); !problem.isEmpty())
            problems << problem;
        if (seen.contains({e.dictType, e.wordName}))
            problems << QStringLiteral("entry \"%1\" of pair %2: headword given twice").arg(e.wordName).arg(e.dictType);
        seen.insert({e.dictType, e.wordName});
    }
    seen.clear();
    if (!problems.isEmpty())
        throw unusableDictionary(problems);

    QMap<int, qint64> written;
    buildReplacing(path, sqlDir() + QStringLiteral("/palidict.sql"), [&](Fb::Database &db, Fb::Transaction &tr) {
        RowInserter insert(db, tr, QStringLiteral("DICT_WORDS"),
                           {QStringLiteral("DICT_TYPE"), QStringLiteral("WORD_NAME"), QStringLiteral("WORD_KEY"),
                            QStringLiteral("SORT_KEY"), QStringLiteral("WORD_CONTENT"),
                            QStringLiteral("WORD_CONTENT_2")});
        qint64 total = entries.size();
        for (const EntryStream &s : streams)
            total += s.count;
        qint64 done = 0;
        const auto write = [&](const DictEntry &e) {
            // WORD_KEY is the headword in upper case. SORT_KEY comes from sortKey for the pair's
            // headword language, and DICT_LIST is ordered by it. An empty second content is stored
            // as null.
            insert.insert({e.dictType, e.wordName, e.wordName.toUpper(),
                           sortKey(headwordLanguage(e.dictType), e.wordName), e.content,
                           e.content2.isEmpty() ? QVariant() : QVariant(e.content2)});
            ++written[e.dictType];
            // The engine holds what a transaction wrote until it ends; the file is new and replaces the old one only
            // when complete, so it is written in steps.
            if (done % 10000 == 9999) {
                tr.commit();
                tr.start();
            }
            if (++done % 500 == 0 || done == total)
                report(progress, QStringLiteral("dictionary"), done, std::max(total, done));
        };
        for (const DictEntry &e : entries)
            write(e);
        // Streamed entries are checked as they come; the pairs of one stream never meet those of another.
        for (const EntryStream &s : streams) {
            DictEntry e;
            qint64 given = 0;
            while (s.next(e)) {
                if (const QString problem = dictionaryProblem(e); !problem.isEmpty())
                    throw unusableDictionary({problem});
                write(e);
                ++given;
            }
            // A stream that gave nothing fails the whole build with its own message when it asks
            // to.
            if (given == 0 && !s.refuseWhenEmpty.isEmpty())
                throw Error(s.refuseWhenEmpty);
        }
        // The word lists in display order, narrow and stored in that order: a list is read by walking it.
        Fb::executeImmediate(db, tr,
                             QStringLiteral("insert into DICT_LIST (DICT_TYPE, WORD_ORDER, WORD_NAME, WORD_LOWER) "
                                            "select DICT_TYPE, row_number() over (partition by DICT_TYPE "
                                            "order by SORT_KEY, WORD_NAME), WORD_NAME, lower(WORD_NAME) "
                                            "from DICT_WORDS "
                                            "order by DICT_TYPE, SORT_KEY, WORD_NAME"));
        RowInserter form(db, tr, QStringLiteral("DICT_INFLECTIONS"),
                         {QStringLiteral("FORM_KEY"), QStringLiteral("WORD_NAME"), QStringLiteral("WORD_RANK")});
        done = 0;
        // Two spellings of one form fold into one key; its first headwords keep their places.
        QSet<QPair<QString, QString>> formsWritten;
        for (const InflectionRow &r : inflections) {
            const QString key = inflectionKey(r.form);
            // Forms or headwords that are empty or too long are skipped silently, not reported.
            if (key.isEmpty() || key.size() > kMaxHeadwordLength || r.wordName.isEmpty() ||
                r.wordName.size() > kMaxHeadwordLength)
                continue;
            // After folding, only the first row for a (key, headword) pair is kept, with that
            // row's rank.
            if (formsWritten.contains({key, r.wordName}))
                continue;
            formsWritten.insert({key, r.wordName});
            form.insert({key, r.wordName, r.rank});
            if (++done % 5000 == 0 || done == inflections.size())
                report(progress, QStringLiteral("inflections"), done, inflections.size());
        }
    });
    return written;
}

// The reader's state for one open file. Pairs are read in the order given; pair is -1 before the
// first call to next. The counts cover only the asked pairs found in the file, and otherRows sums
// the rows whose DICT_TYPE is not a pair code.
struct DictionaryReader::Impl {
    Fb::Database db;
    std::unique_ptr<Fb::Transaction> tr;
    std::unique_ptr<Fb::Statement> words;
    QList<int> pairs;
    qsizetype pair = -1; // index into pairs of the open cursor
    QMap<int, qint64> counts;
    qint64 otherRows = 0;
    QString path;

    // This gives the in-use message when another process holds the file, and otherwise the
    // engine's message after the path.
    Error error(const Fb::Error &e) const {
        if (isInUse(e))
            return inUseError(path);
        return Error(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), e.message()));
    }
};

// The reader attaches, starts one read-only transaction and counts rows per pair. It then prepares
// the word query, which is run once per pair by next. An asked pair with no rows gets no entry in
// counts.
DictionaryReader::DictionaryReader(const QString &path, const QList<int> &pairs) : d(std::make_unique<Impl>()) {
    d->path = path;
    d->pairs = pairs;
    try {
        Fb::prepareEnvironment();
        d->db.attach(connectParams(path));
        d->tr = std::make_unique<Fb::Transaction>(d->db, Fb::Transaction::Access::ReadOnly);
        d->tr->start();
        Fb::Statement counts(d->db, *d->tr);
        counts.prepare(QStringLiteral("select DICT_TYPE, count(*) N from DICT_WORDS group by DICT_TYPE"));
        counts.execute();
        while (counts.fetch()) {
            const int pair = int(counts.asInt(QStringLiteral("DICT_TYPE")));
            if (!isDictionaryPair(pair))
                d->otherRows += counts.asInt(QStringLiteral("N"));
            else if (pairs.contains(pair))
                d->counts.insert(pair, counts.asInt(QStringLiteral("N")));
        }
        d->words = std::make_unique<Fb::Statement>(d->db, *d->tr);
        d->words->prepare(QStringLiteral("select WORD_NAME, WORD_CONTENT, WORD_CONTENT_2 from DICT_WORDS "
                                         "where DICT_TYPE = :T"));
    } catch (const Fb::Error &e) {
        throw d->error(e);
    }
}

DictionaryReader::~DictionaryReader() {
    try {
        // The statement is released before its transaction ends, and the transaction before the
        // detach. Engine errors are swallowed because a destructor must not throw.
        d->words.reset();
        if (d->tr && d->tr->isActive())
            d->tr->commit();
        d->tr.reset();
        d->db.detach();
    } catch (const Fb::Error &) {
        // Only read from: nothing to lose.
    }
}

const QMap<int, qint64> &DictionaryReader::counts() const {
    return d->counts;
}

qint64 DictionaryReader::otherRows() const {
    return d->otherRows;
}

// Must be called before next has returned false, because reaching the end detaches the file. A
// file without the table gives an empty list. Rows are ordered by key and then by rank.
QList<InflectionRow> DictionaryReader::inflections() {
    QList<InflectionRow> rows;
    try {
        // Files written before inflected forms were kept have no such table.
        Fb::Statement has(d->db, *d->tr);
        has.prepare(
            QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'DICT_INFLECTIONS'"));
        has.execute();
        const bool present = has.fetch() && has.asInt(QStringLiteral("N")) > 0;
        // The count query is closed before a second statement opens in the same transaction.
        has.close();
        if (!present)
            return rows;
        Fb::Statement forms(d->db, *d->tr);
        forms.prepare(
            QStringLiteral("select FORM_KEY, WORD_NAME, WORD_RANK from DICT_INFLECTIONS order by FORM_KEY, WORD_RANK"));
        forms.execute();
        while (forms.fetch())
            rows.append({forms.asString(QStringLiteral("FORM_KEY")), forms.asString(QStringLiteral("WORD_NAME")),
                         int(forms.asInt(QStringLiteral("WORD_RANK")))});
    } catch (const Fb::Error &e) {
        throw d->error(e);
    }
    return rows;
}

// The pairs are walked in order, and all rows of one pair are given before the next pair's query
// runs. For pairs {3, 1}, the first call sets T to 3 and returns its first word. Once pair 1 is
// exhausted, the file is released and false comes back. Every later call returns false at once.
bool DictionaryReader::next(DictEntry &entry) {
    if (!d->words)
        return false;
    try {
        while (true) {
            if (d->pair >= 0 && d->words->fetch()) {
                // The pair is taken from the list, not from the row, because the query filters on
                // it.
                entry.dictType = d->pairs[d->pair];
                entry.wordName = d->words->asString(QStringLiteral("WORD_NAME"));
                entry.content = d->words->asString(QStringLiteral("WORD_CONTENT"));
                entry.content2 = d->words->asString(QStringLiteral("WORD_CONTENT_2"));
                return true;
            }
            if (d->pair + 1 >= d->pairs.size()) {
                // Read to the end: the file is let go, so that it can be replaced.
                d->words.reset();
                if (d->tr && d->tr->isActive())
                    d->tr->commit();
                d->db.detach();
                return false;
            }
            d->words->setParam(QStringLiteral("T"), d->pairs[++d->pair]);
            d->words->execute();
        }
    } catch (const Fb::Error &e) {
        throw d->error(e);
    }
}

// Reads only the numbers and names of the suttas, ordered by ID_NIC, with no texts, tree or
// verses. A null English name stays a null string, which keeps the SuttaRow rule that null means
// SQL null. Text ids are then attached to their rows by ID_NIC, and ids for a number with no row
// are dropped.
ScriptureRows readScriptureIndex(const QString &path) {
    ScriptureRows data;
    try {
        Fb::prepareEnvironment();
        Fb::Database db;
        db.attach(connectParams(path));
        Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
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
            r.nameEng =
                st.isNull(QStringLiteral("NAME_NIC_ENG")) ? QString() : st.asString(QStringLiteral("NAME_NIC_ENG"));
            r.namePal = st.asString(QStringLiteral("NAME_NIC_PAL"));
            data.suttas << r;
        }
        // Files written before the tool kept text ids have no such table.
        Fb::Statement hasUids(db, tr);
        hasUids.prepare(
            QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'NIKAYA_TEXT_UID'"));
        hasUids.execute();
        if (hasUids.fetch() && hasUids.asInt(QStringLiteral("N")) > 0) {
            hasUids.close();
            QHash<int, qsizetype> rowOf;
            for (qsizetype i = 0; i < data.suttas.size(); ++i)
                rowOf.insert(data.suttas[i].idNic, i);
            Fb::Statement uids(db, tr);
            uids.prepare(QStringLiteral("select UID, ID_NIC from NIKAYA_TEXT_UID order by ID_NIC, UID"));
            uids.execute();
            while (uids.fetch()) {
                const auto row = rowOf.constFind(int(uids.asInt(QStringLiteral("ID_NIC"))));
                if (row != rowOf.cend())
                    data.suttas[*row].uids << uids.asString(QStringLiteral("UID"));
            }
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        if (isInUse(e))
            throw inUseError(path);
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    return data;
}

// Returns only the rows that have some Vietnamese text. Each content field is set only when its
// column is not null, so null and empty stay distinct. Text ids are attached as in
// readScriptureIndex, and the tree and verses are not read.
QList<SuttaRow> readVietnameseTexts(const QString &path) {
    QList<SuttaRow> rows;
    try {
        Fb::prepareEnvironment();
        Fb::Database db;
        db.attach(connectParams(path));
        Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
        tr.start();
        Fb::Statement st(db, tr);
        st.prepare(QStringLiteral("select ID_NIC, ID_NIK, NAME_NIC_VIE, NAME_NIC_PAL, CONTENT_VIE, CONTENT_VIE_OTHER "
                                  "from NIKAYA_CONTENT where CONTENT_VIE is not null or CONTENT_VIE_OTHER is not null "
                                  "order by ID_NIC"));
        st.execute();
        QHash<int, qsizetype> rowOf;
        while (st.fetch()) {
            SuttaRow r;
            r.idNic = int(st.asInt(QStringLiteral("ID_NIC")));
            r.idNik = int(st.asInt(QStringLiteral("ID_NIK")));
            r.nameVie = st.asString(QStringLiteral("NAME_NIC_VIE"));
            r.namePal = st.asString(QStringLiteral("NAME_NIC_PAL"));
            if (!st.isNull(QStringLiteral("CONTENT_VIE")))
                r.contentVie = st.asBytes(QStringLiteral("CONTENT_VIE"));
            if (!st.isNull(QStringLiteral("CONTENT_VIE_OTHER")))
                r.contentVieOther = st.asBytes(QStringLiteral("CONTENT_VIE_OTHER"));
            rowOf.insert(r.idNic, rows.size());
            rows << r;
        }
        Fb::Statement hasUids(db, tr);
        hasUids.prepare(
            QStringLiteral("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'NIKAYA_TEXT_UID'"));
        hasUids.execute();
        if (hasUids.fetch() && hasUids.asInt(QStringLiteral("N")) > 0) {
            hasUids.close();
            Fb::Statement uids(db, tr);
            uids.prepare(QStringLiteral("select UID, ID_NIC from NIKAYA_TEXT_UID order by ID_NIC, UID"));
            uids.execute();
            while (uids.fetch()) {
                const auto row = rowOf.constFind(int(uids.asInt(QStringLiteral("ID_NIC"))));
                if (row != rowOf.cend())
                    rows[*row].uids << uids.asString(QStringLiteral("UID"));
            }
        }
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        if (isInUse(e))
            throw inUseError(path);
        throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
    }
    return rows;
}

// A missing file gives empty rows. A file held by a running program still fails, recognised by the
// text of inUseError. Any other read failure becomes a warning and empty rows, so the names in the
// user list are what the comparison uses.
ScriptureRows readPreviousIndex(const QString &path, QStringList *warnings) {
    if (!QFile::exists(path))
        return {};
    try {
        return readScriptureIndex(path);
    } catch (const Error &e) {
        if (e.message().contains(QLatin1String("is open in a running program")))
            throw;
        if (warnings)
            *warnings << QStringLiteral("the current %1 cannot be read (%2); the user database's names stand for it")
                             .arg(path, e.message());
        return {};
    }
}

struct DatabaseClaim::Impl {
    Fb::Database held;
};

// Attaching each existing file proves that no other process holds it. The file named by
// keepAttached stays attached through d->held after construction; the others are detached at once.
// Missing files are skipped, and paths are compared in absolute form.
DatabaseClaim::DatabaseClaim(const QStringList &paths, const QString &keepAttached) : d(std::make_unique<Impl>()) {
    Fb::prepareEnvironment();
    const QString keep = keepAttached.isEmpty() ? QString() : QFileInfo(keepAttached).absoluteFilePath();
    for (const QString &p : paths) {
        const QString path = QFileInfo(p).absoluteFilePath();
        if (!QFileInfo::exists(path))
            continue;
        try {
            if (path == keep) {
                d->held.attach(connectParams(path));
            } else {
                Fb::Database db;
                db.attach(connectParams(path));
                db.detach();
            }
        } catch (const Fb::Error &e) {
            if (isInUse(e))
                throw inUseError(path);
            // A file that is replaced whole may be damaged; the one changed in place must open.
            if (path == keep)
                throw Error(QStringLiteral("%1: %2").arg(path, e.message()));
        }
    }
}

// The destructor is defined here, where Impl is complete, as std::unique_ptr needs for the Impl it
// deletes.
DatabaseClaim::~DatabaseClaim() = default;

} // namespace Data
