#include "TfmBookTopics.h"
#include <algorithm>
#include <QApplication>
#include <QVBoxLayout>
#include "TTopicTreeModel.h"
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
    explicit TQuiet(bool& flag) : m_flag(flag), m_old(flag) { flag = true; }
    ~TQuiet() { m_flag = m_old; }
    TQuiet(const TQuiet&) = delete;
    TQuiet& operator=(const TQuiet&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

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

void TfmBookTopics::LoadTree(const TModulePtr& module)
{
    TQuiet quiet(m_suppressChange);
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
    // Dropping is not offered: only the rows can leave the tree.
    vt->setDragEnabled(flag);
    vt->setDragDropMode(flag ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    vt->setSelectionMode(flag ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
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
    const auto first = std::min_element(selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        return vt->visualRect(a).top() < vt->visualRect(b).top();
    });
    if (first != selected.end() && m_model->TopicId(*first) == topicId)
        return;
    const QModelIndex index = m_model->FindTopic(topicId);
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
    if (!m_suppressChange && OnChange)
        OnChange(topicId);
}
