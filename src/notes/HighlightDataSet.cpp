/*
 * An editable in-memory table model over highlight rows, with the states Inactive, Browse, Edit
 * and Insert. open runs the select statement with its parameters and copies every row into m_rows;
 * the passage (TEXT_FOC) is fetched only when value or post needs it. setValue puts the current
 * row into Edit, and append adds a row in Insert. post, cancel and remove end those states,
 * writing through insertSQL, updateSQL, deleteSQL and refreshSQL and committing with
 * commitRetaining. m_original keeps the row as it was before editing, and m_changingRows keeps
 * views from moving the current row during resets.
 */
#include "HighlightDataSet.h"

#include "firebird/Firebird.h"

namespace Notes {

namespace {

// In HighlightField order: highlightFieldName indexes this array directly by the enum value.
const char *const kFieldNames[HighlightFieldCount] = {
    "ID_FOC",       "NAME_FOC",     "TEXT_FOC",     "PRIORITY_FOC",  "DESC_FOC",     "NIK_SUT",     "NIC_SUT",
    "NAME_SUT_VIE", "NAME_SUT_PAL", "NAME_SUT_ENG", "FAVOURITE_SUT", "DATETIME_FOC", "KEYWORD_FOC",
};

// Fetches one row's passage, on demand.
const QString kTextSQL = QStringLiteral("select F.TEXT_FOC from SUTTA_TEXT_FOCUS F where F.ID_FOC = :ID_FOC");

// Characters as the database counts them: a letter outside the basic plane is one, not two.
int characterCount(const QString &s) {
    // Example: "a" followed by one letter outside the basic plane is three UTF-16 units but counts
    // as 2; a lone surrogate counts as 1.
    int n = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

} // namespace

QString highlightFieldName(HighlightField field) {
    return QString::fromLatin1(kFieldNames[field]);
}

// Only these three fields are checked; the 0 for the others is never compared with anything.
int highlightFieldLimit(HighlightField field) {
    switch (field) {
    case NAME_FOC:
    case KEYWORD_FOC:
        return 127;
    case DESC_FOC:
        return 2047;
    default:
        return 0;
    }
}

// The message reads, for example, "NAME_FOC: 130 characters, at most 127".
HighlightSaveError::HighlightSaveError(HighlightField field, int length, int limit)
    : std::runtime_error(QStringLiteral("%1: %2 characters, at most %3")
                             .arg(highlightFieldName(field))
                             .arg(length)
                             .arg(limit)
                             .toStdString()),
      m_field(field), m_length(length), m_limit(limit) {}

HighlightDataSet::HighlightDataSet(Fb::Database &db, Fb::Transaction &tr, QObject *parent)
    : QAbstractTableModel(parent), m_db(db), m_tr(tr) {}

HighlightDataSet::~HighlightDataSet() = default;

void HighlightDataSet::setSelectSQL(const QString &sql) {
    // A new select text drops the parameters that were bound for the old one.
    m_selectSQL = sql;
    m_params.clear();
}

void HighlightDataSet::setParam(const QString &name, const QVariant &value) {
    m_params.insert(name, value);
}

// TEXT_FOC gets -1, so readRow never copies it from a list or refresh query; readRow also skips
// any other negative index.
std::array<int, HighlightFieldCount> HighlightDataSet::columnsOf(const Fb::Statement &st) {
    std::array<int, HighlightFieldCount> columns;
    for (int f = 0; f < HighlightFieldCount; ++f)
        columns[f] = f == TEXT_FOC ? -1 : st.columnIndex(highlightFieldName(HighlightField(f)));
    return columns;
}

HighlightRow HighlightDataSet::readRow(const Fb::Statement &st,
                                       const std::array<int, HighlightFieldCount> &columns) const {
    HighlightRow r;
    for (int f = 0; f < HighlightFieldCount; ++f)
        if (columns[f] >= 0)
            r.values[f] = st.value(columns[f]);
    return r;
}

void HighlightDataSet::open() {
    // The old rows are removed before the query runs. If prepare or execute throws, the dataset
    // stays empty and Inactive.
    close();
    QList<HighlightRow> rows;
    {
        // The statement lives in its own scope, so it is destroyed before the model is reset.
        Fb::Statement st(m_db, m_tr);
        st.prepare(m_selectSQL);
        for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        const auto columns = columnsOf(st);
        while (st.fetch())
            rows << readRow(st, columns);
    }
    // With m_changingRows set, setCurrentRow ignores the current-row moves that views make during
    // the reset.
    m_changingRows = true;
    beginResetModel();
    m_rows = rows;
    m_current = m_rows.isEmpty() ? -1 : 0;
    endResetModel();
    m_changingRows = false;
    setState(Browse);
    emit currentRowChanged(m_current);
    emit currentValuesChanged();
}

// Browse with no rows, so append works; append refuses in Inactive.
void HighlightDataSet::openEmpty() {
    close();
    setState(Browse);
}

void HighlightDataSet::close() {
    // Skips the reset and signals when the dataset is already closed and empty.
    if (m_state == Inactive && m_rows.isEmpty())
        return;
    m_changingRows = true;
    beginResetModel();
    m_rows.clear();
    m_current = -1;
    m_modified = false;
    endResetModel();
    m_changingRows = false;
    setState(Inactive);
    emit currentRowChanged(-1);
    emit currentValuesChanged();
}

const HighlightRow *HighlightDataSet::current() const {
    return m_current < 0 ? nullptr : &m_rows[m_current];
}

QVariant HighlightDataSet::value(HighlightField field) const {
    const HighlightRow *r = current();
    if (!r)
        return {};
    // The passage is loaded lazily and cached in m_rows, which is why the const is cast away.
    if (field == TEXT_FOC && !r->textLoaded)
        return const_cast<HighlightDataSet *>(this)->textFoc(m_current);
    return r->values[field];
}

QByteArray HighlightDataSet::textFoc(int row) {
    HighlightRow &r = m_rows[row];
    if (!r.textLoaded) {
        Fb::Statement st(m_db, m_tr);
        st.prepare(kTextSQL);
        st.setParam(QStringLiteral("ID_FOC"), r.values[ID_FOC]);
        st.execute();
        // Starts as a null byte array, so a row the query does not find is marked loaded with an
        // empty passage and is not asked for again.
        QVariant text(QMetaType(QMetaType::QByteArray));
        if (st.fetch())
            text = st.value(0);
        st.close();
        r.values[TEXT_FOC] = text;
        r.textLoaded = true;
    }
    return r.values[TEXT_FOC].toByteArray();
}

void HighlightDataSet::setCurrentRow(int row) {
    // Views move their current row while rows come and go; the dataset decides its row itself then.
    if (m_changingRows || row == m_current || row < 0 || row >= m_rows.size())
        return;
    // Read before checkBrowseMode, which may cancel the untouched new row, removing it, or post
    // it. An exception from post leaves the current row unchanged.
    const bool leavingNewRow = m_state == Insert;
    checkBrowseMode();
    if (leavingNewRow && row >= m_rows.size())
        return; // the row asked for was the discarded new one
    m_current = row;
    emit currentRowChanged(m_current);
    emit currentValuesChanged();
}

void HighlightDataSet::edit() {
    if (m_state != Browse || m_current < 0)
        return;
    // The copy lets cancel restore the row and lets post and remove address the key the row had
    // before editing.
    m_original = m_rows[m_current];
    m_modified = false;
    setState(Edit);
}

void HighlightDataSet::setValue(HighlightField field, const QVariant &value) {
    if (m_current < 0)
        return;
    // Enters Edit from Browse. In Insert the row stays in Insert; in any state that allows no
    // editing the value is dropped.
    edit();
    if (!isEditing())
        return;
    HighlightRow &r = m_rows[m_current];
    // A written passage counts as loaded, so value() will not replace it with the stored one.
    if (field == TEXT_FOC)
        r.textLoaded = true;
    r.values[field] = value;
    m_modified = true;
    emitRowChanged(m_current);
    emit valueChanged(field);
}

void HighlightDataSet::append() {
    if (m_state == Inactive)
        return;
    checkBrowseMode();
    // cancel returns to this row if the new row is discarded.
    m_currentBeforeInsert = m_current;
    HighlightRow r;
    // A new row has no stored passage to fetch.
    r.textLoaded = true;
    if (onNewRecord)
        onNewRecord(r);
    const int at = int(m_rows.size());
    m_changingRows = true;
    beginInsertRows({}, at, at);
    m_rows << r;
    endInsertRows();
    m_changingRows = false;
    // For a new row m_original is the row as created, so its ID_FOC is what OLD_ID_FOC receives.
    m_original = r;
    m_current = at;
    m_modified = false;
    setState(Insert);
    emit currentRowChanged(m_current);
    emit currentValuesChanged();
}

void HighlightDataSet::checkLimits(const HighlightRow &r) const {
    for (HighlightField f : {NAME_FOC, KEYWORD_FOC, DESC_FOC}) {
        const int n = characterCount(r.values[f].toString());
        // Example: keywords of 128 characters throw HighlightSaveError(KEYWORD_FOC, 128, 127).
        // This happens in post before any statement runs, so the row stays in its edit state.
        if (n > highlightFieldLimit(f))
            throw HighlightSaveError(f, n, highlightFieldLimit(f));
    }
}

void HighlightDataSet::post() {
    if (!isEditing() || m_current < 0)
        return;
    const bool inserting = m_state == Insert;
    // An edit writes every column back, the passage too: read it before it could be written as empty.
    if (!inserting)
        textFoc(m_current);
    HighlightRow &r = m_rows[m_current];
    checkLimits(r);
    // beforePost may change r; on failure this copy puts back the values as they were before that
    // hook ran.
    const HighlightRow before = r;
    bool executed = false;
    try {
        if (beforePost)
            beforePost(r);
        Fb::Statement st(m_db, m_tr);
        st.prepare(inserting ? insertSQL : updateSQL);
        for (int f = 0; f < HighlightFieldCount; ++f) {
            const QString name = highlightFieldName(HighlightField(f));
            // Only parameters that the statement declares are bound, so the insert and update
            // texts may each use a different subset of fields.
            if (st.hasParameter(name))
                st.setParam(name, r.values[f]);
        }
        if (st.hasParameter(QStringLiteral("OLD_ID_FOC")))
            st.setParam(QStringLiteral("OLD_ID_FOC"), m_original.values[ID_FOC]);
        st.execute();
        // A rollback is needed only if the statement ran; before that, nothing reached the
        // database.
        executed = true;
        m_tr.commitRetaining();
    } catch (...) {
        // Nothing of a failed save may be committed later with another one; the row keeps the user's values.
        if (executed && m_tr.isActive()) {
            try {
                // The rollback ends the transaction, so a new one is started. Errors from either
                // call are swallowed so that the original exception is the one rethrown.
                m_tr.rollback();
                m_tr.start();
            } catch (const Fb::Error &) {
            }
        }
        r = before;
        emitRowChanged(m_current);
        throw;
    }
    m_modified = false;
    setState(Browse);
    // Refreshed by the row's idFoc after beforePost ran.
    refreshCurrent(r.idFoc());
    emit currentValuesChanged();
}

void HighlightDataSet::refreshCurrent(int idFoc) {
    // The saved row as the list query would show it (the sutta's names come from the join).
    HighlightRow &r = m_rows[m_current];
    try {
        Fb::Statement st(m_db, m_tr);
        st.prepare(refreshSQL);
        st.setParam(QStringLiteral("OLD_ID_FOC"), idFoc);
        st.execute();
        if (st.fetch()) {
            HighlightRow fresh = readRow(st, columnsOf(st));
            // The passage is carried over because columnsOf skips TEXT_FOC in the refresh query.
            fresh.values[TEXT_FOC] = r.values[TEXT_FOC];
            fresh.textLoaded = r.textLoaded;
            r = fresh;
        }
        st.close();
    } catch (const Fb::Error &) {
        // The save is committed; the list shows the values as typed until it is read again.
    }
    emitRowChanged(m_current);
}

void HighlightDataSet::cancel() {
    if (!isEditing())
        return;
    if (m_state == Insert) {
        const int at = m_current;
        m_modified = false;
        m_changingRows = true;
        beginRemoveRows({}, at, at);
        m_rows.removeAt(at);
        endRemoveRows();
        m_changingRows = false;
        // Goes back to the row that was current before append, clamped into the remaining rows; an
        // empty list gives -1.
        m_current = m_rows.isEmpty() ? -1 : qBound(0, m_currentBeforeInsert, int(m_rows.size()) - 1);
        setState(Browse);
        emit currentRowChanged(m_current);
        emit currentValuesChanged();
        return;
    }
    m_rows[m_current] = m_original;
    m_modified = false;
    setState(Browse);
    emitRowChanged(m_current);
    emit currentValuesChanged();
}

bool HighlightDataSet::remove() {
    if (m_state == Insert) {
        cancel();
        return true;
    }
    if (m_current < 0)
        return false;
    if (beforeDelete && !beforeDelete())
        return false;
    // In Edit the row may hold a changed ID_FOC, so the key from before editing is used.
    const QVariant id = m_state == Edit ? m_original.values[ID_FOC] : m_rows[m_current].values[ID_FOC];
    {
        // If the delete throws, no row has been removed yet and the list keeps it.
        Fb::Statement st(m_db, m_tr);
        st.prepare(deleteSQL);
        st.setParam(QStringLiteral("OLD_ID_FOC"), id);
        st.execute();
        m_tr.commitRetaining();
    }
    const int at = m_current;
    m_modified = false;
    m_changingRows = true;
    beginRemoveRows({}, at, at);
    m_rows.removeAt(at);
    endRemoveRows();
    m_changingRows = false;
    // The next row takes the removed one's place, or the previous row when the last was removed.
    // Example: removing index 4 of 5 rows makes row 3 current.
    m_current = m_rows.isEmpty() ? -1 : qMin(at, int(m_rows.size()) - 1);
    setState(Browse);
    emit currentRowChanged(m_current);
    emit currentValuesChanged();
    return true;
}

void HighlightDataSet::checkBrowseMode() {
    if (!isEditing())
        return;
    // An unposted change is saved, and post may throw; an untouched edit is cancelled, which also
    // removes a new row.
    if (m_modified)
        post();
    else
        cancel();
}

void HighlightDataSet::setState(State s) {
    // stateChanged is emitted only when the state really changes.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged();
}

void HighlightDataSet::emitRowChanged(int row) {
    // Every column of the row is reported, not only the one whose field changed.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void HighlightDataSet::setPriorityIcons(const QIcon &special, const QIcon &high, const QIcon &low) {
    // Only slots 1, 2 and 4 are set here, so priority 3 shows an icon only if slot 3 already holds
    // one.
    m_priorityIcons[1] = special;
    m_priorityIcons[2] = high;
    m_priorityIcons[4] = low;
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, ColPriority), index(int(m_rows.size()) - 1, ColPriority));
}

void HighlightDataSet::setTitleCaption(const QString &caption) {
    m_titleCaption = caption;
    emit headerDataChanged(Qt::Horizontal, ColTitle, ColTitle);
}

int HighlightDataSet::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

int HighlightDataSet::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant HighlightDataSet::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const HighlightRow &r = m_rows[index.row()];
    switch (index.column()) {
    case ColPriority:
        if (role == Qt::DecorationRole) {
            const int p = r.values[PRIORITY_FOC].toInt();
            // A priority outside 1..4, or one whose slot is empty, shows no icon.
            return p >= 1 && p <= 4 && !m_priorityIcons[p].isNull() ? QVariant(m_priorityIcons[p]) : QVariant();
        }
        return {};
    case ColTitle:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return r.values[NAME_FOC].toString();
        return {};
    case ColSuttaLabel:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return suttaLabel ? suttaLabel(r) : r.values[NAME_SUT_VIE].toString();
        return {};
    default:
        return {};
    }
}

QVariant HighlightDataSet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Only the title column has a caption; the other sections are blank.
    return section == ColTitle ? m_titleCaption : QString();
}

} // namespace Notes
