#pragma once
// The interface font routine: restyles one component by its class and its tag (the dynamic
// property "tag", an int, 0 when absent). Windows run it over their components when shown, the
// main window on every skin change.
#include <QFont>

class QObject;
class QWidget;

// Asks for anti-aliased drawing of a font.
void SetFontAntialiased(QFont &font);

// Restyles one component; see the table in InterfaceFont.cpp. Reads GlobalActiveStyle for the
// label colour and sets GlobalFontStyle to Segoe UI 10 on every call.
void ApplyInterfaceFont(QObject *component);

// The routine over every component a window owns, in ascending order (creation order, depth
// first); Qt's own inner parts ("qt_*" object names) and the window itself are left out.
void ApplyInterfaceFontToChildren(QWidget *window);

// The tag of a component: its "tag" property, 0 when absent.
int componentTag(const QObject *component);
