#pragma once

#include "gui/ppi/PPISupport.h"
#include "gui/scaling/BaseSize.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/gdicmn.h>
#include <wx/mousestate.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <vector>

class wxDC;
class wxSizeEvent;
class wxSizer;

/// Resizes two groups of windows that share a border when the user drags that border; there is
/// no visible sash. The splitter is never shown: it watches the mouse application-wide through
/// the global event manager, shows the resize cursor while the pointer lies in a narrow band
/// around the border, and on a drag gives one side the space the other loses, within each side's
/// minimal size (or collapsing a side that is collapsible).
///
/// A horizontal splitter has its first side on top and its second side below (the axis is y); a
/// vertical one has them left and right (the axis is x). All lengths are device pixels; the band
/// depths, minimal and default sizes are scaled values.
///
/// While a drag runs the splitter is the active splitter (`getActiveSplitter`), which dialogs
/// read to close themselves. The splitter owns neither its windows nor its sizers; the owner
/// keeps them alive as long as the splitter, or disables the splitter first. Main thread only.
class Q7InvisibleSplitter : public wxWindow, public GlobalEventCatcher, public PPISupport {
public:
    /// The pointer as the splitter sees it: screen position and buttons.
    using PointerState = std::function<wxMouseState()>;
    /// Replaces how splitters read the pointer; an empty function restores the real pointer.
    /// Returns the reader it replaced.
    static PointerState setPointerState(PointerState reader);

    /// A splitter with no windows yet, its catchers registered. `orientation` is wxHORIZONTAL
    /// (top and bottom sides) or wxVERTICAL (left and right); `liveResize` resizes during the
    /// drag, else a preview bar follows the pointer and the sizes change on release.
    Q7InvisibleSplitter(wxOrientation orientation, bool liveResize);
    /// Ends a running drag and deregisters its catchers.
    ~Q7InvisibleSplitter() override;
    Q7InvisibleSplitter(const Q7InvisibleSplitter&) = delete;
    Q7InvisibleSplitter& operator=(const Q7InvisibleSplitter&) = delete;

    /// The splitter whose drag runs, or null.
    static Q7InvisibleSplitter* getActiveSplitter() { return s_activeSplitter; }

    // Split windows. `edge` also enters the window for the edge hit test.
    void addTop(wxWindow* window, bool edge);
    void addLeft(wxWindow* window, bool edge);
    void addBottom(wxWindow* window, bool edge);
    void addRight(wxWindow* window, bool edge);
    /// Adds a sizer laid out after each resize (once only).
    void addSizer(wxSizer* sizer);

    std::vector<wxWindow*> getTops() const { return m_firstWindows; }
    std::vector<wxWindow*> getLefts() const { return m_firstWindows; }
    std::vector<wxWindow*> getBottoms() const { return m_secondWindows; }
    std::vector<wxWindow*> getRights() const { return m_secondWindows; }
    std::vector<wxSizer*> getSizers() const { return m_sizers; }

    // Minimal sizes along the axis; a collapsible side shrinks to 0 instead of stopping there.
    void setTopMinSize(const BaseSize<int>& size, bool collapsible);
    void setLeftMinSize(const BaseSize<int>& size, bool collapsible);
    void setBottomMinSize(const BaseSize<int>& size, bool collapsible);
    void setRightMinSize(const BaseSize<int>& size, bool collapsible);
    /// Pixel values, replaced at the next rescaling.
    void setTopMinSize(int pixels, bool collapsible);
    void setBottomMinSize(int pixels, bool collapsible);

    /// Default heights, applied until the user resized once; -1 means none.
    void setTopDefaultSize(const BaseSize<int>& size);
    void setBottomDefaultSize(const BaseSize<int>& size);

    // Depths of the sensitive band into either side.
    void setSensitivity(const BaseSize<int>& depth);
    void setSensitivity(int depth);
    void setTopSensitivity(const BaseSize<int>& depth);
    void setTopSensitivity(int depth);
    void setLeftSensitivity(const BaseSize<int>& depth);
    void setLeftSensitivity(int depth);
    void setBottomSensitivity(const BaseSize<int>& depth);
    void setBottomSensitivity(int depth);
    void setRightSensitivity(const BaseSize<int>& depth);
    void setRightSensitivity(int depth);

