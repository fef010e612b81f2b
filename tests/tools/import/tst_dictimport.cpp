// Dictionary imports into an existing PALIDICT.FDB: a command replaces the pairs it names and keeps every other
// pair and the inflected forms as they were; a StarDict dictionary that cannot be read whole and safely is refused
// without touching the file.
#include "CommandLine.h"
#include "DataStore.h"
#include "firebird/Firebird.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace Data;

namespace {

// The StarDict fixture folder; the first test passes it directly to `import-stardict` and also
// copies its files into a `fr-vi` folder for `import-all`.
const QString kStarDict = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/tools/import/fixtures/stardict/plain");
const QString kBilara = QStringLiteral(VETHMORA_SOURCE_DIR "/tests/tools/import/fixtures/bilara");

// The exit code and the captured standard output and error text of one command-line call, so the
// tests can check both the order of messages and the refusal text.
struct Run {
    int code = 0;
    QString out;
    QString err;
};

// The two QTextStreams write straight into `r.out` and `r.err`. The progress callback ignores
// every report, so nothing reaches the console and only the returned text is checked.
Run run(const QStringList &arguments) {
    Run r;
    QTextStream out(&r.out), err(&r.err);
    r.code = runCommandLine(arguments, out, err, [](const QString &, qint64, qint64) {});
    return r;
}

// Parent folders are created first so that deep `node_modules` paths can be written in one call. A
// failed open marks the test as failed but returns only from this helper, so the caller keeps
// running.
void writeFile(const QString &path, const QByteArray &data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(data);
}

// Gives an empty array when the file cannot be opened. Because a real SHA-256 result is always 32
// bytes, a deleted or unreadable file never matches a hash taken earlier.
QByteArray fileHash(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

// Every pair of a dictionary filled with entries of its own, one with a second content, and inflected forms.
void makeDictionary(const QString &path) {
    // There are 8 pairs of 3 words each, 24 entries in all. `entries.size()` is read before each
    // append, so each content gets its own index: pair 1 takes 0–2 and pair 2 takes 3–5 (its beta
    // is 4). Only pair 3 gets a second content.
    QList<DictEntry> entries;
    for (int pair = 1; pair <= 8; ++pair)
        for (const char *word : {"alpha", "beta", "gāma"})
            entries.append({pair, QString::fromUtf8(word),
                            QStringLiteral("<h1 class=\"ruled\">%1</h1>\r\n-meaning %2 of pair %3")
                                .arg(QString::fromUtf8(word))
                                .arg(entries.size())
                                .arg(pair),
                            pair == 3 ? QStringLiteral("second %1").arg(entries.size()) : QString()});
    // The empty second argument is passed as is. The three inflected forms map `gāme` to two words
    // with ranks 1 and 2, so a form with more than one target is present before the import.
    writeDictionary(path, entries, {},
                    {{QStringLiteral("gāmaṁ"), QStringLiteral("gāma"), 1},
                     {QStringLiteral("gāme"), QStringLiteral("gāma"), 1},
                     {QStringLiteral("gāme"), QStringLiteral("alpha"), 2}});
}

// Only the path and the password are set; every other connection setting keeps its default.
Fb::ConnectParams params(const QString &path) {
    Fb::ConnectParams p;
    p.path = path;
    p.password = QStringLiteral("x");
    return p;
}

// The rows of each pair ("headword | content | second content", sorted), and the inflected forms under key 0.
QMap<int, QStringList> dictionaryRows(const QString &path) {
    // Rows are keyed by `DICT_TYPE`, and the inflected forms go under key 0. This works only
    // because `makeDictionary` uses pairs 1 to 8, never 0.
    QMap<int, QStringList> rows;
    Fb::Database db;
    db.attach(params(path));
    Fb::Transaction tr(db, Fb::Transaction::Access::ReadOnly);
    tr.start();
    Fb::Statement words(db, tr);
    words.prepare(QStringLiteral("select DICT_TYPE, WORD_NAME, WORD_CONTENT, WORD_CONTENT_2 from DICT_WORDS"));
    words.execute();
    while (words.fetch())
        rows[int(words.asInt(QStringLiteral("DICT_TYPE")))]
            << QStringList{words.asString(QStringLiteral("WORD_NAME")), words.asString(QStringLiteral("WORD_CONTENT")),
                           words.asString(QStringLiteral("WORD_CONTENT_2"))}
                   .join(QStringLiteral(" | "));
    Fb::Statement forms(db, tr);
    forms.prepare(QStringLiteral("select FORM_KEY, WORD_NAME, WORD_RANK from DICT_INFLECTIONS"));
    forms.execute();
    while (forms.fetch())
        rows[0] << QStringLiteral("%1 %2 %3")
                       .arg(forms.asString(QStringLiteral("FORM_KEY")), forms.asString(QStringLiteral("WORD_NAME")))
                       .arg(forms.asInt(QStringLiteral("WORD_RANK")));
    tr.commit();
    db.detach();
    // Each list is sorted so that comparing before and after does not depend on the order in which
    // rows are fetched.
    for (QStringList &list : rows)
        list.sort();
    return rows;
}

// A node_modules folder with a two-word Digital Pali Dictionary and its inflection index.
QString makeDpd(const QString &dir) {
    // Writes three module files under `node_modules` and returns that folder, which the tests pass
    // after `--dpd`.
    const QString root = QDir(dir).filePath(QStringLiteral("node_modules"));
    writeFile(root + QStringLiteral("/@sc-voice/ms-dpd/dpd/definition-pali.mjs"),
              QByteArray("export const DEF_PALI={\"d1\":\"x|masc|√dhar + ma||dhamma 1\",\"d2\":\"x|fem|-||kathā\"}"));
    writeFile(root + QStringLiteral("/@sc-voice/ms-dpd-en/definition-en.mjs"),
              QByteArray("export const DEF_EN={\"d1\":\"teaching; nature||\",\"d2\":\"talk; story||\"}"));
    writeFile(root + QStringLiteral("/@sc-voice/ms-dpd/dpd/index.mjs"),
              QByteArray("export const INDEX={\"dhammo\":\"d1\",\"kathaṃ\":\"d2\"}"));
    return root;
}

// gzip data of count copies of size zero bytes, one gzip member each, as dictzip files chain them.
QByteArray gzipZeros(qint64 size, int count) {
    // A window-bits value of 16 + `MAX_WBITS` makes deflate write a gzip header and trailer. The
    // input is fed 1 MiB of zeros at a time; with a size of zero the loop never runs and the
    // result is empty.
    z_stream zs{};
    deflateInit2(&zs, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray member;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (qint64 done = 0; done < size; done += zeros.size()) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        zs.avail_in = uInt(std::min<qint64>(zeros.size(), size - done));
        // `Z_FINISH` is used only on the last block. For 64 MiB, the pass starting at `done` = 63
        // MiB reaches 64 MiB, so that pass ends the member.
        const int flush = done + zeros.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        // Output is drained in 64 KiB pieces until deflate leaves room in the chunk, which shows
        // it has no more pending output for this input.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(chunk.data());
            zs.avail_out = uInt(chunk.size());
            deflate(&zs, flush);
            member.append(chunk.constData(), chunk.size() - zs.avail_out);
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return member.repeated(count);
}

// One index entry: headword, offset (4 or 8 bytes) and size.
QByteArray indexEntry(const QByteArray &word, quint64 offset, quint32 size, bool wide) {
    // The headword ends with a NUL byte, followed by big-endian offset and size. For "one" with
    // offset 0 and size 23 in wide form, the entry is 4 + 8 + 4 = 16 bytes.
    QByteArray e = word + '\0';
    char buf[12];
    if (wide)
        qToBigEndian<quint64>(offset, buf);
    else
        qToBigEndian<quint32>(quint32(offset), buf);
    // The size goes right after the offset: at byte 8 for a 64-bit offset, or at byte 4 for a
    // 32-bit one.
    qToBigEndian<quint32>(size, buf + (wide ? 8 : 4));
    e.append(buf, wide ? 12 : 8);
    return e;
}

} // namespace

class TestDictImport : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test creates or opens a dictionary file.
    void initTestCase() { Fb::prepareEnvironment(); }
    void keepsThePairsItDoesNotName_data();
    void keepsThePairsItDoesNotName();
    void refusesUnsafeStarDict_data();
    void refusesUnsafeStarDict();
};

// Each row gives the command, the pairs it should change, and whether the inflected forms should
// change. Every pair not listed must come out identical.
void TestDictImport::keepsThePairsItDoesNotName_data() {
    QTest::addColumn<QStringList>("command"); // {DPD}, {STARDICT} and {BILARA} stand for the fixtures' folders
    QTest::addColumn<QList<int>>("replaced");
    QTest::addColumn<bool>("formsReplaced");
    QTest::newRow("import-stardict 5") << QStringList{"import-stardict", "5", kStarDict} << QList<int>{5} << false;
    QTest::newRow("import-stardict over the Pali pair keeps the forms")
        << QStringList{"import-stardict", "8", kStarDict} << QList<int>{8} << false;
    QTest::newRow("import-dpd") << QStringList{"import-dpd", "--dpd", "{DPD}"} << QList<int>{7, 8} << true;
    QTest::newRow("import-all with one StarDict dictionary")
        << QStringList{"import-all", "--bilara", kBilara, "--stardict", "{STARDICT}", "--dpd", "{DPD}"}
        << QList<int>{3, 7, 8} << true;
}

void TestDictImport::keepsThePairsItDoesNotName() {
    QFETCH(QStringList, command);
    QFETCH(QList<int>, replaced);
    QFETCH(bool, formsReplaced);
    // `--out` names the `bin` folder, and the test expects the command to write `PALIDICT.FDB`
    // there, as the later "Wrote" check shows.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(out);
    const QString path = QDir(out).filePath(QStringLiteral("PALIDICT.FDB"));
    makeDictionary(path);
    const QMap<int, QStringList> before = dictionaryRows(path);
    // Only fr-vi is there: the other StarDict pairs have no source.
    const QString stardict = dir.filePath(QStringLiteral("stardict"));
    // `mkpath` runs once per file, which does no harm; every fixture file ends up in `fr-vi`.
    for (const QString &name : QDir(kStarDict).entryList(QDir::Files)) {
        QDir().mkpath(stardict + QStringLiteral("/fr-vi"));
        QVERIFY(QFile::copy(QDir(kStarDict).filePath(name), stardict + QStringLiteral("/fr-vi/") + name));
    }
    const QString dpd = makeDpd(dir.path());
    // `QFETCH` gives a local copy, so the placeholders can be replaced in place with the real
    // folders.
    for (QString &a : command)
        a.replace(QLatin1String("{DPD}"), dpd).replace(QLatin1String("{STARDICT}"), stardict);

    const Run r = run(command + QStringList{QStringLiteral("--out"), out});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    // The output names what is replaced before the file is written.
    const qsizetype says = r.out.indexOf(QLatin1String("Replacing pair"));
    QVERIFY2(says >= 0 && says < r.out.indexOf(QLatin1String("Wrote ") + QDir::toNativeSeparators(path)),
             qPrintable(r.out));

    const QMap<int, QStringList> after = dictionaryRows(path);
    // A replaced pair must be non-empty and must differ from before; all other pairs must match
    // row for row. Key 0 holds the forms.
    for (int pair = 1; pair <= 8; ++pair) {
        if (replaced.contains(pair)) {
            QVERIFY2(!after.value(pair).isEmpty() && after.value(pair) != before.value(pair),
                     qPrintable(QString::number(pair)));
        } else {
            QCOMPARE(after.value(pair), before.value(pair));
        }
    }
    if (formsReplaced)
        QVERIFY(after.value(0) != before.value(0) && !after.value(0).isEmpty());
    else
        QCOMPARE(after.value(0), before.value(0));
}

// Each row names a kind of broken dictionary to build and a piece of text that the error output
// must contain.
void TestDictImport::refusesUnsafeStarDict_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("an empty index") << "empty index"
                                    << "lists no headwords";
    QTest::newRow("a 64-bit offset that wraps around") << "wrapping offset"
                                                       << "points past the end";
    QTest::newRow("an entry beyond the data limit of compressed data") << "compressed beyond limit"
                                                                       << "1 GiB";
#ifdef Q_OS_UNIX
    // The device and FIFO rows are added only on Unix, matching the guarded `mkfifo` branch below.
    QTest::newRow("data that is a link to /dev/zero") << "device"
                                                      << "not a regular file";
    QTest::newRow("an index that is a FIFO") << "fifo"
                                             << "not a regular file";
#endif
}

