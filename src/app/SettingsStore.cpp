/*
 * Reads and writes the program's options under one per-user registry key, plus the machine-wide
 * autorun entry, and turns stored colour numbers into HTML colours. Numbers that index or size
 * something pass through checkedOption(), which swaps an out-of-range value for its default; some
 * strings may be missing and read as empty. ReadSystemOptions() reads the whole set at once and,
 * on any registry error, resets everything to defaults and writes the full set back. Each
 * single-value writer either uses writeWithFallback(), catches and logs, returns a success flag,
 * or lets Reg::Error reach the caller.
 */
#include "SettingsStore.h"

#include "Logging.h"
#include "scripture/Scripture.h"

#include <QDir>

namespace SettingsStore {

namespace {

using Reg::Root;

Reg::RegKey openOptions(bool canCreate) {
    // Reads pass false and writes pass true for canCreate.
    return Reg::RegKey(Root::CurrentUser, optionsKeyPath(), canCreate);
}

// A missing string reads as empty text; a value of another type is still a failure.
QString readTextOrEmpty(const Reg::RegKey &key, const QString &name) {
    return key.valueExists(name) ? key.readString(name) : QString();
}

// The first attempt opens the key and writes; only when that raises does the fallback run, and
// the fallback's own failure goes to the caller.
template <typename Write, typename Fallback> void writeWithFallback(Write write, Fallback fallback) {
    try {
        Reg::RegKey key = openOptions(true);
        write(key);
        return;
    } catch (const Reg::Error &e) {
        qCWarning(lcCore) << "An option could not be stored, its fallback is written:" << e.message();
    }
    // The key is opened anew because the one from the try block went out of scope with it.
    Reg::RegKey key = openOptions(true);
    fallback(key);
}

// The six values the options dialog edits, under the same names ReadOptions() reads them back
// from.
void writeDialogValues(Reg::RegKey &key, const DialogOptions &options) {
    key.writeInteger(QStringLiteral("OpenSutta"), options.openSutta);
    key.writeBool(QStringLiteral("PopupActive"), options.popupActive);
    key.writeInteger(QStringLiteral("PopupTime"), options.popupTime);
    key.writeString(QStringLiteral("FontName"), options.fontName);
    key.writeDWord(QStringLiteral("BgColor"), options.bgColor);
    key.writeDWord(QStringLiteral("SeachHighlightColor"), options.highlightColor);
}

// The numbers that index or size something: a value outside its range would show a pressed button
// with empty pages, an empty tree, or divide by zero. The zoom range is the sutta view's own.
struct OptionRange {
    QLatin1String name;
    qint32 min;
    qint32 max;
    qint32 fallback;
};

const OptionRange *rangeOf(const QString &name) {
    // The fallbacks come from default-constructed option structs made once, so a value out of
    // range gets the same default a full reset would give.
    static const NikayaOptions d;
    static const GlobalOptions g;
    static const OptionRange ranges[] = {
        {QLatin1String("InterfaceLang"), 0, 1, g.interfaceLang},  {QLatin1String("OpenSutta"), 1, 3, d.vOpenSutta},
        {QLatin1String("LastNikaya"), 1, 5, d.vLastNikaya},       {QLatin1String("PopupTime"), 1, 240, d.vPopupTime},
        {QLatin1String("LanguageSutta"), 0, 3, d.vLanguageSutta}, {QLatin1String("MarginWidth"), 0, 3, d.vMarginWidth},
        {QLatin1String("ZoomPercent"), 25, 500, d.vZoomPercent},
    };
    // Names match case-insensitively; a name not listed returns null, and its value then passes
    // unchecked.
    for (const OptionRange &range : ranges)
        if (name.compare(range.name, Qt::CaseInsensitive) == 0)
            return &range;
    return nullptr;
}

qint32 readChecked(const Reg::RegKey &key, const QString &name) {
    // A registry error from readInteger propagates; a value out of range is replaced without any
    // error.
    return checkedOption(name, key.readInteger(name));
}

} // namespace

QString optionsKeyPath() {
    return QStringLiteral("\\Software\\Tressilo\\Vethmora\\Options\\");
}

QString autorunKeyPath() {
    return QStringLiteral("\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString autorunValueName() {
    return QStringLiteral("Vethmora");
}

QString quotedExecutablePath(const QString &executablePath) {
    // Windows stores the path with its own separators; Qt hands out forward slashes.
    return QLatin1Char('"') + QDir::toNativeSeparators(executablePath) + QLatin1Char('"');
}

bool ReadSystemOptions(NikayaOptions &options, GlobalOptions &globals, const QString &executablePath) {
    bool defaultsApplied = false;
    try {
        const Reg::RegKey key = openOptions(false);
        options.vOpenSutta = readChecked(key, QStringLiteral("OpenSutta"));
        options.vLastSutta = key.readInteger(QStringLiteral("LastSutta"));
        options.vLastNikaya = readChecked(key, QStringLiteral("LastNikaya"));
        options.vPopupActive = key.readBool(QStringLiteral("PopupActive"));
        options.vPopupTime = readChecked(key, QStringLiteral("PopupTime"));
        globals.interfaceLang = readChecked(key, QStringLiteral("InterfaceLang"));
        globals.fontName = readTextOrEmpty(key, QStringLiteral("FontName"));
        options.vBgColor = key.readDWord(QStringLiteral("BgColor"));
        options.vHighlightColor = key.readDWord(QStringLiteral("SeachHighlightColor"));
        globals.lastWord = readTextOrEmpty(key, QStringLiteral("LastWord"));
        globals.dictType = key.readInteger(QStringLiteral("Dictionary"));
        options.vLanguageSutta = readChecked(key, QStringLiteral("LanguageSutta"));
        options.vMarginWidth = readChecked(key, QStringLiteral("MarginWidth"));
        options.vZoomPercent = readChecked(key, QStringLiteral("ZoomPercent"));
    } catch (const Reg::Error &e) {
        // One bad value resets the whole set, the values read before it included.
        qCInfo(lcCore) << "Options read as their defaults:" << e.message();
        // vStartWin is kept across the reset because it does not come from this key; the autorun
        // read below may still replace it.
        const bool startWin = options.vStartWin;
        options = NikayaOptions{};
        options.vStartWin = startWin;
        globals = GlobalOptions{};
        defaultsApplied = true;
    }

    if (defaultsApplied) {
        // The complete set makes the next start read what this one and its writers leave, instead of
        // falling back again for a value that only a later dialog would write.
        try {
            // The full set is written only after a reset; a failure is logged, and the result
            // still says defaults were applied.
            WriteSystemOptions(options, globals);
        } catch (const Reg::Error &e) {
            qCWarning(lcCore) << "The default options could not be stored:" << e.message();
        }
    }

    // Runs in every case; when the autorun entry cannot be read, vStartWin keeps the value it had.
    if (const auto autorun = ReadAutorun(executablePath))
        options.vStartWin = *autorun;
    return defaultsApplied;
}

// LanguageSutta 7 lies outside 0..3 and comes back as the default; ZoomPercent 200 passes;
// LastSutta has no range and is returned as it is.
qint32 checkedOption(const QString &name, qint32 value) {
    const OptionRange *range = rangeOf(name);
    if (!range || (value >= range->min && value <= range->max))
        return value;
    return range->fallback;
}

void WriteSystemOptions(const NikayaOptions &options, const GlobalOptions &globals) {
    using Reg::Value;
    // All fourteen values go in one writeValues() call, numbers as DWORDs and PopupActive as 1 or
    // 0.
    openOptions(true).writeValues({
        {QStringLiteral("OpenSutta"), Value::dword(quint32(options.vOpenSutta))},
        {QStringLiteral("LastSutta"), Value::dword(quint32(options.vLastSutta))},
        {QStringLiteral("LastNikaya"), Value::dword(quint32(options.vLastNikaya))},
        {QStringLiteral("PopupActive"), Value::dword(options.vPopupActive ? 1 : 0)},
        {QStringLiteral("PopupTime"), Value::dword(quint32(options.vPopupTime))},
        {QStringLiteral("InterfaceLang"), Value::dword(quint32(globals.interfaceLang))},
        {QStringLiteral("FontName"), Value::string(globals.fontName)},
        {QStringLiteral("BgColor"), Value::dword(options.vBgColor)},
        {QStringLiteral("SeachHighlightColor"), Value::dword(options.vHighlightColor)},
        {QStringLiteral("LastWord"), Value::string(globals.lastWord)},
        {QStringLiteral("Dictionary"), Value::dword(quint32(globals.dictType))},
        {QStringLiteral("LanguageSutta"), Value::dword(quint32(options.vLanguageSutta))},
        {QStringLiteral("MarginWidth"), Value::dword(quint32(options.vMarginWidth))},
        {QStringLiteral("ZoomPercent"), Value::dword(quint32(options.vZoomPercent))},
    });
}

// Ticked only when the stored text equals the quoted path of this executable exactly; another path
// gives false. An unreadable entry gives nullopt, so the caller keeps its own value.
std::optional<bool> ReadAutorun(const QString &executablePath) {
    try {
        const QString stored = GetRegistryData(Root::LocalMachine, autorunKeyPath(), autorunValueName()).toString();
        // An empty value counts as unticked, which is what WriteStartWithWindows() writes to
        // untick.
        return !stored.isEmpty() && stored == quotedExecutablePath(executablePath);
    } catch (const Reg::Error &) {
        return std::nullopt;
    }
}

// Any registry error, a missing key or value included, yields a default-constructed ActiveStyle.
ActiveStyle ReadActiveStyle() {
    try {
        const Reg::RegKey key = openOptions(false);
        ActiveStyle style;
        style.style = key.readInteger(QStringLiteral("GlobalActiveStyle"));
        style.name = readTextOrEmpty(key, QStringLiteral("GlobalActiveName"));
        return style;
    } catch (const Reg::Error &) {
        return ActiveStyle{};
    }
}

void WirteActiveStyle(int style, const QString &name) {
    writeWithFallback(
        [&](Reg::RegKey &key) {
            key.writeInteger(QStringLiteral("GlobalActiveStyle"), style);
            key.writeString(QStringLiteral("GlobalActiveName"), name);
        },
        [](Reg::RegKey &key) {
            key.writeInteger(QStringLiteral("GlobalActiveStyle"), 16);
            key.writeString(QStringLiteral("GlobalActiveName"), QStringLiteral("Office2007Blue"));
        });
}

// A missing value or an unknown type throws ErrorCantRead. A DWORD comes back as a signed qint32,
// and binary data comes back as text, one Latin-1 character per byte.
QVariant GetRegistryData(Reg::Root root, const QString &key, const QString &value) {
    const Reg::RegKey regKey(root, key, false);
    const auto stored = regKey.value(value);
    if (!stored)
        throw Reg::Error(Reg::ErrorCantRead);
    switch (stored->type) {
    case Reg::ValueType::String:
    case Reg::ValueType::ExpandString:
        return stored->text;
    case Reg::ValueType::DWord:
        return qint32(stored->number);
    case Reg::ValueType::Binary:
        return QString::fromLatin1(stored->bytes);
    case Reg::ValueType::Unknown:
        break;
    }
    throw Reg::Error(Reg::ErrorCantRead);
}

void SetRegistryData(Reg::Root root, const QString &key, const QString &value, Reg::ValueType type,
                     const QVariant &data) {
    Reg::RegKey regKey(root, key, true);
    // Unknown means keeping the type the value already has; if that is unknown too, the switch
    // falls through and ErrorCantWrite is thrown.
    if (type == Reg::ValueType::Unknown)
        type = regKey.valueType(value);
    switch (type) {
    case Reg::ValueType::String:
        regKey.writeString(value, data.toString());
        return;
    case Reg::ValueType::ExpandString:
        regKey.writeExpandString(value, data.toString());
        return;
    case Reg::ValueType::DWord:
        regKey.writeDWord(value, quint32(data.toLongLong()));
        return;
    case Reg::ValueType::Binary:
        // A byte array is written as it is; any other data goes through its text as Latin-1,
        // matching how GetRegistryData() reads binary back.
        regKey.writeBinary(value,
                           data.typeId() == QMetaType::QByteArray ? data.toByteArray() : data.toString().toLatin1());
        return;
    case Reg::ValueType::Unknown:
        break;
    }
    throw Reg::Error(Reg::ErrorCantWrite);
}

QColor resolveColour(quint32 colour, const QPalette &palette) {
    // A colour whose high byte is not 0xFF holds red in its low byte: 0x00336699 gives red 0x99,
    // green 0x66 and blue 0x33.
    if ((colour >> 24) != 0xFF)
        return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));

