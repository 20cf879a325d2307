/*
 * Takes key combinations on the X11 root window and turns their presses into OnHotKey calls.
 * Create picks the implementation: a factory from the context first, then X11 when the application
 * runs on it, else a grabber that refuses every key. In the X11 one, Register translates key and
 * modifiers to a key code and mask and records them; the native event filter compares incoming
 * presses with those records and queues the callback.
 */
#include "THotKeyGrabber.h"
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <vector>
#include "IHotKeyGrabberFactory.h"
#include "zvAppContext.h"
#ifdef ZV_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <cstdlib>
#endif

namespace {
// Where no global grab exists: every key is refused.
class TNoHotKeyGrabber final : public THotKeyGrabber {
public:
    using THotKeyGrabber::THotKeyGrabber;
    bool Register(int, int, Qt::KeyboardModifiers) override { return false; }
    void Unregister(int) override {}
};

#ifdef ZV_HAVE_XCB
// The X11 key symbol of the keys a hot key may use: letters, digits and F1..F24.
uint32_t KeySymOf(int key)
{
    // Letters are looked up by their lower-case symbol, whether or not Shift is among the
    // modifiers; Shift counts only through the mask.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return uint32_t('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return uint32_t(key);
    // The function key symbols are consecutive, so F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0xffbe + uint32_t(key - Qt::Key_F1);
    return 0;
}

uint16_t MaskOf(Qt::KeyboardModifiers modifiers)
{
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// Caps Lock and Num Lock change nothing about a hot key: each key is grabbed with every
// combination of the two.
constexpr uint16_t LockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The state bits compared on a press. Lock and mouse button bits drop out, so Control with Num
// Lock on (0x14) still equals a stored mask of 0x04.
constexpr uint16_t MeaningfulMask = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

class TX11HotKeyGrabber final : public THotKeyGrabber, public QAbstractNativeEventFilter {
public:
    TX11HotKeyGrabber(xcb_connection_t* connection, QObject* parent)
        : THotKeyGrabber(parent), m_connection(connection)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection);
        // Keys are grabbed on the root window of the first screen.
        m_root = xcb_setup_roots_iterator(setup).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~TX11HotKeyGrabber() override
    {
        // The application object may already be gone when the grabber is destroyed.
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
        // Each Unregister erases the last record, which is what ends this loop.
        while (!m_grabs.empty())
            Unregister(m_grabs.back().Id);
    }

    bool Register(int id, int key, Qt::KeyboardModifiers modifiers) override
    {
        // The old key goes first, so a failed call leaves the id with no key at all.
        Unregister(id);
        const xcb_keycode_t code = KeyCodeOf(KeySymOf(key));
        if (code == 0)
            return false;
        const uint16_t mask = MaskOf(modifiers);
        bool taken = true;
        for (uint16_t lock : LockMasks) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(m_connection, 1, m_root, mask | lock, code,
                                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            // The check waits for the server's answer to this one grab; a returned error is heap
            // memory that the caller must free.
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
                std::free(error);
                taken = false;
            }
        }
        if (!taken) {
            // Another program holds the key: give back what was taken, say nothing.
            Ungrab(code, mask);
            return false;
        }
        m_grabs.push_back({id, code, mask});
        return true;
    }

    void Unregister(int id) override
    {
        for (auto it = m_grabs.begin(); it != m_grabs.end(); ++it)
            if (it->Id == id) {
                Ungrab(it->Code, it->Mask);
                m_grabs.erase(it);
                return;
            }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
            return false;
        auto* press = reinterpret_cast<xcb_key_press_event_t*>(event);
        const uint16_t state = press->state & MeaningfulMask;
        for (const TGrab& g : m_grabs)
            if (g.Code == press->detail && g.Mask == state) {
                // Answered once the native event is done with, so the handler may open
                // windows and run event loops.
                const int id = g.Id;
                // The id is copied because the records may change before the queued call runs, and
                // with this as context the call is dropped if the grabber is destroyed first.
                QMetaObject::invokeMethod(
                    this, [this, id] {
                        if (OnHotKey)
                            OnHotKey(id);
                    },
                    Qt::QueuedConnection);
                // True keeps Qt from handling the press any further.
                return true;
            }
        return false;
    }

private:
    struct TGrab {
        int Id;
        xcb_keycode_t Code;
        uint16_t Mask;
    };

    void Ungrab(xcb_keycode_t code, uint16_t mask)
    {
        for (uint16_t lock : LockMasks)
            xcb_ungrab_key(m_connection, code, m_root, mask | lock);
        // The ungrab requests only sit in the connection's buffer until flushed.
        xcb_flush(m_connection);
    }

    // The first key code whose mapping carries the symbol; 0 when no key does.
    xcb_keycode_t KeyCodeOf(uint32_t keySym) const
    {
        // Zero also fills the empty slots of the keyboard mapping, so searching for it would find
        // an unrelated key.
        if (keySym == 0)
            return 0;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        const int first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, xcb_keycode_t(first), uint8_t(count)), nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        // The mapping is a flat table with perCode symbols per key code: with 7 per code, the
        // third code owns entries 14 to 20. The break leaves only the inner loop; the outer one
        // stops on found.
        for (int i = 0; i < count && !found; ++i)
            for (int j = 0; j < perCode; ++j)
                if (syms[i * perCode + j] == keySym) {
                    found = xcb_keycode_t(first + i);
                    break;
                }
        // The symbols lie inside the reply, so it is freed only after the search.
        std::free(reply);
        return found;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    std::vector<TGrab> m_grabs;
};
#endif
}

THotKeyGrabber* THotKeyGrabber::Create(QObject* parent)
{
    if (IHotKeyGrabberFactory* factory = FindService<IHotKeyGrabberFactory>())
        return factory->Create(parent);
#ifdef ZV_HAVE_XCB
    // The native interface is null when the application runs on another platform than X11.
    if (auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* connection = app->connection())
            return new TX11HotKeyGrabber(connection, parent);
#endif
    return new TNoHotKeyGrabber(parent);
}
