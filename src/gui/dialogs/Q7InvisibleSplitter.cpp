/*
 * Lets the user drag the border between two groups of windows without a visible handle. Mouse
 * events arrive in handleEvent through GlobalEventManager: a motion tests the live pointer against
 * a band around the border and sets the hover state, a press while hovering starts a drag, and the
 * window sizes recorded at that moment are the base for the sizes computed as the pointer moves.
 * These are either laid out through the registered sizers or just shown by a preview bar. A drag
 * has no effect until both sides have a window, and windows and sizers must stay alive while the
 * splitter uses them.
 */
#include "gui/dialogs/Q7InvisibleSplitter.h"

#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/CursorManager.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/utils/GuiUtils.h"
#include "utils/GlobalEventManager.h"

#include <wx/dialog.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <algorithm>

// Holds the splitter whose drag began last, or null. It is compared with `this` before clearing,
// so one splitter cannot wipe out another's entry.
Q7InvisibleSplitter* Q7InvisibleSplitter::s_activeSplitter = nullptr;

namespace {

// Registering and deregistering both walk this list, so a type added here stays balanced;
// handleEvent passes on types it has no branch for by returning true.
const std::vector<wxEventType>& caughtEventTypes()
{
    static const std::vector<wxEventType> types{wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEFT_DCLICK,
                                                wxEVT_LEFT_DOWN, wxEVT_LEFT_UP};
    return types;
}

Q7InvisibleSplitter::PointerState& pointerReader()
{
    // One reader serves all splitters. As a function-local static it is built on first use,
    // independent of static initialisation order.
    static Q7InvisibleSplitter::PointerState reader;
    return reader;
}

wxMouseState readPointer()
{
    const auto& reader = pointerReader();
    // An empty reader means the real mouse state.
    return reader ? reader() : wxGetMouseState();
}

/// The preview bar of a splitter without live resizing: a thin borderless window that never
/// takes the focus, a line in the highlight colour with a darker line beside it. GTK 3 cannot
/// draw on the screen itself, and a window of its own leaves nothing to save and restore.
class PreviewBarWindow : public wxPopupWindow {
public:
    PreviewBarWindow(wxWindow* parent, wxOrientation orientation)
        : wxPopupWindow(parent, wxBORDER_NONE), m_orientation(orientation)
    {
        // The window's own background forms the darker line. The child covers one pixel row or
        // column, so a bar two pixels thick shows one pixel of each colour.
        SetBackgroundColour(GuiUtils::makeDarker(Q7_ORANGE, 40));
        m_line = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
        m_line->SetBackgroundColour(Q7_ORANGE);
    }

    /// Covers `rect` (screen): the first pixel row (column) shows the bright line.
    void place(const wxRect& rect)
    {
        SetSize(rect);
        if (m_orientation == wxHORIZONTAL) {
            m_line->SetSize(0, 0, rect.width, 1);
        } else {
            m_line->SetSize(0, 0, 1, rect.height);
        }
        if (!IsShown()) {
            Show();
        }
    }

private:
    wxOrientation m_orientation;
    wxWindow* m_line;
};

}  // namespace

// Hands back the replaced reader so that the caller can restore it later; passing an empty one
// returns to wxGetMouseState().
Q7InvisibleSplitter::PointerState Q7InvisibleSplitter::setPointerState(PointerState reader)
{
    PointerState previous = std::move(pointerReader());
    pointerReader() = std::move(reader);
    return previous;
}

// The orientation is that of the border, not of the movement: a wxHORIZONTAL splitter moves up and
// down. Events are caught from construction on, without a call to setEnabled(true).
Q7InvisibleSplitter::Q7InvisibleSplitter(wxOrientation orientation, bool liveResize)
    : PPISupport(new Styles()), m_orientation(orientation),
      m_allowedDirection(orientation == wxHORIZONTAL ? static_cast<wxDirection>(wxUP | wxDOWN)
                                                     : static_cast<wxDirection>(wxLEFT | wxRIGHT)),
      m_liveResize(liveResize)
{
    connectComponents();
    m_firstSensitivity = addScalableSize(BaseSize<int>(10));
    m_secondSensitivity = addScalableSize(BaseSize<int>(10));
    m_firstMinSize = addScalableSize(BaseSize<int>(0));
    m_secondMinSize = addScalableSize(BaseSize<int>(10));
    // -1 stands for no default size: updateSizes() without arguments acts on values from 0
    // upwards.
    m_secondDefaultSize = addScalableSize(BaseSize<int>(-1));
    m_firstDefaultSize = addScalableSize(BaseSize<int>(-1));
    updatePPI();
}

