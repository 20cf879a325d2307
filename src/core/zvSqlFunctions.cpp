#include "zvSqlFunctions.h"
#include <memory>
#include <mutex>
#include <zlib.h>
#include "zvPcre.h"

namespace {

// ---- Locate's matcher hook -------------------------------------------------------------

std::mutex g_matcherMutex;
std::shared_ptr<const TLocateMatcher> g_matcher;

std::shared_ptr<const TLocateMatcher> CurrentMatcher()
{
    std::lock_guard<std::mutex> lock(g_matcherMutex);
    return g_matcher;
}

// ---- value helpers ---------------------------------------------------------------------

QByteArray ValueBytes(sqlite3_value* v)
{
    const void* p = sqlite3_value_blob(v);
    const int n = sqlite3_value_bytes(v);
    return n > 0 && p ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
}

QByteArray ValueUtf8(sqlite3_value* v)
{
    const unsigned char* p = sqlite3_value_text(v);
    const int n = sqlite3_value_bytes(v);
    return n > 0 && p ? QByteArray(reinterpret_cast<const char*>(p), n) : QByteArray();
}

void ResultBlob(sqlite3_context* ctx, const QByteArray& b)
{
    // A null pointer would make the result NULL; an empty blob must stay a blob.
    if (b.isEmpty())
        sqlite3_result_zeroblob(ctx, 0);
    else
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

// ---- REGEXP ------------------------------------------------------------------------------

// The compiled pattern rides on the statement's auxiliary data for the pattern argument, so
// a statement that applies one pattern to many rows compiles it once, and statements on
// other connections or threads never see each other's pattern.
struct TRegexpAux {
    QByteArray source;
    TPcrePtr re;  // null when the pattern does not compile
};

void DeleteRegexpAux(void* p) { delete static_cast<TRegexpAux*>(p); }

void SqlRegexp(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_result_int(ctx, 0);
    const QByteArray pattern = ValueUtf8(argv[0]);
    TPcrePtr re;
    auto* aux = static_cast<TRegexpAux*>(sqlite3_get_auxdata(ctx, 0));
    if (aux && aux->source == pattern) {
        re = aux->re;
    } else {
        re = TPcre::Compile(pattern, 0);
        // The engine may drop the data at once, so only the local copy is used below.
        sqlite3_set_auxdata(ctx, 0, new TRegexpAux{pattern, re}, DeleteRegexpAux);
    }
    if (re && re->Match(ValueUtf8(argv[1])))
        sqlite3_result_int(ctx, 1);
}

// ---- compress / decompress / compressed ------------------------------------------------

void SqlCompress(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultBlob(ctx, SqlFunctions::CompressBlob(ValueBytes(argv[0])));
}

void SqlDecompress(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Read in place: the only copy made is the result.
    const char* in = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const int size = sqlite3_value_bytes(argv[0]);
    if (!in || !SqlFunctions::IsCompressedBlob(in, size)) {
        ResultBlob(ctx, QByteArray::fromRawData(in, in ? size : 0));
        return;
    }
    const qsizetype limit = qMin<qsizetype>(SqlFunctions::MaxInflatedSize,
                                            sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
    QByteArray out;
    switch (SqlFunctions::InflateZlib(in, size - SqlFunctions::CompressedMarker().size(), limit, &out)) {
    case SqlFunctions::TInflateResult::Ok:
        ResultBlob(ctx, out);
        break;
    case SqlFunctions::TInflateResult::TooBig:
        sqlite3_result_error(ctx, SqlFunctions::InflatedTooBigMessage, -1);
        sqlite3_result_error_code(ctx, SQLITE_TOOBIG);
        break;
    case SqlFunctions::TInflateResult::Damaged:
        sqlite3_result_error(ctx, SqlFunctions::InflateDamagedMessage, -1);
        break;
    }
}

void SqlCompressed(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const void* p = sqlite3_value_blob(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int(ctx, p && SqlFunctions::IsCompressedBlob(static_cast<const char*>(p), n) ? 1 : 0);
}

// ---- Locate --------------------------------------------------------------------------------

// Locate(subject, pattern): the pattern's first three characters are flags ("1" = on):
// whole words, fold the subject, subject is UTF-8 (else UTF-16LE); the rest is the query.
void SqlLocate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto matcher = CurrentMatcher();
    if (!matcher || !*matcher) {
        sqlite3_result_error(ctx, "Locate: no word matcher installed", -1);
        return;
    }
    const QString pattern = QString::fromUtf8(ValueUtf8(argv[1]));
    const auto flag = [&](int i) { return pattern.size() > i && pattern[i] == u'1'; };
    const bool wholeWords = flag(0), fold = flag(1), utf8 = flag(2);
    const QString query = pattern.mid(3);

    // The subject's stored bytes, decoded in place (a NULL or empty value is an empty text).
    const char* raw = static_cast<const char*>(sqlite3_value_blob(argv[0]));
    const int size = raw ? sqlite3_value_bytes(argv[0]) : 0;
    QString subject;
    if (utf8)
        subject = QString::fromUtf8(raw, size);
    else if (size >= 2)
        subject = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw), size / 2);
    sqlite3_result_int(ctx, (*matcher)(query, subject, fold, wholeWords) ? 1 : 0);
}

// ---- unicode_no_case --------------------------------------------------------------------

int CollateNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(p1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(p2), n2);
    return SqlFunctions::CompareNoCase(a, b);
}

} // namespace

