#pragma once

#include "gui/draw/ExtendedMouseActionObserveable.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/timer.h>

class wxWindow;
class ExtendedMouseEventObserver;

/// Turns the left button, motion and leave events of one window into click sequences (reported
/// once the sequence is over), drag begin, drag, drag end and plain moves, and hands them to the
/// window viewed as `ExtendedMouseEventObserver`. Main thread only.
class ExtendedMouseEvents : public wxEvtHandler {
public:
    /// The id of the timer that ends a click sequence.
    static constexpr int CLICK_TIMER_ID = 175;
    /// The pause after a release that ends a click sequence, in milliseconds.
    static constexpr int CLICK_INTERVAL_MS = 300;
    /// Movement with a button held beyond this many pixels from the press starts a drag.
    static constexpr int DRAG_DISTANCE = 10;

    /// Binds the mouse handlers on `window` and resets the program-wide drag state.
    explicit ExtendedMouseEvents(wxWindow* window);
    /// Unbinds every handler.
    ~ExtendedMouseEvents() override;
    ExtendedMouseEvents(const ExtendedMouseEvents&) = delete;
    ExtendedMouseEvents& operator=(const ExtendedMouseEvents&) = delete;

    /// A click sequence is under way.
    bool isClicked() const { return m_clicked; }
    /// A drag runs somewhere in the program.
    bool isDragging() const { return s_dragging; }
    /// Where the last press happened.
    wxPoint getInitPos() const { return m_initPos; }
    /// Forgets the running drag without reporting its end.
    void cancelDrag() { s_dragging = false; }
    /// The next release ends the sequence at once.
    void ignoreFurtherClicks() { m_completeAtCount = m_clickCount + 1; }
    /// Ends the click sequence now, reporting the releases counted so far.
    void endClick();
    /// Ends a click that only waits out the interval for a second one: what comes next (a key,
    /// the focus moving elsewhere) must find the click's effect done, not undo its own later.
    void endWaitingClick()
    {
        if (m_clickTimer.IsRunning()) {
            endClick();
        }
    }
    /// The observed window as observer; null when it is none.
    ExtendedMouseEventObserver* getObserver();

    /// Changes the pause that ends a sequence (a test lengthens it so that a loaded machine
    /// cannot end a sequence between the clicks of a double click).
    void setClickInterval(int milliseconds) { m_clickInterval = milliseconds; }

private:
    void onClickDown(wxMouseEvent& event);
    void onClickUp(wxMouseEvent& event);
    void onMove(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onEventTimer(wxTimerEvent& event);
    void beginDrag(wxMouseEvent& event);

    static bool s_dragging;

    wxPoint m_initPos{0, 0};
    bool m_clicked = false;
    wxWindow* m_window;
    ExtendedMouseEventObserver* m_observer = nullptr;
    wxTimer m_clickTimer;
    int m_clickCount = 0;
    int m_completeAtCount = -1;
    wxMouseEvent m_firstRelease;
    int m_clickInterval = CLICK_INTERVAL_MS;
};
