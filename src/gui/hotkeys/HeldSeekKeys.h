#pragma once

#include <functional>
#include <memory>

/// The keyboard's two seek media keys (fast forward and rewind), reported when they go down and
/// when they come up again, wherever the focus is: the Linux layer in place of the media
/// framework's seek commands, which report the begin and the end of a held seek (MPRIS knows no
/// held key). On X11 both keys are grabbed on the root window with any modifiers, through a
/// connection of their own that the GUI library's event loop watches. The server is asked for
/// detectable auto-repeat, so that a held key sends further presses but one release only; where
/// it cannot, a release that the same key's press follows at the same time is taken for a
/// repeat. Main thread only.
class HeldSeekKeys {
public:
    /// `forward` names the key; `down` is true when it went down (also for each repeat), false
    /// when it came up.
    using Listener = std::function<void(bool forward, bool down)>;

    virtual ~HeldSeekKeys() = default;

    /// Watches the keys of the display the program runs on; null where that cannot be done: not
    /// an X11 display, no key for them in the keyboard map, or another program holds them.
    static std::unique_ptr<HeldSeekKeys> open(Listener listener);
};
