// Folding of UTF-16 text through one map from each code unit to its folded unit.
// Fold runs on every searched verse and topic, so after the map is built it is
// one table look-up per code unit and one allocation per call.
#include "zvFoldings.h"

#include <algorithm>
#include <memory>

#include <QChar>

#include "zvEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using TFoldMap = std::array<char16_t, 0x10000>;

bool IsMark(char32_t c)
{
    return QChar::isMark(c);
}

// First character of c's full decomposition (compatibility mappings where the
// character has one, canonical otherwise) that is not a combining mark; 0 when
// the decomposition holds only marks. Only the first non-mark matters, so the
// canonical reordering of normalization form KD can be skipped.
char32_t FirstBaseCharacter(char32_t c)
{
    if (QChar::decompositionTag(c) == QChar::NoDecomposition)
        return IsMark(c) ? 0 : c;
    const QString d = QChar::decomposition(c);
    for (qsizetype i = 0; i < d.size(); ++i) {
        char32_t x = d[i].unicode();
        if (QChar::isHighSurrogate(x) && i + 1 < d.size()) {
            x = QChar::surrogateToUcs4(char16_t(x), d[i + 1].unicode());
            ++i;
        }
        if (const char32_t base = FirstBaseCharacter(x))
            return base;
    }
    return 0;
}

char16_t ComputeFold(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;  // halves of characters beyond U+FFFF pass through unchanged
    char32_t base;
    if (c >= 0xAC00 && c <= 0xD7A3)
        base = 0x1100 + (c - 0xAC00) / 588;  // a Hangul syllable: its leading consonant
    else
        base = FirstBaseCharacter(c);
    const char32_t lower = QChar::toLower(base);
    if (lower > 0xFFFF)
        return c;  // no single unit can hold it: keep the character as it is
    switch (lower) {
    case 0:
    case 0x200B:  // zero-width space
    case 0x200C:  // zero-width non-joiner
    case 0x200D:  // zero-width joiner
    case 0xFFFF:  // a noncharacter, and the map's mark for dropped units
        return Foldings::Dropped;
    default:
        return char16_t(lower);
    }
}

// Built once, completely, on first use: later readers on any thread only read
// it (the function-local static makes the first use thread-safe).
const TFoldMap& FoldMap()
{
    static const std::unique_ptr<const TFoldMap> map = [] {
        auto m = std::make_unique<TFoldMap>();
        for (uint32_t c = 0; c < 0x10000; ++c)
            (*m)[c] = ComputeFold(char16_t(c));
        return m;
    }();
    return *map;
}

#if defined(__SSE2__)
// Folds 8 units at once when they are all ASCII and none is U+0000 (the only
// ASCII unit folding drops): upper-case letters gain 0x20, the rest stay.
inline bool FoldAsciiBlock(const char16_t* s, char16_t* d)
{
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i zero = _mm_setzero_si128();
    const __m128i isAscii = _mm_cmpeq_epi16(_mm_and_si128(x, _mm_set1_epi16(int16_t(0xFF80))), zero);
    const __m128i isNul = _mm_cmpeq_epi16(x, zero);
    if (_mm_movemask_epi8(_mm_andnot_si128(isNul, isAscii)) != 0xFFFF)
        return false;
    const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(x, _mm_set1_epi16('A' - 1)),
                                        _mm_cmplt_epi16(x, _mm_set1_epi16('Z' + 1)));
    const __m128i folded = _mm_add_epi16(x, _mm_and_si128(upper, _mm_set1_epi16(0x20)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), folded);
    return true;
}
#endif

} // namespace

namespace Foldings {

char16_t FoldUnit(char16_t unit)
{
    return FoldMap()[unit];
}

QString Fold(const QString& text)
{
    const TFoldMap& map = FoldMap();
    const qsizetype n = text.size();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    QString out(n, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = begin;
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (n - i >= 8 && FoldAsciiBlock(s + i, d)) {
            i += 8;
            d += 8;
            continue;
        }
#endif
        // Up to the next block boundary one unit at a time; dropped units are
        // written and then overwritten, which keeps the loop free of branches.
        const qsizetype stop = std::min(n, i + 8);
        for (; i < stop; ++i) {
            const char16_t v = map[s[i]];
            *d = v;
            d += v != Dropped;
        }
    }
    out.resize(d - begin);
    return out;
}

QString FoldStr(const QString& text)
{
    return Fold(text);
}

int FoldedToOriginalPos(int p, const QString& text)
{
    const TFoldMap& map = FoldMap();
    int kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (map[text[i].unicode()] != Dropped && ++kept == p)
            return int(i + 1);
    }
    return int(text.size() + 1);
}

int Utf8PosToWidePos(const QByteArray& utf8, int bytePos)
{
    return GlobalUtils::Utf8PrefixWideLen(utf8, std::max(bytePos, 1) - 1) + 1;
}

} // namespace Foldings
