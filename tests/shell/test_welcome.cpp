// The welcome screens on a portable copy of the program: the layout chooser of a first run
// (its questions and notes only then), Preview and the arrangement brought back on close,
// Go that keeps its choice, the preview hint once per run; the content welcome page over a
// small module "welcome" at every start until its box is cleared, where its settings come
// from, and how it fits inside a narrow main window.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include "DockPanel.h"
#include "LayoutFixture.h"
#include <QToolBar>
#include "RvEditor.h"
#include "TDictionary.h"
#include "TTntMemIniFile.h"
#include "TfmBookView.h"
#include "uFrmCustomWelcome.h"
#include "uFrmWelcome.h"
#include "zvDockAreas.h"
#include "zvDockGuide.h"
#include "zvPaneFamilies.h"
#include "zvWelcomeSettings.h"

namespace {

QString ShippedLayouts()
{
    return ZvTest::SamplesDir() + "/../resources/templates/default.layouts.zvm";
}

// Runs the step on the modal window of that type as soon as it shows (inside its exec).
// The lookout ends with its context (the test), so a window that never comes leaves
// nothing running.
template <class T>
void WhenShownFor(QObject* context, std::function<void(T*)> step, int tries = 100)
{
    QTimer::singleShot(10, context, [context, step, tries] {
        if (auto* window = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(window);
            return;
        }
        if (tries > 0)
            WhenShownFor<T>(context, step, tries - 1);
    });
}

void Click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
}

// The pointer comes to rest over the widget.
void Hover(QWidget* w)
{
    QTest::mouseMove(w, w->rect().center());
    QEnterEvent enter(w->rect().center(), w->mapTo(w->window(), w->rect().center()), w->mapToGlobal(w->rect().center()));
    QCoreApplication::sendEvent(w, &enter);
    QCoreApplication::processEvents();
}

class WelcomeScreens : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        TfrmWelcome::PreviewHintShown = false;
    }
    void TearDown() override
    {
        lookout.reset();
        LayoutTest::TearDown();
    }
    template <class T>
    void WhenShown(std::function<void(T*)> step)
    {
        WhenShownFor<T>(lookout.get(), step);
    }
    void AddPredefinedLayouts() { ASSERT_TRUE(QFile::copy(ShippedLayouts(), program + "Templates/default.layouts.zvm")); }
    // The chooser of a first run was seen already (the tests that open it from the menu).
    void MarkChooserShown()
    {
        TTntMemIniFile templ(program + "Templates/config.ini");
        templ.WriteBool("general", "welcome.screen.displayed", true);
        templ.UpdateFile();
    }
    // The notices after the first show: each step posts the next.
    static void RunNotices()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    int Searches() const { return int(SearchPanes().size()); }
    int CountOf(const QByteArray& key) const { return int(boxes.count(Translate(key))); }

    std::unique_ptr<QObject> lookout = std::make_unique<QObject>();
};

TEST_F(WelcomeScreens, AFirstRunAsksBeforeClosingAndShowsTheChooserOnce)
{
    AddPredefinedLayouts();
    ASSERT_TRUE(Start());
    int shown = 0;
    bool firstRun = false;
    bool stayedOpen = false;
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        ++shown;
        firstRun = w->FirstRunMode();
        answer = IDNO;  // "Are you sure ...?" No: the window stays
        Click(w->lblCancel);
        stayedOpen = w->isVisible();
        answer = IDYES;
        Click(w->cmdClose);
    });
    main = Show();
    RunNotices();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(firstRun);
    EXPECT_TRUE(stayedOpen) << "No keeps the chooser open";
    EXPECT_EQ(CountOf("rc_welcome_cancel"), 2);
    EXPECT_TRUE(GetConfig()->ReadBool("general", "welcome.screen.displayed", false));
    CloseAndStop();

    // The next start is no new installation any more.
    boxes.clear();
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        ++shown;
        w->reject();
    });
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(WelcomeScreens, WithoutPredefinedLayoutsThereIsNoChooserAndNoCommand)
{
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(main->cmdWelcomeScreen->isVisible());
    EXPECT_FALSE(GetConfig()->ReadBool("general", "welcome.screen.displayed", false))
        << "a first run without layouts leaves the flag for a later one";
}

