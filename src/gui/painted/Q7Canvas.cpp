/*
 * Shows two painted panels, a main one and an overlay above it, in one wxPanel. A relayout notes a
 * scroll anchor, drops or keeps the old layout, measures the main panel, refills both trees with
 * the resulting scopes, and finds the anchor again to recommend a scroll position. Drawing queries
 * those trees for the visible area. Scopes lie in virtual coordinates, and subtracting m_scrollPos
 * gives client coordinates. Disposed items wait in m_garbage until a draw has finished or the
 * canvas is destroyed, except those still being dragged.
 */
#include "gui/painted/Q7Canvas.h"

#include "features/FeatureController.h"
#include "gui/draw/CursorManager.h"
#include "gui/painted/CanvasDragStarter.h"
#include "gui/painted/Geometry.h"
#include "gui/painted/Painted.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/styles/Styles.h"
#include "gui/utils/TextFitProbe.h"

#include <boost/core/demangle.hpp>

#include <wx/dcclient.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <typeinfo>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t canvasNanosSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

bool performanceLogOn()
{
    return FeatureController::getInstance()->isFeatureEnabled(FeatureId::PERFORMANCE_LOG);
}

/// Writes one timing line to stderr: milliseconds with three decimals, the stream's format
/// restored afterwards.
class PerfLine {
public:
    explicit PerfLine(const char* head)
        : m_flags(std::cerr.flags()), m_precision(std::cerr.precision())
    {
        std::cerr << head << std::fixed << std::setprecision(3);
    }
    // PerfLine is used as a temporary, so this runs at the end of the chained statement and closes
    // the line there.
    ~PerfLine()
    {
        std::cerr << std::endl;
        std::cerr.flags(m_flags);
        std::cerr.precision(m_precision);
    }
    PerfLine(const PerfLine&) = delete;
    PerfLine& operator=(const PerfLine&) = delete;

    PerfLine& ms(const char* label, std::int64_t nanos)
    {
        // With the fixed format and precision 3 set above, 1234567 nanoseconds come out as
        // 1.235ms.
        std::cerr << label << static_cast<double>(nanos) / 1e6 << "ms";
        return *this;
    }
    template <class T> PerfLine& value(const char* label, const T& value)
    {
        std::cerr << label << value;
        return *this;
    }

private:
    std::ios_base::fmtflags m_flags;
    std::streamsize m_precision;
};

/// Releases the canvas's silent device context at the end of a layout, also on an exception.
class SilentDcRelease {
public:
    explicit SilentDcRelease(PPISupport& support) : m_support(support) {}
    ~SilentDcRelease() { m_support.deleteSilentDC(); }
    SilentDcRelease(const SilentDcRelease&) = delete;
    SilentDcRelease& operator=(const SilentDcRelease&) = delete;

private:
    PPISupport& m_support;
};

// Keeps a size at 1 by 1 or more: 200 by 50 stays as it is, while an empty size gives 1 by 1,
// because wxRect::Union ignores an empty rectangle.
wxRect unitUnion(const wxSize& size)
{
    wxRect rect(0, 0, 1, 1);
    return rect.Union(wxRect(wxPoint(0, 0), size));
}

}  // namespace

Q7Canvas::Q7Canvas(wxWindow* parent, int id, long style, const wxString& name, bool connectInput)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, style, name),
      PPISupport(wxWeakRef<wxWindow>(this), new Styles()), wxDrawingSupport(this),
      CursorAwareness(this), m_paintedPanel(1.0, ELEMENT_STYLE_NORMAL),
      m_overlayPanel(1.0, ELEMENT_STYLE_NORMAL), m_clickTimer(this, CLICK_TIMER_ID)
{
    for (PaintedPanel* panel : {&m_paintedPanel, &m_overlayPanel}) {
        // The panels are members of the canvas, so they must not land in a garbage list whose
        // entries get deleted.
        panel->setDisposable(false);
        panel->setExposeFullScope(false);
    }
    PaintedAbsoluteSizer* overlay = PaintedAbsoluteSizer::create(100);
    // The overlay's sizer stays for the canvas's whole life; the destructor lifts this mark before
    // it disposes the overlay.
    overlay->setDisposable(false);
    m_overlayPanel.setSizer(overlay);
    enableElementStyleAutoUpdate(false);
    if (connectInput) {
        connectComponents();
    }
    setAutoLayout(true);
}

