#pragma once
// A main window over the sample scripture database, for the reader's window tests.
#include "Startup.h"
#include "app/AppContext.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "app/ScriptureDatabase.h"
#include "app/SettingsStore.h"
#include "common/Fixtures.h"
#include "htmlview/HtmlView.h"
#include "reader/CollectionTreePane.h"
#include "reader/MainWindow.h"
#include "reader/SuttaViewPane.h"
#include "reader/TreeQuery.h"
#include "registry/Registry.h"
#include "scripture/PageBuilder.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>

namespace ReaderTest {

constexpr int kTimeout = 20000;

// The sample scripture database, written once per test program (it takes a while) and opened by
// one test at a time.
// `which` picks the sample databases (Fixtures::Database flags); each choice has a folder of its own.
inline QString dataDir(int which = Fixtures::Nikaya) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto &dir = dirs[which];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        Fixtures::makeDatabases(dir->path(), which);
    }
    return dir->path();
}

inline QVariant storedOption(const QString &name) {
    try {
        return SettingsStore::GetRegistryData(Reg::Root::CurrentUser, SettingsStore::optionsKeyPath(), name);
    } catch (const Reg::Error &) {
        return {};
    }
}

// Modules over the sample data with a fresh settings folder; messages are recorded, never shown.
class Session {
public:
    explicit Session(int databases = Fixtures::Nikaya) {
        qputenv("XDG_CONFIG_HOME", m_config.filePath("config").toUtf8());
        GlobalInterfaceLang = 0;
        GlobalFontName = QStringLiteral("Segoe UI");
        Dialogs::setHook([this](const QString &title, const QString &text) {
            messages << title + "|" + text;
            return QMessageBox::No;
        });
        ok = Startup::createDataModules(&m_owner, dataDir(databases));
    }
    ~Session() {
        window.reset();
        Reader::setRandomSource({});
        Startup::destroyDataModules();
        Dialogs::setHook({});
    }
    ScriptureDatabase *dm() const { return Modules::scriptureDatabase(); }
    MainWindow *open() {
        window.reset(Startup::createMainWindow());
        return window.get();
    }
    MainWindow *openShown() {
        open();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window.get();
    }

    bool ok = false;
    QStringList messages;
    std::unique_ptr<MainWindow> window;

private:
    QTemporaryDir m_config;
    QObject m_owner;
};

// The visible text of the view's current document.
inline QString plainText(HtmlView *view) {
    auto result = std::make_shared<std::optional<QString>>();
    view->toPlainText([result](const QString &t) { *result = t; });
    QElapsedTimer t;
    t.start();
    while (!result->has_value() && t.elapsed() < kTimeout)
        QTest::qWait(10);
    return result->value_or(QString());
}

inline QString documentHtml(HtmlView *view) {
    auto result = std::make_shared<std::optional<QString>>();
    view->toHtml([result](const QString &t) { *result = t; });
    QElapsedTimer t;
    t.start();
    while (!result->has_value() && t.elapsed() < kTimeout)
        QTest::qWait(10);
    return result->value_or(QString());
}

// The sutta the reader is reading (0 for a chapter or nothing) and its collection.
inline int shownSutta(const MainWindow *w) {
    return w->session().content().valid ? w->session().content().idNic : 0;
}
inline int shownNikaya(const MainWindow *w) {
    return w->session().content().valid ? w->session().content().idNik : 0;
}

inline int currentIdNic(MainWindow *w) {
    const Reader::TreeRow *r = w->treePane()->currentTreeRow();
    return r ? r->idNic : -1;
}

} // namespace ReaderTest
