#pragma once
// Small pieces every window builds its bars from.
#include <QIcon>

class QWidget;

namespace WidgetHelpers {

// The icon theme's glyph for name, else for fallback (themes differ in what they name); null when neither exists.
QIcon themeIcon(const char *name, const char *fallback = nullptr);

// A fixed-width empty widget that spaces bar items apart.
QWidget *gap(int width);

// An empty widget that takes all the room a bar has left, pushing what follows to its far end.
QWidget *expandingSpacer(QWidget *parent);

} // namespace WidgetHelpers
