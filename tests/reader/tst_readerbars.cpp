// The main window's bars as a reader meets them: every control reachable at the smallest window, the
// overflow menu of the content row, captions that keep their dots, and the texts of the find bar and of
// the toolkit's own dialogs in both interface languages.
#include "ReaderTestSupport.h"
#include "localization/Localization.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QWidgetAction>

using namespace ReaderTest;

namespace {

// The English language file from the source tree, which tests copy beside the databases when they
// need it.
const QString kSourceLang = QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang/English.lng");

// The language file beside the databases, or none.
void placeLanguageFile(bool present) {
    // Any earlier copy is removed first, because QFile::copy does not overwrite an existing file.
    // With present false, the file is simply gone.
    const QString target = QDir(dataDir()).filePath(QStringLiteral("English.lng"));
    QFile::remove(target);
    if (present)
        QVERIFY(QFile::copy(kSourceLang, target));
}

// The toolkit's "more" button of a bar; null while everything fits.
QToolButton *overflowButton(QToolBar *bar) {
    // Looks the button up by the object name the toolkit gives a bar's extension button.
    return bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
}

// Opens the bar's overflow menu with a click and hands it to `use` while it is open.
bool useOverflowMenu(QToolBar *bar, const std::function<void(QMenu *)> &use) {
    QToolButton *more = overflowButton(bar);
    if (!more || !more->isVisible())
        return false;
    bool opened = false;
    QTimer::singleShot(0, bar, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        if (menu)
            use(menu);
    });
    QTest::mouseClick(more, Qt::LeftButton);
    return opened;
}

bool onBar(QToolBar *bar, QAction *a) {
    QWidget *w = bar->widgetForAction(a);
    // The control counts as on the bar only if it is visible and lies wholly inside the bar's
    // rectangle. A control that is clipped or moved to the overflow does not count.
    return w && w->isVisible() && bar->rect().contains(w->geometry());
}

} // namespace

// Tests the main window's bars, their overflow menu and captions, and the toolkit dialogs, at the
// window sizes and interface languages a reader can reach.
class TestReaderBars : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void cleanup();
    void everythingReachableAtSmallestWindow_data();
    void everythingReachableAtSmallestWindow();
    void overflowSwitchesContentLanguage();
    void dottedCaption();
    void findBarFollowsInterface();
    void toolkitDialogsFollowInterface();
    void printedPageNamesTheSutta();
    void tabShowsEachBarControl_data();
    void tabShowsEachBarControl();
};

// Runs after each test: removes the language file, rescans so the designed texts return, and
// resets the interface language to 0. The next test then starts from Vietnamese texts whatever the
// last one switched to.
void TestReaderBars::cleanup() {
    placeLanguageFile(false);
    LanguageManager::instance()->scan(dataDir()); // back to the designed texts
    GlobalInterfaceLang = 0;
}

// Interface language 0 is Vietnamese and 1 is English, in both test runs.
void TestReaderBars::everythingReachableAtSmallestWindow_data() {
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<int>("idNic"); // 15 has a second translation, whose button then shows too
    QTest::newRow("Vietnamese") << 0 << 14;
    QTest::newRow("Vietnamese, second translation") << 0 << 15;
    QTest::newRow("English") << 1 << 14;
    QTest::newRow("English, second translation") << 1 << 15;
}

