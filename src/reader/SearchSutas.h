#pragma once
// The sutta search window: finds the suttas whose text, in the content language the reader shows, holds a
// phrase; lists them with their collection, name and a piece of text from the hit on; a chosen hit opens in the
// main window with the phrase marked. A phrase that reads as a citation ("MN 10") also offers the cited sutta
// as the first row. One instance at most, opened by the main window's acSearchSutas.
#include "reader/ReaderHost.h"
#include "scripture/SuttaSearch.h"

#include <QAbstractTableModel>
#include <QMetaObject>
#include <QTableView>
#include <QWidget>

#include <atomic>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class LanguageController;

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

// One row of the result grid: a hit, or the sutta a citation names (then label holds the citation).
struct SearchResultRow {
    Scripture::SearchHit hit;
    bool isReference = false;
    QString label;
};

// The result table mdSearchResult: rows in the order they were appended (ascending ID_NIC after the
// reference row).
class SearchResultModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ColIdNik, ColIdNit, ColIdNic, ColNumberNic, ColNameVie, ColSampleText, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QList<SearchResultRow> rows);
    void clear() { setRows({}); }
    const QList<SearchResultRow> &rows() const { return m_rows; }
    // The text of the reference row, when the first row is one.
    void setReferenceLabel(const QString &label);

    // The texts the language controller translates: column captions and the short collection names (1..5).
    void setCaption(int column, const QString &text);
    void setCollectionName(int idNik, const QString &text);
    QString collectionName(int idNik) const;

private:
    QList<SearchResultRow> m_rows;
    QString m_captions[ColumnCount];
    QString m_collections[5];
};

// The grid: vertical lines only, its columns sharing the width in their designed proportions, and a text of
// its own when it has no rows.
class SearchResultGrid : public QTableView {
    Q_OBJECT
public:
    explicit SearchResultGrid(QWidget *parent = nullptr);
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }
    // The designed widths of the visible columns; the grid keeps their proportion as it is resized.
    void setColumnWeights(const QList<int> &weights) { m_weights = weights; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitColumns();
    QString m_emptyText;
    QList<int> m_weights;
};

class TfrmSearchSutas : public QWidget {
    Q_OBJECT
public:
    // db and tr: the scripture connection, read only.
    TfrmSearchSutas(ReaderHost &host, Fb::Database &db, Fb::Transaction &tr, QWidget *owner = nullptr);
    ~TfrmSearchSutas() override;

    // The main window's acSearchSutas: restores the open window when it is minimised (and does nothing more
    // when it is not), or makes and shows a new one owned by owner. Returns the window; failures are swallowed
    // (null).
    static TfrmSearchSutas *acSearchSutasExecute(ReaderHost &host, Fb::Database &db, Fb::Transaction &tr,
                                                 QWidget *owner);

    QAction *acSearch = nullptr;
    QAction *acClear = nullptr;
    QLineEdit *edSearchText = nullptr;
    QCheckBox *cbNoDiacritics = nullptr; // off: the letters A-Z alone are compared without case
    QProgressBar *pbSearch = nullptr;
    QLabel *lbResult = nullptr;
    SearchResultGrid *gSutas = nullptr;
    SearchResultModel *mdSearchResult = nullptr;
    LanguageController *dkLang = nullptr;

    bool vIsLoadData = false; // true while LoadSutas fills the result table

    // The search of the edit box's phrase. Throws Fb::Error when the scripture table cannot be read.
    void LoadSutas();
    bool isSearching() const { return m_searching; }
    // The number of text hits of the last search (the reference row is not one).
    int hitCount() const { return m_hitCount; }

    // Called with the progress bar's value and maximum as they change during a search; tests watch it.
    std::function<void(int value, int maximum)> onProgress;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void acSearchExecute(bool fromKey);
    void acClearExecute();
    void edSearchTextPropertiesChange();
    void dsSearchResultDataChange();
    void mdSearchResultAfterClose();
    void FormShow();
    void createControls();
    void createLanguageController();
    void closeResults();
    void retranslateResults(int languageIndex);
    // Moves the bar to units / the number of passes over the rows this search makes.
    void setProgress(int units);
    // Runs work on a thread of its own; meanwhile the window keeps painting (but takes no input) and the
    // progress bar follows base + done.
    void runWhilePainting(const std::function<void()> &work, const std::atomic<int> &done, int base);

    ReaderHost &m_host;
    Fb::Database &m_db;
    Fb::Transaction &m_tr;
    bool m_searching = false;
    bool m_closeAfterSearch = false;
    bool m_shown = false;
    bool m_noDiacriticsSearch = false; // the mode of the results shown
    int m_searchLang = 0;              // and the content language and phrase they were found with
    QString m_searchPhrase;
    QString m_citationLabel; // "MN 10" of the reference row
    bool m_countShown = false;
    int m_hitCount = 0;
    int m_progressSteps = 1;
    QMetaObject::Connection m_pendingMark;
};
