/*
 * Lays out a panel through its root sizer and answers which scopes lie at a point, in a rectangle
 * or near a point. Layout keeps its results in the panel and the sizer items; fillTree then
 * collects the scopes from them and packs them into an R-tree, which the queries read. After a
 * layout the tree still holds the old places until fillTree runs, and markDirty flags it for that.
 * Collecting also sets the positions of nested panels, so a parent has to be filled before queries
 * descend into its children with current coordinates.
 */
#include "gui/painted/PaintedPanel.h"

#include "gui/painted/PaintedSizer.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using Point = bg::model::point<int, 2, bg::cs::cartesian>;
using Box = bg::model::box<Point>;

/// A scope's box with both edges inclusive: [x, x + w - 1] x [y, y + h - 1].
Box toBox(const wxRect& rect)
{
    // The minus one keeps neighbours apart: x = 10 with width 5 covers 10 to 14, so a scope
    // starting at 15 does not touch it. A width or height of 0 would put the far corner before the
    // near one, hence the hasArea filter ahead of the tree.
    return Box(Point(rect.x, rect.y), Point(rect.x + rect.width - 1, rect.y + rect.height - 1));
}

struct IndexablePaintedScope {
    using result_type = Box;
    Box operator()(const PaintedScope& scope) const { return toBox(scope.getRect()); }
};

/// Two stored scopes are the same value when their boxes are equal.
struct EqualPaintedScope {
    // This is looser than PaintedScope's own operator==, which compares item and id instead. The
    // tree uses it when it removes a value, so there only the rectangle decides.
    bool operator()(const PaintedScope& a, const PaintedScope& b) const
    {
        return a.getRect() == b.getRect();
    }
};

using ScopeTree =
    bgi::rtree<PaintedScope, bgi::quadratic<8, 4>, IndexablePaintedScope, EqualPaintedScope>;

std::int64_t nanosSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                start)
        .count();
}

// A coordinate of -1 counts as "not placed", so a scope at x = -1 is left out even if it has a
// size.
bool hasArea(const wxRect& rect)
{
    return rect.x != -1 && rect.y != -1 && rect.width > 0 && rect.height > 0;
}

void appendWithArea(const std::vector<PaintedScope>& from, std::vector<PaintedScope>& to)
{
    for (const PaintedScope& scope : from) {
        if (hasArea(scope.getRect())) {
            to.push_back(scope);
        }
    }
}

}  // namespace

// Defined here and held by pointer, so that the Boost headers stay out of the panel's header.
struct PaintedPanel::Tree {
    ScopeTree rtree;
};

const wxRect PaintedPanel::SPANNING_BASE_RECT(0, 0, 1, 1);

PaintedPanel::PaintedPanel()
{
    initialise();
}

PaintedPanel::PaintedPanel(PaintedPanel* parent)
{
    initialise();
    if (parent != nullptr) {
        parent->addChild(this);
    }
}

PaintedPanel::PaintedPanel(double, ElementStyle)
{
    initialise();
}

// The sizer and children are left out because two panels must not hold the same ones; clone adds
// copies of them afterwards.
PaintedPanel::PaintedPanel(const PaintedPanel& other) : TypedObjectBase(other), LayoutSupport(other)
{
    initialise();
}

PaintedPanel::~PaintedPanel()
{
    // Children and parent may be deleted in any order from a disposal list: each side forgets
    // the other, so that neither keeps a pointer to a deleted panel.
    for (PaintedPanel* child : m_children) {
        child->m_parent = nullptr;
    }
    if (m_parent != nullptr) {
        m_parent->removeChild(this);
    }
}

void PaintedPanel::initialise()
{
    setTag(pgfTypeBit(PGF_BIT_PANEL), PGF_SET_PANEL);
    m_tree = std::make_unique<Tree>();
}

namespace {

/// The panels held anywhere in a sizer tree, in item order.
void collectPanels(const PaintedSizer& sizer, std::vector<PaintedPanel*>& panels)
{
    for (const PaintedSizerItem& item : sizer.getSizerItems()) {
        if (PaintedPanel* panel = item.getReference().getPanel()) {
            panels.push_back(panel);
        } else if (const PaintedSizer* nested = item.getReference().getSizer()) {
            collectPanels(*nested, panels);
        }
    }
}

}  // namespace

