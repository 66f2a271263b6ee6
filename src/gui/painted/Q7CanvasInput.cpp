// The pointer side of the canvas: presses, releases and click sequences, drags from drag
// handles, hover, cursors, tool tips and hosted windows.
#include "gui/draw/CursorManager.h"
#include "gui/painted/CanvasDragStarter.h"
#include "gui/painted/Geometry.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PressGesture.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/styles/Styles.h"

#include <wx/tooltip.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

void Q7Canvas::connectComponents()
{
    Bind(wxEVT_TIMER, &Q7Canvas::onClickTimer, this, CLICK_TIMER_ID);
    Bind(wxEVT_LEFT_DOWN, &Q7Canvas::onLeftButtonDown, this);
    // GTK reports the second press of a double click only as a double click; the canvas
    // counts clicks itself.
    Bind(wxEVT_LEFT_DCLICK, &Q7Canvas::onLeftButtonDown, this);
    Bind(wxEVT_LEFT_UP, &Q7Canvas::onLeftButtonUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &Q7Canvas::onLeaveCanvas, this);
    Bind(wxEVT_MOTION, &Q7Canvas::onMotion, this);
}

// With a null starter the canvas starts no drags, because onMove tests the pointer first.
void Q7Canvas::setDropSourceFactory(CanvasDragStarter* starter)
{
    m_dragStarter.reset(starter);
}

// Sorts the hits of this panel alone and appends them to out. The order between panels therefore
// comes from the order of the calls: callers pass the overlay first so that its scopes precede
// those of the main panel.
void Q7Canvas::findScopes(const wxPoint& virtualPos, PaintedPanel& panel,
                          std::vector<PaintedScope>& out,
                          bool (*compare)(const PaintedScope&, const PaintedScope&),
                          bool onlyEnabled)
{
    std::vector<PaintedScope> found;
    panel.findAtPos(virtualPos, found);
    std::sort(found.begin(), found.end(), compare);
    for (const PaintedScope& scope : found) {
        if (!onlyEnabled || scope.isEnabled()) {
            out.push_back(scope);
        }
    }
}

void Q7Canvas::findScopesByClickOrder(const wxPoint& virtualPos, std::vector<PaintedScope>& out)
{
    std::vector<PaintedScope> found;
    findScopes(virtualPos, m_overlayPanel, found, &PaintedScope::compareByClickOrder, true);
    findScopes(virtualPos, m_paintedPanel, found, &PaintedScope::compareByClickOrder, true);
    for (const PaintedScope& scope : found) {
        if (scope.hasPainted() && scope.getPainted()->isVisible()) {
            out.push_back(scope);
        }
    }
}

// Unlike the click order, this keeps scopes without a painted element, so users of the list must
// test getPainted for null.
void Q7Canvas::findScopesByHoverOrder(const wxPoint& virtualPos, std::vector<PaintedScope>& out)
{
    findScopes(virtualPos, m_overlayPanel, out, &PaintedScope::compareByHoverOrder, true);
    findScopes(virtualPos, m_paintedPanel, out, &PaintedScope::compareByHoverOrder, true);
}

// The click count and the timer are left alone. A timer that fires afterwards finds an empty click
// scope, reports nothing and only ends the sequence.
void Q7Canvas::invalidateEventState()
{
    m_hoveredScopes.clear();
    m_enteredScopes.clear();
    m_leftScopes.clear();
    m_hoverMarkedScopes.clear();
    m_leftDownScope = PaintedScope();
    m_leftUpScope = PaintedScope();
    m_leftClickScope = PaintedScope();
    m_pendingClickScope = PaintedScope();
}

void Q7Canvas::resetDragging()
{
    m_movedWithButtonDown = false;
    m_dragStarted = false;
    m_leftDownPos = wxPoint(-1, -1);
}

