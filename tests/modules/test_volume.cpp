// Bible volumes on small generated texts: properties and the user's overrides, verse
// rules, code-page modules, letters, the about text and the choice of volume.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "BibleFixtures.h"
#include "TDraggedVerses.h"
#include "TVolume.h"
#include "CoreFakes.h"
#include "PlatformFakes.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvSettings.h"

using namespace Fixture;

namespace {

// The volume takes over the module. The strings in user are key=value lines laid over the module's
// own properties.
std::unique_ptr<TVolume> OpenVolume(const QString& path, const QStringList& user = {})
{
    return std::make_unique<TVolume>(std::make_unique<TBibleModule>(path), user);
}

// With the BOM on, the information block is read as UTF-8. Tests of code-page modules fill a
// TBibleText themselves and leave the BOM off.
QString NtWithInfo(const QString& name, const QByteArray& info, bool bom = true)
{
    TBibleText t{.Bom = bom};
    t.Info = info;
    return WriteBible(ZvTest::MakeTempDir("vol"), name, t);
}

// Verses are numbered in one run through the whole Bible. The New Testament starts at 23146, so
// John 3:16 lies 2991 verses after its first verse.
const int John316 = 26137;

class Options : public TOptionSwitches {
public:
    QByteArrayList on;
    // The empty name counts as on, so a rule that names no toggle is not held back by this object.
    bool IsOptionOn(const QByteArray& name) override { return name.isEmpty() || on.contains(name); }
};

class VolumeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is opened once and then shared by the tests of this fixture, so a test
        // that writes to it has to remove its keys again before it ends.
        if (!GetConfig())
            OpenConfig();
    }
};

} // namespace

TEST_F(VolumeTest, WithoutInformationBlockAllDefaultsApply)
{
    auto v = OpenVolume(WriteBible(ZvTest::MakeTempDir("bare"), "tiny.nt", {}));
    // With no properties to read, the name is the file name without its extension, and both the
    // title and the description are that name with a capital first letter.
    EXPECT_EQ(v->Name, "tiny");
    EXPECT_EQ(v->ShortTitle, "Tiny");
    EXPECT_EQ(v->Description, "Tiny");
    EXPECT_EQ(v->Visible, 1);
    // The largest 32-bit int: in ascending order no volume can come after one that gives no order.
    EXPECT_EQ(v->Order, 2147483647);
    EXPECT_EQ(v->ColorIndex, -1);
    EXPECT_EQ(v->Charset, 0);
    EXPECT_EQ(v->CodePage, 1252);
    EXPECT_EQ(v->Patch, "1");
    EXPECT_EQ(v->Requires, "3.0.0.702");
    EXPECT_EQ(v->RequiresNewer, 0);
    EXPECT_EQ(v->UntranslatedStrongFormat, "(%s)");
    EXPECT_EQ(v->SameWordStrongFormat, "[%s]");
    EXPECT_TRUE(v->StrongsDct.isEmpty());
    EXPECT_EQ(v->GetFirstVerse(), 23146);
    EXPECT_EQ(v->GetLastVerse(), 31102);
    // 23145 is the last verse before the New Testament. Asking for the text of a verse outside the
    // volume's range gives an empty string, not an error.
    EXPECT_FALSE(v->HasVerse(23145));
    EXPECT_EQ(v->GetVerseText(1), "");
    EXPECT_EQ(v->GetVerseText(23146), "v23146");
}

