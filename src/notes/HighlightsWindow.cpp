/*
 * The highlights browser window: a toolbar, a filterable list of saved highlights on the left, and
 * the current highlight's editors and passage on the right, all driven by the shared highlights
 * dataset. The dataset leads: its current-row signal resyncs the grid, reloads the passage and
 * refreshes the commands. Grid clicks, navigator buttons and arrow keys in the search box all go
 * through moveTo, and the dataset may refuse a move when the pending row cannot be saved. The list
 * query first runs on the first show; after that, the collection filter, the search box and the
 * refresh button rerun it through LoadFocusHighLight. Closing the window closes the dataset and
 * drops unsaved changes.
 */
#include "HighlightsWindow.h"

#include "HighlightBinding.h"
#include "HighlightPage.h"
#include "NotesDatabase.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/InterfaceFont.h"
#include "app/Logging.h"
#include "app/ReadingSession.h"
#include "app/SharedWidgets.h"
#include "app/WidgetHelpers.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using Notes::HighlightDataSet;
using WidgetHelpers::themeIcon;

namespace {

// Index 0 means every collection; indexes 1 to 6 go to the list query as the collection number.
// The language controller registers these captions under keys 10 to 16.
const char *const kCollections[7] = {"Tất cả",       "Trường Bộ", "Trung Bộ", "Tăng Chi Bộ",
                                     "Tương Ưng Bộ", "Tiểu Bộ",   "Luật Tạng"};
// Captions for priorities 1 to 4 in that order; the priority combo shows priority i + 1 in row i.
const char *const kPriorities[4] = {"Đặc biệt", "Cao", "Bình thường", "Thấp"};
const char kEmptyText[] = "Không có ghi chép nào!";

// Priorities 1, 2 and 4 get a flag icon. Priority 3 and any other value get an empty icon, so
// normal rows show no flag.
QIcon priorityIcon(int priority) {
    switch (priority) {
    case 1:
        return themeIcon("flag-red", "emblem-important");
    case 2:
        return themeIcon("flag-yellow", "flag");
    case 4:
        return themeIcon("flag-blue", "go-down");
    default:
        return {};
    }
}

} // namespace

