// The Dhammapada window on a small scripture database: the list view with its chapters and cards, the slide show
// with its player, the placing of the verse labels, and the window's English texts.
#include "VerseFixture.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "dhammapada/DhammapadaWindow.h"
#include "localization/Localization.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Dhammapada::PlayerImages;
using Dhammapada::ViewMode;

class TestDhammapadaWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensInTheListView_data();
    void opensInTheListView();
    void chaptersDriveTheCards();
    void cardsSideBySide();
    void inOrderShowWrapsAround();
    void pauseAndStop();
    void randomShowAndAMissingVerse();
    void fromAndToInTheBoxes();
    void timerStepsTheShow();
    void listViewHoldsTheShow();
    void slideLabelsPlaced_data();
    void slideLabelsPlaced();
    void englishTexts();

private:
    DhammapadaWindow *open();
    QList<QLabel *> cardLabels(const char *name) const;
    void chooseView(ViewMode view);

    std::unique_ptr<VerseFixture::Database> m_f;
    std::unique_ptr<DhammapadaWindow> m_w;
    QStringList m_messages;
};

void TestDhammapadaWindow::initTestCase() {
    m_f = std::make_unique<VerseFixture::Database>(); // the window only reads: one database for all
    Dialogs::setHook([this](const QString &title, const QString &text) {
        m_messages << title + "|" + text;
        return QMessageBox::Ok;
    });
}

void TestDhammapadaWindow::init() {
    GlobalInterfaceLang = 0;
    m_messages.clear();
}

void TestDhammapadaWindow::cleanup() {
    m_w.reset();
    LanguageManager::instance()->setCurrentLanguage(0);
    QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join('\n')));
}

DhammapadaWindow *TestDhammapadaWindow::open() {
    m_w = std::make_unique<DhammapadaWindow>(m_f->db, m_f->tr);
    m_w->show();
    if (!QTest::qWaitForWindowExposed(m_w.get()))
        return nullptr;
    return m_w.get();
}

QList<QLabel *> TestDhammapadaWindow::cardLabels(const char *name) const {
    return m_w->gPhapCu->widget()->findChildren<QLabel *>(QString::fromLatin1(name));
}

void TestDhammapadaWindow::chooseView(ViewMode view) {
    m_w->bcTypeView->setCurrentIndex(int(view));
}

void TestDhammapadaWindow::opensInTheListView_data() {
    QTest::addColumn<int>("lang");
    QTest::newRow("Vietnamese") << 0;
    QTest::newRow("English") << 1;
}

void TestDhammapadaWindow::opensInTheListView() {
    QFETCH(int, lang);
    GlobalInterfaceLang = lang;
    DhammapadaWindow *w = open();
    QVERIFY(w);
    QCOMPARE(w->bcTypeView->currentIndex(), int(ViewMode::All));
    QCOMPARE(w->pgPhapCu->currentWidget(), w->tsAllSutta);
    for (QWidget *item : std::initializer_list<QWidget *>{w->seFrom, w->seTo, w->seInterval, w->txtSecond, w->bPlay,
                                                          w->bPause, w->bStop}) {
        QVERIFY2(w->barItem(item), qPrintable(item->objectName()));
        QVERIFY2(!w->barItem(item)->isVisible(), qPrintable(item->objectName()));
        QVERIFY(!item->isVisible());
    }
    QCOMPARE(w->seFrom->value(), 1);
    QCOMPARE(w->seTo->value(), 423);
    QCOMPARE(w->seInterval->value(), 10);
    QCOMPARE(w->vNumPC(), 1);
    QVERIFY(!w->slideTimer->isActive());
    QCOMPARE(w->slideTimer->interval(), 10000);
    QCOMPARE(w->shownImages(), (PlayerImages{0, 3, 5}));
    for (QLabel *label : {w->lcPali, w->lcViet, w->lcEnglish, w->chapterLabel})
        QVERIFY(label->isHidden());

    // The chapters, the first one current, named in the interface language.
    QCOMPARE(w->gChapters->model()->rowCount(), 3);
    QCOMPARE(w->currentChapter(), 0);
    QCOMPARE(w->gChapters->isColumnHidden(DhammapadaWindow::ColChapterVie), lang != 0);
    QCOMPARE(w->gChapters->isColumnHidden(DhammapadaWindow::ColChapterEng), lang == 0);
    QVERIFY(w->gChapters->isColumnHidden(DhammapadaWindow::ColChapterPali));
    QCOMPARE(w->gChapters->model()->index(2, DhammapadaWindow::ColChapterEng).data().toString(),
             QStringLiteral("The Brahmin"));

    // Its verses as cards, in the order the database gives them.
    QList<int> numbers;
    for (const Dhammapada::Verse &v : w->chapterVerses())
        numbers << v.noPhc;
    QCOMPARE(numbers, (QList<int>{1, 2, 3}));
    const QList<QLabel *> pali = cardLabels("dbcvPhapCuCONTENT_PHC_PALI");
    QCOMPARE(pali.size(), 3);
    QCOMPARE(pali[0]->text(), VerseFixture::verses()[0].contentPali);
    QCOMPARE(cardLabels("dbcvPhapCuNO_PHC")[2]->text(), QStringLiteral("3"));
}

