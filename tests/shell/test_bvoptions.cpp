// The Bible view options dialog on the sample modules: every page loads its keys into its
// controls and writes them back (a table of key, control and value), the pane, the general
// section and the next new pane as the places it edits, OK re-rendering every Bible pane
// with the active one last, and the lists it builds from modules and Bibles.
#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocument>
#include <QTreeView>
#include "PlatformFakes.h"
#include "RvEditor.h"
#include "ShellAnswers.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfrmOptions.h"
#include "zvCheckListModel.h"
#include "zvColorButton.h"
#include "zvSpTbxFontComboBox.h"
#include "zvMainRoutine.h"

namespace {

// Verse number handed to GoToVerseInVolume to bring every pane to John 3, where the Strong's
// counts are taken.
const int John31 = 26122;

// Runs each test in a portable program folder of its own with the dialog driven from outside. A
// test seeds keys through Ini(), opens the dialog with Use or lets a program command open it after
// Answer, and reads the keys back with Value. The dialog object is reused from one showing to the
// next within a test, which is why several tests check what a second showing remembers.
class BibleViewOptions : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        // Copies: the program writes into the modules it opens (word indexes), and the
        // samples must stay as they are.
        for (const char* name : {"strongs.dct.zvm", "naves.dct.zvm", "mhcc.cmt.zvm"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
    }
    // The dialog is a single shared instance, so it is freed here to keep its pages and state from
    // reaching the next test. It goes first, while the program it was opened in is still up.
    void TearDown() override
    {
        TfrmOptions::FreeInstance();
        PortableProgram::TearDown();
    }
    // Opens the dialog on the section as a pane does and lets `use` act on it while shown.
    void Use(const QString& section, const std::function<void(TfrmOptions&)>& use, int page = TfrmOptions::PageCount)
    {
        // The answer has to be in place before Execute, which returns only after the dialog has
        // been dealt with; callers therefore read the written keys straight after Use. Page
        // defaults to PageCount, one past the last page number, for callers that ask for no
        // particular page.
        Answer(use);
        TfrmOptions::Execute(section, page);
        // The callback usually captures locals of the calling test by reference, so it is dropped
        // as soon as the showing ends.
        answers.answer = nullptr;
    }
    // The dialog answered by `use` while it shows, from now on.
    void Answer(const std::function<void(TfrmOptions&)>& use)
    {
        // AnswerAs wraps the callback so that it receives the dialog as a TfrmOptions. Unlike Use,
        // Answer opens nothing: the test triggers the command itself, and the callback stays set
        // until another replaces it.
        answers.answer = ZvTest::AnswerAs<TfrmOptions>(use);
        answers.AnswerTheProgram();
    }
    // The user's click on a category of the tree.
    static void Visit(TfrmOptions& d, int page)
    {
        // The page number doubles as the top-level row in the tree, so the order of the categories
        // must match the order of the page constants. A row that is not laid out gives an invalid
        // rectangle, which is caught before the click.
        const QRect row = d.vt->visualRect(d.vt->model()->index(page, 0));
        ASSERT_TRUE(row.isValid()) << "row " << page;
        QTest::mouseClick(d.vt->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(d.pages->currentIndex(), page);
        // Pages are read when first shown, so this confirms that the controls hold the section's
        // values before a test looks at them. A failed ASSERT leaves only Visit, not the test that
        // called it.
        ASSERT_TRUE(d.PageLoaded(page));
    }
    static void Ok(TfrmOptions& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }
    static TTntMemIniFile& Ini() { return *GetConfig(); }
    // Keeps a missing key apart from an empty one: a key stored as "" gives "", while a key never
    // written gives "<absent>". Tests on which keys OK may create depend on that difference.
    static QString Value(const QString& section, const QString& key, const QString& absent = "<absent>")
    {
        return Ini().ValueExists(section, key) ? Ini().ReadString(section, key, {}) : absent;
    }

    TShellAnswers answers;
};

// A control's state as text: check mark, list text, box text or colour number.
QString Shown(QWidget* w)
{
    // The program's own colour and font controls are tried before the general Qt classes, so that
    // neither can be taken for a plain button or combo box. The colour is cast to int, so a value
    // with its top bit set reads as a negative number, as in the clrDefFont case.
    if (auto* c = qobject_cast<TZvColorButton*>(w))
        return QString::number(int(c->Color()));
    if (auto* f = qobject_cast<TSpTbxFontComboBox*>(w))
        return f->Text();
    // Covers check boxes and radio buttons alike, since both are QAbstractButton.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->isChecked() ? "1" : "0";
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    // An unsupported or null widget gives a text that no case expects, so a wrong control name
    // shows up as a failed comparison.
    return "?";
}

// The user's change: a click on a box or choice, a list entry, typed text, a colour.
void Change(QWidget* w, const QString& to)
{
    // The order of the casts matches Shown, so a control is changed as the same kind it was read
    // as. Buttons ignore the text: one click flips a check box or picks a radio button, and
    // callers pass an empty string for them.
    if (auto* c = qobject_cast<TZvColorButton*>(w))
        c->SetColor(RvColor(to.toInt()));
    else if (auto* f = qobject_cast<TSpTbxFontComboBox*>(w)) {
        // The font name is typed over the selected old one, and Return is what commits it, as it
        // would be for a user.
        f->Edit()->setFocus();
        f->Edit()->selectAll();
        QTest::keyClicks(f->Edit(), to);
        QTest::keyClick(f->Edit(), Qt::Key_Return);
    }
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setCurrentIndex(c->findText(to));
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->selectAll();
        QTest::keyClicks(e, to);
    }
}

// Tells from the rendered text whether a pane shows Strong's numbers. The pattern wants three to
// five digits with an optional G or H, so "G2316" and "2316" count while a verse number such as
// "16" does not.
int StrongNumbersShown(TfmBibleView* pane)
{
    // Verse and chapter numbers of John 3 have at most two digits.
    static const QRegularExpression number(QStringLiteral("\\b[GH]?\\d{3,5}\\b"));
    return int(pane->reader->document()->toPlainText().count(number));
}

} // namespace

