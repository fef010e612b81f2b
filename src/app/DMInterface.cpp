#include "DMInterface.h"

#include "Dialogs.h"
#include "GlobalUnit.h"
#include "InterfaceFont.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QIcon>
#include <QPalette>
#include <QToolTip>

TInterfaceDM::TInterfaceDM(QObject *parent) : QObject(parent) {
    setObjectName(QStringLiteral("InterfaceDM"));
    DataModuleCreate();
}

void TInterfaceDM::DataModuleCreate() {
    const QPalette palette = QApplication::palette();
    systemPalette = palette;
    contentEvenText = palette.color(QPalette::WindowText);
    contentEvenBackground = palette.color(QPalette::Base);
    m_iconTheme = QIcon::themeName();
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
    if (loaded)
        followIconTheme(name);
    GlobalActiveStyle = selectedIndex + 1;
    GlobalActiveName = name;
    // After the numbers: the label colours follow the new skin number.
    if (applyFonts)
        applyFonts();
    SettingsStore::WirteActiveStyle(GlobalActiveStyle, GlobalActiveName);
    return loaded;
}

void TInterfaceDM::followIconTheme(const QString &skinName) {
    const Skin *skin = m_skins.skin(skinName);
    if (!skin || m_iconTheme != QLatin1String("breeze"))
        return; // a desktop's own theme is left alone
    const bool dark = skin->palette().color(QPalette::Window).lightness() < 128;
    const QString theme = dark ? QStringLiteral("breeze-dark") : m_iconTheme;
    if (QIcon::themeName() != theme)
        QIcon::setThemeName(theme);
}

int TInterfaceDM::startupSkinIndex(int storedNumber, int count) {
    return storedNumber >= 1 && storedNumber <= count ? storedNumber - 1 : -1;
}
