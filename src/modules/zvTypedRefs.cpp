// Typed references: the suggestions a reference box offers while the user types, and
// the verse range a chosen suggestion stands for. Nothing here raises: whatever cannot
// be read simply offers nothing.
#include "zvTypedRefs.h"

#include <algorithm>
#include "TVolume.h"
#include "zvBookPatterns.h"
#include "zvClasses.h"
#include "zvFoldings.h"
#include "zvPcre.h"
#include "zvRefParser.h"
#include "zvStrings.h"

namespace {

struct TCandidate {
    int VerseIndex;
    int Score;
};

struct TTypedParts {
    QString Book;         // blanks removed
    QString ChapterText;  // digits as typed (may be empty)
    QString VerseText;
};

TTypedParts SplitTyped(const QString& typed)
{
    const QString text = typed.trimmed();
    qsizetype split = text.size();
    for (qsizetype i = 1; i < text.size(); ++i)
        if (GlobalUtils::IsDigitChar(text[i]) && !GlobalUtils::IsDigitChar(text[i - 1])) {
            split = i;
            break;
        }
    TTypedParts parts;
    parts.Book = text.left(split);
    parts.Book.remove(u' ');
    const QString rest = text.mid(split);
    qsizetype i = 0;
    while (i < rest.size() && GlobalUtils::IsDigitChar(rest[i]))
        parts.ChapterText += rest[i++];
    ++i;  // the separator, whatever it is
    while (i < rest.size() && GlobalUtils::IsDigitChar(rest[i]))
        parts.VerseText += rest[i++];
    return parts;
}

// Candidates of one prefix of the book part; matched tells whether any pattern scored.
std::vector<TCandidate> CandidatesOf(const QString& prefix, int chapter, int verse, TVolume* volume,
                                     const std::vector<int>& taken, bool& matched)
{
    std::vector<TCandidate> found;
    const QChar first = prefix[0].toLower();
    int i = 0;
    BookSearchPatterns.Find(QString(prefix[0]), i);
    for (; i < BookSearchPatterns.Count(); ++i) {
        const QString& pattern = BookSearchPatterns.Strings(i);
        if (pattern.isEmpty() || pattern[0].toLower() != first)
            break;
        const int score = ScoreAbbreviation(prefix, pattern);
        if (score < 1)
            continue;
        matched = true;
        const int vi = GlobalUtils::EncodeVerseIndex(int(BookSearchPatterns.Data(i)), chapter, verse);
        if (vi < 1 || std::find(taken.begin(), taken.end(), vi) != taken.end())
            continue;
        if (volume && volume->GetTestamentScope() != tsWholeBible && !volume->HasVerse(vi))
            continue;
        found.push_back({vi, score});
    }
    return found;
}

// Keeps the best score of each verse and orders by score, best first.
void AppendBest(std::vector<TCandidate> found, std::vector<int>& result)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const TCandidate& a, const TCandidate& b) { return a.VerseIndex < b.VerseIndex; });
    for (size_t k = 1; k < found.size();) {
        if (found[k].VerseIndex != found[k - 1].VerseIndex) {
            ++k;
            continue;
        }
        found.erase(found.begin() + long(found[k].Score > found[k - 1].Score ? k - 1 : k));
    }
    std::stable_sort(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) { return a.Score > b.Score; });
    for (const TCandidate& c : found)
        result.push_back(c.VerseIndex);
}

bool HasLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return IsLetterChar(c); });
}

// 1-based position of the dash or comma when it stands before the last non-blank
// character; 0 otherwise.
int RangeMarkPos(const QString& text)
{
    const int pos = GlobalUtils::FindDashOrComma(text);
    if (pos == 0)
        return 0;
    qsizetype last = text.size();
    while (last > 0 && text[last - 1].isSpace())
        --last;
    return pos < last ? pos : 0;
}

QString BookName(int book, int style)
{
    return BookInfos[CheckRange(book, 1, MaxBook)].Names[size_t(style)].Name;
}

