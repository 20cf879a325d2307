// The note steps of the converter: footnote tags and cross-reference tags that the tag
// walker kept become superscript markers, links and collected lists, placed as the view's
// options ask.
#include <algorithm>
#include <optional>
#include "TParsingHelper.h"
#include "zvErrors.h"
#include "zvFilters.h"
#include "zvFiltersInternal.h"
#include "zvLinks.h"
#include "zvStrings.h"

using namespace MarkupRtf;

namespace {

// Replaces every match of re by what make returns for it.
template <typename F>
QByteArray ReplaceEach(const QByteArray& text, const TPcre& re, F make)
{
    // The matches come from the untouched input, so text that make returns is not searched again.
    // make runs once per match from left to right, which lets callers advance counters and collect
    // lists in reading order.
    QByteArray out;
    int from = 0;
    for (const TPcreMatch& m : re.MatchAll(text)) {
        out.append(text.constData() + from, m.Start() - from);
        out += make(m);
        from = m.End();
    }
    out.append(text.constData() + from, text.size() - from);
    return out;
}

// The verse range of one cross-reference tag; the first verse carries in its low byte the
// number of verses to the last (at most 255). A number the versification cannot hold
// makes the tag unreadable (nothing), so one bad tag does not end the whole conversion.
std::optional<TBCVR> XrefRange(const TPcreMatch& m)
{
    // StrToBcv and the index conversions can raise EZvError for numbers the versification lacks;
    // the catch below turns that into nothing.
    try {
        TBCV first = StrToBcv(m.Group(2), m.Group(3), m.Group(4));
        TBCV last = 0;
        if (m.HasGroup(5) && !m.Group(5).isEmpty()) {
            const char sign = m.Group(6).at(0);
            if (sign == '-' || sign == '.') {
                last = StrToBcv(m.Group(2), m.Group(3), m.Group(7));
            } else {
                // With any other sign, group 7 counts the verses after the first. Adding it to the
                // verse index rather than to the verse number lets the range run past the end of a
                // chapter.
                bool ok = false;
                const int count = m.Group(7).toInt(&ok);
                if (!ok)
                    return std::nullopt;
                last = VerseIndexToBcv(BcvToVerseIndex(first) + count);
            }
        }
        if (last != 0 && BcvToVerseIndex(last) > 0) {
            // Example: a last verse five indexes after the first puts 5 in the low byte. A last
            // verse before the first gives a negative span, stored as 0, and a span of 300 is
            // stored as 255 while Last keeps the real end.
            const int span = BcvToVerseIndex(last) - BcvToVerseIndex(first);
            first = (first & ~TBCV(0xFF)) | TBCV(std::clamp(span, 0, 255));
        }
        return TBCVR{first, last};
    } catch (const EZvError&) {
        return std::nullopt;
    }
}

QByteArray DisplayText(const TBCVR& r)
{
    return RtfText(GlobalUtils::BcvrToDisplayText(r, 3).toUtf8());
}

// An empty result makes the callers number the note themselves.
QByteArray TagLabel(const QByteArray& attributes)
{
    return RtfTextFromEscaped(GlobalUtils::GetAttrValue(attributes, "q"));
}

QByteArray NativeNumber(int value) { return RtfText(GlobalUtils::IntToDigits(value).toUtf8()); }

// Labels a..z, aa..zz, aaa...: the counter written in bijective base 26.
QByteArray LetterLabel(int counter)
{
    QByteArray label;
    // Counter 0 gives n = 1 and "a"; 25 gives 26 and "z"; 26 gives 27, which writes "a", leaves n
    // = 1 and writes another "a", so "aa". The sum is 64-bit because the largest int plus one
    // would overflow.
    for (qint64 n = qint64(std::max(counter, 0)) + 1; n > 0; n = (n - 1) / 26)
        label.prepend(char('a' + (n - 1) % 26));
    return label;
}

} // namespace

// Marks the conversion of a note's own text for as long as it runs.
class TNoteScope {
public:
    explicit TNoteScope(TParsingHelper& s) : m_s(s) { ++m_s.m_noteDepth; }
    // Being a destructor, this also restores the depth when converting the note raises.
    ~TNoteScope() { --m_s.m_noteDepth; }
    TNoteScope(const TNoteScope&) = delete;
    TNoteScope& operator=(const TNoteScope&) = delete;

private:
    TParsingHelper& m_s;
};

