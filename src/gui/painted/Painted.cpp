/*
 * Gives a painted element its selection, hover and visibility state, its tooltips and cursor, and
 * its part in the layout template. During `layout` the boundaries are rotated and then narrowed by
 * the box layout; the measured result passes the same two steps in reverse. Tooltip and cursor
 * queries first ask a hook that knows only the scope id, then one that gets the exposed scope and
 * a position adapted to the rotation. Tooltips, hovered scopes and the hosted window sit behind
 * pointers that are null while there are none.
 */
#include "gui/painted/Painted.h"

#include "gui/painted/PaintedSizer.h"
#include "gui/styles/Styles.h"

#include <algorithm>

namespace {

// The getters return references, so the fallback has to outlive the call; a static does.
const wxString& emptyText()
{
    static const wxString empty;
    return empty;
}

}  // namespace

Painted::Painted()
{
    setTag(pgfTypeBit(PGF_BIT_PAINTED), PGF_SET_PAINTED);
}

Painted::Painted(Styles* styles) : LayoutSupport(styles)
{
    setTag(pgfTypeBit(PGF_BIT_PAINTED), PGF_SET_PAINTED);
}

Painted::Painted(wxWindow* window)
{
    setTag(pgfTypeBit(PGF_BIT_PAINTED), PGF_SET_PAINTED);
    if (window != nullptr) {
        // The weak reference does not own the window and turns null when the window is destroyed,
        // so `getWindow` must be checked on each use.
        m_hostedWindow = std::make_unique<wxWeakRef<wxWindow>>(window);
    }
}

// Tooltips are copied deeply, so both elements can change theirs independently. The hosted window
// and the hovered scopes are not taken over.
Painted::Painted(const Painted& other)
    : TypedObjectBase(other), PaintedDrawingSupport(other), LayoutSupport(other)
{
    setTag(pgfTypeBit(PGF_BIT_PAINTED), PGF_SET_PAINTED);
    if (other.m_toolTips) {
        m_toolTips = std::make_unique<ToolTips>(*other.m_toolTips);
    }
}

Painted::~Painted() = default;

Painted* Painted::clone() const
{
    return new Painted(*this);
}

void Painted::setFlag(Flag flag, bool on)
{
    m_flags = static_cast<std::uint8_t>(on ? (m_flags | flag) : (m_flags & ~flag));
}

bool Painted::setSelected(bool selected)
{
    if (isSelected() == selected) {
        return false;
    }
    setFlag(SELECTED, selected);
    return true;
}

// Returns whether the flag changed. Unlike `setDisplay`, a change does not mark the item dirty.
bool Painted::setVisible(bool visible)
{
    if (isVisible() == visible) {
        return false;
    }
    setFlag(VISIBLE, visible);
    return true;
}

// Writes into the style record itself, so a shared record passes the colour on to its other users.
void Painted::setBackgroundColour(const wxColour& colour)
{
    getStyles()->setBackgroundColor(colour);
}

void Painted::setForegroundColour(const wxColour& colour)
{
    getStyles()->setForegroundColor(colour);
}

void Painted::setHovered(ScopeId id)
{
    // Recorded before the hook runs, so `isHovered(id)` is already true inside `useSetHover`.
    addHover(id);
    useSetHover(id);
}

void Painted::addHover(ScopeId id)
{
    if (!m_hoveredScopes) {
        m_hoveredScopes = std::make_unique<std::vector<int>>();
    }
    // Several scopes can be hovered at once. Duplicates do no harm, because `unsetHoveredScope`
    // drops the whole list.
    m_hoveredScopes->push_back(id);
}

void Painted::unsetHoveredScope()
{
    m_hoveredScopes.reset();
    useUnsetHover();
}

bool Painted::isHovered(ScopeId id) const
{
    return m_hoveredScopes && std::find(m_hoveredScopes->begin(), m_hoveredScopes->end(),
                                        static_cast<int>(id)) != m_hoveredScopes->end();
}

bool Painted::isHovered(const InnerScope* scope) const
{
    return scope != nullptr && isHovered(scope->getId());
}

// Keeps the record only while at least one text is non-empty. Clearing the last one frees it,
// which invalidates references obtained from `getToolTip` or `getDisabledToolTip`.
void Painted::setToolTipText(wxString ToolTips::*field, const wxString& text)
{
    if (!m_toolTips) {
        if (text.empty()) {
            return;
        }
        m_toolTips = std::make_unique<ToolTips>();
    }
    (*m_toolTips).*field = text;
    if (m_toolTips->toolTip.empty() && m_toolTips->disabledToolTip.empty()) {
        m_toolTips.reset();
    }
}

void Painted::setToolTip(const wxString& text)
{
    setToolTipText(&ToolTips::toolTip, text);
}

void Painted::setDisabledToolTip(const wxString& text)
{
    setToolTipText(&ToolTips::disabledToolTip, text);
}

const wxString& Painted::getToolTip() const
{
    return m_toolTips ? m_toolTips->toolTip : emptyText();
}

const wxString& Painted::getDisabledToolTip() const
{
    return m_toolTips ? m_toolTips->disabledToolTip : emptyText();
}

std::optional<InnerScope> Painted::exposedScopeAtOrigin(ScopeId id) const
{
    const InnerScope* exposed = findExposedScope(id);
    if (exposed == nullptr) {
        return std::nullopt;
    }
    // Works on a copy so that `originate` leaves the element's own scope, which layout and
    // hit-testing use, unchanged.
    InnerScope copy = *exposed;
    copy.originate();
    return copy;
}