Q7Canvas::~Q7Canvas()
{
    // Keeps the refresh() calls inside clear() from requesting a repaint of a window that is going
    // away.
    m_skipRefresh = true;
    m_scrollAnchor = ScrollScopePosition();
    m_recommendedScrollPos = wxPoint(0, 0);
    if (PaintedSizer* sizer = m_paintedPanel.getSizer()) {
        // setSizer marked the sizer as not disposable so that clear() can be used repeatedly;
        // without lifting the mark it would not be released here.
        sizer->setDisposable(true);
    }
    clear();
    // What is still dragged belongs to its drag now.
    deleteGarbage();
    m_garbage.clear();
    m_overlayPanel.getSizer()->setDisposable(true);
    std::vector<LayoutSupport*> overlay;
    m_overlayPanel.dispose(overlay);
    for (LayoutSupport* item : overlay) {
        delete item;
    }
}

void Q7Canvas::setSizer(PaintedSizer* sizer)
{
    if (PaintedSizer* previous = m_paintedPanel.getSizer()) {
        // Undoes the mark set when this sizer was installed, so that dispose can queue it with its
        // items. They are deleted later, through m_garbage, not here.
        previous->setDisposable(true);
        previous->dispose(m_garbage);
    }
    if (sizer != nullptr) {
        sizer->setDisposable(false);
    }
    m_paintedPanel.setSizer(sizer);
}

void Q7Canvas::setExpectedItemCount(int count)
{
    // A negative count is raised to 0 first, since converted to std::size_t it would become a huge
    // number and reserve would throw.
    m_garbage.reserve(static_cast<std::size_t>(std::max(count, 0)));
}

bool Q7Canvas::isDesignEmpty(const PaintedPanel& panel)
{
    return panel.getSizer() == nullptr || panel.getSizer()->isEmpty();
}

bool Q7Canvas::isEmpty() const
{
    // The main tree is asked as well because it can outlive the design: clearLayoutDesign disposes
    // the items without clearing the tree.
    return isDesignEmpty(m_paintedPanel) && m_paintedPanel.isTreeEmpty() &&
           isDesignEmpty(m_overlayPanel);
}

// Yields the layout limit per axis, with -1 for an axis that does not follow the client. With only
// the width following, a client of 800 by 600 gives (800, -1).
wxSize Q7Canvas::limitFor(const wxSize& clientSize) const
{
    return wxSize(m_virtualToClientWidth && clientSize.x > WX_DEFAULT_EXTENT ? clientSize.x : -1,
                  m_virtualToClientHeight && clientSize.y > WX_DEFAULT_EXTENT ? clientSize.y : -1);
}

