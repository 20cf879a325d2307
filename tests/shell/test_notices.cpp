/*
 * Checks what the user is told after a start: the text of the new modules report, and the message
 * boxes about failed modules, new modules and Bibles that share a title. The report is tested
 * through a static function alone. The other tests copy module files into the program's folder
 * while it is stopped, start it, show the window and let the queued notices run, then read the
 * collected box texts. Where new modules matter, an earlier run without the added files comes
 * first.
 */
#include <QFile>
#include "TfmBibleView.h"
#include <QAction>
#include <QRegularExpression>
#include "ShellFixture.h"
#include "TModuleManager.h"

namespace {

// Counts from 1, so the number in a name is also its place in the list and shows where the report
// was cut.
QStringList Names(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << "Module " + QString::number(i);
    return names;
}

// Report lines end in a carriage return. The anchored pattern counts only whole lines made of the
// list mark and a generated name, which keeps the heading, the more line and the closing question
// out.
int ListedLines(const QString& report)
{
    return int(report.split(u'\r').filter(QRegularExpression("^  - Module \\d+$")).size());
}

TEST(NewModulesReport, ListsAtMostSixNamesThenTheMoreLine)
{
    struct Case {
        const char* name;
        int modules;
        int listed;
        bool more;
    } const cases[] = {
        {"one", 1, 1, false},
        {"exactly six", 6, 6, false},
        {"seven", 7, 6, true},
        {"many", 40, 6, true},
    };
    const QString more = Translate("rc_new_mods_list_more");
    for (const Case& c : cases) {
        // The second argument decides the ending: with true the report closes with the question,
        // with false, as in the check after the loop, nothing follows the list.
        const QString report = TMainReaderForm::NewModulesReport(Names(c.modules), true);
        EXPECT_TRUE(report.startsWith(Translate("rc_newmods_list") + "\r")) << c.name;
        EXPECT_EQ(ListedLines(report), c.listed) << c.name;
        EXPECT_EQ(report.contains(more + "\r"), c.more) << c.name;
        EXPECT_TRUE(report.endsWith(Translate("rc_new_mods_choose"))) << c.name;
    }
    // With the more line, it comes right after the sixth name.
    EXPECT_TRUE(TMainReaderForm::NewModulesReport(Names(7), false).endsWith("  - Module 6\r" + more + "\r"));
}

class StartupNotices : public PortableProgram {
protected:
    // Shows the window as the event loop would, with the notices still queued.
    TMainReaderForm* ShowWithoutNotices()
    {
        TMainReaderForm* main = run->MainWindow();
        main->show();
        return main;
    }
    // The notices come one posted message after another.
    static void RunNotices()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void AddModule(const char* name)
    {
        // A copy: the program may write to its modules, never to the shared samples.
        QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
    }
};

TEST_F(StartupNotices, AfterTheFirstShowFailedThenNewModulesAreReported)
{
    // This run sees the modules already in place, so that only the files copied in afterwards are
    // new to the next one.
    ASSERT_TRUE(Start());
    Show();
    RunNotices();
    EXPECT_TRUE(boxes.isEmpty()) << "nothing new, nothing failed: " << boxes.join("\n").toStdString();
    CloseAndStop();

    AddModule("mhcc.cmt.zvm");
    AddModule("naves.dct.zvm");
    // 3000 equal bytes do not make a module, so this file has to turn up in the failure box.
    ZvTest::WriteFile(program + "Modules/broken.dct.zvm", QByteArray(3000, '\x5a'));
    answer = IDNO;
    ASSERT_TRUE(Start());
    TMainReaderForm* main = ShowWithoutNotices();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(boxes.isEmpty()) << "no notice before the first show has ended";
    RunNotices();
    // Failures are told before new modules, and the checks below index the boxes by that order.
    ASSERT_EQ(boxes.size(), 2) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(Translate("rc_modfail_err")));
    EXPECT_TRUE(boxes[0].contains("broken.dct.zvm"));
    EXPECT_TRUE(boxes[1].startsWith(Translate("rc_newmods_list")));
    for (const char* id : {"MHCC", "Naves"}) {
        const TModulePtr m = ModuleManager()->FindById(id);
        ASSERT_TRUE(m) << id;
        EXPECT_TRUE(boxes[1].contains("  - " + m->GetDisplayName() + "\r")) << id;
    }
    CloseAndStop();

    // Emptied so that the count below covers the third run only.
    boxes.clear();
    ASSERT_TRUE(Start());
    Show();
    RunNotices();
    // The failures were not suppressed (No), the modules are no longer new.
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n---\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(Translate("rc_modfail_err")));
}

// A second copy of a Bible under another file name: the user is told once which files
// share the title, and their tabs tell them apart.
TEST_F(StartupNotices, BiblesSharingATitleAreToldOfOnce)
{
    QFile::copy(ZvTest::SamplesDir() + "/kjv.ont", program + "Modules/kjv2.ont");
    // The counter hides the fixture's member run inside this loop, so the window is taken from
    // Show.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first start with both" : "the next start");
        boxes.clear();
        ASSERT_TRUE(Start());
        TMainReaderForm* main = Show();
        RunNotices();
        // Keeps only the texts that name the copied file, so other notices of the same start do
        // not disturb the count.
        const QStringList told = boxes.filter("kjv2");
        if (run == 0) {
            ASSERT_EQ(told.size(), 1) << boxes.join("\n---\n").toStdString();
            EXPECT_TRUE(told[0].contains("kjv, kjv2")) << told[0].toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << "told once";
        }
        TfmBibleView* pane = main->EnsureActiveBiblePane();
        QStringList captions;
        for (QAction* tab : pane->Tabs())
            if (TfmBibleView::TabData(tab)->Volume)
                captions << tab->text();
        // The text " (kjv" begins the suffix of both files, kjv and kjv2, so two tabs match. This
        // holds on both starts, although the notice comes only on the first.
        EXPECT_EQ(captions.filter(" (kjv").size(), 2) << captions.join(", ").toStdString();
        CloseAndStop();
    }
}

TEST_F(StartupNotices, YesOffersEveryNewModuleInTurnUntilOneDeclines)
{
    ASSERT_TRUE(Start());
    Show();
    CloseAndStop();
    for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
        AddModule(name);
    answer = IDYES;
    ASSERT_TRUE(Start());
    TMainReaderForm* main = run->MainWindow();
    QStringList offered;
    QList<bool> more;
    int resets = 0;
    // The hooks are set after Start has made the window and before it is shown, because the round
    // begins with the queued notices.
    main->OnResetPlaceAnswers = [&] { ++resets; };
    main->OnPlaceNewModule = [&](const TModulePtr& m, bool moreFollow) {
        offered << m->Id;
        more << moreFollow;
        return offered.size() < 2;  // the second one stops the round
    };
    ShowWithoutNotices();
    RunNotices();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith(Translate("rc_new_mods_choose")));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(offered.size(), 2);
    // After the first offer the list holds 1 name, 1 < 2 is true and the round goes on; after the
    // second it holds 2 and the round stops. The third module was still to come both times, hence
    // two true values.
    EXPECT_EQ(more, (QList<bool>{true, true}));
}

}
