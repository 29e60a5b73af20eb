/*
 * Emulates global hot keys on X11. RegisterHotKey turns a Latin letter or digit into a key code,
 * grabs it on the root window once for each lock combination, and records the grab in a single
 * native event filter installed on first use. The filter watches key presses, drops Caps Lock and
 * Num Lock from their state, and for a matching grab posts WM_HOTKEY to the registering window
 * with the grab's id and a packed key and modifier value. UnregisterHotKey releases all four grabs
 * and forgets the record; without xcb both calls return false.
 */
#include "platform/GlobalHotKey.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Platform {

#if QT_CONFIG(xcb)

namespace {

struct TGrab {
    HWND Window;
    int Id;
    xcb_keycode_t Code;
    uint16_t Modifiers;
    // The WM_HOTKEY lParam: the virtual key in the high 16 bits and the modifier flags in the low
    // 16, so 'A' (0x41) gives 0x410000 with the flags ORed in.
    LPARAM Message;
};

// Caps Lock and Num Lock must not stop the key, so each grab is made once for every
// combination of them, and a press is matched without them.
constexpr uint16_t LockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr std::array<uint16_t, 4> LockCombinations = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                      LockMasks};

xcb_connection_t *Connection() {
    auto *application = qGuiApp;
    if (!application)
        return nullptr;
    auto *x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t RootWindow(xcb_connection_t *connection) {
    // Uses the first screen's root window; a grab on the root receives presses whatever window has
    // focus.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The key code that produces the key's unshifted symbol (Latin letters and digits have
// their lower-case ASCII codes as key symbols).
xcb_keycode_t KeyCodeOf(xcb_connection_t *connection, unsigned virtualKey) {
    uint32_t symbol = 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z')
        symbol = virtualKey - 'A' + 'a';
    else if (virtualKey >= '0' && virtualKey <= '9')
        symbol = virtualKey;
    else
        return 0;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    // One request maps the whole key code range; the reply is freed with std::free when the
    // pointer goes out of scope.
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)),
            nullptr),
        &std::free);
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    const int total = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    // The bound keeps code * perCode inside the reply's symbol array; only each code's first
    // symbol is compared, and the lowest matching code wins.
    for (int code = 0; code < count && (code + 1) * perCode <= total; ++code)
        if (symbols[code * perCode] == symbol)
            return xcb_keycode_t(setup->min_keycode + code);
    // Zero means no key was found, which RegisterHotKey treats as failure.
    return 0;
}

uint16_t ModifierMask(unsigned modifiers) {
    uint16_t mask = 0;
    if (modifiers & MOD_ALT)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & MOD_CONTROL)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & MOD_SHIFT)
        mask |= XCB_MOD_MASK_SHIFT;
    return mask;
}

class THotKeyFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // The high bit marks events delivered through SendEvent; masking it lets those presses
        // match too.
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
            return false;
        const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
        // With the lock bits cleared, a press made while Caps Lock is on matches a grab recorded
        // without locks.
        const uint16_t state = press->state & uint16_t(~LockMasks);
        for (const TGrab &grab : Grabs) {
            if (grab.Code != press->detail || grab.Modifiers != state)
                continue;
            // Posted, not sent: the handler may hide windows, which must not happen
            // inside the platform's event processing.
            const HWND window = grab.Window;
            const auto id = WPARAM(grab.Id);
            const LPARAM data = grab.Message;
            QMetaObject::invokeMethod(
                qGuiApp, [=] { SendMessage(window, WM_HOTKEY, id, data); }, Qt::QueuedConnection);
            // Returning true consumes the press, so Qt does not also deliver it as a key event.
            return true;
        }
        return false;
    }

    std::vector<TGrab> Grabs;
};

THotKeyFilter *Filter() {
    // The lambda runs once; the filter is never deleted and stays installed for the rest of the
    // process.
    static THotKeyFilter *filter = [] {
        auto *created = new THotKeyFilter;
        qGuiApp->installNativeEventFilter(created);
        return created;
    }();
    return filter;
}

void Ungrab(xcb_connection_t *connection, const TGrab &grab) {
    for (uint16_t locks : LockCombinations)
        xcb_ungrab_key(connection, grab.Code, RootWindow(connection), grab.Modifiers | locks);
    xcb_flush(connection);
}

} // namespace

bool RegisterHotKey(HWND window, int id, unsigned modifiers, unsigned virtualKey) {
    xcb_connection_t *connection = Connection();
    if (!connection || !window)
        return false;
    const xcb_keycode_t code = KeyCodeOf(connection, virtualKey);
    if (code == 0)
        return false;
    // Registering an existing window and id pair again replaces its grab instead of adding a
    // second one.
    UnregisterHotKey(window, id);
    const uint16_t mask = ModifierMask(modifiers);
    const xcb_window_t root = RootWindow(connection);
    for (uint16_t locks : LockCombinations) {
        const xcb_void_cookie_t cookie = xcb_grab_key_checked(
            connection, 1, root, mask | locks, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // A checked request waits for the server's answer, so a key already grabbed by another
        // client fails here; grabs made for earlier lock combinations are released before
        // returning false.
        if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
            std::free(error);
            Ungrab(connection, {window, id, code, mask, 0});
            return false;
        }
    }
    const auto message = LPARAM((virtualKey << 16) | (modifiers & 0xFFFF));
    // The grab is recorded only after all four grabs have succeeded.
    Filter()->Grabs.push_back({window, id, code, mask, message});
    return true;
}

bool UnregisterHotKey(HWND window, int id) {
    xcb_connection_t *connection = Connection();
    if (!connection)
        return false;
    auto &grabs = Filter()->Grabs;
    const auto found = std::find_if(grabs.begin(), grabs.end(), [&](const TGrab &grab) {
        return grab.Window == window && grab.Id == id;
    });
    // An unknown pair returns false without contacting the server.
    if (found == grabs.end())
        return false;
    Ungrab(connection, *found);
    grabs.erase(found);
    return true;
}

#else

// Without xcb no global key can be grabbed.
bool RegisterHotKey(HWND, int, unsigned, unsigned) {
    return false;
}

bool UnregisterHotKey(HWND, int) {
    return false;
}

#endif

} // namespace Platform
