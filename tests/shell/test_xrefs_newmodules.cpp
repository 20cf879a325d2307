// The main window's cross-reference sets and new modules: "Organize cross-references..."
// makes a set that the active Bible pane shows and that is kept across a restart, the
// add-cross-reference dialog's "Organize..." reaches it, a verse-lists change from outside
// reaches every pane, "New user module..." creates each kind in its folder and opens it in
// a study pane, and the placement of new modules answers as the user chooses.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include "RvReader.h"
#include "ShellFixture.h"
#include "TBXrefs.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TTabsLayout.h"
#include "TUserDataManager.h"
#include "TfmBookView.h"
#include "TfrmAddXref.h"
#include "TfrmNewModule.h"
#include "TfrmNewXRefSet.h"
#include "TfrmOrganizeXRefs.h"
#include "zvMessages.h"
#include "IFileQuestions.h"

namespace {

// Runs the steps inside the modal dialog that the command opens next.
void WhileModal(std::function<void()> steps)
{
    // The timer fires once an event loop runs, which is the dialog's own, so this must be called
    // before the command that opens the dialog. The steps are copied because the caller's function
    // object may be gone by then.
    QTimer::singleShot(0, [steps] {
        steps();
        // The steps may have closed the dialog themselves, and then nothing is accepted here. The
        // cast is unchecked: the modal widget has to be a QDialog.
        if (QWidget* modal = QApplication::activeModalWidget())
            static_cast<QDialog*>(modal)->accept();
    });
}

// Searches the items the pane has laid out, not the stored sets, so a change to a set counts only
// after the pane has refreshed.
bool ShowsXrefTo(TfmBibleView* pane, const QByteArray& target)
{
    for (const RvItem& item : pane->reader->Document().Main().Items)
        if (item.tag.startsWith("_XREF_") && item.tag.contains(target))
            return true;
    return false;
}

class XrefsInWindow : public PortableProgram {
protected:
    void TearDown() override
    {
        // The tests reach these dialogs through shared instances, which would otherwise outlast
        // the test. They go before the base class takes the program down.
        TfrmOrganizeXRefs::FreeInstance();
        TfrmNewModule::FreeInstance();
        TfrmAddXref::FreeInstance();
        PortableProgram::TearDown();
    }
};

// Answers every file question with one path.
class TOneFile final : public IFileQuestions {
public:
    explicit TOneFile(QString path) : m_path(std::move(path)) {}
    QString AskFile(QWidget*, const TFileAsk&) override { return m_path; }

private:
    QString m_path;
};

} // namespace