// Each row is a full round trip: store a value, show the page, compare the control, make a change
// if there is one, press OK and compare the key. Rows without a change show what loading alone
// does to a value, since OK writes back what the control ended up with.
TEST_F(BibleViewOptions, EveryPageLoadsAndSavesItsKeys)
{
    // Rows with values the control cannot hold pin the fallback: "+25" is no entry of the size
    // list, loads as "+3" and is written as "+3", and a delay of "x9" becomes "300". The lighten
    // key is a list index, not a percentage: 8 shows as "90%", while -1 is held to index 0, which
    // shows as "10%".
    struct Case {
        int page;
        const char* key;
        const char* stored;   // nullptr: absent
        const char* control;
        const char* shown;    // the control's state after loading
        const char* change;   // the user's change (clicked control, entry, text); nullptr: none
        const char* written;  // the key's value after OK
    } cases[] = {
        {TfrmOptions::pgBible, "dbv.woj", "0", "chkBWOJ", "0", "chkBWOJ", "1"},
        {TfrmOptions::pgBible, "dbv.woj.color", "255", "clrBWOJ", "255", "65280", "65280"},
        {TfrmOptions::pgBible, "dbv.def.font.color", nullptr, "clrDefFont", "-16777208", nullptr, "-16777208"},
        {TfrmOptions::pgBible, "dbv.added.brackets", "1", "chkBAddedBrackets", "1", "chkBAddedBrackets", "0"},
        {TfrmOptions::pgBible, "font.name", "Bitstream Charter", "cmbBDefFont", "Bitstream Charter", nullptr,
         "Bitstream Charter"},
        {TfrmOptions::pgBible, "font.name.others", "", "cmbBOthersFont", "", nullptr, ""},
        {TfrmOptions::pgBibleParallel, "dbv.par.vertical", "1", "optBParVer", "1", "optBParHor", "0"},
        {TfrmOptions::pgBibleParallel, "dbv.mwheel.moves.verse", nullptr, "chkBMWheelMovesVerse", "0", nullptr, "0"},
        {TfrmOptions::pgBibleHeadings, "dbv.chapter.headings.alt", "1", "optBHeadingsAlways", "1", "optBHeadingsNo", "-1"},
        {TfrmOptions::pgBibleHeadings, "dbv.paras.alt", "7", "optBParasFrom", "1", nullptr, "0"},
        {TfrmOptions::pgBibleHeadings, "dbv.paragraph.mode", nullptr, "optBParagraphMode", "1", "optBNormalMode", "0"},
        {TfrmOptions::pgBibleStrongMorph, "dbv.strongs.font.size", "+25", "cmbBStrongsFontSize", "+3", nullptr, "+3"},
        {TfrmOptions::pgBibleStrongMorph, "dbv.strongs.font.size", "-2", "cmbBStrongsFontSize", "-2", "+20", "+20"},
        {TfrmOptions::pgBibleStrongMorph, "dbv.strongs.ctrl", "0", "chkBStrongsCTRL", "0", "chkBStrongsCTRL", "1"},
        {TfrmOptions::pgBibleMorph, "dbv.morph.instead.text", "M", "txtBMorphInstead", "M", nullptr, "M"},
        {TfrmOptions::pgBibleMorph, "dbv.morph.color", "16711680", "clrBMorph", "16711680", "128", "128"},
        {TfrmOptions::pgBibleXRefsFootnotes, "dbv.footnotes.pos", "31", "cmbBFootnotes",
         "As links (when mouse moves over the links, the note appears)", "Inline with the text", "1"},
        {TfrmOptions::pgBibleXRefsFootnotes, "dbv.xrefs.pos", "2", "cmbBXRefs",
         "At the end of each verse (using a numeric index in the verse)", nullptr, "2"},
        {TfrmOptions::pgBibleXRefsFootnotes, "dbv.xrefs.back.pattern", "[%s]", "txtBXrefsBackChar", "[%s]", "<%s>", "<%s>"},
        {TfrmOptions::pgCmtLinks, "dbv.cmt.links.popup", "", "cmbBCmtLinksPopup",
         "when the mouse moves over the commentary link and CTRL is pressed", "Never", "0"},
        {TfrmOptions::pgCmtLinks, "dbv.cmt.links.all", "1", "optBAllCmtLinks", "1", "optBGivenCmtLinks", "0"},
        {TfrmOptions::pgBibleCmts, "dbv.inline.cmts.indent", "1290", "edtBCmtIdent", "25", nullptr, "25"},
        {TfrmOptions::pgBibleCmts, "dbv.inline.cmts.lightenper", "8", "cmbBCmtLighten", "90%", nullptr, "8"},
        {TfrmOptions::pgBibleCmts, "dbv.inline.cmts.lightenper", "-1", "cmbBCmtLighten", "10%", nullptr, "0"},
        {TfrmOptions::pgBibleDcts, "dbv.lookup", "0", "chkBDcts", "0", "chkBDcts", "1"},
        {TfrmOptions::pgLookupOptions, "dbv.lookupoptions.all", "1", "chkLUAll", "1", "chkLUAll", "0"},
        {TfrmOptions::pgGeneral, "dbv.lookup.delay", "450", "editBDctsDelay", "450", "75", "75"},
        {TfrmOptions::pgGeneral, "dbv.lookup.delay", "x9", "editBDctsDelay", "300", nullptr, "300"},
    };
    StartShown();
    const QString section = "tlbx.options_test";
    for (const Case& c : cases) {
        const std::string name = std::string(c.key) + " = " + (c.stored ? c.stored : "<absent>");
        // Starting from an empty section means every key but the one under test is absent, so no
        // row depends on what an earlier row wrote.
        Ini().EraseSection(section);
        if (c.stored)
            Ini().WriteString(section, c.key, c.stored);
        Use(section, [&](TfrmOptions& d) {
            Visit(d, c.page);
            QWidget* control = d.Ctl<QWidget>(c.control);
            EXPECT_EQ(Shown(control), c.shown) << name;
            // The change column has two readings. If it names a control, that control is clicked,
            // which is how choosing optBParHor turns "1" into "0" on a row that watches
            // optBParVer; otherwise it is the text, entry or colour given to the watched control
            // itself.
            if (c.change) {
                if (QWidget* target = d.ControlByName(c.change))
                    Change(target, QString());
                else
                    Change(control, c.change);
            }
            Ok(d);
        });
        EXPECT_EQ(Value(section, c.key), c.written) << name;
    }
}

