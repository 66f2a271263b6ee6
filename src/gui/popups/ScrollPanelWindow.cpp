/*
 * Keeps a wxScrolledWindow and a separate scroll bar in step, in both directions. A bar event goes
 * through `onScrollEvent` to `scroll` and on to the toolkit; every toolkit scroll comes back
 * through the overridden `DoScroll`, `AdjustScrollbars` or `SetScrollbars`, which write the
 * position into the bar. Bar positions are pixels while view starts are units, so each crossing
 * multiplies or divides by the vertical rate. `handleEvent` and `Layout` share the drag flag,
 * through which mouse motion makes the next layout request do real work.
 */
#include "gui/popups/ScrollPanelWindow.h"

#include "gui/draw/ScrollBar.h"
#include "gui/popups/DropDownPopup.h"
#include "utils/GlobalEventManager.h"

#include <wx/panel.h>

#include <cmath>

namespace {

void appendShownDescendants(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsShown()) {
            continue;
        }
        out.push_back(child);
        appendShownDescendants(child, out);
    }
}

bool isInsideDropDownPopup(wxWindow* window)
{
    // The walk starts at the window itself, so a popup passed in counts as inside; null gives
    // false.
    for (wxWindow* w = window; w != nullptr; w = w->GetParent()) {
        if (dynamic_cast<DropDownPopup*>(w) != nullptr) {
            return true;
        }
    }
    return false;
}

/// The new view start (units) along one axis that brings [position, position + length) into a
/// view of `viewLength` pixels; `start` is the current start in units of `unit` pixels.
int scrolledStart(int start, int unit, int position, int length, int viewLength)
{
    int diff = 0;
    if (position < 0) {
        // The division below truncates, which here rounds towards the top: start 10, unit 5,
        // position -7 gives 43 / 5 = 8, so the view moves up 10 pixels and the child ends at 3,
        // fully visible.
        diff = position;
    } else if (position + length - 1 > viewLength) {
        // The added unit makes the truncating division round up. Start 10, unit 5, position 180,
        // length 40, view 200: diff is 24 and 74 / 5 = 14, so the child moves up 20 pixels and
        // ends at 200. Without it the start would be 13 and 5 pixels would stay cut off.
        diff = position + length - 1 - viewLength + unit;
    }
    return (start * unit + diff) / unit;
}

}  // namespace

ScrollPanelWindow::ScrollPanelWindow(wxWindow* parent, ScrollBar* bar, int id, const wxPoint& pos,
                                     const wxSize& size, long style, const wxString& name)
    : wxScrolledWindow(parent, id, pos, size, style, name), m_scrollBar(bar)
{
    if (m_scrollBar != nullptr) {
        m_scrollBar->Bind(wxEVT_SCROLLBAR, &ScrollPanelWindow::onScrollEvent, this,
                          m_scrollBar->GetId());
    }
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    SetDoubleBuffered(true);
    // Also registers this window for global mouse motion; the destructor takes that back.
    setAlternativeLayout(true);
}

ScrollPanelWindow::~ScrollPanelWindow()
{
    GlobalEventManager::deregisterCatcher(this);
}

int ScrollPanelWindow::pixelsPerUnitY() const
{
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    return unitY;
}

void ScrollPanelWindow::onScrollEvent(wxCommandEvent& event)
{
    scroll(event.GetInt());
}

wxSize ScrollPanelWindow::getScrollViewSize()
{
    return GetClientSize();
}

wxSize ScrollPanelWindow::getScrollSize()
{
    const wxSize size = GetVirtualSize();
    if (m_scrollBar != nullptr) {
        // Rounds to the nearest millisecond: 2000 pixels give 2.5 and so 3, while content below
        // 400 pixels gives 0.
        m_scrollBar->setMillisToWait(std::lround(size.y / 800.0));
    }
    return size;
}

void ScrollPanelWindow::scroll(int position)
{
    const int unitY = pixelsPerUnitY();
    // A zero rate would divide by zero below. The division drops the remainder: position 23 at
    // rate 5 scrolls to unit 4, pixel 20.
    if (unitY <= 0) {
        return;
    }
    Scroll(0, position / unitY);
    Refresh();
}

void ScrollPanelWindow::DoScroll(int x, int y)
{
    const int unitY = pixelsPerUnitY();
    // A negative y tells the toolkit to leave this axis alone, so the bar must keep its position
    // too.
    if (m_scrollBar != nullptr && y >= 0) {
        m_scrollBar->setCurScrollPos(y * unitY);
    }
    wxScrolledWindow::DoScroll(x, y);
    // Sent after the base call, so that slots already see the new view start.
    notifyScrollPanelWindowAction(ScrollPanelWindowAction::SCROLLED);
}

void ScrollPanelWindow::AdjustScrollbars()
{
    // The base goes first because it recomputes the scroll range and may move the view start,
    // which the bar then takes over below.
    wxScrolledWindow::AdjustScrollbars();
    if (m_scrollBar == nullptr) {
        return;
    }
    m_scrollBar->autoShowHide();
    m_scrollBar->setCurScrollPos(GetViewStart().y * pixelsPerUnitY());
}

void ScrollPanelWindow::SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int noUnitsX,
                                      int noUnitsY, int xPos, int yPos, bool noRefresh)
{
    wxScrolledWindow::SetScrollbars(pixelsPerUnitX, pixelsPerUnitY, noUnitsX, noUnitsY, xPos, yPos,
                                    noRefresh);
    if (m_scrollBar != nullptr) {
        // `pixelsPerUnitY` is the parameter here, not the method of the same name: yPos 12 at 5
        // pixels gives 60.
        m_scrollBar->setCurScrollPos(yPos * pixelsPerUnitY);
    }
}

