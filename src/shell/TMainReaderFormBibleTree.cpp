// The Bible tree beside the panes: its dockable panel, the F8 command that shows and
// hides it, where a chosen node goes, and its display settings (kept in the general
// section and in layouts).
#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTreeView>
#include <QWidgetAction>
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
// Reading and saving share this name, so the two cannot drift apart on where the tree's keys live.
const QString TreeSection = QStringLiteral("general");

// The testaments a Bible covers, both when it cannot tell.
int TestamentsOf(TVolume* bible)
{
    if (!bible)
        return 2;
    // A std::exception raised while asking the volume becomes 2, the same answer as for a null
    // Bible, so the tree's set-up goes on and callers need no handler.
    try {
        return bible->GetTestamentScope();
    } catch (const std::exception&) {
        return 2;
    }
}
} // namespace

// The steps depend on each other: the panel is registered with m_docks, then the tree is made,
// because the settings and language methods return at once while fmBibleTree is null. The commands
// come after the settings, since they take their first state from the tree's model.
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
    // Closing the panel by its own button must also clear the F8 command. setChecked does not emit
    // triggered, so the handler connected below does not run in answer.
    panel->OnClose = [this](TDockablePanel*) { actViewBibleTree->setChecked(false); };
    m_docks->WatchPanel(panel);
    m_docks->BibleTreePanel = panel;

    fmBibleTree = new TfmBibleTree(panel);
    fmBibleTree->OnShowBCV = [this](TfmBibleTree*, TBCV bcv) { BibleTreeShowBCV(bcv); };
    fmBibleTree->Bible = CurrentBible;
    panel->SetContent(fmBibleTree);
    // With no config, ApplyBibleTreeSettings is not run, so the testaments are set here by hand; 2
    // is what TestamentsOf gives without a Bible.
    if (const TTntMemIniFile* ini = GetConfig())
        ApplyBibleTreeSettings(*ini);
    else
        fmBibleTree->SetTestaments(2, true);
    // Needs both BibleTreePanel and fmBibleTree in place, or the caption or the numerals would be
    // left out.
    ApplyBibleTreeLanguage();

    CreateBibleTreeCommands(panel);

    // Docked at the left, hidden until F8 or a saved place shows it.
    panel->DockInto(mdckLeft, 0, mdckLeft->PositionFor(0));
    panel->SetDockedWidth(200);
    panel->setVisible(false);

    actViewBibleTree->setVisible(true);
    connect(actViewBibleTree, &QAction::triggered, this, [this, panel](bool checked) {
        panel->setVisible(checked);
        if (checked && fmBibleTree) {
            // CurrentRefIndex counts verses from 1, so 0 or a value above MaxVerseIndex means no
            // verse to select; the tree then opens where it was.
            if (CurrentRefIndex > 0 && CurrentRefIndex <= MaxVerseIndex)
                fmBibleTree->SelectVerse(VerseIndexToBcv(CurrentRefIndex));
            fmBibleTree->vt->setFocus(Qt::ShortcutFocusReason);
        }
    });
}

void TMainReaderForm::ApplyBibleTreeLanguage()
{
    if (!fmBibleTree)
        return;
    if (m_docks && m_docks->BibleTreePanel)
        m_docks->BibleTreePanel->SetCaption(Translate("rc_bibletreeview_title"));
    // Without a language manager the test is false and the numerals are the ordinary ones.
    fmBibleTree->SetGreekNumerals(LangManager() &&
                                  LangManager()->CurrentLang().compare(QStringLiteral("greek"), Qt::CaseInsensitive) == 0);
}

// A book outside 1..MaxBook is dropped before EnsureActiveBiblePane is called, so such a node
// never asks for a pane.
void TMainReaderForm::BibleTreeShowBCV(TBCV bcv)
{
    const int book = BcvBook(bcv);
    if (book < 1 || book > MaxBook)
        return;
    // A node that names no chapter or verse goes to the first one: book 40 with chapter 5 and
    // verse 0 becomes 40, 5:1, and with both at 0 it becomes 40, 1:1.
    const TBCV first = MakeBcv(book, std::max(1, BcvChapter(bcv)), std::max(1, BcvVerse(bcv)));
    if (TfmBibleView* pane = EnsureActiveBiblePane())
        pane->GoToVerse(BcvToVerseIndex(first));
}

