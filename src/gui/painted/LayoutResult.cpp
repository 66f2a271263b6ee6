/*
 * Looks up the full scope by its id and returns a copy.
 */
#include "gui/painted/LayoutResult.h"

std::optional<PaintedScope> LayoutResult::getFullScope() const
{
    for (const PaintedScope& scope : m_scopes) {
        if (scope.getId() == SCOPE_FULL) {
            return scope;
        }
    }
    return std::nullopt;
}
