/*
 * Checks which project an element works on and what it tells the installed controller. The first
 * test changes the active project, which all elements share, under a living element, then sets and
 * clears a custom project. The second installs a recording controller, which is handed the
 * element, subscribes to its signals and logs each call until the element goes.
 */
#include "data/CustomProjectElement.h"

#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Connects to the elements it is told of and records their events.
class RecordingController : public CustomProjectElementController {
public:
    std::vector<std::string> seen;

    void addCustomProjectElement(CustomProjectElement* element) override
    {
        seen.push_back("add");
        // All three events lead to the same slot, so the log shows how many signals came but not
        // which event each one was.
        for (CustomProjectEvent event : {CustomProjectEvent::ACTIVE, CustomProjectEvent::INACTIVE,
                                         CustomProjectEvent::PROJECT_CHANGED}) {
            m_connections.push_back(
                element->connectCustomProjectEvent(event, &RecordingController::onEvent, this));
        }
        m_current = element;
    }
    void removeCustomProjectElement(CustomProjectElement*) override
    {
        seen.push_back("remove");
        for (auto& connection : m_connections) {
            connection.disconnect();
        }
    }

private:
    SlotResult onEvent(CustomProjectEventSlotData sender)
    {
        // Compares the sender with the element announced last, so a signal carrying another
        // element would show up in the log.
        seen.push_back(sender == m_current ? "event" : "event from stranger");
        return SlotResult::NEXT_SLOT;
    }

    CustomProjectElement* m_current = nullptr;
    std::vector<boost::signals2::connection> m_connections;
};

}  // namespace

TEST(CustomProjectElementTest, UsedProjectIsCustomOrActive)
{
    auto first = ProjectRegistry::create();
    auto second = ProjectRegistry::create();
    auto own = ProjectRegistry::create();
    {
        CustomProjectElement element;
        Project::setActiveProject(first);
        EXPECT_FALSE(element.usesCustomProject());
        EXPECT_EQ(element.getUsedProject(), first);
        Project::setActiveProject(second);
        EXPECT_EQ(element.getUsedProject(), second) << "follows the active project";

        element.setCustomProject(own);
        EXPECT_TRUE(element.usesCustomProject());
        EXPECT_EQ(element.getUsedProject(), own);
        element.setCustomProject(nullptr);
        EXPECT_EQ(element.getUsedProject(), second);
    }
    // The active project outlives this test, so it is reset before its projects leave the
    // registry.
    Project::setActiveProject(nullptr);
    for (const auto& p : {first, second, own}) {
        ProjectRegistry::remove(p);
    }
}

TEST(CustomProjectElementTest, ElementsAnnounceThemselvesToTheInstalledController)
{
    RecordingController controller;
    {
        // Declared before the element, so it is destroyed after it and the element's "remove"
        // still reaches this controller.
        const ScopedHook installed(&CustomProjectElementController::setInstance, &controller);
        CustomProjectElement element;
        element.setCustomProjectActive(false);  // never active: still sent
        element.setCustomProjectActive(true);
        element.setCustomProject(ProjectRegistry::getRecent());  // sends nothing
    }
    EXPECT_EQ(controller.seen, (std::vector<std::string>{"add", "event", "event", "remove"}));

    CustomProjectElement withoutController;  // the do-nothing controller
    withoutController.setCustomProjectActive(true);
    EXPECT_EQ(controller.seen.size(), 4u);
}
