// The Preferences dialog on the sample Bibles: each key loaded into its control and
// written back (with the capitals other readers expect), the clipboard viewer's choices,
// the e-mail check, the start-up entry on disk, the default fonts, the spelling path
// that must survive a missing file, and the refusals that keep the dialog open.
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include "PrefsFixture.h"
#include "ShellAnswers.h"
#include "TMainReaderForm.h"
#include "zvSpTbxFontComboBox.h"
#include "TSpelling.h"
#include "zvSpell.h"
#include "IToolsHost.h"
#include "zvAppContext.h"

namespace {

struct BoolKey {
    const char* section;
    const char* key;         // as stored before the dialog opens
    const char* writtenKey;  // as OK writes it
    const char* control;     // the box's object name
    bool def;
};

// The boxes another box enables come before it, so every one can be clicked.
const BoolKey kBoolKeys[] = {
    {"clipview", "cancelonmouse", "CancelOnMouse", "chkCancelOnMouse", true},
    {"clipview", "autoclose", "AutoClose", "chkAutoClose", false},
    {"clipview", "closeonmouse", "CloseOnMouse", "chkCloseOnMouse", true},
    {"clipview", "disable", "Disable", "chkDisable", false},
    {"clipview", "hotkey", "hotkey", "chkRegisterHotKey", true},
    {"clipview", "disable.temporarily", "disable.temporarily", "chkDisableCMTemporarily", true},
    {"clipview", "trayicon", "TrayIcon", "chkTrayIcon", false},
    {"general", "check.for.updates", "check.for.updates", "chkAutoUpdateApp", true},
    {"general", "grkeyb", "grkeyb", "chkGrkKeyb", false},
    {"general", "use.all.mods.in.compact.mode", "use.all.mods.in.compact.mode", "chkUseAllModsInCompact", false},
    {"general", "wheel.scrolling.on.pointer", "wheel.scrolling.on.pointer", "chkMouseWheelActivate", true},
    {"general", "auto.send.bug.report.details", "auto.send.bug.report.details", "chkErrorInfo", false},
    {"general", "auto.send.bug.report", "auto.send.bug.report", "chkAutoSendBugReport", false},
    {"general", "bookview.want.tabs", "bookview.want.tabs", "chkBkvWantTabs", true},
    {"general", "bibleview.show.tab.hints", "bibleview.show.tab.hints", "chkShowBibleViewHints", true},
    {"general", "bookview.show.tab.hints", "bookview.show.tab.hints", "chkShowBookViewHints", true},
    {"general", "keep.focus.on.inputbox", "keep.focus.on.inputbox", "chkKeepFocusOnInputbox", false},
    {"general", "show.hints", "show.hints", "chkShowHints", true},
    {"general", "spell.live", "spell.live", "chkLiveSpelling", true},
    {"general", "spell.ignore.uppercase", "spell.ignore.uppercase", "chkSpellIgnoreUppercase", true},
    {"general", "spell.ignore.links", "spell.ignore.links", "chkSpellIgnoreLinks", true},
    {"general", "spell.ignore.words.with.numbers", "spell.ignore.words.with.numbers", "chkSpellIgnoreWordsWithNumber",
     true},
};

class Preferences : public PrefsProgram {};

TEST_F(Preferences, EveryBoxShowsItsStoredKeyAndOkWritesItsNewState)
{
    TMainReaderForm* main = StartShown();
    // Every key stored against its default, so that a box showing the default is caught.
    for (const BoolKey& k : kBoolKeys)
        Ini().WriteBool(k.section, k.key, !k.def);
    ASSERT_TRUE(RunPrefs(main, [main](TfrmClipViewOptions* d) {
        // A build without the web address has no update check to offer.
        EXPECT_EQ(d->chkAutoUpdateApp->isVisibleTo(d), main->actWebUpdate->isVisible());
        for (const BoolKey& k : kBoolKeys) {
            auto* box = d->findChild<QAbstractButton*>(k.control);
            ASSERT_TRUE(box) << k.control;
            EXPECT_EQ(box->isChecked(), !k.def) << k.key << ": not loaded";
            EXPECT_TRUE(box->isEnabled()) << k.control;
            Click(box);
            EXPECT_EQ(box->isChecked(), k.def) << k.control << ": the click did not reach it";
        }
    }));
    for (const BoolKey& k : kBoolKeys) {
        EXPECT_EQ(Ini().ReadBool(k.section, k.key, !k.def), k.def) << k.key << ": not written back";
        EXPECT_TRUE(Ini().ReadSection(k.section).contains(k.writtenKey)) << k.writtenKey << ": other capitals";
    }
    EXPECT_TRUE(boxes.isEmpty()) << "switching off asks nothing";
}

TEST_F(Preferences, ClipboardNumbersAreLoadedClampedAndWritten)
{
    TMainReaderForm* main = StartShown();
    Ini().WriteInteger("clipview", "placement", 9);
    Ini().WriteInteger("clipview", "maxsize", 250);
    Ini().WriteInteger("clipview", "seconds", 45);
    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_EQ(d->cmbPlacement->currentIndex(), 5) << "9 is shown as \"Previous position\"";
        EXPECT_EQ(d->edtMaxSize->value(), 250);
        EXPECT_EQ(d->edtSeconds->value(), 45);
        d->edtMaxSize->setValue(1000);
    }));
    EXPECT_EQ(Ini().ReadInteger("clipview", "placement", -1), 5);
    EXPECT_TRUE(Ini().ReadSection("clipview").contains("Placement"));
    EXPECT_EQ(Ini().ReadInteger("clipview", "maxsize", -1), 1000);
    EXPECT_EQ(Ini().ReadInteger("clipview", "seconds", -1), 45);
}

