#pragma once
// The search window's results: the rows of a search (hits, and the sutta a citation names) as a table model, and
// the grid that shows them.
#include "app/SharedWidgets.h"
#include "scripture/SuttaSearch.h"

#include <QAbstractTableModel>
#include <QTableView>

// One row of the result grid: a hit, or the sutta a citation names (then label holds the citation).
struct SearchResultRow {
    Scripture::SearchHit hit;
    bool isReference = false;
    QString label;
};

// The result table mdSearchResult: rows in the order they were appended (ascending ID_NIC after the
// reference row).
class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColIdNik, ColIdNit, ColIdNic, ColNumberNic, ColNameVie, ColSampleText, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QList<SearchResultRow> rows);
    void clear() { setRows({}); }
    const QList<SearchResultRow> &rows() const { return m_rows; }
    // The text of the reference row, when the first row is one.
    void setReferenceLabel(const QString &label);

    // The texts the language controller translates: column captions and the short collection names (1..5).
    void setCaption(int column, const QString &text);
    void setCollectionName(int idNik, const QString &text);
    QString collectionName(int idNik) const;

private:
    QList<SearchResultRow> m_rows;
    QString m_captions[ColumnCount];
    QString m_collections[5];
};

// The grid: vertical lines only, its columns sharing the width in their designed proportions, and a text of
// its own when it has no rows.
class SearchResultGrid : public EmptyTextTableView {
    Q_OBJECT
public:
    explicit SearchResultGrid(QWidget *parent = nullptr);
    // The designed widths of the visible columns; the grid keeps their proportion as it is resized.
    void setColumnWeights(const QList<int> &weights) { m_weights = weights; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    QList<int> m_weights;
};
