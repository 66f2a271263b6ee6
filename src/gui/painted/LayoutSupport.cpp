/*
 * Lays out one item and manages the scopes in it that can be hit. The layout method is the centre:
 * it defines the scopes and applies the theme once, scales, turns the given room into room for the
 * content, lets useLayout measure, and then adds margins and padding back. The methods starting
 * with use are the steps that a kind of item can adapt. Scopes live in a storage made on demand,
 * where a second list of plain pointers says which of them are exposed. Changes to the number of
 * exposed scopes climb through the containing sizers by id.
 */
#include "gui/painted/LayoutSupport.h"

#include "gui/painted/Geometry.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/painted/PaintedUserData.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/Styles.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t MAX_RECURSIVE_COUNT = std::numeric_limits<std::uint32_t>::max();

// Adding in 64 bits and clamping keeps a count from wrapping: 3 with a delta of -5 gives 0.
std::uint32_t addClamped(std::uint32_t value, std::int64_t delta)
{
    return static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(std::int64_t{value} + delta, 0, MAX_RECURSIVE_COUNT));
}

/// A shared record is adopted by a copy as it is: a clone of it would be marked shared too and
/// then never be deleted.
Styles* copyStyles(const Styles* styles)
{
    return styles->isShared() ? const_cast<Styles*>(styles) : styles->clone();
}

}  // namespace

LayoutSupport::LayoutSupport() : m_id(++s_nextId)
{
    setTag(pgfTypeBit(PGF_BIT_LAYOUT_ITEM), PGF_SET_LAYOUT_ITEM);
}

LayoutSupport::LayoutSupport(Styles* styles) : StylesSupport(styles), m_id(++s_nextId)
{
    setTag(pgfTypeBit(PGF_BIT_LAYOUT_ITEM), PGF_SET_LAYOUT_ITEM);
}

// The copy gets its own id and its own scopes. User data, business id, containing sizer and the
// displayed, enabled and dirty states are not taken over here. Because m_scopesDefined is copied,
// a copy of an item already laid out does not define its scopes a second time.
LayoutSupport::LayoutSupport(const LayoutSupport& other)
    : TypedObjectBase(other), TypedObject<PGFItemType>(other),
      StylesSupport(copyStyles(other.getStyles())), Themeable(other), Cloneable(other),
      m_id(++s_nextId), m_recursiveMaxExposedScopeCount(other.m_recursiveMaxExposedScopeCount),
      m_usePadding(other.m_usePadding), m_exposeFullScope(other.m_exposeFullScope),
      m_maxExposedScopeCount(other.m_maxExposedScopeCount), m_scopesDefined(other.m_scopesDefined),
      m_disposable(other.m_disposable)
{
    setTag(pgfTypeBit(PGF_BIT_LAYOUT_ITEM), PGF_SET_LAYOUT_ITEM);
    if (other.m_fullScope) {
        m_fullScope = std::make_unique<InnerScope>(*other.m_fullScope);
    }
    if (other.m_scopeStorage) {
        const ScopeStorage& source = *other.m_scopeStorage;
        // The exposed list points into the source's own scopes. The copy must list its new scopes
        // instead, or its pointers would dangle once the source is gone.
        auto exposedInSource = [&source](const InnerScope* scope) {
            return std::find(source.exposedScopes.begin(), source.exposedScopes.end(), scope) !=
                   source.exposedScopes.end();
        };
        ScopeStorage& storage = scopeStorage();
        for (const auto& [scope, base] : source.scalableScopes) {
            storage.scalableScopes.emplace_back(std::make_unique<InnerScope>(*scope), base);
            if (exposedInSource(scope.get())) {
                storage.exposedScopes.push_back(storage.scalableScopes.back().first.get());
            }
        }
        for (const auto& scope : source.innerScopes) {
            storage.innerScopes.push_back(std::make_unique<InnerScope>(*scope));
            if (exposedInSource(scope.get())) {
                storage.exposedScopes.push_back(storage.innerScopes.back().get());
            }
        }
    }
    LayoutSupport::scale(other.getScaleFactor(), other.getElementStyle());
}

LayoutSupport::~LayoutSupport()
{
    // The item owns its user data. An element that shows a borrowed record has to take it back in
    // its own destructor, which runs before this one.
    delete m_userData;
}

