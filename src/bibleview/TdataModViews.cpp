#include "TdataModViews.h"

#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include "IBiblePaneHost.h"
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "TParsingHelper.h"
#include "TURLData.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "Ttips2.h"
#include "TfmBibleView.h"
#include "zvAppContext.h"
#include "zvLinks.h"
#include "zvRtfColor.h"
#include "zvSettings.h"
#include "zvWindowPos.h"

namespace TdataModViews {

void readerJump(RvPart& part, int itemNo, const QByteArray& tag)
{
    IBiblePaneHost* host = FindService<IBiblePaneHost>();
    if (!host)
        return;
    if (TfmBibleView* pane = host->ActiveBiblePane()) {
        pane->readerJump(tag);
        return;
    }
    host->JumpInActiveStudyPane(part, itemNo);
}

void RenderPassagesForTip(RvReader* reader, TVolume* bible, const TBCVRs& ranges, const QByteArray& section)
{
    TParsingHelper state;
    RvBibleUtil::LoadViewOptions(state, bible, section, GetConfig());
    RvDocument& doc = reader->Document();
    RvBibleUtil::SetupStyles(doc, bible, state);
    reader->SetColor(state.BackColor);
    for (TBCVR range : ranges) {
        ExpandBcvrToVerses(range);
        ClampBcvrVerses(range);
        const int first = BcvToVerseIndex(range.First);
        const int last = std::max(first, BcvToVerseIndex(range.Last ? range.Last : range.First));
        if (first < 1)
            continue;
        const QString heading = GlobalUtils::VerseRangeToDisplayText(first, 1, last) + u' ' + bible->ShortTitle;
        doc.Main().AddText(heading, RvBibleUtil::Style::tsChapterLink, RvBibleUtil::Style::psNormal,
                           RvBibleUtil::MakeTag(ZvLinks::MakeBibleLink(range)));
        for (int vi = first; vi <= last && vi <= MaxVerseIndex; ++vi) {
            if (!bible->HasVerse(vi))
                continue;
            doc.Main().AddText(QString(), RvBibleUtil::Style::tsNormal, RvBibleUtil::Style::psBibleText);
            RvBibleUtil::RenderVerse(doc, doc.Main(), VerseIndexToBcv(vi), 10, {}, state, bible, {});
        }
    }
}

void ShowLinkTip(QWidget* control, const QByteArray& target, TVolume* contextVolume, const QByteArray& section)
{
    Ttips2* tips = Ttips2::Instance();
    if (!tips || !tips->IsAvailable() || !TURLData::IsInternalLink(target))
        return;
    IURLDataPtr url = ParseURL(target, nullptr, QString::fromLatin1(section));
    if (!url->IsValid() || !url->GetInPopup())
        return;
    if (url->IsModuleLink()) {
        TModule* module = url->GetModule();
        if (!module)
            return;
        if (url->GetTopicId() == tips->ContentKey() && module == tips->ContentModule)
            return;
        tips->reader->Document().Clear();
        tips->SetContentKey(url->GetTopicId());
        tips->ContentModule = module;
        tips->PrepareContent(1);
        RvDocument& doc = tips->reader->Document();
        if (RvBibleUtil::RenderInlineTopic(doc, doc.Main(), module, url->GetTopicId())) {
            tips->PendingAnchor = QString::fromUtf8(module->GetTopicAnchor(url->GetTopicId()));
            tips->ShowAt(control);
            // A link to a place inside the topic opens the tip there.
            if (!url->GetAnchor().isEmpty() && url->GetAnchorEnd().isEmpty())
                tips->PendingAnchor = url->GetAnchor();
        }
        return;
    }
    TVolume* bible = url->GetVolume();
    if (!bible) {
        TVolume* fallback = VolumeManager() ? VolumeManager()->DefaultVolume : nullptr;
        bible = TVolume::ChooseForVerse(contextVolume ? contextVolume : fallback, fallback, false,
                                        url->GetRange().First);
    }
    // The same passage pending or shown: nothing to render again.
    if (!bible || (bible == tips->ContentBible && SameBcvr(url->GetRange(), tips->ContentRange)))
        return;
    tips->reader->Document().Clear();
    tips->PrepareContent(0);
    RenderPassagesForTip(tips->reader, bible, url->GetRanges(), section);
    tips->ContentBible = bible;
    tips->ContentRange = url->GetRange();
    tips->ShowAt(control);
}

void DrawTextBack(QPainter&, const QRect&, const RvPart&, int, bool&)
{
    // Bible readers draw their own marks; the default drawing stays on.
}

void DrawBookmark(QPainter& p, const QPoint& at, const RvPart&, int itemNo, bool& doDefault)
{
    doDefault = false;
    if (itemNo < 0)
        return;
    const bool ctrl = GlobalUtils::IsCtrlDown();
    const TColor pen = ctrl ? clGreen : ReadConfigInteger("bookmarks.color", "general", 0x888888);
    p.save();
    p.setPen(ToQColor(pen));
    p.setBrush(ToQColor(ctrl ? clLime : TColor(0xBBBBBB)));
    p.drawEllipse(QRect(QPoint(at.x() - 1, at.y() - 1), QPoint(at.x() + 3, at.y() + 3)));
    p.restore();
}

void rvsDynaDrawStyleText(QPainter& p, const QRect& box, const RvPart& part, int itemNo, bool selected,
                          bool& doDefault)
{
    if (!part.ValidIndex(itemNo) || !part.Items[size_t(itemNo)].tag.contains("_MARKSEARCH_"))
        return;
    const int l = box.left(), t = box.top(), w = box.width(), h = box.height();
    if (!selected)
        p.fillRect(box, Qt::yellow);
    auto zigzag = [&](int base, TColor colour) {
        QPolygon line;
        bool up = false;
        for (int x = l; x < l + w; x += 2, up = !up)
            line << QPoint(x, base + (up ? 2 : 0));
        p.setPen(ToQColor(colour));
        p.drawPolyline(line);
    };
    p.save();
    zigzag(t + h, clRed);
    zigzag(t + h + 1, GlobalUtils::SetColorLuminance(clRed, 180));
    p.restore();
    (void)doDefault;
}

} // namespace TdataModViews
