#include "ViewShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

ViewShortcutFilter::ViewShortcutFilter(QWidget *view, QObject *parent) : QObject(parent), m_view(view) {}

ViewShortcutFilter *ViewShortcutFilter::install(QWidget *view) {
    auto *filter = new ViewShortcutFilter(view, view);
    QCoreApplication::instance()->installEventFilter(filter);
    return filter;
}

bool ViewShortcutFilter::eventFilter(QObject *watched, QEvent *event) {
    // The engine's inner widgets change with each page, so the test is "inside the view", not a fixed object.
    if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType() ||
        !m_view->isAncestorOf(static_cast<QWidget *>(watched)))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::Copy) && !key->matches(QKeySequence::SelectAll))
        return false;
    key->ignore(); // an ignored override lets the shortcut system have the key
    return true;
}
