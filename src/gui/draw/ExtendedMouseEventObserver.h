#pragma once

#include "gui/draw/ExtendedMouseActionObserveable.h"

#include <wx/event.h>
#include <wx/gdicmn.h>

class wxWindow;
class ExtendedMouseEvents;

/// Mix-in of a window that wants click sequences and drags instead of raw mouse events. Drag
/// phases reach both the virtual operations below and the slots of the signal base. List the
/// window class before this mix-in among the bases, so that the tracker unbinds its handlers
/// while the window still exists.
class ExtendedMouseEventObserver : public ExtendedMouseActionObserveable {
public:
    /// `window` is the deriving window itself.
    explicit ExtendedMouseEventObserver(wxWindow* window);
    ~ExtendedMouseEventObserver() override;
    ExtendedMouseEventObserver(const ExtendedMouseEventObserver&) = delete;
    ExtendedMouseEventObserver& operator=(const ExtendedMouseEventObserver&) = delete;

    /// A finished sequence of `count` clicks; `firstRelease` is its first button release.
    virtual void onClick(int count, const wxMouseEvent& firstRelease) = 0;
    virtual void onDragBegin(wxMouseEvent& event) = 0;
    virtual void onDrag(wxMouseEvent& event) = 0;
    virtual void onDragEnd(wxMouseEvent& event) = 0;
    /// Motion without a button held.
    virtual void onMouseMove(wxMouseEvent& event) = 0;

    /// Stops tracking: the window gets raw mouse events only from now on.
    void removeExtendedMouseEvents();
    bool isClicked() const;
    bool isDragging() const;
    /// Where the last press happened; (0, 0) once tracking stopped.
    wxPoint getInitPos() const;
    /// Forgets the running drag without reporting its end.
    void cancelDrag();
    /// The next release ends the click sequence at once.
    void ignoreFurtherClicks();
    /// Ends the click sequence now.
    void endClick();
    /// Ends a click that only waits for a possible second one (`ExtendedMouseEvents`).
    void endWaitingClick();
    /// Changes the pause after a release that ends a click sequence (tests lengthen it, so that a
    /// loaded machine cannot split a double click).
    void setClickInterval(int milliseconds);

protected:
    /// The tracker; null after `removeExtendedMouseEvents`.
    ExtendedMouseEvents* getExtendedMouseEvents() const { return m_events; }

private:
    ExtendedMouseEvents* m_events;
};
