#pragma once
// The program's own SQL functions and collation, registered on every connection the
// access layer opens: REGEXP, compress, decompress, compressed, Locate, LocateRegex and the
// collation unicode_no_case. The byte-level helpers behind them are offered to C++ callers
// too.
//
// Locate(subject, pattern) and LocateRegex(subject, pattern): the pattern's first three
// characters are flags ("1" = on): whole words, fold (ignore case), subject is UTF-8 (else
// UTF-16LE); the rest is the word, or for LocateRegex a regular expression (PCRE2, UTF-8,
// compiled once per statement; one that does not compile raises an SQL error). Locate's
// word matcher is the ILocateMatcher of the run.
#include <functional>
#include <sqlite3.h>
#include <QByteArray>
#include <QString>

// Registers the functions and the collation; returns the engine's result code.
int RegisterSqlFunctions(sqlite3* db);

namespace SqlFunctions {
// The 30 bytes that end every compressed blob; files in circulation carry exactly these.
const QByteArray& CompressedMarker();
// A zlib stream (deflate at level 9) of the bytes followed by the marker.
QByteArray CompressBlob(const QByteArray& bytes);
// True when the value is longer than the marker and ends with it.
bool IsCompressedBlob(const char* data, qsizetype size);
inline bool IsCompressedBlob(const QByteArray& b) { return IsCompressedBlob(b.constData(), b.size()); }

enum class TInflateResult { Ok, Damaged, TooBig };
// The most decompress() hands back. A few hundred bytes of a module file can inflate to
// gigabytes; no topic or search text a reader can use comes near this.
inline constexpr qsizetype MaxInflatedSize = 64 * 1024 * 1024;
// What decompress() reports, as an SQL error, for a blob past that size (result code
// SQLITE_TOOBIG) and for one that does not inflate (SQLITE_ERROR).
inline constexpr const char* InflatedTooBigMessage = "decompress: the content is larger than 64 MB";
inline constexpr const char* InflateDamagedMessage = "decompress: damaged compressed data";
// Inflates a zlib stream into *out, refusing to grow past maxSize bytes.
TInflateResult InflateZlib(const char* data, qsizetype size, qsizetype maxSize, QByteArray* out);

// The unicode_no_case order: UTF-16 code units compared after simple lower-case mapping,
// the first difference decides, a prefix sorts first. <0, 0 or >0.
int CompareNoCase(const QString& a, const QString& b);
}
