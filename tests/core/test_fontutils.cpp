/*
 * Checks how an English family name is read from a font's raw name table, how the font list is
 * built from such names, and how installed fonts are classified. Name tables are assembled in
 * memory, so a test can bend a record's offset or cut the data short. The list test replaces the
 * name reader with a counting lookup, which makes the caching visible. The tests on installed
 * fonts assert only for what the machine has.
 */
#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QHash>
#include "zvFontUtils.h"

using namespace FontUtils;

namespace {
// Font tables store numbers with the high byte first, whatever the machine's own order.
void AppendBe16(QByteArray& b, quint16 v)
{
    b += char(v >> 8);
    b += char(v & 0xFF);
}

struct TNameRecord {
    quint16 platform, encoding, language, nameId;
    QString text;
    // A value of 0 or more is written in place of the real offset, so a record can point outside
    // the table; -1 keeps the real one.
    int offsetOverride = -1;
};

// A "name" table laid out as fonts store it: header, 12-byte records, string storage.
QByteArray NameTable(const std::vector<TNameRecord>& records)
{
    QByteArray storage, table;
    AppendBe16(table, 0);
    AppendBe16(table, quint16(records.size()));
    // Storage starts right after the header and the records: two records give 6 + 2 * 12 = 30.
    AppendBe16(table, quint16(6 + 12 * records.size()));
    for (const TNameRecord& r : records) {
        QByteArray s;
        for (QChar c : r.text)
            AppendBe16(s, c.unicode());
        AppendBe16(table, r.platform);
        AppendBe16(table, r.encoding);
        AppendBe16(table, r.language);
        AppendBe16(table, r.nameId);
        AppendBe16(table, quint16(s.size()));
        // Offsets count from the start of the storage. This one is taken before the text is
        // appended, so the first record gets 0 and the next gets the byte length of the first
        // text.
        AppendBe16(table, quint16(r.offsetOverride >= 0 ? r.offsetOverride : storage.size()));
        storage += s;
    }
    return table + storage;
}

QString NameLookup(const QHash<QString, QString>& english, int* calls, const QString& local)
{
    ++*calls;
    return english.value(local);
}
}

TEST(FontUtils, AsciiFontNames)
{
    EXPECT_TRUE(IsAsciiFontName(""));
    EXPECT_TRUE(IsAsciiFontName("Times New Roman"));
    EXPECT_TRUE(IsAsciiFontName("SBL-Hebrew 2"));
    EXPECT_FALSE(IsAsciiFontName("Noto_Sans"));
    EXPECT_FALSE(IsAsciiFontName("@MS Mincho"));
    EXPECT_FALSE(IsAsciiFontName(QStringLiteral("\uFF2D\uFF33 \u660E\u671D")));
}

TEST(FontUtils, NameTableEnglishFamily)
{
    // In the first table only the last record has platform 3, language 1033 and name id 1
    // together. The three before it each differ in at least one of these and must be passed over.
    const QString jp = QStringLiteral("\uFF2D\uFF33 \u660E\u671D");
    EXPECT_EQ(EnglishFamilyFromNameTable(NameTable({{3, 1, 1041, 1, jp},
                                                     {1, 0, 0, 1, "Mac Name"},
                                                     {3, 1, 1033, 4, "MS Mincho Regular"},
                                                     {3, 1, 1033, 1, "MS Mincho"}})),
              "MS Mincho");
    // A record pointing outside the table is skipped for the next good one.
    EXPECT_EQ(EnglishFamilyFromNameTable(NameTable({{3, 1, 1033, 1, "Bad", 5000}, {3, 1, 1033, 1, "Good"}})),
              "Good");
    // A table with only a Japanese family name gives an empty string, not the local name.
    EXPECT_EQ(EnglishFamilyFromNameTable(NameTable({{3, 1, 1041, 1, jp}})), "");
    // Truncated tables and records.
    const QByteArray whole = NameTable({{3, 1, 1033, 1, "Name"}});
    // The whole table is 6 + 12 + 8 = 26 bytes, so 10 bytes end inside the only record.
    EXPECT_EQ(EnglishFamilyFromNameTable(whole.left(10)), "");
    // The record claims 8 bytes of text but 7 remain. The name is refused as a whole, not returned
    // shortened.
    EXPECT_EQ(EnglishFamilyFromNameTable(whole.left(whole.size() - 1)), "");
    EXPECT_EQ(EnglishFamilyFromNameTable(QByteArray()), "");
}

