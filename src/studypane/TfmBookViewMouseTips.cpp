// What hovering over the study pane's reader shows in the popup tips window: a footnote's
// text, the module topic a link names (cut to the passage between two anchors when the
// link names both), the verses a link or a written reference names, or a link's target
// as a text tip. Each popup remembers what it holds, so hovering the same link again does
// not render it again.
#include <memory>
#include <QPointer>
#include "ITipsWindow.h"
#include "RvBibleUtilOptions.h"
#include "RvBibleUtilVerse.h"
#include "RvBookUtil.h"
#include "RvDocHelpers.h"
#include "RvEditor.h"
#include "RvVerseListUtil.h"
#include "TURLData.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "TfmBookView.h"
#include "zvRefParser.h"
#include "zvSettings.h"
#include "zvStrings.h"

namespace {

// The popup's hidden document as a view for the document helpers: the popup lays it out
// itself when it is shown.
class TPopupDocView final : public RvViewAccess {
public:
    explicit TPopupDocView(RvDocument& doc) : m_doc(doc) {}
    RvDocument& Document() override { return m_doc; }
    void Format() override {}
    QPoint ClientToDoc(const QPoint& client) override { return client; }
    RvItemPos ItemAtDocPoint(const QPoint&) override { return {}; }
    int ItemTop(const RvPart*, int) override { return -1; }
    int ClientHeight() override { return 0; }
    void ScrollTo(int) override {}
    bool HasSelection() override { return false; }
    QString SelectedText() override { return {}; }
    bool GetSelection(RvItemPos&, RvItemPos&) override { return false; }
    void SetSelection(const RvItemPos&, const RvItemPos&) override {}
    bool GetCellSelection(RvPart*&, int&, RvCellRange&) override { return false; }
    bool SelectCells(RvPart&, int, const RvCellRange&) override { return false; }
    RvColor Color() override { return RvColorNone; }
    bool HasBackgroundStyle() override { return false; }
    void SetBackground(const QImage&, bool) override {}

private:
    RvDocument& m_doc;
};

// A bookmark's name: a letter, then letters, digits or "_".
bool IsValidBookmarkName(const QString& name)
{
    if (name.isEmpty() || !name[0].isLetter())
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

// The verses a text names as a reference; empty when it names none.
TBCVRs ReferenceRanges(const QString& text)
{
    int16_t first = 0, last = 0;
    if (text.trimmed().isEmpty() || !Utils::ParseVerseRange(text, first, last) || first <= 0)
        return {};
    return {TBCVR{VerseIndexToBcv(first), VerseIndexToBcv(last > 0 ? last : first)}};
}

// The note's place among the notes of its kind, in the order the reader numbers them.
int NoteNumber(RvPart& main, const RvPart* part, int itemNo)
{
    const int kind = part->Item(itemNo).styleNo;
    int number = 0;
    bool found = false;
    RvForEachItem(main, true, [&](RvPart& p, int i) {
        if (p.Item(i).styleNo == kind)
            ++number;
        found = &p == part && i == itemNo;
        return !found;
    });
    return found ? number : 0;
}

// Routes a click in the popup as a click in the pane's reader would go, except that text
// taken from a module never runs the pane's command links.
ITipsWindow::TJumpHandler PaneJumps(TfmBookView* pane)
{
    QPointer<TfmBookView> guard = pane;
    return [guard](RvPart& part, int itemNo, const QByteArray& tag) {
        if (guard && !PopupTips::IsCommandLinkTag(tag))
            guard->readerJump(part, itemNo);
    };
}

} // namespace

void TfmBookView::HoverNote(RvPart& part, int itemNo)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    const RvItem& item = part.Item(itemNo);
    if (!item.note)
        return;
    // Notes are keyed below zero so that a note never passes for a topic of the module.
    const int32_t key = -NoteNumber(reader->Document().Main(), &part, itemNo);
    if (key == 0 || tips->HoldsTopic(Module.get(), key))
        return;
    tips->SetTopicContent(Module.get(), key);
    tips->PrepareContent(1);
    RvDocument& doc = tips->HiddenDocument();
    doc.SetStyleSheet(std::make_shared<RvStyleSheet>(reader->Style()));
    doc.Main() = *item.note;
    doc.Main().AdoptTables();
    if (doc.Main().IsEmpty())
        return;
    tips->SetJumpHandler(PaneJumps(this));
    tips->ShowAt(reader);
}

