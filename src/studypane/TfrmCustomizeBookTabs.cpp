// The module set dialog: its controls, loading a layout, showing and closing, and the
// study pane's entry point. The choose page lives in TfrmCustomizeBookTabsChoose.cpp, the
// custom set editor in TfrmCustomizeBookTabsCustom.cpp.
#include "TfrmCustomizeBookTabs.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>
#include "IStudyPaneQuestions.h"
#include "TLangManager.h"
#include "TTntMemIniFile.h"
#include "TfrmCustomizeBookTabsModels.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {

// The one shared dialog, handed to EnsureCreated's creator and freed by FreeInstance. It outlives
// a single use, so controls still hold values from the last time; EditLayoutOf has to set or clear
// what must not carry over.
TfrmCustomizeBookTabs* g_instance = nullptr;

// Section of the config that holds the window position, the width of the left panel and the header
// state of the available list. showEvent reads them and FormClose writes them, so both must use
// the same key names.
const QByteArray kFormSection = QByteArrayLiteral("FrmCustomizeBookTabs");
// Width of the left panel in pixels until one has been stored, or when there is no config to read.
constexpr int DefaultLeftWidth = 300;

// Sets the object name and hands back the same pointer with its own type, so a control can be
// created, named and assigned in one expression. It works for actions and menus as well as for
// widgets.
template <typename T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

TfrmCustomizeBookTabs* TfrmCustomizeBookTabs::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmCustomizeBookTabs; });
}

void TfrmCustomizeBookTabs::FreeInstance()
{
    // Deleting null does nothing, so this may be called when no dialog was made. Resetting the
    // pointer lets a later EnsureCreated make a new dialog instead of returning a dangling one.
    delete g_instance;
    g_instance = nullptr;
}

// Loads a layout, runs the dialog and hands back its answer. The result and name are written only
// after OK; on Cancel the caller's variables stay as they were. The caller's current layout is
// cloned by EditLayout, so it is not changed by editing.
bool TfrmCustomizeBookTabs::OrganizeModuleSets(QWidget*, const TTabsLayout* current,
                                               std::unique_ptr<TTabsLayout>& result, QString& name)
{
    TfrmCustomizeBookTabs* dialog = EnsureCreated();
    if (current) {
        dialog->EditLayout(*current);
    } else {
        // A pane without a layout shows every kind: the direct choice with all boxes.
        TTabsLayout all;
        // The 0 means alphabetical order, the value LayoutFromKinds passes when "by module type"
        // is off. The layout has no saved name, so EditLayoutOf finds no row for it and picks the
        // direct choice.
        all.BuildAutomatic(TabKind::All, 0);
        dialog->EditLayout(all);
    }
    const bool ok = dialog->ShowModal() == QDialog::Accepted;
    if (ok) {
        // Must be read before ClearLayouts below: the custom page builds its result from the tree
        // model, which lets go of its layout there.
        result = dialog->GetResultLayout();
        name = dialog->GetResultName();
    }
    dialog->ClearLayouts();
    return ok;
}

int TfrmCustomizeBookTabs::ShowModal()
{
    return RunStudyPaneDialog(*this);
}

// The order matters: the models come first because the page builders attach them to the views, and
// scaling and the language manager come after the last control exists. The dialog holds no layout
// yet; EditLayout supplies one before each use.
TfrmCustomizeBookTabs::TfrmCustomizeBookTabs()
{
    setObjectName(QStringLiteral("frmCustomizeBookTabs"));
    setWindowTitle(QStringLiteral("Define module sets - Select a set of modules or create a new one"));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);
    setMinimumSize(596, 516);

    m_saved = new TSavedSetsModel(this);
    m_available = new TAvailableModulesModel(this);
    m_proxy = new TAvailableModulesProxy(this);
    m_proxy->setSourceModel(m_available);
    m_set = new TModuleSetTreeModel(this);
    m_set->SetAvailable(m_available);
    // Drags carry this dialog's token: a drop takes nodes only from its own trees.
    const quint64 token = QRandomGenerator::global()->generate64() | 1;
    // The lowest bit is forced on, so the token is never 0. Both models get the same number, which
    // is what lets a module dragged from the left list be dropped into the set tree.
    m_available->SetDragToken(token);
    m_set->SetDragToken(token);
    // The tree model gets ids for its new nodes from the dialog, so there is a single counter, the
    // one EditLayoutOf raises above the ids of a loaded set.
    m_set->NewId = [this] { return NextNodeId(); };
    m_available->SetsHint = [this](const TModule& m) { return SetsHint(m); };

    pages = Named(new QTabWidget(this), "pages");
    BuildChoosePage();
    BuildCustomPage();
    // Fills in cmdOK and cmdCancel, so it has to run before the connections below use them.
    QHBoxLayout* buttons = FormUtils::MakeOkCancelRow(this, cmdOK, cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);
    resize(720, 560);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
    FillSavedSets();
}