void Q7Canvas::onLeftButtonDown(wxMouseEvent& event)
{
    m_movedWithButtonDown = false;
    m_dragStarted = false;
    m_leftDownPos = event.GetPosition();
    m_pressHeld = true;
    // Emptied until the release decides anew whether press and release make a click.
    m_leftClickScope = PaintedScope();
    m_pressContinuesGesture = PressGesture::notePress(event);
    // Asked only after notePress has taken in this press.
    m_pressFollowsAction = PressGesture::shared().actedBefore();
    std::vector<PaintedScope> found;
    findScopesByClickOrder(clientToVirtualPos(event.GetPosition()), found);
    if (found.empty()) {
        m_leftDownScope = PaintedScope();
        // A press beside all scopes goes on to the default handling; a press on a scope is
        // consumed here.
        event.Skip();
        return;
    }
    m_leftDownScope = found.front();
    notifyLeftDown(m_leftDownScope);
}

// Does not stop the timer. If it still fires, evaluateClickCountAndNotify finds a count of 0 and
// reports nothing.
void Q7Canvas::endClickSequence()
{
    m_pendingClicks = 0;
    m_pendingClickScope = PaintedScope();
}

void Q7Canvas::reportClickNow(int count)
{
    // The count and the acted mark are set before the notification because the slots run inside
    // that call and may read them. The sequence ends only after the slots have returned.
    m_lastClickCount = count;
    PressGesture::shared().setActed();
    notifyLeftClick(m_leftClickScope);
    endClickSequence();
}

void Q7Canvas::onLeftButtonUp(wxMouseEvent& event)
{
    if (!std::exchange(m_pressHeld, false)) {
        // A release whose press never came here: a long work took the press from the queue
        // and refused it, and the release came once the work had ended (a quick second press
        // on a button whose first press started the work). It would end a click with the
        // press before as its own; a click that waits for its count stays as it is.
        event.Skip();
        return;
    }
    if (m_pendingClicks == 0) {
        m_lastClickCount = 0;
    }
    m_leftUpScope = PaintedScope();
    m_leftClickScope = PaintedScope();
    // The release that ends a drag sends neither LEFT_UP nor LEFT_CLICK. No click sequence can be
    // running here, since onMove starts a drag only while no clicks are pending.
    if (m_dragStarted) {
        resetDragging();
        return;
    }
    std::vector<PaintedScope> found;
    findScopesByClickOrder(clientToVirtualPos(event.GetPosition()), found);
    if (!found.empty()) {
        m_leftUpScope = found.front();
        // A click needs press and release on the same scope. A press that hit nothing left
        // m_leftDownScope empty, and the hasPainted test keeps it from making a click.
        if (m_leftDownScope.hasPainted() && m_leftDownScope == m_leftUpScope) {
            m_leftClickScope = m_leftUpScope;
        }
    }
    // A release beside all scopes also drops the clicks counted so far, without reporting them.
    if (m_leftUpScope.isEmpty()) {
        endClickSequence();
        m_clickTimer.Stop();
        event.Skip();
        m_movedWithButtonDown = false;
        return;
    }
    notifyLeftUp(m_leftUpScope);
    // Tested after the LEFT_UP slots have run: if one of them calls invalidateEventState, the
    // click scope is empty and no click follows. A maximum of 0 turns click reports off
    // altogether.
    if (!m_leftClickScope.isEmpty() && m_maxClickCount > 0) {
        const bool atOnce = event.ControlDown() || m_maxClickCount == 1 ||
                            m_oneClickScopes.count(m_leftUpScope.getId()) != 0;
        if (m_pressFollowsAction || (atOnce && m_pressContinuesGesture)) {
            // One gesture, one action: the rest of a double or triple click whose first press
            // acted at once is no click, whatever moved under the resting pointer since (the
            // next row's delete button after the first row went).
            endClickSequence();
            m_clickTimer.Stop();
        } else if (atOnce) {
            reportClickNow(1);
        } else if (m_pendingClicks == 0) {
            // With a maximum of 3, the first click sets the count to 1 and starts the timer, the
            // second makes it 2 and restarts the timer, and the third reports 3 at once. If the
            // third does not come in time, the timer reports 2.
            m_pendingClicks = 1;
            m_pendingClickScope = m_leftClickScope;
            m_clickTimer.StartOnce(m_clickInterval);
        } else if (m_pendingClickScope == m_leftClickScope) {
            ++m_pendingClicks;
            if (m_pendingClicks < m_maxClickCount) {
                m_clickTimer.StartOnce(m_clickInterval);
            } else if (m_pendingClicks == m_maxClickCount) {
                reportClickNow(m_pendingClicks);
            } else {
                // Reached when setMaxClickCount lowered the maximum during a sequence: with 2
                // clicks pending and a new maximum of 2, the next click makes 3 and is dropped.
                endClickSequence();
                m_clickTimer.Stop();
            }
        } else {
            endClickSequence();
            m_clickTimer.Stop();
        }
    }
    m_movedWithButtonDown = false;
}