PaintedPanel* PaintedPanel::clone() const
{
    auto* copy = new PaintedPanel(*this);
    std::vector<PaintedPanel*> held;
    std::vector<PaintedPanel*> heldCopies;
    if (m_sizer != nullptr) {
        copy->setSizer(m_sizer->clone());
        collectPanels(*m_sizer, held);
        collectPanels(*copy->m_sizer, heldCopies);
    }
    // setSizer has marked the copy already if there is a sizer; this covers a panel without one.
    copy->markDirty();
    // A child that the sizer holds is cloned with the sizer already; that clone becomes the
    // copy's child, so that it is neither cloned twice nor left outside the copy's tree.
    for (PaintedPanel* child : m_children) {
        // Sizer clones keep the item order, so equal indexes mean the same panel: with held = [A,
        // B], child B is found at 1 and its copy is heldCopies[1]. The size check guards that
        // index, and a child outside the sizer is cloned on its own.
        const auto found = std::find(held.begin(), held.end(), child);
        if (found != held.end() && heldCopies.size() == held.size()) {
            copy->addChild(heldCopies[static_cast<std::size_t>(found - held.begin())]);
        } else {
            copy->addChild(child->clone());
        }
    }
    return copy;
}

// The child must not be in another panel's list at this point, since only its parent pointer is
// changed and the old list is not touched.
void PaintedPanel::addChild(PaintedPanel* child)
{
    child->m_parent = this;
    m_children.push_back(child);
}

// An unknown child is ignored and keeps its parent pointer.
void PaintedPanel::removeChild(PaintedPanel* child)
{
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) {
        return;
    }
    child->m_parent = nullptr;
    m_children.erase(found);
}

// The former sizer is neither disposed nor told of the change, so the caller stays responsible for
// it.
void PaintedPanel::setSizer(PaintedSizer* sizer)
{
    m_sizer = sizer;
    if (sizer != nullptr) {
        sizer->setOwnerPanel(this);
    }
    markDirty();
}

void PaintedPanel::markDirty()
{
    // The flag is read before the base call sets it. If the panel was dirty already, the
    // containing sizer has been told, and stopping here saves climbing the tree again. The tree
    // flag is set in either case, because fillTree clears it independently of the layout flag.
    const bool wasDirty = isDirty();
    LayoutSupport::markDirty();
    m_treeDirty = true;
    if (wasDirty) {
        return;
    }
    if (const auto sizer = getContainingSizer()) {
        (*sizer)->markDirty();
    }
}

void PaintedPanel::dispose(std::vector<LayoutSupport*>& out)
{
    if (m_parent != nullptr) {
        // A nested panel that is not disposable stays whole: it keeps its parent and its sizer's
        // items. A panel without a parent skips this test.
        if (!isDisposable()) {
            return;
        }
        m_parent->removeChild(this);
    }
    // The sizer adds its objects to the list first and the panel follows. Nothing is deleted here;
    // the list only gathers pointers.
    if (m_sizer != nullptr) {
        m_sizer->dispose(out);
    }
    LayoutSupport::dispose(out);
}

void PaintedPanel::clearAndDispose(std::vector<LayoutSupport*>& out)
{
    // Emptying the tree first means that it no longer holds scopes of items which are about to be
    // handed out for deletion. The children's trees are kept.
    clearTree(false);
    dispose(out);
}

// Resets stored results only; the R-tree keeps its scopes until it is cleared or filled again. The
// sizer call goes down through nested sizers but not into panels, which is why the children are
// visited separately.
void PaintedPanel::clearLayout(bool recursive)
{
    m_panelLayoutResult = LayoutResult();
    if (m_sizer != nullptr) {
        m_sizerLayoutResult = LayoutResult();
        m_sizer->clearLayout(true);
    }
    if (recursive) {
        for (PaintedPanel* child : m_children) {
            child->clearLayout(true);
        }
    }
}