TEST_F(XrefsInWindow, ANewSetShowsInTheActiveBiblePaneAndIsKeptAcrossARestart)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(main->actOrganizeXRefs->isVisible());
    EXPECT_TRUE(main->cmdNewCmt->isVisible());
    EXPECT_FALSE(main->actImportNotes->isVisible()) << "no reader of the older store is registered";
    TfmBibleView* pane = main->GetActiveBiblePane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(pane->CurrentVolume(), nullptr);
    // The pane's own cross references stay out of the way of the overlay.
    GetConfig()->WriteBool(main->GetActiveBibleSection(), QStringLiteral("dbv.xrefs.overlay.always"), true);
    // The path has no extension, yet the set is looked up below as study.xrefs.zvm-xrefs: the
    // suffix is added while the set is made.
    const QString file = ZvTest::MakeTempDir("sets") + "/study";
    // Provided by address, so it has to live until CloseAndStop ends the first run. The name hides
    // the answer that other tests set to IDNO or IDYES.
    TOneFile answer(file);
    ZvTest::Provide<IFileQuestions>(&answer);  // in the started program's context, which ends with it
    TfrmOrganizeXRefs* organizer = TfrmOrganizeXRefs::EnsureCreated();
    // Replaces running the inner dialog: it gets the filled dialog, clicks in it and returns at
    // once. No second event loop starts, so only the organizer needs WhileModal.
    organizer->RunNewSetDialog = [](TfrmNewXRefSet& d) {
        QTest::mouseClick(d.optNew, Qt::LeftButton);
        QTest::mouseClick(d.cmdBrowse, Qt::LeftButton);
        return int(QDialog::Accepted);
    };
    // Queued first, because the trigger below returns only when the organizer closes. Inside it
    // the click on cmdNew calls the hook above, then WhileModal accepts the organizer.
    WhileModal([organizer] { QTest::mouseClick(organizer->cmdNew, Qt::LeftButton); });
    main->actOrganizeXRefs->trigger();

    TBXrefs* set = UserDataManager()->FindXrefsById(QStringLiteral("study.xrefs.zvm-xrefs"));
    ASSERT_NE(set, nullptr) << boxes.join('\n').toStdString();
    // Being made is not enough for the set to show: its id must also stand in the user list of the
    // active Bible's own section.
    EXPECT_TRUE(ReadConfigString(QStringLiteral("dbv.xrefs.overlay.userlist"), main->GetActiveBibleSection(), {})
                    .contains(set->Id()));
    // The link has to start at a verse the pane displays, or no tag is laid out for it. A position
    // of 0 or less falls back to verse 1.
    const int shown = pane->GetVerseAbsolute() > 0 ? pane->GetVerseAbsolute() : 1;
    const TBCV from = VerseIndexToBcv(shown);
    // The link goes straight into the set, so the pane is refreshed before its tags are searched.
    // The target 19, 1, 1 appears in the tag as id=19.1.1.
    set->AddXref(from, MakeBcv(19, 1, 1));
    pane->RefreshKeepingVerse();
    EXPECT_TRUE(ShowsXrefTo(pane, "id=19.1.1")) << "the pane shows the new set";

    // The window, pane and set pointers belong to the run that ends here, so each one used
    // afterwards is fetched again.
    CloseAndStop();
    main = StartShown();
    set = UserDataManager()->FindXrefsById(QStringLiteral("study.xrefs.zvm-xrefs"));
    ASSERT_NE(set, nullptr) << "a file outside the module folders is opened again";
    EXPECT_TRUE(set->HasXref({from, MakeBcv(19, 1, 1)}));
    // No refresh this time: the first layout after the start must already hold the link, with the
    // pane back at the same verse.
    EXPECT_TRUE(ShowsXrefTo(main->GetActiveBiblePane(), "id=19.1.1"));
}

TEST_F(XrefsInWindow, OrganizeInTheAddDialogAndVerseListChangesReachTheMainWindow)
{
    TMainReaderForm* main = StartShown();
    TfrmAddXref* add = TfrmAddXref::EnsureCreated();
    add->Prepare(main->CurrentBible, MakeBcv(1, 1, 1), main->GetActiveBibleSection());
    // The dialog itself has not been shown, so isVisible would be false; isVisibleTo asks whether
    // the button would appear along with it.
    EXPECT_TRUE(add->findChild<QPushButton*>(QStringLiteral("cmdOrganize"))->isVisibleTo(add));
    TfrmOrganizeXRefs* organizer = TfrmOrganizeXRefs::EnsureCreated();
    bool opened = false;
    // The step only records that the organizer is up, and WhileModal then closes it. The reference
    // to opened stays valid because the click below returns after that.
    WhileModal([&opened, organizer] { opened = organizer->isVisible(); });
    QTest::mouseClick(add->findChild<QPushButton*>(QStringLiteral("cmdOrganize")), Qt::LeftButton);
    EXPECT_TRUE(opened);

    // A list written into the user's file from outside appears in every pane's list.
    TfmBibleView* first = main->GetActiveBiblePane();
    // The new view becomes the active pane, which is how the second one is found; the check that
    // they differ keeps the loop from testing one pane twice.
    main->actNewBibleView->trigger();
    QCoreApplication::processEvents();
    TfmBibleView* second = main->GetActiveBiblePane();
    ASSERT_NE(first, second);
    const int john316 = BcvToVerseIndex(MakeBcv(43, 3, 16));
    // Gives both panes a verse list of their own, whose combo box can then be searched for the
    // imported name.
    for (TfmBibleView* pane : {first, second})
        pane->AddVersesToList({uint32_t(john316)}, {main->CurrentBible});
    // Saved through the user data, past both panes, so they learn of it from the message sent
    // next.
    UserDataManager()->GetVerseLists(0)->SaveList(-1, QStringLiteral("Imported list"), 1, "", "kjv", {});
    TZvMessageEvent e(ZvMessages::WM_VERSE_LISTS_CHANGED, 0, 0);
    // sendEvent delivers before it returns, so the event can live on the stack and the panes can
    // be checked right away.
    QApplication::sendEvent(main, &e);
    for (TfmBibleView* pane : {first, second}) {
        ASSERT_TRUE(pane->VerseList());
        EXPECT_GE(pane->VerseList()->cmbVL->findText(QStringLiteral("Imported list")), 0);
    }
    // Set before closing, so that a question asked on the way out is answered with No.
    answer = IDNO;
    CloseAndStop();
}

