// The clipboard verse viewer's content: the references rendered under their headings,
// the links of each heading, the Bible the verses come from, shifting a range by the
// wheel, moving between references and the list of all of them.
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>
#include <QWheelEvent>
#include "ISystemInput.h"
#include "RvBibleUtilOptions.h"
#include "TfmBibleView.h"
#include "RvReader.h"
#include "RvVerseListUtil.h"
#include "TMyToolPalette.h"
#include "TVolumeManager.h"
#include "TfrmClipboardViewer.h"
#include "zvLanguage.h"
#include "zvSettings.h"
#include "zvStudyTools.h"
#include "IToolsHost.h"
#include "zvAppContext.h"

namespace {

namespace Style = RvBibleUtil::Style;

constexpr int kHeadingPara = Style::psCmHeader;
constexpr int kHeadingText = Style::tsCmHeaderBold;
constexpr int kRefText = Style::tsCmHeaderGray;
constexpr int kLinkText = Style::tsXref;

// The value of a key in a checkpoint tag: the text after the key up to the next "|".
QByteArray TagValue(const QByteArray& tag, const QByteArray& key)
{
    // A missing key gives an empty array; its toInt then reports failure, which is how ReaderWheel
    // tells a tag without the key from one holding the number 0. With the tag "K:12|L:3" and the
    // key "K:", the value starts at 2, the bar is at 4, and "12" comes back.
    const qsizetype at = tag.indexOf(key);
    if (at < 0)
        return {};
    const qsizetype from = at + key.size();
    const qsizetype to = tag.indexOf('|', from);
    // A length of -1 makes mid run to the end, so the last value in a tag needs no closing bar.
    return tag.mid(from, to < 0 ? -1 : to - from);
}

QString BookName(int book)
{
    // The number indexes BookInfos directly, counting from 1; anything outside 1 to MaxBook gives
    // a null string instead of a read past the table.
    return book >= 1 && book <= MaxBook ? BookInfos[book].Name : QString();
}

// The outline takes one pixel more than the 7 given, so the square fills pixels 1 to 8 and leaves
// a transparent margin of one pixel on each side.
QPixmap TestamentImage(const QColor& colour)
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setBrush(colour);
    p.setPen(colour.darker());
    p.drawRect(1, 1, 7, 7);
    return pm;
}

} // namespace

// The setting is "p:def" for the default Bible, "p:cur" for the one active in the main window, or
// a two-character prefix followed by a file's base name. The result is null when neither the
// choice nor the default yields a Bible, so callers that render or copy must test it.
TVolume* TfrmClipboardViewer::ChooseViewerBible(int verseIndex)
{
    TVolumeManager* volumes = VolumeManager();
    TVolume* defaultBible = volumes ? volumes->DefaultVolume : nullptr;
    const QString choice = ReadConfigString(QStringLiteral("text"), QStringLiteral("clipview"), QStringLiteral("p:def"));
    TVolume* chosen = nullptr;
    if (choice.compare(QLatin1String("p:def"), Qt::CaseInsensitive) == 0) {
        chosen = defaultBible;
    } else if (choice.compare(QLatin1String("p:cur"), Qt::CaseInsensitive) == 0) {
        if (const IToolsHost* host = FindService<IToolsHost>())
            chosen = host->ActiveBible();
    } else {
        // Drops the two-character prefix. What is left is compared, ignoring case, with the file
        // name up to its last dot, so "x:abc" finds a visible volume stored as abc.ext.
        const QString id = choice.mid(2);
        if (volumes && !id.isEmpty())
            for (TVolume* v : volumes->VisibleVolumes)
                if (v && QFileInfo(v->GetFileName()).completeBaseName().compare(id, Qt::CaseInsensitive) == 0) {
                    chosen = v;
                    break;
                }
        if (!chosen) {
            // The Bible is gone (or the value never named one): the default from now on.
            chosen = defaultBible;
            if (TTntMemIniFile* ini = GetConfig())
                ini->WriteString(QStringLiteral("clipview"), QStringLiteral("text"), QStringLiteral("p:def"));
        }
    }
    // Reached with nothing chosen when "p:cur" finds no host or no active Bible. The default
    // stands in for this call only and the setting keeps its value.
    if (!chosen)
        chosen = defaultBible;
    // A chosen Bible that lacks the verse gives way to the default, but only when the default does
    // have it; otherwise switching would gain nothing. An index of 0 skips this test.
    if (verseIndex > 0 && chosen && chosen != defaultBible && !chosen->HasVerse(verseIndex) && defaultBible
        && defaultBible->HasVerse(verseIndex))
        chosen = defaultBible;
    return chosen;
}