LayoutResult PaintedPanel::useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                     Boundaries& outer, Boundaries& inner, LayoutMode mode)
{
    if (m_sizer == nullptr) {
        return LayoutResult();
    }
    // The root sizer is no item of another sizer, so its result has no other place to live.
    // collect reads its scopes from here later, while the returned result carries on only the
    // outer boundaries.
    m_sizerLayoutResult = m_sizer->layout(scale, elementStyle, dc, outer, inner, mode);
    return LayoutResult(m_sizerLayoutResult.getOuterBoundaries());
}

void PaintedPanel::useTransformLayoutResult(LayoutResult& result)
{
    // The result is stored after the box layout has been applied, so that collect sees the scopes
    // as they finally stand.
    applyBoxLayout(result);
    m_panelLayoutResult = result;
}

void PaintedPanel::useHandlePosition(const wxPoint& position)
{
    m_position = position;
}

void PaintedPanel::addExposedScopes(LayoutResult& result)
{
    // The scopes name this panel as their item. That is how a query in the parent's tree
    // recognises a nested panel and descends into it.
    forEachExposedScope([this, &result](InnerScope* scope) {
        result.addScope(this, scope->getRect(), scope->getId());
    });
}

// The offset starts at (0, 0) because the tree works in the panel's own coordinates. The panel's
// own scopes are included, so its tree can return scopes that refer to the panel itself.
void PaintedPanel::collect(std::vector<PaintedScope>& scopes) const
{
    appendWithArea(m_panelLayoutResult.getScopes(), scopes);
    if (m_sizer != nullptr) {
        appendWithArea(m_sizerLayoutResult.getScopes(), scopes);
        m_sizer->collect(scopes, wxPoint(0, 0));
    }
}

void PaintedPanel::fillTree(bool recursive, LayoutMode mode)
{
    const auto start = std::chrono::steady_clock::now();
    m_lastTreeFillPerf = TreeFillPerf();
    // A clean tree is kept unless the mode is Force. The tree is emptied before the sizer is
    // looked at, so a panel whose sizer is missing or empty ends up with no stored scopes.
    if (mode == LayoutMode::Force || m_treeDirty) {
        m_tree->rtree.clear();
        m_relativeSpanningRect = wxRect(0, 0, 0, 0);
        std::vector<PaintedScope> scopes;
        if (m_sizer != nullptr && !m_sizer->isEmpty()) {
            // The sum is only a size hint to avoid reallocation while collecting.
            scopes.reserve(m_sizer->getRecursiveMaxExposedScopeCount() +
                           m_sizerLayoutResult.getScopeCount() +
                           m_panelLayoutResult.getScopeCount());
            const auto collectStart = std::chrono::steady_clock::now();
            collect(scopes);
            m_lastTreeFillPerf.collect = nanosSince(collectStart);
            m_lastTreeFillPerf.scopeCount += static_cast<std::int64_t>(scopes.size());
        }
        if (!scopes.empty()) {
            const auto spanningStart = std::chrono::steady_clock::now();
            // Starting from the 1 x 1 base makes the result reach back to the panel's origin: one
            // scope at (10, 20) sized 30 x 5 gives (0, 0) sized 40 x 25.
            m_relativeSpanningRect = SPANNING_BASE_RECT;
            for (const PaintedScope& scope : scopes) {
                if (hasArea(scope.getRect())) {
                    m_relativeSpanningRect.Union(scope.getRect());
                }
            }
            m_lastTreeFillPerf.treeSpanning = nanosSince(spanningStart);
            const auto buildStart = std::chrono::steady_clock::now();
            // Building from a whole range lets Boost pack the tree, which is faster and gives
            // better queries than inserting scopes one at a time.
            ScopeTree packed(scopes.begin(), scopes.end());
            m_tree->rtree = std::move(packed);
            m_lastTreeFillPerf.rtreeBuild = nanosSince(buildStart);
        }
        m_treeDirty = false;
    }
    // This runs on clean trees too, as the source keeps its scopes outside the tree and can change
    // without marking it. Repeating it with the same rectangle changes nothing.
    if (m_scopeSource != nullptr) {
        const wxRect sourced = m_scopeSource->getSpanningRect();
        if (sourced.width > 0 && sourced.height > 0) {
            if (m_relativeSpanningRect.width <= 0 || m_relativeSpanningRect.height <= 0) {
                m_relativeSpanningRect = SPANNING_BASE_RECT;
            }
            m_relativeSpanningRect.Union(sourced);
        }
    }
    if (recursive) {
        for (PaintedPanel* child : m_children) {
            child->fillTree(true, mode);
            const TreeFillPerf& perf = child->m_lastTreeFillPerf;
            m_lastTreeFillPerf.fillTree += perf.fillTree;
            m_lastTreeFillPerf.collect += perf.collect;
            m_lastTreeFillPerf.treeSpanning += perf.treeSpanning;
            m_lastTreeFillPerf.rtreeBuild += perf.rtreeBuild;
            m_lastTreeFillPerf.scopeCount += perf.scopeCount;
        }
    }
    m_lastTreeFillPerf.fillTree = nanosSince(start);
}

