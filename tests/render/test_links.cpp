// Internal links: what the writers produce, what the parser reads back, and how it
// resolves volumes and modules through the managers of the run (a small catalogue of
// modules and Bibles made for the test).
#include <gtest/gtest.h>
#include "BibleRenderFixtures.h"
#include "RenderFixtures.h"
#include "TModuleManager.h"
#include "TURLData.h"
#include "TVolumeManager.h"
#include "PlatformFakes.h"
#include "zvErrors.h"
#include "zvLinks.h"

using namespace ZvLinks;

namespace {

// A single verse is stored as a range whose two ends are equal, so R(43, 3, 16) compares equal to
// what the parser reads from "id=43.3.16".
TBCVR R(int b, int c, int v) { return TBCVR{MakeBcv(b, c, v), MakeBcv(b, c, v)}; }
TBCVR R(int b, int c, int v, int b2, int c2, int v2) { return TBCVR{MakeBcv(b, c, v), MakeBcv(b2, c2, v2)}; }

using Topics = std::vector<std::tuple<int, QString, QByteArray, QByteArray>>;

// Turns (id, subject) pairs into the rows the module makers take. Each topic gets the same tiny
// RTF body, because these tests look at how a topic is found and not at its text. Ids are given
// explicitly and need not ascend: 10 stands before 5 in the Strong's dictionary.
Topics Subjects(std::initializer_list<std::pair<int, const char*>> topics)
{
    Topics out;
    for (const auto& [id, subject] : topics)
        out.emplace_back(id, QString::fromUtf8(subject), "{\\rtf1 x}", "rtf");
    return out;
}

// The settings section whose chosen dictionaries the "[strong]" and "[morph]" links take.
const QString kSection = QStringLiteral("tlbx.links");

// Builds the whole catalogue anew for each test and publishes it through the two managers, which
// is where TURLData finds modules and Bibles. Tests compare raw pointers with the members kept
// here, so a wrong look-up shows up as a different address and not just as a different name.
class Links : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // These two entries tie "[strong]" and "[morph]" to module ids. The ids have to equal
        // those given to the dictionaries below, or the bracketed names would resolve to nothing.
        GetConfig()->WriteString(kSection, QStringLiteral("dbv.strongs.dct"), QStringLiteral("strongs"));
        GetConfig()->WriteString(kSection, QStringLiteral("dbv.morph.dct"), QStringLiteral("morph"));
        Strongs = Dictionary(Subjects({{10, "G3588"}, {5, "love"}}), "strongs");
        Morph = Dictionary(Subjects({{1, "V-PAI-3S"}}), "morph");
        Polish = Dictionary(Subjects({{8, "miłość"}}), "słownik");
        // Commentary entries are given by range, without ids. The link tests expect the second
        // one, 43.3.16, to answer as topic 2, so the order of this list matters.
        Mhcc = RenderTest::MakeCommentary({{R(1, 1, 2), "{\\rtf1 a}"}, {R(43, 3, 16), "{\\rtf1 b}"}},
                                          {{"type", "2"}, {"id", "mhcc"}, {"abbrev", "MHC"}});
        BookB = RenderTest::MakeDictionary<TBook>(Subjects({{12, "Preface"}}),
                                                  {{"type", "3"}, {"id", "B"}, {"abbrev", "B"}}, mkBook);
        modules = std::make_unique<TModuleManager>();
        for (const TModulePtr& m : {Strongs, Morph, Polish, Mhcc, BookB})
            modules->AddModule(m);
        ZvTest::Provide<TModuleManager>(modules.get());

