// Key scripts: the keys a player presses, at times, written as text.
//
//   script := item { blank item }
//   item   := time ":" keys [ "/" hold ]
//   time   := seconds from the machine's power-on, decimal ("2", "2.75")
//   keys   := name { "+" name }   pressed in this order, released in reverse
//   hold   := seconds the keys stay down (default 0.05)
//
// "1:esc 1.5:2 2:1" taps Escape, then 2, then 1; "3:lalt+a" holds left Alt
// while a is tapped; "4:lctrl+rctrl+0" holds both Ctrl keys (1Dh and E0h 1Dh)
// while 0 is tapped.
//
// Names (without regard to case): a-z, 0-9, esc, enter, space, tab,
// backspace, minus, equals, grave, f1-f12, up, down, left, right, ins, del,
// home, end, pgup, pgdn, kp0-kp9, kpdot, kpenter, lctrl, rctrl, lalt, ralt,
// lshift, rshift; ctrl, alt and shift stand for the left keys.
//
// A script names host keys (platform/input/HostKeys.h): the headless backend
// turns each press and release into the set-1 bytes the keyboard sends; the
// SDL backend can be handed the same keys as host events. A hold of 0 is a
// tap whose press and release come together, as a host tool sends them: the
// keyboard controller holds the release back until the press could be seen
// (KeyboardController::ReceiveKey).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct KeyEvent {
    std::uint64_t time = 0; // microseconds of machine time
    int hostKey = 0;        // host scan code number
    bool release = false;
};

// The host scan code of a key name; false for an unknown name.
bool HostKeyByName(std::string_view name, int& hostScanCode);

// The events of the script, in time order (equal times in script order).
// false, with the reason in error, when the text does not parse; events is
// then left as it was.
bool ParseKeyScript(std::string_view text, std::vector<KeyEvent>& events, std::string& error);

} // namespace platform
