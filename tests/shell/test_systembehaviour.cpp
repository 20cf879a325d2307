/*
 * Checks how the main window fits in with the system around it: the interface language and its
 * help file, the report on modules that failed to load, the tray, modal dialogs, the mouse's back
 * and forward buttons, and F1. The help file tests call a static function on temporary folders and
 * need no window. The button tests work on two small counting widgets instead of real panes. The
 * others run the whole program through the SystemBehaviour fixture, where files and prepared
 * answers have to be in place before the step that reads them.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include "RvEditorParaDialogs.h"
#include "ShellFixture.h"
#include "TUrlRecorder.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvHelpTopics.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "zvConst.h"
#include "TwoPaneFixture.h"

namespace {

// The smallest language file the help tests need: a name, the langid under test and an empty
// message section.
QByteArray LngWithId(const QByteArray& langid)
{
    return "[_main_]\r\nname=Test\r\nlangid=" + langid + "\r\n[Messages]\r\n";
}

TEST(HelpFile, TakesTheFirstFileOfTheLanguageThenTheGeneralOne)
{
    struct Case {
        QByteArray langid;
        QStringList present;
        QString expected;
    };
    // The order tried is "zelvora.<code>.html", "zelvora_<code>.html", then "zelvora.html". With
    // 1033 the code is "en", so the first row stops at the dotted name and the second, lacking it,
    // takes the underscore. A .chm file does not count, and with nothing suitable the result is
    // empty.
    const Case cases[] = {
        {"1033", {"zelvora.en.html", "zelvora_en.html", "zelvora.html"}, "zelvora.en.html"},
        {"1033", {"zelvora_en.html", "zelvora.html"}, "zelvora_en.html"},
        {"1049", {"zelvora.en.html", "zelvora.html"}, "zelvora.html"},  // Russian: no "ru" file
        {"1049", {"zelvora.ru.html"}, "zelvora.ru.html"},
        {"pt-br", {"zelvora.pt-br.html", "zelvora.pt.html"}, "zelvora.pt-br.html"},  // text used as the code
        {"1033", {"zelvora.en.chm"}, ""},
        {"1033", {}, ""},
    };
    for (const Case& c : cases) {
        // The folder has to start empty for each row: a zelvora.en.html left from the first would
        // be found by the sixth, which expects nothing.
        const QString folder = ZvTest::MakeTempDir("help") + "/";
        ZvTest::WriteFile(folder + "test.lng", LngWithId(c.langid));
        for (const QString& name : c.present)
            ZvTest::WriteFile(folder + name, "<html></html>");
        EXPECT_EQ(TMainReaderForm::HelpFileNameIn(folder, folder + "test.lng"), c.expected)
            << c.langid.constData() << " " << c.present.join(',').toStdString();
    }
}

TEST(HelpFile, AMissingLanguageFileStillFindsTheGeneralHelp)
{
    const QString folder = ZvTest::MakeTempDir("help");
    ZvTest::WriteFile(folder + "/zelvora.html", "");
    // none.lng is never written, so there is no langid to read and the general name is what
    // remains. The folder is passed without a closing slash here and with one in the table above;
    // both forms have to work.
    EXPECT_EQ(TMainReaderForm::HelpFileNameIn(folder, folder + "/none.lng"), "zelvora.html");
}

class SystemBehaviour : public PortableProgram {
protected:
    // Hides the base fixture's function of the same name, to give the window a known place and
    // size. The tray tests compare the stored position with it.
    TMainReaderForm* StartShown()
    {
        EXPECT_TRUE(Start());
        TMainReaderForm* main = Show();
        main->setGeometry(120, 90, 900, 600);
        QCoreApplication::processEvents();
        return main;
    }
    // A folder with English and a second language whose Genesis has another name.
    QString TwoLanguages()
    {
        const QString dir = ZvTest::MakeTempDir("langs") + "/";
        QByteArray english = ZvTest::ReadFile(ZvTest::SamplesDir() + "/../resources/english.lng");
        ZvTest::WriteFile(dir + "english.lng", english);
        // The English file is already on disk at this point, so the same buffer can be turned into
        // the second language. 1031 is German, which is why the switching test names its help file
        // zelvora.de.html.
        english.replace("langid=1033", "langid=1031");
        english.replace("name=English (EN)", "name=Deutsch (DE)");
        english.replace("rc_bk_alias1_1='Genesis'", "rc_bk_alias1_1='Erstes Mose'");
        ZvTest::WriteFile(dir + "testdeutsch.lng", english);
        return dir;
    }
};

TEST_F(SystemBehaviour, SwitchingTheLanguageRenamesBooksStoresItAndFindsItsHelp)
{
    TMainReaderForm* main = StartShown();
    const QString langs = TwoLanguages();
    ZvTest::WriteFile(program + "zelvora.de.html", "");
    // The folder has to be set before the menu is filled, since the menu's entries come from the
    // language files in it.
    LangManager()->SetLangsDir(langs);
    main->FillLanguageMenu();
    const QList<QAction*> items = main->mnuLangs->actions();
    ASSERT_EQ(items.size(), 2);
    // The test does not rely on the order of the two entries; it finds the German one by its
    // object name, which is the file name without its extension.
    QAction* german = items[0]->objectName() == "testdeutsch" ? items[0] : items[1];
    ASSERT_EQ(german->objectName(), "testdeutsch");
    // Each language is offered by the name its file gives itself, not by the file name.
    EXPECT_EQ(german->text(), "Deutsch (DE)");
    EXPECT_EQ((items[0] == german ? items[1] : items[0])->text(), "English (EN)");
    EXPECT_EQ(BookInfos[1].Name, "Genesis");
    // The only help file in the program folder is the German one, so under English there is
    // nothing to open and the command is hidden.
    EXPECT_FALSE(main->actZVHelp->isVisible());

    german->trigger();
    EXPECT_EQ(LangManager()->CurrentLang(), "testdeutsch");
    EXPECT_EQ(BookInfos[1].Name, "Erstes Mose");
    EXPECT_EQ(GetConfig()->ReadString("general", "lang", ""), "testdeutsch");
    EXPECT_EQ(main->HelpFile, "zelvora.de.html");
    EXPECT_TRUE(main->actZVHelp->isVisible());
    EXPECT_TRUE(german->isChecked());
    for (QAction* item : items)
        EXPECT_EQ(item->isChecked(), item == german);
    // overrideCursor gives null when no override is in force, so a wait cursor left behind by the
    // switch would show up here.
    EXPECT_FALSE(QApplication::overrideCursor());

    QAction* english = items[0] == german ? items[1] : items[0];
    english->trigger();
    EXPECT_EQ(BookInfos[1].Name, "Genesis");
    EXPECT_EQ(GetConfig()->ReadString("general", "lang", ""), "english");
    EXPECT_TRUE(main->HelpFile.isEmpty());
    EXPECT_FALSE(main->actZVHelp->isVisible());
}

// Module files that could not be loaded were once dropped without a word: after the first
// show the user is told which and why; answering Yes keeps the same set quiet next time.
TEST_F(SystemBehaviour, ModulesThatFailedToLoadAreReportedAfterTheFirstShow)
{
    const QString broken = program + "Modules/broken.dct.zvm";
    // 3000 equal bytes are no database, which leads to the "notdb" reason expected below.
    ZvTest::WriteFile(broken, QByteArray(3000, '\x5a'));
    // Set before the start, because the question appears while the window is being shown and its
    // events are processed.
    answer = IDYES;
    StartShown();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(Translate("rc_modfail_err"))) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("    - " + broken + " (error: " + Translate("rc_modfail_notdb")));
    EXPECT_EQ(GetConfig()->ReadString("general", "failed.modules.paths", ""), broken);
    CloseAndStop();

    // The broken file is still in place for the second run, so an empty list means the stored path
    // kept the report quiet, not that loading succeeded.
    boxes.clear();
    StartShown();
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.isEmpty()) << "the same failures, suppressed";
}

TEST_F(SystemBehaviour, WithTheTrayActiveMinimisingHidesTheWindowAndRestoringBringsItBack)
{
    TMainReaderForm* main = StartShown();
    // The tray state comes from a replaceable function, so the test does not depend on the desktop
    // having a tray.
    main->TrayIconActive = [] { return true; };
    const QRect before = main->geometry();  // stored as the client rectangle
    main->MinimizeToTray();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->isMinimized());
    EXPECT_EQ(GetConfig()->ReadInteger("general", "pos.Left", -1), before.x());
    EXPECT_EQ(GetConfig()->ReadInteger("general", "pos.Width", -1), before.width());

    // Hidden in the tray, the window's place is not written again.
    main->setGeometry(300, 200, 500, 400);
    // The window now stands at 300 and not at its first place, so a second write would change
    // pos.Left and be noticed.
    main->MinimizeToTray();
    EXPECT_EQ(GetConfig()->ReadInteger("general", "pos.Left", -1), before.x());

    main->RestoreFromTray();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(SystemBehaviour, WithoutTheTrayMinimisingKeepsTheWindowOnTheTaskBar)
{
    TMainReaderForm* main = StartShown();
    main->TrayIconActive = [] { return false; };
    main->MinimizeToTray();
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMinimized());
    main->RestoreFromTray();
    EXPECT_FALSE(main->isMinimized());
}

TEST_F(SystemBehaviour, ActivatingTheWindowBehindAModalDialogActivatesTheDialog)
{
    TMainReaderForm* main = StartShown();
    // Being on the stack, the dialog is destroyed at the end of the test body, before the fixture
    // takes down the main window that is its parent.
    QDialog dialog(main);
    dialog.setWindowModality(Qt::ApplicationModal);
    // show and not exec, so that the test goes on running while the dialog blocks the main window.
    dialog.show();
    QCoreApplication::processEvents();
    main->activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &dialog);
    dialog.close();
}

// Stands in for a pane and counts the presses that reach it; each comparison adds 0 or 1. It needs
// a focus policy that accepts clicks and keys, as the tests also look at which widget has the
// focus.
struct ButtonCounter : QWidget {
    int back = 0, forward = 0, left = 0;
    ButtonCounter() { setFocusPolicy(Qt::StrongFocus); }
    void mousePressEvent(QMouseEvent* e) override
    {
        back += e->button() == Qt::BackButton;
        forward += e->button() == Qt::ForwardButton;
        left += e->button() == Qt::LeftButton;
        e->accept();
    }
};

class BackForwardButtons : public TwoPaneWindow<ButtonCounter> {
protected:
    void Press(QWidget* over, Qt::MouseButton button)
    {
        // The global position is worked out from the widget, so code that looks for the pane under
        // the pointer gets a point inside it. sendEvent still passes through the event filters,
        // where a press can be sent elsewhere.
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5), over->mapToGlobal(QPointF(5, 5)), button, button,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(over, &e);
    }
};

TEST_F(BackForwardButtons, GoToThePaneUnderThePointerAndGiveItTheFocus)
{
    redirect.OnPointer = [] { return true; };
    Press(&b, Qt::BackButton);
    EXPECT_EQ(b.back, 1);
    EXPECT_TRUE(b.hasFocus());
    Press(&a, Qt::ForwardButton);
    EXPECT_EQ(a.forward, 1);
    EXPECT_TRUE(a.hasFocus());
}

// Both presses are aimed at b, yet a counts them: a has the focus from the start, and the
// pointer's place is ignored.
TEST_F(BackForwardButtons, WithTheSettingOffGoToTheFocusedPane)
{
    redirect.OnPointer = [] { return false; };
    Press(&b, Qt::BackButton);
    Press(&b, Qt::ForwardButton);
    EXPECT_EQ(a.back, 1);
    EXPECT_EQ(a.forward, 1);
    EXPECT_EQ(b.back + b.forward, 0);
    EXPECT_TRUE(a.hasFocus());
}

TEST_F(BackForwardButtons, OtherButtonsKeepTheirWay)
{
    redirect.OnPointer = [] { return false; };
    Press(&b, Qt::LeftButton);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(a.left, 0);
}

}

// F1 opens the handbook that ships with the program at the part about the pane or the
// dialog the keyboard is in; every part it names is in the handbook.
TEST_F(SystemBehaviour, F1OpensTheHandbookAtThePartOfTheFocusedPaneOrDialog)
{
    const QByteArray handbook = ZvTest::ReadFile(ZvTest::SamplesDir() + "/../resources/zelvora.html");
    ASSERT_TRUE(handbook.contains("id=\"contents\""));
    ZvTest::WriteFile(program + "zelvora.html", handbook);
    TMainReaderForm* main = StartShown();
    ASSERT_TRUE(main->actZVHelp->isVisible());
    TUrlRecorder desktop;
    // Qt gives a widget the keyboard focus only in the active window, so the setFocus calls below
    // depend on this.
    QApplication::setActiveWindow(main);

    TfmBookView* study = main->GetStudyPanes().isEmpty() ? nullptr : main->GetStudyPanes().first();
    TfmBibleView* bible = main->EnsureActiveBiblePane();
    ASSERT_TRUE(study && bible);
    struct TCase {
        const char* name;
        QWidget* focus;
        QString part;
    };
    const TCase cases[] = {
        {"a study pane", study->reader, "study"},
        {"a Bible pane", bible->reader, "reading"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.opened.clear();
        c.focus->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(c.focus, Qt::Key_F1);
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(desktop.opened[0].toLocalFile(), QFileInfo(program + "zelvora.html").absoluteFilePath());
        EXPECT_EQ(desktop.opened[0].fragment(), c.part);
    }

    // Inside a modal dialog the main window's key does not reach: the dialog's own F1 does.
    desktop.opened.clear();
    // exec below blocks until the dialog closes, so the key press is queued first and runs inside
    // the dialog's own event loop. The reject at its end is what lets exec return.
    QTimer::singleShot(0, main, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QWidget* field = dialog->findChild<QSpinBox*>();
        field->setFocus();
        // The key goes to a field inside the dialog, so F1 has to work from wherever the focus is,
        // not just on the dialog itself.
        QTest::keyClick(field, Qt::Key_F1);
        dialog->reject();
    });
    RvParagraphDialog paragraph(RvParaStyle(), main);
    paragraph.exec();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].fragment(), "notes");

    // Every part the mapping can name is a part of the handbook.
    QStringList parts = HelpTopics::Anchors();
    parts << desktop.opened[0].fragment();
    for (const QString& part : parts)
        EXPECT_TRUE(handbook.contains("id=\"" + part.toUtf8() + "\"")) << part.toStdString();
}
