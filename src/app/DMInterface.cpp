#include "DMInterface.h"

#include "Dialogs.h"
#include "GlobalUnit.h"
#include "InterfaceFont.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QPalette>
#include <QToolTip>

TInterfaceDM::TInterfaceDM(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("InterfaceDM"));
    DataModuleCreate();
}

void TInterfaceDM::DataModuleCreate() {
    const QPalette palette = QApplication::palette();
    contentEvenText = palette.color(QPalette::WindowText);
    contentEvenBackground = palette.color(QPalette::Base);
    // The application's hint style.
    QFont hintFont(QStringLiteral("Tahoma"), 8);
    SetFontAntialiased(hintFont);
    QToolTip::setFont(hintFont);
}

QStringList TInterfaceDM::LoadSkinNames(const QString &folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = GlobalAppPath;
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    const QString path = QDir(dir).filePath(skinFileName());
    if (!m_skins.load(path)) {
        Dialogs::plainMessage(m_skins.errorString());
        return {};
    }
    return m_skins.names();
}

bool TInterfaceDM::bcbInterfaceChange(int selectedIndex, const QString &name, QWidget *window) {
    return bcbInterfaceChange(selectedIndex, name, [window] { ApplyInterfaceFontToChildren(window); });
}

bool TInterfaceDM::bcbInterfaceChange(int selectedIndex, const QString &name, const std::function<void()> &applyFonts) {
    // An unknown name leaves the skin on screen as it was.
    const bool loaded = m_skins.apply(name);
    GlobalActiveStyle = selectedIndex + 1;
    GlobalActiveName = name;
    // After the numbers: the label colours follow the new skin number.
    if (applyFonts)
        applyFonts();
    SettingsStore::WirteActiveStyle(GlobalActiveStyle, GlobalActiveName);
    return loaded;
}

int TInterfaceDM::startupSkinIndex(int storedNumber, int count) {
    return storedNumber >= 1 && storedNumber <= count ? storedNumber - 1 : -1;
}
