#pragma once
// The collection tree's widths: name columns as wide as their names, and the pane's width kept from one start to
// the next.
#include <QList>
#include <QObject>

class QTreeView;
class QTimer;

namespace Reader {

// Gives each shown name column the width its longest name needs; room left over goes to the last of them, so the
// columns still fill the pane. Names too long for the pane make the tree scroll sideways instead of being cut.
// Refits when rows arrive, rows open or close, the view changes size or font; fit() refits at once.
class NameColumnFitter : public QObject {
    Q_OBJECT
public:
    NameColumnFitter(QTreeView *view, const QList<int> &nameColumns);
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitLater();

    QTreeView *m_view;
    QList<int> m_nameColumns;
    QTimer *m_later;
    bool m_fitting = false;
};

// The tree pane's width as stored ("TreeWidth" in the options key), or the designed 320 pixels when none is stored
// or the stored one is out of reason.
int storedTreePaneWidth();
// Stores it; a failed write only costs the width at the next start.
void storeTreePaneWidth(int width);

} // namespace Reader
