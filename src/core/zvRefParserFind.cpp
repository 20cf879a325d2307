// Reading the reference at the start of a piece of free text, with the position of every
// range in it, so that callers can turn exactly those characters into links.
#include <algorithm>
#include <QRegularExpression>
#include "zvRefParser.h"
#include "zvRefParserInternal.h"

using namespace RefParserInternal;

namespace {

// Book prefix, name (letters, or a run of CJK ideographs or Hangul syllables), then
// decimal numbers (with verse letters and "cf"), roman or Greek chapter numbers. The name
// may be missing when a current book is known; Greek prefixes and numerals are looked
// for only in text that holds Greek letters.
QString ReferencePatternText(bool greek, bool bookOptional)
{
    const QString prefix = greek ? QStringLiteral(u"(iii|ii|i|III|II|I|1|2|3|4|5|α|β|γ|Α|Β|Γ)?")
                                 : QStringLiteral("(iii|ii|i|III|II|I|1|2|3|4|5)?");
    return prefix
        + QStringLiteral(R"([\ '\.]{0,1}[\ ]{0,1}([\pL\pM]{1,20})")
        // Further words belong to the name only when numbers follow them ("Song of
        // Solomon 2:4"); otherwise a roman chapter ("Psalms xxiii") would be taken for one.
        + QStringLiteral(R"((?:(?:\ [\pL\pM]{1,20}){1,3}(?=\.?\ {0,5}\d))?)")
        + QStringLiteral(R"(|[\x{4E00}-\x{9fc3}]{1,10}|[\x{AC00}-\x{d7a3}]{1,10}))")
        + (bookOptional ? QStringLiteral("?") : QString())
        + QStringLiteral(R"(\.?\ {0,5}((\d{1}[\d\ \,\-\;\:\.\/abcf]*)|(()") + RomanPattern()
        + QStringLiteral(R"((?![ivxlc]{1})\ {0,5}[\:\.\;]{0,1}[\d\ \,\-\;\.]*)*)(()")
        + (greek ? GreekPattern() : QString())
        + QStringLiteral(R"((?=[\ ,-;:\.]|\z)\ {0,5}[\:\.\;]{0,1}[\d\ \,\-\;\.]*)*)))");
}

const QRegularExpression& ReferencePattern(bool greek, bool bookOptional)
{
    static const QRegularExpression patterns[4] = {
        QRegularExpression(ReferencePatternText(false, false)),
        QRegularExpression(ReferencePatternText(false, true)),
        QRegularExpression(ReferencePatternText(true, false)),
        QRegularExpression(ReferencePatternText(true, true)),
    };
    return patterns[(greek ? 2 : 0) + (bookOptional ? 1 : 0)];
}

// The text starts with a chapter-verse pair ("3:16"), so it needs no book name.
bool StartsWithChapterVerse(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\d+\s*:\s*\d+)"));
    return re.match(text).hasMatch();
}

bool IsVerseKeyword(const QString& text)
{
    static const QStringList keywords = {QStringLiteral("v"),  QStringLiteral("verse"),
                                         QStringLiteral("vv"), QStringLiteral("verses"),
                                         QStringLiteral("vs"), QStringLiteral("vss"),
                                         QStringLiteral("cf"), QStringLiteral("compare")};
    return keywords.contains(text.toLower());
}

// Typographic dashes ("Rom 8:28–30") read as the plain one; one code unit for another,
// so positions stay true to the given text.
QString WithPlainDashes(QString text)
{
    for (QChar& c : text)
        if (c == QChar(0x2012) || c == QChar(0x2013) || c == QChar(0x2014) || c == QChar(0x2212))
            c = u'-';
    return text;
}

// The numbers run up to a letter; their last piece is then the number prefix of the next
// book ("John 3:16; 1 John 2:1", "Gen 1, 2 Sam 3"), not a chapter: it is cut off.
int LengthBeforeNextBook(const QString& text, int numStart, int numLength)
{
    static const QRegularExpression nextBookPrefix(QStringLiteral(R"([;,\s]\s*[1-5]?\s*[abcf]*$)"));
    const int after = numStart + numLength;
    if (after >= text.size() || !text.at(after).isLetter())
        return numLength;
    const QString numbers = text.mid(numStart, numLength);
    const QRegularExpressionMatch m = nextBookPrefix.match(numbers);
    return m.hasMatch() ? int(m.capturedStart(0)) : numLength;
}

