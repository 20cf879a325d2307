// The entries of the verse-list view as the user rearranges them: the entry menu, the
// entry commands (move, delete, widen, shift, sort, change Bible), and the wheel and keys
// that run them. Every command checks the current entry first: the list may have become
// shorter (another pane, a load) since the entry was marked.
#include "zvBibleViewKeys.h"
#include "TfmVerseList.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>
#include "RvBibleUtilView.h"
#include "RvReader.h"
#include "TBibleMenu.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "zvSettings.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

namespace {

// Counts verses after the first, so the longest passage is 201 verses. It bounds the passage menu
// and the Ctrl+Shift wheel.
constexpr int MaxPassage = 200;  // verses a passage may run past its first one

// An entry of one verse stores Tvi as 0, so Last comes out as 0 here. Code that shifts the range
// must first set Last to First.
TBCVR RangeOf(const TVLRec& e) { return {TBCV(uint32_t(e.Fvi)), TBCV(uint32_t(e.Tvi))}; }

// Entries store packed book, chapter and verse values. The running verse index is what sorting,
// HasVerse and passage lengths work with.
int FirstIndex(const TVLRec& e) { return BcvToVerseIndex(TBCV(uint32_t(e.Fvi))); }

// A heading inside the menu: the widget action takes over the label, and the menu owns the action,
// so clearing the menu disposes of both.
QAction* MenuLabel(QMenu* menu, const QString& text)
{
    auto* label = new QLabel(text, menu);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(23);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    auto* a = new QWidgetAction(menu);
    a->setDefaultWidget(label);
    menu->addAction(a);
    return a;
}

} // namespace

// ---- the menu ----