        xyz = BibleRender::MakeBible(QStringLiteral("XYZ"), tsNewTestament, {});
        // The name "king" and the id "KJV" differ on purpose: a link to "bible.KJV" can succeed
        // through the id alone.
        king = BibleRender::MakeBible(QStringLiteral("king"), tsNewTestament, {}, "id=KJV\n");
        VolXyz = xyz.get();
        VolKjv = king.get();
        volumes = std::make_unique<TVolumeManager>();
        // The manager receives plain pointers, while xyz and king keep ownership. Both are
        // declared before the manager, so they are destroyed after it and the list does not
        // outlive its Bibles.
        volumes->Volumes = {VolXyz, VolKjv};
        ZvTest::Provide<TVolumeManager>(volumes.get());
    }
    // The configuration is reached through a global accessor and outlives the fixture, so the
    // section is erased to keep the chosen dictionaries from reaching later tests.
    void TearDown() override { GetConfig()->EraseSection(kSection); }

    // The id doubles as the abbreviation, so these dictionaries cannot tell which of the two a
    // look-up used. The "KJV" Bible is the one that separates name and id.
    static TModulePtr Dictionary(const Topics& topics, const char* id)
    {
        return RenderTest::MakeDictionary(topics, {{"type", "1"}, {"id", id}, {"abbrev", id}});
    }

    ZvTest::THeldKeys keyboard;  // Ctrl is up unless a test holds it
    TModulePtr Strongs, Morph, Polish, Mhcc, BookB;
    std::unique_ptr<TVolume> xyz, king;
    TVolume* VolXyz = nullptr;
    TVolume* VolKjv = nullptr;
    std::unique_ptr<TModuleManager> modules;
    std::unique_ptr<TVolumeManager> volumes;
};

// The defaults describe a link that names no known volume and sets no option: null volume, popup
// mode 1, session 0. A row spells out just the values its link changes.
struct BibleCase {
    const char* link;
    bool valid;
    TBCVRs ranges;
    TVolume* volume = nullptr;
    int popupMode = 1;
    int session = 0;
};

TEST_F(Links, BibleLinksReadRangesVolumeAndQueryValues)
{
    // The rows cover cutting the link at "|", splitting the id value and reading the options. In
    // "43.3.16-18" the end has no book or chapter and takes them from the start, giving 43.3.16 to
    // 43.3.18. In "43_3_16_4_2" the last two numbers are chapter and verse of the end, giving
    // 43.3.16 to 43.4.2. A link from which no range can be read is invalid, even when other query
    // values are present.
    const BibleCase cases[] = {
        {"zv://bible.*?id=43.3.16|_XREF_1|_IGNORE_", true, {R(43, 3, 16)}},
        {"zv://bible.*?id=43.3.16,43.3.17", true, {R(43, 3, 16), R(43, 3, 17)}},
        {"zv://bible.XYZ?id=1.1.1;1.1.3", true, {R(1, 1, 1), R(1, 1, 3)}, VolXyz},
        // a piece that is no range is skipped, and so is an empty one
        {"zv://bible.XYZ?id=1.1.1;nothing;;1.1.3", true, {R(1, 1, 1), R(1, 1, 3)}, VolXyz},
        {"zv://bible.KJV?id=43.3.16", true, {R(43, 3, 16)}, VolKjv},  // found by module id
        {"zv://bible.ABC?id=43.3.16", true, {R(43, 3, 16)}},            // unknown volume
        {"zv://*?id=43.3.16-18", true, {R(43, 3, 16, 43, 3, 18)}},       // no kind, name "*"
        {"zv://bible.*?id=43.3.1-43.3.21&popup=2&rpsid=7", true, {R(43, 3, 1, 43, 3, 21)}, nullptr, 2, 7},
        {"zv://bible.*?id=43.3.16&popup=0", true, {R(43, 3, 16)}, nullptr, 0},
        {"zv://bible.*?id=43.3.16&popup=7", true, {R(43, 3, 16)}},  // mode out of range: ignored
        // "_" elsewhere in the query must not hide the dotted range
        {"zv://bible.*?id=43.3.16-43.3.18&popup=2&rpsid=7&rpmodid=my_plan", true,
         {R(43, 3, 16, 43, 3, 18)}, nullptr, 2, 7},
        {"zv://bible.*?id=43.3.16&rpmodid=plan_2_3", true, {R(43, 3, 16)}},
        {"zv://bible.*?id=43_3_16_4_2", true, {R(43, 3, 16, 43, 4, 2)}},  // underscore form alone
        {"zv://bible.*?rpsid=99999999999", false, {}},  // session id too large: stays 0
        {"zv://bible.*?id=43.300.1", false, {}},
        {"zv://bible.*?id=nothing", false, {}},
        {"zv://bible.*", false, {}},
        // no piece starts with "zv://": the whole text is the link, so "|" separates ranges
        {"see zv://bible.*?id=43.3.16|1.1.1", true, {R(43, 3, 16), R(1, 1, 1)}},
    };
    for (const BibleCase& c : cases) {
        const TURLData u(c.link);
        SCOPED_TRACE(c.link);
        EXPECT_EQ(u.IsValid(), c.valid);
        EXPECT_FALSE(u.IsModuleLink());
        EXPECT_EQ(u.GetRanges(), c.ranges);
        // GetRange is the short form for callers that want one passage: the first range of the
        // list, or a default TBCVR when the list is empty.
        EXPECT_EQ(u.GetRange(), c.ranges.empty() ? TBCVR{} : c.ranges.front());
        EXPECT_EQ(u.GetVolume(), c.volume);
        EXPECT_EQ(u.GetPopupMode(), c.popupMode);
        // Mode 1 means popup and mode 0 means none. Mode 2 depends on Ctrl, which is up here, so
        // it gives false as well and the comparison with 1 covers all three.
        EXPECT_EQ(u.GetInPopup(), c.popupMode == 1);  // Ctrl is up
        EXPECT_EQ(u.GetReadingPlanSessionId(), c.session);
        EXPECT_EQ(u.GetModule(), nullptr);
    }
}

