// Prints the user guide (an HTML page with its pictures, kept in the repository) to the PDF that ships beside
// the program, with the same browser engine the program shows its pages with.
//
//   vethmora-userguide GUIDE.html OUT.pdf
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include <cstdio>

int main(int argc, char *argv[]) {
    // A build step: no screen, and the engine's sandbox refuses to run as root. The guide is our own file.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: vethmora-userguide GUIDE.html OUT.pdf\n");
        return 2;
    }
    const QString input = QFileInfo(args.at(1)).absoluteFilePath();
    const QString output = QFileInfo(args.at(2)).absoluteFilePath();
    if (!QFileInfo::exists(input)) {
        std::fprintf(stderr, "vethmora-userguide: %s does not exist\n", qPrintable(input));
        return 1;
    }

    QWebEnginePage page;
    page.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    QObject::connect(&page, &QWebEnginePage::loadFinished, &app, [&](bool ok) {
        if (!ok) {
            std::fprintf(stderr, "vethmora-userguide: %s could not be loaded\n", qPrintable(input));
            QCoreApplication::exit(1);
            return;
        }
        const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                 QPageLayout::Millimeter);
        page.printToPdf(output, layout);
    });
    QObject::connect(&page, &QWebEnginePage::pdfPrintingFinished, &app, [&](const QString &, bool ok) {
        if (!ok)
            std::fprintf(stderr, "vethmora-userguide: %s could not be written\n", qPrintable(output));
        else // the engine writes it for its owner only; every user of the program reads it
            QFile::setPermissions(output, QFile::permissions(output) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    // A hung engine must not hang the build.
    QTimer::singleShot(120000, &app, [] {
        std::fprintf(stderr, "vethmora-userguide: the engine did not finish in time\n");
        QCoreApplication::exit(3);
    });
    page.load(QUrl::fromLocalFile(input));
    return app.exec();
}