// Builds the toolbar and both panels first, then binds the editors to the dataset, because the
// binding needs the widgets that createRightPanel makes. The window deletes itself when closed.
HighlightsWindow::HighlightsWindow(NotesDatabase &clients, ReadingSession &session, QWidget *owner)
    : QWidget(owner, WidgetHelpers::toolWindowFlags()), m_clients(clients), m_session(session) {
    setObjectName(QStringLiteral("frmFocusHighlight"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Những đoạn kinh quan trọng ..."));
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    resize(944, 602);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createBar();
    layout->addWidget(highlightBar);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splFocus"));
    splitter->setHandleWidth(1);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(createLeftPanel());
    splitter->addWidget(createRightPanel());
    // Only the right panel takes extra width when the window grows; the list keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({281, 663});
    layout->addWidget(splitter, 1);

    HighlightDataSet *ds = m_clients.highlights;
    // The grid's priority column uses the same three icons as the priority combo.
    ds->setPriorityIcons(priorityIcon(1), priorityIcon(2), priorityIcon(4));
    m_binding = new HighlightBinding(ds, this);
    m_binding->bindLineEdit(edTitleFocus, Notes::NAME_FOC);
    m_binding->bindPriority(edPriority);
    m_binding->bindLineEdit(edKeyWord, Notes::KEYWORD_FOC);
    m_binding->bindMemo(mmDesc, Notes::DESC_FOC);
    // The label is computed from each row by the database object rather than read from one field.
    m_binding->bindLabel(edSuttaName,
                         [this](const Notes::HighlightRow &r) { return m_clients.qryFocusNAME_SUT_VIEGetText(r); });
    // The order matters: the grid moves to the new row first, then the passage is loaded, then the
    // commands are updated, since they read both.
    connect(ds, &HighlightDataSet::currentRowChanged, this, [this] {
        syncGrid();
        ViewHighLight();
        updateActions();
    });
    connect(ds, &HighlightDataSet::stateChanged, this, &HighlightsWindow::updateActions);
    // A capture made while the window is open hands its passage to the pending row after appending it.
    connect(ds, &HighlightDataSet::valueChanged, this, [this](Notes::HighlightField field) {
        // Only a change to the passage field reloads the view; edits to the title, keywords or
        // note leave it alone.
        if (field == Notes::TEXT_FOC)
            passageView->loadHtml(m_clients.highlights->value(Notes::TEXT_FOC).toByteArray());
    });
    connect(ds, &HighlightDataSet::modelReset, this, &HighlightsWindow::updateActions);
    connect(highlightGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { gridCurrentChanged(current.row()); });
    // Built after every widget exists, because the controller keeps the actions, combo items and
    // navigator buttons it retranslates.
    createLanguageController();
    // Captions and labels made at run time follow a change of the interface language at once (queued: the
    // language flag is set after the change is announced).
    connect(
        LanguageManager::instance(), &LanguageManager::languageChanged, this,
        [this] {
            setCaptions();
            m_binding->refresh();
            highlightGrid->viewport()->update();
        },
        Qt::QueuedConnection);

    // FormCreate: no list query until the first show; the filter starts on every collection.
    vIsInitFocus = true;
    // Set before the connect, so this call fires no handler. Later changes before the first show
    // are ignored through vIsInitFocus.
    cbSuttaType->setCurrentIndex(0);
    connect(cbSuttaType, &QComboBox::currentIndexChanged, this, [this] {
        if (!vIsInitFocus)
            LoadFocusHighLight();
    });
    m_binding->refresh();
    updateActions();
    WidgetHelpers::closeOnEscape(this);
}

// The dataset belongs to the shared database object, so it is closed here as well as in
// closeEvent; the isOpen check keeps it from being closed twice.
HighlightsWindow::~HighlightsWindow() {
    if (m_clients.highlights && m_clients.highlights->isOpen())
        m_clients.highlights->close();
}

void HighlightsWindow::createBar() {
    highlightBar = new QToolBar(this);
    highlightBar->setObjectName(QStringLiteral("bmFocus"));
    highlightBar->setMovable(false);
    highlightBar->setFloatable(false);
    highlightBar->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    highlightBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    highlightBar->setIconSize(QSize(16, 16));

    // Each action is added to the window as well as to the toolbar, so its shortcut works wherever
    // the focus is inside the window.
    auto action = [this](const char *name, const char *caption, const char *icon, const char *fallback = nullptr) {
        auto *a = new QAction(themeIcon(icon, fallback), QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        return a;
    };
    bIsViewSutta = action("bIsViewSutta", "Tìm đến bài kinh", "go-jump", "quickopen");
    // While this is down, every row change also opens that row's sutta through ViewHighLight.
    bIsViewSutta->setCheckable(true);
    bIsViewSutta->setToolTip(bIsViewSutta->text());
    acCopy = action("acCopy", "Sao chép", "edit-copy");
    acSelectAll = action("acSelectAll", "Chọn tất cả", "edit-select-all");
    DataSetPost1 = action("DataSetPost1", "&Lưu", "document-save");
    DataSetCancel1 = action("DataSetCancel1", "&Không lưu", "edit-undo", "dialog-cancel");
    DataSetDelete1 = action("DataSetDelete1", "&Xóa", "edit-delete");
    acExport = action("acExport", "Xuất ra tập tin...", "document-export", "document-save-as");
    // The copy shortcut is limited to this window and its children, so Ctrl+C in other windows is
    // not taken.
    acCopy->setShortcut(QKeySequence::Copy);
    acCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);

    highlightBar->addAction(bIsViewSutta);
    highlightBar->addSeparator();
    highlightBar->addActions({acCopy, acSelectAll});
    highlightBar->addSeparator();
    highlightBar->addActions({DataSetPost1, DataSetCancel1});
    highlightBar->addSeparator();
    highlightBar->addAction(DataSetDelete1);
    highlightBar->addSeparator();
    highlightBar->addAction(acExport);

    // Pressing the button opens the current row's sutta at once; releasing it only stops later
    // jumps.
    connect(bIsViewSutta, &QAction::toggled, this, [this](bool down) {
        vIsViewSutta = down;
        if (down)
            ViewHighLight();
    });
    connect(acCopy, &QAction::triggered, this, [this] { passageView->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { passageView->selectAll(); });
    connect(DataSetPost1, &QAction::triggered, this, &HighlightsWindow::post);
    connect(DataSetCancel1, &QAction::triggered, this, [this] { m_clients.highlights->cancel(); });
    connect(DataSetDelete1, &QAction::triggered, this, &HighlightsWindow::remove);
    connect(acExport, &QAction::triggered, this, &HighlightsWindow::exportExecute);
}

QWidget *HighlightsWindow::createLeftPanel() {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFocusList"));
    panel->setMinimumWidth(200);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 2, 4);
    layout->setSpacing(4);

    auto *filters = new QHBoxLayout;
    cbSuttaType = new QComboBox(panel);
    cbSuttaType->setObjectName(QStringLiteral("cbSuttaType"));
    cbSuttaType->setFixedWidth(115);
    for (const char *c : kCollections)
        cbSuttaType->addItem(QString::fromUtf8(c));
    edSearch = new QLineEdit(panel);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    // Keeps the typed text within the list query's limit, so its pattern always fits the
    // parameter.
    edSearch->setMaxLength(Notes::kSearchTextMax);
    edSearch->addAction(themeIcon("edit-find", "system-search"), QLineEdit::LeadingPosition);
    // Key releases in the search box are handled in eventFilter, for searching as the user types
    // and for moving with Up and Down.
    edSearch->installEventFilter(this);
    filters->addWidget(cbSuttaType);
    filters->addWidget(edSearch, 1);
    layout->addLayout(filters);

    auto *grid = new EmptyTextTableView(panel);
    grid->setEmptyText(QString::fromUtf8(kEmptyText));
    highlightGrid = grid;
    highlightGrid->setObjectName(QStringLiteral("gFocus"));
    // The dataset is itself the grid's model, so its rows and columns come straight from it.
    highlightGrid->setModel(m_clients.highlights);
    highlightGrid->setItemDelegate(new VerticalLinesDelegate(highlightGrid));
    // Rows are edited only through the bound editors on the right, never in the grid.
    highlightGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    highlightGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    highlightGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    highlightGrid->setShowGrid(false);
    highlightGrid->setWordWrap(true);
    highlightGrid->verticalHeader()->hide();
    highlightGrid->verticalHeader()->setDefaultSectionSize(22);
    QHeaderView *header = highlightGrid->horizontalHeader();
    header->setSectionResizeMode(HighlightDataSet::ColPriority, QHeaderView::Fixed);
    header->resizeSection(HighlightDataSet::ColPriority, 24);
    header->setSectionResizeMode(HighlightDataSet::ColTitle, QHeaderView::Stretch);
    highlightGrid->setColumnHidden(HighlightDataSet::ColSuttaLabel, true);
    highlightGrid->setIconSize(QSize(16, 16));
    layout->addWidget(highlightGrid, 1);

    // The navigator: first, previous, next, last, and the list read again.
    auto *nav = new QHBoxLayout;
    nav->setSpacing(1);
    const struct {
        const char *name, *icon, *hint;
    } buttons[5] = {{"btnFirst", "go-first", "Đầu tiên"},
                    {"btnPrior", "go-previous", "Trước"},
                    {"btnNext", "go-next", "Tiếp theo"},
                    {"btnLast", "go-last", "Cuối cùng"},
                    {"btnRefresh", "view-refresh", "Đọc lại danh sách"}};
    // Buttons are stored in the table's order, so m_navigator[0] to [4] are first, prior, next,
    // last and refresh. The connects below and updateActions depend on these indexes.
    for (const auto &b : buttons) {
        auto *t = new QToolButton(panel);
        t->setObjectName(QString::fromLatin1(b.name));
        t->setIcon(themeIcon(b.icon));
        t->setToolTip(QString::fromUtf8(b.hint));
        t->setAutoRaise(true);
        nav->addWidget(t);
        m_navigator << t;
    }
    nav->addStretch(1);
    layout->addLayout(nav);
    connect(m_navigator[0], &QToolButton::clicked, this, [this] { moveTo(0); });
    // moveTo ignores targets out of range, so Prior on row 0 or Next on the last row does nothing.
    // With an empty list, recordCount() - 1 is -1 and is ignored too.
    connect(m_navigator[1], &QToolButton::clicked, this, [this] { moveTo(m_clients.highlights->currentRow() - 1); });
    connect(m_navigator[2], &QToolButton::clicked, this, [this] { moveTo(m_clients.highlights->currentRow() + 1); });
    connect(m_navigator[3], &QToolButton::clicked, this, [this] { moveTo(m_clients.highlights->recordCount() - 1); });
    connect(m_navigator[4], &QToolButton::clicked, this, &HighlightsWindow::LoadFocusHighLight);
    return panel;
}

QWidget *HighlightsWindow::createRightPanel() {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlFocusItem"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *titleRow = new QHBoxLayout;
    lcFocusItemTitle = new QLabel(panel);
    lcFocusItemTitle->setObjectName(QStringLiteral("lcFocusItemTitle"));
    edTitleFocus = new QLineEdit(panel);
    edTitleFocus->setObjectName(QStringLiteral("edTitleFocus"));
    lcFocusItemTitle->setBuddy(edTitleFocus);
    lcFocusItemPriority = new QLabel(panel);
    lcFocusItemPriority->setObjectName(QStringLiteral("lcFocusItemPriority"));
    edPriority = new QComboBox(panel);
    edPriority->setObjectName(QStringLiteral("edPriority"));
    edPriority->setFixedWidth(120);
    // Row i holds priority i + 1; for example, row 0 is priority 1 with the red flag.
    for (int i = 0; i < 4; ++i)
        edPriority->addItem(priorityIcon(i + 1), QString::fromUtf8(kPriorities[i]));
    lcFocusItemPriority->setBuddy(edPriority);
    titleRow->addWidget(lcFocusItemTitle);
    titleRow->addWidget(edTitleFocus, 1);
    titleRow->addSpacing(8);
    titleRow->addWidget(lcFocusItemPriority);
    titleRow->addWidget(edPriority);
    layout->addLayout(titleRow);

    // The view sits inside its own frame widget, and the layout receives that frame.
    passageView = createFramedPageView(panel, QStringLiteral("pnlFocusText"), QStringLiteral("ebFocusText"));
    layout->addWidget(passageView->parentWidget(), 1);
    // The passage view has no menu and never reloads.
    connect(passageView, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });
    // Copy is enabled only while part of the passage is selected.
    connect(passageView, &HtmlView::selectionChanged, this, &HighlightsWindow::updateActions);

    edSuttaName = new QLabel(panel);
    edSuttaName->setObjectName(QStringLiteral("edSuttaName"));
    edSuttaName->setTextFormat(Qt::PlainText); // the sutta's names, from the databases
    edSuttaName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edSuttaName->setFixedHeight(21);
    layout->addWidget(edSuttaName);

    lcFocusItemKeyword = new QLabel(panel);
    lcFocusItemKeyword->setObjectName(QStringLiteral("lcFocusItemKeyword"));
    edKeyWord = new QLineEdit(panel);
    edKeyWord->setObjectName(QStringLiteral("edKeyWord"));
    lcFocusItemKeyword->setBuddy(edKeyWord);
    layout->addWidget(lcFocusItemKeyword);
    layout->addWidget(edKeyWord);

    lcFocusItemDescription = new QLabel(panel);
    lcFocusItemDescription->setObjectName(QStringLiteral("lcFocusItemDescription"));
    mmDesc = new QPlainTextEdit(panel);
    mmDesc->setObjectName(QStringLiteral("mmDesc"));
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmDesc->setTabChangesFocus(true);
    lcFocusItemDescription->setBuddy(mmDesc);
    layout->addWidget(lcFocusItemDescription);
    layout->addWidget(mmDesc);
    // All four captions are plain text, so translated words are never read as markup.
    for (QLabel *caption : {lcFocusItemTitle, lcFocusItemPriority, lcFocusItemKeyword, lcFocusItemDescription})
        caption->setTextFormat(Qt::PlainText);
    return panel;
}

void HighlightsWindow::createLanguageController() {
    m_languageTexts = new LanguageController(this);
    // Keys 1 to 9 retranslate properties. 10 to 16 are the collection items, 17 to 20 the priority
    // items, 21 the grid's title caption, 22 the empty-list text, and 23 onward the navigator
    // tooltips.
    m_languageTexts->add(1, this, "windowTitle");
    m_languageTexts->add(2, bIsViewSutta, "text");
    m_languageTexts->add(3, bIsViewSutta, "toolTip");
    m_languageTexts->add(4, acCopy, "text");
    m_languageTexts->add(5, acSelectAll, "text");
    m_languageTexts->add(6, DataSetPost1, "text");
    m_languageTexts->add(7, DataSetCancel1, "text");
    m_languageTexts->add(8, DataSetDelete1, "text");
    m_languageTexts->add(9, acExport, "text");
    for (int i = 0; i < 7; ++i)
        m_languageTexts->add(
            10 + quint32(i), [this, i](const QString &t) { cbSuttaType->setItemText(i, t); },
            QString::fromUtf8(kCollections[i]), QStringLiteral("cbSuttaType.item%1").arg(i));
    for (int i = 0; i < 4; ++i)
        m_languageTexts->add(
            17 + quint32(i), [this, i](const QString &t) { edPriority->setItemText(i, t); },
            QString::fromUtf8(kPriorities[i]), QStringLiteral("edPriority.item%1").arg(i + 1));
    m_languageTexts->add(
        21, [this](const QString &t) { m_clients.highlights->setTitleCaption(t); }, QStringLiteral("Tiêu đề"),
        "gtvFocusNAME_FOC.caption");
    m_languageTexts->add(
        22, [this](const QString &t) { static_cast<EmptyTextTableView *>(highlightGrid)->setEmptyText(t); },
        QString::fromUtf8(kEmptyText), "gtvFocus.emptyText");
    // Five navigator buttons, so these take keys 23 to 27.
    for (int i = 0; i < m_navigator.size(); ++i)
        m_languageTexts->add(23 + quint32(i), m_navigator[i], "toolTip");
}

// ---------------------------------------------------------------------------------------------
// Showing

void HighlightsWindow::showEvent(QShowEvent *event) {
    // The flag makes FormShow run only on the first show. A later show after hiding keeps the list
    // as it was.
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void HighlightsWindow::FormShow() {
    if (QScreen *screen = this->screen()) {
        // On a screen smaller than the designed size the window shrinks to fit rather than hang over both edges.
        const QRect available = screen->availableGeometry();
        // The frame extra is the title bar and borders. Example: if the available area is 800×600
        // and the extra is 8×31, the 944×602 client is cut to 792×569, or to the minimum size hint
        // if that is larger.
        const QSize frameExtra = frameGeometry().size() - size();
        resize(size().boundedTo(available.size() - frameExtra).expandedTo(minimumSizeHint()));
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        // After centring, the frame's top-left corner is pushed back inside the available area, so
        // the title bar stays reachable when the window is bigger than the screen.
        move(qMax(frame.left(), available.left()), qMax(frame.top(), available.top()));
    }
    ApplyInterfaceFontToChildren(this);
    // The first run of the list query for this window.
    LoadFocusHighLight();
    // With an empty list, no current-row signal clears the view, so it is blanked here.
    if (!m_clients.highlights->current())
        passageView->loadHtml(QByteArray());
    setCaptions();
    // Cleared only after the first load, so that load never jumps to a sutta, and filter changes
    // from now on rerun the query.
    vIsInitFocus = false;
    updateActions();
}

// Runs on the first show and after every change of language; trText picks the text for the current
// interface language.
void HighlightsWindow::setCaptions() {
    lcFocusItemTitle->setText(trText(QStringLiteral("Tiêu đề"), QStringLiteral("Title")));
    lcFocusItemPriority->setText(trText(QStringLiteral("Mức"), QStringLiteral("Priority")));
    lcFocusItemKeyword->setText(trText(QStringLiteral("Từ khóa"), QStringLiteral("Keywords")));
    lcFocusItemDescription->setText(trText(QStringLiteral("Ghi chú"), QStringLiteral("Description")));
}

// Rebuilds the list query from the collection filter and the search text, then reopens the dataset
// with it.
void HighlightsWindow::LoadFocusHighLight() {
    HighlightDataSet &ds = *m_clients.highlights;
    // What the user typed into the row is kept, not dropped with the old list.
    try {
        ds.checkBrowseMode();
    } catch (const Notes::HighlightSaveError &e) {
        // If the pending row cannot be saved, the old list stays and the error is shown, so
        // nothing typed is lost.
        Dialogs::plainMessage(Notes::postErrorText(e));
        return;
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(Notes::saveErrorText(e.message()));
        return;
    }
    const Notes::HighlightListQuery q =
        Notes::highlightListQuery(m_clients.vDefFocusSQL, cbSuttaType->currentIndex(), edSearch->text());
    // The text is kept as typed, not trimmed, so edSearchKeyUp reloads only when the box's text
    // really changes.
    m_lastSearch = edSearch->text();
    // The dataset is closed before its SQL and parameters are replaced; parameters are bound by
    // name from the query's map.
    ds.close();
    ds.setSelectSQL(q.sql);
    for (auto it = q.params.cbegin(); it != q.params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    try {
        ds.open();
    } catch (const Fb::Error &e) {
        // A failed open is reported, and the commands are still updated to match the dataset's new
        // state.
        Dialogs::plainMessage(e.message());
    }
    updateActions();
}

// Loads the current row's passage into the view. If the jump button is down, it also opens the
// row's sutta and marks the passage there.
void HighlightsWindow::ViewHighLight() {
    HighlightDataSet &ds = *m_clients.highlights;
    const Notes::HighlightRow *row = ds.current();
    if (!row) {
        passageView->loadHtml(QByteArray());
        return;
    }
    QByteArray bytes;
    try {
        // A read failure is only logged. The view is then loaded with empty bytes, so it shows
        // nothing rather than the previous passage.
        bytes = ds.textFoc(ds.currentRow());
    } catch (const Fb::Error &e) {
        qCWarning(lcUi) << "A passage could not be read:" << e.message();
    }
    passageView->loadHtml(bytes);
    // A new highlight still being captured has no sutta to go to yet.
    if (vIsInitFocus || !vIsViewSutta || ds.state() == HighlightDataSet::Insert)
        return;
    // The sutta is found by the row's NIK_SUT and NIC_SUT values. The passage is passed as plain
    // text, so the marks can match the page's visible text.
    showSutta(row->values[Notes::NIK_SUT].toInt(), row->values[Notes::NIC_SUT].toInt(),
              Notes::highlightPlainText(bytes));
}

void HighlightsWindow::showSutta(int idNik, int idNic, const QString &text) {
    // If the session cannot show the sutta, no marks are added.
    if (!m_session.showSutta(idNik, idNic))
        return;
    // Paragraph by paragraph: pages may run their paragraphs together with no blank between them, where a
    // passage of several would not be found as one piece. The page marks them once it is there.
    QStringList parts;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString part = line.trimmed();
        // Lines shorter than three characters and repeated lines are skipped. Example: "Ab\nSome
        // line\nSome line" gives the single part "Some line".
        if (part.size() >= 3 && !parts.contains(part))
            parts << part;
    }
    for (const QString &part : parts)
        m_session.addMark(part, QStringLiteral("Yellow"));
}

// ---------------------------------------------------------------------------------------------
// Moving through the list

void HighlightsWindow::moveTo(int row) {
    HighlightDataSet &ds = *m_clients.highlights;
    // Ignoring the current row stops repeated clicks on it from trying to save the pending row
    // again.
    if (row < 0 || row >= ds.recordCount() || row == ds.currentRow())
        return;
    try {
        // If the pending row cannot be saved, the dataset stays where it is; syncGrid then puts
        // the grid's selection back on that row.
        ds.setCurrentRow(row);
    } catch (const Notes::HighlightSaveError &e) {
        Dialogs::plainMessage(Notes::postErrorText(e));
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(Notes::saveErrorText(e.message()));
    }
    syncGrid();
}

void HighlightsWindow::gridCurrentChanged(int row) {
    // m_syncing keeps the selection change made by syncGrid from coming back into moveTo. A
    // negative row comes from a cleared current index.
    if (m_syncing || row < 0)
        return;
    moveTo(row);
}

void HighlightsWindow::syncGrid() {
    // The grid follows the dataset; a row the dataset refused to leave stays chosen.
    const int row = m_clients.highlights->currentRow();
    m_syncing = true;
    if (row < 0) {
        highlightGrid->clearSelection();
    } else if (highlightGrid->currentIndex().row() != row) {
        // The current index is set on the title column, which is the visible, stretching one.
        const QModelIndex idx = m_clients.highlights->index(row, HighlightDataSet::ColTitle);
        highlightGrid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
        highlightGrid->scrollTo(idx);
    }
    m_syncing = false;
}

// Return and Enter do nothing. Down and Up move one row while the focus stays in the box. Any
// other key reruns the query only if the text differs from the last search.
void HighlightsWindow::edSearchKeyUp(int key) {
    HighlightDataSet &ds = *m_clients.highlights;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        if (ds.currentRow() < ds.recordCount() - 1)
            moveTo(ds.currentRow() + 1);
        return;
    case Qt::Key_Up:
        if (ds.currentRow() > 0)
            moveTo(ds.currentRow() - 1);
        return;
    default:
        // Keys that leave the text as it was (Shift, the arrows across it) keep the list and its row.
        if (edSearch->text() != m_lastSearch)
            LoadFocusHighLight();
    }
}

bool HighlightsWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == edSearch && event->type() == QEvent::KeyRelease)
        edSearchKeyUp(static_cast<QKeyEvent *>(event)->key());
    // The key event still goes on to the search box; the filter only watches it.
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// Commands