// The verse-in-view key packs two settings into one number: the sign says whether the option is on
// and the magnitude which position is chosen. With "-2" the box is off and its choices are
// disabled, yet the choice for 2 stays checked and OK writes "-2" again.
TEST_F(BibleViewOptions, SignedVerseIntoViewAndTheBackgroundPlacement)
{
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().WriteString(section, "dbv.verse.in.view", "-2");
    Ini().WriteString(section, "dbv.background.style", "3");
    Ini().WriteString(section, "dbv.background.image", "/pictures/paper.png");
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBibleParallel);
        EXPECT_FALSE(d.Ctl<QAbstractButton>("chkBVerseInView")->isChecked());
        EXPECT_TRUE(d.Ctl<QAbstractButton>("optBVerseTop")->isChecked()) << "the magnitude keeps its choice";
        EXPECT_FALSE(d.Ctl<QAbstractButton>("optBVerseTop")->isEnabled());
        Visit(d, TfrmOptions::pgBible);
        EXPECT_EQ(d.lblBackgroundImagePathVisible->text(), "/pictures/paper.png");
        // With an unknown style none of the four placements is checked, and OK then stores 0. The
        // picture path is kept all the same, as the two keys are handled separately.
        for (QAction* a : {d.cmdBackgroundTiled, d.cmdBackgroundStretched, d.cmdBackgroundCentered, d.cmdBackgroundRemove})
            EXPECT_FALSE(a->isChecked()) << a->objectName().toStdString() << ": style 3 is no placement";
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.verse.in.view"), "-2");
    EXPECT_EQ(Value(section, "dbv.background.style"), "0");
    EXPECT_EQ(Value(section, "dbv.background.image"), "/pictures/paper.png");

    // Choosing a picture while "no image" is checked makes it tiled; removing it empties
    // the key.
    Ini().WriteString(section, "dbv.background.image", "");
    // Neither this showing nor the next makes a Visit. Both need the background page to be loaded
    // when the dialog comes up; the showing before them ended on that page.
    Use(section, [&](TfrmOptions& d) {
        EXPECT_EQ(d.lblBackgroundImagePathVisible->text(), "[no background image]");
        EXPECT_TRUE(d.cmdBackgroundRemove->isChecked());
        // Stands in for the file chooser, so the Select command gets a path at once and no second
        // window opens.
        d.ChoosePicture = [](QWidget*, const QString&) { return QStringLiteral("/pictures/sky.jpg"); };
        d.cmdBackgroundSelect->trigger();
        EXPECT_TRUE(d.cmdBackgroundTiled->isChecked());
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.background.style"), "2");
    EXPECT_EQ(Value(section, "dbv.background.image"), "/pictures/sky.jpg");
    Use(section, [&](TfrmOptions& d) {
        d.cmdBackgroundRemove->trigger();
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.background.image"), "");
    EXPECT_EQ(Value(section, "dbv.background.style"), "0");
}

// Only pages loaded in the current showing may be written on OK. A page never visited holds no
// values from this section, and writing its controls would overwrite the user's settings with
// whatever they happen to show.
TEST_F(BibleViewOptions, OnlyPagesReadInThisShowingAreWritten)
{
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().EraseSection(section);
    Ini().WriteString(section, "dbv.morph", "0");
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBible);
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.woj"), "1") << "the visited page's keys become explicit";
    EXPECT_EQ(Value(section, "dbv.morph"), "0") << "an unvisited page keeps its value";
    EXPECT_EQ(Value(section, "dbv.xrefs.pos"), "<absent>") << "and absent keys stay absent";

    // Apply writes at once; a Cancel afterwards keeps it; the next showing reads again.
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBibleMorph);
        // The key was stored as "0", so one click ticks the box and Apply has to write "1".
        Change(d.Ctl<QWidget>("chkBMorph"), {});
        QTest::mouseClick(d.cmdApply, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Value(section, "dbv.morph"), "1");
    // The key is changed behind the hidden dialog, whose box was last left ticked. Only a fresh
    // read of the page can show it unticked, so this catches a dialog that reuses its old state.
    Ini().WriteString(section, "dbv.morph", "0");
    Use(section, [&](TfrmOptions& d) {
        EXPECT_FALSE(d.PageLoaded(TfrmOptions::pgBible)) << "hiding forgot the pages read";
        Visit(d, TfrmOptions::pgBibleMorph);
        EXPECT_FALSE(d.Ctl<QAbstractButton>("chkBMorph")->isChecked());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Value(section, "dbv.morph"), "0");

    // Without a section the dialog edits "general".
    Use(QString(), [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgGeneral);
        Change(d.Ctl<QWidget>("editBDctsDelay"), "120");
        Ok(d);
    });
    EXPECT_EQ(Value("general", "dbv.lookup.delay"), "120");
}

// Follows one colour through three places: the section of the pane whose dialog wrote it, the
// other pane's section, which must not gain the key, and the section of a pane created while the
// first is active.
TEST_F(BibleViewOptions, PaneGeneralAndNextNewPane)
{
    TMainReaderForm* main = StartShown();
    main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetBiblePanes().size(), 2);
    TfmBibleView* first = main->GetBiblePanes()[0];
    TfmBibleView* second = main->GetBiblePanes()[1];
    const QString a = QString::fromLatin1(first->IniSection());
    const QString b = QString::fromLatin1(second->IniSection());
    ASSERT_NE(a, b);

    // The pane's own Options command opens the dialog on that pane's section only.
    ASSERT_TRUE(first->actOptions->isVisible());
    // The dialog opens inside trigger(), so the answer is registered first and the keys can be
    // checked on the next lines.
    Answer([&](TfrmOptions& d) {
        EXPECT_EQ(d.Section(), a);
        Visit(d, TfrmOptions::pgBible);
        // Colours are stored as decimal text, so 0x00AA00 is expected in the section as "43520".
        d.Ctl<TZvColorButton>("clrBWOJ")->SetColor(RvColor(0x00AA00));
        Ok(d);
    });
    first->actOptions->trigger();
    EXPECT_EQ(Value(a, "dbv.woj.color"), QString::number(0x00AA00));
    EXPECT_EQ(Value(b, "dbv.woj.color"), "<absent>") << "the other pane keeps its options";

    // Tools > Bible view options follows the active pane.
    main->ActivatePaneByName(BiblePaneFamily(), second->objectName());
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->cmdBibleViewOptions->isVisible());
    QString opened;
    Answer([&](TfrmOptions& d) { opened = d.Section(); });
    main->cmdBibleViewOptions->trigger();
    EXPECT_EQ(opened, QString::fromLatin1(main->GetActiveBiblePane()->IniSection()));

    // A new pane starts with the options of the active one.
    main->ActivatePaneByName(BiblePaneFamily(), first->objectName());
    QCoreApplication::processEvents();
    main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    TfmBibleView* third = main->GetBiblePanes().last();
    EXPECT_EQ(Value(QString::fromLatin1(third->IniSection()), "dbv.woj.color"), QString::number(0x00AA00));
}