void TfrmCustomizeBookTabs::BuildChoosePage()
{
    // Created without a parent; addTab at the end of this method hands it to the tab widget, which
    // then owns it and the controls on it.
    sheetChoose = Named(new QWidget, "sheetChoose");
    optChooseFromSaved = Named(new QRadioButton(QStringLiteral("Choose one of the saved/available sets:"), sheetChoose),
                               "optChooseFromSaved");
    lstLayouts = Named(new QListView(sheetChoose), "lstLayouts");
    lstLayouts->setModel(m_saved);
    lstLayouts->setFlow(QListView::TopToBottom);
    lstLayouts->setWrapping(true);
    lstLayouts->setResizeMode(QListView::Adjust);
    lstLayouts->setSelectionMode(QAbstractItemView::SingleSelection);
    lstLayouts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets eventFilter handle Delete and Ctrl+Up/Down as shortcuts for the three buttons beside
    // the list.
    lstLayouts->installEventFilter(this);
    cmdMoveUpSavedLayout = FormUtils::MakeButton(sheetChoose, "cmdMoveUpSavedLayout", QStringLiteral("Move up"));
    cmdMoveDownSavedLayout = FormUtils::MakeButton(sheetChoose, "cmdMoveDownSavedLayout", QStringLiteral("Move down"));
    cmdDeleteSavedLayout = FormUtils::MakeButton(sheetChoose, "cmdDeleteSavedLayout", QStringLiteral("Delete..."));
    optChooseDirectly = Named(
        new QRadioButton(QStringLiteral("or choose the types of modules you want in the set"), sheetChoose),
        "optChooseDirectly");
    optChooseDirectly->setChecked(true);
    grpMods = Named(new QGroupBox(sheetChoose), "grpMods");
    chkDcts = Named(new QCheckBox(QStringLiteral("Dictionaries"), grpMods), "chkDcts");
    chkCmts = Named(new QCheckBox(QStringLiteral("Commentaries"), grpMods), "chkCmts");
    chkBKs = Named(new QCheckBox(QStringLiteral("Books"), grpMods), "chkBKs");
    chkMaps = Named(new QCheckBox(QStringLiteral("Maps"), grpMods), "chkMaps");
    chkPlans = Named(new QCheckBox(QStringLiteral("Reading Plans"), grpMods), "chkPlans");
    auto* mods = new QVBoxLayout(grpMods);
    for (QCheckBox* c : {chkDcts, chkCmts, chkBKs, chkMaps, chkPlans}) {
        c->setChecked(true);
        mods->addWidget(c);
    }
    grpOrder = Named(new QGroupBox(sheetChoose), "grpOrder");
    optSortAlpha = Named(new QRadioButton(QStringLiteral("alphabetically"), grpOrder), "optSortAlpha");
    optSortType = Named(new QRadioButton(QStringLiteral("by module type"), grpOrder), "optSortType");
    optSortAlpha->setChecked(true);
    auto* order = new QVBoxLayout(grpOrder);
    order->addWidget(optSortAlpha);
    order->addWidget(optSortType);
    order->addStretch();
    // Explicit groups: radio buttons of nested containers would otherwise take each other
    // as one auto-exclusive group.
    auto* choice = new QButtonGroup(sheetChoose);
    choice->addButton(optChooseFromSaved);
    choice->addButton(optChooseDirectly);
    auto* sort = new QButtonGroup(grpOrder);
    sort->addButton(optSortAlpha);
    sort->addButton(optSortType);
    chkSaveComb = Named(new QCheckBox(QStringLiteral("Save this combination:"), sheetChoose), "chkSaveComb");
    txtSaveComb = Named(new QLineEdit(sheetChoose), "txtSaveComb");

    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(cmdMoveUpSavedLayout);
    listButtons->addWidget(cmdMoveDownSavedLayout);
    listButtons->addWidget(cmdDeleteSavedLayout);
    listButtons->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(lstLayouts, 1);
    list->addLayout(listButtons);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(grpMods);
    kinds->addWidget(grpOrder);
    kinds->addStretch();
    auto* save = new QHBoxLayout;
    save->addWidget(chkSaveComb);
    save->addWidget(txtSaveComb, 1);
    auto* page = new QVBoxLayout(sheetChoose);
    page->addWidget(optChooseFromSaved);
    page->addLayout(list, 1);
    page->addWidget(optChooseDirectly);
    page->addLayout(kinds);
    page->addLayout(save);
    pages->addTab(sheetChoose, QStringLiteral("Choose existing set / select directly"));

    // The signal is clicked, not toggled: it comes from the user's action and not from setChecked.
    // Code that sets these buttons must therefore call optChooseFromSavedClick itself, as
    // EditLayoutOf and showEvent do.
    for (QRadioButton* b : {optChooseFromSaved, optChooseDirectly})
        connect(b, &QRadioButton::clicked, this, [this] { optChooseFromSavedClick(); });
    connect(chkSaveComb, &QCheckBox::clicked, this, [this] { chkSaveCombClick(); });
    connect(cmdMoveUpSavedLayout, &QPushButton::clicked, this, [this] { cmdMoveUpSavedLayoutClick(); });
    connect(cmdMoveDownSavedLayout, &QPushButton::clicked, this, [this] { cmdMoveDownSavedLayoutClick(); });
    connect(cmdDeleteSavedLayout, &QPushButton::clicked, this, [this] { cmdDeleteSavedLayoutClick(); });
}

