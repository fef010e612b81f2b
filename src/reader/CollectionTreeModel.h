#pragma once
// The rows of the tree query arranged as a tree: a row hangs under the row whose TREE_ID equals its
// P_TREE_ID; rows whose parent key is null, "-1" or names no row of the result are top-level.
// Siblings keep the order in which the rows arrived.
#include "ReaderData.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QVector>

namespace Reader {

class CollectionTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The tree's columns, in the order the view holds them.
    enum Column {
        ColIdNic,
        ColTreeId,
        ColParentTreeId,
        ColNameVie,
        ColNameEng,
        ColNamePal,
        ColNumber,
        ColHasOther,
        ColFavSutta,
        ColumnCount
    };

    explicit CollectionTreeModel(QObject *parent = nullptr);

    void setRows(const QList<TreeRow> &rows);
    void clear() { setRows({}); }

    // The rows in the order the query returned them.
    const QList<TreeRow> &rows() const { return m_rows; }
    int rowCountAll() const { return int(m_rows.size()); }

    // Position of a row in query order <-> its index in the tree.
    QModelIndex indexOfRow(int queryRow, int column = 0) const;
    int queryRowOf(const QModelIndex &index) const; // -1 for an invalid index
    // Query row with this ID_NIC (exact match), or -1.
    int findIdNic(int idNic) const;

    // Marker images by FAV_SUTTA: 1 favourite, 2 both, 3 second translation only.
    void setMarkerIcons(const QIcon &favourite, const QIcon &secondTranslation, const QIcon &both);

    // The text a cell shows: names as stored, the number as "N " (nothing for 0).
    static QString displayText(const TreeRow &row, int column);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TreeRow> m_rows;
    QVector<int> m_parent;           // query row of the parent, -1 at the top
    QVector<int> m_positionInParent; // index among its siblings
    QVector<QVector<int>> m_children;
    QVector<int> m_topLevel;
    QIcon m_favourite, m_other, m_both;
};

} // namespace Reader
