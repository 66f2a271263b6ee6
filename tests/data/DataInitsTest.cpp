/*
 * Runs the start-up of a basic project with HOME pointing to an empty temporary folder, then
 * checks the default preferences, the text table and the new active project. The preference
 * objects, the active project and HOME are process-wide, so the test puts each of them back.
 */
#include "data/DataInits.h"

#include "data/Code.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

TEST(DataInitsTest, BasicProjectWithoutSettingsDirectory)
{
    // The other tests of this program run without text table and with their own settings.
    ASSERT_EQ(languagePrefs, nullptr);
    // A destructor does the clean-up because a failing ASSERT leaves the test function at once.
    struct Restore {
        ~Restore()
        {
            delete languagePrefs;
            languagePrefs = nullptr;
            delete mainPrefs;
            mainPrefs = nullptr;
        }
    } restore;
    TempDir home;
    const char* oldHome = std::getenv("HOME");
    // Copies the value, since the pointer from getenv may no longer be valid after setenv.
    const std::optional<std::string> saved =
        oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    setenv("HOME", home.path().string().c_str(), 1);

    DataInits::initBasicProject();

    // HOME is restored before the first assertion on the results, so a failure cannot leave it
    // changed.
    if (saved) {
        setenv("HOME", saved->c_str(), 1);
    } else {
        unsetenv("HOME");
    }
    ASSERT_NE(mainPrefs, nullptr);
    EXPECT_EQ(mainPrefs->GetPref(PREFID_LANGUAGE), "NONE") << "defaults";
    ASSERT_NE(languagePrefs, nullptr);
    EXPECT_EQ(languagePrefs->GetPref("ALL_MEMOS"), "Memos");
    const auto active = Project::getActiveProject();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active, ProjectRegistry::getRecent());
    EXPECT_EQ(active->getProjectState(), ProjectState::ACTIVE_READY);
    EXPECT_TRUE(active->isEmpty());
    EXPECT_EQ(active->getMemoCode()->getName(), L"Memos");
    EXPECT_FALSE(boost::filesystem::exists(home / "q7")) << "the folder is not created";

    Project::setActiveProject(nullptr);
    ProjectRegistry::remove(active);
}
