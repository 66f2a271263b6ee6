// Placement, dragging and the idle-driven auto-close rules of the dialog base.
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/draw/ScrollBar.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/utils/GuiUtils.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/GlobalEventManager.h"

#include <wx/anybutton.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <functional>

namespace {

/// The pixels a scrolling middle moves by a step of its scroll bar.
constexpr int SCROLL_STEP = 8;

/// The least height of a middle gathered for a dialog taller than its screen.
const BaseSize<int> MIDDLE_LEAST_HEIGHT(120);

/// Whether `window` or one of its shown descendants passes `test`.
bool holdsWindow(wxWindow* window, const std::function<bool(wxWindow*)>& test)
{
    if (window == nullptr || !window->IsShown()) {
        return false;
    }
    if (test(window)) {
        return true;
    }
    for (wxWindow* child : window->GetChildren()) {
        if (!child->IsTopLevel() && holdsWindow(child, test)) {
            return true;
        }
    }
    return false;
}

/// Whether the sizer item holds a shown window that passes `test`, directly or in its sizers.
bool holdsWindow(wxSizerItem* item, const std::function<bool(wxWindow*)>& test)
{
    if (!item->IsShown()) {
        return false;
    }
    if (item->IsWindow()) {
        return holdsWindow(item->GetWindow(), test);
    }
    if (item->IsSizer()) {
        for (wxSizerItem* child : item->GetSizer()->GetChildren()) {
            if (holdsWindow(child, test)) {
                return true;
            }
        }
    }
    return false;
}

bool isButton(wxWindow* window)
{
    return dynamic_cast<Q7Button*>(window) != nullptr ||
           dynamic_cast<wxAnyButton*>(window) != nullptr;
}

/// The first window of `item` (in its sizers too) that is a child of `parent`, or null.
wxWindow* firstWindowOf(wxSizerItem* item, const wxWindow* parent)
{
    if (item->IsWindow()) {
        return item->GetWindow()->GetParent() == parent ? item->GetWindow() : nullptr;
    }
    if (item->IsSizer()) {
        for (wxSizerItem* child : item->GetSizer()->GetChildren()) {
            if (wxWindow* window = firstWindowOf(child, parent); window != nullptr) {
                return window;
            }
        }
    }
    return nullptr;
}

/// Gives the windows of `item` that are children of `from` to `to`, in its sizers too.
void reparentItem(wxSizerItem* item, wxWindow* from, wxWindow* to)
{
    if (item->IsWindow()) {
        if (item->GetWindow()->GetParent() == from) {
            item->GetWindow()->Reparent(to);
        }
        return;
    }
    if (!item->IsSizer()) {
        return;
    }
    if (auto* box = dynamic_cast<wxStaticBoxSizer*>(item->GetSizer());
        box != nullptr && box->GetStaticBox()->GetParent() == from) {
        box->GetStaticBox()->Reparent(to);
    }
    for (wxSizerItem* child : item->GetSizer()->GetChildren()) {
        reparentItem(child, from, to);
    }
}

/// The client area of the display that contains `point`, when one does.
bool clientAreaAt(const wxPoint& point, wxRect& area)
{
    const int index = wxDisplay::GetFromPoint(point);
    if (index == wxNOT_FOUND) {
        return false;
    }
    area = wxDisplay(static_cast<unsigned>(index)).GetClientArea();
    return true;
}

/// The rest of a press that closed a popup: its drags and its release are consumed wherever
/// they go, so that the window under the pointer sees no half of the click. The release ends
/// it; a motion without the button held ends it too, for a release that never came.
class RestOfPressSwallower : public GlobalEventCatcher {
public:
    void arm()
    {
        GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, true);
        GlobalEventManager::registerCatcher(this, wxEVT_MOTION, true);
    }

    bool handleEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_LEFT_UP) {
            GlobalEventManager::deregisterCatcher(this);
            return false;
        }
        if (type == wxEVT_MOTION) {
            if (static_cast<const wxMouseEvent&>(event).LeftIsDown()) {
                return false;
            }
            GlobalEventManager::deregisterCatcher(this);
        }
        return true;
    }
};