TEST_F(Preferences, TheViewerBibleIsStoredByNameAndReadLeniently)
{
    TMainReaderForm* main = StartShown();
    TVolume* web = Bible("web");
    ASSERT_TRUE(web);
    const TVolumes& visible = main->Volumes()->VisibleVolumes;
    const int webEntry = int(std::find(visible.begin(), visible.end(), web) - visible.begin()) + 2;
    struct Case {
        const char* name;
        QString stored;
        int shown;
    };
    const Case cases[] = {
        {"default", "p:def", 0},
        {"current, any case", "P:CUR", 1},
        {"a Bible by its name", "b:web", webEntry},
        {"\"p:\" with a name reads the same", "p:WEB", webEntry},
        {"an unknown Bible", "b:nosuch", 0},
        {"too short", "b:", 0},
    };
    for (const Case& c : cases) {
        Ini().WriteString("clipview", "text", c.stored);
        RunPrefs(main, [&](TfrmClipViewOptions* d) {
            EXPECT_EQ(d->cmbVol->count(), int(visible.size()) + 2) << c.name;
            EXPECT_EQ(d->cmbVol->currentIndex(), c.shown) << c.name;
        }, false);
    }
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        EXPECT_EQ(d->cmbVol->itemText(webEntry), web->ShortTitle);
        d->cmbVol->setCurrentIndex(webEntry);
    }));
    EXPECT_EQ(Ini().ReadString("clipview", "text", ""), "b:web") << "the name, not the title";
}

TEST_F(Preferences, DisablingTheMonitorAsksAndNoKeepsItOn)
{
    TMainReaderForm* main = StartShown();
    answer = IDNO;
    RunPrefs(main, [&](TfrmClipViewOptions* d) {
        Click(d->chkDisable);
        EXPECT_FALSE(d->chkDisable->isChecked());
    });
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(Ini().ReadBool("clipview", "disable", true));
    // Loaded from the settings, the box asks nothing.
    Ini().WriteBool("clipview", "disable", true);
    boxes.clear();
    RunPrefs(main, [](TfrmClipViewOptions* d) { EXPECT_TRUE(d->chkDisable->isChecked()); }, false);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Preferences, TheEmailIsTrimmedAndABadOneKeepsTheDialogOpen)
{
    TMainReaderForm* main = StartShown();
    Ini().WriteString("general", "contact.email", "old@example.org");
    EXPECT_FALSE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->chkAutoSendBugReport->setChecked(true);
        d->txtEmail->setText("not an address");
        d->chkTrayIcon->setChecked(true);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(boxes.size(), 2);  // the report notice, then the e-mail
    }));
    EXPECT_TRUE(boxes.last().contains("does not appear to be valid"));
    EXPECT_EQ(Ini().ReadString("general", "contact.email", ""), "old@example.org") << "a refused OK wrote";
    EXPECT_FALSE(Ini().ReadBool("clipview", "trayicon", false));

    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) { d->txtEmail->setText("   "); }));
    EXPECT_EQ(Ini().ReadString("general", "contact.email", "?"), "");
    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) { d->txtEmail->setText("  me.you+z@mail.example.org "); }));
    EXPECT_EQ(Ini().ReadString("general", "contact.email", "?"), "me.you+z@mail.example.org");
}

