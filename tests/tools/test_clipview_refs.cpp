// Finding verse references in copied text, and the headings the viewer gives them.
#include <gtest/gtest.h>
#include "../bibleview/BibleViewFixture.h"
#include "zvClipRefs.h"

namespace {

using BibleViewTest::Vi;

// Holds what one detected reference has to match: its book number and its verse items in text
// order. The reference's wording is left out here and checked in a test of its own.
struct TExpectedRef {
    int book;
    std::vector<TClipRefItem> items;
};

// Takes both verse indexes from Vi, so the cases need no index literals. The book only feeds Vi
// and is not stored: Item(43, 3, 16, 18) gives chapter 3, verses 16 and 18, then the indexes of
// John 3:16 and John 3:18. A single verse repeats its number as the last one.
TClipRefItem Item(int book, int chapter, int verse, int lastVerse)
{
    return {chapter, verse, lastVerse, Vi(book, chapter, verse), Vi(book, chapter, lastVerse)};
}

} // namespace

TEST(ClipRefs, FindsReferencesInTextOrder)
{
    BibleViewTest::TSamples::Get();  // English book names and patterns
    // Gives "1 2 3 ... 3000 " with a closing blank, so that an appended "John" stays a word of its
    // own. The run serves two cases: before a real reference, which must still be found, and
    // alone, where no number may count as one.
    const QString numbers = [] {
        QString s;
        for (int i = 1; i <= 3000; ++i)
            s += QString::number(i) + u' ';
        return s;
    }();
    struct Case {
        const char* name;
        QString text;
        std::vector<TExpectedRef> refs;
    } cases[] = {
        {"two references in running text, in order", "Read John 3:16 and Romans 8:28.",
         {{43, {Item(43, 3, 16, 16)}}, {45, {Item(45, 8, 28, 28)}}}},
        {"a book number that starts the next reference is no chapter", "1 John 2:1; 1 Peter 1:3",
         {{62, {Item(62, 2, 1, 1)}}, {60, {Item(60, 1, 3, 3)}}}},
        {"a roman book number after a reference", "John 3:16; II Kings 2:11",
         {{43, {Item(43, 3, 16, 16)}}, {12, {Item(12, 2, 11, 11)}}}},
        {"a whole chapter gives all its verses", "Psalm 117", {{19, {Item(19, 117, 1, 2)}}}},
        {"ranges of one reference", "John 3:16-18, 20", {{43, {Item(43, 3, 16, 18), Item(43, 3, 20, 20)}}}},
        {"a page number without a book, then a reference", "page 12 of the notes, then John 3:16",
         {{43, {Item(43, 3, 16, 16)}}}},
        {"a verse past the chapter's end stops at its last verse", "Jude 1:20-40", {{65, {Item(65, 1, 20, 25)}}}},
        {"after a semicolon a number is a chapter", "John 3:16; 4", {{43, {Item(43, 3, 16, 16), Item(43, 4, 1, 54)}}}},
        {"full-width colon and en dash", QStringLiteral("John 3\uFF1A16\u201317"), {{43, {Item(43, 3, 16, 17)}}}},
        {"a long run of numbers, then a reference", numbers + "John 3:16", {{43, {Item(43, 3, 16, 16)}}}},
        {"numbers only", numbers, {}},
        {"no numbers at all", "In the beginning", {}},
    };
    for (const Case& c : cases) {
        const TClipRefs found = ClipRefs::DetectReferences(c.text);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(found.size(), c.refs.size()) << c.name;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Book, c.refs[i].book) << c.name << " #" << i;
            EXPECT_EQ(found[i].Items, c.refs[i].items) << c.name << " #" << i;
        }
    }
}

TEST(ClipRefs, KeepsTheTextAsWrittenWithoutTrailingSeparators)
{
    BibleViewTest::TSamples::Get();
    // The comma, the semicolon and the full stop stand right behind a reference and must be cut
    // off, while the dot in "Rom." is inside one and stays.
    const TClipRefs found = ClipRefs::DetectReferences(QStringLiteral("See Rom. 8:28, and 1 John 2:1; 1 Peter 1:3."));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Text, QStringLiteral("Rom. 8:28"));
    EXPECT_EQ(found[1].Text, QStringLiteral("1 John 2:1"));
    EXPECT_EQ(found[2].Text, QStringLiteral("1 Peter 1:3"));
}

TEST(ClipRefs, HeadingWritesAChapterOnlyWhenItChanges)
{
    struct Case {
        const char* name;
        std::vector<TClipRefItem> items;
        QString heading;
    } cases[] = {
        {"verses of one chapter", {Item(43, 3, 16, 18), Item(43, 3, 20, 20)}, "John 3:16-18; 20"},
        {"another chapter", {Item(43, 3, 16, 16), Item(43, 4, 1, 2)}, "John 3:16; 4:1-2"},
        {"a chapter without verses", {{3, 0, 0, 0, 0}}, "John 3"},
    };
    for (const Case& c : cases) {
        // Only Book and Items are filled in; the name comes in as an argument. For 3:16-18 and
        // 3:20 the second item is still in chapter 3, so "; 20" follows without a chapter. A verse
        // of 0 stands for a chapter alone and gives "John 3".
        TClipRef ref;
        ref.Book = 43;
        ref.Items = c.items;
        EXPECT_EQ(ClipRefs::RefToDisplayText(QStringLiteral("John"), ref), c.heading) << c.name;
    }
}