RestOfPressSwallower& restOfPressSwallower()
{
    // Never destroyed: the catcher registry may be gone before the statics of this file.
    static auto* swallower = new RestOfPressSwallower;
    return *swallower;
}

}  // namespace

// Trigger.

void Q7DialogBase::setTrigger(Q7Button* button, bool alignOnOpen, int alignFlags,
                              int directionFlags)
{
    m_triggerAlignment = alignFlags;
    m_alignToTriggerOnOpen = alignOnOpen;
    m_triggerDirection = directionFlags;
    disconnectTrigger();
    if (button != nullptr) {
        m_triggerConnection =
            button->connectQ7ButtonAction(Q7ButtonAction::PRESSED, &Q7DialogBase::onTrigger, this);
        m_autoCloseIgnoreList.push_back(button);
    }
    m_trigger = button;
}

void Q7DialogBase::removeTrigger()
{
    disconnectTrigger();
}

void Q7DialogBase::disconnectTrigger()
{
    Q7Button* old = m_trigger.get();
    if (old != nullptr && !old->IsBeingDeleted()) {
        m_triggerConnection.disconnect();
        std::erase(m_autoCloseIgnoreList, static_cast<wxWindow*>(old));
    }
}

Q7Button* Q7DialogBase::getTrigger() const
{
    return m_trigger.get();
}

SlotResult Q7DialogBase::onTrigger(Q7ButtonActionSlotData /*data*/)
{
    if (m_window->IsShown()) {
        close(m_triggerCloseAction);
    } else {
        open(wxDefaultPosition);
    }
    return SlotResult::NEXT_SLOT;
}

void Q7DialogBase::alignToTrigger()
{
    if (Q7Button* trigger = m_trigger.get(); trigger != nullptr) {
        alignTo(trigger->GetScreenRect(), m_triggerAlignment, m_triggerDirection);
    }
}

// Placement.

wxPoint Q7DialogBase::alignTo(const wxRect& rect, int alignFlags, int directionFlags)
{
    const wxSize size = m_window->GetSize();
    int x = rect.x;
    if ((alignFlags & wxALIGN_RIGHT) != 0) {
        x = rect.x + rect.width - size.x - 1;
    } else if ((alignFlags & wxALIGN_CENTER_HORIZONTAL) != 0) {
        x += rect.width / 2;
    }
    int y = rect.y;
    wxRect area;
    if ((alignFlags & wxALIGN_CENTER_VERTICAL) != 0) {
        y = rect.y + rect.height / 2;
    } else if ((alignFlags & wxALIGN_BOTTOM) != 0) {
        y = rect.y + rect.height - 1;
        if (clientAreaAt(rect.GetTopLeft(), area) && y + size.y > area.y + area.height - 1) {
            y = rect.y - size.y;
        }
    } else {
        y = (directionFlags & wxUP) != 0 ? rect.y - size.y : rect.y;
        if (clientAreaAt(rect.GetTopLeft(), area) && y < area.y) {
            y = rect.y + rect.height - 1;
        }
    }
    m_currentPosition = wxPoint(x, y);
    m_window->Move(m_currentPosition);
    afterPlacement(rect);
    return m_currentPosition;
}

void Q7DialogBase::placeWindowAt(const wxPoint& point)
{
    m_currentPosition = point;
    m_window->Move(point);
}

wxPoint Q7DialogBase::alignTo(wxWindow* window, int alignFlags, int directionFlags)
{
    return alignTo(window->GetScreenRect(), alignFlags, directionFlags);
}

void Q7DialogBase::SetPosition(const wxPoint& point)
{
    if (m_window->IsShown()) {
        m_currentPosition = point;
        m_window->Move(point);
    } else {
        m_pendingPosition = point;
        m_pendingStayInDisplay = false;
    }
}