void TestReaderBars::everythingReachableAtSmallestWindow() {
    QFETCH(int, interfaceLang);
    QFETCH(int, idNic);
    placeLanguageFile(true);
    // The session reopens the sutta given as vLastSutta in nikaya 1, which is why the
    // second-translation control follows idNic below.
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = idNic;
    GlobalInterfaceLang = interfaceLang;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QCOMPARE(GlobalInterfaceLang, interfaceLang);
    w->resize(w->minimumSize());
    // The window cannot shrink below its minimum, which the test expects to be 800 by 600.
    QTRY_COMPARE(w->size(), QSize(800, 600));
    // The second-translation command may sit on the bar as a button or be moved into the overflow
    // menu. Either way it shows only for sutta 15.
    QCOMPARE(w->btnOtherTranslate->isVisibleTo(w) || w->acOtherTranslate->isVisible(), idNic == 15);

    // The top bar and the tree's row hold all their controls.
    for (QAction *a : w->barMenu->actions())
        if (!qobject_cast<QWidgetAction *>(a) && a->isVisible())
            QVERIFY2(onBar(w->barMenu, a), qPrintable(a->objectName()));
    // The casts give the initializer list a single element type.
    for (QWidget *b :
         {static_cast<QWidget *>(w->btnDN), static_cast<QWidget *>(w->btnKN), static_cast<QWidget *>(w->edFilterSutta)})
        QVERIFY2(b->isVisible() && b->parentWidget()->rect().contains(b->geometry()), qPrintable(b->objectName()));
    QVERIFY(w->edFilterSutta->width() >= 100);

    // Each command of the content row is on it or in its overflow menu.
    QList<QAction *> inMenu;
    // The overflow menu is opened, and its actions read, only when the button shows. Otherwise
    // inMenu stays empty and every command must be on the bar.
    if (QToolButton *more = overflowButton(w->barContent); more && more->isVisible()) {
        QVERIFY(more->menu());
        QVERIFY(useOverflowMenu(w->barContent, [&inMenu](QMenu *menu) {
            inMenu = menu->actions();
            menu->close();
        }));
    }
    // Counts the commands that did not fit on the bar. Each must be in the menu, and their number
    // must equal the menu's size, so the menu holds nothing else. At this width at least one
    // command has to overflow.
    int overflowing = 0;
    for (QAction *a : w->barContent->actions()) {
        if (!a->isVisible())
            continue; // the second translation's command while hidden
        QWidget *control = w->barContent->widgetForAction(a);
        // Widget actions that take no focus are gaps and the spacer. They are neither commands nor
        // menu entries.
        if (qobject_cast<QWidgetAction *>(a) && control->focusPolicy() == Qt::NoFocus)
            continue; // gaps and the spacer
        const QString name = control->objectName() + a->objectName();
        QVERIFY2(onBar(w->barContent, a) || inMenu.contains(a), qPrintable(name));
        if (!onBar(w->barContent, a))
            ++overflowing;
    }
    QVERIFY(overflowing > 0);
    QCOMPARE(overflowing, int(inMenu.size()));
    // At this width the content languages do not fit beside the rest.
    QVERIFY(!w->btnEng->isVisible());
}

// At 800 by 600 the English content button is off the bar. Choosing "Anh" from the overflow menu
// must switch the sutta's content language to 2: in memory, in the stored options, on the buttons,
// and in the session. The same sutta, 15, is then shown again.
void TestReaderBars::overflowSwitchesContentLanguage() {
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 15;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->resize(800, 600);
    QTRY_VERIFY(!w->btnEng->isVisible());
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    QString shown;
    QVERIFY(useOverflowMenu(w->barContent, [&shown](QMenu *menu) {
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Anh")) {
                shown = a->text();
                QVERIFY(a->isCheckable() && !a->isChecked());
                // The entry is chosen from the keyboard. Return triggers it and closes the menu,
                // which lets the click that opened the menu return.
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
            }
    }));
    QCOMPARE(shown, QStringLiteral("Anh"));
    QCOMPARE(s.dm()->vLanguageSutta, 2);
    QCOMPARE(storedOption("LanguageSutta").toInt(), 2);
    QVERIFY(w->btnEng->isChecked() && !w->btnViet->isChecked());
    QVERIFY(done.wait(kTimeout));
    QCOMPARE(shownSutta(w), 15);
    QCOMPARE(w->session().language(), 2);
    // The menu shows the language now in use as the checked one.
    QVERIFY(useOverflowMenu(w->barContent, [](QMenu *menu) {
        QStringList checked;
        for (QAction *a : menu->actions())
            if (a->isChecked())
                checked << a->text();
        QCOMPARE(checked, QStringList{QStringLiteral("Anh")});
        menu->close();
    }));
}