// The module pointer is compared even in invalid rows, because a link can find its module and
// still fail on the topic. The range stays empty except for commentary links, which carry a verse.
struct ModuleCase {
    const char* link;
    bool valid;
    TModulePtr module;
    const char* subject;
    int topicId;
    TBCVR range = {};
};

TEST_F(Links, ModuleLinksResolveModuleAndTopic)
{
    // In these rows a link is valid exactly when it ends with a topic id other than 0. For
    // "t=a%3Db%26c" the subject is unescaped to "a=b&c" and the module is found, but no topic has
    // that subject, so the id stays 0. With "tid=3&vid=43.3.16" the id is taken as given, although
    // the commentary was made with two entries, and the range comes from vid.
    const ModuleCase cases[] = {
        {"zv://dct.strongs?t=love", true, Strongs, "love", 5},
        {"zv://strongs?t=love", true, Strongs, "love", 5},        // no kind: any module
        {"zv://dct.strongs?love", true, Strongs, "love", 5},      // whole query is the subject
        {"zv://strongs?tid=5", true, Strongs, "love", 5},         // subject from the topic id
        {"zv://dct.strongs?T=love&t=G3588", true, Strongs, "love", 5},  // keys ignore case, first wins
        {"zv://dct.strongs?t=a%3Db%26c", false, Strongs, "a=b&c", 0},
        {"zv://[strong]?t=G3588&", true, Strongs, "G3588", 10},
        {"zv://[morph]?t=N-NSM&", false, Morph, "N-NSM", 0},
        {"zv://cmt.mhcc?t=43.3.16", true, Mhcc, "43.3.16", 2, R(43, 3, 16)},
        {"zv://cmt.mhcc?t=1.1.1", false, Mhcc, "1.1.1", 0, R(1, 1, 1)},
        {"zv://cmt.mhcc?tid=3&vid=43.3.16", true, Mhcc, "", 3, R(43, 3, 16)},
        {"zv://bk.B?tid=12", true, BookB, "Preface", 12},
        {"zv://book.B?t=preface", true, BookB, "preface", 12},  // a book finds topics by word too
        {"zv://book.B?t=ch1", false, BookB, "ch1", 0},
        {"zv://strongs", false, Strongs, "", 0},         // no query and no topic
        {"zv://cmt.strongs?tid=5", false, nullptr, "", 0},  // the kind filters the look-up
        {"zv://dct.X?t=love", false, nullptr, "", 0},
        {"zv://dct.słownik?t=miłość", true, Polish, "miłość", 8},
    };
    for (const ModuleCase& c : cases) {
        // The section name is needed for the "[strong]" and "[morph]" rows; links that name a
        // module directly resolve without it, as the other tests show.
        const TURLData u(c.link, false, kSection);
        SCOPED_TRACE(c.link);
        EXPECT_EQ(u.IsValid(), c.valid);
        EXPECT_TRUE(u.IsModuleLink());
        EXPECT_EQ(u.GetModule(), c.module.get());
        EXPECT_EQ(u.GetSubject(), QString::fromUtf8(c.subject));
        EXPECT_EQ(u.GetTopicId(), c.topicId);
        EXPECT_EQ(u.GetRange(), c.range);
        EXPECT_EQ(u.GetVolume(), nullptr);
    }
}

