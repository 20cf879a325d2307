/*
 * Exercises a string list whose rows carry text, an optional shared object and a number, and a
 * small reference-counted string holder. Sorting and lookup share one comparison, governed by the
 * case-sensitivity flag, so the expected positions follow from that flag, from the duplicate rule
 * and from when sorting is switched on. Refused operations are expected to throw: EZvError for
 * broken list rules and file failures, ERangeError for bad indexes.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "TestEnv.h"
#include "zvClasses.h"
#include "zvErrors.h"

namespace {
// Sorting is switched on last, so SetSorted has to order a list that is already filled instead of
// placing items one by one. dupAccept keeps items that compare equal, such as "A" and "a" without
// case.
TTntStringListWin9x SortedList(const QStringList& items, bool caseSensitive)
{
    TTntStringListWin9x list;
    list.SetCaseSensitive(caseSensitive);
    list.SetDuplicates(TTntStringListWin9x::dupAccept);
    list.AddStrings(items);
    list.SetSorted(true);
    return list;
}
}

TEST(StringList, CaseInsensitiveOrderAndFind)
{
    const TTntStringListWin9x list = SortedList({"b", "A", "a"}, false);
    EXPECT_EQ(list.Strings(2), "b");
    // "A" and "a" compare equal here, so the test leaves open which of them comes first.
    EXPECT_EQ(list.Strings(0).toLower(), "a");
    int index = -1;
    EXPECT_TRUE(list.Find("B", index));
    EXPECT_EQ(index, 2);
    // A miss still writes the index. Both forms of "a" are prefixes of "ab" and "b" sorts after
    // it, so the result is 2, the same number as the hit above; only the return value tells them
    // apart.
    EXPECT_FALSE(list.Find("ab", index));
    EXPECT_EQ(index, 2);  // where "ab" would go
    EXPECT_EQ(list.IndexOf("A"), 0);  // the first of the equal items
}

TEST(StringList, CaseSensitiveUsesCodeUnitOrder)
{
    const TTntStringListWin9x list = SortedList({"a", "B", "\u00E9", "b"}, true);
    // The order follows the unit values: B is 0x42, a is 0x61, b is 0x62 and é is 0xE9.
    EXPECT_EQ(list.ToStringList(), (QStringList{"B", "a", "b", "\u00E9"}));
    EXPECT_EQ(list.IndexOf("b"), 2);
    EXPECT_EQ(list.IndexOf("A"), -1);
}

TEST(StringList, ComparisonIsLocaleFreeFoldingByCodeUnit)
{
    TTntStringListWin9x cmp;
    const struct {
        const char16_t* a;
        const char16_t* b;
        int sign;
    } cases[] = {
        {u"abc", u"ABC", 0},
        {u"ab", u"abc", -1},           // a prefix sorts first
        {u"\u00C9", u"\u00E9", 0},     // Latin-1 upper and lower
        {u"\u0391", u"\u03B1", 0},     // Greek alpha
        {u"\u0410", u"\u0430", 0},     // Cyrillic A
        {u"Z", u"\u00E9", -1},         // code units, not the dictionary order of a locale
        {u"e\u0301", u"\u00E9", -1},   // no normalization
        {u"_", u"a", -1},              // "_" (0x5F) before folded letters (0x61..)
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        const int r = cmp.CompareStrings(a, b);
        // Only the sign of the result is checked, reduced to -1, 0 or 1; its size is left free.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << a.toStdString() << " vs " << b.toStdString();
        // Swapping the arguments must flip the sign, since sorting depends on a consistent order.
        const int back = cmp.CompareStrings(b, a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(StringList, SortedAddHonoursDuplicates)
{
    TTntStringListWin9x list;
    list.SetSorted(true);
    EXPECT_EQ(list.Add("m"), 0);
    EXPECT_EQ(list.Add("c"), 0);
    EXPECT_EQ(list.Add("x"), 2);
    EXPECT_EQ(list.Add("M"), 1);  // dupIgnore: the existing item
    EXPECT_EQ(list.Count(), 3);
    list.SetDuplicates(TTntStringListWin9x::dupError);
    EXPECT_THROW(list.Add("C"), EZvError);
    list.SetDuplicates(TTntStringListWin9x::dupAccept);
    // The list is c, m, x at this point. "M" equals "m" and goes in behind it at 2, which moves
    // "x" to 3.
    EXPECT_EQ(list.AddData("M", 7), 2);  // after the equal item
    EXPECT_EQ(list.Data(2), 7);
    // A sorted list chooses positions itself. Even this insert is refused, although "a" would
    // belong at 0.
    EXPECT_THROW(list.Insert(0, "a"), EZvError);
    EXPECT_THROW(list.SetStrings(0, "z"), EZvError);
}

TEST(StringList, ObjectsIndexesAndUnsortedOperations)
{
    TTntStringListWin9x list;
    list.Add("one");
    list.AddObject("two", std::make_shared<TTagData>("red", 1, 5, 2));
    list.Insert(0, "zero", nullptr, 9);
    EXPECT_EQ(list.ToStringList(), (QStringList{"zero", "one", "two"}));
    EXPECT_EQ(list.Data(0), 9);
    auto tag = list.ObjectAs<TTagData>(2);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->Tag, "red");
    EXPECT_EQ(tag->Kind, 2);
    EXPECT_EQ(tag->StartPos, 1);
    EXPECT_EQ(tag->EndPos, 5);
    // A row added without an object gives a null pointer, not an exception.
    EXPECT_FALSE(list.ObjectAs<TTagData>(1));
    EXPECT_EQ(list.IndexOf("ONE"), 1);  // unsorted: a scan with the same comparison
    list.Delete(1);
    EXPECT_EQ(list.IndexOf("one"), -1);
    // Two rows are left after the deletion, so index 2 is one past the end.
    EXPECT_THROW(list.Strings(2), ERangeError);
    EXPECT_THROW(list.Delete(-1), ERangeError);

    // A copy shares the objects: they live until the last holder lets go.
    TTntStringListWin9x copy = list;
    // Clearing drops only this list's references. In the copy the tagged row is at 1, because the
    // deletion had already moved it up from 2.
    list.Clear();
    EXPECT_EQ(copy.ObjectAs<TTagData>(1)->Tag, "red");
}

TEST(StringList, ResortsWhenCaseSensitivityChanges)
{
    TTntStringListWin9x list = SortedList({"b", "B", "a"}, false);
    // "b" and "B" were equal under the old rule and are ordered under the new one, so the list
    // must be sorted again before Find can rely on its order.
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.ToStringList(), (QStringList{"B", "a", "b"}));
    int index = 0;
    EXPECT_TRUE(list.Find("a", index));
    EXPECT_EQ(index, 1);
}

TEST(StringList, FilesAreUtf16WithBomAndCrLf)
{
    const QString path = QDir(ZvTest::MakeTempDir("strlist")).filePath("list.dat");
    TTntStringListWin9x list;
    list.Add("57|p0hilemon");
    list.Add(QStringLiteral("1|\u05D1\u05E8"));
    list.Add("");
    list.SaveToFile(path, TFileDurability::Durable);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // The literals are split because "\0" followed directly by a digit would be read as a longer
    // octal escape. The length is explicit because the data contains zero bytes.
    EXPECT_TRUE(raw.startsWith(QByteArray("\xFF\xFE" "5\0" "7\0", 6)));
    EXPECT_TRUE(raw.endsWith(QByteArray("\r\0\n\0\r\0\n\0", 8)));  // the empty last item

    TTntStringListWin9x back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.ToStringList(), list.ToStringList());

    // UTF-8 with and without a mark, any line break.
    const QString utf8Path = QDir(ZvTest::MakeTempDir("strlist")).filePath("u8.txt");
    QFile u8(utf8Path);
    ASSERT_TRUE(u8.open(QIODevice::WriteOnly));
    // The file mixes CR LF, LF and CR, and the last item has no break after it but still counts.
    u8.write("\xEF\xBB\xBF" "a\r\n\xC3\xA9\nc\rd");
    u8.close();
    back.LoadFromFile(utf8Path);
    EXPECT_EQ(back.ToStringList(), (QStringList{"a", "\u00E9", "c", "d"}));

    EXPECT_THROW(back.LoadFromFile(path + ".missing"), EZvError);
    EXPECT_EQ(back.Count(), 4);  // a failed load leaves the list alone
    // The target lies beneath a regular file, so the save must fail whatever the permissions are.
    EXPECT_THROW(list.SaveToFile(QDir(path).filePath("no/such/dir/x"), TFileDurability::Durable), EZvError);
}

TEST(WStringHolder, HoldsAndReportsItsString)
{
    auto holder = NewWStringObject(QStringLiteral("Gen 1:1"));
    EXPECT_EQ(holder.use_count(), 1);
    EXPECT_EQ(holder->GetValue(), "Gen 1:1");
    holder->SetValue("Exo 2:3");
    // The same holder seen through the general object pointer: the text set above must be found
    // without a copy.
    TObjectPtr asObject = holder;
    EXPECT_EQ(WStringOfObject(asObject), "Exo 2:3");

    TTagData other("x", 0, 0, 1);
    // An object of another type and a null pointer both give an empty string, so callers cannot
    // tell them from a holder with empty text.
    EXPECT_EQ(WStringOfObject(&other), "");
    EXPECT_EQ(WStringOfObject(nullptr), "");
}