    // Windows system colour numbers, matched to the palette roles that Qt's own Windows palette
    // fills from them (the text-area background is Base, the button face is Window/Button).
    switch (colour & 0xFF) {
    case 0:  // COLOR_SCROLLBAR
    case 10: // COLOR_ACTIVEBORDER
    case 11: // COLOR_INACTIVEBORDER
    case 15: // COLOR_BTNFACE
        return palette.color(QPalette::Button);
    case 1:  // COLOR_BACKGROUND (desktop)
    case 16: // COLOR_BTNSHADOW
        return palette.color(QPalette::Dark);
    case 2:  // COLOR_ACTIVECAPTION
    case 13: // COLOR_HIGHLIGHT
    case 27: // COLOR_GRADIENTACTIVECAPTION
    case 29: // COLOR_MENUHILIGHT
        return palette.color(QPalette::Highlight);
    case 3:  // COLOR_INACTIVECAPTION
    case 12: // COLOR_APPWORKSPACE
    case 28: // COLOR_GRADIENTINACTIVECAPTION
        return palette.color(QPalette::Mid);
    case 4:  // COLOR_MENU
    case 30: // COLOR_MENUBAR
        return palette.color(QPalette::Window);
    case 5: // COLOR_WINDOW
        return palette.color(QPalette::Base);
    case 6:  // COLOR_WINDOWFRAME
    case 21: // COLOR_3DDKSHADOW
        return palette.color(QPalette::Shadow);
    case 7: // COLOR_MENUTEXT
        return palette.color(QPalette::WindowText);
    case 8: // COLOR_WINDOWTEXT
        return palette.color(QPalette::Text);
    case 9:  // COLOR_CAPTIONTEXT
    case 14: // COLOR_HIGHLIGHTTEXT
        return palette.color(QPalette::HighlightedText);
    case 17: // COLOR_GRAYTEXT
    case 19: // COLOR_INACTIVECAPTIONTEXT
        return palette.color(QPalette::Disabled, QPalette::Text);
    case 18: // COLOR_BTNTEXT
        return palette.color(QPalette::ButtonText);
    case 20: // COLOR_BTNHIGHLIGHT
        return palette.color(QPalette::Light);
    case 22: // COLOR_3DLIGHT
        return palette.color(QPalette::Midlight);
    case 23: // COLOR_INFOTEXT
        return palette.color(QPalette::ToolTipText);
    case 24: // COLOR_INFOBK
        return palette.color(QPalette::ToolTipBase);
    case 26: // COLOR_HOTLIGHT
        return palette.color(QPalette::Link);
    // Any other system number, 25 among them, falls back to Window.
    default:
        return palette.color(QPalette::Window);
    }
}