TEST_F(Links, MissingModuleAnswersValidWhenMissingAndSetsNothingElse)
{
    for (const bool whenMissing : {false, true}) {
        // Parsing stops once the module is not found. The subject "love" is therefore not stored,
        // and popup=0 is not applied, which is why the mode is still the initial 1 below.
        const TURLData u("zv://dct.X?t=love&popup=0", whenMissing);
        EXPECT_EQ(u.IsValid(), whenMissing);
        EXPECT_TRUE(u.GetSubject().isEmpty());
        EXPECT_EQ(u.GetPopupMode(), 1);
        EXPECT_EQ(u.GetModule(), nullptr);
    }
    // the dictionaries of another settings section are not the ones asked for
    EXPECT_FALSE(TURLData("zv://[strong]?t=G3588", false, QStringLiteral("other")).IsValid());
}

TEST_F(Links, SelfCommandAndInlineTextLinks)
{
    // "[self]" stands for the module passed as the last argument, the one whose text holds the
    // link. The Polish dictionary has just topic 8, so tid=3 being valid shows that the id is not
    // checked against the topics.
    const TURLData self("zv://[self]?tid=3", false, {}, Polish.get());
    EXPECT_TRUE(self.IsSelfLink());
    EXPECT_EQ(self.GetModule(), Polish.get());
    EXPECT_TRUE(self.IsValid());

    // A command link also reports the calling module, but it is no module link: code that opens
    // topics must not treat "ListTopics" as a subject.
    const TURLData cmd("zv://[cmd]?cmd=ListTopics", false, {}, BookB.get());
    EXPECT_TRUE(cmd.IsValid());
    EXPECT_FALSE(cmd.IsModuleLink());
    EXPECT_EQ(cmd.GetCmd(), "ListTopics");
    EXPECT_EQ(cmd.GetModule(), BookB.get());

    // The text travels inside the link in form encoding: %7B and %7D are the braces, %5C the
    // backslash and "+" a blank. Decoded, it is the RTF fragment {\b x}, and no module is
    // involved.
    const TURLData txt("zv://*.*?txt=%7B%5Cb+x%7D");
    EXPECT_TRUE(txt.IsValid());
    EXPECT_TRUE(txt.IsModuleLink());
    EXPECT_TRUE(txt.HasTxt());
    EXPECT_EQ(txt.Txt, "{\\b x}");
    EXPECT_EQ(txt.GetModule(), nullptr);
    // the text comes back ready for RTF: non-ASCII as \u escapes
    EXPECT_EQ(TURLData("zv://*.*?txt=caf%C3%A9+%E2%80%94").GetTxt(), "caf\\u233? \\u8212?");
    // kind "*" looks nothing up, even for a name a module has
    EXPECT_EQ(TURLData("zv://*.strongs?t=love").GetTopicId(), 0);
    // The same link has topic id 0 and is valid all the same, so for kind "*" validity does not
    // depend on a topic having been found.
    EXPECT_TRUE(TURLData("zv://*.strongs?t=love").IsValid());
}

// Mode 2 asks for a popup when Ctrl is held. The state of the key is sampled in the constructor
// and kept, so a link parsed earlier does not change its answer when the key changes later.
TEST_F(Links, PopupModeTwoFollowsCtrlAtParseTime)
{
    const TURLData up("zv://[strong]?t=G3588&popup=2", false, kSection);
    keyboard.Held = Qt::ControlModifier;
    const TURLData down("zv://[strong]?t=G3588&popup=2", false, kSection);
    EXPECT_EQ(up.GetPopupMode(), 2);
    EXPECT_EQ(down.GetPopupMode(), 2);
    // Ctrl is still held at this point, yet the link parsed before the key went down answers
    // false. Reading the keyboard inside GetInPopup would break this.
    EXPECT_FALSE(up.GetInPopup());
    EXPECT_TRUE(down.GetInPopup());
    EXPECT_TRUE(down.IsValid());
    EXPECT_EQ(down.GetModule(), Strongs.get());
    // The key has to be released before the next two links are parsed, or the mode 2 link below
    // would ask for a popup.
    keyboard.Held = Qt::NoModifier;
    EXPECT_FALSE(TURLData("zv://bible.*?id=1.1.1&popup=2").GetInPopup());
    // "0x" is read as mode 0. Had the value been rejected, the initial mode 1 would remain and the
    // answer would be true.
    EXPECT_FALSE(TURLData("zv://strongs?tid=5&popup=0x").GetInPopup());  // first digit counts
}

