/*
 * Switches the running main window between interface languages and checks that its texts, verse
 * references and numerals change with it. The fixture derives the language files from the English
 * one by text replacement and writes them before a test starts the program. A test then starts the
 * program, shows the window, picks a language through the Language submenu and reads the result
 * from the live widgets. The separator and the digits live outside the fixture and change with the
 * language, so they are saved before each test and put back after it.
 */
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include "DockCaptionBar.h"
#include "ShellFixture.h"
#include "TBibleTreeModel.h"
#include "TLangManager.h"
#include "TTbxDockablePanelEx.h"
#include "TVerseSelectEdit.h"
#include "TfmBibleSearch.h"
#include "TfmBibleTree.h"
#include "zvDockAreas.h"
#include "zvConst.h"

namespace {

// The program folder holds only added languages, as an installed program does: English
// is the built-in file. Two test languages are made from it: one with a comma between
// chapter and verse and its own ten digits, one whose "digits" text is nine characters
// long. Both rename menus, commands and pane captions; "greek" is English under the one
// name that brings the Greek chapter numerals.
class LanguageRefresh : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // Both values are taken before a test calls Start, because choosing a language overwrites
        // them.
        savedSeparator = ChapterVerseSeparator;
        savedDigits = NativeDigits;
        const QByteArray english = ZvTest::ReadFile(ZvTest::SamplesDir() + "/../resources/english.lng");
        ZvTest::WriteFile(program + "testdeutsch.lng",
                          Language(english, "Deutsch (DE)", "','", "'012345678'"));
        // QByteArray::replace edits in place, so greek works on its own copy; otherwise the new
        // name would also reach testarabic.lng, which is made from english afterwards.
        QByteArray greek = english;
        ZvTest::WriteFile(program + "greek.lng", greek.replace("name=English (EN)", "name=Greek (EL)"));
        ZvTest::WriteFile(program + "testarabic.lng",
                          Language(english, "Arabic (AR)", "'.'",
                                   "'\xD9\xA0\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6\xD9\xA7\xD9\xA8\xD9\xA9'"));
    }
    // The base class finishes first, so nothing it does while closing down can leave a changed
    // separator or digit text for the next test.
    void TearDown() override
    {
        PortableProgram::TearDown();
        ChapterVerseSeparator = savedSeparator;
        NativeDigits = savedDigits;
    }
    // The text comes in by value, so the caller's English bytes stay as they were. A replace that
    // finds no match changes nothing: if a wording in english.lng changes, its line here must
    // change too, or the expectations meet the English text.
    static QByteArray Language(QByteArray lng, const QByteArray& name, const QByteArray& separator,
                               const QByteArray& digits)
    {
        lng.replace("name=English (EN)", "name=" + name);
        lng.replace("langid=1033", "langid=1031");
        // The separator and digits arrive with their quotes. The digits line goes directly under
        // the separator so that it lands in the same section: for testdeutsch this gives
        // chapter.verse.separator=',' followed by digits='012345678'.
        lng.replace("chapter.verse.separator=':'", "chapter.verse.separator=" + separator + "\r\ndigits=" + digits);
        lng.replace("rc_searchview_title='Bible Search view [%d]'", "rc_searchview_title='Bibelsuche [%d]'");
        lng.replace("rc_verse_ref_text='Verse reference (F4)'", "rc_verse_ref_text='Versangabe (F4)'");
        // Only the key is matched, so this works whatever the English value is: the new value
        // takes the key, and the old one is left behind under rc_unused_options.
        lng.replace("rc_wctx_options=", "rc_wctx_options='Optionen'\r\nrc_unused_options=");
        lng.replace("rc_SMsgDlgYes='&Yes'", "rc_SMsgDlgYes='&Ja'");
        lng.replace("rc_morebuttons_hint='More buttons'", "rc_morebuttons_hint='Mehr Knöpfe'");
        lng.replace("actXRefs.Caption='Cross references'", "actXRefs.Caption='Querverweise'");
        lng.replace("cmdInlineCmts.Caption='Inline commentaries'", "cmdInlineCmts.Caption='Kommentare im Text'");
        lng.replace("rc_bibletreeview_title='Bible tree (F8)'", "rc_bibletreeview_title='Bibelbaum (F8)'");
        // The hint has two parts divided by a bar; the first test expects the second part as the
        // status tip of the action.
        return lng + "[TMainReaderForm]\r\nmnuFile.Caption='&Datei'\r\nactNewBibleView.Caption='Neue Bibelansicht'\r\n"
                     "actNewBibleView.Hint='Neue Bibelansicht|Eine neue Bibelansicht'\r\n";
    }
    // Chooses the language from the File menu's Language submenu as the user does.
    void Choose(TMainReaderForm* main, const QString& name)
    {
        // Emitting aboutToShow stands in for opening the submenu, so the work tied to its opening
        // is done before the items are read.
        Q_EMIT main->mnuLangs->aboutToShow();
        for (QAction* item : main->mnuLangs->actions())
            if (item->objectName() == name) {
                // The loop ends with the trigger, so no item pointer taken before the switch is
                // used after it.
                item->trigger();
                return;
            }
        // This failure does not stop the test: the caller's next checks run in the language that
        // was already active.
        ADD_FAILURE() << "no language item " << name.toStdString();
    }
    // Finds the pane by its paneNumber property, not by its place in the list. When no pane has
    // the number, the returned text, such as "no pane 3", shows up in the failed comparison.
    QString SearchCaption(TMainReaderForm* main, int n)
    {
        for (TfmBibleSearch* pane : main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily()))
            if (pane->property("paneNumber").toInt() == n)
                return main->PanelOf(pane)->Caption();
        return "no pane " + QString::number(n);
    }

    QString savedSeparator, savedDigits;
};