TEST_F(Preferences, TheStartupEntryIsWrittenRemovedAndShownAsOnDisk)
{
    TMainReaderForm* main = StartShown();
    const QString entry = xdgConfig + "autostart/zelvora.desktop";
    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_FALSE(d->chkAutoStart->isChecked());
        EXPECT_FALSE(d->chkAutoStartMinimized->isEnabled());
        Click(d->chkAutoStart);
        EXPECT_TRUE(d->chkAutoStartMinimized->isEnabled());
        Click(d->chkAutoStartMinimized);
    }));
    const QString text = QString::fromUtf8(ZvTest::ReadFile(entry));
    EXPECT_TRUE(text.contains("Exec=\"/opt/Zelvora Test/zelvora\" -minimized\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Name=Zelvora"));

    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_TRUE(d->chkAutoStart->isChecked());
        EXPECT_TRUE(d->chkAutoStartMinimized->isChecked());
        Click(d->chkAutoStart);
    }));
    EXPECT_FALSE(QFile::exists(entry));

    // Made again, then removed with the desktop's tools while the program runs.
    RunPrefs(main, [](TfrmClipViewOptions* d) { Click(d->chkAutoStart); });
    ASSERT_TRUE(QFile::exists(entry));
    QFile::remove(entry);
    RunPrefs(main, [](TfrmClipViewOptions* d) { EXPECT_FALSE(d->chkAutoStart->isChecked()); });
    EXPECT_FALSE(QFile::exists(entry)) << "OK wrote back an entry the user removed";
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Preferences, AStartupEntryThatCannotBeWrittenIsReported)
{
    TMainReaderForm* main = StartShown();
    ZvTest::WriteFile(xdgConfig + "autostart", "a file where the folder belongs");
    RunPrefs(main, [](TfrmClipViewOptions* d) { Click(d->chkAutoStart); });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("autostart/zelvora.desktop")) << boxes[0].toStdString();
}

// The boxes name the face on the screen: a default face the system lacks shows as the
// installed face drawn in its place.
TEST_F(Preferences, DefaultFontsShowTheFaceDrawnAndAreWrittenAsShown)
{
    TMainReaderForm* main = StartShown();
    Ini().WriteString("general", "font.hebrew.name", "SBL Hebrew");
    const QStringList installed = QFontDatabase::families();
    QString hebrew;
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        const struct {
            TSpTbxFontComboBox* box;
            const char* setting;
        } boxes[] = {{d->cmbGreekFont, "Gentium"}, {d->cmbHebrewFont, "SBL Hebrew"}, {d->cmbStudyFont, "Tahoma"}};
        for (const auto& b : boxes) {
            SCOPED_TRACE(b.setting);
            EXPECT_TRUE(installed.contains(b.box->Text())) << b.box->Text().toStdString();
            EXPECT_EQ(b.box->Text() == b.setting, installed.contains(b.setting));
        }
        hebrew = d->cmbHebrewFont->Text();
        d->pages->setCurrentWidget(d->tabFonts);
        d->cmbGreekFont->SetText("DejaVu Serif");
        d->cmbStudyFont->SetText("");
    }));
    EXPECT_EQ(Ini().ReadString("general", "font.greek.name", ""), "DejaVu Serif");
    EXPECT_EQ(Ini().ReadString("general", "font.hebrew.name", ""), hebrew);
    EXPECT_TRUE(Ini().ValueExists("general", "font.study.name")) << "written also when empty";
    EXPECT_EQ(Ini().ReadString("general", "font.study.name", "?"), "");
}

TEST_F(Preferences, ReverseVerseLogicIsOneChoiceOfTwo)
{
    TMainReaderForm* main = StartShown();
    Ini().WriteBool("general", "reverse.bible.selection.logic", true);
    ASSERT_TRUE(RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_TRUE(d->chkBVReverseVRefLogic->isChecked());
        EXPECT_FALSE(d->chkBVNormalVRefLogic->isChecked());
        d->pages->setCurrentWidget(d->tabAdvanced);
        QTest::mouseClick(d->chkBVNormalVRefLogic, Qt::LeftButton, {}, QPoint(6, d->chkBVNormalVRefLogic->height() / 2));
    }));
    EXPECT_FALSE(Ini().ReadBool("general", "reverse.bible.selection.logic", true));
}

TEST_F(Preferences, CancelWritesNothingAndTheNextShowingReloads)
{
    TMainReaderForm* main = StartShown();
    EXPECT_FALSE(RunPrefs(main, [](TfrmClipViewOptions* d) {
        Click(d->chkTrayIcon);
        d->edtMaxSize->setValue(999);
    }, false));
    EXPECT_FALSE(Ini().ValueExists("clipview", "trayicon"));
    EXPECT_FALSE(Ini().ValueExists("clipview", "maxsize"));
    RunPrefs(main, [](TfrmClipViewOptions* d) {
        EXPECT_FALSE(d->chkTrayIcon->isChecked());
        EXPECT_EQ(d->edtMaxSize->value(), 100);
    }, false);
}

