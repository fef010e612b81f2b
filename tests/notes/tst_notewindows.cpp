// The notes in the windows: the favourite command in the tree, the highlight capture and its dialog, and the
// highlights browser (filter, search, keys, edits, deletion, going to the sutta, export, one instance).
#include "NotesTestSupport.h"
#include "Startup.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "htmlview/HtmlView.h"
#include "notes/HighlightDialog.h"
#include "notes/HighlightPage.h"
#include "notes/HighlightsWindow.h"
#include "reader/CollectionTreeModel.h"
#include "reader/CollectionTreePane.h"
#include "reader/MainWindow.h"
#include "reader/TreeQuery.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

using namespace NotesTest;
using Notes::HighlightDataSet;

namespace {

constexpr int kTimeout = 20000;

// Modules and a main window over fresh copies of the sample databases; messages are recorded, and questions
// answered with `answer`.
class Session {
public:
    explicit Session(bool withClients = true) : m_folder(withClients) {
        qputenv("XDG_CONFIG_HOME", QDir(m_folder.path()).filePath("config").toUtf8());
        GlobalInterfaceLang = 0;
        GlobalFontName = QStringLiteral("Segoe UI");
        Dialogs::setHook([this](const QString &title, const QString &text) {
            messages << title + "|" + text;
            return answer;
        });
        ok = Startup::createDataModules(&m_owner, m_folder.path());
        if (ok) {
            Modules::scriptureDatabase()->vOpenSutta = 3;
            Modules::scriptureDatabase()->vLanguageSutta = 1;
        }
    }
    ~Session() {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmFocusHighlight") || qobject_cast<HighlightDialog *>(w))
                windows << w;
        for (const QPointer<QWidget> &w : windows)
            delete w.data();
        window.reset();
        Startup::destroyDataModules();
        Dialogs::setHook({});
    }
    MainWindow *openShown() {
        window.reset(Startup::createMainWindow());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window.get();
    }
    NotesDatabase *clients() const { return Modules::notesDatabase(); }

    bool ok = false;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::No;
    std::unique_ptr<MainWindow> window;

private:
    DataFolder m_folder;
    QObject m_owner;
};

int currentIdNic(MainWindow *w) {
    const Reader::TreeRow *r = w->treePane()->currentTreeRow();
    return r ? r->idNic : -1;
}

int markerOf(MainWindow *w, int idNic) {
    const int row = w->treePane()->treeModel()->findIdNic(idNic);
    return row < 0 ? -1 : w->treePane()->treeRows().at(row).favSutta;
}

QString documentHtml(HtmlView *view) {
    auto result = std::make_shared<std::optional<QString>>();
    view->toHtml([result](const QString &t) { *result = t; });
    QElapsedTimer t;
    t.start();
    while (!result->has_value() && t.elapsed() < kTimeout)
        QTest::qWait(10);
    return result->value_or(QString());
}

// Selects the whole page of the sutta view, once it shows the sample sutta idNic, and waits until the window
// knows.
bool selectAllInView(MainWindow *w, int idNic) {
    const QString line = QStringLiteral("(Bài mẫu số %1)").arg(idNic);
    QElapsedTimer t;
    t.start();
    while (!documentHtml(w->suttaView).contains(line) && t.elapsed() < kTimeout)
        QTest::qWait(20);
    w->activateWindow();
    w->suttaView->setFocus();
    w->suttaView->selectAll();
    while (!w->suttaView->hasSelection() && t.elapsed() < kTimeout) {
        QTest::qWait(200);
        w->suttaView->selectAll();
    }
    w->updateActions();
    if (!w->suttaView->hasSelection())
        qWarning() << "No selection in the page:" << documentHtml(w->suttaView).left(300)
                   << w->suttaView->selectedText() << t.elapsed();
    return w->suttaView->hasSelection();
}

// Runs the capture command and returns its dialog once it is open.
HighlightDialog *capture(MainWindow *w) {
    w->acFocusHighlight->trigger();
    HighlightDialog *dialog = nullptr;
    QElapsedTimer t;
    t.start();
    while (!dialog && t.elapsed() < kTimeout) {
        QTest::qWait(10);
        dialog = w->findChild<HighlightDialog *>();
    }
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

HighlightsWindow *browserOf() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmFocusHighlight"))
            return qobject_cast<HighlightsWindow *>(w);
    return nullptr;
}

int browserCount() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("frmFocusHighlight") ? 1 : 0;
    return n;
}

