/*
 * Turns the raw mouse events of a window into clicks and drags with a small state machine. A press
 * sets the click mark, releases are counted, and a timer started after a release closes the
 * sequence through `endClick`, unless a requested count closes it first. Enough motion with a
 * button held turns the open sequence into a drag, which the next release ends. The drag flag is
 * static, so a drag begun in one window is also seen by the trackers of other windows.
 */
#include "gui/draw/ExtendedMouseEvents.h"

#include "gui/draw/ExtendedMouseEventObserver.h"
#include "gui/utils/GuiUtils.h"

#include <wx/utils.h>
#include <wx/window.h>

bool ExtendedMouseEvents::s_dragging = false;

ExtendedMouseEvents::ExtendedMouseEvents(wxWindow* window)
    : m_window(window), m_clickTimer(this, CLICK_TIMER_ID)
{
    s_dragging = false;
    if (m_window != nullptr) {
        m_window->Bind(wxEVT_LEFT_DOWN, &ExtendedMouseEvents::onClickDown, this);
        // GTK reports the second press of a double click only as a double click.
        m_window->Bind(wxEVT_LEFT_DCLICK, &ExtendedMouseEvents::onClickDown, this);
        m_window->Bind(wxEVT_LEFT_UP, &ExtendedMouseEvents::onClickUp, this);
        m_window->Bind(wxEVT_MOTION, &ExtendedMouseEvents::onMove, this);
        m_window->Bind(wxEVT_LEAVE_WINDOW, &ExtendedMouseEvents::onLeave, this);
    }
    Bind(wxEVT_TIMER, &ExtendedMouseEvents::onEventTimer, this, CLICK_TIMER_ID);
}

ExtendedMouseEvents::~ExtendedMouseEvents()
{
    m_clickTimer.Stop();
    // The window is called here, so it must still exist. Each binding of the constructor is undone
    // with the same method and object; a new one there needs its counterpart here.
    if (m_window != nullptr) {
        m_window->Unbind(wxEVT_LEFT_DOWN, &ExtendedMouseEvents::onClickDown, this);
        m_window->Unbind(wxEVT_LEFT_DCLICK, &ExtendedMouseEvents::onClickDown, this);
        m_window->Unbind(wxEVT_LEFT_UP, &ExtendedMouseEvents::onClickUp, this);
        m_window->Unbind(wxEVT_MOTION, &ExtendedMouseEvents::onMove, this);
        m_window->Unbind(wxEVT_LEAVE_WINDOW, &ExtendedMouseEvents::onLeave, this);
    }
    Unbind(wxEVT_TIMER, &ExtendedMouseEvents::onEventTimer, this, CLICK_TIMER_ID);
    m_window = nullptr;
    m_observer = nullptr;
}

ExtendedMouseEventObserver* ExtendedMouseEvents::getObserver()
{
    // The cast waits for the first use because a window still under construction does not yet show
    // its derived type to `dynamic_cast`. Success is cached; a failed cast is tried again at the
    // next call.
    if (m_observer == nullptr && m_window != nullptr) {
        m_observer = dynamic_cast<ExtendedMouseEventObserver*>(m_window);
    }
    return m_observer;
}

void ExtendedMouseEvents::endClick()
{
    m_clickTimer.Stop();
    // The observer is called before the state is reset, so `isClicked()` still holds during
    // `onClick`. A sequence without a counted release ends silently.
    if (m_clicked && m_clickCount > 0) {
        if (ExtendedMouseEventObserver* observer = getObserver()) {
            observer->onClick(m_clickCount, m_firstRelease);
        }
    }
    m_clicked = false;
    m_clickCount = 0;
    m_completeAtCount = -1;
}

void ExtendedMouseEvents::onClickDown(wxMouseEvent& event)
{
    if (s_dragging) {
        return;  // a press during a drag is swallowed
    }
    // A window's own press handler runs before this one and may already have closed the
    // sequence it starts (`ignoreFurtherClicks`); the mark is dropped when a sequence ends.
    m_clicked = true;
    s_dragging = false;
    m_initPos = event.GetPosition();
    event.Skip();
}

void ExtendedMouseEvents::onClickUp(wxMouseEvent& event)
{
    if (s_dragging) {
        s_dragging = false;
        if (ExtendedMouseEventObserver* observer = getObserver()) {
            observer->notifyExtendedMouseAction(ExtendedMouseAction::END_DRAG);
            observer->onDragEnd(event);
        }
    } else if (m_clicked) {
        // The whole sequence is reported with its first release, so a double click carries the
        // place where its first click ended.
        if (m_clickCount == 0) {
            m_firstRelease = event;
        }
        ++m_clickCount;
        // With `ignoreFurtherClicks` called before the first release the limit is 0 + 1 = 1, and
        // that release reports at once instead of waiting for the timer; the idle value -1 matches
        // no count.
        if (m_clickCount == m_completeAtCount) {
            endClick();
        } else {
            m_clickTimer.StartOnce(m_clickInterval);
        }
    }
    event.Skip();
}

void ExtendedMouseEvents::onMove(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        if (s_dragging) {
            if (ExtendedMouseEventObserver* observer = getObserver()) {
                observer->onDrag(event);
                observer->notifyExtendedMouseAction(ExtendedMouseAction::ON_DRAG);
            }
        } else if (m_clicked &&
                   GuiUtils::getDistance(m_initPos, event.GetPosition()) > DRAG_DISTANCE) {
            // The test is strict: a distance of 10 is still a click, 11 starts the drag. The flag
            // sends the next release to the drag branch of `onClickUp`.
            s_dragging = true;
            beginDrag(event);
        }
    } else if (ExtendedMouseEventObserver* observer = getObserver()) {
        observer->onMouseMove(event);
    }
    event.Skip();
}

void ExtendedMouseEvents::onLeave(wxMouseEvent& event)
{
    // Leaving while the button is held right after a press starts a drag out of the window;
    // the tracker sees no further motion of it, so no drag state is kept.
    if (m_window != nullptr && m_clicked && !s_dragging && event.LeftIsDown() &&
        !m_window->GetScreenRect().Contains(wxGetMousePosition())) {
        beginDrag(event);
    }
    event.Skip();
}

void ExtendedMouseEvents::beginDrag(wxMouseEvent& event)
{
    // Clicks already counted are reported before the drag begins, and clearing the click mark
    // keeps the release that follows from counting as a click.
    endClick();
    if (ExtendedMouseEventObserver* observer = getObserver()) {
        observer->onDragBegin(event);
        observer->notifyExtendedMouseAction(ExtendedMouseAction::BEGIN_DRAG);
    }
}

void ExtendedMouseEvents::onEventTimer(wxTimerEvent& /*event*/)
{
    endClick();
}
