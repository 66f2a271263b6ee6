/*
 * Chooses which feedback a panel shows during a drag: an insertion line for a place in a list, or
 * a highlighted button for a drop onto one. Each indicator owns its parts and clears the old
 * display before passing the position to at most one of them. The code system decides by the
 * relation to the neighbour, the texts panel by the kind of drop area, and the groups panel also
 * by the panel the drag comes from.
 */
#include "gui/dnd/PanelDropIndicators.h"

#include "gui/painted/Q7Canvas.h"

namespace {

/// The drag source ids met here.
constexpr int AI_DIALOGS_SOURCE = 1;
constexpr int GROUPS_SOURCE = 3;
constexpr int TEXTS_SOURCE = 7;

bool isButtonDrop(const DropPosition& position, ScopeId id)
{
    // The id alone is not enough: the area must also be an element, so a sizer never passes as a
    // button.
    return position.getDropArea().hasPainted() && position.getDropArea().getId() == id;
}

}  // namespace

CodeManagerDropIndicator::CodeManagerDropIndicator(Q7Canvas* canvas)
    : DropIndicator(canvas), m_line(canvas), m_button(canvas)
{
}

void CodeManagerDropIndicator::updateIndicator(const DropPosition& position, wxDragResult result)
{
    // Both parts are stopped, since the pointer may have moved from a row to a button and the part
    // used last is not recorded.
    stopIndicator();
    if (!position.isValid()) {
        return;
    }
    switch (position.getRelativeToNeighbor()) {
    case RelativePosition::BEFORE:
    case RelativePosition::AFTER:
        m_line.updateIndicator(position, result);
        break;
    case RelativePosition::ONTO:
        m_button.updateIndicator(position, result);
        break;
    }
    refreshCanvas();
}

void CodeManagerDropIndicator::stopIndicator()
{
    m_line.stopIndicator();
    m_button.stopIndicator();
    DropIndicator::stopIndicator();
}

TextManagerDropIndicator::TextManagerDropIndicator(Q7Canvas* canvas)
    : DropIndicator(canvas), m_line(canvas), m_button(canvas)
{
}

void TextManagerDropIndicator::updateIndicator(const DropPosition& position, wxDragResult result)
{
    unsetArea();
    // An area that is neither the fusion button nor a sizer shows nothing, because the old area is
    // already cleared.
    if (isButtonDrop(position, SCOPE_FUSION_BUTTON)) {
        m_button.updateIndicator(position, result);
    } else if (position.getDropArea().hasSizer()) {
        m_line.updateIndicator(position, result);
    }
}

// The target is only stored here and read on each `updateIndicator`, so it must still be valid
// then.
GroupManagerDropIndicator::GroupManagerDropIndicator(Q7Canvas* canvas, DropTarget* target)
    : DropIndicator(canvas), m_line(canvas), m_target(target), m_fusion(canvas), m_add(canvas)
{
}

void GroupManagerDropIndicator::updateIndicator(const DropPosition& position, wxDragResult result)
{
    updateIndicatorFor(DropDragContext::of(m_target), position, result);
}

void GroupManagerDropIndicator::updateIndicatorFor(const DropDragContext& drag,
                                                   const DropPosition& position,
                                                   wxDragResult result)
{
    unsetArea();
    if (drag.dragHandle == nullptr) {
        return;
    }
    // The line and the fusion button answer only to drags that start in the groups panel, while
    // the add button also accepts AI dialogs and texts. A drag with source 7 therefore lights up
    // the add button but shows no line over the list.
    const bool ownGroup = drag.sourceId == GROUPS_SOURCE;
    if (ownGroup && position.getDropArea().hasSizer()) {
        m_line.updateIndicator(position, result);
    } else if (ownGroup && isButtonDrop(position, SCOPE_FUSION_BUTTON)) {
        m_fusion.updateIndicator(position, result);
    } else if ((ownGroup || drag.sourceId == AI_DIALOGS_SOURCE || drag.sourceId == TEXTS_SOURCE) &&
               isButtonDrop(position, SCOPE_ADD_BUTTON)) {
        m_add.updateIndicator(position, result);
    }
    refreshCanvas();
}