// Changes options in two different panes, one through the dialog and one directly in the settings,
// and uses the Strong's numbers on screen to tell which panes were rendered again with their own
// options.
TEST_F(BibleViewOptions, OkRendersEveryBiblePaneTheActiveOneLast)
{
    TMainReaderForm* main = StartShown();
    for (int i = 0; i < 3; ++i)
        main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    const QList<TfmBibleView*> panes = main->GetBiblePanes();
    ASSERT_EQ(panes.size(), 4);
    TVolume* kjv = VolumeManager()->FindByFileName("kjv");
    ASSERT_TRUE(kjv);
    for (TfmBibleView* pane : panes)
        pane->GoToVerseInVolume(John31, kjv);
    QCoreApplication::processEvents();
    TfmBibleView* active = panes[1];
    main->ActivatePaneByName(BiblePaneFamily(), active->objectName());
    QCoreApplication::processEvents();
    ASSERT_EQ(main->GetActiveBiblePane(), active);
    // A precondition: all four panes must show numbers now, or finding none later would prove
    // nothing.
    for (TfmBibleView* pane : panes)
        ASSERT_GT(StrongNumbersShown(pane), 10) << "KJV on John 3 shows Strong's numbers";

    // Another pane's settings change behind its back; the active pane's dialog turns its
    // own numbers off. OK renders all four again, the active pane last.
    Ini().WriteBool(QString::fromLatin1(panes[3]->IniSection()), "dbv.strongs", false);
    QList<TfmBibleView*> order;
    for (TfmBibleView* pane : panes)
        QObject::connect(pane->reader->document(), &QTextDocument::contentsChanged, pane, [&order, pane] {
            // One rendering can signal several changes. Moving the pane to the end each time
            // leaves every pane in the list once, placed by its last change: signals from A, B, A
            // give B, A.
            order.removeAll(pane);
            order << pane;
        });
    Use(QString::fromLatin1(active->IniSection()), [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBibleStrongMorph);
        Change(d.Ctl<QWidget>("chkBStrongs"), {});
        Ok(d);
    });
    EXPECT_EQ(StrongNumbersShown(active), 0);
    EXPECT_EQ(StrongNumbersShown(panes[3]), 0) << "the other pane was rendered again";
    // This pane's section was not touched, so the active pane's choice must not spread to it.
    EXPECT_GT(StrongNumbersShown(panes[0]), 10);
    EXPECT_EQ(order.size(), 4) << "every pane rendered";
    // last() may not be called on an empty list, so this check ends the test before that.
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.last(), active);
}

