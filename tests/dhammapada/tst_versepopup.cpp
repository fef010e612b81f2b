// The verse popup: its verse and labels, the slide-in and the fade-out, one popup at most; and the main window that
// schedules it on its minute timer, shows it on a double click in the filter box and opens the Dhammapada window.
#include "VerseFixture.h"
#include "dhammapada/DhammapadaWindow.h"
#include "dhammapada/VersePopup.h"
#include "reader/ReaderTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

using namespace ReaderTest;

class TestVersePopup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void verseInVietnamese_data();
    void verseInVietnamese();
    void missingVerse();
    void labelsPlaced_data();
    void labelsPlaced();
    void slidesInThenRests();
    void fadesOutThenCloses();
    void escapeFadesOut();
    void onlyOnePopup();

    void scheduleOnTheMinuteTimer();
    void scheduleSwitchedOffOrUnset();
    void doubleClickInTheFilterBox();
    void dhammapadaWindowFromTheMainWindow();

private:
    VersePopup *popupWith(int verse);
    static int popupCount();
    static void closeAtOnce(VersePopup *popup);

    std::unique_ptr<VerseFixture::Database> m_f;
    std::unique_ptr<VersePopup> m_popup;
};

void TestVersePopup::initTestCase() {
    m_f = std::make_unique<VerseFixture::Database>();
}

void TestVersePopup::init() {
    GlobalInterfaceLang = 0;
    // The popup's draw lands on the last verse, which the small database holds.
    Reader::setRandomSource([](int, int hi) { return hi; });
}

void TestVersePopup::cleanup() {
    Reader::setRandomSource({});
    m_popup.reset();
    while (VersePopup *open = openVersePopup())
        delete open;
    QCOMPARE(popupCount(), 0);
}

VersePopup *TestVersePopup::popupWith(int verse) {
    m_popup = std::make_unique<VersePopup>(m_f->db, m_f->tr);
    m_popup->showVerse(verse);
    return m_popup.get();
}

int TestVersePopup::popupCount() {
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("frmPopupNikaya") && !w->isHidden();
    return n;
}

void TestVersePopup::closeAtOnce(VersePopup *popup) {
    QPointer<VersePopup> guard(popup);
    popup->vCntTrans = 0;
    popup->close();
    QTRY_VERIFY(guard.isNull());
}

void TestVersePopup::verseInVietnamese_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("Vietnamese interface") << 0;
    QTest::newRow("English interface") << 1;
}

void TestVersePopup::verseInVietnamese() {
    QFETCH(int, lang);
    GlobalInterfaceLang = lang;
    VersePopup *p = popupWith(422);
    const Dhammapada::Verse expected = VerseFixture::verses()[5];
    QCOMPARE(p->verse().noPhc, 422);
    QCOMPARE(p->lcPali->text(), expected.contentPali);
    QCOMPARE(p->lcViet->text(), expected.contentVie);
    QCOMPARE(p->lcEnglish->text(), expected.contentEng);
    // The reference is Vietnamese whatever the interface language.
    QCOMPARE(p->chapterLabel->text(), QStringLiteral("(Pháp cú 422, Phẩm Bà-la-môn)"));
    QCOMPARE(p->windowTitle(), QStringLiteral("Vethmora"));
}

void TestVersePopup::missingVerse() {
    VersePopup *p = popupWith(4);
    QCOMPARE(p->verse().noPhc, 0);
    QVERIFY(p->lcPali->text().isEmpty() && p->lcViet->text().isEmpty() && p->lcEnglish->text().isEmpty());
    QCOMPARE(p->chapterLabel->text(), QStringLiteral("(Pháp cú 0, )"));
    // It still shows, at its designed size.
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QCOMPARE(p->size(), QSize(544, 266));
    // Markup in the database is shown as text.
    p->showVerse(2);
    QCOMPARE(p->lcEnglish->textFormat(), Qt::PlainText);
    QVERIFY(p->lcEnglish->text().contains(QStringLiteral("<b>")));
}

void TestVersePopup::labelsPlaced_data() {
    QTest::addColumn<int>("verse");
    QTest::addColumn<bool>("designedSize");
    QTest::newRow("short verse") << 5 << true;
    QTest::newRow("long lines") << 422 << false;
    QTest::newRow("many long lines") << 423 << false;
}

