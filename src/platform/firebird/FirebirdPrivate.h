#pragma once
// Behind Firebird.h: what its source files share. The engine's interfaces, the turning of its errors into
// Fb::Error, and the objects behind Database, Transaction and Statement. Only the firebird library includes this.

#include "Firebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QHash>

#include <vector>

namespace Fb {

namespace Internal {

// Character set ids as the engine numbers them.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

Firebird::IMaster *master();
Firebird::IUtil *util();

// One status object per call; ThrowStatusWrapper does not dispose what it wraps.
class Status {
public:
    Status() : m_raw(master()->getStatus()), m_wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    Firebird::ThrowStatusWrapper *operator&() { return &m_wrapper; }

private:
    Firebird::IStatus *m_raw;
    Firebird::ThrowStatusWrapper m_wrapper;
};

// The engine's text and error codes of a status vector.
Error statusError(Firebird::IStatus *status);

// Runs f and turns the engine's exception into Fb::Error carrying the engine's text.
template <typename F> auto guarded(F &&f) -> decltype(f()) {
    try {
        return f();
    } catch (const Firebird::FbException &e) {
        throw statusError(e.getStatus());
    }
}

// The disposer protocol of close()/detach()/free()/commit()/rollback(): the object is released by the
// call when it succeeds; on failure we must release it ourselves.
template <typename T, typename F> void finish(T *&object, F &&call) {
    if (!object)
        return;
    T *o = object;
    object = nullptr;
    try {
        call(o);
    } catch (const Firebird::FbException &e) {
        o->release();
        throw statusError(e.getStatus());
    }
}

template <typename T, typename F> void finishQuietly(T *&object, F &&call) {
    try {
        finish(object, call);
    } catch (const Error &) {
    }
}

inline unsigned baseType(unsigned type) {
    return type & ~1u;
}

inline bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

// A column of a statement's output message.
struct Column {
    QString name;
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

} // namespace Internal

struct Database::Impl {
    Firebird::IAttachment *att = nullptr;
    QString path;
    int dialect = 3;
    // Live objects on this attachment, so a detach can end them first: the engine refuses to detach with
    // open transactions, and releasing such an attachment instead spins inside the engine.
    std::vector<Transaction::Impl *> transactions;
    std::vector<Statement::Impl *> statements;

    void endDependents();
    void orphanDependents();
};

struct Transaction::Impl {
    Database *db = nullptr;
    Database::Impl *owner = nullptr; // null once the Database is gone
    Firebird::ITransaction *tra = nullptr;
    Transaction::Access access = Transaction::Access::ReadWrite;

    void rollbackQuietly();
};

struct Statement::Impl {
    using Column = Internal::Column;

    Database::Impl *owner = nullptr; // null once the Database is gone
    Transaction *tr = nullptr;
    Firebird::IStatement *stmt = nullptr;
    Firebird::IMessageMetadata *inMeta = nullptr;
    Firebird::IMessageMetadata *outMeta = nullptr;
    Firebird::IResultSet *rs = nullptr;
    QString sql;
    QStringList names; // one per '?', upper case
    std::vector<QVariant> values;
    std::vector<Column> columns;
    QHash<QString, int> columnByName; // upper-case name -> first index
    std::vector<unsigned char> outBuf;
    bool hasCursor = false;
    bool pendingRow = false; // a non-cursor statement with outputs returned one row
    bool onRow = false;

    // Firebird.cpp: the statement's life and its columns by place and name.
    Firebird::ITransaction *transaction() const;
    Firebird::IAttachment *attachment() const;
    void closeCursor();
    void freeStatement();
    const Column &column(int i) const;
    int indexOf(const QString &name) const;

    // StatementBuffers.cpp: the current row read out of the output buffer, and the input message built from the
    // bound values.
    bool isNull(const Column &c) const;
    QVariant value(const Column &c) const;
    // Input metadata follows the prepared statement, overridden where the bound value is of another kind;
    // the engine converts between the two.
    Firebird::IMessageMetadata *buildInput(Firebird::ThrowStatusWrapper *st, std::vector<unsigned char> &buf);

private:
    QByteArray rawText(const Column &c) const;
    QByteArray blob(const Column &c) const;
    template <typename T> T fixed(const Column &c) const;
};

} // namespace Fb
