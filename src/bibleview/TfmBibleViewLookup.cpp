// Looking up the word under the pointer: when the pointer rests on a word that is no
// link, the pane gathers what the word carries (its Strong's and morphology entries, its
// lemma and original word, entries of the user's lookup dictionaries) into the popup
// window. A click on such a word reports its lookup words to the main window.
//
// Lemma, original word and homograph number come from module text and go into RTF and
// into a link: they are RTF-escaped and the link value percent-encoded, so a module's
// braces or backslashes cannot change the popup's document.
#include <QApplication>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include "zvBibleViewKeys.h"
#include "ISystemInput.h"
#include "RvBookUtil.h"
#include "RvBibleUtil.h"
#include "RvDocHelpers.h"
#include "RvReader.h"
#include "RvReaderAccess.h"
#include "RvRtfWriter.h"
#include "TMemDictionary.h"
#include "TURLData.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "Ttips2.h"
#include "zvBuckets.h"
#include "zvLanguage.h"
#include "zvLinks.h"
#include "zvRtfColor.h"
#include "zvSettings.h"
#include "zvStrings.h"

// Collects dictionary topics for the word under a resting pointer and renders them as one list in
// the shared popup. ReaderPointerEvent restarts a one-shot timer as the pointer moves over text
// that is no link; on timeout LookupTimer hit-tests again, reads the item's tag and gathers
// entries in order: links in the tag, morphology, lemma and original word, Strong's numbers,
// lookup dictionaries. Values taken from the tag become links that AddLookupRequest resolves. A
// hash over the entries keeps the popup from being filled again with what it already holds. A left
// click takes a separate path through WordClick, which passes words to OnWordClick.
struct TfmBibleView::TLookupEntry {
    // A raw pointer. It is null for a text link, whose RTF stands in Caption, and points into
    // Owned once MakeTopicFragment has replaced the topic, so it must not outlive the entry.
    TModule* Module = nullptr;
    int32_t Topic = 0;
    QString Anchor, AnchorEnd, Caption;
    std::shared_ptr<TMemDictionary> Owned;  // a fragment made for this showing only
};

namespace {

QString Tagged(const QString& tag, const char* marker)
{
    return GlobalUtils::GetTaggedValue(tag, QLatin1String(marker));
}

// RTF text of a module value: specials escaped, everything above ASCII as \uN.
QByteArray RtfOf(const QString& text)
{
    return GlobalUtils::WideToRtf(GlobalUtils::EscapeRtfW(text));
}

// If a tag carries both markers, the "same as previous" caption wins. With neither, the caption is
// empty.
QString CaptionFor(const QByteArray& tag)
{
    if (tag.contains(ZvLinks::MarkStrongSameAsPrev))
        return Translate("rc_strong_same_as_prev");
    if (tag.contains(ZvLinks::MarkStrongInOrig))
        return Translate("rc_strong_in_orig");
    return {};
}

uint32_t HashInt(uint32_t v)
{
    return ElfHashBuffer(&v, sizeof v);
}

} // namespace

// The timer is made at the first hover that needs it, so a null pointer simply means nothing is
// pending.
bool TfmBibleView::LookupPending() const
{
    return m_lookupTimer && m_lookupTimer->isActive();
}

// Returns true just for a right button press, which opens the pane's menu. The other events return
// false, so the reader goes on handling them, selection and link clicks included.
bool TfmBibleView::ReaderPointerEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // With a button held the user is selecting or dragging, so neither a tip nor a lookup is
        // started.
        if (mouse->buttons() != Qt::NoButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        const RvHit hit = reader->HitTest(at, true);
        Ttips2* tips = Ttips2::Instance();
        if (!hit.Valid()) {
            if (tips)
                tips->HideTip(0);
            if (m_lookupTimer)
                m_lookupTimer->stop();
            return false;
        }
        const RvItem& item = hit.part->Items[size_t(hit.item)];
        // Links have their own tip, so the pending word lookup is cancelled here.
        if (item.IsText() && reader->Style().Text(item.styleNo).jump) {
            if (m_lookupTimer)
                m_lookupTimer->stop();
            // A move event that repeats the last point does not ask for the same tip again.
            if (at != m_lastLinkPoint) {
                m_lastLinkPoint = at;
                ShowLinkTip(hit.part, hit.item, true);
            }
            return false;
        }
        m_lookupPoint = at;
        if (at.x() >= 0 && at.y() >= 0) {
            if (!m_lookupTimer) {
                m_lookupTimer = new QTimer(this);
                m_lookupTimer->setSingleShot(true);
                connect(m_lookupTimer, &QTimer::timeout, this, [this] { LookupTimer(); });
            }
            // Starting a running timer restarts it, so the lookup waits for the pointer to rest:
            // with a delay of 500 ms, moves at 0 and 300 ms lead to one lookup at 800 ms. A
            // negative setting counts as 0.
            m_lookupTimer->start(std::max(0, GetConfig() ? BibleViewKeys::ReadInt(*GetConfig(), QString::fromLatin1(m_iniSection), "dbv.lookup.delay")
                                                            : BibleViewKeys::DefaultNumber("dbv.lookup.delay")));
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() != Qt::RightButton)
            return false;
        PopupReaderMenu(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        if (mouse->button() == Qt::LeftButton)
            WordClick(mouse->position().toPoint());
        return false;
    }
    // Cancels just the pending lookup; a popup already on show is not hidden here.
    case QEvent::Leave:
        if (m_lookupTimer)
            m_lookupTimer->stop();
        return false;
    default:
        return false;
    }
}

