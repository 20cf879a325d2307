// Deleting a commentary that a Bible pane shows inline: every pane lets go of it before it
// is freed, so the pane renders without it and scrolling (which draws the column captions
// of the header) never reaches the freed module.
#include <QFile>
#include <QScrollBar>
#include "ShellFixture.h"
#include "TFlashHeader.h"
#include "TModuleManager.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "RvReader.h"

namespace {

class ModuleDeletion : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        QFile::copy(ZvTest::SamplesDir() + "/mhcc.cmt.zvm", program + "Modules/mhcc.cmt.zvm");
    }
    static QStringList Captions(TfmBibleView* pane)
    {
        QStringList out;
        for (const TFlashHeader::TColumn& c : pane->FlashHeader()->Columns())
            out << c.Caption.trimmed();
        return out;
    }
};

TEST_F(ModuleDeletion, ACommentaryShownInlineIsDroppedByTheBiblePaneBeforeItIsFreed)
{
    // The first run names the commentary as the pane's inline commentary; the next run
    // starts with it shown beside the Bible text, as it would for the user.
    TMainReaderForm* main = StartShown();
    TModulePtr mhcc = ModuleManager()->FindById(QStringLiteral("mhcc"));
    if (!mhcc)
        for (int i = 0; i < ModuleManager()->Count() && !mhcc; ++i)
            if (ModuleManager()->GetModule(i)->GetKind() == mkCommentary)
                mhcc = ModuleManager()->GetModule(i);
    ASSERT_TRUE(mhcc);
    const QString id = mhcc->Id, abbrev = mhcc->Abbrev.trimmed();
    mhcc.reset();
    const QString section = QString::fromLatin1(main->GetActiveBiblePane()->IniSection());
    GetConfig()->WriteBool(section, QStringLiteral("dbv.inline.cmts"), true);
    GetConfig()->WriteString(section, QStringLiteral("dbv.inline.cmts.list"), u'"' + id + u'"');
    CloseAndStop();

    main = StartShown();
    TfmBibleView* bible = main->GetActiveBiblePane();
    bible->ShowPassage(VerseIndexToVsRefArray(BcvToVerseIndex(MakeBcv(43, 3, 1))));
    QCoreApplication::processEvents();
    ASSERT_TRUE(Captions(bible).contains(abbrev)) << Captions(bible).join('|').toStdString();

    TfmBookView* study = main->GetStudyPanes().value(0);
    ASSERT_NE(study, nullptr);
    answer = IDYES;
    study->actDeleteModuleExecute(ModuleManager()->FindById(id));
    QCoreApplication::processEvents();
    EXPECT_EQ(ModuleManager()->FindById(id), nullptr);
    EXPECT_FALSE(QFile::exists(program + "Modules/mhcc.cmt.zvm")) << "the file went to the trash";

    // Scrolling draws the header's column captions from the pane's options.
    QScrollBar* bar = bible->reader->verticalScrollBar();
    for (int step = 0; step < 5; ++step) {
        bar->setValue(bar->value() + std::max(1, bar->maximum() / 5));
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(Captions(bible).contains(abbrev)) << "rendered again without the commentary";
    CloseAndStop();
}

}  // namespace
