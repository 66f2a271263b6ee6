/*
 * Keeps the command registry's default stack on the project of the element that is active.
 * Elements are added once and then report through three signals: becoming active, becoming
 * inactive and changing their project. The slots change m_activeElement and the default stack
 * together, and the two must stay in step.
 */
#include "controllers/wiring/CommandRegistryProjectController.h"

#include "commands/CommandRegistry.h"

namespace {

// Yields null when the event's object is not a CustomProjectElement; the slots test for that and
// then leave the stack alone.
CustomProjectElement* elementOf(CustomProjectEventSlotData data)
{
    return dynamic_cast<CustomProjectElement*>(data);
}

}  // namespace

CommandRegistryProjectController* CommandRegistryProjectController::getInstance()
{
    static CommandRegistryProjectController* const instance =
        new CommandRegistryProjectController();
    return instance;
}

void CommandRegistryProjectController::addCustomProjectElement(CustomProjectElement* element)
{
    if (element == nullptr) {
        return;
    }
    element->signal(CustomProjectEvent::ACTIVE)
        .connect(&CommandRegistryProjectController::onCustomProjectElementActive, this);
    element->signal(CustomProjectEvent::INACTIVE)
        .connect(&CommandRegistryProjectController::onCustomProjectElementInActive, this);
    element->signal(CustomProjectEvent::PROJECT_CHANGED)
        .connect(&CommandRegistryProjectController::onCustomProjectChange, this);
}

void CommandRegistryProjectController::removeCustomProjectElement(CustomProjectElement* element)
{
    if (element == nullptr) {
        return;
    }
    element->signal(CustomProjectEvent::ACTIVE)
        .disconnect(&CommandRegistryProjectController::onCustomProjectElementActive, this);
    element->signal(CustomProjectEvent::INACTIVE)
        .disconnect(&CommandRegistryProjectController::onCustomProjectElementInActive, this);
    element->signal(CustomProjectEvent::PROJECT_CHANGED)
        .disconnect(&CommandRegistryProjectController::onCustomProjectChange, this);
    // Its signals are disconnected by now, so a later INACTIVE would not arrive. The default stack
    // has to be given up here, or it would stay on the removed element's project.
    if (element == m_activeElement) {
        m_activeElement = nullptr;
        CommandRegistry::unsetDefaultStack();
    }
}

SlotResult
CommandRegistryProjectController::onCustomProjectElementActive(CustomProjectEventSlotData data)
{
    if (CustomProjectElement* element = elementOf(data)) {
        m_activeElement = element;
        CommandRegistry::setDefaultStackFor(element->getUsedProject());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult
CommandRegistryProjectController::onCustomProjectElementInActive(CustomProjectEventSlotData data)
{
    CustomProjectElement* element = elementOf(data);
    // Only the current element may clear the stack. If B becomes active before A reports INACTIVE,
    // A no longer matches and B's stack stays in place.
    if (element != nullptr && element == m_activeElement) {
        m_activeElement = nullptr;
        CommandRegistry::unsetDefaultStack();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult CommandRegistryProjectController::onCustomProjectChange(CustomProjectEventSlotData data)
{
    CustomProjectElement* element = elementOf(data);
    // A project change in an element that is not active needs no action, because its project is
    // read when it becomes active.
    if (element != nullptr && element == m_activeElement) {
        CommandRegistry::setDefaultStackFor(element->getUsedProject());
    }
    return SlotResult::NEXT_SLOT;
}
