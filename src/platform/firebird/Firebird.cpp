// The engine's environment, attachments, transactions, and statements from prepare to fetch; their message buffers
// are read and written in StatementBuffers.cpp.
#include "FirebirdPrivate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Firebird;

namespace Fb {

using namespace Internal;

namespace {

// Attachments held by this process. openDatabase raises it only after the engine returns an
// attachment, Database::detach lowers it, and openAttachments reads it. It is atomic, so
// concurrent updates from several threads are not lost.
std::atomic<int> g_attachments{0};

// The engine formats its message into a fixed buffer. The reported length is clamped to the buffer
// size before the string is built, so a longer message is cut off rather than read past the end.
// Surrounding whitespace is trimmed.
QString statusText(IStatus *status) {
    char buffer[4096];
    const unsigned length = util()->formatStatus(buffer, sizeof buffer, status);
    return QString::fromLocal8Bit(buffer, int(qMin<unsigned>(length, sizeof buffer))).trimmed();
}

// The error codes of a status vector (its isc_arg_gds entries).
QList<qint64> statusCodes(IStatus *status) {
    QList<qint64> codes;
    const ISC_STATUS *v = status->getErrors();
    // A null vector from getErrors gives an empty list. For example, entries {gds A, string S,
    // end} yield [A].
    while (v && *v != isc_arg_end) {
        const ISC_STATUS kind = v[0];
        if (kind == isc_arg_gds)
            codes.append(qint64(v[1]));
        // Every argument but a counted string is one word after its kind.
        v += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

} // namespace

namespace Internal {

// Fetched on first use and reused by every later call. C++ initialises a function-local static
// once, even with concurrent first calls. util() and Status both go through it.
IMaster *master() {
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util() {
    return master()->getUtilInterface();
}

// Keeps the gds codes next to the text, so Error::heldByAnotherProcess can look a code up later.
Error statusError(IStatus *status) {
    return Error(statusText(status), statusCodes(status));
}

} // namespace Internal

// ---------------------------------------------------------------------------------------------------------------

void prepareEnvironment() {
#ifndef Q_OS_WIN
    // A non-empty FIREBIRD_LOCK is left as it is. Once this function has set it, repeated calls
    // stop here.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    // Candidates are tried in order: the runtime folder, then a uid-named folder in /tmp, then one
    // under the home cache. The first that passes every check wins. For example, uid 1000 without
    // XDG_RUNTIME_DIR tries /tmp/firebird-1000 first.
    QStringList candidates;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        candidates << runtime + QStringLiteral("/firebird");
    const uid_t uid = getuid();
    candidates << QStringLiteral("/tmp/firebird-%1").arg(uid);
    const QString home = QDir::homePath();
    if (!home.isEmpty())
        candidates << home + QStringLiteral("/.cache/firebird-lock");
    for (const QString &dir : std::as_const(candidates)) {
        const QByteArray native = QFile::encodeName(dir);
        // A folder that already exists (EEXIST) still goes on to the checks below. Any other mkdir
        // failure moves on to the next candidate.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            continue;
        // Use only a real folder of our own: one planted by someone else in /tmp must not hold our locks.
        struct stat info {};
        // lstat does not follow symbolic links, so a link in the folder's place fails S_ISDIR and
        // is skipped.
        if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
            continue;
        // Permission bits looser or tighter than owner-only are set to 0700, so 0755 becomes 0700.
        // If chmod fails, the folder is not used.
        if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
            continue;
        ::setenv("FIREBIRD_LOCK", native.constData(), 0);
        // Stops at the first folder that passes, so later candidates are never created.
        return;
    }
#endif
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// Erase-remove drops every occurrence of item and does nothing when it is absent.
template <typename T> void unregister(std::vector<T *> &list, T *item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// The caller owns the returned builder and must dispose it. If any insert throws, the builder is
// disposed here before the rethrow.
IXpbBuilder *connectionBlock(ThrowStatusWrapper *st, const ConnectParams &params) {
    IXpbBuilder *dpb = util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    try {
        // Local files only: never fall through to a network provider.
        dpb->insertString(st, isc_dpb_config, "Providers = Engine12");
        dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
        // An empty password leaves the tag out entirely rather than sending an empty string.
        if (!params.password.isEmpty())
            dpb->insertString(st, isc_dpb_password, params.password.toUtf8().constData());
        dpb->insertString(st, isc_dpb_lc_ctype, params.lcCtype.toLatin1().constData());
        dpb->insertInt(st, isc_dpb_sql_dialect, params.dialect);
    } catch (...) {
        dpb->dispose();
        throw;
    }
    return dpb;
}

// An empty path is rejected before the engine is touched. QFileInfo resolves a relative path
// against the current directory, so "data/a.fdb" run from /home/u becomes "/home/u/data/a.fdb",
// with native separators and the file-system encoding.
QByteArray nativePath(const QString &path) {
    if (path.isEmpty())
        throw Error(QStringLiteral("No database file given"));
    return QFile::encodeName(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

// Destructors must not throw, so an Error from detach is dropped. orphanDependents then nulls the
// owner pointers of surviving Transaction and Statement impls, so their destructors skip
// unregistering from this freed Impl.
Database::~Database() {
    try {
        detach();
    } catch (const Error &) {
    }
    d->orphanDependents();
}

namespace {

// Attach and create share the connection block and the dispatcher; `open` makes the one call that differs.
template <typename Open> void openDatabase(Database::Impl *d, const ConnectParams &params, Open open) {
    // A second open on the same object is refused, and the message names the path already stored.
    if (d->att)
        throw Error(QStringLiteral("Database is already attached: %1").arg(d->path));
    const QByteArray file = nativePath(params.path);
    // An FbException from connectionBlock or from open becomes Fb::Error. The block and the
    // dispatcher are released on both the success and the failure path.
    guarded([&] {
        Status st;
        IXpbBuilder *dpb = connectionBlock(&st, params);
        IProvider *provider = master()->getDispatcher();
        try {
            d->att = open(st, provider, dpb, file);
            ++g_attachments;
        } catch (...) {
            dpb->dispose();
            provider->release();
            throw;
        }
        dpb->dispose();
        provider->release();
    });
    // Path and dialect are stored only after a successful open. prepare and executeImmediate later
    // pass this dialect to the engine.
    d->path = params.path;
    d->dialect = params.dialect;
}

} // namespace

void Database::attach(const ConnectParams &params) {
    openDatabase(d.get(), params, [](Status &st, IProvider *provider, IXpbBuilder *dpb, const QByteArray &file) {
        return provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
}

void Database::create(const ConnectParams &params, const CreateParams &create) {
    openDatabase(d.get(), params, [&create](Status &st, IProvider *provider, IXpbBuilder *dpb, const QByteArray &file) {
        // These entries go into this call's own block, so they apply only to creation, after the
        // shared connection entries.
        dpb->insertString(&st, isc_dpb_set_db_charset, create.defaultCharset.toLatin1().constData());
        dpb->insertInt(&st, isc_dpb_page_size, create.pageSize);
        return provider->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
}

void setReadOnly(const ConnectParams &params, bool readOnly) {
    // The read-only flag travels in the attach block of a temporary Database. If the attach
    // throws, nothing is attached and the destructor's detach does nothing. The explicit detach
    // lets a detach error reach the caller.
    Database db;
    openDatabase(
        db.impl(), params, [readOnly](Status &st, IProvider *provider, IXpbBuilder *dpb, const QByteArray &file) {
            dpb->insertInt(&st, isc_dpb_set_db_readonly, readOnly ? 1 : 0);
            return provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        });
    db.detach();
}

void Database::detach() {
    // The path is cleared even when nothing is attached. Dependents are ended before the engine's
    // detach.
    d->path.clear();
    if (!d->att)
        return;
    d->endDependents();
    --g_attachments; // gone from here on, whether the engine agrees or not
    // finish nulls att before calling detach, so the object counts as detached even when the
    // engine reports an error, and that error still propagates.
    finish(d->att, [](IAttachment *a) {
        Status st;
        a->detach(&st);
    });
}

int openAttachments() {
    return g_attachments.load();
}

bool Database::isAttached() const {
    return d->att != nullptr;
}

QString Database::path() const {
    return d->path;
}

// ---------------------------------------------------------------------------------------------------------------

void Transaction::Impl::rollbackQuietly() {
    // finishQuietly nulls tra and drops any rollback error. Destructors and endDependents use this
    // path.
    finishQuietly(tra, [](ITransaction *t) {
        Status st;
        t->rollback(&st);
    });
}

// Registers its Impl with the database so a detach can roll it back. The pointer stays valid
// because the Impl lives on the heap for the object's whole life.
Transaction::Transaction(Database &db, Access access) : d(std::make_unique<Impl>()) {
    d->db = &db;
    d->access = access;
    d->owner = db.impl();
    d->owner->transactions.push_back(d.get());
}

Transaction::~Transaction() {
    d->rollbackQuietly();
    // owner is null after the Database has been destroyed. In that case there is no list left to
    // leave.
    if (d->owner)
        unregister(d->owner->transactions, d.get());
}

void Transaction::start() {
    if (d->tra)
        throw Error(QStringLiteral("Transaction is already active"));
    IAttachment *att = d->owner ? d->owner->att : nullptr;
    if (!att)
        throw Error(QStringLiteral("Database is not attached"));
    // The parameter block is a version byte, then the access mode, then nowait (a lock conflict
    // fails at once), then read committed with record versions.
    const unsigned char tpb[] = {
        isc_tpb_version3, d->access == Access::ReadOnly ? (unsigned char)isc_tpb_read : (unsigned char)isc_tpb_write,
        isc_tpb_nowait, isc_tpb_read_committed, isc_tpb_rec_version};
    guarded([&] {
        Status st;
        // tra is set only when startTransaction returns, so a failed start leaves the transaction
        // inactive.
        d->tra = att->startTransaction(&st, sizeof tpb, tpb);
    });
}

void Transaction::commit() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
    // A failed commit leaves the transaction alive, so the caller can still roll it back.
    guarded([&] {
        Status st;
        // Unlike rollback, commit does not go through finish, so tra is cleared only after the
        // engine accepts the commit.
        d->tra->commit(&st);
        d->tra = nullptr;
    });
}

void Transaction::commitRetaining() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
    guarded([&] {
        Status st;
        // The same handle stays in tra, so the transaction remains active.
        d->tra->commitRetaining(&st);
    });
}

void Transaction::rollback() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
    // finish clears tra before the call, so even after a failed rollback the transaction reads as
    // inactive.
    finish(d->tra, [](ITransaction *t) {
        Status st;
        t->rollback(&st);
    });
}

bool Transaction::isActive() const {
    return d->tra != nullptr;
}

Transaction::Access Transaction::access() const {
    return d->access;
}

Database &Transaction::database() const {
    return *d->db;
}

// ---------------------------------------------------------------------------------------------------------------

ITransaction *Statement::Impl::transaction() const {
    // Throws when the transaction was never started or has ended, including a rollback done by a
    // detach.
    ITransaction *t = tr->impl()->tra;
    if (!t)
        throw Error(QStringLiteral("Transaction is not active"));
    return t;
}

IAttachment *Statement::Impl::attachment() const {
    IAttachment *a = owner ? owner->att : nullptr;
    if (!a)
        throw Error(QStringLiteral("Database is not attached"));
    return a;
}

void Statement::Impl::closeCursor() {
    // The row flags are reset before the close, so a failing close still leaves no current row.
    onRow = false;
    pendingRow = false;
    finish(rs, [](IResultSet *r) {
        Status st;
        r->close(&st);
    });
}

void Statement::Impl::freeStatement() {
    // Ends the cursor, then the metadata, then the statement, and drops errors so destructors and
    // detach can call it. sql is kept. Every prepare starts here.
    try {
        closeCursor();
    } catch (const Error &) {
    }
    if (inMeta) {
        inMeta->release();
        inMeta = nullptr;
    }
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    finishQuietly(stmt, [](IStatement *s) {
        Status st;
        s->free(&st);
    });
    columns.clear();
    columnByName.clear();
    names.clear();
    values.clear();
    outBuf.clear();
    hasCursor = false;
}

const Internal::Column &Statement::Impl::column(int i) const {
    // The range is checked before the row, so a bad index throws even without a current row.
    if (i < 0 || size_t(i) >= columns.size())
        throw Error(QStringLiteral("Column index %1 out of range").arg(i));
    if (!onRow)
        throw Error(QStringLiteral("No current row"));
    return columns[size_t(i)];
}

int Statement::Impl::indexOf(const QString &name) const {
    const int i = columnByName.value(name.toUpper(), -1);
    if (i < 0)
        throw Error(QStringLiteral("Unknown column %1").arg(name));
    return i;
}

Statement::Statement(Database &db, Transaction &tr) : d(std::make_unique<Impl>()) {
    d->owner = db.impl();
    d->tr = &tr;
    d->owner->statements.push_back(d.get());
}

Statement::~Statement() {
    d->freeStatement();
    if (d->owner)
        unregister(d->owner->statements, d.get());
}

void Statement::prepare(const QString &sql) {
    // If preparing fails, the catch below frees again and the object stays unprepared.
    d->freeStatement();
    d->sql = sql;
    QStringList names;
    // The engine sees "?" placeholders, and names holds one entry per placeholder in the same
    // order.
    const QString text = rewriteNamedParameters(sql, &names);
    IAttachment *att = d->attachment();
    ITransaction *tra = d->transaction();
    try {
        guarded([&] {
            Status st;
            d->stmt = att->prepare(&st, tra, 0, text.toUtf8().constData(), unsigned(d->owner->dialect),
                                   IStatement::PREPARE_PREFETCH_METADATA);
            d->inMeta = d->stmt->getInputMetadata(&st);
            d->outMeta = d->stmt->getOutputMetadata(&st);
            const unsigned type = d->stmt->getType(&st);
            // This choice decides whether execute() opens a cursor or runs the statement once.
            d->hasCursor = (d->stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) || type == isc_info_sql_stmt_select ||
                           type == isc_info_sql_stmt_select_for_upd;
            // For example, two names collected by the rewrite against three engine inputs throws
            // here, and the catch frees the statement.
            if (d->inMeta->getCount(&st) != unsigned(names.size()))
                throw Error(QStringLiteral("Parameter count mismatch: %1 named, %2 prepared")
                                .arg(names.size())
                                .arg(d->inMeta->getCount(&st)));
            const unsigned count = d->outMeta->getCount(&st);
            d->columns.resize(count);
            for (unsigned i = 0; i < count; ++i) {
                Column &c = d->columns[i];
                c.name = QString::fromUtf8(d->outMeta->getAlias(&st, i));
                c.type = baseType(d->outMeta->getType(&st, i));
                c.subType = d->outMeta->getSubType(&st, i);
                c.length = d->outMeta->getLength(&st, i);
                c.scale = d->outMeta->getScale(&st, i);
                c.charset = d->outMeta->getCharSet(&st, i);
                c.offset = d->outMeta->getOffset(&st, i);
                c.nullOffset = d->outMeta->getNullOffset(&st, i);
                // With duplicate aliases the first index wins. For columns ID, NAME, ID the key
                // "ID" maps to 0, and the later ID is reachable only by index.
                const QString key = c.name.toUpper();
                if (!d->columnByName.contains(key))
                    d->columnByName.insert(key, int(i));
            }
            // Zero-filled and sized to the whole output message. execute and fetchNext write rows
            // here at each column's offset and nullOffset.
            d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
        });
    } catch (...) {
        d->freeStatement();
        throw;
    }
    // Set only after success. Every value starts as a null QVariant, so parameters left unbound
    // are sent as null.
    d->names = names;
    d->values.assign(size_t(names.size()), QVariant());
}

QString Statement::sql() const {
    return d->sql;
}

QStringList Statement::parameterNames() const {
    return d->names;
}

bool Statement::hasParameter(const QString &name) const {
    return d->names.contains(name.toUpper());
}

void Statement::setParam(const QString &name, const QVariant &value) {
    const QString key = name.toUpper();
    bool found = false;
    // Every occurrence is set, because a name may repeat. ":ID ... :ID" gives names [ID, ID], and
    // both receive the value.
    for (qsizetype i = 0; i < d->names.size(); ++i) {
        if (d->names.at(i) == key) {
            d->values[size_t(i)] = value;
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("Unknown parameter %1").arg(name));
}

void Statement::clearParams() {
    // Keeps one slot per parameter and resets each one to null.
    std::fill(d->values.begin(), d->values.end(), QVariant());
}

void Statement::execute() {
    if (!d->stmt)
        throw Error(QStringLiteral("Statement is not prepared"));
    // Discards any earlier cursor or pending row before running again.
    d->closeCursor();
    ITransaction *tra = d->transaction();
    guarded([&] {
        Status st;
        std::vector<unsigned char> inBuf;
        IMessageMetadata *in = nullptr;
        // Without parameters no input message is built, and null metadata and a null buffer go to
        // the engine.
        if (!d->names.isEmpty())
            in = d->buildInput(&st, inBuf);
        try {
            const bool outputs = !d->columns.empty();
            if (d->hasCursor) {
                d->rs = d->stmt->openCursor(&st, tra, in, in ? inBuf.data() : nullptr, d->outMeta, 0);
            } else {
                d->stmt->execute(&st, tra, in, in ? inBuf.data() : nullptr, outputs ? d->outMeta : nullptr,
                                 outputs ? d->outBuf.data() : nullptr);
                // EXECUTE PROCEDURE and RETURNING give their single row at once.
                d->pendingRow = outputs;
            }
        } catch (...) {
            // The input metadata from buildInput is released on both the success and the failure
            // path.
            if (in)
                in->release();
            throw;
        }
        if (in)
            in->release();
    });
}

bool Statement::fetch() {
    // An open cursor fetches into outBuf. RESULT_OK means a row; any other result closes the
    // cursor and returns false.
    if (d->rs) {
        const int rc = guarded([&] {
            Status st;
            return d->rs->fetchNext(&st, d->outBuf.data());
        });
        if (rc == IStatus::RESULT_OK) {
            d->onRow = true;
            return true;
        }
        d->closeCursor();
        return false;
    }
    // A non-cursor statement with outputs hands over its buffered row once. For INSERT ...
    // RETURNING, the first fetch returns true and the second returns false.
    if (d->pendingRow) {
        d->pendingRow = false;
        d->onRow = true;
        return true;
    }
    // With onRow false, value and isNull throw "No current row".
    d->onRow = false;
    return false;
}

void Statement::close() {
    d->closeCursor();
}

bool Statement::isSelect() const {
    return d->hasCursor;
}

int Statement::columnCount() const {
    return int(d->columns.size());
}

QString Statement::columnName(int i) const {
    // Unlike column(), this needs no current row.
    if (i < 0 || size_t(i) >= d->columns.size())
        throw Error(QStringLiteral("Column index %1 out of range").arg(i));
    return d->columns[size_t(i)].name;
}

int Statement::columnIndex(const QString &name) const {
    // Returns -1 instead of throwing, unlike indexOf.
    return d->columnByName.value(name.toUpper(), -1);
}

bool Statement::isNull(int i) const {
    return d->isNull(d->column(i));
}

bool Statement::isNull(const QString &name) const {
    return isNull(d->indexOf(name));
}

QVariant Statement::value(int i) const {
    return d->value(d->column(i));
}

QVariant Statement::value(const QString &name) const {
    return value(d->indexOf(name));
}

qlonglong Statement::asInt(const QString &name) const {
    const QVariant v = value(name);
    // A null gives 0; otherwise QVariant's conversion applies, which gives 0 for non-numeric text.
    return v.isNull() ? 0 : v.toLongLong();
}

QString Statement::asString(const QString &name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return QString();
    // Bytes, such as a blob, are decoded as UTF-8; any other kind goes through QVariant::toString.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

QByteArray Statement::asBytes(const QString &name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return v.toString().toUtf8();
}

QDateTime Statement::asDateTime(const QString &name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    return v.toDateTime();
}

// ---------------------------------------------------------------------------------------------------------------

void Database::Impl::endDependents() {
    // The impls stay registered, so after a new attach a statement can be prepared again and a
    // transaction started again.
    for (Statement::Impl *s : statements)
        s->freeStatement();
    for (Transaction::Impl *t : transactions)
        t->rollbackQuietly();
}

void Database::Impl::orphanDependents() {
    // Only the back pointers are cleared. Afterwards attachment() and start() report "Database is
    // not attached".
    for (Statement::Impl *s : statements)
        s->owner = nullptr;
    for (Transaction::Impl *t : transactions)
        t->owner = nullptr;
}

void executeImmediate(Database &db, Transaction &tr, const QString &sql, const QVariantMap &params) {
    // With parameters, a temporary Statement rewrites the names. Its cursor is closed, and the
    // statement is freed when it goes out of scope.
    if (params.isEmpty()) {
        // Sent as written: PSQL bodies (CREATE PROCEDURE ...) use ":name" for their own variables.
        IAttachment *att = db.impl()->att;
        if (!att)
            throw Error(QStringLiteral("Database is not attached"));
        ITransaction *tra = tr.impl()->tra;
        if (!tra)
            throw Error(QStringLiteral("Transaction is not active"));
        guarded([&] {
            Status st;
            // Uses the attach's dialect and passes no input or output messages.
            att->execute(&st, tra, 0, sql.toUtf8().constData(), unsigned(db.impl()->dialect), nullptr, nullptr, nullptr,
                         nullptr);
        });
        return;
    }
    Statement statement(db, tr);
    statement.prepare(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        statement.setParam(it.key(), it.value());
    statement.execute();
    statement.close();
}

bool Error::heldByAnotherProcess() const {
    // Checks the engine codes. Errors raised by this layer carry no codes, so they always give
    // false.
    return m_codes.contains(qint64(isc_already_opened));
}

} // namespace Fb
