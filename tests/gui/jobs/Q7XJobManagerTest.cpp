// The job panel on a shown window against the local test service, driven by the real pointer:
// the head button opens the upload dialog and its choices become jobs at the service; the rows
// follow the jobs' states; failed jobs are deleted from the hover tool bar.
#include "gui/jobs/Q7XJobManager.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "gui/editorwindow/Editor.h"
#include "gui/jobs/Q7XFailuresDlg.h"
#include "gui/jobs/Q7XUploadDlg.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/rows/PaintedQ7XFile.h"
#include "gui/painted/rows/PaintedQ7XJob.h"
#include "gui/painted/rows/RowTypes.h"
#include "gui/popups/DropDownCtrl.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "JobsTestSupport.h"
#include "gui/DrawnTexts.h"
#include "gui/TextContrast.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/DoubleClickTime.h"
#include "support/EventWaits.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using dialogtest::WhenShown;
using jobstest::clickOn;
using jobstest::clickWindow;

/// The drawn texts of `canvas` that begin with `start`, once it painted them anew.
std::vector<wxString> repaintedNames(drawntexts::DrawnTexts& drawn, Q7Canvas* canvas,
                                     const wxString& start, std::size_t count)
{
    std::vector<wxString> names;
    drawn.clear();
    canvas->Refresh();
    controlstest::waitFor([&] {
        names.clear();
        for (const wxString& text : drawn.of(canvas)) {
            if (text.StartsWith(start)) {
                names.push_back(text);
            }
        }
        return names.size() >= count;
    });
    return names;
}

