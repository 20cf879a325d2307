// Spelling in the running program: the dictionaries load after the window shows, the study
// pane then marks the misspelled words of the user's own topic, and a word added to the
// dictionary is kept in the user's word file for the next run.
#include <QAction>
#include <QApplication>
#include <QTextBlock>
#include <QTextLayout>
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TCommentary.h"
#include "TLiveSpelling.h"
#include "TModuleManager.h"
#include "TSpelling.h"
#include "TfmBookView.h"
#include "zvSpell.h"

namespace {

// The notes module is written to disk in SetUp, before the test starts the program, so both runs
// find the same topic with the same two misspelled words.
class StudySpelling : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        auto cmt = TCommentary::CreateNew(program + "Modules/notes.cmt.zvm",
                                          {.Title = QStringLiteral("My notes"), .ContentType = "rvf"});
        const int32_t id = cmt->GetOrAddCommentTopic(BcvToBcvr(MakeBcv(43, 3, 16)));
        ASSERT_TRUE(cmt->SetCommentContent(id, "{\\rtf1\\ansi a lettre and a wrod\\par}", QString()));
    }

    // The study pane on the comment, once the loader has told the main window.
    TfmBookView* PaneOnComment(TMainReaderForm* main)
    {
        TSpelling* spelling = FindService<TSpelling>();
        EXPECT_NE(spelling, nullptr);
        // A plain check and an early return, because the ASSERT macros cannot be used in a
        // function that returns a value; the test's own ASSERT_NE then stops on the null pane.
        if (!spelling || main->GetStudyPanes().isEmpty())
            return nullptr;
        TfmBookView* pane = main->GetStudyPanes().first();
        TModulePtr notes;
        for (const TModulePtr& m : ModuleManager()->Modules())
            notes = m->FileName.endsWith("notes.cmt.zvm") ? m : notes;
        EXPECT_TRUE(notes);
        if (!notes)
            return nullptr;
        auto* comments = dynamic_cast<TCommentary*>(notes.get());
        EXPECT_NE(comments, nullptr);
        if (!comments)
            return nullptr;
        pane->SetSingleModuleLayout(notes);
        pane->ShowTopic(comments->FindExactComment(BcvToBcvr(MakeBcv(43, 3, 16))), notes);
        // The order matters: the loader has to finish before processEvents can deliver its message
        // to the window. The other way round, the words could still be unmarked when the pane is
        // returned.
        spelling->WaitForLoader();
        QCoreApplication::processEvents();  // WM_SPELLING_READY
        return pane;
    }

    // Reads the marks from the extra formats on each block's layout, which are not part of the
    // document's own character formats. Flush comes first so that a pending check is done before
    // the layout is read. A pane without liveSpelling gives an empty list.
    static QStringList Marked(TfmBookView* pane)
    {
        QStringList words;
        if (!pane->liveSpelling)
            return words;
        pane->liveSpelling->Flush();
        for (QTextBlock b = pane->reader->document()->begin(); b.isValid(); b = b.next())
            for (const QTextLayout::FormatRange& r : b.layout()->formats())
                words.append(b.text().mid(r.start, r.length));
        return words;
    }
};

TEST_F(StudySpelling, MarksComeWithTheDictionariesAndAddedWordsOutliveTheRun)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* pane = PaneOnComment(main);
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(Marked(pane), QStringList({"lettre", "wrod"}));

    const QString text = pane->reader->document()->toPlainText();
    QTextCursor at(pane->reader->document());
    // One past the start puts the cursor inside "lettre", so the menu opens on the word and not at
    // its edge.
    at.setPosition(int(text.indexOf("lettre")) + 1);
    pane->popupReaderPopup(pane->reader->cursorRect(at).center());
    ASSERT_TRUE(pane->cmdAddToDictionary->isVisible());
    pane->cmdAddToDictionary->trigger();
    if (QWidget* menu = QApplication::activePopupWidget())
        menu->close();
    EXPECT_EQ(Marked(pane), QStringList({"wrod"}));
    QStringList saved;
    EXPECT_TRUE(Spell::ReadCustomWords(Spell::DefaultCustomDictionaryPath(), saved));
    EXPECT_EQ(saved, QStringList({"lettre"}));
    CloseAndStop();

    main = StartShown();
    pane = PaneOnComment(main);
    ASSERT_NE(pane, nullptr);
    // "wrod" is still marked, which shows the checker at work in this run: "lettre" is unmarked
    // because it was saved, not because the dictionaries are absent.
    EXPECT_EQ(Marked(pane), QStringList({"wrod"}));
    CloseAndStop();
}

} // namespace