// Saved highlights the browser tests start from: two in DN, one in MN.
void addSampleHighlights(NotesDatabase &dm) {
    auto page = [](const char *text) {
        return Notes::highlightPageBytes(Notes::buildHighlightPage(QString::fromUtf8(text)));
    };
    insertHighlight(dm, {.id = 1,
                         .nik = 1,
                         .nic = 3,
                         .title = "Tâm an",
                         .keywords = "tâm",
                         .priority = 1,
                         .text = page("<p>Như vầy tôi nghe.</p>")});
    insertHighlight(
        dm,
        {.id = 2, .nik = 1, .nic = 4, .title = "Chánh Pháp", .keywords = "pháp", .text = page("<p>Ta sẽ giảng</p>")});
    insertHighlight(dm, {.id = 3,
                         .nik = 2,
                         .nic = 40,
                         .title = "Trung đạo",
                         .keywords = "đạo",
                         .priority = 4,
                         .text = page("<p>Như vầy tôi nghe.</p>")});
}

} // namespace

class TestNoteWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!templateDir().isEmpty()); }
    void favouriteCommand();
    void withoutTheUserDatabase();
    void captureCancelAndSave();
    void captureRefusesWhatDoesNotFit();
    void captureWhileTheBrowserIsOpen();
    void captureFilesUnderThePageShown();
    void browserListAndKeys();
    void browserLongSearch();
    void browserEditsAndDeletes();
    void browserGoesToTheSutta();
    void browserExports();
};

void TestNoteWindows::favouriteCommand() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    const int rows = w->treePane()->treeRows().size();
    // Sutta 5 has a second translation: marker 3, then 2 as a favourite, then 3 again.
    QVERIFY(w->treePane()->LocateSutta(5));
    QCOMPARE(markerOf(w, 5), 3);
    w->updateActions();
    QVERIFY(w->acFavSutta->isEnabled());
    QCOMPARE(w->acFavSutta->text(), QStringLiteral("Đánh dấu cần quan tâm"));
    w->acFavSutta->trigger();
    QCOMPARE(markerOf(w, 5), 2);
    QCOMPARE(currentIdNic(w), 5);
    QCOMPARE(w->treePane()->treeRows().size(), rows);
    QCOMPARE(w->acFavSutta->text(), QStringLiteral("Bỏ dấu quan tâm"));
    QVERIFY(w->treePane()
                ->treeModel()
                ->indexOfRow(w->treePane()->treeModel()->findIdNic(5), Reader::CollectionTreeModel::ColFavSutta)
                .data(Qt::DecorationRole)
                .isValid());
    w->acFavSutta->trigger();
    QCOMPARE(markerOf(w, 5), 3);

    // Sutta 1 has none: 0, 1, and the English captions.
    GlobalInterfaceLang = 1;
    QVERIFY(w->treePane()->LocateSutta(1));
    w->updateActions();
    QCOMPARE(w->acFavSutta->text(), QStringLiteral("Important"));
    w->acFavSutta->trigger();
    QCOMPARE(markerOf(w, 1), 1);
    QCOMPARE(w->acFavSutta->text(), QStringLiteral("Unimportant"));
    QCOMPARE(s.clients()->qryFavSuttaLocate(1).favouriteSut, 1);

    // A chapter: nothing happens.
    int chapter = 0;
    for (const Reader::TreeRow &r : w->treePane()->treeRows())
        if (r.isNode() && !chapter)
            chapter = r.idNic;
    QVERIFY(chapter >= Reader::kFirstNodeRow);
    QVERIFY(w->treePane()->LocateSutta(chapter));
    w->acFavSutta->trigger();
    QCOMPARE(currentIdNic(w), chapter);
    QCOMPARE(markerOf(w, 1), 1);
    QCOMPARE(markerOf(w, chapter), 0);
    QVERIFY(s.messages.isEmpty());

    // Another collection's tree reads its markers too.
    s.clients()->qryFavSuttaPost({true, 2, 45, "a", "b", "c", 1}, 2, 45);
    w->acMN->trigger();
    QCOMPARE(markerOf(w, 45), 2);
}