class Q7XJobManagerTest : public jobstest::ServiceTest {
protected:
    Q7XJobManagerTest()
    {
        mainPrefs->ChangePref(PREFID_Q7X_TEXT_COMMENT, PREFOPT_Q7X_TEXT_COMMENT_SHORT);
        project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, 100, "jobs", wxPoint(40, 40), wxSize(360, 520));
        manager = Q7XJobManager::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(manager, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        controlstest::waitFor([this] { return frame->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~Q7XJobManagerTest() override
    {
        frame->Destroy();
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        CommandRegistry::removeCommandStack(project);
        ProjectRegistry::remove(project);
    }

    std::size_t textCount() const { return DocumentRegistry::getAllTexts(project).size(); }

    /// Uploads `files` through the head button's dialog; the names beginning with `start` that
    /// the dialog's list and then the job rows draw.
    std::pair<std::vector<wxString>, std::vector<wxString>>
    uploadedNames(const std::vector<wxString>& files, const wxString& start)
    {
        fileChoices.choose(files);
        drawntexts::DrawnTexts drawn;
        std::vector<wxString> listed;
        WhenShown<Q7XUploadDlg> upload([&](Q7XUploadDlg* dialog) {
            listed = repaintedNames(drawn, dialog->getFileCanvas(), start, files.size());
            clickWindow(simulator, dialog->getUploadButton());
        });
        clickWindow(simulator, manager->getHeadButton());
        settleJobs();
        EXPECT_TRUE(upload.sawDialog());
        EXPECT_EQ(manager->getJobRows().size(), files.size());
        return {listed, repaintedNames(drawn, manager->getCanvas(), start, files.size())};
    }
    /// The rows show the states of a poll or an upload after the burst of their events.
    void poll()
    {
        ServiceTest::poll();
        waitForShownStates();
    }
    void settleJobs()
    {
        ServiceTest::settleJobs();
        waitForShownStates();
    }
    void waitForShownStates()
    {
        controlstest::waitFor([this] { return !manager->areStatesPending(); });
        testsupport::waitForInputHandled();
    }
    /// Every named job gets a finished result at the service and is polled as ready.
    void makeReady(const std::vector<std::string>& technicalIds)
    {
        for (const std::string& id : technicalIds) {
            jobService.setStates(id, {"TRANSCRIPT_PROVIDED"});
            results.provide(id, TRANSCRIPT);
        }
        poll();
    }

    /// Creates one job per name through the client and lets the uploads end.
    void createJobs(const std::vector<std::string>& names)
    {
        std::vector<std::wstring> paths;
        for (const std::string& name : names) {
            paths.push_back(media(name).ToStdWstring());
        }
        {
            const RequestThreadCheck::Allowance direct;
            client->createNewJobs(paths, "en-US", Q7XJobOptions(), "");
        }
        settleJobs();
    }
    PaintedQ7XJob* row(int index) const { return manager->getJobRows().at(index); }
    std::shared_ptr<Q7XJob> job(int index) const { return row(index)->getJob().lock(); }

    static inline const std::string TRANSCRIPT =
        R"({"results":[{"alternatives":[{"confidence":0.9,"content":"Hello","speaker":"A"}],)"
        R"("start_time":0.5,"end_time":0.9,"type":"word"}]})";

    std::shared_ptr<Project> project;
    wxFrame* frame = nullptr;
    Q7XJobManager* manager = nullptr;
};

TEST_F(Q7XJobManagerTest, LoggedOutPanelOffersNothing)
{
    EXPECT_EQ(manager->GetName(), "Automatic transcription");
    EXPECT_EQ(manager->getHeadButton()->GetId(), Q7XJobManager::UPLOAD_ID);
    EXPECT_FALSE(manager->getHeadButton()->IsEnabled());
    EXPECT_TRUE(manager->getJobRows().empty());
    EXPECT_FALSE(manager->getTakeOverAllButton()->IsShown());
    managerscreens::saveManagerScreenshot(frame, "job-panel-logged-out");

    login();
    createJobs({"a.wav"});
    EXPECT_TRUE(manager->getHeadButton()->IsEnabled());
    EXPECT_EQ(manager->getJobRows().size(), 1U);

    client->logout();
    settleJobs();
    EXPECT_FALSE(manager->getHeadButton()->IsEnabled());
    EXPECT_TRUE(manager->getJobRows().empty());
}

TEST_F(Q7XJobManagerTest, HeadButtonUploadsTheDialogsChoices)
{
    mainPrefs->ChangePref(PREFID_LANGUAGE, "en");
    login();
    choose({media("one.wav"), media("two.mp3"), media("one.wav")});
    bool sawModels = false;
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* dialog) {
        sawModels = dialog->getLanguage() == "en-US";
        EXPECT_EQ(dialog->getFiles().size(), 2U) << "the same file is listed once";
        // At paragraph start and end, dots per second.
        EXPECT_TRUE(jobstest::chooseOption(simulator, dialog->getTimestampDropDown(), 2));
        EXPECT_TRUE(jobstest::chooseOption(simulator, dialog->getPauseDropDown(), 1));
        clickWindow(simulator, dialog->getWordListEditor());
        simulator.Text("Kant, Hegel");
        testsupport::waitForInputHandled();
        clickWindow(simulator, dialog->getUploadButton());
    });
    clickWindow(simulator, manager->getHeadButton());
    settleJobs();
    ASSERT_TRUE(act.sawDialog());
    EXPECT_TRUE(sawModels) << "the model of the interface language is preselected";

    const auto jobs = jobService.jobs();
    ASSERT_EQ(jobs.size(), 2U);
    for (const auto& seen : jobs) {
        EXPECT_NE(seen.request.find("\"en-US\""), std::string::npos) << seen.request;
        EXPECT_NE(seen.request.find("BEGIN_AND_END_OF_PARAGRAPH"), std::string::npos)
            << seen.request;
        EXPECT_NE(seen.request.find("DOTS_PER_SECOND"), std::string::npos) << seen.request;
        EXPECT_NE(seen.request.find("Kant, Hegel"), std::string::npos) << seen.request;
    }
    EXPECT_EQ(manager->getJobRows().size(), 2U);
    EXPECT_EQ(mainPrefs->GetPref(PREFID_JOBOPT_TS_POS), "2");
    EXPECT_EQ(mainPrefs->GetPref(PREFID_JOBOPT_PAUSE_TYPE), "1");
}

TEST_F(Q7XJobManagerTest, AnUploadToAStalledServiceLeavesTheWindowFree)
{
    login();
    // The job's creation never gets an answer.
    const std::string creation = Q7XService::path("myuser/jobs");
    service.addFault("POST", creation, ScriptedFault::stall());
    choose({media("interview.wav")});
    std::chrono::steady_clock::duration uploadClick{};
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* dialog) {
        const auto started = std::chrono::steady_clock::now();
        clickWindow(simulator, dialog->getUploadButton());
        uploadClick = std::chrono::steady_clock::now() - started;
    });
    clickWindow(simulator, manager->getHeadButton());
    ASSERT_TRUE(act.sawDialog());
    // A freeze lasts the request's deadline (seconds); the click and the events after it take a
    // fraction of that even on a loaded machine.
    EXPECT_LT(uploadClick, std::chrono::milliseconds(1500));
    EXPECT_TRUE(CursorManager::getInstance()->isLocked()) << "the panel shows that it waits";
    EXPECT_TRUE(manager->getJobRows().empty());

    // Cut, the wait ends with the failure's notice; once the service answers again, the next
    // upload lists its job.
    const auto creationSent = [&] {
        const auto seen = service.requestsFor(creation);
        return std::any_of(seen.begin(), seen.end(),
                           [](const LoggedRequest& request) { return request.method == "POST"; });
    };
    ASSERT_TRUE(controlstest::waitFor(creationSent));
    WhenShown<MessageDlg> notice([](MessageDlg* dialog) { dialog->cancel(); });
    client->stopAllInFlight();
    settleJobs();
    EXPECT_TRUE(notice.sawDialog());
    EXPECT_FALSE(CursorManager::getInstance()->isLocked());
    service.clearFaults();
    choose({media("interview.wav")});
    WhenShown<Q7XUploadDlg> again(
        [&](Q7XUploadDlg* dialog) { clickWindow(simulator, dialog->getUploadButton()); });
    clickWindow(simulator, manager->getHeadButton());
    settleJobs();
    EXPECT_EQ(manager->getJobRows().size(), 1U);
    EXPECT_EQ(jobService.jobs().size(), 1U);
}

