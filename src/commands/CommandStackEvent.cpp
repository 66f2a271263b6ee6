/*
 * Reaches the project through the event's stack, tolerating an event without one.
 */
#include "commands/CommandStackEvent.h"

#include "commands/CommandStack.h"

std::shared_ptr<Project> CommandStackEvent::getProject() const
{
    return m_stack ? m_stack->getProject() : nullptr;
}
