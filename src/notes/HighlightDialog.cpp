/*
 * Captures a selected passage of a sutta page into a new highlight row of the shared highlights
 * dataset, then saves or discards that row. Capture asks the view for its selection asynchronously
 * and builds the dialog when the answer arrives. start appends an insert-state row, opening the
 * dataset empty when it was closed, and fills in the sutta's keys and names. On the first show
 * FormShow puts the passage bytes and a default title into the row, and the bound editors edit its
 * other fields. acOKExecute posts the row; reject and the destructor cancel it through
 * discardPending, and m_pending and m_openedDataSet record what is still to undo.
 */
#include "HighlightDialog.h"

#include "HighlightBinding.h"
#include "HighlightPage.h"
#include "NotesDatabase.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/SharedWidgets.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "localization/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The four priority choices in the combo's item order; the loop at the end passes each one again
// as that item's text to the language controller.
const char *const kPriorities[4] = {"Đặc biệt", "Cao", "Bình thường", "Thấp"};

// Labels start without text; FormShow gives them their texts when the dialog is first shown.
QLabel *caption(QWidget *parent, const char *name) {
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

HighlightDialog::HighlightDialog(NotesDatabase &clients, QWidget *owner) : QDialog(owner), m_clients(clients) {
    setObjectName(QStringLiteral("frmFocusEdit"));
    // The dialog deletes itself when closed, so its destructor, and with it discardPending, runs
    // after every OK, Cancel or close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    // Application-modal but opened with show(), not exec(): the program's other windows are
    // blocked while the caller of Capture returns at once.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Đánh dấu đoạn kinh cần chú ý"));
    setFont(QFont(QStringLiteral("Segoe UI"), 10));
    resize(734, 462);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    // The passage, on a panel of its own colour.
    passageView = createFramedPageView(this, QStringLiteral("pnlContentFocus"), QStringLiteral("ebContentFocus"));
    // The view's parent panel is what goes into the layout, with stretch 1, so the passage takes
    // the height the fixed-height note leaves.
    layout->addWidget(passageView->parentWidget(), 1);
    // No menu and no reload in the view: it only shows the passage.
    connect(passageView, &HtmlView::refreshRequested, this, [](bool *cancel) { *cancel = true; });

    auto *titleRow = new QHBoxLayout;
    lcFocusItemTitle = caption(this, "lcFocusItemTitle");
    edNameFocus = new QLineEdit(this);
    edNameFocus->setObjectName(QStringLiteral("edNameFocus"));
    lcFocusItemTitle->setBuddy(edNameFocus);
    lcFocusItemPriority = caption(this, "lcFocusItemPriority");
    edPriority = new QComboBox(this);
    edPriority->setObjectName(QStringLiteral("edPriority"));
    edPriority->setFixedWidth(121);
    // Items are added in kPriorities order, so index i here is the item the language text 4 + i
    // later replaces.
    for (const char *p : kPriorities)
        edPriority->addItem(QString::fromUtf8(p));
    lcFocusItemPriority->setBuddy(edPriority);
    titleRow->addWidget(lcFocusItemTitle);
    titleRow->addWidget(edNameFocus, 1);
    titleRow->addSpacing(8);
    titleRow->addWidget(lcFocusItemPriority);
    titleRow->addWidget(edPriority);
    layout->addLayout(titleRow);

    auto *keywordRow = new QHBoxLayout;
    lcFocusItemKeyword = caption(this, "lcFocusItemKeyword");
    edKeyWord = new QLineEdit(this);
    edKeyWord->setObjectName(QStringLiteral("edKeyWord"));
    lcFocusItemKeyword->setBuddy(edKeyWord);
    keywordRow->addWidget(lcFocusItemKeyword);
    keywordRow->addWidget(edKeyWord, 1);
    layout->addLayout(keywordRow);

    lcFocusItemDescription = caption(this, "lcFocusItemDescription");
    mmDesc = new QPlainTextEdit(this);
    mmDesc->setObjectName(QStringLiteral("mmDesc"));
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus on to the next control instead of typing a tab character into the note.
    mmDesc->setTabChangesFocus(true);
    lcFocusItemDescription->setBuddy(mmDesc);
    layout->addSpacing(4);
    layout->addWidget(lcFocusItemDescription);
    layout->addWidget(mmDesc);
    layout->addSpacing(4);

    acOK = new QAction(QStringLiteral("Đồ&ng ý"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    acCancel = new QAction(QStringLiteral("&Bỏ qua"), this);
    acCancel->setObjectName(QStringLiteral("acCancel"));
    // The buttons only trigger the actions, and each action's changed signal copies its text back
    // to its button, so a language text set on an action (numbers 2 and 3 below) relabels the
    // button too.
    connect(acOK, &QAction::triggered, this, &HighlightDialog::acOKExecute);
    connect(acCancel, &QAction::triggered, this, &HighlightDialog::acCancelExecute);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(acOK->text(), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setFixedSize(90, 25);
    // Enter pressed in a line edit presses OK.
    btnOK->setDefault(true);
    btnCancel = new QPushButton(acCancel->text(), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setFixedSize(90, 25);
    connect(btnOK, &QPushButton::clicked, acOK, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(acOK, &QAction::changed, btnOK, [this] { btnOK->setText(acOK->text()); });
    connect(acCancel, &QAction::changed, btnCancel, [this] { btnCancel->setText(acCancel->text()); });
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Each editor is bound to the dataset field it edits; the priority combo has its own binding
    // call with no field given.
    m_binding = new HighlightBinding(m_clients.highlights, this);
    m_binding->bindLineEdit(edNameFocus, Notes::NAME_FOC);
    m_binding->bindPriority(edPriority);
    m_binding->bindLineEdit(edKeyWord, Notes::KEYWORD_FOC);
    m_binding->bindMemo(mmDesc, Notes::DESC_FOC);

    // Designed texts and their numbers in the language files.
    m_languageTexts = new LanguageController(this);
    // Numbers 1 to 3 set Qt properties by name; the priority items are not properties, so numbers
    // 4 to 7 get a setter that replaces the item text at its index.
    m_languageTexts->add(1, this, "windowTitle");
    m_languageTexts->add(2, acOK, "text");
    m_languageTexts->add(3, acCancel, "text");
    for (int i = 0; i < 4; ++i)
        m_languageTexts->add(
            4 + quint32(i), [this, i](const QString &t) { edPriority->setItemText(i, t); },
            QString::fromUtf8(kPriorities[i]), QStringLiteral("edPriority.item%1").arg(i + 1));
}

// A row still pending is cancelled and a dataset this dialog opened is closed, so no unsaved
// insert outlives the dialog.
HighlightDialog::~HighlightDialog() {
    discardPending();
}

void HighlightDialog::Capture(NotesDatabase &clients, const Reader::ContentRow &sutta, const QUrl &pageUrl,
                              HtmlView &view, QWidget *owner, const std::function<void(HighlightDialog *)> &shown) {
    // The passage belongs to the sutta whose page it is selected in: the selection must come from that very page.
    if (!clients.vIsOKClients)
        return;
    // Checked before the asynchronous request is made; the page address is kept so the answer can
    // be checked against it. When vIsOKClients is false, nothing happens and no message is shown.
    if (!sutta.valid || pageUrl.isEmpty()) {
        Dialogs::plainMessage(captureRefusedText());
        return;
    }
    // The answer can come after the owner is gone; the QPointer is null by then and the callback
    // returns. The clients go in as a pointer and the sutta row and address as copies, because the
    // callback can run after Capture has returned.
    QPointer<QWidget> guard(owner);
    NotesDatabase *c = &clients;
    view.selectedHtmlWithUrl([c, guard, sutta, pageUrl, shown](const QString &html, const QUrl &from) {
        // One capture at a time: a second request made while the first was on its way is dropped.
        if (!guard || html.isEmpty() || guard->findChild<HighlightDialog *>())
            return;
        if (from != pageUrl) {
            // The page changed between the request and the answer: the passage cannot be placed for sure.
            Dialogs::plainMessage(captureRefusedText());
            return;
        }
        // The owner is the dialog's parent, which is what the findChild check above looks for, so
        // a later answer sees this dialog and is dropped.
        auto *dialog = new HighlightDialog(*c, guard);
        if (!dialog->start(Notes::buildHighlightPage(html), sutta)) {
            // start has already shown the reason. Deleting runs the destructor, which closes the
            // dataset again if start opened it before append failed.
            delete dialog;
            return;
        }
        // Centred on the window it was opened from.
        dialog->move(guard->frameGeometry().center() - dialog->rect().center());
        dialog->show();
        if (shown)
            shown(dialog);
    });
}

QString HighlightDialog::captureRefusedText() {
    return trText(QStringLiteral("Không xác định được bài kinh của đoạn văn đã chọn: trang kinh vừa thay đổi. "
                                 "Hãy chọn lại đoạn văn trong trang kinh đang hiện."),
                  QStringLiteral("The sutta of the selected passage could not be told: the page has just changed. "
                                 "Select the passage again in the page shown."));
}

// m_pending is set only after append succeeds, so a failed append leaves no row for this dialog to
// cancel later.
bool HighlightDialog::start(const QString &pageText, const Reader::ContentRow &sutta) {
    passagePage = pageText;
    Notes::HighlightDataSet &ds = *m_clients.highlights;
    try {
        if (!ds.isOpen()) {
            ds.openEmpty();
            m_openedDataSet = true;
        }
        // A row the browser has left modified is saved first, as leaving it would.
        ds.append();
    } catch (const Notes::HighlightSaveError &e) {
        Dialogs::plainMessage(Notes::postErrorText(e));
        return false;
    } catch (const Fb::Error &e) {
        Dialogs::plainMessage(Notes::saveErrorText(e.message()));
        return false;
    }
    m_pending = true;
    // These setValue calls write the new row, which append made the current row in Insert state.
    ds.setValue(Notes::NIK_SUT, sutta.idNik);
    ds.setValue(Notes::NIC_SUT, sutta.idNic);
    // The names the saved row will have from the sutta list, so a list showing the pending row labels it.
    ds.setValue(Notes::NAME_SUT_VIE, sutta.nameVie);
    ds.setValue(Notes::NAME_SUT_PAL, sutta.namePal);
    ds.setValue(Notes::NAME_SUT_ENG, sutta.nameEng);
    // The passage goes into the view before the dialog is first shown: a web view that begins to render while its
    // window is being shown has the toolkit remake that window, and the remade window is no longer modal.
    passageView->loadHtml(Notes::highlightPageBytes(passagePage));
    return true;
}

void HighlightDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // showEvent runs again whenever the window is shown again; without the flag a second FormShow
    // would reset the title to the default over what the user typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void HighlightDialog::FormShow() {
    // A blank page leaves the passage and title unset here; acOKExecute still sets the passage
    // before posting.
    if (m_pending && !passagePage.trimmed().isEmpty()) {
        const QByteArray bytes = Notes::highlightPageBytes(passagePage);
        m_clients.highlights->setValue(Notes::TEXT_FOC, bytes);
        m_clients.highlights->setValue(Notes::NAME_FOC, Notes::defaultHighlightTitle(bytes));
    }
    lcFocusItemTitle->setText(trText(QStringLiteral("Tiêu đề"), QStringLiteral("Title")));
    lcFocusItemPriority->setText(trText(QStringLiteral("Mức quan tâm"), QStringLiteral("Priority")));
    lcFocusItemKeyword->setText(trText(QStringLiteral("Từ khóa"), QStringLiteral("Keywords")));
    lcFocusItemDescription->setText(trText(QStringLiteral("Ghi chú"), QStringLiteral("Description")));
    edNameFocus->setFocus();
}

// On either error the method returns before accept(): the dialog stays open, m_pending stays true
// and the row keeps the user's values. When nothing is pending it only accepts.
void HighlightDialog::acOKExecute() {
    Notes::HighlightDataSet &ds = *m_clients.highlights;
    if (m_pending) {
        // The passage is set again just before the post, from passagePage, whether or not FormShow
        // set it.
        ds.setValue(Notes::TEXT_FOC, Notes::highlightPageBytes(passagePage));
        try {
            ds.post();
        } catch (const Notes::HighlightSaveError &e) {
            // Nothing was written; the dialog stays with everything the user typed.
            Dialogs::plainMessage(Notes::postErrorText(e));
            return;
        } catch (const Fb::Error &e) {
            Dialogs::plainMessage(Notes::saveErrorText(e.message()));
            return;
        }
        m_pending = false;
        if (m_openedDataSet)
            ds.close();
        m_openedDataSet = false;
    }
    accept();
}

void HighlightDialog::acCancelExecute() {
    reject();
}

// The row is discarded before QDialog::reject closes the dialog, which then deletes itself.
void HighlightDialog::reject() {
    discardPending();
    QDialog::reject();
}

void HighlightDialog::discardPending() {
    Notes::HighlightDataSet *ds = m_clients.highlights;
    if (!ds)
        return;
    // Cancels only while the dataset is still in Insert state; in any other state the current row
    // is not this dialog's new row, and cancel would discard that row's changes. Both flags are
    // cleared, so the destructor's call after a reject does nothing.
    if (m_pending && ds->state() == Notes::HighlightDataSet::Insert)
        ds->cancel();
    m_pending = false;
    if (m_openedDataSet)
        ds->close();
    m_openedDataSet = false;
}
