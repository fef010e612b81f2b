#include "CollectionTreePane.h"

#include "CollectionTreeDelegate.h"
#include "CollectionTreeModel.h"
#include "TreeLayout.h"
#include "TreeQuery.h"
#include "app/ScriptureDatabase.h"
#include "firebird/Firebird.h"
#include "scripture/Scripture.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

using Reader::CollectionTreeModel;

namespace {

// The Pali names that join each collection command's hint (the Vietnamese name) on its button, in order 1..5.
const char *const kPaliNames[5] = {"(Dìgha Nikàya)", "(Majjhima Nikàya)", "(Anguttara Nikàya)", "(Samyutta Nikàya)",
                                   "(Khuddaka Nikàya)"};

int nameColumn(int aLang) {
    switch (aLang) {
    case Reader::NamePali:
        return CollectionTreeModel::ColNamePal;
    case Reader::NameVie:
        return CollectionTreeModel::ColNameVie;
    case Reader::NameEng:
        return CollectionTreeModel::ColNameEng;
    default:
        return -1;
    }
}

} // namespace

CollectionTreePane::CollectionTreePane(const Commands &commands, ReadingSession &session, ScriptureDatabase &scripture,
                                       QWidget *parent)
    : QWidget(parent), m_session(session), m_scripture(scripture), m_versePopup(commands.versePopup) {
    setObjectName(QStringLiteral("pnlLeft"));
    vDefTreeSuttaSQL = Reader::designedTreeSql();
    for (int i = 0; i < 3; ++i)
        m_names[i] = commands.names[i];
    m_treeModel = new CollectionTreeModel(this);
    m_treeModel->setMarkerIcons(QIcon(QStringLiteral(":/icons/marker-favourite.svg")),
                                QIcon(QStringLiteral(":/icons/marker-translation.svg")),
                                QIcon(QStringLiteral(":/icons/marker-favourite-translation.svg")));
    createControls(commands);

    for (int i = 0; i < 5; ++i)
        connect(commands.collections[i], &QAction::triggered, this, [this, i] { selectCollection(i + 1); });
    for (int i = 0; i < 3; ++i)
        connect(commands.names[i], &QAction::triggered, this, [this, i] { ViewSuttaName(i); });
    connect(commands.expand, &QAction::triggered, suttaTree, &QTreeView::expandAll);
    connect(commands.collapse, &QAction::triggered, suttaTree, &QTreeView::collapseAll);
    connect(commands.showNumbers, &QAction::triggered, this, [this] {
        suttaTree->setColumnHidden(CollectionTreeModel::ColNumber, numberColumnShown());
        updateTreeColumn();
        emit currentRowChanged(); // the command's caption follows
    });
    QMenu *menu = commands.contextMenu;
    connect(suttaTree, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(suttaTree->viewport()->mapToGlobal(pos)); });
}

void CollectionTreePane::createControls(const Commands &commands) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    m_collectionGroup = new QButtonGroup(this);
    m_collectionGroup->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        QAction *a = commands.collections[i];
        const QString caption = QString::fromLatin1(Scripture::collectionCaption(i + 1));
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btn") + caption);
        b->setText(caption); // the Alt shortcut lives on the command
        b->setToolTip(a->statusTip() + QLatin1Char('\n') + QString::fromUtf8(kPaliNames[i]));
        b->setCheckable(true);
        b->setFixedSize(30, 25);
        // Skins colour tool buttons for their bars; these stand on the window's own background.
        b->setStyleSheet(QStringLiteral("QToolButton:!checked:!hover:!pressed { color: palette(window-text); }"));
        m_collectionGroup->addButton(b, i + 1);
        connect(b, &QToolButton::clicked, a, &QAction::trigger);
        row->addWidget(b);
    }
    m_collectionGroup->button(1)->setChecked(true);
    row->addSpacing(16);
    edFilterSutta = new QLineEdit(this);
    edFilterSutta->setObjectName(QStringLiteral("edFilterSutta"));
    edFilterSutta->setFixedHeight(25);
    edFilterSutta->setClearButtonEnabled(false);
    edFilterSutta->installEventFilter(this);
    row->addWidget(edFilterSutta, 1);
    layout->addLayout(row);

    suttaTree = new QTreeView(this);
    suttaTree->setObjectName(QStringLiteral("dbtSutas"));
    suttaTree->setModel(m_treeModel);
    suttaTree->setItemDelegate(new CollectionTreeDelegate(suttaTree));
    suttaTree->setHeaderHidden(true);
    suttaTree->setUniformRowHeights(true);
    suttaTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    suttaTree->setSelectionMode(QAbstractItemView::SingleSelection);
    suttaTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    suttaTree->setAllColumnsShowFocus(true);
    suttaTree->setContextMenuPolicy(Qt::CustomContextMenu);
    QHeaderView *header = suttaTree->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(16);
    for (int c = 0; c < CollectionTreeModel::ColumnCount; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Stretch);
        suttaTree->setColumnHidden(c, true);
    }
    header->setSectionResizeMode(CollectionTreeModel::ColNumber, QHeaderView::Fixed);
    header->resizeSection(CollectionTreeModel::ColNumber, 35);
    header->setSectionResizeMode(CollectionTreeModel::ColFavSutta, QHeaderView::Fixed);
    header->resizeSection(CollectionTreeModel::ColFavSutta, 22);
    m_nameColumnFitter = new Reader::NameColumnFitter(
        suttaTree, {CollectionTreeModel::ColNameVie, CollectionTreeModel::ColNameEng, CollectionTreeModel::ColNamePal});
    suttaTree->setColumnHidden(CollectionTreeModel::ColNameVie, false);
    suttaTree->setColumnHidden(CollectionTreeModel::ColFavSutta, false);
    updateTreeColumn();
    connect(suttaTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CollectionTreePane::dsTreeSutasDataChange);
    suttaTree->viewport()->installEventFilter(this); // the mouse's side buttons
    layout->addWidget(suttaTree, 1);
}