void Q7Canvas::onClickTimer(wxTimerEvent&)
{
    evaluateClickCountAndNotify();
}

// Reports the count reached so far, however small, then ends the sequence. With no clicks pending
// it sends nothing, so a late timer event after reportClickNow or a direct call has no effect.
void Q7Canvas::evaluateClickCountAndNotify()
{
    if (!m_leftClickScope.isEmpty() && m_pendingClicks > 0) {
        m_lastClickCount = m_pendingClicks;
        notifyLeftClick(m_leftClickScope);
    }
    endClickSequence();
}

void Q7Canvas::cancelClick()
{
    endClickSequence();
    m_clickTimer.Stop();
}

void Q7Canvas::onMotion(wxMouseEvent& event)
{
    // Must be set before handleMove, because onMove reads the flag to decide whether a drag
    // starts.
    if (!m_movedWithButtonDown && event.Dragging()) {
        m_movedWithButtonDown = true;
    }
    const bool changed = handleMove(event.GetPosition());
    event.Skip();
    if (changed && !m_skipRefresh) {
        Refresh();
    }
    notifyQ7CanvasAction(Q7CanvasAction::MOUSE_MOVED_ON_CANVAS);
}

// Compares the scopes now under the pointer with m_hoveredScopes from the last call to find what
// was entered and left, moves the hover marks, sets cursor and tool tip, and then runs the hooks
// in the order move, leave, enter.
bool Q7Canvas::handleMove(const wxPoint& clientPos)
{
    const wxPoint virtualPos = clientToVirtualPos(clientPos);
    std::vector<PaintedScope> hovered;
    findScopesByHoverOrder(virtualPos, hovered);
    std::vector<PaintedScope> left;
    for (const PaintedScope& scope : m_hoveredScopes) {
        // Leaving is judged by the rectangle, not by absence from the new list: a scope at x 0
        // with width 50 still holds x 49 and is left at x 50. When nothing is hovered any more,
        // every old scope counts as left.
        if (hovered.empty() || !scope.getRect().Contains(virtualPos)) {
            left.push_back(scope);
        }
    }
    std::vector<PaintedScope> entered;
    for (const PaintedScope& scope : hovered) {
        if (std::find(m_hoveredScopes.begin(), m_hoveredScopes.end(), scope) ==
            m_hoveredScopes.end()) {
            entered.push_back(scope);
        }
    }
    // Old marks go before new ones are set; in the other order an element under the pointer both
    // times would end up unmarked.
    for (const PaintedScope& scope : m_hoverMarkedScopes) {
        if (Painted* painted = scope.getPainted()) {
            painted->unsetHoveredScope();
        }
    }
    CursorManager* cursors = CursorManager::getInstance();
    if (!hovered.empty()) {
        m_hoverMarkedScopes = hovered;
        for (const PaintedScope& scope : hovered) {
            if (Painted* painted = scope.getPainted()) {
                painted->setHovered(scope.getId());
            }
        }
        // The list starts with the overlay's scopes, each panel in hover order, so the front one
        // decides the cursor. The element gets the position relative to its scope: a pointer at
        // (120, 45) on a scope at (100, 40) becomes (20, 5).
        const PaintedScope& top = hovered.front();
        if (Painted* painted = top.getPainted()) {
            const auto cursor =
                painted->provideCursor(top.getId(), virtualToRelPos(virtualPos, top));
            cursors->setCursor(cursor.value_or(wxNullCursor), this, nullptr);
        } else {
            cursors->reset(nullptr);
        }
    } else {
        cursors->reset(nullptr);
    }
    updateToolTip(virtualPos);
    // Stored before the hooks run, since slots carry no scopes and ask the canvas for these lists.
    // The hooks get the local copies, which stay intact even if a slot calls invalidateEventState.
    m_hoveredScopes = hovered;
    m_enteredScopes = entered;
    m_leftScopes = left;
    onMove(clientPos, hovered);
    onLeave(left);
    onEnter(entered);
    return !hovered.empty() || !left.empty();
}