Q7InvisibleSplitter::~Q7InvisibleSplitter()
{
    // Ending the drag touches the split windows (double buffering, perhaps their sizes), so they
    // must still exist here. A disabled splitter has already done both steps in setEnabled(false).
    if (m_enabled) {
        disconnectComponents();
        setDragging(false);
    }
    releaseHover();
    if (s_activeSplitter == this) {
        s_activeSplitter = nullptr;
    }
    // The bar is a child of the top-level window, which may live on after the splitter, so it is
    // destroyed explicitly.
    if (m_previewBar) {
        m_previewBar->Destroy();
    }
}

void Q7InvisibleSplitter::connectComponents()
{
    for (wxEventType type : caughtEventTypes()) {
        GlobalEventManager::registerCatcher(this, type, true);
    }
}

void Q7InvisibleSplitter::disconnectComponents()
{
    for (wxEventType type : caughtEventTypes()) {
        GlobalEventManager::deregisterCatcher(this, type);
    }
}

void Q7InvisibleSplitter::setEnabled(bool enabled)
{
    // Without this check a repeated call would register the catchers a second time.
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled) {
        connectComponents();
    } else {
        disconnectComponents();
        // This locks the cursor again if the pointer still hovers over the band; releaseHover()
        // then gives that lock back.
        setDragging(false);
        releaseHover();
    }
}

void Q7InvisibleSplitter::releaseHover()
{
    // The resize cursor is locked for this splitter while the pointer is in the band; a
    // splitter that stops listening must give the lock back, or no one else could change the
    // cursor again.
    if (m_hover) {
        m_hover = false;
        CursorManager::getInstance()->reset(this);
    }
}

// --- Windows and settings ---------------------------------------------------------------------

void Q7InvisibleSplitter::addWindow(wxWindow* window, bool edge, bool firstSide)
{
    (firstSide ? m_firstWindows : m_secondWindows).push_back(window);
    if (edge) {
        (firstSide ? m_firstEdgeWindows : m_secondEdgeWindows).push_back(window);
    }
    // Ending a drag switches double buffering off for this whole list, so windows that had it
    // beforehand are left out and keep it.
    if (!window->IsDoubleBuffered()) {
        m_doubleBufferWindows.push_back(window);
        wxWindow* parent = window->GetParent();
        if (parent != nullptr && !parent->IsDoubleBuffered()) {
            m_doubleBufferWindows.push_back(parent);
        }
    }
}

void Q7InvisibleSplitter::addTop(wxWindow* window, bool edge)
{
    addWindow(window, edge, true);
}
void Q7InvisibleSplitter::addLeft(wxWindow* window, bool edge)
{
    addWindow(window, edge, true);
}
void Q7InvisibleSplitter::addBottom(wxWindow* window, bool edge)
{
    addWindow(window, edge, false);
}
void Q7InvisibleSplitter::addRight(wxWindow* window, bool edge)
{
    addWindow(window, edge, false);
}

// A sizer listed twice would do lasting damage: setSizesAndRefresh() would record an item's
// proportion on the first pass, then the 0 it had just set on the second, and restore that 0 last.
void Q7InvisibleSplitter::addSizer(wxSizer* sizer)
{
    if (std::find(m_sizers.begin(), m_sizers.end(), sizer) == m_sizers.end()) {
        m_sizers.push_back(sizer);
    }
}

// The size passes through the PPI scaling. `collapsible` lets a drag beyond the minimum snap the
// side to 0 instead of stopping at the minimum.
void Q7InvisibleSplitter::setTopMinSize(const BaseSize<int>& size, bool collapsible)
{
    updateScalableSize(m_firstMinSize, size);
    m_firstCollapsible = collapsible;
}

void Q7InvisibleSplitter::setLeftMinSize(const BaseSize<int>& size, bool collapsible)
{
    setTopMinSize(size, collapsible);
}