void TfrmCustomizeBookTabs::BuildCustomPage()
{
    sheetCustom = Named(new QWidget, "sheetCustom");
    splitter = Named(new QSplitter(Qt::Horizontal, sheetCustom), "splitter");
    pnlLeft = Named(new QWidget(splitter), "pnlLeft");
    lblAvailable = FormUtils::MakeLabel(pnlLeft, "lblAvailable", QStringLiteral("Available modules:"));
    vtA = Named(new TNodeDragView(pnlLeft), "vtA");
    // The view sits on the proxy, which stands between it and m_available for sorting and
    // filtering. Indexes taken from vtA are proxy indexes and must be mapped to the source before
    // they are used with m_available.
    vtA->setModel(m_proxy);
    vtA->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vtA->setDragEnabled(true);
    vtA->setDragDropMode(QAbstractItemView::DragOnly);
    vtA->setDefaultDropAction(Qt::CopyAction);
    vtA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vtA->setUniformRowHeights(true);
    // Unsorted until a header is clicked; a second click on it reverses the order.
    vtA->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the section the header indicates. That is why the
    // indicator is set to -1 first; in the other order the list would start out sorted by a
    // column.
    vtA->setSortingEnabled(true);
    vtA->header()->setSectionsClickable(true);
    // Starting widths only: showEvent restores the stored header state over them when there is
    // one.
    vtA->header()->resizeSection(TAvailableModulesModel::colAbbrev, 110);
    vtA->header()->resizeSection(TAvailableModulesModel::colSets, 60);
    lblFilter = FormUtils::MakeLabel(pnlLeft, "lblFilter", QStringLiteral("Filter:"));
    txtFilter = Named(new QLineEdit(pnlLeft), "txtFilter");
    auto* filter = new QHBoxLayout;
    filter->addWidget(lblFilter);
    filter->addWidget(txtFilter, 1);
    auto* left = new QVBoxLayout(pnlLeft);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(lblAvailable);
    left->addWidget(vtA, 1);
    left->addLayout(filter);

    auto* right = new QWidget(splitter);
    vt = Named(new TNodeDragView(right), "vt");
    vt->setModel(m_set);
    vt->setHeaderHidden(true);
    vt->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vt->setDragEnabled(true);
    vt->setAcceptDrops(true);
    vt->setDropIndicatorShown(true);
    vt->setDragDropMode(QAbstractItemView::DragDrop);
    vt->setDefaultDropAction(Qt::MoveAction);
    vt->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    vt->setContextMenuPolicy(Qt::CustomContextMenu);
    vt->setToolTip(QStringLiteral("Drag modules here from the list on the left. Hold CTRL while dragging inside this "
                                  "tree to copy instead of moving."));
    vt->installEventFilter(this);
    cmdRename = FormUtils::MakeButton(right, "cmdRename", QStringLiteral("Rename folder..."));
    cmdNewFolder = FormUtils::MakeButton(right, "cmdNewFolder", QStringLiteral("New folder..."));
    cmdDelete = FormUtils::MakeButton(right, "cmdDelete", QStringLiteral("Delete"));
    cmdClear = FormUtils::MakeButton(right, "cmdClear", QStringLiteral("Clear tree..."));
    cmdTemplates = FormUtils::MakeButton(right, "cmdTemplates", QStringLiteral("Templates..."));
    mnuTemplates = Named(new QMenu(this), "mnuTemplates");
    gtType = Named(mnuTemplates->addAction(QStringLiteral("group by type...")), "gtType");
    gtAlpha = Named(mnuTemplates->addAction(QStringLiteral("group alphabetically on first letter...")), "gtAlpha");
    gtPersonal = Named(mnuTemplates->addAction(QStringLiteral("personal modules...")), "gtPersonal");
    gtPersonal->setVisible(false);
    gtPersonal->setEnabled(false);
    cmdTemplates->setMenu(mnuTemplates);
    chkSaveCustom = Named(new QCheckBox(QStringLiteral("Save this set:"), right), "chkSaveCustom");
    txtSaveCustom = Named(new QLineEdit(right), "txtSaveCustom");
    // Matches the unticked box beside it. EditLayoutOf keeps the two in step when it loads a set.
    txtSaveCustom->setEnabled(false);
    popupVt = Named(new QMenu(this), "popupVt");
    cmdSortChildren = Named(popupVt->addAction(QStringLiteral("Sort children")), "cmdSortChildren");
    cmdSortSiblings = Named(popupVt->addAction(QStringLiteral("Sort siblings")), "cmdSortSiblings");

    auto* folderButtons = new QHBoxLayout;
    for (QPushButton* b : {cmdNewFolder, cmdRename, cmdDelete, cmdClear, cmdTemplates})
        folderButtons->addWidget(b);
    folderButtons->addStretch();
    auto* save = new QHBoxLayout;
    save->addWidget(chkSaveCustom);
    save->addWidget(txtSaveCustom, 1);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(vt, 1);
    rightLayout->addLayout(folderButtons);
    rightLayout->addLayout(save);
    // Extra width goes to the right side when the dialog grows, while the left panel, with factor
    // 0, keeps the width the user gave it.
    splitter->setStretchFactor(1, 1);
    auto* page = new QVBoxLayout(sheetCustom);
    page->addWidget(splitter);
    pages->addTab(sheetCustom, QStringLiteral("Create custom set (advanced)"));

    connect(txtFilter, &QLineEdit::textChanged, this, [this] { txtFilterChange(); });
    connect(cmdRename, &QPushButton::clicked, this, [this] { cmdRenameClick(); });
    connect(cmdNewFolder, &QPushButton::clicked, this, [this] { cmdNewFolderClick(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDeleteClick(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClearClick(); });
    connect(gtType, &QAction::triggered, this, [this] { TemplateClick(true); });
    connect(gtAlpha, &QAction::triggered, this, [this] { TemplateClick(false); });
    connect(chkSaveCustom, &QCheckBox::clicked, this, [this] { chkSaveCustomClick(); });
    connect(cmdSortChildren, &QAction::triggered, this, [this] { cmdSortClick(false); });
    connect(cmdSortSiblings, &QAction::triggered, this, [this] { cmdSortClick(true); });
    connect(vt, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex at = vt->indexAt(pos);
        if (!at.isValid())
            return;
        // Makes the node under the mouse the current one before the menu opens, so the sort
        // actions run with that node current. A click on empty space has returned already and
        // shows no menu.
        vt->setCurrentIndex(at);
        cmdSortChildren->setEnabled(m_set->rowCount(at) > 0);
        popupVt->popup(vt->viewport()->mapToGlobal(pos));
    });
    // Must follow vt->setModel: setting a model gives the view a new selection model, and a
    // connection to the earlier one would not report changes in this tree.
    connect(vt->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateRenameButton(); });
    // A model reset clears the current index without a currentChanged signal, so the button needs
    // this second trigger.
    connect(m_set, &QAbstractItemModel::modelReset, this, [this] { UpdateRenameButton(); });
    connect(m_set, &TModuleSetTreeModel::NodesDropped, this, [this](const QModelIndex& parent) {
        // A drop on the top level has an invalid parent and nothing to expand; a drop into a
        // folder opens it so the new nodes can be seen.
        if (parent.isValid())
            vt->expand(parent);
    });
    UpdateRenameButton();
}