    /// wxDirection bits in which the border may move; wxALL allows every move.
    void setAllowedDirection(wxDirection direction) { m_allowedDirection = direction; }
    /// At the end of each drag, restore the sizes of its start.
    void setResetAfterDragging(bool reset) { m_resetAfterDragging = reset; }
    void setContainerId(int id) { m_containerId = id; }
    int getContainerId() const { return m_containerId; }
    void setTriggerDirection(wxDirection direction) { m_triggerDirection = direction; }
    wxDirection getTriggerDirection() const { return m_triggerDirection; }
    void setTriggerAfter(int distance) { m_triggerAfter = distance; }
    wxOrientation getOrientation() const { return m_orientation; }
    bool isDragging() const { return m_dragging; }
    /// Whether the user resized through this splitter at least once.
    bool isUsed() const { return m_used; }
    bool isEnabled() const { return m_enabled; }

    /// Registers or deregisters the catchers; disabling ends a running drag. No effect when the
    /// state is unchanged. Owners tie it to the visibility of the split windows.
    void setEnabled(bool enabled);
    /// Register and deregister the catchers without changing the enabled state.
    void connectComponents();
    void disconnectComponents();

    /// Whether the pointer moved more than the trigger distance from the drag start in the
    /// trigger direction; false without a trigger direction (wxALL).
    bool checkTriggerAndNotify(const wxPoint& point) const;

    /// Whether the pointer lies in the sensitive band around the border.
    bool isInside() const;
    /// The edge hit test over the first (or second) side's edge windows.
    bool isInside(bool firstSide) const;
    /// Whether a split window's top-level dialog contains `point` (screen).
    bool isInsideManagedDialog(const wxPoint& point) const;
    /// Whether the distance from the drag start along the axis is even.
    bool willBeHandled(const wxPoint& point) const;
    /// Whether a move to `point` goes in an allowed direction.
    bool isAllowed(const wxPoint& point) const;

    /// Sizes the split windows for the pointer at `point` (screen): applies them with `apply`,
    /// else draws the preview bar.
    void updateSizes(const wxPoint& point, bool apply);
    /// Applies sizes and minimal sizes (-1 keeps a dimension), lays out the sizers without
    /// disturbing their other windows and refreshes the split windows.
    void setSizesAndRefresh(const std::map<wxWindow*, wxSize>& sizes,
                            const std::map<wxWindow*, wxSize>& minSizes);
    /// Removes the preview bar. The bar is a window of its own, so `dc` is not drawn on.
    void restoreLastBarBG(wxDC& dc);
    /// The preview bar while one is shown, else null (tests).
    wxWindow* getPreviewBar() const;

    /// Handler an owner may bind to the parent's size event: lowers the minimal sizes of the
    /// split windows so that the parent's sizer fits into the new size. Skips the event.
    void onParentSizeEvent(wxSizeEvent& event);

    double determineScale() const override;
    /// Applies the default sizes until the user resized once.
    void updateSizes() override;
    bool handleEvent(wxEvent& event) override;

private:
    void addWindow(wxWindow* window, bool edge, bool firstSide);
    void setDragging(bool on);
    wxPoint pointerPosition() const;
    bool leftButtonDown() const;
    /// The coordinate of `point` along the axis.
    int axis(const wxPoint& point) const;
    int axis(const wxSize& size) const;
    int cross(const wxPoint& point) const;
    int cross(const wxSize& size) const;
    wxSize withAxis(int value) const;
    bool splitWindow(wxWindow* window) const;
    void showPreviewBar(int border, int reference);

    static Q7InvisibleSplitter* s_activeSplitter;

    bool m_enabled = true;
    bool m_dragging = false;
    bool m_resetAfterDragging = false;
    wxOrientation m_orientation;
    wxDirection m_triggerDirection = wxALL;
    int m_triggerAfter = 5;
    int* m_firstSensitivity = nullptr;
    int* m_secondSensitivity = nullptr;
    int* m_firstMinSize = nullptr;
    bool m_firstCollapsible = false;
    int* m_secondMinSize = nullptr;
    bool m_secondCollapsible = false;
    int* m_secondDefaultSize = nullptr;
    int* m_firstDefaultSize = nullptr;
    bool m_used = false;
    wxDirection m_allowedDirection;
    int m_containerId = -1;
    bool m_liveResize;
    std::vector<wxWindow*> m_firstEdgeWindows;
    std::vector<wxWindow*> m_firstWindows;
    std::vector<wxWindow*> m_secondEdgeWindows;
    std::vector<wxWindow*> m_secondWindows;
    std::vector<wxSizer*> m_sizers;
    wxPoint m_dragStart = wxDefaultPosition;
    std::map<wxWindow*, wxSize> m_startSizes;
    std::map<wxWindow*, wxSize> m_startMinSizes;
    bool m_hover = false;
    std::vector<wxWindow*> m_doubleBufferWindows;
    wxRect m_lastBarRect;
    wxWeakRef<wxWindow> m_previewBar;
};