void TestNoteWindows::withoutTheUserDatabase() {
    Session s(false);
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(5));
    QVERIFY(selectAllInView(w, 5));
    QVERIFY(!w->acFavSutta->isEnabled());
    QVERIFY(!w->acFocusHighlight->isEnabled());
    QVERIFY(!w->acOrganization->isEnabled());
    QCOMPARE(markerOf(w, 5), 0); // not even the second-translation marker
    // Run anyway, the browser command says why and opens nothing.
    emit w->acOrganization->triggered();
    QCOMPARE(s.messages, QStringList{kApplicationTitle + "|Hệ thống dữ liệu chưa sẵn sàng!"});
    QCOMPARE(browserCount(), 0);
}

void TestNoteWindows::captureCancelAndSave() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(12));
    w->updateActions();
    QVERIFY(!w->acFocusHighlight->isEnabled()); // no selection yet
    QVERIFY(selectAllInView(w, 12));
    QVERIFY(w->acFocusHighlight->isEnabled());

    // Cancel, then the close box: nothing saved either time.
    for (int round = 0; round < 2; ++round) {
        HighlightDialog *dialog = capture(w);
        QVERIFY(dialog);
        QCOMPARE(QApplication::activeModalWidget(), dialog);
        QCOMPARE(dialog->edPriority->currentText(), QStringLiteral("Cao"));
        QVERIFY(!dialog->edNameFocus->text().isEmpty());
        QVERIFY(dialog->edNameFocus->text().size() <= 63);
        QCOMPARE(dialog->edNameFocus->text(),
                 Notes::defaultHighlightTitle(Notes::highlightPageBytes(dialog->passagePage)));
        if (round == 0)
            dialog->btnCancel->click();
        else
            dialog->close();
        QTRY_VERIFY(!w->findChild<HighlightDialog *>());
        QCOMPARE(storedIds(*s.clients()), QList<int>{});
    }

    HighlightDialog *dialog = capture(w);
    QVERIFY(dialog);
    // The dialog shows the very bytes that are stored.
    QTRY_COMPARE_WITH_TIMEOUT(dialog->passageView->html(), Notes::highlightPageBytes(dialog->passagePage), kTimeout);
    dialog->edKeyWord->setText(QStringLiteral("tâm 🙏"));
    emit dialog->edKeyWord->textEdited(dialog->edKeyWord->text());
    dialog->edPriority->setCurrentIndex(0);
    emit dialog->edPriority->activated(0);
    dialog->mmDesc->setPlainText(QStringLiteral("Ghi chú\nhai dòng"));
    dialog->btnOK->click();
    QTRY_VERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(storedIds(*s.clients()), QList<int>{1});
    HighlightDataSet &ds = *s.clients()->highlights;
    QVERIFY(!ds.isOpen()); // opened for the capture only
    ds.open();
    QCOMPARE(ds.value(Notes::NIK_SUT).toInt(), 1);
    QCOMPARE(ds.value(Notes::NIC_SUT).toInt(), 12);
    QCOMPARE(ds.value(Notes::PRIORITY_FOC).toInt(), 1);
    QCOMPARE(ds.value(Notes::KEYWORD_FOC).toString(), QStringLiteral("tâm 🙏"));
    QCOMPARE(ds.value(Notes::DESC_FOC).toString(), QStringLiteral("Ghi chú\nhai dòng"));
    const QByteArray stored = ds.textFoc(0);
    QVERIFY(stored.startsWith("\xEF\xBB\xBF<HTML>\r\n<head>\r\n"));
    QVERIFY(stored.endsWith("\r\n</font>\r\n</blockquote>\r\n</body>\r\n</head>\r\n</HTML>\r\n"));
    QVERIFY(QString::fromUtf8(stored).contains(QStringLiteral("(Bài mẫu số 12)")));
    QVERIFY(s.messages.isEmpty());
}

