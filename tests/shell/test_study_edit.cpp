// Text in a study pane that cannot be saved stops the pane and the program from closing
// until the user lets it go; a save made in one pane shows in the other pane on the topic.
#include <QApplication>
#include <QFile>
#include <QTest>
#include "ShellFixture.h"
#include "RvEditor.h"
#include "RvPlainText.h"
#include "TModuleManager.h"
#include "TTopicSelectEdit.h"
#include "TVerseSelectEdit.h"
#include "TfmBookView.h"
#include "TfrmHyperlink.h"
#include <QTimer>

namespace {

class StudyEditing : public PortableProgram {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        QFile::copy(ZvTest::SamplesDir() + "/naves.dct.zvm", program + "Modules/naves.dct.zvm");
    }
    // Shows the Nave's topic in the pane and highlights its first line, as the user
    // formats a publisher's text.
    static void Highlight(TfmBookView* pane, const TModulePtr& naves, int32_t topic)
    {
        pane->SetSingleModuleLayout(naves);
        pane->ShowTopic(topic, naves);
        QApplication::setActiveWindow(pane->window());
        pane->reader->setFocus();
        QTest::keyClick(pane->reader, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(pane->reader, Qt::Key_End, Qt::ShiftModifier);
        RvTextStyle marked = pane->reader->Style().Text(0);
        marked.backColor = 0x0000FFFF;
        marked.standard = false;
        pane->reader->ApplyTextStyle(pane->reader->Style().FindOrAddTextStyle(marked));
        ASSERT_TRUE(pane->reader->Modified());
    }
    static QString Shown(TfmBookView* pane) { return RvPlainText::FromDocument(pane->reader->Document()); }
};

TEST_F(StudyEditing, UnsavableTextVetoesClosingUntilDiscarded)
{
    TMainReaderForm* main = StartShown();
    ASSERT_FALSE(main->GetStudyPanes().isEmpty());
    TfmBookView* pane = main->GetStudyPanes().first();
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    ASSERT_TRUE(naves);
    bool fuzzy = false;
    const int32_t abel = naves->FindTopicByWord("ABEL", fuzzy);
    QByteArray publisher;
    ASSERT_TRUE(naves->GetTopicContent(abel, publisher, false));
    Highlight(pane, naves, abel);
    ASSERT_EQ(sqlite3_exec(naves->Db,
                           "create trigger refuse before update on content begin select raise(abort, 'no'); end;"
                           "create trigger refuse2 before insert on content begin select raise(abort, 'no'); end;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString ask = Translate("rc_bookview_savefailed_ask");

    // Cancel: the pane stays, then the program stays.
    answer = IDCANCEL;
    main->ClosePane(pane);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count(ask), 1);
    ASSERT_EQ(main->GetStudyPanes().size(), 1);
    EXPECT_TRUE(pane->reader->Modified());
    main->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count(ask), 2);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(pane->reader->Modified());

    // Discard: the program closes and the file keeps the publisher's text.
    answer = IDNO;
    CloseAndStop();
    EXPECT_EQ(boxes.count(ask), 3);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2((program + "Modules/naves.dct.zvm").toUtf8().constData(), &db, SQLITE_OPEN_READONLY,
                                  nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from sqlite_master where name='content_orig'", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        const bool hasOrig = sqlite3_column_int(st, 0) > 0;
        sqlite3_finalize(st);
        int kept = 0;
        if (hasOrig) {
            sqlite3_prepare_v2(db, "select count(*) from content_orig", -1, &st, nullptr);
            sqlite3_step(st);
            kept = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        EXPECT_EQ(kept, 0) << "a refused save keeps no copy";
    }
}

TEST_F(StudyEditing, ASaveShowsInTheOtherPaneOnTheTopic)
{
    TMainReaderForm* main = StartShown();
    main->actNewBookView->trigger();
    ASSERT_EQ(main->GetStudyPanes().size(), 2);
    TfmBookView* first = main->GetStudyPanes()[0];
    TfmBookView* second = main->GetStudyPanes()[1];
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    bool fuzzy = false;
    const int32_t abel = naves->FindTopicByWord("ABEL", fuzzy);
    second->SetSingleModuleLayout(naves);
    second->ShowTopic(abel, naves);
    Highlight(first, naves, abel);
    first->cmdSave->trigger();
    EXPECT_FALSE(first->reader->Modified());
    EXPECT_TRUE(naves->HasOriginalContent(abel));
    // The second pane was rendered again from the saved topic: it has the new style.
    bool highlighted = false;
    const RvPart& main2 = second->reader->Document().Main();
    for (int i = 0; i < main2.ItemCount(); ++i)
        if (main2.Item(i).IsText() && second->reader->Style().Text(main2.Item(i).styleNo).backColor == 0x0000FFFF)
            highlighted = true;
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(Shown(second), Shown(first));
}

// Ctrl+K in a study pane's editor opens the hyperlink dialog; the command is off while no
// writable study editor has the focus, so the key does nothing elsewhere.
TEST_F(StudyEditing, CtrlKOpensTheHyperlinkDialogOnlyFromAStudyEditor)
{
    TMainReaderForm* main = StartShown();
    TfmBookView* pane = main->GetStudyPanes().first();
    const TModulePtr naves = ModuleManager()->FindById("Naves");
    bool fuzzy = false;
    pane->SetSingleModuleLayout(naves);
    pane->ShowTopic(naves->FindTopicByWord("ABEL", fuzzy), naves);
    QApplication::setActiveWindow(main);

    int opened = 0;
    auto closeWhenShown = [&] {
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<TfrmHyperlink*>(QApplication::activeModalWidget())) {
                ++opened;
                dialog->reject();
            }
        });
    };
    main->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(main->actInsertHyperlink->isEnabled());
    closeWhenShown();
    QTest::keyClick(main, Qt::Key_K, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 0);

    QApplication::setActiveWindow(pane->window());
    pane->reader->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(main->actInsertHyperlink->isEnabled());
    closeWhenShown();
    QTest::keyClick(pane->reader, Qt::Key_K, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(pane->reader->Modified()) << "a cancelled dialog changes nothing";
}

} // namespace