void TfmVerseList::ShowEntryMenu(int index, const QPoint& screen)
{
    m_entryMenu->clear();
    // The captures are by value because popup() returns at once and the item is triggered after
    // this method has ended. The item does not remember its entry: DoEntryCommand works on
    // m_current.
    auto command = [this](QMenu* menu, const QString& text, int cmd, TVolume* volume = nullptr) {
        QAction* a = menu->addAction(text);
        a->setData(cmd);
        connect(a, &QAction::triggered, this, [this, cmd, volume] { DoEntryCommand(cmd, volume); });
        return a;
    };
    // With index -1 everything in this block is left out and the menu offers only the close
    // command.
    if (ValidEntry(index)) {
        // Must be set before an item can run, since the commands and the Bible changes below act
        // on m_current and not on the index given here.
        m_current = index;
        const TVLRec entry = m_entries[size_t(index)];
        const int first = FirstIndex(entry);
        TVolume* own = EntryVolume(entry);
        const TVolumes sorted = TVolumeManager::SortByShortTitle(m_offered);
        MenuLabel(m_entryMenu, GlobalUtils::BcvrToDisplayText(RangeOf(entry), 1));
        QMenu* view = m_entryMenu->addMenu(Translate("rc_vl_mnu_view"));
        view->setObjectName(QStringLiteral("mnuView"));
        // Only the entry's first verse is tested, so a Bible that lacks later verses of the
        // passage is still offered.
        for (TVolume* v : sorted)
            if (v && v->HasVerse(first))
                command(view, v->ShortTitle, ecView, v);
        QMenu* move = m_entryMenu->addMenu(Translate("rc_vl_mnu_move"));
        move->setObjectName(QStringLiteral("mnuMove"));
        command(move, Translate("rc_vl_mnu_up"), ecUp);
        command(move, Translate("rc_vl_mnu_down"), ecDown);
        command(move, Translate("rc_vl_mnu_top"), ecTop);
        command(move, Translate("rc_vl_mnu_bottom"), ecBottom);
        command(m_entryMenu, Translate("rc_vl_mnu_passage"), ecPassage);
        QMenu* offset = m_entryMenu->addMenu(Translate("rc_vl_mnu_offset"));
        command(offset, Translate("rc_vl_mnu_offset_minus"), ecOffsetMinus);
        command(offset, Translate("rc_vl_mnu_offset_plus"), ecOffsetPlus);
        command(m_entryMenu, Translate("rc_vl_mnu_delete"), ecDelete);
        QMenu* change = m_entryMenu->addMenu(Translate("rc_vl_mnu_change_bible"));
        change->setObjectName(QStringLiteral("mnuChangeBible"));
        // The entry's own Bible is left out, as choosing it would change nothing.
        for (TVolume* v : sorted)
            if (v && v != own && v->HasVerse(first))
                connect(change->addAction(v->ShortTitle), &QAction::triggered, this, [this, v] { ChangeEntryVolume(v); });
        m_entryMenu->addSeparator();
        MenuLabel(m_entryMenu, Translate("rc_vl_mnu_vlactions"));
        QMenu* sort = m_entryMenu->addMenu(Translate("rc_vl_mnu_sort"));
        command(sort, Translate("rc_vl_mnu_sort_asc"), ecSortAsc);
        command(sort, Translate("rc_vl_mnu_sort_desc"), ecSortDesc);
        QMenu* all = m_entryMenu->addMenu(Translate("rc_vl_mnu_change_bible_all"));
        all->setObjectName(QStringLiteral("mnuChangeBibleAll"));
        // No verse test here: the entries start at different verses, so each offered Bible is
        // listed.
        for (TVolume* v : sorted)
            if (v)
                connect(all->addAction(v->ShortTitle), &QAction::triggered, this, [this, v] { ChangeAllVolumes(v); });
        m_entryMenu->addSeparator();
        QAction* copy = m_entryMenu->addAction(cmdCopySelection->text());
        copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
        // Decided once, while the menu is built, from the selection the reader has at that moment.
        copy->setEnabled(reader->HasSelection());
        connect(copy, &QAction::triggered, this, [this] { cmdCopySelectionClick(); });
        m_entryMenu->addSeparator();
    }
    // Follows another separator when an entry's items were added and leads the menu when none
    // were. Qt menus by default collapse neighbouring separators and hide a leading one.
    m_entryMenu->addSeparator();
    command(m_entryMenu, Translate("rc_main_mnu_closeview"), ecClose);
    m_entryMenu->popup(screen);
}

// Finds the entry by its checkpoint in the rendered document, for example "_ZV_VLIDX:4" for index
// 4, and turns the lower left corner of the item there into a screen point. Falls back to the
// viewport's top left corner when the tag or a valid rectangle is not found.
QPoint TfmVerseList::EntryMenuPoint(int index)
{
    RvPart* part = &reader->Document().Main();
    const TCheckpointRef at = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(index), part);
    if (at) {
        // A checkpoint may stand behind the last item of its part, so the item number is held to
        // the last one.
        const QRect r = reader->ItemRect(at.Part, std::min(at.ItemNo, at.Part->ItemCount() - 1));
        if (r.isValid())
            return reader->viewport()->mapToGlobal(reader->DocToClient(r.bottomLeft()));
    }
    return reader->viewport()->mapToGlobal(QPoint(0, 0));
}

// ---- the commands ----

void TfmVerseList::MoveEntry(int from, int to)
{
    // The entry moves; the ones it passes keep their order (a swap would scramble them when
    // an entry goes to the top or the bottom).
    const auto at = [this](int i) { return m_entries.begin() + i; };
    // With A B C D, moving 0 to 2 gives B C A D, and moving 3 to 1 gives A D B C. Equal positions
    // fall through both branches and change nothing. Both indexes must be valid entries.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (from > to)
        std::rotate(at(to), at(from), at(from + 1));
}

// Both ends are included and may come in either order. Moving entry 3 to the top needs 0, 1, 2 and
// 3, because each entry passed shifts by one place.
static std::vector<int> EntriesBetween(int a, int b)
{
    std::vector<int> entries;
    for (int e = std::min(a, b); e <= std::max(a, b); ++e)
        entries.push_back(e);
    return entries;
}