// Measures the main panel and refills both trees. An empty design returns a default result at
// once, without a repaint or notification. `notify` governs CANVAS_LAYOUTED alone; fillCanvas
// sends CANVAS_FILLED either way.
LayoutResult Q7Canvas::layout(bool notify, LayoutMode mode)
{
    const auto start = Clock::now();
    m_lastLayoutPerf = CanvasLayoutPerf();
    if (isDesignEmpty(m_paintedPanel)) {
        m_lastLayoutPerf.total = canvasNanosSince(start);
        return LayoutResult();
    }
    // A preset size takes the place of the client size for one layout and is then dropped, so the
    // next layout follows the window again.
    const wxSize base = m_prioMaxVirtualSize.value_or(GetClientSize());
    m_prioMaxVirtualSize.reset();
    m_maxVirtualSize = limitFor(base);

    LayoutSupport::resetLayoutCallCount();
    const auto layoutStart = Clock::now();
    LayoutResult result;
    doLayout(m_maxVirtualSize, mode, result);
    m_lastLayoutPerf.doLayout = canvasNanosSince(layoutStart);
    m_lastLayoutPerf.layoutCalls = LayoutSupport::getLayoutCallCount();

    fillCanvas(mode);
    const auto refreshStart = Clock::now();
    Refresh();
    // Adds to the time fillCanvas has just assigned for its own Refresh(); a plain assignment
    // would lose that share.
    m_lastLayoutPerf.refresh += canvasNanosSince(refreshStart);
    if (notify) {
        notifyQ7CanvasAction(Q7CanvasAction::CANVAS_LAYOUTED);
    }
    m_lastLayoutPerf.total = canvasNanosSince(start);
    if (performanceLogOn()) {
        const CanvasLayoutPerf& p = m_lastLayoutPerf;
        PerfLine("[PGF CanvasPerf] total=")
            .ms("", p.total)
            .ms(" doLayout=", p.doLayout)
            .value(" layoutCalls=", p.layoutCalls)
            .ms(" fillCanvas=", p.fillCanvas)
            .ms(" fillTree=", p.fillTree)
            .ms(" collect=", p.collect)
            .ms(" treeSpanning=", p.treeSpanning)
            .ms(" rtreeBuild=", p.rtreeBuild)
            .ms(" spanning=", p.spanning)
            .ms(" syncHosted=", p.syncHosted)
            .ms(" refresh=", p.refresh)
            .value(" trees=", p.mainTreeSize)
            .value("/", p.overlayTreeSize);
    }
    return result;
}

void Q7Canvas::doLayout(const wxSize& size, LayoutMode mode, LayoutResult& result)
{
    Boundaries bounds(wxPoint(0, 0), size);
    // Where the inner width wins, the content is measured without a width limit even though the
    // canvas follows the client's width. The height is treated alike below.
    if (m_innerLayoutWidthWins && m_virtualToClientWidth) {
        bounds.width = -1;
    }
    if (m_innerLayoutHeightWins && m_virtualToClientHeight) {
        bounds.height = -1;
    }
    {
        const SilentDcRelease release(*this);
        result = m_paintedPanel.layout(determineScale(), PPISupport::getElementStyle(),
                                       getSilentDc(), bounds, bounds, mode);
    }
    m_contentRect = unitUnion(result.getOuterBoundaries().GetSize());
    m_bestSize = m_contentRect.GetSize();
    // An axis bound to the client asks for no size of its own. Content of 300 by 900 with only the
    // width bound, and the inner width not winning, gives a best size of (0, 900), while
    // m_contentRect keeps 300 by 900.
    if (m_virtualToClientWidth && !m_innerLayoutWidthWins) {
        m_bestSize.x = 0;
    }
    if (m_virtualToClientHeight && !m_innerLayoutHeightWins) {
        m_bestSize.y = 0;
    }
    m_laidOut = true;
}