void TfrmCustomizeBookTabs::EditLayout(const TTabsLayout& layout)
{
    EditLayoutOf(layout, layout.Clone());
}

void TfrmCustomizeBookTabs::EditLayout(std::unique_ptr<TTabsLayout> layout)
{
    // Null is ignored and the dialog keeps what it had.
    if (!layout)
        return;
    // Taken before the move: the reference names the object, not the pointer, so it stays valid
    // while EditLayoutOf's second parameter owns the layout. Both arguments then refer to the same
    // object.
    const TTabsLayout& info = *layout;
    EditLayoutOf(info, std::move(layout));
}

// Loads a layout into both pages. The first argument is read for its settings, the second becomes
// the layout the tree edits. An automatic layout opens the choose page, any other the custom page,
// but the tree is loaded in both cases.
void TfrmCustomizeBookTabs::EditLayoutOf(const TTabsLayout& layout, std::unique_ptr<TTabsLayout> custom)
{
    // Read before anything is freed: the layout may be the one being replaced.
    const bool automatic = layout.Automatic;
    const uint8_t kinds = layout.KindFlags;
    const uint8_t byKind = layout.ByKind;
    // The list shows display names: a built-in set is named "rc_..." in the file.
    const QString name = TTabsLayout::LayoutDisplayName(layout.Name);

    // The model keeps a plain pointer to the layout, so it is detached before the old one is
    // destroyed by the assignment below and attached again once the new one is built.
    m_available->SetLayout(nullptr);
    m_availableLayout = std::make_unique<TTabsLayout>();
    m_availableLayout->BuildKindGroups(0);
    m_available->SetLayout(m_availableLayout.get());
    vtA->expandAll();

    m_editedKey.clear();
    // Detaches the tree from m_customLayout, which is replaced further down.
    m_set->SetLayout(nullptr);
    FillSavedSets();
    if (automatic) {
        pages->setCurrentWidget(sheetChoose);
        // An unnamed layout, or one whose name is no longer in the list, gives -1 and is shown as
        // a direct choice. One named "Study" that is found selects its row and gets the key
        // "virtual.Study".
        const int row = name.isEmpty() ? -1 : m_saved->Find(name);
        if (row < 0) {
            optChooseDirectly->setChecked(true);
            // A name left from an earlier use would be saved over without the user asking.
            txtSaveComb->clear();
        } else {
            optChooseFromSaved->setChecked(true);
            txtSaveComb->setText(name);
            m_editedKey = QStringLiteral("virtual.") + name;
            lstLayouts->setCurrentIndex(m_saved->index(row));
        }
        // The boxes follow the layout even when a saved set is chosen, so switching to the direct
        // choice starts from that set's kinds. Flags of Books and Media tick Books and Maps and
        // clear the other three.
        chkBKs->setChecked(kinds & TabKind::Books);
        chkDcts->setChecked(kinds & TabKind::Dictionaries);
        chkCmts->setChecked(kinds & TabKind::Commentaries);
        chkMaps->setChecked(kinds & TabKind::Media);
        chkPlans->setChecked(kinds & TabKind::ReadingPlans);
        (byKind ? optSortType : optSortAlpha)->setChecked(true);
    } else {
        pages->setCurrentWidget(sheetCustom);
        // A named set starts with saving on and its name filled in; an unnamed one starts with
        // saving off and the field disabled. The key is "custom.Study" for a set named "Study" and
        // "custom." for one without a name.
        chkSaveCustom->setChecked(!name.isEmpty());
        m_editedKey = QStringLiteral("custom.") + name;
        txtSaveCustom->setText(name);
        txtSaveCustom->setEnabled(!name.isEmpty());
    }
    // setChecked above does not emit clicked, so the handler is called by hand to bring the page
    // in line with the chosen button.
    optChooseFromSavedClick();

    // Frees the previous layout. The layout parameter may refer to it, so from here on only
    // m_customLayout is read.
    m_customLayout = std::move(custom);
    // New nodes are numbered above every id of the set, so a reopened set gets no repeats.
    for (const TTabLayoutRecPtr& node : m_customLayout->Nodes) {
        bool numeric = false;
        // An id that is not a number is skipped. With the counter at 5 and the ids "3", "17" and
        // "abc", the counter becomes 17 and the next number tried is 18. Taking the maximum means
        // loading a set with lower ids does not turn the counter back.
        const qint64 id = node->Id.toLongLong(&numeric);
        if (numeric)
            m_nodeCounter = std::max(m_nodeCounter, id);
    }
    m_set->LoadLayout(m_customLayout.get());
    vt->expandAll();
}