TEST(FontUtils, BuildListSubstitutesEnglishNamesAndMerges)
{
    const QString jp = QStringLiteral("\uFF2D\uFF33 \u660E\u671D");
    const QString cn = QStringLiteral("\u5B8B\u4F53");
    const QString nameless = QStringLiteral("\u05D3\u05D5\u05D3");
    const QHash<QString, QString> english{{jp, "MS Mincho"}, {cn, "SimSun"}};
    int calls = 0;
    const TTntStringListWin9x list = BuildFontList(
        {"Arial", "arial", "@Batang", "Batang", jp, "@" + jp, cn, nameless, "@", "zeta"},
        [&](const QString& n) { return NameLookup(english, &calls, n); });

    // "Default" is not in the input; the builder adds it. "arial" merges into "Arial", and each
    // "@" variant merges into its plain name.
    EXPECT_EQ(list.ToStringList(),
              (QStringList{"@", "Arial", "Batang", "Default", "MS Mincho", "SimSun", "zeta", nameless}));
    // The "@" variant of a name already read hits the cache; names without an English
    // name ("@" alone is not a plain name either) are asked each time.
    EXPECT_EQ(calls, 4);

    const auto mincho = list.ObjectAs<TFontData>(list.IndexOf("MS Mincho"));
    ASSERT_TRUE(mincho);
    EXPECT_EQ(mincho->LocalName, jp);
    EXPECT_EQ(mincho->EnglishName, "MS Mincho");
    const auto batang = list.ObjectAs<TFontData>(list.IndexOf("Batang"));
    ASSERT_TRUE(batang);  // the vertical variant came first and carries its own name
    EXPECT_EQ(batang->LocalName, "@Batang");
    const auto plain = list.ObjectAs<TFontData>(list.IndexOf("zeta"));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->LocalName.isEmpty());
    EXPECT_TRUE(plain->EnglishName.isEmpty());
    EXPECT_FALSE(list.Objects(list.IndexOf("Default")));
}

TEST(FontUtils, InstalledFontList)
{
    const TTntStringListWin9x& list = GetFontList();
    EXPECT_EQ(&list, &GetFontList());  // built once
    EXPECT_GE(list.IndexOf("Default"), 0);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(list.CompareStrings(list.Strings(i - 1), list.Strings(i)), 0);
    for (const QString& f : QFontDatabase::families()) {
        // Other families may be listed under their English name, so looking them up by their own
        // name would prove nothing.
        if (IsAsciiFontName(FamilyWithoutFoundry(f))) {
            EXPECT_GE(list.IndexOf(FamilyWithoutFoundry(f)), 0) << f.toStdString();
        }
    }
}

TEST(FontUtils, FoundrySuffix)
{
    EXPECT_EQ(FamilyWithoutFoundry("Nimbus Sans [urw]"), "Nimbus Sans");
    EXPECT_EQ(FamilyWithoutFoundry("DejaVu Sans"), "DejaVu Sans");
    // A bracketed part with nothing before it is kept, so the result never becomes empty here.
    EXPECT_EQ(FamilyWithoutFoundry("[x]"), "[x]");
}

TEST(FontUtils, EnglishNameOfInstalledFont)
{
    QString family;
    for (const QString& f : QFontDatabase::families())
        if (f == "DejaVu Sans")
            family = f;
    if (family.isEmpty())
        GTEST_SKIP() << "DejaVu Sans is not installed";
    EXPECT_EQ(GetEnglishFontName(QFont(family)), "DejaVu Sans");
    // Qt draws an unknown family with some other face; the answer must be empty, not that face's
    // name.
    EXPECT_EQ(GetEnglishFontName(QFont("No Such Family 123")), "");
}

TEST(FontUtils, SymbolAndFixedPitchFonts)
{
    QString symbol, fixed, proportional;
    for (const QString& f : QFontDatabase::families()) {
        const QString name = FamilyWithoutFoundry(f);
        // Symbol is tested first, so a symbol face that is also fixed pitch does not end up as the
        // fixed sample. The last match of each kind is kept.
        if (QFontDatabase::writingSystems(f).contains(QFontDatabase::Symbol))
            symbol = name;
        else if (QFontDatabase::isFixedPitch(f))
            fixed = name;
        else if (!QFontDatabase::isFixedPitch(f))
            proportional = name;
    }
    EXPECT_FALSE(IsSymbolFont("No Such Family 123"));
    EXPECT_FALSE(IsSymbolFont(""));
    EXPECT_FALSE(IsFixedPitchFont("No Such Family 123"));
    if (!proportional.isEmpty()) {
        EXPECT_FALSE(IsSymbolFont(proportional.toUtf8())) << proportional.toStdString();
    }
    if (!symbol.isEmpty()) {
        EXPECT_TRUE(IsSymbolFont(symbol.toUtf8())) << symbol.toStdString();
    }
    if (!fixed.isEmpty()) {
        // The lower-cased name shows that the lookup ignores case.
        EXPECT_TRUE(IsFixedPitchFont(fixed.toLower().toUtf8())) << fixed.toStdString();
    }
}
