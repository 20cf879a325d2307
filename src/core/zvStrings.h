#pragma once
// Small text operations shared by the whole program. Callers depend on the exact rules
// (which piece is dropped, which quote is removed, which separator wins), so each
// function documents them.
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QChar>
#include <QString>
#include <QStringList>

// Choosing between two values.
inline int IfThen(bool condition, int whenTrue, int whenFalse) { return condition ? whenTrue : whenFalse; }
inline QByteArray IfThenStr(bool condition, const QByteArray& whenTrue, const QByteArray& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}
inline QString IfThenWStr(bool condition, const QString& whenTrue, const QString& whenFalse)
{
    return condition ? whenTrue : whenFalse;
}
template <typename T>
T* IfThenObj(bool condition, T* whenTrue, T* whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// The decimal value of the text (surrounding white space allowed), 0 when it is not a
// 32-bit integer.
int StrToIntOrZero(const QByteArray& text);

// A Unicode letter, or a CJK ideograph (U+4E00..U+9FC3) or Hangul syllable
// (U+AC00..U+D7A3), which some Unicode tables do not class as letters.
bool IsLetterChar(QChar c);
// IsLetterChar or any Unicode numeric character.
bool IsLetterOrDigitChar(QChar c);

// Searches the subject (cut to start at the 1-based From when From > 1) once and returns
// all capture groups of the match joined without separator; empty when nothing matches.
// A pattern that does not compile is a program error and raises EZvError.
QByteArray RegexExtract(const QByteArray& subject, const QByteArray& pattern, int from = 1,
                        unsigned options = 0);
bool RegexMatches(const QByteArray& subject, const QByteArray& pattern, unsigned options = 0);

namespace GlobalUtils {
// Removes one pair of enclosing double quotes or apostrophes (both ends the same).
QString UnquoteW(const QString& text);
QByteArray Unquote(const QByteArray& text);

// Appends the pieces to the list (which is not cleared); empty inner pieces are kept, a
// final empty piece is not added.
void SplitString(const QByteArray& text, char separator, QByteArrayList& list);
// Replaces the list's contents with the unquoted pieces. A U+0000 ends the text; a
// leading separator gives an empty first piece, a trailing one adds nothing.
void SplitWideString(const QString& text, QChar separator, QStringList& list);
QByteArray JoinStrings(const QByteArrayList& list, const QByteArray& separator);
QString JoinWideStrings(const QStringList& list, const QString& separator);
// count entries summing to total; the first (total mod count) are one larger. count < 1
// raises ERangeError.
std::vector<int> SplitEvenly(int total, int count);

// The value of name = value (value quoted or ending at a blank or tab) in a tag text.
QByteArray GetAttrValue(const QByteArray& text, const QByteArray& name);
QString GetAttrValueW(const QString& text, const QString& name);
// The text after the first marker up to the next "|" (or the end); empty without marker.
QString GetTaggedValue(const QString& text, const QString& marker);

// Keeps A-Z, a-z, 0-9, "-", "." and "_"; every other byte becomes "%HH".
QByteArray UrlEncode(const QByteArray& text);
// Values inside internal links. Every character the link grammar reads as a separator is
// written as "%" and two hex digits: "%" (first, so the result reads back) as "%25", "="
// as "%3D", "&" as "%26", "#" (the anchor) as "%23" and "|" (the next target part) as
// "%7C"; so "Sermon #3" stays one subject. Reading decodes exactly those five in one pass
// and leaves any other "%" as it stands, so links written before "%", "#" and "|" were
// escaped (a subject "50% off") read as they always did.
QString EscapeLinkValue(const QString& value);
QString UnescapeLinkValue(const QString& value);

// 1-based position of the first occurrence of the first of "-", U+2010..U+2015, ","
// that occurs at all (a hyphen anywhere wins over an earlier comma); 0 when none does.
int FindDashOrComma(const QString& text);
// Characters not allowed in file names (\ / : * ? " < > |) become the replacement.
QString ReplaceInvalidFileChars(const QString& fileName, QChar replacement);
// The first maxLength characters and "..." when the text is longer.
QString Abbreviate(const QString& text, int maxLength);
// Cheap fingerprint: h = rotl(h, 2) xor code unit. Not for security.
uint32_t HashText(const QString& text);
// A new GUID as 32 upper-case hex digits of its 16 bytes in memory order.
QByteArray NewGuidHex();

// Script tests that choose fonts and text direction.
bool HasLetter(const QString& text);
bool HasHebrew(const QString& text);
bool HasGreek(const QString& text);
bool HasComplexScript(const QString& text);
bool HasCjk(const QString& text);
// At least one strong right-to-left character and no strong left-to-right one.
bool IsRightToLeftText(const QString& text);
}
