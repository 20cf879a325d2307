// The per-Bible dictionaries dialog: its controls, filling it with the Bible texts, one
// click opening a cell's list, sorting by a column, and storing on OK.
#include "uFrmStrongMorphAdvanced.h"
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "TModuleManager.h"
#include "TVolumeManager.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessages.h"

namespace {
// Runs the one modal dialog that picks a Strong's and a morphology dictionary for each Bible.
// Execute refills the table from the volumes on each call, so choices left by a cancelled run are
// gone before the dialog shows again. Edits change only the model's rows; cmdOKClick ends a
// running edit and then writes the rows to their volumes. A press on a dictionary cell goes from
// the viewport through eventFilter as a posted event to event(), which opens the list.
TfrmStrongMorphAdvanced* g_instance = nullptr;

const QString kModuleDefault = QStringLiteral("_module_default_");
const QString kViewDefault = QStringLiteral("_view_default_");

// Null for an empty id or while there is no module manager; the cell then stays empty.
TModulePtr FindDictionary(const QString& id)
{
    return ModuleManager() && !id.isEmpty() ? ModuleManager()->FindById(id) : nullptr;
}

// The cell a mouse press asked to edit; the index follows the row if the table is sorted
// or refilled before the event arrives.
class TEditTreeNodeEvent : public QEvent {
public:
    // Qt's event queue owns a posted event and deletes it after delivery, so the sender does not
    // free it.
    explicit TEditTreeNodeEvent(const QModelIndex& index) : QEvent(ZvMessages::WM_EDIT_TREE_NODE), Node(index) {}
    QPersistentModelIndex Node;
};
}

TfrmStrongMorphAdvanced* TfrmStrongMorphAdvanced::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmStrongMorphAdvanced; });
}

void TfrmStrongMorphAdvanced::FreeInstance()
{
    // The pointer is cleared so that no later caller gets the deleted dialog.
    delete g_instance;
    g_instance = nullptr;
}

bool TfrmStrongMorphAdvanced::Execute(QWidget* parent)
{
    TfrmStrongMorphAdvanced* dialog = EnsureCreated();
    // The dialog outlives the window that opens it, so it is only placed over it.
    if (parent)
        dialog->move(parent->window()->frameGeometry().center() - dialog->rect().center());
    dialog->SetVolumes(VolumeManager() ? VolumeManager()->Volumes : TVolumes{});
    return dialog->exec() == QDialog::Accepted;
}

