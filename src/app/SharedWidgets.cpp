#include "SharedWidgets.h"

#include "htmlview/HtmlView.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QPainter>
#include <QVBoxLayout>

void paintEmptyText(QAbstractItemView *view, const QString &text) {
    if (text.isEmpty() || (view->model() && view->model()->rowCount() > 0))
        return;
    QPainter painter(view->viewport());
    painter.setPen(view->palette().color(QPalette::PlaceholderText));
    painter.drawText(view->viewport()->rect().adjusted(4, 8, -4, -4),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

void VerticalLinesDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const {
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

HtmlView *createFramedPageView(QWidget *parent, const QString &panelName, const QString &viewName) {
    auto *panel = new QFrame(parent);
    panel->setObjectName(panelName);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF3, 0xF4));
    panel->setPalette(pal);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    auto *view = new HtmlView(panel);
    view->setObjectName(viewName);
    panelLayout->addWidget(view);
    return view;
}
