#pragma once
// The sutta search window: finds the suttas whose text, in the content language the reader shows, holds a
// phrase; lists them with their collection, name and a piece of text from the hit on; a chosen hit opens in the
// main window with the phrase marked. A phrase that reads as a citation ("MN 10") also offers the cited sutta
// as the first row. One instance at most, opened by the main window's acSearchSutas; Esc closes it.
#include "reader/SearchResults.h"

#include <QWidget>

#include <atomic>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class LanguageController;
class ReadingSession;

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

class SearchWindow : public QWidget {
    Q_OBJECT
public:
    // db and tr: the scripture connection, read only.
    // The window of the main window's acSearchSutas (ToolWindows opens it): a chosen hit opens in the session.
    SearchWindow(ReadingSession &session, Fb::Database &db, Fb::Transaction &tr, QWidget *owner = nullptr);
    ~SearchWindow() override;

    QAction *acSearch = nullptr;
    QAction *acClear = nullptr;
    QLineEdit *edSearchText = nullptr;
    QCheckBox *cbNoDiacritics = nullptr; // off: the letters A-Z alone are compared without case
    QProgressBar *pbSearch = nullptr;
    QLabel *lbResult = nullptr;
    SearchResultGrid *gSutas = nullptr;
    SearchResultModel *mdSearchResult = nullptr;
    LanguageController *languageTexts = nullptr;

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

    ReadingSession &m_session;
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
};
