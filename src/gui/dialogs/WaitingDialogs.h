#pragma once

#include <vector>

class Q7DialogBase;
class wxEventLoopBase;
class wxWindow;

/// The opens that wait in a loop of their own, innermost last: this program's modal and
/// pseudo-modal dialogs and, once `recordToolkitDialogs` ran, the toolkit's modal dialogs among
/// them (a file chooser). Each wait knows its own loop: a pseudo-modal dialog hands it over; the
/// loop of a modal `wxDialog` is the one that runs when the first event after the wait's start
/// is handled in another loop than the one the wait began in, which is before any handler
/// could have started a further loop. A loop that is no dialog's (a wait for the network, a
/// progress pump) is never taken for one. Main thread only.
class WaitingDialogs {
public:
    struct Wait {
        wxWindow* window = nullptr;
        /// Null for a dialog of the toolkit.
        Q7DialogBase* dialog = nullptr;
        /// The loop that ran when the wait began (null before the main loop).
        wxEventLoopBase* outer = nullptr;
        /// The wait's own loop; null until it is known.
        wxEventLoopBase* loop = nullptr;
        /// The wait is to end as soon as its loop is known.
        bool exitPending = false;
    };

    WaitingDialogs() = delete;

    /// Notes the start of the wait of the dialog whose window is `window` (`dialog` null for a
    /// dialog of the toolkit), with its own `loop` when that is known already. Nothing when the
    /// window waits already.
    static void begin(wxWindow* window, Q7DialogBase* dialog, wxEventLoopBase* loop = nullptr);
    /// Notes the end of the wait of `window`; nothing when it does not wait.
    static void end(const wxWindow* window);
    /// The wait of `window`, or null. Valid until the next `begin` or `end`.
    static const Wait* find(const wxWindow* window);
    /// The waits, innermost last.
    static const std::vector<Wait>& all();
    /// Whether the wait of `window` runs the innermost loop: its own loop is the active one, or,
    /// while that is not known yet, no newer wait began.
    static bool isInnermost(const wxWindow* window);
    /// Ends the loop of the wait of `window`: at once when it is the innermost, else as soon as
    /// the newer loops have returned; a loop not yet known ends as soon as it is known.
    static void exitLoop(const wxWindow* window);
    /// From now on the toolkit's modal dialogs (`wxDialog::ShowModal` of a dialog without the
    /// mixin, a file chooser) wait here too, none opens while the program quits, and the main
    /// window's quit key pressed in one quits (`ToolkitInnerDialogs::forwardQuitKey`). Once is
    /// enough; later calls change nothing.
    static void recordToolkitDialogs();
};
