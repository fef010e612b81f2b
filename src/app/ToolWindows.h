#pragma once
// The one place the main window's tool windows are opened from: the search, the highlights browser, the
// dictionary and the look-up of a word of the page, the other translation, the highlight capture, the
// Dhammapada, the verse popup, the options and the about window. It wires the main window's commands to them,
// so that the main window knows none of them. Each window of a kind is made once, owned by the main window
// (the desktop keeps a tool window above its owner), and comes to the front, restored and focused, each time it
// is asked for again. Every window gets the reading session, never the main window.
#include <QObject>
#include <QPointer>

class QPoint;
class QWidget;
class ReadingSession;
class DictionaryWindow;
class HighlightsWindow;
class MainWindow;
class OtherTranslationWindow;
class SearchWindow;

class ToolWindows : public QObject {
    Q_OBJECT
public:
    // Lives as long as the main window, as its child.
    ToolWindows(MainWindow &main, ReadingSession &session);

    // The windows of the commands; null when a window could not be made (that is not reported), or, for the
    // highlights browser, when the user database is not open (that is).
    SearchWindow *search();
    HighlightsWindow *highlights();
    DictionaryWindow *dictionary();
    // The second translation of the sutta shown; a new one opens beside the one opened before.
    OtherTranslationWindow *otherTranslation();
    // Looks a word up in the pair of the content language shown.
    void lookUp(const QString &word);
    void captureHighlight();
    void dhammapada();
    void versePopup();
    void options();
    void about();

    // Brings a window to the front: restored when minimised, raised and given the focus.
    static void present(QWidget *window);

private:
    void lookUpAt(const QPoint &pos);

    MainWindow &m_main;
    ReadingSession &m_session;
    QPointer<OtherTranslationWindow> m_lastOther;
};