void Offer(TTntStringListWin9x& items, std::vector<TBCVR>& ranges, const QString& text, int book, const TBCVR& r)
{
    items.AddData(text, book);
    ranges.push_back(r);
}

// Suggestions for "<reference> - <end>" typed texts.
void OfferRanges(const QString& endPart, const std::vector<int>& candidates, bool chapterLevel,
                 TTntStringListWin9x& items, std::vector<TBCVR>& ranges)
{
    if (HasLetter(endPart))
        return;
    bool whole = false;
    const int n = endPart.trimmed().toInt(&whole);
    int endChapter = -1, endVerse = -1;
    if (!whole || n < 0 || n >= 255) {
        if (chapterLevel)
            return;
        static const TPcrePtr twoNumbers = TPcre::Compile("(\\d+).*?(\\d+)");
        TPcreMatch m;
        if (!twoNumbers->Match(endPart.toUtf8(), 0, &m))
            return;
        endChapter = m.Group(1).toInt();
        endVerse = m.Group(2).toInt();
        if (endChapter < 0 || endChapter >= 255 || endVerse < 0 || endVerse >= 255)
            return;
    }
    for (int vi : candidates) {
        const TBCV first = VerseIndexToBcv(vi);
        TBCVR r{first, 0};
        if (whole && n >= 0 && n < 255) {
            r.Last = MakeBcv(BcvBook(first), BcvChapter(first), n);
            if (!IsValidBcvr(r))
                r.Last = MakeBcv(BcvBook(first), BcvChapter(first), ChapterVerseCount(BcvBook(first), BcvChapter(first)));
        } else {
            r.Last = MakeBcv(BcvBook(first), endChapter, endVerse);
        }
        if (IsValidBcvr(r))
            Offer(items, ranges, GlobalUtils::BcvrToDisplayText(r, 1), BcvBook(first), r);
    }
}

void OfferSingles(const std::vector<int>& candidates, int chapter, int verse, bool chapterLevel,
                  TTntStringListWin9x& items, std::vector<TBCVR>& ranges)
{
    for (int vi : candidates) {
        const TBCV bcv = VerseIndexToBcv(vi);
        const int book = BcvBook(bcv);
        if (!chapterLevel || (chapter != 0 && verse != 0)) {
            Offer(items, ranges, GlobalUtils::VerseRangeToDisplayText(vi, chapterLevel ? 1 : 3, 0), book,
                  BcvToBcvr(bcv));
            continue;
        }
        QString text = BookName(book, 1);
        if (chapter != 0)
            text += u' ' + QString::number(chapter);
        if (items.Count() > 0 && items.Strings(items.Count() - 1) == text)
            continue;
        Offer(items, ranges, text, book, BcvToBcvr(MakeBcv(book, chapter, 0)));
    }
}

void ParseInto(const QString& text, TVolume* volume, TTntStringListWin9x& items, int& chapter, int& verse,
               bool chapterLevel, TBCVR& range)
{
    ClearBcvr(range);
    items.Clear();
    chapter = verse = 0;
    std::vector<TBCVR> ranges;
    try {
        std::vector<int> candidates;
        TVolume::MatchReferenceText(text, volume, candidates, chapter, verse);
        const int mark = candidates.empty() ? 0 : RangeMarkPos(text);
        if (mark > 0)
            OfferRanges(text.mid(mark), candidates, chapterLevel, items, ranges);
        else
            OfferSingles(candidates, chapter, verse, chapterLevel, items, ranges);
    } catch (const std::exception&) {
        // what was offered so far stands
    }
    if (!ranges.empty())
        range = ranges.front();
}

} // namespace