// Sets are stored as numbered keys of the form Bible|module ids and read from 1 up to the first
// missing number. The seed has a Bible that does not exist at 1, the common set at 2, nothing at 3
// and an entry at 4. After OK the first is dropped, the common set moves to 1, the new KJV set
// takes 2, and 4 is untouched.
TEST_F(BibleViewOptions, DictionaryChoicesAndLookupSets)
{
    StartShown();
    const QString section = "tlbx.options_test";
    TModulePtr strongs;
    for (int i = 0; i < ModuleManager()->Count(); ++i)
        if (ModuleManager()->GetModule(i)->IsStrongsDictionary())
            strongs = ModuleManager()->GetModule(i);
    ASSERT_TRUE(strongs) << "the sample Strong's dictionary";
    Ini().EraseSection(section);
    Ini().WriteString(section, "dbv.lookup", "1");
    Ini().WriteString(section, "dbv.strongs.dct", "no-such-module");
    Ini().WriteString(section, "dbv.lookup.modsidx", "57");
    Ini().WriteString(section, "dbv.lookup.mods.1", "gone|" + strongs->Id);
    Ini().WriteString(section, "dbv.lookup.mods.2", "_all_volumes_|" + strongs->Id);
    Ini().WriteString(section, "dbv.lookup.mods.4", "kjv|after-a-gap");
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBibleStrongMorph);
        EXPECT_EQ(d.cmbBStrongsDct->currentData().toString(), strongs->Id) << "an unknown id falls back";
        Visit(d, TfrmOptions::pgBibleDcts);
        EXPECT_EQ(d.cmbBDcts->currentIndex(), 0) << "an index past the list gives \"All modules\"";
        // The row is looked up once and used for both choices of Bible: changing the Bible changes
        // the ticks, not the order of the modules.
        const int row = d.DctsModel->Find(strongs->Id);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(d.DctsModel->Checked(row)) << "the set for every Bible";
        // A set of its own for the KJV.
        Change(d.Ctl<QWidget>("optBDctsSeparate"), {});
        EXPECT_TRUE(d.cmbBDcts->isEnabled());
        // Matched by its beginning, because the entry's text may go on after the name.
        // MatchStartsWith also ignores letter case.
        d.cmbBDcts->setCurrentIndex(d.cmbBDcts->findText("kjv", Qt::MatchStartsWith));
        EXPECT_FALSE(d.DctsModel->Checked(row)) << "the KJV has no set yet";
        // Sets the check state through the model, as the view does when a box is clicked, so the
        // tick is stored for the Bible just chosen.
        d.DctsModel->setData(d.DctsModel->index(row), Qt::Checked, Qt::CheckStateRole);
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.strongs.dct"), strongs->Id);
    EXPECT_EQ(Value("general", "dbv.strongs.dct"), strongs->Id) << "also the program's choice";
    EXPECT_EQ(Value(section, "dbv.lookup.mods.1"), "_all_volumes_|" + strongs->Id) << "the set of a gone Bible dropped";
    EXPECT_EQ(Value(section, "dbv.lookup.mods.2"), "kjv|" + strongs->Id);
    EXPECT_EQ(Value(section, "dbv.lookup.mods.3"), "<absent>");
    EXPECT_EQ(Value(section, "dbv.lookup.mods.4"), "kjv|after-a-gap") << "entries after a gap are left alone";
    EXPECT_EQ(Value(section, "dbv.lookup.same"), "0");
}