TEST_F(Q7XJobManagerTest, CancelledFileChoiceCreatesNothing)
{
    login();
    clickWindow(simulator, manager->getHeadButton());
    settleJobs();
    EXPECT_EQ(fileChoices.dialogs(), 1);
    EXPECT_EQ(jobService.createRequests(), 0);
    EXPECT_FALSE(manager->getUploadDlg()->IsShown());
}

TEST_F(Q7XJobManagerTest, RowsFollowTheJobStates)
{
    login();
    createJobs({"uploading.wav", "queued.wav", "ready-1.wav", "ready-2.wav", "failed.wav",
                "delivered.wav"});
    ASSERT_EQ(manager->getJobRows().size(), 6U);
    makeReady({"job6"});
    {
        const RequestThreadCheck::Allowance direct;
        ASSERT_TRUE(client->transferJobToDocumentRegistry(job(5)));
    }
    jobService.setStates("job6", {"TRANSCRIPT_DELIVERED"});
    testsupport::waitForInputHandled();
    EXPECT_TRUE(row(5)->getDeleteButton()->isDisplayed())
        << "a delivered job is deleted in its row";
    PaintedQ7XJob* const firstRow = row(0);
    jobService.setStates("job2", {"JOB_QUEUED"});
    jobService.setStates("job3", {"JOB_QUEUED"});
    jobService.setStates("job4", {"JOB_QUEUED"});
    jobService.setStates("job5", {"JOB_ERROR"});
    poll();
    EXPECT_FALSE(manager->getTakeOverAllButton()->IsShown());

    jobService.setStates("job3", {"TRANSCRIPT_PROVIDED"});
    poll();
    EXPECT_EQ(manager->countReadyForDownloadJobs(), 1);
    EXPECT_FALSE(manager->getTakeOverAllButton()->IsShown()) << "one ready job: its own row";

    jobService.setStates("job4", {"TRANSCRIPT_PROVIDED"});
    // The first job shows its upload progress (the test uploads finish at once).
    job(0)->setState(Q7XJob::IN_UPLOAD);
    job(0)->setProgressPercent(42);
    poll();
    EXPECT_EQ(row(0)->getJobEntity()->getTag().Find("(42%)") != wxNOT_FOUND, true);
    EXPECT_TRUE(row(2)->getTakeOverButton()->isDisplayed());
    EXPECT_TRUE(manager->getTakeOverAllButton()->IsShown());
    EXPECT_EQ(manager->getTakeOverAllButton()->getLabelText(), "Add all 2");
    EXPECT_EQ(row(0), firstRow) << "a state change updates the rows in place";
    EXPECT_EQ(row(4)->getJobEntity()->getTag(), wxString(job(4)->getStateText()));
    managerscreens::saveManagerScreenshot(frame, "job-panel-states");

    // A queued job whose upload's text stayed ("job in upload", as the finish left it): the
    // service's text of its unchanged state reaches the row at the next poll.
    job(1)->setStateText(L"job in upload");
    testsupport::waitForInputHandled();
    ASSERT_EQ(row(1)->getJobEntity()->getTag(), "job in upload");
    jobService.setStatusText("JOB_QUEUED", "job queued");
    poll();
    EXPECT_EQ(job(1)->getState(), Q7XJob::QUEUED);
    EXPECT_EQ(row(1)->getJobEntity()->getTag(), "job queued");
}