// Resolves one request link and appends at most one entry. Links that are invalid, lead to no
// module topic or are not meant for the popup are dropped silently, so callers need not check
// whether the dictionary exists.
void TfmBibleView::AddLookupRequest(std::vector<TLookupEntry>& entries, const QByteArray& request,
                                    const QByteArray& itemTag)
{
    IURLDataPtr url = ParseURL(request, nullptr, QString::fromLatin1(m_iniSection));
    // A text link has no module: its text (RTF) is the entry.
    if (!url->IsValid() || !url->IsModuleLink() || !url->GetInPopup() || (!url->GetModule() && !url->HasTxt()))
        return;
    TLookupEntry entry;
    entry.Module = url->GetModule();
    entry.Topic = url->GetTopicId();
    entry.Anchor = url->GetAnchor();
    entry.AnchorEnd = url->GetAnchorEnd();
    entry.Caption = CaptionFor(itemTag);
    // The RTF of a text link replaces the caption derived from the tag. Reading it as Latin-1
    // loses nothing for links made by LookupTimer, whose RTF is plain ASCII after RtfOf.
    if (url->HasTxt())
        entry.Caption = QString::fromLatin1(url->GetTxt());
    // RenderTopicList receives modules, topics and captions but no anchors, so a topic limited by
    // two anchors has to be cut down beforehand. With one anchor or none the whole topic is
    // listed.
    if (entry.Module && !entry.Anchor.isEmpty() && !entry.AnchorEnd.isEmpty())
        MakeTopicFragment(entry);
    entries.push_back(std::move(entry));
}

// Renders the topic into an off-screen reader, trims it to the anchor range and stores the result
// as the only topic of a dictionary in memory. Each early return leaves the entry untouched, so on
// failure the popup shows the whole topic instead.
void TfmBibleView::MakeTopicFragment(TLookupEntry& entry)
{
    RvReader scratch;
    scratch.resize(reader->size());
    // The scratch reader gets the pane's size and a copy of its styles, so rendering there cannot
    // alter the style sheet the visible text uses.
    scratch.Document().SetStyleSheet(std::make_shared<RvStyleSheet>(reader->Style()));
    if (!RvBookUtil::RenderTopic(scratch.Document(), nullptr, entry.Module, entry.Topic, {}, RvBookUtil::PopupFlags))
        return;
    scratch.Format();
    RvReaderAccess view(scratch);
    if (!TrimToAnchorRange(view, entry.Anchor, entry.AnchorEnd))
        return;
    auto fragment = TMemDictionary::Create();
    // The subject is read from the original module, so this must happen before entry.Module and
    // entry.Topic are redirected below.
    const int32_t id = fragment->AddTopic(entry.Module->GetTopicSubject(entry.Topic),
                                          RvRtfWriter::Write(scratch.Document()));
    if (!id)
        return;
    // Owned keeps the fragment alive once the local pointer is gone; without it entry.Module would
    // dangle.
    entry.Owned = fragment;
    entry.Module = fragment.get();
    entry.Topic = id;
}

