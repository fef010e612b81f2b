#pragma once
// The right-hand pane of the main window: the sutta view under its tool row (find, copy, print, zoom, margin,
// highlight, second translation, the three content languages and the Pali beside its translation). It shows the
// reading session's row: it builds the page whenever the session says the row or the language changed, marks
// the search phrase and the session's marks once the page is there, and puts the page back where the reader
// left it.
#include "app/SuttaContent.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class HtmlView;
class ReadingSession;
class ScriptureDatabase;

class SuttaViewPane : public QWidget {
    Q_OBJECT
public:
    // The window's commands the pane shows and carries out; the window owns them.
    struct Commands {
        QAction *find = nullptr;
        QAction *copy = nullptr;
        QAction *selectAll = nullptr;
        QAction *print = nullptr;
        QAction *printPreview = nullptr;
        QAction *save = nullptr;
        QAction *zoomIn = nullptr;
        QAction *zoomOut = nullptr;
        QAction *focusHighlight = nullptr;
        QAction *otherTranslate = nullptr;
        QAction *marginWidths[4] = {}; // margin 0 .. 3
        QMenu *marginWidth = nullptr;  // the drop-down of the margin button
        QMenu *contextMenu = nullptr;  // the page's own menu
    };

    // settings: the page colour, margin, zoom and search-mark colour options.
    SuttaViewPane(const Commands &commands, ReadingSession &session, ScriptureDatabase &settings,
                  QWidget *parent = nullptr);

    // The content buttons: the three languages, then the Pali beside its translation.
    static constexpr int kLanguageButtons = 4;
    // Checks the button of a content language (0 Pali, 1 Vietnamese, 2 English, 3 the Pali beside its
    // translation) without reporting a click.
    void pressLanguageButton(int aLang);
    // The command behind a content-language button (its caption and hint are the language file's to change).
    QAction *languageAction(int aLang) const;
    // The command behind the margin button: its hint is also its caption in the row's overflow menu.
    QAction *marginAction() const { return m_marginAction; }
    // Stores and applies a margin width (0..3); the margin button shows it.
    void setMarginWidth(int width);
    void showMarginWidth(int width);

    // Builds the page of the session's row in its content language, with the settings as they are now.
    void showPage();
    // The sutta whose text the page shows (0: a notice, a chapter or nothing).
    int pageSutta() const { return m_pageSutta; }
    // That sutta's row, with the address its page was loaded under (an invalid row and no address for a notice,
    // a chapter or nothing). What is captured from the page belongs to this row.
    Reader::ContentRow pageContent(QUrl *pageUrl = nullptr) const;
    // Stores where the reader is in the page shown, once the page has settled after its load.
    void storeReadingPosition();
    // Shows the page's menu unless Ctrl is held (Ctrl with the right button looks a word up); returns whether
    // it was shown.
    bool showContextMenu(const QPoint &globalPos, Qt::KeyboardModifiers modifiers);

    QToolBar *barContent = nullptr;
    QToolButton *btnMarginWidth = nullptr;    // its own click sets margin 0; the drop-down picks another
    QToolButton *btnFocusHighlight = nullptr; // the highlight command's button, with a short caption
    QToolButton *btnOtherTranslate = nullptr; // shown with its command
    QToolButton *btnPali = nullptr;
    QToolButton *btnViet = nullptr;
    QToolButton *btnEng = nullptr;
    QToolButton *btnParallel = nullptr;
    HtmlView *suttaView = nullptr;

    // Hands a web address of the page to the desktop.
    std::function<void(const QUrl &)> openExternalUrl;
    bool FIsStartPage = false; // true while the pane itself loads a page: navigation is not intercepted

signals:
    // A content-language button or a link of the notice page asked for a mode (0 Pali, 1 Vietnamese,
    // 2 English, 3 Pali beside translation).
    void languageClicked(int aLang);
    // Ctrl with the right button, or Ctrl with a double click, on a word of the page.
    void lookUpRequested(const QPoint &pos);

private:
    QToolButton *toolButtonFor(QAction *action, const char *name);
    void createContent(const Commands &commands);
    void connectView();
    void pageComplete();
    void placePage();
    // Marks the search phrase and the session's marks; a fresh page has none yet and scrolls to the phrase.
    void markPage(bool fresh);
    void zoomBy(int step);

    ReadingSession &m_session;
    ScriptureDatabase &m_settings;
    QMenu *m_contextMenu = nullptr;
    QAction *m_marginAction = nullptr;
    QAction *m_languageActions[kLanguageButtons] = {};
    bool m_startPage = false;    // true while the pane itself loads a page: navigation is not intercepted
    int m_pageSutta = 0;         // the sutta whose page the view shows (0: a notice or nothing)
    QUrl m_pageUrl;              // the address the pane loaded that page under
    bool m_pageComplete = false; // the page shown has finished loading: marks go on at once
    bool m_pageSettled = false;  // and is placed: its scroll position is the reader's
    int m_placeSerial = 0;       // the page placing that counts: a later load makes an earlier one stale
};