void TestDhammapadaWindow::chaptersDriveTheCards() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    // The grid's keys move through the chapters; the cards follow.
    w->gChapters->setFocus();
    QTest::keyClick(w->gChapters, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(w->currentChapter(), 2);
    // The chapter shown stays marked, though Ctrl moved the grid without selecting.
    QVERIFY(w->gChapters->selectionModel()->isRowSelected(2));
    QCOMPARE(w->gChapters->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(w->chapterVerses().size(), 3);
    QCOMPARE(w->chapterVerses()[0].noPhc, 421);
    QCOMPARE(cardLabels("dbcvPhapCuCONTENT_PHC_ENG").size(), 3);
    QTest::keyClick(w->gChapters, Qt::Key_Up);
    QCOMPARE(w->currentChapter(), 1);
    QCOMPARE(w->chapterVerses().size(), 1);
    QCOMPARE(cardLabels("dbcvPhapCuCONTENT_PHC")[0]->text(), VerseFixture::verses()[3].contentVie);

    // The navigator: first, last, and a refresh that stays on the chapter.
    auto click = [w](const char *name) {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    click("btnNavFirst");
    QCOMPARE(w->currentChapter(), 0);
    click("btnNavNext");
    click("btnNavNext");
    click("btnNavNext"); // past the last one it stays
    QCOMPARE(w->currentChapter(), 2);
    click("btnNavPrior");
    QCOMPARE(w->currentChapter(), 1);
    click("btnNavRefresh");
    QCOMPARE(w->currentChapter(), 1);
    QCOMPARE(w->chapterVerses()[0].noPhc, 5);
    QCOMPARE(cardLabels("dbcvPhapCuNO_PHC").size(), 1);
    click("btnNavLast");
    QCOMPARE(w->chapterVerses().last().noPhc, 423);
}

void TestDhammapadaWindow::cardsSideBySide() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    QTRY_VERIFY(w->gPhapCu->widget()->height() > 0);
    const QList<QLabel *> numbers = cardLabels("dbcvPhapCuNO_PHC");
    const QList<QLabel *> pali = cardLabels("dbcvPhapCuCONTENT_PHC_PALI");
    const QList<QLabel *> vie = cardLabels("dbcvPhapCuCONTENT_PHC");
    const QList<QLabel *> eng = cardLabels("dbcvPhapCuCONTENT_PHC_ENG");
    QCOMPARE(vie.size(), 3);
    const int viewWidth = w->gPhapCu->viewport()->width();
    for (int i = 0; i < 3; ++i) {
        QWidget *card = vie[i]->parentWidget();
        // Stretched to the view's width (its margins aside).
        QVERIFY2(card->width() >= viewWidth - 16, qPrintable(QString::number(card->width())));
        // The number and the Pali verse centred, then the Vietnamese ending 20 pixels before the English starts.
        QVERIFY(numbers[i]->alignment() & Qt::AlignHCenter);
        QVERIFY(pali[i]->alignment() & Qt::AlignHCenter);
        QVERIFY(vie[i]->alignment() & Qt::AlignRight);
        QCOMPARE(eng[i]->x() - (vie[i]->x() + vie[i]->width()), 20);
        QVERIFY(qAbs(vie[i]->width() - eng[i]->width()) <= 1);
        QVERIFY(numbers[i]->y() < pali[i]->y() && pali[i]->geometry().bottom() < vie[i]->y());
        // Every line of the verses shows: two lines need at least two lines' height.
        const int line = QFontMetrics(pali[i]->font()).lineSpacing();
        QVERIFY(pali[i]->height() >= 2 * line);
        QVERIFY(vie[i]->height() >= 2 * line);
    }
    // However narrow the window, every line of every card shows: lines that wrap make the card taller.
    for (int width : {884, 560, 420}) {
        w->resize(width, w->height());
        QTRY_COMPARE(w->width(), width);
        QTest::qWait(50);
        for (const char *name : {"dbcvPhapCuCONTENT_PHC_PALI", "dbcvPhapCuCONTENT_PHC", "dbcvPhapCuCONTENT_PHC_ENG"})
            for (QLabel *label : cardLabels(name))
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1 at %2: %3 < %4")
                                        .arg(label->objectName())
                                        .arg(width)
                                        .arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
    }
    // Database text is shown as it is, never read as markup.
    QCOMPARE(eng[1]->textFormat(), Qt::PlainText);
    QVERIFY(eng[1]->text().startsWith(QStringLiteral("<b>If with pure intent</b>")));
    QVERIFY(eng[2]->text().isEmpty()); // verse 3 has no English

    // From the keyboard: the page keys scroll the cards, Home and End reach the first and the last.
    w->resize(w->width(), 260);
    QScrollBar *bar = w->gPhapCu->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0);
    w->gPhapCu->setFocus();
    QTest::keyClick(w->gPhapCu, Qt::Key_End);
    QCOMPARE(bar->value(), bar->maximum());
    QTest::keyClick(w->gPhapCu, Qt::Key_Home);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(w->gPhapCu, Qt::Key_PageDown);
    QVERIFY(bar->value() > 0);
}

