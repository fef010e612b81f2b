#pragma once
// The highlights browser: the saved highlights filtered by collection and by a search text, the chosen one's
// passage, label, title, priority, keywords and note (editable, with save, discard and delete), its sutta
// opened in the reading session with the passage marked on request, and the export of the listed highlights.
// Esc closes it, as the close box does.
#include "FocusList.h"

#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QToolBar;
class QToolButton;
class FocusBinding;
class HtmlView;
class LanguageController;
class ReadingSession;
class TfrmClientsDM;

class TfrmFocusHighlight : public QWidget {
    Q_OBJECT
public:
    TfrmFocusHighlight(TfrmClientsDM &clients, ReadingSession &session, QWidget *owner = nullptr);
    ~TfrmFocusHighlight() override;

    bool vIsInitFocus = true; // until the end of the first show
    bool vIsViewSutta = false;

    QToolBar *bmFocus = nullptr;
    QAction *bIsViewSutta = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *DataSetPost1 = nullptr;
    QAction *DataSetCancel1 = nullptr;
    QAction *DataSetDelete1 = nullptr;
    QAction *acExport = nullptr;
    QComboBox *cbSuttaType = nullptr;
    QLineEdit *edSearch = nullptr;
    QTableView *gFocus = nullptr;
    QLineEdit *edTitleFocus = nullptr;
    QComboBox *edPriority = nullptr;
    HtmlView *ebFocusText = nullptr;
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

    TfrmClientsDM &m_clients;
    ReadingSession &m_session;
    FocusBinding *m_binding = nullptr;
    LanguageController *m_dkLang = nullptr;
    QList<QToolButton *> m_navigator;
    QString m_lastSearch;
    bool m_syncing = false;
    bool m_shown = false;
};