// Fills the popup for whatever lies under the pointer when the delay has run out. Each source
// appends to entries, and the order of appending is the order of the list on screen.
void TfmBibleView::LookupTimer()
{
    if (m_lookupTimer)
        m_lookupTimer->stop();
    Ttips2* tips = Ttips2::Instance();
    // While the popup is the active window the user is working in it, and a new lookup would
    // replace its content.
    if (!tips || !tips->IsAvailable() || tips->isActiveWindow())
        return;
    // The pointer is read afresh, since the text may have scrolled or the pointer moved since the
    // timer was started.
    const QPoint at = reader->viewport()->mapFromGlobal(SystemInput().CursorPos());
    const RvHit hit = reader->HitTest(at, true);
    if (!hit.Valid())
        return;
    const RvItem& item = hit.part->Items[size_t(hit.item)];
    if (!item.IsText() || reader->Style().Text(item.styleNo).jump || !reader->Style().Text(item.styleNo).unicode)
        return;
    const QByteArray tagUtf8 = RvBibleUtil::TagText(item.tag);
    const QString tag = QString::fromUtf8(tagUtf8);
    const QString section = QString::fromLatin1(m_iniSection);
    std::vector<TLookupEntry> entries;

    if (tagUtf8.contains(ZvLinks::Scheme)) {
        IURLsData links;
        ParseURLList(tagUtf8, nullptr, section, links);
        // The first link decides for the whole tag: if it is a popup link to a module, the other
        // valid module links are taken too, without testing their own popup flag.
        if (!links.empty() && links.front()->IsValid() && links.front()->GetInPopup() &&
            links.front()->IsModuleLink())
            for (const IURLDataPtr& link : links)
                if (link->IsValid() && link->IsModuleLink() && (link->GetModule() || link->HasTxt())) {
                    TLookupEntry entry;
                    entry.Module = link->GetModule();
                    entry.Topic = link->GetTopicId();
                    entry.Anchor = link->GetAnchor();
                    entry.AnchorEnd = link->GetAnchorEnd();
                    entry.Caption = link->HasTxt() ? QString::fromLatin1(link->GetTxt()) : CaptionFor(tagUtf8);
                    if (entry.Module && !entry.Anchor.isEmpty() && !entry.AnchorEnd.isEmpty())
                        MakeTopicFragment(entry);
                    entries.push_back(std::move(entry));
                }
    }

    TVolume* bible = m_currentVolume;
    if (m_viewType == vtParallel) {
        // The lazy match ends at the next bar or at the end of the tag, so "modid:abc|x" gives
        // "abc". This finds the column the pointer is on; if the tag names none or the file is
        // unknown, the current or active Bible is used.
        static const QRegularExpression modid(QStringLiteral("(modid:(.+?))(\\||$)"));
        const QRegularExpressionMatch m = modid.match(tag);
        if (m.hasMatch() && VolumeManager())
            if (TVolume* column = VolumeManager()->FindByFileName(m.captured(2)))
                bible = column;
        if (!bible)
            bible = ActiveVolume();
    }
    const bool ctrl = SystemInput().KeyboardModifiers() & Qt::ControlModifier;
    // Without a configuration the built-in default of the key applies, where any number but 0
    // means on.
    auto option = [&](const char* key) {
        TTntMemIniFile* ini = GetConfig();
        return ini ? BibleViewKeys::ReadBool(*ini, QString::fromLatin1(m_iniSection), key)
                   : BibleViewKeys::DefaultNumber(key) != 0;
    };

    if (m_viewType != vtList && bible) {
        // With "dbv.morph.ctrl" on, the entries appear only while Ctrl is held; with it off, Ctrl
        // makes no difference. The Strong's block below follows the same pattern.
        if (option("dbv.morph") && option("dbv.morph.instead.popup") &&
            (ctrl || !option("dbv.morph.ctrl"))) {
            // A Bible that names no dictionary of its own falls back to the general link name,
            // which ParseURL then resolves.
            QByteArray dictionary = bible->GetMorphDictionary().toUtf8();
            if (dictionary.isEmpty())
                dictionary = ZvLinks::NameMorph;
            for (const char* marker : {"_MORPH_", "_MORPH2_", "_MORPH3_"}) {
                const QString code = Tagged(tag, marker);
                if (!code.isEmpty())
                    AddLookupRequest(entries,
                                     ZvLinks::MakeLink({}, dictionary, ZvLinks::TopicQuery(code)), tagUtf8);
            }
            const QString lemma = Tagged(tag, "_LEMMA_");
            const QString original = Tagged(tag, "_ORIGWORD_");
            // Hebrew is tested before Greek. Other text gets no font switch and stays in the font
            // already in force.
            auto fontCode = [](const QString& text) -> QByteArray {
                if (GlobalUtils::HasHebrew(text))
                    return "\\f2";
                if (GlobalUtils::HasGreek(text))
                    return "\\f1";
                return {};
            };
            if (!lemma.isEmpty()) {
                const QString homograph = Tagged(tag, "_LEMHOM_");
                // RTF sizes are in half points: \fs20 sets the label at 10 points and \fs28 the
                // word at 14. The braces confine bold to the label, and the space after \fs28 ends
                // the control word without being printed.
                QByteArray rtf = "{\\b\\fs20 " + RtfOf(Translate("rc_lemma")) + ":} " + fontCode(lemma) + "\\fs28 " +
                                 RtfOf(lemma);
                if (!homograph.isEmpty())
                    rtf += " \\f0\\fs20 (" + RtfOf(homograph) + ")";
                AddLookupRequest(entries, ZvLinks::MakeTxtLink(rtf), tagUtf8);
            }
            if (!original.isEmpty()) {
                const QByteArray rtf = "{\\b\\fs20 " + RtfOf(Translate("rc_word")) + ":} " + fontCode(original) +
                                       "\\fs28 " + RtfOf(original);
                AddLookupRequest(entries, ZvLinks::MakeTxtLink(rtf), tagUtf8);
            }
        }
        if (option("dbv.strongs") && option("dbv.strongs.instead.popup") &&
            (ctrl || !option("dbv.strongs.ctrl"))) {
            QByteArray dictionary = bible->GetStrongsDictionary().toUtf8();
            if (dictionary.isEmpty())
                dictionary = ZvLinks::NameStrong;
            // A word may carry up to six Strong's numbers under separate markers. Gaps are
            // skipped, so a missing second number does not hide a third.
            for (int n = 1; n <= 6; ++n) {
                const QString number = GlobalUtils::GetTaggedValue(tag, QString::fromLatin1(ZvLinks::StrongMarker(n)));
                if (!number.isEmpty())
                    AddLookupRequest(entries, ZvLinks::MakeLink({}, dictionary, ZvLinks::TopicQuery(number)),
                                     tagUtf8);
            }
        }
    }

    if (option("dbv.lookup") && (!option("dbv.lookup.ctrl") || ctrl)) {
        QString word;
        bool stems = true;
        const QString lemma = Tagged(tag, "_LEMMA_");
        // A lemma is already the dictionary form, so it is looked up with fuzzy matching off. The
        // word read from the text may be inflected and is searched with it on.
        if (option("dbv.lookup.lemma") && !lemma.isEmpty()) {
            word = lemma;
            stems = false;
        } else {
            RvReaderAccess view(*reader);
            word = GetWordOrSelectionAt(view, at.x(), at.y()).trimmed();
        }
        if (!word.isEmpty()) {
            // Columns of the parallel view can hold different Bibles, so the dictionaries are
            // loaded again for the hovered column unless one set is to serve them all. The member
            // is overwritten and keeps this set afterwards.
            if (m_viewType == vtParallel && !option("dbv.lookup.same") && bible)
                m_lookupDictionaries = LoadLookupDictionaries(bible);
            const bool all = option("dbv.lookup.all");
            for (const TModulePtr& dictionary : m_lookupDictionaries) {
                if (!dictionary)
                    continue;
                // A fresh copy for each dictionary, so that nothing one call does to the flag
                // reaches the next.
                bool fuzzy = stems;
                const int32_t topic = dictionary->FindTopicByWord(word, fuzzy);
                if (topic <= 0)
                    continue;
                TLookupEntry entry;
                entry.Module = dictionary.get();
                entry.Topic = topic;
                entries.push_back(std::move(entry));
                // Unless all dictionaries are wanted, the first one that knows the word ends the
                // search, so their order matters.
                if (!all)
                    break;
            }
        }
    }
    if (entries.empty())
        return;

    // Hashing the previous key into the next makes the result depend on the order of entries as
    // well as on their content. Captions are mixed in because text links have no module, and lemma
    // and original word would otherwise be hard to tell apart.
    uint32_t key = 0;
    for (const TLookupEntry& e : entries) {
        key = HashInt(uint32_t(e.Topic)) ^ HashInt(key) ^ HashInt(uint32_t(reinterpret_cast<quintptr>(e.Module)));
        if (!e.Caption.isEmpty())
            key ^= ElfHashBuffer(e.Caption.utf16(), size_t(e.Caption.size()) * sizeof(char16_t));
    }
    // A negative content key is not taken as a match, so the popup is then filled again.
    if (!tips->IsAvailable() || (tips->ContentKey() >= 0 && tips->ContentKey() == int32_t(key)))
        return;
    tips->PrepareContent(1);
    // Three parallel lists: index i in each belongs to the same entry. They hold raw module
    // pointers, so entries must live until RenderTopicList has returned.
    std::vector<TModule*> modules;
    std::vector<int32_t> topics;
    QStringList captions;
    for (const TLookupEntry& e : entries) {
        modules.push_back(e.Module);
        topics.push_back(e.Topic);
        captions << e.Caption;
    }
    RvDocument& doc = tips->reader->Document();
    RvBookUtil::RenderTopicList(doc, nullptr, modules, topics, captions);
    tips->SetContentKey(int32_t(key));
    // The popup is shared and can outlive this pane, hence the guarded pointer. Passing reader2 as
    // the clicked reader tells readerJump that the click came from the popup and not from the
    // pane's text.
    QPointer<TfmBibleView> self(this);
    tips->SetJumpHandler([self](RvPart&, int, const QByteArray& t) {
        if (self)
            self->readerJump(t, {}, Ttips2::Instance() ? Ttips2::Instance()->reader2 : nullptr);
    });
    tips->ShowAt(reader);
    // The fragments made for this list go with the entries; the popup keeps its own copy.
}

