#pragma once
// The user's marks on a verse (underline colour, background, font colour, bold,
// italic) are kept as runs over visible characters, so that they survive changes of
// the markup around them. HtmlFmt merges a new mark into a verse's runs and writes
// runs into a tagged text as tags that nest properly with the tags already there.
//
// Visible characters are those outside tags: bytes of an 8-bit text, UTF-16 code
// units of a wide text (the W forms). A run covers StartPos .. EndPos - 1.
#include <memory>
#include <vector>
#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include "zvClasses.h"

// Kinds of run.
constexpr uint8_t hkUnderline = 1;   // value: a CSS border ("1px solid red")
constexpr uint8_t hkBackground = 2;  // value: a colour
constexpr uint8_t hkFontColor = 3;   // value: a colour
constexpr uint8_t hkBold = 4;        // value " "
constexpr uint8_t hkItalic = 5;      // value " "

// The request value that clears a range.
inline const QByteArray TagNoValue = QByteArrayLiteral("_tag_no_value_");

// A tag of a text (without its angle brackets) and the number of visible characters
// before it.
template <typename S>
struct TTagAt {
    S Tag;
    int Pos = 0;
};
using TTagList = std::vector<TTagAt<QByteArray>>;
using TTagListW = std::vector<TTagAt<QString>>;

namespace HtmlFmt {

// Runs are checked before use: a kind outside 1..5 or a position outside 0..65535
// (or an end before its start) raises ERangeError, since runs come from files.
QByteArray InsertMarkup(const QByteArray& text, const TTagDataList& runs);
QString InsertMarkupW(const QString& text, const TTagDataList& runs);

// Merges the request (kind, value, start .. end - 1) into runs, unless start is -1;
// then, when text is not empty, result = text with every run inserted.
void SetRange(const QByteArray& text, int start, QByteArray& result, TTagDataList& runs, uint8_t kind,
              const QByteArray& value, int end);
void SetRangeW(const QString& text, int start, QString& result, TTagDataList& runs, uint8_t kind,
               const QByteArray& value, int end);

// Visible text and the tags with their positions; joining gives the text back.
QByteArray SplitTags(const QByteArray& text, TTagList& tags);
QString SplitTagsW(const QString& text, TTagListW& tags);
QByteArray JoinTags(const QByteArray& visible, const TTagList& tags);
QString JoinTagsW(const QString& visible, const TTagListW& tags);

// Index of the first tag whose position is greater than pos (the count when none).
int FindTagIndex(int pos, const TTagList& tags);
int FindTagIndexW(int pos, const TTagListW& tags);
// Adds open at startPos and close at endPos, cut at every tag in between so that
// the pair nests with them.
void InsertTagPair(const QByteArray& open, const QByteArray& close, int startPos, TTagList& tags, int endPos);
void InsertTagPairW(const QString& open, const QString& close, int startPos, TTagListW& tags, int endPos);

// Applies value to start .. end - 1 among the runs of one kind (see the .cpp).
void MergeRange(const QByteArray& value, int start, int end, bool toggle, TTagDataList& runs, uint8_t kind);

QByteArray ConcatStrings(const QByteArrayList& list);

} // namespace HtmlFmt
