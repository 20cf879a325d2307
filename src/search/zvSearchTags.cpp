/*
 * Scans tagged verse text by hand, looking only at "<", ">" and the letters after them.
 * PairWordsWithTags strips titles and notes first, then gathers plain text until a Strong's tag
 * claims it. MorphTagOfStrongTag works on the full text instead: it counts Strong's tags up to the
 * wanted one, then FindAdjacentMorphTag searches the tags touching it, those before it first. No
 * state is kept between calls.
 */
#include "zvSearchTags.h"
#include <QByteArrayList>
#include "zvEncoding.h"
#include "SearchWordMatch.h"
#include "zvMarkupFilters.h"

namespace {

bool IsMorphTag(const QString& tag) { return tag.startsWith(u"<WT"); }

// The text with titles, footnotes and NB blocks turned into one tag each (which the
// pairing then drops like any tag that is not a Strong's number).
QString WithoutTitlesAndNotes(const QString& tagged)
{
    QByteArray utf8 = WideToUtf8(tagged);
    QByteArrayList hidden;
    Filters::HideTitlesAndNotes(utf8, hidden);
    // With nothing hidden the input is returned as it came, without converting back.
    return hidden.isEmpty() ? tagged : Utf8ToWide(utf8);
}

// The tags of the run of tags and blanks that ends right before start, in text order.
std::vector<QString> TagsBefore(const QString& text, qsizetype start)
{
    std::vector<QString> tags;
    for (qsizetype i = start - 1; i >= 0;) {
        if (text[i] == u' ') {
            --i;
            continue;
        }
        // An ordinary character, or a ">" with no "<" before it, ends the run.
        const qsizetype open = text[i] == u'>' ? text.lastIndexOf(u'<', i) : -1;
        if (open < 0)
            break;
        tags.insert(tags.begin(), text.mid(open, i - open + 1));
        i = open - 1;
    }
    return tags;
}

std::vector<QString> TagsAfter(const QString& text, qsizetype end)
{
    std::vector<QString> tags;
    for (qsizetype i = end; i < text.size();) {
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        // An unclosed "<" ends the run, as ordinary text does.
        const qsizetype close = text[i] == u'<' ? text.indexOf(u'>', i) : -1;
        if (close < 0)
            break;
        tags.push_back(text.mid(i, close - i + 1));
        i = close + 1;
    }
    return tags;
}

QString FirstMorphTag(const std::vector<QString>& tags)
{
    for (const QString& tag : tags)
        if (IsMorphTag(tag))
            return tag;
    return {};
}

} // namespace

bool IsStrongTag(const QString& text, qsizetype at)
{
    return at + 2 < text.size() && text[at] == u'<' && text[at + 1] == u'W'
           && (text[at + 2] == u'G' || text[at + 2] == u'H');
}

bool HasStrongTag(const QString& text, const QString& tag)
{
    // The closing ">" in tag keeps "<WG26>" from matching inside "<WG264>".
    return IndexOfUnits(text, tag) >= 0;
}

// "God<WH430><WH853> made<WH6213>" gives God/430, God/853, made/6213. Words after the last
// Strong's tag join no pair.
std::vector<TWordTagPair> PairWordsWithTags(const QString& tagged)
{
    const QString text = WithoutTitlesAndNotes(tagged);
    std::vector<TWordTagPair> pairs;
    QString words;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'>') {
            // Text cut off by a stray ">" belongs to no tag.
            words.clear();
            ++i;
            continue;
        }
        // A "<" that is never closed counts as text.
        const qsizetype close = c == u'<' ? text.indexOf(u'>', i) : -1;
        if (close < 0) {
            words += c;
            ++i;
            continue;
        }
        if (IsStrongTag(text, i)) {
            QString trimmed = words.trimmed();
            // A Strong's tag at the very start has no pair to borrow from and keeps empty words.
            if (trimmed.isEmpty() && !pairs.empty())
                trimmed = pairs.back().Words;
            pairs.push_back({trimmed, text.mid(i, close - i + 1)});
            words.clear();
        }
        // Other tags are skipped without clearing words, so a phrase may run across them.
        i = close + 1;
    }
    return pairs;
}

QString FindAdjacentMorphTag(const QString& tagged, qsizetype start, qsizetype end)
{
    QString tag = FirstMorphTag(TagsBefore(tagged, start));
    if (tag.isEmpty())
        tag = FirstMorphTag(TagsAfter(tagged, end));
    return tag;
}

QString MorphTagOfStrongTag(const QString& tagged, int n)
{
    int seen = 0;
    for (qsizetype at = tagged.indexOf(u"<W"); at >= 0; at = tagged.indexOf(u"<W", at + 1)) {
        if (!IsStrongTag(tagged, at))
            continue;
        const qsizetype close = tagged.indexOf(u'>', at);
        // No ">" follows, so no later tag can be complete either.
        if (close < 0)
            return {};
        if (seen++ == n)
            return FindAdjacentMorphTag(tagged, at, close + 1);
    }
    return {};
}
