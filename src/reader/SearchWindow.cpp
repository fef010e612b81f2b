/*
 * Runs the sutta search window: a phrase box, a diacritics option, a progress bar, a result count
 * and a grid over SearchResultModel. A search picks the reader's content language and takes that
 * language's text cache for the database file. On first use it reads every row and builds the
 * cache on a worker thread, then scans the cache on a worker thread while the window keeps
 * painting, and puts the cited sutta's row before the hits. Moving the grid's current row asks the
 * session to show that sutta and mark the phrase. m_searching blocks a second search and holds
 * back closing until the scan ends.
 */
#include "SearchWindow.h"

#include "SearchSource.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Logging.h"
#include "app/ReadingSession.h"
#include "app/WidgetHelpers.h"
#include "firebird/Firebird.h"
#include "localization/Localization.h"
#include "scripture/References.h"
#include "scripture/Scripture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <thread>

namespace {

const QString kResultVie = QStringLiteral("Kết quả tìm kiếm: ");
const QString kResultEng = QStringLiteral("Result: ");
const QString kReferenceVie = QStringLiteral("Tham chiếu: ");
const QString kReferenceEng = QStringLiteral("Reference: ");

} // namespace

// ---------------------------------------------------------------------------------------------
// The window

SearchWindow::SearchWindow(ReadingSession &session, Fb::Database &db, Fb::Transaction &tr, QWidget *owner)
    : QWidget(owner, WidgetHelpers::toolWindowFlags()), m_session(session), m_db(db), m_tr(tr) {
    setObjectName(QStringLiteral("frmSearchSutas"));
    // Closing frees the window, so nothing from one opening carries over into the next.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tìm kiếm bài kinh có từ ngữ..."));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setMinimumSize(300, 200);
    resize(624, 262);
    createControls();
    createLanguageController();
    WidgetHelpers::closeOnEscape(this);
    // Texts the code builds at search time (the count and the reference label) are rebuilt when
    // the interface language changes.
    connect(LanguageManager::instance(), &LanguageManager::languageChanged, this, &SearchWindow::retranslateResults);
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::createControls() {
    acSearch = new QAction(WidgetHelpers::themeIcon("system-search", "edit-find"), QStringLiteral("Tìm"), this);
    acSearch->setObjectName(QStringLiteral("acSearch"));
    acClear =
        new QAction(WidgetHelpers::themeIcon("edit-clear", "edit-clear-locationbar-rtl"), QStringLiteral("Xóa"), this);
    acClear->setObjectName(QStringLiteral("acClear"));
    // The button passes false and the Enter key passes true. acSearchExecute uses this flag to
    // decide whether a database error is shown.
    connect(acSearch, &QAction::triggered, this, [this] { acSearchExecute(false); });
    connect(acClear, &QAction::triggered, this, &SearchWindow::acClearExecute);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    edSearchText = new QLineEdit(this);
    edSearchText->setObjectName(QStringLiteral("edSearchText"));
    edSearchText->setFixedWidth(300);
    edSearchText->setPlaceholderText(QStringLiteral("Từ ngữ, hoặc số hiệu như MN 10"));
    edSearchText->addAction(acSearch, QLineEdit::TrailingPosition);
    edSearchText->addAction(acClear, QLineEdit::TrailingPosition);
    connect(edSearchText, &QLineEdit::returnPressed, this, [this] { acSearchExecute(true); });
    connect(edSearchText, &QLineEdit::textChanged, this, &SearchWindow::edSearchTextPropertiesChange);
    top->addWidget(edSearchText);
    cbNoDiacritics = new QCheckBox(QStringLiteral("Không dấu"), this);
    cbNoDiacritics->setObjectName(QStringLiteral("cbNoDiacritics"));
    cbNoDiacritics->setToolTip(QStringLiteral("Tìm không phân biệt dấu và chữ hoa: \"duc the ton\" tìm được "
                                              "\"Đức Thế Tôn\", \"satipatthana\" tìm được \"satipaṭṭhāna\""));
    top->addWidget(cbNoDiacritics);
    top->addStretch(1);
    lbResult = new QLabel(this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->setTextFormat(Qt::PlainText);
    lbResult->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(lbResult, 0, Qt::AlignVCenter);
    pbSearch = new QProgressBar(this);
    pbSearch->setObjectName(QStringLiteral("pbSearch"));
    pbSearch->setFixedWidth(150);
    pbSearch->setTextVisible(false);
    top->addWidget(pbSearch, 0, Qt::AlignVCenter);
    layout->addLayout(top);

    mdSearchResult = new SearchResultModel(this);
    mdSearchResult->setObjectName(QStringLiteral("mdSearchResult"));
    gSutas = new SearchResultGrid(this);
    gSutas->setObjectName(QStringLiteral("gSutas"));
    gSutas->setModel(mdSearchResult);
    gSutas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gSutas->setSelectionBehavior(QAbstractItemView::SelectRows);
    gSutas->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Tab leaves the grid (its cells are read only): keyboard users get back to the edit box.
    gSutas->setTabKeyNavigation(false);
    gSutas->verticalHeader()->hide();
    gSutas->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gSutas->verticalHeader()->setDefaultSectionSize(22);
    gSutas->horizontalHeader()->setHighlightSections(false);
    gSutas->horizontalHeader()->setStretchLastSection(false);
    gSutas->horizontalHeader()->setSectionsClickable(false);
    // Three columns are hidden, which leaves the collection, the name and the sample text; these
    // three are the columns the weights below apply to.
    for (const int c : {SearchResultModel::ColIdNit, SearchResultModel::ColIdNic, SearchResultModel::ColNumberNic})
        gSutas->setColumnHidden(c, true);
    // 75 + 150 + 300 = 525 parts. At any width the sample text keeps four sevenths of the row.
    gSutas->setColumnWeights({75, 150, 300});
    // The chosen row stays marked as such while the grid has no focus.
    QPalette pal = gSutas->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    gSutas->setPalette(pal);
    // A change of current row is what opens a hit in the main window.
    connect(gSutas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &SearchWindow::dsSearchResultDataChange);
    // Every reset, whether clearing or loading new rows, hides the count label until LoadSutas
    // shows it again.
    connect(mdSearchResult, &QAbstractItemModel::modelReset, this, &SearchWindow::mdSearchResultAfterClose);
    layout->addWidget(gSutas, 1);
    setTabOrder(edSearchText, cbNoDiacritics);
    setTabOrder(cbNoDiacritics, gSutas);
}

// Designed texts and their numbers in the language files; numbers are never reused.
void SearchWindow::createLanguageController() {
    languageTexts = new LanguageController(this);
    languageTexts->add(1, this, "windowTitle");
    languageTexts->add(2, acSearch, "text");
    languageTexts->add(3, acSearch, "toolTip");
    languageTexts->add(4, acClear, "text");
    languageTexts->add(5, acClear, "toolTip");
    const struct {
        quint32 number;
        int column;
        const char *caption;
    } columns[] = {
        {10, SearchResultModel::ColIdNik, "Bộ Kinh"},
        {11, SearchResultModel::ColIdNic, "STT"},
        {12, SearchResultModel::ColNumberNic, "Bài kinh số"},
        {13, SearchResultModel::ColNameVie, "Tên bài kinh"},
        {14, SearchResultModel::ColSampleText, "Đoạn văn có từ cần tìm"},
    };
    for (const auto &c : columns) {
        const int column = c.column;
        languageTexts->add(
            c.number, [this, column](const QString &t) { mdSearchResult->setCaption(column, t); },
            QString::fromUtf8(c.caption), QStringLiteral("column %1").arg(column));
    }
    // Number 20 + i goes with collection code i + 1; for example, 22 names collection 3.
    const char *collections[5] = {"Trường Bộ", "Trung Bộ", "Tăng Chi Bộ", "Tương Ưng Bộ", "Tiểu Bộ"};
    for (int i = 0; i < 5; ++i)
        languageTexts->add(
            20 + quint32(i), [this, i](const QString &t) { mdSearchResult->setCollectionName(i + 1, t); },
            QString::fromUtf8(collections[i]), QStringLiteral("collection %1").arg(i + 1));
    languageTexts->add(
        30, [this](const QString &t) { gSutas->setEmptyText(t); }, QStringLiteral("Không có bài kinh nào !"),
        QStringLiteral("gSutas.emptyText"));
    languageTexts->add(31, cbNoDiacritics, "text");
    languageTexts->add(32, cbNoDiacritics, "toolTip");
    languageTexts->add(33, edSearchText, "placeholderText");
}

void SearchWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Placing and first focus happen on the first show only, so later shows keep the window's
    // current position.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void SearchWindow::FormShow() {
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const int screenWidth = s ? s->geometry().width() : 1024;
    // The frame's right edge is set 25 pixels in from the screen's right and 95 pixels down. On a
    // 1920-wide screen, a 640-wide frame lands at x = 1255. When no screen is known, a width of
    // 1024 is assumed.
    move(screenWidth - frameGeometry().width() - 25, 95);
    pbSearch->hide();
    lbResult->hide();
    edSearchText->setFocus();
}

void SearchWindow::closeEvent(QCloseEvent *event) {
    // A close during a search is refused but remembered. The end of LoadSutas then posts the
    // close, and it is accepted once m_searching is false.
    if (m_searching) {
        // The scan finishes first; the window closes right after it.
        m_closeAfterSearch = true;
        event->ignore();
        return;
    }
    closeResults();
    // After the window is gone, pages loaded later carry no search marks.
    m_session.clearSearchPhrase();
    event->accept();
}

void SearchWindow::acSearchExecute(bool fromKey) {
    if (m_searching)
        return;
    // A phrase that reduces to nothing clears the results instead of searching.
    if (Scripture::searchPhrase(edSearchText->text()).isEmpty()) {
        closeResults();
        return;
    }
    try {
        LoadSutas();
    } catch (const Fb::Error &e) {
        // Started by the Enter key a failure passes in silence; from the button it is shown.
        if (!fromKey)
            Dialogs::plainMessage(e.message());
    } catch (const std::exception &e) {
        qCWarning(lcUi) << "The search failed:" << e.what();
    }
}

void SearchWindow::acClearExecute() {
    edSearchText->clear();
    closeResults();
}

void SearchWindow::edSearchTextPropertiesChange() {
    // Emptying the box stops marks on later pages, but the rows already shown stay.
    if (Scripture::searchPhrase(edSearchText->text()).isEmpty())
        m_session.clearSearchPhrase();
}

void SearchWindow::closeResults() {
    mdSearchResult->clear();
    m_hitCount = 0;
    m_countShown = false;
}

void SearchWindow::retranslateResults(int languageIndex) {
    // The texts made by the code at search time follow the interface language as the designed ones do.
    const bool vietnamese = languageIndex == 0;
    // The count is rewritten only after a search has shown it. setReferenceLabel changes nothing
    // unless the first row is a reference.
    if (m_countShown)
        lbResult->setText((vietnamese ? kResultVie : kResultEng) + QString::number(m_hitCount));
    mdSearchResult->setReferenceLabel((vietnamese ? kReferenceVie : kReferenceEng) + m_citationLabel);
}

void SearchWindow::mdSearchResultAfterClose() {
    lbResult->hide(); // a search shows it again once its rows are in
}

void SearchWindow::setProgress(int units) {
    // Units count rows over all passes and are divided by the number of passes. For example, with
    // 3000 rows on a first search (3 passes, range 0..3000), reading row 3000 gives 1000, building
    // to 3000 + 3000 gives 2000, and scanning to 6000 + 3000 gives 3000.
    const int value = std::min(units / std::max(1, m_progressSteps), pbSearch->maximum());
    // Repeated values are skipped to spare repaints, but units of 0 always set the bar so that a
    // new search starts from empty.
    if (value == pbSearch->value() && units > 0)
        return;
    pbSearch->setValue(value);
    if (onProgress)
        onProgress(value, pbSearch->maximum());
}

void SearchWindow::runWhilePainting(const std::function<void()> &work, const std::atomic<int> &done, int base) {
    // These locals are shared by reference with the worker and the timer. The join below keeps
    // them alive until the worker has stopped.
    std::atomic<bool> finished{false};
    std::exception_ptr failure;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(30);
    // Every 30 ms the bar follows the worker's counter, and the loop ends once the worker reports
    // that it has finished.
    connect(&tick, &QTimer::timeout, &loop, [&] {
        setProgress(base + done.load(std::memory_order_relaxed));
        if (finished.load())
            loop.quit();
    });
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        finished.store(true);
        // The queued quit wakes the loop as soon as the work ends, without waiting for the next
        // tick.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    tick.start();
    // Paint events and timers go on; keys and clicks wait until the work is done.
    while (!finished.load())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Any exception from the work is rethrown on this thread, so the caller catches Fb::Error as
    // if the work had run directly.
    worker.join();
    setProgress(base + done.load());
    if (failure)
        std::rethrow_exception(failure);
}

void SearchWindow::LoadSutas() {
    // The destructor restores the cursor, the flags and the bar on every exit from LoadSutas,
    // including one caused by a throw.
    struct Busy {
        SearchWindow *w;
        explicit Busy(SearchWindow *window) : w(window) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            w->m_searching = true;
        }
        ~Busy() {
            QApplication::restoreOverrideCursor();
            w->m_searching = false;
            w->vIsLoadData = false;
            w->pbSearch->hide();
        }
    } busy(this);

    // Side by side, the Pali is the text searched (its translation stands beside each hit).
    const int lang = m_session.language() == Reader::kParallel ? 0 : m_session.language();
    const bool noDiacritics = cbNoDiacritics->isChecked();
    Scripture::SearchTextCache &cache = Reader::SearchTexts::instance().cache(m_db.path(), lang);
    // A built cache knows its own row count. Otherwise a count query sizes the bar before anything
    // is read.
    const int rows = cache.isBuilt() ? cache.rowCount() : Reader::countSutas(m_db, m_tr);
    // One step per row, as the scan goes; the first search also reads and strips every row, and the three
    // passes share the bar.
    const int steps = cache.isBuilt() ? 1 : 3;
    pbSearch->setRange(0, std::max(1, rows));
    m_progressSteps = steps;
    setProgress(0);
    pbSearch->show();
    lbResult->hide();
    vIsLoadData = true;

    const QString phrase = Scripture::searchPhrase(edSearchText->text());
    // The phrase is set before any hit is opened, so the first page loaded already marks it.
    m_session.setSearchPhrase(phrase);
    mdSearchResult->clear();
    m_hitCount = 0;

    if (!cache.isBuilt()) {
        QElapsedTimer paint;
        paint.start();
        // Reading runs on this thread. At most every 30 ms the bar moves and paint and timer
        // events run, while keys and clicks wait.
        const QList<Scripture::SearchRow> read = Reader::fetchSearchRows(m_db, m_tr, lang, [&](int done) {
            if (paint.elapsed() < 30)
                return;
            setProgress(done);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            paint.restart();
        });
        std::atomic<int> built{0};
        // The build pass counts on from the read pass, starting at base rows.
        runWhilePainting([&] { cache.build(read, 0, &built); }, built, rows);
    }

    const Scripture::MatchMode mode =
        noDiacritics ? Scripture::MatchMode::IgnoreDiacritics : Scripture::MatchMode::AsciiCase;
    QList<Scripture::SearchHit> hits;
    std::atomic<int> scanned{0};
    // The scan's base is 0 when the cache was already built, and 2 × rows on a first search, after
    // reading and building.
    runWhilePainting([&] { hits = cache.find(phrase, mode, 0, &scanned); }, scanned, rows * (steps - 1));

    QList<SearchResultRow> result;
    // A phrase that parses as a citation gives a reference row only when the references name a
    // positive ID_NIC that the cache also holds.
    if (const std::optional<Scripture::Citation> citation = Scripture::parseCitation(phrase)) {
        const int idNic = Reader::SearchTexts::instance().references(m_db, m_tr).find(*citation);
        const int row = idNic > 0 ? cache.rowOfIdNic(idNic) : -1;
        if (row >= 0) {
            const Scripture::SearchTextCache::RowInfo &info = cache.row(row);
            SearchResultRow r;
            r.isReference = true;
            r.hit.idNik = info.idNik;
            r.hit.idNit = info.idNit;
            r.hit.idNic = info.idNic;
            r.hit.numberNic = info.numberNic;
            r.hit.nameVie = info.nameVie;
            m_citationLabel = citation->label();
            // The prefix follows the interface language. retranslateResults rebuilds it later from
            // m_citationLabel.
            r.label = trText(kReferenceVie, kReferenceEng) + m_citationLabel;
            result << r;
        }
    }
    // The reference row is not counted as a hit.
    m_hitCount = int(hits.size());
    for (Scripture::SearchHit &h : hits)
        result << SearchResultRow{std::move(h), false, QString()};
    // Mode, language and phrase are kept, so a row chosen later is marked the way these results
    // were found, even after the box or the reader's language has changed.
    m_noDiacriticsSearch = noDiacritics;
    m_searchLang = lang;
    m_searchPhrase = phrase;
    // Updates are turned off while the model resets, and back on once the new rows are in.
    gSutas->setUpdatesEnabled(false);
    mdSearchResult->setRows(result);
    gSutas->setUpdatesEnabled(true);
    // The flag is cleared before the current row is set, so that row change opens the first hit
    // rather than being ignored.
    vIsLoadData = false;
    pbSearch->hide();
    lbResult->setText(trText(kResultVie, kResultEng) + QString::number(m_hitCount));
    m_countShown = true;
    lbResult->show();
    // Moving to the first row opens the first hit in the main window.
    if (mdSearchResult->rowCount() > 0)
        gSutas->setCurrentIndex(mdSearchResult->index(0, SearchResultModel::ColIdNik));
    // The close is posted to the event loop. By the time it runs, Busy's destructor has cleared
    // m_searching, so closeEvent accepts it.
    if (m_closeAfterSearch)
        QTimer::singleShot(0, this, &QWidget::close);
}

