#pragma once
// The highlight dialog: the captured passage over a new row of the highlights dataset, with its title,
// priority, keywords and note. OK saves the row (and says why when it cannot, staying open); Cancel, Esc or the
// close box discard it.
#include "app/SuttaContent.h"

#include <QDialog>
#include <QUrl>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class HighlightBinding;
class HtmlView;
class LanguageController;
class NotesDatabase;

class HighlightDialog : public QDialog {
    Q_OBJECT
public:
    HighlightDialog(NotesDatabase &clients, QWidget *owner);
    ~HighlightDialog() override;

    // The capture command: reads the selection of the sutta view, appends a highlight of `sutta` (the sutta whose
    // page the view shows, loaded under `pageUrl`) to the dataset and shows the dialog over it (modal to the
    // program, not blocking the caller). The dialog comes through `shown` once it is open. When the page's sutta
    // cannot be told for sure (an invalid row or no address: a notice page; or the selection came from another
    // page than that one) nothing is appended and the reader is told.
    static void Capture(NotesDatabase &clients, const Reader::ContentRow &sutta, const QUrl &pageUrl, HtmlView &view,
                        QWidget *owner, const std::function<void(HighlightDialog *)> &shown = {});
    // Starts the dialog over a page text already built (what Capture does once it has the selection). False,
    // with the reason shown, when no row could be appended.
    bool start(const QString &pageText, const Reader::ContentRow &sutta);
    // What the reader is told when a capture is refused.
    static QString captureRefusedText();

    QString passagePage; // the page text, as stored
    HtmlView *passageView = nullptr;
    QLineEdit *edNameFocus = nullptr;
    QComboBox *edPriority = nullptr;
    QLineEdit *edKeyWord = nullptr;
    QPlainTextEdit *mmDesc = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QAction *acOK = nullptr;
    QAction *acCancel = nullptr;
    QLabel *lcFocusItemTitle = nullptr;
    QLabel *lcFocusItemPriority = nullptr;
    QLabel *lcFocusItemKeyword = nullptr;
    QLabel *lcFocusItemDescription = nullptr;

    void acOKExecute();
    void acCancelExecute();

    void reject() override; // Esc and the close box

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void discardPending();

    NotesDatabase &m_clients;
    HighlightBinding *m_binding = nullptr;
    LanguageController *m_languageTexts = nullptr;
    bool m_pending = false;       // our new row is still unsaved in the dataset
    bool m_openedDataSet = false; // the dataset was closed before, and is closed again after
    bool m_shown = false;
};
