#pragma once
// The Dhammapada window: the chapters with their verses as cards, and a slide show of one verse at a time that
// steps on a timer, in number order or at random within a range. The main window opens it modally.
#include "dhammapada/VerseData.h"
#include "dhammapada/VerseSequence.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;
class LanguageController;

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

class DhammapadaWindow : public QDialog {
    Q_OBJECT
public:
    // Reads the verses through db and tr (the scripture connection); random draws the random show's verses.
    DhammapadaWindow(Fb::Database &db, Fb::Transaction &tr, QWidget *owner = nullptr, Reader::RandomSource random = {});
    ~DhammapadaWindow() override;

    // Tool bar bmPhapCu.
    QToolBar *bmPhapCu = nullptr;
    QComboBox *bcTypeView = nullptr;
    QSpinBox *seFrom = nullptr;
    QSpinBox *seTo = nullptr;
    QSpinBox *seInterval = nullptr;
    QLabel *txtSecond = nullptr;
    QAction *acPlay = nullptr;
    QAction *acPause = nullptr;
    QAction *acStop = nullptr;
    QToolButton *bPlay = nullptr;
    QToolButton *bPause = nullptr;
    QToolButton *bStop = nullptr;
    QTimer *slideTimer = nullptr; // the slide show's step

    // Pages: the slide show and the list view.
    QStackedWidget *pgPhapCu = nullptr;
    QScrollArea *tsSlideShow = nullptr;
    QWidget *tsAllSutta = nullptr;
    QLabel *lcPali = nullptr;
    QLabel *lcViet = nullptr;
    QLabel *lcEnglish = nullptr;
    QLabel *chapterLabel = nullptr;
    QTableView *gChapters = nullptr;
    QSplitter *splPhapCu = nullptr;
    QScrollArea *gPhapCu = nullptr; // the verse cards of the current chapter
    LanguageController *languageTexts = nullptr;

    // Grid columns of gChapters.
    enum ChapterColumn { ColNoChapter, ColChapterVie, ColChapterPali, ColChapterEng, ChapterColumnCount };

    int vNumPC() const { return m_sequence.vNumPC(); }
    const Dhammapada::VerseSequence &sequence() const { return m_sequence; }
    // The verse the slide show shows (number 0 before the first, or for a number without a row).
    const Dhammapada::Verse &shownVerse() const { return m_verse; }
    const QList<Dhammapada::Chapter> &chapters() const { return m_chapters; }
    // The verses shown as cards: those of the current chapter.
    const QList<Dhammapada::Verse> &chapterVerses() const { return m_verses; }
    int currentChapter() const;
    void setCurrentChapter(int row);
    // The player item of the bar that holds a control (its caption included), for showing and hiding it.
    QAction *barItem(QWidget *control) const;
    QIcon playerImage(int index) const { return m_images[index]; }
    Dhammapada::PlayerImages shownImages() const { return m_shownImages; }

    void LoadAllPhapCu();
    void ShowNextPhapCu();
    void acPlayExecute();
    void acPauseExecute();
    void acStopExecute();
    void slideTick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormResize();
    void bcTypeViewChange(int index);
    void seFromChange();
    void seToChange();
    void seIntervalChange();

    void createImages();
    void createToolBar();
    void createSlideShow();
    void createList();
    void createLanguageController();
    QWidget *captioned(const QString &caption, QWidget *control, const char *captionName);
    void setSpinValue(QSpinBox *spin, int value);
    void updatePlayerImages();
    void fitBar();
    void loadChapterVerses();
    void fillCards();
    void showError(const QString &text);

    Fb::Database &m_db;
    Fb::Transaction &m_tr;
    Dhammapada::VerseSequence m_sequence;
    Dhammapada::Verse m_verse;
    QList<Dhammapada::Chapter> m_chapters;
    QList<Dhammapada::Verse> m_verses;
    QStandardItemModel *m_chapterModel = nullptr;
    QWidget *m_slidePanel = nullptr; // the slide show's labels stand on it
    QWidget *m_cardPanel = nullptr;  // holds the cards, one under the other
    QList<QAction *> m_playerItems;  // the bar items the list view hides
    QHash<QWidget *, QAction *> m_barItems;
    QIcon m_images[6];
    Dhammapada::PlayerImages m_shownImages;
    int m_cardsChapter = -1;
    bool m_labelsShown = false;
    bool m_shown = false;
};
