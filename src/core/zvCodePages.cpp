// Windows code pages through ICU converters, and the code page <-> GDI
// character set table. glibc iconv is not used: it merges Hebrew points and
// Vietnamese tone marks into precomposed letters, which changes the text.
#include "zvEncoding.h"

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

namespace {

constexpr uint16_t kFallbackCodePage = 1252;
constexpr uint16_t kSymbolCodePage = 42;
// Bytes a code page leaves undefined (and C1 bytes outside single-byte code
// pages) decode to U+F700 + byte, which encodes back to the byte.
constexpr char16_t kPrivateBase = 0xF700;

struct TCodePage {
    std::string icuName;  // empty for the symbol code page
    int maxCharSize = 1;
    bool known = true;
    bool unicode = false;  // UTF-8/16/32: malformed input becomes U+FFFD, not private bytes
    // Single-byte code pages decode through this table (built once from ICU).
    bool hasTable = false;
    std::array<char16_t, 256> toWide{};
};

bool IsPrivateByte(UChar32 c) { return c >= kPrivateBase && c <= kPrivateBase + 0xFF; }

// Undefined bytes: C1 bytes of single-byte code pages keep their C1 control
// (as the Windows tables do), every other byte gets its private character.
void ToUnicodeCallback(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits,
                       int32_t length, UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return;  // reset, close, clone: nothing to do
    const auto* cp = static_cast<const TCodePage*>(context);
    *err = U_ZERO_ERROR;
    for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
        const uint8_t b = uint8_t(codeUnits[i]);
        const UChar u = (cp->maxCharSize == 1 && b >= 0x80 && b <= 0x9F) ? UChar(b)
                                                                        : UChar(kPrivateBase + b);
        ucnv_cbToUWriteUChars(args, &u, 1, 0, err);
    }
}

// The way back for the characters ToUnicodeCallback made; anything else the
// code page cannot hold becomes the substitution character.
void FromUnicodeCallback(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                         int32_t length, UChar32 codePoint, UConverterCallbackReason reason,
                         UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return;
    const auto* cp = static_cast<const TCodePage*>(context);
    int byte = -1;
    if (IsPrivateByte(codePoint))
        byte = codePoint - kPrivateBase;
    else if (cp->hasTable && codePoint >= 0x80 && codePoint <= 0x9F)
        byte = codePoint;
    // In a single-byte code page only a byte that really decodes to the
    // character may stand for it.
    if (byte >= 0 && (!cp->hasTable || cp->toWide[byte] == codePoint)) {
        *err = U_ZERO_ERROR;
        const char c = char(byte);
        ucnv_cbFromUWriteBytes(args, &c, 1, 0, err);
        return;
    }
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, err);
}

struct TConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using TConverterPtr = std::unique_ptr<UConverter, TConverterCloser>;

TConverterPtr OpenConverter(const TCodePage& cp)
{
    UErrorCode err = U_ZERO_ERROR;
    TConverterPtr c(ucnv_open(cp.icuName.c_str(), &err));
    if (U_FAILURE(err))
        return nullptr;
    if (!cp.unicode) {
        ucnv_setToUCallBack(c.get(), ToUnicodeCallback, &cp, nullptr, nullptr, &err);
        ucnv_setFromUCallBack(c.get(), FromUnicodeCallback, &cp, nullptr, nullptr, &err);
        ucnv_setSubstChars(c.get(), "?", 1, &err);
    }
    ucnv_setFallback(c.get(), true);  // best-fit mappings, as the Windows conversion does
    return U_SUCCESS(err) ? std::move(c) : nullptr;
}