class TReferenceFinder {
public:
    TReferenceFinder(const QString& text, int currentBook, int currentChapter, TBCVRs& ranges,
                     std::vector<int>& starts, std::vector<int>& ends)
        : m_text(WithPlainDashes(text)), m_currentBook(currentBook), m_currentChapter(currentChapter),
          m_ranges(ranges), m_starts(starts), m_ends(ends)
    {
    }

    void Run()
    {
        if (!LocateReference())
            return;
        m_useRefStart = true;
        for (const auto& [pos, len] : Parts()) {
            if (!ReadPart(pos, len))
                return;
            m_useRefStart = false;
        }
    }

private:
    bool LocateReference();
    bool LocateFromMatch(const QRegularExpressionMatch& m);
    bool FindBook(const QRegularExpressionMatch& m);
    bool UseCurrentBook(const QRegularExpressionMatch& m);
    std::vector<std::pair<int, int>> Parts() const;
    bool ReadPart(int pos, int len);
    bool ReadItem(const TVerseItem& item, int chapter, const QString& separator, int firstStart);
    void AddFoundRange(int chapter, int firstVerse, int endChapter, int endVerse, bool hasEnd,
                       int start, int end);

    const QString m_text;  // dashes made plain; positions are those of the given text
    int m_currentBook;
    int m_currentChapter;
    TBCVRs& m_ranges;
    std::vector<int>& m_starts;
    std::vector<int>& m_ends;

    int m_book = 0;
    int m_refStart = 0;   // 0-based, like every position inside this class
    int m_numStart = 0;   // where the numbers text starts
    int m_numLength = 0;
    bool m_useRefStart = false;  // the next range is the reference's first
};

bool TReferenceFinder::LocateReference()
{
    const bool bookOptional = m_currentBook > 0;
    const QRegularExpressionMatch m =
        ReferencePattern(Utils::HasGreekLetters(m_text), bookOptional).match(m_text);
    if (m.hasMatch())
        return LocateFromMatch(m);
    if (m_currentBook < 1 || !StartsWithChapterVerse(m_text))
        return false;
    m_book = m_currentBook;
    m_refStart = m_numStart = 0;
    m_numLength = int(m_text.size());
    return true;
}

bool TReferenceFinder::LocateFromMatch(const QRegularExpressionMatch& m)
{
    m_numStart = int(m.capturedStart(3));
    m_numLength = LengthBeforeNextBook(m_text, m_numStart, int(m.capturedLength(3)));
    // Without prefix and name (only numbers after a current book), the reference starts
    // at its numbers.
    m_refStart = int(m.hasCaptured(1) ? m.capturedStart(1)
                     : m.hasCaptured(2) ? m.capturedStart(2) : m_numStart);
    if (FindBook(m)) {
        m_currentBook = 0;
        m_currentChapter = 0;
        return true;
    }
    return m_currentBook >= 1 && UseCurrentBook(m);
}

// The prefix and name as a book; failing that, the name without a non-letter prefix
// ("5 Moses" as "Moses").
bool TReferenceFinder::FindBook(const QRegularExpressionMatch& m)
{
    static const QRegularExpression letters(QStringLiteral(R"([^\pL\pM]*([\pL\pM]{1,20}))"));
    const QString prefix = m.captured(1).trimmed();
    // A name of several words is looked up without its blanks, as a prefix is joined.
    const QString bookText = prefix + m.captured(2).trimmed().remove(u' ');
    m_book = Utils::FindBookByName(bookText);
    if (m_book >= 1)
        return true;
    const QRegularExpressionMatch lm = letters.match(bookText);
    if (!lm.hasMatch())
        return false;
    m_book = Utils::FindBookByName(lm.captured(1));
    if (m_book < 1)
        return false;
    // The reference now starts at the first of those letters, wherever the prefix ended.
    const int skipped = int(lm.capturedStart(1));
    m_refStart = skipped < prefix.size() ? int(m.capturedStart(1)) + skipped
                                         : int(m.capturedStart(2)) + skipped - int(prefix.size());
    return true;
}

