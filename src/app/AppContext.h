#pragma once
// Program-wide values, read once at start-up and changed by the windows that own each option.
#include <QString>

// Title of the application and of every plain message box.
inline const QString kApplicationTitle = QStringLiteral("Vethmora 2.0");

struct recFontStyle {
    QString rFontName;
    int rFontSize = 0;
};

extern QString GlobalAppPath;        // the executable's folder with a trailing separator
extern QString GlobalFontName;       // font face of the sutta text
extern QString GlobalLastWord;       // last word looked up in the dictionary
extern int GlobalDictType;           // dictionary pair last used
extern bool GlobalMultiDict;         // multi-dictionary flag
extern int GlobalHostApp;            // which reader hosts the shared tool windows (always 2 here)
extern int GlobalActiveStyle;        // skin number, counted from 1; 0 until read or chosen
extern QString GlobalActiveName;     // skin name
extern int GlobalInterfaceLang;      // 0 Vietnamese, 1 English
extern recFontStyle GlobalFontStyle; // interface font

// Picks the run-time text of the current interface language. Run-time texts exist in Vietnamese
// and English only, so every language file's entry (1, 2, ...) gets the English one.
inline const QString &trText(const QString &vietnamese, const QString &english) {
    return GlobalInterfaceLang >= 1 ? english : vietnamese;
}
