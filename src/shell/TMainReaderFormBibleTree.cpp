// The Bible tree beside the panes: its dockable panel, the F8 command that shows and
// hides it, where a chosen node goes, and its display settings (kept in the general
// section and in layouts).
#include <QAction>
#include <QTreeView>
#include "TMainReaderForm.h"
#include "TLangManager.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TVolume.h"
#include "TBibleTreeModel.h"
#include "TfmBibleTree.h"
#include "zvDockAreas.h"
#include "zvLanguage.h"
#include "DockMultiDock.h"
#include "zvSettings.h"

namespace {
const QString TreeSection = QStringLiteral("general");
}

void TMainReaderForm::CreateBibleTree()
{
    auto* panel = new TTbxDockablePanelEx(this);
    panel->setObjectName(QStringLiteral("_dck_panel_bible_tree"));
    panel->SetTitleColor(tcYellow);
    panel->SetCaption(Translate("rc_bibletreeview_title"));
    panel->SetCaptionColor(10676458);
    panel->SetGroupIndex(0);
    panel->SetSupportedDocks(dkMultiDock);
    panel->SetShowCaptionWhenDocked(actShowHideDockCaptions->isChecked());
    panel->OnDockedResizing = [this](TDockablePanel* p, Qt::Orientation direction, bool& allow) {
        m_docks->BibleTreePanelDockedResizing(p, direction, allow);
    };
    panel->OnClose = [this](TDockablePanel*) { actViewBibleTree->setChecked(false); };
    m_docks->WatchPanel(panel);
    m_docks->BibleTreePanel = panel;

    fmBibleTree = new TfmBibleTree(panel);
    fmBibleTree->OnShowBCV = [this](TfmBibleTree*, TBCV bcv) { BibleTreeShowBCV(bcv); };
    fmBibleTree->Bible = CurrentBible;
    panel->SetContent(fmBibleTree);
    if (const TTntMemIniFile* ini = GetConfig())
        ApplyBibleTreeSettings(*ini);
    else
        fmBibleTree->SetTestaments(2, true);
    // Greek readers get the Greek chapter numerals.
    fmBibleTree->SetGreekNumerals(LangManager &&
                                  LangManager->CurrentLang().compare(QStringLiteral("greek"), Qt::CaseInsensitive) == 0);

    // Docked at the left, hidden until F8 or a saved place shows it.
    panel->DockInto(mdckLeft, 0, mdckLeft->PositionFor(0));
    panel->SetDockedWidth(200);
    panel->setVisible(false);

    actViewBibleTree->setVisible(true);
    connect(actViewBibleTree, &QAction::triggered, this, [this, panel](bool checked) {
        panel->setVisible(checked);
        if (checked && fmBibleTree) {
            if (CurrentRefIndex > 0 && CurrentRefIndex <= MaxVerseIndex)
                fmBibleTree->SelectVerse(VerseIndexToBcv(CurrentRefIndex));
            fmBibleTree->vt->setFocus(Qt::ShortcutFocusReason);
        }
    });
}

void TMainReaderForm::BibleTreeShowBCV(TBCV bcv)
{
    const int book = BcvBook(bcv);
    if (book < 1 || book > MaxBook)
        return;
    const TBCV first = MakeBcv(book, std::max(1, BcvChapter(bcv)), std::max(1, BcvVerse(bcv)));
    if (TfmBibleView* pane = EnsureActiveBiblePane())
        pane->GoToVerse(BcvToVerseIndex(first));
}

void TMainReaderForm::ApplyBibleTreeSettings(const TTntMemIniFile& ini)
{
    if (!fmBibleTree)
        return;
    fmBibleTree->SetShowIcons(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.icons"), true));
    fmBibleTree->SetBookNameForm(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.full.booknames"), true) ? 1 : 3);
    fmBibleTree->SetNumberingActive(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.numbering.active"), false));
    fmBibleTree->SetNumberingFormat(
        ini.ReadString(TreeSection, QStringLiteral("bible.tree.numbering.format"), QStringLiteral("%d. %s")));
    int testaments = 2;
    try {
        if (CurrentBible)
            testaments = CurrentBible->GetTestamentScope();
    } catch (const std::exception&) {
        // A Bible that cannot tell its coverage shows both testaments.
    }
    fmBibleTree->SetTestaments(testaments, true);
}

void TMainReaderForm::SaveBibleTreeSettings(TTntMemIniFile& ini) const
{
    if (!fmBibleTree)
        return;
    TBibleTreeModel* model = fmBibleTree->Model();
    ini.WriteBool(TreeSection, QStringLiteral("bible.tree.icons"), model->HasImages());
    ini.WriteBool(TreeSection, QStringLiteral("bible.tree.full.booknames"), model->BookNameForm() != 3);
    ini.WriteBool(TreeSection, QStringLiteral("bible.tree.numbering.active"), model->NumberingActive());
    ini.WriteString(TreeSection, QStringLiteral("bible.tree.numbering.format"), model->NumberingFormat());
}
