#pragma once
// A small C++ layer over Firebird's OO API (embedded engine, local files).
// Everything here throws Fb::Error with the engine's own message text.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace Fb {

class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Must run before the first call into the client library: points the engine's lock folder at a
// per-user place (FIREBIRD_LOCK) unless the environment already names one. Safe to call repeatedly.
void prepareEnvironment();

struct ConnectParams {
    QString path;                       // local absolute path, no server prefix
    QString user = QStringLiteral("SYSDBA");
    QString password;                   // never logged or shown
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

    void attach(const ConnectParams &params);
    // Creates a new database file (fails if it exists) and leaves it attached.
    void create(const ConnectParams &params, const CreateParams &create = {});
    void detach();  // no-op when not attached
    bool isAttached() const;
    QString path() const;

    struct Impl;
    Impl *impl() const { return d.get(); }

private:
    std::unique_ptr<Impl> d;
};

// Transaction with the program's parameter block: write, nowait, read_committed, rec_version.
class Transaction {
public:
    explicit Transaction(Database &db);
    ~Transaction();  // rolls back when still active
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void start();
    void commit();
    void commitRetaining();  // commit and keep the transaction usable
    void rollback();
    bool isActive() const;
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
// null (QVariant()), int/qlonglong, bool, double, QString, QByteArray (blob or bytes), QDateTime, QDate.
class Statement {
public:
    Statement(Database &db, Transaction &tr);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void prepare(const QString &sql);
    QString sql() const;  // the text as given to prepare()
    QStringList parameterNames() const;
    bool hasParameter(const QString &name) const;
    void setParam(const QString &name, const QVariant &value);  // case-insensitive name; throws if unknown
    void clearParams();

    // Runs the statement. For a select (or selectable procedure) this opens a cursor: call fetch().
    void execute();
    bool fetch();  // next row; false at the end (the cursor is then closed)
    void close();  // closes an open cursor; harmless otherwise
    bool isSelect() const;

    int columnCount() const;
    QString columnName(int i) const;  // alias as the engine reports it, upper case for unquoted names
    int columnIndex(const QString &name) const;  // -1 when absent, case-insensitive

    bool isNull(int i) const;
    bool isNull(const QString &name) const;
    // Typed reads of the current row. Strings are decoded as UTF-8 (CHAR is returned without its padding);
    // blobs are read whole. A null reads as 0 / empty.
    QVariant value(int i) const;  // int types -> qlonglong, text -> QString, blob -> QByteArray, timestamp -> QDateTime
    QVariant value(const QString &name) const;
    qlonglong asInt(const QString &name) const;
    QString asString(const QString &name) const;
    QByteArray asBytes(const QString &name) const;
    QDateTime asDateTime(const QString &name) const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Runs a statement that returns nothing, with optional named parameters.
void executeImmediate(Database &db, Transaction &tr, const QString &sql, const QVariantMap &params = {});

}  // namespace Fb