void Q7InvisibleSplitter::setBottomMinSize(const BaseSize<int>& size, bool collapsible)
{
    updateScalableSize(m_secondMinSize, size);
    m_secondCollapsible = collapsible;
}

void Q7InvisibleSplitter::setRightMinSize(const BaseSize<int>& size, bool collapsible)
{
    setBottomMinSize(size, collapsible);
}

// Writes the scaled value directly, so `pixels` is used as given, unlike the overload taking a
// BaseSize.
void Q7InvisibleSplitter::setTopMinSize(int pixels, bool collapsible)
{
    *m_firstMinSize = pixels;
    m_firstCollapsible = collapsible;
}

void Q7InvisibleSplitter::setBottomMinSize(int pixels, bool collapsible)
{
    *m_secondMinSize = pixels;
    m_secondCollapsible = collapsible;
}

void Q7InvisibleSplitter::setTopDefaultSize(const BaseSize<int>& size)
{
    updateScalableSize(m_firstDefaultSize, size);
}

void Q7InvisibleSplitter::setBottomDefaultSize(const BaseSize<int>& size)
{
    updateScalableSize(m_secondDefaultSize, size);
}

void Q7InvisibleSplitter::setSensitivity(const BaseSize<int>& depth)
{
    updateScalableSize(m_firstSensitivity, depth);
    updateScalableSize(m_secondSensitivity, depth);
}

// The number is wrapped in a BaseSize and therefore scaled, unlike the plain pixels of
// setTopMinSize(int).
void Q7InvisibleSplitter::setSensitivity(int depth)
{
    setSensitivity(BaseSize<int>(depth));
}

void Q7InvisibleSplitter::setTopSensitivity(const BaseSize<int>& depth)
{
    updateScalableSize(m_firstSensitivity, depth);
}

void Q7InvisibleSplitter::setTopSensitivity(int depth)
{
    setTopSensitivity(BaseSize<int>(depth));
}

void Q7InvisibleSplitter::setLeftSensitivity(const BaseSize<int>& depth)
{
    setTopSensitivity(depth);
}

void Q7InvisibleSplitter::setLeftSensitivity(int depth)
{
    setTopSensitivity(BaseSize<int>(depth));
}

void Q7InvisibleSplitter::setBottomSensitivity(const BaseSize<int>& depth)
{
    updateScalableSize(m_secondSensitivity, depth);
}

void Q7InvisibleSplitter::setBottomSensitivity(int depth)
{
    setBottomSensitivity(BaseSize<int>(depth));
}

void Q7InvisibleSplitter::setRightSensitivity(const BaseSize<int>& depth)
{
    setBottomSensitivity(depth);
}

void Q7InvisibleSplitter::setRightSensitivity(int depth)
{
    setBottomSensitivity(BaseSize<int>(depth));
}

// --- Geometry helpers -------------------------------------------------------------------------

int Q7InvisibleSplitter::axis(const wxPoint& point) const
{
    // The axis is the direction in which the border moves, the cross direction runs along the
    // border. For wxHORIZONTAL the point (30, 200) has axis 200 and cross 30; for wxVERTICAL it is
    // the reverse.
    return m_orientation == wxHORIZONTAL ? point.y : point.x;
}

int Q7InvisibleSplitter::axis(const wxSize& size) const
{
    return m_orientation == wxHORIZONTAL ? size.y : size.x;
}

int Q7InvisibleSplitter::cross(const wxPoint& point) const
{
    return m_orientation == wxHORIZONTAL ? point.x : point.y;
}

int Q7InvisibleSplitter::cross(const wxSize& size) const
{
    return m_orientation == wxHORIZONTAL ? size.x : size.y;
}

wxSize Q7InvisibleSplitter::withAxis(int value) const
{
    // The -1 leaves the cross direction alone: with wxSIZE_USE_EXISTING it keeps the current
    // extent, and in a minimal size it means no minimum.
    return m_orientation == wxHORIZONTAL ? wxSize(-1, value) : wxSize(value, -1);
}

