#pragma once
// Small pieces every window builds its bars from.
#include <QIcon>
#include <Qt>

class QString;
class QToolBar;
class QWidget;

namespace WidgetHelpers {

// The icon theme's glyph for name, else for fallback (themes differ in what they name); null when neither exists.
QIcon themeIcon(const char *name, const char *fallback = nullptr);

// A fixed-width empty widget that spaces bar items apart.
QWidget *gap(int width);

// An empty widget that takes all the room a bar has left, pushing what follows to its far end.
QWidget *expandingSpacer(QWidget *parent);

// Lets the keyboard reach a bar's buttons, which the toolkit makes for the mouse only: Tab stops on each in the
// order they stand, then on the bar's overflow button.
void reachByTab(QToolBar *bar);

// A title that shows as written: the toolkit takes "[*]" in a window title for the place of its
// unsaved-changes mark and hides it, unless it is doubled.
QString plainWindowTitle(const QString &text);

// The flags of a tool window (search, highlights, dictionary, other translation): a window of its own that the
// desktop keeps above its owner, with the usual title-bar buttons. A plain window with an owner is not kept above
// it on every desktop.
Qt::WindowFlags toolWindowFlags();

// Esc closes the window, as it closes a dialog.
void closeOnEscape(QWidget *window);

// A style rule that marks the focused button: the skins draw tool buttons without any focus mark.
QString focusMarkStyle();

} // namespace WidgetHelpers