TEST_F(Links, AnchorsSplitAtHashThenDashThenColon)
{
    // The separators are tried in a fixed order, and the first kind present decides the split.
    // "a#b-c" is cut at "#", so the dash stays in the end anchor "b-c"; "a-b:c" is cut at the dash
    // and keeps its colon. A "#" with nothing after it, as in "ch1#", gives the special end
    // "_NEXT_".
    const struct {
        const char* link;
        const char* anchor;
        const char* end;
    } cases[] = {
        {"zv://bk.B?tid=12#ch1-ch3", "ch1", "ch3"},
        {"zv://bk.B?tid=12#ch1#", "ch1", "_NEXT_"},
        {"zv://bk.B?tid=12#a#b-c", "a", "b-c"},
        {"zv://bk.B?tid=12#a-b:c", "a", "b:c"},
        {"zv://bk.B?tid=12#a:b", "a", "b"},
        {"zv://bk.B?tid=12#ch1", "ch1", ""},
        {"zv://bk.B#ch1", "ch1", ""},
        {"zv://bk.B?tid=12#rozdział-ą", "rozdział", "ą"},  // letters of any script
        {"zv://bk.B?tid=12#a b", "a", ""},                  // the anchor ends at a blank
    };
    for (const auto& c : cases) {
        const TURLData u(c.link);
        EXPECT_EQ(u.GetAnchor(), QString::fromUtf8(c.anchor)) << c.link;
        EXPECT_EQ(u.GetAnchorEnd(), QString::fromUtf8(c.end)) << c.link;
    }
    // The anchor is taken off before the query is read; otherwise "12#ch1-ch3" would spoil the
    // topic id and the link.
    EXPECT_TRUE(TURLData("zv://bk.B?tid=12#ch1-ch3").IsValid());
}

TEST_F(Links, MalformedTargetsKeepInitialValues)
{
    const char* const cases[] = {
        "", "http://example.com/?id=43.3.16", "ZV://bible.*?id=1.1.1", "zv://", "zv://#x", "|||",
        "zv://dct.\xc3\xa9?t=\xff",  // UTF-8 that breaks off: no match, no crash
    };
    for (const char* c : cases) {
        const TURLData u(c);
        SCOPED_TRACE(c);
        EXPECT_FALSE(u.IsValid());
        EXPECT_FALSE(u.IsModuleLink());
        // The initial state asks for a popup, in line with mode 1. Callers therefore have to test
        // IsValid first, since these getters also answer for text that is no link.
        EXPECT_TRUE(u.GetInPopup());
        EXPECT_EQ(u.GetPopupMode(), 1);
        EXPECT_TRUE(u.GetRanges().empty());
        EXPECT_TRUE(u.GetSubject().isEmpty());
        EXPECT_TRUE(u.GetAnchor().isEmpty());
    }
    EXPECT_TRUE(TURLData::IsInternalLink(QByteArray("see zv://x")));
    EXPECT_FALSE(TURLData::IsInternalLink(QStringLiteral("zv:/x")));
}

TEST_F(Links, ListHoldsEveryLinkOfTheTargetInOrder)
{
    IURLsData list;
    ParseURLList("zv://a|_X_|zv://b|zv://c", nullptr, {}, list);
    // ASSERT and not EXPECT, because the lines below index the list and would read past its end if
    // it were shorter.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->GetNextLinks(), "zv://b|zv://c");
    EXPECT_EQ(list[1]->GetNextLinks(), "zv://c");
    EXPECT_TRUE(list[2]->GetNextLinks().isEmpty());

    // ParseURLList appends to the list it is given, so a caller that wants a fresh result has to
    // empty it first.
    list.clear();
    // A marker before the first link and the empty piece in "||" must not produce entries of their
    // own; three links remain.
    ParseURLList("_XREF_1:2|zv://bible.*?id=1.1.1||zv://bible.*?id=1.1.2|zv://bible.*?id=1.1.3", nullptr,
                 {}, list);
    ASSERT_EQ(list.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list[size_t(i)]->GetRange(), R(1, 1, i + 1));

    // The list is not cleared here, so the count goes from 3 to 4. Text without a link still adds
    // an entry, and callers have to check its validity.
    ParseURLList("no link here", nullptr, {}, list);  // appends one (invalid) entry
    ASSERT_EQ(list.size(), 4u);
    EXPECT_FALSE(list[3]->IsValid());
}

