// The Bible pane's keyboard and mouse: verse, chapter and book stepping, history, tab
// choice, typed verse and chapter numbers, view-option letters, zoom, copying, the wheel
// and the mouse's extra buttons; also the hand-over of a Bible read again from its file.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include "zvBibleViewKeys.h"
#include "ISystemInput.h"
#include "KeyDigits.h"
#include "RvBibleUtil.h"
#include "RvReader.h"
#include "TBibleHistory.h"
#include "TParsingHelper.h"
#include "TVolumeTabBar.h"
#include "TfmBibleView.h"
#include "zvSettings.h"
#include "zvStudyTools.h"

namespace {

constexpr Qt::KeyboardModifiers ModifierKeys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Right Alt with Left Ctrl (AltGr on many layouts) types characters; Qt cannot tell the
// left keys from the right ones, so Ctrl and Alt together count as AltGr.
bool IsAltGr(Qt::KeyboardModifiers shift)
{
    return shift.testFlag(Qt::GroupSwitchModifier)
           || (shift.testFlag(Qt::ControlModifier) && shift.testFlag(Qt::AltModifier));
}

} // namespace

bool TfmBibleView::ReaderKeyPress(QKeyEvent* e)
{
    int key = e->key();
    const int digit = PhysicalDigitOfKey(*e);
    if (digit >= 0)
        key = Qt::Key_0 + digit;
    const int pressed = key;
    Qt::KeyboardModifiers shift = e->modifiers();
    readerKeyDown(key, shift);
    // A key the table used without consuming it has done its work here as well.
    return key == 0 || key != pressed;
}

