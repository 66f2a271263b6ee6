#pragma once

#include <wx/gdicmn.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <optional>
#include <utility>

class wxMouseEvent;

/// The presses of one pointer gesture, over every window of the painted framework. A press
/// that follows the one before within the toolkit's double-click interval and distance (or that
/// the toolkit reports as a double click) continues its gesture: a second, third or fourth press
/// of a double or triple click, however long ago the gesture's first press was. What lies under
/// the pointer does not matter, since rows move under a resting pointer (the next row's button
/// after the first row went): a button that acts at once acts on the gesture's first press only.
/// A pointer that went beyond the distance in between begins a new gesture, and so does a press in
/// another top-level window than the last one (or after that window went). Main thread only.
class PressGesture {
public:
    /// The toolkit's double-click interval in milliseconds and distance in pixels.
    struct Limits {
        long interval = 400;
        int distanceX = 5;
        int distanceY = 5;
    };

    /// Notes a press at `time` (the toolkit's milliseconds) and screen point `screen` in the
    /// top-level window `topLevel`; true when it continues the gesture of the press before.
    /// `toolkitDouble`: the toolkit itself counts it as a double click.
    bool press(long time, const wxPoint& screen, bool toolkitDouble, const Limits& limits,
               wxWindow* topLevel = nullptr);
    /// The pointer stands at `screen`: beyond the distance from the last press, the gesture
    /// ends and the next press begins a new one.
    void pointerAt(const wxPoint& screen, const Limits& limits);
    /// An element acted at once on a press of the current gesture.
    void setActed() { m_acted = m_last.has_value(); }
    /// The last press continued a gesture.
    bool continued() const { return m_continued; }
    /// `continued`, once: for a native button's command, which a key may also send.
    bool takeContinued() { return std::exchange(m_continued, false); }
    /// The last press continued a gesture in which something already acted.
    bool actedBefore() const { return m_continued && m_actedBefore; }
    void reset();

    /// The gesture of the program's pointer.
    static PressGesture& shared();
    /// The toolkit's current limits.
    static Limits toolkitLimits();
    /// Notes a left press or double click of `event` in the shared gesture; true when it
    /// continues it.
    static bool notePress(const wxMouseEvent& event);
    /// Notes the pointer's place in the shared gesture when it leaves a window.
    static void notePointerLeft();
    /// Notes the presses on `window` (a native button beside painted rows) in the shared
    /// gesture, so that a row that moves into its place, or it into a row's, does not take the
    /// rest of the gesture as a click of its own.
    static void watchPresses(wxWindow& window);

private:
    struct Press {
        long time = 0;
        wxPoint screen;
    };
    bool near(const wxPoint& screen, const Limits& limits) const;

    std::optional<Press> m_last;
    /// The top-level window of the last press; null also once that window is gone.
    wxWeakRef<wxWindow> m_topLevel;
    bool m_hadTopLevel = false;
    bool m_continued = false;
    bool m_acted = false;
    bool m_actedBefore = false;
};