TEST_F(WelcomeScreens, FromTheMenuPreviewIsUndoneOnCloseAndGoKeepsItsChoice)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    ASSERT_TRUE(main->cmdWelcomeScreen->isVisible());
    ASSERT_EQ(Searches(), 1) << "the first start's panes";

    // Preview "Basic" (two search panes), then close: the first arrangement returns.
    int previewed = -1;
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        EXPECT_FALSE(w->FirstRunMode());
        Hover(w->lblTabBasic);
        EXPECT_EQ(w->SelectedProfile(), TfrmWelcome::ProfileBasic);
        EXPECT_TRUE(w->imgSSBasic->isVisibleTo(w));
        EXPECT_FALSE(w->imgSSBeginner->isVisibleTo(w));
        Click(w->lblPreview);
        previewed = Searches();
        QTest::keyPress(w, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible()) << "Esc closes on its release";
        QTest::keyRelease(w, Qt::Key_Escape);
    });
    main->cmdWelcomeScreen->trigger();
    EXPECT_EQ(previewed, 2);
    EXPECT_EQ(Searches(), 1);
    EXPECT_TRUE(boxes.isEmpty()) << "no question and no hint outside a first run: " << boxes.join("|").toStdString();

    // Go with "Basic": the layout is applied as if chosen from the menu, and stays.
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        Hover(w->lblTabBasic);
        Click(w->lblGo);
    });
    main->cmdWelcomeScreen->trigger();
    EXPECT_EQ(Searches(), 2);
    EXPECT_EQ(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), int(TfrmWelcome::ProfileBasic));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(WelcomeScreens, MinimizedAndRestoredAfterAPreviewCloseStillBringsBackTheFirstArrangement)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    ASSERT_EQ(Searches(), 1);
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        Hover(w->lblTabBasic);
        Click(w->lblPreview);
        // The user looks at the preview by minimizing the chooser, then brings it back.
        w->showMinimized();
        QCoreApplication::processEvents();
        w->showNormal();
        QCoreApplication::processEvents();
        Click(w->cmdClose);
    });
    main->cmdWelcomeScreen->trigger();
    EXPECT_EQ(Searches(), 1) << "the arrangement found at opening comes back";
}

TEST_F(WelcomeScreens, FirstRunTextsThePreviewHintOncePerRunAndTheNoteAfterGo)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    for (int window = 0; window < 2; ++window) {
        TfrmWelcome w(main);
        w.SetFirstRunMode(true);
        w.show();
        QCoreApplication::processEvents();
        Click(w.lblPreview);
        Click(w.lblPreview);
        if (window == 1)
            Click(w.lblGo);
        else
            w.reject();
    }
    EXPECT_EQ(CountOf("rc_welcome_preview"), 1) << "once in the whole run, across two windows";
    EXPECT_EQ(CountOf("rc_welcome_info"), 1);
}

TEST_F(WelcomeScreens, OnlyADragOnTheBackgroundOrTitleMovesTheWindow)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
        const QPoint titleAt = w->lblTitle->geometry().center();
        const struct {
            const char* name;
            QWidget* pressed;  // the window itself: at the title
            QPoint at;
            QPoint dragBy;
            bool moves;
        } cases[] = {
            {"a tap on a tab, then the pointer moves", w->lblTabBasic, w->lblTabBasic->rect().center(), {}, false},
            {"a drag that starts on a tab", w->lblTabBasic, w->lblTabBasic->rect().center(), {60, 40}, false},
            {"a drag that starts on Preview", w->lblPreview, w->lblPreview->rect().center(), {60, 40}, false},
            {"a tap on the title", w, titleAt, {}, false},
            {"a drag on the title", w, titleAt, {60, 40}, true},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QPoint before = w->pos();
            QTest::mousePress(c.pressed, Qt::LeftButton, {}, c.at);
            if (c.dragBy.isNull()) {
                QTest::mouseRelease(c.pressed, Qt::LeftButton, {}, c.at);
                QTest::mouseMove(w, titleAt + QPoint(80, 50));
            } else {
                QTest::mouseMove(c.pressed, c.at + c.dragBy / 2);
                QTest::mouseMove(c.pressed, c.at + c.dragBy);
                QTest::mouseRelease(c.pressed, Qt::LeftButton, {}, c.at + c.dragBy);
            }
            EXPECT_EQ(w->pos() != before, c.moves) << "from " << before.x() << "," << before.y();
            const QRect screen = w->screen()->availableGeometry();
            EXPECT_TRUE(screen.contains(w->frameGeometry().topLeft()));
        }
        w->close();
    });
    main->cmdWelcomeScreen->trigger();
}

