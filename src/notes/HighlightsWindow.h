#pragma once
// The highlights browser: the saved highlights filtered by collection and by a search text, the chosen one's
// passage, label, title, priority, keywords and note (editable, with save, discard and delete), its sutta
// opened in the reading session with the passage marked on request, and the export of the listed highlights.
// Esc closes it, as the close box does.
#include "HighlightList.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolBar;
class QToolButton;
class HighlightBinding;
class HtmlView;
class LanguageController;
class ReadingSession;
class NotesDatabase;

class HighlightsWindow : public QWidget {
    Q_OBJECT
public:
    HighlightsWindow(NotesDatabase &clients, ReadingSession &session, QWidget *owner = nullptr);
    ~HighlightsWindow() override;

    bool vIsInitFocus = true; // until the end of the first show
    bool vIsViewSutta = false;

    QToolBar *highlightBar = nullptr;
    QAction *bIsViewSutta = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *DataSetPost1 = nullptr;
    QAction *DataSetCancel1 = nullptr;
    QAction *DataSetDelete1 = nullptr;
    QAction *acExport = nullptr;
    QComboBox *cbSuttaType = nullptr;
    QLineEdit *edSearch = nullptr;
    QTableView *highlightGrid = nullptr;
    QLineEdit *edTitleFocus = nullptr;
    QComboBox *edPriority = nullptr;
    HtmlView *passageView = nullptr;
    QLabel *edSuttaName = nullptr;
    QLineEdit *edKeyWord = nullptr;
    QPlainTextEdit *mmDesc = nullptr;
    QLabel *lcFocusItemTitle = nullptr;
    QLabel *lcFocusItemPriority = nullptr;
    QLabel *lcFocusItemKeyword = nullptr;
    QLabel *lcFocusItemDescription = nullptr;

    // Rebuilds and runs the list query from the filter and the search box. A modified row is saved first, as
    // leaving it would; when that fails the list stays as it was.
    void LoadFocusHighLight();
    // Shows the current highlight, and with the toggle down its sutta in the reading session, marked.
    void ViewHighLight();
    // Writes the listed highlights to a file; false (and the reason shown) when it cannot.
    bool exportTo(const QString &path, Notes::ExportFormat format);

public slots:
    void updateActions();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void setCaptions();
    void createBar();
    QWidget *createLeftPanel();
    QWidget *createRightPanel();
    void createLanguageController();
    void edSearchKeyUp(int key);
    void moveTo(int row);
    void gridCurrentChanged(int row);
    void syncGrid();
    void showSutta(int idNik, int idNic, const QString &text);
    void post();
    void remove();
    void exportExecute();

    NotesDatabase &m_clients;
    ReadingSession &m_session;
    HighlightBinding *m_binding = nullptr;
    LanguageController *m_languageTexts = nullptr;
    QList<QToolButton *> m_navigator;
    QString m_lastSearch;
    bool m_syncing = false;
    bool m_shown = false;
};