void HighlightsWindow::updateActions() {
    // Post and Cancel are enabled only while a row is being edited. Delete needs a current row,
    // and Export needs at least one row.
    const HighlightDataSet &ds = *m_clients.highlights;
    const bool editing = ds.isEditing();
    DataSetPost1->setEnabled(editing);
    DataSetCancel1->setEnabled(editing);
    DataSetDelete1->setEnabled(ds.isOpen() && ds.current() != nullptr);
    acCopy->setEnabled(passageView->hasSelection());
    acExport->setEnabled(ds.isOpen() && ds.recordCount() > 0);
    const int row = ds.currentRow();
    const int last = ds.recordCount() - 1;
    // First and Prior are on past row 0; Next and Last are on before the last row; with no current
    // row (-1), all four are off. Example: with three rows and row 2 current, First and Prior are
    // on and Next and Last are off.
    m_navigator[0]->setEnabled(row > 0);
    m_navigator[1]->setEnabled(row > 0);
    m_navigator[2]->setEnabled(row >= 0 && row < last);
    m_navigator[3]->setEnabled(row >= 0 && row < last);
}

// Errors from saving the pending row are shown to the user and not passed on.
void HighlightsWindow::post() {
    try {
        m_clients.highlights->post();
    } catch (const Notes::HighlightSaveError &e) {
        Dialogs::plainMessage(Notes::postErrorText(e));
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(Notes::saveErrorText(e.message()));
    }
}