// Each arrangement brings what its description promises: "Beginner" one Bible view and the
// Bible tree; "Basic" the Bible, one Book view, two Bible search views and the tree;
// "Default" the Bible, two Book views, a Bible search view and the tree.
TEST_F(WelcomeScreens, EachArrangementHoldsWhatItsDescriptionSays)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    const struct {
        const char* tab;
        TWelcomePictureLabel* TfrmWelcome::*label;
        int bibles, books, searches;
    } arrangements[] = {
        {"Beginner", &TfrmWelcome::lblTabBeginner, 1, 0, 0},
        {"Basic", &TfrmWelcome::lblTabBasic, 1, 1, 2},
        {"Default", &TfrmWelcome::lblTabDefault, 1, 2, 1},
    };
    for (const auto& a : arrangements) {
        SCOPED_TRACE(a.tab);
        if (main->actViewBibleTree->isChecked())
            main->actViewBibleTree->trigger();  // hidden: the arrangement must bring it
        WhenShown<TfrmWelcome>([&](TfrmWelcome* w) {
            Hover(w->*a.label);
            Click(w->lblGo);
        });
        main->cmdWelcomeScreen->trigger();
        boxes.clear();
        EXPECT_EQ(main->GetBiblePanes().size(), a.bibles);
        EXPECT_EQ(main->Panes().Panes(StudyPaneFamily()).size(), a.books);
        EXPECT_EQ(Searches(), a.searches);
        EXPECT_TRUE(main->actViewBibleTree->isChecked()) << "every description names the Bible tree";
        EXPECT_TRUE(main->DockAreas()->BibleTreePanel->PanelVisible());
    }
}

TEST_F(WelcomeScreens, TheEscThatAnswersTheCloseQuestionDoesNotAskAgain)
{
    AddPredefinedLayouts();
    MarkChooserShown();
    main = StartShown();
    RunNotices();
    TfrmWelcome w(main);
    w.SetFirstRunMode(true);
    w.show();
    QCoreApplication::processEvents();
    answer = IDNO;
    QTest::keyPress(&w, Qt::Key_Escape);
    QTest::keyRelease(&w, Qt::Key_Escape);
    EXPECT_EQ(CountOf("rc_welcome_cancel"), 1);
    // The user pressed Esc in the question box to answer No; its release reaches the
    // chooser, which stays open without asking again.
    QTest::keyRelease(&w, Qt::Key_Escape);
    EXPECT_EQ(CountOf("rc_welcome_cancel"), 1);
    EXPECT_TRUE(w.isVisible());
    // A fresh Esc asks again; Yes closes.
    answer = IDYES;
    QTest::keyPress(&w, Qt::Key_Escape);
    QTest::keyRelease(&w, Qt::Key_Escape);
    EXPECT_EQ(CountOf("rc_welcome_cancel"), 2);
    EXPECT_FALSE(w.isVisible());
}

TEST(WelcomeDescription, FillsTheCaptionAsTextAndTakesOnlyItsOwnPictures)
{
    struct Case {
        const char* name;
        QString source;
        QString caption;
        QStringList has;
        QStringList hasNot;
    } const cases[] = {
        {"caption escaped", "<p><b>%s</b></p>", "<i>A&B</i>", {"&lt;i&gt;A&amp;B&lt;/i&gt;"}, {"<i>"}},
        {"broken format shown as it stands", "<p>%d %s</p>", "Basic", {"%d %s"}, {}},
        {"known picture inlined", "<img src=\"gear\">", "x", {"data:image/png;base64,"}, {"\"gear\""}},
        {"unknown picture left out", "a<img src=\"nothing-here\">b", "x", {"ab"}, {"<img"}},
        {"a file is no picture of ours", "a<img src='/etc/passwd'>b", "x", {"ab"}, {"passwd"}},
    };
    for (const Case& c : cases) {
        const QString html = QString::fromUtf8(TfrmWelcome::DescriptionHtml(c.source, c.caption));
        for (const QString& s : c.has)
            EXPECT_TRUE(html.contains(s)) << c.name << ": " << html.left(200).toStdString();
        for (const QString& s : c.hasNot)
            EXPECT_FALSE(html.contains(s)) << c.name << ": " << html.left(200).toStdString();
    }
}

