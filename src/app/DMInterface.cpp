#include "DMInterface.h"

#include <QApplication>
#include <QPalette>

TInterfaceDM::TInterfaceDM(QObject *parent) : QObject(parent)
{
    setObjectName(QStringLiteral("InterfaceDM"));
    DataModuleCreate();
}

void TInterfaceDM::DataModuleCreate()
{
    const QPalette palette = QApplication::palette();
    contentEvenText = palette.color(QPalette::WindowText);
    contentEvenBackground = palette.color(QPalette::Base);
}