// ---- public helpers ----------------------------------------------------------------------

void SetLocateMatcher(TLocateMatcher matcher)
{
    auto p = matcher ? std::make_shared<const TLocateMatcher>(std::move(matcher)) : nullptr;
    std::lock_guard<std::mutex> lock(g_matcherMutex);
    g_matcher = std::move(p);
}

bool HasLocateMatcher()
{
    return CurrentMatcher() != nullptr;
}

namespace SqlFunctions {

const QByteArray& CompressedMarker()
{
    static const QByteArray marker = QByteArray::fromHex(
        "3751A0647817A517"
        "0109C10418C9CA00"
        "17436DDE09A7E94D"
        "306A666309F0");
    return marker;
}

QByteArray CompressBlob(const QByteArray& bytes)
{
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(bytes.constData()), uLong(bytes.size()), 9);
    if (rc != Z_OK)
        throw std::bad_alloc();  // compressBound makes the buffer large enough; only memory can fail
    out.resize(qsizetype(size));
    out += CompressedMarker();
    return out;
}

bool IsCompressedBlob(const char* data, qsizetype size)
{
    const QByteArray& m = CompressedMarker();
    return size > m.size() && memcmp(data + size - m.size(), m.constData(), size_t(m.size())) == 0;
}

TInflateResult InflateZlib(const char* data, qsizetype size, qsizetype maxSize, QByteArray* out)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw std::bad_alloc();
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = uInt(size);
    QByteArray buf(qBound<qsizetype>(1, size * 4, maxSize), Qt::Uninitialized);
    qsizetype used = 0;
    TInflateResult result = TInflateResult::Ok;
    for (;;) {
        if (used == buf.size()) {
            if (buf.size() >= maxSize) {
                result = TInflateResult::TooBig;
                break;
            }
            buf.resize(qMin(buf.size() * 2, maxSize));
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf.data() + used);
        zs.avail_out = uInt(buf.size() - used);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        used = buf.size() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        // Progress, or a full output buffer: go on. Anything else (bad data, or input that
        // ends before the stream does) means the blob is damaged.
        if (rc == Z_OK || (rc == Z_BUF_ERROR && zs.avail_out == 0))
            continue;
        result = TInflateResult::Damaged;
        break;
    }
    inflateEnd(&zs);
    if (result == TInflateResult::Ok) {
        buf.resize(used);
        *out = std::move(buf);
    }
    return result;
}

int CompareNoCase(const QString& a, const QString& b)
{
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int ca = a[i].toLower().unicode();
        const int cb = b[i].toLower().unicode();
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace SqlFunctions

int RegisterSqlFunctions(sqlite3* db)
{
    struct TFunc {
        const char* name;
        int args;
        int encoding;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    static const TFunc funcs[] = {
        {"REGEXP", 2, SQLITE_UTF8, SqlRegexp},
        {"compress", 1, SQLITE_ANY, SqlCompress},
        {"decompress", 1, SQLITE_ANY, SqlDecompress},
        {"compressed", 1, SQLITE_ANY, SqlCompressed},
        {"Locate", 2, SQLITE_UTF16LE, SqlLocate},
    };
    for (const TFunc& f : funcs) {
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, f.encoding | SQLITE_DETERMINISTIC,
                                                  nullptr, f.fn, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_create_collation_v2(db, "unicode_no_case", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
}
