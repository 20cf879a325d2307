// The global hot keys through a stand-in for the display system's key grabs: which keys
// the window takes, what each does, and the Bible reload that hands the new volume to
// everything that held the old one (run it under tests/sanitizers/run_sanitizers.sh:
// a holder left with the freed volume is a use after free there).
#include <QAction>
#include <QFile>
#include <QTest>
#include <map>
#include "RvEditor.h"
#include "ShellFixture.h"
#include "IHotKeyGrabberFactory.h"
#include "IVolumeObserver.h"
#include "THotKeyGrabber.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmBibleView.h"

namespace {

const int John316 = 26137;

// Holds every key it is given except the refused ones; Press is another program's
// moment, when the display system reports a held key.
class FakeGrabber final : public THotKeyGrabber {
public:
    using THotKeyGrabber::THotKeyGrabber;
    bool Register(int id, int key, Qt::KeyboardModifiers modifiers) override
    {
        held.erase(id);
        if (refused.count(key))
            return false;
        held[id] = QKeyCombination(modifiers, Qt::Key(key));
        return true;
    }
    void Unregister(int id) override { held.erase(id); }
    void Press(QKeyCombination keys)
    {
        for (const auto& [id, k] : held)
            if (k == keys && OnHotKey)
                OnHotKey(id);
    }
    std::map<int, QKeyCombination> held;
    std::set<int> refused;
};

// The fixture makes the program's key grabbers: fakes that take every key but the refused.
class HotKeys : public PortableProgram, public IHotKeyGrabberFactory {
protected:
    void SetUp() override
    {
        PortableProgram::SetUp();
        ZvTest::Provide<IHotKeyGrabberFactory>(this);
    }
    THotKeyGrabber* Create(QObject* parent) override
    {
        grabber = new FakeGrabber(parent);
        grabber->refused = refused;
        return grabber;
    }
    static bool Known(TVolume* v) { return v && std::count(VolumeManager()->Volumes.begin(), VolumeManager()->Volumes.end(), v) == 1; }
    // Every Bible a pane refers to is one of the manager's (none was freed under it).
    static void ExpectPaneHoldsLiveBibles(TfmBibleView* pane, const char* what)
    {
        EXPECT_TRUE(Known(pane->CurrentVolume())) << what;
        EXPECT_TRUE(Known(pane->DefaultVolume())) << what;
        for (TVolume* v : pane->Volumes())
            EXPECT_TRUE(Known(v)) << what;
        for (TVolume* v : pane->ParallelVolumes())
            EXPECT_TRUE(Known(v)) << what;
        for (QAction* tab : pane->Tabs())
            if (TTlbxTabData* d = TfmBibleView::TabData(tab); d->Kind == vtSingle) {
                EXPECT_TRUE(Known(d->Volume)) << what;
            }
        for (const TVsRef& r : pane->VsRef()) {
            EXPECT_TRUE(!r.Volume || Known(r.Volume)) << what;
        }
    }

    static QString Text(TfmBibleView* pane)
    {
        QString text;
        for (const RvItem& item : pane->reader->Document().Main().Items)
            if (item.IsText())
                text += item.text;
        return text;
    }

