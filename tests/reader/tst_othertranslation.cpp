// The second-translation window: the command's visibility, one window per sutta (found again, restored when
// minimised), its caption and page, links, zoom, its commands and menu, and a blank translation.
#include "ReaderTestSupport.h"
#include "reader/OtherTranslationPage.h"
#include "reader/OtherTranslationWindow.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>

using namespace ReaderTest;

class TestOtherTranslation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(!dataDir().isEmpty()); }
    void commandFollowsSuttaAndLanguage();
    void oneWindowPerSutta();
    void linksZoomAndCommands();
    void blankTranslation();
};

namespace {

QList<OtherTranslationWindow *> otherWindows() {
    QList<OtherTranslationWindow *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *o = qobject_cast<OtherTranslationWindow *>(w); o && o->isVisible())
            out << o;
    return out;
}

OtherTranslationWindow *windowOf(int idNic) {
    for (OtherTranslationWindow *w : otherWindows())
        if (w->objectName() == Reader::otherTranslationWindowName(idNic))
            return w;
    return nullptr;
}

void closeAll() {
    for (OtherTranslationWindow *w : otherWindows())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList names(const QList<QAction *> &actions) {
    QStringList out;
    for (QAction *a : actions)
        out << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    return out;
}

} // namespace

void TestOtherTranslation::commandFollowsSuttaAndLanguage() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(15)); // has a second translation
    QVERIFY(w->acOtherTranslate->isVisible() && w->acOtherTranslate->isEnabled());
    QVERIFY(w->ppTreeSutas->actions().contains(w->acOtherTranslate));
    QVERIFY(w->treePane()->LocateSutta(16)); // has none
    QVERIFY(!w->acOtherTranslate->isVisible() && !w->acOtherTranslate->isEnabled());
    w->acOtherTranslate->trigger(); // a disabled command does nothing
    QVERIFY(otherWindows().isEmpty());
    QVERIFY(w->treePane()->LocateSutta(15));
    for (QToolButton *b : {w->btnEng, w->btnPali}) {
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY(!w->acOtherTranslate->isVisible() && !w->acOtherTranslate->isEnabled());
    }
    QTest::mouseClick(w->btnViet, Qt::LeftButton);
    QVERIFY(w->acOtherTranslate->isVisible() && w->acOtherTranslate->isEnabled());
}

void TestOtherTranslation::oneWindowPerSutta() {
    Session s;
    s.dm()->vOpenSutta = 3;
    s.dm()->vMarginWidth = 2;
    s.dm()->vBgColor = 0x00F0E0D0;
    GlobalFontName = QStringLiteral("Noto Serif");
    MainWindow *w = s.openShown();
    QVERIFY(w);

    QVERIFY(w->treePane()->LocateSutta(15));
    const Reader::ContentRow content15 = w->session().content();
    QVERIFY(!content15.contentVieOther.isEmpty());
    w->acOtherTranslate->trigger();
    OtherTranslationWindow *first = windowOf(15);
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), w); // owned by the main window
    QCOMPARE(first->windowTitle(),
             w->treePane()->currentTreeRow()->nameVie.trimmed() + QString::fromUtf8(" - Bản dịch khác..."));
    const Scripture::PageSettings settings{QStringLiteral("#d0e0f0"), QStringLiteral("Noto Serif"), 2};
    QCOMPARE(first->ebOtherContent->html(), *Reader::otherTranslationPage(content15.contentVieOther, settings));
    QVERIFY(first->ebOtherContent->html().startsWith("<blockquote> <blockquote>\r"));
    QCOMPARE(first->ebOtherContent->hostStyleSheet(), Scripture::hostStyleSheet(QStringLiteral("#d0e0f0")));
    QVERIFY(!first->FIsStartPage);
    QTRY_VERIFY_WITH_TIMEOUT(plainText(first->ebOtherContent).contains(QString::fromUtf8("Bản dịch thứ hai này")),
                             kTimeout);

    // Another sutta gets its own window.
    QVERIFY(w->treePane()->LocateSutta(25));
    w->acOtherTranslate->trigger();
    OtherTranslationWindow *second = windowOf(25);
    QVERIFY(second && second != first);
    QCOMPARE(otherWindows().size(), 2);
    // It opens beside the first, not over it: the first one's title stays in sight, and both on the screen.
    QVERIFY(second->frameGeometry().top() > first->frameGeometry().top());
    QVERIFY(second->frameGeometry().left() > first->frameGeometry().left());
    QVERIFY(second->screen()->availableGeometry().contains(second->geometry()));

    // The first sutta's window is found again: restored when minimised, never made twice.
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());
    QVERIFY(w->treePane()->LocateSutta(15));
    w->acOtherTranslate->trigger();
    QVERIFY(!first->isMinimized());
    QCOMPARE(windowOf(15), first);
    w->acOtherTranslate->trigger();
    QCOMPARE(otherWindows().size(), 2);

    // An open window keeps what it was opened with: later settings and suttas do not reach it.
    const QString title = first->windowTitle();
    s.dm()->vBgColor = 0x000000FF;
    w->ApplyOptions();
    QVERIFY(w->treePane()->LocateSutta(14));
    QCOMPARE(first->ebOtherContent->hostStyleSheet(), Scripture::hostStyleSheet(QStringLiteral("#d0e0f0")));
    QCOMPARE(first->windowTitle(), title);
    QVERIFY(second->windowTitle() != title);

    // Closed, it goes; the command then makes a new one.
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windowOf(15));
    QVERIFY(w->treePane()->LocateSutta(15));
    w->acOtherTranslate->trigger();
    QVERIFY(windowOf(15));
    closeAll();
}

