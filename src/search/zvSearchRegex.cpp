/*
 * Runs a regular expression over a verse and records each match as a byte range. Pattern and text
 * have to share an encoding and be prepared for the same case setting: Compile does this for the
 * pattern, SearchedText or the cache-based MatchVerse for the text. A compiled pattern therefore
 * fits only volumes of the encoding it was made for.
 */
#include "zvSearchRegex.h"
#include "TSearchTextCache.h"
#include "TSearchVerseTexts.h"
#include "zvEncoding.h"
#include "zvFoldings.h"

namespace SearchRegex {

std::shared_ptr<TPcre> Compile(const QString& query, bool isUtf8, bool ignoreCase, uint16_t codePage)
{
    if (isUtf8) {
        // Ungreedy makes plain quantifiers lazy: a.*b finds two matches in "abab", not one long
        // one.
        unsigned options = PcreOpt::Utf8 | PcreOpt::Ungreedy;
        // The query is not folded here although the text is, so Caseless has to bridge the
        // difference.
        if (ignoreCase)
            options |= PcreOpt::Caseless;
        return TPcre::Compile(query.toUtf8(), options);
    }
    QByteArray pattern = GlobalUtils::WideToAnsi(query, codePage);
    if (ignoreCase)
        Foldings::FoldAnsiInPlace(pattern, codePage);
    return TPcre::Compile(pattern, PcreOpt::Ungreedy);
}

QByteArray SearchedText(const QByteArray& plain, bool isUtf8, bool ignoreCase, uint16_t codePage)
{
    if (!ignoreCase)
        return plain;
    if (isUtf8)
        return Foldings::Fold(Utf8ToWide(plain)).toUtf8();
    QByteArray folded = plain;
    Foldings::FoldAnsiByTable(folded, Foldings::GetAnsiFoldTable(codePage));
    return folded;
}

bool MatchVerse(const TPcre& re, const QByteArray& text, TVsRef& ref)
{
    bool found = false;
    for (const TPcreMatch& m : re.MatchAll(text)) {
        found = true;
        // The three lists grow together, so one index describes one hit; hits already in ref stay.
        ref.HitStarts.push_back(m.Start());
        ref.HitEnds.push_back(m.End());
        ref.HitQueryWords.push_back(0);
    }
    return found;
}

bool MatchVerse(const TPcre& re, TSearchVerseTexts& texts, int verse, bool ignoreCase, TVsRef& ref)
{
    const TSearchTextCache& cache = texts.SearchTexts(verse);
    QByteArray subject;
    if (cache.IsCodePage()) {
        subject = cache.Plain(verse);
        if (ignoreCase)
            Foldings::FoldAnsiByTable(subject, Foldings::GetAnsiFoldTable(cache.CodePage()));
    } else {
        subject = (ignoreCase ? cache.Folded(verse) : cache.PlainWide(verse)).toUtf8();
    }
    // ref may already hold hits, so only those added from here on are shifted: with 3 leading
    // blanks, a match at 0 to 4 becomes 3 to 7.
    const size_t first = ref.HitStarts.size();
    if (!MatchVerse(re, subject, ref))
        return false;
    // The kept texts lack the blanks at the start of the verse; the ranges count them.
    if (const int lead = cache.LeadingBlanks(verse)) {
        for (size_t i = first; i < ref.HitStarts.size(); ++i) {
            ref.HitStarts[i] += lead;
            ref.HitEnds[i] += lead;
        }
    }
    return true;
}

bool LooksBoolean(const QString& query)
{
    // The digit is required but not consumed: "G2316" counts as Boolean, "God" does not.
    static const std::shared_ptr<TPcre> probe = TPcre::Compile("([GHgh](?=\\d))|(m/)", PcreOpt::Caseless);
    return probe->Match(query.trimmed().toUtf8());
}

}  // namespace SearchRegex