void TfmBibleView::readerKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == 0 || IsAltGr(shift))
        return;
    const Qt::KeyboardModifiers mods = shift & ModifierKeys;
    const bool none = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool alt = mods == Qt::AltModifier;
    const bool withShift = mods == Qt::ShiftModifier;
    auto consume = [&key](auto&& act) {
        key = 0;
        act();
    };
    // A row that acts without consuming leaves a mark, so that the reader is not handed
    // the key a second time.
    auto used = [&key] { key = -1; };

    switch (key) {
    case Qt::Key_Menu:
        OpenContextMenuAtVerse();
        used();
        return;
    case Qt::Key_Down:
        return consume([this] { SetVerse(Verse() + 1); });
    case Qt::Key_Up:
        return consume([this] { SetVerse(Verse() - 1); });
    case Qt::Key_Backspace:
        return consume([this] { HistoryBack(); });
    case Qt::Key_Left:
        if (alt)
            return consume([this] { HistoryBack(); });
        if (ctrl)
            return consume([this] { SetBook(m_book - 1); });
        return consume([this] { SetChapter(Chapter() - 1); });
    case Qt::Key_Right:
        if (alt)
            return consume([this] { HistoryNext(); });
        if (ctrl)
            return consume([this] { SetBook(m_book + 1); });
        return consume([this] { SetChapter(Chapter() + 1); });
    case Qt::Key_Space:
        if (!none)
            break;
        if (QScrollBar* bar = reader->verticalScrollBar(); bar->value() >= bar->maximum()) {
            SetChapter(Chapter() + 1);
        } else {
            const int steps = std::max(1, reader->viewport()->height() / std::max(1, bar->singleStep()));
            bar->setValue(std::min(bar->maximum(), bar->value() + steps * bar->singleStep()));
        }
        used();
        return;
    default:
        break;
    }

    if (alt) {
        QAction* tab = nullptr;
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            // Alt+1 the first Bible, ... Alt+0 the tenth.
            const int n = key == Qt::Key_0 ? 10 : key - Qt::Key_0;
            int seen = 0;
            for (QAction* a : Tabs())
                if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && ++seen == n) {
                    tab = a;
                    break;
                }
        } else if (key == Qt::Key_P) {
            tab = FindTabByKind(vtParallel);
        } else if (key == Qt::Key_L) {
            tab = FindTabByKind(vtList);
        } else {
            return;
        }
        key = 0;
        if (tab)
            TabTriggeredWithModifiers(tab, Qt::AltModifier);
        return;
    }

    // Zoom: the keypad's keys, or the main keyboard's, where plus may need Shift.
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier)
        && (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)) {
        ZoomBy(key == Qt::Key_Minus ? -1 : 1);
        used();
        return;
    }

    if (ctrl) {
        switch (key) {
        case Qt::Key_L:
            return consume([this] { AddSelectionToList(); });
        case Qt::Key_C:
            if (reader->HasSelection()) {
                StudyTools::SuspendWatch();
                reader->copy();
                StudyTools::ResumeWatch();
                used();
            } else if (m_viewType == vtSingle && m_currentVolume) {
                consume([this] { CopyVerse(GetVerseAbsolute(), m_currentVolume); });
            }
            return;
        case Qt::Key_O:
            return consume([this] {
                if (actOptions->isVisible())
                    actOptions->trigger();
            });
        case Qt::Key_P:
            return consume([this] {
                if (actBiblePrintText->isVisible())
                    actBiblePrintText->trigger();
            });
        case Qt::Key_T:
            return consume([this] { actShowHideViewerIcons->trigger(); });
        case Qt::Key_H:
        case Qt::Key_J:
            if (m_viewType != vtParallel)
                return;
            return consume([this, key] {
                QAction* a = key == Qt::Key_H ? actParHorizontal : actParVertical;
                if (!a->isChecked())
                    a->trigger();
            });
        default:
            break;
        }
    }

    if (withShift && (key == Qt::Key_M || key == Qt::Key_S)) {
        return consume([this, key] {
            ToggleSetting(key == Qt::Key_M ? "dbv.morph.instead.popup" : "dbv.strongs.instead.popup");
            RefreshKeepingVerse();
        });
    }

    if (none && key >= Qt::Key_A && key <= Qt::Key_Z) {
        // The checks follow the section, which the options dialog may have changed.
        UpdateViewOptionChecks();
        if (key == Qt::Key_U) {
            SetShowUserFormatting(!GetShowUserFormatting());
        } else {
            for (QAction* a : m_viewOptions)
                if (a->shortcut() == QKeySequence(key)) {
                    a->trigger();
                    break;
                }
        }
        ToggleSwitchableKey(key);
        used();
        return;
    }

    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        TypedDigit(key - Qt::Key_0, mods.testFlag(Qt::ShiftModifier));
        used();
    }
}

void TfmBibleView::ToggleSwitchableKey(int key)
{
    // Only letters are switches of a module's text: digits, keypad and function keys
    // would otherwise flip switches nobody sees.
    if (key < Qt::Key_A || key > Qt::Key_Z || m_iniSection.isEmpty() || !GetConfig())
        return;
    const char letter = char('a' + (key - Qt::Key_A));
    const QString section = QString::fromLatin1(m_iniSection);
    QString keys = GetConfig()->ReadString(section, QStringLiteral("dbv.switchable.keys"), {});
    if (keys.contains(QLatin1Char(letter)))
        keys.remove(QLatin1Char(letter));
    else
        keys += QLatin1Char(letter);
    GetConfig()->WriteString(section, QStringLiteral("dbv.switchable.keys"), keys);
    if (m_ph->Options.SeenOptionKeys.contains(letter))
        RefreshKeepingVerse();
}

void TfmBibleView::TypedDigit(int digit, bool chapter)
{
    const qint64 now = SystemInput().Milliseconds();
    const int kind = chapter ? 2 : 1;
    int d = digit;
    if (m_lastDigitTime >= 0 && now - m_lastDigitTime < DigitWindowMs && m_lastDigitKind == kind)
        d = (chapter ? Chapter() : Verse()) * 10 + digit;
    // A number that comes to 0 names nothing: the verse or chapter stays.
    if (d == 0 || m_chapterIndex < 1)
        return;
    if (chapter)
        SetChapter(std::min(d, int(BookInfos[size_t(m_book)].ChapterCount)));
    else
        SetVerse(std::min(d, int(VersesPerChapter[size_t(m_chapterIndex)])));
    m_lastDigitKind = kind;
    m_lastDigitTime = now;
}

