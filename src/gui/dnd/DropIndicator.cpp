/*
 * Takes the mark off the canvas, with a repaint when the indicator stops and without one when an
 * indicator releases its area.
 */
#include "gui/dnd/DropIndicator.h"

#include "gui/painted/Q7Canvas.h"

void DropIndicator::stopIndicator()
{
    unsetArea();
    refreshCanvas();
}

void DropIndicator::unsetArea()
{
    m_canvas->unsetDropIndicatorArea();
}

void DropIndicator::refreshCanvas()
{
    m_canvas->Refresh(true, nullptr);
}

void DropIndicator::releaseArea()
{
    if (!m_canvas->IsBeingDeleted()) {
        m_canvas->unsetDropIndicatorArea();
    }
}
