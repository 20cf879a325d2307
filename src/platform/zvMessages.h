#pragma once
// The program's private window messages. Each is a custom event type at the same offset
// above QEvent::User as the message has above WM_USER in the original message numbering,
// so the numbers stay recognisable in logs and stay unique in one place. Posted messages
// go through QCoreApplication::postEvent, sent ones through sendEvent on the GUI thread.
#include <QEvent>
#include <QtGlobal>

namespace ZvMessages {

inline constexpr int Offset(int n) { return int(QEvent::User) + n; }

// To the main window: wParam 1 shows the UTF-8 text in lParam as the current status
// (sent; the text lives only during the call); wParam 0 clears it (posted).
inline const QEvent::Type WM_ZV_STATUS = QEvent::Type(Offset(0x79));
// To the main window: open the cross-reference sets manager (sent).
inline const QEvent::Type WM_ZV_ORGANIZE_XREFS = QEvent::Type(Offset(125));
// The Bible search pane posts this to itself after its input changed: fit the input's
// font size and height to the text.
inline const QEvent::Type WM_AUTOSIZE_SEARCH_INPUT = QEvent::Type(Offset(0xF1));
// To the main window: a reading-plan session changed (sent).
inline const QEvent::Type WM_READING_PLAN_PROGRESS = QEvent::Type(Offset(0xF7));
// A drop-down form posts this to itself, so closing never runs inside the event that
// caused it.
inline const QEvent::Type WM_POPUP_CLOSE = QEvent::Type(Offset(0x100));
// A verse-reference edit posts these to itself: select all text; report the chosen
// suggestion (wParam = item index).
inline const QEvent::Type WM_VSE_SELECT_ALL = QEvent::Type(Offset(0x101));
inline const QEvent::Type WM_VSE_SELECT_ITEM = QEvent::Type(Offset(0x102));

}

// A private message with the two parameters of a window message.
class TZvMessageEvent : public QEvent {
public:
    TZvMessageEvent(QEvent::Type type, quintptr wParam, qintptr lParam)
        : QEvent(type), WParam(wParam), LParam(lParam)
    {
    }
    const quintptr WParam;
    const qintptr LParam;
    // What the receiver answers to a sent message.
    qintptr Result = 0;
};
