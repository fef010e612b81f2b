#pragma once
// The right-hand pane of the main window: the sutta view under its tool row (find, copy, print, zoom, margin,
// highlight, second translation, the three content languages and the Pali beside its translation).
#include <QWidget>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class HtmlView;

class SuttaViewPane : public QWidget {
    Q_OBJECT
public:
    // The window's commands the tool row shows; the window owns them and their handlers.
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
        QMenu *marginWidth = nullptr; // the drop-down of the margin button
    };

    explicit SuttaViewPane(const Commands &commands, QWidget *parent = nullptr);

    // The content buttons: the three languages, then the Pali beside its translation.
    static constexpr int kLanguageButtons = 4;
    // Checks the button of a content language (0 Pali, 1 Vietnamese, 2 English, 3 the Pali beside its
    // translation) without reporting a click.
    void pressLanguageButton(int aLang);
    // The command behind a content-language button (its caption and hint are the language file's to change).
    QAction *languageAction(int aLang) const;
    // The command behind the margin button: its hint is also its caption in the row's overflow menu.
    QAction *marginAction() const { return m_marginAction; }
    // The margin button's caption: the width in use.
    void showMarginWidth(int width);

    QToolBar *barContent = nullptr;
    QToolButton *btnMarginWidth = nullptr;    // its own click sets margin 0; the drop-down picks another
    QToolButton *btnFocusHighlight = nullptr; // the highlight command's button, with a short caption
    QToolButton *btnOtherTranslate = nullptr; // shown with its command
    QToolButton *btnPali = nullptr;
    QToolButton *btnViet = nullptr;
    QToolButton *btnEng = nullptr;
    QToolButton *btnParallel = nullptr;
    HtmlView *ebContent = nullptr;

signals:
    // A content-language button was clicked (0 Pali, 1 Vietnamese, 2 English, 3 Pali beside translation).
    void languageClicked(int aLang);

private:
    QToolButton *toolButtonFor(QAction *action, const char *name);

    QAction *m_marginAction = nullptr;
    QAction *m_languageActions[kLanguageButtons] = {};
};