// The left column of the main window as it opens on a 1600 × 1000 screen: its smallest
// breakpoint's ratio base of 1280 makes it 1280 × 444 / 1999 pixels wide. Every row shows its
// job's name whole (jobs are told apart by it) and its state whole, under the name where the
// line is too short for both.
TEST_F(Q7XJobManagerTest, AtTheMainWindowsOpeningWidthEveryRowShowsItsNameAndStateWhole)
{
    frame->SetClientSize(wxSize(static_cast<int>(std::lround(1280 * 444.0 / 1999.0)), 520));
    frame->Layout();
    testsupport::waitForInputHandled();
    login();
    createJobs({"long_tmp_1.wav", "long_tmp_2.wav", "long_tmp_3.wav", "long_tmp_4.wav",
                "long_tmp_5.wav", "long_tmp_6.wav"});
    ASSERT_EQ(manager->getJobRows().size(), 6U);
    jobService.setStates("job2", {"JOB_QUEUED"});
    jobService.setStates("job3", {"JOB_IN_PROGRESS"});
    jobService.setStates("job4", {"JOB_ERROR"});
    makeReady({"job5", "job6"});
    {
        const RequestThreadCheck::Allowance direct;
        ASSERT_TRUE(client->transferJobToDocumentRegistry(job(5)));
    }
    jobService.setStates("job6", {"TRANSCRIPT_DELIVERED"});
    poll();
    // The service's texts of the states.
    const wchar_t* const states[] = {L"In upload", L"Queued", L"In progress", L"Error"};
    for (int index = 0; index < 4; ++index) {
        job(index)->setStateText(states[index]);
    }
    // The first job resumes its upload, as after a restart; the panel lists the jobs anew.
    job(0)->setState(Q7XJob::IN_UPLOAD);
    job(0)->setStateText(states[0]);
    job(0)->setProgressPercent(100);
    manager->layoutCanvas();
    testsupport::waitForInputHandled();
    ASSERT_EQ(row(0)->getJobEntity()->getTag(), "In upload (100%)");
    const wxImage opening = managerscreens::saveManagerScreenshot(frame, "job-panel-opening-width");
    // The state under the name is what the user reads there, on the row as it lies and as it
    // answers the pointer: at least 4.5:1.
    ASSERT_TRUE(row(0)->getJobEntity()->isTagBelow());
    const wxRect file =
        jobstest::screenRectOf(manager->getCanvas(), *row(0), row(0)->getJobEntity(), SCOPE_FULL);
    // The left part of the line, where the state stands; the pointer rests right of it.
    const wxRect stateLine(frame->ScreenToClient(file.GetPosition() + wxPoint(0, file.height / 2)),
                           wxSize(file.width / 2, file.height / 2));
    const double scale = frame->GetContentScaleFactor();
    const auto stateContrast = [&](const wxImage& picture) {
        const wxRect device(
            static_cast<int>(stateLine.x * scale), static_cast<int>(stateLine.y * scale),
            static_cast<int>(stateLine.width * scale), static_cast<int>(stateLine.height * scale));
        return textcontrast::measure(picture.GetSubImage(device));
    };
    const textcontrast::Measured resting = stateContrast(opening);
    EXPECT_GE(resting.ratio, Contrast::MINIMUM_RATIO) << resting.describe();
    scrolltest::movePointer(simulator, file.GetPosition() + wxPoint(file.width * 3 / 4, 2));
    ASSERT_TRUE(controlstest::waitFor([&] {
        for (const PaintedScope& scope : manager->getCanvas()->getHoveredScopes()) {
            if (scope.getPainted() == row(0)->getJobEntity()) {
                return true;
            }
        }
        return false;
    }));
    const textcontrast::Measured hovered = stateContrast(
        managerscreens::saveManagerScreenshot(frame, "job-panel-opening-width-hover", false));
    EXPECT_GE(hovered.ratio, Contrast::MINIMUM_RATIO) << hovered.describe();
    WindowCapture::movePointerAway();
    bool anyBelow = false;
    for (const auto& [index, painted] : manager->getJobRows()) {
        const PaintedQ7XFile* file = painted->getJobEntity();
        SCOPED_TRACE(file->getLabel() + " " + file->getTag());
        EXPECT_EQ(file->getLabel(), wxString::Format("long_tmp_%d.wav", index + 1));
        EXPECT_TRUE(file->isNameWhole());
        EXPECT_TRUE(file->isTagWhole());
        EXPECT_EQ(file->getTag().empty(), index >= 4);
        anyBelow = anyBelow || file->isTagBelow();
    }
    EXPECT_TRUE(row(4)->getTakeOverButton()->isDisplayed());
    EXPECT_TRUE(row(5)->getDeleteButton()->isDisplayed());
    EXPECT_TRUE(anyBelow) << "a long state stands under its name";
}

// Real recordings share long beginnings: cut to the upload dialog's list and to the job rows,
// their names keep in sight the part that tells them apart (here the participant's number).
TEST_F(Q7XJobManagerTest, NamesThatShareALongBeginningAreCutWhereTheyStayApart)
{
    login();
    const auto name = [](int n) {
        return "Interview_night_shift_ward_3_participant_0" + std::to_string(n) +
               "_morning_session.flac";
    };
    const auto [listed, rows] =
        uploadedNames({media(name(1)), media(name(2)), media(name(3))}, "Int");
    managerscreens::saveManagerScreenshot(frame, "job-panel-long-names");
    for (const auto& [where, shown] :
         {std::pair{"the upload dialog's list", listed}, std::pair{"the job rows", rows}}) {
        SCOPED_TRACE(where);
        ASSERT_EQ(shown.size(), 3U);
        for (int n = 1; n <= 3; ++n) {
            const wxString number = wxString::Format("0%d_", n);
            EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                    [&number](const wxString& text) {
                                        return text.Find(OMISSION_POINTS) != wxNOT_FOUND &&
                                               text.Find(number) != wxNOT_FOUND;
                                    }),
                      1)
                << "one cut name shows " << number << ": " << testing::PrintToString(shown);
        }
    }
}