QString ColorToHTMLColor(quint32 colour, const QPalette &palette) {
    const QColor c = resolveColour(colour, palette);
    // Each channel becomes two lowercase hex digits: red 153, green 102 and blue 51 give #996633.
    return QString::asprintf("#%.2x%.2x%.2x", c.red(), c.green(), c.blue());
}

void WriteLastSutta(int lastSutta, int lastNikaya) {
    // If storing the given pair throws, LastSutta 1 in LastNikaya 1 is written instead.
    writeWithFallback(
        [&](Reg::RegKey &key) {
            key.writeInteger(QStringLiteral("LastSutta"), lastSutta);
            key.writeInteger(QStringLiteral("LastNikaya"), lastNikaya);
        },
        [](Reg::RegKey &key) {
            key.writeInteger(QStringLiteral("LastSutta"), 1);
            key.writeInteger(QStringLiteral("LastNikaya"), 1);
        });
}

void WriteInterfaceLang(int lang) {
    writeWithFallback([&](Reg::RegKey &key) { key.writeInteger(QStringLiteral("InterfaceLang"), lang); },
                      [](Reg::RegKey &key) { key.writeInteger(QStringLiteral("InterfaceLang"), 0); });
}

void WriteLanguageSutta(int language) {
    writeWithFallback([&](Reg::RegKey &key) { key.writeInteger(QStringLiteral("LanguageSutta"), language); },
                      [](Reg::RegKey &key) { key.writeInteger(QStringLiteral("LanguageSutta"), 1); });
}

