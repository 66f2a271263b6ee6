#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <array>
#include <memory>

class CustomProjectElement;
class CustomProjectEventObserveable;
class Project;

/// The data of a custom project event: the element that sends it.
using CustomProjectEventSlotData = CustomProjectEventObserveable*;

/// The `ACTIVE`, `INACTIVE` and `PROJECT_CHANGED` events of one element, one signal each; slots
/// answer with a `SlotResult` and run in connection order on the thread that sends (the main
/// thread).
class CustomProjectEventObserveable {
public:
    CustomProjectEventObserveable() = default;
    CustomProjectEventObserveable(const CustomProjectEventObserveable&) = delete;
    CustomProjectEventObserveable& operator=(const CustomProjectEventObserveable&) = delete;
    virtual ~CustomProjectEventObserveable() = default;

    /// Emits the event's signal with this object's address; the combined answer of the slots.
    virtual SlotResult notifyCustomProjectEvent(CustomProjectEvent event);

    /// Connects `member` of `observer` at the back of the event's signal. The observer
    /// disconnects (through the returned connection) before it dies unless it is tracked (see
    /// `SlotSignal`).
    template <class Observer, class Owner>
    boost::signals2::connection
    connectCustomProjectEvent(CustomProjectEvent event,
                              SlotResult (Owner::*member)(CustomProjectEventSlotData),
                              Observer* observer)
    {
        return signal(event).connect(member, observer);
    }

    /// The signal of `event`.
    SlotSignal<CustomProjectEventSlotData>& signal(CustomProjectEvent event)
    {
        return m_signals.at(static_cast<int>(event));
    }

private:
    std::array<SlotSignal<CustomProjectEventSlotData>, 3> m_signals;
};

/// The controller that follows the custom project elements (it switches the default command
/// stack to the project of the focused element). The data model only announces elements to it;
/// the wiring layer installs the real one at start-up. The default does nothing.
class CustomProjectElementController {
public:
    virtual ~CustomProjectElementController() = default;
    /// Called by every element's constructor; connects to its events.
    virtual void addCustomProjectElement(CustomProjectElement*) {}
    /// Called by every element's destructor; disconnects from its events.
    virtual void removeCustomProjectElement(CustomProjectElement*) {}

    /// The installed controller; a do-nothing one until `setInstance`.
    static CustomProjectElementController& getInstance();
    /// Installs `controller` (not owned; it lives until exit) for the elements made from now
    /// on; null installs the do-nothing one again. Hands back the controller it replaced (null
    /// for the do-nothing one). Main thread, before the first element.
    static CustomProjectElementController* setInstance(CustomProjectElementController* controller);
};

/// A component that may work on a project of its own (a custom project) instead of the active
/// one, such as an editor showing a prompt document of an AI dialog. It tells the controller when
/// it becomes active (focused) or inactive, so that undo and redo go to the project it uses.
/// Main thread.
class CustomProjectElement : public CustomProjectEventObserveable {
public:
    /// No custom project; announced to the installed controller.
    CustomProjectElement();
    /// Leaves the controller, then releases the custom project.
    ~CustomProjectElement() override;

    /// Whether a custom project is set.
    virtual bool usesCustomProject() const;
    /// The custom project when `usesCustomProject()` says so, else the active project (null when
    /// none is active).
    virtual std::shared_ptr<Project> getUsedProject() const;
    /// Replaces the custom project (null: none); sends no event.
    virtual void setCustomProject(std::shared_ptr<Project> project);

    /// Sends `ACTIVE` (true) or `INACTIVE` (false); `INACTIVE` also when `ACTIVE` never went.
    void setCustomProjectActive(bool active);

private:
    std::shared_ptr<Project> m_customProject;
    /// The controller this element was announced to, so that it leaves the same one.
    CustomProjectElementController* m_controller;
};