void CollectionTreePane::start(int collection) {
    // Followed from here on: by now the page follows the session too, and its load starts before the tree moves.
    connect(&m_session, &ReadingSession::changed, this, &CollectionTreePane::followSession, Qt::UniqueConnection);
    pressCollectionButton(collection);
    // The start sutta counts as the reader's choice: Back from the next one comes back to it.
    loadAndShow(collection, ReadingSession::Choice::Chosen);
}

void CollectionTreePane::LoadNikayaTree(int collection) {
    m_loadedFilterText = edFilterSutta->text();
    m_treeCollection = collection;
    const QString filter = m_loadedFilterText.trimmed();
    const QString sql = Reader::treeSql(vDefTreeSuttaSQL, filter, nameColumnShown(Reader::NamePali),
                                        nameColumnShown(Reader::NameVie), nameColumnShown(Reader::NameEng));
    QList<Reader::TreeRow> rows;
    if (qryTreeSutasBeforeOpen)
        qryTreeSutasBeforeOpen();
    const QScopedValueRollback following(m_followingSession, true);
    try {
        rows = Reader::fetchTreeRows(m_scripture.dbNikaya, m_scripture.trNikaya, sql, collection,
                                     Reader::searchTextParam(filter), qryTreeSutasCalcFields);
    } catch (const Fb::Error &e) {
        m_treeModel->clear();
        emit failed(e.message());
        return;
    }
    m_treeModel->setRows(rows);
    int target = -1;
    if (startingUp) {
        const int idNic =
            Reader::startSutta(m_scripture.vOpenSutta, m_scripture.vLastSutta, collection, Reader::randomSource());
        target = m_treeModel->findIdNic(idNic);
    }
    if (target < 0 && !rows.isEmpty())
        target = 0; // the query stays on its first row
    suttaTree->expandAll();
    // A new load shows the tree from its top, chapters above the first sutta included, wherever the last
    // collection was scrolled to.
    suttaTree->scrollToTop();
    if (target >= 0) {
        const QModelIndex idx = m_treeModel->indexOfRow(target, suttaTree->treePosition());
        suttaTree->setCurrentIndex(idx);
        suttaTree->scrollTo(idx);
    }
}

void CollectionTreePane::loadAndShow(int collection, ReadingSession::Choice choice) {
    // The page is built once, for the row the tree ends on.
    LoadNikayaTree(collection);
    const Reader::TreeRow *row = currentTreeRow();
    m_session.showRow(collection, row ? row->idNic : 0, choice);
    emit currentRowChanged();
}

void CollectionTreePane::LoadContentData() {
    loadAndShow(m_treeCollection, startingUp ? ReadingSession::Choice::Chosen : ReadingSession::Choice::Passing);
}

void CollectionTreePane::reloadMarkers() {
    LoadNikayaTree(m_treeCollection);
    followSession(ReadingSession::RowChanged);
}

void CollectionTreePane::selectCollection(int nikaya) {
    pressCollectionButton(nikaya);
    loadAndShow(nikaya, ReadingSession::Choice::Chosen);
}

void CollectionTreePane::pressCollectionButton(int nikaya) {
    if (QAbstractButton *b = m_collectionGroup->button(nikaya)) {
        b->setChecked(true);
        return;
    }
    m_collectionGroup->setExclusive(false);
    for (QAbstractButton *b : m_collectionGroup->buttons())
        b->setChecked(false);
    m_collectionGroup->setExclusive(true);
}

QToolButton *CollectionTreePane::collectionButton(int nikaya) const {
    return qobject_cast<QToolButton *>(m_collectionGroup->button(nikaya));
}

void CollectionTreePane::dsTreeSutasDataChange() {
    if (!m_followingSession) {
        const Reader::TreeRow *row = currentTreeRow();
        m_session.showRow(m_treeCollection, row ? row->idNic : 0, ReadingSession::Choice::Chosen);
    }
    emit currentRowChanged();
}

