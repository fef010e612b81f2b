// vethmora-data: builds the databases the reader opens beside its executable.
#include "Commands.h"
#include "DataStore.h"
#include "ImportCommands.h"
#include "firebird/Firebird.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// A line that rewrites itself while one step runs.
void progressLine(const QString &step, qint64 done, qint64 total) {
    static QString lastStep;
    static int lastPercent = -1;
    const int percent = total > 0 ? int(done * 100 / total) : -1;
    if (step == lastStep && percent == lastPercent)
        return;
    lastStep = step;
    lastPercent = percent;
    // Logs get one line per finished step; a terminal gets a live line.
    static const bool terminal = isatty(fileno(stderr));
    if (!terminal) {
        if (total > 0 && done >= total)
            err() << "  " << step << ": " << done << "\n";
        return;
    }
    if (total > 0)
        err() << "\r  " << step << ": " << done << "/" << total << " (" << percent << "%)   ";
    else
        err() << "\r  " << step << ": " << done << "   ";
    if (total > 0 && done >= total)
        err() << "\n";
    err().flush();
}

void usage() {
    err() << "usage: vethmora-data sample DIR [--unless-imported] [--force]\n"
             "         writes NIKAYA.FDB and PALIDICT.FDB from the built-in sample into DIR and creates\n"
             "         NIKAYACLIENT.FDB there when it is missing (an existing one keeps every note); over\n"
             "         imported data it stops (quietly with --unless-imported) unless --force is given\n"
             "       vethmora-data client DIR [--force]\n"
             "         creates or completes NIKAYACLIENT.FDB for the NIKAYA.FDB in DIR\n"
             "       vethmora-data import-... (real data; BINDIR defaults to this program's folder)\n"
          << Data::Import::importUsage()
          << "Files a running program holds are never touched. A change that would leave a favourite or a\n"
             "highlight on another text (or on none) is listed and refused; --force goes ahead all the same.\n";
}

} // namespace

int main(int argc, char *argv[]) {
    Fb::prepareEnvironment();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    try {
        const QString command = args.first();
        const QStringList flags = args.mid(2);
        auto onlyFlags = [&](const QStringList &allowed) {
            for (const QString &f : flags)
                if (!allowed.contains(f))
                    return false;
            return true;
        };
        if (command == QLatin1String("sample") && args.size() >= 2 &&
            onlyFlags({QStringLiteral("--unless-imported"), QStringLiteral("--force")})) {
            Data::runSample(
                args.at(1),
                {flags.contains(QStringLiteral("--unless-imported")), flags.contains(QStringLiteral("--force"))}, out(),
                progressLine);
            return 0;
        }
        if (command == QLatin1String("client") && args.size() >= 2 && onlyFlags({QStringLiteral("--force")})) {
            Data::runClient(args.at(1), flags.contains(QStringLiteral("--force")), out());
            return 0;
        }
        if (Data::Import::isImportCommand(command))
            return Data::Import::runImportCommand(args, out(), err(), progressLine, Data::kImportedMarker);
        usage();
        return 2;
    } catch (const Data::Error &e) {
        err() << "\nvethmora-data: " << e.message() << "\n";
        return 1;
    } catch (const Fb::Error &e) {
        err() << "\nvethmora-data: " << e.message() << "\n";
        return 1;
    }
}