TEST_F(Preferences, ProofingPageListsTheDictionariesAndItsPathSurvivesAMissingFile)
{
    TMainReaderForm* main = StartShown();
    // The loader the first show started stores what it found: done before the lists here.
    TSpelling* spelling = FindService<TSpelling>();
    ASSERT_NE(spelling, nullptr);
    spelling->WaitForLoader();
    ASSERT_TRUE(spelling->LoaderFinished());
    const QString custom = ZvTest::MakeTempDir("removable") + "/not-mounted/words.txt";
    Ini().WriteString("general", "spell.custom.dct.path", custom);
    Ini().WriteString("general", "spell.dcts.known", "/d/en.dic|English|/d/de.dic|Deutsch");
    Ini().WriteString("general", "spell.dcts.disabled", "/d/de.dic|");
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        EXPECT_TRUE(d->pages->isTabVisible(d->pages->indexOf(d->tabProofing)));
        EXPECT_EQ(d->txtCustomSpellDct->text(), custom);
        EXPECT_FALSE(d->lblSpellDisabled->isVisibleTo(d->tabProofing)) << "the installed English dictionary is ready";
        EXPECT_FALSE(d->lblSpellDctsLink->isVisibleTo(d->tabProofing)) << "the build names no web site";
        const QAbstractItemModel* list = d->lstSpellDcts->model();
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_EQ(list->index(1, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(list->index(1, 1).data().toString(), "/d/de.dic");
    }));
    EXPECT_EQ(Ini().ReadString("general", "spell.custom.dct.path", ""), custom);
    EXPECT_FALSE(QFile::exists(custom)) << "no stub file was made";
    EXPECT_EQ(Ini().ReadString("general", "spell.dcts.disabled", ""), "/d/de.dic|");
}

TEST_F(Preferences, BrowseChoosesTheCustomDictionaryAndCancelKeepsThePath)
{
    TMainReaderForm* main = StartShown();
    TShellAnswers answers;
    const TProvided<IShellQuestions> answering(&answers);
    const QString chosen = ZvTest::MakeTempDir("words") + "/mine.txt";
    ASSERT_TRUE(RunPrefs(main, [&](TfrmClipViewOptions* d) {
        d->txtCustomSpellDct->setText(QStringLiteral("/kept/words.txt"));
        d->cmdOpenFolder->click();
        EXPECT_EQ(answers.filesAsked, 1);
        EXPECT_EQ(d->txtCustomSpellDct->text(), QStringLiteral("/kept/words.txt")) << "cancelled";
        answers.file = chosen;
        d->cmdOpenFolder->click();
        EXPECT_EQ(d->txtCustomSpellDct->text(), chosen);
    }));
    EXPECT_EQ(Ini().ReadString("general", "spell.custom.dct.path", ""), chosen);
}

TEST_F(Preferences, OkHandsTheClipboardHotKeyChoiceToTheMainWindow)
{
    TMainReaderForm* main = StartShown();
    QList<bool> wanted;
    main->OnClipboardHotKeyWanted = [&](bool on) { wanted.append(on); };
    RunPrefs(main, [](TfrmClipViewOptions* d) { Click(d->chkRegisterHotKey); });
    RunPrefs(main, [](TfrmClipViewOptions* d) { Click(d->chkRegisterHotKey); });
    answer = IDYES;
    RunPrefs(main, [](TfrmClipViewOptions* d) { Click(d->chkDisable); });
    EXPECT_EQ(wanted, QList<bool>({false, true, false})) << "a disabled monitor wants no hot key either";
    main->OnClipboardHotKeyWanted = nullptr;
}

TEST_F(Preferences, TheCommandIsShownInTheFileMenuToolbarAndTray)
{
    TMainReaderForm* main = StartShown();
    EXPECT_TRUE(main->actOptions->isVisible());
    EXPECT_TRUE(main->mnuFile->actions().contains(main->actOptions));
    EXPECT_TRUE(main->mnuTray->actions().contains(main->actOptions));
    // The clipboard viewer's button opens the dialog on its page.
    ASSERT_TRUE(NeedService<IToolsHost>().CanOpenClipboardPreferences());
    QWidget* shownPage = nullptr;
    QTimer::singleShot(0, [&] {
        TfrmClipViewOptions* d = TfrmClipViewOptions::Existing();
        shownPage = d->pages->currentWidget();
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_TRUE(NeedService<IToolsHost>().OpenClipboardPreferences());
    EXPECT_EQ(shownPage, TfrmClipViewOptions::Existing()->tabClip);
}

} // namespace
