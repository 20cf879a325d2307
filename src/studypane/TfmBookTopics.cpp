/*
 * Ties a module, its row model and the tree widget together: loading sets fonts and heights and
 * hands the module to the model, while the selection methods translate between topic ids and rows.
 * Ids outlive a reload and rows do not, so a rebuild saves the selection, loads, then restores.
 * Loading, restoring and selecting by code share one flag that holds OnChange back meanwhile.
 */
#include "TfmBookTopics.h"
#include <algorithm>
#include <unordered_set>
#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QVBoxLayout>
#include "TTopicTreeModel.h"
#include "TfmBookTopicsDrag.h"
#include "TTopicTreeView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvWindowPos.h"

namespace {

constexpr int DefaultRowHeight = 18;
constexpr int DefaultFontSize = 8;

// The status text of a long build, taken back however the build ends.
class TStatusText {
public:
    explicit TStatusText(const QString& text) { Utils::ShowStatus(text); }
    ~TStatusText() { Utils::ClearStatus(); }
    TStatusText(const TStatusText&) = delete;
    TStatusText& operator=(const TStatusText&) = delete;
};

// Keeps the frame's change event quiet while the frame itself moves the current row.
class TQuiet {
public:
    // The old value is kept so that guards can nest: an inner one that ends puts back true, and
    // the flag stays up until the outer one ends too.
    explicit TQuiet(bool& flag) : m_flag(flag), m_old(flag) { flag = true; }
    ~TQuiet() { m_flag = m_old; }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

// These kinds get root decoration even without a topic tree; the others need HasTopicTree() for
// it.
bool IsBookFamily(TModuleKind kind)
{
    return kind == mkBook || kind == mkMedia || kind == mkVirtualBook || kind == mkReadingPlan;
}

} // namespace

TfmBookTopics::TfmBookTopics(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fmBookTopics"));
    m_model = new TTopicTreeModel(this);
    vt = new TTopicTreeView(this, m_model);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vt);
}

// Left to Qt, the children would be deleted in the order they were added, and the model was added
// first.
TfmBookTopics::~TfmBookTopics()
{
    // The tree goes before its model, so it never asks a model that is gone.
    delete vt;
    vt = nullptr;
}

const TModulePtr& TfmBookTopics::Module() const
{
    return m_model->Module();
}

int TfmBookTopics::RowHeight() const
{
    return vt->Delegate()->RowHeight;
}

void TfmBookTopics::LoadTree(const TModulePtr& shown)
{
    // A copy: the caller may hand in Module() itself, which the reset below empties.
    const TModulePtr module = shown;
    TQuiet quiet(m_suppressChange);
    // The tree stays empty while font, row height and decoration change; the rows come back with
    // the last call. Without a module it simply remains empty.
    m_model->SetModule(nullptr);
    if (!module)
        return;
    TStatusText status(Translate("rc_bookview_buildingtree"));
    QFont font = QApplication::font();
    const bool ownFont = !module->GetSubjectsFont().isEmpty();
    if (ownFont)
        font.setFamily(module->GetSubjectsFontName());
    font.setPointSize(DefaultFontSize);
    int rowHeight = DefaultRowHeight;
    if (const int size = module->GetSubjectsFontSize(); size > 0) {
        font.setPointSize(size);
        const QString family = ownFont ? module->GetSubjectsFontName() : QApplication::font().family();
        // The row grows with the text but never drops below the default: a text height of 20 gives
        // 22, one of 12 gives 14 and so stays at 18.
        rowHeight = std::max(DefaultRowHeight,
                             GlobalUtils::GetScreenTextHeight(family.toUtf8(), size, QStringLiteral("Wqj")) + 2);
    }
    vt->setFont(font);
    vt->Delegate()->RowHeight = rowHeight;
    // Lines and buttons only where there is a tree to show.
    vt->setRootIsDecorated(IsBookFamily(module->GetKind()) || module->HasTopicTree());
    vt->setIndentation(10);
    m_model->SetModule(module);
}

