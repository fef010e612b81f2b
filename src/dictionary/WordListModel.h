#pragma once
// The headword list of the dictionary window: rows read from the list statement's open cursor as the view asks
// for them, a page at a time, so a pair of tens of thousands of headwords opens at once. A fixed list (the
// headwords of an inflected form) can stand in its place.
#include "dictionary/DictionaryQueries.h"
#include "firebird/Firebird.h"

#include <QAbstractListModel>
#include <QHash>
#include <QVariantMap>

#include <memory>

namespace Dictionary {

class WordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Row {
        QString wordName;
        int dictType = 0;
    };
    // The first page is a little more than a screen: the list statement filters the rows its procedure returns,
    // so every row it asks for beyond the last match costs a pass over the rest of the pair.
    static constexpr int kPageSize = 32;

    explicit WordListModel(QObject *parent = nullptr);
    ~WordListModel() override;

    // Runs the statement with the parameters (statements are prepared once per text) and reads the first page.
    // Throws Fb::Error; the list is then empty.
    void open(Fb::Database &db, Fb::Transaction &tr, const QString &sql, const QVariantMap &params);
    // The headwords of pair that start with the search texts (all of them for an empty box): the list statement
    // with its where clause when there is a text, told to the database beforehand. Throws Fb::Error.
    void openPair(Fb::Database &db, Fb::Transaction &tr, int pair, const SearchParams &search);
    // A fixed list in place of a statement.
    void setRows(const QList<Row> &rows);
    void clear();
    // Forgets the prepared statements (before their transaction goes).
    void releaseStatements();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent = {}) const override;
    void fetchMore(const QModelIndex &parent = {}) override;

    // Reads on until row exists or the list ends; whether it exists.
    bool fetchUpTo(int row);
    // The row whose headword equals name exactly, reading on as far as needed; -1 when none.
    int findWord(const QString &name);
    const Row &row(int i) const { return m_rows.at(i); }
    bool atEnd() const { return !m_cursor; }
    // Milliseconds the last open() or openPair() spent in the database (statements run and first page).
    double lastOpenMs() const { return m_lastOpenMs; }

private:
    QList<Row> readRows(int count);
    void closeCursor();

    QList<Row> m_rows;
    QHash<QString, std::shared_ptr<Fb::Statement>> m_statements;
    Fb::Statement *m_cursor = nullptr; // the statement whose cursor is open, null at the end
    double m_lastOpenMs = 0;
};

} // namespace Dictionary
