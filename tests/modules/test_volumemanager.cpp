/*
 * Checks how a volume manager finds the Bible files of a folder, orders and hides them, chooses
 * the default, reports files it can't use and reloads changed ones. The fixture gives each test an
 * empty folder and records the message boxes. A test writes its files, calls Rescan so that they
 * are discovered, and then constructs a TVolumeManager, which loads them at once. The
 * configuration is shared by the whole process, so settings have to be written before the manager
 * that should see them and are removed after each test.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "BibleFixtures.h"
#include "CoreFakes.h"
#include "IFolderPicker.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TVolumeManager.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

using namespace Fixture;

namespace {

class VolumeManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An open configuration is kept from one test to the next, which is why TearDown has to
        // remove what a test wrote.
        if (!GetConfig())
            OpenConfig();
        folder = ZvTest::MakeTempDir("bibles");
        SetProgramFolder(ZvTest::MakeTempDir("program"));
        GetConfig()->WriteString("general", "volume.root.paths", folder);
        // Boxes are answered with OK instead of waiting for a user, and their texts are kept in
        // the order they came, so a test can check both what was reported and that nothing was.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            messages.append(r.text);
            return IDOK;
        });
        Rescan();
    }
    void TearDown() override
    {
        // Visibility is stored under "bible:" plus the volume's name. Names such as a and b recur
        // in these tests, so a leftover visible=0 would hide a volume in a later one.
        for (const QString& section : GetConfig()->ReadSections())
            if (section.startsWith("bible:"))
                GetConfig()->EraseSection(section);
        for (const char* key : {"volume.root.paths", "vol.default"})
            GetConfig()->DeleteKey("general", key);
        TFileManager::Finalize();
        SetProgramFolder(QString());
    }
    // Restarts the file manager so that it looks at the folders again. SetUp calls this while the
    // folder is still empty, so a test must call it once more after writing its files.
    static void Rescan()
    {
        TFileManager::Finalize();
        TFileManager::Initialize();
    }
    // Writes a Bible into the fixture's folder and returns its path. Each line of info is one
    // setting, as in "short.title=Z\norder=5", and missing is the number of verse lines to leave
    // out.
    QString Bible(const QString& name, const QByteArray& info = {}, int missing = 0)
    {
        TBibleText t{.MissingLines = missing};
        if (!info.isEmpty())
            t.Info = "\n" + info;
        return WriteBible(folder, name, t);
    }
    static QStringList Names(const TVolumes& volumes)
    {
        QStringList out;
        for (const TVolume* v : volumes)
            out.append(v->Name);
        return out;
    }

    QString folder;
    QStringList messages;
};

} // namespace

TEST_F(VolumeManager, OrdersByOrderThenTitleAndPicksTheDefault)
{
    Bible("b.nt", "short.title=B");
    Bible("a.nt", "short.title=a");
    Bible("c.nt", "short.title=C");
    Bible("o.nt", "short.title=Z\norder=5");
    Rescan();
    TVolumeManager m;
    EXPECT_EQ(Names(m.Volumes), (QStringList{"o", "a", "b", "c"}));
    // Volumes without an order setting are numbered from 1000000 on in title order, ignoring case:
    // a, B, C. The explicit 5 of o is far below that, so o comes first.
    EXPECT_EQ(m.FindByFileName("a")->Order, 1000000);
    EXPECT_EQ(m.FindByFileName("b")->Order, 1000001);
    EXPECT_EQ(m.FindByFileName("c")->Order, 1000002);
    EXPECT_EQ(m.Count, 4);
    EXPECT_EQ(m.VisibleCount, 4);
    EXPECT_EQ(m.DefaultVolume->Name, "o");
    // This list is sorted with case, so the capitals B, C and Z come before the small a, unlike in
    // Volumes.
    EXPECT_EQ(Names(m.GetVisibleSortedByTitle()), (QStringList{"b", "c", "o", "a"}));  // B C Z a
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(StartupIncomplete);

    m.SetDefaultVolume(m.FindByFileName("c"));
    // The choice is written to the configuration at once, so choosing the default again in
    // RebuildVisible arrives at the same volume.
    EXPECT_EQ(GetConfig()->ReadString("general", "vol.default", ""), "c");
    m.RebuildVisible();
    EXPECT_EQ(m.DefaultVolume->Name, "c");
}

TEST_F(VolumeManager, HiddenVolumesAndTheDefaultSetting)
{
    Bible("a.nt");
    Bible("b.nt");
    Bible("c.nt");
    Rescan();
    GetConfig()->WriteString("bible:b", "visible", "0");
    // The setting still finds volume b although it is written with a capital and the extension.
    GetConfig()->WriteString("general", "vol.default", "B.nt");
    {
        TVolumeManager m;
        EXPECT_EQ(m.VisibleCount, 2);
        EXPECT_FALSE(m.IsVisible(m.FindByFileName("b")));
        EXPECT_EQ(m.DefaultVolume, m.FindByFileName("b"));  // hidden, still the default
    }
    // A name that matches no volume is passed over and the first visible volume becomes the
    // default.
    GetConfig()->WriteString("general", "vol.default", "missing");
    {
        TVolumeManager m;
        EXPECT_EQ(m.DefaultVolume->Name, "a");
    }
    for (const char* name : {"bible:a", "bible:c"})
        GetConfig()->WriteString(name, "visible", "0");
    // All three volumes are now hidden. The manager shows one anyway, so the visible list is not
    // empty, but leaves the stored 0 as it is.
    TVolumeManager m;
    EXPECT_EQ(m.VisibleCount, 1);
    EXPECT_EQ(Names(m.VisibleVolumes), QStringList{"a"});  // the first in file order, this run only
    EXPECT_EQ(GetConfig()->ReadString("bible:a", "visible", ""), "0");
}

TEST_F(VolumeManager, BadFilesAreReportedAndSkipped)
{
    // Each file fails for its own reason: one verse line too few, a value that is not a valid
    // switch, and a required version above the program's.
    const QString shortFile = Bible("short.nt", {}, 1);
    const QString bad = Bible("bad.nt", "visible=maybe");
    const QString newer = Bible("newer.nt", "requires=99.0.0.0");
    Bible("good.nt");
    Rescan();
    TVolumeManager m;
    EXPECT_EQ(Names(m.Volumes), QStringList{"good"});
    // The texts are read by index below, so their order matters: the version message comes last,
    // although newer.nt sorts before short.nt.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith("Error opening the Bible file " + bad + ":\r"));
    // The reader is told what is wrong, not the name of an exception class.
    EXPECT_FALSE(messages[0].contains("EConvertError")) << messages[0].toStdString();
    EXPECT_EQ(messages[1], "Error opening the Bible file " + shortFile + ":\rThe Bible file " + shortFile +
                               " has fewer verse lines than a complete text needs, so it is incomplete or damaged. "
                               "Installing it again may help.");
    EXPECT_EQ(messages[2], "The module " + newer + " requires a newer version of this program.");
}

TEST_F(VolumeManager, NoBibleAsksForAFolderOrEnds)
{
    // Counts the requests to end the program instead of letting them end it, so the test can go on
    // after the answer No.
    ZvTest::TExitCounter ended;
    QStringList questions;
    // The handler captures this by reference, so changing it later changes the answer without
    // installing a new handler.
    int answer = IDNO;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        questions.append(r.text);
        return answer;
    });
    {
        TVolumeManager m;
        EXPECT_EQ(ended.Count, 1);
        EXPECT_EQ(m.Count, 0);
        EXPECT_EQ(questions, QStringList{"No Bible texts were found. Would you like to set another folder for Bible texts?"});
    }
    const QString other = ZvTest::MakeTempDir("chosen");
    WriteBible(other, "found.nt", {});
    answer = IDYES;
    struct TChosenFolder final : IFolderPicker {
        QString folder, caption;
        QString BrowseForFolder(const QString& c) override
        {
            caption = c;
            return folder;
        }
    } picker;
    picker.folder = other;
    // The picker has to be provided before the manager is constructed, because the question is
    // asked and the folder browsed for during construction.
    TProvided<IFolderPicker> provided(&picker);
    TVolumeManager m;
    // Still 1 from the first manager: once the chosen folder yields a Bible there is no further
    // request to end.
    EXPECT_EQ(ended.Count, 1);
    EXPECT_EQ(picker.caption, "Choose the folder of your Bible texts");
    EXPECT_EQ(Names(m.Volumes), QStringList{"found"});
    EXPECT_EQ(GetConfig()->ReadString("general", "volume.root.paths", ""), other);
}

TEST_F(VolumeManager, VolumeListTexts)
{
    Bible("kjv.nt");
    Bible("web.nt");
    Rescan();
    TVolumeManager m;
    TVolume* kjv = m.FindByFileName("kjv");
    TVolume* web = m.FindByFileName("web");
    for (const char* name : {"kjv.nt", "KJV", "kjv"})
        EXPECT_EQ(m.FindByFileName(name), kjv) << name;
    // The case of the name is ignored, but not that of the extension.
    EXPECT_EQ(m.FindByFileName("kjv.NT"), nullptr);

    TVolumes out;
    // Unknown names are dropped, and the volume given as third argument is added at the end if the
    // list lacks it.
    m.ParseVolumeList("kjv,xxx", u',', web, out);
    EXPECT_EQ(out, (TVolumes{kjv, web}));
    // The previous content of out is replaced. Repeated names are kept, and the empty entry after
    // the last comma is dropped like an unknown one.
    m.ParseVolumeList("kjv,xxx,kjv,", u',', nullptr, out);
    EXPECT_EQ(out, (TVolumes{kjv, kjv}));
    // The second list decides the order: web is named there and moves to the front, kjv is not and
    // follows.
    m.ParseVolumeListInOrder("kjv,web", "web,zzz", out);
    EXPECT_EQ(out, (TVolumes{web, kjv}));

    EXPECT_EQ(TVolumeManager::JoinVolumeList({}), "__SEPARATOR__");
    EXPECT_EQ(TVolumeManager::JoinVolumeList({kjv, web}), "__SEPARATOR__,kjv,web");
    // One name now contains a comma and the other a bar, so neither can separate the list and the
    // semicolon is used.
    kjv->Name = "a,b";
    web->Name = "c|d";
    const QString text = TVolumeManager::JoinVolumeList({kjv, web});
    EXPECT_EQ(text, "__SEPARATOR__;a,b;c|d");
    // The character after the __SEPARATOR__ marker overrides the one passed in, so the text is
    // read correctly with either argument.
    for (QChar sep : {u',', u'|'}) {
        m.ParseVolumeList(text, sep, nullptr, out);
        EXPECT_EQ(out, (TVolumes{kjv, web}));
    }
    // This name uses up the separators there are to choose from. Joining must throw, since a list
    // written anyway could not be split again.
    kjv->Name = ",|;~#%*/_=+-@`!";
    EXPECT_THROW(TVolumeManager::JoinVolumeList({kjv}), ERangeError);
    kjv->Name = "kjv";
    web->Name = "web";
    EXPECT_EQ(TVolumeManager::ListToVolumes(TVolumeManager::VolumesToList({web, kjv})), (TVolumes{web, kjv}));
}

TEST_F(VolumeManager, ReloadKeepsThePlaceAndTheDefault)
{
    Bible("a.nt");
    const QString b = Bible("b.nt", "short.title=B\nvisible=1");
    Rescan();
    GetConfig()->WriteString("general", "vol.default", "b");
    TVolumeManager m;
    TVolume* old = m.DefaultVolume;
    WriteBible(folder, "b.nt", {.Info = "\nshort.title=B2\n"});
    QFile f(b);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The new time lies clearly ahead, so the index made for the old text counts as outdated even
    // if both files were written within the same moment.
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(5), QFileDevice::FileModificationTime);
    f.close();
    // The reload puts a new volume in place of the old one, so the old pointer must not be used
    // after this call.
    m.ReloadVolume(old);
    ASSERT_NE(m.DefaultVolume, nullptr);
    EXPECT_EQ(m.DefaultVolume->ShortTitle, "B2");
    EXPECT_TRUE(m.DefaultVolume->Module->Rebuilt);
    EXPECT_EQ(m.Volumes[1], m.DefaultVolume);
    EXPECT_EQ(m.VisibleVolumes[1], m.DefaultVolume);

    // A file that no longer opens leaves no freed volume behind.
    WriteBible(folder, "b.nt", {.MissingLines = 3});
    EXPECT_THROW(m.ReloadVolume(m.DefaultVolume), EZvError);
    EXPECT_EQ(Names(m.Volumes), QStringList{"a"});
    // The setting still names b, which is gone, so the default falls back to the volume that is
    // left.
    EXPECT_EQ(m.DefaultVolume->Name, "a");
    EXPECT_EQ(m.VisibleCount, 1);
}

TEST_F(VolumeManager, RebuildingAnIndexDropsTheOtherCachesButKeepsTheIndex)
{
    const QString path = Bible("x.nt");
    Rescan();
    { TVolumeManager m; EXPECT_TRUE(m.Volumes[0]->Module->Rebuilt); }
    const QString letters = GetCacheFileName(path, LettersSuffix);
    const QString other = GetCacheFileName(path + "x", LettersSuffix);  // another text's cache
    ZvTest::WriteFile(letters);
    ZvTest::WriteFile(other);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Only the file time changes, not the text. That is enough to make the index outdated and have
    // it rebuilt.
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(30), QFileDevice::FileModificationTime);
    f.close();
    {
        TVolumeManager m;
        EXPECT_TRUE(m.Volumes[0]->Module->Rebuilt);
        EXPECT_FALSE(QFileInfo::exists(letters));
        EXPECT_TRUE(QFileInfo::exists(other));
        EXPECT_TRUE(QFileInfo::exists(GetCacheFileName(path, BibleIndexSuffix)));
    }
    // A third start finds the index newly written by the second and uses it without another
    // rebuild.
    TVolumeManager m;
    EXPECT_FALSE(m.Volumes[0]->Module->Rebuilt);
}

TEST_F(VolumeManager, SampleBiblesOpenThroughDiscovery)
{
    GetConfig()->WriteString("general", "volume.root.paths", ZvTest::SamplesDir());
    Rescan();
    TVolumeManager m;
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(Names(m.Volumes), (QStringList{"kjv", "rv1909", "web"}));
    EXPECT_EQ(m.DefaultVolume->Name, "kjv");
    EXPECT_EQ(m.FindById("WEB"), m.FindByFileName("web.ont"));
    const int john316 = BcvToVerseIndex(MakeBcv(43, 3, 16));
    EXPECT_TRUE(m.FindByFileName("rv1909")->GetVerseText(john316).startsWith("Porque<WG1063> de tal manera"));
    TBHeadings* headings = m.FindByFileName("web")->GetHeadingsTable();
    ASSERT_NE(headings, nullptr);
    // Compares pointers: the search by id has to return the volume's own table, not a second one
    // opened on the same data.
    EXPECT_EQ(m.FindHeadingsById(headings->Id()), headings);
    EXPECT_EQ(m.FindHeadingsById("nothing-headings"), nullptr);
    EXPECT_EQ(m.FindParasById(m.FindByFileName("kjv")->GetParasTable()->Id()),
              m.FindByFileName("kjv")->GetParasTable());
}