// Rebuilds the whole document from m_refs, which stays the one source of what is shown.
// DetectReferences calls it for a new text and ReaderWheel after changing a range, so neither
// edits the document in place.
void TfrmClipboardViewer::ShowReferences()
{
    RvDocument& doc = reader->Document();
    doc.Clear();
    // The hover mark names an item by part and number. After a rebuild the same number can belong
    // to another item, so the mark is dropped before new content goes in.
    m_hoverPart = nullptr;
    m_hoverItem = -1;
    RvPart& main = doc.Main();
    const IToolsHost* host = FindService<IToolsHost>();
    const QString section = host ? host->ActiveBibleSection() : QString();
    for (size_t i = 0; i < m_refs.size(); ++i) {
        const TClipRef& ref = m_refs[i];
        // A skipped reference still uses up its number, so checkpoints and link tags keep matching
        // positions in m_refs. ScrollToReference finds no checkpoint for it and leaves the view
        // alone.
        if (ref.Book <= 0 || ref.Items.empty())
            continue;
        const QByteArray index = QByteArray::number(qulonglong(i));
        // Names the heading so that ScrollToReference can find it: reference 2 gets "v2".
        main.AddCheckpoint(QStringLiteral("v") + QString::number(i));
        main.AddText(ClipRefs::RefToDisplayText(BookName(ref.Book), ref) + u' ', kHeadingText, kHeadingPara);
        main.AddText(QStringLiteral(" (") + ref.Text + u')', kRefText, -1);
        main.AddText(QStringLiteral(" - "), kRefText, -1);
        const std::pair<const char*, const char*> links[] = {
            {"rc_main_mnu_copy", "c"}, {"rc_clip_gotoverse", "g"}, {"rc_clip_pastetolist", "l"}};
        for (const auto& [text, letter] : links) {
            main.AddText(QStringLiteral("["), kRefText, -1);
            // The tag is the action letter, the reference's index and "_0": the copy link of the
            // third reference carries "c2_0". ReaderJump takes it apart again, so both must change
            // together.
            main.AddText(Translate(text), kLinkText, -1, QByteArray(letter) + index + "_0");
            main.AddText(QStringLiteral("]"), kRefText, -1);
        }
        // The first verse of the first item picks the Bible for the whole reference; its other
        // items are rendered from the same one.
        TVolume* bible = ChooseViewerBible(ref.Items.front().FirstIndex);
        m_currentBible = bible;
        // Without a Bible the heading and its links remain, with no verses under them.
        if (!bible)
            continue;
        TBCVRs ranges;
        for (const TClipRefItem& item : ref.Items)
            ranges.push_back(ClipRefs::ItemRange(item));
        // The number passed is the position in m_refs, not a count of rendered references.
        // ReaderWheel reads a reference number from an item's tag and uses it as such a position.
        RvBibleUtil::RenderClipboardRanges(doc, bible, int(i), section, i == 0, ranges);
    }
    lblTranslation->setText(m_currentBible ? u'(' + m_currentBible->ShortTitle + u')' : QString());
    reader->Format();
    reader->ScrollTo(0);
}

// Only an item whose checkpoint tag contains "_ZV_CMBCVR:" counts as a range the wheel can shift.
// It is remembered in m_hoverPart and m_hoverItem, which the drawing hooks set in BuildUi compare
// with each item they paint.
void TfrmClipboardViewer::ReaderHover(RvPart* part, int itemNo)
{
    // A negative m_autoClose means that mouse movement cancels the countdown; eventFilter applies
    // the same rule to plain moves.
    if (m_autoClose < 0 && tmr->isActive())
        StopAutoClose();
    const RvItem* item = part && itemNo >= 0 && itemNo < part->ItemCount() ? &part->Item(itemNo) : nullptr;
    const bool range = item && item->checkpoint && item->checkpoint->tag.contains("_ZV_CMBCVR:");
    const RvPart* newPart = range ? part : nullptr;
    const int newItem = range ? itemNo : -1;
    QFont f = lblTranslation->font();
    f.setBold(range);
    lblTranslation->setFont(f);
    lblTranslation->setText(range ? Translate("rc_clip_offsetvref")
                                  : (m_currentBible ? u'(' + m_currentBible->ShortTitle + u')' : QString()));
    // Repaints only when the mark moves to another item or goes away, not for each hover report.
    if (newPart != m_hoverPart || newItem != m_hoverItem) {
        m_hoverPart = newPart;
        m_hoverItem = newItem;
        reader->viewport()->update();
    }
}