LayoutResult LayoutSupport::layout(double scaleFactor, ElementStyle elementStyle, wxDC* dc,
                                   Boundaries outer, Boundaries inner, LayoutMode mode)
{
    ++s_layoutCallCount;
    if (!m_displayed) {
        return LayoutResult();
    }
    if (!m_scopesDefined) {
        // The full scope is made first, so useDefineInnerScopes can already adjust or remove it.
        // Both run here and not in the constructor, from which a derived override could not be
        // reached.
        useGlobalDefineInnerScopes();
        useDefineInnerScopes();
        m_scopesDefined = true;
    }
    if (!m_themeApplied) {
        Themeable::applyTheme();
        m_themeApplied = true;
    }
    scale(scaleFactor, elementStyle);
    // The position is put aside because the steps below calculate at the origin; the result gets
    // it back unchanged.
    const wxPoint placement(outer.x, outer.y);
    useHandlePosition(placement);
    outer.originate();
    inner.originate();
    useTransformBoundaries(outer, inner);
    LayoutResult result = useLayout(scaleFactor, elementStyle, dc, outer, inner, mode);
    result.setPosition(placement);
    const Boundaries& content = result.getInnerBoundaries();
    if (m_fullScope && content.width > 0 && content.height > 0) {
        m_fullScope->setRect(content);
    }
    if (content.hasDimension()) {
        // Scopes are added while the content still lies without margins and padding;
        // useTransformLayoutResult shifts them afterwards.
        result.reserveScopes(m_maxExposedScopeCount);
        addExposedScopes(result);
    }
    // The box starts as large as the content, and the transform grows it by margins and padding.
    result.setOuterBoundaries(result.getInnerBoundaries());
    useTransformLayoutResult(result);
    m_dirty = false;
    return result;
}

LayoutResult LayoutSupport::layout(double scaleFactor, ElementStyle elementStyle, wxDC* dc,
                                   LayoutMode mode)
{
    return layout(scaleFactor, elementStyle, dc, Boundaries::NULL_BOUNDARIES,
                  Boundaries::NULL_BOUNDARIES, mode);
}

void LayoutSupport::markDirty()
{
    m_dirty = true;
}

void LayoutSupport::scale(double factor, ElementStyle style)
{
    StylesSupport::scale(factor, style);
    if (m_scopeStorage) {
        for (auto& [scope, base] : m_scopeStorage->scalableScopes) {
            // The rectangle is calculated from the unscaled base each time, so rounding does not
            // add up over several changes of factor.
            scope->setRect(::scale(base.get(getElementStyle()), getScaleFactor()));
        }
    }
}

void LayoutSupport::dispose(std::vector<LayoutSupport*>& out)
{
    if (m_disposable) {
        out.push_back(this);
    }
}

bool LayoutSupport::setDisplay(bool displayed)
{
    // An unchanged state leaves the dirty flag alone, so a sizer may go on reusing the last
    // result.
    if (m_displayed == displayed) {
        return false;
    }
    m_displayed = displayed;
    markDirty();
    return true;
}

bool LayoutSupport::setEnabled(bool enabled)
{
    const bool changed = m_enabled != enabled;
    m_enabled = enabled;
    // The hook stands left of || so that it runs even when m_enabled already had this value.
    return useEnabled(enabled) || changed;
}

void LayoutSupport::setBusinessId(int businessId)
{
    m_businessId = businessId;
    useSetBusinessId(businessId);
}

std::optional<PaintedSizer*> LayoutSupport::getContainingSizer() const
{
    if (m_sizerId == -1) {
        return std::nullopt;
    }
    return PaintedSizer::findById(m_sizerId);
}

void LayoutSupport::setScaledWidth(const BaseSize<int>& width)
{
    getStyles()->setScaledWidth(width);
}

void LayoutSupport::setScaledHeight(const BaseSize<int>& height)
{
    getStyles()->setScaledHeight(height);
}

void LayoutSupport::setScaledSize(const BaseSize<wxSize>& size)
{
    getStyles()->setScaledSize(size);
}

void LayoutSupport::applyThemeOnce()
{
    if (!m_themeApplied) {
        Themeable::applyTheme();
        m_themeApplied = true;
    }
}

LayoutSupport::ScopeStorage& LayoutSupport::scopeStorage()
{
    if (!m_scopeStorage) {
        m_scopeStorage = std::make_unique<ScopeStorage>();
    }
    return *m_scopeStorage;
}

