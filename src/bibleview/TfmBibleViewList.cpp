// The Bible pane's verse list: made on first use and shown in place of the reader and the
// navigation toolbar, filled from the pane (Ctrl+L, drops on the reader, the main
// window's commands), and told of the pane's Bibles.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolBar>
#include "ISystemInput.h"
#include "RvReader.h"
#include "TDraggedVerses.h"
#include "TFlashHeader.h"
#include "TParsingHelper.h"
#include <QBoxLayout>
#include "TfmBibleView.h"
#include "TfmVerseList.h"
#include "zvSettings.h"

// Builds the verse list and moves verses into it from the selection, from Ctrl+L and from drops.
// EnsureVerseList creates the list once, hidden, and wires its callbacks back to the pane's own
// events. The adding methods go through ShowVerseList, which either switches the pane to vtList
// or, when jumping is turned off, just makes sure the list exists. Switching clears
// m_currentVolume, so whatever depends on the current Bible must be read before that call.
// ShowListOrReader then swaps the two widgets, and the reader's pixel density serves as the shared
// zoom of both.
TfmVerseList* TfmBibleView::EnsureVerseList()
{
    if (m_verseList)
        return m_verseList;
    auto* list = new TfmVerseList(this);
    m_verseList = list;
    list->ApplyOptions(m_iniSection);
    list->SetPixelsPerInch(reader->PixelsPerInch());
    // Hidden explicitly before it joins the layout, since Qt would otherwise show a widget added
    // to a visible parent. ShowListOrReader also relies on isHidden() being true here.
    list->hide();
    list->SetShowUserFormatting(m_ph->Options.ShowUserFormatting);
    // The list takes the reader's place in the text column, so that the hidden reader
    // leaves no empty share of the pane beside it.
    QBoxLayout* column = m_body;
    // Only layouts nested directly in m_body are searched. If none of them holds the reader, the
    // list goes into m_body itself.
    for (int i = 0; i < m_body->count(); ++i)
        if (auto* l = qobject_cast<QBoxLayout*>(m_body->itemAt(i)->layout()); l && l->indexOf(reader) >= 0)
            column = l;
    column->addWidget(list, 1);
    list->SetVolumes(m_volumes, m_defaultVolume);
    list->ShowList(-1);
    // Zooming in the list is stored in the reader, from which ShowListOrReader hands it back at
    // the next showing.
    list->OnFontChange = [this](TfmVerseList*, int ppi) { reader->SetPixelsPerInch(ppi); };
    // The OnVerseLink handler gets the first chance at the verse; this pane navigates only if it
    // leaves handled false.
    list->OnShowVerse = [this](TfmVerseList*, int verseIndex, TVolume* volume) {
        bool handled = false;
        if (OnVerseLink)
            OnVerseLink(this, VerseIndexToBcv(verseIndex), volume, handled);
        if (!handled)
            GoToVerseInVolume(verseIndex, volume);
    };
    list->OnActivate = [this](TfmVerseList*) { SetActive(true); };
    list->OnWordClick = [this](TfmVerseList*, const QString& word) {
        if (OnWordClick)
            OnWordClick(this, word);
    };
    list->OnVLChangeEvent = [this](TfmVerseList*, TBCV bcv) {
        if (!OnViewChanged)
            return;
        TVsRef ref;
        // An index below 1 is raised to 1, so the event carries a positive verse index.
        ref.VerseIndex = int16_t(std::max(1, BcvToVerseIndex(bcv)));
        OnViewChanged(this, ref, nullptr, vtList);
    };
    list->OnJump = [this](const QByteArray& tag) { readerJump(tag); };
    list->OnCloseView = [this](TfmVerseList*) {
        if (OnCloseView)
            OnCloseView(this);
    };
    list->OnListChanged = [this](TfmVerseList*, TVerseListAction action, int vlid, const QString& title) {
        if (OnListChanged)
            OnListChanged(this, action, vlid, title);
    };
    return list;
}

// With keepViewType the list is created but the view stays as it is, so callers may use
// m_verseList after either form.
void TfmBibleView::ShowVerseList(bool keepViewType)
{
    EnsureVerseList();
    if (keepViewType)
        return;
    // When the list is already showing, m_currentVolume is null, and the Bible remembered earlier
    // is kept.
    if (m_currentVolume)
        m_previousVolume = m_currentVolume;
    m_currentVolume = nullptr;
    m_viewType = vtList;
    SelectTab(nullptr, vtList);
    SetViewType(vtList);
}

