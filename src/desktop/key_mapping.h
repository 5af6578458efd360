#pragma once
// Qt keys to the key codes the App's keyDown/keyUp take (app/app.h KeyCode): letters as the
// upper-case ASCII code and digits as their ASCII code, as the keyboard layout types them, and the
// few other keys the program reacts to. Any thread (pure).

#include <Qt>

namespace zk::desktop {

// The App's code of a key, or 0 for a key the program has no code for. `xkbScanCodes` says that
// `nativeScanCode` is an XKB keycode (X11, Wayland): the digit row is then recognised by position
// when the layout or Shift turns it into other characters, as the number keys keep their codes
// on every layout and with Shift.
int appKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, unsigned nativeScanCode, bool xkbScanCodes);

// Whether the platform's native scan codes are XKB keycodes.
bool platformHasXkbScanCodes();

}  // namespace zk::desktop
