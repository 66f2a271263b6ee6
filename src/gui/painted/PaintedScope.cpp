/*
 * Decides which of several scopes comes first for hovering, clicking and drawing, and whether a
 * scope is usable at all. The orders share one comparison, in which drawing reverses the painted
 * elements only. The item pointers are followed, so the items must still be alive.
 */
#include "gui/painted/PaintedScope.h"

#include "gui/painted/Painted.h"
#include "gui/painted/PaintedPanel.h"
#include "gui/painted/PaintedSizer.h"
#include "gui/styles/Styles.h"

namespace {

/// The order of the painted elements, then panels, then the rest; `topFirst` puts the top-most
/// element first.
bool compareByLayer(const PaintedScope& a, const PaintedScope& b, bool topFirst)
{
    const Painted* pa = a.getPainted();
    const Painted* pb = b.getPainted();
    if (a.hasPainted() && b.hasPainted()) {
        const int za = pa->getStyles()->getZIndex();
        const int zb = pb->getStyles()->getZIndex();
        // At equal height the scope id decides: topFirst puts id 5 before id 3, drawing the
        // reverse. Equal ids give false both ways, as sorting requires.
        if (za == zb) {
            return topFirst ? a.getId() > b.getId() : a.getId() < b.getId();
        }
        return topFirst ? za > zb : za < zb;
    }
    if (a.hasPainted()) {
        return true;
    }
    if (b.hasPainted()) {
        return false;
    }
    return a.hasPanel() && !b.hasPanel();
}

}  // namespace

bool PaintedScope::isFullySpecified() const
{
    return !isEmpty() && m_rect.x != -1 && m_rect.y != -1 && m_rect.width > 0 && m_rect.height > 0;
}

bool PaintedScope::isEnabled() const
{
    if (Painted* painted = getPainted()) {
        // The qualified name calls LayoutSupport's own version directly, without virtual dispatch.
        return painted->LayoutSupport::isEnabled(m_id);
    }
    if (PaintedPanel* panel = getPanel()) {
        return panel->isEnabled(m_id);
    }
    if (PaintedSizer* sizer = getSizer()) {
        return sizer->isEnabled(m_id);
    }
    return false;
}

bool PaintedScope::compareByHoverOrder(const PaintedScope& a, const PaintedScope& b)
{
    return compareByLayer(a, b, true);
}

bool PaintedScope::compareByClickOrder(const PaintedScope& a, const PaintedScope& b)
{
    return compareByLayer(a, b, true);
}

bool PaintedScope::compareByDrawingOrder(const PaintedScope& a, const PaintedScope& b)
{
    return compareByLayer(a, b, false);
}

bool PaintedScope::compareByY(const PaintedScope& a, const PaintedScope& b)
{
    return a.m_rect.y < b.m_rect.y;
}
