#pragma once
// Draws the collection tree's cells: the selected row in bold, every row 23 pixels high, each cell as wide as its
// text in bold.
#include <QStyledItemDelegate>

class CollectionTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 23;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