TEST_F(LanguageRefresh, SwitchRenamesMenusCommandsAndPanesAndSwitchingBackRestoresThem)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    // Tops up to three panes, however many the start opened, and so relies on each trigger adding
    // one.
    while (main->Panes().Panes(BibleSearchPaneFamily()).size() < 3)
        main->actNewSearchView->trigger();
    ASSERT_EQ(SearchCaption(main, 3), "Bible Search view [3]");
    // The options button is fetched before the switch, so its tooltip check covers a button that
    // already existed and was renamed in place.
    TTbxDockablePanelEx* panel = main->PanelOf(main->Panes().Panes(BibleSearchPaneFamily()).first());
    auto* options = panel->findChild<QToolButton*>("_options_button_");
    ASSERT_NE(options, nullptr);

    Choose(main, "testdeutsch");
    EXPECT_EQ(main->mnuFile->title(), "&Datei");
    EXPECT_EQ(main->actNewBibleView->text(), "Neue Bibelansicht");
    EXPECT_EQ(main->actNewBibleView->statusTip(), "Eine neue Bibelansicht");
    EXPECT_EQ(SearchCaption(main, 3), "Bibelsuche [3]");
    EXPECT_EQ(main->txtVRef->TextWhenEmpty(), "Versangabe (F4)");
    EXPECT_EQ(options->toolTip(), "Optionen");
    EXPECT_EQ(TMainReaderForm::GetButtonCaption(TMsgDlgBtn::Yes), "&Ja");
    EXPECT_EQ(ChapterVerseSeparator, ",");
    // 26137 is John 3:16. Only the ending is compared, which leaves the book name out and shows
    // the comma between 3 and 16.
    EXPECT_TRUE(GlobalUtils::VerseRangeToDisplayText(26137, 3, 0).endsWith(" 3,16"))
        << GlobalUtils::VerseRangeToDisplayText(26137, 3, 0).toStdString();

    Choose(main, "english");
    EXPECT_EQ(main->mnuFile->title(), "&File");
    EXPECT_EQ(main->actNewBibleView->text(), "New Bible view");
    // English gives this action no status tip, so the German one has to be cleared, not merely
    // left without a replacement.
    EXPECT_EQ(main->actNewBibleView->statusTip(), "");
    EXPECT_EQ(SearchCaption(main, 3), "Bible Search view [3]");
    EXPECT_EQ(main->txtVRef->TextWhenEmpty(), "Verse reference (F4)");
    EXPECT_EQ(TMainReaderForm::GetButtonCaption(TMsgDlgBtn::Yes), "&Yes");
    EXPECT_EQ(ChapterVerseSeparator, ":");
}

TEST_F(LanguageRefresh, AddedLanguagesAreOfferedBesideTheBuiltInEnglish)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    // With no english.lng in the folder, the English entry below can come only from the built-in
    // file.
    ASSERT_FALSE(QFileInfo::exists(program + "english.lng"));
    Q_EMIT main->mnuLangs->aboutToShow();
    QStringList offered;
    for (QAction* item : main->mnuLangs->actions())
        offered << item->objectName() + '=' + item->text();
    // Each entry pairs the file's base name with the language name inside it. The order follows
    // the base names: by language name, Arabic would come first.
    EXPECT_EQ(offered, QStringList({"english=English (EN)", "greek=Greek (EL)", "testarabic=Arabic (AR)",
                                    "testdeutsch=Deutsch (DE)"}));
    EXPECT_EQ(main->mnuFile->title(), "&File") << "English texts come from the built-in file";
}