// The caption keeps its trailing dots in both interface languages. Switching bcbLanguage to 1 and
// back to 0 changes the text each way.
void TestReaderBars::dottedCaption() {
    placeLanguageFile(true);
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 15;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QTRY_VERIFY(w->btnOtherTranslate->isVisible());
    QCOMPARE(w->btnOtherTranslate->text(), QString::fromUtf8("Bản dịch khác..."));
    w->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(w->btnOtherTranslate->text(), QStringLiteral("Other translation..."));
    w->bcbLanguage->setCurrentIndex(0);
    QCOMPARE(w->btnOtherTranslate->text(), QString::fromUtf8("Bản dịch khác..."));
    // The highlight button keeps its short caption in both languages, the command its long one.
    QCOMPARE(w->btnFocusHighlight->text(), QString::fromUtf8("Đánh dấu..."));
    QCOMPARE(w->acFocusHighlight->text(), QString::fromUtf8("Đánh dấu đoạn kinh quan trọng"));
}

void TestReaderBars::findBarFollowsInterface() {
    placeLanguageFile(true);
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->acFindDialog->trigger();
    // The find bar is looked up by its object name inside the sutta view. The first label in it is
    // the "Find:" caption.
    auto *label = w->suttaView->findChild<QWidget *>(QStringLiteral("FindBar"))->findChild<QLabel *>();
    QVERIFY(label && label->isVisible());
    QCOMPARE(label->text(), QString::fromUtf8("Tìm:"));
    w->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(label->text(), QStringLiteral("Find:"));
    w->bcbLanguage->setCurrentIndex(0);
    QCOMPARE(label->text(), QString::fromUtf8("Tìm:"));
}

// Copies the build's toolkit translation into a translations folder beside the databases. It
// checks that the print preview, a non-native save dialog and two toolkit strings follow the
// interface language both ways. The copy is removed at the end.
void TestReaderBars::toolkitDialogsFollowInterface() {
    placeLanguageFile(true);
    // The build's translation of the toolkit's texts, beside the databases as the program has it.
    QDir(dataDir()).mkpath(QStringLiteral("translations"));
    const QString qm = QDir(dataDir()).filePath(QStringLiteral("translations/qtbase_vi.qm"));
    QFile::remove(qm);
    QVERIFY(QFile::copy(QStringLiteral(VETHMORA_BIN_DIR "/translations/qtbase_vi.qm"), qm));
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    // The dialogs are built anew on each call, so their texts are read under whichever toolkit
    // translation is installed at that moment.
    const auto dialogTexts = [] {
        QPrintPreviewDialog preview;
        QFileDialog save(nullptr, QString(), QString(), QStringLiteral("*.htm"));
        // A non-native dialog is made of toolkit widgets, so its look-in label and button box can
        // be found and read.
        save.setOption(QFileDialog::DontUseNativeDialog);
        save.setAcceptMode(QFileDialog::AcceptSave);
        auto *lookIn = save.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        auto *buttons = save.findChild<QDialogButtonBox *>();
        return QStringList{preview.windowTitle(), lookIn ? lookIn->text() : QString(),
                           buttons ? buttons->button(QDialogButtonBox::Cancel)->text() : QString(),
                           QCoreApplication::translate("QPlatformTheme", "&Yes"),
                           QCoreApplication::translate("QPrintDialog", "Print")};
    };
    const QStringList vietnamese{QString::fromUtf8("Xem trước khi in"), QString::fromUtf8("Tìm trong:"),
                                 QString::fromUtf8("Hủy"), QString::fromUtf8("&Có"), QStringLiteral("In")};
    const QStringList english{"Print Preview", "Look in:", "Cancel", "&Yes", "Print"};
    QCOMPARE(dialogTexts(), vietnamese);
    w->bcbLanguage->setCurrentIndex(1);
    QCOMPARE(dialogTexts(), english);
    w->bcbLanguage->setCurrentIndex(0);
    QCOMPARE(dialogTexts(), vietnamese);
    QFile::remove(qm);
}