void TestNoteWindows::captureRefusesWhatDoesNotFit() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(12));
    QVERIFY(selectAllInView(w, 12));
    HighlightDialog *dialog = capture(w);
    QVERIFY(dialog);
    const QString tooLong(128, QLatin1Char('x'));
    dialog->edNameFocus->setText(tooLong);
    emit dialog->edNameFocus->textEdited(tooLong);
    dialog->btnOK->click();
    // Said why, nothing saved, and the dialog still open with the text.
    QCOMPARE(s.messages.size(), 1);
    QVERIFY2(s.messages.first().contains(QStringLiteral("128")) && s.messages.first().contains(QStringLiteral("127")),
             qPrintable(s.messages.first()));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->edNameFocus->text(), tooLong);
    QCOMPARE(storedIds(*s.clients()), QList<int>{});
    dialog->edNameFocus->setText(tooLong.left(127));
    emit dialog->edNameFocus->textEdited(tooLong.left(127));
    dialog->btnOK->click();
    QTRY_VERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(storedIds(*s.clients()), QList<int>{1});
}

void TestNoteWindows::captureFilesUnderThePageShown() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(12));
    QVERIFY(selectAllInView(w, 12));
    const QByteArray page12 = w->suttaView->html();

    // The view ends up on another page than the one built for the tree's row (as when the engine goes its own
    // way): the passage cannot be told apart, so nothing is filed and the reader is told.
    QVERIFY(w->treePane()->LocateSutta(13));
    QVERIFY(selectAllInView(w, 13));
    w->suttaView->loadHtml(page12);
    QVERIFY(selectAllInView(w, 12));
    QCOMPARE(w->treePane()->currentTreeRow()->idNic, 13);
    s.messages.clear();
    w->acFocusHighlight->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(s.messages.size(), 1, kTimeout);
    QVERIFY(s.messages.first().contains(HighlightDialog::captureRefusedText()));
    QVERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(storedIds(*s.clients()), QList<int>{});

    // The tree moves while the page stays: the passage goes with the page's sutta, named as the page's.
    QVERIFY(w->treePane()->LocateSutta(14));
    QVERIFY(selectAllInView(w, 14));
    {
        const QSignalBlocker quiet(w->suttaTree->selectionModel());
        QVERIFY(w->treePane()->LocateSutta(15));
    }
    QCOMPARE(w->treePane()->currentTreeRow()->idNic, 15);
    HighlightDialog *dialog = capture(w);
    QVERIFY(dialog);
    dialog->btnOK->click();
    QTRY_VERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(storedIds(*s.clients()), QList<int>{1});
    Fb::Statement q(s.clients()->dbClientNikaya, s.clients()->trClientNikaya);
    q.prepare(QStringLiteral("select NIC_SUT from SUTTA_TEXT_FOCUS where ID_FOC = 1"));
    q.execute();
    QVERIFY(q.fetch());
    QCOMPARE(q.value(0).toInt(), 14);
}

