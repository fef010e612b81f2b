// Times what the start asks of the settings file: open the options key and read its 14 values, from
// files that also hold 1,000, 10,000 and 100,000 values in another key. Also times the same reads
// again (the parsed file kept) and one write. Prints milliseconds, the median of several runs.
#include "registry/Registry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString kOptions = QStringLiteral("\\Software\\Tressilo\\Vethmora\\Options\\");
const QString kOptionsFull = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tressilo\\Vethmora\\Options");
const QString kOther = QStringLiteral("HKEY_CURRENT_USER\\Software\\Tressilo\\Other");
const char *const kNumbers[] = {"OpenSutta",  "LastSutta",     "LastNikaya",  "PopupActive",
                                "PopupTime",  "InterfaceLang", "BgColor",     "SeachHighlightColor",
                                "Dictionary", "LanguageSutta", "MarginWidth", "ZoomPercent"};
const char *const kStrings[] = {"FontName", "LastWord"};
constexpr int kRuns = 5;

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray settingsFile(int otherValues) {
    Reg::RegFile file;
    for (const char *name : kNumbers)
        file.setValue(kOptionsFull, QString::fromLatin1(name), Reg::Value::dword(1));
    for (const char *name : kStrings)
        file.setValue(kOptionsFull, QString::fromLatin1(name), Reg::Value::string(QStringLiteral("Segoe UI")));
    for (int i = 0; i < otherValues; ++i)
        file.setValue(kOther, QStringLiteral("Value%1").arg(i, 6, 10, QLatin1Char('0')), Reg::Value::dword(quint32(i)));
    return file.serialize();
}

// Returns a sum of what was read, so that nothing is optimised away.
qint64 readOptions() {
    const Reg::RegKey key(Reg::Root::CurrentUser, kOptions, false);
    qint64 sum = 0;
    for (const char *name : kNumbers)
        sum += key.readInteger(QString::fromLatin1(name));
    for (const char *name : kStrings)
        sum += key.readString(QString::fromLatin1(name)).size();
    return sum;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Vethmora.reg"));
    qint64 checksum = 0;
    try {
        for (const int otherValues : {1000, 10000, 100000}) {
            std::vector<double> first, again, write;
            for (int run = 0; run < kRuns; ++run) {
                QFile out(path);
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    return 1;
                out.write(settingsFile(otherValues));
                out.close();

                // A new hive is what a new start of the program has.
                Reg::installHive(Reg::Root::CurrentUser, std::make_shared<Reg::FileHive>(path));
                QElapsedTimer t;
                t.start();
                checksum += readOptions();
                first.push_back(ms(t));
                t.restart();
                checksum += readOptions();
                again.push_back(ms(t));
                t.restart();
                Reg::RegKey(Reg::Root::CurrentUser, kOptions, true).writeInteger(QStringLiteral("ZoomPercent"), 120);
                write.push_back(ms(t));
            }
            std::printf("%6d values in another key (%5lld KB): open and read 14 values %8.2f ms, "
                        "again %6.3f ms, one write %8.2f ms\n",
                        otherValues, QFileInfo(path).size() / 1024, median(first), median(again), median(write));
        }
    } catch (const Reg::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    Reg::installHive(Reg::Root::CurrentUser, nullptr);
    std::printf("(checksum %lld)\n", checksum);
    return 0;
}
