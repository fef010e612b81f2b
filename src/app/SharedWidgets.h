#pragma once
// Widgets that several windows show alike: item views that say when they are empty, the grid delegate that draws
// vertical lines only, and a page view framed by a panel of its own colour.
#include <QListView>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

class HtmlView;
class QAbstractItemView;

// Draws text near the top of view's viewport, centred and wrapped, when the view has no rows; nothing otherwise.
void paintEmptyText(QAbstractItemView *view, const QString &text);

// An item view (a grid or a list) that shows a short text of its own while it has no rows.
template <class View> class EmptyTextView : public View {
public:
    using View::View;

    QString emptyText() const { return m_emptyText; }
    void setEmptyText(const QString &text) {
        m_emptyText = text;
        this->viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        View::paintEvent(event);
        paintEmptyText(this, m_emptyText);
    }

private:
    QString m_emptyText;
};

using EmptyTextTableView = EmptyTextView<QTableView>;
using EmptyTextListView = EmptyTextView<QListView>;

// Draws a cell as usual, then a line at its right edge: grids that show vertical lines only.
class VerticalLinesDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A page view on a panel of a light colour of its own, 2 pixels round it. The panel is a plain QFrame (so the
// interface font treats it as any panel) and is the view's parent widget: add view->parentWidget() to a layout.
HtmlView *createFramedPageView(QWidget *parent, const QString &panelName, const QString &viewName);