// Counts up until the tree has no node with that number. With the counter at 17 and "18" already
// in the tree, it returns "19" and the counter stays there.
QString TfrmCustomizeBookTabs::NextNodeId()
{
    QString id;
    do
        id = QString::number(++m_nodeCounter);
    while (m_set->HasId(id));
    return id;
}

std::unique_ptr<TTabsLayout> TfrmCustomizeBookTabs::LayoutFromTree() const
{
    return m_set->LayoutFromTree();
}

std::unique_ptr<TTabsLayout> TfrmCustomizeBookTabs::LayoutFromKinds() const
{
    uint8_t kinds = 0;
    if (chkBKs->isChecked())
        kinds |= TabKind::Books;
    if (chkDcts->isChecked())
        kinds |= TabKind::Dictionaries;
    if (chkCmts->isChecked())
        kinds |= TabKind::Commentaries;
    if (chkMaps->isChecked())
        kinds |= TabKind::Media;
    if (chkPlans->isChecked())
        kinds |= TabKind::ReadingPlans;
    auto layout = std::make_unique<TTabsLayout>();
    // Books and Maps ticked with "by module type" chosen gives Books | Media and 1; with
    // "alphabetically" the second value is 0.
    layout->BuildAutomatic(kinds, optSortType->isChecked() ? 1 : 0);
    // Without the tick the layout stays unnamed, even if text is left in the field.
    if (chkSaveComb->isChecked())
        layout->Name = txtSaveComb->text();
    return layout;
}

