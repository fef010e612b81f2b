/*
 * A list model that streams headword rows from a database cursor instead of loading the whole
 * list. open prepares a statement the first time it sees a given SQL text, or reuses the cached
 * one, then executes it and reads the first kPageSize rows. fetchMore, fetchUpTo and findWord then
 * read further batches from the same cursor. m_cursor points into a statement that m_statements
 * owns, and it becomes null once fetch reports the end; canFetchMore and atEnd test exactly that.
 * setRows replaces the cursor with a fixed list.
 */
#include "WordListModel.h"

#include <QElapsedTimer>

namespace Dictionary {

WordListModel::WordListModel(QObject *parent) : QAbstractListModel(parent) {}

WordListModel::~WordListModel() {
    // Closes the cursor before the statements it points into are destroyed.
    releaseStatements();
}

void WordListModel::releaseStatements() {
    // The cursor is closed before clear(), because m_cursor points into one of the statements that
    // clear() releases.
    closeCursor();
    m_statements.clear();
}

void WordListModel::closeCursor() {
    if (m_cursor) {
        // A failing close is swallowed so that a reset or the destructor can always continue; the
        // pointer is cleared either way.
        try {
            m_cursor->close();
        } catch (const Fb::Error &) {
            // the cursor is gone either way
        }
    }
    m_cursor = nullptr;
}

void WordListModel::open(Fb::Database &db, Fb::Transaction &tr, const QString &sql, const QVariantMap &params) {
    QElapsedTimer timer;
    timer.start();
    // The reset starts before the cursor and rows go, so the view never sees rows vanish outside a
    // reset.
    beginResetModel();
    closeCursor();
    m_rows.clear();
    try {
        // operator[] inserts an empty entry for an SQL text it has not seen. That entry gets a
        // statement only after prepare succeeds, and the catch below removes the entry on any
        // failure, so the next call prepares afresh.
        std::shared_ptr<Fb::Statement> &st = m_statements[sql];
        if (!st) {
            auto prepared = std::make_shared<Fb::Statement>(db, tr);
            prepared->prepare(sql);
            st = prepared;
        }
        // The same prepared statement is reused across calls, so its old parameters are cleared
        // before the new ones are bound.
        st->clearParams();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st->setParam(it.key(), it.value());
        st->execute();
        // m_cursor is a plain pointer; it stays valid only while m_statements holds this
        // statement.
        m_cursor = st.get();
        m_rows = readRows(kPageSize);
    } catch (...) {
        m_statements.remove(sql);
        m_cursor = nullptr;
        m_rows.clear();
        endResetModel();
        throw;
    }
    endResetModel();
    m_lastOpenMs = double(timer.nsecsElapsed()) / 1e6;
}

void WordListModel::openPair(Fb::Database &db, Fb::Transaction &tr, int pair, const SearchParams &search) {
    // Starting the timer before setListSearch makes lastOpenMs cover that call as well. It
    // overwrites the shorter time that open records for itself.
    QVariantMap params{{QStringLiteral("A_DICT"), pair}};
    // A box holding only spaces counts as empty and selects the statement without a filter.
    const bool filtered = !search.trimmed.isEmpty();
    if (filtered) {
        params.insert(QStringLiteral("SEARCHTEXT"), search.searchText);
        params.insert(QStringLiteral("SEARCHTEXT_MIXER"), search.mixer);
    }
    QElapsedTimer timer;
    timer.start();
    setListSearch(db, tr, search);
    open(db, tr, wordListSql(filtered), params);
    m_lastOpenMs = double(timer.nsecsElapsed()) / 1e6;
}

void WordListModel::setRows(const QList<Row> &rows) {
    beginResetModel();
    // With the cursor closed, canFetchMore is false, so the fixed list never grows.
    closeCursor();
    m_rows = rows;
    endResetModel();
}

void WordListModel::clear() {
    setRows({});
}

QList<WordListModel::Row> WordListModel::readRows(int count) {
    QList<Row> rows;
    if (!m_cursor)
        return rows;
    // Columns by position: a list read to its end fetches tens of thousands of rows.
    const int name = m_cursor->columnIndex(QStringLiteral("WORD_NAME"));
    const int type = m_cursor->columnIndex(QStringLiteral("DICT_TYPE"));
    rows.reserve(count);
    // Stops at count rows or at the end of the cursor. Example: with count 32 and 10 rows left, it
    // returns 10 and leaves m_cursor null.
    while (m_cursor && rows.size() < count) {
        if (!m_cursor->fetch()) {
            m_cursor = nullptr; // the engine closed the cursor at its end
            break;
        }
        rows.append({m_cursor->value(name).toString(), m_cursor->value(type).toInt()});
    }
    return rows;
}

int WordListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant WordListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The display, edit and tooltip roles all give the headword; dictType is reached only through
    // row().
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::ToolTipRole)
        return m_rows.at(index.row()).wordName;
    return {};
}

bool WordListModel::canFetchMore(const QModelIndex &parent) const {
    // The list is flat, so only the root can fetch, and only while a cursor is open.
    return !parent.isValid() && m_cursor;
}

void WordListModel::fetchMore(const QModelIndex &parent) {
    if (parent.isValid() || !m_cursor)
        return;
    // Rows are read before the view is told, so it is told once, of what really came.
    const QList<Row> fresh = readRows(kPageSize * 8);
    // An empty batch means the cursor ended just after the last read, and nothing is inserted.
    if (fresh.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: with 32 rows loaded and 256 fetched, rows 32 to 287 are announced.
    beginInsertRows({}, first, first + int(fresh.size()) - 1);
    m_rows += fresh;
    endInsertRows();
}

bool WordListModel::fetchUpTo(int row) {
    // Each pass reads up to 256 rows. The loop ends because a read that runs out nulls m_cursor. A
    // negative row reads nothing and returns false.
    while (row >= m_rows.size() && m_cursor)
        fetchMore();
    return row >= 0 && row < m_rows.size();
}

int WordListModel::findWord(const QString &name) {
    // The rows already loaded are searched first, without touching the database.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).wordName == name)
            return i;
    // Read on without telling the view batch by batch: it is told once, of all the rows that came.
    QList<Row> fresh;
    int found = -1;
    // Reading stops after the batch that holds the match, so the rest of that batch is kept as
    // well.
    while (m_cursor && found < 0) {
        const QList<Row> batch = readRows(kPageSize * 32);
        for (int i = 0; i < batch.size() && found < 0; ++i)
            if (batch.at(i).wordName == name)
                found = int(m_rows.size() + fresh.size()) + i;
        fresh += batch;
    }
    if (!fresh.isEmpty()) {
        const int first = int(m_rows.size());
        beginInsertRows({}, first, first + int(fresh.size()) - 1);
        m_rows += fresh;
        endInsertRows();
    }
    // Stays -1 when the cursor ran out without a match.
    return found;
}

} // namespace Dictionary
