#include "TreeQuery.h"

#include "scripture/Scripture.h"

namespace Reader {

QString designedTreeSql() {
    // Nodes and suttas of one collection in one result; the sutta half ends in four blanks as designed.
    return QStringLiteral(
        R"SQL(select cast((3000 + T.ID_NIT) as integer) ID_NIC, T.ID_NIK || T.ID_NIT TREE_ID, T.P_ID_NIK || T.P_ID_NIT P_TREE_ID,
       T.NAME_NIT_VIE NAME_NIC_VIE, T.NAME_NIT_PAL NAME_NIC_PAL, T.NAME_NIT_ENG NAME_NIC_ENG, 0 NUMBER_NIC,
       0 HAS_OTHER_CONTENT
from NIKAYA_TREE T
where T.ID_NIK = :ID_NIK
union
select N.ID_NIC, N.ID_NIC || N.ID_NIK || N.ID_NIT TREE_ID, N.ID_NIK || N.ID_NIT P_TREE_ID, N.NAME_NIC_VIE,
       N.NAME_NIC_PAL,
       case
         when N.NAME_NIC_ENG is null then N.NAME_NIC_PAL
         else N.NAME_NIC_ENG
       end NAME_NIC_ENG,
       N.NUMBER_NIC,
       case
         when N.CONTENT_VIE_OTHER is null then 0
         else 1
       end
from NIKAYA_CONTENT N
where N.ID_NIK = :ID_NIK    )SQL");
}

QString treeFilterCondition(bool paliShown, bool vieShown, bool engShown) {
    if (paliShown)
        return QStringLiteral(" and (lower(n.name_nic_pal) like :SEARCH_TEXT)");
    if (vieShown)
        return QStringLiteral(" and (lower(n.name_nic_vie) like :SEARCH_TEXT)");
    if (engShown)
        return QStringLiteral(" and (lower(n.name_nic_eng) like :SEARCH_TEXT)");
    return {};
}

QString treeSql(const QString &defSql, const QString &filter, bool paliShown, bool vieShown, bool engShown) {
    if (filter.trimmed().isEmpty())
        return defSql;
    const QString condition = treeFilterCondition(paliShown, vieShown, engShown);
    if (condition.isEmpty())
        return defSql;
    return defSql + QLatin1Char('\n') + condition;
}

QString searchTextParam(const QString &filter) {
    return QLatin1Char('%') + filter.trimmed().toLower() + QLatin1Char('%');
}

int randomCollection(const RandomSource &rnd) {
    return rnd(Scripture::kFirstCollection, Scripture::kLastCollection);
}

int randomSutta(int nikaya, const RandomSource &rnd) {
    const Scripture::IdRange range = Scripture::randomStartRange(nikaya);
    if (range.isEmpty())
        return 0;
    return rnd(range.first, range.last);
}

int startCollection(int openSutta, int lastNikaya, int current, const RandomSource &rnd) {
    switch (openSutta) {
    case 1:
        return lastNikaya;
    case 2:
        return randomCollection(rnd);
    case 3:
        return 1;
    default:
        return current;
    }
}

int startSutta(int openSutta, int lastSutta, int nikaya, const RandomSource &rnd) {
    if (openSutta == 1)
        return lastSutta;
    if (openSutta == 2)
        return randomSutta(nikaya, rnd);
    return 0;
}

} // namespace Reader