void Q7DialogBase::setPosition(const wxPoint& point, bool stayInDisplay)
{
    if (m_window->IsShown()) {
        move(point, stayInDisplay);
    } else {
        m_pendingPosition = point;
        m_pendingStayInDisplay = stayInDisplay;
    }
}

void Q7DialogBase::move(wxPoint point, bool stayInDisplay)
{
    if (!stayInDisplay) {
        m_currentPosition = point;
        m_window->Move(point);
        afterPlacement(wxRect(point, wxSize(0, 0)));
        return;
    }
    const int pointDisplay = wxDisplay::GetFromPoint(point);
    const int currentDisplay = wxDisplay::GetFromPoint(m_currentPosition);
    int display = pointDisplay;
    if (pointDisplay != wxNOT_FOUND) {
        // A dragged dialog never crosses to another display.
        if (m_dragging && currentDisplay != wxNOT_FOUND && currentDisplay != pointDisplay) {
            return;
        }
    } else {
        point.x = std::max(point.x, 0);
        point.y = std::max(point.y, 0);
        display = currentDisplay != wxNOT_FOUND ? currentDisplay : 0;
    }
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
    const wxSize size = m_window->GetSize();
    point.x = std::max(point.x, area.x);
    point.y = std::max(point.y, area.y);
    if (point.x + size.x > area.x + area.width - 1) {
        point.x = area.x + area.width - 1 - size.x;
    }
    if (point.y + size.y > area.y + area.height - 1) {
        point.y = area.y + area.height - 1 - size.y;
    }
    m_currentPosition = point;
    m_window->Move(point);
    afterPlacement(wxRect(point, wxSize(0, 0)));
}

// Dragging.

void Q7DialogBase::setMoveable(bool moveable)
{
    m_moveable = moveable;
    updateConnections();
}

void Q7DialogBase::addToDragArea(wxWindow* window)
{
    m_dragAreas.insert(window);
}

void Q7DialogBase::onMouse(wxMouseEvent& event)
{
    if (m_moveable && event.GetEventType() == wxEVT_LEFT_DOWN) {
        m_dragOffset = wxGetMousePosition() - m_window->GetScreenPosition();
        m_window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &Q7DialogBase::onMouseCaptureLost, this);
        m_window->CaptureMouse();
        m_window->Bind(wxEVT_MOTION, &Q7DialogBase::onMouse, this);
        m_window->Bind(wxEVT_LEFT_UP, &Q7DialogBase::onMouse, this);
        m_dragging = true;
        return;
    }
    if (m_dragging && event.GetEventType() == wxEVT_LEFT_UP) {
        endDrag();
        if (m_window->HasCapture()) {
            m_window->ReleaseMouse();
        }
        setSkipNextAutoCloseOnClickForAll(true);
        return;
    }
    if (m_dragging && event.GetEventType() == wxEVT_MOTION && event.ButtonIsDown(wxMOUSE_BTN_ANY)) {
        move(wxGetMousePosition() - m_dragOffset, m_stayInDisplayWhileMoving);
        return;
    }
    event.Skip();
}

void Q7DialogBase::endDrag()
{
    m_dragOffset = wxDefaultPosition;
    m_window->Unbind(wxEVT_MOTION, &Q7DialogBase::onMouse, this);
    m_window->Unbind(wxEVT_LEFT_UP, &Q7DialogBase::onMouse, this);
    m_window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &Q7DialogBase::onMouseCaptureLost, this);
    m_dragging = false;
}

void Q7DialogBase::onMouseCaptureLost(wxMouseCaptureLostEvent& /*event*/)
{
    endDrag();
}

// Auto-close rules.

void Q7DialogBase::setAutoCloseOnClick(bool enable, bool delayed)
{
    m_autoCloseOnClick = enable;
    m_delayAutoCloseOnClick = delayed;
    updateConnections();
}

void Q7DialogBase::swallowRestOfPress()
{
    restOfPressSwallower().arm();
}

void Q7DialogBase::setAutoCloseOnParentMoveOrResize(bool enable)
{
    m_autoCloseOnParentMoveOrResize = enable;
    updateConnections();
}