void TestDictImport::refusesUnsafeStarDict() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(out);
    const QString path = QDir(out).filePath(QStringLiteral("PALIDICT.FDB"));
    makeDictionary(path);
    // The hash taken before the run proves at the end that a refused import leaves the file
    // unchanged byte for byte.
    const QByteArray before = fileHash(path);

    const QString star = dir.filePath(QStringLiteral("star"));
    QDir().mkpath(star);
    // Only the wrapping case uses 8-byte offsets, and it declares them with `idxoffsetbits=64` in
    // the `.ifo` file.
    const bool wide = kind == QLatin1String("wrapping offset");
    writeFile(star + QStringLiteral("/t.ifo"), QByteArray("StarDict's dict ifo file\nversion=3.0.0\nbookname=T\n"
                                                          "sametypesequence=m\n") +
                                                   (wide ? "idxoffsetbits=64\n" : ""));
    const QByteArray data("- one meaning\n- another");
    if (kind == QLatin1String("empty index")) {
        writeFile(star + QStringLiteral("/t.idx"), QByteArray());
        writeFile(star + QStringLiteral("/t.dict"), data);
    } else if (kind == QLatin1String("wrapping offset")) {
        // The offset plus the size wraps to a small number that an unchecked sum finds inside the data.
        writeFile(star + QStringLiteral("/t.idx"), indexEntry("one", 0, quint32(data.size()), true) +
                                                       indexEntry("two", 0xFFFFFFFFFFFFFFF0ull, 0x20, true));
        // 0xFFFFFFFFFFFFFFF0 + 0x20 wraps modulo 2^64 to 0x10, which is 16. That is within the 23
        // bytes of `data`, so only a check that catches overflow refuses this entry.
        writeFile(star + QStringLiteral("/t.dict"), data);
    } else if (kind == QLatin1String("compressed beyond limit")) {
        // 3 MB that inflate to 3 GiB, with an entry past the second GiB.
        writeFile(star + QStringLiteral("/t.idx"), indexEntry("far", quint64(2) << 30, 16, true));
        // This replaces the `.ifo` written above. It has no version or book name, and it declares
        // 64-bit offsets because the entry is wide.
        writeFile(star + QStringLiteral("/t.ifo"), "StarDict's dict ifo file\nsametypesequence=m\nidxoffsetbits=64\n");
        // 64 MiB times 48 members gives 3 GiB of zeros, and the entry starts at 2 GiB.
        writeFile(star + QStringLiteral("/t.dict.dz"), gzipZeros(qint64(64) << 20, 48));
    } else if (kind == QLatin1String("device")) {
        // A 32-bit entry of 16 bytes at offset 0; the `.dict` file is a symbolic link to
        // `/dev/zero` instead of a regular file.
        writeFile(star + QStringLiteral("/t.idx"), indexEntry("zero", 0, 16, false));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), star + QStringLiteral("/t.dict")));
    } else if (kind == QLatin1String("fifo")) {
#ifdef Q_OS_UNIX
        // `mkfifo` returns 0 on success. Opening this index for reading would block until a writer
        // appears.
        QCOMPARE(::mkfifo(QFile::encodeName(star + QStringLiteral("/t.idx")).constData(), 0600), 0);
        writeFile(star + QStringLiteral("/t.dict"), data);
#endif
    }

    // Any one of the broken dictionaries must make the command exit with code 1 and name the
    // problem on standard error.
    const Run r = run({QStringLiteral("import-stardict"), QStringLiteral("5"), star, QStringLiteral("--out"), out});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(fileHash(path), before);
    // No `PALIDICT.FDB.new` file may remain beside the dictionary after the refusal.
    QVERIFY(!QFile::exists(path + QStringLiteral(".new")));
}

// `QTEST_GUILESS_MAIN` runs the tests under a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestDictImport)
#include "tst_dictimport.moc"
