// UTF-8 / UTF-16 conversions, UTF-8 detection and the byte-to-UTF-16 position map.
// Code-page conversions live in zvCodePages.cpp.
#include "zvEncoding.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

inline bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// One decoded character: its code point (U+FFFD for malformed input) and the
// number of bytes it took.
struct TUtf8Step {
    char32_t cp;
    int len;
};

// Decodes the sequence that starts with a byte >= 0x80 at p (p < end).
// Malformed sequences take their lead byte and the continuation bytes that
// fit, so decoding resumes at the first byte that cannot belong to them.
TUtf8Step DecodeMultiByte(const uint8_t* p, const uint8_t* end)
{
    const uint8_t b0 = *p;
    int need;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (b0 < 0xC0)
        return {kReplacement, 1};  // continuation byte without a lead
    if (b0 < 0xE0) {
        need = 1; cp = b0 & 0x1F; minimum = 0x80;
    } else if (b0 < 0xF0) {
        need = 2; cp = b0 & 0x0F; minimum = 0x800;
    } else if (b0 < 0xF8) {
        need = 3; cp = b0 & 0x07; minimum = 0x10000;
    } else if (b0 < 0xFE) {
        need = b0 < 0xFC ? 4 : 5;  // obsolete five- and six-byte forms: skipped whole
    } else {
        return {kReplacement, 1};
    }
    int got = 0;
    while (got < need && p + 1 + got < end && IsContinuation(p[1 + got])) {
        cp = (cp << 6) | (p[1 + got] & 0x3F);
        ++got;
    }
    if (got < need)
        return {kReplacement, 1 + got};
    if (need > 3 || cp < minimum || cp > 0x10FFFF)
        return {kReplacement, 1 + need};
    if (cp >= 0xD800 && cp <= 0xDFFF) {
        // Older writers stored a surrogate pair as two three-byte sequences;
        // the pair is read back as the one character it stands for.
        if (cp <= 0xDBFF && end - p >= 6 && p[3] == 0xED && (p[4] & 0xF0) == 0xB0
            && IsContinuation(p[5])) {
            const char32_t low = 0xD000 | ((p[4] & 0x3F) << 6) | (p[5] & 0x3F);
            return {0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00), 6};
        }
        return {kReplacement, 3};
    }
    return {cp, 1 + need};
}

inline bool EightAscii(const uint8_t* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return (w & 0x8080808080808080ull) == 0;
}

// Number of UTF-16 code units the bytes [p, end) decode to.
int CountWideUnits(const uint8_t* p, const uint8_t* end)
{
    int units = 0;
    while (p < end) {
        while (end - p >= 8 && EightAscii(p)) {
            p += 8;
            units += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            ++p;
            ++units;
            continue;
        }
        const TUtf8Step s = DecodeMultiByte(p, end);
        p += s.len;
        units += s.cp > 0xFFFF ? 2 : 1;
    }
    return units;
}

inline const uint8_t* Bytes(const QByteArray& a)
{
    return reinterpret_cast<const uint8_t*>(a.constData());
}

inline bool FourAsciiUnits(const char16_t* s)
{
    uint64_t w;
    std::memcpy(&w, s, 8);
    return (w & 0xFF80FF80FF80FF80ull) == 0;
}

inline char* PutUtf8(char* d, char32_t cp)
{
    if (cp < 0x80) {
        *d++ = char(cp);
    } else if (cp < 0x800) {
        *d++ = char(0xC0 | (cp >> 6));
        *d++ = char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *d++ = char(0xE0 | (cp >> 12));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    } else {
        *d++ = char(0xF0 | (cp >> 18));
        *d++ = char(0x80 | ((cp >> 12) & 0x3F));
        *d++ = char(0x80 | ((cp >> 6) & 0x3F));
        *d++ = char(0x80 | (cp & 0x3F));
    }
    return d;
}

// Code point of the UTF-16 unit at i (a whole pair when one starts there);
// lone surrogates become U+FFFD. Advances i past what was read.
inline char32_t NextCodePoint(const char16_t* s, qsizetype n, qsizetype& i)
{
    const char16_t u = s[i++];
    if (u < 0xD800 || u > 0xDFFF)
        return u;
    if (u <= 0xDBFF && i < n && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i++] - 0xDC00);
    return kReplacement;
}

} // namespace