// Recorders name every card's files alike: the same name from two folders shows the folder that
// tells them apart, in the upload dialog's list and in the job rows.
TEST_F(Q7XJobManagerTest, RecordingsOfOneNameFromTwoFoldersShowTheirFolders)
{
    login();
    for (const char* day : {"Day 1", "Day 2"}) {
        std::filesystem::create_directories(folder() / "media" / day);
    }
    auto [listed, rows] =
        uploadedNames({media("Day 1/ZOOM0001.WAV"), media("Day 2/ZOOM0001.WAV")}, "Day");
    std::sort(listed.begin(), listed.end());
    std::sort(rows.begin(), rows.end());
    const std::vector<wxString> expected = {"Day 1/ZOOM0001.WAV", "Day 2/ZOOM0001.WAV"};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(rows, expected);
}

TEST_F(Q7XJobManagerTest, HoverToolBarDeletesAFailedJob)
{
    login();
    createJobs({"ready.wav", "failed.wav", "queued.wav"});
    jobService.setStates("job1", {"TRANSCRIPT_PROVIDED"});
    jobService.setStates("job2", {"JOB_ERROR"});
    jobService.setStates("job3", {"JOB_QUEUED", "TRANSCRIPT_PROVIDED"});
    poll();
    Q7Canvas* canvas = manager->getCanvas();
    const auto hover = [&](int index) {
        const wxRect rect =
            jobstest::screenRectOf(canvas, *row(index), row(index)->getJobEntity(), SCOPE_FULL);
        scrolltest::movePointer(simulator, rect.GetPosition() + wxPoint(8, rect.height / 2));
        // The toolkit hands the pointer's motion over on its next frame.
        controlstest::waitFor([&] {
            for (const PaintedScope& scope : canvas->getHoveredScopes()) {
                if (scope.getPainted() == row(index)->getJobEntity()) {
                    return true;
                }
            }
            return false;
        });
        testsupport::waitForInputHandled();
    };
    hover(0);
    EXPECT_FALSE(manager->getToolBar()->isEnabled()) << "a ready job offers no deletion";
    hover(1);
    ASSERT_TRUE(manager->getToolBar()->isEnabled());
    EXPECT_EQ(manager->getToolBar()->getBusinessId(), 1);
    // Another row that changes its look under the resting pointer leaves the bar where it is.
    const int layouts = manager->getStateLayouts();
    poll();
    ASSERT_EQ(manager->getStateLayouts(), layouts + 1) << "the queued job became ready";
    ASSERT_TRUE(manager->getToolBar()->isEnabled());
    EXPECT_EQ(manager->getToolBar()->getBusinessId(), 1);
    Painted* deleteButton = manager->getToolBar()
                                ->getButtonSizer()
                                ->getSizerItems()
                                .front()
                                .getReference()
                                .getPainted();
    const wxRect readyRow =
        jobstest::screenRectOf(canvas, *row(0), row(0)->getJobEntity(), SCOPE_FULL);
    ASSERT_TRUE(clickOn(simulator, canvas, *manager->getToolBar(), deleteButton, JOB_SCOPE_DELETE));
    settleJobs();
    const auto jobs = jobService.jobs();
    ASSERT_EQ(jobs.size(), 3U);
    EXPECT_EQ(jobs[1].deletes, 1);
    EXPECT_EQ(jobs[0].deletes + jobs[2].deletes, 0);
    // Under the resting pointer the deleted row keeps its place; the list closes up once the
    // pointer left it.
    ASSERT_EQ(manager->getJobRows().size(), 3U);
    EXPECT_TRUE(row(1)->isGone());
    EXPECT_EQ(jobstest::screenRectOf(canvas, *row(0), row(0)->getJobEntity(), SCOPE_FULL),
              readyRow);
    WindowCapture::movePointerAway();
    ASSERT_TRUE(controlstest::waitFor([&] { return manager->getJobRows().size() == 2U; }));
    ASSERT_EQ(manager->getJobRows().size(), 2U);
    EXPECT_EQ(manager->getJobRows().rbegin()->first, 1) << "the rows are counted anew";
    EXPECT_EQ(row(1)->getJobEntity()->getBusinessId(), 1);
}

TEST_F(Q7XJobManagerTest, FailedCreationIsShownOnce)
{
    login();
    jobService.refuseCreation(400, "first refusal");
    std::vector<wxString> shown;
    WhenShown<MessageDlg> read([&](MessageDlg* dialog) {
        shown.push_back(dialog->getLabels().front()->getLabelText());
        dialog->cancel();
    });
    createJobs({"a.wav", "b.wav"});
    controlstest::waitFor([&] { return !shown.empty(); });
    testsupport::waitForInputHandled();
    ASSERT_TRUE(read.sawDialog());
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown.front(), "The creation of one or more jobs has failed!");
    EXPECT_EQ(manager->getJobRows().size(), 1U) << "the other job is listed";
}