// Rebuilds what depends on a finished layout. The trees come first, because the spanning rectangle
// is taken from the main panel's filled tree; listeners are told last, when the spanning rectangle
// and hosted windows are up to date.
void Q7Canvas::fillCanvas(LayoutMode mode)
{
    const auto start = Clock::now();
    m_paintedPanel.fillTree(true, mode);
    m_overlayPanel.fillTree(true, mode);
    m_lastLayoutPerf.fillTree = canvasNanosSince(start);
    m_lastLayoutPerf.mainTreeSize = m_paintedPanel.getTreeSize();
    m_lastLayoutPerf.overlayTreeSize = m_overlayPanel.getTreeSize();
    for (const PaintedPanel* panel : {&m_paintedPanel, &m_overlayPanel}) {
        const PaintedPanel::TreeFillPerf& perf = panel->getLastTreeFillPerf();
        // Summed over both panels, on top of the fresh record that layout() created; the plain
        // assignments around it need no such reset.
        m_lastLayoutPerf.collect += perf.collect;
        m_lastLayoutPerf.treeSpanning += perf.treeSpanning;
        m_lastLayoutPerf.rtreeBuild += perf.rtreeBuild;
    }
    const auto spanningStart = Clock::now();
    // Only the main panel counts here, so overlay items do not enlarge the scroll size through
    // this rectangle.
    m_spanningRect = unitUnion(m_paintedPanel.determineSpanningRect().GetSize());
    m_lastLayoutPerf.spanning = canvasNanosSince(spanningStart);
    const auto syncStart = Clock::now();
    syncHostedWindows();
    m_lastLayoutPerf.syncHosted = canvasNanosSince(syncStart);
    const auto refreshStart = Clock::now();
    Refresh();
    m_lastLayoutPerf.refresh = canvasNanosSince(refreshStart);
    notifyQ7CanvasAction(Q7CanvasAction::CANVAS_FILLED);
    m_lastLayoutPerf.fillCanvas = canvasNanosSince(start);
}

// Lays out again while trying to keep the same content in view. DirtyOnly keeps the earlier
// measurements and trees for reuse; the other modes drop them first.
void Q7Canvas::doReLayout(LayoutMode mode)
{
    const auto start = Clock::now();
    // Has to come before any clearing, since the anchor is searched in the main tree, which
    // clearCanvas empties.
    m_scrollAnchor = getScrollScopePosition();
    const auto clearStart = Clock::now();
    const std::int64_t scrollScope = canvasNanosSince(start);
    if (mode == LayoutMode::DirtyOnly) {
        invalidateEventState();
    } else {
        m_paintedPanel.clearLayout(true);
        m_contentRect = wxRect(0, 0, 1, 1);
        m_bestSize = wxSize(WX_DEFAULT_EXTENT, WX_DEFAULT_EXTENT);
        clearCanvas();
        m_overlayPanel.clearTree(true);
        refresh();
    }
    const std::int64_t clearOrInvalidate = canvasNanosSince(clearStart);
    const auto layoutStart = Clock::now();
    // Notification is off because CANVAS_RELAYOUTED follows below, once the recommended position
    // is known and useAfterLayout has run.
    layout(false, mode);
    const std::int64_t layoutTime = canvasNanosSince(layoutStart);
    const auto recommendStart = Clock::now();
    // Needs the refilled tree to find the anchor's new place and the new sizes to cap the scroll
    // position.
    updateRecommendedScrollPos();
    const std::int64_t recommend = canvasNanosSince(recommendStart);
    const auto afterStart = Clock::now();
    useAfterLayout();
    const std::int64_t after = canvasNanosSince(afterStart);
    const auto refreshStart = Clock::now();
    refresh();
    const std::int64_t refreshTime = canvasNanosSince(refreshStart);
    const auto notifyStart = Clock::now();
    notifyQ7CanvasAction(Q7CanvasAction::CANVAS_RELAYOUTED);
    const std::int64_t notifyTime = canvasNanosSince(notifyStart);
    if (performanceLogOn()) {
        PerfLine("[PGF CanvasRelayoutPerf] mode=")
            .value("", layoutModeName(mode))
            .ms(" total=", canvasNanosSince(start))
            .ms(" scrollScope=", scrollScope)
            .ms(" clearOrInvalidate=", clearOrInvalidate)
            .ms(" layout=", layoutTime)
            .ms(" recommendedScroll=", recommend)
            .ms(" afterLayout=", after)
            .ms(" refresh=", refreshTime)
            .ms(" notify=", notifyTime);
    }
}