void SearchWindow::dsSearchResultDataChange() {
    // Row changes made while the results are loading open nothing.
    if (vIsLoadData)
        return;
    const QModelIndex current = gSutas->currentIndex();
    if (!current.isValid() || current.row() >= mdSearchResult->rowCount())
        return;
    const SearchResultRow row = mdSearchResult->rows()[current.row()];
    // Without diacritics, the view marks the words as they are written in this sutta, in each way it writes them.
    const bool asWritten = m_noDiacriticsSearch && !row.isReference && !row.hit.matchedText.isEmpty();
    QStringList typed{edSearchText->text()};
    if (asWritten) {
        Scripture::SearchTextCache &cache = Reader::SearchTexts::instance().cache(m_db.path(), m_searchLang);
        // writtenForms gives the spellings of the phrase found in this row. When it finds none,
        // the single matched text is used.
        typed = cache.writtenForms(cache.rowOfIdNic(row.hit.idNic), m_searchPhrase);
        if (typed.isEmpty())
            typed = QStringList{row.hit.matchedText};
        // The matched text as written replaces the session's search phrase, so it is what later
        // pages mark.
        m_session.setSearchPhrase(row.hit.matchedText);
    }
    // The marks belong to the hit's page: the page puts them on once it is there.
    if (m_session.showSutta(row.hit.idNik, row.hit.idNic))
        for (const QString &t : typed)
            m_session.addMark(t, QStringLiteral("Yellow"));
}