TEST_F(VolumeTest, ModulePropertiesAndTheUsersOverrides)
{
    const QString path = NtWithInfo("props.nt",
                                    "\nshort.title=Module Title\ndescription=Beschreibung über\nid=PROPS\nlang=deu\n"
                                    "strongs.dct=strongs\nmorph.dct=morph\nversion.major=2\nversion.minor=x\n"
                                    "font=Default,No Such Font,Default \nfont.size=-2\nr2l=yes\nnotags=1\n"
                                    "requires=99.0\nvisible=1\norder=7\nabout=<p>Hi</p>\n");
    // The user's lines win over the module's. Two values are special for dictionaries:
    // "_view_default_" empties the choice, and "_module_default_" falls back to what the module
    // names.
    auto v = OpenVolume(path, {"visible=0", "short.title=Mein Titel", "strongs.dct=_view_default_",
                               "morph.dct=_module_default_", "order=3", "new.key=1"});
    EXPECT_EQ(v->ShortTitle, "Mein Titel");
    EXPECT_EQ(v->Description, QString("Beschreibung über"));
    EXPECT_EQ(v->Id, "PROPS");
    EXPECT_EQ(v->Lang, "deu");
    EXPECT_EQ(v->Visible, 0);
    EXPECT_EQ(v->Order, 3);
    // The module's own choice is kept apart from the effective one, so it is still known while the
    // user's setting hides it.
    EXPECT_EQ(v->ModuleStrongsDct, "strongs");
    EXPECT_EQ(v->StrongsDct, "");  // the view's default
    EXPECT_EQ(v->MorphDct, "morph");
    EXPECT_EQ(v->VersionMajor, 2);
    // "version.minor=x" is not a number and quietly becomes 0, unlike the properties of the next
    // test, which stop the volume from loading.
    EXPECT_EQ(v->VersionMinor, 0);
    // The third piece has a trailing blank, so it is a different name from "Default" and is
    // dropped just as the unknown font is. One entry is left of three.
    EXPECT_EQ(v->Fonts, QStringList{"Default"});  // pieces as they stand, unknown ones dropped
    EXPECT_EQ(v->GetPreferredFont(), "Default");
    EXPECT_EQ(v->FontSize, -2);
    EXPECT_EQ(v->RightToLeft, 1);
    EXPECT_EQ(v->NoTags, 1);
    EXPECT_EQ(v->RequiresNewer, 1);
    // A key that the module does not have is added to the properties, not ignored.
    EXPECT_TRUE(v->Properties.contains("new.key=1"));
    EXPECT_EQ(v->GetAboutText(),
              "<html><head><meta HTTP-EQUIV=\"content-type\" CONTENT=\"text/html; charset=UTF-8\"></head><p>Hi</p>"
              "</body></html>");
}

TEST_F(VolumeTest, NonNumericLoadingPropertiesFailTheVolume)
{
    for (const char* info : {"\nvisible=yes\n", "\norder=first\n", "\ncolor.index=red\n", "\ncharset=greek\n"}) {
        const QString path = NtWithInfo("bad.nt", info);
        EXPECT_THROW(OpenVolume(path), EConvertError) << info;
    }
    // 300 is a valid number but outside the range of a charset, so it raises a different error
    // from text that is no number.
    EXPECT_THROW(OpenVolume(NtWithInfo("bad.nt", "\ncharset=300\n")), ERangeError);
    // The module itself is fine here: the bad value comes from the user's lines, which are
    // converted as strictly as the module's.
    EXPECT_THROW(OpenVolume(NtWithInfo("ok.nt", ""), {"order=soon"}), EConvertError) << "user value";
}

TEST_F(VolumeTest, CodePageModuleReturnsUtf8AndKeepsRawBytes)
{
    TBibleText t;
    // These are single bytes of code page 1253. With no BOM in the file the module is not taken
    // for UTF-8, and charset 161 selects the page.
    t.Verse = [](int vi) { return vi == 23146 ? QByteArray("\xC2\xDF\xE2\xEB\xEF\xF2 <TS>\xE1<Ts>") : "v"; };
    t.Info = "\ncharset=161\nshort.title=\xC5\xEB\xEB\n";
    // The user's description is already Unicode and must not go through the code page, while the
    // module's short title, three raw bytes, must.
    auto v = OpenVolume(WriteBible(ZvTest::MakeTempDir("greek"), "gr.nt", t), {"description=Ελληνικά"});
    EXPECT_FALSE(v->IsUtf8());
    EXPECT_EQ(v->CodePage, 1253);
    EXPECT_EQ(v->ShortTitle, QString("Ελλ"));
    EXPECT_EQ(v->Description, QString("Ελληνικά"));
    QByteArray raw;
    v->GetRawVerseText(23146, raw);
    // The raw call hands back the bytes of the file. Conversion to UTF-8 belongs to GetVerseText,
    // and the tags survive it because ASCII is the same in both encodings.
    EXPECT_EQ(raw, "\xC2\xDF\xE2\xEB\xEF\xF2 <TS>\xE1<Ts>");
    EXPECT_EQ(QString::fromUtf8(v->GetVerseText(23146)), QString("Βίβλος <TS>α<Ts>"));
}

