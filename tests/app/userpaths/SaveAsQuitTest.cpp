// Save As of a changed project through the toolkit's own chooser, a new name and Return, and a
// quit by every road arriving right behind the Return, while the chooser still looks at the
// typed name: the save the user asked for is written whole and said, and then the program ends.
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/WaitDrivers.h"

#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "import/Q7ProjectLoader.h"
#include "import/XmlLoader.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <gtk/gtk.h>
#include <wx/uiaction.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace saveasquit {

namespace fs = boost::filesystem;
using quittable::Row;
using waitdrivers::WhenTrue;

/// `turns` short paragraphs.
std::wstring turnsOf(int turns)
{
    std::wstring content;
    for (int i = 0; i < turns; ++i) {
        content += (i == 0 ? L"" : L"\n");
        content += L"turn " + std::to_wstring(i) + L" of the night shift";
    }
    return content;
}

class SaveAsQuitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { xercesc::XMLPlatformUtils::Initialize(); }
    static void TearDownTestSuite()
    {
        XmlLoader::waitForReleasedTrees();
        xercesc::XMLPlatformUtils::Terminate();
    }
    ~SaveAsQuitTest() override { QuitState::reset(); }

    TempDir dir;
};

TEST_F(SaveAsQuitTest, TheChosenFileIsWrittenWholeWhenAQuitArrivesRightAfterReturn)
{
    constexpr int TURNS = 2000;
    const fs::path chosen = dir / "chosen.q7project";
    std::wstring written;
    struct Case {
        const char* name;
        /// After the Return; the chooser looks at a typed name for about a quarter of a second
        /// before it answers, so the time itself is the condition here.
        int delayMs;
    };
    const Case cases[] = {
        {"Save As of a changed project, the quit right after Return", 0},
        {"Save As of a changed project, the quit while the chooser checks the name", 150},
    };
    std::vector<Row> rows;
    for (const Case& each : cases) {
        Row row;
        row.name = each.name;
        // The save reports back to the main thread through the program's main loop; the quit
        // waits for it and says so.
        row.inMainLoop = true;
        row.allowedAfterQuit = {"PROJECT_SAVE_CLOSE_WAIT"};
        row.run = [&, each](MainFrame*,
                            const std::function<void()>& quit) -> std::shared_ptr<void> {
            fs::remove(chosen);
            mainPrefs->ChangePref(PREFID_LAST_PATH, wxString(dir.path().wstring()));
            const std::shared_ptr<Project> project = Project::getActiveProject();
            auto text = DocumentRegistry::createText(L"Interview", turnsOf(TURNS), {0}, project);
            DocumentRegistry::insert(text, -1, project, true);
            written = text->getContent();
            // A change of the user's: the save writes it, so no save question follows.
            ProjectMutator::getInstance().setDirty(project, true);
            struct Driver {
                std::optional<WhenTrue> answer;
                wxTimer later;
            };
            auto driver = std::make_shared<Driver>();
            driver->later.Bind(wxEVT_TIMER, [quit](wxTimerEvent&) { quit(); });
            driver->answer.emplace(
                [] { return waitdrivers::shownToolkitChooser() != nullptr; },
                [quit, each, d = driver.get(), name = chosen.filename().string()] {
                    wxWindow* chooser = waitdrivers::shownToolkitChooser();
                    waitdrivers::focus(chooser);
                    gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser->GetHandle()),
                                                      name.c_str());
                    testsupport::waitForInputHandled();
                    wxUIActionSimulator().Char(WXK_RETURN);
                    if (each.delayMs == 0) {
                        quit();
                    } else {
                        d->later.StartOnce(each.delayMs);
                    }
                });
            wxUIActionSimulator().Char('S', wxMOD_CONTROL | wxMOD_SHIFT);
            return driver;
        };
        row.check = [&] {
            ASSERT_TRUE(fs::exists(chosen)) << "the chosen file was written";
            const std::shared_ptr<Project> project = ProjectRegistry::create();
            Q7ProjectLoader loader(project);
            EXPECT_TRUE(loader.loadProject(chosen)) << "the chosen file loads";
            const auto texts = DocumentRegistry::getAllTexts(project);
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts.front()->getContent(), written) << "written whole";
            ProjectRegistry::remove(project);
        };
        rows.push_back(row);
    }
    quittable::runTable(rows, std::chrono::seconds(10));
}

}  // namespace saveasquit