void TestOtherTranslation::linksZoomAndCommands() {
    Session s;
    s.dm()->vOpenSutta = 3;
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->treePane()->LocateSutta(15));
    QList<QUrl> handedOut;
    w->openExternalUrl = [&handedOut](const QUrl &u) { handedOut << u; };
    w->acOtherTranslate->trigger();
    OtherTranslationWindow *o = windowOf(15);
    QVERIFY(o);
    QTRY_VERIFY_WITH_TIMEOUT(!o->ebOtherContent->url().isEmpty(), kTimeout);

    // A web address goes to the browser and the window keeps its page; a fragment stays; anything else is refused.
    const QByteArray page = o->ebOtherContent->html();
    bool cancel = false;
    emit o->ebOtherContent->beforeNavigate(QUrl("https://example.org/kinh"), &cancel);
    QVERIFY(cancel);
    QCOMPARE(handedOut, QList<QUrl>{QUrl("https://example.org/kinh")});
    QCOMPARE(o->ebOtherContent->html(), page);
    cancel = false;
    emit o->ebOtherContent->beforeNavigate(QUrl(o->ebOtherContent->url().toString() + "#cuoi"), &cancel);
    QVERIFY(!cancel);
    cancel = false;
    emit o->ebOtherContent->beforeNavigate(QUrl("file:///tmp/http.html"), &cancel);
    QVERIFY(cancel);
    QCOMPARE(handedOut.size(), 1);

    // Zoom moves by ten and is the window's own.
    const int mainZoom = w->suttaView->zoomPercent();
    QCOMPARE(o->ebOtherContent->zoomPercent(), 100);
    o->acZoomIn->trigger();
    o->acZoomIn->trigger();
    o->acZoomOut->trigger();
    QCOMPARE(o->ebOtherContent->zoomPercent(), 110);
    QCOMPARE(o->ebOtherContent->appliedZoomFactor(), 1.1);
    QCOMPARE(w->suttaView->zoomPercent(), mainZoom);
    QVERIFY(!storedOption("ZoomPercent").isValid() || storedOption("ZoomPercent").toInt() == mainZoom);

    // The same eight commands on the bar and in the menu; zooming starts a group on the bar only.
    QCOMPARE(names(o->barContent->actions()), (QStringList{"acFindDialog", "|", "acCopy", "acSelectAll", "|", "acPrint",
                                                           "acPrintPreview", "acSave", "|", "acZoomIn", "acZoomOut"}));
    QCOMPARE(names(o->ppContent->actions()), (QStringList{"acFindDialog", "|", "acCopy", "acSelectAll", "|", "acPrint",
                                                          "acPrintPreview", "acSave", "acZoomIn", "acZoomOut"}));
    QCOMPARE(o->acFindDialog->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    emit o->ebOtherContent->contextMenuRequested(o->ebOtherContent->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(o->ppContent->isVisible());
    o->ppContent->hide();

    // Copy follows the selection; Ctrl+A inside the page reaches the window's command. The page must be there
    // first: a selection made while it loads is gone when it has loaded.
    QTRY_VERIFY_WITH_TIMEOUT(!plainText(o->ebOtherContent).trimmed().isEmpty(), kTimeout);
    QVERIFY(!o->acCopy->isEnabled());
    o->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(o));
    o->ebOtherContent->setFocus();
    QTRY_VERIFY(QApplication::focusWidget() && o->ebOtherContent->isAncestorOf(QApplication::focusWidget()));
    QSignalSpy selectAll(o->acSelectAll, &QAction::triggered);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selectAll.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(o->acCopy->isEnabled(), kTimeout);
    closeAll();
}

void TestOtherTranslation::blankTranslation() {
    const Scripture::PageSettings settings{QStringLiteral("#ffffff"), QStringLiteral("Segoe UI"), 1};
    auto *o = OtherTranslationWindow::open(nullptr, 2998, QStringLiteral("Kinh trống"), " \r\n ", settings);
    QVERIFY(o);
    QVERIFY(QTest::qWaitForWindowExposed(o));
    QCOMPARE(o->windowTitle(), QString::fromUtf8("Kinh trống - Bản dịch khác..."));
    QVERIFY(o->ebOtherContent->html().isEmpty());
    QVERIFY(o->FIsStartPage);
    QCOMPARE(OtherTranslationWindow::open(nullptr, 2998, QString(), "<p>other</p>", settings), o);
    QVERIFY(o->ebOtherContent->html().isEmpty()); // found again, not rebuilt
    o->CloseFrm();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(otherWindows().isEmpty());
}

int main(int argc, char *argv[]) {
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    TestOtherTranslation t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_othertranslation.moc"
