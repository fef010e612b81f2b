/*
 * Runs the vethmora-data tool from a table of commands. Each row gives a command's name, usage
 * text, the number of positional arguments it accepts, its options, whether success marks the
 * output folder as imported, and the function that does the work. runCommandLine finds the first
 * argument in that table, parses the rest against that row, then builds a context from the output
 * and error streams and a progress reporter. It runs the command and turns a thrown
 * Vethmora::Error into exit status 1. After status 0 or the incomplete status it appends a line to
 * the import marker for commands that mark. Wrong arguments give 2 before anything runs.
 */
#include "CommandLine.h"

#include "Commands.h"
#include "ImportCommands.h"
#include "Translation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#ifdef Q_OS_WIN
#include <io.h>
// The Windows runtime spells these with a leading underscore. The defines let consoleProgress use
// the same names on every platform.
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace Data {

namespace {

using Run = int (*)(const CommandArgs &, const CommandContext &);

struct Command {
    const char *name;
    const char *synopsis;       // the arguments, as the usage shows them
    const char *help;           // what it does, one or more lines
    int minPositional;          // positional arguments it needs ...
    int maxPositional;          // ... and takes at most
    QStringList valueOptions;   // "--name VALUE" options besides --out
    QStringList flags;          // options without a value
    bool marksImported = false; // writes the import marker beside the files when it succeeded
    // Receives the parsed arguments and the streams; the int it returns becomes the exit status.
    Run run;
};

// With no DIR the command writes into the --out folder. The two flags fill the options in that
// order: unless-imported, then force.
int runSampleCommand(const CommandArgs &a, const CommandContext &c) {
    runSample(a.positional.value(0, a.out),
              {a.flag(QStringLiteral("--unless-imported")), a.flag(QStringLiteral("--force"))}, c.out, c.progress);
    return 0;
}

int runClientCommand(const CommandArgs &a, const CommandContext &c) {
    runClient(a.positional.value(0, a.out), a.flag(QStringLiteral("--force")), c.out);
    return 0;
}

// first() cannot be empty here: the row requires exactly one positional argument.
int runImportBilara(const CommandArgs &a, const CommandContext &c) {
    Import::importBilara(a.positional.first(), a.out, a.flag(QStringLiteral("--force")), c.out, c.progress);
    return 0;
}

// A --dpd value wins over the positional argument. With neither, an empty path goes to the
// importer, whose status is returned.
int runImportDpd(const CommandArgs &a, const CommandContext &c) {
    return Import::importDpd(a.value(QStringLiteral("--dpd")).isEmpty() ? a.positional.value(0)
                                                                        : a.value(QStringLiteral("--dpd")),
                             a.out, c.out, c.err, c.progress);
}

// parse checks only how many arguments there are, so the pair's range is checked here. "x", "0"
// and "9" all return 2 before anything is written.
int runImportStarDict(const CommandArgs &a, const CommandContext &c) {
    bool ok = false;
    const int pair = a.positional.value(0).toInt(&ok);
    if (!ok || pair < 1 || pair > 8) {
        c.err << "import-stardict needs a pair code (1-8) and a StarDict folder" << Qt::endl;
        return 2;
    }
    Import::importStarDict(pair, a.positional.value(1), a.out, c.out, c.progress);
    return 0;
}

// Only vie and vie-other are accepted. Files that cannot be placed do not change the status: they
// are listed, and the command returns 0. Failures arrive as exceptions and become 1 in
// runCommandLine.
int runImportTranslation(const CommandArgs &a, const CommandContext &c) {
    const QString which = a.positional.value(0);
    if (which != QLatin1String("vie") && which != QLatin1String("vie-other")) {
        c.err << "import-translation takes vie or vie-other, then the folder" << Qt::endl;
        return 2;
    }
    // --collection is empty unless given, and that is what lets bare numbers be refused.
    const Import::TranslationReport report =
        Import::importTranslation(which == QLatin1String("vie") ? Import::TranslationTarget::Vietnamese
                                                                : Import::TranslationTarget::VietnameseOther,
                                  a.positional.value(1), a.value(QStringLiteral("--collection")), a.out);
    for (const QString &line : report.placed)
        c.out << "  " << line << Qt::endl;
    for (const QString &line : report.notPlaced)
        c.out << "  not placed: " << line << Qt::endl;
    // The summary is the last output line: changed rows, the scripture file's path, and the count
    // of refused files.
    c.out << report.rowsChanged << " rows of " << fileIn(a.out, ::Scripture::kScriptureFile) << " changed; "
          << report.notPlaced.size() << " files not placed" << Qt::endl;
    return 0;
}

// Without CORPUS the default corpus folder is used; source folders not given stay empty.
int runImportAll(const CommandArgs &a, const CommandContext &c) {
    return Import::importAll(a.positional.value(0, Import::defaultCorpusDir()), a.value(QStringLiteral("--bilara")),
                             a.value(QStringLiteral("--stardict")), a.value(QStringLiteral("--dpd")), a.out,
                             a.flag(QStringLiteral("--force")), c.out, c.err, c.progress);
}

// Built once on first use. Its order is the order usage prints.
const QList<Command> &commandTable() {
    static const QList<Command> table = {
        {"sample",
         "[DIR] [--unless-imported] [--force]",
         "NIKAYA.FDB and PALIDICT.FDB from the built-in sample into DIR (default --out), and NIKAYACLIENT.FDB\n"
         "created when missing (an existing one keeps every note). Over imported data it stops (quietly with\n"
         "--unless-imported) unless --force is given, which also removes the import marker.",
         0,
         1,
         {},
         {QStringLiteral("--unless-imported"), QStringLiteral("--force")},
         false,
         runSampleCommand},
        {"client",
         "[DIR] [--force]",
         "Creates or completes NIKAYACLIENT.FDB for the NIKAYA.FDB in DIR.",
         0,
         1,
         {},
         {QStringLiteral("--force")},
         false,
         runClientCommand},
        {"import-bilara",
         "DIR [--force]",
         "NIKAYA.FDB from a bilara-data checkout (texts keep the numbers they had); adds the suttas to\n"
         "NIKAYACLIENT.FDB without touching user data.",
         1,
         1,
         {},
         {QStringLiteral("--force")},
         true,
         runImportBilara},
        {"import-dpd",
         "[NODE_MODULES] [--dpd NODE_MODULES]",
         "PALIDICT.FDB: pairs 8 and 7 and the inflected forms from the Digital Pali Dictionary packages; the other\n"
         "pairs keep what the file holds (the sample's entries when there is no file yet).",
         0,
         1,
         {QStringLiteral("--dpd")},
         {},
         true,
         runImportDpd},
        {"import-stardict",
         "PAIR DIR",
         "PALIDICT.FDB: pair PAIR (1-8) from a StarDict dictionary (one .ifo with its .idx and .dict or .dict.dz);\n"
         "the other pairs and the inflected forms keep what the file holds (the sample's when there is none yet).",
         2,
         2,
         {},
         {},
         true,
         runImportStarDict},
        {"import-translation",
         "vie|vie-other DIR [--collection CODE]",
         "Fills the Vietnamese text (vie) or the second Vietnamese translation (vie-other) of the suttas of\n"
         "NIKAYA.FDB from a folder of one file per sutta (.html, .md or text), named by the sutta (mn10, MN 10,\n"
         "mn-010, sn56.11; or 010 ... with --collection mn); the first heading becomes the Vietnamese name.\n"
         "Files it cannot place are listed; other suttas and the user database are not touched.",
         2,
         2,
         {QStringLiteral("--collection")},
         {},
         true, // the folder holds a reader's own text now: a rebuild must not put the sample back over it
         runImportTranslation},
        {"import-all",
         "[CORPUS] [--bilara DIR] [--stardict DIR] [--dpd NODE_MODULES] [--force]",
         "All three files from CORPUS (bilara-data/, stardict/; default ../shared/corpus) and the DPD packages.\n"
         "Dictionary pairs without a source (or whose source is refused) keep what PALIDICT.FDB holds.",
         0,
         1,
         {QStringLiteral("--bilara"), QStringLiteral("--stardict"), QStringLiteral("--dpd")},
         {QStringLiteral("--force")},
         true,
         runImportAll},
    };
    return table;
}

// Exact, case-sensitive match against each name. Unknown or missing names give null.
const Command *findCommand(const QString &name) {
    for (const Command &c : commandTable())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

// Parses the arguments after the command name; an empty error means they fit the command's row.
CommandArgs parse(const Command &command, const QStringList &arguments, QString *error) {
    CommandArgs a;
    a.command = QString::fromLatin1(command.name);
    // Starts at 1 because arguments[0] is the command name. Example: "import-translation vie DIR
    // --out X" gives positional [vie, DIR] and out X.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &s = arguments[i];
        // A value option takes the next argument even when that starts with "--". Repeating an
        // option keeps its last value.
        if (s == QLatin1String("--out") || command.valueOptions.contains(s)) {
            // An option at the very end with no value stops parsing with an error.
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(s);
                return a;
            }
            (s == QLatin1String("--out") ? a.out : a.values[s]) = arguments[++i];
        } else if (command.flags.contains(s)) {
            a.flags.insert(s);
        } else if (s.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("%1 takes no option %2").arg(a.command, s);
            // Any other "--" word is refused. Words without it, including "-", count as
            // positional.
            return a;
        } else {
            a.positional.append(s);
        }
    }
    // The count is checked after all words are read. The row's synopsis becomes the error text.
    if (a.positional.size() < command.minPositional || a.positional.size() > command.maxPositional)
        *error = QStringLiteral("%1 takes %2").arg(a.command, QString::fromLatin1(command.synopsis));
    // Without --out, the tool's own folder is used, or the working folder when no application
    // object exists.
    if (a.out.isEmpty())
        a.out = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return a;
}

// Appends one line per successful run: the local time in ISO form and every argument. If the file
// cannot be opened, nothing is written and no error is raised.
void writeImportMarker(const QString &dir, const QStringList &arguments) {
    QFile marker(QDir(dir).absoluteFilePath(kImportedMarker));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Append))
        marker.write(QStringLiteral("%1 %2\n")
                         .arg(QDateTime::currentDateTime().toString(Qt::ISODate), arguments.join(QLatin1Char(' ')))
                         .toUtf8());
}

} // namespace

