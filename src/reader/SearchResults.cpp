/*
 * Presents search results as a six-column table model over a list of SearchResultRow, and provides
 * a grid that spreads its width over the visible columns by weight. setRows replaces all rows at
 * once with a model reset. Translated captions and collection names arrive later through setters
 * that signal only the changed header section or cells, so views repaint without a reset. The grid
 * refits its columns after every resize.
 */
#include "SearchResults.h"

#include "scripture/Scripture.h"

#include <QPainter>

namespace {

const QColor kCollectionColor(0x80, 0x80, 0x80);

} // namespace

// ---------------------------------------------------------------------------------------------
// The result table

int SearchResultModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: only the invisible root has rows, and no cell has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchResultModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SearchResultModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchResultRow &r = m_rows[index.row()];
    const Scripture::SearchHit &h = r.hit;
    switch (role) {
    case Qt::DisplayRole:
    // The tooltip returns the same text as the display, so a cell cut short by ElideRight can
    // still be read in full.
    case Qt::ToolTipRole: // the cell's whole text, also where the column cuts it
        switch (index.column()) {
        case ColIdNik:
            return collectionName(h.idNik);
        case ColIdNit:
            return h.idNit;
        case ColIdNic:
            return h.idNic;
        case ColNumberNic:
            return h.numberNic;
        case ColNameVie:
            return h.nameVie;
        case ColSampleText:
            // A reference row has no sample text; its citation label takes that cell instead.
            return r.isReference ? r.label : h.sampleText;
        default:
            return {};
        }
    case Qt::ForegroundRole:
        if (index.column() == ColIdNik)
            return kCollectionColor;
        return {};
    case Qt::FontRole:
        // Every cell of the reference row is bold, which sets it apart from the hits below it.
        if (r.isReference) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant SearchResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return m_captions[section];
}

void SearchResultModel::setRows(QList<SearchResultRow> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void SearchResultModel::setReferenceLabel(const QString &label) {
    // Only a first row flagged as a reference takes the label, so after a search whose phrase was
    // not a citation nothing changes.
    if (m_rows.isEmpty() || !m_rows.first().isReference)
        return;
    m_rows.first().label = label;
    emit dataChanged(index(0, ColSampleText), index(0, ColSampleText));
}

void SearchResultModel::setCaption(int column, const QString &text) {
    if (column < 0 || column >= ColumnCount)
        return;
    m_captions[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SearchResultModel::setCollectionName(int idNik, const QString &text) {
    if (!Scripture::isCollection(idNik))
        return;
    // Collection codes 1..5 are stored in slots 0..4.
    m_collections[idNik - 1] = text;
    // Only the collection column changes, so only that column of every row is signalled.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, ColIdNik), index(rowCount() - 1, ColIdNik));
}

QString SearchResultModel::collectionName(int idNik) const {
    // A code outside the five collections is shown as its number.
    return Scripture::isCollection(idNik) ? m_collections[idNik - 1] : QString::number(idNik);
}

// ---------------------------------------------------------------------------------------------
// The grid

SearchResultGrid::SearchResultGrid(QWidget *parent) : EmptyTextTableView(parent) {
    setShowGrid(false);
    setItemDelegate(new VerticalLinesDelegate(this));
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
}

void SearchResultGrid::resizeEvent(QResizeEvent *event) {
    EmptyTextTableView::resizeEvent(event);
    fitColumns();
}

void SearchResultGrid::fitColumns() {
    if (!model())
        return;
    QList<int> visible;
    for (int c = 0; c < model()->columnCount(); ++c)
        if (!isColumnHidden(c))
            visible << c;
    // Weights pair with visible columns by position. When the counts differ, or nothing is
    // visible, the widths are left as they are.
    if (visible.size() != m_weights.size() || visible.isEmpty())
        return;
    int total = 0;
    for (const int w : m_weights)
        total += w;
    const int width = viewport()->width();
    int used = 0;
    for (int i = 0; i < visible.size(); ++i) {
        // The last column takes what is left, so integer rounding never leaves a gap. For example,
        // width 400 with weights 75, 150, 300 (total 525) gives 57 and 114, and the last column
        // gets 400 - 171 = 229.
        const int w = i + 1 == visible.size() ? width - used : width * m_weights[i] / total;
        // No column is made narrower than 20 pixels.
        setColumnWidth(visible[i], std::max(20, w));
        used += w;
    }
}