void TfmVerseList::RefreshChanged(const std::vector<int>& entries)
{
    // Each changed entry's row on its own: two swapped entries far apart leave the rows
    // between them alone.
    std::vector<int> done;
    for (const int e : entries) {
        // With three columns, entries 4 and 5 both give row 1, which is then rendered once. The
        // same check absorbs a repeated entry, such as {0, 0} from moving the first entry up.
        const int row = m_columns > 1 ? e / m_columns : e;
        if (std::find(done.begin(), done.end(), row) != done.end())
            continue;
        done.push_back(row);
        // With one column a single Refresh covers the whole list, so the remaining entries need no
        // turn.
        if (m_columns < 2) {
            Refresh();
            return;
        }
        RefreshEntries(e, e);
    }
}

// Commands that alter the list break out of the switch to the shared end, which renders, enables
// saving and then selects. Viewing and choosing a passage end return early, since they have not
// changed any entry by then.
void TfmVerseList::DoEntryCommand(int command, TVolume* volume)
{
    // Comes before the entry check so that closing also works on an empty list.
    if (command == ecClose) {
        if (OnCloseView)
            OnCloseView(this);
        return;
    }
    const int i = m_current;
    if (!ValidEntry(i))
        return;
    const int last = int(m_entries.size()) - 1;
    // Stays -1 for deleting and shifting, which therefore do not scroll.
    int select = -1;  // the entry marked (and scrolled to) afterwards
    // The entries changed in place; none means the whole list is rendered again.
    std::vector<int> changed;
    switch (command) {
    case ecUp:
        // The first entry stays where it is; the list still counts as changed.
        if (i > 0)
            MoveEntry(i, i - 1);
        select = std::max(0, i - 1);
        changed = {i, select};
        break;
    case ecDown:
        if (i < last)
            MoveEntry(i, i + 1);
        select = std::min(last, i + 1);
        changed = {i, select};
        break;
    case ecTop:
        MoveEntry(i, 0);
        select = 0;
        changed = EntriesBetween(0, i);
        break;
    case ecBottom:
        MoveEntry(i, last);
        select = last;
        changed = EntriesBetween(i, last);
        break;
    case ecView:
        if (OnShowVerse && volume)
            OnShowVerse(this, FirstIndex(m_entries[size_t(i)]), volume);
        return;
    case ecDelete:
        // Each later entry moves up one place, so changed stays empty and the whole list is
        // rendered.
        m_entries.erase(m_entries.begin() + i);
        // Deleting the last of five entries moves the mark from 4 to 3. Deleting the only entry
        // gives -1, which becomes 0; ValidEntry still refuses that while the list is empty.
        m_current = std::min(i, int(m_entries.size()) - 1);
        if (m_current < 0)
            m_current = 0;
        break;
    case ecPassage: {
        // The menu is made once and reused; only its range is set anew for each entry. Its click
        // arrives after this command has returned, so SetPassageEnd checks the current entry
        // again.
        if (!m_verseMenu) {
            m_verseMenu = new TBibleMenu(this);
            m_verseMenu->setObjectName(QStringLiteral("mnuPassage"));
            m_verseMenu->OnVerseClick = [this](TBibleMenu*, int16_t b, int16_t c, int16_t v) {
                const int vi = GlobalUtils::EncodeVerseIndex(b, c, v);
                if (vi > 0)
                    SetPassageEnd(vi);
            };
        }
        const int first = FirstIndex(m_entries[size_t(i)]);
        m_verseMenu->RangeFromVerseIndex = int16_t(first);
        // A passage starting at index 100 may end anywhere from 100 to 300, cut off at the last
        // verse index.
        m_verseMenu->RangeToVerseIndex = int16_t(std::min(MaxVerseIndex, first + MaxPassage));
        m_verseMenu->popup(QCursor::pos());
        return;
    }
    case ecSortAsc:
    case ecSortDesc: {
        // An exchange sort: entries with the same first verse end in the order the
        // exchanges leave them.
        const bool asc = command == ecSortAsc;
        // This is not a stable sort: first verses 5a, 5b, 3 end ascending as 3, 5b, 5a, because 3
        // changes places with 5a. The work grows with the square of the list's length.
        for (int a = 0; a <= last; ++a)
            for (int b = a + 1; b <= last; ++b) {
                const int x = FirstIndex(m_entries[size_t(a)]), y = FirstIndex(m_entries[size_t(b)]);
                if (asc ? y < x : y > x)
                    std::swap(m_entries[size_t(a)], m_entries[size_t(b)]);
            }
        // The mark keeps its position in the list and does not follow the entry that was there.
        select = i;
        break;
    }
    case ecOffsetPlus:
    case ecOffsetMinus: {
        TVLRec& e = m_entries[size_t(i)];
        TBCVR r = RangeOf(e);
        // Without this a one-verse entry would be shifted with an empty end.
        if (r.Last == 0)
            r.Last = r.First;
        const TBCVR shifted = ShiftBcvr(r, command == ecOffsetPlus ? 1 : -1);
        e.Fvi = int32_t(shifted.First);
        // Returns a one-verse range to its stored form, with 0 as the end.
        e.Tvi = shifted.Last == shifted.First ? 0 : int32_t(shifted.Last);
        changed = {i};
        break;
    }
    default:
        return;
    }
    // An empty list means the positions of many entries may have changed. RefreshChanged would do
    // nothing with it.
    if (changed.empty())
        Render();
    else
        RefreshChanged(changed);
    // Ctrl+S saves only while this action is enabled, so each command that edits the list must
    // switch it on.
    cmdVLSave->setEnabled(true);
    // Selecting comes after rendering, so that scrolling works on the new layout.
    if (select >= 0)
        SelectEntry(select, true);
}