void Q7DialogBase::setAutoCloseOnMove(bool enable)
{
    m_autoCloseOnMove = enable;
    updateConnections();
}

void Q7DialogBase::addAutoCloseOnScrollBar(ScrollBar* scrollBar)
{
    const bool listed = std::any_of(m_autoCloseScrollBars.begin(), m_autoCloseScrollBars.end(),
                                    [scrollBar](const auto& bar) { return bar == scrollBar; });
    if (!listed) {
        m_autoCloseScrollBars.emplace_back(scrollBar);
    }
}

void Q7DialogBase::removeAutoCloseOnScrollBar(ScrollBar* scrollBar)
{
    std::erase_if(m_autoCloseScrollBars,
                  [scrollBar](const auto& bar) { return !bar || bar == scrollBar; });
}

void Q7DialogBase::addToIgnoreListForAutoClose(wxWindow* window)
{
    m_autoCloseIgnoreList.push_back(window);
}

void Q7DialogBase::removeFromIgnoreListForAutoClose(wxWindow* window)
{
    std::erase(m_autoCloseIgnoreList, window);
}

void Q7DialogBase::setSkipNextAutoCloseOnClickForAll(bool skip)
{
    for (const auto& [id, dialog] : dialogs()) {
        dialog->m_skipNextAutoCloseOnClick = skip;
    }
}

void Q7DialogBase::resetLeftDownOnIdle()
{
    for (const auto& [id, dialog] : dialogs()) {
        dialog->m_leftDownAtLastIdle = false;
    }
}

bool Q7DialogBase::isChildOpen() const
{
    return std::any_of(dialogs().begin(), dialogs().end(), [this](const auto& entry) {
        const wxWindow* other = entry.second->m_window;
        return other != m_window && other->IsShown() && GuiUtils::isChildOf(m_window, other);
    });
}

bool Q7DialogBase::isMouseInRect(wxPoint point, wxRect rect, wxOrientation orientation) const
{
    if (orientation == wxHORIZONTAL) {
        return rect.y <= point.y && point.y <= rect.y + rect.height - 1;
    }
    if (orientation == wxVERTICAL) {
        return rect.x <= point.x && point.x <= rect.x + rect.width - 1;
    }
    return false;
}

bool Q7DialogBase::isMouseOnWindowToIgnoreForAutoCloseOnClick() const
{
    if (m_autoCloseIgnoreList.empty()) {
        return false;
    }
    wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
    return std::find(m_autoCloseIgnoreList.begin(), m_autoCloseIgnoreList.end(), under) !=
           m_autoCloseIgnoreList.end();
}

void Q7DialogBase::onSize(wxSizeEvent& event)
{
    m_resizedDuringPress = true;
    event.Skip();
}

void Q7DialogBase::onScrollBarUpdated(wxCommandEvent& event)
{
    if (m_window->IsShown()) {
        close(m_autoCloseAction);
    }
    event.Skip();
}

void Q7DialogBase::onDelayAutoClose(wxTimerEvent& /*event*/)
{
    close(m_autoCloseAction);
}