// ---- the content welcome page ----

class CustomWelcome : public WelcomeScreens {
protected:
    void SetUp() override
    {
        WelcomeScreens::SetUp();
        MakeWelcomeModule();
    }
    // A small dictionary with the id "welcome": an empty first topic, then the page.
    void MakeWelcomeModule()
    {
        auto dct = TDictionary::CreateNew(program + "Modules/welcome.dct.zvm",
                                          {.Title = QStringLiteral("Welcome pages"), .ContentType = "rtf"});
        ASSERT_TRUE(dct);
        dct->SetId("welcome");
        const int empty = dct->AddTopic("Empty", QByteArray(), false, false, 0, QString());
        page = dct->AddTopic("Getting started", "{\\rtf1 Read the Gospel of John first.}", false, false, empty,
                             "Read the Gospel of John first.");
        ASSERT_GT(page, 0);
    }
    void WriteWelcomeIni(const QString& path, const QString& lines)
    {
        ZvTest::WriteFile(path, ("[welcome]\r\n" + lines).toUtf8());
    }
    struct TSeen {
        int shown = 0;
        QString title;
        QString text;
        bool checked = false;
        bool tocVisible = true;
        bool tabsVisible = true;
        QRect bounds;
        QRect mainBounds;
        bool shaded = false;
        bool toolbarVisible = true;
    };
    // Records the page when it shows, optionally clears its box, then closes it by its link.
    void OnPage(TSeen& seen, bool clearBox)
    {
        WhenShown<TfrmCustomWelcome>([this, &seen, clearBox](TfrmCustomWelcome* w) {
            ++seen.shown;
            seen.title = w->windowTitle();
            seen.checked = w->chkShowOnStartup->isChecked();
            seen.bounds = w->geometry();
            seen.mainBounds = run->MainWindow()->geometry();
            const TfrmDockGuide* shade = TfrmDockGuide::Instance();
            seen.shaded = shade && shade->isVisible() && shade->Color() == clGray
                          && shade->geometry() == run->MainWindow()->frameGeometry();
            // At start the page shows while the first show is still running.
            if (TfmBookView* pane = run->MainWindow()->WelcomePane) {
                seen.text = pane->reader->toPlainText();
                seen.tocVisible = pane->dckPnlBookContents->isVisibleTo(w);
                seen.toolbarVisible = pane->tlbxMain->isVisibleTo(w);
                seen.tabsVisible = pane->tlbxModules->isVisibleTo(w);
            }
            if (clearBox)
                Click(w->chkShowOnStartup);
            Click(w->lblClose);
        });
    }
    int32_t page = 0;
};

TEST_F(CustomWelcome, ShowsTheFirstTopicWithContentAtEveryStartUntilTheBoxIsCleared)
{
    TSeen seen;
    OnPage(seen, false);
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    ASSERT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.title, "Getting started");
    EXPECT_TRUE(seen.text.contains("Gospel of John")) << seen.text.toStdString();
    EXPECT_TRUE(seen.checked);
    EXPECT_FALSE(seen.tocVisible);
    EXPECT_FALSE(seen.toolbarVisible);
    EXPECT_FALSE(seen.tabsVisible);
    EXPECT_EQ(seen.bounds, TfrmCustomWelcome::InnerBounds(seen.mainBounds, 100, 50));
    EXPECT_TRUE(seen.shaded);
    EXPECT_FALSE(TfrmDockGuide::Instance()->isVisible()) << "the shade goes with the page";
    // The page's pane leaves nothing behind: no pane, no settings, no template.
    EXPECT_EQ(main->WelcomePane, nullptr);
    QCoreApplication::processEvents();
    for (TfmBookView* pane : main->GetStudyPanes())
        EXPECT_NE(pane->Module ? pane->Module->Id : QString(), "welcome");
    EXPECT_FALSE(GetConfig()->SectionExists(StudyPaneFamily().TemplateSection));
    // With no section anywhere, "hide" goes into config.ini and lasts.
    EXPECT_FALSE(GetConfig()->ReadBool("welcome", "hide", true));
    CloseAndStop();

    TSeen again;
    OnPage(again, true);
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    EXPECT_EQ(again.shown, 1);
    EXPECT_TRUE(GetConfig()->ReadBool("welcome", "hide", false)) << "the cleared box writes hide";
    CloseAndStop();

    TSeen hidden;
    OnPage(hidden, false);
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    QTest::qWait(300);
    EXPECT_EQ(hidden.shown, 0);
}