std::optional<wxString> Painted::provideToolTip(ScopeId id, const wxPoint& position)
{
    if (auto text = useProvideToolTip(id)) {
        return text;
    }
    const auto scope = exposedScopeAtOrigin(id);
    return scope ? useProvideToolTip(*scope, transformRelPos(*scope, position)) : std::nullopt;
}

std::optional<wxCursor> Painted::provideCursor(ScopeId id, const wxPoint& position)
{
    // A valid cursor in the styles wins over both hooks.
    if (getStyles()->getCursor().IsOk()) {
        return getStyles()->getCursor();
    }
    if (auto cursor = useProvideCursor(id)) {
        return cursor;
    }
    const auto scope = exposedScopeAtOrigin(id);
    return scope ? useProvideCursor(*scope, transformRelPos(*scope, position)) : std::nullopt;
}

std::optional<wxString> Painted::useProvideToolTip(ScopeId)
{
    return std::nullopt;
}

std::optional<wxString> Painted::useProvideToolTip(const InnerScope&, const wxPoint&)
{
    if (!isDisplayed() || !isVisible()) {
        return std::nullopt;
    }
    // A disabled element without a disabled text shows no tooltip; the normal text is not a
    // fallback.
    const wxString& text = isEnabled() ? getToolTip() : getDisabledToolTip();
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

std::optional<wxCursor> Painted::useProvideCursor(ScopeId)
{
    return std::nullopt;
}

std::optional<wxCursor> Painted::useProvideCursor(const InnerScope&, const wxPoint&)
{
    return std::nullopt;
}

void Painted::useSetHover(ScopeId)
{
}

void Painted::useUnsetHover()
{
}

// Matches exactly -90 degrees, whereas `applyRotation` acts on every non-zero angle.
bool Painted::isRotatedQuarter() const
{
    return getStyles()->getRotate() == -90.0;
}

wxPoint Painted::transformRelPos(const InnerScope& scope, const wxPoint& position) const
{
    if (!isRotatedQuarter()) {
        return position;
    }
    const wxRect& rect = scope.getRect();
    // The -1 keeps the result within 0 to width - 1: with x 0 and width 20, position (3, 40)
    // becomes (40, 16).
    return wxPoint(position.y, rect.x + rect.width - 1 - position.x);
}

// Expresses `a` relative to the top left corner of `b`: a scope at (30, 12) against one at (10, 5)
// ends up at (20, 7).
InnerScope Painted::toScopePos(const InnerScope& a, const InnerScope& b)
{
    InnerScope result = a;
    result.addOffset(-b.getRect().GetPosition());
    return result;
}

bool Painted::hasWindow() const
{
    return getWindow() != nullptr;
}

wxWindow* Painted::getWindow() const
{
    return m_hostedWindow ? m_hostedWindow->get() : nullptr;
}

void Painted::setWindowRect(const wxRect& rect)
{
    wxWindow* window = getWindow();
    if (window == nullptr || window->GetRect() == rect) {
        return;
    }
    window->SetSize(wxDefaultCoord, wxDefaultCoord, rect.width, rect.height,
                    wxSIZE_USE_EXISTING | wxSIZE_ALLOW_MINUS_ONE);
    // Has to follow `SetSize`: wxSIZE_ALLOW_MINUS_ONE lets the default coordinates count as a real
    // -1, so only this call settles the position.
    window->Move(rect.GetPosition());
}

void Painted::scale(double factor, ElementStyle style)
{
    LayoutSupport::scale(factor, style);
}

void Painted::markDirty()
{
    // Read before the base sets the flag. An item that was already dirty does not notify its sizer
    // again, which ends repeated marking early; new items start out dirty.
    const bool wasDirty = isDirty();
    LayoutSupport::markDirty();
    if (wasDirty) {
        return;
    }
    if (const auto sizer = getContainingSizer()) {
        (*sizer)->markDirty();
    }
}

void Painted::addExposedScopes(LayoutResult& result)
{
    forEachExposedScope([this, &result](InnerScope* scope) {
        result.addScope(this, scope->getRect(), scope->getId());
    });
}

void Painted::useTransformBoundaries(Boundaries& outer, Boundaries& inner)
{
    applyRotation(outer, inner);
    applyBoxLayout(outer, inner);
}

// Undoes `useTransformBoundaries` in opposite order: margins and padding are added in the
// unrotated frame, and only the finished box is turned.
void Painted::useTransformLayoutResult(LayoutResult& result)
{
    applyBoxLayout(result);
    applyRotation(result);
}

void Painted::applyRotation(Boundaries& outer, Boundaries& inner) const
{
    if (getStyles()->getRotate() != 0.0) {
        outer = Boundaries(invertSize(static_cast<const wxRect&>(outer)));
        inner = Boundaries(invertSize(static_cast<const wxRect&>(inner)));
    }
}

void Painted::applyRotation(LayoutResult& result) const
{
    // Without a full scope, as in the default result of a hidden item, there is nothing to turn.
    if (getStyles()->getRotate() == 0.0 || !result.getFullScope()) {
        return;
    }
    for (PaintedScope& scope : result.getScopes()) {
        const wxRect rect = scope.getRect();
        // Width and height swap and the old y becomes x: (0, 2, 100, 20) turns into (2, 0, 20,
        // 100).
        scope.setRect(wxRect(rect.y, 0, rect.height, rect.width));
    }
    result.setOuterBoundaries(
        Boundaries(invertSize(static_cast<const wxRect&>(result.getOuterBoundaries()))));
    result.setInnerBoundaries(
        Boundaries(invertSize(static_cast<const wxRect&>(result.getInnerBoundaries()))));
}
