#pragma once
// The browser engine claims Copy and Select all for itself while it has the focus. A window whose own commands
// carry those shortcuts installs this filter, so that inside its view they reach the window's commands, as they
// do in every other part of the window.
#include <QObject>

class QWidget;

class ViewShortcutFilter : public QObject {
    Q_OBJECT
public:
    // Filters the key events of view and everything inside it; install it on the application (see install()).
    explicit ViewShortcutFilter(QWidget *view, QObject *parent = nullptr);

    // Installs a filter for view on the application; it lives as long as view.
    static ViewShortcutFilter *install(QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
};
