#pragma once

#include <wx/gdicmn.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

/// Moves the real pointer through the screen points, one motion each, all of them taken by the
/// window server before the program reads the first: what a busy machine or a quick hand brings
/// the toolkit in one go. (A simulator's moves let the program handle each one before the next.)
/// False when the display or its test extension is missing.
bool movePointerInOneGo(const std::vector<wxPoint>& screenPoints);

/// Clicks the first button `presses` times where the pointer rests, a press every `interval`
/// (each released 40 ms after it), spaced by the window server itself: the presses carry their
/// times whatever the program does meanwhile. Returns once the server has taken the last
/// release; call it aside (`std::async`) while the main loop turns, so that the program sees
/// each press as it comes. False when the display or its test extension is missing.
bool clickRepeatedly(int presses, std::chrono::milliseconds interval);

/// A key as the keyboard gives it: its key symbol (an X keysym; a character of Latin-1 is its
/// own), pressed alone or with Ctrl held.
struct KeyStroke {
    unsigned long keysym = 0;
    bool control = false;
};

/// Each unshifted character of `text` (small letters, digits, '.', '-', …) as a key stroke.
std::vector<KeyStroke> keyStrokesOf(const std::string& text);

/// Presses and releases the keys one after another, Ctrl held around those that want it, all of
/// them taken by the window server before the program reads the first: keys typed faster than
/// the program answers them, going to the window that has the keyboard. (The simulator's keys
/// let the program handle each one before the next, and give the keyboard to the window that
/// the toolkit last saw active first.) False when the display or its test extension is missing,
/// or a key has no key code.
bool typeInOneGo(const std::vector<KeyStroke>& keys);

}  // namespace testsupport