void Q7Canvas::onMove(const wxPoint& clientPos, const std::vector<PaintedScope>&)
{
    Painted* element = m_leftDownScope.getPainted();
    // A drag needs a pressed element, movement with the button down, no drag under way, no pending
    // clicks, a drag handle under the press and enough distance. With a threshold of 10, a press
    // at (10, 10) starts one once the pointer reaches (20, 10). The null test comes first because
    // the last test calls the element.
    const bool dragFromHandle =
        element != nullptr && m_movedWithButtonDown && !m_dragStarted &&
        geometry::calcDistance(m_leftDownPos, clientPos) >= m_dragThreshold &&
        m_pendingClicks == 0 && element->getDragHandleType(m_leftDownScope.getId()) != 0;
    if (!dragFromHandle) {
        notifyQ7CanvasAction(Q7CanvasAction::MOTION_ON_PAINTED);
        return;
    }
    if (m_dragStarter) {
        startDrag(*element, element->getDragHandleType(m_leftDownScope.getId()));
    }
}

// Needs a drag starter; onMove checks for it.
void Q7Canvas::startDrag(Painted& element, ScopeDragHandleType type)
{
    // Set before the starter runs, so that motion handled meanwhile cannot start a second drag.
    m_dragStarted = true;
    element.unsetHoveredScope();
    Refresh();
    // Update paints at once, so the element loses its hover look before the drag begins.
    Update();
    m_dragStarter->startDrag(*this, PaintedScope(&element, wxRect(0, 0, 1, 1), -1), type);
}

void Q7Canvas::onEnter(const std::vector<PaintedScope>& entered)
{
    if (!entered.empty()) {
        notifyQ7CanvasAction(Q7CanvasAction::PAINTED_ENTERED);
    }
}

void Q7Canvas::onLeave(const std::vector<PaintedScope>& left)
{
    if (!left.empty()) {
        notifyQ7CanvasAction(Q7CanvasAction::PAINTED_LEFT);
    }
}

void Q7Canvas::notifyLeftDown(const PaintedScope&)
{
    notifyQ7CanvasAction(Q7CanvasAction::LEFT_DOWN);
}

void Q7Canvas::notifyLeftUp(const PaintedScope&)
{
    notifyQ7CanvasAction(Q7CanvasAction::LEFT_UP);
}

void Q7Canvas::notifyLeftClick(const PaintedScope&)
{
    notifyQ7CanvasAction(Q7CanvasAction::LEFT_CLICK);
}

void Q7Canvas::onLeaveCanvas(wxMouseEvent&)
{
    PressGesture::notePointerLeft();
    // Copied before the hovered list is cleared, so that PAINTED_LEFT slots can still read what
    // was left while the hovered list is already empty.
    m_leftScopes = m_hoveredScopes;
    for (const PaintedScope& scope : m_leftScopes) {
        if (Painted* painted = scope.getPainted()) {
            painted->unsetHoveredScope();
        }
    }
    m_hoveredScopes.clear();
    if (!m_leftScopes.empty()) {
        onLeave(m_leftScopes);
        refresh();
    }
    notifyQ7CanvasAction(Q7CanvasAction::MOUSE_LEFT_CANVAS);
}

