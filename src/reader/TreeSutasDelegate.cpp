#include "TreeSutasDelegate.h"

QSize TreeSutasDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(qMax(s.height(), kRowHeight));
    return s;
}

void TreeSutasDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected)
        option->font.setBold(true);
    // Dark red cannot be read on a dark skin's background; there the marked rows are a light red.
    if (index.data(Qt::ForegroundRole).isValid() && option->palette.color(QPalette::Base).lightness() < 128)
        option->palette.setColor(QPalette::Text, QColor(0xFF, 0x8C, 0x8C));
}