TEST_F(CustomWelcome, HiddenAtStartTheMenuItemStillShowsThePage)
{
    WriteWelcomeIni(program + "welcome.ini",
                    "menu=Start page\r\nhide=1\r\ntitle=Hello\r\nshade.main.window=0\r\nbkv.show.toc=1\r\n"
                    "show.modules.toolbar=1\r\n");
    TSeen seen;
    OnPage(seen, false);
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    EXPECT_EQ(seen.shown, 0);
    ASSERT_TRUE(main->mnuCustomWelcome->isVisible());
    EXPECT_EQ(main->mnuCustomWelcome->text(), "Start page");
    EXPECT_TRUE(main->sepCustomWelcome->isVisible());
    main->mnuCustomWelcome->trigger();
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.title, "Hello");
    EXPECT_FALSE(seen.shaded);
    EXPECT_TRUE(seen.tocVisible);
    EXPECT_TRUE(seen.toolbarVisible);
    EXPECT_FALSE(seen.checked) << "hide wins over show.on.startup.checked";
    // The separate file is not written: the change lives for the run only.
    EXPECT_TRUE(WelcomeSourceIsSeparateFile());
    EXPECT_FALSE(QFile(program + "welcome.ini").readAll().contains("hide=0"));
}

TEST_F(CustomWelcome, AModuleOrTopicThatIsNotThereShowsNothing)
{
    WriteWelcomeIni(program + "welcome.ini", "menu=Start page\r\ntopic.id=9999\r\n");
    TSeen seen;
    OnPage(seen, false);
    ASSERT_TRUE(Start());
    main = Show();
    RunNotices();
    main->mnuCustomWelcome->trigger();
    QTest::qWait(300);
    EXPECT_EQ(seen.shown, 0);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(main->WelcomePane, nullptr);
}

TEST_F(CustomWelcome, SettingsComeFromTheWelcomeFileThenWelcomeIniThenConfig)
{
    const QString named = program + "mine.ini";
    struct Case {
        const char* name;
        bool namedHasSection;
        bool iniHasSection;
        const char* expect;  // "named", "ini" or "config"
    } const cases[] = {
        {"-welcome file first", true, true, "named"},
        {"-welcome file without the section is passed over", false, true, "ini"},
        {"welcome.ini", false, true, "ini"},
        {"config.ini last", false, false, "config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZvTest::WriteFile(named, c.namedHasSection ? "[welcome]\r\ntitle=named\r\n" : "[other]\r\ntitle=named\r\n");
        ZvTest::WriteFile(program + "welcome.ini", c.iniHasSection ? "[welcome]\r\ntitle=ini\r\n" : "[x]\r\n");
        ASSERT_TRUE(Start({"-welcome", named}));
        FreeWelcomeSettingsSource();
        TTntMemIniFile* source = WelcomeSettingsSource();
        ASSERT_NE(source, nullptr);
        const QString expect = QString::fromLatin1(c.expect);
        EXPECT_EQ(source == GetConfig(), expect == "config");
        if (expect != "config") {
            EXPECT_EQ(source->ReadString("welcome", "title", ""), expect);
        }
        Stop();
    }
    CustomWelcomeFile.clear();
}

TEST(CustomWelcomeMargins, ANarrowOrLowWindowTakesAQuarterAsItsMargin)
{
    struct Case {
        const char* name;
        QRect bounds;
        int x, y;
        QRect expected;
    } const cases[] = {
        {"defaults", {0, 0, 1000, 700}, 100, 50, {100, 50, 800, 600}},
        {"narrower than three margins", {10, 20, 280, 700}, 100, 50, {80, 70, 140, 600}},
        {"lower than three margins", {0, 0, 1000, 120}, 100, 50, {100, 30, 800, 60}},
        {"exactly three margins keeps them", {0, 0, 300, 150}, 100, 50, {100, 50, 100, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmCustomWelcome::InnerBounds(c.bounds, c.x, c.y), c.expected) << c.name;
}

}  // namespace
