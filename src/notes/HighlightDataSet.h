#pragma once
// The highlights dataset: the rows of one list query over SUTTA_TEXT_FOCUS joined with SUTTA_LIST, a current
// row, and the edit states the windows work in (browse, edit, insert). Every post and delete goes to the
// database and is committed at once. It is also the item model the highlights grid shows. Window-free.
#include <QAbstractTableModel>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>
#include <stdexcept>

namespace Fb {
class Database;
class Statement;
class Transaction;
} // namespace Fb

namespace Notes {

// The fields of a highlight row, in the order of the list query.
enum HighlightField {
    ID_FOC,
    NAME_FOC,
    TEXT_FOC,
    PRIORITY_FOC,
    DESC_FOC,
    NIK_SUT,
    NIC_SUT,
    NAME_SUT_VIE,
    NAME_SUT_PAL,
    NAME_SUT_ENG,
    FAVOURITE_SUT,
    DATETIME_FOC,
    KEYWORD_FOC,
    HighlightFieldCount
};

// The column name of a field, as the statements name it.
QString highlightFieldName(HighlightField field);

// Character limits of the text columns the user types into (0 for the others); a letter outside the basic plane
// (an emoji) counts as one, as the database counts it.
int highlightFieldLimit(HighlightField field);

struct HighlightRow {
    std::array<QVariant, HighlightFieldCount> values;
    // The passage is read when first asked for, not with the list: a list of thousands opens at once.
    bool textLoaded = false;

    const QVariant &operator[](HighlightField f) const { return values[f]; }
    QVariant &operator[](HighlightField f) { return values[f]; }
    int idFoc() const { return values[ID_FOC].toInt(); }
};

// A post refused before it reached the database (a text over its column's limit); the message says why.
class HighlightSaveError : public std::runtime_error {
public:
    HighlightSaveError(HighlightField field, int length, int limit);
    HighlightField field() const { return m_field; }
    int length() const { return m_length; }
    int limit() const { return m_limit; }

private:
    HighlightField m_field;
    int m_length;
    int m_limit;
};

class HighlightDataSet : public QAbstractTableModel {
    Q_OBJECT
public:
    enum State { Inactive, Browse, Edit, Insert };
    // The grid's columns.
    enum Column { ColPriority, ColTitle, ColSuttaLabel, ColumnCount };

    HighlightDataSet(Fb::Database &db, Fb::Transaction &tr, QObject *parent = nullptr);
    ~HighlightDataSet() override;

    // The statements; the select text is the one open() runs, with the parameters set here.
    QString selectSQL() const { return m_selectSQL; }
    void setSelectSQL(const QString &sql);
    void setParam(const QString &name, const QVariant &value);
    QVariantMap params() const { return m_params; }
    QString insertSQL, updateSQL, deleteSQL, refreshSQL;

    // Handlers: a new row's defaults; numbering before every post; the question before a delete (false keeps
    // the row); the grid's label of a row's sutta.
    std::function<void(HighlightRow &)> onNewRecord;
    std::function<void(HighlightRow &)> beforePost;
    std::function<bool()> beforeDelete;
    std::function<QString(const HighlightRow &)> suttaLabel;

    // Runs the select and reads every row (the passages later, when asked). Throws Fb::Error.
    void open();
    // Open without a query: no rows, ready for append().
    void openEmpty();
    // Drops the rows; unsaved changes are discarded.
    void close();
    bool isOpen() const { return m_state != Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == Edit || m_state == Insert; }
    bool isModified() const { return m_modified; }

    int recordCount() const { return int(m_rows.size()); }
    int currentRow() const { return m_current; } // -1 when there is no row
    const HighlightRow *current() const;
    const HighlightRow &row(int i) const { return m_rows.at(i); }
    QVariant value(HighlightField field) const; // of the current row; null without one
    // The passage of a row, read from the database the first time. Throws Fb::Error.
    QByteArray textFoc(int row);

    // Moves to another row. Unsaved changes of the row left are posted first; when that post fails it throws
    // and the current row stays.
    void setCurrentRow(int row);
    // Sets a field of the current row, entering edit state first when browsing. Nothing without a row.
    void setValue(HighlightField field, const QVariant &value);
    void edit();
    // A new row at the end, in insert state, after the changes of the row left are posted.
    void append();
    // Writes the current row (insert or update) and commits. Throws HighlightSaveError (nothing written) or
    // Fb::Error; either way the row stays in its edit state with the user's values.
    void post();
    // Discards the current row's unsaved changes; an unsaved new row goes away.
    void cancel();
    // Deletes the current row after beforeDelete agrees, and commits; false when declined (or no row).
    // Throws Fb::Error. An unsaved new row is just discarded.
    bool remove();
    // Posts when modified, else cancels: what leaving a row does.
    void checkBrowseMode();

    // Icons of priorities 1, 2 and 4 for the grid (3 has none).
    void setPriorityIcons(const QIcon &special, const QIcon &high, const QIcon &low);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void setTitleCaption(const QString &caption);

signals:
    void currentRowChanged(int row);
    void stateChanged();
    // The current row's values changed other than by setValue (a post's re-read, a cancel, a move).
    void currentValuesChanged();
    // setValue changed a field of the current row.
    void valueChanged(HighlightField field);

private:
    // Positions of the fields among a statement's columns (-1 for the passage, read later, and absent ones).
    static std::array<int, HighlightFieldCount> columnsOf(const Fb::Statement &st);
    HighlightRow readRow(const Fb::Statement &st, const std::array<int, HighlightFieldCount> &columns) const;
    void setState(State s);
    void checkLimits(const HighlightRow &r) const;
    void refreshCurrent(int idFoc);
    void emitRowChanged(int row);

    Fb::Database &m_db;
    Fb::Transaction &m_tr;
    QString m_selectSQL;
    QVariantMap m_params;
    QList<HighlightRow> m_rows;
    int m_current = -1;
    State m_state = Inactive;
    bool m_modified = false;
    HighlightRow m_original; // the row as it was before edit, for cancel and the old key
    int m_currentBeforeInsert = -1;
    bool m_changingRows = false; // rows are being added, removed or replaced
    QIcon m_priorityIcons[5];
    QString m_titleCaption = QStringLiteral("Tiêu đề");
};

} // namespace Notes