void TestNoteWindows::captureWhileTheBrowserIsOpen() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b && QTest::qWaitForWindowExposed(b));
    HighlightDataSet &ds = *s.clients()->highlights;
    QVERIFY(w->treePane()->LocateSutta(12));
    QVERIFY(selectAllInView(w, 12));

    // The pending row shows in the list with its sutta and passage; cancelled, it goes.
    HighlightDialog *dialog = capture(w);
    QVERIFY(dialog);
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(b->highlightGrid->currentIndex().row(), 3);
    QVERIFY(b->edSuttaName->text().startsWith(QStringLiteral("(Trường Bộ - Kinh ")));
    QTRY_COMPARE_WITH_TIMEOUT(b->passageView->html(), Notes::highlightPageBytes(dialog->passagePage), kTimeout);
    dialog->btnCancel->click();
    QTRY_VERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(ds.recordCount(), 3);
    QVERIFY(ds.isOpen()); // the browser's list stays
    QCOMPARE(storedIds(*s.clients()), QList<int>({1, 2, 3}));

    // Saved, it stays in the list under its new number, passage and all.
    dialog = capture(w);
    QVERIFY(dialog);
    const QByteArray page = Notes::highlightPageBytes(dialog->passagePage);
    dialog->btnOK->click();
    QTRY_VERIFY(!w->findChild<HighlightDialog *>());
    QCOMPARE(listedIds(ds), QList<int>({1, 2, 3, 4}));
    QCOMPARE(ds.currentRow(), 3);
    QCOMPARE(b->edTitleFocus->text(), Notes::defaultHighlightTitle(page));
    QTRY_COMPARE_WITH_TIMEOUT(b->passageView->html(), page, kTimeout);
    QVERIFY(s.messages.isEmpty());
}

void TestNoteWindows::browserListAndKeys() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->acOrganization->isEnabled());
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    HighlightDataSet &ds = *s.clients()->highlights;
    QCOMPARE(ds.recordCount(), 3);
    QVERIFY(!b->vIsInitFocus);
    // One instance: asked again, the same window comes back from the task bar.
    b->showMinimized();
    w->acOrganization->trigger();
    QCOMPARE(browserCount(), 1);
    QTRY_VERIFY(!b->isMinimized());

    // The collection filter, then the search box typed into, key by key.
    b->cbSuttaType->setCurrentIndex(2);
    QCOMPARE(listedIds(ds), QList<int>{3});
    b->cbSuttaType->setCurrentIndex(6);
    QCOMPARE(ds.recordCount(), 0);
    b->cbSuttaType->setCurrentIndex(0);
    QTest::keyClicks(b->edSearch, QStringLiteral("PHA"));
    QCOMPARE(ds.recordCount(), 0); // "Á" is not "A"
    QTest::keyClick(b->edSearch, Qt::Key_Backspace);
    b->edSearch->setText(QStringLiteral("PHÁ"));
    QTest::keyClick(b->edSearch, Qt::Key_End);
    QCOMPARE(listedIds(ds), QList<int>{2});
    QTest::keyClicks(b->edSearch, QStringLiteral("%"));
    QCOMPARE(ds.recordCount(), 0);
    b->edSearch->clear();
    QTest::keyClick(b->edSearch, Qt::Key_Backspace);
    QCOMPARE(ds.recordCount(), 3);

    // Down and Up move the row and stop at the ends; Enter re-reads nothing.
    QCOMPARE(ds.currentRow(), 0);
    QTest::keyClick(b->edSearch, Qt::Key_Up);
    QCOMPARE(ds.currentRow(), 0);
    QTest::keyClick(b->edSearch, Qt::Key_Down);
    QTest::keyClick(b->edSearch, Qt::Key_Down);
    QTest::keyClick(b->edSearch, Qt::Key_Down);
    QCOMPARE(ds.currentRow(), 2);
    QCOMPARE(b->highlightGrid->currentIndex().row(), 2);
    QTest::keyClick(b->edSearch, Qt::Key_Return);
    QCOMPARE(ds.currentRow(), 2);
    // The view, label and editors follow the row.
    const Notes::HighlightRow &r = *ds.current();
    QCOMPARE(b->edTitleFocus->text(), r[Notes::NAME_FOC].toString());
    QCOMPARE(b->edSuttaName->text(), s.clients()->qryFocusNAME_SUT_VIEGetText(r));
    QCOMPARE(b->edPriority->currentIndex(), r[Notes::PRIORITY_FOC].toInt() - 1);
    QTRY_COMPARE_WITH_TIMEOUT(b->passageView->html(), ds.textFoc(2), kTimeout);

    // Closing the window closes the dataset.
    b->close();
    QTRY_VERIFY(!browserOf());
    QVERIFY(!ds.isOpen());
}