void TestDhammapadaWindow::inOrderShowWrapsAround() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::InOrder);
    QCOMPARE(w->pgPhapCu->currentWidget(), w->tsSlideShow);
    // Every player item is on the bar, none pushed off its end, whatever the window's width.
    for (QWidget *item : std::initializer_list<QWidget *>{w->seFrom, w->seTo, w->seInterval, w->txtSecond, w->bPlay,
                                                          w->bPause, w->bStop}) {
        QTRY_VERIFY2(item->isVisible(), qPrintable(item->objectName()));
        QVERIFY(item->mapTo(w->bmPhapCu, QPoint(item->width(), 0)).x() <= w->bmPhapCu->width());
    }
    w->seFrom->setValue(421);
    QCOMPARE(w->vNumPC(), 421);

    w->acPlay->trigger(); // shows a verse at once
    QCOMPARE(w->shownVerse().noPhc, 421);
    QVERIFY(w->slideTimer->isActive());
    QCOMPARE(w->shownImages(), (PlayerImages{1, 2, 4}));
    QCOMPARE(w->acPlay->icon().cacheKey(), w->playerImage(1).cacheKey());
    QCOMPARE(w->acPause->icon().cacheKey(), w->playerImage(2).cacheKey());
    QCOMPARE(w->acStop->icon().cacheKey(), w->playerImage(4).cacheKey());
    for (QLabel *label : {w->lcPali, w->lcViet, w->lcEnglish, w->chapterLabel})
        QVERIFY(label->isVisible());
    const Dhammapada::Verse expected = VerseFixture::verses()[4];
    QCOMPARE(w->lcPali->text(), expected.contentPali);
    QCOMPARE(w->lcViet->text(), expected.contentVie);
    QCOMPARE(w->lcEnglish->text(), expected.contentEng);
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Pháp cú 421, Phẩm Bà-la-môn)"));

    QList<int> shown;
    for (int i = 0; i < 4; ++i) {
        w->slideTick();
        shown << w->shownVerse().noPhc;
    }
    QCOMPARE(shown, (QList<int>{422, 423, 1, 2}));
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Pháp cú 2, Phẩm Song Yếu)"));
}

void TestDhammapadaWindow::pauseAndStop() {
    GlobalInterfaceLang = 1;
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::InOrder);
    w->seFrom->setValue(421);
    w->acPlay->trigger();
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Dhammapada 421, The Brahmin)"));

    w->acPause->trigger();
    QVERIFY(!w->slideTimer->isActive());
    QCOMPARE(w->shownImages(), (PlayerImages{0, 3, 4}));
    w->slideTick(); // a tick that was already on its way shows nothing
    QCOMPARE(w->shownVerse().noPhc, 421);
    w->acPlay->trigger(); // goes on with the following verse
    QCOMPARE(w->shownVerse().noPhc, 422);

    w->acStop->trigger();
    QVERIFY(!w->slideTimer->isActive());
    QCOMPARE(w->shownImages(), (PlayerImages{0, 3, 5}));
    QCOMPARE(w->acStop->icon().cacheKey(), w->playerImage(5).cacheKey());
    QCOMPARE(w->seFrom->value(), 421);
    w->acPlay->trigger(); // from the first verse, whatever From says
    QCOMPARE(w->shownVerse().noPhc, 1);
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Dhammapada 1, Pairs)"));
}

