// Stands in for a running reader in the data tool's tests: keeps one database attached, says "attached",
// and lets go when its standard input closes.
#include "firebird/Firebird.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    Fb::prepareEnvironment();
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fputs("usage: hold_database FILE\n", stderr);
        return 2;
    }
    try {
        Fb::Database db;
        Fb::ConnectParams params;
        params.path = app.arguments().at(1);
        params.password = QStringLiteral("x");
        db.attach(params);
        std::puts("attached");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        db.detach();
    } catch (const Fb::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
