#include "NotesDatabase.h"

#include "app/AppContext.h"
#include "app/DbConnection.h"
#include "app/Logging.h"
#include "scripture/Scripture.h"

// SUTTA_LIST: one row per sutta; the tree narrows the select to one sutta with a condition below it.
const QString NotesDatabase::kFavSelectSQL = QStringLiteral(R"SQL(SELECT
    S.NIK_SUT,
    S.NIC_SUT,
    S.NAME_SUT_VIE,
    S.NAME_SUT_PAL,
    S.NAME_SUT_ENG,
    S.FAVOURITE_SUT
FROM
    SUTTA_LIST S)SQL");

const QString NotesDatabase::kFavUpdateSQL = QStringLiteral(R"SQL(UPDATE SUTTA_LIST
SET 
    NIK_SUT = :NIK_SUT,
    NIC_SUT = :NIC_SUT,
    NAME_SUT_VIE = :NAME_SUT_VIE,
    NAME_SUT_PAL = :NAME_SUT_PAL,
    NAME_SUT_ENG = :NAME_SUT_ENG,
    FAVOURITE_SUT = :FAVOURITE_SUT
WHERE
    NIK_SUT = :OLD_NIK_SUT
    and NIC_SUT = :OLD_NIC_SUT)SQL");

const QString NotesDatabase::kFavRefreshSQL = kFavSelectSQL + QStringLiteral(R"SQL(

 WHERE 
        S.NIK_SUT = :OLD_NIK_SUT
    and S.NIC_SUT = :OLD_NIC_SUT)SQL");

// The list of highlights with their suttas; the browser adds its filters below it.
const QString NotesDatabase::kHighlightSelectSql = QStringLiteral(
    R"SQL(select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, F.NIK_SUT, F.NIC_SUT, S.NAME_SUT_VIE,
       S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, F.KEYWORD_FOC
from SUTTA_TEXT_FOCUS F
inner join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = F.NIC_SUT)  )SQL");

const QString NotesDatabase::kHighlightInsertSql = QStringLiteral(R"SQL(INSERT INTO SUTTA_TEXT_FOCUS(
    ID_FOC,
    NAME_FOC,
    TEXT_FOC,
    PRIORITY_FOC,
    DESC_FOC,
    NIK_SUT,
    NIC_SUT,
    DATETIME_FOC,
    KEYWORD_FOC
)
VALUES(
    :ID_FOC,
    :NAME_FOC,
    :TEXT_FOC,
    :PRIORITY_FOC,
    :DESC_FOC,
    :NIK_SUT,
    :NIC_SUT,
    :DATETIME_FOC,
    :KEYWORD_FOC
))SQL");

// An edit writes ID_FOC too: a saved edit moves the row to the number it was just given.
const QString NotesDatabase::kHighlightUpdateSql = QStringLiteral(R"SQL(UPDATE SUTTA_TEXT_FOCUS
SET 
    ID_FOC = :ID_FOC,
    NAME_FOC = :NAME_FOC,
    TEXT_FOC = :TEXT_FOC,
    PRIORITY_FOC = :PRIORITY_FOC,
    DESC_FOC = :DESC_FOC,
    NIK_SUT = :NIK_SUT,
    NIC_SUT = :NIC_SUT,
    DATETIME_FOC = :DATETIME_FOC,
    KEYWORD_FOC = :KEYWORD_FOC
WHERE
    ID_FOC = :OLD_ID_FOC)SQL");

const QString NotesDatabase::kHighlightDeleteSql = QStringLiteral(R"SQL(DELETE FROM
    SUTTA_TEXT_FOCUS
WHERE
        ID_FOC = :OLD_ID_FOC)SQL");

const QString NotesDatabase::kHighlightRefreshSql = kHighlightSelectSql + QStringLiteral(R"SQL(

 WHERE 
        F.ID_FOC = :OLD_ID_FOC)SQL");

const QString NotesDatabase::kHighlightNumberSql =
    QStringLiteral("select max(S.ID_FOC) ID_FOC from SUTTA_TEXT_FOCUS S");