QString Utf8ToWide(const QByteArray& utf8)
{
    const uint8_t* p = Bytes(utf8);
    const uint8_t* end = p + utf8.size();
    // A byte never yields more than one UTF-16 unit, so the byte count bounds the result.
    QString out(utf8.size(), Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    while (p < end) {
        while (end - p >= 8 && EightAscii(p)) {
            for (int k = 0; k < 8; ++k)
                d[k] = p[k];
            p += 8;
            d += 8;
        }
        if (p == end)
            break;
        if (*p < 0x80) {
            *d++ = *p++;
            continue;
        }
        const TUtf8Step s = DecodeMultiByte(p, end);
        p += s.len;
        if (s.cp > 0xFFFF) {
            *d++ = char16_t(0xD800 + ((s.cp - 0x10000) >> 10));
            *d++ = char16_t(0xDC00 + ((s.cp - 0x10000) & 0x3FF));
        } else {
            *d++ = char16_t(s.cp);
        }
    }
    out.resize(d - begin);
    return out;
}

QByteArray WideToUtf8(const QString& wide)
{
    const char16_t* s = reinterpret_cast<const char16_t*>(wide.constData());
    const qsizetype n = wide.size();
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (n - i >= 4 && FourAsciiUnits(s + i)) {
            bytes += 4;
            i += 3;
            continue;
        }
        const char16_t u = s[i];
        if (u < 0x80)
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (u < 0xD800 || u > 0xDFFF)
            bytes += 3;
        else if (u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            bytes += 4;  // a pair
            ++i;
        } else {
            bytes += 3;  // a lone surrogate, written as U+FFFD
        }
    }
    QByteArray out(bytes, Qt::Uninitialized);
    char* d = out.data();
    for (qsizetype i = 0; i < n;) {
        if (n - i >= 4 && FourAsciiUnits(s + i)) {
            for (int k = 0; k < 4; ++k)
                d[k] = char(s[i + k]);
            d += 4;
            i += 4;
        } else if (s[i] < 0x80) {
            *d++ = char(s[i++]);
        } else {
            d = PutUtf8(d, NextCodePoint(s, n, i));
        }
    }
    return out;
}

namespace GlobalUtils {

int Utf8PrefixWideLen(const QByteArray& utf8, int byteCount)
{
    const int n = std::clamp<qsizetype>(byteCount, 0, utf8.size());
    return CountWideUnits(Bytes(utf8), Bytes(utf8) + n);
}

QByteArray WideToBytes(const QString& wide)
{
    QByteArray out(wide.size() * 2, Qt::Uninitialized);
    char* d = out.data();
    for (const QChar c : wide) {
        *d++ = char(c.unicode() & 0xFF);
        *d++ = char(c.unicode() >> 8);
    }
    return out;
}

bool LooksLikeUtf8(const QByteArray& bytes)
{
    const uint8_t* s = Bytes(bytes);
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const uint8_t b = s[i];
        if (b < 0x80)
            continue;
        if (b < 0xC2 || b > 0xF4)
            return false;
        // Rows of the table of well-formed UTF-8 byte sequences.
        int more = b <= 0xDF ? 1 : b <= 0xEF ? 2 : 3;
        uint8_t lo = 0x80, hi = 0xBF;
        if (b == 0xE0) lo = 0xA0;
        else if (b == 0xED) hi = 0x9F;
        else if (b == 0xF0) lo = 0x90;
        else if (b == 0xF4) hi = 0x8F;
        if (i + more >= n || s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if (!IsContinuation(s[i + k]))
                return false;
        // A further continuation byte would make the sequence too long.
        return i + more + 1 >= n || !IsContinuation(s[i + more + 1]);
    }
    return false;
}

bool IsAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (uint8_t(c) >= 0x80)
            return false;
    return true;
}

} // namespace GlobalUtils

TUTF8ToWideStringPos::TUTF8ToWideStringPos(const QByteArray& utf8)
    : Text(utf8)
{
    // The block ends are taken from the decoding walk itself, so they are the
    // real byte positions even where malformed bytes or four-byte characters
    // do not re-encode to the same length.
    const uint8_t* const begin = Bytes(Text);
    const uint8_t* const end = begin + Text.size();
    const uint8_t* p = begin;
    int32_t units = 0;
    int32_t nextEnd = BlockSize;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            ++units;
        } else {
            const TUtf8Step s = DecodeMultiByte(p, end);
            p += s.len;
            units += s.cp > 0xFFFF ? 2 : 1;
        }
        if (units >= nextEnd) {
            Offsets.push_back(int32_t(p - begin));
            Units.push_back(units);
            nextEnd += BlockSize;
        }
    }
    Offsets.push_back(int32_t(Text.size()));
    Units.push_back(units);
}

int TUTF8ToWideStringPos::WidePos(int byteCount) const
{
    const int32_t a = std::clamp<int32_t>(byteCount, 0, int32_t(Text.size()));
    // The block holding byte a: the first block end at or after it.
    auto it = std::lower_bound(Offsets.begin(), Offsets.end(), a);
    const size_t b = std::min<size_t>(it - Offsets.begin(), Offsets.size() - 1);
    const int32_t start = b == 0 ? 0 : Offsets[b - 1];
    const int32_t before = b == 0 ? 0 : Units[b - 1];
    return before + CountWideUnits(Bytes(Text) + start, Bytes(Text) + a);
}