// Offers the clicked word's values to OnWordClick in the configured order of sources: 1 Strong's
// number, 2 morphology code, 3 lemma, 4 the word or selection itself. Sources that are unchecked
// or yield nothing are passed over.
void TfmBibleView::WordClick(const QPoint& client)
{
    if (!OnWordClick)
        return;
    const RvHit hit = reader->HitTest(client, true);
    if (!hit.Valid())
        return;
    const QString tag = QString::fromUtf8(RvBibleUtil::TagText(hit.part->Items[size_t(hit.item)].tag));
    // Commentary links and the document's own commands ("Done" of a reading plan, the
    // chapter links) are clicked to act, not to look a word up.
    if (tag.contains(QLatin1String("_CMTLINK_")) || tag.startsWith(QLatin1String("cmd:")))
        return;
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    const QString section = QString::fromLatin1(m_iniSection);
    auto option = [&](const QByteArray& key) { return BibleViewKeys::ReadBool(*ini, section, key); };
    // The order as the options dialog shows it: a stored order missing sources gets them
    // at its end.
    const QString order = BibleViewKeys::WordClickOrder(BibleViewKeys::ReadText(*ini, section, "dbv.lookupoptions.order"));
    const bool all = option("dbv.lookupoptions.all");
    QPointer<TfmBibleView> self(this);
    for (const QChar source : order) {
        // Characters outside 1 to 4 in the stored order are ignored. The digit also forms the key
        // of its check box, so '3' reads the setting numbered 3.
        if (source < u'1' || source > u'4' || !option(BibleViewKeys::Numbered("dbv.lookupoptions.checked.", source.digitValue())))
            continue;
        QString value;
        if (source == u'1' && option("dbv.strongs.instead.popup")) {
            // Stops at the first marker with a value; unlike the popup, a click reports one
            // Strong's number at most.
            for (int n = 1; n <= 6 && value.isEmpty(); ++n)
                value = GlobalUtils::GetTaggedValue(tag, QString::fromLatin1(ZvLinks::StrongMarker(n)));
        } else if (source == u'2' && option("dbv.morph.instead.popup")) {
            value = Tagged(tag, "_MORPH_");
        } else if (source == u'3') {
            value = Tagged(tag, "_LEMMA_");
        } else if (source == u'4') {
            RvReaderAccess view(*reader);
            value = GetWordOrSelectionAt(view, client.x(), client.y()).trimmed();
        }
        // Values that are nothing but a number are skipped: "3056" is passed over, while "G3056"
        // is reported.
        bool number = false;
        value.toLongLong(&number);
        if (value.isEmpty() || number)
            continue;
        OnWordClick(this, value);
        // The handler may close this pane, so self is tested before the loop touches the reader or
        // the settings again. Without "all", the first reported value ends the loop.
        if (!self || !all)
            return;
    }
}
