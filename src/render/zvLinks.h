#pragma once
// Writing internal link targets.
//
// Every clickable place in rendered text carries a hyperlink target: one or more parts
// joined by "|". A part beginning with "zv://" is a link,
//     "zv://" [kind "."] name ["?" query] ["#" anchor]
// and every other part is a marker word between underscores (some followed by a value)
// that tells the view how to treat the field. The converters build their targets from
// these helpers so that TURLData (the reader) and every writer agree on one grammar.
//
// The helpers write bytes as they are: values that may hold RTF specials are the
// caller's to escape or percent-encode, because only the caller knows whether the target
// goes into an RTF field, a tag or a settings value.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include "zvConst.h"

namespace ZvLinks {

inline constexpr char Scheme[] = "zv://";

// Link kinds (the word before the first "." of a link).
inline constexpr char KindBible[] = "bible";
inline constexpr char KindCommentary[] = "cmt";
inline constexpr char KindDictionary[] = "dct";
inline constexpr char KindBook[] = "bk";
inline constexpr char KindMedia[] = "media";
inline constexpr char KindAny[] = "*";

// Special module names.
inline constexpr char NameAnyVolume[] = "*";
inline constexpr char NameStrong[] = "[strong]";
inline constexpr char NameMorph[] = "[morph]";
inline constexpr char NameSelf[] = "[self]";
inline constexpr char NameCmd[] = "[cmd]";

// Markers. The first six take a value written directly after them.
inline constexpr char MarkStrong[] = "_STRONG_";
inline constexpr char MarkMorph[] = "_MORPH_";
inline constexpr char MarkLemma[] = "_LEMMA_";
inline constexpr char MarkXref[] = "_XREF_";
inline constexpr char MarkStrongInOrig[] = "_STRONG_IN_ORIG_";
inline constexpr char MarkStrongSameAsPrev[] = "_STRONG_SAME_AS_PREV_";
inline constexpr char MarkIgnore[] = "_IGNORE_";
inline constexpr char MarkNoLink[] = "_NOLINK_";
inline constexpr char MarkXrefMulti[] = "_XREFMULTI_";
inline constexpr char MarkActivateOnClick[] = "_ACTIVATEONCLICK_";
// An end anchor that means "up to the next anchor of the text".
inline constexpr char AnchorNext[] = "_NEXT_";

// The target of a field that only groups text: no link, and not verse text.
inline constexpr char NoLinkTarget[] = "_NOLINK_|_IGNORE_";

// "_STRONG_" for n = 1, "_STRONG2_" ... "_STRONG6_" for the further numbers of an
// explicit link; n outside 1..6 raises ERangeError.
QByteArray StrongMarker(int n);

// "zv://" [kind "."] name ["?" query] ["#" anchor]; empty parts are left out.
QByteArray MakeLink(const QByteArray& kind, const QByteArray& name, const QByteArray& query = {},
                    const QByteArray& anchor = {});

// A Bible link to the ranges in storage form joined by ",":
// "zv://bible.*?id=43.3.16,43.3.18". volume is a module file name or id in UTF-8 ("*" for
// any volume); extraQuery, when given, follows after "&" (e.g. "popup=2&rpsid=7").
QByteArray MakeBibleLink(const TBCVRs& ranges, const QByteArray& volume = NameAnyVolume,
                         const QByteArray& extraQuery = {});
QByteArray MakeBibleLink(const TBCVR& range, const QByteArray& volume = NameAnyVolume,
                         const QByteArray& extraQuery = {});

// The query "t=" + subject in UTF-8 with the link's separators escaped
// (GlobalUtils::EscapeLinkValue), so the subject survives the key list, the anchor and
// the target's parts.
QByteArray TopicQuery(const QString& subject);

// An anchor name as written after "#" (UTF-8): escaped like a subject, and "-" and ":"
// too, since either splits an anchor into a start and an end ("#bkm-2026-01" would read
// as "bkm" up to "2026-01").
QByteArray EscapeAnchor(const QString& name);
// One anchor read back: the escapes of EscapeAnchor decoded; any other "%" stays.
QString UnescapeAnchor(const QByteArray& anchor);

// How a txt value is written: percent-encoded by the link itself, or as it stands when
// the caller percent-encodes the whole target it goes into (encoding twice would leave
// "%25" where the reader expects the byte).
enum class TTxtValue { Encode, AsIs };
// An inline text link: "zv://*.*?txt=" + the text, percent-encoded (blank as "+") unless
// asked to stand as it is.
QByteArray MakeTxtLink(const QByteArray& rtfUtf8, TTxtValue form = TTxtValue::Encode);
// Percent-encoding of txt values: A-Z a-z 0-9 "-" "." "_" stay, a blank becomes "+",
// every other byte "%HH".
QByteArray EncodeTxtValue(const QByteArray& text);
// The reverse: "%HH" gives the byte, "+" a blank; a "%" without two hex digits stays.
QByteArray DecodeTxtValue(const QByteArray& value);

// "_XREF_" + First + ":" + Last, the packed values as signed decimal numbers.
QByteArray MakeXrefMarker(const TBCVR& range);
// Reads the value of the first "_XREF_" marker of a target; false (range cleared) when
// there is none or it is not two integers.
bool ReadXrefMarker(const QByteArray& target, TBCVR& range);

// Cross-reference to one range: "zv://bible.*?id=R|_XREF_f:l|_IGNORE_".
QByteArray MakeXrefTarget(const TBCVR& range);
// Several merged cross-references: "zv://bible.*?id=R1,R2|_XREFMULTI_|_IGNORE_", with
// "|_ACTIVATEONCLICK_" when there is more than one range.
QByteArray MakeXrefMultiTarget(const TBCVRs& ranges);

enum class TStrongFlag { None, InOrig, SameAsPrev };
// A Strong's number: "zv://" + dictionary + "?t=" + number + "&" [+ "popup=2"] +
// "|_STRONG_" + number + "|_IGNORE_" [+ "|_STRONG_IN_ORIG_" or "|_STRONG_SAME_AS_PREV_"].
// dictionary is written as given ("[strong]" or a module id the caller has escaped).
QByteArray MakeStrongTarget(const QByteArray& dictionary, const QByteArray& number, bool popupOnCtrl,
                            TStrongFlag flag = TStrongFlag::None);
// The same target appended to out: the converter writes one for most words of a verse
// and builds its field in place.
void AppendStrongTarget(QByteArray& out, QByteArrayView dictionary, QByteArrayView number, bool popupOnCtrl,
                        TStrongFlag flag = TStrongFlag::None);
// A morphology code: "zv://" + dictionary + "?t=" + code + "&" [+ "&popup=2"] +
// "|_IGNORE_" + lemmaPart + "|_MORPH_" + code + "|". lemmaPart is empty or a further
// "|zv://*.*?txt=..." link.
QByteArray MakeMorphTarget(const QByteArray& dictionary, const QByteArray& code, bool popupOnCtrl,
                           const QByteArray& lemmaPart = {});
// A topic of a module by id, not verse text: "zv://" + module + "?tid=" + id + "|_IGNORE_"
// (footnotes kept in an in-memory dictionary).
QByteArray MakeTopicIdTarget(const QByteArray& moduleId, int topicId);
// A commentary entry: "zv://cmt." + module + "?tid=" + id + "&popup=" + popupMode.
QByteArray MakeCommentaryLink(const QByteArray& moduleId, int topicId, int popupMode);

// Whether a piece of the target is exactly the marker (for markers without a value).
bool HasMarker(const QByteArray& target, const char* marker);
// Whether the text holds an internal link anywhere.
bool IsInternalLink(const QByteArray& text);
bool IsInternalLink(const QString& text);

} // namespace ZvLinks