namespace {

const QString kFavByNicCondition = QStringLiteral("where S.NIC_SUT = :NIC_SUT");

FavSuttaRow readFavRow(const Fb::Statement &st) {
    FavSuttaRow r;
    r.found = true;
    r.nikSut = int(st.asInt(QStringLiteral("NIK_SUT")));
    r.nicSut = int(st.asInt(QStringLiteral("NIC_SUT")));
    r.nameVie = st.asString(QStringLiteral("NAME_SUT_VIE"));
    r.namePal = st.asString(QStringLiteral("NAME_SUT_PAL"));
    r.nameEng = st.asString(QStringLiteral("NAME_SUT_ENG"));
    r.favouriteSut = int(st.asInt(QStringLiteral("FAVOURITE_SUT")));
    return r;
}

void bindFavRow(Fb::Statement &st, const FavSuttaRow &row) {
    st.setParam(QStringLiteral("NIK_SUT"), row.nikSut);
    st.setParam(QStringLiteral("NIC_SUT"), row.nicSut);
    st.setParam(QStringLiteral("NAME_SUT_VIE"), row.nameVie);
    st.setParam(QStringLiteral("NAME_SUT_PAL"), row.namePal);
    st.setParam(QStringLiteral("NAME_SUT_ENG"), row.nameEng);
    st.setParam(QStringLiteral("FAVOURITE_SUT"), row.favouriteSut);
}

} // namespace

NotesDatabase::NotesDatabase(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmClientsDM"));
    highlights = new Notes::HighlightDataSet(dbClientNikaya, trClientNikaya, this);
    highlights->setObjectName(QStringLiteral("qryFocus"));
    highlights->setSelectSQL(kHighlightSelectSql);
    highlights->insertSQL = kHighlightInsertSql;
    highlights->updateSQL = kHighlightUpdateSql;
    highlights->deleteSQL = kHighlightDeleteSql;
    highlights->refreshSQL = kHighlightRefreshSql;
    highlights->onNewRecord = [this](Notes::HighlightRow &r) { onNewHighlight(r); };
    highlights->beforePost = [this](Notes::HighlightRow &r) { beforeHighlightSave(r); };
    highlights->beforeDelete = [this] { return beforeHighlightDelete(); };
    highlights->suttaLabel = [this](const Notes::HighlightRow &r) { return qryFocusNAME_SUT_VIEGetText(r); };
    DataModuleCreate();
}

NotesDatabase::~NotesDatabase() {
    // The dataset's statements go before the connection they run on.
    delete highlights;
    highlights = nullptr;
}

void NotesDatabase::DataModuleCreate() {
    vIsOKClients = true;
    try {
        DbConnection::open(dbClientNikaya, trClientNikaya, Scripture::kUserFile, QStringLiteral("UTF8"));
    } catch (const Fb::Error &e) {
        qCWarning(lcCore) << Scripture::kUserFile << "could not be opened:" << e.message();
        // The program runs on without favourites and highlights; their commands stay disabled.
        vIsOKClients = false;
        return;
    }
    vDefFocusSQL = highlights->selectSQL();
}

FavSuttaRow NotesDatabase::qryFavSuttaLocate(int nicSut) {
    Fb::Statement st(dbClientNikaya, trClientNikaya);
    st.prepare(kFavSelectSQL + QLatin1Char('\n') + kFavByNicCondition);
    st.setParam(QStringLiteral("NIC_SUT"), nicSut);
    st.execute();
    FavSuttaRow r;
    if (st.fetch())
        r = readFavRow(st);
    st.close();
    return r;
}

void NotesDatabase::qryFavSuttaPost(const FavSuttaRow &row, int oldNikSut, int oldNicSut) {
    Fb::Statement st(dbClientNikaya, trClientNikaya);
    st.prepare(kFavUpdateSQL);
    bindFavRow(st, row);
    st.setParam(QStringLiteral("OLD_NIK_SUT"), oldNikSut);
    st.setParam(QStringLiteral("OLD_NIC_SUT"), oldNicSut);
    st.execute();
    trClientNikaya.commitRetaining();
}

