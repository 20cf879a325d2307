#pragma once
// Text files of string lists as the program writes them: UTF-16LE with a byte-order
// mark, one line per item, each line ending in CR LF. Reading accepts what users and
// older versions may have left behind: UTF-16LE/BE or UTF-8 with a mark, and plain
// UTF-8 (Latin-1 when the bytes are no valid UTF-8) without one.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include "SafeFileWriter.h"

namespace WideStringFile {

// Decodes a whole file's bytes by its byte-order mark (the mark itself is dropped).
QString Decode(const QByteArray& bytes);

// Splits a text at CR LF, CR or LF. A final line break does not start another line.
QStringList SplitLines(const QString& text);

// Joins lines, each followed by CR LF (the last one too).
QString JoinLines(const QStringList& lines);

// One list item as one line, whatever it holds. An item with a line break, with one of
// the `special` characters, or beginning with the escape mark U+E000 is written as the
// mark followed by the item with CR, LF, "%" and the special characters as "%" and two
// hexadecimal digits; any other item stands as it is. UnescapeLine reverses it, and
// gives every line that does not begin with the mark back unchanged.
QString EscapeLine(const QString& item, QStringView special = {});
QString UnescapeLine(const QString& line);
// The value of one hexadecimal digit (either case); -1 for any other character.
int HexValue(QChar c);

// The UTF-16LE code units of a text, with the byte-order mark in front when asked.
// Every code unit is written as it stands, so unpaired surrogates survive a round trip.
QByteArray ToUtf16Le(const QString& text, bool withBom);

// The file form of a list: mark + every line with CR LF.
QByteArray Encode(const QStringList& lines);

// Reads a list file. False (and the reason in *error) when the file cannot be read;
// a missing file is an error too, callers test for it first when it is optional.
bool Load(const QString& path, QStringList& lines, QString* error = nullptr);

// Writes a list file atomically: a crash or a full disk leaves either the old or the new
// file. The durability says whether the file is user data or a cache (SafeFileWriter.h).
bool Save(const QString& path, const QStringList& lines, TFileDurability durability,
          QString* error = nullptr);

// Writes any bytes the same way.
bool SaveBytes(const QString& path, const QByteArray& bytes, TFileDurability durability,
               QString* error = nullptr);

}