// An end before the first verse is ignored, and the first verse itself turns the entry back into a
// single verse. MaxPassage is not applied here; the passage menu receives it as its range.
void TfmVerseList::SetPassageEnd(int verseIndex)
{
    if (!ValidEntry(m_current) || verseIndex < 1)
        return;
    TVLRec& e = m_entries[size_t(m_current)];
    const int first = FirstIndex(e);
    if (verseIndex < first)
        return;
    e.Tvi = verseIndex == first ? 0 : int32_t(VerseIndexToBcv(verseIndex));
    RefreshChanged({m_current});
    cmdVLSave->setEnabled(true);
}

// Vol is an index into m_listVolumes. A Bible already in that table only needs the entry pointed
// at it; a new one has the table rebuilt, and the other entries are renumbered to match.
void TfmVerseList::ChangeEntryVolume(TVolume* volume)
{
    if (!ValidEntry(m_current) || !volume)
        return;
    const auto it = std::find(m_listVolumes.begin(), m_listVolumes.end(), volume);
    if (it != m_listVolumes.end()) {
        m_entries[size_t(m_current)].Vol = int32_t(it - m_listVolumes.begin());
        RefreshChanged({m_current});
        cmdVLSave->setEnabled(true);
        return;
    } else {
        // A fresh table of the Bibles still used, in entry order, then the new one.
        TVolumes volumes;
        QStringList names;
        std::vector<int32_t> remap(m_listVolumes.size(), 0);
        for (size_t n = 0; n < m_entries.size(); ++n) {
            // Skipped so that the Bible this entry leaves drops out of the table unless another
            // entry uses it. With Bibles A, B, C and entries 0, 1, 0, giving the middle entry D
            // leaves the table A, D and the entries 0, 1, 0.
            if (int(n) == m_current)
                continue;
            // An index outside the table counts as the first Bible.
            const int32_t old = m_entries[n].Vol >= 0 && size_t(m_entries[n].Vol) < m_listVolumes.size() ? m_entries[n].Vol : 0;
            TVolume* v = m_listVolumes.empty() ? nullptr : m_listVolumes[size_t(old)];
            auto found = std::find(volumes.begin(), volumes.end(), v);
            if (found == volumes.end()) {
                volumes.push_back(v);
                // The saved name is carried over by the old index and not read from the Bible,
                // which may be standing in for a missing one. Names and Bibles must stay in step.
                names << (size_t(old) < size_t(m_listVolumeNames.size()) ? m_listVolumeNames[old] : QString());
                found = volumes.end() - 1;
            }
            m_entries[n].Vol = int32_t(found - volumes.begin());
        }
        volumes.push_back(volume);
        names << volume->Name;
        m_entries[size_t(m_current)].Vol = int32_t(volumes.size() - 1);
        // Replaced only now, because the loop reads the old table for each entry.
        m_listVolumes = std::move(volumes);
        m_listVolumeNames = names;
    }
    Render();
    cmdVLSave->setEnabled(true);
}

