#include "Firebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Firebird;

namespace Fb {

namespace {

std::atomic<int> g_attachments{0};

// Character set ids as the engine numbers them.
constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

// A segment must stay below 64 KB.
constexpr unsigned kBlobChunk = 32768;
constexpr unsigned kMaxVarchar = 32765;

IMaster *master() {
    static IMaster *m = fb_get_master_interface();
    return m;
}

IUtil *util() {
    return master()->getUtilInterface();
}

// One status object per call; ThrowStatusWrapper does not dispose what it wraps.
class Status {
public:
    Status() : m_raw(master()->getStatus()), m_wrapper(m_raw) {}
    ~Status() { m_raw->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;
    ThrowStatusWrapper *operator&() { return &m_wrapper; }

private:
    IStatus *m_raw;
    ThrowStatusWrapper m_wrapper;
};

QString statusText(IStatus *status) {
    char buffer[4096];
    const unsigned length = util()->formatStatus(buffer, sizeof buffer, status);
    return QString::fromLocal8Bit(buffer, int(qMin<unsigned>(length, sizeof buffer))).trimmed();
}

// The error codes of a status vector (its isc_arg_gds entries).
QList<qint64> statusCodes(IStatus *status) {
    QList<qint64> codes;
    const ISC_STATUS *v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const ISC_STATUS kind = v[0];
        if (kind == isc_arg_gds)
            codes.append(qint64(v[1]));
        // Every argument but a counted string is one word after its kind.
        v += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

Error statusError(IStatus *status) {
    return Error(statusText(status), statusCodes(status));
}

// Runs f and turns the engine's exception into Fb::Error carrying the engine's text.
template <typename F> auto guarded(F &&f) -> decltype(f()) {
    try {
        return f();
    } catch (const FbException &e) {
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
    } catch (const FbException &e) {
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

unsigned baseType(unsigned type) {
    return type & ~1u;
}

bool isTextType(unsigned type) {
    return type == SQL_TEXT || type == SQL_VARYING;
}

void readBlobInto(IAttachment *att, ITransaction *tra, ISC_QUAD id, QByteArray &out) {
    Status st;
    IBlob *blob = nullptr;
    try {
        blob = att->openBlob(&st, tra, &id, 0, nullptr);
        // Ask for the size first so the buffer is allocated once.
        const unsigned char items[] = {isc_info_blob_total_length};
        unsigned char info[32] = {};
        blob->getInfo(&st, sizeof items, items, sizeof info, info);
        if (info[0] == isc_info_blob_total_length) {
            const int len = isc_vax_integer(reinterpret_cast<const char *>(info + 1), 2);
            const qint64 total = isc_portable_integer(info + 3, short(len));
            if (total > 0 && total < qint64(INT_MAX))
                out.reserve(int(total));
        }
        char chunk[65535];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (rc == IStatus::RESULT_NO_DATA)
                break;
            // RESULT_SEGMENT only says the segment continues in the next call.
            out.append(chunk, int(got));
        }
        finish(blob, [&](IBlob *b) { b->close(&st); });
    } catch (const FbException &e) {
        if (blob)
            blob->release();
        throw statusError(e.getStatus());
    }
}

ISC_QUAD writeBlob(IAttachment *att, ITransaction *tra, const QByteArray &data) {
    Status st;
    ISC_QUAD id{};
    IBlob *blob = nullptr;
    try {
        blob = att->createBlob(&st, tra, &id, 0, nullptr);
        for (qsizetype pos = 0; pos < data.size(); pos += kBlobChunk) {
            const unsigned n = unsigned(qMin<qsizetype>(kBlobChunk, data.size() - pos));
            blob->putSegment(&st, n, data.constData() + pos);
        }
        finish(blob, [&](IBlob *b) { b->close(&st); });
    } catch (const FbException &e) {
        if (blob)
            blob->release();
        throw statusError(e.getStatus());
    }
    return id;
}

QVariant typedNull(unsigned type, unsigned charset, int scale) {
    switch (type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scale ? QVariant(QMetaType::fromType<double>()) : QVariant(QMetaType::fromType<qlonglong>());
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QVariant(QMetaType::fromType<double>());
    case SQL_TEXT:
    case SQL_VARYING:
        return charset == kCharsetOctets ? QVariant(QMetaType::fromType<QByteArray>())
                                         : QVariant(QMetaType::fromType<QString>());
    case SQL_BLOB:
        return QVariant(QMetaType::fromType<QByteArray>());
    case SQL_TIMESTAMP:
        return QVariant(QMetaType::fromType<QDateTime>());
    case SQL_TYPE_DATE:
        return QVariant(QMetaType::fromType<QDate>());
    case SQL_TYPE_TIME:
        return QVariant(QMetaType::fromType<QTime>());
    case SQL_BOOLEAN:
        return QVariant(QMetaType::fromType<bool>());
    default:
        return QVariant();
    }
}

QDate decodeDate(ISC_DATE date) {
    unsigned y = 0, m = 0, d = 0;
    util()->decodeDate(date, &y, &m, &d);
    return QDate(int(y), int(m), int(d));
}

QTime decodeTime(ISC_TIME time) {
    unsigned h = 0, m = 0, s = 0, fractions = 0;
    util()->decodeTime(time, &h, &m, &s, &fractions);
    return QTime(int(h), int(m), int(s), int(fractions / 10)); // fractions are 1/10000 s
}

ISC_DATE encodeDate(const QDate &date) {
    return util()->encodeDate(unsigned(date.year()), unsigned(date.month()), unsigned(date.day()));
}

ISC_TIME encodeTime(const QTime &time) {
    return util()->encodeTime(unsigned(time.hour()), unsigned(time.minute()), unsigned(time.second()),
                              unsigned(time.msec()) * 10);
}

bool isNameChar(QChar c) {
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '$';
}

QChar closingQuoteDelimiter(QChar open) {
    switch (open.unicode()) {
    case '(':
        return u')';
    case '[':
        return u']';
    case '{':
        return u'}';
    case '<':
        return u'>';
    default:
        return open;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

void prepareEnvironment() {
#ifndef Q_OS_WIN
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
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
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            continue;
        // Use only a real folder of our own: one planted by someone else in /tmp must not hold our locks.
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != uid)
            continue;
        if ((info.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
            continue;
        ::setenv("FIREBIRD_LOCK", native.constData(), 0);
        return;
    }
#endif
}

// ---------------------------------------------------------------------------------------------------------------

struct Database::Impl {
    IAttachment *att = nullptr;
    QString path;
    int dialect = 3;
    // Live objects on this attachment, so a detach can end them first: the engine refuses to detach with
    // open transactions, and releasing such an attachment instead spins inside the engine.
    std::vector<Transaction::Impl *> transactions;
    std::vector<Statement::Impl *> statements;

    void endDependents();
    void orphanDependents();
};

namespace {

template <typename T> void unregister(std::vector<T *> &list, T *item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

IXpbBuilder *connectionBlock(ThrowStatusWrapper *st, const ConnectParams &params) {
    IXpbBuilder *dpb = util()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    try {
        // Local files only: never fall through to a network provider.
        dpb->insertString(st, isc_dpb_config, "Providers = Engine12");
        dpb->insertString(st, isc_dpb_user_name, params.user.toUtf8().constData());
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

QByteArray nativePath(const QString &path) {
    if (path.isEmpty())
        throw Error(QStringLiteral("No database file given"));
    return QFile::encodeName(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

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
    if (d->att)
        throw Error(QStringLiteral("Database is already attached: %1").arg(d->path));
    const QByteArray file = nativePath(params.path);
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
        dpb->insertString(&st, isc_dpb_set_db_charset, create.defaultCharset.toLatin1().constData());
        dpb->insertInt(&st, isc_dpb_page_size, create.pageSize);
        return provider->createDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
}

void setReadOnly(const ConnectParams &params, bool readOnly) {
    Database db;
    openDatabase(
        db.impl(), params, [readOnly](Status &st, IProvider *provider, IXpbBuilder *dpb, const QByteArray &file) {
            dpb->insertInt(&st, isc_dpb_set_db_readonly, readOnly ? 1 : 0);
            return provider->attachDatabase(&st, file.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        });
    db.detach();
}

void Database::detach() {
    d->path.clear();
    if (!d->att)
        return;
    d->endDependents();
    --g_attachments; // gone from here on, whether the engine agrees or not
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

struct Transaction::Impl {
    Database *db = nullptr;
    Database::Impl *owner = nullptr; // null once the Database is gone
    ITransaction *tra = nullptr;
    Transaction::Access access = Transaction::Access::ReadWrite;

    void rollbackQuietly() {
        finishQuietly(tra, [](ITransaction *t) {
            Status st;
            t->rollback(&st);
        });
    }
};

Transaction::Transaction(Database &db, Access access) : d(std::make_unique<Impl>()) {
    d->db = &db;
    d->access = access;
    d->owner = db.impl();
    d->owner->transactions.push_back(d.get());
}

Transaction::~Transaction() {
    d->rollbackQuietly();
    if (d->owner)
        unregister(d->owner->transactions, d.get());
}

void Transaction::start() {
    if (d->tra)
        throw Error(QStringLiteral("Transaction is already active"));
    IAttachment *att = d->owner ? d->owner->att : nullptr;
    if (!att)
        throw Error(QStringLiteral("Database is not attached"));
    const unsigned char tpb[] = {
        isc_tpb_version3, d->access == Access::ReadOnly ? (unsigned char)isc_tpb_read : (unsigned char)isc_tpb_write,
        isc_tpb_nowait, isc_tpb_read_committed, isc_tpb_rec_version};
    guarded([&] {
        Status st;
        d->tra = att->startTransaction(&st, sizeof tpb, tpb);
    });
}

void Transaction::commit() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
    // A failed commit leaves the transaction alive, so the caller can still roll it back.
    guarded([&] {
        Status st;
        d->tra->commit(&st);
        d->tra = nullptr;
    });
}

void Transaction::commitRetaining() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
    guarded([&] {
        Status st;
        d->tra->commitRetaining(&st);
    });
}

void Transaction::rollback() {
    if (!d->tra)
        throw Error(QStringLiteral("Transaction is not active"));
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

QString rewriteNamedParameters(const QString &sql, QStringList *names) {
    QString out;
    out.reserve(sql.size());
    if (names)
        names->clear();
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out.append(QStringView(sql).mid(i, end - i));
        i = end;
    };
    while (i < n) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if (c == u'\'' || c == u'"') {
            // A doubled quote inside is an escaped quote: the scan simply re-enters the literal.
            qsizetype end = sql.indexOf(c, i + 1);
            copyUntil(end < 0 ? n : end + 1);
        } else if ((c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            // q'{...}' literal: ends at the closing delimiter followed by a quote.
            const QChar close = closingQuoteDelimiter(sql.at(i + 2));
            qsizetype end = i + 3;
            while (end + 1 < n && !(sql.at(end) == close && sql.at(end + 1) == u'\''))
                ++end;
            copyUntil(end + 1 < n ? end + 2 : n);
        } else if (c == u'-' && next == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i + 2);
            copyUntil(end < 0 ? n : end);
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (c == u':' && next == u':') {
            copyUntil(i + 2);
        } else if (c == u':' && !next.isNull() && isNameChar(next)) {
            qsizetype end = i + 1;
            while (end < n && isNameChar(sql.at(end)))
                ++end;
            if (names)
                names->append(sql.mid(i + 1, end - i - 1).toUpper());
            out.append(u'?');
            i = end;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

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

} // namespace

struct Statement::Impl {
    Database::Impl *owner = nullptr; // null once the Database is gone
    Transaction *tr = nullptr;
    IStatement *stmt = nullptr;
    IMessageMetadata *inMeta = nullptr;
    IMessageMetadata *outMeta = nullptr;
    IResultSet *rs = nullptr;
    QString sql;
    QStringList names; // one per '?', upper case
    std::vector<QVariant> values;
    std::vector<Column> columns;
    QHash<QString, int> columnByName; // upper-case name -> first index
    std::vector<unsigned char> outBuf;
    bool hasCursor = false;
    bool pendingRow = false; // a non-cursor statement with outputs returned one row
    bool onRow = false;

    ITransaction *transaction() const {
        ITransaction *t = tr->impl()->tra;
        if (!t)
            throw Error(QStringLiteral("Transaction is not active"));
        return t;
    }

    IAttachment *attachment() const {
        IAttachment *a = owner ? owner->att : nullptr;
        if (!a)
            throw Error(QStringLiteral("Database is not attached"));
        return a;
    }

    void closeCursor() {
        onRow = false;
        pendingRow = false;
        finish(rs, [](IResultSet *r) {
            Status st;
            r->close(&st);
        });
    }

    void freeStatement() {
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

    const Column &column(int i) const {
        if (i < 0 || size_t(i) >= columns.size())
            throw Error(QStringLiteral("Column index %1 out of range").arg(i));
        if (!onRow)
            throw Error(QStringLiteral("No current row"));
        return columns[size_t(i)];
    }

    int indexOf(const QString &name) const {
        const int i = columnByName.value(name.toUpper(), -1);
        if (i < 0)
            throw Error(QStringLiteral("Unknown column %1").arg(name));
        return i;
    }

    bool isNull(const Column &c) const {
        short flag = 0;
        std::memcpy(&flag, outBuf.data() + c.nullOffset, sizeof flag);
        return flag != 0;
    }

    QByteArray rawText(const Column &c) const {
        const unsigned char *p = outBuf.data() + c.offset;
        if (c.type == SQL_VARYING) {
            unsigned short len = 0;
            std::memcpy(&len, p, sizeof len);
            return QByteArray(reinterpret_cast<const char *>(p + 2), qMin<int>(len, int(c.length)));
        }
        QByteArray bytes(reinterpret_cast<const char *>(p), int(c.length));
        if (c.charset != kCharsetOctets) {
            // CHAR comes back padded with blanks to its declared byte length.
            qsizetype end = bytes.size();
            while (end > 0 && bytes.at(end - 1) == ' ')
                --end;
            bytes.truncate(end);
        }
        return bytes;
    }

    QByteArray blob(const Column &c) const {
        ISC_QUAD id{};
        std::memcpy(&id, outBuf.data() + c.offset, sizeof id);
        QByteArray out;
        readBlobInto(attachment(), transaction(), id, out);
        return out;
    }

    template <typename T> T fixed(const Column &c) const {
        T v{};
        std::memcpy(&v, outBuf.data() + c.offset, sizeof v);
        return v;
    }

    QVariant value(const Column &c) const {
        if (isNull(c))
            return typedNull(c.type, c.charset, c.scale);
        auto scaled = [&](qlonglong v) -> QVariant {
            if (c.scale == 0)
                return v;
            double d = double(v);
            for (int s = c.scale; s < 0; ++s)
                d /= 10.0;
            for (int s = c.scale; s > 0; --s)
                d *= 10.0;
            return d;
        };
        switch (c.type) {
        case SQL_SHORT:
            return scaled(fixed<ISC_SHORT>(c));
        case SQL_LONG:
            return scaled(fixed<ISC_LONG>(c));
        case SQL_INT64:
            return scaled(fixed<ISC_INT64>(c));
        case SQL_FLOAT:
            return double(fixed<float>(c));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return fixed<double>(c);
        case SQL_TEXT:
        case SQL_VARYING: {
            const QByteArray bytes = rawText(c);
            if (c.charset == kCharsetOctets)
                return bytes;
            return QString::fromUtf8(bytes);
        }
        case SQL_BLOB:
            return blob(c);
        case SQL_TIMESTAMP: {
            const ISC_TIMESTAMP ts = fixed<ISC_TIMESTAMP>(c);
            return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
        }
        case SQL_TYPE_DATE:
            return decodeDate(fixed<ISC_DATE>(c));
        case SQL_TYPE_TIME:
            return decodeTime(fixed<ISC_TIME>(c));
        case SQL_BOOLEAN:
            return fixed<FB_BOOLEAN>(c) != 0;
        case SQL_NULL:
            return QVariant();
        default:
            throw Error(QStringLiteral("Column %1 has a type this program does not read (%2)").arg(c.name).arg(c.type));
        }
    }

    // Input metadata follows the prepared statement, overridden where the bound value is of another kind;
    // the engine converts between the two.
    IMessageMetadata *buildInput(ThrowStatusWrapper *st, std::vector<unsigned char> &buf) {
        const unsigned count = inMeta->getCount(st);
        IMetadataBuilder *builder = inMeta->getBuilder(st);
        IMessageMetadata *meta = nullptr;
        try {
            for (unsigned i = 0; i < count; ++i) {
                const QVariant &v = values[i];
                const unsigned target = baseType(inMeta->getType(st, i));
                auto set = [&](unsigned type, unsigned length, unsigned charset = 0) {
                    builder->setType(st, i, type | 1);
                    builder->setSubType(st, i, 0);
                    builder->setScale(st, i, 0);
                    builder->setLength(st, i, length);
                    builder->setCharSet(st, i, charset);
                };
                if (!v.isValid() || v.isNull()) {
                    builder->setType(st, i, target | 1);
                    continue;
                }
                if (target == SQL_BLOB) {
                    builder->setType(st, i, SQL_BLOB | 1);
                    continue;
                }
                switch (v.typeId()) {
                case QMetaType::Bool:
                    if (target == SQL_BOOLEAN)
                        set(SQL_BOOLEAN, sizeof(FB_BOOLEAN));
                    else
                        set(SQL_INT64, sizeof(ISC_INT64));
                    break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Long:
                case QMetaType::ULong:
                case QMetaType::Char:
                case QMetaType::SChar:
                case QMetaType::UChar:
                    set(SQL_INT64, sizeof(ISC_INT64));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    set(SQL_DOUBLE, sizeof(double));
                    break;
                case QMetaType::QDateTime:
                    set(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                    break;
                case QMetaType::QDate:
                    set(SQL_TYPE_DATE, sizeof(ISC_DATE));
                    break;
                case QMetaType::QTime:
                    set(SQL_TYPE_TIME, sizeof(ISC_TIME));
                    break;
                case QMetaType::QByteArray: {
                    const qsizetype size = v.toByteArray().size();
                    if (size > qsizetype(kMaxVarchar))
                        throw Error(QStringLiteral("Value of %1 is too long for a string parameter").arg(names[i]));
                    const unsigned charset = isTextType(target) ? unsigned(inMeta->getCharSet(st, i)) : kCharsetOctets;
                    set(SQL_VARYING, qMax<unsigned>(1, unsigned(size)), charset);
                    break;
                }
                default: {
                    const qsizetype size = v.toString().toUtf8().size();
                    if (size > qsizetype(kMaxVarchar))
                        throw Error(QStringLiteral("Value of %1 is too long for a string parameter").arg(names[i]));
                    // QString is sent as UTF-8 and declared so; bytes for an OCTETS column stay bytes.
                    const bool octets = isTextType(target) && inMeta->getCharSet(st, i) == kCharsetOctets;
                    set(SQL_VARYING, qMax<unsigned>(1, unsigned(size)), octets ? kCharsetOctets : kCharsetUtf8);
                    break;
                }
                }
            }
            meta = builder->getMetadata(st);
        } catch (...) {
            builder->release();
            throw;
        }
        builder->release();

        try {
            buf.assign(meta->getMessageLength(st), 0);
            for (unsigned i = 0; i < count; ++i) {
                const QVariant &v = values[i];
                unsigned char *p = buf.data() + meta->getOffset(st, i);
                const short nullFlag = (!v.isValid() || v.isNull()) ? -1 : 0;
                std::memcpy(buf.data() + meta->getNullOffset(st, i), &nullFlag, sizeof nullFlag);
                if (nullFlag)
                    continue;
                auto put = [&](const auto &x) { std::memcpy(p, &x, sizeof x); };
                switch (baseType(meta->getType(st, i))) {
                case SQL_BLOB: {
                    const QByteArray bytes =
                        v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                    put(writeBlob(attachment(), transaction(), bytes));
                    break;
                }
                case SQL_BOOLEAN:
                    put(FB_BOOLEAN(v.toBool() ? FB_TRUE : FB_FALSE));
                    break;
                case SQL_INT64:
                    put(ISC_INT64(v.toLongLong()));
                    break;
                case SQL_DOUBLE:
                    put(v.toDouble());
                    break;
                case SQL_TIMESTAMP: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                    put(ts);
                    break;
                }
                case SQL_TYPE_DATE:
                    put(encodeDate(v.toDate()));
                    break;
                case SQL_TYPE_TIME:
                    put(encodeTime(v.toTime()));
                    break;
                case SQL_VARYING: {
                    const QByteArray bytes =
                        v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                    const unsigned short len = static_cast<unsigned short>(bytes.size());
                    put(len);
                    std::memcpy(p + 2, bytes.constData(), len);
                    break;
                }
                default:
                    throw Error(QStringLiteral("Cannot bind parameter %1").arg(names[i]));
                }
            }
        } catch (...) {
            meta->release();
            throw;
        }
        return meta;
    }
};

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
    d->freeStatement();
    d->sql = sql;
    QStringList names;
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
            d->hasCursor = (d->stmt->getFlags(&st) & IStatement::FLAG_HAS_CURSOR) || type == isc_info_sql_stmt_select ||
                           type == isc_info_sql_stmt_select_for_upd;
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
                const QString key = c.name.toUpper();
                if (!d->columnByName.contains(key))
                    d->columnByName.insert(key, int(i));
            }
            d->outBuf.assign(d->outMeta->getMessageLength(&st), 0);
        });
    } catch (...) {
        d->freeStatement();
        throw;
    }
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
    std::fill(d->values.begin(), d->values.end(), QVariant());
}

void Statement::execute() {
    if (!d->stmt)
        throw Error(QStringLiteral("Statement is not prepared"));
    d->closeCursor();
    ITransaction *tra = d->transaction();
    guarded([&] {
        Status st;
        std::vector<unsigned char> inBuf;
        IMessageMetadata *in = nullptr;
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
            if (in)
                in->release();
            throw;
        }
        if (in)
            in->release();
    });
}

bool Statement::fetch() {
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
    if (d->pendingRow) {
        d->pendingRow = false;
        d->onRow = true;
        return true;
    }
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
    if (i < 0 || size_t(i) >= d->columns.size())
        throw Error(QStringLiteral("Column index %1 out of range").arg(i));
    return d->columns[size_t(i)].name;
}

int Statement::columnIndex(const QString &name) const {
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
    return v.isNull() ? 0 : v.toLongLong();
}

QString Statement::asString(const QString &name) const {
    const QVariant v = value(name);
    if (v.isNull())
        return QString();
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
    for (Statement::Impl *s : statements)
        s->freeStatement();
    for (Transaction::Impl *t : transactions)
        t->rollbackQuietly();
}

void Database::Impl::orphanDependents() {
    for (Statement::Impl *s : statements)
        s->owner = nullptr;
    for (Transaction::Impl *t : transactions)
        t->owner = nullptr;
}

void executeImmediate(Database &db, Transaction &tr, const QString &sql, const QVariantMap &params) {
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
    return m_codes.contains(qint64(isc_already_opened));
}

} // namespace Fb