TEST_F(XrefsInWindow, EachKindOfNewModuleGoesToItsFolderAndOpensInAStudyPane)
{
    TMainReaderForm* main = StartShown();
    // Used as a plain prefix for folders and files, so it has to end with a separator.
    const QString data = GetUserDataFolder();
    QDir().mkpath(data + "Commentaries");
    QDir().mkpath(data + "Books");
    struct TCase {
        // A pointer to member lets the table name a radio button before the dialog exists; it is
        // applied later as dialog->*c.kind.
        QRadioButton* TfrmNewModule::*kind;
        const char* title;
        const char* path;
        TModuleKind made;
    };
    // The path is the folder, the title and a suffix for the kind: "Words B" gives Books/Words
    // B.dct.zvm. Only the commentary goes to Commentaries.
    const TCase cases[] = {
        {&TfrmNewModule::optCmt, "Notes A", "Commentaries/Notes A.cmt.zvm", mkCommentary},
        {&TfrmNewModule::optDct, "Words B", "Books/Words B.dct.zvm", mkDictionary},
        {&TfrmNewModule::optBk, "Book C", "Books/Book C.gbk.zvm", mkBook},
        {&TfrmNewModule::optMap, "Maps D", "Books/Maps D.map.zvm", mkMedia},
    };
    TfrmNewModule* dialog = TfrmNewModule::EnsureCreated();
    for (const TCase& c : cases) {
        // Emptied for each case, so that the last box checked below cannot be one from the case
        // before.
        boxes.clear();
        WhileModal([dialog, &c] {
            QTest::mouseClick(dialog->*c.kind, Qt::LeftButton);
            // keyClicks adds to what a field holds. The dialog is shared by the four cases, so the
            // exact names checked below need its fields empty at each opening.
            QTest::keyClicks(dialog->txtAbbrev, QString::fromLatin1(c.title).left(1));
            QTest::keyClicks(dialog->txtTitle, QString::fromLatin1(c.title));
            QTest::keyClicks(dialog->txtDescr, QStringLiteral("mine"));
            QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        });
        main->cmdNewCmt->trigger();
        const QString path = data + c.path;
        ASSERT_TRUE(QFile::exists(path)) << c.path;
        TModulePtr made;
        // The manager is searched by full path, which shows that the file was registered and not
        // merely written.
        for (int i = 0; i < ModuleManager()->Count(); ++i)
            if (ModuleManager()->GetModule(i)->FileName == path)
                made = ModuleManager()->GetModule(i);
        ASSERT_TRUE(made) << c.path << ": registered";
        EXPECT_EQ(made->GetKind(), c.made) << c.path;
        EXPECT_EQ(made->Abbrev, QString::fromLatin1(c.title).left(1));
        TfmBookView* study = main->GetActiveStudyPane();
        ASSERT_NE(study, nullptr);
        EXPECT_TRUE(study->FindModule(made.get())) << c.path << ": it has a tab";
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes.last().contains(path)) << "the user is told where it is";
        EXPECT_TRUE(boxes.last().contains(QStringLiteral("highlighted Book view")));
    }
}

