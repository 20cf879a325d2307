#include "TdataModViews.h"

#include <QPainter>
#include <QPolygon>
#include <QWidget>
#include "IBiblePaneHost.h"
#include "RvBibleUtil.h"
#include "RvBookUtil.h"
#include "RvDocHelpers.h"
#include "RvReader.h"
#include "RvReaderAccess.h"
#include "TParsingHelper.h"
#include "TURLData.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "Ttips2.h"
#include "TfmBibleView.h"
#include "zvAppContext.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvStrings.h"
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

namespace {

// The caption above a Strong's entry says which word of the original the number belongs to.
QString StrongCaption(const QByteArray& target)
{
    if (target.contains(ZvLinks::MarkStrongSameAsPrev))
        return Translate("rc_strong_same_as_prev");
    if (target.contains(ZvLinks::MarkStrongInOrig))
        return Translate("rc_strong_in_orig");
    return {};
}

// What the tip of a topic link shows, as the popup's content key: the fingerprint of the
// link's own text when it carries one, else the topic.
int32_t TopicTipKey(const IURLData& link)
{
    if (link.HasTxt())
        return int32_t(GlobalUtils::HashText(QString::fromLatin1(link.GetTxt())));
    return link.GetTopicId();
}

// One link's topic at the end of the tip. A link to a passage of the topic (a start and an
// end anchor) shows only that passage, under the topic's title line, so that the passages
// of several links do not cut each other: each is laid out and cut on its own first.
bool AppendLinkTopic(RvDocument& doc, const IURLData& link, const QString& caption)
{
    TModule* module = link.GetModule();
    const QString anchor = link.GetAnchor(), anchorEnd = link.GetAnchorEnd();
    if (!module || anchor.isEmpty() || anchorEnd.isEmpty())
        return RvBookUtil::RenderTopic(doc, nullptr, module, link.GetTopicId(), caption, RvBookUtil::PopupFlags);
    RvReader passage;
    passage.Document().SetStyleSheet(doc.StylePtr());
    RvDocument& own = passage.Document();
    if (!RvBookUtil::RenderTopic(own, nullptr, module, link.GetTopicId(), caption, RvBookUtil::PopupFlags))
        return false;
    passage.Format();
    RvReaderAccess view(passage);
    if (TrimToAnchorRange(view, anchor, anchorEnd))
        RvBookUtil::AddTopicTitle(own, nullptr, *module, 0, link.GetTopicId());
    std::vector<RvItem> items = std::move(own.Main().Items);
    own.Main().Items.clear();
    if (items.empty())
        return true;
    items.front().startsPara = true;
    items.front().startsLine = false;
    doc.Main().InsertItems(doc.Main().ItemCount(), std::move(items));
    return true;
}

// The tip of a tag of topic links: every link of the tag in order (a morphology code is
// followed by its lemma as a text link), each under its caption.
void ShowTopicLinksTip(Ttips2& tips, QWidget* control, const QByteArray& target, const QByteArray& section)
{
    IURLsData links;
    ParseURLList(target, nullptr, QString::fromLatin1(section), links);
    const IURLData& first = *links.front();
    if (!first.IsValid() || !first.GetInPopup() || (!first.GetModule() && !first.HasTxt()))
        return;
    // Tags that share their first link may differ in the others (a morphology code with
    // another lemma): a tag of several links is known by all of it.
    const int32_t key = links.size() > 1 ? int32_t(GlobalUtils::HashText(QString::fromUtf8(target)))
                                         : TopicTipKey(first);
    if (key == tips.ContentKey() && first.GetModule() == tips.ContentModule)
        return;
    tips.reader->Document().Clear();
    tips.SetContentKey(key);
    tips.ContentModule = first.GetModule();
    tips.PrepareContent(1);
    RvDocument& doc = tips.reader->Document();
    const QString markerCaption = StrongCaption(target);
    bool rendered = false;
    QString pendingAnchor;
    for (const IURLDataPtr& link : links) {
        if (!link->IsValid() || !link->IsModuleLink() || (!link->GetModule() && !link->HasTxt()))
            continue;
        const QString caption = link->HasTxt() ? QString::fromLatin1(link->GetTxt()) : markerCaption;
        bool shown = false;
        try {
            shown = AppendLinkTopic(doc, *link, caption);
        } catch (const std::exception&) {
            // A topic that cannot be read leaves the other links of the tip.
        }
        if (!shown)
            continue;
        if (!rendered && link->GetModule()) {
            pendingAnchor = QString::fromUtf8(link->GetModule()->GetTopicAnchor(link->GetTopicId()));
            // A link to a place inside the topic opens the tip there.
            if (!link->GetAnchor().isEmpty() && link->GetAnchorEnd().isEmpty())
                pendingAnchor = link->GetAnchor();
        }
        rendered = true;
    }
    if (!rendered)
        return;
    tips.PendingAnchor = pendingAnchor;
    tips.ShowAt(control);
}

} // namespace

void ShowLinkTip(QWidget* control, const QByteArray& target, TVolume* contextVolume, const QByteArray& section)
{
    Ttips2* tips = Ttips2::Instance();
    if (!tips || !tips->IsAvailable() || !TURLData::IsInternalLink(target))
        return;
    IURLDataPtr url = ParseURL(target, nullptr, QString::fromLatin1(section));
    if (!url->IsValid() || !url->GetInPopup())
        return;
    if (url->IsModuleLink()) {
        ShowTopicLinksTip(*tips, control, target, section);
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
