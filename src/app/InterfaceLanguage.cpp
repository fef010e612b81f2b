#include "InterfaceLanguage.h"

#include "AppContext.h"
#include "SettingsStore.h"
#include "localization/Localization.h"

namespace InterfaceLanguage {

QStringList setUp(LanguageManager &manager, const QString &folder) {
    manager.setDefaultLanguage(kDesignedLanguageId);
    manager.scan(folder, QStringLiteral("*.lng"));
    QStringList names;
    for (int i = 0; i < manager.count(); ++i)
        names << manager.languageName(i);
    return names;
}

int initialSelection(int storedLang, int count) {
    return storedLang >= 0 && storedLang < count ? storedLang : -1;
}

int acChangeLang(LanguageManager &manager, int selected, const std::function<void(int)> &showNameColumns) {
    int i = selected < 0 ? 0 : selected;
    if (!manager.setCurrentLanguage(i)) {
        i = 0;
        manager.setCurrentLanguage(0);
    }
    GlobalInterfaceLang = i;
    if (showNameColumns)
        showNameColumns(i);
    SettingsStore::WriteInterfaceLang(i);
    return i;
}

} // namespace InterfaceLanguage