// The visible page decides first, then the radio buttons: the custom page gives the tree, the
// direct choice gives the ticked kinds, and otherwise the selected saved set is read from the
// config. The caller owns the new layout.
std::unique_ptr<TTabsLayout> TfrmCustomizeBookTabs::GetResultLayout() const
{
    if (pages->currentWidget() == sheetCustom)
        return LayoutFromTree();
    if (optChooseDirectly->isChecked())
        return LayoutFromKinds();
    const QModelIndexList chosen = lstLayouts->selectionModel()->selectedIndexes();
    TTntMemIniFile* ini = GetConfig();
    // Null when the saved-set option is on but no row is selected, or when there is no config to
    // read from.
    if (chosen.isEmpty() || !ini)
        return nullptr;
    const QString prefix = QString::fromLatin1(TTabsLayout::BtlPrefix);
    auto layout = std::make_unique<TTabsLayout>();
    layout->LoadLayout(*ini, prefix + chosen.first().data().toString(), prefix);
    return layout;
}

TfrmCustomizeBookTabs::~TfrmCustomizeBookTabs()
{
    // The views ask their models for rows while the dialog hides on the way out; the
    // layouts the models point into go first, so the models let go of them before.
    ClearLayouts();
}

// Detaches both models before freeing the layouts they point into. The dialog stays usable, but
// EditLayout has to load it again before the next showing. Calling this twice is harmless, as
// happens when the destructor runs after OrganizeModuleSets.
void TfrmCustomizeBookTabs::ClearLayouts()
{
    m_available->SetLayout(nullptr);
    m_set->SetLayout(nullptr);
    m_availableLayout.reset();
    m_customLayout.reset();
}