bool Q7InvisibleSplitter::splitWindow(wxWindow* window) const
{
    // Decides in setSizesAndRefresh() which sizer items may change and which are held at their
    // present size.
    return std::find(m_firstWindows.begin(), m_firstWindows.end(), window) !=
               m_firstWindows.end() ||
           std::find(m_secondWindows.begin(), m_secondWindows.end(), window) !=
               m_secondWindows.end();
}

wxPoint Q7InvisibleSplitter::pointerPosition() const
{
    // Gives the live pointer in screen coordinates rather than the event's position, so the result
    // compares directly with GetScreenPosition(), whichever window sent the event. For an event
    // handled late it is the present place, not the one where the event arose.
    return readPointer().GetPosition();
}

bool Q7InvisibleSplitter::leftButtonDown() const
{
    return readPointer().LeftIsDown();
}

// --- Hit tests --------------------------------------------------------------------------------

bool Q7InvisibleSplitter::isInside() const
{
    const wxPoint q = pointerPosition();
    // A dialog over the border blocks it, unless the split windows themselves sit in a dialog
    // under the pointer.
    if (Q7DialogBase::isDialogOpen(q) && !isInsideManagedDialog(q)) {
        return false;
    }
    // Finds the first window of a side whose extent along the border includes the pointer, with
    // both ends counted.
    auto coveringWindow = [this, q](const std::vector<wxWindow*>& windows) -> wxWindow* {
        for (wxWindow* window : windows) {
            const int start = cross(window->GetScreenPosition());
            const int extent = cross(window->GetSize());
            if (start <= cross(q) && cross(q) <= start + extent) {
                return window;
            }
        }
        return nullptr;
    };
    wxWindow* first = coveringWindow(m_firstWindows);
    wxWindow* second = coveringWindow(m_secondWindows);
    // Both sides need a window at this point along the border; beside a shorter neighbour there is
    // nothing to split.
    if (first == nullptr || second == nullptr) {
        return false;
    }
    const int end = axis(first->GetScreenPosition()) + axis(first->GetSize());
    const int begin = axis(second->GetScreenPosition());
    // The gap between the windows belongs to the band. With the first window ending at 200, the
    // second beginning at 204 and both sensitivities at 10, it reaches from 189 to 214.
    return end - *m_firstSensitivity - 1 <= axis(q) && axis(q) <= begin + *m_secondSensitivity;
}

// Tests the edge windows of one side alone, without needing a partner opposite. Hidden windows are
// passed over.
bool Q7InvisibleSplitter::isInside(bool firstSide) const
{
    const wxPoint q = pointerPosition();
    for (wxWindow* window : firstSide ? m_firstEdgeWindows : m_secondEdgeWindows) {
        if (!window->IsShown()) {
            continue;
        }
        const int start = cross(window->GetScreenPosition());
        if (cross(q) < start || cross(q) > start + cross(window->GetSize())) {
            continue;
        }
        const int near = axis(window->GetScreenPosition());
        // The edge is the one facing the border: the far end of a first-side window, the near end
        // of a second-side one. An edge at 200 with sensitivities of 10 accepts 190 to 210.
        const int edge = firstSide ? near + axis(window->GetSize()) : near;
        if (edge - *m_firstSensitivity <= axis(q) && axis(q) <= edge + *m_secondSensitivity) {
            return true;
        }
    }
    return false;
}

bool Q7InvisibleSplitter::isInsideManagedDialog(const wxPoint& point) const
{
    for (const auto* windows : {&m_firstWindows, &m_secondWindows}) {
        for (wxWindow* window : *windows) {
            // The cast gives null when the top-level parent is a plain frame, so only windows
            // placed in dialogs count here.
            auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(window));
            if (dialog != nullptr && dialog->GetScreenRect().Contains(point)) {
                return true;
            }
        }
    }
    return false;
}

bool Q7InvisibleSplitter::willBeHandled(const wxPoint& point) const
{
    // Halves the layout work by taking even distances only: from a start at 100, a pointer at 103
    // is skipped and one at 104 is used. The release makes up for a skipped last pixel.
    return (axis(m_dragStart) - axis(point)) % 2 == 0;
}