void Q7DialogBase::onIdle(wxIdleEvent& event)
{
    event.Skip();
    if (m_autoCloseOnHiddenHierarchy && m_window->IsShown()) {
        for (const wxWindow* parent = m_window->GetParent(); parent != nullptr;
             parent = parent->GetParent()) {
            if (!parent->IsShown()) {
                close(m_autoCloseAction);
                return;
            }
        }
    }
    if (m_autoCloseOnMove && m_window->IsShown()) {
        wxRect area = m_window->GetScreenRect();
        area.Inflate(*m_autoCloseOnMoveMargin);
        if (!area.Contains(wxGetMousePosition())) {
            close(m_autoCloseAction);
            return;
        }
    }
    const wxMouseState mouse = wxGetMouseState();
    const bool leftDown = mouse.LeftIsDown();
    const wxPoint pointer = mouse.GetPosition();
    const SplitterRule splitter = m_autoCloseOnSplitter && leftDown && m_window->IsShown()
                                      ? splitterRule(pointer)
                                      : SplitterRule::NONE;
    if (splitter != SplitterRule::NONE) {
        if (splitter == SplitterRule::CROSSES) {
            close(m_autoCloseAction);
        }
    } else if (m_autoCloseOnClick && !m_lockAutoCloseOnClick && !m_skipNextAutoCloseOnClick &&
               m_window->IsShown() && !isChildOpen()) {
        const bool inside = m_window->GetScreenRect().Contains(pointer);
        if (leftDown) {
            // Only a press that began outside counts: one that began inside and left the
            // dialog was down at the previous check already.
            if (!m_pressStartedOutside && !inside && !m_leftDownAtLastIdle) {
                m_pressStartedOutside = true;
            }
        } else if (m_pressStartedOutside) {
            m_pressStartedOutside = false;
            if (!inside && !m_resizedDuringPress && !isMouseOnWindowToIgnoreForAutoCloseOnClick()) {
                if (m_delayAutoCloseOnClick) {
                    m_autoCloseTimer.StartOnce(300);
                } else {
                    close(m_autoCloseAction);
                }
            }
        }
    }
    if (m_skipNextAutoCloseOnClick && m_autoCloseOnClick && m_leftDownAtLastIdle && !leftDown) {
        m_skipNextAutoCloseOnClick = false;
    }
    m_leftDownAtLastIdle = leftDown;
    if (!leftDown) {
        m_resizedDuringPress = false;
    }
}

Q7DialogBase::SplitterRule Q7DialogBase::splitterRule(const wxPoint& pointer) const
{
    const Q7InvisibleSplitter* splitter = Q7InvisibleSplitter::getActiveSplitter();
    if (splitter == nullptr) {
        return SplitterRule::NONE;
    }
    const wxOrientation orientation = splitter->getOrientation();
    if (isMouseInRect(pointer, m_window->GetScreenRect(), orientation)) {
        return SplitterRule::CROSSES;
    }
    const Q7Button* trigger = m_trigger.get();
    if (trigger != nullptr && isMouseInRect(pointer, trigger->GetScreenRect(), orientation)) {
        return SplitterRule::CROSSES;
    }
    return SplitterRule::MISSES;
}

// Suspending the click rule.

LockAutoCloseOnClick::LockAutoCloseOnClick(int windowId) : m_windowId(windowId)
{
    if (Q7DialogBase* dialog = findDialogBase(windowId); dialog != nullptr) {
        dialog->m_lockAutoCloseOnClick = true;
    }
}

LockAutoCloseOnClick::~LockAutoCloseOnClick()
{
    if (Q7DialogBase* dialog = findDialogBase(m_windowId); dialog != nullptr) {
        dialog->m_lockAutoCloseOnClick = false;
    }
    Q7DialogBase::resetLeftDownOnIdle();
}

Q7DialogBase* LockAutoCloseOnClick::findDialogBase(int windowId) const
{
    return dynamic_cast<Q7DialogBase*>(wxWindow::FindWindowById(windowId));
}

// Fitting the screen.

void Q7DialogBase::addShrinkable(wxWindow* window, int minHeight)
{
    for (Shrinkable& part : m_shrinkables) {
        if (part.window.get() == window) {
            part.minHeight = minHeight;
            part.ownMin.reset();
            return;
        }
    }
    m_shrinkables.push_back(Shrinkable{window, minHeight, std::nullopt, false});
}

wxWindow* Q7DialogBase::createScrollingMiddle(wxWindow* parent, int minHeight)
{
    auto* middle = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE);
    middle->SetBackgroundColour(parent->GetBackgroundColour());
    // Without a rate and a bar the middle is as high as its content and does not scroll.
    middle->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    middle->SetScrollRate(0, 0);
    m_shrinkables.push_back(Shrinkable{middle, minHeight, std::nullopt, true});
    return middle;
}