// Each command's synopsis, with its help lines indented beneath, in table order.
QString usage() {
    QString text = QStringLiteral("usage: vethmora-data COMMAND [ARGUMENTS] [--out BINDIR]\n"
                                  "BINDIR is the folder of the program's files (default: this tool's folder).\n\n");
    for (const Command &c : commandTable()) {
        text += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(c.name), QString::fromLatin1(c.synopsis));
        for (const QString &line : QString::fromLatin1(c.help).split(QLatin1Char('\n')))
            text += QStringLiteral("      ") + line + QLatin1Char('\n');
    }
    text += QStringLiteral("\nFiles a running program holds are never touched. A change that would leave a favourite "
                           "or a\nhighlight on another text (or on none) is listed and refused; --force goes ahead "
                           "all the same.\nExit status: 0 done, 1 failed (what it was writing is left as it was), 2 "
                           "wrong arguments, 3 done\n"
                           "without the sources it listed as refused.\n");
    return text;
}

// An unknown or missing command prints usage and returns 2. With no arguments at all, no "Unknown
// command" line is printed.
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err, const Progress &progress) {
    const Command *command = findCommand(arguments.value(0));
    if (!command) {
        if (!arguments.isEmpty())
            err << "Unknown command " << arguments.first() << Qt::endl;
        err << usage();
        return 2;
    }
    QString error;
    const CommandArgs args = parse(*command, arguments, &error);
    if (!error.isEmpty()) {
        err << error << Qt::endl << usage();
        return 2;
    }
    // Callers that pass no progress callback get the console reporter.
    const CommandContext context{out, err, progress ? progress : consoleProgress()};
    int code = 0;
    try {
        code = command->run(args, context);
    } catch (const Vethmora::Error &e) {
        err << "\nvethmora-data: " << e.message() << Qt::endl;
        return 1;
    }
    // Status 3 also marks the folder, since the run finished without only the sources it refused.
    // Statuses 1 and 2 never write the marker.
    if ((code == 0 || code == Import::kExitIncomplete) && command->marksImported)
        writeImportMarker(args.out, arguments);
    return code;
}