TEST_F(VolumeTest, VerseRulesByModeToggleAndReference)
{
    const QString path = NtWithInfo(
        "rules.nt",
        "\nverse.rule.1=\"v(\\d+)\",\"w$1\",\"onsearch=1\"\nverse.rule.2=w,\"W[vref]\",\"toggle=refs\"\n"
        "verse.rule.3=\"(\",never\nverse.rule.4=\"^\",\"<$&>\"\n");
    auto v = OpenVolume(path);
    ASSERT_EQ(v->VerseRules.size(), 3u + 1u);
    // In search mode only rule 1 runs, being the only one with onsearch=1: v26137 becomes w26137.
    // With all rules on, rule 2 then turns "w" into "W43.3.16" in front of the remaining 26137,
    // and rule 4 matches the empty start of the text, where $& is empty, so it inserts "<>".
    EXPECT_EQ(v->GetVerseText(John316, vmNoRules), "v26137");
    EXPECT_EQ(v->GetVerseText(John316, vmSearchRules), "w26137");
    EXPECT_EQ(v->GetVerseText(John316, vmAllRules), "<>W43.3.1626137");
    Options opts;
    QByteArray text;
    // Passing an options object brings the toggles into play. In the calls above there was none,
    // and rule 2 ran although it has a toggle.
    v->GetVerseText(John316, nullptr, text, &opts, nullptr, vmAllRules);
    EXPECT_EQ(text, "<>w26137");  // "refs" is off
    opts.on = {"refs"};
    v->GetVerseText(John316, nullptr, text, &opts, nullptr, vmAllRules);
    EXPECT_EQ(text, "<>W43.3.1626137");
    // Compiled is set even though there is no Regex. The pair tells a rule that was tried and
    // failed from one not yet tried, so the bad pattern is not compiled again for each verse.
    EXPECT_EQ(v->VerseRules[2].Compiled, 1);
    EXPECT_FALSE(v->VerseRules[2].Regex);  // "(" does not compile: switched off for good
}

// A rule like (a+)+$ once froze the first start for minutes on one long verse: it now
// runs into the matching limits, is switched off and reported once, and the other rules
// and every other verse go on as before.
TEST_F(VolumeTest, RunawayVerseRuleIsDroppedAndReportedOnce)
{
    QStringList messages;
    // The handler holds a reference to the local messages list, so it has to be taken out again
    // before the test returns.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        messages << r.text;
        EXPECT_EQ(r.type & MB_ICONMASK, uint32_t(MB_ICONWARNING));
        return IDOK;
    });
    // The closing "!" keeps $ from matching after the run of a's, so the engine tries every way to
    // split the run. There are 2^(n-1) of them for n letters: 8 for four, and far beyond reach for
    // 6000.
    const QByteArray longVerse = QByteArray(6000, 'a') + "!";
    TBibleText t{.Bom = true};
    // Two neighbouring verses carry the long text, so the second fetch shows that the dropped rule
    // is not reported again.
    t.Verse = [&](int vi) { return vi == John316 || vi == John316 + 1 ? longVerse : "v" + QByteArray::number(vi); };
    t.Info = "\nverse.rule.1=\"(a+)+$\",x\nverse.rule.2=\"a!\",\"b\"\n";
    auto v = OpenVolume(WriteBible(ZvTest::MakeTempDir("vol"), "runaway.nt", t));

    // Only rule 2 leaves a trace: it turns the last "a!" into "b", so 5999 of the 6000 letters
    // remain. Had rule 1 matched, there would be an "x".
    const QByteArray expected = QByteArray(5999, 'a') + "b";
    EXPECT_EQ(v->GetVerseText(John316, vmAllRules), expected);
    EXPECT_EQ(v->GetVerseText(John316 + 1, vmAllRules), expected);
    EXPECT_EQ(v->GetVerseText(John316 - 1, vmAllRules), "v26136");
    EXPECT_FALSE(v->VerseRules[0].Regex);
    QCoreApplication::processEvents();  // the report is queued, never shown mid-drawing
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("runaway")) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains("(a+)+$")) << messages[0].toStdString();

    // The same module opened again (its rules are fresh copies) neither runs nor reports it.
    auto again = OpenVolume(v->GetFileName());
    // The refusal is therefore remembered outside the volume object: this second volume has
    // compiled nothing yet and still gives the right text without a new message.
    EXPECT_EQ(again->GetVerseText(John316, vmAllRules), expected);
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.size(), 1);
    ZvTest::AnswerBoxes({});
}