// Titles and keywords hold 127 characters: a search as long finds its highlight, a longer one finds nothing, and
// typing on never brings up an error or empties the list by mistake.
void TestNoteWindows::browserLongSearch() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    const QString title = QString(120, QLatin1Char('a')) + QStringLiteral(" 100%_!");
    QCOMPARE(title.size(), 127);
    insertHighlight(*s.clients(), {.id = 10, .nik = 2, .nic = 41, .title = title, .keywords = QStringLiteral("dài")});
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    HighlightDataSet &ds = *s.clients()->highlights;
    QCOMPARE(ds.recordCount(), 4);

    QTest::keyClicks(b->edSearch, title);
    QCOMPARE(s.messages, QStringList());
    QCOMPARE(listedIds(ds), QList<int>{10});
    QTest::keyClicks(b->edSearch, QStringLiteral("a"));
    QCOMPARE(ds.recordCount(), 0);
    QTest::keyClick(b->edSearch, Qt::Key_Backspace);
    QCOMPARE(listedIds(ds), QList<int>{10});
    QCOMPARE(s.messages, QStringList());

    // Far longer, pasted: nothing found, nothing said, and the list comes back when the box is emptied.
    b->edSearch->setText(QString(9000, QLatin1Char('%')));
    QTest::keyClick(b->edSearch, Qt::Key_End);
    QCOMPARE(ds.recordCount(), 0);
    QVERIFY(ds.isOpen());
    b->edSearch->clear();
    QTest::keyClick(b->edSearch, Qt::Key_Backspace);
    QCOMPARE(ds.recordCount(), 4);
    QCOMPARE(s.messages, QStringList());
}

void TestNoteWindows::browserEditsAndDeletes() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b && QTest::qWaitForWindowExposed(b));
    HighlightDataSet &ds = *s.clients()->highlights;
    QVERIFY(!b->DataSetPost1->isEnabled());

    // Typing puts the row in edit state; discarding brings the old title back.
    const QString old = b->edTitleFocus->text();
    QTest::keyClicks(b->edTitleFocus, QStringLiteral(" new"));
    QCOMPARE(ds.state(), HighlightDataSet::Edit);
    QVERIFY(b->DataSetPost1->isEnabled() && b->DataSetCancel1->isEnabled());
    b->DataSetCancel1->trigger();
    QCOMPARE(b->edTitleFocus->text(), old);
    QCOMPARE(storedIds(*s.clients()), QList<int>({1, 2, 3}));

    // Leaving a modified row saves it, renumbered; so does a new search.
    QTest::keyClicks(b->edTitleFocus, QStringLiteral(" new"));
    QTest::keyClick(b->edSearch, Qt::Key_Down);
    QCOMPARE(storedIds(*s.clients()), QList<int>({2, 3, 4}));
    QTest::keyClicks(b->mmDesc, QStringLiteral("a note"));
    QTest::keyClicks(b->edSearch, QStringLiteral("o"));
    QCOMPARE(storedIds(*s.clients()), QList<int>({3, 4, 5}));
    b->edSearch->clear();
    QTest::keyClick(b->edSearch, Qt::Key_Backspace);
    QCOMPARE(ds.recordCount(), 3);

    // Save refuses a title over its limit and says why; the row stays modified.
    ds.setCurrentRow(0);
    const QString tooLong(128, QLatin1Char('t'));
    b->edTitleFocus->setText(tooLong);
    emit b->edTitleFocus->textEdited(tooLong);
    b->DataSetPost1->trigger();
    QCOMPARE(s.messages.size(), 1);
    QCOMPARE(ds.state(), HighlightDataSet::Edit);
    QTest::keyClick(b->edSearch, Qt::Key_Down); // leaving fails the same way
    QCOMPARE(s.messages.size(), 2);
    QCOMPARE(ds.currentRow(), 0);
    QCOMPARE(b->highlightGrid->currentIndex().row(), 0);
    b->DataSetCancel1->trigger();

    // Deletion asks: No keeps the row, Yes removes it.
    const int id = ds.current()->idFoc();
    s.answer = QMessageBox::No;
    b->DataSetDelete1->trigger();
    QCOMPARE(s.messages.size(), 3);
    QVERIFY(s.messages.last().endsWith(QStringLiteral("Đồng ý xóa dữ liệu đang chọn?")));
    QVERIFY(storedIds(*s.clients()).contains(id));
    s.answer = QMessageBox::Yes;
    b->DataSetDelete1->trigger();
    QVERIFY(!storedIds(*s.clients()).contains(id));
    QCOMPARE(ds.recordCount(), 2);
}