// Four recordings chosen: one moved away while the upload dialog is open, one refused by the
// service. The other two become jobs; the dialog the user sees names both others, each with
// its reason.
TEST_F(Q7XJobManagerTest, TheShownDialogNamesEveryRecordingThatGotNoJob)
{
    login();
    const wxString gone = media("moved away.wav");
    choose({media("first.wav"), gone, media("refused.wav"), media("last.wav")});
    jobService.acceptCreation();
    jobService.refuseCreation(400, "Q7E55");
    WhenShown<Q7XUploadDlg> upload([&](Q7XUploadDlg* dialog) {
        std::filesystem::remove(gone.utf8_string());
        clickWindow(simulator, dialog->getUploadButton());
    });
    std::vector<wxString> shown;
    WhenShown<MessageDlg> read([&](MessageDlg* dialog) {
        for (const Q7ExtendedLabel* label : dialog->getLabels()) {
            shown.push_back(label->getLabelText());
        }
        // The recordings stand in the dialog's list.
        if (auto* failures = dynamic_cast<Q7XFailuresDlg*>(dialog)) {
            for (const Q7ExtendedLabel* label : failures->getItems()) {
                shown.push_back(label->getLabelText());
            }
        }
        managerscreens::saveManagerScreenshot(dialog, "job-creation-failures");
        dialog->cancel();
    });
    clickWindow(simulator, manager->getHeadButton());
    ASSERT_TRUE(upload.sawDialog());
    ASSERT_TRUE(controlstest::waitFor([&] {
        settleJobs();
        return !shown.empty();
    }));
    settleJobs();
    EXPECT_EQ(shown, (std::vector<wxString>{
                         "The creation of one or more jobs has failed!",
                         "One or more jobs cannot be created",
                         "moved away.wav: q7 cannot read it as a recording: it was moved or "
                         "deleted, cannot be read, or is shorter than a second.",
                         "refused.wav: The service refused it: The job is refused."}));
    ASSERT_EQ(manager->getJobRows().size(), 2U);
    EXPECT_EQ(row(0)->getJobEntity()->getLabel(), "first.wav");
    EXPECT_EQ(row(1)->getJobEntity()->getLabel(), "last.wav");
    EXPECT_EQ(jobService.jobs().size(), 2U);
}

}  // namespace