// The dirty flag makes the next fillTree rebuild even without Force mode.
void PaintedPanel::clearTree(bool recursive)
{
    if (recursive) {
        for (PaintedPanel* child : m_children) {
            child->clearTree(true);
        }
    }
    m_tree->rtree.clear();
    m_relativeSpanningRect = wxRect(0, 0, 0, 0);
    m_treeDirty = true;
}

// Replaces the stored scopes but leaves the spanning rectangle and the dirty flag alone, so a
// later rebuild by fillTree discards what was put in here.
void PaintedPanel::clearAndBulkInsert(const std::vector<PaintedScope>& scopes)
{
    // A scope without area has no valid box; the tree would reject it.
    std::vector<PaintedScope> withArea;
    withArea.reserve(scopes.size());
    appendWithArea(scopes, withArea);
    ScopeTree packed(withArea.begin(), withArea.end());
    m_tree->rtree = std::move(packed);
}

void PaintedPanel::insertIntoTree(const PaintedScope& scope)
{
    if (hasArea(scope.getRect())) {
        m_tree->rtree.insert(scope);
    }
}

bool PaintedPanel::removeFromTree(const PaintedScope& scope)
{
    // If several scopes share the rectangle, one of them goes and the others stay.
    return m_tree->rtree.remove(scope) > 0;
}

// The order is the tree's internal one, and scopes answered by a scope source are not among them.
std::vector<PaintedScope> PaintedPanel::getTreeScopes() const
{
    return std::vector<PaintedScope>(m_tree->rtree.begin(), m_tree->rtree.end());
}

std::size_t PaintedPanel::getTreeSize() const
{
    return m_tree->rtree.size();
}

wxRect PaintedPanel::determineSpanningRect() const
{
    wxRect spanning = m_relativeSpanningRect;
    for (const PaintedPanel* child : m_children) {
        // A child returns its rectangle in this panel's coordinates, so it can be united directly;
        // the sum is moved by this panel's position only once, at the end.
        spanning.Union(child->determineSpanningRect());
    }
    // A union made of children alone may start away from the origin: (20, 10) sized 30 x 30
    // becomes (0, 0) sized 50 x 40. A panel that spans nothing keeps its zero size.
    if (spanning.width > 0 && spanning.height > 0) {
        spanning.Union(SPANNING_BASE_RECT);
    }
    return relToParent(spanning);
}

void PaintedPanel::relToParent(std::vector<PaintedScope>& from, std::vector<PaintedScope>& to) const
{
    for (PaintedScope& scope : from) {
        scope.addOffset(m_position);
        to.push_back(scope);
    }
    from.clear();
}

void PaintedPanel::moveToParent(std::vector<PaintedScope>& found, std::vector<PaintedScope>& out,
                                const ChildQuery& queryChild) const
{
    for (const PaintedScope& scope : found) {
        PaintedPanel* child = scope.getPanel();
        // The panel's own scopes are in its tree too; without the second test the query would call
        // itself without end. A child is entered only through one of its scopes among the hits.
        if (child != nullptr && child != this) {
            std::vector<PaintedScope> nested;
            queryChild(*child, nested);
            // A nested result arrives in this panel's coordinates and moves one level up. With the
            // child at (10, 5) and this panel at (100, 50), a scope at (2, 3) comes back as (12,
            // 8) and leaves as (112, 58).
            relToParent(nested, out);
        }
    }
    relToParent(found, out);
}