TfrmStrongMorphAdvanced::TfrmStrongMorphAdvanced()
{
    setObjectName(QStringLiteral("frmStrongMorphAdvanced"));
    setWindowTitle(QStringLiteral("Strong's and Morphology dictionaries"));
    setModal(true);
    setSizeGripEnabled(true);

    lblInfo = FormUtils::MakeLabel(this, "lblInfo",
                                   QStringLiteral("You can select special dictionaries for one or more Bible modules to "
                                                  "be used for Strong's numbers and morphology codes"),
                                   true);
    m_model = new TStrongMorphModel(this);
    vt = new QTreeView(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setModel(m_model);
    vt->setRootIsDecorated(false);
    vt->setItemsExpandable(false);
    vt->setUniformRowHeights(true);
    vt->setAllColumnsShowFocus(false);
    vt->setSelectionBehavior(QAbstractItemView::SelectItems);
    vt->setSelectionMode(QAbstractItemView::SingleSelection);
    // Edits start from the press handling below, so one click opens the list.
    vt->setEditTriggers(QAbstractItemView::EditKeyPressed);
    m_delegate = new TStrongMorphDelegate(vt, m_model);
    vt->setItemDelegate(m_delegate);
    // A header sends sectionClicked only while clickable. Sorting is not enabled on the view
    // itself, so HeaderClicked both sorts the model and sets the arrow.
    vt->header()->setSectionsClickable(true);
    vt->header()->setSortIndicatorShown(false);
    vt->header()->setStretchLastSection(true);
    // A scroll area's mouse presses arrive at its viewport, not at the view.
    vt->viewport()->installEventFilter(this);
    connect(vt->header(), &QHeaderView::sectionClicked, this, [this](int column) { HeaderClicked(column); });

    lblTip = FormUtils::MakeLabel(this, "lblTip",
                                  QStringLiteral("Empty values mean that the default Bible View dictionaries will be "
                                                 "used; italic values mean that the Module default dictionaries will "
                                                 "be used (if defined in the module itself)."),
                                  true);
    // cmdOK and cmdCancel are null until this call, so the connections below must follow it.
    QHBoxLayout* buttons = FormUtils::MakeOkCancelRow(this, cmdOK, cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(vt, 1);
    layout->addWidget(lblTip);
    layout->addLayout(buttons);
    resize(680, 400);
    // Of the 680 pixels, 260 and 190 go to the first two columns; the last one stretches over the
    // remaining 230, less margins and frame.
    vt->header()->resizeSection(TStrongMorphModel::colBible, 260);
    vt->header()->resizeSection(TStrongMorphModel::colStrongs, 190);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
}

// Null volumes get no row. The rows keep plain pointers, so the volumes must stay alive until OK
// has written through them. Forgetting the sort column makes the next header click sort ascending,
// even on the column sorted before.
void TfrmStrongMorphAdvanced::SetVolumes(const TVolumes& volumes)
{
    m_volumes = volumes;
    std::vector<TStrongMorphRow> rows;
    rows.reserve(volumes.size());
    for (TVolume* v : volumes) {
        if (!v)
            continue;
        TStrongMorphRow row;
        row.Volume = v;
        row.Strongs = FindDictionary(v->GetStrongsDictionary());
        row.Morph = FindDictionary(v->GetMorphDictionary());
        row.StrongsModuleDefault = v->UsesModuleStrongsDictionary();
        row.MorphModuleDefault = v->UsesModuleMorphDictionary();
        rows.push_back(std::move(row));
    }
    m_model->SetRows(std::move(rows));
    m_sortColumn = -1;
    m_sortOrder = Qt::AscendingOrder;
    vt->header()->setSortIndicatorShown(false);
}

void TfrmStrongMorphAdvanced::cmdOKClick()
{
    // An open list's choice reaches its row only when the edit ends, so this comes before the rows
    // are read.
    m_delegate->EndEdit();
    for (const TStrongMorphRow& row : m_model->Rows()) {
        if (!row.Volume)
            continue;
        // The flag wins over the module: a row that follows its Bible's own dictionary also holds
        // that dictionary for display, and the marker is stored instead of its Id. With neither
        // flag nor module, the Bible pane's default is stored.
        auto value = [](bool moduleDefault, const TModulePtr& chosen) {
            if (moduleDefault)
                return kModuleDefault;
            return chosen ? chosen->Id : kViewDefault;
        };
        row.Volume->SetStrongsDictionary(value(row.StrongsModuleDefault, row.Strongs));
        row.Volume->SetMorphDictionary(value(row.MorphModuleDefault, row.Morph));
    }
    accept();
}

void TfrmStrongMorphAdvanced::HeaderClicked(int column)
{
    // The pending choice must be in its row first, because the sort compares the texts shown.
    m_delegate->EndEdit();
    // Clicks on columns 1, 1, 1, 2 sort ascending, descending, ascending, then ascending by column
    // 2.
    if (column == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        m_sortOrder = Qt::AscendingOrder;
    m_sortColumn = column;
    vt->header()->setSortIndicatorShown(true);
    vt->header()->setSortIndicator(column, m_sortOrder);
    m_model->sort(column, m_sortOrder);
}

bool TfrmStrongMorphAdvanced::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == vt->viewport() && e->type() == QEvent::MouseButtonPress) {
        const QModelIndex at = vt->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
        // The cell whose edit runs is not started again; a press elsewhere ends that edit
        // in the view first, and the posted edit opens the pressed cell.
        const TPropertyEditLink* running = m_delegate->ActiveEditor();
        const bool editingThis = running && running->Node() == at;
        // The filter runs before the view handles the press, so the edit is posted rather than
        // started here.
        if (at.isValid() && at.column() != TStrongMorphModel::colBible && !editingThis)
            QCoreApplication::postEvent(this, new TEditTreeNodeEvent(at));
    }
    return QDialog::eventFilter(watched, e);
}

bool TfrmStrongMorphAdvanced::event(QEvent* e)
{
    if (e->type() == ZvMessages::WM_EDIT_TREE_NODE) {
        // The index turns invalid when the table was refilled after the press, and the request is
        // then dropped.
        const QPersistentModelIndex node = static_cast<TEditTreeNodeEvent*>(e)->Node;
        if (node.isValid() && !m_delegate->ActiveEditor()) {
            vt->setCurrentIndex(node);
            vt->edit(node);
        }
        return true;
    }
    return QDialog::event(e);
}
