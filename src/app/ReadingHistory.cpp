#include "ReadingHistory.h"

#include "firebird/Firebird.h"

#include <cmath>

namespace Reader {

void ReadingHistory::visit(const Place &place) {
    if (!place.isValid() || current() == place)
        return;
    m_places.resize(m_index + 1);
    m_places.append(place);
    if (m_places.size() > m_limit)
        m_places.remove(0, m_places.size() - m_limit);
    m_index = int(m_places.size()) - 1;
}

Place ReadingHistory::back() {
    if (!canGoBack())
        return {};
    return m_places[--m_index];
}

Place ReadingHistory::forward() {
    if (!canGoForward())
        return {};
    return m_places[++m_index];
}

namespace {

const char kCreateSql[] = R"(create table READ_POSITION (
    ID_NIC integer not null primary key,
    POSITION_Y double precision not null,
    SEQ bigint not null,
    READ_AT timestamp))";

// The newest reads first: everything below the 500th is dropped.
const char kTrimSql[] = R"(delete from READ_POSITION where SEQ < (
    select min(SEQ) from (select first 500 SEQ from READ_POSITION order by SEQ desc)))";

const char kStoreSql[] = R"(update or insert into READ_POSITION (ID_NIC, POSITION_Y, SEQ, READ_AT)
    values (:ID_NIC, :POSITION_Y,
            (select coalesce(max(SEQ), 0) + 1 from READ_POSITION), localtimestamp)
    matching (ID_NIC))";

} // namespace

static_assert(ReadingPositions::kKept == 500, "the trim statement names the count");

ReadingPositions::ReadingPositions(Fb::Database &db) : m_db(db) {}

void ReadingPositions::ensureTable() {
    if (m_ready)
        return;
    Fb::Transaction tr(m_db);
    tr.start();
    Fb::Statement st(m_db, tr);
    st.prepare(QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'READ_POSITION'"));
    st.execute();
    const bool exists = st.fetch() && st.value(0).toLongLong() > 0;
    st.close();
    if (!exists)
        Fb::executeImmediate(m_db, tr, QString::fromLatin1(kCreateSql));
    tr.commit();
    m_ready = true;
}

void ReadingPositions::store(int idNic, double fraction) {
    if (idNic <= 0 || !std::isfinite(fraction))
        return;
    ensureTable();
    Fb::Transaction tr(m_db); // rolled back by its end unless committed
    tr.start();
    Fb::executeImmediate(
        m_db, tr, QString::fromLatin1(kStoreSql),
        {{QStringLiteral("ID_NIC"), idNic}, {QStringLiteral("POSITION_Y"), qBound(0.0, fraction, 1.0)}});
    Fb::executeImmediate(m_db, tr, QString::fromLatin1(kTrimSql));
    tr.commit();
}

std::optional<double> ReadingPositions::load(int idNic) {
    ensureTable();
    Fb::Transaction tr(m_db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(m_db, tr);
    st.prepare(QStringLiteral("select POSITION_Y from READ_POSITION where ID_NIC = :ID_NIC"));
    st.setParam(QStringLiteral("ID_NIC"), idNic);
    st.execute();
    std::optional<double> out;
    if (st.fetch())
        out = st.value(0).toDouble();
    st.close();
    tr.commit();
    return out;
}

int ReadingPositions::count() {
    ensureTable();
    Fb::Transaction tr(m_db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement st(m_db, tr);
    st.prepare(QStringLiteral("select count(*) from READ_POSITION"));
    st.execute();
    const int n = st.fetch() ? int(st.value(0).toLongLong()) : 0;
    st.close();
    tr.commit();
    return n;
}

} // namespace Reader
