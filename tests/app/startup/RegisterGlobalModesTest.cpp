// The global-mode hooks that start-up puts into the application.
#include "app/AppHooks.h"
#include "app/startup/RegisterUserInterface.h"
#include "gui/frame/GlobalSwitch.h"

#include <gtest/gtest.h>

TEST(RegisterGlobalModesTest, StartUpEnablesTheModesAndSetsTheFirstOne)
{
    // Copied before registerUserInterface() installs its hooks, so the last line can put the
    // former ones back.
    const AppHooks previous = AppHooks::get();
    registerUserInterface();
    GlobalSwitch* modes = GlobalSwitch::getInstance();
    // The switch is shared by the whole program, so this test needs one on which no mode has been
    // set yet.
    ASSERT_TRUE(modes->isDuringStartup());
    AppHooks::get().enableModes(false);
    EXPECT_TRUE(modes->isModeEnabled(GlobalMode::TRANSCRIPTION));
    EXPECT_FALSE(modes->isModeEnabled(GlobalMode::ANALYSIS)) << "analysis switched off";
    AppHooks::get().setGlobalMode(1);
    // The refused request sets no mode at all; the switch does not fall back to TRANSCRIPTION,
    // although that one is enabled.
    EXPECT_EQ(modes->getMode(), GlobalSwitch::NO_MODE) << "analysis is not enabled";
    AppHooks::get().enableModes(true);
    AppHooks::get().setGlobalMode(1);
    EXPECT_EQ(modes->getMode(), GlobalMode::ANALYSIS);
    EXPECT_FALSE(modes->isDuringStartup());
    AppHooks::set(previous);
}