// Returns true when the wheel has been used up and false when the reader should scroll as usual;
// eventFilter passes the answer on to Qt.
bool TfrmClipboardViewer::ReaderWheel(QWheelEvent* e)
{
    const int delta = e->angleDelta().y();
    if (e->modifiers().testFlag(Qt::ControlModifier)) {
        if (delta > 0)
            ZoomIn();
        else
            ZoomOut();
        return true;
    }
    const RvHit hit = reader->HitTest(e->position().toPoint(), false);
    if (!hit.Valid() || !hit.part->Item(hit.item).checkpoint)
        return false;
    const QByteArray tag = hit.part->Item(hit.item).checkpoint->tag;
    bool itemOk = false, refOk = false;
    const int itemIndex = TagValue(tag, "_ZV_CMBCVRIDX:").toInt(&itemOk);
    const int refIndex = TagValue(tag, "_ZV_CMBREFIDX:").toInt(&refOk);
    // The reference number must be proved valid before its Items are looked at, so the order of
    // these tests matters. toInt gives 0 on failure, which is why the ok flags are tested as well.
    if (!itemOk || !refOk || refIndex < 0 || size_t(refIndex) >= m_refs.size() || itemIndex < 0
        || size_t(itemIndex) >= m_refs[size_t(refIndex)].Items.size())
        return true;
    TClipRefItem& item = m_refs[size_t(refIndex)].Items[size_t(itemIndex)];
    // Turning the wheel away from the user moves to the verse before, towards the next one.
    const int shift = delta > 0 ? -1 : 1;
    // Both ends move by the same step, so the range keeps its length: 100 to 102 becomes 101 to
    // 103.
    const int first = item.FirstIndex + shift;
    const int last = item.LastIndex + shift;
    // A shift that would push either end out of 1 to MaxVerseIndex is refused as a whole rather
    // than shortening the range. A range starting at 1 stays put when shifted back.
    if (first < 1 || last < 1 || first > MaxVerseIndex || last > MaxVerseIndex)
        return true;
    item.FirstIndex = first;
    item.LastIndex = last;
    // ShowReferences scrolls to the top, so the position is saved and put back. Updates are off
    // meanwhile to keep that jump from being painted.
    const int y = reader->ScrollY();
    reader->setUpdatesEnabled(false);
    ShowReferences();
    reader->ScrollTo(y);
    reader->setUpdatesEnabled(true);
    return true;
}

void TfrmClipboardViewer::ScrollToReference(int index)
{
    RvPart& main = reader->Document().Main();
    const QString name = QStringLiteral("v") + QString::number(index);
    for (int i = 0; i < main.ItemCount(); ++i)
        if (main.Item(i).checkpoint && main.Item(i).checkpoint->name == name) {
            reader->ScrollToItem(&main, i);
            return;
        }
}

// At the last reference the number stays, but the view still scrolls back to its heading if the
// user had moved away.
void TfrmClipboardViewer::NextReference()
{
    if (m_currentRef < m_lastRef)
        ++m_currentRef;
    ScrollToReference(m_currentRef);
}

void TfrmClipboardViewer::PrevReference()
{
    if (m_currentRef > 0)
        --m_currentRef;
    ScrollToReference(m_currentRef);
}

