/*
 * Highlights the tool-bar button under a drag by handing the canvas a themed copy of it as the
 * drop indicator area. Each update drops the old area, lays the copy out afresh, shifts it over
 * the real button and repaints.
 */
#include "gui/dnd/ButtonDropIndicator.h"

#include "gui/painted/LayoutResult.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/theming/Theme.h"

ButtonDropIndicator::ButtonDropIndicator(Q7Canvas* canvas) : DropIndicator(canvas)
{
}

ButtonDropIndicator::~ButtonDropIndicator()
{
    releaseArea();
}

void ButtonDropIndicator::updateIndicator(const DropPosition& position, wxDragResult)
{
    // Runs before the button check, so a position on something else leaves no old highlight
    // behind.
    unsetArea();
    const PaintedScope& area = position.getDropArea();
    const auto* button = dynamic_cast<PaintedButton*>(area.getPainted());
    if (button == nullptr) {
        return;
    }
    if (!m_copy) {
        m_copy.reset(button->clone());
        m_copy->applyTheme(THEME_DROP_INDICATOR_BUTTON);
    }
    Q7Canvas* canvas = getCanvas();
    LayoutResult result = m_copy->layout(canvas->getScaleFactor(), canvas->getElementStyle(),
                                         canvas->getSilentDc(), LayoutMode::Force);
    // The copy lies where the scope dropped onto lies in the copy.
    wxPoint offset = area.getRect().GetTopLeft();
    // With the area at (120, 8) and the same scope at (4, 2) in the copy, the offset becomes (116,
    // 6).
    for (const PaintedScope& scope : result.getScopes()) {
        if (scope.getId() == area.getId()) {
            offset -= scope.getRect().GetTopLeft();
            break;
        }
    }
    for (PaintedScope scope : result.getScopes()) {
        if (scope.getId() == m_copy->getEventScopeId()) {
            scope.addOffset(offset);
            canvas->setDropIndicatorArea(scope);
        }
    }
    refreshCanvas();
}
