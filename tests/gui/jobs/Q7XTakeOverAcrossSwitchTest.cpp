// A take-over asked for in the job panel belongs to the project that was open then: a download
// that ends while the window switches projects (its "save changes?" question open) waits for
// the switch; the text lands in that project when the switch was cancelled, and the job stays
// ready for another take-over when the project went. Against the local test service, with the
// real pointer on the panel.
#include "gui/jobs/Q7XJobManager.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/ProjectSwitch.h"
#include "data/Q7XJob.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/painted/rows/RowTypes.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "JobsTestSupport.h"
#include "support/DoubleClickTime.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <memory>
#include <optional>

namespace {

using jobstest::clickOn;

class Q7XTakeOverAcrossSwitchTest : public jobstest::ServiceTest {
protected:
    Q7XTakeOverAcrossSwitchTest()
    {
        mainPrefs->ChangePref(PREFID_Q7X_TEXT_COMMENT, PREFOPT_Q7X_TEXT_COMMENT_SHORT);
        project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "jobs", wxPoint(40, 40), wxSize(360, 520));
        manager = Q7XJobManager::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        controlstest::waitFor([this] { return frame->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~Q7XTakeOverAcrossSwitchTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        CommandRegistry::removeCommandStack(project);
        ProjectRegistry::remove(project);
    }

    std::size_t textCount() const { return DocumentRegistry::getAllTexts(project).size(); }
    PaintedQ7XJob* row() const { return manager->getJobRows().at(0); }
    std::shared_ptr<Q7XJob> job() const { return row()->getJob().lock(); }
    bool clickTakeOver()
    {
        return clickOn(simulator, manager->getCanvas(), *row(), row()->getTakeOverButton(),
                       JOB_SCOPE_TAKE_OVER);
    }

    // The test's take-overs are clicks of their own, however quickly they follow each other.
    const testsupport::SeparateClicks separateClicks;
    std::shared_ptr<Project> project;
    wxFrame* frame = nullptr;
    Q7XJobManager* manager = nullptr;
};

}  // namespace

TEST_F(Q7XTakeOverAcrossSwitchTest, ADownloadEndingDuringASwitchWaitsAndLandsOnlyInItsProject)
{
    struct Case {
        const char* name;
        bool projectReplaced;
    };
    const Case cases[] = {
        {"the user cancels the switch", false},
        {"the switch closes the project", true},
    };
    login();
    {
        const RequestThreadCheck::Allowance direct;
        client->createNewJobs({media("interview.wav").ToStdWstring()}, "en-US", Q7XJobOptions(),
                              "");
    }
    settleJobs();
    jobService.setStates("job1", {"TRANSCRIPT_PROVIDED"});
    results.provide("job1", R"({"results":[{"alternatives":[{"confidence":0.9,"content":"Hello",)"
                            R"("speaker":"A"}],"start_time":0.5,"end_time":0.9,"type":"word"}]})");
    poll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(job()->getState(), Q7XJob::TRANSCRIPT_PROVIDED);
        ASSERT_TRUE(row()->getTakeOverButton()->isDisplayed());
        const std::size_t textsBefore = textCount();
        {
            // The switch has begun: its question is open while the download ends.
            std::optional<ProjectSwitch::Scope> switching(std::in_place);
            ASSERT_TRUE(clickTakeOver());
            settleJobs();
            EXPECT_EQ(textCount(), textsBefore) << "nothing is made during the switch";
            EXPECT_EQ(job()->getState(), Q7XJob::TRANSCRIPT_PROVIDED);
            if (c.projectReplaced) {
                // As a new project or an opened file empties the window's project.
                ProjectRegistry::clearRegistries(project);
            }
            switching.reset();
        }
        testsupport::waitForInputHandled();
        if (c.projectReplaced) {
            EXPECT_EQ(textCount(), 0U) << "the emptied project receives nothing";
            EXPECT_EQ(job()->getState(), Q7XJob::TRANSCRIPT_PROVIDED) << "not delivered";
            EXPECT_TRUE(row()->getTakeOverButton()->isDisplayed()) << "offered again";
        } else {
            EXPECT_EQ(textCount(), textsBefore + 1) << "the project it was asked for";
            EXPECT_EQ(job()->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
            // Delivered jobs can be taken over again; the next case starts from a ready one.
            job()->setState(Q7XJob::TRANSCRIPT_PROVIDED);
            manager->Refresh();
            testsupport::waitForInputHandled();
        }
    }

    // Offered again, the job is taken over into the project that is open now.
    ASSERT_TRUE(clickTakeOver());
    settleJobs();
    EXPECT_EQ(textCount(), 1U);
    EXPECT_EQ(job()->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
}
