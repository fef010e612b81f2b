#include "CollectionTreeDelegate.h"

QSize CollectionTreeDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    // Measured in bold, as the row is drawn once selected, so that a column sized to its names never cuts one.
    QStyleOptionViewItem bold = option;
    bold.font.setBold(true);
    bold.fontMetrics = QFontMetrics(bold.font);
    QSize s = QStyledItemDelegate::sizeHint(bold, index);
    s.setHeight(qMax(s.height(), kRowHeight));
    return s;
}

void CollectionTreeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected)
        option->font.setBold(true);
    // Dark red cannot be read on a dark skin's background; there the marked rows are a light red.
    if (index.data(Qt::ForegroundRole).isValid() && option->palette.color(QPalette::Base).lightness() < 128)
        option->palette.setColor(QPalette::Text, QColor(0xFF, 0x8C, 0x8C));
}
