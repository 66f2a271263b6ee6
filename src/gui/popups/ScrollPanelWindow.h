#pragma once

#include "gui/draw/Scrollable.h"
#include "gui/popups/ScrollPanelWindowActionObserveable.h"
#include "utils/GlobalEventCatcher.h"

#include <wx/scrolwin.h>

#include <vector>

class ScrollBar;

/// A scrolled window whose content scrolls vertically behind the program's own scroll bar: it
/// never shows native bars, keeps the bar in step with every scroll the toolkit does by itself,
/// scrolls to a focused child by its own rule (never for a child inside a drop-down popup), and
/// skips layouts in which nothing visible changed (see `Layout`). The bar is not owned.
/// Needs a positive vertical scroll rate. Main thread only.
class ScrollPanelWindow : public wxScrolledWindow,
                          public Scrollable,
                          public ScrollPanelWindowActionObserveable,
                          public GlobalEventCatcher {
public:
    ScrollPanelWindow(wxWindow* parent, ScrollBar* bar, int id,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxVSCROLL | wxTAB_TRAVERSAL,
                      const wxString& name = wxASCII_STR(wxPanelNameStr));
    ~ScrollPanelWindow() override;

    // Scrollable.
    wxSize getScrollViewSize() override;
    /// The virtual size; also sets the bar's drag throttle to 1 ms per 800 pixels of content.
    wxSize getScrollSize() override;
    /// Scrolls to the unit holding `position` (pixels); the horizontal position is always 0.
    void scroll(int position) override;

    // Toolkit scrolling, kept in step with the bar.
    void DoScroll(int x, int y) override;
    void AdjustScrollbars() override;
    void SetScrollbars(int pixelsPerUnitX, int pixelsPerUnitY, int noUnitsX, int noUnitsY,
                       int xPos = 0, int yPos = 0, bool noRefresh = false) override;
    bool IsScrollbarShown(int orient) const override;
    /// Always false: the scrolling to a focused child happens here, by the rule of
    /// `scrollToChild`.
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;
    /// The change-detecting layout while the alternative layout is on: a layout request runs
    /// the toolkit's layout only when the shown descendants, the client width or the virtual
    /// height changed, or a drag moved inside the window; a width change also forces the next
    /// layout.
    bool Layout() override;
    /// Notes drags inside the window (global mouse motion); never consumes the event.
    bool handleEvent(wxEvent& event) override;

    void setCustomPickerPos(int units) const;
    /// On: the change-detecting layout and its motion catcher; off: the toolkit's layout.
    void setAlternativeLayout(bool on);
    bool isAlternativeLayout() const { return m_alternativeLayout; }
    void setForceNextLayout(bool force) { m_forceNextLayout = force; }
    ScrollBar* getScrollBar() const { return m_scrollBar; }

    /// The shown descendants of `window` in depth-first pre-order; a hidden child is left out
    /// with its whole subtree.
    static std::vector<wxWindow*> getDescendantAddresses(wxWindow* window);
    /// Scrolls just enough to show `child` (or its parent, when that fits the view); nothing
    /// for a child inside a drop-down popup, a child already in view or one larger than it.
    void scrollToChild(wxWindow* child);

private:
    void onScrollEvent(wxCommandEvent& event);
    bool runLayout();
    int pixelsPerUnitY() const;

    ScrollBar* m_scrollBar;
    wxSize m_lastVirtualSize = wxDefaultSize;
    wxSize m_lastClientSize = wxDefaultSize;
    bool m_alternativeLayout = false;
    bool m_firstLayout = true;
    std::vector<wxWindow*> m_knownDescendants;
    bool m_dragInside = false;
    bool m_forceNextLayout = false;
};
