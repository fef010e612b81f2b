#include "ToolkitLanguage.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ToolkitLanguage {

bool apply(int interfaceLang, const QString &appFolder) {
    static QPointer<QTranslator> installed; // owned by the application, so it never outlives it
    const bool vietnamese = interfaceLang == 0;
    if (vietnamese == !installed.isNull())
        return vietnamese; // already so: a change would retranslate every open window for nothing
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    if (!vietnamese)
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QStringList places{QDir(appFolder).filePath(QStringLiteral("translations")),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString &place : places) {
        if (translator->load(kVietnameseFile, place)) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
            return true;
        }
    }
    delete translator;
    static bool told = false;
    if (!told) {
        told = true;
        qCWarning(lcCore) << "The toolkit's dialogs stay in English: no" << kVietnameseFile + QStringLiteral(".qm")
                          << "in" << places;
    }
    return false;
}

} // namespace ToolkitLanguage
