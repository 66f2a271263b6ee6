// The main window in each translated language, each started in a process of its own as the
// program starts: the language set-up may create a locale for the whole process, which the other
// tests of this program must not inherit. The pictures are there to read the texts in place.
#include "app/mainframe/MainFrame.h"

#include "MainFrameTestSupport.h"
#include "ThisProgramAsChild.h"
#include "lang/TextTables.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* LANGUAGE_VARIABLE = "Q7_SHOWN_LANGUAGE";

}  // namespace

TEST(MainFrameLanguagesTest, ChildShowsTheMainWindowInItsLanguage)
{
    const char* language = std::getenv(LANGUAGE_VARIABLE);
    if (language == nullptr) {
        GTEST_SKIP() << "runs only as the child of EachTranslatedLanguageStartsWithItsTexts";
    }
    TempDir settings;
    Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
    mainPrefs->ChangePref(PREFID_LANGUAGE, language);
    Inits::setLanguage();
    controlstest::logToStderr();
    controlstest::useDefaultHotkeys();

    mainframetest::useQuietTextViewPlayer();
    MainFrame* main = new MainFrame(wxPoint(0, 0), wxSize(1400, 900));
    main->Move(0, 0);
    controlstest::showAndActivate(main);
    main->finishStartup();
    testsupport::waitForInputHandled();

    const preferenceMap own = getLanguageTable(language);
    const auto newProject = own.find("NEW_PROJECT");
    ASSERT_TRUE(newProject != own.end());
    EXPECT_EQ(main->GetTitle(), newProject->second + " - " + PRODUCT_VERSION);
    mainframetest::saveScreenshot(main->getMainPanel(), wxString("main-language-") + language);

    main->Destroy();
    testsupport::waitForInputHandled();
}

TEST(MainFrameLanguagesTest, EachTranslatedLanguageStartsWithItsTexts)
{
    for (const char* language : {"fr", "es", "pt", "tr"}) {
        SCOPED_TRACE(language);
        const pid_t child = mainframetest::startThisProgramAsChild(
            "MainFrameLanguagesTest.ChildShowsTheMainWindowInItsLanguage",
            std::string(LANGUAGE_VARIABLE) + "=" + language);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}