// Shows the reader or the verse list as the view type asks.
void TfmBibleView::ShowListOrReader(TViewType viewType)
{
    if (!m_verseList)
        return;
    if (viewType == vtList) {
        // isHidden() reports the widget's own state, so the test also holds while the whole pane
        // is not on screen.
        if (!m_verseList->isHidden())
            return;
        reader->hide();
        m_flashHeader->hide();
        m_verseList->show();
        ApplyToolbarVisibility();
        // Options and zoom may have changed while the reader was in front, so they are applied
        // again at each switch.
        m_verseList->ApplyOptions(m_iniSection);
        m_verseList->SetPixelsPerInch(reader->PixelsPerInch());
        m_verseList->Refresh();
        m_verseList->reader->setFocus();
    } else if (!m_verseList->isHidden()) {
        m_verseList->hide();
        ApplyToolbarVisibility();
        reader->show();
        reader->setFocus();
    }
}

void TfmBibleView::AddVersesToList(const std::vector<uint32_t>& packed, const TVolumes& volumes)
{
    ShowVerseList(!ReadConfigBool("jump.to.verse.list.on.add", "general", true));
    m_verseList->AddVerses(packed, volumes);
}

void TfmBibleView::AddRangeToList(const TBCVR& range, TVolume* volume)
{
    ShowVerseList(!ReadConfigBool("jump.to.verse.list.on.add", "general", true));
    m_verseList->AddEntry(range, volume, true);
}

TBCVR TfmBibleView::GetSelectedRange()
{
    RvHit anchor, active;
    if (!reader->GetSelection(anchor, active))
        return {};
    // Walks back from the hit item to the nearest one that carries a verse, because the items
    // within a verse need not each name it. Gives 0 when none precedes it.
    auto verseAt = [](const RvHit& at) -> TBCV {
        for (int i = at.item; at.part && i >= 0; --i)
            if (const TBCV v = VerseOfItem(*at.part, i))
                return v;
        return 0;
    };
    TBCV a = verseAt(anchor), b = verseAt(active);
    if (!a || !b)
        return {};
    // A selection dragged upwards has its anchor after its active end. Dragging from verse 5 up to
    // verse 2 still yields 2 to 5, and a selection within one verse gets 0 as its end.
    if (BcvToVerseIndex(b) < BcvToVerseIndex(a))
        std::swap(a, b);
    return {a, a == b ? 0 : b};
}

bool TfmBibleView::AddSelectionToList(std::optional<Qt::KeyboardModifiers> keys)
{
    TVolume* volume = ActiveVolume();
    const int verse = GetVerseAbsolute();
    if ((m_viewType != vtSingle && m_viewType != vtParallel) || !volume || verse < 1)
        return false;
    // Read before ShowVerseList, as are the volume and the verse, because switching to the list
    // clears the current Bible and hides the reader.
    const TBCVR selected = GetSelectedRange();
    ShowVerseList(!ReadConfigBool("jump.to.verse.list.on.add", "general", true));
    // The optional builds the modifier override only when keys were passed, yet keeps it alive
    // until the add below is done.
    std::optional<TfmVerseList::TEventModifiers> decided;
    if (keys)
        decided.emplace(*m_verseList, *keys);
    if (selected.First)
        m_verseList->AddEntry(selected, volume, true);
    else
        m_verseList->AddVerse(uint32_t(verse), volume);
    return true;
}

bool TfmBibleView::ReaderListEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // Masked to three modifiers so that others, such as the keypad flag, do not defeat the
        // exact comparison. The GroupSwitchModifier test keeps AltGr+L from counting as
        // Ctrl+Alt+L.
        const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Ctrl+L adds; with Alt as well a range goes in one entry per verse.
        if (k->key() == Qt::Key_L && !k->modifiers().testFlag(Qt::GroupSwitchModifier)
            && (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::AltModifier))) {
            AddSelectionToList(SystemInput().KeyboardModifiers() | (mods & Qt::AltModifier));
            return true;
        }
        return false;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* d = static_cast<QDragMoveEvent*>(e);
        if (!TDraggedVerses::From(d->mimeData()))
            return false;
        d->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        const TDraggedVerses* verses = TDraggedVerses::From(d->mimeData());
        if (!verses)
            return false;
        d->acceptProposedAction();
        ShowVerseList(false);
        // The drop's own modifiers decide whether ranges are split.
        const TfmVerseList::TEventModifiers decided(*m_verseList, d->modifiers());
        m_verseList->DropVerses(*verses);
        return true;
    }
    default:
        return false;
    }
}