void HighlightsWindow::remove() {
    try {
        m_clients.highlights->remove();
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(e.message());
    }
}

void HighlightsWindow::exportExecute() {
    QString filter;
    const QString markdown = QStringLiteral("Markdown (*.md)");
    const QString html = QStringLiteral("HTML (*.html *.htm)");
    const QString path = QFileDialog::getSaveFileName(
        this, trText(QStringLiteral("Xuất các đoạn kinh đã đánh dấu"), QStringLiteral("Export the highlights")),
        QDir::home().filePath(QStringLiteral("highlights.md")), markdown + QStringLiteral(";;") + html, &filter);
    if (path.isEmpty())
        return;
    // The chosen filter picks HTML, and so does a name ending in .html or .htm typed under the
    // Markdown filter; anything else is written as Markdown.
    const bool asHtml = filter == html || path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                        path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    exportTo(path, asHtml ? Notes::ExportFormat::Html : Notes::ExportFormat::Markdown);
}

// Reads every row of the list as it stands, with its filter, before writing anything, so a read
// failure leaves no file behind. Returns false after showing any error.
bool HighlightsWindow::exportTo(const QString &path, Notes::ExportFormat format) {
    HighlightDataSet &ds = *m_clients.highlights;
    QList<Notes::ExportItem> items;
    try {
        for (int i = 0; i < ds.recordCount(); ++i) {
            const Notes::HighlightRow &r = ds.row(i);
            Notes::ExportItem item;
            item.suttaLabel = m_clients.qryFocusNAME_SUT_VIEGetText(r);
            item.title = r[Notes::NAME_FOC].toString();
            item.priority = r[Notes::PRIORITY_FOC].toInt();
            item.keywords = r[Notes::KEYWORD_FOC].toString();
            item.date = r[Notes::DATETIME_FOC].toDateTime();
            item.note = r[Notes::DESC_FOC].toString();
            // Each row's passage is read from the dataset and turned into plain text.
            item.passage = Notes::highlightPlainText(ds.textFoc(i));
            items << item;
        }
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(e.message());
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(Notes::exportHighlights(items, format, GlobalInterfaceLang)) < 0 || !file.commit()) {
        Dialogs::plainMessage(trText(QStringLiteral("Không ghi được tập tin %1:\n%2"),
                                     QStringLiteral("The file %1 could not be written:\n%2"))
                                  .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void HighlightsWindow::closeEvent(QCloseEvent *event) {
    // Unsaved changes of the current row go with the window, as "Không lưu" would drop them.
    m_clients.highlights->close();
    // The dataset is already closed when the destructor runs, so its isOpen check skips a second
    // close.
    event->accept();
}