    FakeGrabber* grabber = nullptr;
    std::set<int> refused;
};

// Counts the volumes freed, and tells the program's own observer of them as before.
class TCountingVolumeObserver final : public IVolumeObserver {
public:
    TCountingVolumeObserver() : m_program(FindService<IVolumeObserver>()), m_provided(this) {}
    void VolumeDestroyed(const TVolume* volume) override
    {
        ++Freed;
        if (m_program)
            m_program->VolumeDestroyed(volume);
    }
    int Freed = 0;

private:
    IVolumeObserver* m_program;
    TProvided<IVolumeObserver> m_provided;
};

TEST_F(HotKeys, TheKeysOfTheSettingsAreTakenAndARefusedOneIsSilent)
{
    TMainReaderForm* main = StartShown();
    using M = Qt::KeyboardModifier;
    const auto ctrlShift = M::ControlModifier | M::ShiftModifier;
    EXPECT_EQ(grabber->held[TMainReaderForm::ChangeLangHotKey], QKeyCombination(ctrlShift, Qt::Key_L));
    EXPECT_EQ(grabber->held[TMainReaderForm::PasteHotKey], QKeyCombination(ctrlShift, Qt::Key_V));
    EXPECT_EQ(grabber->held[TMainReaderForm::ReloadBibleHotKey], QKeyCombination(ctrlShift, Qt::Key_R));
    int copies = 0;
    main->CopyShownVerses = [&] { ++copies; };
    grabber->Press(QKeyCombination(ctrlShift, Qt::Key_V));
    EXPECT_EQ(copies, 1);

    // Keys are virtual-key codes: 77 is M, 0x71 is F2.
    TTntMemIniFile* ini = GetConfig();
    ini->WriteInteger("general", "lang.hot.key", 77);
    ini->WriteInteger("general", "cm.paste.hot.key", 0x71);
    ini->WriteBool("clipview", "hotkey", false);
    CloseAndStop();
    refused = {Qt::Key_R};
    main = StartShown();
    EXPECT_EQ(grabber->held[TMainReaderForm::ChangeLangHotKey], QKeyCombination(ctrlShift, Qt::Key_M));
    EXPECT_EQ(grabber->held.count(TMainReaderForm::PasteHotKey), 0u) << "clipview/hotkey is off";
    EXPECT_EQ(grabber->held.count(TMainReaderForm::ReloadBibleHotKey), 0u) << "another program holds it";
    EXPECT_TRUE(boxes.isEmpty()) << "a refused key is not reported: " << boxes.join('|').toStdString();
    GetConfig()->WriteBool("clipview", "hotkey", true);
    main->ApplyPasteHotKey();
    EXPECT_EQ(grabber->held[TMainReaderForm::PasteHotKey], QKeyCombination(ctrlShift, Qt::Key_F2));
    GetConfig()->WriteBool("clipview", "disable", true);
    main->ApplyPasteHotKey();
    EXPECT_EQ(grabber->held.count(TMainReaderForm::PasteHotKey), 0u) << "the clipboard viewer is off";
}

TEST_F(HotKeys, ReloadingABibleShownTwiceReadsItOnceAndEveryHolderTakesTheNewOne)
{
    TMainReaderForm* main = StartShown();
    TVolume* kjv = main->Volumes()->FindByFileName("kjv");
    ASSERT_NE(kjv, nullptr);
    main->SetDefaultBible(nullptr, kjv);
    TfmBibleView* first = main->GetActiveBiblePane();
    first->GoToVerseInVolume(John316, kjv);
    main->actNewBibleView->trigger();
    TfmBibleView* second = main->GetBiblePanes().last();
    second->GoToVerseInVolume(John316, kjv);
    ASSERT_EQ(main->CurrentBible, kjv);
    TfmBibleSearch* search = main->GetActiveBibleSearchPane();
    ASSERT_NE(search, nullptr);
    search->SetInputText("\"Jesus wept\"");
    search->cmdDetailedSearchClick(false);
    ASSERT_EQ(search->Results.size(), 1u);

    const QString before = Text(first);
    ASSERT_FALSE(before.isEmpty());
    TCountingVolumeObserver freed;
    grabber->Press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R));
    QCoreApplication::processEvents();
    EXPECT_EQ(freed.Freed, 1) << "one Bible in two panes is read once";
    TVolume* now = main->Volumes()->FindByFileName("kjv");
    ASSERT_TRUE(Known(now));
    EXPECT_EQ(main->DefaultBible, now);
    EXPECT_EQ(main->CurrentBible, now);
    EXPECT_EQ(main->Volumes()->DefaultVolume, now);
    EXPECT_EQ(search->Results[0]->Volume, now);
    for (TfmBibleView* pane : {first, second}) {
        ExpectPaneHoldsLiveBibles(pane, qPrintable(pane->objectName()));
        EXPECT_EQ(pane->CurrentVolume(), now);
        EXPECT_EQ(pane->GetVerseAbsolute(), John316);
        EXPECT_EQ(Text(pane), before) << "the same text, read from the new volume";
    }
    // The panes go on working with the new volume: moving and searching read its text.
    first->GoToVerse(John316 + 1);
    search->cmdDetailedSearchClick(false);
    EXPECT_EQ(search->Results.size(), 1u);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}

TEST_F(HotKeys, ABibleThatNoLongerOpensLeavesEveryPaneAndIsReported)
{
    TMainReaderForm* main = StartShown();
    TVolume* web = main->Volumes()->FindByFileName("web");
    ASSERT_NE(web, nullptr);
    TfmBibleView* pane = main->GetActiveBiblePane();
    pane->GoToVerseInVolume(John316, web);
    ASSERT_EQ(pane->CurrentVolume(), web);
    // The file is replaced by one that is no Bible.
    const QString file = program + "Modules/web.ont";
    ASSERT_TRUE(QFile::remove(file));
    ZvTest::WriteFile(file, "not a Bible");
    grabber->Press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_R));
    QCoreApplication::processEvents();
    EXPECT_EQ(main->Volumes()->FindByFileName("web"), nullptr);
    EXPECT_EQ(boxes.size(), 1) << "the failure is told";
    ExpectPaneHoldsLiveBibles(pane, "the pane that showed it");
    EXPECT_TRUE(Known(main->CurrentBible));
    EXPECT_TRUE(Known(main->DefaultBible));
    EXPECT_EQ(pane->GetVerseAbsolute(), John316);
}

} // namespace