// The writers only build strings, so no fixture with managers is needed. The exact bytes matter
// because targets end up inside rendered RTF, where readers look for these markers.
TEST(LinkWriters, TargetsHaveTheirExactForm)
{
    const TBCVR john = R(43, 3, 16, 43, 3, 18);
    // The numbers after _XREF_ are the packed ends of the range: 43 * 16777216 + 3 * 65536 + 16 *
    // 256 = 721620992, and two verses more add 512. The "popup=2" goes after the "&" that already
    // closes a Strong's query, while the morphology writer adds an "&" of its own, hence
    // "&&popup=2". _ACTIVATEONCLICK_ appears with two ranges and not with one.
    const struct {
        QByteArray got;
        const char* want;
    } cases[] = {
        {MakeStrongTarget("[strong]", "H7225", false), "zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_"},
        {MakeStrongTarget("[strong]", "G3588", true, TStrongFlag::InOrig),
         "zv://[strong]?t=G3588&popup=2|_STRONG_G3588|_IGNORE_|_STRONG_IN_ORIG_"},
        {MakeStrongTarget("sd", "G1", false, TStrongFlag::SameAsPrev),
         "zv://sd?t=G1&|_STRONG_G1|_IGNORE_|_STRONG_SAME_AS_PREV_"},
        {MakeMorphTarget("[morph]", "N-NSM", false, "|zv://*.*?txt=x"),
         "zv://[morph]?t=N-NSM&|_IGNORE_|zv://*.*?txt=x|_MORPH_N-NSM|"},
        {MakeMorphTarget("[morph]", "V", true), "zv://[morph]?t=V&&popup=2|_IGNORE_|_MORPH_V|"},
        {MakeXrefTarget(john), "zv://bible.*?id=43.3.16-43.3.18|_XREF_721620992:721621504|_IGNORE_"},
        {MakeXrefMultiTarget({R(43, 3, 16), R(43, 3, 17)}),
         "zv://bible.*?id=43.3.16,43.3.17|_XREFMULTI_|_IGNORE_|_ACTIVATEONCLICK_"},
        {MakeXrefMultiTarget({R(43, 3, 16)}), "zv://bible.*?id=43.3.16|_XREFMULTI_|_IGNORE_"},
        {MakeBibleLink(john, "KJV", "popup=2&rpsid=7"), "zv://bible.KJV?id=43.3.16-43.3.18&popup=2&rpsid=7"},
        {MakeTopicIdTarget("fn1", 3), "zv://fn1?tid=3|_IGNORE_"},
        {MakeCommentaryLink("mhcc", 5, 2), "zv://cmt.mhcc?tid=5&popup=2"},
        {MakeLink("bk", "B", "tid=1", "ch1-ch3"), "zv://bk.B?tid=1#ch1-ch3"},
        {MakeLink({}, "[strong]"), "zv://[strong]"},
        {MakeTxtLink("{\\b x}"), "zv://*.*?txt=%7B%5Cb+x%7D"},
        {TopicQuery(QString::fromUtf8("a=b&ć")), "t=a%3Db%26\xc4\x87"},
        {StrongMarker(1) + StrongMarker(6), "_STRONG__STRONG6_"},
        {MakeXrefMarker(TBCVR{0xC8010100u, 0}), "_XREF_-939458304:0"},  // signed decimal
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QByteArray(c.want));
    // Strong's markers are numbered 1 to 6, and number 1 is written without its digit. Both
    // neighbours of that range have to throw instead of writing a marker no reader knows.
    EXPECT_THROW(StrongMarker(0), ERangeError);
    EXPECT_THROW(StrongMarker(7), ERangeError);
}

