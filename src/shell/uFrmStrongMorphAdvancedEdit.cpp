// The table of the per-Bible dictionaries dialog: its rows and texts, sorting, and the
// in-place drop-down list that edits a dictionary cell.
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTreeView>
#include <algorithm>
#include "TModuleManager.h"
#include "WindowUtils.h"
#include "uFrmStrongMorphAdvanced.h"
#include "zvLanguage.h"

namespace {
// Holds the table behind the dialog and the drop-down list that edits its dictionary cells. The
// view asks the delegate for a list, which Prepare fills from the row; the delegate then queues a
// call that drops it down. A pick, a table key or EndEdit leads to Finish, which has the view
// commit the choice through setModelData and End into the model's row, then close the list. One
// list at a time is tracked in m_active, from createEditor to destroyEditor. Nothing here writes
// to a volume; the rows only carry the choices.
const QString kModuleDefaultItem = QStringLiteral("_module_default_");

// Decides whether the list offers the module default at all; a null volume names none.
bool NamesOwn(const TVolume* volume, bool strongs)
{
    return volume && !(strongs ? volume->ModuleStrongsDct : volume->ModuleMorphDct).isEmpty();
}

TModulePtr FindDictionary(const QString& id)
{
    return ModuleManager() && !id.isEmpty() ? ModuleManager()->FindById(id) : nullptr;
}
}

// ---- rows --------------------------------------------------------------------------------

TStrongMorphModel::TStrongMorphModel(QObject* parent) : QAbstractTableModel(parent)
{
    m_headers[colBible] = QStringLiteral("Bible module");
    m_headers[colStrongs] = QStringLiteral("Strong dictionary");
    m_headers[colMorph] = QStringLiteral("Morphology dictionary");
}

void TStrongMorphModel::SetRows(std::vector<TStrongMorphRow> rows)
{
    // The reset invalidates persistent indexes, so an edit request still waiting for an old cell
    // finds its index invalid.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// Row() hands out a plain reference, so a caller that changes a row through it must call this for
// the views to repaint.
void TStrongMorphModel::RowChanged(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// Also supplies the sort keys, so sorting follows what the user reads. A row number out of range
// throws from at().
QString TStrongMorphModel::CellText(int row, int column) const
{
    const TStrongMorphRow& r = m_rows.at(size_t(row));
    switch (column) {
    case colBible:
        return r.Volume ? r.Volume->ShortTitle + QStringLiteral(" - ") + r.Volume->Description : QString();
    case colStrongs:
        return r.Strongs ? r.Strongs->GetDisplayName() : QString();
    case colMorph:
        return r.Morph ? r.Morph->GetDisplayName() : QString();
    default:
        return {};
    }
}

int TStrongMorphModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children. Without this the
    // tree view would find the whole table again under each row.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TStrongMorphModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TStrongMorphModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    if (role == Qt::FontRole && index.column() != colBible) {
        const TStrongMorphRow& r = m_rows[size_t(index.row())];
        if (index.column() == colStrongs ? r.StrongsModuleDefault : r.MorphModuleDefault) {
            // Only the italic attribute is set, so the view's own font still supplies family and
            // size.
            QFont font;
            font.setItalic(true);
            return font;
        }
    }
    return {};
}

QVariant TStrongMorphModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool TStrongMorphModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= ColumnCount)
        return false;
    m_headers[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TStrongMorphModel::flags(const QModelIndex& index) const
{
    // The Bible column stays read-only; createEditor refuses it as well.
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() != colBible)
        f |= Qt::ItemIsEditable;
    return f;
}

void TStrongMorphModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        return;
    // Views may save their positions as persistent indexes on this signal, so the list of those
    // indexes is taken only afterwards.
    Q_EMIT layoutAboutToBeChanged();
    // Pairs each row with its text, so the text is built once per row and not in each comparison.
    // The pairs are copies, which lets m_rows be overwritten from them later.
    std::vector<std::pair<QString, TStrongMorphRow>> keyed;
    keyed.reserve(m_rows.size());
    for (int i = 0; i < rowCount(); ++i)
        keyed.emplace_back(CellText(i, column), m_rows[size_t(i)]);
    // Descending turns the comparison round instead of reversing the result, so equal rows keep
    // their order both ways: A1, B, A2 becomes A1, A2, B ascending and B, A1, A2 descending.
    std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
        const int c = a.first.compare(b.first, Qt::CaseSensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // Persistent indexes (a running edit's cell) follow their rows.
    const QModelIndexList before = persistentIndexList();
    // Must be taken before m_rows is overwritten: an old row number is turned into its volume, and
    // the volume into the new row number. An index at row 0, column 1 whose volume moves to row 2
    // becomes row 2, column 1.
    std::vector<TVolume*> oldOrder;
    for (const TStrongMorphRow& r : m_rows)
        oldOrder.push_back(r.Volume);
    for (size_t i = 0; i < keyed.size(); ++i)
        m_rows[i] = keyed[i].second;
    QModelIndexList after;
    for (const QModelIndex& p : before) {
        TVolume* v = oldOrder.at(size_t(p.row()));
        const auto it = std::find_if(m_rows.begin(), m_rows.end(), [v](const auto& r) { return r.Volume == v; });
        after.append(index(int(it - m_rows.begin()), p.column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// ---- the in-place list -------------------------------------------------------------------

TPropertyEditLink::TPropertyEditLink(QTreeView* tree, const QModelIndex& index, QWidget* parent)
    : QComboBox(parent), m_tree(tree), m_node(index), m_strongs(index.column() == TStrongMorphModel::colStrongs)
{
    setObjectName(QStringLiteral("PropertyEditLink"));
    setFrame(false);
}

void TPropertyEditLink::Prepare(const TStrongMorphRow& row)
{
    // Refilling and selecting would otherwise send change signals as if the user had chosen
    // something.
    const QSignalBlocker block(this);
    clear();
    // Kept for End, which needs it to tell what the item at index 1 means.
    m_hasModuleDefault = NamesOwn(row.Volume, m_strongs);
    addItem(Translate("rc_smadv_bvdefault"));
    if (m_hasModuleDefault)
        addItem(Translate("rc_smadv_moddefault"), kModuleDefaultItem);
    if (ModuleManager()) {
        for (const TModulePtr& m : ModuleManager()->Modules())
            if (m->GetKind() != mkCommentary &&
                (m_strongs ? m->IsStrongsDictionary() : m->IsMorphologyDictionary()))
                addItem(m->GetDisplayName(), m->Id);
    }
    Utils::FitDropDownWidth(this);
    // A row that follows the module's own dictionary shows that choice, so opening and
    // closing the list leaves the row as it was.
    const bool moduleDefault = m_strongs ? row.StrongsModuleDefault : row.MorphModuleDefault;
    const TModulePtr& current = m_strongs ? row.Strongs : row.Morph;
    // Index 0 is the Bible pane's default, and index 1 the module default if offered. Dictionaries
    // therefore start at 2 or at 1. findData gives -1 for a dictionary not in the list, which
    // becomes 0.
    int at = 0;
    if (moduleDefault && m_hasModuleDefault)
        at = 1;
    else if (current)
        at = std::max(0, findData(current->Id));
    setCurrentIndex(at);
}

void TPropertyEditLink::End(TStrongMorphRow& row) const
{
    // Without a current item the row stays as it was.
    const int at = currentIndex();
    if (at < 0)
        return;
    const bool moduleDefault = at == 1 && m_hasModuleDefault;
    // Item 0 carries no data, so its id is empty and the result is null, the Bible pane's default.
    TModulePtr chosen = moduleDefault ? nullptr : FindDictionary(itemData(at).toString());
    // The module's own dictionary goes into the row beside the flag, so that the cell can show its
    // name in italics.
    if (moduleDefault && row.Volume)
        chosen = FindDictionary(m_strongs ? row.Volume->ModuleStrongsDct : row.Volume->ModuleMorphDct);
    if (m_strongs) {
        row.StrongsModuleDefault = moduleDefault;
        row.Strongs = chosen;
    } else {
        row.MorphModuleDefault = moduleDefault;
        row.Morph = chosen;
    }
}

// While the list is dropped down these keys belong to it. The keypad modifier is not tested, so
// the keypad's Enter counts too.
bool TPropertyEditLink::IsTableKey(const QKeyEvent* e) const
{
    const int key = e->key();
    const bool tableKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool plain = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    return tableKey && plain && !view()->isVisible();
}

// ---- the delegate ------------------------------------------------------------------------

TStrongMorphDelegate::TStrongMorphDelegate(QTreeView* tree, TStrongMorphModel* model)
    : QStyledItemDelegate(tree), m_tree(tree), m_model(model)
{
}

QWidget* TStrongMorphDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (index.column() == TStrongMorphModel::colBible)
        return nullptr;
    auto* link = new TPropertyEditLink(m_tree, index, parent);
    // The view calls this const method, but ending the edit needs the delegate itself.
    auto* self = const_cast<TStrongMorphDelegate*>(this);
    link->OnEndKey = [self](TPropertyEditLink* l, int key) {
        // Tree and cell are copied first, since Finish closes the list and leads to its deletion.
        // The move stops at the ends: Up from row 0 gives -1 and is ignored, as is Down from row 2
        // of 3.
        QTreeView* tree = l->Tree();
        const QPersistentModelIndex node = l->Node();
        self->Finish(l);
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && node.isValid()) {
            const int row = node.row() + (key == Qt::Key_Up ? -1 : 1);
            if (row >= 0 && row < tree->model()->rowCount())
                tree->setCurrentIndex(tree->model()->index(row, node.column()));
        }
    };
    // A pick from the dropped list is the choice: the edit ends with it.
    connect(link, &QComboBox::activated, self, [self, link] { self->Finish(link); });
    m_active = link;
    return link;
}

void TStrongMorphDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* link = qobject_cast<TPropertyEditLink*>(editor);
    if (!link || link->count() > 0)
        return;  // filled once: the view asks again when the row changes under the edit
    // The view shows the editor only after this returns, hence the queued call below. With the
    // link as its context, the call is dropped if the list is destroyed first.
    link->Prepare(m_model->Row(index.row()));
    // The list opens as soon as the cell's editor shows.
    QMetaObject::invokeMethod(
        link, [link] { if (link->isVisible()) { link->setFocus(); link->showPopup(); } }, Qt::QueuedConnection);
}

void TStrongMorphDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    auto* link = qobject_cast<TPropertyEditLink*>(editor);
    if (!link || !index.isValid())
        return;
    // RowChanged makes the view ask setEditorData again for the open list; its filled-once test
    // keeps the selection.
    link->End(m_model->Row(index.row()));
    m_model->RowChanged(index.row());
}

void TStrongMorphDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex&) const
{
    // The list covers the whole cell, not just its text area.
    editor->setGeometry(option.rect);
}

bool TStrongMorphDelegate::eventFilter(QObject* watched, QEvent* e)
{
    // Enter, Up and Down while the list is closed belong to the table: the edit ends
    // there, once (the base handling would end it a second time for Enter).
    auto* link = qobject_cast<TPropertyEditLink*>(watched);
    if (link && (e->type() == QEvent::KeyPress || e->type() == QEvent::ShortcutOverride) &&
        link->IsTableKey(static_cast<QKeyEvent*>(e))) {
        // Accepting the ShortcutOverride keeps the key from firing a shortcut, so it arrives as a
        // KeyPress, and only that one ends the edit. Returning true keeps the combo box from
        // changing its item on Up or Down.
        e->accept();
        if (e->type() == QEvent::KeyPress && link->OnEndKey)
            link->OnEndKey(link, static_cast<QKeyEvent*>(e)->key());
        return true;
    }
    return QStyledItemDelegate::eventFilter(watched, e);
}

void TStrongMorphDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Only the tracked list clears the pointer, so the late end of an older one cannot hide a
    // newer edit.
    if (editor == m_active)
        m_active = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void TStrongMorphDelegate::Finish(TPropertyEditLink* link)
{
    if (!link)
        return;
    link->hidePopup();
    // The focus leaving the closed list must not end the same edit a second time.
    link->removeEventFilter(this);
    // Commit comes before close: the view reads the choice from the list in setModelData, and
    // closing it leads to destroyEditor.
    Q_EMIT commitData(link);
    Q_EMIT closeEditor(link, QAbstractItemDelegate::NoHint);
}

void TStrongMorphDelegate::EndEdit()
{
    // The dialog calls this before storing and before sorting; with no edit running it does
    // nothing.
    if (m_active)
        Finish(m_active);
}