int ScoreAbbreviation(const QString& typed, const QString& pattern)
{
    if (typed.isEmpty() || pattern.isEmpty() || typed[0] != pattern[0])
        return 0;
    if (typed.size() == 1)
        return 1;
    qsizetype j = 1;  // 0-based search start: position 2
    int score = 0;
    for (qsizetype i = 1; i < typed.size(); ++i) {
        const qsizetype k = pattern.indexOf(typed[i], j);
        if (k < 0)
            return 0;
        score += 100000 - 1000 * int(k + 1);
        j = k + 1;
    }
    return score;
}

namespace {

// The candidates of TVolume::MatchReferenceText; shortened tells that no pattern took the
// typed book part whole, only a shorter beginning of it.
void MatchCandidates(const QString& text, TVolume* volume, std::vector<int>& candidates, int& chapter, int& verse,
                     bool& shortened)
{
    candidates.clear();
    chapter = verse = 0;
    shortened = false;
    try {
        const TTypedParts parts = SplitTyped(text);
        chapter = parts.ChapterText.isEmpty() ? 0 : GlobalUtils::DigitsToInt(parts.ChapterText);
        verse = parts.VerseText.isEmpty() ? 0 : GlobalUtils::DigitsToInt(parts.VerseText);
        // A number not typed searches as 1: "Ps" suggests the first verse of Psalms.
        const int searchChapter = parts.ChapterText.isEmpty() ? 1 : chapter;
        const int searchVerse = parts.VerseText.isEmpty() ? 1 : verse;
        QString book = parts.Book;
        bool folded = false;
        for (qsizetype n = book.size(); n > 0; --n) {
            bool matched = false;
            std::vector<TCandidate> found =
                CandidatesOf(book.left(n), searchChapter, searchVerse, volume, candidates, matched);
            if (found.empty() && n == book.size() && !folded) {
                folded = true;
                book = Foldings::Fold(book);
                n = book.size() + 1;  // start again from the full length
                continue;
            }
            AppendBest(std::move(found), candidates);
            if (matched) {
                shortened = n < book.size();
                break;
            }
        }
    } catch (const std::exception&) {
        // an unreadable number or book: what was found so far stands
    }
}

// The verse the language's book-name patterns read in a typed reference, -1 when they
// read none: with numbers, what the free-text reader makes of it (so that "Jude 24" is
// verse 24 of Jude's one chapter and "Jn 1:1" is John); a name alone is its book's first
// verse.
int LanguageReading(const QString& text, TVolume* volume)
{
    const TTypedParts parts = SplitTyped(text);
    int vi = -1;
    if (parts.ChapterText.isEmpty()) {
        QString name = parts.Book;
        while (name.endsWith(u'.'))
            name.chop(1);
        const int book = name.isEmpty() ? -1 : Utils::FindBookByName(name);
        if (book >= 1)
            vi = GlobalUtils::EncodeVerseIndex(book, 1, 1);
    } else {
        TBCVRs ranges;
        std::vector<int> starts, ends;
        Utils::FindReferences(text.trimmed(), ranges, starts, ends, 0, 0);
        if (!ranges.empty()) {
            const TBCV first = ranges.front().First;
            vi = GlobalUtils::EncodeVerseIndex(BcvBook(first), BcvChapter(first), std::max(BcvVerse(first), 1));
        }
    }
    if (vi > 0 && volume && volume->GetTestamentScope() != tsWholeBible && !volume->HasVerse(vi))
        return -1;
    return vi;
}

} // namespace

void TVolume::MatchReferenceText(const QString& text, TVolume* volume, std::vector<int>& candidates, int& chapter,
                                 int& verse)
{
    bool shortened = false;
    MatchCandidates(text, volume, candidates, chapter, verse, shortened);
}