bool Q7InvisibleSplitter::isAllowed(const wxPoint& point) const
{
    if (m_allowedDirection == wxALL) {
        return true;
    }
    // Positive means towards the first side (up or left), negative towards the second. The start
    // position itself, 0, is allowed for either direction.
    const int d = axis(m_dragStart) - axis(point);
    const int towardsFirst = m_orientation == wxHORIZONTAL ? wxUP : wxLEFT;
    const int towardsSecond = m_orientation == wxHORIZONTAL ? wxDOWN : wxRIGHT;
    return ((m_allowedDirection & towardsFirst) != 0 && d >= 0) ||
           ((m_allowedDirection & towardsSecond) != 0 && d <= 0);
}

bool Q7InvisibleSplitter::checkTriggerAndNotify(const wxPoint& point) const
{
    // The threshold itself does not trigger: with m_triggerAfter at 5 the pointer must have moved
    // at least 6 pixels in the trigger direction. Directions other than the four single ones give
    // false.
    const int d = axis(m_dragStart) - axis(point);
    switch (m_triggerDirection) {
    case wxUP:
    case wxLEFT:
        return d > m_triggerAfter;
    case wxDOWN:
    case wxRIGHT:
        return d < -m_triggerAfter;
    default:
        return false;
    }
}

// --- Events -----------------------------------------------------------------------------------

bool Q7InvisibleSplitter::handleEvent(wxEvent& event)
{
    // The result is false for a press that starts a drag, for motions and enter events during it
    // and for the release that ends it. Other events give true, including the motion that finds
    // the button already up.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW) {
        if (m_dragging) {
            return false;
        }
        // Entering a window can only end the hover state; starting it is left to the motion
        // branch.
        if (m_hover && !isInside()) {
            m_hover = false;
            CursorManager::getInstance()->reset(this);
        }
        return true;
    }
    if (type == wxEVT_MOTION) {
        const bool inside = isInside();
        if (!m_dragging) {
            // The cursor is locked or released on a change only, not on each motion within the
            // band.
            if (inside != m_hover) {
                if (inside) {
                    CursorManager::getInstance()->splitterArrows(nullptr, this, m_allowedDirection);
                } else {
                    CursorManager::getInstance()->reset(this);
                }
            }
            m_hover = inside;
            return true;
        }
        // Kept up to date during the drag without touching the cursor, because setDragging(false)
        // uses it to decide whether the arrows stay.
        m_hover = inside;
        // A busy program handles a motion of the drag after the button went up, with the
        // release still queued behind it: the motion's own state says the button was down then,
        // and the release ends the drag. Only a motion made without the button (a release lost
        // elsewhere) ends it here.
        const auto* mouse = dynamic_cast<const wxMouseEvent*>(&event);
        if (!leftButtonDown() && (mouse == nullptr || !mouse->LeftIsDown())) {
            // No sizes are applied here, so without live resizing the windows keep the sizes they
            // had before the drag.
            setDragging(false);
            return true;
        }
        const wxPoint p = pointerPosition();
        if (willBeHandled(p) && isAllowed(p)) {
            updateSizes(p, m_liveResize);
        }
        return false;
    }
    if (type == wxEVT_LEFT_DOWN) {
        // Relies on an earlier motion having set the hover state; the press itself makes no hit
        // test.
        if (m_hover) {
            setDragging(true);
            return false;
        }
        return true;
    }
    if (type == wxEVT_LEFT_UP && m_dragging) {
        // The border ends where the button was let go, also where the motions skipped that
        // last place (an odd distance, a motion handled late).
        const wxPoint p = pointerPosition();
        // Without live resizing this is the one place where the new sizes take effect. It must
        // come before setDragging(false), which clears the start position and start sizes it
        // computes from.
        if (!m_liveResize || isAllowed(p)) {
            updateSizes(p, true);
        }
        setDragging(false);
        return false;
    }
    return true;
}

