#pragma once

#include "data/CustomProjectElement.h"

/// Makes undo and redo follow the element the user works in: while a custom project element is
/// active (focused), the command stack of the project it uses is the command registry's default
/// stack; when it becomes inactive or is destroyed, the default is unset and the active
/// project's stack serves again. Main thread only.
class CommandRegistryProjectController : public CustomProjectElementController {
public:
    /// The process-wide instance, created on first use with no active element, never destroyed.
    static CommandRegistryProjectController* getInstance();

    CommandRegistryProjectController() = default;
    ~CommandRegistryProjectController() override = default;
    CommandRegistryProjectController(const CommandRegistryProjectController&) = delete;
    CommandRegistryProjectController& operator=(const CommandRegistryProjectController&) = delete;

    /// Connects to the element's `ACTIVE`, `INACTIVE` and `PROJECT_CHANGED`, in this order.
    void addCustomProjectElement(CustomProjectElement* element) override;
    /// Disconnects from the element; when it is the active element, the active element is
    /// cleared and the default stack unset, so that undo never acts through a dead element.
    void removeCustomProjectElement(CustomProjectElement* element) override;

    /// The element becomes the active one; its used project's stack becomes the default.
    SlotResult onCustomProjectElementActive(CustomProjectEventSlotData data);
    /// When the element is the active one: no active element, default stack unset.
    SlotResult onCustomProjectElementInActive(CustomProjectEventSlotData data);
    /// When the element is the active one: its used project's stack (asked anew) becomes the
    /// default.
    SlotResult onCustomProjectChange(CustomProjectEventSlotData data);

    /// The active element; null when none.
    CustomProjectElement* getActiveElement() const { return m_activeElement; }

private:
    CustomProjectElement* m_activeElement = nullptr;
};