// The returned function keeps the last step and percentage in shared state and skips repeats. With
// total 1000, done 5 and done 9 both round to 0%, so only the first prints. When the total is
// unknown, only a step's first call prints.
Progress consoleProgress() {
    auto last = std::make_shared<std::pair<QString, int>>(QString(), -1);
    return [last](const QString &step, qint64 done, qint64 total) {
        const int percent = total > 0 ? int(done * 100 / total) : -1;
        if (step == last->first && (percent == last->second || total <= 0))
            return;
        last->first = step;
        last->second = percent;
        // A log gets one line per finished step; a terminal gets a live line.
        static const bool terminal = isatty(fileno(stderr));
        const bool finished = total > 0 && done >= total;
        if (!terminal) {
            if (finished)
                std::fprintf(stderr, "  %s: %lld\n", qPrintable(step), qlonglong(done));
            return;
        }
        if (total > 0)
            std::fprintf(stderr, "\r  %s: %lld/%lld (%d%%)   ", qPrintable(step), qlonglong(done), qlonglong(total),
                         percent);
        else
            std::fprintf(stderr, "\r  %s: %lld   ", qPrintable(step), qlonglong(done));
        if (finished) {
            std::fputs("\n", stderr);
            // Clearing the step lets a later step of the same name print again.
            last->first.clear();
        }
        std::fflush(stderr);
    };
}

} // namespace Data
