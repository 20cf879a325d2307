// Reading simple references ("Gen 1:1-3, 5; 2:4") and the pieces both readers share.
#include "zvRefParser.h"
#include <QRegularExpression>
#include "zvBookMatch.h"
#include "zvBookPatterns.h"
#include "zvEncoding.h"
#include "zvRefParserInternal.h"

namespace RefParserInternal {

QString RomanPattern()
{
    // Each piece may be empty, so this also matches no text at all. Its four capture groups must
    // stay behind group 3 of the reference patterns, whose groups 1 to 3 are read by number.
    return QStringLiteral(R"(((c?)(x[lc]|l?x{0,3})(i[xv]|v?i{0,3})))");
}

QString GreekPattern()
{
    return QStringLiteral(u"(ρ?(ρ|(στ|ςτ|[α-θςσ])|([ι-π¥¬](στ|ςτ|[α-θςσ])?))'?)");
}

QString GreekChapterClass()
{
    return QStringLiteral(u"[α-ρσςτ¥¬\\']");
}

bool ToInt(const QString& digits, int& value)
{
    bool ok = false;
    value = digits.toInt(&ok);
    return ok && !digits.isEmpty();
}

void TrimWithPos(QString& text, int& pos)
{
    qsizetype lead = 0;
    while (lead < text.size() && text.at(lead).isSpace())
        ++lead;
    // Only leading blanks move the position: "  16 " at 4 becomes "16" at 6.
    pos += int(lead);
    text = text.trimmed();
}

int BookChapterCount(int book)
{
    // Reads the entry after the book as well, so the table needs one more entry behind the last
    // book.
    return BookFirstChapter.at(size_t(book) + 1) - BookFirstChapter.at(size_t(book));
}

namespace {
TChapterRead FromMatch(const QRegularExpressionMatch& m)
{
    TChapterRead r;
    r.Matched = true;
    r.NumberText = m.captured(1);
    r.NumberPos = int(m.capturedStart(1));
    r.Separator = m.captured(2);
    r.VerseText = m.captured(3);
    r.VersePos = int(m.capturedStart(3));
    return r;
}
}

TChapterRead ReadChapter(const QString& part, bool romanAnchored, const QString& numberSeparators)
{
    // The finder asks for the anchored form because its number text may hold verse letters: in
    // "3:16c" the free form would take the "c" for a roman chapter.
    static const QRegularExpression romanFree(QStringLiteral(R"(([ivxlc]+)([\:\.]?)(.*))"));
    static const QRegularExpression romanStart(QStringLiteral(R"(^([ivxlc]+)([\:\.]?)(.*))"));
    static const QRegularExpression greek("(" + GreekChapterClass() + R"(+)([\:\.]?)(.*))");
    QRegularExpressionMatch m = (romanAnchored ? romanStart : romanFree).match(part);
    if (m.hasMatch()) {
        TChapterRead r = FromMatch(m);
        // An invalid numeral gives 0 but still counts as matched; the callers then reject the
        // chapter as below 1.
        r.Chapter = Utils::RomanToInt(r.NumberText);
        return r;
    }
    m = greek.match(part);
    if (m.hasMatch()) {
        TChapterRead r = FromMatch(m);
        r.Chapter = Utils::GreekNumeralToInt(r.NumberText);
        return r;
    }
    // Built on each call because the separators differ by caller; they land inside a character
    // class, so they must arrive already escaped.
    const QRegularExpression number(R"((\d+)([)" + numberSeparators + R"(]?)(.*))");
    m = number.match(part);
    if (!m.hasMatch())
        return {};
    TChapterRead r = FromMatch(m);
    r.Overflow = !ToInt(r.NumberText, r.Chapter);
    return r;
}

std::vector<TVerseItem> SplitVerseText(QString verseText, int pos, const QString& separator)
{
    static const QRegularExpression blankBetweenDigits(QStringLiteral(R"((?<=\d)(\ )(?=\s*\d))"));
    // After "3." the dots in "16-4.2" separate chapter and verse, so they become colons before the
    // remaining dots are turned into commas below.
    if (separator == u".")
        verseText.replace(u'.', u':');
    TrimWithPos(verseText, pos);
    verseText.replace(u'.', u',');
    // "16 18" becomes "16,18". Every replacement here swaps one character for one, which keeps the
    // item positions true to the caller's text.
    verseText.replace(blankBetweenDigits, QStringLiteral(","));
    std::vector<TVerseItem> items;
    for (const QString& piece : verseText.split(u',')) {
        TVerseItem item{piece, pos};
        pos += int(piece.size()) + 1;
        // The length test keeps a lone quote from counting as both the opening and the closing
        // one.
        if (item.Text.size() >= 2 && item.Text.front() == u'"' && item.Text.back() == u'"') {
            item.Text = item.Text.mid(1, item.Text.size() - 2);
            ++item.Pos;
        }
        items.push_back(item);
    }
    return items;
}

} // namespace RefParserInternal

using namespace RefParserInternal;

