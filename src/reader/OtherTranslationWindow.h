#pragma once
// The second Vietnamese translation of one sutta, in a window of its own beside the reader. One window per
// sutta, found by its name; it keeps what it was opened with, whatever the reader shows later.
#include "scripture/PageBuilder.h"

#include <QByteArray>
#include <QRect>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class HtmlView;
class LanguageController;

class OtherTranslationWindow : public QWidget {
    Q_OBJECT
public:
    // settings: the reader's page colour, font and margin at the time the window is opened.
    explicit OtherTranslationWindow(const Scripture::PageSettings &settings, QWidget *owner = nullptr);

    // Opens the window of sutta idNic, or finds the one already open (restored when minimised). A new window is
    // owned by `owner`, captioned after nameVie, shows `stored`, and opens beside `previous` (another such window)
    // when there is one, else in the middle of the screen. Returns the window; null when it could not be made
    // (that failure is not reported).
    static OtherTranslationWindow *open(QWidget *owner, int idNic, const QString &nameVie, const QByteArray &stored,
                                        const Scripture::PageSettings &settings, const QWidget *previous = nullptr);

    QByteArray vOtherContent; // the stored text; the page built from it once shown
    bool FIsStartPage = true; // until the content is loaded: navigation is not intercepted

    QAction *acFindDialog = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acPrint = nullptr;
    QAction *acPrintPreview = nullptr;
    QAction *acSave = nullptr;
    QAction *acZoomIn = nullptr;
    QAction *acZoomOut = nullptr;

    QToolBar *barContent = nullptr;
    QMenu *ppContent = nullptr;
    HtmlView *ebOtherContent = nullptr;
    LanguageController *languageTexts = nullptr;

    // Hands a web address to the desktop; tests replace it.
    std::function<void(const QUrl &)> openExternalUrl;

    void LoadOtherContent();
    void CloseFrm() { close(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createActions();
    void ebOtherContentBeforeNavigate(const QUrl &url, bool *cancel);
    void updateActions();

    Scripture::PageSettings m_settings;
    QRect m_previousFrame; // the window it opens beside; empty: the middle of the screen
    bool m_shown = false;
};