void Q7Canvas::setAutoLayout(bool autoLayout)
{
    // Without this check a repeated `true` would bind the handler twice, and as onSize skips its
    // event, both bindings would run.
    if (autoLayout == m_autoLayout) {
        return;
    }
    m_autoLayout = autoLayout;
    if (autoLayout) {
        Bind(wxEVT_SIZE, &Q7Canvas::onSize, this);
    } else {
        Unbind(wxEVT_SIZE, &Q7Canvas::onSize, this);
    }
}

void Q7Canvas::onSize(wxSizeEvent& event)
{
    const wxSize size = event.GetSize();
    // A size with a zero side triggers no layout, so the last one is kept. Neither does a change
    // on an axis that does not follow the client: with only the width bound, 800 by 600 and 800 by
    // 700 both give the limit (800, -1).
    if (size.x != 0 && size.y != 0) {
        const wxSize limit = limitFor(size);
        if (limit != m_maxVirtualSize) {
            m_maxVirtualSize = limit;
            applyReLayoutRule();
        }
    }
    syncHostedWindows();
    event.Skip();
}

void Q7Canvas::autoReLayout()
{
    applyReLayoutRule();
}

// Forces a relayout only if auto layout is on and the element style, scale or size limit differs
// from the last one done here. Callers must therefore store a new limit in m_maxVirtualSize before
// calling.
void Q7Canvas::applyReLayoutRule()
{
    const ElementStyle style = PPISupport::getElementStyle();
    const double scale = determineScale();
    if (!m_autoLayout || (style == m_lastElementStyle && scale == m_lastScale &&
                          m_maxVirtualSize == m_lastMaxVirtualSize)) {
        return;
    }
    doReLayout(LayoutMode::Force);
    m_lastElementStyle = style;
    m_lastScale = scale;
    // Read after the relayout because layout() may have replaced the limit, from a preset size or
    // the current client size.
    m_lastMaxVirtualSize = m_maxVirtualSize;
}

// Lays out the overlay alone, leaving the main panel's layout and tree untouched. It is measured
// within the limit stored by the last main layout or size event.
void Q7Canvas::updateOverlay()
{
    // Cleared and repainted before the emptiness check, so that an overlay which has lost its
    // items disappears from the screen too.
    m_overlayPanel.clearTree(true);
    refresh();
    if (isDesignEmpty(m_overlayPanel)) {
        return;
    }
    const Boundaries bounds(wxPoint(0, 0), m_maxVirtualSize);
    {
        const SilentDcRelease release(*this);
        m_overlayPanel.layout(determineScale(), PPISupport::getElementStyle(), getSilentDc(),
                              bounds, bounds, LayoutMode::Force);
    }
    m_overlayPanel.fillTree(true, LayoutMode::Force);
    refresh();
}

// Paints from back to front: background, main panel, overlay, then the drop indicator on top.
void Q7Canvas::draw()
{
    const wxSize size = GetSize();
    drawRectangle(wxRect(wxPoint(0, 0), size), GetBackgroundColour());
    const wxRect visible = getVisibleArea();
    drawPanel(m_paintedPanel, visible);
    drawPanel(m_overlayPanel, visible);
    if (m_dropIndicatorArea.hasPainted() && m_dropIndicatorArea.isFullySpecified()) {
        drawScope(m_dropIndicatorArea);
    }
    // Deletion waits until both panels are drawn, so no item goes away in the middle of the paint.
    clearGarbage();
}

void Q7Canvas::drawPanel(PaintedPanel& panel, const wxRect& visible)
{
    std::vector<PaintedScope> scopes;
    panel.findIntersecting(visible, scopes);
    // The intersection query is made by place and the scopes are drawn one over another, so they
    // have to be put into drawing order first.
    std::sort(scopes.begin(), scopes.end(), &PaintedScope::compareByDrawingOrder);
    draw(scopes);
}

