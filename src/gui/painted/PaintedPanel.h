#pragma once

#include "gui/painted/LayoutSupport.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PaintedSizer;

/// Scopes that a panel answers for without holding them in its tree: a large regular area (a
/// grid of cells) finds its scopes by position instead of storing one per cell. Queries and
/// results are in the panel's own coordinates. Not owned by the panel; the source detaches
/// itself before it goes.
class PanelScopeSource {
public:
    virtual ~PanelScopeSource() = default;
    virtual void findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out) = 0;
    virtual void findAtPos(const wxPoint& point, std::vector<PaintedScope>& out) = 0;
    /// Up to `k` scopes near the point, not necessarily the nearest ones in order.
    virtual void findNearCandidates(const wxPoint& point, std::vector<PaintedScope>& out,
                                    int k) = 0;
    /// The scope of the same element with the same id at its current place.
    virtual std::optional<PaintedScope> findScope(const PaintedScope& scope) = 0;
    /// What the source's scopes span; empty when it has none.
    virtual wxRect getSpanningRect() const = 0;
};

/// The container layout item: a root sizer that arranges its elements, and the hit-test index
/// of what it shows, an R-tree of the exposed scopes in the panel's own coordinates. A nested
/// panel keeps its own tree; the parent's tree holds only the child's own scopes, through which
/// queries descend. Holds its sizer and children by plain pointers; they are deleted through
/// disposal. Main thread only.
class PaintedPanel : public LayoutSupport {
public:
    /// Timings of the last `fillTree` (steady-clock nanoseconds) and the scopes collected.
    struct TreeFillPerf {
        std::int64_t fillTree = 0;
        std::int64_t collect = 0;
        std::int64_t treeSpanning = 0;
        std::int64_t rtreeBuild = 0;
        std::int64_t scopeCount = 0;
    };

    static const wxRect SPANNING_BASE_RECT;

    PaintedPanel();
    /// Adds itself as a child of `parent`.
    explicit PaintedPanel(PaintedPanel* parent);
    /// Scale and element style are applied by the first layout.
    PaintedPanel(double scale, ElementStyle elementStyle);
    /// The layout-item copy without parent, children, sizer, results or tree.
    PaintedPanel(const PaintedPanel& other);
    ~PaintedPanel() override;

    PGFItemType getType() const override { return PGFItemType::PANEL; }
    /// A copy with a clone of the root sizer and clones of the child panels.
    PaintedPanel* clone() const override;

    void addChild(PaintedPanel* child);
    void removeChild(PaintedPanel* child);
    void setParent(PaintedPanel* parent) { m_parent = parent; }
    PaintedPanel* getParent() const { return m_parent; }
    const std::vector<PaintedPanel*>& getChildren() const { return m_children; }
    /// Stores the sizer, makes this panel its owner and marks the panel dirty.
    void setSizer(PaintedSizer* sizer);
    PaintedSizer* getSizer() const { return m_sizer; }
    void setPosition(const wxPoint& position) { m_position = position; }
    const wxPoint& getPosition() const { return m_position; }
    const LayoutResult& getSizerLayoutResult() const { return m_sizerLayoutResult; }
    const LayoutResult& getPanelLayoutResult() const { return m_panelLayoutResult; }

    /// Sets the dirty and tree-dirty flags and, when it was clean, marks the containing sizer.
    void markDirty() override;
    void dispose(std::vector<LayoutSupport*>& out) override;
    /// Empties this panel's tree, then disposes.
    void clearAndDispose(std::vector<LayoutSupport*>& out);
    void clearLayout(bool recursive);