TEST_F(VolumeTest, ExtraRunsAvoidTitlesAndNotesAndDoNotLeakIntoTheNextVerse)
{
    TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == 23146 ? QByteArray("<TS>Título<Ts>Él dijo<RF>nota<Rf> más") : "plain"; };
    auto v = OpenVolume(WriteBible(ZvTest::MakeTempDir("runs"), "runs.nt", t));
    // Positions count characters of the verse without its title, note and tags, and the end is
    // exclusive. In "Él dijo más" the range 1 to 9 covers "l dijo m", and 0 to 2 covers "Él". The
    // bold run is cut at 1 so that the tags nest, and the yellow one is closed before the note and
    // opened again after it.
    TTagDataList extra{std::make_shared<TTagData>("yellow", 1, 9, hkBackground),
                       std::make_shared<TTagData>("", 0, 2, hkBold)};
    QByteArray text;
    v->GetVerseText(23146, nullptr, text, nullptr, &extra, vmAllRules);
    EXPECT_EQ(QString::fromUtf8(text),
              QString("<TS>Título<Ts><b>É</b><span style=\"background:yellow\"><b>l</b> dijo</span>"
                      "<RF>nota<Rf><span style=\"background:yellow\"> m</span>ás"));
    // The same buffer is used again with no extra runs: neither its old content nor the earlier
    // marks may show.
    v->GetVerseText(23147, nullptr, text, nullptr, nullptr, vmAllRules);
    EXPECT_EQ(text, "plain");
}

TEST_F(VolumeTest, LetterSetIsGroupedAndCached)
{
    TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == 23146 ? QByteArray("aA<WG1>á1<RF>zZ<Rf>") : QByteArray("a"); };
    const QString path = WriteBible(ZvTest::MakeTempDir("letters"), "l.nt", t);
    // Groups are separated by a NUL: here small letters, capitals, accented letters and digits.
    // The z and Z of the note and the letters inside the WG1 tag are left out.
    const QString expected = QString("a") + QChar(0) + "A" + QChar(0) + QString("á") + QChar(0) + "1";
    {
        // The block destroys the first volume, so the one opened later cannot answer from letters
        // it holds in memory.
        auto v = OpenVolume(path);
        EXPECT_EQ(v->GetLetters(), expected);
    }
    const QString cache = GetCacheFileName(path, LettersSuffix);
    ASSERT_TRUE(QFileInfo::exists(cache));
    // The cache is bare UTF-16 without a header: 7 characters make 14 bytes.
    EXPECT_EQ(QFileInfo(cache).size(), expected.size() * 2);
    QFile f(cache);
    // WriteOnly empties the file first. The length 2 is passed because a plain C string would end
    // before the zero byte, which is the upper half of the UTF-16 "x".
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("x\0", 2));
    f.close();
    auto v = OpenVolume(path);
    EXPECT_EQ(v->GetLetters(), "x");  // read back from the cache, not recomputed
}

TEST_F(VolumeTest, CodePageLetterSet)
{
    TBibleText t;
    t.Verse = [](int) { return QByteArray("\xE1\xC1"); };  // α Α in 1253
    t.Info = "\ncharset=161\n";
    auto v = OpenVolume(WriteBible(ZvTest::MakeTempDir("gl"), "gl.nt", t));
    // There are no accented letters or digits in this text, so nothing follows the NUL after the
    // capitals.
    EXPECT_EQ(v->GetLetters(), QString("α") + QChar(0) + QString("Α") + QChar(0));
}

