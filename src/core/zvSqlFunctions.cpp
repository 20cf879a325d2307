#include "zvSqlFunctions.h"
#include <memory>
#include <zlib.h>
#include "ILocateMatcher.h"
#include "zvAppContext.h"
#include "zvFoldings.h"
#include "zvPcre.h"

namespace {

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

// ---- what one connection keeps between calls ------------------------------------------

// A search statement tests several words against the same row ("Locate(decompress(data),
// ?) or Locate(decompress(data), ?)"); the engine evaluates each call on its own. Each
// connection therefore remembers the last blob it inflated and the last subject Locate
// decoded and folded, so a row is inflated and folded once however many words test it,
// and one inflate stream serves every row. The connection runs in serialized mode, so
// calls on one connection never overlap.
struct TConnectionCache {
    z_stream Inflater{};
    bool InflaterReady = false;
    QByteArray Packed;    // the last compressed input of decompress
    QByteArray Inflated;  // what it inflated to
    bool HasInflated = false;

    QByteArray Subject;  // the last Locate subject's stored bytes
    bool SubjectUtf8 = false;
    bool HasSubject = false;
    QString Text;        // decoded
    QString Folded;      // folded, made on first need
    bool HasFolded = false;

    ~TConnectionCache()
    {
        if (InflaterReady)
            inflateEnd(&Inflater);
    }
    z_stream& Stream()
    {
        if (!InflaterReady) {
            if (inflateInit(&Inflater) != Z_OK)
                throw std::bad_alloc();
            InflaterReady = true;
        } else {
            inflateReset(&Inflater);
        }
        return Inflater;
    }
    // The subject decoded (and folded when asked), from the cache when the bytes are the
    // same as last time.
    const QString& PreparedSubject(const char* raw, int size, bool utf8, bool fold)
    {
        if (!HasSubject || SubjectUtf8 != utf8 || Subject.size() != size
            || (size > 0 && memcmp(Subject.constData(), raw, size_t(size)) != 0)) {
            Subject = QByteArray(raw, size);
            SubjectUtf8 = utf8;
            HasSubject = true;
            HasFolded = false;
            if (utf8)
                Text = QString::fromUtf8(raw, size);
            else if (size >= 2)
                Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(raw), size / 2);
            else
                Text.clear();
        }
        if (!fold)
            return Text;
        if (!HasFolded) {
            Folded = Foldings::Fold(Text);
            HasFolded = true;
        }
        return Folded;
    }
};

void DeleteConnectionCache(void* p) { delete static_cast<std::shared_ptr<TConnectionCache>*>(p); }

TConnectionCache& CacheOf(sqlite3_context* ctx)
{
    return **static_cast<std::shared_ptr<TConnectionCache>*>(sqlite3_user_data(ctx));
}

