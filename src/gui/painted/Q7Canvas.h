#pragma once

#include "gui/draw/CursorAwareness.h"
#include "gui/draw/Scrollable.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/painted/LayoutResult.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/Q7CanvasActionObserveable.h"
#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class CanvasDragStarter;
class PaintedSizer;
class wxMouseEvent;
class wxSizeEvent;
class wxTimerEvent;

/// Where the scroll anchor stood before a re-layout: its scope and its offset from the view's
/// top-left corner in units of its own width and height. Empty: empty scope, ratios 0.
struct ScrollScopePosition {
    PaintedScope scope;
    double relX = 0.0;
    double relY = 0.0;
};

/// Timings of the last `Q7Canvas::layout` (steady-clock nanoseconds) and its counts.
struct CanvasLayoutPerf {
    std::int64_t total = 0;
    std::int64_t doLayout = 0;
    std::uint64_t layoutCalls = 0;
    std::int64_t fillCanvas = 0;
    std::int64_t fillTree = 0;
    std::int64_t collect = 0;
    std::int64_t treeSpanning = 0;
    std::int64_t rtreeBuild = 0;
    std::int64_t spanning = 0;
    std::int64_t syncHosted = 0;
    std::int64_t refresh = 0;
    std::uint64_t mainTreeSize = 0;
    std::uint64_t overlayTreeSize = 0;
};

