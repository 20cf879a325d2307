// Which topic a study pane shows when it follows a Bible verse or a clicked word, on the
// bundled MHCC commentary and Nave's, and which link options let it follow at all.
#include <gtest/gtest.h>
#include "BookFollowFixtures.h"
#include "TfmBookViewFollowLogic.h"

using namespace BookFollow;
using namespace FollowTest;

namespace {

// Checks the decisions behind following without opening a pane. TopicForVerse and TopicForWord
// choose the topic, IsLinkedFor and FollowsVerses say whether the link options allow following,
// and TFollowMemo recognises a repeat that need not be followed again. The first three tests look
// topics up in the sample modules, where an id of 0 means that none was found; a null subject in a
// table means that no entry is to be shown.
struct TVerseCase {
    const char* name;
    int book, chapter, verse;
    bool user;             // the commentary counts as the user's own
    const char* subject;   // shown entry's subject; nullptr: the verse page
    // 0 stands for an entry on a whole chapter, a negative number for no topic at all.
    int foundVerse;        // first verse of the range the entry is stored for
};

TEST(BookFollowLogic, CommentaryEntryForVerse)
{
    const TVerseCase cases[] = {
        {"verse inside a span", 43, 3, 1, false, "John 3:1-8", 1},
        {"single-verse entry", 1, 1, 31, false, "Gen 1:31", 31},
        {"chapter entry of a read-only module", 3, 19, 5, false, "Lev 19", 0},
        {"chapter entry of a user module offers the verse page", 3, 19, 5, true, nullptr, 0},
        {"verse entry of a user module is shown", 43, 3, 1, true, "John 3:1-8", 1},
        {"no entry at all", 43, 3, 16, false, nullptr, -1},
    };
    TModule& mhcc = *Samples().mhcc;
    for (const TVerseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives to the end of this pass of the loop, so a row for the user's own module does not
        // carry over into the next row.
        std::optional<TUserModuleScope> user;
        if (c.user)
            user.emplace(mhcc);
        const TVerseTopic t = TopicForVerse(mhcc, MakeBcv(c.book, c.chapter, c.verse));
        EXPECT_EQ(t.ShowEntry, c.subject != nullptr);
        if (c.subject) {
            EXPECT_EQ(mhcc.GetTopicSubject(t.TopicId).trimmed(), QString::fromUtf8(c.subject));
        }
        // Finding and showing are checked apart. For Lev 19 in a user module the entry is found,
        // with verse 0, although ShowEntry is false.
        if (c.foundVerse < 0)
            EXPECT_EQ(t.TopicId, 0);
        else
            EXPECT_EQ(BcvVerse(t.Found.First), c.foundVerse);
    }
}

TEST(BookFollowLogic, DictionariesNeverFollowVerses)
{
    // John 3:1 has an entry in the commentary, so getting nothing here is due to the kind of
    // module.
    const TVerseTopic t = TopicForVerse(*Samples().naves, MakeBcv(43, 3, 1));
    EXPECT_EQ(t.TopicId, 0);
    EXPECT_FALSE(t.ShowEntry);
}

struct TWordCase {
    const char* name;
    const char* word;
    bool fuzzy;
    const char* subject;  // nullptr: no topic
    // Whether the match came from the stem of the word, as with "Aaron's" and AARON, and not from
    // the word as given.
    bool byStems;
};

TEST(BookFollowLogic, DictionaryTopicForWord)
{
    const TWordCase cases[] = {
        {"name inside a longer subject", "Jesus", true, "JESUS, THE CHRIST", false},
        {"case does not matter", "jesus", false, "JESUS, THE CHRIST", false},
        {"possessive by stems", "Aaron's", true, "AARON", true},
        {"possessive without fuzzy matching", "Aaron's", false, nullptr, false},
        {"unknown word", "Zzyzzogeton", true, nullptr, false},
        {"blank word", "  ", true, nullptr, false},
    };
    TModule& naves = *Samples().naves;
    for (const TWordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true, so the rows that expect false also prove that the function writes its
        // answer.
        bool stems = true;
        const int32_t id = TopicForWord(naves, QString::fromUtf8(c.word), c.fuzzy, &stems);
        if (!c.subject) {
            EXPECT_EQ(id, 0);
            continue;
        }
        EXPECT_EQ(naves.GetTopicSubject(id), QString::fromUtf8(c.subject));
        EXPECT_EQ(stems, c.byStems);
    }
    EXPECT_EQ(TopicForWord(*Samples().mhcc, QStringLiteral("Jesus"), true), 0) << "commentaries follow verses only";
}

TEST(BookFollowLogic, LinkOptions)
{
    struct TCase {
        const char* name;
        // In order: linking at all, commentaries, dictionaries, and linking even if the pane is
        // inactive.
        TLinkOptions options;
        bool active;
        bool commentary, dictionary;
    };
    const TCase cases[] = {
        {"all on", {true, true, true, false}, true, true, true},
        {"inactive pane not linked when inactive", {true, true, true, false}, false, false, false},
        {"inactive pane linked even if inactive", {true, true, true, true}, false, true, true},
        {"linking off", {false, true, true, true}, true, false, false},
        {"commentaries only", {true, true, false, true}, true, true, false},
        {"dictionaries only", {true, false, true, true}, true, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLinkedFor(c.options, *Samples().mhcc, c.active), c.commentary);
        EXPECT_EQ(IsLinkedFor(c.options, *Samples().naves, c.active), c.dictionary);
        // Takes neither the active state nor the dictionary option into account: in the second row
        // it is true although the inactive pane is linked for nothing.
        EXPECT_EQ(FollowsVerses(c.options), c.options.Link && c.options.LinkCmt);
    }
}

TEST(BookFollowLogic, MemoFollowsOnceUntilTheUserMovesAway)
{
    // A repeat must agree in three things: the verse or word, the module, and the topic now on
    // show. The checks below change one of them at a time.
    TFollowMemo memo;
    const TModule* m = Samples().mhcc.get();
    EXPECT_FALSE(memo.IsSameVerse(100, m, 5));
    memo.VerseFollowed(100, m, 5);
    EXPECT_TRUE(memo.IsSameVerse(100, m, 5));
    EXPECT_FALSE(memo.IsSameVerse(101, m, 5)) << "another verse";
    EXPECT_FALSE(memo.IsSameVerse(100, m, 6)) << "the user showed another topic";
    EXPECT_FALSE(memo.IsSameVerse(100, Samples().naves.get(), 5)) << "another module";
    memo.WordFollowed(QStringLiteral("love"), m, 7);
    EXPECT_TRUE(memo.IsSameWord(QStringLiteral("love"), m, 7));
    // Words are compared with their case here, unlike in TopicForWord, which finds the same topic
    // for "jesus" and "Jesus".
    EXPECT_FALSE(memo.IsSameWord(QStringLiteral("Love"), m, 7));
    memo.Forget();
    // Forget drops the verse and the word together, though they were stored by separate calls.
    EXPECT_FALSE(memo.IsSameVerse(100, m, 5));
    EXPECT_FALSE(memo.IsSameWord(QStringLiteral("love"), m, 7));
}

} // namespace
