#include "AboutLinks.h"

#include "app/SettingsStore.h"
#include "registry/Registry.h"

#include <QDir>

namespace About {

QString userGuideFileName() {
    return QStringLiteral("UserGuide.pdf");
}

QUrl userGuideUrl(const QString &appPath) {
    return QUrl::fromLocalFile(QDir(appPath).absoluteFilePath(userGuideFileName()));
}

QString updateInfoValueName() {
    return QStringLiteral("UpdateInfoUrl");
}

QUrl defaultUpdateInfoUrl() {
    return QUrl(QStringLiteral("https://www.tressilo.org/vethmora/"));
}

QUrl updateInfoUrl() {
    QString stored;
    try {
        stored = SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(),
                                                updateInfoValueName())
                     .toString()
                     .trimmed();
    } catch (const Reg::Error &) {
        return defaultUpdateInfoUrl(); // no setting: the maker's page
    }
    const QUrl url(stored, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        return url;
    return defaultUpdateInfoUrl();
}

} // namespace About