// The order key is a string with one digit per source. "31" is completed with the missing digits
// in rising order to 3, 1, 2, 4; moving the last one up gives 3, 1, 4, 2, written as "3142".
TEST_F(BibleViewOptions, WordClickOrderAndCommentaryLists)
{
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().EraseSection(section);
    Ini().WriteString(section, "dbv.lookupoptions.order", "31");
    Ini().WriteString(section, "dbv.lookupoptions.checked.2", "0");
    TModulePtr commentary;
    for (int i = 0; i < ModuleManager()->Count(); ++i)
        if (ModuleManager()->GetModule(i)->GetKind() == mkCommentary)
            commentary = ModuleManager()->GetModule(i);
    ASSERT_TRUE(commentary);
    Ini().WriteString(section, "dbv.inline.cmts.list", "\"" + commentary->Id + "\",\"unknown\"");
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgLookupOptions);
        QStringList shown;
        // Writes each row as its source digit with + or - for its tick, so order and ticks are
        // compared together.
        for (int i = 0; i < d.LookupOrderModel->Count(); ++i)
            shown << d.LookupOrderModel->Item(i).Value.toString() + (d.LookupOrderModel->Checked(i) ? "+" : "-");
        EXPECT_EQ(shown, QStringList({"3+", "1+", "2-", "4+"})) << "\"31\" completed by the missing sources";
        EXPECT_FALSE(d.cmdLUUp->isEnabled()) << "the first item cannot move up";
        d.lstLU->setCurrentIndex(d.LookupOrderModel->index(3));
        QTest::mouseClick(d.cmdLUUp, Qt::LeftButton);
        EXPECT_EQ(d.lstLU->currentIndex().row(), 2) << "the moved item stays selected";
        EXPECT_TRUE(d.cmdLUDown->isEnabled());
        Visit(d, TfrmOptions::pgBibleCmts);
        const int row = d.InlineCmtsModel->Find(commentary->Id);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(d.InlineCmtsModel->Checked(row));
        Ok(d);
    });
    EXPECT_EQ(Value(section, "dbv.lookupoptions.order"), "3142");
    // The ticks are keyed by source, not by position: after the move, source 2 is still the
    // unticked one and source 4 still ticked.
    EXPECT_EQ(Value(section, "dbv.lookupoptions.checked.2"), "0");
    EXPECT_EQ(Value(section, "dbv.lookupoptions.checked.4"), "1");
    EXPECT_EQ(Value(section, "dbv.inline.cmts.list"), "\"" + commentary->Id + "\"") << "an unknown id is dropped";
}