InnerScope* LayoutSupport::addInnerScope(ScopeId id, bool expose)
{
    ScopeStorage& storage = scopeStorage();
    // Scopes are held by unique_ptr, so the returned and the exposed raw pointers stay valid when
    // the vector grows.
    storage.innerScopes.push_back(std::make_unique<InnerScope>(id));
    InnerScope* scope = storage.innerScopes.back().get();
    if (expose) {
        storage.exposedScopes.push_back(scope);
    }
    return scope;
}

InnerScope* LayoutSupport::addScalableInnerScope(ScopeId id, const BaseSize<wxRect>& base,
                                                 bool expose)
{
    ScopeStorage& storage = scopeStorage();
    storage.scalableScopes.emplace_back(std::make_unique<InnerScope>(id), base);
    InnerScope* scope = storage.scalableScopes.back().first.get();
    scope->setRect(::scale(base.get(getElementStyle()), getScaleFactor()));
    if (expose) {
        storage.exposedScopes.push_back(scope);
    }
    return scope;
}

void LayoutSupport::removeInnerScope(ScopeId id)
{
    if (id == SCOPE_FULL) {
        m_exposeFullScope = false;
        m_fullScope.reset();
        return;
    }
    if (!m_scopeStorage) {
        return;
    }
    ScopeStorage& storage = *m_scopeStorage;
    conceilInnerScope(id);
    auto scalable = std::find_if(storage.scalableScopes.begin(), storage.scalableScopes.end(),
                                 [id](const auto& entry) { return entry.first->getId() == id; });
    if (scalable != storage.scalableScopes.end()) {
        // exposeInnerScope does not check for duplicates, so entries of this scope may remain
        // after conceilInnerScope. They must go before the scope is deleted, or they would dangle.
        std::erase(storage.exposedScopes, scalable->first.get());
        storage.scalableScopes.erase(scalable);
        return;
    }
    auto plain = std::find_if(storage.innerScopes.begin(), storage.innerScopes.end(),
                              [id](const auto& scope) { return scope->getId() == id; });
    if (plain != storage.innerScopes.end()) {
        std::erase(storage.exposedScopes, plain->get());
        storage.innerScopes.erase(plain);
    }
}

// The full scope is exposed by a flag and has no entry in the list, so this works before it
// exists. Unknown ids are ignored.
void LayoutSupport::exposeInnerScope(ScopeId id)
{
    if (id == SCOPE_FULL) {
        m_exposeFullScope = true;
        return;
    }
    if (InnerScope* scope = findScope(id)) {
        exposeInnerScope(scope);
    }
}

void LayoutSupport::exposeInnerScope(InnerScope* scope)
{
    if (scope == nullptr) {
        return;
    }
    if (scope->getId() == SCOPE_FULL) {
        m_exposeFullScope = true;
        return;
    }
    scopeStorage().exposedScopes.push_back(scope);
}

// Takes the first entry with the id off the list; the scope itself stays and can be exposed again.
void LayoutSupport::conceilInnerScope(ScopeId id)
{
    if (id == SCOPE_FULL) {
        m_exposeFullScope = false;
        return;
    }
    if (!m_scopeStorage) {
        return;
    }
    auto& exposed = m_scopeStorage->exposedScopes;
    auto found = std::find_if(exposed.begin(), exposed.end(),
                              [id](const InnerScope* scope) { return scope->getId() == id; });
    if (found != exposed.end()) {
        exposed.erase(found);
    }
}

InnerScope* LayoutSupport::findScope(ScopeId id) const
{
    if (id == SCOPE_FULL) {
        return m_fullScope.get();
    }
    if (!m_scopeStorage) {
        return nullptr;
    }
    for (const auto& scope : m_scopeStorage->innerScopes) {
        if (scope->getId() == id) {
            return scope.get();
        }
    }
    for (const auto& entry : m_scopeStorage->scalableScopes) {
        if (entry.first->getId() == id) {
            return entry.first.get();
        }
    }
    return nullptr;
}

// The drag, drop and enabled queries for a scope id go through here, so a concealed scope allows
// none of them.
InnerScope* LayoutSupport::findExposedScope(ScopeId id) const
{
    if (id == SCOPE_FULL) {
        return m_exposeFullScope ? m_fullScope.get() : nullptr;
    }
    if (!m_scopeStorage) {
        return nullptr;
    }
    for (InnerScope* scope : m_scopeStorage->exposedScopes) {
        if (scope->getId() == id) {
            return scope;
        }
    }
    return nullptr;
}