TEST_F(XrefsInWindow, PlacementFollowsTheAnswers)
{
    TMainReaderForm* main = StartShown();
    const QString data = GetUserDataFolder();
    // Makes the module file directly, without the dialog, so that each placement call below can be
    // tested alone.
    auto make = [&data](const char* name, bool dictionary) -> TModulePtr {
        const QString path = data + name;
        if (dictionary)
            return TDictionary::CreateNew(path, {.Title = QString::fromLatin1(name), .ContentType = "rvf"});
        return TCommentary::CreateNew(path, {.Title = QString::fromLatin1(name), .ContentType = "rvf"});
    };
    int asked = 0;
    std::deque<int> replies;
    // Takes the place of the question box and counts its calls. Each call uses up one reply, so
    // replies must hold as many as the round will ask.
    main->AskContinuePlacing = [&](const QString& text) {
        ++asked;
        EXPECT_TRUE(text.endsWith(QStringLiteral("Would you like to continue with the rest of the modules?")));
        const int r = replies.front();
        replies.pop_front();
        return r;
    };

    // "Yes to All": asked once, every module still placed.
    main->OnResetPlaceAnswers();
    replies = {TMainReaderForm::IdYesToAll};
    const TModulePtr a = make("a.cmt.zvm", false), b = make("b.cmt.zvm", false), c = make("c.cmt.zvm", false);
    for (const TModulePtr& m : {a, b, c})
        EXPECT_TRUE(main->OnPlaceNewModule(m, true));
    EXPECT_EQ(asked, 1);
    TfmBookView* study = main->GetActiveStudyPane();
    ASSERT_NE(study, nullptr);
    for (const TModulePtr& m : {a, b, c})
        EXPECT_TRUE(study->FindModule(m.get())) << m->Title.toStdString();

    // No stops the round.
    main->OnResetPlaceAnswers();
    replies = {IDNO};
    EXPECT_FALSE(main->OnPlaceNewModule(make("d.cmt.zvm", false), true));

    // A fixed layout of commentaries takes a new dictionary as its first tab.
    auto commentaries = std::make_unique<TTabsLayout>();
    commentaries->BuildAutomatic(TabKind::Commentaries, 0);
    // The clone serves as the fixed layout here, while the automatic case below hands over the
    // built layout itself.
    study->SetTabLayout(commentaries->Clone());
    const TModulePtr words = make("w.dct.zvm", true);
    EXPECT_TRUE(main->PlaceNewModule(words, false));
    ASSERT_GT(study->Layout->Count(), 0);
    EXPECT_EQ(study->Layout->Node(0).Module, words);

    // An automatic layout of commentaries cannot show a dictionary: with Yes a new pane
    // shows that module alone.
    auto automatic = std::make_unique<TTabsLayout>();
    automatic->BuildAutomatic(TabKind::Commentaries, 0);
    study->SetTabLayout(std::move(automatic));
    // Counted before the placement, so that exactly one added pane can be proved.
    const int panes = main->GetStudyPanes().size();
    answer = IDYES;
    // Filled in by PlaceNewModuleIn with the pane that took the module; it starts null so that the
    // check below means something.
    TfmBookView* shownIn = nullptr;
    const TModulePtr more = make("x.dct.zvm", true);
    EXPECT_TRUE(main->PlaceNewModuleIn(more, shownIn, false));
    EXPECT_EQ(main->GetStudyPanes().size(), panes + 1);
    ASSERT_NE(shownIn, nullptr);
    ASSERT_EQ(shownIn->Layout->Count(), 1);
    EXPECT_EQ(shownIn->Layout->Node(0).Module, more);
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("Define module sets")));
}
