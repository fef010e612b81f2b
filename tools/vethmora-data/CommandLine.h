#pragma once
// The data tool's command line: one table of its commands with their arguments, one parser, one dispatcher.
#include "DataStore.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextStream>

namespace Data {

// A command's arguments once parsed against its row of the table.
struct CommandArgs {
    QString command;
    QStringList positional;
    QString out; // --out, or the tool's own folder (the program's folder when the tool is built beside it)
    QHash<QString, QString> values; // other "--name VALUE" options, by name with its dashes
    QSet<QString> flags;            // "--force", "--unless-imported"

    QString value(const QString &name) const { return values.value(name); }
    bool flag(const QString &name) const { return flags.contains(name); }
};

struct CommandContext {
    QTextStream &out;
    QTextStream &err;
    Progress progress;
};

// Runs one command line (the arguments after the program name). Returns the process exit code: 0 done,
// 1 failed (the reason on err), 2 a command line that the table does not accept (with the usage).
int runCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err, const Progress &progress = {});

// Every command with its arguments and what it does.
QString usage();

// A progress line on stderr: rewritten in place on a terminal, one line per finished step in a log.
Progress consoleProgress();

} // namespace Data