namespace {

TEST_F(Q7XJobManagerTest, TakeOverAddsTheTextAndOneUndoRemovesIt)
{
    login();
    createJobs({"interview.wav"});
    makeReady({"job1"});
    ASSERT_TRUE(row(0)->getTakeOverButton()->isDisplayed());
    ASSERT_TRUE(
        clickOn(simulator, manager->getCanvas(), *row(0), row(0)->getJobEntity(), SCOPE_FULL));
    settleJobs();
    EXPECT_EQ(textCount(), 0U) << "a click on the row's name takes nothing over";
    ASSERT_TRUE(clickOn(simulator, manager->getCanvas(), *row(0), row(0)->getTakeOverButton(),
                        JOB_SCOPE_TAKE_OVER));
    settleJobs();
    EXPECT_EQ(textCount(), 1U);
    EXPECT_EQ(job(0)->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
    EXPECT_TRUE(row(0)->getDeleteButton()->isDisplayed());
    CommandRegistry::undo(project);
    EXPECT_EQ(textCount(), 0U) << "one undo takes the text back";
}

TEST_F(Q7XJobManagerTest, ATakeOverFromAStalledServiceLeavesTheWindowFree)
{
    // The second take-over is a click of its own, however soon it follows the first.
    const testsupport::SeparateClicks separateClicks;
    login();
    createJobs({"interview.wav"});
    makeReady({"job1"});
    // The download's first request never gets an answer. (The upload read the job's address
    // too: only the requests from the click on count.)
    service.addFault("GET", Q7XService::path("myuser/jobs/1"), ScriptedFault::stall());
    service.clearLog();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(clickOn(simulator, manager->getCanvas(), *row(0), row(0)->getTakeOverButton(),
                        JOB_SCOPE_TAKE_OVER));
    testsupport::waitForInputHandled();
    // A freeze lasts the request's deadline (seconds); the click and the events after it take a
    // fraction of that even on a loaded machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));
    EXPECT_EQ(textCount(), 0U);
    EXPECT_EQ(job(0)->getState(), Q7XJob::TRANSCRIPT_PROVIDED);

    // Once the service answers again, the next take-over makes the text. The stop ends the
    // requests in flight: the take-over's worker must have sent its own first, or it would start
    // it after the stop and wait for the stalled answer.
    const auto downloadSent = [this] {
        const auto seen = service.requestsFor(Q7XService::path("myuser/jobs/1"));
        return std::any_of(seen.begin(), seen.end(),
                           [](const LoggedRequest& request) { return request.method == "GET"; });
    };
    ASSERT_TRUE(controlstest::waitFor(downloadSent));
    client->stopAllInFlight();
    settleJobs();
    service.clearFaults();
    ASSERT_TRUE(clickOn(simulator, manager->getCanvas(), *row(0), row(0)->getTakeOverButton(),
                        JOB_SCOPE_TAKE_OVER));
    settleJobs();
    EXPECT_EQ(textCount(), 1U);
}

TEST_F(Q7XJobManagerTest, ADoubleClickOnAddAllTakesEachJobOverOnce)
{
    login();
    createJobs({"long.wav", "short.wav"});
    makeReady({"job1", "job2"});
    ASSERT_TRUE(manager->getTakeOverAllButton()->IsShown());
    ASSERT_EQ(manager->getTakeOverAllButton()->getLabelText(), "Add all 2");
    const wxRect area = manager->getTakeOverAllButton()->GetScreenRect();
    scrolltest::movePointer(simulator, area.GetPosition() + area.GetSize() / 2);
    testsupport::waitForInputHandled();
    simulator.MouseDblClick();
    testsupport::waitForInputHandled();
    // The turn takes the jobs one after the other, each on a worker of its own.
    ASSERT_TRUE(controlstest::waitFor([this] {
        settleJobs();
        return job(0)->getState() == Q7XJob::TRANSCRIPT_DELIVERED &&
               job(1)->getState() == Q7XJob::TRANSCRIPT_DELIVERED;
    }));
    settleJobs();
    settleJobs();
    EXPECT_EQ(textCount(), 2U);
    EXPECT_EQ(results.downloads("job1"), 1);
    EXPECT_EQ(results.downloads("job2"), 1);
    EXPECT_EQ(job(0)->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
    EXPECT_EQ(job(1)->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
}

// The action of a double click's first press may end before its second press comes: the button
// then under the pointer ("Take over again", a row moved into the place of the take-over-all
// button, the next row's delete button after the first row went) was not what the user pressed,
// and does nothing.
TEST_F(Q7XJobManagerTest, ASecondPressAfterTheFirstPresssActionEndedDoesNothing)
{
    const testsupport::LongDoubleClickTime longDoubleClicks;
    // The rows of all rounds stay in view: those taken over show their delete buttons.
    frame->SetSize(wxSize(360, 800));
    frame->Layout();
    login();
    enum class First { ROW_BUTTON, TAKE_OVER_ALL, DELETE_BUTTON };
    const struct {
        const char* name;
        First first;
    } cases[] = {{"on a row's Take over", First::ROW_BUTTON},
                 {"on Add all, the second press on a row", First::TAKE_OVER_ALL},
                 {"on a delivered row's delete button, the second press on the next row's",
                  First::DELETE_BUTTON}};
    int round = 0;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Back where it began: the round before moved the window.
        frame->Move(wxPoint(40, 40));
        testsupport::waitForInputHandled();
        const std::size_t textsBefore = textCount();
        const std::string a = "job" + std::to_string(2 * round + 1);
        const std::string b = "job" + std::to_string(2 * round + 2);
        createJobs(
            {"long" + std::to_string(round) + ".wav", "short" + std::to_string(round) + ".wav"});
        makeReady({a, b});
        const int first = static_cast<int>(manager->getJobRows().size()) - 2;
        ASSERT_TRUE(row(first)->getTakeOverButton()->isDisplayed());
        const std::shared_ptr<Q7XJob> firstJob = job(first);
        const std::shared_ptr<Q7XJob> secondJob = job(first + 1);
        // The button the first press and the second press land on.
        const auto pressedButton = [&]() -> PaintedButton* {
            return entry.first == First::DELETE_BUTTON ? row(first)->getDeleteButton()
                                                       : row(first)->getTakeOverButton();
        };
        const ScopeId pressedScope =
            entry.first == First::DELETE_BUTTON ? JOB_SCOPE_DELETE : JOB_SCOPE_TAKE_OVER;
        wxRect pressed;
        std::size_t taken = 0;
        if (entry.first == First::DELETE_BUTTON) {
            firstJob->setState(Q7XJob::TRANSCRIPT_DELIVERED);
            secondJob->setState(Q7XJob::TRANSCRIPT_DELIVERED);
            testsupport::waitForInputHandled();
            ASSERT_TRUE(row(first)->getDeleteButton()->isDisplayed());
            ASSERT_TRUE(row(first + 1)->getDeleteButton()->isDisplayed());
            pressed = jobstest::screenRectOf(manager->getCanvas(), *row(first), pressedButton(),
                                             pressedScope);
        } else if (entry.first == First::ROW_BUTTON) {
            pressed = jobstest::screenRectOf(manager->getCanvas(), *row(first), pressedButton(),
                                             pressedScope);
            taken = 1;
        } else {
            ASSERT_TRUE(manager->getTakeOverAllButton()->IsShown());
            pressed = manager->getTakeOverAllButton()->GetScreenRect();
            taken = static_cast<std::size_t>(manager->countReadyForDownloadJobs());
        }
        const wxPoint point = pressed.GetPosition() + pressed.GetSize() / 2;
        ASSERT_TRUE(scrolltest::movePointer(simulator, point));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        const std::size_t rowsBefore = manager->getJobRows().size();
        if (entry.first == First::DELETE_BUTTON) {
            // Under the resting pointer the deleted row keeps its place and the next row stays
            // where it was; the list closes up once the pointer left it.
            const wxRect next =
                jobstest::screenRectOf(manager->getCanvas(), *row(first + 1),
                                       row(first + 1)->getDeleteButton(), JOB_SCOPE_DELETE);
            ASSERT_TRUE(controlstest::waitFor([&] {
                settleJobs();
                return row(first)->isGone();
            }));
            EXPECT_EQ(jobstest::screenRectOf(manager->getCanvas(), *row(first + 1),
                                             row(first + 1)->getDeleteButton(), JOB_SCOPE_DELETE),
                      next);
            WindowCapture::movePointerAway();
        }
        ASSERT_TRUE(controlstest::waitFor([&] {
            settleJobs();
            return entry.first == First::DELETE_BUTTON
                       ? manager->getJobRows().size() == rowsBefore - 1
                       : textCount() - textsBefore == taken;
        }));
        settleJobs();
        if (entry.first == First::TAKE_OVER_ALL) {
            ASSERT_FALSE(manager->getTakeOverAllButton()->IsShown());
        }
        // The button now in the first press's row (the second job's after a deletion) is put
        // where the first press was, as in a panel whose rows moved under the resting pointer
        // (here the window moves).
        const wxRect again = jobstest::screenRectOf(manager->getCanvas(), *row(first),
                                                    pressedButton(), pressedScope);
        ASSERT_FALSE(again.IsEmpty());
        frame->Move(frame->GetPosition() + (point - (again.GetPosition() + again.GetSize() / 2)));
        testsupport::waitForInputHandled();
        // The second press of the double click, on the button that came under the pointer.
        const wxRect now = jobstest::screenRectOf(manager->getCanvas(), *row(first),
                                                  pressedButton(), pressedScope);
        ASSERT_TRUE(now.Contains(point)) << "the second press lands on another button";
        if (entry.first == First::DELETE_BUTTON) {
            ASSERT_TRUE(scrolltest::movePointer(simulator, point));
            testsupport::waitForInputHandled();
        }
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        settleJobs();
        settleJobs();
        if (entry.first == First::DELETE_BUTTON) {
            const auto seen = jobService.jobs();
            EXPECT_EQ(seen.at(static_cast<std::size_t>(2 * round)).deletes, 1);
            EXPECT_EQ(seen.at(static_cast<std::size_t>(2 * round + 1)).deletes, 0)
                << "the job under the second press is not deleted";
            EXPECT_EQ(job(first), secondJob);
            EXPECT_TRUE(std::filesystem::exists(folder() / "jobs" / (b + ".q7xj")));
        } else {
            EXPECT_EQ(row(first)->getTakeOverButton()->getLabel(), "Take over again");
            EXPECT_EQ(textCount() - textsBefore, taken) << "one text per job taken over";
            EXPECT_EQ(results.downloads(a), 1);
        }
        ++round;
    }
}

TEST_F(Q7XJobManagerTest, TakeOverAllStopsAtTheFirstFailingTransfer)
{
    login();
    createJobs({"a.wav", "b.wav", "c.wav"});
    makeReady({"job1", "job2", "job3"});
    results.provideRaw("job2", "not a result");
    ASSERT_TRUE(manager->getTakeOverAllButton()->IsShown());
    EXPECT_EQ(manager->getTakeOverAllButton()->getLabelText(), "Add all 3");
    clickWindow(simulator, manager->getTakeOverAllButton());
    settleJobs();
    EXPECT_EQ(textCount(), 1U);
    EXPECT_EQ(job(0)->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
    EXPECT_EQ(job(1)->getState(), Q7XJob::TRANSCRIPT_PROVIDED);
    EXPECT_EQ(results.downloads("job3"), 0) << "the job after the failure is not tried";
    EXPECT_EQ(manager->getTakeOverAllButton()->getLabelText(), "Add all 2");
}

}  // namespace

namespace {

// Two errors stored before the main thread takes the first notification: one dialog, showing
// the oldest error of a failed creation and the newest of vanished media, also while the second
// notification arrives with the dialog open.
TEST_F(Q7XJobManagerTest, StoredErrorsShowOneDialogEach)
{
    login();
    const struct {
        Q7XEvent event;
        const char* shown;
    } cases[] = {{Q7XEvent::CREATE_JOB_FAILED, "older"}, {Q7XEvent::MEDIA_VANISHED, "newer"}};
    for (const auto& entry : cases) {
        std::vector<wxString> titles;
        WhenShown<MessageDlg> read([&](MessageDlg* dialog) {
            titles.push_back(dialog->getLabels().front()->getLabelText());
            dialog->cancel();
        });
        client->addError(entry.event, Q7RestError(400, "older", "first", "Q7E01"));
        // Each stored error posts a notification of its own.
        client->addError(entry.event, Q7RestError(400, "newer", "second", "Q7E02"));
        controlstest::waitFor([&] { return !titles.empty(); });
        testsupport::waitForInputHandled();
        ASSERT_EQ(titles.size(), 1U);
        EXPECT_EQ(titles.front(), entry.shown);
        client->clearErrors(entry.event);
    }
}

}  // namespace
