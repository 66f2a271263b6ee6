#pragma once

#include "gui/painted/Boundaries.h"
#include "gui/painted/InnerScope.h"
#include "gui/painted/LayoutMode.h"
#include "gui/painted/LayoutResult.h"
#include "gui/painted/PGFItemType.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/Cloneable.h"
#include "gui/styles/StylesSupport.h"
#include "gui/theming/Themeable.h"
#include "utils/TypedObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class PaintedSizer;
class PaintedUserData;
class Styles;
class wxDC;

/// The common base of every node of a painted tree (painted elements, panels, sizers): identity,
/// the flags that drive layout and hit-testing, the `Styles` record and theme, the inner scopes,
/// and the layout template `layout`, which turns two `Boundaries` into a `LayoutResult` through a
/// fixed order of `use...` hooks. Items are deleted only through disposal. Main thread only.
class LayoutSupport : public TypedObject<PGFItemType>,
                      public StylesSupport,
                      public Themeable,
                      public Cloneable {
public:
    /// The inner scopes of an item: scalable ones with the base rectangle they follow, plain
    /// ones, and the non-owning list of those taking part in hit-testing, in exposing order.
    struct ScopeStorage {
        std::vector<std::pair<std::unique_ptr<InnerScope>, BaseSize<wxRect>>> scalableScopes;
        std::vector<std::unique_ptr<InnerScope>> innerScopes;
        std::vector<InnerScope*> exposedScopes;
    };

    /// With a default `Styles` record of its own.
    LayoutSupport();
    /// Adopts `styles` (deleted with the item unless shared).
    explicit LayoutSupport(Styles* styles);
    /// A new id, a copy of the look and scopes; no business id, sizer, user data; dirty.
    LayoutSupport(const LayoutSupport& other);
    LayoutSupport& operator=(const LayoutSupport&) = delete;
    ~LayoutSupport() override;

    virtual PGFItemType getType() const = 0;
    LayoutSupport* clone() const override = 0;

    /// The layout template: a hidden item gives a default result; otherwise scopes are defined
    /// and the theme applied once, the item is scaled, placed at outer's position and measured
    /// through the hooks; the dirty flag is cleared.
    LayoutResult layout(double scale, ElementStyle elementStyle, wxDC* dc, Boundaries outer,
                        Boundaries inner, LayoutMode mode);
    /// `layout` with NULL_BOUNDARIES for both.
    virtual LayoutResult layout(double scale, ElementStyle elementStyle, wxDC* dc, LayoutMode mode);

    /// Sets the dirty flag; painted elements, panels and sizers also tell their container.
    virtual void markDirty();
    void clearDirty() { m_dirty = false; }
    bool isDirty() const { return m_dirty; }
    /// Scales the style record and recomputes the scalable inner scopes.
    void scale(double factor, ElementStyle style) override;
    /// Appends the item to `out` when it is disposable; containers recurse. The caller deletes
    /// what `out` collects.
    virtual void dispose(std::vector<LayoutSupport*>& out);

    /// Whether it changed; a change marks the item dirty.
    bool setDisplay(bool displayed);
    bool isDisplayed() const { return m_displayed; }
    /// `useEnabled(enabled)` or'ed with whether the flag changed.
    bool setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void setUsePadding(bool usePadding) { m_usePadding = usePadding; }
    bool isUsePadding() const { return m_usePadding; }
    void setDisposable(bool disposable) { m_disposable = disposable; }
    bool isDisposable() const { return m_disposable; }
    void setActiveDragElement(bool active) { m_activeDragElement = active; }
    bool isActiveDragElement() const { return m_activeDragElement; }
    bool isScopesDefined() const { return m_scopesDefined; }
    bool isThemeApplied() const { return m_themeApplied; }

    int getId() const { return m_id; }
    int getBusinessId() const { return m_businessId; }
    /// Stores the id, then calls `useSetBusinessId`.
    void setBusinessId(int businessId);
    void setSizerId(int sizerId) { m_sizerId = sizerId; }
    int getSizerId() const { return m_sizerId; }
    /// The live sizer that holds the item, none without one.
    std::optional<PaintedSizer*> getContainingSizer() const;

    PaintedUserData* getUserData() const { return m_userData; }
    /// The item takes ownership; a previous object is not deleted.
    void setUserData(PaintedUserData* userData) { m_userData = userData; }

    void setScaledWidth(const BaseSize<int>& width);
    void setScaledHeight(const BaseSize<int>& height);
    void setScaledSize(const BaseSize<wxSize>& size);

    /// Applies the theme the first time only.
    void applyThemeOnce();

    /// A new scope with an empty rectangle; exposed at once when `expose` is set.
    InnerScope* addInnerScope(ScopeId id, bool expose);
    /// A new scope whose rectangle follows `base` at the item's element style and scale.
    InnerScope* addScalableInnerScope(ScopeId id, const BaseSize<wxRect>& base, bool expose);
    void removeInnerScope(ScopeId id);
    void exposeInnerScope(ScopeId id);
    void exposeInnerScope(InnerScope* scope);
    void conceilInnerScope(ScopeId id);
    bool isExposedScope(ScopeId id) const { return findExposedScope(id) != nullptr; }
    InnerScope* findScope(ScopeId id) const;
    InnerScope* findExposedScope(ScopeId id) const;
    /// The full scope first (when exposed), then the other exposed scopes in order.
    void forEachExposedScope(const std::function<void(InnerScope*)>& function) const;
    std::optional<wxSize> getFullScopeSize() const;
    InnerScope* getFullScope() const { return m_fullScope.get(); }
    ScopeDragHandleType getDragHandleType(ScopeId id) const;
    bool isDropCopyAllowed(ScopeId id) const;
    bool isDropMoveAllowed(ScopeId id) const;
    /// False when the item is disabled or the scope is not exposed, else `useIsActive`.
    bool isEnabled(ScopeId id);
    ScopeStorage* getScopeStorage() const { return m_scopeStorage.get(); }

    void setExposeFullScope(bool expose);
    bool isExposeFullScope() const { return m_exposeFullScope; }
    /// Stores min(count, 255) and passes the change up the sizer chain.
    void setMaxExposedScopeCount(std::size_t count);
    std::uint8_t getMaxExposedScopeCount() const { return m_maxExposedScopeCount; }
    std::uint32_t getRecursiveMaxExposedScopeCount() const
    {
        return m_recursiveMaxExposedScopeCount;
    }
    /// Adds `delta` to the recursive count of this item and every containing sizer, each
    /// clamped to 0 .. 4294967295.
    void addRecursiveMaxExposedScopeCountDelta(std::int64_t delta);

    /// First half of the box layout: margins, fixed size and padding narrow the room.
    void applyBoxLayout(Boundaries& outer, Boundaries& inner) const;
    /// Second half: the content moves inside margins (and padding) and the box grows by them.
    void applyBoxLayout(LayoutResult& result) const;

    static void resetLayoutCallCount() { s_layoutCallCount = 0; }
    static std::uint64_t getLayoutCallCount() { return s_layoutCallCount; }

    void useApplyTheme(Theme theme) override;
    void useHighlight() override;

protected:
    /// Creates the full scope (id -10, empty rectangle); runs once before the first layout.
    virtual void useGlobalDefineInnerScopes();
    virtual void useSetBusinessId(int businessId);
    /// Elements add their inner scopes here; runs once, after the full scope exists.
    virtual void useDefineInnerScopes();
    virtual void useHandlePosition(const wxPoint& position);
    virtual void useTransformBoundaries(Boundaries& outer, Boundaries& inner);
    /// Default: a box of the `Styles` size, at least 20 x 20, within the boundaries.
    virtual LayoutResult useLayout(double scale, ElementStyle elementStyle, wxDC* dc,
                                   Boundaries& outer, Boundaries& inner, LayoutMode mode);
    virtual void addExposedScopes(LayoutResult& result) = 0;
    virtual void useTransformLayoutResult(LayoutResult& result);
    virtual bool useIsActive(InnerScope* scope);
    virtual bool useEnabled(bool enabled);

    ScopeStorage& scopeStorage();

private:
    static inline int s_nextId = 0;
    static inline std::uint64_t s_layoutCallCount = 0;

    int m_id;
    int m_businessId = -1;
    int m_sizerId = -1;
    std::uint32_t m_recursiveMaxExposedScopeCount = 1;
    std::unique_ptr<ScopeStorage> m_scopeStorage;
    PaintedUserData* m_userData = nullptr;
    bool m_activeDragElement = false;
    bool m_usePadding = false;
    bool m_enabled = true;
    bool m_exposeFullScope = true;
    bool m_displayed = true;
    bool m_dirty = true;
    std::uint8_t m_maxExposedScopeCount = 1;
    bool m_scopesDefined = false;
    bool m_themeApplied = false;
    bool m_disposable = true;
    std::unique_ptr<InnerScope> m_fullScope;
};