void TMainReaderForm::ApplyBibleTreeSettings(const TTntMemIniFile& ini)
{
    if (!fmBibleTree)
        return;
    fmBibleTree->SetShowIcons(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.icons"), true));
    // The file holds a yes or no, the tree a number: true gives form 1 (full names), false gives
    // form 3 (short names).
    fmBibleTree->SetBookNameForm(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.full.booknames"), true) ? 1 : 3);
    fmBibleTree->SetNumberingActive(ini.ReadBool(TreeSection, QStringLiteral("bible.tree.numbering.active"), false));
    // With the default format, book 1 named Genesis would show as "1. Genesis".
    fmBibleTree->SetNumberingFormat(
        ini.ReadString(TreeSection, QStringLiteral("bible.tree.numbering.format"), QStringLiteral("%d. %s")));
    // The testaments follow the current Bible and are not read from the file, so a layout saved
    // with another Bible cannot change them.
    fmBibleTree->SetTestaments(TestamentsOf(CurrentBible), true);
    // During CreateBibleTree the commands do not exist yet and this does nothing; on later calls,
    // as for a layout, it brings the menu in line.
    SyncBibleTreeCommands();
}

void TMainReaderForm::BibleTreeFollowBible(TVolume* volume)
{
    if (!fmBibleTree)
        return;
    // Hover texts and drags take the Bible the user reads now.
    if (volume)
        fmBibleTree->Bible = volume;
    // With a null volume the tree keeps its former Bible for hovers and drags, but its scope goes
    // to 2.
    fmBibleTree->SetTestaments(TestamentsOf(volume));
}

void TMainReaderForm::CreateBibleTreeCommands(TTbxDockablePanelEx* panel)
{
    QMenu* menu = panel->OptionsMenu();
    auto command = [this](const char* name, const QString& caption) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        return a;
    };
    cmdBibleTreeShowIcons = command("cmdBibleTreeShowIcons", QStringLiteral("Show icons"));
    cmdBibleTreeNamesDefault = command("cmdBibleTreeNamesDefault", QStringLiteral("Full book names"));
    cmdBibleTreeNamesShort = command("cmdBibleTreeNamesShort", QStringLiteral("Short book names"));
    cmdBibleTreeNumberingActive = command("cmdBibleTreeNumberingActive", QStringLiteral("Number the books"));
    // An action group is exclusive by default, so choosing one name form clears the other.
    auto* names = new QActionGroup(this);
    names->addAction(cmdBibleTreeNamesDefault);
    names->addAction(cmdBibleTreeNamesShort);

    auto* formatBox = new QWidget(menu);
    auto* row = new QHBoxLayout(formatBox);
    row->setContentsMargins(24, 2, 6, 2);
    row->addWidget(new QLabel(QStringLiteral("Format:"), formatBox));
    edtBibleTreeNumberingFormat = new QLineEdit(formatBox);
    edtBibleTreeNumberingFormat->setObjectName(QStringLiteral("edtBibleTreeNumberingFormat"));
    edtBibleTreeNumberingFormat->setToolTip(QStringLiteral("%d: the book's number, %s: its name"));
    row->addWidget(edtBibleTreeNumberingFormat);
    // The widget action takes ownership of formatBox, which lets a label and an edit box sit in
    // the menu as one entry.
    auto* format = new QWidgetAction(menu);
    format->setDefaultWidget(formatBox);

    // The new entries go above those the panel already has. If there are none, first is null and
    // Qt appends instead.
    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().constFirst();
    menu->insertActions(first, {cmdBibleTreeShowIcons, cmdBibleTreeNamesDefault, cmdBibleTreeNamesShort,
                                cmdBibleTreeNumberingActive, format});
    menu->insertSeparator(first);

    connect(cmdBibleTreeShowIcons, &QAction::triggered, this, [this](bool on) {
        if (fmBibleTree)
            fmBibleTree->SetShowIcons(on);
    });
    connect(names, &QActionGroup::triggered, this, [this](QAction* a) {
        if (fmBibleTree)
            fmBibleTree->SetBookNameForm(a == cmdBibleTreeNamesShort ? 3 : 1);
    });
    // The check and the edit box share this handler. The format is passed before the switch, so
    // numbering never turns on with the old format.
    auto numbering = [this] {
        if (!fmBibleTree)
            return;
        fmBibleTree->SetNumberingFormat(edtBibleTreeNumberingFormat->text());
        fmBibleTree->SetNumberingActive(cmdBibleTreeNumberingActive->isChecked());
    };
    connect(cmdBibleTreeNumberingActive, &QAction::triggered, this, numbering);
    // editingFinished comes on Enter or when the box loses focus, so a half-typed format is not
    // applied at each key.
    connect(edtBibleTreeNumberingFormat, &QLineEdit::editingFinished, this, numbering);
    SyncBibleTreeCommands();
}

// Copies the model's state into the menu, never the other way. setChecked emits no triggered and
// setText no editingFinished, so none of the handlers above run from here.
void TMainReaderForm::SyncBibleTreeCommands()
{
    if (!fmBibleTree || !cmdBibleTreeShowIcons)
        return;
    TBibleTreeModel* model = fmBibleTree->Model();
    cmdBibleTreeShowIcons->setChecked(model->HasImages());
    // Each form other than 3 counts as full, so exactly one of the two name commands is checked.
    cmdBibleTreeNamesDefault->setChecked(model->BookNameForm() != 3);
    cmdBibleTreeNamesShort->setChecked(model->BookNameForm() == 3);
    cmdBibleTreeNumberingActive->setChecked(model->NumberingActive());
    edtBibleTreeNumberingFormat->setText(model->NumberingFormat());
}

// Reads the model rather than the menu, and uses the same keys as ApplyBibleTreeSettings; a key
// changed in one must change in the other. Without a tree the file keeps its old values.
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
