#include "TreeLayout.h"

#include "app/Logging.h"
#include "app/SettingsStore.h"

#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

namespace Reader {

namespace {
constexpr int kDesignedTreeWidth = 320;
constexpr int kNarrowestTree = 120;
constexpr int kWidestTree = 2000;
const QString kTreeWidthValue = QStringLiteral("TreeWidth");
} // namespace

NameColumnFitter::NameColumnFitter(QTreeView *view, const QList<int> &nameColumns)
    : QObject(view), m_view(view), m_nameColumns(nameColumns), m_later(new QTimer(this)) {
    m_later->setSingleShot(true);
    m_later->setInterval(0);
    connect(m_later, &QTimer::timeout, this, &NameColumnFitter::fit);
    QHeaderView *header = view->header();
    for (int c : nameColumns)
        header->setSectionResizeMode(c, QHeaderView::Interactive);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    if (QAbstractItemModel *model = view->model()) {
        connect(model, &QAbstractItemModel::modelReset, this, &NameColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::layoutChanged, this, &NameColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::dataChanged, this, &NameColumnFitter::fitLater);
    }
    connect(view, &QTreeView::expanded, this, &NameColumnFitter::fitLater);
    connect(view, &QTreeView::collapsed, this, &NameColumnFitter::fitLater);
    view->viewport()->installEventFilter(this);
    view->installEventFilter(this);
}

void NameColumnFitter::fitLater() {
    m_later->start();
}

void NameColumnFitter::fit() {
    if (m_fitting)
        return;
    m_fitting = true;
    QHeaderView *header = m_view->header();
    QList<int> shown;
    int others = 0; // the fixed columns beside the names
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c))
            continue;
        if (m_nameColumns.contains(c))
            shown << c;
        else
            others += header->sectionSize(c);
    }
    if (!shown.isEmpty()) {
        // The tree's own measure counts each row's indentation in the column that holds the branches.
        const QAbstractItemView *view = m_view;
        QList<int> widths;
        int total = 0;
        for (int c : shown) {
            widths << qMax(view->sizeHintForColumn(c), header->minimumSectionSize());
            total += widths.last();
        }
        const int room = m_view->viewport()->width() - others;
        if (total < room)
            widths.last() += room - total;
        for (int i = 0; i < shown.size(); ++i)
            header->resizeSection(shown[i], widths[i]);
    }
    m_fitting = false;
}

bool NameColumnFitter::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == m_view->viewport() && event->type() == QEvent::Resize) ||
        (watched == m_view && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)))
        fitLater();
    return QObject::eventFilter(watched, event);
}

int storedTreePaneWidth() {
    try {
        const QVariant stored =
            SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), kTreeWidthValue);
        bool ok = false;
        const int width = stored.toInt(&ok);
        if (ok && width >= kNarrowestTree && width <= kWidestTree)
            return width;
    } catch (const Reg::Error &) {
        // none stored yet
    }
    return kDesignedTreeWidth;
}

void storeTreePaneWidth(int width) {
    try {
        SettingsStore::SetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), kTreeWidthValue,
                                       Reg::ValueType::DWord, width);
    } catch (const Reg::Error &e) {
        qCWarning(lcUi) << "The tree's width could not be stored:" << e.message();
    }
}

} // namespace Reader
