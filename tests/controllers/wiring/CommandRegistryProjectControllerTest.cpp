/*
 * Checks which project undo works on while focus moves between elements that may have a custom
 * project. An element reports that it became active or inactive, changed its project or was
 * destroyed; the controller keeps the active element and sets or unsets the registry's default
 * stack. getUsedProject() shows the result, falling back to the active project when no default is
 * set. The controller under test replaces the installed one, and the elements are locals of the
 * tests, so they are gone before the former one is put back.
 */
#include "controllers/wiring/CommandRegistryProjectController.h"

#include "commands/CommandRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

/// A controller of its own installed for the elements made in the test, an active project and
/// two custom projects, each with a stack.
class CommandRegistryProjectControllerTest : public testing::Test {
protected:
    CommandRegistryProjectControllerTest()
    {
        m_previous = CustomProjectElementController::setInstance(&controller);
        for (const auto& project : {active, first, second}) {
            CommandRegistry::createCommandStack(project);
        }
        Project::setActiveProject(active);
    }
    ~CommandRegistryProjectControllerTest() override
    {
        // The default belongs to the registry, not to the fixture, so it is cleared here whatever
        // the test left behind.
        CommandRegistry::unsetDefaultStack();
        CustomProjectElementController::setInstance(m_previous);
    }

    static std::unique_ptr<CustomProjectElement> element(std::shared_ptr<Project> project)
    {
        auto made = std::make_unique<CustomProjectElement>();
        made->setCustomProject(std::move(project));
        return made;
    }

    CommandRegistryProjectController controller;
    std::shared_ptr<Project> active = ProjectRegistry::create();
    std::shared_ptr<Project> first = ProjectRegistry::create();
    std::shared_ptr<Project> second = ProjectRegistry::create();

private:
    CustomProjectElementController* m_previous = nullptr;
};

}  // namespace

TEST_F(CommandRegistryProjectControllerTest, UndoFollowsTheFocusedElement)
{
    const auto custom = element(first);
    const auto plain = element(nullptr);

    plain->setCustomProjectActive(true);
    EXPECT_EQ(CommandRegistry::getUsedProject(), active) << "no custom project, no default";
    EXPECT_EQ(controller.getActiveElement(), plain.get());
    plain->setCustomProjectActive(false);

    custom->setCustomProjectActive(true);
    EXPECT_EQ(CommandRegistry::getUsedProject(), first);
    custom->setCustomProjectActive(false);
    EXPECT_EQ(CommandRegistry::getUsedProject(), active);
    EXPECT_EQ(controller.getActiveElement(), nullptr);
}

TEST_F(CommandRegistryProjectControllerTest, FocusMovingBetweenElementsInEitherOrder)
{
    for (const bool inactiveFirst : {true, false}) {
        SCOPED_TRACE(inactiveFirst ? "INACTIVE before ACTIVE" : "ACTIVE before INACTIVE");
        const auto a = element(first);
        const auto b = element(second);
        a->setCustomProjectActive(true);
        if (inactiveFirst) {
            a->setCustomProjectActive(false);
            b->setCustomProjectActive(true);
        } else {
            b->setCustomProjectActive(true);
            // The late notice comes from an element that is no longer the active one, so it must
            // not clear what b has just set.
            a->setCustomProjectActive(false);
        }
        EXPECT_EQ(CommandRegistry::getUsedProject(), second);
        EXPECT_EQ(controller.getActiveElement(), b.get());
        // Nothing may stay active when the second order starts.
        b->setCustomProjectActive(false);
    }
}

TEST_F(CommandRegistryProjectControllerTest, ProjectChangeCountsOnlyForTheActiveElement)
{
    const auto a = element(first);
    const auto b = element(second);
    a->setCustomProjectActive(true);

    b->setCustomProject(active);
    b->notifyCustomProjectEvent(CustomProjectEvent::PROJECT_CHANGED);
    EXPECT_EQ(CommandRegistry::getUsedProject(), first) << "an inactive element changes nothing";

    a->setCustomProject(second);
    // The element kept its focus, so the default moves from first to second without a new
    // activation.
    a->notifyCustomProjectEvent(CustomProjectEvent::PROJECT_CHANGED);
    EXPECT_EQ(CommandRegistry::getUsedProject(), second);
}

TEST_F(CommandRegistryProjectControllerTest, DestroyingTheActiveElementUnsetsTheDefault)
{
    auto focused = element(first);
    auto other = element(second);
    focused->setCustomProjectActive(true);

    other.reset();
    EXPECT_EQ(CommandRegistry::getUsedProject(), first)
        << "another element leaving changes nothing";

    // The element goes without being made inactive first, so its destruction has to release the
    // controller's pointer to it.
    focused.reset();
    EXPECT_EQ(controller.getActiveElement(), nullptr);
    EXPECT_EQ(CommandRegistry::getUsedProject(), active);
}