/// The native window of the painted framework: it lays a main panel of painted elements out
/// into its client area, builds the hit-test trees of the main and the overlay panel, paints
/// the visible scopes (overlay above main), re-lays out on size, scale and element-style
/// changes keeping the element at the view's top where it was (the scroll anchor), and reports
/// through its action signal. Replaced or cleared items are disposed into a garbage list and
/// deleted at the next paint, never the element being dragged.
///
/// Pointer input: presses, releases and clicks on the top enabled, visible scope (with click
/// counting up to `setMaxClickCount`, timer id 175; a click reported at once acts once per
/// gesture, see `PressGesture`), drags from drag handles after
/// `dragThreshold` pixels, hover marks, PAINTED_ENTERED / PAINTED_LEFT, cursors and tool tips
/// that the element under the pointer provides, and the placement of hosted native windows.
/// Main thread only.
class Q7Canvas : public wxPanel,
                 public PPISupport,
                 public Scrollable,
                 public Q7CanvasActionObserveable,
                 public wxDrawingSupport,
                 public CursorAwareness {
public:
    /// A client extent up to this counts as not yet sized.
    static constexpr int WX_DEFAULT_EXTENT = 20;
    /// The id of the click-sequence timer.
    static constexpr int CLICK_TIMER_ID = 175;

    /// Without `connectInput` the canvas paints and lays out but takes no mouse input.
    Q7Canvas(wxWindow* parent, int id, long style, const wxString& name, bool connectInput);
    ~Q7Canvas() override;

    // Building.
    /// Disposes the previous root sizer into the garbage; the new one is not disposable.
    void setSizer(PaintedSizer* sizer);
    PaintedSizer* getSizer() const { return m_paintedPanel.getSizer(); }
    PaintedPanel& getPaintedPanel() { return m_paintedPanel; }
    PaintedPanel& getOverlayPanel() { return m_overlayPanel; }
    /// The record is rescaled with the canvas.
    void addSharedStyles(Styles* styles) { addStyles(styles); }
    void setExpectedItemCount(int count);

    // Layout.
    /// Lays the main panel out, fills both trees and refreshes; sends CANVAS_LAYOUTED with
    /// `notify`. An empty design gives a default result and changes nothing.
    LayoutResult layout(bool notify, LayoutMode mode);
    void reLayout(LayoutMode mode) { doReLayout(mode); }
    /// Re-lays out (Force) when the element style, scale or size limit changed since the last
    /// automatic re-layout.
    void autoReLayout();
    void updateSizes() override { autoReLayout(); }
    void setAutoLayout(bool autoLayout);
    /// The size limit of the layout for a client of size `size`.
    void updateMaxVirtualSize(const wxSize& size) { m_maxVirtualSize = limitFor(size); }
    const wxSize& getMaxVirtualSize() const { return m_maxVirtualSize; }
    /// Used once, by the next `layout`, instead of the client size.
    void setPrioMaxVirtualSize(const wxSize& size) { m_prioMaxVirtualSize = size; }
    void setVirtualToClientWidth(bool pinned) { m_virtualToClientWidth = pinned; }
    void setVirtualToClientHeight(bool pinned) { m_virtualToClientHeight = pinned; }
    void setVirtualToClientSize(bool pinned)
    {
        m_virtualToClientWidth = m_virtualToClientHeight = pinned;
    }
    bool isVirtualToClientWidth() const { return m_virtualToClientWidth; }
    bool isVirtualToClientHeight() const { return m_virtualToClientHeight; }
    void setInnerLayoutWidthWins(bool wins) { m_innerLayoutWidthWins = wins; }
    void setInnerLayoutHeightWins(bool wins) { m_innerLayoutHeightWins = wins; }
    void setInnerLayoutWins(bool wins) { m_innerLayoutWidthWins = m_innerLayoutHeightWins = wins; }
    void setBestSize(const wxSize& size) { m_bestSize = size; }
    const wxSize& getBestSize() const { return m_bestSize; }
    bool isLaidOut() const { return m_laidOut; }
    const wxRect& getContentRect() const { return m_contentRect; }
    /// Re-lays out and refills only the overlay panel.
    void updateOverlay();
    const CanvasLayoutPerf& getLastLayoutPerf() const { return m_lastLayoutPerf; }
    const wxRect& getSpanningRect() const { return m_spanningRect; }

    // Painting.
    void draw() override;
    /// Draws the scopes in their order, stopping at the first without a painted element.
    void draw(std::vector<PaintedScope>& scopes);
    /// Refreshes the window unless refreshes are skipped.
    void refresh();
    void setSkipRefresh(bool skip) { m_skipRefresh = skip; }
    /// The scope drawn last, above both panels; neither call refreshes.
    void setDropIndicatorArea(const PaintedScope& scope) { m_dropIndicatorArea = scope; }
    void unsetDropIndicatorArea() { m_dropIndicatorArea = PaintedScope(); }

    // Clearing.
    /// Empties the canvas for a new tree; the items go to the garbage.
    void clear();
    /// Forgets the pointer state and the main tree.
    void clearCanvas();
    void clearOverlayCanvas();
    void clearLayoutDesign();
    void clearLayout();
    /// Deletes the garbage except an item still being dragged, which stays listed until a later
    /// deletion finds it dropped.
    void clearGarbage();
    const std::vector<LayoutSupport*>& getGarbage() const { return m_garbage; }
    /// Hands the garbage over to the caller, who deletes it; an item still being dragged stays
    /// listed here.
    std::vector<LayoutSupport*> takeGarbage();

    bool isEmpty() const;
    bool isCanvasEmpty() const { return m_paintedPanel.isTreeEmpty(); }
    bool isOverlayCanvasEmpty() const { return m_overlayPanel.isTreeEmpty(); }
    bool isLayoutDesignEmpty() const { return isDesignEmpty(m_paintedPanel); }
    bool isOverlayLayoutDesignEmpty() const { return isDesignEmpty(m_overlayPanel); }

    // Scrolling.
    wxSize getScrollViewSize() override;
    /// At least the view, the spanned and the laid-out size.
    wxSize getScrollSize() override;
    void scroll(int y) override;
    virtual void hscroll(const int& x);
    const wxPoint& getScrollPos() const { return m_scrollPos; }
    wxRect getVisibleArea();
    wxPoint clientToVirtualPos(const wxPoint& point) const { return point + m_scrollPos; }
    wxPoint virtualToClientPos(const wxPoint& point) const { return point - m_scrollPos; }
    wxPoint screenToVirtualPos(const wxPoint& point) const;
    wxPoint virtualToScreenPos(const wxPoint& point) const;
    static wxPoint virtualToRelPos(const wxPoint& point, const PaintedScope& scope)
    {
        return point - scope.getRect().GetPosition();
    }
    /// The element nearest the view's top-left corner and where it stands in the view.
    ScrollScopePosition getScrollScopePosition();
    /// The best of `candidates` as scroll anchor: painted scopes first (a hosted window's full
    /// scope after them), then the nearest centre; none for an empty list.
    static std::optional<PaintedScope>
    selectScrollAnchor(const std::vector<PaintedScope>& candidates, const wxPoint& scrollPos);
    /// Where the view should go so that the anchor keeps its screen place; sends
    /// SCROLLING_RECOMMENDED when there is a recommendation.
    void updateRecommendedScrollPos();
    const wxPoint& getRecommendedScrollPos() const { return m_recommendedScrollPos; }
    const ScrollScopePosition& getScrollAnchor() const { return m_scrollAnchor; }

    // Pointer input.
    /// The scopes a press, release or click can hit, best first: overlay before main, enabled
    /// scopes of visible painted elements only.
    void findScopesByClickOrder(const wxPoint& virtualPos, std::vector<PaintedScope>& out);
    /// The enabled scopes under the point, overlay before main, panels and sizers included.
    void findScopesByHoverOrder(const wxPoint& virtualPos, std::vector<PaintedScope>& out);
    static void findScopes(const wxPoint& virtualPos, PaintedPanel& panel,
                           std::vector<PaintedScope>& out,
                           bool (*compare)(const PaintedScope&, const PaintedScope&),
                           bool onlyEnabled);
    const PaintedScope& getLeftDownScope() const { return m_leftDownScope; }
    const PaintedScope& getLeftUpScope() const { return m_leftUpScope; }
    const PaintedScope& getLeftClickScope() const { return m_leftClickScope; }
    const std::vector<PaintedScope>& getHoveredScopes() const { return m_hoveredScopes; }
    const std::vector<PaintedScope>& getEnteredScopes() const { return m_enteredScopes; }
    const std::vector<PaintedScope>& getLeftScopes() const { return m_leftScopes; }
    /// After this many clicks on one scope a sequence is reported at once.
    void setMaxClickCount(int count) { m_maxClickCount = count; }
    int getMaxClickCount() const { return m_maxClickCount; }
    int getLastClickCount() const { return m_lastClickCount; }
    /// Clicks on scopes of this id are reported at once.
    void addOneClickScope(ScopeId id) { m_oneClickScopes.insert(id); }
    void cancelClick();
    /// Reports the running click sequence now.
    void evaluateClickCountAndNotify();
    /// The pointer handling for one client position; true when something is hovered or left.
    bool handleMove(const wxPoint& clientPos);
    /// Marks the elements at the point whose scope has `id` and whose z-index is `zIndex` as
    /// hovered, without a pointer.
    void setHover(const wxPoint& virtualPos, ScopeId id, int zIndex);
    /// Unmarks every hovered element; the hovered list stays.
    void unsetHover();
    /// Queues a motion event at the resting mouse, so that hover, cursor and tool tip follow
    /// content that changed under it.
    void pushMouseMotionEvent();
    void resetDragging();
    /// Owned; a previous one is deleted.
    void setDropSourceFactory(CanvasDragStarter* starter);
    void setDragThreshold(double pixels) { m_dragThreshold = pixels; }
    /// Places, shows and hides the hosted native windows for the visible area.
    void syncHostedWindows();
    void setAcceptFocus(bool accept) { m_acceptFocus = accept; }
    bool AcceptsFocus() const override { return m_acceptFocus; }
    bool AcceptsFocusFromKeyboard() const override { return m_acceptFocus; }
    bool AcceptsFocusRecursively() const override { return m_acceptFocus; }
    /// Forgets the hover lists and the press, release and click scopes.
    void invalidateEventState();

    // Hooks; the base sends the action named.
    /// MOTION_ON_PAINTED, or starts a drag from a drag handle.
    virtual void onMove(const wxPoint& clientPos, const std::vector<PaintedScope>& hovered);
    /// PAINTED_ENTERED when something was entered.
    virtual void onEnter(const std::vector<PaintedScope>& entered);
    /// PAINTED_LEFT when something was left.
    virtual void onLeave(const std::vector<PaintedScope>& left);
    virtual void notifyLeftDown(const PaintedScope& scope);
    virtual void notifyLeftUp(const PaintedScope& scope);
    virtual void notifyLeftClick(const PaintedScope& scope);

    // Handlers, bound when input is connected.
    void onLeftButtonDown(wxMouseEvent& event);
    void onLeftButtonUp(wxMouseEvent& event);
    void onLeaveCanvas(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onClickTimer(wxTimerEvent& event);

protected:
    /// Runs after each re-layout.
    virtual void useAfterLayout() {}
    wxSize DoGetBestSize() const override { return m_bestSize; }
    wxSize DoGetBestClientSize() const override { return m_bestSize; }

private:
    wxSize limitFor(const wxSize& clientSize) const;
    void doLayout(const wxSize& size, LayoutMode mode, LayoutResult& result);
    void fillCanvas(LayoutMode mode);
    void doReLayout(LayoutMode mode);
    void applyReLayoutRule();
    void onSize(wxSizeEvent& event);
    void handleMoveAndRefreshAfterScroll();
    void drawPanel(PaintedPanel& panel, const wxRect& visible);
    void drawScope(const PaintedScope& scope);
    void deleteGarbage();
    static bool isDesignEmpty(const PaintedPanel& panel);
    void connectComponents();
    void reportClickNow(int count);
    void endClickSequence();
    void updateToolTip(const wxPoint& virtualPos);
    void startDrag(Painted& element, ScopeDragHandleType type);

    PaintedPanel m_paintedPanel;
    PaintedPanel m_overlayPanel;
    bool m_autoLayout = false;
    ElementStyle m_lastElementStyle = ELEMENT_STYLE_NORMAL;
    double m_lastScale = -1.0;
    wxSize m_lastMaxVirtualSize{-1, -1};
    wxSize m_bestSize{WX_DEFAULT_EXTENT, WX_DEFAULT_EXTENT};
    wxSize m_maxVirtualSize{-1, -1};
    std::optional<wxSize> m_prioMaxVirtualSize;
    bool m_virtualToClientWidth = false;
    bool m_virtualToClientHeight = false;
    bool m_innerLayoutWidthWins = false;
    bool m_innerLayoutHeightWins = false;
    bool m_laidOut = false;
    std::vector<LayoutSupport*> m_garbage;
    wxRect m_contentRect{0, 0, 1, 1};
    wxRect m_spanningRect{0, 0, 1, 1};
    CanvasLayoutPerf m_lastLayoutPerf;
    PaintedScope m_dropIndicatorArea;
    wxPoint m_scrollPos{0, 0};
    bool m_skipRefresh = false;
    ScrollScopePosition m_scrollAnchor;
    wxPoint m_recommendedScrollPos{0, 0};

    std::unique_ptr<CanvasDragStarter> m_dragStarter;
    int m_maxClickCount = 1;
    std::set<ScopeId> m_oneClickScopes;
    int m_lastClickCount = 0;
    wxTimer m_clickTimer;
    int m_pendingClicks = 0;
    int m_clickInterval = 500;
    /// The last press continued a pointer gesture (`PressGesture`), and something acted at once
    /// on an earlier press of it.
    bool m_pressContinuesGesture = false;
    bool m_pressFollowsAction = false;
    /// The canvas had the press of the left button that is down now.
    bool m_pressHeld = false;
    bool m_movedWithButtonDown = false;
    bool m_dragStarted = false;
    wxPoint m_leftDownPos{-1, -1};
    double m_dragThreshold = 10.0;
    bool m_acceptFocus = false;
    std::vector<PaintedScope> m_hoveredScopes;
    std::vector<PaintedScope> m_enteredScopes;
    std::vector<PaintedScope> m_leftScopes;
    std::vector<PaintedScope> m_hoverMarkedScopes;
    std::vector<wxWeakRef<wxWindow>> m_hostedWindows;
    PaintedScope m_leftDownScope;
    PaintedScope m_leftUpScope;
    PaintedScope m_leftClickScope;
    PaintedScope m_pendingClickScope;
};
