// Times the embedded engine on the access pattern of the reader: first attach, first lookup, a full read
// of large blobs, and many single-row lookups. Prints milliseconds.
#include "firebird/Firebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// 400 rows of 200 KB each make 81,920,000 bytes, about 78 MB of blob data. The full read further
// down moves all of it through the engine.
constexpr int kRows = 400;
constexpr int kBlobSize = 200 * 1024;
constexpr int kLookups = 150;

double ms(const QElapsedTimer &t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Creates the database and the table, and commits the table in its own transaction. It then starts
// a fresh transaction for the inserts and commits them all together before detaching.
void build(const Fb::ConnectParams &params) {
    Fb::Database db;
    db.create(params);
    Fb::Transaction tr(db);
    tr.start();
    Fb::executeImmediate(db, tr, "CREATE TABLE DOC (ID INTEGER NOT NULL PRIMARY KEY, TITLE VARCHAR(100), BODY BLOB)");
    tr.commit();
    tr.start();
    // The buffer can start uninitialised because the inner loop overwrites all of it. 204,800 is a
    // multiple of 4, so every 32-bit random word lands inside the array and each row's body
    // differs.
    QByteArray blob(kBlobSize, Qt::Uninitialized);
    Fb::Statement ins(db, tr);
    ins.prepare("INSERT INTO DOC (ID, TITLE, BODY) VALUES (:ID, :TITLE, :BODY)");
    for (int i = 0; i < kRows; ++i) {
        for (int j = 0; j < kBlobSize; j += 4)
            *reinterpret_cast<quint32 *>(blob.data() + j) = QRandomGenerator::global()->generate();
        ins.setParam("ID", i + 1);
        ins.setParam("TITLE", QStringLiteral("Kinh số %1").arg(i + 1));
        ins.setParam("BODY", blob);
        ins.execute();
    }
    tr.commit();
    // Detaching here means the timed attach below opens a database that is closed.
    db.detach();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Fb::prepareEnvironment();
    QTemporaryDir dir;
    Fb::ConnectParams params;
    params.path = dir.filePath("bench.fdb");
    try {
        QElapsedTimer t;
        t.start();
        build(params);
        std::printf("build %d rows x %d KB: %.1f ms\n", kRows, kBlobSize / 1024, ms(t));

        Fb::Database db;
        t.restart();
        db.attach(params);
        std::printf("first attach: %.2f ms\n", ms(t));

        Fb::Transaction tr(db);
        t.restart();
        // The timer restarts before the transaction starts, so the first-query figure also covers
        // starting the transaction and preparing the statement.
        tr.start();
        {
            Fb::Statement st(db, tr);
            st.prepare("SELECT TITLE FROM DOC WHERE ID = :ID");
            st.setParam("ID", 200);
            st.execute();
            if (!st.fetch() || st.asString("TITLE").isEmpty())
                throw Fb::Error("row 200 not found");
        }
        std::printf("first query (one row by key): %.2f ms\n", ms(t));

        t.restart();
        qint64 total = 0;
        int rows = 0;
        {
            Fb::Statement st(db, tr);
            st.prepare("SELECT ID, BODY FROM DOC ORDER BY ID");
            st.execute();
            while (st.fetch()) {
                total += st.asBytes("BODY").size();
                ++rows;
            }
        }
        std::printf("read all %d rows with blobs (%.1f MB): %.1f ms\n", rows, double(total) / (1024 * 1024), ms(t));

        t.restart();
        {
            Fb::Statement st(db, tr);
            st.prepare("SELECT TITLE FROM DOC WHERE ID = :ID");
            // One prepared statement is reused, closed after each fetch before it runs again. IDs
            // step by 7 modulo 400: 1, 8, 15, …, 400 at i = 57, then 7 at i = 58. Since 7 and 400
            // share no factor, the 150 lookups hit 150 different rows.
            for (int i = 0; i < kLookups; ++i) {
                st.setParam("ID", 1 + (i * 7) % kRows);
                st.execute();
                if (!st.fetch())
                    throw Fb::Error("lookup missed");
                st.close();
            }
        }
        std::printf("%d single-row lookups: %.2f ms\n", kLookups, ms(t));
        tr.commit();
        db.detach();
    } catch (const Fb::Error &e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