void TestVersePopup::labelsPlaced() {
    QFETCH(int, verse);
    QFETCH(bool, designedSize);
    VersePopup *p = popupWith(verse);
    p->show();
    QVERIFY(QTest::qWaitForWindowExposed(p));
    const int w = p->width();
    QVERIFY(w >= 544 && p->height() >= 266);
    QCOMPARE(p->size() == QSize(544, 266), designedSize);
    QCOMPARE(p->lcPali->geometry().topLeft(), QPoint(0, 26));
    QCOMPARE(p->lcPali->width(), w);
    QVERIFY(p->lcPali->height() >= 72);
    QCOMPARE(p->lcEnglish->x(), w / 2 + 12);
    QCOMPARE(p->lcViet->x() + p->lcViet->width(), w / 2 - 12);
    QCOMPARE(p->lcViet->y(), p->lcEnglish->y());
    QCOMPARE(p->lcEnglish->y(), 104 + p->lcPali->height() - 72);
    QCOMPARE(p->chapterLabel->x(), p->lcEnglish->x());
    QCOMPARE(p->chapterLabel->y(), p->lcEnglish->y() + p->lcEnglish->height() + 16);
    // Nothing cut off: every label inside the window and tall enough for its lines.
    for (QLabel *label : {p->lcPali, p->lcViet, p->lcEnglish, p->chapterLabel}) {
        QVERIFY2(p->rect().contains(label->geometry()), qPrintable(label->objectName()));
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
    }
    // The designed fonts stay: the interface font routine leaves these labels alone.
    QCOMPARE(p->lcPali->font().pointSize(), 10);
    QVERIFY(!p->lcPali->font().italic());
    QVERIFY(p->lcViet->font().italic() && p->lcEnglish->font().italic());
    QCOMPARE(p->chapterLabel->font().pointSize(), 9);
    QCOMPARE(p->lcPali->palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x00));
    QCOMPARE(p->chapterLabel->palette().color(QPalette::WindowText), QColor(0x45, 0x45, 0x45));
}

