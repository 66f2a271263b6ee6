// The wiring controllers that start-up installs.
#include "app/AppHooks.h"
#include "app/startup/RegisterUserInterface.h"
#include "commands/CommandRegistry.h"
#include "controllers/wiring/CommandRegistryProjectController.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "utils/GlobalEventManager.h"

#include <gtest/gtest.h>

TEST(RegisterWiringTest, TestKeysExistOnlyWhenStartUpAsksForThem)
{
    const AppHooks previous = AppHooks::get();
    // Other tests may have left catchers behind, so the test compares with the count at its start
    // instead of with fixed numbers.
    const std::size_t catchers = GlobalEventManager::size();
    registerUserInterface();
    EXPECT_EQ(GlobalEventManager::size(), catchers) << "installing the hook creates nothing";
    // Calling the hook is what creates the controller, which adds exactly one catcher.
    AppHooks::get().createTestHotkeyController();
    EXPECT_EQ(GlobalEventManager::size(), catchers + 1) << "a catcher of released keys";
    AppHooks::set(previous);
}

TEST(RegisterWiringTest, ElementsAnnounceThemselvesToTheCommandRegistryController)
{
    registerUserInterface();
    const auto active = ProjectRegistry::create();
    const auto custom = ProjectRegistry::create();
    CommandRegistry::createCommandStack(active);
    // Both projects get a command stack before either becomes the used one.
    CommandRegistry::createCommandStack(custom);
    Project::setActiveProject(active);
    {
        // The block ends the element's life before the last check: while it is active, its custom
        // project is the used one, and its destruction brings back the active project.
        CustomProjectElement element;
        element.setCustomProject(custom);
        element.setCustomProjectActive(true);
        EXPECT_EQ(CommandRegistry::getUsedProject(), custom);
        EXPECT_EQ(CommandRegistryProjectController::getInstance()->getActiveElement(), &element);
    }
    EXPECT_EQ(CommandRegistry::getUsedProject(), active) << "the destroyed element let go";
    // Takes the installed controller and the active project out again, since both are shared by
    // the whole program.
    CustomProjectElementController::setInstance(nullptr);
    Project::setActiveProject(nullptr);
}