namespace {

// Book prefix (longest roman form first, so "ii" is not read as "i"), name, then decimal,
// roman or Greek chapter numbers.
const QRegularExpression& SimpleReferencePattern()
{
    static const QRegularExpression re(
        QStringLiteral(u"[\\ ]*(iii|ii|i|III|II|I|1|2|3|4|5|α|β|γ|Α|Β|Γ)?[\\ '\\.]{0,1}[\\ ]{0,5}")
            + QStringLiteral(R"(([\pL\pM]{1,20})\.?\ {0,5}((\d{1}[\d\ \,\-\;\:\.]*)|(()")
            + RomanPattern()
            + QStringLiteral(R"((?![ivxlc]{1})\ {0,5}[\:\.\;]{0,1}[\d\ \,\-\;\.]*)*)(()")
            + GreekPattern()
            + QStringLiteral(R"((?=[\ ,-;:\.]|\z)\ {0,5}[\:\.\;]{0,1}[\d\ \,\-\;\.]*)*)))"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Adds the verses of one verse item; false when a number is no integer (ends the parse).
bool AddSimpleItem(const QString& itemText, int chapter, TBRef& ref)
{
    const QString item = itemText.trimmed();
    const qsizetype dash = item.indexOf(u'-');
    if (dash == 0)
        return true;
    if (dash < 0) {
        const QString digits = Utils::DigitsOnly(item);
        int v = 0;
        // Empty items are passed over, which lets "Gen 1,3" work: the verse text ",3" splits into
        // "" and "3", giving chapter 1 verse 3.
        if (digits.isEmpty())
            return true;
        if (!ToInt(digits, v))
            return false;
        ref.Ranges.push_back({chapter, v, v});
        return true;
    }
    // All digits of each side: "16-4:2" reads as verses 16 to 42.
    int from = 0, to = 0;
    // A side without digits fails too, so "3:16-" ends the parse at this item and keeps only the
    // ranges added before it.
    if (!ToInt(Utils::DigitsOnly(item.left(dash).trimmed()), from)
        || !ToInt(Utils::DigitsOnly(item.mid(dash + 1).trimmed()), to))
        return false;
    ref.Ranges.push_back({chapter, from, to});
    return true;
}

// One ";"-separated part; false ends the parse.
bool ParseSimplePart(const QString& part, TBRef& ref)
{
    const TChapterRead c = ReadChapter(part, false, QStringLiteral(R"(\:\.)"));
    if (!c.Matched)
        return true;
    // Ranges from earlier parts stay in the result when a bad chapter stops the parse.
    if (c.Overflow || c.Chapter < 1 || c.Chapter > MaxChapterIndex
        || c.Chapter > BookChapterCount(ref.Book))
        return false;
    if (c.VerseText.trimmed().isEmpty()) {
        ref.Ranges.push_back({c.Chapter, 0, 0});
        return true;
    }
    for (const TVerseItem& item : SplitVerseText(c.VerseText, 0, c.Separator))
        if (!AddSimpleItem(item.Text, c.Chapter, ref))
            return false;
    return true;
}

} // namespace

namespace Utils {

int FindBookByName(const QString& text)
{
    return GlobalUtils::FindBookByName(text, BookSearchPatterns, ShortestPatternLength == 1 ? 1 : 2);
}

void ParseReference(const QString& text, TBRef& ref)
{
    ref.Book = 0;
    ref.Ranges.clear();
    const QRegularExpressionMatch m = SimpleReferencePattern().match(text.trimmed());
    if (!m.hasMatch())
        return;
    // The optional prefix can swallow a name's first letter: "Isa" matches as "I" and "sa", and
    // joining them restores it.
    const QString bookText = m.captured(1) + m.captured(2);
    int book = FindBookByName(bookText);
    // A numbered name that is not known is tried again without its digits, "5Moses" as "Moses";
    // roman and Greek prefixes stay.
    if (book < 1)
        book = FindBookByName(RemoveDigits(bookText));
    if (book < 1)
        return;
    ref.Book = book;
    // "1:1-3, 5; 2:4" gives (1,1,3), (1,5,5) and (2,4,4). Lower case is needed because the roman
    // chapter patterns hold only small letters. A book name alone leaves Ranges empty but Book
    // set.
    for (const QString& part : m.captured(3).toLower().split(u';'))
        if (!ParseSimplePart(part, ref))
            return;
}

void ParseReference(const QByteArray& text, TBRef& ref, uint16_t codePage)
{
    ParseReference(GlobalUtils::AnsiToWide(text, codePage), ref);
}

bool ParseVerseRange(const QString& text, int16_t& first, int16_t& last)
{
    first = 0;
    last = 0;
    TBRef ref;
    ParseReference(text, ref);
    if (ref.Ranges.empty())
        return false;
    const TBRefRange& r = ref.Ranges.front();
    int firstVerse = r.FirstVerse, lastVerse = r.LastVerse;
    // Verse 0 marks a whole chapter, which has no index of its own, so it is widened to verse 1 up
    // to the chapter's last verse.
    if (firstVerse == 0) {
        firstVerse = 1;
        lastVerse = ChapterVerseCount(ref.Book, r.Chapter);
    }
    // A verse past its chapter's end names no verse: it gives 0, never a wrapped index.
    first = int16_t(std::max(0, GlobalUtils::EncodeVerseIndex(ref.Book, r.Chapter, firstVerse)));
    if (lastVerse >= 1)
        last = int16_t(std::max(0, GlobalUtils::EncodeVerseIndex(ref.Book, r.Chapter, lastVerse)));
    // Only the first verse decides the result: "John 3:16-99" returns true with last at 0, so
    // callers must test last separately.
    return first > 0;
}

bool ParseVerseRange(const QByteArray& text, int16_t& first, int16_t& last, uint16_t codePage)
{
    return ParseVerseRange(GlobalUtils::AnsiToWide(text, codePage), first, last);
}

} // namespace Utils
