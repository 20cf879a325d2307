// A hit's topic previewed in the popup tips window while the pointer rests on its row,
// with the search words marked.
#include <QPointer>
#include <QStyle>
#include <QTreeView>
#include "ITipsWindow.h"
#include "RvBookUtil.h"
#include "RvDocument.h"
#include "RvReader.h"
#include "TBookSearchResultsModel.h"
#include "TfmBookSearch.h"
#include "zvMarkSearch.h"
#include "zvSettings.h"

bool TfmBookSearch::vtMouseMove(const QPoint& viewportPos, Qt::KeyboardModifiers modifiers)
{
    const int mode = ReadConfigInteger("booksearchview.showpopup.on.tree", "general", 1);
    if (mode != 1 && !(mode == 2 && modifiers.testFlag(Qt::ControlModifier)))
        return false;
    if (!ReadConfigBool("show.tips.on.book.search.tree", "general", true) || m_running)
        return false;
    const QModelIndex row = vt->indexAt(viewportPos);
    if (!ResultsModel->IsHit(row))
        return false;
    // Only the row's label counts: the blank right of it shows nothing.
    const QRect rect = vt->visualRect(row);
    const int textLeft = rect.left() + vt->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    if (viewportPos.x() > textLeft + vt->fontMetrics().horizontalAdvance(row.data().toString()))
        return false;
    const TBookSearchHits& hits = Results[size_t(ResultsModel->ResultsIndexOf(row))];
    const TModulePtr module = hits.Params.Module;
    const int32_t topicId = ResultsModel->TopicIdOf(row);
    RvDocument* preview = PopupTips::PrepareTopicPreview(module.get(), topicId);
    if (!preview)
        return false;
    RvDocument& doc = *preview;
    ITipsWindow* tips = FindService<ITipsWindow>();
    if (hits.Params.SearchType != TBookSearchOptions::RegularExpression)
        for (const QString& word : hits.Params.Words)
            MarkSearchMatches(word, hits.Params.IgnoreCase, hits.Params.WholeWords, doc);
    // Links in the preview are answered by the study pane's reader, except its own command
    // links: text from a module never runs them.
    if (OnGetStudyView) {
        tips->SetJumpHandler([this, guard = QPointer<TfmBookSearch>(this)](RvPart& part, int itemNo,
                                                                           const QByteArray& tag) {
            if (!guard || PopupTips::IsCommandLinkTag(tag))
                return;
            if (RvReader* reader = OnGetStudyView(); reader && reader->OnJump)
                reader->OnJump(part, itemNo, tag);
        });
    }
    tips->ShowAt(vt->viewport());
    return true;
}
