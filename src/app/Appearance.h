#pragma once
// The look-and-feel module: created first, holds what every window shares in appearance: the skin
// collection with the skin on screen, the hint style and the shared grid style.
#include "skins/Skins.h"

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QStringList>

#include <functional>

class QWidget;

class Appearance : public QObject {
    Q_OBJECT
public:
    explicit Appearance(QObject *parent = nullptr);

    // The skin collection file, beside the executable.
    static QString skinFileName() { return QStringLiteral("AllSkins.skinres"); }

    // Reads the skin collection from `folder` (GlobalAppPath, or the executable's folder when that is
    // not set yet) and returns its names in file order. A missing or unreadable file is reported in
    // an error box and gives an empty list; the program runs on with the built-in look.
    QStringList LoadSkinNames(const QString &folder = QString());

    // The skin chooser's change: applies the skin `name` to every window, open and later, restyles
    // the window's components with the interface font, then stores the entry's number (position + 1)
    // and name. The last two steps run also when the skin does not load. Returns whether it loaded.
    bool bcbInterfaceChange(int selectedIndex, const QString &name, QWidget *window);
    // The same with the restyling step handed in.
    bool bcbInterfaceChange(int selectedIndex, const QString &name, const std::function<void()> &applyFonts);

    // The chooser entry to select at start-up for a stored skin number: number - 1 when it names an
    // entry of a list of `count`, otherwise -1 (nothing selected, the built-in look stays).
    static int startupSkinIndex(int storedNumber, int count);

    SkinManager &skins() { return m_skins; }
    const SkinManager &skins() const { return m_skins; }

    // Shared grid style "ContentEven": default text on the system window colour.
    QColor contentEvenText;
    QColor contentEvenBackground;

    // The desktop's colours as they were before any skin: system colour numbers in the settings
    // (the page background) name these, not the skin's.
    QPalette systemPalette;

private:
    void DataModuleCreate();
    // Dark skins get the dark variant of the icon theme, so command glyphs stay visible.
    void followIconTheme(const QString &skinName);

    SkinManager m_skins;
    QString m_iconTheme; // the theme in use before any skin
};