// No book name: numbers after "v.", "vv", "cf" and the like, or a chapter-verse pair,
// refer to the current book.
bool TReferenceFinder::UseCurrentBook(const QRegularExpressionMatch& m)
{
    static const QRegularExpression numbers(QStringLiteral(R"(\d[\d\ \,\-\;\:\.\/abcf]*)"));
    m_book = m_currentBook;
    const QString bookText = m.captured(1).trimmed() + m.captured(2).trimmed();
    if (bookText.size() == 1 && bookText.at(0) >= u'1' && bookText.at(0) <= u'5') {
        // A digit taken for a book prefix ("3" of "3:16") is the chapter: read the numbers
        // again from it, since the pattern stopped before the separator that follows it.
        const int digitPos = int(m.capturedStart(1));
        const QRegularExpressionMatch nm = numbers.match(
            m_text, digitPos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        m_refStart = m_numStart = digitPos;
        m_numLength = int(nm.capturedLength(0));
    }
    return IsVerseKeyword(bookText) || StartsWithChapterVerse(m_text);
}

// Parts are cut at ";", else at "," when every piece holds its own chapter-verse pair.
std::vector<std::pair<int, int>> TReferenceFinder::Parts() const
{
    static const QRegularExpression chapterVerse(QStringLiteral(R"(\d+\s*:\d+)"));
    const QString numbers = m_text.mid(m_numStart, m_numLength);
    QStringList pieces;
    if (numbers.contains(u';')) {
        pieces = numbers.split(u';');
    } else {
        pieces = numbers.split(u',');
        const bool allPairs = std::all_of(pieces.cbegin(), pieces.cend(), [](const QString& p) {
            return chapterVerse.match(p).hasMatch();
        });
        if (!allPairs)
            pieces = QStringList{numbers};
    }
    std::vector<std::pair<int, int>> parts;
    int pos = m_numStart;
    for (const QString& piece : pieces) {
        parts.emplace_back(pos, int(piece.size()));
        pos += int(piece.size()) + 1;
    }
    return parts;
}

// One part ("3:16-18", "xxiii", "16" of a current chapter); false ends the whole read.
bool TReferenceFinder::ReadPart(int pos, int len)
{
    const bool inCurrentChapter = m_currentBook > 0 && m_currentChapter > 0;
    const QString part = m_text.mid(pos, len);
    const TChapterRead c = ReadChapter(
        part, true, inCurrentChapter ? QStringLiteral(R"(\:\.\/)") : QStringLiteral(R"(\,\:\.\/)"));
    if (!c.Matched)
        return true;
    if (c.Overflow)
        return false;
    int chapter = c.Chapter;
    QString verseText = c.VerseText;
    int versePos = pos + c.VersePos;
    const int numberStart = pos + c.NumberPos;
    const int numberEnd = numberStart + int(c.NumberText.size()) - 1;
    if (c.Separator.isEmpty() && inCurrentChapter) {
        verseText = part;
        versePos = pos;
        chapter = m_currentChapter;
    }
    const int count = BookChapterCount(m_book);
    if (chapter < 1 || chapter > MaxChapterIndex || chapter > count) {
        if (chapter <= count || count != 1)
            return false;
        // A book of one chapter: "Jude 5" is its verse 5.
        verseText = c.NumberText + c.Separator + c.VerseText;
        versePos = numberStart;
        chapter = 1;
    }
    if (verseText.trimmed().isEmpty()) {
        if (m_currentChapter != 0)
            AddFoundRange(m_currentChapter, c.Chapter, 0, 0, false, numberStart, numberEnd);
        else
            AddFoundRange(chapter, 0, 0, 0, false, numberStart, numberEnd);
        return true;
    }
    bool firstOfPart = true;
    for (const TVerseItem& item : SplitVerseText(verseText, versePos, c.Separator)) {
        const int before = int(m_ranges.size());
        if (!ReadItem(item, chapter, c.Separator, firstOfPart ? numberStart : -1))
            return false;
        firstOfPart = firstOfPart && int(m_ranges.size()) == before;
    }
    return true;
}

// One verse or verse range; firstStart (when not -1) is where the part's first range
// starts, so that its link covers the chapter number too. False ends the whole read.
bool TReferenceFinder::ReadItem(const TVerseItem& verseItem, int chapter, const QString& separator,
                                int firstStart)
{
    static const QRegularExpression digitRun(QStringLiteral(R"(\d+)"));
    static const QRegularExpression digitAfterDash(QStringLiteral(R"(-\s*\d)"));
    QString item = verseItem.Text;
    int pos = verseItem.Pos;
    TrimWithPos(item, pos);
    qsizetype dash = item.indexOf(u'-');
    // "16-" or "16-a" is no range.
    if (dash >= 0 && !digitAfterDash.match(item, dash, QRegularExpression::NormalMatch,
                                           QRegularExpression::AnchorAtOffsetMatchOption).hasMatch())
        dash = -1;
    if (dash == 0)
        return true;
    int first = 0;
    if (dash < 0) {
        const QRegularExpressionMatch d = digitRun.match(item);
        if (!d.hasMatch())
            return true;
        if (!ToInt(d.captured(0), first))
            return false;
        const int start = pos + int(d.capturedStart(0));
        AddFoundRange(chapter, first, 0, 0, false, firstStart >= 0 ? firstStart : start,
                      pos + int(d.capturedEnd(0)) - 1);
        return true;
    }
    // Dots became ":" before the item was cut, so a "." separator is matched as ":".
    const QString sep = separator.isEmpty() || separator == u"." ? QStringLiteral(":") : separator;
    const QRegularExpression range(QStringLiteral(R"(\D*(\d+)\D*\-\D*(\d+)((\s*[)")
                                   + QRegularExpression::escape(sep)
                                   + QStringLiteral(R"(]\s*(\d+))?))"));
    const QRegularExpressionMatch r = range.match(item);
    if (!r.hasMatch())
        return true;
    int second = 0, endVerse = 0;
    if (!ToInt(r.captured(1), first) || !ToInt(r.captured(2), second))
        return false;
    const int start = firstStart >= 0 ? firstStart : pos + int(r.capturedStart(1));
    if (r.hasCaptured(5)) {
        if (!ToInt(r.captured(5), endVerse))
            return false;
        AddFoundRange(chapter, first, second, endVerse, true, start, pos + int(r.capturedEnd(5)) - 1);
    } else {
        AddFoundRange(chapter, first, 0, second, true, start, pos + int(r.capturedEnd(2)) - 1);
    }
    return true;
}

void TReferenceFinder::AddFoundRange(int chapter, int firstVerse, int endChapter, int endVerse,
                                     bool hasEnd, int start, int end)
{
    // A verse or chapter past the end of the book names nothing; an end past the end of
    // its chapter means the rest of that chapter ("Gen 1:1-99").
    const int book = m_book;
    const int chapters = BookChapterCount(book);
    if (chapter < 1 || chapter > chapters || firstVerse > ChapterVerseCount(book, chapter))
        return;
    if (hasEnd) {
        if (endChapter > chapters)
            return;
        endVerse = std::min(endVerse, ChapterVerseCount(book, endChapter != 0 ? endChapter : chapter));
        if (endChapter == 0 && endVerse < firstVerse)
            endVerse = firstVerse;
    }
    TBCVR r;
    r.First = MakeBcv(book, chapter, firstVerse);
    if (hasEnd)
        r.Last = MakeBcv(book, endChapter != 0 ? endChapter : chapter, endVerse);
    if (m_useRefStart) {
        start = m_refStart;
        m_useRefStart = false;
    }
    m_ranges.push_back(r);
    m_starts.push_back(start + 1);
    m_ends.push_back(end + 1);
}

} // namespace

namespace Utils {

void FindReferences(const QString& text, TBCVRs& ranges, std::vector<int>& starts,
                    std::vector<int>& ends, int currentBook, int currentChapter)
{
    ranges.clear();
    starts.clear();
    ends.clear();
    TReferenceFinder(text, currentBook, currentChapter, ranges, starts, ends).Run();
}

} // namespace Utils
