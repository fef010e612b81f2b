// vethmora-data: builds the databases the reader opens beside its executable.
#include "CommandLine.h"
#include "firebird/Firebird.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[]) {
    Fb::prepareEnvironment();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return Data::runCommandLine(app.arguments().mid(1), out, err);
}
