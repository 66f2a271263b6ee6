#pragma once

#include "gui/painted/Boundaries.h"
#include "gui/painted/PaintedScope.h"

#include <optional>
#include <vector>

/// The outcome of laying out one item: where it goes in its parent, the whole box it takes
/// (margins and padding included, at the origin), the content rectangle inside, its exposed
/// scopes relative to its box, and whether it fitted into the room a sizer left for it.
class LayoutResult {
public:
    LayoutResult() = default;
    explicit LayoutResult(const Boundaries& innerBoundaries) : m_innerBoundaries(innerBoundaries) {}

    bool isEmpty() const { return m_scopes.empty(); }
    bool hasScopes() const { return !m_scopes.empty(); }
    std::size_t getScopeCount() const { return m_scopes.size(); }
    void reserveScopes(std::size_t count) { m_scopes.reserve(count); }
    void addScope(Painted* painted, const wxRect& rect, ScopeId id)
    {
        m_scopes.emplace_back(painted, rect, id);
    }
    void addScope(PaintedPanel* panel, const wxRect& rect, ScopeId id)
    {
        m_scopes.emplace_back(panel, rect, id);
    }
    void addScope(PaintedSizer* sizer, const wxRect& rect, ScopeId id)
    {
        m_scopes.emplace_back(sizer, rect, id);
    }
    const std::vector<PaintedScope>& getScopes() const { return m_scopes; }
    std::vector<PaintedScope>& getScopes() { return m_scopes; }
    void setScopes(const std::vector<PaintedScope>& scopes)
    {
        if (&scopes != &m_scopes) {
            m_scopes = scopes;
        }
    }
    std::vector<PaintedScope> copyScopes() const { return m_scopes; }
    /// The first scope with the full-scope id.
    std::optional<PaintedScope> getFullScope() const;

    const Boundaries& getOuterBoundaries() const { return m_outerBoundaries; }
    Boundaries& getOuterBoundaries() { return m_outerBoundaries; }
    void setOuterBoundaries(const Boundaries& boundaries) { m_outerBoundaries = boundaries; }
    const Boundaries& getInnerBoundaries() const { return m_innerBoundaries; }
    Boundaries& getInnerBoundaries() { return m_innerBoundaries; }
    void setInnerBoundaries(const Boundaries& boundaries) { m_innerBoundaries = boundaries; }
    const wxPoint& getPosition() const { return m_position; }
    void setPosition(const wxPoint& position) { m_position = position; }
    bool isValid() const { return m_valid; }
    void setValid(bool valid) { m_valid = valid; }
    /// The box at its place in the parent: the position with the outer size.
    Boundaries getClientBoundaries() const
    {
        return Boundaries(m_position, m_outerBoundaries.GetSize());
    }

private:
    wxPoint m_position{0, 0};
    Boundaries m_outerBoundaries;
    Boundaries m_innerBoundaries;
    std::vector<PaintedScope> m_scopes;
    bool m_valid = true;
};
