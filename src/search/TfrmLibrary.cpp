/*
 * Shows the modules as a tree with check boxes and keeps the checks in the Visible flags of a
 * layout. The widget owns that layout and lends it to the tree model, so the model must be
 * switched over before an old layout is freed. Regrouping builds a new layout and copies the
 * checks across by module Id, and loading a set copies them from the settings the same way. Saving
 * writes the current layout under the set prefix. The host gets the OK click through OnClose and
 * reads the result from Layout().
 */
#include "TfrmLibrary.h"
#include <QActionGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWidgetAction>
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "TfrmLibraryModel.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvSettingsWrite.h"

namespace {

const QString kSets = QString::fromLatin1(TTabsLayout::SetsPrefix);

// A set's name can be long; it never makes the menus unusable.
constexpr int MaxSetNameLength = 50;

QAction* MakeAction(QObject* parent, const char* name, const QString& text)
{
    // The parent owns the action; adding it to a menu or toolbar later does not change that.
    auto* a = new QAction(text, parent);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

QMenu* MakeMenu(QWidget* parent, const char* name, const QString& title)
{
    auto* m = new QMenu(title, parent);
    m->setObjectName(QString::fromLatin1(name));
    return m;
}

// An item's caption shows "&" as itself.
QString MenuText(QString text)
{
    // A set named "R&D" gets the caption "R&&D", which the menu draws as "R&D"; a single "&" would
    // be taken as a shortcut mark. The handlers work with the raw name, not with this text.
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

TfrmLibrary::TfrmLibrary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLibrary"));
    setWindowTitle(QStringLiteral("Book library"));

    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lblModules = new QLabel(QStringLiteral("Check the modules you want to search"), this);
    lblModules->setObjectName(QStringLiteral("lblModules"));

    cmdClear = MakeAction(this, "cmdClear", QStringLiteral("Clear"));
    cmdGroup = MakeMenu(this, "cmdGroup", QStringLiteral("Group"));
    optGroupByType = MakeAction(cmdGroup, "optGroupByType", QStringLiteral("by type"));
    optGroupAlpha = MakeAction(cmdGroup, "optGroupAlpha", QStringLiteral("alphabetically"));
    optGroupFlat = MakeAction(cmdGroup, "optGroupFlat", QStringLiteral("flat (no grouping)"));
    // Makes the three grouping actions exclusive, which Grouping() relies on.
    m_groupChoice = new QActionGroup(this);
    for (QAction* a : {optGroupByType, optGroupAlpha, optGroupFlat}) {
        a->setCheckable(true);
        m_groupChoice->addAction(a);
        cmdGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this] { optGroupByClick(); });
    }
    // setChecked does not emit triggered, so no tree is built here, while vt and m_model do not
    // exist yet.
    optGroupByType->setChecked(true);

    cmdSetsActions = MakeMenu(this, "cmdSetsActions", QStringLiteral("Sets"));
    mnuLoad = MakeMenu(cmdSetsActions, "mnuLoad", QStringLiteral("Load saved one"));
    mnuSave = MakeMenu(cmdSetsActions, "mnuSave", QStringLiteral("Save current"));
    mnuDelete = MakeMenu(cmdSetsActions, "mnuDelete", QStringLiteral("Delete a set"));
    cmdSetsActions->addMenu(mnuLoad);
    cmdSetsActions->addMenu(mnuSave);
    cmdSetsActions->addMenu(mnuDelete);
    lblNewSet = MakeAction(mnuSave, "lblNewSet", QStringLiteral("Create a new set by entering a name and pressing enter"));
    // Disabled because it serves as a heading inside the menu and not as a command.
    lblNewSet->setEnabled(false);
    txtSetName = new QWidgetAction(mnuSave);
    txtSetName->setObjectName(QStringLiteral("txtSetName"));
    txtSetName->setText(QStringLiteral("Set name:"));
    auto* nameBox = new QWidget;
    m_setNameCaption = new QLabel(txtSetName->text(), nameBox);
    txtSetNameEdit = new QLineEdit(nameBox);
    txtSetNameEdit->setObjectName(QStringLiteral("txtSetNameEdit"));
    txtSetNameEdit->setMaxLength(MaxSetNameLength);
    auto* nameRow = new QHBoxLayout(nameBox);
    nameRow->setContentsMargins(6, 2, 6, 2);
    nameRow->addWidget(m_setNameCaption);
    nameRow->addWidget(txtSetNameEdit, 1);
    // The action takes ownership of nameBox, which was made without a parent.
    txtSetName->setDefaultWidget(nameBox);
    // The label inside the box does not follow the action by itself, so a new caption, such as a
    // translated one, is copied over.
    connect(txtSetName, &QAction::changed, this, [this] { m_setNameCaption->setText(txtSetName->text()); });
    connect(txtSetNameEdit, &QLineEdit::returnPressed, this, [this] { txtSetNameAcceptText(); });
    lblOverwrite = MakeAction(mnuSave, "lblOverwrite", QStringLiteral(", or overwrite one of the existing sets below:"));
    lblOverwrite->setEnabled(false);
    // These four entries, separator included, are the fixed head of the menu. cmdSetsActionsPopup
    // deletes everything from index 4 on, so an entry added here means changing that number too.
    mnuSave->addAction(lblNewSet);
    mnuSave->addAction(txtSetName);
    mnuSave->addSeparator();
    mnuSave->addAction(lblOverwrite);
    connect(cmdSetsActions, &QMenu::aboutToShow, this, [this] { cmdSetsActionsPopup(); });

