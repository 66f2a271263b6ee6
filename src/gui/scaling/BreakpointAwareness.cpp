/*
 * Binds registration with the breakpoint controller to an object's lifetime and passes each
 * notification on to a virtual hook that subclasses may override.
 */
#include "gui/scaling/BreakpointAwareness.h"

#include "gui/scaling/MainFrameBreakpointController.h"

BreakpointAwareness::BreakpointAwareness()
{
    MainFrameBreakpointController::getInstance()->addComponent(this);
}

BreakpointAwareness::~BreakpointAwareness()
{
    MainFrameBreakpointController::getInstance()->removeComponent(this);
}

void BreakpointAwareness::onBreakpointChange(const BreakpointEvent&)
{
}

void BreakpointAwareness::notify(const BreakpointEvent& event)
{
    onBreakpointChange(event);
}
