#pragma once
// The sample scripture and user databases for the notes tests: made once per test program, and every test
// works in a folder of its own with fresh copies.
#include "app/AppContext.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "notes/NotesDatabase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace NotesTest {

inline QString templateDir() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        Fixtures::makeDatabases(dir.path(), Fixtures::Nikaya | Fixtures::Client);
        made = true;
    }
    return dir.path();
}

// A folder with copies of the sample files; without the user database when asked.
class DataFolder {
public:
    explicit DataFolder(bool withClients = true) {
        const QDir from(templateDir());
        for (const QString &name : from.entryList(QDir::Files)) {
            if (!withClients && name == QLatin1String("NIKAYACLIENT.FDB"))
                continue;
            QFile::copy(from.filePath(name), m_dir.filePath(name));
            QFile::setPermissions(m_dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The user data module over a folder (GlobalAppPath pointed at it first).
inline std::unique_ptr<NotesDatabase> openClients(const QString &folder) {
    GlobalAppPath = QDir(folder).absolutePath() + QLatin1Char('/');
    return std::make_unique<NotesDatabase>();
}

// Adds a highlight directly, as an earlier session would have saved it.
struct Highlight {
    int id = 0;
    int nik = 1;
    int nic = 1;
    QString title;
    QString keywords;
    QString note;
    int priority = 2;
    QByteArray text = QByteArray("\xEF\xBB\xBF<HTML>\r\n<p>passage</p>\r\n</HTML>\r\n");
    QDateTime time = QDateTime(QDate(2001, 1, 1), QTime(12, 0));
};

inline void insertHighlight(NotesDatabase &dm, const Highlight &h) {
    Fb::executeImmediate(dm.dbClientNikaya, dm.trClientNikaya,
                         QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, "
                                        "DESC_FOC, NIK_SUT, NIC_SUT, DATETIME_FOC, KEYWORD_FOC) values (:ID, :T, "
                                        ":X, :P, :D, :NIK, :NIC, :DT, :K)"),
                         {{QStringLiteral("ID"), h.id},
                          {QStringLiteral("T"), h.title},
                          {QStringLiteral("X"), h.text},
                          {QStringLiteral("P"), h.priority},
                          {QStringLiteral("D"), h.note},
                          {QStringLiteral("NIK"), h.nik},
                          {QStringLiteral("NIC"), h.nic},
                          {QStringLiteral("DT"), h.time},
                          {QStringLiteral("K"), h.keywords}});
    dm.trClientNikaya.commitRetaining();
}

// The numbers of the saved highlights, in ascending order.
inline QList<int> storedIds(NotesDatabase &dm) {
    Fb::Statement st(dm.dbClientNikaya, dm.trClientNikaya);
    st.prepare(QStringLiteral("select ID_FOC from SUTTA_TEXT_FOCUS order by ID_FOC"));
    st.execute();
    QList<int> ids;
    while (st.fetch())
        ids << int(st.value(0).toLongLong());
    return ids;
}

// The numbers of the rows a dataset holds, in its order.
inline QList<int> listedIds(const Notes::HighlightDataSet &ds) {
    QList<int> ids;
    for (int i = 0; i < ds.recordCount(); ++i)
        ids << ds.row(i).idFoc();
    return ids;
}

} // namespace NotesTest
