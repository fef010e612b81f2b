#pragma once

// Skins: a collection file of named looks, each a palette and a style sheet, applied to the
// whole application on top of the Fusion style; plus the interface font and label colours.
//
// Skin collection file, plain text, UTF-8 (a byte order mark is skipped):
//
//   ; comment line (';' or '#' as the first non-blank character)
//   [skin Office2010Blue]          starts a skin; the name is the text up to ']', trimmed
//   palette.Window = #dfe9f5       a QPalette role by its enum name, for every colour group
//   palette.Disabled.Text = #8a94a3   a role of one group only: Active, Inactive or Disabled
//   stylesheet =                   Qt style sheet: the rest of this line and every following
//       QToolBar { ... }           line that is empty or starts with a blank or a tab
//   [end]                          ends the skin
//
// - Colours are #rgb, #rrggbb or #aarrggbb.
// - Roles a skin leaves out keep the Fusion style's standard colours, except that Midlight and
//   Shadow follow Light and Dark, and the Disabled group's text colours are derived by fading the
//   active text towards its background (unless the skin gives them).
// - Names are listed in file order and compared case-sensitively. When a name appears twice,
//   the first skin wins and the later one is skipped.
// - Anything else (an unknown key or role, a bad colour, text outside a skin, a skin without
//   [end], a name containing '[' or ']', unbalanced braces in a style sheet, a file with no skin)
//   makes the whole file fail with a message naming the line; no skin of it is kept.
//
// Style sheets leave fonts and label colours alone: the interface font and the label colours
// are set per widget by the windows.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

struct Skin {
    struct Colour {
        int group; // a QPalette::ColorGroup, or -1 for every group
        QPalette::ColorRole role;
        QColor colour;
    };

    QString name;
    QList<Colour> colours; // in file order
    QString styleSheet;

    // The skin's palette laid over the Fusion style's standard palette.
    QPalette palette() const;
};

class SkinCollection {
public:
    // Parses a collection; std::nullopt and a message ("<source>, line N: ...") on a fault.
    static std::optional<SkinCollection> parse(const QByteArray &bytes, const QString &sourceName,
                                               QString *errorString = nullptr);

    QStringList names() const;
    int count() const { return int(m_skins.size()); }
    const Skin *find(const QString &name) const;
    const Skin &at(int index) const { return m_skins[size_t(index)]; }

private:
    std::vector<Skin> m_skins;
};

class SkinManager {
public:
    // Reads a collection file, replacing what was loaded before. Only a regular file of at most
    // 16 MB is read. On failure the manager holds no skins and errorString() tells why; the look on
    // screen does not change either way.
    bool load(const QString &path);
    bool loadFromData(const QByteArray &bytes, const QString &sourceName = QStringLiteral("skin data"));
    QString errorString() const { return m_error; }

    QStringList names() const; // file order; empty when nothing is loaded
    int count() const { return m_collection ? m_collection->count() : 0; }
    bool contains(const QString &name) const;
    const Skin *skin(const QString &name) const;

    // Applies a loaded skin to the whole application (Fusion style, palette, style sheet), so every
    // open and later window follows. An unknown name, or no QApplication, changes nothing and
    // returns false.
    bool apply(const QString &name);
    // The built-in look: the Fusion style with its standard palette and no style sheet.
    void restoreDefault();
    // Name of the skin on screen; empty for the built-in look.
    QString currentName() const { return m_current; }

private:
    std::optional<SkinCollection> m_collection;
    QString m_error;
    QString m_current;
};

// The label colour of a skin number (1-based position in the skin chooser), from a table of 28
// entries. Numbers outside 1..28, 0 included, have none: the result is an invalid QColor, and the
// caller keeps the palette's text colour.
QColor labelColorForSkin(int skinNumber);

inline constexpr const char *kInterfaceFontName = "Segoe UI";
inline constexpr int kInterfaceFontPointSize = 10;

// The interface font: Segoe UI 10 pt, drawn anti-aliased.
QFont interfaceFont();
// Asks for anti-aliased drawing of a font (clears a NoAntialias request).
void setFontAntialiased(QFont &font);
// The same for a widget's own font.
void setFontAntialiased(QWidget *widget);
