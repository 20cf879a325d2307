// The study pane's context menu in the main window: "Go to [...] in Bible view" moves the
// Bible pane to the commentary entry's verse, "Find ... in Bible" hands the word to the
// Bible search pane, and "Find ..." searches the books in a book search pane.
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>
#include "RvEditor.h"
#include "TCommentary.h"
#include "ShellFixture.h"
#include "TModuleManager.h"
#include "TfmBibleSearch.h"
#include "TfmBookSearch.h"
#include <QLabel>
#include <QLineEdit>
#include "TfmBookView.h"

namespace {

class StudyMenus : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm"})
            QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
    }
    // Right-clicks the first text item of the pane's reader and chooses the entry.
    static void ChooseFromMenu(TfmBookView* pane, QAction* entry)
    {
        RvPart& main = pane->reader->Document().Main();
        int item = 0;
        while (item < main.ItemCount() && main.Item(item).text.trimmed().size() < 3)
            ++item;
        ASSERT_LT(item, main.ItemCount());
        const QRect r = pane->reader->ItemRect(&main, item);
        const QPoint at = pane->reader->DocToClient(r.topLeft() + QPoint(2, r.height() / 2));
        QTest::mouseClick(pane->reader->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
        ASSERT_TRUE(pane->popupReader->isVisible());
        ASSERT_TRUE(entry->isVisible() && entry->isEnabled()) << entry->text().toStdString();
        QTest::mouseClick(pane->popupReader, Qt::LeftButton, {}, pane->popupReader->actionGeometry(entry).center());
        QApplication::processEvents();
    }
};

TEST_F(StudyMenus, TheWindowAnswersTheStudyPanesMenu)
{
    TMainReaderForm* main = StartShown();
    ASSERT_FALSE(main->GetStudyPanes().isEmpty());
    TfmBookView* study = main->GetStudyPanes().first();
    const TModulePtr mhcc = ModuleManager()->FindById("MHCC");
    ASSERT_TRUE(mhcc);
    // The commentary's entry on a passage far from the Bible pane's.
    const int32_t entry = dynamic_cast<TCommentary&>(*mhcc).FindExactComment({MakeBcv(43, 3, 1), MakeBcv(43, 3, 8)});
    ASSERT_NE(entry, 0);
    study->SelectTab(mhcc.get());
    study->ShowTopic(entry, mhcc);
    ASSERT_EQ(study->TopicId, entry);

    ChooseFromMenu(study, study->actJumpToVerse);
    EXPECT_EQ(main->CurrentRefIndex, BcvToVerseIndex(MakeBcv(43, 3, 1))) << "the Bible pane went to John 3:1";

    ChooseFromMenu(study, study->cmdFindInBible);
    TfmBibleSearch* search = main->GetActiveBibleSearchPane();
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(study->LookupWord.isEmpty());
    EXPECT_EQ(search->GetInputText().trimmed(), study->LookupWord);

    // No book search pane yet: "Find ..." makes one and searches the word there.
    ASSERT_EQ(main->GetActiveBookSearchPane(), nullptr);
    ChooseFromMenu(study, study->cmdFind);
    TfmBookSearch* books = main->GetActiveBookSearchPane();
    ASSERT_NE(books, nullptr);
    EXPECT_EQ(books->rvInput->text(), study->LookupWord);
    // The word comes from the shown entry, so the shown commentary (the current module) has it.
    ASSERT_FALSE(books->Results.empty()) << study->LookupWord.toStdString();
    EXPECT_EQ(books->Results[0].Params.Module, mhcc);
}

} // namespace