void TestNoteWindows::browserGoesToTheSutta() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(w->session().collection(), 1);
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b && QTest::qWaitForWindowExposed(b));
    HighlightDataSet &ds = *s.clients()->highlights;
    const int before = currentIdNic(w);

    // Toggle up: choosing a highlight changes only this window.
    ds.setCurrentRow(int(listedIds(ds).indexOf(3)));
    QCOMPARE(currentIdNic(w), before);
    // Toggle down: its sutta opens in the main window (another collection), with the passage in yellow.
    b->bIsViewSutta->trigger();
    QVERIFY(b->vIsViewSutta);
    QCOMPARE(w->session().collection(), 2);
    QCOMPARE(currentIdNic(w), 40);
    QTRY_VERIFY_WITH_TIMEOUT(documentHtml(w->suttaView).contains(QStringLiteral("data-htmlview-mark")), kTimeout);
    const QString html = documentHtml(w->suttaView);
    QVERIFY(html.contains(QStringLiteral("yellow"), Qt::CaseInsensitive));
    // The next one, in the collection shown before.
    QTest::keyClick(b->edSearch, Qt::Key_Up);
    QCOMPARE(w->session().collection(), 1);
    QCOMPARE(currentIdNic(w), ds.current()->values[Notes::NIC_SUT].toInt());
    b->bIsViewSutta->trigger();
    QVERIFY(!b->vIsViewSutta);
}

void TestNoteWindows::browserExports() {
    Session s;
    QVERIFY(s.ok);
    addSampleHighlights(*s.clients());
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acOrganization->trigger();
    HighlightsWindow *b = browserOf();
    QVERIFY(b && QTest::qWaitForWindowExposed(b));
    b->cbSuttaType->setCurrentIndex(1); // the two of DN
    QTemporaryDir out;
    const QString md = out.filePath("notes.md");
    QVERIFY(b->exportTo(md, Notes::ExportFormat::Markdown));
    QFile f(md);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains(QStringLiteral("## Tâm an")));
    QVERIFY(text.contains(QStringLiteral("## Chánh Pháp")));
    QVERIFY(!text.contains(QStringLiteral("Trung đạo")));
    QVERIFY(text.contains(QStringLiteral("> Như vầy tôi nghe.")));
    QVERIFY(text.contains(QStringLiteral("(Trường Bộ - ")));
    // A folder that cannot be written says so.
    QVERIFY(!b->exportTo(out.filePath("missing/notes.html"), Notes::ExportFormat::Html));
    QCOMPARE(s.messages.size(), 1);
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestNoteWindows t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_notewindows.moc"
