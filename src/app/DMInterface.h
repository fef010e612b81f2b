#pragma once
// The look-and-feel module: created first, holds what every window shares in appearance.
#include <QColor>
#include <QObject>

class TInterfaceDM : public QObject {
    Q_OBJECT
public:
    explicit TInterfaceDM(QObject *parent = nullptr);

    // Shared grid style "ContentEven": default text on the system window colour.
    QColor contentEvenText;
    QColor contentEvenBackground;

private:
    void DataModuleCreate();
};
