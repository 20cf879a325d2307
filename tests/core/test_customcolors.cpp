// The colour dialog's 16 custom colours in `general`/`custom.colors`: one written form,
// read leniently.
#include <gtest/gtest.h>
#include "TTntMemIniFile.h"
#include "zvCustomColors.h"

namespace {

CustomColors::TPlaces Unused()
{
    // The baseline that the tests edit. clNone marks a place as unused, and Format writes it as
    // FFFFFFFF.
    CustomColors::TPlaces p;
    p.fill(clNone);
    return p;
}

} // namespace

TEST(CustomColors, WrittenFormIsSixteenNamedHexEntries)
{
    CustomColors::TPlaces p = Unused();
    p[0] = 0x0000FF;
    // The digits are written in plain numeric order, so 0x563412 becomes 563412 with no bytes
    // swapped.
    p[5] = 0x563412;
    const QString text = CustomColors::Format(p);
    const QStringList entries = text.split(u',');
    // This has to stop the test on failure, because the checks below index up to entry 15.
    ASSERT_EQ(entries.size(), 16);
    EXPECT_EQ(entries[0], "ColorA=0000FF");
    EXPECT_EQ(entries[1], "ColorB=FFFFFFFF") << "an unused place";
    EXPECT_EQ(entries[5], "ColorF=563412");
    EXPECT_EQ(entries[15], "ColorP=FFFFFFFF");
    EXPECT_EQ(CustomColors::Parse(text), p) << "what is written reads back";
    EXPECT_EQ(CustomColors::ToLines(p), entries) << "the colour button's lines are the same entries";
}

TEST(CustomColors, ReadingIsLenient)
{
    // Each text is parsed into all sixteen places. In "ColorB=000001,000002,$000003" the name
    // selects place 1, and the two unnamed entries then take places 2 and 3. A value that cannot
    // be used leaves its own place unused without disturbing later entries.
    struct Case {
        const char* name;
        QString text;
        std::vector<std::pair<int, TColor>> used;  // every other place unused
    } cases[] = {
        {"empty", "", {}},
        {"names place entries, in any order and case", "colorc=00FF00, ColorA=0000FF", {{0, 0xFF}, {2, 0xFF00}}},
        {"unnamed entries follow the previous place", "ColorB=000001,000002,$000003", {{1, 1}, {2, 2}, {3, 3}}},
        {"quotes, blanks, 0x and # prefixes", R"( "ColorA=0x0A0B0C" , "#102030")", {{0, 0x0A0B0C}, {1, 0x102030}}},
        {"system colours, none and garbage leave places unused", "ColorA=FF000005,ColorB=zz,ColorC=,ColorD=000004",
         {{3, 4}}},
        {"a bad name counts as no name", "ColorZ=000009", {{0, 9}}},
        {"past the sixteenth place: dropped", "ColorP=000010,000011", {{15, 0x10}}},
        {"empty entries are skipped", ",,ColorB=000002,,", {{1, 2}}},
    };
    for (const Case& c : cases) {
        // Starting from unused places means that a stray colour in a place the case does not list
        // also fails.
        CustomColors::TPlaces expected = Unused();
        for (const auto& [place, colour] : c.used)
            expected[size_t(place)] = colour;
        EXPECT_EQ(CustomColors::Parse(c.text), expected) << c.name;
    }
}

TEST(CustomColors, KeptInTheGeneralSection)
{
    TTntMemIniFile ini;
    // A missing key is not an error: it reads as sixteen unused places.
    EXPECT_EQ(CustomColors::Read(ini), Unused());
    CustomColors::TPlaces p = Unused();
    p[2] = 0x123456;
    CustomColors::Write(ini, p);
    // Looks at the stored text directly, so the section, the key and the written form are fixed as
    // well as the round trip. Place 2 appears as ColorC.
    EXPECT_TRUE(ini.ReadString("general", "custom.colors", {}).startsWith("ColorA=FFFFFFFF,ColorB=FFFFFFFF,ColorC=123456"));
    EXPECT_EQ(CustomColors::Read(ini), p);
}