TEST_F(VolumeTest, DictionaryChoiceIsStoredInTheVolumesSection)
{
    auto v = OpenVolume(NtWithInfo("dct.nt", "\nstrongs.dct=mine\n"));
    ZvTest::THeldKeys noKeys;
    // The module names a Strong's dictionary but no morphology dictionary, so only the first
    // question is answered with yes.
    EXPECT_TRUE(v->UsesModuleStrongsDictionary());
    EXPECT_FALSE(v->UsesModuleMorphDictionary());
    v->SetStrongsDictionary("other");
    EXPECT_EQ(v->GetStrongsDictionary(), "other");
    EXPECT_EQ(GetConfig()->ReadString("bible:dct", "strongs.dct", ""), "other");
    EXPECT_FALSE(v->UsesModuleStrongsDictionary());
    // Choosing the module default brings back "mine", the value that "other" had covered, without
    // the module being opened again.
    v->SetStrongsDictionary("_module_default_");
    EXPECT_EQ(v->GetStrongsDictionary(), "mine");
    EXPECT_TRUE(v->UsesModuleStrongsDictionary());
    v->SetMorphDictionary("_view_default_");
    EXPECT_EQ(v->GetMorphDictionary(), "");
    GetConfig()->EraseSection("bible:dct");
}

TEST_F(VolumeTest, ChoosingTheVolumeForAFollowedVerse)
{
    const QString dir = ZvTest::MakeTempDir("choose");
    auto nt = OpenVolume(WriteBible(dir, "n.nt", {}));
    auto ot = OpenVolume(WriteBible(dir, "o.ot", {.Scope = tsOldTestament}));
    const TBCV genesis = MakeBcv(1, 1, 1), john = MakeBcv(43, 3, 16), johnChapter = MakeBcv(43, 3, 0);
    ZvTest::THeldKeys keys;
    // With no key held the default volume is wanted, and with Alt the view's own. If the wanted
    // one lacks the verse, the other is taken: John 3:16 with an Old Testament default goes to the
    // view. With no view the default is returned even though it has no Genesis, as the last case
    // shows.
    struct Case {
        Qt::KeyboardModifiers mods;
        bool altOnly;
        TBCV verse;
        TVolume* view;
        TVolume* def;
        TVolume* expected;
    } cases[] = {
        {{}, true, john, nt.get(), ot.get(), nt.get()},   // the default lacks it
        {{}, true, genesis, nt.get(), ot.get(), ot.get()},
        {Qt::AltModifier, true, genesis, ot.get(), nt.get(), ot.get()},
        {Qt::AltModifier, true, john, ot.get(), nt.get(), nt.get()},  // the view lacks it
        {Qt::ControlModifier, true, genesis, ot.get(), ot.get(), ot.get()},
        {Qt::ControlModifier, false, johnChapter, nt.get(), nt.get(), nt.get()},
        {{}, true, genesis, nullptr, nt.get(), nt.get()},
    };
    for (const Case& c : cases) {
        keys.Held = c.mods;
        EXPECT_EQ(TVolume::ChooseForVerse(c.view, c.def, c.altOnly, c.verse), c.expected);
    }
    // The setting turns the modifier test around.
    GetConfig()->WriteString("general", "reverse.bible.selection.logic", "1");
    keys.Held = {};
    EXPECT_EQ(TVolume::ChooseForVerse(ot.get(), nt.get(), true, genesis), ot.get());
    // The configuration outlives this test, and a setting left behind would turn the choice round
    // for later ones.
    GetConfig()->DeleteKey("general", "reverse.bible.selection.logic");
    EXPECT_EQ(VolumeAsArray(nt.get()), TVolumes{nt.get()});
    EXPECT_TRUE(VolumeAsArray(nullptr).empty());
}

TEST(DraggedVerses, CarriesRangesWithTheirVolumes)
{
    auto drag = std::make_unique<TDraggedVerses>(std::vector<TDraggedVerse>{{1, 3, nullptr}, {26137, 0, nullptr}});
    // The object is looked at through its base class, as a drop target gets it, and From has to
    // find the derived type again. Ordinary mime data yields null, so callers must test the
    // result.
    const QMimeData* data = drag.get();
    ASSERT_NE(TDraggedVerses::From(data), nullptr);
    EXPECT_TRUE(data->hasFormat(TDraggedVerses::MimeType()));
    EXPECT_EQ(TDraggedVerses::From(data)->Verses[1].First, 26137);
    QMimeData plain;
    EXPECT_EQ(TDraggedVerses::From(&plain), nullptr);
}