    cmdClose = MakeAction(this, "cmdClose", QStringLiteral("OK"));

    tlbMain->addWidget(lblModules);
    tlbMain->addAction(cmdClear);
    for (QMenu* menu : {cmdGroup, cmdSetsActions}) {
        tlbMain->addAction(menu->menuAction());
        if (auto* button = qobject_cast<QToolButton*>(tlbMain->widgetForAction(menu->menuAction()))) {
            button->setObjectName(menu->objectName() + QStringLiteral("Button"));
            // One click opens the menu, as these buttons have no action of their own.
            button->setPopupMode(QToolButton::InstantPopup);
        }
    }
    // The stretching spacer pushes the OK button to the right end of the toolbar.
    auto* spacer = new QWidget(tlbMain);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tlbMain->addWidget(spacer);
    tlbMain->addAction(cmdClose);

    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setHeaderHidden(true);
    vt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model = new TLibraryTreeModel(this);
    vt->setModel(m_model);
    vt->setItemDelegate(new TLibraryItemDelegate(vt));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(tlbMain);
    layout->addWidget(vt, 1);

    connect(cmdClear, &QAction::triggered, this, [this] { cmdClearClick(); });
    connect(cmdClose, &QAction::triggered, this, [this] {
        if (OnClose)
            OnClose(this);
    });

    if (LangManager())
        LangManager()->AddForm(this);
    // Comes last, since it needs the checked grouping action, the tree and the model.
    RebuildTree();
}

// m_layout is freed as a member before the base class deletes the child model and tree, so the
// model has to drop its pointer here.
TfrmLibrary::~TfrmLibrary()
{
    // The tree lets go of the layout before it is freed.
    m_model->SetLayout(nullptr);
}

// Builds the tree again in the present grouping, so added or removed modules show up while the
// checks of the remaining ones are kept.
void TfrmLibrary::RebuildTree()
{
    optGroupByClick();
}

TfrmLibrary::TGrouping TfrmLibrary::Grouping() const
{
    if (optGroupAlpha->isChecked())
        return grAlpha;
    // Grouping by type is also the answer if no action is checked.
    return optGroupFlat->isChecked() ? grFlat : grByType;
}

void TfrmLibrary::SetGrouping(TGrouping grouping)
{
    (grouping == grAlpha ? optGroupAlpha : grouping == grFlat ? optGroupFlat : optGroupByType)->setChecked(true);
    // Called directly, because checking an action from code does not emit triggered.
    optGroupByClick();
}

void TfrmLibrary::optGroupByClick()
{
    // Painting is held back while the layout is exchanged and the tree expanded, so no half-built
    // state shows.
    vt->setUpdatesEnabled(false);
    auto layout = std::make_unique<TTabsLayout>();
    switch (Grouping()) {
    case grAlpha: layout->BuildAlphaGroups(0); break;
    case grFlat: layout->BuildFlat(0); break;
    default: layout->BuildKindGroups(0); break;
    }
    // Built nodes come visible; in this dialog a record is visible only as a checked module.
    for (const TTabLayoutRecPtr& node : layout->Nodes)
        node->Visible = false;
    // SetLayout brings the checks over from the old layout. On the first build there is none, so
    // everything stays unchecked.
    SetLayout(std::move(layout));
    vt->setUpdatesEnabled(true);
}

// Copies the checks by module Id and leaves the grouping alone. With modules A, B and C here and a
// layout where A is visible and C is not, A ends checked while B and C end unchecked: a module the
// other layout does not know loses its check.
void TfrmLibrary::ApplySelection(const TTabsLayout& layout)
{
    if (!m_layout)
        return;
    // Two passes, so that the dialog's own layout given here clears every check.
    for (const TTabLayoutRecPtr& node : m_layout->Nodes)
        if (node->Module)
            node->Visible = false;
    for (const TTabLayoutRecPtr& node : m_layout->Nodes) {
        if (!node->Module)
            continue;
        for (const TTabLayoutRecPtr& other : layout.Nodes)
            if (other->Module && other->Module->Id == node->Module->Id) {
                // The first record with the same Id decides; later duplicates in the other layout
                // are not looked at.
                node->Visible = other->Visible;
                break;
            }
    }
    m_model->RefreshChecks();
}

