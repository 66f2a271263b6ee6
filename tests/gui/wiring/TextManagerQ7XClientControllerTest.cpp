// A finished transcription job taken over as a new text selects that text in the text list.
#include "gui/wiring/TextManagerQ7XClientController.h"

#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/managers/TextManager.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// Joins a real text list to the controller. The tests send the job event themselves, so they need
// no transcription job.
class TextManagerQ7XClientControllerTest : public ::testing::Test {
protected:
    TextManagerQ7XClientControllerTest()
    {
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        // The project is made active before the text list is created and filled, so the list
        // starts out on this project.
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "jobs", wxPoint(20, 20), wxSize(400, 600));
        manager =
            TextManager::create(frame, TextManager::WINDOW_ID, wxDefaultPosition, wxDefaultSize);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        manager->initManager();
        controller.setTextManager(manager);
        controlstest::waitFor([this] { return frame->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~TextManagerQ7XClientControllerTest() override
    {
        // The window goes first and the project after it, so the list isn't left showing a project
        // that has been removed.
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }

    // Creates and inserts a text of one paragraph, which starts at 0. Creating alone isn't enough
    // for the list; the insertion adds it to the project.
    std::shared_ptr<Text> addText(const std::wstring& name)
    {
        auto text = DocumentRegistry::createText(name, L"words", {0}, project);
        DocumentRegistry::insert(text, -1, project, true);
        return text;
    }
    std::vector<std::shared_ptr<Text>> selected() const
    {
        std::vector<std::shared_ptr<Text>> out;
        // The list hands out weak pointers. A text that no longer exists fails to lock and is left
        // out of the result.
        for (const auto& text : manager->getSelections()) {
            if (auto locked = text.lock()) {
                out.push_back(locked);
            }
        }
        return out;
    }

    TempDir m_dir;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    TextManager* manager = nullptr;
    TextManagerQ7XClientController controller;
};

}  // namespace

// Sends the event twice: first when the active project has no text, where nothing may be selected,
// then with two texts, where only the one added last may be.
TEST_F(TextManagerQ7XClientControllerTest, JobPickedUpSelectsTheNewestText)
{
    // No text of the active project yet (the newest text is one of another project).
    const auto elsewhere = ProjectRegistry::create();
    DocumentRegistry::createText(L"elsewhere", L"words", {0}, elsewhere);
    Q7XClient::getInstance()->notifyQ7XEvent(Q7XEvent::JOB_PICKED_UP);
    EXPECT_TRUE(selected().empty());
    ProjectRegistry::remove(elsewhere);

    // An older text beside the new one shows that the newest is chosen and not simply the only
    // one.
    addText(L"first");
    const auto newest = addText(L"from the job");
    testsupport::waitForInputHandled();
    Q7XClient::getInstance()->notifyQ7XEvent(Q7XEvent::JOB_PICKED_UP);
    // Comparing the whole vector also rules out that another text stays selected next to the new
    // one.
    EXPECT_EQ(selected(), (std::vector<std::shared_ptr<Text>>{newest}));
}