void Q7InvisibleSplitter::setDragging(bool on)
{
    CursorManager* cursors = CursorManager::getInstance();
    // Calling this with the unchanged state leaves the cursor alone, though the other steps still
    // run.
    if (on != m_dragging) {
        if (on) {
            cursors->splitterArrows(nullptr, this, m_allowedDirection);
        } else {
            cursors->reset(this);
            if (m_hover) {
                cursors->splitterArrows(nullptr, this, m_allowedDirection);
            }
        }
    }
    if (on) {
        // Sizes during the drag are computed from these start values, not from the previous step,
        // so clamped or skipped motions leave no error behind. The minimal sizes are kept for
        // putting back after a reset.
        m_dragStart = pointerPosition();
        for (const auto* windows : {&m_firstWindows, &m_secondWindows}) {
            for (wxWindow* window : *windows) {
                m_startSizes[window] = window->GetSize();
                m_startMinSizes[window] = window->GetMinSize();
            }
        }
        for (wxWindow* window : m_doubleBufferWindows) {
            window->SetDoubleBuffered(true);
        }
    } else {
        m_dragStart = wxDefaultPosition;
        if (m_resetAfterDragging && !m_startSizes.empty()) {
            // The sizers lay the split windows out at their minimal sizes; an unset minimum
            // would shrink them to their best size, so the start sizes serve for the layout.
            setSizesAndRefresh(m_startSizes, m_startSizes);
            for (const auto& [window, minSize] : m_startMinSizes) {
                window->SetMinSize(minSize);
            }
        }
        // Cleared only after the reset above has used them.
        m_startSizes.clear();
        m_startMinSizes.clear();
        for (wxWindow* window : m_doubleBufferWindows) {
            window->SetDoubleBuffered(false);
        }
        // A drag that ends without its release (disabled, button let go elsewhere) must not
        // leave the preview behind.
        if (m_previewBar) {
            m_previewBar->Hide();
        }
    }
    m_dragging = on;
    if (on) {
        s_activeSplitter = this;
    } else if (s_activeSplitter == this) {
        s_activeSplitter = nullptr;
    }
}

// --- Sizes ------------------------------------------------------------------------------------

void Q7InvisibleSplitter::updateSizes(const wxPoint& point, bool apply)
{
    // The code below reads the front window of both lists, which must not be empty.
    if (m_firstWindows.empty() || m_secondWindows.empty()) {
        return;
    }
    if (apply && m_previewBar) {
        m_previewBar->Hide();
    }
    // A window without a recorded start size, such as one added during the drag, falls back on its
    // current size.
    auto startSize = [this](wxWindow* window) {
        const auto found = m_startSizes.find(window);
        return axis(found != m_startSizes.end() ? found->second : window->GetSize());
    };
    // Positive moves the border towards the first side. Start 300 and pointer 260 give 40, so a
    // first window of 200 becomes 160 and a second of 100 becomes 140. `r` begins as `d` and is
    // corrected when a limit stops the movement.
    const int d = axis(m_dragStart) - axis(point);
    int r = d;
    const int total =
        axis(m_firstWindows.front()->GetSize()) + axis(m_secondWindows.front()->GetSize());
    const int firstMin = *m_firstMinSize;
    const int secondMin = *m_secondMinSize;
    // What one side may take at most so that the other keeps its minimum: with 300 in total and a
    // second minimum of 50, the first side stops at 250.
    const int maxFirst = total - secondMin;
    const int maxSecond = total - firstMin;

    std::map<wxWindow*, wxSize> sizes;
    int border = 0;
    int reference = 0;
    int crossStart = 0;
    for (wxWindow* window : m_firstWindows) {
        const int o = startSize(window);
        int n = o - r;
        if (n < firstMin) {
            // Snaps shut only while dragging towards this side. Dragging a collapsed side open by
            // 5 with a minimum of 50 gives `d` = -5, so it opens at once to 50 and `r` becomes
            // -50, which takes 50 from the second side.
            if (m_firstCollapsible && d > 0) {
                n = 0;
                r = o;
            } else {
                n = firstMin;
                if (apply) {
                    // Hands the second side only what the first really gave up: from 30 with a
                    // minimum of 20, a distance of 25 shrinks to 10.
                    r = o - firstMin;
                }
            }
        } else if (!m_secondCollapsible) {
            if (n > maxFirst) {
                n = maxFirst;
                if (apply) {
                    r = o - maxFirst;
                }
            }
        } else if (n > total) {
            n = total;
        } else if (n > maxFirst && d > 0) {
            // Applies when a collapsed second side is pulled open. With 300 in total and a second
            // minimum of 50, a distance of 20 would leave the first side 280; it gets 250, and the
            // second loop raises the other side to 50.
            n = maxFirst;
        }
        sizes[window] = withAxis(n);
        const wxPoint position = window->GetScreenPosition();
        border = axis(position) + n;
        // The border's place at the start of the drag, used below to keep the preview bar under
        // the pointer.
        reference = axis(position) + o;
        crossStart = cross(position);
    }
    for (wxWindow* window : m_secondWindows) {
        const int o = startSize(window);
        int n = o + r;
        const wxPoint position = window->GetScreenPosition();
        const int farEdge = axis(position) + axis(window->GetSize());
        if (n < secondMin) {
            if (m_secondCollapsible && d <= 0) {
                n = 0;
                r = -o;
                // The preview bar goes to the last pixel of the collapsing window.
                border = farEdge - 1;
            } else {
                n = secondMin;
                // Overrides the border from the first loop, so the preview stops where the second
                // side reaches its minimum.
                border = farEdge - secondMin - 1;
                if (apply) {
                    r = secondMin - o;
                }
            }
        } else if (!m_firstCollapsible && n > maxSecond) {
            n = maxSecond;
            if (apply) {
                r = maxSecond - o;
            }
        }
        sizes[window] = withAxis(n);
        crossStart = cross(position);
    }
    if (sizes.empty()) {
        return;
    }
    if (apply) {
        // The sizes serve as minimal sizes too, because the following layout goes by the minimum.
        setSizesAndRefresh(sizes, sizes);
    } else {
        // The pointer rarely grabs the border exactly. With the border at 300, grabbed at 305 and
        // dragged to 265, the new border is 260 and the bar is drawn at 260 - (300 - 305) = 265.
        showPreviewBar(border - (reference - axis(m_dragStart)), crossStart);
    }
}