// Disabled scopes are searched too, so a disabled element can still explain itself. The first
// displayed and visible element in click order decides alone: if it has no text the tip is
// removed, and elements beneath it are not asked.
void Q7Canvas::updateToolTip(const wxPoint& virtualPos)
{
    std::vector<PaintedScope> found;
    findScopes(virtualPos, m_overlayPanel, found, &PaintedScope::compareByClickOrder, false);
    findScopes(virtualPos, m_paintedPanel, found, &PaintedScope::compareByClickOrder, false);
    if (found.empty()) {
        UnsetToolTip();
        return;
    }
    for (const PaintedScope& scope : found) {
        Painted* painted = scope.getPainted();
        if (painted == nullptr || !painted->isDisplayed() || !painted->isVisible()) {
            continue;
        }
        const auto text =
            painted->provideToolTip(scope.getId(), virtualToRelPos(virtualPos, scope));
        if (!text || text->empty()) {
            UnsetToolTip();
        } else if (*text != GetToolTipText()) {
            SetToolTip(*text);
        }
        return;
    }
}

// Searches the main panel only and runs no hooks. All scopes at the point enter m_hoveredScopes,
// whether they match or not, and unsetHover later uses that list to remove the marks.
void Q7Canvas::setHover(const wxPoint& virtualPos, ScopeId id, int zIndex)
{
    m_hoveredScopes.clear();
    m_paintedPanel.findAtPos(virtualPos, m_hoveredScopes);
    bool marked = false;
    for (const PaintedScope& scope : m_hoveredScopes) {
        Painted* painted = scope.getPainted();
        if (painted != nullptr && scope.getId() == id &&
            painted->getStyles()->getZIndex() == zIndex) {
            painted->setHovered(id);
            marked = true;
        }
    }
    if (marked) {
        refresh();
    }
}

// Because the list stays, the next handleMove does not report its scopes as entered again.
void Q7Canvas::unsetHover()
{
    for (const PaintedScope& scope : m_hoveredScopes) {
        if (Painted* painted = scope.getPainted()) {
            painted->unsetHoveredScope();
        }
    }
    if (!m_hoveredScopes.empty()) {
        refresh();
    }
}

void Q7Canvas::pushMouseMotionEvent()
{
    const wxPoint client = ScreenToClient(wxGetMousePosition());
    if (!wxRect(GetClientSize()).Contains(client)) {
        return;
    }
    // The new event has no button set, so Dragging is false and it cannot count as movement with
    // the button down. QueueEvent takes ownership and onMotion runs later from the event loop, not
    // inside this call.
    auto* motion = new wxMouseEvent(wxEVT_MOTION);
    motion->SetPosition(client);
    motion->SetEventObject(this);
    QueueEvent(motion);
}

// Works in three steps: place and show the windows whose elements are in view, hide those noted
// last time but not now, and keep the new list for the next call.
void Q7Canvas::syncHostedWindows()
{
    const wxRect visible = getVisibleArea();
    std::vector<PaintedScope> found;
    m_paintedPanel.findIntersecting(visible, found);
    std::vector<wxWeakRef<wxWindow>> noted;
    for (const PaintedScope& scope : found) {
        Painted* painted = scope.getPainted();
        // Only the full scope places a window, so other scopes of the same element cannot move it.
        if (painted == nullptr || scope.getId() != SCOPE_FULL || !painted->hasWindow() ||
            !scope.getRect().Intersects(visible)) {
            continue;
        }
        // The window gets just the visible part, in client coordinates. With the visible area
        // starting at y 200 and a scroll position of (0, 200), a scope at y 180 with height 50 is
        // cut to y 200 and height 30, then moved to y 0.
        wxRect shown = scope.getRect().Intersect(visible);
        shown.Offset(-m_scrollPos);
        // Placed before it is shown, so that it does not appear at its old position first.
        painted->setWindowRect(shown);
        wxWindow* window = painted->getWindow();
        if (!window->IsShown()) {
            window->Show();
        }
        noted.emplace_back(window);
    }
    for (const wxWeakRef<wxWindow>& window : m_hostedWindows) {
        const bool stillNoted = std::any_of(noted.begin(), noted.end(), [&window](const auto& w) {
            return w.get() == window.get();
        });
        // A window destroyed since the last call leaves a null weak reference, which is skipped.
        if (window && !stillNoted && window->IsShown()) {
            window->Hide();
        }
    }
    m_hostedWindows = std::move(noted);
}
