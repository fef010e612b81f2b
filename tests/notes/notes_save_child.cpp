// Saves one highlight into the user database of the folder given, as the program does, says "saved N" and
// then waits with the database still attached, to be killed.
#include "app/AppContext.h"
#include "firebird/Firebird.h"
#include "notes/NotesDatabase.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[]) {
    Fb::prepareEnvironment();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: notes_save_child FOLDER TITLE\n", stderr);
        return 2;
    }
    GlobalAppPath = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    NotesDatabase dm;
    if (!dm.vIsOKClients) {
        std::fputs("user database not open\n", stderr);
        return 1;
    }
    try {
        Notes::HighlightDataSet &ds = *dm.highlights;
        ds.openEmpty();
        ds.append();
        ds.setValue(Notes::NIK_SUT, 2);
        ds.setValue(Notes::NIC_SUT, 40);
        ds.setValue(Notes::NAME_FOC, args.at(2));
        ds.setValue(Notes::TEXT_FOC, QByteArray("\xEF\xBB\xBF<HTML>\r\n<p>kept</p>\r\n</HTML>\r\n"));
        ds.post();
        std::printf("saved %d\n", ds.current()->idFoc());
        std::fflush(stdout);
    } catch (const Fb::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    while (std::getchar() != EOF) {
    }
    return 0;
}