TEST(LinkWriters, MarkersAndTxtValues)
{
    // The one variable is reused on purpose: after the first successful read it holds a range, so
    // the failing reads below can show that they reset it.
    TBCVR r;
    // The marker stores each packed end as a signed 32-bit decimal. 0xC8010100 is 3355508992,
    // which minus 4294967296 gives -939458304, and reading must turn that back into the unsigned
    // value.
    EXPECT_TRUE(ReadXrefMarker("zv://x|_XREF_-939458304:721620992|_IGNORE_", r));
    EXPECT_EQ(r, (TBCVR{0xC8010100u, MakeBcv(43, 3, 16)}));
    for (const char* bad : {"_XREF_12", "_XREF_a:b", "_XREF_1:", "_XREF_1:99999999999", "none"}) {
        EXPECT_FALSE(ReadXrefMarker(bad, r)) << bad;
        // A failed read leaves an empty range, so a caller that ignores the result does not go on
        // with the passage of the previous link.
        EXPECT_EQ(r, TBCVR{});
    }

    EXPECT_TRUE(HasMarker("zv://x|_IGNORE_|y", MarkIgnore));
    EXPECT_TRUE(HasMarker("_NOLINK_|_IGNORE_", MarkNoLink));
    // A marker has to fill a whole piece between "|" signs. Text that merely begins like one, such
    // as "_IGNORE_X", does not count.
    EXPECT_FALSE(HasMarker("zv://x|_IGNORE_X", MarkIgnore));
    EXPECT_FALSE(HasMarker("zv://[strong]?t=G1&|_STRONG_G1", MarkStrong));  // a value marker
    EXPECT_TRUE(HasMarker("x|_STRONG_G1|_STRONG_IN_ORIG_", MarkStrongInOrig));

    QByteArray all;
    // The counter is an int because a char could not reach 256. The range includes the zero byte,
    // so the value must be handled by length and not as a C string.
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(DecodeTxtValue(EncodeTxtValue(all)), all);
    // A "%" without two hexadecimal digits after it is kept as text, while "+" still becomes a
    // blank and "%4a" becomes "J", byte 0x4A.
    EXPECT_EQ(DecodeTxtValue("100%+%4+%zz%4a"), "100% %4 %zzJ");  // broken escapes stay
}

TEST_F(Links, WrittenTargetsReadBack)
{
    const TBCVRs ranges{R(43, 3, 16, 43, 3, 18), R(1, 1, 1)};
    const TURLData bible(MakeBibleLink(ranges, "XYZ", "popup=0&rpsid=9"));
    EXPECT_TRUE(bible.IsValid());
    EXPECT_EQ(bible.GetRanges(), ranges);
    EXPECT_EQ(bible.GetVolume(), VolXyz);
    EXPECT_EQ(bible.GetPopupMode(), 0);
    EXPECT_EQ(bible.GetReadingPlanSessionId(), 9);

    // The cross-reference target states the passage twice, as the dotted id and as packed numbers
    // in the marker. Both readers must come to the same range, since different code uses each
    // form.
    const QByteArray xref = MakeXrefTarget(ranges[0]);
    TBCVR marked;
    EXPECT_TRUE(ReadXrefMarker(xref, marked));
    EXPECT_EQ(TURLData(xref).GetRange(), marked);

    // The subject holds the characters with a meaning in a link ("=", "&", "#", "?"), blanks and a
    // non-ASCII letter. No topic has this name; the test checks the module and the text, not the
    // topic.
    const QString subject = QString::fromUtf8("a=b & c#d? ż");
    const TURLData topic(MakeLink(KindDictionary, "strongs", TopicQuery(subject)));
    EXPECT_EQ(topic.GetModule(), Strongs.get());
    EXPECT_EQ(topic.GetSubject(), subject);  // an escaped "#" starts no anchor
    EXPECT_EQ(topic.GetAnchor(), QString());

    // The lemma mixes RTF braces and backslashes, Greek UTF-8 bytes, a literal "%" and a literal
    // "+". The last two would change on the way back if the writer left them unescaped.
    const QByteArray lemma = "{\\b\\fs20 Lemma:} \\fs28\\f1  \xce\xbb\xcf\x8c\xce\xb3\xce\xbf\xcf\x82 50% + more";
    IURLsData list;
    // The extra link is passed with its own leading "|", as the morphology writer inserts it
    // unchanged between its markers.
    ParseURLList(MakeMorphTarget("[morph]", "N-NSM", true, "|" + MakeTxtLink(lemma)), nullptr,
                 kSection, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetModule(), Morph.get());
    EXPECT_EQ(list[0]->GetSubject(), QStringLiteral("N-NSM"));
    EXPECT_EQ(list[0]->GetPopupMode(), 2);
    // The list hands out entries through an interface, and the decoded text is a member of
    // TURLData, hence the cast.
    EXPECT_EQ(static_cast<const TURLData&>(*list[1]).Txt, lemma);

    const TURLData strong(MakeStrongTarget("[strong]", "G3588", false, TStrongFlag::SameAsPrev), false,
                          kSection);
    EXPECT_TRUE(strong.IsValid());
    EXPECT_EQ(strong.GetTopicId(), 10);
    // The pieces after the link are markers, so they do not count as further links.
    EXPECT_TRUE(strong.GetNextLinks().isEmpty());
}

} // namespace
