#include "WidgetHelpers.h"

#include <QAction>
#include <QKeySequence>
#include <QSizePolicy>
#include <QString>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace WidgetHelpers {

QIcon themeIcon(const char *name, const char *fallback) {
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    if (icon.isNull() && fallback)
        icon = QIcon::fromTheme(QString::fromLatin1(fallback));
    return icon;
}

QString plainWindowTitle(const QString &text) {
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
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

void reachByTab(QToolBar *bar) {
    QWidget *previous = nullptr;
    const auto chain = [&previous](QToolButton *button) {
        button->setFocusPolicy(Qt::TabFocus);
        if (previous)
            QWidget::setTabOrder(previous, button);
        previous = button;
    };
    for (QAction *a : bar->actions())
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
            chain(button);
    // The toolkit's own name for the button that opens what did not fit.
    if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"), Qt::FindDirectChildrenOnly))
        chain(more);
}

QString focusMarkStyle() {
    return QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); }");
}

Qt::WindowFlags toolWindowFlags() {
    return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
           Qt::WindowCloseButtonHint;
}

void closeOnEscape(QWidget *window) {
    auto *close = new QAction(window);
    close->setObjectName(QStringLiteral("acCloseOnEscape"));
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    close->setShortcutContext(Qt::WindowShortcut);
    window->addAction(close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
}

} // namespace WidgetHelpers