void TestDhammapadaWindow::randomShowAndAMissingVerse() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::Random);
    w->seTo->setValue(422);
    w->seFrom->setValue(421);
    w->acPlay->trigger();
    QSet<int> seen{w->shownVerse().noPhc};
    for (int i = 0; i < 60; ++i) {
        w->slideTick();
        seen << w->shownVerse().noPhc;
    }
    QCOMPARE(seen, (QSet<int>{421, 422}));
    QCOMPARE(w->vNumPC(), 1); // the random show leaves the in-order place alone

    // A number without a verse: empty verse labels, number 0 in the reference, and the show goes on.
    w->seFrom->setValue(4);
    w->seTo->setValue(4);
    w->slideTick();
    QCOMPARE(w->shownVerse().noPhc, 0);
    QVERIFY(w->lcPali->text().isEmpty() && w->lcViet->text().isEmpty() && w->lcEnglish->text().isEmpty());
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Pháp cú 0, )"));
    QVERIFY(w->slideTimer->isActive());
    w->seTo->setValue(5);
    w->seFrom->setValue(5);
    w->slideTick();
    QCOMPARE(w->shownVerse().noPhc, 5);
    QCOMPARE(w->chapterLabel->text(), QStringLiteral("(Pháp cú 5, Phẩm Không Phóng Dật)"));
}

void TestDhammapadaWindow::fromAndToInTheBoxes() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::InOrder);
    w->seTo->setValue(100);
    w->seFrom->setValue(150); // above To: From falls back to 1
    QCOMPARE(w->seFrom->value(), 1);
    QCOMPARE(w->sequence().from(), 1);
    QCOMPARE(w->vNumPC(), 1);

    // Typed: the correction applies to the number entered, not to each digit on the way.
    w->seFrom->setFocus();
    w->seFrom->selectAll();
    QTest::keyClicks(w->seFrom, QStringLiteral("50"));
    QTest::keyClick(w->seFrom, Qt::Key_Return);
    QCOMPARE(w->seFrom->value(), 50);
    QCOMPARE(w->vNumPC(), 50);
    w->seTo->setFocus();
    w->seTo->selectAll();
    QTest::keyClicks(w->seTo, QStringLiteral("20"));
    QTest::keyClick(w->seTo, Qt::Key_Return);
    QCOMPARE(w->seTo->value(), 50); // raised to From
    QCOMPARE(w->sequence().to(), 50);
    w->seTo->setFocus();
    w->seTo->selectAll();
    QTest::keyClicks(w->seTo, QStringLiteral("300"));
    QTest::keyClick(w->seTo, Qt::Key_Return);
    QCOMPARE(w->seTo->value(), 300);
    // The boxes hold verse numbers only.
    w->seTo->selectAll();
    QTest::keyClicks(w->seTo, QStringLiteral("999"));
    QTest::keyClick(w->seTo, Qt::Key_Return);
    QVERIFY(w->seTo->value() <= 423);
    QCOMPARE(w->sequence().to(), w->seTo->value());
}

void TestDhammapadaWindow::timerStepsTheShow() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::InOrder);
    w->seInterval->setValue(2); // below the shortest interval
    QCOMPARE(w->seInterval->value(), 3);
    QCOMPARE(w->slideTimer->interval(), 3000);
    w->acPlay->trigger();
    QCOMPARE(w->shownVerse().noPhc, 1);
    // The next verse comes by the timer itself.
    QTRY_COMPARE_WITH_TIMEOUT(w->shownVerse().noPhc, 2, 10000);
    w->seInterval->setValue(600);
    QCOMPARE(w->slideTimer->interval(), 600000);
}

void TestDhammapadaWindow::listViewHoldsTheShow() {
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::InOrder);
    w->acPlay->trigger();
    QCOMPARE(w->shownVerse().noPhc, 1);
    // Switching to the list neither stops the timer nor steps the hidden show.
    chooseView(ViewMode::All);
    QVERIFY(w->slideTimer->isActive());
    QVERIFY(!w->bPlay->isVisible());
    w->slideTick();
    QCOMPARE(w->shownVerse().noPhc, 1);
    chooseView(ViewMode::InOrder);
    w->slideTick();
    QCOMPARE(w->shownVerse().noPhc, 2);
}