void Q7Canvas::draw(std::vector<PaintedScope>& scopes)
{
    for (const PaintedScope& scope : scopes) {
        if (!scope.hasPainted()) {
            // Stops instead of skipping, which relies on the sort order placing scopes without a
            // painted item last.
            break;
        }
        drawScope(scope);
    }
}

void Q7Canvas::drawScope(const PaintedScope& scope)
{
    Painted* painted = scope.getPainted();
    // Turns virtual into client coordinates: a scope at y 1000 with the canvas scrolled to 900 is
    // drawn at y 100.
    const wxPoint position = scope.getRect().GetPosition() - m_scrollPos;
    if (TextFitProbe::get() == nullptr) {
        painted->draw(this, position, scope.getId());
        return;
    }
    // Tells the probe the rectangle, item type, business id and enabled state belonging to the
    // text drawn next. The object has to stay alive across the draw call below.
    const TextFitProbe::Room room(
        getDc(), wxRect(position, scope.getRect().GetSize()),
        wxString::FromUTF8(boost::core::demangle(typeid(*painted).name())) +
            wxString::Format(" %d", painted->getBusinessId()),
        scope.isEnabled());
    painted->draw(this, position, scope.getId());
}

// Honours m_skipRefresh, unlike the direct Refresh() calls in layout and fillCanvas.
void Q7Canvas::refresh()
{
    if (!m_skipRefresh) {
        Refresh();
    }
}

// Empties both trees and queues the main panel's items for deletion. The trees go first because
// their scopes point to those items. The overlay keeps its design and loses only its tree.
void Q7Canvas::clear()
{
    m_scrollAnchor = ScrollScopePosition();
    m_recommendedScrollPos = wxPoint(0, 0);
    clearCanvas();
    m_overlayPanel.clearTree(true);
    refresh();
    m_paintedPanel.dispose(m_garbage);
    m_contentRect = wxRect(0, 0, 1, 1);
    m_bestSize = wxSize(WX_DEFAULT_EXTENT, WX_DEFAULT_EXTENT);
    refresh();
}

void Q7Canvas::clearCanvas()
{
    m_recommendedScrollPos = wxPoint(0, 0);
    invalidateEventState();
    UnsetToolTip();
    CursorManager::getInstance()->reset(nullptr);
    for (const wxWeakRef<wxWindow>& window : m_hostedWindows) {
        // The references are weak, so a window destroyed in the meantime reads as null and is
        // passed over. Living ones are hidden, not destroyed.
        if (window) {
            window->Hide();
        }
    }
    m_hostedWindows.clear();
    m_paintedPanel.clearTree(true);
    m_spanningRect = wxRect(0, 0, 1, 1);
}

void Q7Canvas::clearOverlayCanvas()
{
    m_overlayPanel.clearTree(true);
    refresh();
}

// Disposes the main design and resets the measured sizes, but unlike clear() leaves the trees,
// hosted windows and scroll anchor alone.
void Q7Canvas::clearLayoutDesign()
{
    m_paintedPanel.dispose(m_garbage);
    m_contentRect = wxRect(0, 0, 1, 1);
    m_bestSize = wxSize(WX_DEFAULT_EXTENT, WX_DEFAULT_EXTENT);
}

// Drops the measured layout and sizes while keeping the items, so the same design can be laid out
// again.
void Q7Canvas::clearLayout()
{
    m_paintedPanel.clearLayout(true);
    m_contentRect = wxRect(0, 0, 1, 1);
    m_bestSize = wxSize(WX_DEFAULT_EXTENT, WX_DEFAULT_EXTENT);
}

void Q7Canvas::clearGarbage()
{
    deleteGarbage();
}

// Hands the queued items over to the caller, who then has to delete them, as they are no longer
// listed here. Items still being dragged stay queued and null entries are dropped.
std::vector<LayoutSupport*> Q7Canvas::takeGarbage()
{
    std::vector<LayoutSupport*> taken;
    std::vector<LayoutSupport*> kept;
    for (LayoutSupport* item : m_garbage) {
        if (item == nullptr) {
            continue;
        }
        (item->isActiveDragElement() ? kept : taken).push_back(item);
    }
    m_garbage = std::move(kept);
    return taken;
}