void TfmVerseList::ChangeAllVolumes(TVolume* volume)
{
    if (!volume || m_entries.empty())
        return;
    const QString question = FormatText(Translate("rc_msg_change_bible_all_confirm"), {volume->ShortTitle});
    // The second button, No, is the default, so pressing Enter straight away changes nothing.
    if (AppMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
        return;
    // The new table has one Bible, so index 0 is the only valid one. Entries, table and names must
    // change together.
    for (TVLRec& e : m_entries)
        e.Vol = 0;
    m_listVolumes = {volume};
    m_listVolumeNames = QStringList{volume->Name};
    Render();
    cmdVLSave->setEnabled(true);
}

// ---- wheel and keys ----

bool TfmVerseList::WheelEntry(int delta, Qt::KeyboardModifiers mods)
{
    // Other flags, such as the keypad one, are dropped so that the exact comparisons below hold.
    mods &= Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Only the direction counts: one call is one step, however large the delta.
    const int s = delta > 0 ? 1 : (delta < 0 ? -1 : 0);
    // Zooming needs no entry, so it is handled before the entry check. Selecting again brings the
    // current entry back into view after the size change.
    if (mods == Qt::ControlModifier) {
        if (delta < 1)
            ZoomOut();
        else
            ZoomIn();
        SelectEntry(m_current, true);
        return true;
    }
    // With nothing to act on, a wheel turn with a modifier is still reported as handled, while a
    // plain one is not.
    if (!ValidEntry(m_current) || s == 0)
        return mods != Qt::NoModifier;
    TVLRec& e = m_entries[size_t(m_current)];
    const int last = int(m_entries.size()) - 1;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        // Wheel towards the user lengthens the passage.
        const int first = FirstIndex(e);
        const int end = e.Tvi ? BcvToVerseIndex(TBCV(uint32_t(e.Tvi))) : first;
        // A one-verse entry at index 100 grows to 101 towards the user; away from the user it
        // stays at 100, as the end cannot pass the first verse.
        const int to = std::clamp(end - s, first, MaxVerseIndex);
        // A step beyond the limit is dropped but still counts as handled: from 100 to 300, one
        // more verse would make 201 past the first.
        if (to - first <= MaxPassage) {
            e.Tvi = to == first ? 0 : int32_t(VerseIndexToBcv(to));
            cmdVLSave->setEnabled(true);
            RefreshChanged({m_current});
            SelectEntry(m_current, true);
        }
        return true;
    }
    if (mods == (Qt::ShiftModifier | Qt::AltModifier)) {
        TBCVR r = RangeOf(e);
        if (r.Last == 0)
            r.Last = r.First;
        // Towards the user shifts the whole passage forward, like ecOffsetPlus.
        const TBCVR shifted = ShiftBcvr(r, -s);
        e.Fvi = int32_t(shifted.First);
        e.Tvi = shifted.Last == shifted.First ? 0 : int32_t(shifted.Last);
        cmdVLSave->setEnabled(true);
        RefreshChanged({m_current});
        SelectEntry(m_current, true);
        return true;
    }
    if (mods == Qt::ShiftModifier) {
        const int to = std::clamp(m_current - s, 0, last);
        MoveEntry(m_current, to);
        cmdVLSave->setEnabled(true);
        // m_current still holds the old position here, so both places the move touched are
        // rendered before the mark goes to the new one.
        RefreshChanged({m_current, to});
        SelectEntry(to, true);
        return true;
    }
    if (mods == Qt::NoModifier) {
        const TTntMemIniFile* ini = GetConfig();
        // Unless this option is on, the plain wheel is reported as not handled and the mark stays.
        if (!ini || !BibleViewKeys::ReadBool(*ini, QString::fromLatin1(m_section), "dbv.mwheel.moves.verse"))
            return false;
        SelectEntry(std::clamp(m_current - s, 0, last), true);
        return true;
    }
    return false;
}