// Swaps each footnote tag for its marker while the collected notes travel through TextStack:
// pushed before the loop, popped and pushed back by each match, and popped into FootnoteText at
// the end. Pushes and pops must stay paired on every path.
QByteArray TParsingHelper::ApplyFootnotes(const QByteArray& text)
{
    const int pos = Options.FootnotesPos;
    const bool verseLevel = m_noteDepth == 0;
    // These placements add FootnoteText to the result below, so notes left from an earlier call
    // would show again. Placement 4 is not added here and keeps collecting from call to call.
    if (verseLevel && (pos == 2 || pos == 3 || pos == 5))
        FootnoteText.clear();
    TextStack.Push(FootnoteText);
    QByteArray result = ReplaceEach(text, *ExprFootnote, [&](const TPcreMatch& m) {
        QByteArray collected = TextStack.Pop();
        QByteArray label = TagLabel(m.Group(1));
        // A note with its own label takes no number: no label, "x", no label gives 1, x, 2.
        if (label.isEmpty())
            label = NativeNumber(++FootnoteCounter);
        const QByteArray note = m.Group(2);
        QByteArray replacement;
        TNoteScope inNote(*this);
        if (pos == 0) {
            if (!FootnoteDictionary)
                FootnoteDictionary = MakeMemoryFootnotes();
            // Tags inside the note are converted after wrapping.
            const QByteArray document = Filters::ProcessTags(WrapRtf("{\\f4 " + note + "}", 10), this, ConvertTag);
            const int id = FootnoteDictionary->AddTopic(QString(), document);
            replacement = LinkField(ZvLinks::MakeTopicIdTarget(TargetText(FootnoteDictionary->ModuleId().toUtf8()), id),
                                    " \\super\\cf5\\fs18\\i\\f4 " + label + " \\b0");
        } else if (pos >= 1 && pos <= 5) {
            QByteArray coloured = note;
            // A return to colour 0 inside the note would drop the note colour for the rest of it.
            // This is done before ProcessTags, so colours written by the tag conversion stay as
            // they are.
            coloured.replace("\\cf0", "\\cf5");
            const QByteArray converted = Filters::ProcessTags(coloured, this, ConvertTag);
            if (pos == 1) {
                replacement = LinkField(NoLinkTarget, "\\fs18\\f4 {\\super\\cf5\\f4 " + converted + "}");
            } else {
                replacement = LinkField(NoLinkTarget, " \\super\\cf5\\i\\fs18\\f4 " + label + " \\b0");
                // Placements 2 and 3 run the notes on in one line; 4 and 5 end each with a
                // paragraph.
                if (pos <= 3)
                    collected += " {\\super\\cf5\\f4\\b " + label + "\\b0}{\\fs18\\cf5\\f4 " + converted + "}";
                else
                    collected += "{\\cf5\\f4\\b\\super " + label + "\\b0}{\\fs18\\cf5\\f4 " + converted + "}\\par";
            }
        }
        TextStack.Push(collected);
        return replacement;
    });
    FootnoteText = TextStack.Pop();
    // Only the outermost call places the collected list; a call made while a note is being
    // converted returns just its text.
    if (!verseLevel)
        return result;
    if (pos == 2)
        result += FootnoteText;
    else if (pos == 3)
        result += "\\par " + FootnoteText;
    else if (pos == 5)
        result = "{\\trowd\\cellx\\cellx{{\\intbl " + result + "\\cell}{\\intbl " + FootnoteText + "\\cell}}\\intbl\\row}";
    return result;
}

// Clears XrefText on each call, but XrefCounter and XrefVerses carry on from the previous one.
// Merging applies at placement 0 only; the others convert tag by tag.
QByteArray TParsingHelper::ApplyXrefs(const QByteArray& text)
{
    XrefText.clear();
    const int pos = Options.XrefsPos;
    if (!Options.XrefsMerge || pos != 0) {
        QByteArray result = ReplaceEach(text, *ExprXref, [&](const TPcreMatch& m) -> QByteArray {
            if (pos > 2)
                return {};
            const std::optional<TBCVR> r = XrefRange(m);
            // A dropped tag leaves before the counter moves, so the numbering shows no gap.
            if (!r || !IsValidBcvr(*r))
                return {};
            const QByteArray target = ZvLinks::MakeXrefTarget(*r);
            if (pos == 2) {
                ++XrefCounter;
                XrefVerses.push_back(r->First);
                QByteArray label = TagLabel(m.Named("tags"));
                if (label.isEmpty())
                    label = NativeNumber(XrefCounter);
                XrefText = " " + XrefText + " {\\super\\cf6\\i\\fs18 " + label + "}"
                           + LinkField(target, " \\cf6\\f1\\fs16 " + DisplayText(*r) + "; ");
                return "{\\super\\cf6\\f4\\i " + label + " }";
            }
            XrefVerses.push_back(r->First);
            QByteArray label;
            if (pos == 1) {
                label = " " + DisplayText(*r) + ";";
            } else {
                label = TagLabel(m.Named("tags"));
                if (label.isEmpty())
                    label = NextXrefLabel();
                label = "{\\i " + label + "}";
            }
            return LinkField(target, "{\\super\\cf6\\f4\\fs18 " + label + "}");
        });
        // XrefText is filled at placement 2 only, so elsewhere this adds nothing.
        return result + XrefText;
    }
    return ReplaceEach(text, *ExprXrefRun, [&](const TPcreMatch& run) -> QByteArray {
        // Whatever remains of the run without its tags is put back after the link.
        QByteArray rest = run.Group(0);
        Filters::RemoveTags(rest);
        TBCVRs ranges;
        QByteArray label;
        for (const TPcreMatch& m : ExprXref->MatchAll(run.Group(0))) {
            const std::optional<TBCVR> r = XrefRange(m);
            if (!r)
                continue;
            ranges.push_back(*r);
            XrefVerses.push_back(r->First);
            // The first label found in the run names the whole link.
            if (label.isEmpty())
                label = TagLabel(m.Named("tags"));
        }
        if (ranges.empty())
            return rest;
        // One label is drawn per run, however many references it holds.
        if (label.isEmpty())
            label = " " + NextXrefLabel();
        return LinkField(ZvLinks::MakeXrefMultiTarget(ranges), "\\super\\cf6\\fs18\\i\\f4 " + label + " \\b0") + rest;
    });
}

QByteArray TParsingHelper::NextXrefLabel()
{
    switch (Options.XrefNumbering) {
    case 1:
    case 2:
        // Letters count from 0 and numbers from 1, hence the increment after use here and before
        // use below; "*" leaves the counter alone.
        return LetterLabel(XrefCounter++);
    case 3:
    case 4:
        return NativeNumber(++XrefCounter);
    default:
        return "*";
    }
}