// Prints the open sutta to a PDF and reads back the text of page 1. The page must carry the
// sutta's Vietnamese name, "MN" with its number, and a "Page 1 of n" line that uses the real page
// count.
void TestReaderBars::printedPageNamesTheSutta() {
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 2;
    s.dm()->vLastSutta = 40;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QSignalSpy done(w->suttaView, &HtmlView::documentComplete);
    // Waits for the page to finish loading, so that the print holds the sutta's text.
    QVERIFY(done.wait(kTimeout));
    const Reader::TreeRow *row = w->treePane()->currentTreeRow();
    QVERIFY(row && row->idNic == 40 && row->numberNic > 0);
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("sutta.pdf")));
    QVERIFY(w->suttaView->printTo(&printer));
    QPdfDocument pdf;
    QCOMPARE(pdf.load(printer.outputFileName()), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    for (const QString &part : {row->nameVie, QStringLiteral("MN %1").arg(row->numberNic),
                                QStringLiteral("Page 1 of %1").arg(pdf.pageCount())})
        QVERIFY2(text.contains(part), qPrintable(text + " lacks " + part));
}

// At the design size the whole row fits and no overflow button shows. At 800 by 600 it does.
void TestReaderBars::tabShowsEachBarControl_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("design size") << QSize(1006, 730);
    QTest::newRow("smallest window") << QSize(800, 600);
}

// Tab from the tree must visit, in order, each visible and enabled tool button of the content row,
// then the overflow button if it shows, before reaching the page. Each stop must also look
// different while it has the focus.
void TestReaderBars::tabShowsEachBarControl() {
    QFETCH(QSize, size);
    Session s;
    s.dm()->vOpenSutta = 1;
    s.dm()->vLastNikaya = 1;
    s.dm()->vLastSutta = 16; // without a second translation: at the design size the whole row fits
    MainWindow *w = s.openShown();
    QVERIFY(w);
    w->resize(size);
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTRY_COMPARE(w->size(), size);
    // The stops Tab should make between the tree and the page: each enabled control the row shows, in its order,
    // then the overflow button when something did not fit.
    QList<QWidget *> expected;
    for (QAction *a : w->barContent->actions()) {
        QWidget *control = w->barContent->widgetForAction(a);
        if (qobject_cast<QToolButton *>(control) && control->isVisible() && control->isEnabled())
            expected << control;
    }
    QToolButton *more = overflowButton(w->barContent);
    if (more && more->isVisible())
        expected << more;
    QCOMPARE(more && more->isVisible(), size.width() == 800);

    w->suttaTree->setFocus();
    QList<QWidget *> stops;
    // At most 40 presses, so a Tab chain that never reaches the page ends the loop instead of
    // running forever. Stops inside the view are not recorded.
    for (int i = 0; i < 40 && !w->suttaView->isAncestorOf(QApplication::focusWidget()); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *now = QApplication::focusWidget();
        if (!w->suttaView->isAncestorOf(now))
            stops << now;
    }
    QVERIFY(w->suttaView->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(stops, expected);
    // Each stop looks different while it has the focus.
    for (QWidget *stop : stops) {
        stop->setFocus(Qt::TabFocusReason);
        QVERIFY(stop->hasFocus());
        // Each button is grabbed once with the focus and once after the focus has moved to the
        // tree. A control that draws no focus mark would give two equal images.
        const QImage focused = stop->grab().toImage();
        w->suttaTree->setFocus(Qt::TabFocusReason);
        const QImage plain = stop->grab().toImage();
        QVERIFY2(focused != plain, qPrintable(stop->objectName() + stop->toolTip()));
    }
    // The overflow button opens its menu from the keyboard.
    if (more && more->isVisible()) {
        more->setFocus(Qt::TabFocusReason);
        bool opened = false;
        // The same zero-timer approach as useOverflowMenu: the timer fires while the menu opened
        // by Space is up, and closes it.
        QTimer::singleShot(0, w, [&opened] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                opened = true;
                menu->close();
            }
        });
        QTest::keyClick(more, Qt::Key_Space);
        QVERIFY(opened);
    }
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestReaderBars t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_readerbars.moc"