// Takes over the new layout and hands its records to the model. The order matters: the new layout
// becomes m_layout, receives the old checks, goes to the model, and then the old one is freed.
void TfrmLibrary::SetLayout(std::unique_ptr<TTabsLayout> layout)
{
    if (layout.get() == m_layout.get())
        return;
    if (layout)
        for (const TTabLayoutRecPtr& node : layout->Nodes)
            if (!node->Module)
                node->Visible = false;
    std::unique_ptr<TTabsLayout> old = std::move(m_layout);
    m_layout = std::move(layout);
    // ApplySelection writes into m_layout, so the move has to come first. The model still points
    // at the old layout while its checks are refreshed here, which is one more reason to keep old
    // alive.
    if (old && m_layout)
        ApplySelection(*old);
    m_model->SetLayout(m_layout.get());
    vt->expandAll();
    // The old layout goes only once the tree no longer shows its records.
    old.reset();
}

void TfrmLibrary::cmdClearClick()
{
    // Given its own layout, ApplySelection clears the flags in its first pass and then copies the
    // cleared flags onto themselves.
    if (m_layout)
        ApplySelection(*m_layout);
}

// Rebuilds the lists of sets whenever the "Sets" menu is about to open, so a set saved or deleted
// before appears or disappears then.
void TfrmLibrary::cmdSetsActionsPopup()
{
    for (QMenu* menu : {mnuLoad, mnuDelete})
        for (QAction* a : menu->actions()) {
            menu->removeAction(a);
            // actions() returned a copy of the list, so removing entries during the loop is fine;
            // deleteLater leaves each action alive until control returns to the event loop.
            a->deleteLater();
        }
    const QList<QAction*> saveItems = mnuSave->actions();
    // With two sets listed, saveItems has six entries, and those at 4 and 5 go.
    for (qsizetype i = 4; i < saveItems.size(); ++i) {
        mnuSave->removeAction(saveItems[i]);
        saveItems[i]->deleteLater();
    }
    TLayoutNames names;
    if (TTntMemIniFile* ini = GetConfig())
        names = TTabsLayout::GetLayoutNames(*ini, kSets, true);
    for (const TLayoutName& n : names) {
        // Each handler captures its own copy of the name, since names is gone when an entry is
        // chosen.
        const QString name = n.Name;
        connect(mnuLoad->addAction(MenuText(name)), &QAction::triggered, this, [this, name] { LoadSet(name); });
        connect(mnuDelete->addAction(MenuText(name)), &QAction::triggered, this, [this, name] { DeleteSet(name); });
        connect(mnuSave->addAction(MenuText(name)), &QAction::triggered, this, [this, name] { SaveSet(name); });
    }
    mnuLoad->setEnabled(!names.empty());
    mnuDelete->setEnabled(!names.empty());
    // Drops a name that was typed earlier but not confirmed.
    txtSetNameEdit->clear();
}

bool TfrmLibrary::txtSetNameAcceptText()
{
    const QString name = txtSetNameEdit->text();
    // A blank name saves nothing and leaves the menus open for another try.
    if (name.trimmed().isEmpty())
        return false;
    SaveSet(name);
    txtSetNameEdit->clear();
    // Enter in the line edit is not a menu choice, so both menus have to be closed by hand.
    mnuSave->close();
    cmdSetsActions->close();
    return true;
}

// The set is read into a temporary layout and only its checks are taken, so the tree keeps its
// grouping. Modules that the set does not contain become unchecked.
void TfrmLibrary::LoadSet(const QString& name)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    TTabsLayout set;
    set.LoadLayout(*ini, kSets + name, kSets);
    ApplySelection(set);
}

// Serves both a newly typed name and the choice of an existing set. The whole layout is written,
// and its Visible flags are the checks.
void TfrmLibrary::SaveSet(const QString& name)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini || !m_layout)
        return;
    m_layout->SaveLayout(*ini, TTabsLayout::ResolveSectionName(*ini, kSets + name, kSets));
    // A refused write is said; the set stays offered and goes with the next save.
    WriteSettingsNow(*ini);
}

// Removes the stored section and leaves the checks in the tree untouched. The settings are written
// at once, as after SaveSet.
void TfrmLibrary::DeleteSet(const QString& name)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    ini->EraseSection(TTabsLayout::ResolveSectionName(*ini, kSets + name, kSets));
    WriteSettingsNow(*ini);
}
