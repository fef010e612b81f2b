#include "WidgetHelpers.h"

#include <QSizePolicy>
#include <QWidget>

namespace WidgetHelpers {

QIcon themeIcon(const char *name, const char *fallback) {
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    if (icon.isNull() && fallback)
        icon = QIcon::fromTheme(QString::fromLatin1(fallback));
    return icon;
}

QWidget *gap(int width) {
    auto *w = new QWidget;
    w->setFixedWidth(width);
    return w;
}

QWidget *expandingSpacer(QWidget *parent) {
    auto *w = new QWidget(parent);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

} // namespace WidgetHelpers
