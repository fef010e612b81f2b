#pragma once
// The program's options in the per-user registry key, with their defaults, the all-or-nothing read
// at start-up and the write fallbacks. Window-free: callers pass in and take out plain values.

#include "registry/Registry.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <QVariant>

#include <optional>

namespace SettingsStore {

QString optionsKeyPath();   // "\Software\Tressilo\Vethmora\Options\" under HKEY_CURRENT_USER
QString autorunKeyPath();   // "\SOFTWARE\Microsoft\Windows\CurrentVersion\Run" under HKEY_LOCAL_MACHINE
QString autorunValueName(); // "Vethmora"

// The autorun value that starts this executable: its full path in double quotes.
QString quotedExecutablePath(const QString &executablePath);

// The options the scripture data module keeps in its fields.
struct NikayaOptions {
    int vOpenSutta = 1;
    int vLastSutta = 1;
    int vLastNikaya = 1;
    bool vPopupActive = true;
    int vPopupTime = 30;
    quint32 vBgColor = 0xFF000005;        // the system window colour
    quint32 vHighlightColor = 0x0000FFFF; // yellow
    int vLanguageSutta = 1;
    int vMarginWidth = 0;
    int vZoomPercent = 100;
    bool vStartWin = false;
};

// The options that live in program-wide variables.
struct GlobalOptions {
    int interfaceLang = 0;
    QString fontName = QStringLiteral("Segoe UI");
    QString lastWord;
    int dictType = 1;
};

// Reads every option but the skin into `options` and `globals`. A number outside its range (see
// checkedOption) is taken as that option's default. When the key is missing or any value cannot be
// read, every option gets its default, the whole set is written back so that the key is complete
// from then on (a failure to write is logged, never thrown), and the result is true (the caller
// then sets the multi-dictionary flag). Then the autorun value decides `options.vStartWin`; when it
// cannot be read, vStartWin keeps what it had. Never throws.
bool ReadSystemOptions(NikayaOptions &options, GlobalOptions &globals, const QString &executablePath);

// A stored number as the program may use it: the number itself when it lies in its option's range
// (InterfaceLang 0-1, OpenSutta 1-3, LastNikaya 1-5, PopupTime 1-240, LanguageSutta 0-3 with 3 the Pali beside its
// translation, MarginWidth 0-3, ZoomPercent 25-500), otherwise that option's default. Options without a range pass
// unchanged.
qint32 checkedOption(const QString &name, qint32 value);

// Writes every value that ReadSystemOptions reads, in one change of the store. Throws Reg::Error.
void WriteSystemOptions(const NikayaOptions &options, const GlobalOptions &globals);

// The autorun part alone: true/false when the value reads, nullopt when it cannot be read.
std::optional<bool> ReadAutorun(const QString &executablePath);

struct ActiveStyle {
    int style = 25;
    QString name = QStringLiteral("Office2010Blue");
};

ActiveStyle ReadActiveStyle();                         // never throws
void WirteActiveStyle(int style, const QString &name); // falls back to 16 and "Office2007Blue"

// Any value of any key, as a variant: text for both string types and for binary data (one
// character per byte), an int for a number. Throws Reg::Error for a key that does not open and
// for any other type or a missing value (code 1012).
QVariant GetRegistryData(Reg::Root root, const QString &key, const QString &value);
// Writes `data` with the given type, creating the key if missing; Unknown takes the type stored
// already. Throws Reg::Error (code 1013 for a type it cannot write).
void SetRegistryData(Reg::Root root, const QString &key, const QString &value, Reg::ValueType type,
                     const QVariant &data);

// "#rrggbb" in lower case; a number with the high byte 0xFF names a system colour by its low byte
// and is resolved through `palette`.
QString ColorToHTMLColor(quint32 colour, const QPalette &palette);
QColor resolveColour(quint32 colour, const QPalette &palette);

// Writers of single options; each opens the key with creation. Where a write fails, the guarded
// ones write their fallback instead (and let that one's failure through).
void WriteLastSutta(int lastSutta, int lastNikaya); // fallback 1 and 1
void WriteInterfaceLang(int lang);                  // fallback 0
void WriteLanguageSutta(int language);              // fallback 1
void WriteMarginWidth(int width);                   // failure ignored
void WriteZoomPercent(int percent);                 // not guarded: throws Reg::Error
// "Dictionary" then "LastWord"; a failure is swallowed. Returns whether both were written.
bool WriteDictionaryState(int dictType, const QString &lastWord);

// The values the options dialog edits, as its controls hold them.
struct DialogOptions {
    int openSutta = 0; // "OpenSutta": 1 last sutta, 2 random sutta, 3 no choice
    bool popupActive = false;
    int popupTime = 1;
    QString fontName;
    quint32 bgColor = 0;
    quint32 highlightColor = 0;
};

// Fills `options` in the order of the dialog, stopping silently at the first value that is
// missing or of another type; the fields not reached keep what they had; a number out of its
// range reads as its default. Returns how many were read.
int ReadOptions(DialogOptions &options);
// Writes the dialog's values; returns false (and writes nothing) when the key cannot be opened.
// A failing write throws Reg::Error, with the values before it already written.
bool WriteOptions(const DialogOptions &options);
// The dialog's defaults as stored values (1, true, 30, "Segoe UI", the window colour, yellow).
DialogOptions defaultDialogOptions();
void WriteDefaultOptions(); // throws Reg::Error
// The start-with-Windows box: the quoted path when ticked, an empty string when not; failures
// are ignored. Returns whether the value was written.
bool WriteStartWithWindows(bool ticked, const QString &executablePath);

// The password of the three databases: "DbPassword" in the options key, or the default when it
// is missing, empty or not a string. Never log or show it.
QString databasePassword();

} // namespace SettingsStore