void TfmBookView::HoverLink(RvPart& part, int itemNo, bool ctrl)
{
    const QByteArray tag = RvBibleUtil::TagText(part.Item(itemNo).tag);
    bool inPopup = true;
    TBCVRs ranges;
    TVolume* linkVolume = nullptr;
    if (!tag.isEmpty()) {
        const IURLDataPtr link = ParseURL(tag, Module.get());
        int showMode = ReadConfigInteger("bookview.showpopup.on.links", "general", 1);
        if (Module) {
            const int moduleMode = Module->GetShowBookPopups();
            if (moduleMode == 0)
                showMode = 1;
            else if (moduleMode == 1)
                showMode = 0;
        }
        const bool topicsShown = showMode == 1 || (showMode == 2 && ctrl);
        if (link && link->IsValid() && link->GetInPopup() && link->IsModuleLink() && topicsShown) {
            ShowTopicPopup(*link);
            return;
        }
        if (link && link->IsValid() && link->GetCmd().isEmpty()) {
            ranges = link->GetRanges();
            ChapterBcvrsToVerses(ranges);
            if (!ranges.empty())
                inPopup = link->GetInPopup();
            linkVolume = link->GetVolume();
        }
        if (tag.startsWith('#') && IsValidBookmarkName(QString::fromUtf8(tag.mid(1))))
            return;
    }
    if (ranges.empty())
        ranges = ReferenceRanges(QString::fromUtf8(tag));
    if (ranges.empty())
        ranges = ReferenceRanges(part.Item(itemNo).text);
    if (ranges.empty()) {
        if (!tag.isEmpty() && !TURLData::IsInternalLink(tag))
            ShowTextTip(tag);
        return;
    }
    if (inPopup)
        ShowVersePopup(ranges, linkVolume);
}

bool TfmBookView::ShowTopicPopup(const IURLData& link)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    TModule* module = link.GetModule();
    const auto* data = dynamic_cast<const TURLData*>(&link);
    const QString text = link.HasTxt() && data ? QString::fromUtf8(data->Txt) : QString();
    const QString anchor = link.GetAnchor(), anchorEnd = link.GetAnchorEnd();
    int32_t key = link.GetTopicId();
    if (link.HasTxt()) {
        key = 0;
        for (const char c : link.GetTxt())
            key += uint8_t(c);
    } else if (!anchor.isEmpty() && !anchorEnd.isEmpty()) {
        // A passage of the topic is other content than the whole topic, and other than
        // another passage of it.
        key = int32_t(GlobalUtils::HashText(QStringLiteral("%1#%2#%3").arg(key).arg(anchor, anchorEnd)));
    }
    if (tips->HoldsTopic(module, key))
        return false;
    RvDocument& doc = tips->HiddenDocument();
    doc.Clear();
    tips->SetTopicContent(module, key);
    tips->PrepareContent(1);
    bool rendered = false;
    try {
        if (!text.isEmpty())
            rendered = RvBookUtil::RenderTopic(doc, &doc.Main(), nullptr, 0, text, RvBookUtil::PopupFlags);
        else if (module)
            rendered = RvBookUtil::RenderTopic(doc, &doc.Main(), module, link.GetTopicId(), {}, RvBookUtil::PopupFlags);
    } catch (const std::exception&) {
        // A topic that cannot be read shows no popup; opening it shows why.
    }
    if (!rendered)
        return false;
    if (module && text.isEmpty()) {
        tips->SetPendingAnchor(QString::fromUtf8(module->GetTopicAnchor(link.GetTopicId())));
        if (!anchor.isEmpty() && !anchorEnd.isEmpty()) {
            TPopupDocView view(doc);
            if (TrimToAnchorRange(view, anchor, anchorEnd)) {
                RvBookUtil::AddTopicTitle(doc, &doc.Main(), *module, 0, link.GetTopicId());
                tips->SetPendingAnchor({});
            }
        }
    }
    if (!anchor.isEmpty() && anchorEnd.isEmpty())
        tips->SetPendingAnchor(anchor);
    tips->SetJumpHandler(PaneJumps(this));
    tips->ShowAt(reader);
    return true;
}

void TfmBookView::ShowVersePopup(const TBCVRs& ranges, TVolume* linkVolume)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    TVolume* bible = nullptr;
    QByteArray section;
    if (OnGetBibleContext)
        OnGetBibleContext(this, bible, section);
    TVolume* fallback = VolumeManager() ? VolumeManager()->DefaultVolume : nullptr;
    TVolume* volume = linkVolume ? linkVolume : TVolume::ChooseForVerse(bible, fallback, false, ranges.front().First);
    if (!volume)
        return;
    // The key names the Bible and the first range, so the same verses are not rendered again.
    const int32_t key = int32_t(GlobalUtils::HashText(QStringLiteral("bible:%1:%2-%3")
                                                          .arg(volume->ShortTitle)
                                                          .arg(ranges.front().First)
                                                          .arg(ranges.front().Last)));
    if (tips->HoldsTopic(nullptr, key))
        return;
    tips->SetTopicContent(nullptr, key);
    tips->PrepareContent(0);
    RvDocument& doc = tips->HiddenDocument();
    try {
        RvBibleUtil::RenderPassages(doc, volume, QString::fromLatin1(section), true, {}, ranges);
    } catch (const std::exception&) {
        // Verses that cannot be read show no popup.
        return;
    }
    if (doc.IsEmpty())
        return;
    tips->ShowAt(reader);
}

void TfmBookView::ShowTextTip(const QByteArray& tag)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    const QString text = QString::fromUtf8(tag);
    const int32_t key = int32_t(GlobalUtils::HashText(text));
    if (tips->HoldsTopic(nullptr, key))
        return;
    tips->SetTopicContent(nullptr, key);
    tips->PrepareContent(1);
    RvDocument& doc = tips->HiddenDocument();
    if (!RvBookUtil::RenderTopic(doc, &doc.Main(), nullptr, 0, text, RvBookUtil::PopupFlags))
        return;
    tips->ShowAt(reader);
}
