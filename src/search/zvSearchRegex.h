#pragma once
// The regular-expression mode of the Bible search: the pattern compiled for one Bible
// and matched against a verse's plain text. Widget-free.
#include <memory>
#include <QByteArray>
#include <QString>
#include "zvConst.h"
#include "zvPcre.h"

class TSearchVerseTexts;

namespace SearchRegex {

// Unicode Bibles: the query in UTF-8, lazy quantifiers, caseless when ignoring case.
// Code-page Bibles: the query in the code page, folded when ignoring case (the verse
// text is folded the same way). Null when the pattern does not compile.
std::shared_ptr<TPcre> Compile(const QString& query, bool isUtf8, bool ignoreCase, uint16_t codePage);
// The text a pattern is matched against: the plain verse text, folded when ignoring case.
QByteArray SearchedText(const QByteArray& plain, bool isUtf8, bool ignoreCase, uint16_t codePage);
// Whether the pattern finds anything; every match goes into ref as a byte range with
// query word 0. Text that is not valid UTF-8 for a UTF-8 pattern matches nothing
// (the library's own check stays on, so broken module text cannot crash the run).
bool MatchVerse(const TPcre& re, const QByteArray& text, TVsRef& ref);
// The same for one verse of a search run, on the Bible's kept search texts (plain, and
// folded when ignoring case) rather than a text read and folded again. The ranges in ref
// are those MatchVerse gives on SearchedText of the verse's plain text as the markup
// filter leaves it (blanks at the ends included), which hit positions are shown from.
bool MatchVerse(const TPcre& re, TSearchVerseTexts& texts, int verse, bool ignoreCase, TVsRef& ref);
// Whether the query looks like a Boolean query typed in regular-expression mode: a
// Strong's number (G or H followed by a digit) or a morphology pattern ("m/").
bool LooksBoolean(const QString& query);

}  // namespace SearchRegex
