#pragma once
// The dictionary window: the headwords of a pair with a search box on the left, the entry of the current one on
// the right. At most one is open (object name "frmDictionary"); it is found, restored and fed words by the main
// window's look-up, and destroys itself on close after storing its pair and the last word shown.
#include "dictionary/WordListLogic.h"

#include <QMainWindow>
#include <QUrl>

#include <functional>

class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class HtmlView;
class LanguageController;

namespace Dictionary {
class WordListModel;
}

class DictionaryWindow : public QMainWindow {
    Q_OBJECT
public:
    // The window is owned by owner (the main window) and is a window of its own above it.
    explicit DictionaryWindow(QWidget *owner = nullptr);
    ~DictionaryWindow() override;

    static QString componentName(); // "frmDictionary"

    // Commands.
    QAction *acEVShow = nullptr;
    QAction *acVEShow = nullptr;
    QAction *acPaliViet = nullptr;
    QAction *acVietPali = nullptr;
    QAction *acEngPali = nullptr;
    QAction *acPaliEng = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acGotoWord = nullptr;
    QAction *bMultiDictionary = nullptr; // stays pressed while the flag is on

    // Controls.
    QToolBar *barDictionary = nullptr;
    QToolButton *bsiDicts = nullptr; // the pair submenu; its caption names the current pair
    QMenu *mnuDicts = nullptr;
    QLineEdit *edSearchWord = nullptr;
    QListView *gWords = nullptr;
    Dictionary::WordListModel *qryWords = nullptr;
    HtmlView *ebContentWord = nullptr;
    QMenu *ppContent = nullptr;
    QTimer *TimerDelta = nullptr;
    LanguageController *languageTexts = nullptr;

    // State.
    int vTypeDict = 0;
    Dictionary::RememberedTexts vSText; // vSTextEV, vSTextVE, vSTextPV, vSTextVP
    Dictionary::TypingDelay vDelta;     // vDeltaT
    bool vIsInit = true;
    QString vHTMLString;
    bool FIsStartPage = false;
    // Hands a web address to the desktop; tests replace it.
    std::function<void(const QUrl &)> openExternalUrl;

    QString GetDictionaryCaption(int code, int language);
    void StoreSearchText();
    void SwitchDictionary(int code, const QString &text, const QString &caption);
    void LoadWordList();
    void ShowWordContent();
    // The look-up: picks the pair of the current group in which the text is a headword (or, for an inflected Pali
    // form, the headwords it comes from) and lists it. Throws Fb::Error when a statement fails.
    void SearchingText(const QString &AText);

    // The current row's headword (empty for an empty list) and the entry text shown for it.
    QString currentWord() const;
    QString currentEntry() const { return m_entry; }
    // Whether the list shows the headwords of an inflected form rather than a prefix search.
    bool listsInflectedForm() const { return !m_stems.isEmpty(); }

public slots:
    void updateActions();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void createActions();
    void createControls();
    void createLanguageController();
    void pairCommand(int pair);
    void bMultiDictionaryClick(bool pressed);
    void edSearchWordKeyDown(int key, bool keypad);
    void TimerDeltaTimer();
    void moveList(int delta);
    void currentRowChanged();
    void readEntry();
    void ebContentWordBeforeNavigate(const QUrl &url, bool *cancel);
    void retranslateRunTimeCaptions(int language);
    // Runs a step whose database errors reach the user as a message, as any unhandled error would.
    void reported(const std::function<void()> &step);

    QString m_entry;     // WORD_CONTENT of the current row
    QStringList m_stems; // the headwords of the inflected form being shown; empty for a prefix search
    bool m_loading = false;
    bool m_shown = false;
    bool m_multiCaptionSet = false;
};
