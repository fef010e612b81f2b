#pragma once
// The verse popup: a random Dhammapada verse in Pali, Vietnamese and English that slides up at the bottom right
// of the screen and fades out when the user closes it. The main window shows it on its schedule.
#include "dhammapada/VerseData.h"
#include "dhammapada/VerseSequence.h"

#include <QWidget>

class QLabel;
class QTimer;
class LanguageController;

namespace Fb {
class Database;
class Transaction;
} // namespace Fb

class VersePopup : public QWidget {
    Q_OBJECT
public:
    VersePopup(Fb::Database &db, Fb::Transaction &tr, QWidget *owner = nullptr);

    static QString componentName() { return QStringLiteral("frmPopupNikaya"); }

    QWidget *pnPopup = nullptr;
    QLabel *lcPali = nullptr;
    QLabel *lcViet = nullptr;
    QLabel *lcEnglish = nullptr;
    QLabel *chapterLabel = nullptr;
    QTimer *fadeTimer = nullptr;    // fade-out, started by the first close request
    QTimer *slideInTimer = nullptr; // slide-in, started on show
    LanguageController *languageTexts = nullptr;

    // The opacity during the fade-out and the close guard: the window really closes only at 0 or below.
    int vCntTrans = 200;
    int vCnt = 0; // fade-out steps taken, 2 per step

    // Picks a verse from all of them and shows it.
    void showRandomVerse(const Reader::RandomSource &random = Reader::randomSource());
    // Shows one verse: a number without a row leaves the verse empty, with number 0 in its reference. Throws
    // Fb::Error.
    void showVerse(int noPhc);
    const Dhammapada::Verse &verse() const { return m_verse; }

    // The top at which the sliding stops: the window's bottom 29 pixels above the primary screen's bottom,
    // where the task bar is taken to be.
    int restTop() const;

    // A window's opacity, 0 to 255, where the platform can show it; elsewhere nothing changes and the window
    // just shows and goes.
    static void SetFormAlpha(QWidget *window, int alpha);
    static bool opacitySupported();

    void fadeStep();    // one fade-out step
    void slideInStep(); // one slide-in step

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void placeLabels();

    Fb::Database &m_db;
    Fb::Transaction &m_tr;
    Dhammapada::Verse m_verse;
    bool m_shown = false;
};

// Shows the one verse popup, owned by `owner`: a popup already open is only restored; otherwise a new one gets a
// random verse, is placed at the bottom right of the primary screen and shown modally, and frees itself when
// closed. Errors are logged and swallowed: the next due time tries again. Returns the popup, or null.
VersePopup *ShowVersePopup(QWidget *owner, Fb::Database &db, Fb::Transaction &tr);

// The popup open now, if any, found by its component name among the application's windows.
VersePopup *openVersePopup();