bool TfmVerseList::HandleKey(QKeyEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = e->key();
    const int last = int(m_entries.size()) - 1;
    // Returns true even for an empty list, so the navigation keys count as handled there too. The
    // clamp lets callers pass positions beyond either end.
    auto go = [this, last](int index) {
        if (last >= 0)
            SelectEntry(std::clamp(index, 0, last), true);
        return true;
    };
    // Tested before the modifiers, so the menu key works with any of them held.
    if (key == Qt::Key_Menu) {
        if (ValidEntry(m_current))
            ShowEntryMenu(m_current, EntryMenuPoint(m_current));
        else
            ShowEntryMenu(-1, reader->viewport()->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_W:
            cmdVLContentsClick();
            return true;
        case Qt::Key_A:
            reader->selectAll();
            return true;
        case Qt::Key_C:
        case Qt::Key_Insert:
            // Through the pane, so that the clipboard viewer ignores the program's own copy.
            cmdCopySelectionClick();
            return true;
        case Qt::Key_S:
            // The key counts as handled even when there is nothing to save.
            if (cmdVLSave->isEnabled())
                cmdVLSaveClick();
            return true;
        case Qt::Key_P:
            // The list's reader keeps its Ctrl keys: printing is one of them.
            if (cmdPrint->isVisible())
                cmdPrint->trigger();
            return true;
        case Qt::Key_Plus:
        // On many keyboards plus is the shifted equals key; accepting equals lets the user zoom in
        // without Shift.
        case Qt::Key_Equal:
            ZoomIn();
            return true;
        case Qt::Key_Minus:
            ZoomOut();
            return true;
        default:
            break;
        }
    }
    if (mods == Qt::NoModifier) {
        switch (key) {
        case Qt::Key_Right:
        case Qt::Key_Down:
            return go(m_current + 1);
        case Qt::Key_Left:
        case Qt::Key_Up:
            return go(m_current - 1);
        case Qt::Key_Home:
            return go(0);
        case Qt::Key_End:
            return go(last);
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            // Three rows when there are several columns, so 9 entries with three columns; 6
            // entries in a single column.
            const int step = m_columns == 1 ? 6 : 3 * m_columns;
            return go(m_current + (key == Qt::Key_PageUp ? -step : step));
        }
        default:
            break;
        }
    }
    // Only Shift+Delete removes an entry; Delete alone is left unhandled.
    if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) {
        DoEntryCommand(ecDelete);
        return true;
    }
    if ((mods & Qt::ShiftModifier) && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up acts as a wheel turn away from the user, and the modifiers choose the action: Shift
        // moves the entry, Ctrl+Shift shortens the passage, Alt+Shift shifts it back.
        WheelEntry(key == Qt::Key_Up ? 1 : -1, mods);
        return true;
    }
    return false;
}
