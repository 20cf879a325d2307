#pragma once
// The program's private window messages. Each is a custom event type at a fixed offset
// above QEvent::User, so the numbers stay recognisable in logs; all of them are kept in
// this one place. As with window messages, a number means something only together with
// its receiver: the small numbers are reused by several kinds of window. Posted messages go through
// QCoreApplication::postEvent; sent ones through sendEvent on the GUI thread, or from a
// worker thread through ZvCallOnThreadOf (ZvSendMessage), so the worker waits for the
// answer as it would for a sent window message.
#include <QCoreApplication>
#include <QEvent>
#include <QtGlobal>
#include "zvCrossThreadCall.h"

namespace ZvMessages {

inline constexpr int Offset(int n) { return int(QEvent::User) + n; }
inline constexpr QEvent::Type Msg(int n) { return QEvent::Type(Offset(n)); }

// ---- To the main window ----
// wParam 1 shows the UTF-8 text in lParam as the current status (sent; the text lives
// only during the call); wParam 0 restores the usual caption (posted); 2 does nothing.
inline constexpr QEvent::Type WM_STATUS_TEXT = Msg(0x79);
inline constexpr QEvent::Type WM_ZV_STATUS = WM_STATUS_TEXT;
// Posted by the update check: wParam 1 = an answer arrived, lParam 1 = the user asked.
inline constexpr QEvent::Type WM_UPDATE_CHECK_DONE = Msg(0x7B);
// Sent: open the cross-reference sets manager.
inline constexpr QEvent::Type WM_ORGANIZE_XREFS = Msg(0x7D);
inline constexpr QEvent::Type WM_ZV_ORGANIZE_XREFS = WM_ORGANIZE_XREFS;
// Sent: every Bible pane's verse list reloads its list names.
inline constexpr QEvent::Type WM_VERSE_LISTS_CHANGED = Msg(0x82);
// Posted: rebind the editing actions; wParam = keep-targets flag.
inline constexpr QEvent::Type WM_UPDATE_EDIT_TOOLBAR = Msg(0x83);
// Sent: wParam = a module whose loaded topics may go unless a study pane shows it.
inline constexpr QEvent::Type WM_RELEASE_MODULE_TOPICS = Msg(0x84);
// Sent in the start-up chain: new modules, failed modules.
inline constexpr QEvent::Type WM_SHOW_NEW_MODULES = Msg(0x85);
inline constexpr QEvent::Type WM_SHOW_FAILED_MODULES = Msg(0x8A);
// Posted after the welcome screens: the start-up reports, then the daily readings.
inline constexpr QEvent::Type WM_STARTUP_CHECKS = Msg(0x8B);
// Sent: every Bible pane re-renders and re-applies its colours.
inline constexpr QEvent::Type WM_OPTIONS_CHANGED = Msg(0xEB);
// Sent by the update-check worker; the result (1 go ahead, 0 not) is the user's answer.
inline constexpr QEvent::Type WM_UPDATE_CONSENT = Msg(0xEC);
inline constexpr QEvent::Type WM_DONATION_CHECK = Msg(0xED);
inline constexpr QEvent::Type WM_SHOW_DONATION = Msg(0xEE);
inline constexpr QEvent::Type WM_UPDATE_CHECK_STAMP = Msg(0xEF);
// Posted: every study pane restarts live spelling.
inline constexpr QEvent::Type WM_SPELLING_READY = Msg(0xF4);
// Posted by the first show: welcome screens, then the start-up checks.
inline constexpr QEvent::Type WM_AFTER_FIRST_SHOW = Msg(0xF5);
// Sent: a reading-plan session changed (wParam = the session, lParam = the sender).
inline constexpr QEvent::Type WM_READING_PLAN_PROGRESS = Msg(0xF7);
inline constexpr QEvent::Type WM_NEW_READING_PLAN = Msg(0xF8);

// ---- To other windows; a number means something only together with its receiver ----
inline constexpr QEvent::Type WM_AFTER_PASTE = Msg(0x01);            // study pane
inline constexpr QEvent::Type WM_NAV_SEARCH_MATCH = Msg(0x80);       // study pane
inline constexpr QEvent::Type WM_DETECT_VREF_AT_CARET = Msg(0x81);   // study pane
inline constexpr QEvent::Type WM_TEXT_STYLE_CHANGED = Msg(0x86);     // study pane
inline constexpr QEvent::Type WM_SELECT_PICKED_MODULE = Msg(0x89);   // study and Bible pane
inline constexpr QEvent::Type WM_REFORMAT_READER = Msg(0xF3);        // study pane
inline constexpr QEvent::Type WM_RESUME_CLIPBOARD_VIEWER = Msg(0xF6);
inline constexpr QEvent::Type WM_AUTOSIZE_SEARCH_INPUT = Msg(0xF1);  // Bible search pane
// A drop-down form posts this to itself, so closing never runs inside the event that
// caused it.
inline constexpr QEvent::Type WM_POPUP_CLOSE = Msg(0x88);
// A verse-reference edit posts these to itself: report the chosen suggestion (wParam =
// item index); select all text.
inline constexpr QEvent::Type WM_VSE_SELECT_ITEM = Msg(0x87);
inline constexpr QEvent::Type WM_VSE_SELECT_ALL = Msg(0x01);
inline constexpr QEvent::Type WM_OPTIONS_SHOW_PAGE = Msg(0x01);      // Bible view options
inline constexpr QEvent::Type WM_EDIT_TREE_NODE = Msg(0x30A);
inline constexpr QEvent::Type WM_REFIT_IMAGE = Msg(0x01);            // image viewer frame
inline constexpr QEvent::Type WM_CLIP_FIRST_NOTICE = Msg(0x01);      // clipboard viewer
inline constexpr QEvent::Type WM_CLOSE_RANGES_POPUP = Msg(0x01);     // reading-plan wizard
inline constexpr QEvent::Type WM_CLOSE_PREVIEW_POPUP = Msg(0x02);    // reading-plan wizard
inline constexpr QEvent::Type WM_FIT_DROPDOWN = Msg(0x01);           // font box
// The toolbar theme notice the popup tips window answers.
inline constexpr QEvent::Type WM_THEME_CHANGED = Msg(0x13A);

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

// Sends the message and returns the receiver's answer. From another thread the call
// blocks until the receiver's thread has handled it; that thread must not be waiting
// for the caller (workers are stopped and joined before their receiver goes away).
inline qintptr ZvSendMessage(QObject* receiver, QEvent::Type type, quintptr wParam = 0, qintptr lParam = 0)
{
    if (!receiver)
        return 0;
    TZvMessageEvent e(type, wParam, lParam);
    ZvCallOnThreadOf(receiver, [&] { QCoreApplication::sendEvent(receiver, &e); });
    return e.Result;
}

inline void ZvPostMessage(QObject* receiver, QEvent::Type type, quintptr wParam = 0, qintptr lParam = 0)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, new TZvMessageEvent(type, wParam, lParam));
}