void Q7InvisibleSplitter::showPreviewBar(int position, int crossStart)
{
    wxWindow* topLevel = wxGetTopLevelParent(m_firstWindows.front());
    if (topLevel == nullptr) {
        return;
    }
    const int length = cross(topLevel->GetSize()) + 2;
    const wxRect rect = m_orientation == wxHORIZONTAL ? wxRect(crossStart, position, length, 2)
                                                      : wxRect(position, crossStart, 2, length);
    // Created at the first preview and then reused; it is hidden between drags.
    if (!m_previewBar) {
        m_previewBar = new PreviewBarWindow(topLevel, m_orientation);
    }
    static_cast<PreviewBarWindow*>(m_previewBar.get())->place(rect);
    m_lastBarRect = rect;
}

void Q7InvisibleSplitter::restoreLastBarBG(wxDC& /*dc*/)
{
    // `dc` is not needed: the bar is a window, so hiding it uncovers what lay beneath.
    if (m_previewBar) {
        m_previewBar->Hide();
    }
}

wxWindow* Q7InvisibleSplitter::getPreviewBar() const
{
    // A bar that exists but is hidden counts as none.
    return m_previewBar && m_previewBar->IsShown() ? m_previewBar.get() : nullptr;
}

void Q7InvisibleSplitter::setSizesAndRefresh(const std::map<wxWindow*, wxSize>& sizes,
                                             const std::map<wxWindow*, wxSize>& minSizes)
{
    for (const auto& [window, size] : sizes) {
        window->SetSize(wxDefaultCoord, wxDefaultCoord, size.x, size.y, wxSIZE_USE_EXISTING);
    }
    for (const auto& [window, size] : minSizes) {
        window->SetMinSize(size);
    }
    struct Frozen {
        wxWindow* window;
        wxSize minSize;
        wxSize maxSize;
    };
    // Layout would spread free space over all items. For its duration the other windows are pinned
    // by equal minimal and maximal sizes, and the split windows lose their proportion, so they get
    // exactly the sizes set above.
    std::vector<Frozen> frozen;
    std::vector<std::pair<wxSizerItem*, int>> proportions;
    for (wxSizer* sizer : m_sizers) {
        for (wxSizerItem* item : sizer->GetChildren()) {
            wxWindow* window = item->GetWindow();
            if (window == nullptr) {
                continue;
            }
            if (splitWindow(window)) {
                proportions.emplace_back(item, item->GetProportion());
                item->SetProportion(0);
            } else {
                frozen.push_back({window, window->GetMinSize(), window->GetMaxSize()});
                window->SetMinSize(window->GetSize());
                window->SetMaxSize(window->GetSize());
            }
        }
    }
    // Runs once all sizers are prepared, as laying one out can affect windows held by another.
    for (wxSizer* sizer : m_sizers) {
        sizer->Layout();
    }
    // The original proportions and limits come back after the layout, so later resizing of the
    // parent behaves as before.
    for (const auto& [item, proportion] : proportions) {
        item->SetProportion(proportion);
    }
    for (const Frozen& entry : frozen) {
        entry.window->SetMinSize(entry.minSize);
    }
    for (const Frozen& entry : frozen) {
        entry.window->SetMaxSize(entry.maxSize);
    }
    std::vector<wxWindow*> refreshed;
    for (const auto* windows : {&m_firstWindows, &m_secondWindows}) {
        for (wxWindow* window : *windows) {
            // A window may be listed more than once or on both sides; it is refreshed once.
            if (std::find(refreshed.begin(), refreshed.end(), window) == refreshed.end()) {
                refreshed.push_back(window);
                window->Refresh(true);
            }
        }
    }
    // From now on updateSizes() without arguments does nothing, so default sizes cannot replace
    // those the user chose.
    m_used = true;
}

