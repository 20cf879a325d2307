// The study pane's context menus, opened with the mouse: the lookup word under the click
// (or the selection) and the captions quoting it, the caret moving to the click, the
// Lookup submenu listing only the dictionaries that have the word, the bookmark entry and
// command, the jump from a commentary entry to its verse (menu and double click), the
// paragraph dialogs, and the topics tree's menu.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include "BookViewFixture.h"
#include "CoreFakes.h"
#include "TModuleManager.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TfmBookViewLookup.h"
#include "TfrmBookmarks.h"
#include "zvBookmarks.h"
#include "zvMessageBox.h"
#include "frmFindDialogEx.h"
#include "RvActionTexts.h"
#include "RvEditorParaDialogs.h"
#include "RvQtFormats.h"
#include "TLangManager.h"
#include "zvRvFindReplace.h"
#include <QTest>

using namespace BookViewTest;

namespace {

// Several passes, because handling one event can post others, such as those that show a menu or
// move the focus.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The captions of the menu's visible entries, in order (separators left out).
QStringList VisibleEntries(QMenu* menu)
{
    // The object names are returned, not the texts, since the texts change with the lookup word
    // and the language.
    QStringList entries;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            entries << a->objectName();
    return entries;
}

// Longer than both limits tested below: the 200 characters looked up and the 60 shown in a
// caption.
const QString LongWord = QString(300, u'w');

} // namespace