void Q7Canvas::deleteGarbage()
{
    // An item still being dragged stays listed, so that a later deletion frees it once the drag
    // has let go of it.
    std::vector<LayoutSupport*> kept;
    for (LayoutSupport* item : m_garbage) {
        if (item == nullptr) {
            continue;
        }
        if (item->isActiveDragElement()) {
            kept.push_back(item);
        } else {
            delete item;
        }
    }
    m_garbage = std::move(kept);
}

wxSize Q7Canvas::getScrollViewSize()
{
    return GetSize();
}

wxSize Q7Canvas::getScrollSize()
{
    return geometry::imax({getScrollViewSize(), m_spanningRect.GetSize(), m_contentRect.GetSize()});
}

void Q7Canvas::scroll(int y)
{
    m_scrollPos.y = y;
    handleMoveAndRefreshAfterScroll();
}

void Q7Canvas::hscroll(const int& x)
{
    m_scrollPos.x = x;
    handleMoveAndRefreshAfterScroll();
}

void Q7Canvas::handleMoveAndRefreshAfterScroll()
{
    const wxPoint mouse = wxGetMousePosition();
    if (wxRect(GetScreenPosition(), GetSize()).Contains(mouse)) {
        // Scrolling puts other content under a resting pointer without a mouse event, so the move
        // is replayed at the pointer's current position.
        handleMove(ScreenToClient(mouse));
    }
    syncHostedWindows();
    refresh();
}

wxRect Q7Canvas::getVisibleArea()
{
    return wxRect(m_scrollPos, getScrollViewSize());
}

wxPoint Q7Canvas::screenToVirtualPos(const wxPoint& point) const
{
    return ScreenToClient(point) + m_scrollPos;
}

wxPoint Q7Canvas::virtualToScreenPos(const wxPoint& point) const
{
    return ClientToScreen(point - m_scrollPos);
}

// Picks the scope with the lowest priority number, and among equals the one whose centre is
// nearest to `scrollPos`, the top left corner of the view. On a full tie the earlier candidate
// stays; an empty list gives no anchor.
std::optional<PaintedScope>
Q7Canvas::selectScrollAnchor(const std::vector<PaintedScope>& candidates, const wxPoint& scrollPos)
{
    std::optional<PaintedScope> best;
    int bestPriority = std::numeric_limits<int>::max();
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const PaintedScope& scope : candidates) {
        int priority = 2;
        if (const Painted* painted = scope.getPainted()) {
            // Items rank 0, except the full scope of one with a window, which ranks 1; scopes
            // without an item rank 2. Rank beats distance: rank 0 far away wins over rank 1 close
            // by.
            priority = scope.getId() == SCOPE_FULL && painted->hasWindow() ? 1 : 0;
        }
        const wxRect& r = scope.getRect();
        const std::int64_t dx = r.x + r.width / 2 - scrollPos.x;
        const std::int64_t dy = r.y + r.height / 2 - scrollPos.y;
        // Squared in 64 bits, because an offset of 100000 pixels already gives 10000000000, beyond
        // a 32-bit int. The root is not needed for comparing.
        const std::int64_t distance = dx * dx + dy * dy;
        if (priority < bestPriority || (priority == bestPriority && distance < bestDistance)) {
            best = scope;
            bestPriority = priority;
            bestDistance = distance;
        }
    }
    return best;
}