TEST_F(BibleViewOptions, PagesOpenedByThePaneAndEnablingRules)
{
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().EraseSection(section);
    // Starts at a value that is no page, so the check fails if the dialog never shows.
    int shownPage = -1;
    Use(section, [&](TfrmOptions& d) { shownPage = d.ActivePage(); }, TfrmOptions::pgBibleCmts);
    EXPECT_EQ(shownPage, TfrmOptions::pgBibleCmts) << "the posted page is shown";
    Use(section, [&](TfrmOptions& d) {
        Visit(d, TfrmOptions::pgBibleStrongMorph);
        // The rules are one running sequence, not separate cases: each click adds to the state
        // left by those before it, so the order of the rows matters. The last row clicks nothing
        // and checks that switching off chkBStrongs also disables a control two levels below it.
        struct Rule {
            const char* click;
            const char* control;
            bool enabled;
        } rules[] = {
            {nullptr, "optBStrongsInsteadText", false},  // "instead" is off by default
            {"chkBStrongsInstead", "txtBStrongsInstead", true},
            {"optBStrongsInsteadOrig", "chkUseOrigFont", true},
            {"chkBStrongs", "chkBStrongsInstead", false},
            {nullptr, "chkUseOrigFont", false},  // its box is no longer usable
        };
        for (const Rule& r : rules) {
            if (r.click)
                Change(d.Ctl<QWidget>(r.click), {});
            EXPECT_EQ(d.Ctl<QWidget>(r.control)->isEnabled(), r.enabled) << r.control;
        }
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(Value(section, "dbv.strongs"), "<absent>") << "Cancel writes nothing";
}

// The hover option needs numbers marked on the words; the sample KJV only writes them
// after its words, where the option would do nothing.
TEST_F(BibleViewOptions, TheHoverStrongsOptionNeedsABibleWithMarkedWords)
{
    // Builds a second Bible from the WEB sample, with a Strong's link around its first words and
    // its own id and title so that it does not clash with the original. It has to be written
    // before StartShown, as the program finds its modules when it starts.
    QByteArray marked = ZvTest::ReadFile(ZvTest::SamplesDir() + "/web.ont");
    // replace() does nothing when the text is not found. The sample must contain exactly this
    // phrase, otherwise the new Bible has no marked words and the second case fails.
    marked.replace("<Ts>In the beginning,", "<Ts><a href=\"_NOLINK_|_STRONG_H7225\">In the beginning</a>,");
    marked.replace("short.title=WEB", "short.title=MRK").replace("id=WEB", "id=MRK");
    marked.replace("description=World English Bible", "description=Marked words");
    ZvTest::WriteFile(program + "Modules/marked.ont", marked);
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().EraseSection(section);
    Ini().WriteBool(section, "dbv.strongs", true);
    TVolume* kjv = run->MainWindow()->Volumes()->FindByFileName("kjv.ont");
    TVolume* withMarks = run->MainWindow()->Volumes()->FindByFileName("marked.ont");
    ASSERT_NE(kjv, nullptr);
    ASSERT_NE(withMarks, nullptr);
    const struct {
        const char* name;
        TVolume* bible;
        bool enabled;
    } cases[] = {
        {"numbers after the words", kjv, false},
        {"numbers marked on the words", withMarks, true},
        {"no Bible known (the general settings)", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a callback that never runs fails the
        // check instead of passing by chance.
        bool enabled = !c.enabled;
        QString tip;
        Answer([&](TfrmOptions& d) {
            Visit(d, TfrmOptions::pgBibleStrongMorph);
            enabled = d.Ctl<QWidget>("chkBStrongWordPopup")->isEnabled();
            tip = d.Ctl<QWidget>("chkBStrongWordPopup")->toolTip();
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        // Called directly rather than through Use, because the Bible is passed as a third
        // argument; the answer is therefore cleared by hand on the next line.
        TfrmOptions::Execute(section, TfrmOptions::PageCount, c.bible);
        answers.answer = nullptr;
        EXPECT_EQ(enabled, c.enabled);
        // The tip must be there exactly when the option is disabled: empty for an enabled option,
        // an explanation for a disabled one.
        EXPECT_EQ(tip.isEmpty(), c.enabled) << "a disabled option says why";
        EXPECT_EQ(tip.contains("..."), false) << tip.toStdString();
    }
}

// Every page fits the dialog's width: no page scrolls sideways and no caption is cut,
// while the dialog stays on the screen. On a screen too narrow for a page the dialog
// takes all the width it may, and only then does the page scroll.
TEST_F(BibleViewOptions, EveryPageFitsTheDialogsWidth)
{
    StartShown();
    const QString section = "tlbx.options_test";
    Ini().EraseSection(section);
    Use(section, [&](TfrmOptions& d) {
        // Nine tenths of the usable screen width, taken as the widest the dialog may grow. On a
        // screen 1000 pixels wide this is 900, and a page may scroll sideways only in a dialog at
        // least 880 wide.
        const int screenWide = d.screen()->availableGeometry().width() * 9 / 10;
        for (int page = 0; page < d.pages->count(); ++page) {
            Visit(d, page);
            // Lets the pending layout and resize events run, so the widths measured below are
            // those of the page just shown.
            QCoreApplication::processEvents();
            auto* scroll = qobject_cast<QScrollArea*>(d.pages->widget(page));
            ASSERT_NE(scroll, nullptr);
            // A maximum above 0 means the content is wider than the view. That is accepted only at
            // full width, and the caption check is then skipped for the page.
            if (scroll->horizontalScrollBar()->maximum() > 0) {
                EXPECT_GE(d.width(), screenWide - 20) << "page " << page << " scrolls in a dialog that could widen";
                continue;
            }
            // The check boxes and choices, whose captions were cut.
            for (QAbstractButton* box : scroll->widget()->findChildren<QAbstractButton*>()) {
                if (!box->inherits("QCheckBox") && !box->inherits("QRadioButton"))
                    continue;
                // Controls hidden within the page are never laid out at a useful width, and boxes
                // without text have no caption to cut.
                if (!box->isVisibleTo(scroll->widget()) || box->text().isEmpty())
                    continue;
                // The size hint has room for the whole caption, so a narrower box would cut it.
                EXPECT_GE(box->width(), box->sizeHint().width())
                    << "page " << page << ": " << box->text().toStdString();
            }
        }
        EXPECT_LE(d.frameGeometry().width(), d.screen()->availableGeometry().width());
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
}

// Custom colours live in the general section as a comma list named by letter, with slot 0 as
// ColorA. The hex digits run blue, green, red, so "0000FF" is pure red in slot 1, and pure blue
// put into slot 2 comes back as "ColorC=FF0000".
TEST_F(BibleViewOptions, ColourButtonsShareTheCustomColours)
{
    StartShown();
    Ini().WriteString("general", "custom.colors", "ColorB=0000FF");
    ZvTest::AnswerColorDialogs([](QColorDialog& dialog) {
        EXPECT_EQ(QColorDialog::customColor(1), QColor(255, 0, 0)) << "filled from the settings";
        QColorDialog::setCustomColor(2, QColor(0, 0, 255));
        dialog.setCurrentColor(QColor(1, 2, 3));
        return true;
    });
    Use("tlbx.options_test", [&](TfrmOptions& d) {
        auto* button = d.Ctl<TZvColorButton>("clrHeader");
        button->DropDown()->findChild<QAction*>("cmdOther")->trigger();
        // The same byte order holds for RvColor: red 1, green 2, blue 3 give 0x030201.
        EXPECT_EQ(button->Color(), RvColor(0x030201));
        // The dialog is cancelled, yet the custom colours are expected in the settings: they
        // belong to the colour dialog and do not wait for OK.
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    // The answer is set outside the fixture's own answers, so it is cleared here to keep it from
    // answering colour dialogs in later tests.
    ZvTest::AnswerColorDialogs({});
    const QStringList stored = Value("general", "custom.colors").split(',');
    // All 16 slots are written although the seed named only one. Checking the size first keeps the
    // indexing below within the list.
    ASSERT_EQ(stored.size(), 16);
    EXPECT_EQ(stored[1], "ColorB=0000FF");
    EXPECT_EQ(stored[2], "ColorC=FF0000");
}