void WriteMarginWidth(int width) {
    // Errors are logged and dropped, so callers never see a failure.
    try {
        openOptions(true).writeInteger(QStringLiteral("MarginWidth"), width);
    } catch (const Reg::Error &e) {
        // The margin is cosmetic; the next change writes it again.
        qCWarning(lcCore) << "The margin width could not be stored:" << e.message();
    }
}

void WriteZoomPercent(int percent) {
    // Here a Reg::Error reaches the caller.
    openOptions(true).writeInteger(QStringLiteral("ZoomPercent"), percent);
}

// Returns false on any registry failure; if only the second write failed, Dictionary is already
// stored.
bool WriteDictionaryState(int dictType, const QString &lastWord) {
    try {
        Reg::RegKey key = openOptions(true);
        key.writeInteger(QStringLiteral("Dictionary"), dictType);
        key.writeString(QStringLiteral("LastWord"), lastWord);
        return true;
    } catch (const Reg::Error &) {
        return false;
    }
}

// Counts the values taken, in order. It returns 3 when the fourth read, FontName, throws: open
// sutta, popup flag and popup time are filled and the rest keep their state.
int ReadOptions(DialogOptions &options) {
    int read = 0;
    try {
        const Reg::RegKey key = openOptions(false);
        options.openSutta = readChecked(key, QStringLiteral("OpenSutta"));
        ++read;
        options.popupActive = key.readBool(QStringLiteral("PopupActive"));
        ++read;
        options.popupTime = readChecked(key, QStringLiteral("PopupTime"));
        ++read;
        options.fontName = key.readString(QStringLiteral("FontName"));
        ++read;
        options.bgColor = key.readDWord(QStringLiteral("BgColor"));
        ++read;
        options.highlightColor = key.readDWord(QStringLiteral("SeachHighlightColor"));
        ++read;
    } catch (const Reg::Error &) {
        // Stops silently: the controls not reached keep their state.
    }
    return read;
}

