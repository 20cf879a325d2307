#include "zvClipRefs.h"

#include <QRegularExpression>
#include "zvErrors.h"
#include "zvRefParser.h"
#include "zvVerseRefPattern.h"

namespace ClipRefs {

namespace {

// Room before a number run for the book part of a reference: a number prefix (at most
// three characters), two separators, a name of up to 20 letters, a full stop and five
// blanks fit with some to spare.
constexpr qsizetype kBookWindow = 40;

const QRegularExpression& NumericTail()
{
    static const QRegularExpression re(
        QStringLiteral("(\\d{1}[\\pZ\\d\\ \\,\\-\\;\\:\\.\\/\\x{96}\\x{97}\\x{2013}\\x{2014}\\x{ff1a}abcf]*)(?=\\PL|$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& TrailingSeparators()
{
    static const QRegularExpression re(QStringLiteral("[\\pZ\\,\\-\\;\\:\\.\\/]+$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& BookPattern(bool greek)
{
    static const QRegularExpression plain(BuildVerseRefPattern(0, false), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression withGreek(BuildVerseRefPattern(0, true),
                                              QRegularExpression::UseUnicodePropertiesOption);
    return greek ? withGreek : plain;
}

// The characters a reference's own run can have taken from the start of the next one
// (the "1 " of "1 John", the "I" of "II Kings").
bool IsWalkBackChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'.' || (u >= u'1' && u <= u'9') || u == u'I';
}

// When the run that ends a reference text stops in a book number of the next reference
// ("...2:1; 1" before "Peter"), the length of that number with its separator; else 0.
qsizetype NextBookNumberLength(const QString& refText, const QString& text, qsizetype end)
{
    static const QRegularExpression numberAtEnd(QStringLiteral("[\\;\\,][\\pZ\\ ]*([1-5])$"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch m = numberAtEnd.match(refText);
    if (!m.hasMatch())
        return 0;
    qsizetype p = end;
    while (p < text.size() && (text[p] == u' ' || text[p].category() == QChar::Separator_Space))
        ++p;
    const qsizetype wordStart = p;
    while (p < text.size() && p - wordStart <= 20 && (text[p].isLetter() || text[p].isMark()))
        ++p;
    if (p == wordStart)
        return 0;
    const QString name = m.captured(1) + u' ' + text.mid(wordStart, p - wordStart);
    if (Utils::FindBookByName(name) < 0)
        return 0;
    return refText.size() - m.capturedStart(1);
}

TClipRefItem MakeItem(TBCVR range)
{
    ChapterBcvrToVerses(range);
    ClampBcvrVerses(range);
    if (range.Last == 0)
        range.Last = range.First;
    TClipRefItem item;
    item.Chapter = BcvChapter(range.First);
    item.Verse = BcvVerse(range.First);
    item.LastVerse = BcvVerse(range.Last);
    item.FirstIndex = BcvToVerseIndex(range.First);
    item.LastIndex = BcvToVerseIndex(range.Last);
    return item;
}

} // namespace

TClipRefs DetectReferences(const QString& input)
{
    TClipRefs refs;
    const QString text = NormalizeRefText(input);
    qsizetype start = 0;  // first character not taken by a found reference
    QRegularExpressionMatchIterator runs = NumericTail().globalMatch(text);
    while (runs.hasNext()) {
        const QRegularExpressionMatch run = runs.next();
        const qsizetype end = run.capturedEnd(1);
        qsizetype k = 0;
        while (start - k - 1 >= 0 && IsWalkBackChar(text[start - k - 1]))
            ++k;
        qsizetype from = start - k;
        // A candidate cut to the window keeps one character before it, so that "not after
        // a letter" still sees what stands there.
        qsizetype lookBehind = 0;
        if (run.capturedStart(1) - kBookWindow > from) {
            from = run.capturedStart(1) - kBookWindow;
            lookBehind = 1;
        }
        const QString candidate = text.mid(from - lookBehind, end - from + lookBehind);
        const bool greek = Utils::HasGreekLetters(candidate);
        const QRegularExpressionMatch m = BookPattern(greek).match(candidate, lookBehind);
        if (!m.hasMatch())
            continue;
        QString refText = m.captured(QStringLiteral("vref")).trimmed();
        refText.chop(NextBookNumberLength(refText, text, end));
        refText.remove(TrailingSeparators());
        TBCVRs ranges;
        std::vector<int> starts, ends;
        Utils::FindReferences(refText, ranges, starts, ends, 0, 0);
        if (ranges.empty())
            continue;
        TClipRef ref;
        ref.Text = refText;
        ref.Book = BcvBook(ranges.front().First);
        for (const TBCVR& range : ranges) {
            try {
                ref.Items.push_back(MakeItem(range));
            } catch (const EZvError&) {
                // A range the parser let through but the verse table refuses is left out.
            }
        }
        if (ref.Items.empty())
            continue;
        refs.push_back(std::move(ref));
        start = end;
    }
    return refs;
}

QString RefToDisplayText(const QString& bookName, const TClipRef& ref)
{
    QString out = bookName + u' ';
    int previousChapter = -1;
    for (size_t i = 0; i < ref.Items.size(); ++i) {
        const TClipRefItem& item = ref.Items[i];
        if (i > 0)
            out += QStringLiteral("; ");
        if (i == 0 || item.Chapter != previousChapter) {
            out += QString::number(item.Chapter);
            if (item.Verse > 0)
                out += u':';
        }
        if (item.Verse > 0) {
            out += QString::number(item.Verse);
            if (item.LastVerse != item.Verse)
                out += u'-' + QString::number(item.LastVerse);
        }
        previousChapter = item.Chapter;
    }
    return out;
}

TBCVR ItemRange(const TClipRefItem& item)
{
    return VerseIndexesToBcvr(item.FirstIndex, item.LastIndex);
}

TBCVRs RefVerses(const TClipRef& ref)
{
    TBCVRs verses;
    for (const TClipRefItem& item : ref.Items)
        for (int v = item.FirstIndex; v <= item.LastIndex; ++v)
            verses.push_back(VerseIndexToBcvr(v));
    return verses;
}

} // namespace ClipRefs