wxRect Q7DialogBase::getWorkArea() const
{
    int index = m_window->IsShown() ? wxDisplay::GetFromWindow(m_window) : wxNOT_FOUND;
    if (index == wxNOT_FOUND && m_window->GetParent() != nullptr) {
        wxWindow* parent = wxGetTopLevelParent(m_window->GetParent());
        index = parent != nullptr ? wxDisplay::GetFromWindow(parent) : wxNOT_FOUND;
    }
    if (index == wxNOT_FOUND) {
        const wxRect rect = m_window->GetRect();
        index = wxDisplay::GetFromPoint(rect.GetPosition() + rect.GetSize() / 2);
    }
    return wxDisplay(static_cast<unsigned>(index == wxNOT_FOUND ? 0 : index)).GetClientArea();
}

wxWindow* Q7DialogBase::gatherScrollingMiddle()
{
    // The layout that holds the rows: down through wrappers of a single row.
    wxWindow* parent = m_contentPanel;
    wxSizer* sizer = parent->GetSizer();
    for (int depth = 0; sizer != nullptr && depth < 8; ++depth) {
        wxSizerItem* only = nullptr;
        int rows = 0;
        for (wxSizerItem* item : sizer->GetChildren()) {
            if (!item->IsSpacer() && item->IsShown()) {
                only = item;
                ++rows;
            }
        }
        if (rows != 1) {
            break;
        }
        if (only->IsSizer()) {
            sizer = only->GetSizer();
        } else if (wxWindow* window = only->GetWindow();
                   window->GetSizer() != nullptr && !isButton(window) &&
                   dynamic_cast<wxScrolledWindow*>(window) == nullptr) {
            parent = window;
            sizer = window->GetSizer();
        } else {
            break;
        }
    }
    auto* box = dynamic_cast<wxBoxSizer*>(sizer);
    if (box == nullptr || box->GetOrientation() != wxVERTICAL) {
        return nullptr;
    }
    std::vector<wxSizerItem*> items(box->GetChildren().begin(), box->GetChildren().end());
    // The last row with a button and what follows it stay below the middle, in view.
    std::size_t footStart = items.size();
    for (std::size_t i = items.size(); i > 0; --i) {
        if (holdsWindow(items[i - 1], isButton)) {
            footStart = i - 1;
            break;
        }
    }
    // The caption rows at the top stay above it, and a row of buttons among them (a close
    // button in the corner).
    const auto isCaption = [this](wxWindow* window) {
        return std::any_of(
            m_captions.begin(), m_captions.end(),
            [window](const wxWeakRef<wxWindow>& caption) { return caption.get() == window; });
    };
    std::size_t headEnd = 0;
    for (std::size_t i = 0; i < footStart; ++i) {
        if (items[i]->IsSpacer()) {
            continue;
        }
        if (!holdsWindow(items[i], isCaption) && !holdsWindow(items[i], isButton)) {
            break;
        }
        headEnd = i + 1;
    }
    // The spaces that part the middle from the head and the foot stay where they are.
    while (headEnd < footStart && items[headEnd]->IsSpacer()) {
        ++headEnd;
    }
    while (footStart > headEnd && items[footStart - 1]->IsSpacer()) {
        --footStart;
    }
    const bool anyRow = std::any_of(items.begin() + static_cast<std::ptrdiff_t>(headEnd),
                                    items.begin() + static_cast<std::ptrdiff_t>(footStart),
                                    [](wxSizerItem* item) { return !item->IsSpacer(); });
    if (!anyRow) {
        return nullptr;
    }
    auto* middle = new wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                        wxVSCROLL | wxTAB_TRAVERSAL | wxBORDER_NONE);
    middle->SetBackgroundColour(parent->GetBackgroundColour());
    middle->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    middle->SetScrollRate(0, 0);
    auto* rows = new wxBoxSizer(wxVERTICAL);
    int proportion = 0;
    // The rows keep their own items, with their flags, borders and proportions.
    for (std::size_t i = headEnd; i < footStart; ++i) {
        wxSizerItem* item = items[i];
        box->GetChildren().DeleteObject(item);
        if (item->IsWindow()) {
            item->GetWindow()->SetContainingSizer(nullptr);
        }
        reparentItem(item, parent, middle);
        proportion = std::max(proportion, item->GetProportion());
        rows->Add(item);
    }
    middle->SetSizer(rows);
    box->Insert(headEnd, middle, proportion, wxEXPAND);
    // The middle keeps the tab order of its rows: before the foot's first window.
    for (std::size_t i = footStart; i < items.size(); ++i) {
        if (wxWindow* first = firstWindowOf(items[i], parent); first != nullptr) {
            middle->MoveBeforeInTabOrder(first);
            break;
        }
    }
    addToDragArea(middle);
    m_shrinkables.push_back(Shrinkable{
        middle,
        std::min(middle->GetEffectiveMinSize().y, ScalingSizes<int>::scale(MIDDLE_LEAST_HEIGHT)),
        std::nullopt, true});
    return middle;
}