SqlFunctions::TInflateResult InflateWith(z_stream& zs, const char* data, qsizetype size, qsizetype maxSize,
                                         QByteArray* out)
{
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    zs.avail_in = uInt(size);
    QByteArray buf(qBound<qsizetype>(1, size * 4, maxSize), Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == buf.size()) {
            if (buf.size() >= maxSize)
                return SqlFunctions::TInflateResult::TooBig;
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
        return SqlFunctions::TInflateResult::Damaged;
    }
    buf.resize(used);
    *out = std::move(buf);
    return SqlFunctions::TInflateResult::Ok;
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
    TConnectionCache& cache = CacheOf(ctx);
    if (cache.HasInflated && cache.Packed.size() == size && memcmp(cache.Packed.constData(), in, size_t(size)) == 0) {
        ResultBlob(ctx, cache.Inflated);
        return;
    }
    const qsizetype limit = qMin<qsizetype>(SqlFunctions::MaxInflatedSize,
                                            sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1));
    QByteArray out;
    cache.HasInflated = false;
    switch (InflateWith(cache.Stream(), in, size - SqlFunctions::CompressedMarker().size(), limit, &out)) {
    case SqlFunctions::TInflateResult::Ok:
        cache.Packed = QByteArray(in, size);
        cache.Inflated = out;
        cache.HasInflated = true;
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

// A Locate or LocateRegex pattern: three flag characters ("1" = on), whole words, fold the
// subject, subject is UTF-8 (else UTF-16LE), then the query. Parsed once per statement: it
// rides on the statement's auxiliary data for the pattern argument.
struct TLocatePattern {
    QByteArray Source;
    bool WholeWords = false;
    bool Fold = false;
    bool Utf8 = false;
    QString Query;
    TPcrePtr Regex;  // LocateRegex only; null when the expression does not compile
    QString RegexError;
};

void DeleteLocatePattern(void* p) { delete static_cast<TLocatePattern*>(p); }

// The pattern of argument 1, from the statement's data when it holds this pattern.
std::shared_ptr<const TLocatePattern> PatternOf(sqlite3_context* ctx, sqlite3_value* arg, bool regex)
{
    const QByteArray source = ValueUtf8(arg);
    if (auto* aux = static_cast<TLocatePattern*>(sqlite3_get_auxdata(ctx, 1)); aux && aux->Source == source)
        return std::shared_ptr<const TLocatePattern>(std::shared_ptr<void>(), aux);
    auto* p = new TLocatePattern;
    p->Source = source;
    const QString text = QString::fromUtf8(source);
    const auto flag = [&](int i) { return text.size() > i && text[i] == u'1'; };
    p->WholeWords = flag(0);
    p->Fold = flag(1);
    p->Utf8 = flag(2);
    p->Query = text.mid(3);
    if (regex) {
        // Typed by the user: bounded, so a pattern that backtracks without end gives up
        // on a topic instead of freezing the program.
        const unsigned options = PcreOpt::Utf8 | (p->Fold ? PcreOpt::Caseless : 0u);
        p->Regex = TPcre::CompileBounded(p->Query.toUtf8(), options, &p->RegexError);
    }
    // The engine may drop the data at once (it then deletes it): keep a copy alive here.
    auto copy = std::make_shared<TLocatePattern>(*p);
    sqlite3_set_auxdata(ctx, 1, p, DeleteLocatePattern);
    return copy;
}

const QString& SubjectOf(sqlite3_context* ctx, sqlite3_value* arg, const TLocatePattern& pattern, bool fold)
{
    // The subject's stored bytes, decoded in place (a NULL or empty value is an empty text).
    const char* raw = static_cast<const char*>(sqlite3_value_blob(arg));
    const int size = raw ? sqlite3_value_bytes(arg) : 0;
    return CacheOf(ctx).PreparedSubject(raw, size, pattern.Utf8, fold);
}

// Locate(subject, pattern): whether the word matcher finds the query in the subject.
void SqlLocate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const ILocateMatcher* matcher = FindService<ILocateMatcher>();
    if (!matcher) {
        sqlite3_result_error(ctx, "Locate: no word matcher installed", -1);
        return;
    }
    const auto pattern = PatternOf(ctx, argv[1], false);
    // The same decoded text (one shared string) for every word tested on the row, so the
    // matcher can fold it once.
    const QString& subject = SubjectOf(ctx, argv[0], *pattern, false);
    sqlite3_result_int(ctx, matcher->Matches(pattern->Query, subject, pattern->Fold, pattern->WholeWords) ? 1 : 0);
}

// LocateRegex(subject, pattern): whether the regular expression (the query) matches the
// subject. With the fold flag it matches without regard to case, in the subject as it
// stands or folded (so "abraham" finds "Ábrahám" and "É" finds "é"); whole words are the
// expression's own business.
void SqlLocateRegex(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto pattern = PatternOf(ctx, argv[1], true);
    if (!pattern->Regex) {
        const QByteArray message = "LocateRegex: " + pattern->RegexError.toUtf8();
        sqlite3_result_error(ctx, message.constData(), int(message.size()));
        return;
    }
    bool found = pattern->Regex->Match(SubjectOf(ctx, argv[0], *pattern, false).toUtf8());
    if (!found && pattern->Fold)
        found = pattern->Regex->Match(SubjectOf(ctx, argv[0], *pattern, true).toUtf8());
    sqlite3_result_int(ctx, found ? 1 : 0);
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
    const TInflateResult result = InflateWith(zs, data, size, maxSize, out);
    inflateEnd(&zs);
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
        bool cached;  // uses the connection's cache
    };
    static const TFunc funcs[] = {
        {"REGEXP", 2, SQLITE_UTF8, SqlRegexp, false},
        {"compress", 1, SQLITE_ANY, SqlCompress, false},
        {"decompress", 1, SQLITE_ANY, SqlDecompress, true},
        {"compressed", 1, SQLITE_ANY, SqlCompressed, false},
        {"Locate", 2, SQLITE_UTF16LE, SqlLocate, true},
        {"LocateRegex", 2, SQLITE_UTF16LE, SqlLocateRegex, true},
    };
    const auto cache = std::make_shared<TConnectionCache>();
    for (const TFunc& f : funcs) {
        // Each registration holds the cache; the last one dropped with the connection frees it.
        void* data = f.cached ? new std::shared_ptr<TConnectionCache>(cache) : nullptr;
        const int rc = sqlite3_create_function_v2(db, f.name, f.args, f.encoding | SQLITE_DETERMINISTIC, data, f.fn,
                                                  nullptr, nullptr, f.cached ? DeleteConnectionCache : nullptr);
        if (rc != SQLITE_OK)
            return rc;
    }
    return sqlite3_create_collation_v2(db, "unicode_no_case", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
}
