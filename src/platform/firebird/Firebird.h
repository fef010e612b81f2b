#pragma once
// A small C++ layer over Firebird's OO API (embedded engine, local files).
// Everything here throws Fb::Error with the engine's own message text.
//
// Lifetimes: Database::detach() (and ~Database) first frees the statements and rolls back the transactions
// still open on that database, so the engine can let go of the file. Those objects stay valid C++ objects:
// a statement must be prepared again, a transaction started again (after a new attach). Commit before
// detaching what must be kept. A Transaction or Statement must not outlive use of its Database object except
// to be destroyed; a Statement must not outlive its Transaction.

#include "common/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Fb {

class Error : public Vethmora::Error {
public:
    using Vethmora::Error::Error;
    Error(const QString &message, QList<qint64> codes) : Vethmora::Error(message), m_codes(std::move(codes)) {}
    // The engine's error codes, in the order of its status vector (empty for our own errors).
    QList<qint64> codes() const { return m_codes; }
    // Another process (another copy of the program, maybe of another user) holds the database file with its own
    // engine, so this one cannot open it.
    bool heldByAnotherProcess() const;

private:
    QList<qint64> m_codes;
};

// Must run before the first call into the client library: points the engine's lock folder at a
// per-user place (FIREBIRD_LOCK) unless the environment already names one. Safe to call repeatedly.
void prepareEnvironment();

// How many databases this process holds attached right now.
int openAttachments();

struct ConnectParams {
    QString path; // local absolute path, no server prefix
    QString user = QStringLiteral("SYSDBA");
    QString password; // never logged or shown
    QString lcCtype = QStringLiteral("UNICODE_FSS");
    int dialect = 3;
};

struct CreateParams {
    int pageSize = 8192;
    QString defaultCharset = QStringLiteral("UTF8");
};

class Transaction;
class Statement;

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Only the embedded engine is used: a relative path is made absolute, never read as "host:path".
    void attach(const ConnectParams &params);
    // Creates a new database file (fails if it exists) and leaves it attached.
    void create(const ConnectParams &params, const CreateParams &create = {});
    void detach(); // no-op when not attached
    bool isAttached() const;
    QString path() const;

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// Marks a database file read-only (or writable again). Needs the only attachment to the file; a read-only file
// refuses every change (a write transaction starts, its first change fails) and needs no write permission.
void setReadOnly(const ConnectParams &params, bool readOnly);

// Transaction with the program's parameter block: nowait, read_committed, rec_version, and write unless it is
// made read-only. A read-only transaction works on any database and can never change it.
class Transaction {
public:
    enum class Access { ReadWrite, ReadOnly };
    explicit Transaction(Database &db, Access access = Access::ReadWrite);
    ~Transaction(); // rolls back when still active
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void commitRetaining(); // commit and keep the transaction usable
    void rollback();
    bool isActive() const;
    Access access() const;
    Database &database() const;

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// Rewrites ":NAME" parameters to "?" (outside string literals, quoted identifiers and comments) and
// returns the names in order of appearance; a name may occur more than once.
QString rewriteNamedParameters(const QString &sql, QStringList *names);

// One prepared statement. Parameters are bound by name; values are QVariants of these kinds:
// null (QVariant()), int/qlonglong, bool, double, QString, QByteArray (blob or bytes), QDateTime, QDate, QTime.
// A value of another kind than the parameter's is converted by the engine (e.g. "42" into an INTEGER);
// QString goes as UTF-8, also into a blob. Parameters left unbound are null.
// prepare() and execute() need the transaction to be active. Destroying the statement closes its cursor.
class Statement {
public:
    Statement(Database &db, Transaction &tr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void prepare(const QString &sql);
    QString sql() const; // the text as given to prepare()
    QStringList parameterNames() const;
    bool hasParameter(const QString &name) const;
    void setParam(const QString &name, const QVariant &value); // case-insensitive name; throws if unknown
    void clearParams();

    // Runs the statement. For a select (or selectable procedure) this opens a cursor: call fetch().
    void execute();
    bool fetch(); // next row; false at the end (the cursor is then closed)
    void close(); // closes an open cursor; harmless otherwise
    bool isSelect() const;

    int columnCount() const;
    QString columnName(int i) const;            // alias as the engine reports it, upper case for unquoted names
    int columnIndex(const QString &name) const; // -1 when absent, case-insensitive

    bool isNull(int i) const;
    bool isNull(const QString &name) const;
    // Typed reads of the current row. Strings are decoded as UTF-8 (CHAR is returned without its padding);
    // blobs are read whole. A null reads as 0 / empty.
    // int types -> qlonglong (double when the column has a scale), text -> QString (QByteArray for OCTETS),
    // blob -> QByteArray, timestamp -> QDateTime, date -> QDate, time -> QTime, boolean -> bool.
    // A null is a null QVariant of that type.
    QVariant value(int i) const;
    QVariant value(const QString &name) const;
    qlonglong asInt(const QString &name) const;
    QString asString(const QString &name) const; // a blob is decoded as UTF-8
    QByteArray asBytes(const QString &name) const;
    QDateTime asDateTime(const QString &name) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Runs a statement that returns nothing, with optional named parameters. Without parameters the text goes
// to the engine as written, so PSQL bodies (CREATE PROCEDURE ... :VAR) keep their own ":name"s.
void executeImmediate(Database &db, Transaction &tr, const QString &sql, const QVariantMap &params = {});

} // namespace Fb