void Q7DialogBase::fitIntoWorkArea()
{
    if (m_fitting) {
        return;
    }
    m_fitting = true;
    const wxRect area = getWorkArea();
    // The parts get their own height back first: the dialog may have changed since the last fit.
    for (Shrinkable& part : m_shrinkables) {
        if (!part.window) {
            continue;
        }
        if (part.ownMin.has_value()) {
            part.window->SetMinSize(*part.ownMin);
            part.ownMin.reset();
        }
        if (part.scrolling) {
            auto* middle = static_cast<wxScrolledWindow*>(part.window.get());
            middle->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
            middle->SetScrollRate(0, 0);
            middle->Scroll(0, 0);
        }
    }
    // A dialog of a fixed height whose content needs more takes that height: what lies below
    // would be cut off, its buttons among it.
    wxSize size = m_window->GetSize();
    const auto needed = [this] {
        wxSizer* sizer = m_window->GetSizer();
        const int frame = m_window->GetSize().y - m_window->GetClientSize().y;
        return sizer != nullptr ? sizer->GetMinSize().y + frame : 0;
    };
    size.y = std::max(size.y, needed());
    if (size.y > area.height && m_shrinkables.empty() && !m_middleGathered) {
        m_middleGathered = true;
        gatherScrollingMiddle();
    }
    int excess = size.y - area.height;
    // First the height that no part needs (a fixed height above the content's).
    if (const int slack = std::min(excess, size.y - needed()); slack > 0) {
        size.y -= slack;
        excess -= slack;
    }
    // The parts added last give up their height first, each down to its least height.
    for (auto part = m_shrinkables.rbegin(); part != m_shrinkables.rend() && excess > 0; ++part) {
        if (!part->window || !part->window->IsShown()) {
            continue;
        }
        const wxSize own = part->window->GetMinSize();
        const int height = part->window->GetEffectiveMinSize().y;
        const int given = std::min(excess, height - part->minHeight);
        if (given <= 0) {
            continue;
        }
        part->ownMin = own;
        if (part->scrolling) {
            auto* middle = static_cast<wxScrolledWindow*>(part->window.get());
            middle->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
            middle->SetScrollRate(0, SCROLL_STEP);
        }
        part->window->SetMinSize(wxSize(own.x, height - given));
        size.y -= given;
        excess -= given;
    }
    if (size != m_window->GetSize()) {
        m_window->SetSize(size);
    }
    m_window->Layout();
    for (Shrinkable& part : m_shrinkables) {
        if (part.scrolling && part.window) {
            part.window->FitInside();
        }
    }
    // Inside the area; a dialog still taller than it keeps its head in view.
    wxPoint position = m_window->GetPosition();
    position.x = std::max(std::min(position.x, area.GetRight() + 1 - size.x), area.x);
    position.y = std::max(std::min(position.y, area.GetBottom() + 1 - size.y), area.y);
    if (position != m_window->GetPosition()) {
        placeWindowAt(position);
    }
    m_fitting = false;
}