void TfmBibleView::OpenContextMenuAtVerse()
{
    if (m_viewType != vtSingle && m_viewType != vtParallel)
        return;
    const int verse = Verse();
    RvPart* part = &reader->Document().Main();
    const TCheckpointRef ref = RvBibleUtil::FindCheckpointByTag("_ZV_VLIDX:" + QByteArray::number(verse), part);
    QPoint at(0, 0);
    if (ref) {
        // The item after the verse's mark: its first word, not the gap before it.
        const int item = ref.ItemNo + 1 < ref.Part->ItemCount() ? ref.ItemNo + 1 : ref.ItemNo;
        at = reader->DocToClient(reader->ItemRect(ref.Part, item).topLeft());
    }
    at.setX(std::max(0, at.x()));
    at.setY(std::clamp(at.y(), 0, std::max(0, reader->viewport()->height() - 1)));
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, reader->viewport()->mapToGlobal(at));
    QApplication::sendEvent(reader->viewport(), &menu);
}

bool TfmBibleView::ReaderWheel(QWheelEvent* e)
{
    // Ctrl: the reader zooms (see ZoomBy, which it calls once per burst).
    if (e->modifiers().testFlag(Qt::ControlModifier) || !GetConfig())
        return false;
    if (!BibleViewKeys::ReadBool(*GetConfig(), QString::fromLatin1(m_iniSection), "dbv.mwheel.moves.verse"))
        return false;
    const int delta = e->angleDelta().y();
    if (delta == 0)
        return false;
    SetVerse(Verse() + (delta < 0 ? 1 : -1));
    e->accept();
    return true;
}

bool TfmBibleView::ReaderMouseButton(QMouseEvent* e)
{
    // The mouse's extra buttons step through the history.
    if (e->button() == Qt::BackButton) {
        HistoryBack();
        return true;
    }
    if (e->button() == Qt::ForwardButton) {
        HistoryNext();
        return true;
    }
    return false;
}

void TfmBibleView::ReplaceVolume(TVolume* old, TVolume* now)
{
    if (!old || old == now)
        return;
    auto swap = [old, now](TVolume*& v) {
        if (v == old)
            v = now;
    };
    auto swapAll = [old, now](TVolumes& list) {
        if (now)
            std::replace(list.begin(), list.end(), old, now);
        else
            std::erase(list, old);
    };
    swapAll(m_volumes);
    swapAll(m_parallelVolumes);
    swapAll(m_shownParallel);
    swap(m_defaultVolume);
    swap(m_previousVolume);
    swap(m_missingVolumeStandIn);
    swap(m_currentVolume);
    swap(m_ctxBible);
    for (TVsRef& r : m_vsRef)
        swap(r.Volume);
    for (int i = 0; i < m_history->Count(); ++i) {
        TBibleHistoryData& entry = m_history->At(i);
        swap(entry.Volume);
        for (TVsRef& r : entry.Passage)
            swap(r.Volume);
    }
    if (!now)
        m_history->Prune(m_volumes);
    for (QAction* a : Tabs())
        if (TTlbxTabData* d = TabData(a); d && d->Volume == old) {
            d->Volume = now;
            if (now)
                a->setText(now->ShortTitle);
        }
    if (m_verseList)
        m_verseList->ReplaceVolume(old, now);
    if (!now) {
        // The tab of a Bible that is gone goes with it.
        for (QAction* a : Tabs())
            if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && !d->Volume) {
                delete d;
                delete a;
            }
        tabsVolumes->SetTabs(Tabs());
        if (!m_defaultVolume && !m_volumes.empty())
            m_defaultVolume = m_volumes.front();
        if (!m_currentVolume)
            m_currentVolume = m_defaultVolume;
        UpdateHistoryButtons();
    }
    tabsVolumes->Relayout();
}
