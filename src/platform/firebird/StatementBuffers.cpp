// The statement's message buffers: a row of the output message read into QVariants (blobs read whole), and the
// input message built from the bound values (blobs written in segments first).
#include "FirebirdPrivate.h"

#include <QDateTime>
#include <QTime>

#include <climits>
#include <cstring>

using namespace Firebird;

namespace Fb {

using namespace Internal;

namespace {

// A segment must stay below 64 KB.
constexpr unsigned kBlobChunk = 32768;
constexpr unsigned kMaxVarchar = 32765;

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

} // namespace

bool Statement::Impl::isNull(const Column &c) const {
    short flag = 0;
    std::memcpy(&flag, outBuf.data() + c.nullOffset, sizeof flag);
    return flag != 0;
}

QByteArray Statement::Impl::rawText(const Column &c) const {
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

QByteArray Statement::Impl::blob(const Column &c) const {
    ISC_QUAD id{};
    std::memcpy(&id, outBuf.data() + c.offset, sizeof id);
    QByteArray out;
    readBlobInto(attachment(), transaction(), id, out);
    return out;
}

template <typename T> T Statement::Impl::fixed(const Column &c) const {
    T v{};
    std::memcpy(&v, outBuf.data() + c.offset, sizeof v);
    return v;
}

QVariant Statement::Impl::value(const Column &c) const {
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

IMessageMetadata *Statement::Impl::buildInput(ThrowStatusWrapper *st, std::vector<unsigned char> &buf) {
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
                const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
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
                const QByteArray bytes = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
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

} // namespace Fb