void TestVersePopup::slidesInThenRests() {
    VersePopup *p = ShowVersePopup(nullptr, m_f->db, m_f->tr);
    QVERIFY(p);
    QVERIFY(p->slideInTimer->isActive());
    QCOMPARE(p->slideInTimer->interval(), 20);
    p->slideInTimer->stop(); // stepped by hand from here
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // It starts with all but the task bar's 29 pixels below the screen, at the right edge.
    QCOMPARE(p->y(), screen.bottom() + 1 - 29);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QCOMPARE(p->x() + p->frameGeometry().width(), screen.right() + 1);
    QCOMPARE(p->windowModality(), Qt::ApplicationModal);
    QVERIFY(p->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(p->verse().noPhc, 423); // drawn from all the verses, the last one included
    const int start = p->y();
    p->slideInStep();
    QCOMPARE(p->y(), start - 2);
    int steps = 1;
    while (p->y() > p->restTop() && steps < 1000) {
        p->slideInStep();
        ++steps;
    }
    // It rose its own height, two pixels a step, and rests 29 pixels above the screen's bottom.
    QCOMPARE(p->restTop(), screen.bottom() + 1 - 29 - p->frameGeometry().height());
    QCOMPARE(p->y(), p->restTop());
    QCOMPARE(steps, (start - p->restTop() + 1) / 2);
    p->slideInTimer->start();
    p->slideInStep(); // at rest the step stops its timer
    QVERIFY(!p->slideInTimer->isActive());
    QCOMPARE(p->y(), p->restTop());
    closeAtOnce(p);
}

void TestVersePopup::fadesOutThenCloses() {
    QPointer<VersePopup> p = ShowVersePopup(nullptr, m_f->db, m_f->tr);
    QVERIFY(p);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QCOMPARE(p->vCntTrans, 200);
    QVERIFY(!p->fadeTimer->isActive());
    // The first close request only starts the fade.
    QVERIFY(!p->close());
    QVERIFY(p->isVisible());
    QVERIFY(p->fadeTimer->isActive());
    QCOMPARE(p->fadeTimer->interval(), 2);
    p->fadeTimer->stop(); // stepped by hand from here
    p->fadeStep();
    QCOMPARE(p->vCntTrans, 198);
    if (VersePopup::opacitySupported())
        QCOMPARE(qRound(p->windowOpacity() * 255), 198);
    for (int i = 2; i < 100; ++i)
        p->fadeStep();
    QCOMPARE(p->vCntTrans, 2);
    QVERIFY(p->isVisible());
    QVERIFY(!p->close()); // a further request while fading changes nothing
    QVERIFY(p->isVisible());
    p->fadeStep(); // the hundredth step closes it for good
    QVERIFY(p.isNull() || p->isHidden());
    QTRY_VERIFY(p.isNull()); // and frees it
}

void TestVersePopup::escapeFadesOut() {
    QPointer<VersePopup> p = ShowVersePopup(nullptr, m_f->db, m_f->tr);
    QVERIFY(p);
    QVERIFY(QTest::qWaitForWindowExposed(p));
    QTest::keyClick(p, Qt::Key_Escape);
    QVERIFY(p && p->fadeTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(p.isNull(), 10000);
}

void TestVersePopup::onlyOnePopup() {
    VersePopup *first = ShowVersePopup(nullptr, m_f->db, m_f->tr);
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QCOMPARE(ShowVersePopup(nullptr, m_f->db, m_f->tr), first);
    QCOMPARE(popupCount(), 1);
    // A minimised popup comes back instead of a new one.
    first->showMinimized();
    QTRY_VERIFY(first->isMinimized());
    QCOMPARE(ShowVersePopup(nullptr, m_f->db, m_f->tr), first);
    QVERIFY(!first->isMinimized());
    QCOMPARE(popupCount(), 1);
    closeAtOnce(first);
    // Once it has gone, the next one is new.
    VersePopup *second = ShowVersePopup(nullptr, m_f->db, m_f->tr);
    QVERIFY(second);
    QCOMPARE(popupCount(), 1);
}

void TestVersePopup::scheduleOnTheMinuteTimer() {
    Session s;
    QVERIFY(s.ok);
    GlobalInterfaceLang = 1;
    s.dm()->vPopupActive = true;
    s.dm()->vPopupTime = 2;
    MainWindow *w = s.open();
    QVERIFY(w->popupTimer->isActive());
    QCOMPARE(w->popupTimer->interval(), 60000);
    QCOMPARE(w->vRunTime, w->vStartTime);
    QSignalSpy asked(w->acPopupPC, &QAction::triggered);

    w->popupTick();
    QCOMPARE(asked.size(), 0);
    QCOMPARE(popupCount(), 0);
    w->popupTick(); // minute 2
    QCOMPARE(asked.size(), 1);
    VersePopup *popup = openVersePopup();
    QVERIFY(popup);
    QCOMPARE(popup->parentWidget(), static_cast<QWidget *>(w));
    QVERIFY(popup->chapterLabel->text().startsWith(QStringLiteral("(Pháp cú "))); // in Vietnamese all the same
    QVERIFY(popup->verse().noPhc >= 1);

    // Due again while the popup is open: no second one.
    w->popupTick();
    w->popupTick(); // minute 4
    QCOMPARE(asked.size(), 2);
    QCOMPARE(openVersePopup(), popup);
    QCOMPARE(popupCount(), 1);
    closeAtOnce(popup);

    // A changed interval counts from the start: with 5, minute 5 is due, and 10, not 9.
    s.dm()->vPopupTime = 5;
    QList<int> due;
    for (int minute = 5; minute <= 10; ++minute) {
        const int before = int(asked.size());
        w->popupTick();
        if (asked.size() > before) {
            due << minute;
            closeAtOnce(openVersePopup());
        }
    }
    QCOMPARE(due, (QList<int>{5, 10}));
    QCOMPARE(w->vStartTime.secsTo(w->vRunTime), 600);
}

void TestVersePopup::scheduleSwitchedOffOrUnset() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vPopupActive = false;
    s.dm()->vPopupTime = 1;
    MainWindow *w = s.open();
    QSignalSpy asked(w->acPopupPC, &QAction::triggered);
    for (int i = 0; i < 30; ++i)
        w->popupTick();
    QCOMPARE(asked.size(), 0);
    QCOMPARE(popupCount(), 0);

    // An interval of 0 is read as the default 30 minutes, not divided by.
    s.dm()->vPopupActive = true;
    s.dm()->vPopupTime = 0;
    for (int i = 0; i < 29; ++i)
        w->popupTick();
    QCOMPARE(asked.size(), 0);
    w->popupTick(); // minute 60
    QCOMPARE(asked.size(), 1);
    QVERIFY(openVersePopup());
}

void TestVersePopup::doubleClickInTheFilterBox() {
    Session s;
    QVERIFY(s.ok);
    s.dm()->vPopupActive = false; // whatever the settings
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QTest::mouseDClick(w->edFilterSutta, Qt::LeftButton);
    VersePopup *popup = openVersePopup();
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(popup->verse().noPhc >= 1 && popup->verse().noPhc <= 423);
    QVERIFY(!popup->lcPali->text().isEmpty());
    QTest::mouseDClick(w->edFilterSutta, Qt::LeftButton);
    QCOMPARE(openVersePopup(), popup);
    QCOMPARE(popupCount(), 1);
}

void TestVersePopup::dhammapadaWindowFromTheMainWindow() {
    Session s;
    QVERIFY(s.ok);
    MainWindow *w = s.openShown();
    QVERIFY(w);
    QVERIFY(w->acPhapCu->isEnabled());
    w->acPhapCu->trigger();
    QPointer<DhammapadaWindow> phapCu = w->findChild<DhammapadaWindow *>(QStringLiteral("frmPhapCu"));
    QVERIFY(phapCu);
    QVERIFY(QTest::qWaitForWindowExposed(phapCu));
    QCOMPARE(phapCu->windowModality(), Qt::ApplicationModal);
    // In the list view, the first chapter's verses as cards.
    QCOMPARE(phapCu->chapters().size(), 26);
    QCOMPARE(phapCu->currentChapter(), 0);
    QCOMPARE(phapCu->chapterVerses().size(), 20);
    QCOMPARE(phapCu->chapterVerses().first().noPhc, 1);
    phapCu->close();
    QTRY_VERIFY(phapCu.isNull()); // freed when closed
}

QTEST_MAIN(TestVersePopup)
#include "tst_versepopup.moc"