void TestDhammapadaWindow::slideLabelsPlaced_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("verse");
    QTest::newRow("designed width, long verse") << 884 << 423;
    QTest::newRow("wide, long verse") << 1260 << 423;
    QTest::newRow("narrow, long verse") << 640 << 423;
    QTest::newRow("odd width, short verse") << 781 << 5;
}

void TestDhammapadaWindow::slideLabelsPlaced() {
    QFETCH(int, width);
    QFETCH(int, verse);
    DhammapadaWindow *w = open();
    QVERIFY(w);
    chooseView(ViewMode::Random);
    w->seTo->setValue(verse);
    w->seFrom->setValue(verse);
    w->acPlay->trigger();
    QCOMPARE(w->shownVerse().noPhc, verse);
    w->setMinimumSize(0, 0);
    w->resize(width, 560);
    QTRY_COMPARE(w->width(), width);
    QWidget *panel = w->tsSlideShow->widget();
    QTRY_VERIFY(panel->width() > 0);
    const int mid = panel->width() / 2;
    QCOMPARE(w->lcPali->x(), mid - w->lcPali->width() / 2);
    QCOMPARE(w->lcEnglish->x(), mid + 12);
    QCOMPARE(w->lcViet->x() + w->lcViet->width(), mid - 12);
    QCOMPARE(w->lcViet->y(), w->lcEnglish->y());
    QCOMPARE(w->chapterLabel->x(), w->lcEnglish->x());
    QCOMPARE(w->chapterLabel->y(), w->lcEnglish->y() + w->lcEnglish->height() + 20);
    QVERIFY(w->lcPali->geometry().bottom() < w->lcViet->y()); // Pali above the other two
    for (QLabel *label : {w->lcPali, w->lcViet, w->lcEnglish, w->chapterLabel}) {
        // Inside the page, and tall enough for every line it holds at its width.
        QVERIFY2(label->x() >= 0 && label->geometry().right() < panel->width(), qPrintable(label->objectName()));
        QVERIFY2(label->y() >= 0 && label->geometry().bottom() < panel->height(), qPrintable(label->objectName()));
        QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->objectName()));
    }
    const QFontMetrics metrics(w->lcViet->font());
    QVERIFY(w->lcViet->height() >= w->shownVerse().contentVie.count('\n') * metrics.lineSpacing());
    // The verses are drawn larger than the window's text, the reference a little smaller than they.
    QCOMPARE(w->lcPali->font().pointSize(), 12);
    QCOMPARE(w->lcViet->font().pointSize(), 12);
    QVERIFY(w->lcViet->font().italic() && w->lcEnglish->font().italic() && !w->lcPali->font().italic());
    QCOMPARE(w->chapterLabel->font().pointSize(), 11);
    QVERIFY(w->chapterLabel->font().italic());
}

void TestDhammapadaWindow::englishTexts() {
    // Every designed text of the window has its English line in the language file, and shows it.
    const QString folder = QStringLiteral(VETHMORA_SOURCE_DIR "/data/lang");
    const auto file = LanguageFile::read(folder + QStringLiteral("/English.lng"));
    QVERIFY(file.has_value());
    LanguageManager *manager = LanguageManager::instance();
    QVERIFY(manager->scan(folder) >= 1);
    QVERIFY(manager->setCurrentLanguageId(1033));
    DhammapadaWindow *w = open();
    QVERIFY(w);
    const QList<LanguageController::Property> properties = w->languageTexts->properties();
    QVERIFY(properties.size() >= 18);
    for (const LanguageController::Property &p : properties)
        QVERIFY2(file->hasText(QStringLiteral("frmPhapCu"), p.number), qPrintable(p.description));
    QCOMPARE(w->windowTitle(), QStringLiteral("Learning with the Dhammapada"));
    QCOMPARE(w->bcTypeView->itemText(0), QStringLiteral("In order"));
    QCOMPARE(w->bcTypeView->itemText(2), QStringLiteral("All"));
    QCOMPARE(w->acPlay->text(), QStringLiteral("Play"));
    QCOMPARE(w->txtSecond->text(), QStringLiteral("seconds"));
    // Back to the language the window is designed in.
    manager->setCurrentLanguage(0);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vui học cùng Pháp Cú"));
    QCOMPARE(w->acStop->text(), QStringLiteral("Dừng hẳn"));
    QVERIFY(file->hasText(QStringLiteral("frmPopupNikaya"), 1));
}

QTEST_MAIN(TestDhammapadaWindow)
#include "tst_dhammapadawindow.moc"