// Names ICU knows for a Windows code page number.
std::vector<std::string> IcuNames(uint16_t number)
{
    static const std::map<uint16_t, const char*> special = {
        {1200, "UTF-16LE"}, {1201, "UTF-16BE"}, {12000, "UTF-32LE"}, {12001, "UTF-32BE"},
        {65000, "UTF-7"}, {65001, "UTF-8"}, {20932, "EUC-JP"}, {51932, "EUC-JP"},
        {50220, "ISO-2022-JP"}, {50221, "ISO-2022-JP"}, {50222, "ISO-2022-JP"},
        {52936, "HZ-GB-2312"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    };
    if (auto it = special.find(number); it != special.end())
        return {it->second};
    if (number >= 28591 && number <= 28599)
        return {"ISO-8859-" + std::to_string(number - 28590)};
    const std::string n = std::to_string(number);
    return {"windows-" + n, "cp" + n, "ibm-" + n};
}

std::unique_ptr<TCodePage> ResolveCodePage(uint16_t number)
{
    auto cp = std::make_unique<TCodePage>();
    if (number == kSymbolCodePage) {
        cp->hasTable = true;
        for (int b = 0; b < 256; ++b)
            cp->toWide[b] = char16_t(b < 0x20 ? b : 0xF000 + b);  // the symbol-font area
        return cp;
    }
    for (const std::string& name : IcuNames(number)) {
        UErrorCode err = U_ZERO_ERROR;
        UConverter* c = ucnv_open(name.c_str(), &err);
        if (U_FAILURE(err))
            continue;
        cp->icuName = name;
        cp->maxCharSize = ucnv_getMaxCharSize(c);
        const UConverterType type = ucnv_getType(c);
        cp->unicode = type >= UCNV_UTF8 && type <= UCNV_UTF32_LittleEndian;
        if (type == UCNV_UTF7 || type == UCNV_UTF16 || type == UCNV_UTF32)
            cp->unicode = true;
        ucnv_close(c);
        break;
    }
    if (cp->icuName.empty())
        return nullptr;
    if (cp->maxCharSize == 1 && !cp->unicode) {
        TConverterPtr c = OpenConverter(*cp);
        if (!c)
            return nullptr;
        for (int b = 0; b < 256; ++b) {
            const char in = char(b);
            UChar out[4];
            UErrorCode err = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(c.get(), out, 4, &in, 1, &err);
            cp->toWide[b] = (U_SUCCESS(err) && n == 1) ? out[0] : char16_t(kPrivateBase + b);
        }
        cp->hasTable = true;
    }
    return cp;
}

// Converters and tables are made once per code page and kept for the run.
const TCodePage& CodePageInfo(uint16_t number)
{
    static std::mutex mutex;
    static std::unordered_map<uint16_t, std::unique_ptr<TCodePage>> cache;
    // The system's ANSI code page, and its thread variant, are 1252 here; the
    // OEM and Macintosh code pages are those of a US-English system.
    if (number == 0 || number == 3)
        number = kFallbackCodePage;
    else if (number == 1)
        number = 437;
    else if (number == 2)
        number = 10000;
    std::lock_guard lock(mutex);
    auto it = cache.find(number);
    if (it == cache.end()) {
        std::unique_ptr<TCodePage> cp = ResolveCodePage(number);
        if (!cp) {
            // Unknown here: read the bytes as 1252 rather than lose them.
            cp = ResolveCodePage(kFallbackCodePage);
            cp->known = false;
        }
        it = cache.emplace(number, std::move(cp)).first;
    }
    return *it->second;
}

// One converter per code page and thread, reset before each use (converters
// are not thread-safe, and opening one per call is slow).
UConverter* ThreadConverter(const TCodePage& cp)
{
    thread_local std::unordered_map<const TCodePage*, TConverterPtr> converters;
    auto it = converters.find(&cp);
    if (it == converters.end())
        it = converters.emplace(&cp, OpenConverter(cp)).first;
    if (it->second)
        ucnv_reset(it->second.get());
    return it->second.get();
}

QString DecodeWithIcu(const QByteArray& bytes, const TCodePage& cp)
{
    UConverter* c = ThreadConverter(cp);
    if (!c)
        return QString();
    QString out(bytes.size() + 1, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                              bytes.constData(), int32_t(bytes.size()), &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n + 1);
        err = U_ZERO_ERROR;
        ucnv_reset(c);
        n = ucnv_toUChars(c, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                          bytes.constData(), int32_t(bytes.size()), &err);
    }
    out.resize(U_SUCCESS(err) ? n : 0);
    return out;
}

QByteArray EncodeWithIcu(const QString& wide, const TCodePage& cp)
{
    UConverter* c = ThreadConverter(cp);
    if (!c)
        return QByteArray();
    QByteArray out(wide.size() * cp.maxCharSize + 16, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                                reinterpret_cast<const UChar*>(wide.constData()), int32_t(wide.size()),
                                &err);
    if (err == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(n + 1);
        err = U_ZERO_ERROR;
        ucnv_reset(c);
        n = ucnv_fromUChars(c, out.data(), int32_t(out.size()),
                            reinterpret_cast<const UChar*>(wide.constData()), int32_t(wide.size()), &err);
    }
    out.resize(U_SUCCESS(err) ? n : 0);
    return out;
}

QByteArray EncodeSymbol(const QString& wide)
{
    QByteArray out(wide.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < wide.size(); ++i) {
        const char16_t u = wide[i].unicode();
        out[i] = u < 0x20 ? char(u) : (u >= 0xF020 && u <= 0xF0FF) ? char(u - 0xF000) : '?';
    }
    return out;
}

// The GDI character sets and their Windows code pages.
struct TCharsetPair {
    uint8_t charset;
    uint16_t codePage;
};
constexpr TCharsetPair kCharsets[] = {
    {0, 1252},   {2, 42},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
    {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
    {222, 874},  {238, 1250},
};

} // namespace

namespace GlobalUtils {

QString AnsiToWide(const QByteArray& bytes, uint16_t codePage)
{
    if (bytes.isEmpty())
        return QString();
    const TCodePage& cp = CodePageInfo(codePage);
    if (!cp.hasTable)
        return DecodeWithIcu(bytes, cp);
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (const char c : bytes)
        *d++ = cp.toWide[uint8_t(c)];
    return out;
}

QByteArray WideToAnsi(const QString& wide, uint16_t codePage)
{
    if (wide.isEmpty())
        return QByteArray();
    const TCodePage& cp = CodePageInfo(codePage);
    return cp.icuName.empty() ? EncodeSymbol(wide) : EncodeWithIcu(wide, cp);
}

QByteArray AnsiToUtf8(const QByteArray& bytes, uint16_t codePage)
{
    return WideToUtf8(AnsiToWide(bytes, codePage));
}

uint8_t CodePageToCharset(uint16_t codePage)
{
    for (const TCharsetPair& p : kCharsets)
        if (p.codePage == codePage)
            return p.charset;
    return 1;  // DEFAULT_CHARSET
}

uint16_t CharsetToCodePage(uint8_t charset)
{
    for (const TCharsetPair& p : kCharsets)
        if (p.charset == charset)
            return p.codePage;
    return 0;
}

} // namespace GlobalUtils

namespace CodePages {

int MaxCharSize(uint16_t codePage)
{
    return CodePageInfo(codePage).maxCharSize;
}

bool IsKnown(uint16_t codePage)
{
    return CodePageInfo(codePage).known;
}

} // namespace CodePages