void NotesDatabase::qryFavSuttaInsert(const FavSuttaRow &row) {
    Fb::Statement st(dbClientNikaya, trClientNikaya);
    st.prepare(QStringLiteral(
        R"SQL(INSERT INTO SUTTA_LIST(NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL, NAME_SUT_ENG, FAVOURITE_SUT)
VALUES(:NIK_SUT, :NIC_SUT, :NAME_SUT_VIE, :NAME_SUT_PAL, :NAME_SUT_ENG, :FAVOURITE_SUT))SQL"));
    bindFavRow(st, row);
    st.execute();
    trClientNikaya.commitRetaining();
}

QHash<int, int> NotesDatabase::favouriteFlags() {
    Fb::Statement st(dbClientNikaya, trClientNikaya);
    st.prepare(QStringLiteral("select S.NIC_SUT, S.FAVOURITE_SUT from SUTTA_LIST S where S.FAVOURITE_SUT <> 0"));
    st.execute();
    QHash<int, int> flags;
    while (st.fetch()) {
        const int nic = int(st.value(0).toLongLong());
        // A number held twice keeps its first row, as a lookup by number alone would find it.
        if (!flags.contains(nic))
            flags.insert(nic, int(st.value(1).toLongLong()));
    }
    return flags;
}

void NotesDatabase::onNewHighlight(Notes::HighlightRow &row) {
    row[Notes::PRIORITY_FOC] = 2;
}

void NotesDatabase::beforeHighlightSave(Notes::HighlightRow &row) {
    // Every save, new or edited, takes the next number and the time of the save.
    Fb::Statement qryTemp(dbClientNikaya, trClientNikaya);
    qryTemp.prepare(kHighlightNumberSql);
    qryTemp.execute();
    QVariant max;
    if (qryTemp.fetch())
        max = qryTemp.value(QStringLiteral("ID_FOC"));
    qryTemp.close();
    row[Notes::ID_FOC] = Notes::nextHighlightNumber(max);
    row[Notes::DATETIME_FOC] = QDateTime::currentDateTime();
}

bool NotesDatabase::beforeHighlightDelete() {
    return confirmDelete && confirmDelete();
}

QString NotesDatabase::qryFocusNAME_SUT_VIEGetText(const Notes::HighlightRow &row) const {
    return Notes::suttaLabel(row[Notes::NIK_SUT].toInt(), row[Notes::NAME_SUT_VIE].toString(),
                             row[Notes::NAME_SUT_PAL].toString(), row[Notes::NAME_SUT_ENG].toString(),
                             GlobalInterfaceLang);
}

namespace Notes {

QString suttaLabel(int nikSut, const QString &nameVie, const QString &namePal, const QString &nameEng,
                   int interfaceLang) {
    static const char *const prefixes[6][2] = {
        {"(Trường Bộ - ", "(Digha Nikaya - "},       {"(Trung Bộ - ", "(Majjhima Nikaya - "},
        {"(Tăng Chi Bộ - ", "(Anguttara Nikaya - "}, {"(Tương Ưng Bộ - ", "(Samyutta Nikaya - "},
        {"(Tiểu Bộ - ", "(Khuddaka Nikaya - "},      {"(Tạng Luật - ", "(Vinaya - "},
    };
    const bool english = interfaceLang >= 1;
    const QString prefix =
        nikSut >= 1 && nikSut <= 6 ? QString::fromUtf8(prefixes[nikSut - 1][english ? 1 : 0]) : QString();
    if (!english)
        return prefix + nameVie + QLatin1Char(')');
    return prefix + (nameEng.isEmpty() ? namePal : nameEng) + QLatin1Char(')');
}

int nextHighlightNumber(const QVariant &maxIdFoc) {
    if (!maxIdFoc.isValid() || maxIdFoc.isNull())
        return 1;
    return maxIdFoc.toInt() + 1;
}

} // namespace Notes