// Passes the full scope first, then the others in the order of the list. The function must not
// expose or remove scopes, since that changes the vector being walked.
void LayoutSupport::forEachExposedScope(const std::function<void(InnerScope*)>& function) const
{
    if (m_fullScope && m_exposeFullScope) {
        function(m_fullScope.get());
    }
    if (m_scopeStorage) {
        for (InnerScope* scope : m_scopeStorage->exposedScopes) {
            function(scope);
        }
    }
}

std::optional<wxSize> LayoutSupport::getFullScopeSize() const
{
    if (!m_fullScope) {
        return std::nullopt;
    }
    return m_fullScope->getRect().GetSize();
}

ScopeDragHandleType LayoutSupport::getDragHandleType(ScopeId id) const
{
    const InnerScope* scope = findExposedScope(id);
    return scope != nullptr ? scope->getDragHandleType() : 0;
}

bool LayoutSupport::isDropCopyAllowed(ScopeId id) const
{
    // Styles and scope must both agree; the styles can forbid copying for the whole item.
    if (!getStyles()->isDropCopyAllowed()) {
        return false;
    }
    const InnerScope* scope = findExposedScope(id);
    return scope != nullptr && scope->isDropCopyAllowed();
}

bool LayoutSupport::isDropMoveAllowed(ScopeId id) const
{
    if (!getStyles()->isDropMoveAllowed()) {
        return false;
    }
    const InnerScope* scope = findExposedScope(id);
    return scope != nullptr && scope->isDropMoveAllowed();
}

bool LayoutSupport::isEnabled(ScopeId id)
{
    if (!m_enabled) {
        return false;
    }
    InnerScope* scope = findExposedScope(id);
    return scope != nullptr && useIsActive(scope);
}

void LayoutSupport::setExposeFullScope(bool expose)
{
    m_exposeFullScope = expose;
    // Exposing the full scope needs a count of at least 1, and the containing sizers get the same
    // increase. Turning the exposure off keeps the count.
    if (expose && m_maxExposedScopeCount == 0) {
        m_maxExposedScopeCount = 1;
        addRecursiveMaxExposedScopeCountDelta(1);
    }
}

void LayoutSupport::setMaxExposedScopeCount(std::size_t count)
{
    // Capped before the cast to 8 bits, which would turn 300 into 44. The delta is signed: going
    // from 5 to 2 lowers the totals by 3.
    const auto capped = static_cast<std::uint8_t>(std::min<std::size_t>(count, 255));
    const std::int64_t delta = std::int64_t{capped} - m_maxExposedScopeCount;
    m_maxExposedScopeCount = capped;
    addRecursiveMaxExposedScopeCountDelta(delta);
}

// Keeps the totals of the containing sizers current without counting their items again: a rise
// from 2 to 5 adds 3 at each level. A sizer that is not found ends the climb.
void LayoutSupport::addRecursiveMaxExposedScopeCountDelta(std::int64_t delta)
{
    if (delta == 0) {
        return;
    }
    m_recursiveMaxExposedScopeCount = addClamped(m_recursiveMaxExposedScopeCount, delta);
    int sizerId = m_sizerId;
    // A sizer chain cannot be longer than the number of live sizers; the bound guards against a
    // cycle made by a caller.
    for (std::size_t steps = 0; sizerId != -1 && steps < PaintedSizer::sizers().size(); ++steps) {
        const auto sizer = PaintedSizer::findById(sizerId);
        if (!sizer) {
            break;
        }
        LayoutSupport* item = *sizer;
        item->m_recursiveMaxExposedScopeCount =
            addClamped(item->m_recursiveMaxExposedScopeCount, delta);
        sizerId = item->m_sizerId;
    }
}

