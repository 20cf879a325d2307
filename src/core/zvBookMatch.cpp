#include "zvBookMatch.h"
#include "zvClasses.h"
#include "zvErrors.h"
#include "zvFoldings.h"

bool SamePrefix(const QString& a, const QString& b, int count)
{
    if (a.size() < count || b.size() < count)
        return false;
    return count <= 0 || QStringView(a).first(count) == QStringView(b).first(count);
}

namespace {

// Ideographs and Hangul syllables carry a whole word each, so one of them is a name.
bool IsCjkOrHangul(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FC3) || (u >= 0xAC00 && u <= 0xD7A3);
}

// Index where a walk over the sorted list should begin for the given key.
int FindStart(const TTntStringListWin9x& patterns, const QString& key)
{
    int index = 0;
    patterns.Find(key, index);
    return index < 0 ? 0 : index;
}

// Exclusions sort before digits and letters, so they lie together after "-".
bool IsExcluded(const QString& text, const TTntStringListWin9x& patterns)
{
    for (int i = FindStart(patterns, QStringLiteral("-")); i < patterns.Count(); ++i) {
        const QString& entry = patterns.Strings(i);
        if (entry.isEmpty())
            continue;
        if (!entry.startsWith(QLatin1Char('-')))
            break;
        if (QStringView(entry).mid(1).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Score of the text against one pattern, 0 when the pattern does not fit. The required
// prefix must be typed exactly; every further typed character must appear later in the
// pattern, in order, and is worth more the earlier it appears.
int ScoreEntry(const QString& text, QString entry)
{
    int k = int(entry.indexOf(QLatin1Char('.'))) + 1;
    if (k > 0)
        entry.remove(k - 1, 1);
    else
        k = 1;
    if (!SamePrefix(text, entry, k))
        return 0;
    if (text.size() == 1)
        return entry == text ? 1 : 0;
    if (text.size() == k)
        return 0;  // nothing typed beyond the required prefix
    int score = 1;
    int from = k;  // 0-based index in entry where the next search begins
    for (qsizetype i = k; i < text.size(); ++i) {
        const qsizetype q = entry.indexOf(text.at(i), from, Qt::CaseSensitive);
        if (q < 0)
            return 0;
        score += (100 - int(q + 1)) * 1000;
        from = int(q + 1);
    }
    return score;
}

bool FirstCharsDiffer(const QString& a, const QString& b)
{
    return !a.isEmpty() && !b.isEmpty() && a.at(0).toLower() != b.at(0).toLower();
}

int MatchPass(const QString& text, const TTntStringListWin9x& patterns)
{
    if (text.compare(QLatin1String("jn"), Qt::CaseInsensitive) == 0)
        return 43;
    if (text.compare(QLatin1String("phil"), Qt::CaseInsensitive) == 0)
        return 50;
    if (IsExcluded(text, patterns))
        return -1;
    int best = -1, bestScore = 0;
    for (int i = FindStart(patterns, text.left(1)); i < patterns.Count(); ++i) {
        const QString& entry = patterns.Strings(i);
        if (entry.isEmpty())
            break;
        const int score = ScoreEntry(text, entry);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
        // The entries with the text's first letter have all been seen.
        if (FirstCharsDiffer(text, entry))
            break;
    }
    return best < 0 ? -1 : int(patterns.Data(best));
}

} // namespace

namespace GlobalUtils {

int FindBookByName(const QString& text, const TTntStringListWin9x& patterns, int minLength)
{
    if (!patterns.Sorted())
        throw EZvError(QStringLiteral("Assertion failed: book-name patterns not sorted (zvConst)"));
    if (text.isEmpty())
        return -1;
    if (IsCjkOrHangul(text.at(0)))
        minLength = 1;
    if (text.size() < minLength)
        return -1;
    const int result = MatchPass(text, patterns);
    if (result != -1)
        return result;
    const QString folded = Foldings::Fold(text);
    return folded.isEmpty() ? -1 : MatchPass(folded, patterns);
}

} // namespace GlobalUtils