ScrollScopePosition Q7Canvas::getScrollScopePosition()
{
    const auto start = Clock::now();
    const wxPoint scrollPos = m_scrollPos;
    const std::int64_t readTime = canvasNanosSince(start);
    const auto searchStart = Clock::now();
    const wxRect visible = getVisibleArea();
    std::vector<PaintedScope> candidates;
    std::optional<PaintedScope> anchor;
    // Widens the search in steps and stops at the first area holding a candidate. Inflate grows
    // each side, so a view of 800 by 600 is searched as 2400 by 1800, then 4000 by 3000, then 7200
    // by 5400.
    for (int factor : {1, 2, 4}) {
        candidates.clear();
        m_paintedPanel.findIntersecting(
            wxRect(visible).Inflate(visible.width * factor, visible.height * factor), candidates);
        anchor = selectScrollAnchor(candidates, scrollPos);
        if (anchor) {
            break;
        }
    }
    // With nothing in the widest area, asks for up to 15 scopes nearest by centre, so a view
    // scrolled far from its content can still get an anchor.
    if (!anchor) {
        candidates.clear();
        m_paintedPanel.findNearestAtPosByCenter(scrollPos, candidates, 15);
        anchor = selectScrollAnchor(candidates, scrollPos);
    }
    const std::int64_t searchTime = canvasNanosSince(searchStart);
    ScrollScopePosition position;
    std::int64_t selectTime = 0;
    std::int64_t ratioTime = 0;
    if (anchor) {
        const auto selectStart = Clock::now();
        position.scope = *anchor;
        selectTime = canvasNanosSince(selectStart);
        const auto ratioStart = Clock::now();
        // An anchor without width (height) stands at ratio 0 on that axis: no division by zero.
        const wxRect& r = anchor->getRect();
        position.relX = r.width > 0 ? static_cast<double>(r.x - scrollPos.x) / r.width : 0.0;
        // The offset is kept as a share of the anchor's size, so it still fits if the anchor is
        // resized. An anchor at y 950, 100 high, with the scroll position at 1000 gives -0.5: half
        // of it is above the view.
        position.relY = r.height > 0 ? static_cast<double>(r.y - scrollPos.y) / r.height : 0.0;
        ratioTime = canvasNanosSince(ratioStart);
    }
    if (performanceLogOn()) {
        PerfLine("[PGF CanvasScrollScopePerf] total=")
            .ms("", canvasNanosSince(start))
            .ms(" scrollPos=", readTime)
            .ms(" nearest=", searchTime)
            .ms(" select=", selectTime)
            .ms(" ratio=", ratioTime)
            .value(" nearestCount=", candidates.size());
    }
    return position;
}

void Q7Canvas::updateRecommendedScrollPos()
{
    // Reset first, so a missing anchor, or one whose scope is no longer in the tree, leaves (0, 0)
    // and sends no notification.
    m_recommendedScrollPos = wxPoint(0, 0);
    const PaintedScope& anchor = m_scrollAnchor.scope;
    if (!anchor.hasPainted() || anchor.getId() == SCOPE_NONE) {
        return;
    }
    const auto found = m_paintedPanel.findScope(anchor);
    if (!found) {
        return;
    }
    const wxRect& r = found->getRect();
    const int x = static_cast<int>(r.x - r.width * m_scrollAnchor.relX);
    // Reverses the stored ratio with the new rectangle: for relY -0.5 and the anchor now at y
    // 1200, 200 high, the result is 1300, which again leaves its upper half above the view.
    const int y = static_cast<int>(r.y - r.height * m_scrollAnchor.relY);
    const wxSize scrollSize = getScrollSize();
    const wxSize viewSize = getScrollViewSize();
    const int maxX = std::max(0, scrollSize.x - viewSize.x);
    const int maxY = std::max(0, scrollSize.y - viewSize.y);
    // Capped at the last position that still fills the view: with a scroll height of 1500 and a
    // view height of 600, 1300 becomes 900.
    m_recommendedScrollPos = wxPoint(std::min(x, maxX), std::min(y, maxY));
    // The position is only offered here; m_scrollPos stays unchanged until scroll() or hscroll()
    // is called.
    notifyQ7CanvasAction(Q7CanvasAction::SCROLLING_RECOMMENDED);
}