void CollectionTreePane::followSession(ReadingSession::Changes what) {
    if (!(what & (ReadingSession::CollectionChanged | ReadingSession::RowChanged)))
        return;
    const QScopedValueRollback following(m_followingSession, true);
    const int collection = m_session.collection();
    if (collection != m_treeCollection) {
        pressCollectionButton(collection);
        LoadNikayaTree(collection);
    }
    const int row = m_session.row();
    const Reader::TreeRow *current = currentTreeRow();
    if (!current || current->idNic != row) {
        if (!LocateSutta(row) && row > 0 && !edFilterSutta->text().trimmed().isEmpty()) {
            // The filter hides the row the reader went to: it gives way, so that the tree can stand on it.
            edFilterSutta->clear();
            LoadNikayaTree(collection);
            LocateSutta(row);
        }
        current = currentTreeRow();
        if (current && current->idNic != row)
            suttaTree->setCurrentIndex({});
    }
}

void CollectionTreePane::ViewSuttaName(int aLang) {
    for (int lang : {Reader::NamePali, Reader::NameVie, Reader::NameEng})
        suttaTree->setColumnHidden(nameColumn(lang), true);
    for (int lang = 0; lang < 3; ++lang)
        m_names[lang]->setChecked(lang == aLang);
    if (nameColumn(aLang) >= 0)
        suttaTree->setColumnHidden(nameColumn(aLang), false);
    updateTreeColumn();
}

bool CollectionTreePane::nameColumnShown(int aLang) const {
    const int column = nameColumn(aLang);
    return column >= 0 && !suttaTree->isColumnHidden(column);
}

void CollectionTreePane::setNameColumnShown(int aLang, bool shown) {
    const int column = nameColumn(aLang);
    if (column < 0)
        return;
    suttaTree->setColumnHidden(column, !shown);
    updateTreeColumn();
}

bool CollectionTreePane::numberColumnShown() const {
    return !suttaTree->isColumnHidden(CollectionTreeModel::ColNumber);
}

void CollectionTreePane::updateTreeColumn() {
    // The branch lines go into the first column the user sees.
    QHeaderView *header = suttaTree->header();
    int first = -1;
    for (int v = 0; v < header->count() && first < 0; ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            first = logical;
    }
    const QModelIndex current = suttaTree->currentIndex();
    suttaTree->setTreePosition(first < 0 ? 0 : first);
    if (m_nameColumnFitter)
        m_nameColumnFitter->fit();
    if (current.isValid() && suttaTree->isColumnHidden(current.column()))
        suttaTree->selectionModel()->setCurrentIndex(current.siblingAtColumn(suttaTree->treePosition()),
                                                     QItemSelectionModel::NoUpdate);
}

bool CollectionTreePane::LocateSutta(int idNic) {
    const int row = m_treeModel->findIdNic(idNic);
    if (row < 0)
        return false;
    const QModelIndex idx = m_treeModel->indexOfRow(row, suttaTree->treePosition());
    suttaTree->setCurrentIndex(idx);
    suttaTree->scrollTo(idx);
    return true;
}

const QList<Reader::TreeRow> &CollectionTreePane::treeRows() const {
    return m_treeModel->rows();
}

int CollectionTreePane::currentTreeQueryRow() const {
    return m_treeModel->queryRowOf(suttaTree->currentIndex());
}

const Reader::TreeRow *CollectionTreePane::currentTreeRow() const {
    const int r = currentTreeQueryRow();
    return r < 0 ? nullptr : &m_treeModel->rows()[r];
}

void CollectionTreePane::moveTreeRow(int delta) {
    // The filter box moves through the rows in query order, as the arrow keys of a grid would.
    const int next = currentTreeQueryRow() + delta;
    if (currentTreeQueryRow() < 0 || next < 0 || next >= m_treeModel->rowCountAll())
        return;
    const QModelIndex idx = m_treeModel->indexOfRow(next, suttaTree->treePosition());
    suttaTree->setCurrentIndex(idx);
    suttaTree->scrollTo(idx);
}

void CollectionTreePane::edFilterSuttaKeyUp(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        moveTreeRow(1);
        return;
    case Qt::Key_Up:
        moveTreeRow(-1);
        return;
    default:
        // Keys that leave the text as it is (Shift, Ctrl, Tab, Home, the arrows ...) leave the tree too.
        if (edFilterSutta->text() != m_loadedFilterText)
            LoadContentData();
    }
}

bool CollectionTreePane::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edFilterSutta) {
        if (event->type() == QEvent::KeyRelease)
            edFilterSuttaKeyUp(static_cast<QKeyEvent *>(event)->key());
        else if (event->type() == QEvent::MouseButtonDblClick && m_versePopup)
            m_versePopup->trigger();
        return false;
    }
    if (watched == suttaTree->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick)) {
        // The side buttons go Back and Forward over the tree too, and never pick the row under the mouse.
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton || button == Qt::ForwardButton) {
            if (event->type() == QEvent::MouseButtonPress)
                button == Qt::BackButton ? m_session.goBack() : m_session.goForward();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
