// The hyperlink dialog's choices of a verse or a topic, and the target and default text
// they build.
#include "TfrmHyperlink.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "TTopicSelectEdit.h"
#include "TVerseSelectEdit.h"
#include "TVolume.h"
#include "zvFormUtils.h"
#include "zvHyperlinkTargets.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

// The link text may be set for the user: while it is writable and either empty or not
// typed by the user.
bool MayWriteText(const QLineEdit* text, bool typed)
{
    // An empty field may be filled even when the user typed before, so clearing the text brings
    // the default back with the next choice.
    return !text->isReadOnly() && (text->text().isEmpty() || !typed);
}

} // namespace

TVolume* TfrmHyperlink::ChosenBible() const
{
    // Both "nothing chosen" (-1) and the default Bible (0) give null; only entries from 1 on have
    // a volume.
    const int i = cmbBible->currentIndex();
    return i > 0 && i < int(m_bibles.size()) ? m_bibles[size_t(i)] : nullptr;
}

// Gives the name shown in the topic field. The trimming for commentaries affects this display
// only, as BuildTopicTarget asks the module itself.
QString TfrmHyperlink::TopicName(const TModulePtr& module, int32_t topicId) const
{
    if (!module || topicId == 0)
        return {};
    QString subject = module->GetTopicSubject(topicId);
    return module->GetKind() == mkCommentary ? subject.trimmed() : subject;
}

void TfrmHyperlink::txtRefPopulate(const QString& text, TSuggestionList& items)
{
    FormUtils::FillVerseSuggestions(text, ChosenBible(), items);
}

void TfrmHyperlink::txtRefSelectedItem(const TSuggestionList& items, int index)
{
    TBCVR range = FormUtils::SuggestionRange(items, index, ChosenBible());
    // A suggestion without a first verse is not a passage, and the earlier range and target then
    // stay as they are.
    if (range.First == 0)
        return;
    // A range that ends where it starts is stored as a single verse, which has 0 for its last
    // verse.
    if (range.Last == range.First)
        range.Last = 0;
    BibleRange = range;
    lblRef->setText(TranslateFormat("rc_hyper_recognized", {GlobalUtils::BcvrToDisplayText(range, 1)}));
    BuildBibleTarget(range);
}

void TfrmHyperlink::BuildBibleTarget(const TBCVR& range)
{
    const int entry = cmbBible->currentIndex();
    // An empty box has no entry at all, whereas entry 0 is a valid choice: it yields an empty
    // Bible name, meaning the default Bible.
    if (entry < 0 || range.First == 0)
        return;
    TVolume* bible = ChosenBible();
    txtTarget->setText(QString::fromUtf8(HyperlinkTargets::BibleTarget(bible ? bible->Name : QString(), range)));
    if (MayWriteText(txtText, TextTyped))
        txtText->setText(GlobalUtils::BcvrToDisplayText(range, 3));
}

// Gathers the state of the controls into one description and has the target string made from it.
// TargetModule must already match the chosen option, which is why callers run SyncTargetModule
// before a new topic is used.
void TfrmHyperlink::BuildTopicTarget(int32_t topicId)
{
    if (!TargetModule || topicId == 0)
        return;
    // A link within the current module carries the reserved self name and no kind word instead of
    // the module's id, even when the module was picked from one of the boxes.
    const bool self = optModCur->isChecked() || TargetModule == CurrentModule;
    const bool commentary = TargetModule->GetKind() == mkCommentary;
    HyperlinkTargets::TTopicTarget t;
    t.Kind = self ? QByteArray() : HyperlinkTargets::KindWord(TargetModule->GetKind());
    t.Module = self ? QString::fromLatin1(ZvLinks::NameSelf) : TargetModule->Id;
    t.UseTopicId = chkUseTopicID->isChecked();
    t.TopicId = topicId;
    t.Commentary = commentary;
    // A commentary topic is described by the verses it covers, a topic of another kind by its
    // subject.
    if (commentary)
        t.Range = TargetModule->GetTopicVerseRange(topicId);
    else
        t.Subject = TargetModule->GetTopicSubject(topicId);
    t.PopupMode = cmbPopup->currentIndex() < 0 ? 1 : cmbPopup->currentIndex();
    const int anchor = cmbBkms->currentIndex();
    // The end of the passage counts only with a start bookmark. End entry 1 means up to the next
    // bookmark, 2 and above name one, and 0 or -1 leave the link without an end.
    if (anchor > 0 && anchor < m_anchors.size()) {
        t.Anchor = m_anchors[anchor];
        const int end = cmbBkms2->currentIndex();
        if (end == 1)
            t.UntilNext = true;
        else if (end > 1 && end < m_untilAnchors.size())
            t.AnchorEnd = m_untilAnchors[end];
    }
    txtTarget->setText(QString::fromUtf8(HyperlinkTargets::TopicTarget(t)));
    // The target has been written by now in any case; only the link text is left alone when it is
    // read-only or typed by the user.
    if (!MayWriteText(txtText, TextTyped))
        return;
    const char* key = commentary ? "hyperlink.cmt.def" : "hyperlink.dct.def";
    const QString format = ReadConfigString(QString::fromLatin1(key), QString(), QStringLiteral("%s: %s"));
    const QString name = commentary ? GlobalUtils::BcvrToDisplayText(t.Range, 3) : t.Subject;
    txtText->setText(HyperlinkTargets::DefaultTopicText(format, TargetModule->Abbrev, name));
}

void TfrmHyperlink::TopicChosen(int32_t topicId)
{
    edtTopics->setFocus();
    edtTopics->CloseTree();
    if (topicId == 0) {
        // A header line of the suggestions names no topic.
        edtTopics->SetTextEx({});
        cmbBkms->setCurrentIndex(-1);
        cmbBkms2->setCurrentIndex(-1);
        return;
    }
    // The target module is settled first, since the topic id is looked up in it. Refilling the
    // bookmarks before building puts the box back to "none", so the new target cannot carry a
    // bookmark of the previous topic.
    SyncTargetModule();
    edtTopics->SetTextEx(TopicName(TargetModule, topicId));
    edtTopics->selectAll();
    TargetTopicId = topicId;
    FillAnchorLists(TargetModule, topicId);
    BuildTopicTarget(topicId);
}

// A topic id has meaning only within its module, so changing the module drops the topic, its
// bookmarks and the target. With TargetTopicId at 0, BuildTopicTarget returns at once until a
// topic is chosen, and OK is off because there is no target.
void TfrmHyperlink::cmbModuleChange()
{
    SyncTargetModule();
    edtTopics->SetTextEx({});
    txtTarget->clear();
    TargetTopicId = 0;
    cmbBkms->setCurrentIndex(-1);
    cmbBkms2->setCurrentIndex(-1);
    cmdOK->setEnabled(false);
}

void TfrmHyperlink::cmbBkmsChange()
{
    FillUntilList();
    // FillUntilList leaves the end unset, so a newly chosen bookmark gets "next" as its end by
    // default. If "none" was chosen as the start, BuildTopicTarget ignores this end.
    if (cmbBkms2->currentIndex() < 0)
        cmbBkms2->setCurrentIndex(1);
    BuildTopicTarget(TargetTopicId);
}