void TfrmCustomizeBookTabs::showEvent(QShowEvent* e)
{
    TTntMemIniFile* ini = GetConfig();
    // Comes first because the splitter sizes below are worked out from the dialog's width.
    LoadFormPos(this, ini, kFormSection, false);
    const int leftWidth = ini ? ini->ReadInteger(QString::fromLatin1(kFormSection), QStringLiteral("pnlLeft.width"),
                                                 DefaultLeftWidth)
                              : DefaultLeftWidth;
    // Neither side is given less than 50. At a dialog width of 720 a stored 300 gives 300 and 420;
    // a stored 700 gives 700 and 50, since only 20 would be left. The splitter then fits these to
    // its real width in proportion.
    splitter->setSizes({std::max(leftWidth, 50), std::max(width() - leftWidth, 50)});
    if (ini) {
        // A header state that cannot be read leaves the columns as they are.
        const QByteArray header =
            ini->ReadBinaryStream(QString::fromLatin1(kFormSection), QStringLiteral("vta.header.1"));
        if (!header.isEmpty())
            vtA->header()->restoreState(header);
    }
    FillSavedSets();
    // The lookup follows the refill so that the row belongs to the list as it is now. An empty
    // name selects nothing.
    if (const int row = m_saved->Find(txtSaveComb->text()); row >= 0 && !txtSaveComb->text().isEmpty())
        lstLayouts->setCurrentIndex(m_saved->index(row));
    optChooseFromSavedClick();
    RebuildSetCounts();
    QDialog::showEvent(e);
}

// Stores what showEvent restores. Without a config the position, header and width are simply not
// kept.
void TfrmCustomizeBookTabs::FormClose()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    SaveFormPos(this, ini, kFormSection);
    ini->WriteBinaryStream(QString::fromLatin1(kFormSection), QStringLiteral("vta.header.1"), vtA->header()->saveState());
    ini->WriteInteger(QString::fromLatin1(kFormSection), QStringLiteral("pnlLeft.width"), pnlLeft->width());
}

// Accepting, rejecting and closing the window all pass through here, so the settings are stored on
// Cancel too. They are saved before the base call hides the dialog, while its geometry is still
// that of the visible window.
void TfrmCustomizeBookTabs::done(int result)
{
    FormClose();
    QDialog::done(result);
}

// Turns keys pressed in the saved list and the set tree into the matching button actions.
// Returning true stops the key there, so the view does not also act on it; other events and keys
// go on as usual.
bool TfrmCustomizeBookTabs::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    // Tests just the Ctrl bit, so Ctrl+Shift+Up moves a set as Ctrl+Up does.
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (watched == lstLayouts) {
        if (key->key() == Qt::Key_Delete) {
            cmdDeleteSavedLayoutClick();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Up) {
            cmdMoveUpSavedLayoutClick();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_Down) {
            cmdMoveDownSavedLayoutClick();
            return true;
        }
    } else if (watched == vt && key->key() == Qt::Key_Delete) {
        // A folder's caption being edited has the keys in its editor, not here.
        cmdDeleteClick();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
