/*
 * Keeps a component's current and previous element style and its registration with the controller.
 * `m_autoUpdateEnabled` mirrors that registration, so enabling, disabling and destruction each act
 * at most once.
 */
#include "gui/scaling/ElementStyleAwareness.h"

#include "gui/scaling/ElementStyleAwarenessController.h"

ElementStyleAwareness::ElementStyleAwareness()
    : m_elementStyle(ElementStyleAwarenessController::getInstance()->getElementStyle())
{
    // Set in the body because this field is declared before `m_elementStyle`; an initialiser
    // reading that field would run before it had a value.
    m_previousElementStyle = m_elementStyle;
}

ElementStyleAwareness::~ElementStyleAwareness()
{
    if (m_autoUpdateEnabled) {
        ElementStyleAwarenessController::getInstance()->removeElementStyleAwarenessComponent(this);
    }
}

void ElementStyleAwareness::beforeElementStyleChange(const ElementStyleEvent&)
{
}

void ElementStyleAwareness::afterElementStyleChange(const ElementStyleEvent&)
{
}

void ElementStyleAwareness::enableElementStyleAutoUpdate(bool priority)
{
    // A second registration would make the controller visit the object twice per step. To switch
    // between priority and normal, disable first.
    if (m_autoUpdateEnabled) {
        return;
    }
    auto* controller = ElementStyleAwarenessController::getInstance();
    if (priority) {
        controller->addPriorityComponent(this);
    } else {
        controller->addElementStyleAwarenessComponent(this);
    }
    m_autoUpdateEnabled = true;
}

void ElementStyleAwareness::disableElementStyleAutoUpdate()
{
    if (m_autoUpdateEnabled) {
        ElementStyleAwarenessController::getInstance()->removeElementStyleAwarenessComponent(this);
        m_autoUpdateEnabled = false;
    }
}

void ElementStyleAwareness::updateElementStyle(const ElementStyleEvent& event)
{
    // Saved before the overwrite. Going from 2 to 1 leaves previous 2 and current 1; a forced
    // event with 1 again makes both 1.
    m_previousElementStyle = m_elementStyle;
    m_elementStyle = event.getElementStyle();
}

void ElementStyleAwareness::notifyElementStyleChange(const ElementStyleEvent& event)
{
    onElementStyleChange(event);
}