void Q7InvisibleSplitter::updateSizes()
{
    if (m_used) {
        return;
    }
    auto applyHeight = [](const std::vector<wxWindow*>& windows, int height) {
        for (wxWindow* window : windows) {
            window->SetSize(wxDefaultCoord, wxDefaultCoord, -1, height, wxSIZE_USE_EXISTING);
            window->SetMinSize(wxSize(-1, height));
        }
    };
    // The second side's default takes precedence, and the first side's is used only without it. A
    // default below the minimum is raised: 80 with a minimum of 100 gives 100.
    if (*m_secondDefaultSize >= 0) {
        applyHeight(m_secondWindows, std::max(*m_secondDefaultSize, *m_secondMinSize));
    } else if (*m_firstDefaultSize >= 0) {
        applyHeight(m_firstWindows, std::max(*m_firstDefaultSize, *m_firstMinSize));
    }
}

void Q7InvisibleSplitter::onParentSizeEvent(wxSizeEvent& event)
{
    // Done first so that the parent's normal size handling also follows after the early returns.
    event.Skip();
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (window == nullptr || window->GetSizer() == nullptr) {
        return;
    }
    // How much the sizer's minimum exceeds the new size: 500 against 460 leaves 40 to find.
    int deficit = axis(window->GetSizer()->GetMinSize()) - axis(event.GetSize());
    if (deficit <= 0) {
        return;
    }
    // Lowers minimal sizes window by window until the deficit is covered, never below the side's
    // minimum. For a deficit of 40, a second window of 100 with a minimum of 70 gives 30, and the
    // first side gives the remaining 10.
    auto relieve = [this, &deficit](const std::vector<wxWindow*>& windows, int minSize) {
        for (wxWindow* split : windows) {
            if (deficit <= 0) {
                return;
            }
            const int current = axis(split->GetSize());
            const int surplus = current - minSize;
            if (surplus > 0) {
                const int take = std::min(surplus, deficit);
                wxSize min = split->GetSize();
                (m_orientation == wxHORIZONTAL ? min.y : min.x) = current - take;
                // Only the minimum changes here; the window itself shrinks when the sizers lay it
                // out.
                split->SetMinSize(min);
                deficit -= take;
            }
        }
    };
    relieve(m_secondWindows, *m_secondMinSize);
    relieve(m_firstWindows, *m_firstMinSize);
    if (wxSizer* containing = window->GetContainingSizer()) {
        containing->Layout();
    }
}

double Q7InvisibleSplitter::determineScale() const
{
    // Takes the scale from the main frame. A missing main frame, or one without PPISupport, makes
    // the cast null and gives 1.0.
    auto* main = dynamic_cast<PPISupport*>(wxWindow::FindWindowById(PPISupport::MAIN_FRAME_ID));
    return main != nullptr ? main->determineScale() : 1.0;
}