// Returns false only when the key cannot be opened.
bool WriteOptions(const DialogOptions &options) {
    std::optional<Reg::RegKey> key;
    try {
        key.emplace(openOptions(true));
    } catch (const Reg::Error &) {
        return false;
    }
    writeDialogValues(*key, options);
    return true;
}

// The defaults come from default-constructed structs, the same sources a full reset uses.
DialogOptions defaultDialogOptions() {
    DialogOptions options;
    const NikayaOptions defaults;
    options.openSutta = defaults.vOpenSutta;
    options.popupActive = defaults.vPopupActive;
    options.popupTime = defaults.vPopupTime;
    options.fontName = GlobalOptions{}.fontName;
    options.bgColor = defaults.vBgColor;
    options.highlightColor = defaults.vHighlightColor;
    return options;
}

void WriteDefaultOptions() {
    // Registry errors reach the caller.
    Reg::RegKey key = openOptions(true);
    writeDialogValues(key, defaultDialogOptions());
}

bool WriteStartWithWindows(bool ticked, const QString &executablePath) {
    try {
        // Unticking writes an empty string rather than removing the value; ReadAutorun() reads
        // that as not ticked.
        SetRegistryData(Root::LocalMachine, autorunKeyPath(), autorunValueName(), Reg::ValueType::String,
                        ticked ? quotedExecutablePath(executablePath) : QString());
        return true;
    } catch (const Reg::Error &) {
        return false;
    }
}

QString databasePassword() {
    // A non-empty text value wins. A missing value, another type, empty text or a failure to open
    // the key all yield the built-in default.
    try {
        const auto stored = openOptions(false).value(QStringLiteral("DbPassword"));
        if (stored && (stored->type == Reg::ValueType::String || stored->type == Reg::ValueType::ExpandString) &&
            !stored->text.isEmpty())
            return stored->text;
    } catch (const Reg::Error &) {
    }
    return Scripture::kDefaultDbPassword;
}

} // namespace SettingsStore
