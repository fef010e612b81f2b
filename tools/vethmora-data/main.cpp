// vethmora-data: builds the databases the reader opens beside its executable.
#include "DataStore.h"
#include "ImportCommands.h"
#include "SampleData.h"
#include "firebird/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// A line that rewrites itself while one step runs.
void progressLine(const QString &step, qint64 done, qint64 total)
{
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

void usage()
{
    err() << "usage: vethmora-data sample DIR [--unless-imported]\n"
             "         writes NIKAYA.FDB and PALIDICT.FDB from the built-in sample into DIR and creates\n"
             "         NIKAYACLIENT.FDB there when it is missing (an existing one keeps every note)\n"
             "       vethmora-data client DIR\n"
             "         creates or completes NIKAYACLIENT.FDB for the NIKAYA.FDB in DIR\n"
             "       vethmora-data import-... (real data; BINDIR defaults to this program's folder)\n"
          << Data::Import::importUsage();
}

// Where real data was imported, a rebuild must not put the sample back over it.
const char *kImportedMarker = "vethmora-imported.txt";

int runSample(const QString &dir, bool unlessImported)
{
    QDir().mkpath(dir);
    if (unlessImported && QFile::exists(dir + QLatin1Char('/') + QLatin1String(kImportedMarker))) {
        out() << "imported databases in " << dir << " are kept\n";
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    const Data::Scripture scripture = Data::sampleScripture();
    Data::writeScripture(dir + QStringLiteral("/NIKAYA.FDB"), scripture, progressLine);
    Data::writeDictionary(dir + QStringLiteral("/PALIDICT.FDB"), Data::sampleDictionary(), progressLine);
    const int added = Data::syncClientDatabase(dir + QStringLiteral("/NIKAYACLIENT.FDB"), scripture);
    out() << "sample databases written to " << QDir(dir).absolutePath() << ": " << scripture.suttas.size() << " suttas, "
          << scripture.tree.size() << " chapters, " << scripture.verses.size() << " verses; " << added
          << " sutta rows added to the user database (" << timer.elapsed() << " ms)\n";
    return 0;
}

int runClient(const QString &dir)
{
    const Data::Scripture index = Data::readScriptureIndex(dir + QStringLiteral("/NIKAYA.FDB"));
    const int added = Data::syncClientDatabase(dir + QStringLiteral("/NIKAYACLIENT.FDB"), index);
    out() << added << " sutta rows added to " << dir << "/NIKAYACLIENT.FDB\n";
    return 0;
}

}  // namespace

int main(int argc, char *argv[])
{
    Fb::prepareEnvironment();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        usage();
        return 2;
    }
    try {
        const QString command = args.first();
        if (command == QLatin1String("sample") && args.size() >= 2)
            return runSample(args.at(1), args.contains(QStringLiteral("--unless-imported")));
        if (command == QLatin1String("client") && args.size() == 2)
            return runClient(args.at(1));
        if (Data::Import::isImportCommand(command))
            return Data::Import::runImportCommand(args, out(), err(), progressLine,
                                                  QString::fromLatin1(kImportedMarker));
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
