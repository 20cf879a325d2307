/*
 * Shows Bibles as checkable rows and turns the rows back into volume lists or text. The list
 * widget itself is the state: row order is the display order, check marks are the choice, and each
 * row carries a pointer to its volume. Changes of content go through Relist(), which rebuilds the
 * rows, while moving and checking act on the rows directly. Named sets are written to and read
 * from the settings as joined volume lists, with a second entry for the order when order mode is
 * on.
 */
#include "TfrmSelectBibles.h"
#include "zvLanguage.h"
#include "TLangManager.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include "TVolumeManager.h"
#include "zvSettings.h"

namespace {
const char* const SetsSection = "Bibles.Sets";
// A set takes up to two keys in the same section: a set called Study has its checked volumes under
// "Study" and its row order under "Study._order_".
const char* const OrderSuffix = "._order_";
const char* const ParallelSection = "ParallelSelect";

QToolButton* Tool(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    return b;
}

// The row holds a bare pointer put there by Relist(); it does not own the volume.
TVolume* ItemVolume(const QListWidgetItem* item)
{
    return static_cast<TVolume*>(item->data(Qt::UserRole).value<void*>());
}
}  // namespace

TfrmSelectBibles::TfrmSelectBibles(TVolumeManager& volumes, QWidget* parent) : QWidget(parent), m_volumes(volumes)
{
    setObjectName("frmSelectBibles");
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    cmdClear = Tool(this, "cmdClear", "Clear");
    cmdSetsActions = Tool(this, "cmdSetsActions", "Sets");
    cmdClose = Tool(this, "cmdClose", "OK");
    auto* sets = new QMenu(cmdSetsActions);
    mnuLoad = sets->addMenu("Load saved one");
    mnuSave = sets->addMenu("Save current");
    mnuDelete = sets->addMenu("Delete a set");
    txtSetName = new QLineEdit(mnuSave);
    txtSetName->setObjectName("txtSetName");
    txtSetName->setPlaceholderText("Set name:");
    // A disabled action serves as a caption. The four entries added here (caption, name edit,
    // separator, caption) are permanent, and RebuildSetsMenu() relies on their number.
    mnuSave->addAction("Enter a name for the new set:")->setEnabled(false);
    auto* edit = new QWidgetAction(mnuSave);
    edit->setDefaultWidget(txtSetName);
    mnuSave->addAction(edit);
    mnuSave->addSeparator();
    mnuSave->addAction("Or overwrite a set:")->setEnabled(false);
    cmdSetsActions->setMenu(sets);
    cmdSetsActions->setPopupMode(QToolButton::InstantPopup);
    connect(sets, &QMenu::aboutToShow, this, &TfrmSelectBibles::RebuildSetsMenu);
    connect(txtSetName, &QLineEdit::returnPressed, this, [this, sets] {
        // Enter in the embedded edit does not close the menu by itself, so it is closed here, and
        // only after the set was really saved.
        if (SaveSet(txtSetName->text()))
            sets->close();
    });
    bar->addWidget(cmdClear);
    bar->addWidget(cmdSetsActions);
    bar->addStretch();
    bar->addWidget(cmdClose);
    layout->addLayout(bar);
    lst = new QListWidget(this);
    lst->setObjectName("lst");
    layout->addWidget(lst);
    chkDescr = new QCheckBox("Show descriptions", this);
    chkDescr->setObjectName("chkDescr");
    chkDescr->setChecked(GetConfig() && GetConfig()->ReadBool(ParallelSection, "chk.descr", false));
    layout->addWidget(chkDescr);
    tlbxSelPar = new QWidget(this);
    tlbxSelPar->setObjectName("tlbxSelPar");
    auto* order = new QHBoxLayout(tlbxSelPar);
    auto* up = Tool(tlbxSelPar, "cmdParSelUp", "Move up");
    auto* down = Tool(tlbxSelPar, "cmdParSelDown", "Move down");
    auto* all = Tool(tlbxSelPar, "cmdParSelCheck", "Check all");
    auto* none = Tool(tlbxSelPar, "cmdParSelUncheck", "Uncheck all");
    auto* reset = Tool(tlbxSelPar, "cmdResetOrder", "Reset order");
    auto* ok = Tool(tlbxSelPar, "cmdParSelOK", "Close");
    for (auto* b : {up, down, all, none, reset, ok})
        order->addWidget(b);
    layout->addWidget(tlbxSelPar);
    tlbxSelPar->hide();
    // Builds one hidden arrangement panel with its checked box. The box comes back through the
    // reference parameter, so the lambda fills chkHor or chkVer directly.
    auto arrangement = [this, layout](const char* panel, const char* box, const QString& caption, QCheckBox*& check) {
        auto* p = new QWidget(this);
        p->setObjectName(panel);
        auto* l = new QHBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        check = new QCheckBox(caption, p);
        check->setObjectName(box);
        check->setChecked(true);
        l->addWidget(check);
        layout->addWidget(p);
        p->hide();
        return p;
    };
    pnlHor = arrangement("pnlHor", "chkHor", "Use the selected Bible module also when the modules are arranged vertically",
                         chkHor);
    pnlVer = arrangement("pnlVer", "chkVer", "Use the selected Bible module also when the modules are arranged horizontally",
                         chkVer);

    connect(cmdClear, &QToolButton::clicked, this, [this] { SetAllChecked(false); });
    connect(up, &QToolButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QToolButton::clicked, this, [this] { MoveSelected(1); });
    connect(all, &QToolButton::clicked, this, [this] { SetAllChecked(true); });
    connect(none, &QToolButton::clicked, this, [this] { SetAllChecked(false); });
    connect(reset, &QToolButton::clicked, this, &TfrmSelectBibles::ResetOrder);
    // The tool bar's own button passes its click on to cmdClose, so the host has to connect only
    // that one.
    connect(ok, &QToolButton::clicked, cmdClose, &QToolButton::click);
    // Row texts are composed when the list is built, so showing or hiding descriptions means
    // listing again with the same checks.
    connect(chkDescr, &QCheckBox::toggled, this, [this] { SetCheckedVolumes(GetCheckedVolumes()); });
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

// The check box is still alive here: Qt deletes child widgets in the QWidget destructor, which
// runs after this body.
TfrmSelectBibles::~TfrmSelectBibles()
{
    if (GetConfig())
        GetConfig()->WriteBool(ParallelSection, "chk.descr", chkDescr->isChecked());
}

// Order entries lie among the sets in the same section; this test keeps them out of the menus.
bool TfrmSelectBibles::IsSetName(const QString& key)
{
    return !key.contains(OrderSuffix);
}

// Besides showing the tool bar, the mode decides whether SaveSet() stores the row order and
// LoadSet() applies it.
void TfrmSelectBibles::SetOrderMode(bool on)
{
    m_orderMode = on;
    tlbxSelPar->setVisible(on);
}

// Clearing destroys the old rows with their check marks, so callers must have collected the
// checked volumes beforehand. A checked volume that is missing from the order gets no row and so
// drops out of the choice.
void TfrmSelectBibles::Relist(const TVolumes& order, const TVolumes& checked)
{
    lst->clear();
    for (TVolume* v : order) {
        QString text = v->ShortTitle;
        if (chkDescr->isChecked() && !v->Description.isEmpty())
            text += " - " + v->Description;
        auto* item = new QListWidgetItem(text, lst);
        item->setData(Qt::UserRole, QVariant::fromValue<void*>(v));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::find(checked.begin(), checked.end(), v) != checked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Volumes named in the order text come first, the remaining visible ones follow in their usual
// order, and hidden ones are dropped. With A, B and C visible, an order naming C, a hidden D and A
// gives C, A, B.
void TfrmSelectBibles::LoadVolumes(const TVolumes& checked, const QString& orderText)
{
    TVolumes order;
    m_volumes.ParseVolumeList(orderText, u',', nullptr, order);
    for (TVolume* v : m_volumes.VisibleVolumes)
        if (std::find(order.begin(), order.end(), v) == order.end())
            order.push_back(v);
    std::erase_if(order, [this](TVolume* v) { return !m_volumes.IsVisible(v); });
    Relist(order, checked);
}

void TfrmSelectBibles::SetCheckedVolumes(const TVolumes& checked)
{
    Relist(m_volumes.VisibleVolumes, checked);
}

TVolumes TfrmSelectBibles::ListedVolumes() const
{
    TVolumes out;
    for (int i = 0; i < lst->count(); ++i)
        out.push_back(ItemVolume(lst->item(i)));
    return out;
}

// The result follows the rows from top to bottom, so after a move the checked list and its text
// come out in the new order.
TVolumes TfrmSelectBibles::GetCheckedVolumes() const
{
    TVolumes out;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->checkState() == Qt::Checked)
            out.push_back(ItemVolume(lst->item(i)));
    return out;
}

QString TfrmSelectBibles::GetCheckedText() const
{
    return TVolumeManager::JoinVolumeList(GetCheckedVolumes());
}

QString TfrmSelectBibles::GetOrderText() const
{
    return TVolumeManager::JoinVolumeList(ListedVolumes());
}

// Runs each time the Sets menu is about to open, so sets saved or deleted since then show up
// without further notice.
void TfrmSelectBibles::RebuildSetsMenu()
{
    mnuLoad->clear();
    mnuDelete->clear();
    const QList<QAction*> save = mnuSave->actions();
    // Entries 0 to 3 are the fixed ones made in the constructor; from 4 on they are set names of
    // the previous build. Adding a fixed entry there means changing this start too.
    for (int i = 4; i < save.size(); ++i)
        mnuSave->removeAction(save[i]);
    const QStringList keys = GetConfig()->ReadSection(SetsSection);
    for (const QString& key : keys) {
        if (!IsSetName(key))
            continue;
        // The key is captured by value because the list of keys is gone by the time the user
        // clicks.
        mnuLoad->addAction(key, this, [this, key] { LoadSet(key); });
        mnuDelete->addAction(key, this, [this, key] { DeleteSet(key); });
        mnuSave->addAction(key, this, [this, key] { SaveSet(key); });
    }
    mnuLoad->setEnabled(!keys.isEmpty());
    mnuDelete->setEnabled(!keys.isEmpty());
    txtSetName->clear();
}

void TfrmSelectBibles::LoadSet(const QString& name)
{
    const QString value = GetConfig()->ReadString(SetsSection, name, QString());
    // An unknown name or an empty entry leaves the current list as it is.
    if (value.isEmpty())
        return;
    TVolumes volumes;
    m_volumes.ParseVolumeList(value, u',', nullptr, volumes);
    const QString order = GetConfig()->ReadString(SetsSection, name + OrderSuffix, QString());
    // Without order mode, or without a stored order, the rows return to the order of the visible
    // volumes and only the checks come from the set.
    if (m_orderMode && !order.isEmpty())
        LoadVolumes(volumes, order);
    else
        SetCheckedVolumes(volumes);
}

bool TfrmSelectBibles::SaveSet(const QString& name)
{
    if (name.trimmed().isEmpty())
        return false;
    GetConfig()->WriteString(SetsSection, name, GetCheckedText());
    if (m_orderMode)
        GetConfig()->WriteString(SetsSection, name + OrderSuffix, GetOrderText());
    return true;
}

// The order entry goes with the set; otherwise a later set of the same name could pick up the old
// order.
void TfrmSelectBibles::DeleteSet(const QString& name)
{
    GetConfig()->DeleteKey(SetsSection, name);
    GetConfig()->DeleteKey(SetsSection, name + OrderSuffix);
}

void TfrmSelectBibles::MoveSelected(int delta)
{
    const int row = lst->currentRow();
    const int to = row + delta;
    // With no current row, row is -1 and a step down would give 0, so row needs its own test. In a
    // list of three, moving row 2 down gives 3 and does nothing.
    if (row < 0 || to < 0 || to >= lst->count())
        return;
    // takeItem() hands the row over without deleting it, so its check mark and volume pointer
    // survive the move; insertItem() gives it back to the list.
    QListWidgetItem* item = lst->takeItem(row);
    lst->insertItem(to, item);
    // The moved row stays current, so repeated clicks carry the same Bible further.
    lst->setCurrentRow(to);
}

// Only the order is reset: the checks are read from the old rows before the list is rebuilt in the
// order of the visible volumes.
void TfrmSelectBibles::ResetOrder()
{
    SetCheckedVolumes(GetCheckedVolumes());
}

void TfrmSelectBibles::SetAllChecked(bool checked)
{
    for (int i = 0; i < lst->count(); ++i)
        lst->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