// The menu is opened with popup, which returns at once, so it must outlive this method: it deletes
// itself on closing, and the QPointer ListMenu then turns null. MouseTick keeps the viewer open as
// long as ListMenu is set.
void TfrmClipboardViewer::ShowListMenu()
{
    if (m_refs.empty())
        return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* palette = new TMyToolPalette;
    palette->Images = {TestamentImage(QColor(0x99, 0x66, 0x33)), TestamentImage(QColor(0x33, 0x66, 0x99))};
    palette->Alignment = Qt::AlignLeft;
    for (size_t i = 0; i < m_refs.size(); ++i) {
        const TClipRef& ref = m_refs[i];
        // Each reference is added, even one ShowReferences skipped, so a cell's place equals its
        // index in m_refs. Book 39 gets the first square and book 40 the second.
        palette->AddItem(ClipRefs::RefToDisplayText(BookName(ref.Book), ref), int(i), ref.Book > 39 ? 1 : 0);
    }
    palette->SetRowsPerColumn(20);
    palette->OnPaintText = [this](TMyToolPalette*, int cell, QPainter& canvas) {
        QFont f = canvas.font();
        f.setBold(cell == m_currentRef);
        canvas.setFont(f);
    };
    palette->OnItemClick = [this](TMyToolPalette*, const QString&, int, const QVariant& data) {
        // The list can reach beyond the window. If the choice was made out there, the mouse watch
        // could close the viewer as soon as the list is gone, so the pointer is put just inside
        // the text.
        if (tmrMouse->isActive() && !frameGeometry().contains(SystemInput().CursorPos()))
            QCursor::setPos(reader->viewport()->mapToGlobal(QPoint(2, 2)));
        m_currentRef = data.toInt();
        ScrollToReference(m_currentRef);
    };
    palette->AddToMenu(menu);
    ListMenu = menu;
    menu->popup(tlbxTop->mapToGlobal(QPoint(0, 10)));
}

// Works from m_refs, so a range shifted by the wheel is copied as it is now shown. The first verse
// decides the Bible for the whole copy.
void TfrmClipboardViewer::CopyReference(int index)
{
    if (index < 0 || size_t(index) >= m_refs.size())
        return;
    const TBCVRs verses = ClipRefs::RefVerses(m_refs[size_t(index)]);
    if (verses.empty())
        return;
    TVolume* bible = ChooseViewerBible(BcvToVerseIndex(verses.front().First));
    if (bible)
        StudyTools::CopyRanges({bible}, verses);
}

void TfrmClipboardViewer::CopyFirstAndHide()
{
    if (m_refs.empty())
        return;
    CopyReference(0);
    HideViewer();
}

void TfrmClipboardViewer::AppendToList(const std::vector<int>& refIndexes, bool perItemBible)
{
    IToolsHost* host = FindService<IToolsHost>();
    if (!host)
        return;
    std::vector<uint32_t> packed;
    TVolumes bibles;
    // With one common Bible no verse is named, so the fallback for a missing verse does not apply.
    TVolume* common = perItemBible ? nullptr : ChooseViewerBible(0);
    for (const int r : refIndexes) {
        if (r < 0 || size_t(r) >= m_refs.size())
            continue;
        for (const TClipRefItem& item : m_refs[size_t(r)].Items) {
            // One verse is its index; more verses carry their count beyond the first
            // in the high 16 bits.
            const uint32_t first = uint32_t(item.FirstIndex);
            // Verses 100 to 102 become (2 << 16) | 100, which is 131172. The layout needs the
            // first index to fit into the low 16 bits. Each push here is matched by one into
            // bibles, keeping the two lists parallel.
            packed.push_back(item.LastIndex == item.FirstIndex ? first
                                                               : (uint32_t(item.LastIndex - item.FirstIndex) << 16) | first);
            bibles.push_back(perItemBible ? ChooseViewerBible(item.FirstIndex) : common);
        }
    }
    if (!packed.empty())
        host->AddVersesToList(packed, bibles);
}

void TfrmClipboardViewer::AppendAllToList()
{
    std::vector<int> all(m_refs.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = int(i);
    AppendToList(all, false);
}

// Takes the tags made by ShowReferences: for "g12_0" the underscore is at 3, so the two characters
// after the letter give index 12.
void TfrmClipboardViewer::ReaderJump(const QByteArray& tag)
{
    if (tag.size() < 2)
        return;
    const qsizetype underscore = tag.indexOf('_');
    bool ok = false;
    const int index = tag.mid(1, underscore < 0 ? -1 : underscore - 1).toInt(&ok);
    // Anything that does not name an existing reference with items is ignored; the 'g' branch
    // relies on this when it calls front().
    if (!ok || index < 0 || size_t(index) >= m_refs.size() || m_refs[size_t(index)].Items.empty())
        return;
    try {
        switch (tag[0]) {
        case 'c':
            CopyReference(index);
            break;
        case 'g':
            if (IToolsHost* host = FindService<IToolsHost>()) {
                const int first = m_refs[size_t(index)].Items.front().FirstIndex;
                host->JumpToVerse(first, ChooseViewerBible(first));
            }
            break;
        case 'l':
            AppendToList({index}, true);
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
        // A link that cannot be followed leaves the window as it is.
    }
}