void PaintedPanel::findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out) const
{
    // The converted rectangle serves the tree, the source and the children alike, since a child
    // expects its parent's coordinates, which are this panel's own.
    const wxRect relative = parentToRel(rect);
    std::vector<PaintedScope> found;
    m_tree->rtree.query(bgi::intersects(toBox(relative)), std::back_inserter(found));
    if (m_scopeSource != nullptr) {
        m_scopeSource->findIntersecting(relative, found);
    }
    moveToParent(found, out, [&relative](const PaintedPanel& child, auto& nested) {
        child.findIntersecting(relative, nested);
    });
}

void PaintedPanel::findAtPos(const wxPoint& point, std::vector<PaintedScope>& out) const
{
    const wxPoint relative = parentToRel(point);
    std::vector<PaintedScope> found;
    // Both box edges count as inside, so a scope at x = 10 with width 5 is hit from 10 to 14.
    m_tree->rtree.query(bgi::intersects(Point(relative.x, relative.y)), std::back_inserter(found));
    if (m_scopeSource != nullptr) {
        m_scopeSource->findAtPos(relative, found);
    }
    moveToParent(found, out, [&relative](const PaintedPanel& child, auto& nested) {
        child.findAtPos(relative, nested);
    });
}

void PaintedPanel::findNearestAtPos(const wxPoint& point, std::vector<PaintedScope>& out,
                                    int k) const
{
    // A negative count would turn into a huge number in the unsigned cast below.
    if (k <= 0) {
        return;
    }
    std::vector<PaintedScope> candidates;
    const Point at(point.x, point.y);
    m_tree->rtree.query(bgi::nearest(at, static_cast<unsigned>(k)), std::back_inserter(candidates));
    for (const PaintedPanel* child : m_children) {
        child->findNearestAtPos(point, candidates, k);
    }
    if (m_scopeSource != nullptr) {
        m_scopeSource->findNearCandidates(point, candidates, k);
    }
    // With one contributor the tree's answer is final and needs no merging.
    if (m_children.empty() && m_scopeSource == nullptr) {
        out.insert(out.end(), candidates.begin(), candidates.end());
        return;
    }
    // The tree and each child offer up to k candidates of their own, so there may be more than k
    // together. A temporary tree picks the k nearest of them: with k = 2 and one child, up to four
    // are cut to two.
    const ScopeTree merged(candidates.begin(), candidates.end());
    merged.query(bgi::nearest(at, static_cast<unsigned>(k)), std::back_inserter(out));
}

PaintedScope PaintedPanel::findNearestAtPos(const wxPoint& point) const
{
    std::vector<PaintedScope> found;
    findNearestAtPos(point, found, 1);
    return found.empty() ? PaintedScope() : found.front();
}

void PaintedPanel::findNearestAtPosByCenter(const wxPoint& point, std::vector<PaintedScope>& out,
                                            int k) const
{
    // Entries that were in the list before the call keep their places; only what is appended here
    // gets sorted.
    const std::size_t first = out.size();
    findNearestAtPos(point, out, k);
    auto centreDistance = [&point](const PaintedScope& scope) {
        const wxRect& r = scope.getRect();
        // The far edge is inclusive, so x = 10 with width 5 has its centre at (10 + 14) / 2 = 12.
        // The choice of the k scopes was made by distance to the box, and sorting by centre brings
        // in no others.
        const double cx = (r.x + (r.x + r.width - 1)) / 2;
        const double cy = (r.y + (r.y + r.height - 1)) / 2;
        return std::hypot(cx - point.x, cy - point.y);
    };
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [&centreDistance](const PaintedScope& a, const PaintedScope& b) {
                  return centreDistance(a) < centreDistance(b);
              });
}

std::optional<PaintedScope> PaintedPanel::findScope(const PaintedScope& scope) const
{
    if (!scope.hasPainted()) {
        return std::nullopt;
    }
    if (m_scopeSource != nullptr) {
        if (auto found = m_scopeSource->findScope(scope)) {
            return found;
        }
    }
    // The tree is ordered by place, and the place is what may have changed since the caller got
    // its scope, so this has to walk through the stored scopes one by one.
    for (const PaintedScope& stored : m_tree->rtree) {
        if (stored.hasPainted() && stored == scope) {
            return stored;
        }
    }
    return std::nullopt;
}