void TfmBookTopics::SetDragEnabled(bool flag)
{
    // A tree that lets rows go also takes them: topics travel between the panes' trees.
    vt->setDragEnabled(flag);
    vt->setDragDropMode(flag ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
    vt->setDropIndicatorShown(flag);
    vt->setSelectionMode(flag ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

std::vector<int32_t> TfmBookTopics::SelectedTopicIds() const
{
    std::vector<int32_t> ids;
    if (!vt->selectionModel())
        return ids;
    // The selection model lists rows by its own ranges, not by their place in the tree, hence the
    // sort.
    QModelIndexList rows = vt->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), TTopicTreeModel::TreeOrderLess);
    for (const QModelIndex& row : rows)
        if (const int32_t id = m_model->TopicId(row); id != 0)
            ids.push_back(id);
    return ids;
}

void TfmBookTopics::SaveSelection(bool withScroll)
{
    // Without withScroll the offsets noted earlier stay in force, and RestoreSelection goes back
    // to those.
    m_savedIds = SelectedTopicIds();
    if (withScroll)
        m_savedScroll = QPoint(vt->horizontalScrollBar()->value(), vt->verticalScrollBar()->value());
}

void TfmBookTopics::RestoreSelection(const std::vector<int32_t>& extraIds)
{
    // A set, so an id both noted and extra counts once: noted 3, 5 and extra 5, 9 look for 3, 5
    // and 9.
    std::unordered_set<int32_t> ids(m_savedIds.begin(), m_savedIds.end());
    ids.insert(extraIds.begin(), extraIds.end());
    const QModelIndexList rows = m_model->FindTopics(ids);
    TQuiet quiet(m_suppressChange);
    QItemSelection selection;
    for (const QModelIndex& row : rows) {
        for (QModelIndex up = row.parent(); up.isValid(); up = up.parent())
            vt->expand(up);
        selection.select(row, row);
    }
    vt->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves only the focus; a selecting flag here would disturb the several rows just
    // selected.
    if (!rows.isEmpty())
        vt->selectionModel()->setCurrentIndex(rows.first(), QItemSelectionModel::NoUpdate);
    // -1 means no offsets were ever noted. This comes last because expanding branches and moving
    // the current row can scroll the view.
    if (m_savedScroll.x() >= 0) {
        vt->horizontalScrollBar()->setValue(m_savedScroll.x());
        vt->verticalScrollBar()->setValue(m_savedScroll.y());
    }
}

QMimeData* TfmBookTopics::MakeDragData()
{
    const TModulePtr& module = Module();
    std::vector<int32_t> ids = SelectedTopicIds();
    if (!module || ids.empty())
        return nullptr;
    // Begin makes this the drag in progress, so it runs only once there is something to drag;
    // vtEndDrag closes it. The caller owns the returned data.
    TopicsDrag::TPayload payload{TopicsDrag::ProcessToken(), TopicsDrag::Begin(this), module->FileName, std::move(ids)};
    auto* data = new QMimeData;
    data->setData(TopicsDrag::MimeType(), TopicsDrag::Encode(payload));
    return data;
}

void TfmBookTopics::vtEndDrag()
{
    TopicsDrag::End();
    vt->viewport()->update();
}

bool TfmBookTopics::DragEnabled() const
{
    return vt->dragEnabled();
}

int32_t TfmBookTopics::FocusedTopicId() const
{
    QModelIndex index = vt->currentIndex();
    if (!index.isValid() && vt->selectionModel()) {
        const QModelIndexList rows = vt->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            index = rows.first();
    }
    return m_model->TopicId(index);
}

void TfmBookTopics::SelectTopic(int32_t topicId)
{
    if (topicId == 0 || !Module())
        return;
    // The first selected row in tree order is the one highest up in the tree.
    const QModelIndexList selected = vt->selectionModel()->selectedRows();
    // Tops are viewport coordinates, negative for rows scrolled off above: of -36 and 54, the row
    // at -36 is first.
    const auto first = std::min_element(selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return vt->visualRect(a).top() < vt->visualRect(b).top();
    });
    if (first != selected.end() && m_model->TopicId(*first) == topicId)
        return;
    const QModelIndex index = m_model->FindTopic(topicId);
    // An id the tree does not hold leaves selection and scroll position as they were.
    if (!index.isValid())
        return;
    TQuiet quiet(m_suppressChange);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        vt->expand(up);
    vt->scrollTo(index, QAbstractItemView::PositionAtCenter);
    vt->selectionModel()->clearSelection();
    vt->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TfmBookTopics::CurrentRowChanged(int32_t topicId)
{
    // A change made under the guard is dropped, not queued, so no late event follows when the
    // guard ends.
    if (!m_suppressChange && OnChange)
        OnChange(topicId);
}
