/*
 * Static initialisation registers an environment with googletest, whose temporary folder is handed
 * to the preferences and held from SetUp to TearDown.
 */
#include "files/FilesTestEnvironment.h"

#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FilesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_dir = std::make_unique<TempDir>();
        Inits::setMainPrefs((m_dir->path().string() + "/").c_str());
        Inits::setLanguage();
    }
    void TearDown() override { m_dir.reset(); }

    std::unique_ptr<TempDir> m_dir;
};

// googletest takes ownership and deletes the environment, so this pointer only borrows it.
FilesEnvironment* const environment =
    static_cast<FilesEnvironment*>(::testing::AddGlobalTestEnvironment(new FilesEnvironment));

}  // namespace

const boost::filesystem::path& testSettingsDir()
{
    // m_dir is null before SetUp and after TearDown, so static initialisers must not call this.
    return environment->m_dir->path();
}
