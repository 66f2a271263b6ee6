/*
 * Lets an element work on its own project or fall back to the active one, and ties it to one
 * controller for life. The constructor stores the installed controller and announces the element;
 * the destructor leaves through that stored pointer, so a later `setInstance` does not affect
 * existing elements.
 */
#include "data/CustomProjectElement.h"

#include <utility>

#include "data/Project.h"

namespace {

// A function-local static, so the pointer is ready even for elements built during static
// initialisation.
CustomProjectElementController*& installedCustomProjectElement()
{
    static CustomProjectElementController* controller = nullptr;
    return controller;
}

}  // namespace

SlotResult CustomProjectEventObserveable::notifyCustomProjectEvent(CustomProjectEvent event)
{
    return signal(event).emit(this);
}

CustomProjectElementController& CustomProjectElementController::getInstance()
{
    static CustomProjectElementController doNothing;
    CustomProjectElementController* controller = installedCustomProjectElement();
    return controller != nullptr ? *controller : doNothing;
}

CustomProjectElementController*
CustomProjectElementController::setInstance(CustomProjectElementController* controller)
{
    return std::exchange(installedCustomProjectElement(), controller);
}

CustomProjectElement::CustomProjectElement()
    : m_controller(&CustomProjectElementController::getInstance())
{
    // Derived parts are not constructed yet, so virtual calls the controller makes on the element
    // now reach this class's versions.
    m_controller->addCustomProjectElement(this);
}

CustomProjectElement::~CustomProjectElement()
{
    m_controller->removeCustomProjectElement(this);
    m_customProject.reset();
}

bool CustomProjectElement::usesCustomProject() const
{
    return m_customProject != nullptr;
}

std::shared_ptr<Project> CustomProjectElement::getUsedProject() const
{
    // Asks the virtual method, so an override that answers true with no project set yields null.
    return usesCustomProject() ? m_customProject : Project::getActiveProject();
}

void CustomProjectElement::setCustomProject(std::shared_ptr<Project> project)
{
    m_customProject = std::move(project);
}

void CustomProjectElement::setCustomProjectActive(bool active)
{
    notifyCustomProjectEvent(active ? CustomProjectEvent::ACTIVE : CustomProjectEvent::INACTIVE);
}