// Margins lie outside a fixed size, padding inside it. With an outer width of 100, margins of 5, a
// fixed width of 60 and paddings of 3, the room goes from 90 to 60 and then to 54. The inner width
// rises to 60, but calcSize limits the content to 54, and adding padding and margins back gives a
// box of 70.
void LayoutSupport::applyBoxLayout(Boundaries& outer, Boundaries& inner) const
{
    const Styles& styles = *getStyles();
    auto axis = [this](int outerExtent, int& innerExtent, int marginNear, int marginFar, int fixed,
                       int paddingNear, int paddingFar) {
        int room = -1;
        if (outerExtent != -1) {
            room = outerExtent - (marginNear + marginFar);
            // A fixed size larger than the room is not applied: 60 in a room of 50 leaves 50.
            if (fixed != -1 && (room == -1 || room >= fixed)) {
                room = fixed;
                innerExtent = std::max(innerExtent, fixed);
            }
            if (m_usePadding && room != -1) {
                room -= paddingNear + paddingFar;
            }
        } else if (fixed != -1) {
            room = fixed;
            innerExtent = std::max(innerExtent, fixed);
            if (m_usePadding) {
                room -= paddingNear + paddingFar;
            }
        }
        return room;
    };
    int innerWidth = inner.width;
    int innerHeight = inner.height;
    const int width =
        axis(outer.width, innerWidth, styles.getScaledMarginLeft(), styles.getScaledMarginRight(),
             styles.getWidth(), styles.getScaledPaddingLeft(), styles.getScaledPaddingRight());
    const int height =
        axis(outer.height, innerHeight, styles.getScaledMarginTop(), styles.getScaledMarginBottom(),
             styles.getHeight(), styles.getScaledPaddingTop(), styles.getScaledPaddingBottom());
    inner = Boundaries(outer.x, outer.y, innerWidth, innerHeight);
    outer = Boundaries(outer.x, outer.y, width, height);
}

void LayoutSupport::applyBoxLayout(LayoutResult& result) const
{
    const Styles& styles = *getStyles();
    const int marginLeft = styles.getScaledMarginLeft();
    const int marginTop = styles.getScaledMarginTop();
    const int paddingLeft = m_usePadding ? styles.getScaledPaddingLeft() : 0;
    const int paddingTop = m_usePadding ? styles.getScaledPaddingTop() : 0;
    // increaseWidth and increaseHeight do not check for -1, so an unlimited box must be kept out.
    // Content of 20 x 20 with margins of 5 and paddings of 3 moves to (8, 8) in a box of 36 x 36.
    if (result.getInnerBoundaries().IsFullySpecified()) {
        Boundaries& inner = result.getInnerBoundaries();
        Boundaries& outer = result.getOuterBoundaries();
        inner.Offset(marginLeft, marginTop);
        outer.increaseWidth(marginLeft + styles.getScaledMarginRight());
        outer.increaseHeight(marginTop + styles.getScaledMarginBottom());
        if (m_usePadding) {
            inner.Offset(paddingLeft, paddingTop);
            outer.increaseWidth(paddingLeft + styles.getScaledPaddingRight());
            outer.increaseHeight(paddingTop + styles.getScaledPaddingBottom());
        }
    }
    const wxPoint shift(marginLeft + paddingLeft, marginTop + paddingTop);
    if (shift.x != 0 || shift.y != 0) {
        for (PaintedScope& scope : result.getScopes()) {
            scope.addOffset(shift);
        }
    }
}

void LayoutSupport::useApplyTheme(Theme theme)
{
    // Other items may use a shared record too, so one item must not restyle it.
    if (!getStyles()->isShared()) {
        getStyles()->applyTheme(theme);
    }
}

void LayoutSupport::useHighlight()
{
    if (!getStyles()->isShared()) {
        getStyles()->setHighlighted(true);
    }
}

void LayoutSupport::useGlobalDefineInnerScopes()
{
    m_fullScope = std::make_unique<InnerScope>(SCOPE_FULL);
}

void LayoutSupport::useSetBusinessId(int)
{
}

void LayoutSupport::useDefineInnerScopes()
{
}

void LayoutSupport::useHandlePosition(const wxPoint&)
{
}

void LayoutSupport::useTransformBoundaries(Boundaries& outer, Boundaries& inner)
{
    // What is taken off here, useTransformLayoutResult has to add back; an item that replaces one
    // of the two must keep them matched.
    applyBoxLayout(outer, inner);
}

LayoutResult LayoutSupport::useLayout(double, ElementStyle, wxDC*, Boundaries& outer,
                                      Boundaries& inner, LayoutMode)
{
    // A style size of 30 x 10 gives 30 x 20, as 20 is the least the item asks for on each axis; a
    // smaller room still cuts it.
    return LayoutResult(
        geometry::calcBoundaries(outer, inner, {getStyles()->getSize(), wxSize(20, 20)}));
}

void LayoutSupport::useTransformLayoutResult(LayoutResult& result)
{
    applyBoxLayout(result);
}

bool LayoutSupport::useIsActive(InnerScope*)
{
    return true;
}

bool LayoutSupport::useEnabled(bool)
{
    // Returning true would make setEnabled report a change even when m_enabled stayed the same.
    return false;
}
