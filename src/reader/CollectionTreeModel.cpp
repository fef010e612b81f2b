#include "CollectionTreeModel.h"

#include <QColor>

namespace Reader {

CollectionTreeModel::CollectionTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

void CollectionTreeModel::setRows(const QList<TreeRow> &rows) {
    beginResetModel();
    m_rows = rows;
    const int n = int(m_rows.size());
    m_parent.fill(-1, n);
    m_positionInParent.fill(0, n);
    m_children = QVector<QVector<int>>(n);
    m_topLevel.clear();

    QHash<QString, int> byKey;
    byKey.reserve(n);
    for (int i = n - 1; i >= 0; --i)
        byKey.insert(m_rows[i].treeId, i); // a repeated key keeps its first row

    for (int i = 0; i < n; ++i) {
        const QString &key = m_rows[i].parentTreeId;
        if (key.isNull() || key == QLatin1String("-1"))
            continue;
        const int p = byKey.value(key, -1);
        if (p < 0 || p == i)
            continue;
        m_parent[i] = p;
    }
    // A loop in the parent keys would hide its rows: cut it by making its first row top-level.
    for (int i = 0; i < n; ++i) {
        int steps = 0;
        for (int p = m_parent[i]; p >= 0 && steps <= n; p = m_parent[p])
            ++steps;
        if (steps > n)
            m_parent[i] = -1;
    }
    for (int i = 0; i < n; ++i) {
        QVector<int> &siblings = m_parent[i] < 0 ? m_topLevel : m_children[m_parent[i]];
        m_positionInParent[i] = int(siblings.size());
        siblings << i;
    }
    endResetModel();
}

QModelIndex CollectionTreeModel::indexOfRow(int queryRow, int column) const {
    if (queryRow < 0 || queryRow >= m_rows.size())
        return {};
    return createIndex(m_positionInParent[queryRow], column, quintptr(queryRow));
}

int CollectionTreeModel::queryRowOf(const QModelIndex &index) const {
    if (!index.isValid() || index.model() != this)
        return -1;
    return int(index.internalId());
}

int CollectionTreeModel::findIdNic(int idNic) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].idNic == idNic)
            return i;
    return -1;
}

void CollectionTreeModel::setMarkerIcons(const QIcon &favourite, const QIcon &secondTranslation, const QIcon &both) {
    m_favourite = favourite;
    m_other = secondTranslation;
    m_both = both;
}

QString CollectionTreeModel::displayText(const TreeRow &row, int column) {
    switch (column) {
    case ColIdNic:
        return QString::number(row.idNic);
    case ColTreeId:
        return row.treeId;
    case ColParentTreeId:
        return row.parentTreeId;
    case ColNameVie:
        return row.nameVie;
    case ColNameEng:
        return row.nameEng;
    case ColNamePal:
        return row.namePal;
    case ColNumber:
        return row.numberNic == 0 ? QString() : QString::number(row.numberNic) + QLatin1Char(' ');
    case ColHasOther:
        return QString::number(row.hasOtherContent);
    default:
        return {};
    }
}

QModelIndex CollectionTreeModel::index(int row, int column, const QModelIndex &parent) const {
    if (column < 0 || column >= ColumnCount || row < 0)
        return {};
    const QVector<int> &siblings = parent.isValid() ? m_children[queryRowOf(parent)] : m_topLevel;
    if (row >= siblings.size())
        return {};
    return createIndex(row, column, quintptr(siblings[row]));
}

QModelIndex CollectionTreeModel::parent(const QModelIndex &child) const {
    const int r = queryRowOf(child);
    if (r < 0 || m_parent[r] < 0)
        return {};
    return indexOfRow(m_parent[r]);
}

int CollectionTreeModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid())
        return int(m_topLevel.size());
    if (parent.column() != 0)
        return 0;
    return int(m_children[queryRowOf(parent)].size());
}

int CollectionTreeModel::columnCount(const QModelIndex &) const {
    return ColumnCount;
}

QVariant CollectionTreeModel::data(const QModelIndex &index, int role) const {
    const int r = queryRowOf(index);
    if (r < 0)
        return {};
    const TreeRow &row = m_rows[r];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row, index.column());
    case Qt::DecorationRole:
        if (index.column() == ColFavSutta) {
            switch (row.favSutta) {
            case 1:
                return m_favourite;
            case 2:
                return m_both;
            case 3:
                return m_other;
            default:
                return {};
            }
        }
        return {};
    case Qt::ForegroundRole:
        // Suttas with a second translation stand out in dark red.
        if (!row.isNode() && row.hasOtherContent == 1)
            return QColor(0x80, 0x00, 0x00);
        return {};
    case Qt::ToolTipRole:
        if (index.column() == ColNameVie || index.column() == ColNameEng || index.column() == ColNamePal)
            return displayText(row, index.column());
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags CollectionTreeModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace Reader