void TVolume::ListReferenceSuggestions(const QString& text, TVolume* volume, TTntStringListWin9x& items)
{
    items.Clear();
    std::vector<int> candidates;
    int chapter = 0, verse = 0;
    bool shortened = false;
    MatchCandidates(text, volume, candidates, chapter, verse, shortened);
    try {
        // Where the scoring above and the language's patterns disagree, the patterns hold:
        // their reading comes first. A name that no pattern takes whole and the language
        // does not read is no book at all, so nothing of another book is offered for it
        // ("Juan 3:16" is not Judges 3:16).
        const int reading = LanguageReading(text, volume);
        if (shortened && reading < 1)
            candidates.clear();
        if (reading > 0) {
            std::erase(candidates, reading);
            candidates.insert(candidates.begin(), reading);
        }
        for (int vi : candidates)
            items.AddData(GlobalUtils::VerseRangeToDisplayText(vi, 3, 0), vi);
    } catch (const std::exception&) {
    }
}

void TVolume::ParseReference(const QString& text, TVolume* volume, TTntStringListWin9x& items, int& chapter,
                             int& verse, bool chapterLevel, TBCVR& range)
{
    ParseInto(text, volume, items, chapter, verse, chapterLevel, range);
}

void TVolume::SuggestionToRange(const TTntStringListWin9x& items, int itemIndex, TVolume* volume, bool chapterLevel,
                                TBCVR& range)
{
    ClearBcvr(range);
    if (itemIndex < 0 || itemIndex >= items.Count())
        return;
    try {
        TTntStringListWin9x parsed;
        int chapter = 0, verse = 0;
        ParseInto(items.Strings(itemIndex), volume, parsed, chapter, verse, chapterLevel, range);
        const int book = int(items.Data(itemIndex));
        auto reshape = [&](TBCV& v) {
            v = MakeBcv(book, chapter == 0 ? 0 : BcvChapter(v), verse == 0 ? 0 : BcvVerse(v));
        };
        reshape(range.First);
        reshape(range.Last);
    } catch (const std::exception&) {
        ClearBcvr(range);
    }
}

void TVolume::ParseReferenceRange(const QString& text, TBCVR& range)
{
    ClearBcvr(range);
    try {
        const int mark = GlobalUtils::FindDashOrComma(text);
        const QString startPart = mark > 0 ? text.left(mark - 1) : text;
        const QString endPart = mark > 0 ? text.mid(mark) : QString();
        TTntStringListWin9x items;
        int chapter = 0, verse = 0;
        ParseInto(startPart, nullptr, items, chapter, verse, true, range);
        if (mark == 0 || range.First == 0)
            return;
        if (BcvVerse(range.First) == 0 || HasLetter(endPart)) {
            const QString end =
                HasLetter(endPart) ? endPart : BookInfos[BcvBook(range.First)].Name + u' ' + endPart.trimmed();
            TBCVR endRange;
            ParseInto(end, nullptr, items, chapter, verse, true, endRange);
            if (endRange.First != 0)
                range.Last = endRange.Last;
            return;
        }
        ParseInto(text, nullptr, items, chapter, verse, false, range);
    } catch (const std::exception&) {
    }
}

void ListVerseBoxSuggestions(const QString& text, TVolume* volume, int currentVerse, TTntStringListWin9x& items)
{
    TVolume::ListReferenceSuggestions(text, volume, items);
    if (HasLetter(text) || currentVerse < 1 || currentVerse > MaxVerseIndex)
        return;
    try {
        // Numbers alone ("3:16") are first read in the book being shown.
        const int book = GlobalUtils::VerseIndexToBook(currentVerse);
        TTntStringListWin9x inBook;
        TVolume::ListReferenceSuggestions(BookName(book, 1) + u' ' + text.trimmed(), volume, inBook);
        for (int i = 0; i < inBook.Count(); ++i) {
            const int vi = int(inBook.Data(i));
            if (GlobalUtils::VerseIndexToBook(vi) != book)
                continue;
            for (int k = items.Count() - 1; k >= 0; --k)
                if (items.Data(k) == vi)
                    items.Delete(k);
            items.Insert(0, inBook.Strings(i), nullptr, vi);
            break;
        }
    } catch (const std::exception&) {
        // the suggestions for the text itself stand
    }
}