    /// Rebuilds the tree in Force mode or when it is dirty; with `recursive` the children
    /// decide for themselves.
    void fillTree(bool recursive, LayoutMode mode);
    void invalidateTree() { m_treeDirty = true; }
    bool isTreeDirty() const { return m_treeDirty; }
    void clearTree(bool recursive);
    /// Scopes without a position or area are left out (they cannot be hit).
    void clearAndBulkInsert(const std::vector<PaintedScope>& scopes);
    void insertIntoTree(const PaintedScope& scope);
    /// Removes one stored scope with an equal rectangle; true when one was removed.
    bool removeFromTree(const PaintedScope& scope);
    /// Appends what the tree is built from.
    void collect(std::vector<PaintedScope>& scopes) const;
    std::vector<PaintedScope> getTreeScopes() const;
    std::size_t getTreeSize() const;
    bool isTreeEmpty() const { return getTreeSize() == 0; }
    const TreeFillPerf& getLastTreeFillPerf() const { return m_lastTreeFillPerf; }
    const wxRect& getRelativeSpanningRect() const { return m_relativeSpanningRect; }
    /// The union of what this panel and its children span, in the parent's coordinates.
    wxRect determineSpanningRect() const;

    // Queries in the parent's coordinates; nested panels' scopes come first.
    void findIntersecting(const wxRect& rect, std::vector<PaintedScope>& out) const;
    void findAtPos(const wxPoint& point, std::vector<PaintedScope>& out) const;
    /// The k scopes nearest to the point (distance 0 inside), over this tree and the children's.
    void findNearestAtPos(const wxPoint& point, std::vector<PaintedScope>& out, int k) const;
    /// The nearest scope, an empty one when there is none.
    PaintedScope findNearestAtPos(const wxPoint& point) const;
    /// `findNearestAtPos`, sorted by the distance of the scopes' centres.
    void findNearestAtPosByCenter(const wxPoint& point, std::vector<PaintedScope>& out,
                                  int k) const;
    /// The stored scope of the same painted element with the same id, at its current place.
    std::optional<PaintedScope> findScope(const PaintedScope& scope) const;

    /// Lets `source` answer the queries beside the tree (null: none).
    void setScopeSource(PanelScopeSource* source) { m_scopeSource = source; }
    PanelScopeSource* getScopeSource() const { return m_scopeSource; }

    wxPoint parentToRel(const wxPoint& point) const { return point - m_position; }
    wxRect parentToRel(const wxRect& rect) const
    {
        return wxRect(rect.GetPosition() - m_position, rect.GetSize());
    }
    wxPoint relToParent(const wxPoint& point) const { return point + m_position; }
    wxRect relToParent(const wxRect& rect) const
    {
        return wxRect(rect.GetPosition() + m_position, rect.GetSize());
    }
    /// Moves every scope of `from` into the parent's coordinates and appends it to `to`;
    /// `from` ends empty.
    void relToParent(std::vector<PaintedScope>& from, std::vector<PaintedScope>& to) const;

protected:
    LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries& outer,
                           Boundaries& inner, LayoutMode mode) override;
    void addExposedScopes(LayoutResult& result) override;
    void useTransformLayoutResult(LayoutResult& result) override;
    void useHandlePosition(const wxPoint& position) override;

private:
    struct Tree;
    using ChildQuery = std::function<void(const PaintedPanel&, std::vector<PaintedScope>&)>;

    void initialise();
    /// Queries every nested panel among `found` with `queryChild`, then moves the nested
    /// results and `found` into the parent's coordinates in `out`.
    void moveToParent(std::vector<PaintedScope>& found, std::vector<PaintedScope>& out,
                      const ChildQuery& queryChild) const;

    PaintedPanel* m_parent = nullptr;
    std::vector<PaintedPanel*> m_children;
    PaintedSizer* m_sizer = nullptr;
    LayoutResult m_sizerLayoutResult;
    LayoutResult m_panelLayoutResult;
    std::unique_ptr<Tree> m_tree;
    bool m_treeDirty = false;
    TreeFillPerf m_lastTreeFillPerf;
    wxRect m_relativeSpanningRect{0, 0, 0, 0};
    wxPoint m_position{0, 0};
    PanelScopeSource* m_scopeSource = nullptr;
};