void ScrollPanelWindow::setCustomPickerPos(int units) const
{
    if (m_scrollBar != nullptr) {
        m_scrollBar->setCurScrollPos(units * pixelsPerUnitY());
    }
}

bool ScrollPanelWindow::IsScrollbarShown(int orient) const
{
    if (m_scrollBar == nullptr) {
        return false;
    }
    const bool vertical = m_scrollBar->isVertical();
    if ((orient == wxVERTICAL && vertical) || (orient == wxHORIZONTAL && !vertical)) {
        return m_scrollBar->isVisible();
    }
    return false;
}

void ScrollPanelWindow::setAlternativeLayout(bool on)
{
    m_alternativeLayout = on;
    if (on) {
        GlobalEventManager::registerCatcher(this, wxEVT_MOTION, false);
    } else {
        GlobalEventManager::deregisterCatcher(this, wxEVT_MOTION);
    }
}

std::vector<wxWindow*> ScrollPanelWindow::getDescendantAddresses(wxWindow* window)
{
    std::vector<wxWindow*> out;
    if (window != nullptr) {
        appendShownDescendants(window, out);
    }
    return out;
}

bool ScrollPanelWindow::runLayout()
{
    return ScrollLayout();
}

bool ScrollPanelWindow::Layout()
{
    if (!m_alternativeLayout) {
        return runLayout();
    }
    // The flag is cleared before the layout runs, so it forces one layout only. This path records
    // neither descendants nor sizes.
    if (m_forceNextLayout) {
        m_forceNextLayout = false;
        return runLayout();
    }
    // The sizes are not recorded here and stay at (-1, -1). The second request therefore sees a
    // changed width, lays out and forces the third; comparison proper starts with the fourth.
    if (m_firstLayout) {
        m_knownDescendants = getDescendantAddresses(this);
        m_firstLayout = false;
        return runLayout();
    }
    bool changed = m_dragInside;
    std::vector<wxWindow*> descendants = getDescendantAddresses(this);
    // Compares addresses in order, so showing, hiding, adding, removing or reordering a descendant
    // counts as a change. The stored pointers are never dereferenced, as their windows may be
    // gone.
    if (descendants != m_knownDescendants) {
        changed = true;
        m_knownDescendants = std::move(descendants);
    }
    const wxSize client = GetClientSize();
    const wxSize virtualSize = GetVirtualSize();
    // Must precede the drag check below, which may raise the flag again; the other way round this
    // assignment would wipe it out. A change of the client height alone triggers nothing.
    m_forceNextLayout = client.x != m_lastClientSize.x;
    if (client.x != m_lastClientSize.x || virtualSize.y != m_lastVirtualSize.y) {
        changed = true;
    }
    m_lastClientSize = client;
    m_lastVirtualSize = virtualSize;
    if (m_dragInside) {
        m_dragInside = false;
        m_forceNextLayout = true;
    }
    if (!changed) {
        return false;
    }
    const bool result = runLayout();
    Refresh();
    Update();
    return result;
}

bool ScrollPanelWindow::handleEvent(wxEvent& event)
{
    auto* mouse = dynamic_cast<wxMouseEvent*>(&event);
    if (mouse == nullptr || !m_alternativeLayout || !IsShownOnScreen()) {
        return true;
    }
    const wxMouseState state = wxGetMouseState();
    const bool down = state.LeftIsDown() || state.MiddleIsDown() || state.RightIsDown() ||
                      state.Aux1IsDown() || state.Aux2IsDown();
    if (down && GetScreenRect().Contains(wxGetMousePosition())) {
        m_dragInside = true;
    }
    return true;
}

bool ScrollPanelWindow::ShouldScrollToChildOnFocus(wxWindow* child)
{
    scrollToChild(child);
    return false;
}

void ScrollPanelWindow::scrollToChild(wxWindow* child)
{
    if (child == nullptr || isInsideDropDownPopup(child)) {
        return;
    }
    // A panel placed directly in the content does not move the view unless it has the focus
    // itself.
    if (child != wxWindow::FindFocus() && dynamic_cast<wxPanel*>(child) != nullptr &&
        child->GetParent() == this) {
        return;
    }
    const wxSize view = GetClientSize();
    wxWindow* target = child;
    wxWindow* parent = child->GetParent();
    if (parent != nullptr && parent != this) {
        const wxSize parentSize = parent->GetSize();
        // Aiming at the parent brings the child's neighbours into view with it. A parent larger
        // than the view in either direction could not be shown whole, so the child stays the
        // target.
        if (parentSize.x <= view.x && parentSize.y <= view.y) {
            target = parent;
        }
    }
    const wxRect viewRect(GetClientAreaOrigin(), view);
    // Going through screen coordinates works for a target nested at any depth and yields its
    // position relative to the visible area; negative means above or left of it.
    const wxRect rect(ScreenToClient(target->GetScreenPosition()), target->GetSize());
    if (viewRect.Contains(rect) || rect.width > view.x || rect.height > view.y) {
        return;
    }
    int unitX = 0;
    int unitY = 0;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    int startX = 0;
    int startY = 0;
    GetViewStart(&startX, &startY);
    // -1 leaves an axis where it is, and the test also keeps a zero rate out of the division.
    const int newX = unitX > 0 ? scrolledStart(startX, unitX, rect.x, rect.width, view.x) : -1;
    const int newY = unitY > 0 ? scrolledStart(startY, unitY, rect.y, rect.height, view.y) : -1;
    Scroll(newX, newY);
}
