// Start-up time: process start to main window shown, and module creation (attach + first queries).
// The parent makes sample databases once, then starts itself as a child several times; each child
// runs the program's start-up on them and reports when its main window is exposed.
#include "Startup.h"
#include "app/Dialogs.h"
#include "app/Modules.h"
#include "common/Fixtures.h"
#include "firebird/Firebird.h"
#include "htmlview/HtmlView.h"
#include "reader/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWindow>

#include <algorithm>
#include <cstdio>

static int child(int argc, char *argv[], const QString &dir) {
    QElapsedTimer sinceMain;
    sinceMain.start();
    Fb::prepareEnvironment();
    HtmlView::registerScheme();
    QApplication app(argc, argv);
    // A benchmark never waits on a message box: anything the program would show goes to the log.
    Dialogs::setHook([](const QString &, const QString &text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return QMessageBox::No;
    });
    QElapsedTimer modules;
    modules.start();
    if (!Startup::createDataModules(&app, dir))
        return 1;
    const qint64 modulesMs = modules.elapsed();
    auto *w = Startup::createMainWindow();
    w->show();
    while (!(w->windowHandle() && w->windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::printf("SHOWN %lld %lld\n", static_cast<long long>(sinceMain.elapsed()), static_cast<long long>(modulesMs));
    std::fflush(stdout);
    delete w;
    Startup::destroyDataModules();
    return 0;
}

int main(int argc, char *argv[]) {
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    Fixtures::makeDatabases(dir.path());
    const int runs = 5;
    QList<qint64> total, sinceMain, modules;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        timer.start();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), dir.path()});
        QByteArray line;
        while (!line.contains('\n') && p.waitForReadyRead(30000))
            line += p.readAllStandardOutput();
        const qint64 elapsed = timer.elapsed();
        p.waitForFinished(30000);
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() != 3 || parts[0] != "SHOWN") {
            out << "run " << i << " failed: " << p.readAllStandardError() << "\n";
            return 1;
        }
        total << elapsed;
        sinceMain << parts[1].toLongLong();
        modules << parts[2].toLongLong();
    }
    auto median = [](QList<qint64> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    out << "start-up over " << runs << " runs (median, min ms)\n"
        << "  process start to main window shown: " << median(total) << ", "
        << *std::min_element(total.begin(), total.end()) << "\n"
        << "  main() to main window shown:        " << median(sinceMain) << ", "
        << *std::min_element(sinceMain.begin(), sinceMain.end()) << "\n"
        << "  data modules (three attaches, options): " << median(modules) << ", "
        << *std::min_element(modules.begin(), modules.end()) << "\n";
    return 0;
}