class BookViewMenus : public BookViewFixture {
protected:
    void SetUp() override
    {
        BookViewFixture::SetUp();
        // The hooks stand in for the main window. They record what the pane asks for, so a menu
        // command can be checked without any search or lookup running.
        pane->OnSearchBooks = [this](TfmBookView*, const QString& text, const TModulePtr& module) {
            booksSearched.append(text);
            searchedModule = module;
        };
        pane->OnSearchBible = [this](TfmBookView*, const QString& text) { bibleSearched.append(text); };
        pane->OnLookupWord = [this](TfmBookView*, const TModulePtr& dictionary, bool ctrl, const QString& word,
                                    int32_t topicId) { lookups.push_back({dictionary, ctrl, word, topicId}); };
        pane->OnShowVerse = [this](TfmBookView*, int first, int, TVolume*, const TReadingPlanSession&) {
            verses.push_back(first);
        };
        // The answer is read when the box comes up, so a test can change it between two commands.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            asked.append(r.text);
            return answer;
        });
    }
    void TearDown() override
    {
        // The handler set in SetUp uses this fixture, so it is replaced before the fixture goes; a
        // later box would otherwise call into a destroyed object.
        ZvTest::AnswerBoxes([](const TMessageBoxRequest&) { return IDOK; });
        ZvTest::Provide<TModuleManager>(nullptr);
        BookViewFixture::TearDown();
    }

    // A dictionary of the user's (or a publisher's) shown in the pane.
    TModulePtr Notes(bool user, const QByteArray& body)
    {
        // The user flag decides which commands the menu offers. The two kinds also get different
        // ids, so a test can show one after the other as separate modules.
        auto dict = RenderTest::MakeDictionary(
            {{1, QStringLiteral("Notes"), "{\\rtf1\\ansi " + body + "}", "rtf"},
             {2, QStringLiteral("More notes"), "{\\rtf1\\ansi More\\par }", "rtf"}},
            {{"type", "1"}, {"id", user ? "mynotes" : "pubnotes"}, {"abbrev", "Notes"}, {"user", user ? "1" : "0"}});
        Know(dict);
        pane->SetModules({dict});
        pane->ShowTopic(1, dict);
        // As the module's tab does: the editing commands follow whose module it is.
        pane->RefreshModule(dict.get());
        return dict;
    }
    // Looks for an item whose whole text matches and gives a point 2 pixels inside its left edge
    // at half height, so the click surely hits it. The conversion to client coordinates takes the
    // scroll position into account.
    QPoint TextAt(const QString& text)
    {
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i)
            if (main.Item(i).text == text) {
                const QRect r = pane->reader->ItemRect(&main, i);
                return pane->reader->DocToClient(r.topLeft() + QPoint(2, r.height() / 2));
            }
        // An assertion cannot be used in a function that returns a value, so the failure is
        // recorded and a null point returned.
        ADD_FAILURE() << "no item " << text.toStdString();
        return {};
    }
    // Far below the text of a short topic.
    QPoint EmptySpace() { return QPoint(200, pane->reader->viewport()->height() - 10); }
    void RightClick(const QPoint& at)
    {
        // A menu still open would take the click itself instead of letting it reach the text.
        pane->popupReader->hide();
        QTest::mouseClick(pane->reader->viewport(), Qt::RightButton, {}, at);
        Settle();
        ASSERT_TRUE(pane->popupReader->isVisible());
    }
    static void Click(QMenu* menu, QAction* item, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_TRUE(menu->isVisible());
        // Checked first because a click on a hidden or disabled entry does nothing, and the test
        // would fail later with a less clear message.
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->text().toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, mods, menu->actionGeometry(item).center());
        Settle();
    }
    static void OpenSubmenu(QMenu* menu, QMenu* sub)
    {
        Click(menu, sub->menuAction());
        // A submenu may open with a delay, so this polls for up to 50 times 10 ms before giving
        // up.
        for (int i = 0; i < 50 && !sub->isVisible(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(sub->isVisible());
    }
    // The Lookup submenu's entries once opened, the hint label included.
    QStringList LookupEntries(QMenu* menu, QMenu* sub)
    {
        OpenSubmenu(menu, sub);
        QStringList entries;
        for (QAction* a : sub->actions())
            entries << a->text();
        return entries;
    }
    // Runs the script once the bookmarks dialog shows, then closes it when still open.
    void WhenBookmarksShown(std::function<void(TfrmBookmarks&)> script)
    {
        // Call this before the command that opens the dialog, since the command returns only when
        // the dialog has closed. With the pane as context, the timer is dropped if the pane goes
        // first.
        QTimer::singleShot(0, pane.get(), [script] {
            Settle();
            TfrmBookmarks* dialog = TfrmBookmarks::EnsureCreated();
            ASSERT_TRUE(dialog->isVisible());
            script(*dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    QStringList BookmarkNames()
    {
        // Read from the document and not from the dialog, so the names show what was really
        // changed.
        QStringList names;
        for (const Bookmarks::TBookmark& b : Bookmarks::ListBookmarks(pane->reader->Document().Main()))
            names << b.Name;
        return names;
    }

    // The arguments of one lookup request, kept so that a test can compare them after the menu has
    // closed.
    struct TLookup {
        TModulePtr dictionary;
        bool ctrl;
        QString word;
        int32_t topicId;
    };
    QStringList booksSearched, bibleSearched, asked;
    TModulePtr searchedModule;
    std::vector<TLookup> lookups;
    std::vector<int> verses;
    // No by default, so a question a test did not expect does not confirm anything.
    int answer = IDNO;
};

TEST_F(BookViewMenus, TheLookupWordFollowsTheClickAndTheSelection)
{
    Notes(true, "grace\\par love\\par " + LongWord.toLatin1() + "\\par ");
    RvPart& main = pane->reader->Document().Main();
    const int longItem = 2;
    ASSERT_EQ(main.Item(longItem).text, LongWord);
    // The 60 characters count from the start of the caption: Find, the blank and the opening quote
    // take 6, which leaves 54 of the word before the dots and the closing quote.
    const QString cut = QStringLiteral("Find \"") + QString(54, u'w') + QStringLiteral("...\"");

    // The place is a function so that it is measured after the selection has been made, just
    // before the click.
    struct TCase {
        const char* name;
        std::function<void()> select;  // the selection before the click
        std::function<QPoint()> at;
        QString word;
        QString findCaption;
        QString selectedAfter;  // the reader's selection after the click
    };
    const TCase cases[] = {
        {"empty space: nothing to look up", [] {}, [this] { return EmptySpace(); }, QString(),
         QStringLiteral("Find \"\"..."), QString()},
        {"a word under the mouse", [] {}, [this] { return TextAt(QStringLiteral("love")); }, QStringLiteral("love"),
         QStringLiteral("Find \"love\"..."), QString()},
        {"inside the selection: it stays and is the word (its line break, CR LF, two blanks)",
         [&] { pane->reader->SetSelection({&main, 0, 0}, {&main, 1, 4}); },
         [this] { return TextAt(QStringLiteral("grace")); }, QStringLiteral("grace  love"),
         QStringLiteral("Find \"grace  love\"..."), QStringLiteral("grace\u2029love")},
        {"outside the selection: the caret moves to the click",
         [&] { pane->reader->SetSelection({&main, 0, 0}, {&main, 0, 5}); },
         [this] { return TextAt(QStringLiteral("love")); }, QStringLiteral("love"), QStringLiteral("Find \"love\"..."),
         QString()},
        {"300 selected characters: 200 looked up, 60 shown",
         [&] { pane->reader->SetSelection({&main, longItem, 0}, {&main, longItem, 300}); },
         [this] { return TextAt(LongWord); }, QString(200, u'w'), cut, LongWord},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the selection the previous case left, which would otherwise decide the lookup
        // word of a case that selects nothing.
        pane->reader->SetCaret({&main, 0, 0});
        c.select();
        RightClick(c.at());
        EXPECT_EQ(pane->LookupWord, c.word);
        EXPECT_EQ(pane->cmdFind->text(), c.findCaption);
        // Without a word there is nothing to search for, so the three commands stay in the menu
        // but are disabled.
        const bool any = !c.word.isEmpty();
        for (QAction* a : {pane->cmdFind, pane->cmdLookup->menuAction(), pane->cmdFindInBible})
            EXPECT_EQ(a->isEnabled(), any) << a->text().toStdString();
        if (!any) {
            EXPECT_EQ(pane->cmdLookup->title(), QStringLiteral("Lookup \"\" in"));
            EXPECT_EQ(pane->cmdFindInBible->text(), QStringLiteral("Find \"\" in Bible..."));
        } else {
            // The bound of 50 just tells the two kinds of case apart: the longest short word here
            // has 11 characters, the cut one 200. In a cut caption the words after the quote are
            // lost, so it ends in dots and a quote.
            EXPECT_TRUE(pane->cmdFindInBible->text().endsWith(c.word.size() > 50 ? QStringLiteral("...\"")
                                                                                   : QStringLiteral("\" in Bible...")));
        }
        // Qt reports a paragraph break in selected text as U+2029, while the lookup word has two
        // blanks in its place.
        EXPECT_EQ(pane->reader->textCursor().selectedText(), c.selectedAfter);
        if (std::string(c.name).starts_with("outside")) {
            // Item 1 is "love". An empty selection alone would not show that the caret had left
            // "grace".
            EXPECT_EQ(pane->reader->Caret().item, 1) << "the caret stands on the clicked word";
        }
    }
    // The whole word goes to the searches, not the cut caption.
    Click(pane->popupReader, pane->cmdFind);
    // The last case left the long word selected, and a click inside a selection keeps it, so the
    // same 200 characters are looked up again.
    RightClick(TextAt(LongWord));
    Click(pane->popupReader, pane->cmdFindInBible);
    EXPECT_EQ(booksSearched, QStringList{QString(200, u'w')});
    EXPECT_EQ(searchedModule, pane->Module);
    EXPECT_EQ(bibleSearched, QStringList{QString(200, u'w')});
}

TEST_F(BookViewMenus, TheMenuShowsWhatAppliesToTheModule)
{
    struct TCase {
        const char* name;
        bool user;
        bool booksHook;
        QStringList entries;
    };
    // The publisher's dictionary must come last, since its case removes the book search hook for
    // the rest of the test.
    const TCase cases[] = {
        {"the user's dictionary", true, true,
         {"cmdCut", "cmdCopy", "cmdPaste", "cmdSelectAll", "actParagraph", "actParaBorder", "actParaList", "cmdFind",
          "cmdLookupAction", "cmdFindInBible", "actFind", "actReplace", "cmdSave", "cmdBookmark", "cmdHyperlink", "cmdAutoDetectVREFs", "actClose"}},
        {"a publisher's dictionary without a book search", false, false,
         {"cmdCut", "cmdCopy", "cmdPaste", "cmdSelectAll", "cmdLookupAction", "cmdFindInBible", "actFind",
          "cmdBookmark", "cmdHyperlink", "actClose"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the hook the book search has nowhere to go, so its entry is missing from the
        // menu instead of being disabled.
        if (!c.booksHook)
            pane->OnSearchBooks = nullptr;
        Notes(c.user, "grace\\par ");
        RightClick(TextAt(QStringLiteral("grace")));
        EXPECT_EQ(VisibleEntries(pane->popupReader), c.entries);
        EXPECT_FALSE(pane->actJumpToVerse->isVisible()) << "not a commentary";
    }
    int closed = 0;
    // The pane does not close itself; it passes the request to its owner through this hook.
    pane->OnCloseView = [&](TfmBookView*) { ++closed; };
    Click(pane->popupReader, pane->actClose);
    EXPECT_EQ(closed, 1);
}

// Regression: "Edit" was a split button whose main part did nothing.
TEST_F(BookViewMenus, TheWholeEditButtonOpensItsMenu)
{
    Notes(true, "grace\\par ");
    Settle();
    ASSERT_TRUE(pane->cmdEditModuleAction->isVisible()) << "the user's own module";
    // The toolbar makes the button for the action, so the button has to be asked for before it can
    // be clicked like a user would.
    auto* button = qobject_cast<QToolButton*>(pane->tlbxMain->widgetForAction(pane->cmdEditModuleAction));
    ASSERT_TRUE(button && button->isVisible());
    bool opened = false;
    // Set before the click, because a button's popup menu can hold up the click until it closes.
    // The timer notes that the menu is open and then closes it.
    QTimer::singleShot(0, [&] {
        opened = pane->cmdEditModule->isVisible();
        pane->cmdEditModule->close();
    });
    // Near the left edge, well away from where a split button has its arrow, so the menu must open
    // from the main part.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    Settle();
    EXPECT_TRUE(opened);
    // Closes the menu in case it opened after the timer had already run.
    pane->cmdEditModule->close();
}

TEST_F(BookViewMenus, LookupListsOnlyTheDictionariesThatHaveTheWord)
{
    // A dictionary whose abbreviation holds "&" and whose entry's subject is long.
    const QString longSubject = QStringLiteral("love ") + QString(120, u's');
    // In a menu caption a single "&" marks the shortcut letter, so it has to be doubled to be
    // seen: "R&D" must appear as "R&&D".
    auto other = RenderTest::MakeDictionary({{7, longSubject, "{\\rtf1\\ansi x}", "rtf"}},
                                            {{"type", "1"}, {"id", "rnd"}, {"abbrev", "R&D"}});
    Know(other);
    Notes(true, "grace\\par love\\par zzqqxx\\par ");
    const QString hint = QStringLiteral("(press CTRL to use the current view, if possible)");

    struct TCase {
        const char* word;
        QStringList entries;
    };
    // Other tests may give the shared sample an abbreviation of their own.
    const QString naves = QString(Samples().naves->Abbrev).replace(u'&', QStringLiteral("&&"));
    // The long caption would be 6 characters of "R&&D (" plus the 125 of the subject. It is cut
    // after 99 and gets three dots, which also drops the closing bracket.
    const TCase cases[] = {
        {"love", {naves + QStringLiteral(" (LOVE)"), (QStringLiteral("R&&D (") + longSubject).left(99) + "...", hint}},
        {"grace", {naves + QStringLiteral(" (GRACE OF GOD)"), hint}},
        {"zzqqxx", {hint}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.word);
        RightClick(TextAt(QString::fromLatin1(c.word)));
        // The hint stands last even when no dictionary has the word, so "zzqqxx" leaves a list of
        // just the hint.
        QStringList got = LookupEntries(pane->popupReader, pane->cmdLookup);
        // Strong's and the commentary have no such entry.
        EXPECT_EQ(got, c.entries);
        pane->popupReader->hide();
    }

    // Choosing an entry asks the window to show the topic, Ctrl preferring this pane.
    for (const bool ctrl : {false, true}) {
        SCOPED_TRACE(ctrl ? "Ctrl" : "no Ctrl");
        lookups.clear();
        RightClick(TextAt(QStringLiteral("love")));
        OpenSubmenu(pane->popupReader, pane->cmdLookup);
        // The first entry is the one from Naves, as the case for "love" above establishes. The
        // modifier is held during the click itself, which is when the choice is reported.
        Click(pane->cmdLookup, pane->cmdLookup->actions().first(), ctrl ? Qt::ControlModifier : Qt::NoModifier);
        ASSERT_EQ(lookups.size(), 1u);
        EXPECT_EQ(lookups[0].dictionary, Samples().naves);
        EXPECT_EQ(lookups[0].ctrl, ctrl);
        EXPECT_EQ(lookups[0].word, QStringLiteral("love"));
        // The request carries the id of the entry found as well as the word, so the receiver need
        // not search again.
        EXPECT_EQ(lookups[0].topicId, NavesTopic("love"));
    }
}

TEST_F(BookViewMenus, TheBookmarkEntryAndCommand)
{
    Notes(true, "grace\\par {\\*\\bkmkstart here}{\\*\\bkmkend here}Marked\\par love\\par ");
    // Makes sure the bookmark was read from the text; the captions below depend on it.
    ASSERT_EQ(BookmarkNames(), QStringList{QStringLiteral("here")});
    RightClick(TextAt(QStringLiteral("grace")));
    // The caption depends on the clicked place: plain text offers to insert, the text at the
    // bookmark offers to edit.
    EXPECT_EQ(pane->cmdBookmark->text(), QStringLiteral("Insert bookmark..."));
    RightClick(TextAt(QStringLiteral("Marked")));
    EXPECT_EQ(pane->cmdBookmark->text(), QStringLiteral("Edit bookmark..."));

    // On the bookmark the dialog edits it: its name and subject are there, Update acts.
    WhenBookmarksShown([](TfrmBookmarks& d) {
        EXPECT_EQ(d.txtName->text(), QStringLiteral("here"));
        EXPECT_TRUE(d.cmdUpdate->isEnabled());
        EXPECT_TRUE(d.cmdInsert->isEnabled());
        d.txtName->selectAll();
        QTest::keyClicks(d.txtName, QStringLiteral("there"));
        QTest::mouseClick(d.cmdUpdate, Qt::LeftButton);
    });
    // The dialog runs inside this click, so the script queued above has finished when it returns.
    Click(pane->popupReader, pane->cmdBookmark);
    // Still a single name: Update renames the bookmark in place and adds no second one.
    EXPECT_EQ(BookmarkNames(), QStringList{QStringLiteral("there")});

    // Ctrl+R inserts at the caret; a name taken already is added only after Yes.
    for (const int reply : {IDNO, IDYES}) {
        SCOPED_TRACE(reply == IDYES ? "Yes" : "No");
        // The name "there" exists from the rename above. No leaves that one bookmark, Yes adds a
        // second with the same name, so the No round has to come first.
        answer = reply;
        asked.clear();
        // The right click is made just to move the caret to "love"; the menu is closed again so
        // that Ctrl+R reaches the reader.
        RightClick(TextAt(QStringLiteral("love")));
        pane->popupReader->hide();
        WhenBookmarksShown([](TfrmBookmarks& d) {
            d.txtName->selectAll();
            QTest::keyClicks(d.txtName, QStringLiteral("there"));
            QTest::mouseClick(d.cmdInsert, Qt::LeftButton);
        });
        QTest::keyClick(pane->reader, Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("exists already")));
        EXPECT_EQ(BookmarkNames().size(), reply == IDYES ? 2 : 1);
    }
}

TEST_F(BookViewMenus, OutsideTheUsersModulesBookmarksAreOnlyGoneTo)
{
    Notes(false, "grace\\par {\\*\\bkmkstart here}{\\*\\bkmkend here}Marked\\par ");
    RightClick(TextAt(QStringLiteral("Marked")));
    EXPECT_EQ(pane->cmdBookmark->text(), QStringLiteral("Bookmarks..."));
    // Starts as true, so the check below also fails when the script never ran.
    bool editPage = true;
    WhenBookmarksShown([&](TfrmBookmarks& d) {
        editPage = d.pages->isTabVisible(d.pages->indexOf(d.tabEdit));
        EXPECT_FALSE(d.cmdDeleteList->isEnabled());
    });
    Click(pane->popupReader, pane->cmdBookmark);
    EXPECT_FALSE(editPage) << "no Current bookmark page";
    // Opening the dialog must leave the publisher's text as it was.
    EXPECT_EQ(BookmarkNames(), QStringList{QStringLiteral("here")});
}

TEST_F(BookViewMenus, ACommentaryEntryOpensItsFirstVerse)
{
    // The topics get ids 1 to 3 in this order. Verse 0 means the whole chapter, chapter 0 the
    // whole book, and an end of 0 that the entry has no second verse.
    auto cmt = RenderTest::MakeCommentary({{{MakeBcv(43, 3, 16), MakeBcv(43, 3, 17)}, "{\\rtf1\\ansi On verses\\par }"},
                                           {{MakeBcv(43, 3, 0), 0}, "{\\rtf1\\ansi On the chapter\\par }"},
                                           {{MakeBcv(43, 0, 0), 0}, "{\\rtf1\\ansi On the book\\par }"}},
                                          {{"type", "2"}, {"id", "jumps"}});
    Know(cmt);
    pane->SetModules({cmt});
    struct TCase {
        const char* name;
        int32_t topicId;
        const char* text;
        TBCV shown;
        const char* caption;
    };
    // The Bible needs a real verse, so a missing part becomes 1: 3:0 opens 3:1 and 0:0 opens 1:1.
    // The caption still names the range, chapter or book as the entry has it.
    const TCase cases[] = {
        {"a verse entry", 1, "On verses", MakeBcv(43, 3, 16), "Go to [John 3:16-17] in Bible view"},
        {"a chapter entry: verse 1", 2, "On the chapter", MakeBcv(43, 3, 1), "Go to [John 3] in Bible view"},
        {"a book entry: 1:1", 3, "On the book", MakeBcv(43, 1, 1), "Go to [John] in Bible view"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        verses.clear();
        pane->ShowTopic(c.topicId, cmt);
        RightClick(TextAt(QString::fromLatin1(c.text)));
        EXPECT_EQ(pane->actJumpToVerse->text(), QString::fromLatin1(c.caption));
        Click(pane->popupReader, pane->actJumpToVerse);
        // A double click on the entry in the tree does the same.
        const QModelIndex row = pane->fmTopics->Model()->FindTopic(c.topicId);
        ASSERT_TRUE(row.isValid());
        // The row has to be in view, or its rectangle would lie outside the viewport and the
        // double click would miss it.
        pane->fmTopics->vt->scrollTo(row);
        QTest::mouseDClick(pane->fmTopics->vt->viewport(), Qt::LeftButton, {},
                           pane->fmTopics->vt->visualRect(row).center());
        Settle();
        // The same verse twice: once from the menu command and once from the double click, with
        // nothing reported in between.
        EXPECT_EQ(verses, (std::vector<int>{BcvToVerseIndex(c.shown), BcvToVerseIndex(c.shown)}));
    }

    // Without a shown entry there is no verse: the entry is shown but cannot be chosen.
    verses.clear();
    pane->ShowSelectTopicPage(MakeBcv(1, 1, 1), true);
    ASSERT_EQ(pane->TopicId, 0);
    RightClick(EmptySpace());
    EXPECT_TRUE(pane->actJumpToVerse->isVisible());
    EXPECT_FALSE(pane->actJumpToVerse->isEnabled());
    // Enabled by force to reach the handler itself, which has to check for an entry on its own and
    // not rely on the disabled state.
    pane->actJumpToVerse->setEnabled(true);
    pane->actJumpToVerse->trigger();
    EXPECT_TRUE(verses.empty()) << "nothing fires without an entry";
}

TEST_F(BookViewMenus, TheTreeMenuActsOnTheClickedTopic)
{
    const TModulePtr naves = Samples().naves;
    pane->SetModules({naves});
    // Another topic is shown first, so finding "grace" shown afterwards proves that the right
    // click changed it.
    pane->ShowTopic(NavesTopic("love"), naves);
    QTreeView* tree = pane->fmTopics->vt;
    const int32_t grace = NavesTopic("grace");
    const QModelIndex row = pane->fmTopics->Model()->FindTopic(grace);
    ASSERT_TRUE(row.isValid());
    tree->scrollTo(row);
    Settle();
    // Through the window, as the platform delivers it: the press brings the context menu
    // event.
    QWidget* top = pane->window();
    // The event goes to the native window, so the row's centre is converted from the tree's
    // viewport to window coordinates.
    QTest::mouseClick(top->windowHandle(), Qt::RightButton, {},
                      tree->viewport()->mapTo(top, tree->visualRect(row).center()));
    Settle();
    ASSERT_TRUE(pane->popupCtxTopicsTree->isVisible());
    EXPECT_EQ(pane->TopicId, grace) << "the clicked topic is shown";
    // The label puts the subject in brackets, while the search captions and the search itself use
    // it without them.
    EXPECT_EQ(pane->lblHitTopic->text(), QStringLiteral("[GRACE OF GOD]"));
    EXPECT_EQ(pane->cmdFindTree->text(), QStringLiteral("Find \"GRACE OF GOD\"..."));
    EXPECT_EQ(pane->cmdFindInBibleTree->text(), QStringLiteral("Find \"GRACE OF GOD\" in Bible..."));
    EXPECT_FALSE(pane->actJumpToVerse->isVisible());
    Click(pane->popupCtxTopicsTree, pane->cmdFindInBibleTree);
    EXPECT_EQ(bibleSearched, QStringList{QStringLiteral("GRACE OF GOD")});
    // The opening bracket counts towards the 60 characters, so 59 of the 70 letters remain before
    // the dots, and the closing bracket is lost.
    EXPECT_EQ(BookViewLookup::CutCaption(u'[' + QString(70, u'x') + u']', QStringLiteral("...")),
              QString(u'[' + QString(59, u'x') + QStringLiteral("...")))
        << "a long subject is cut like the reader's captions";
}

// Ctrl+F finds in the topic of any module; Ctrl+H replaces only in the user's own.
TEST_F(BookViewMenus, FindAndReplaceInTheTopic)
{
    Notes(true, "grace and grace\\par ");
    pane->reader->setFocus();
    QTest::keyClick(pane->reader, Qt::Key_F, Qt::ControlModifier);
    // The find and replace dialogs are shared, and these pointers are used again further down
    // after another module has been shown.
    TFindDialogEx* find = TRvFindReplace::FindDialog();
    ASSERT_TRUE(find && find->isVisible());
    // The shared dialog must work on this pane's reader, or it would search some other text.
    EXPECT_EQ(TRvFindReplace::Target(), pane->reader);
    find->close();

    QTest::keyClick(pane->reader, Qt::Key_H, Qt::ControlModifier);
    TReplaceDialogEx* replace = TRvFindReplace::ReplaceDialog();
    ASSERT_TRUE(replace && replace->isVisible());
    replace->txtFind->setText(QStringLiteral("grace"));
    replace->txtReplace->setText(QStringLiteral("mercy"));
    replace->cmdReplaceAll->click();
    EXPECT_TRUE(pane->reader->document()->toPlainText().startsWith(QStringLiteral("mercy and mercy")));
    EXPECT_TRUE(pane->reader->Modified());
    // A single undo has to bring back both words, so Replace All counts as one step.
    pane->reader->Undo();
    EXPECT_TRUE(pane->reader->document()->toPlainText().startsWith(QStringLiteral("grace and grace")));
    replace->close();

    Notes(false, "grace\\par ");
    pane->reader->setFocus();
    QTest::keyClick(pane->reader, Qt::Key_H, Qt::ControlModifier);
    // The dialog was closed above, so it stays hidden just when Ctrl+H is ignored for this module.
    EXPECT_FALSE(replace->isVisible()) << "a publisher's text is not replaced";
    QTest::keyClick(pane->reader, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(find->isVisible());
    find->close();
}

// The paragraph commands open their dialogs on the clicked paragraph; what the dialog
// changes is one undo step; their captions are the editor texts of the language file.
TEST_F(BookViewMenus, ParagraphDialogsFromTheReaderMenu)
{
    Notes(true, "grace\\par mercy\\par ");
    // The command is a pointer to a member, so the table can name the pane's actions. The changed
    // check runs twice for each case: true after the dialog, false after the undo.
    struct TCase {
        const char* name;
        QAction* TfmBookView::*command;
        std::function<void(QDialog*)> choose;
        std::function<bool(TfmBookView&)> changed;
    };
    // A block of the document holds just the number of its paragraph style, so the alignment and
    // border have to be looked up in the style table.
    auto firstPara = [](TfmBookView& p) -> const RvParaStyle& {
        return p.reader->Style().Para(p.reader->document()->firstBlock().blockFormat().intProperty(RvProp::ParaNo));
    };
    const TCase cases[] = {
        {"paragraph", &TfmBookView::actParagraph,
         [](QDialog* d) { qobject_cast<RvParagraphDialog*>(d)->rbRight->setChecked(true); },
         [&](TfmBookView& p) { return firstPara(p).alignment == RvAlign::Right; }},
        {"borders and background", &TfmBookView::actParaBorder,
         [](QDialog* d) { qobject_cast<RvParaBorderDialog*>(d)->cmbStyle->setCurrentIndex(int(RvBorderStyle::Single)); },
         [&](TfmBookView& p) { return firstPara(p).border.Visible(); }},
        {"bullets and numbering", &TfmBookView::actParaList,
         [](QDialog* d) { qobject_cast<RvParaListDialog*>(d)->rbBullets->setChecked(true); },
         [](TfmBookView& p) { return p.reader->document()->firstBlock().text() == QStringLiteral("\u2022\tgrace"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        bool shown = false;
        RightClick(TextAt(QStringLiteral("grace")));
        // Runs once the clicked command's dialog is open.
        QTimer::singleShot(0, pane.get(), [&] {
            // The dialog is found as the active modal window because the command creates it and
            // hands out no pointer.
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Set after the fatal check, so it stays false both when no dialog came up and when
            // the timer never ran.
            shown = true;
            c.choose(dialog);
            dialog->accept();
        });
        // Returns after the dialog has been accepted, so its change can be checked at once.
        Click(pane->popupReader, pane.get()->*c.command);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(c.changed(*pane));
        EXPECT_TRUE(pane->reader->Modified());
        // Besides proving the single step, this restores the plain paragraph that the next case
        // clicks on. With a bullet in place the first line would no longer read "grace".
        pane->reader->Undo();
        EXPECT_FALSE(c.changed(*pane)) << "one undo step";
    }

    // The captions follow the language file's editor texts.
    QTemporaryDir dir;
    QFile file(dir.path() + QStringLiteral("/test.lng"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A small language file: the UTF-8 byte order mark, the section, the language of the editor
    // texts and one caption. Commands it does not name are not checked here.
    file.write("\xEF\xBB\xBF[Messages]\r\nrc_rva_use_language='German'\r\nrc_rvam_act_Paragraph='&Absatz...'\r\n");
    file.close();
    TLangManager lang;
    lang.SetLangsDir(dir.path());
    lang.SetCurrentLang(QStringLiteral("test"));
    RvActionTexts::LoadEditorActionTexts(&lang);
    pane->ApplyEditorActionTexts();
    // The caption is kept aside and the texts are released before comparing, so the built-in
    // captions are back even when a check fails.
    const QString translated = pane->actParagraph->text();
    RvActionTexts::FreeEditorActionTexts();
    pane->ApplyEditorActionTexts();
    EXPECT_EQ(translated, "&Absatz...");
    EXPECT_EQ(pane->actParagraph->text(), "&Paragraph...");

    // A publisher's text offers none of them.
    Notes(false, "grace\\par ");
    RightClick(TextAt(QStringLiteral("grace")));
    // The entries must be hidden and not merely disabled, because a publisher's text cannot be
    // formatted at all.
    for (QAction* a : {pane->actParagraph, pane->actParaBorder, pane->actParaList})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
}