// The Bible tree is not a pane: its caption and numerals were left in the language the
// program started with.
TEST_F(LanguageRefresh, TheBibleTreeCaptionAndNumeralsFollowTheLanguage)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    ASSERT_NE(main->fmBibleTree, nullptr);
    TTbxDockablePanelEx* tree = main->DockAreas()->BibleTreePanel;
    ASSERT_NE(tree, nullptr);
    // The cases run in this order in one window, so each also undoes the one before: greek must
    // bring the English caption back, and english must turn the Greek numerals off again.
    struct Case {
        const char* language;
        const char* caption;
        bool greekNumerals;
    } const cases[] = {
        {"testdeutsch", "Bibelbaum (F8)", false},
        {"greek", "Bible tree (F8)", true},
        {"english", "Bible tree (F8)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Choose(main, c.language);
        EXPECT_EQ(tree->Caption(), c.caption);
        EXPECT_EQ(main->fmBibleTree->Model()->GreekNumerals(), c.greekNumerals);
    }
}

// A language with its own digits followed by one whose digit text is not ten characters
// long once left the first language's digits in every reference.
TEST_F(LanguageRefresh, DigitsOfTheWrongLengthAreIgnoredAndTheAsciiDigitsComeBack)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    // The ten-digit language has to come first. Without it, the ASCII digits expected after
    // testdeutsch could simply never have been replaced.
    Choose(main, "testarabic");
    // Each decimal digit picks the character at that position, counted from zero, in the
    // language's digits text: 3, 1 and 6 pick the fourth, second and seventh.
    EXPECT_EQ(GlobalUtils::IntToDigits(316), QString::fromUtf8("\xD9\xA3\xD9\xA1\xD9\xA6"));
    Choose(main, "testdeutsch");
    EXPECT_EQ(NativeDigits, "0123456789");
    EXPECT_EQ(GlobalUtils::IntToDigits(316), "316");
}

TEST_F(LanguageRefresh, ToolbarChevronsAndMessageCaptionsFollowTheLanguage)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    Choose(main, "testdeutsch");
    // qt_toolbar_ext_button is the object name Qt itself gives the extension button of a toolbar.
    const QList<QToolButton*> chevrons = main->findChildren<QToolButton*>("qt_toolbar_ext_button");
    // An empty list would let the loop below pass without checking a single button.
    ASSERT_FALSE(chevrons.isEmpty());
    for (QToolButton* chevron : chevrons)
        EXPECT_EQ(chevron->toolTip(), "Mehr Knöpfe");
    // Language() renames only the Yes button, so these captions stay English although testdeutsch
    // is active.
    struct Case {
        TMsgDlgBtn button;
        const char* caption;
    } const buttons[] = {
        {TMsgDlgBtn::No, "&No"},           {TMsgDlgBtn::OK, "OK"},
        {TMsgDlgBtn::NoToAll, "N&o to All"}, {TMsgDlgBtn::YesToAll, "Yes to &All"},
        {TMsgDlgBtn::Help, "&Help"},
    };
    for (const Case& c : buttons)
        EXPECT_EQ(TMainReaderForm::GetButtonCaption(c.button), c.caption) << c.caption;
    EXPECT_EQ(TMainReaderForm::GetDialogCaption(TMsgDlgType::Confirmation), "Confirm");
    EXPECT_EQ(TMainReaderForm::GetDialogCaption(TMsgDlgType::Custom), "");
}

// The Bible pane's view options are form texts of the pane: they follow the language,
// and English brings them back.
TEST_F(LanguageRefresh, TheBiblePaneViewOptionsFollowTheLanguage)
{
    ASSERT_TRUE(Start());
    TMainReaderForm* main = Show();
    // The same pane stays open through both switches, so the checks cover texts renamed in an
    // existing pane, not those given to a new one.
    TfmBibleView* pane = main->EnsureActiveBiblePane();
    ASSERT_NE(pane, nullptr);
    Choose(main, "testdeutsch");
    EXPECT_EQ(pane->actXRefs->text(), "Querverweise");
    EXPECT_EQ(pane->cmdInlineCmts->title(), "Kommentare im Text");
    Choose(main, "english");
    EXPECT_EQ(pane->actXRefs->text(), "Cross references");
    EXPECT_EQ(pane->cmdInlineCmts->title(), "Inline commentaries");
    EXPECT_EQ(pane->cmdViewOptions->title(), "View options");
}

}
