#pragma once
// Conversions between the three encodings the program meets: UTF-16 in memory
// (QString), UTF-8 in language files, study modules and links, and 8-bit or
// double-byte Windows code pages in older Bible files.
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>

// Decodes UTF-8. Characters beyond U+FFFF become surrogate pairs (also when an
// older writer stored the pair as two three-byte sequences). Each malformed
// sequence, overlong form, encoded lone surrogate or value past U+10FFFF becomes
// one U+FFFD; a lead byte cut short by a non-continuation byte yields U+FFFD and
// decoding resumes at that byte.
QString Utf8ToWide(const QByteArray& utf8);

// Encodes UTF-16 as UTF-8: a surrogate pair as one four-byte sequence, a lone
// surrogate (which no UTF-8 text can hold) as U+FFFD.
QByteArray WideToUtf8(const QString& wide);

namespace GlobalUtils {

// Number of UTF-16 code units the first byteCount bytes decode to (by
// Utf8ToWide of just those bytes). byteCount is clamped to the text.
int Utf8PrefixWideLen(const QByteArray& utf8, int byteCount);

// The raw UTF-16LE bytes of the text, twice its length (used as a byte blob).
QByteArray WideToBytes(const QString& wide);

// Whether bytes of unknown encoding are UTF-8: true at the first well-formed
// multi-byte sequence, false at the first byte that cannot be UTF-8 and for
// pure ASCII (nothing to tell it apart from a code page).
bool LooksLikeUtf8(const QByteArray& bytes);

// True when no byte is 0x80 or above (also for an empty string).
bool IsAscii(const QByteArray& bytes);

// Code page to UTF-16. Bytes the code page leaves undefined decode to the
// matching C1 control (0x80..0x9F) or to U+F700 + byte, so that they survive
// the way back through WideToAnsi. Code page 0 (the system's ANSI code page)
// and code pages this system cannot convert are read as 1252.
QString AnsiToWide(const QByteArray& bytes, uint16_t codePage);

// UTF-16 to a code page; characters the code page cannot hold become "?"
// (after the code page's best-fit mappings, e.g. a fullwidth letter to ASCII).
QByteArray WideToAnsi(const QString& wide, uint16_t codePage);

// AnsiToWide followed by WideToUtf8.
QByteArray AnsiToUtf8(const QByteArray& bytes, uint16_t codePage);

// GDI character set of a Windows code page; 1 (DEFAULT_CHARSET) when unknown.
uint8_t CodePageToCharset(uint16_t codePage);
// Windows code page of a GDI character set; 0 when unknown.
uint16_t CharsetToCodePage(uint8_t charset);

} // namespace GlobalUtils

namespace CodePages {
// Longest byte sequence of one character in the code page (1 for single-byte
// code pages, 2 for 932/936/949/950, ...). Unknown code pages count as 1252.
int MaxCharSize(uint16_t codePage);
// Whether this system has a converter for the code page (0 counts as known).
bool IsKnown(uint16_t codePage);
} // namespace CodePages

// Maps byte offsets in a long UTF-8 text (where the regular-expression engine
// reports matches) to UTF-16 positions (where rich-text views need them). The
// text is decoded once; each look-up decodes at most one block.
class TUTF8ToWideStringPos {
public:
    explicit TUTF8ToWideStringPos(const QByteArray& utf8);

    // Number of UTF-16 code units encoded by the first byteCount bytes.
    int WidePos(int byteCount) const;

    // UTF-16 code units per block.
    static constexpr int BlockSize = 1000;
    // Offsets[k]: byte length of the text up to the end of block k; the last
    // entry is the byte length of the whole text.
    std::vector<int32_t> Offsets;
    // Units[k]: UTF-16 code units decoded from the first Offsets[k] bytes. It is
    // (k + 1) * BlockSize, or one more when a surrogate pair straddles the block
    // end (a block always ends on a whole character).
    std::vector<int32_t> Units;
    QByteArray Text;
};
