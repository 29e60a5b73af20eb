#pragma once
// System-wide hot keys. Where the display is X11 the key is grabbed on the root window
// and its press reaches the registering window as WM_HOTKEY, posted to the GUI loop;
// elsewhere (Wayland, the offscreen platform) nothing can grab a key and registering
// reports false. Tests send WM_HOTKEY themselves.

#include "platform/WindowMessages.h"

namespace Platform {

constexpr unsigned MOD_ALT = 0x0001;
constexpr unsigned MOD_CONTROL = 0x0002;
constexpr unsigned MOD_SHIFT = 0x0004;

// `virtualKey` is a letter 'A'..'Z' or a digit '0'..'9'. False when the platform has no
// grab, the key is unknown or another client holds it.
bool RegisterHotKey(HWND window, int id, unsigned modifiers, unsigned virtualKey);
// Releases the key registered under (window, id); false when there was none.
bool UnregisterHotKey(HWND window, int id);

} // namespace Platform
