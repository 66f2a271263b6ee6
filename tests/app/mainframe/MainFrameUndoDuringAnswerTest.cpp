// Undo and redo wait while an AI answer streams into the project: Ctrl+Z, Ctrl+Y and the tool
// bar's buttons then change nothing and the status line says why; once the answer ended they
// act as before.
#include "app/mainframe/OpeningTestSupport.h"

#include "commands/GroupCommand.h"
#include "controllers/wiring/AIRequestControllers.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/Text.h"
#include "gui/frame/StatusCtrl.h"

#include <wx/uiaction.h>

using namespace openingtest;

// Sends real Ctrl+Z and Ctrl+Y key strokes to the main window while AIRequestController has a
// query marked active or inactive, and reads the effect from the project's group count and the
// status text. One group, made through an executed command, is what gets undone and redone. The
// steps share one undo history, so each expected count builds on the step before.
TEST_F(OpeningTest, UndoAndRedoWaitWhileAnAIAnswerStreams)
{
    mainframetest::useMode(GlobalMode::ANALYSIS);
    controlstest::showAndActivate(main);
    main->finishStartup();
    AppFilter filter(main);
    auto interview = DocumentRegistry::createText(L"Interview", L"Some words.", {0}, project);
    DocumentRegistry::insert(interview, -1, project, true);
    GroupCommand::createNewGroupCommand(L"Team", project, -1)->execute();
    const auto groups = [this] { return GroupRegistry::getAllGroups(project).size(); };
    ASSERT_EQ(groups(), 1U);
    const wxString waits = text("UNDO_WAITS_FOR_AI");
    ASSERT_FALSE(waits.empty());

    wxUIActionSimulator simulator;
    const auto key = [&](int code) {
        main->SetFocus();
        testsupport::waitForInputHandled();
        simulator.Char(code, wxMOD_CONTROL);
        testsupport::waitForInputHandled();
    };
    const AIEventData answer{interview, nullptr, nullptr};
    struct Step {
        const char* name;
        bool streaming;
        int key;
        std::size_t groups;
        bool told;
    };
    // The group count after the steps reads 1, 0, 0, 1: held back, undone, held back, redone.
    // Reordering or dropping a step changes the counts expected after it.
    const Step steps[] = {
        {"Ctrl+Z while the answer streams", true, 'Z', 1, true},
        {"Ctrl+Z once it ended", false, 'Z', 0, false},
        {"Ctrl+Y while another answer streams", true, 'Y', 0, true},
        {"Ctrl+Y once that ended", false, 'Y', 1, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.streaming) {
            AIRequestController::getInstance()->markQueryActive(answer);
        } else {
            AIRequestController::getInstance()->markQueryInactive(answer);
        }
        // Emptied before the key is sent, so that a message left by a blocked step cannot pass for
        // one given in the next.
        status->setStatusText(wxString(), -1, -1, wxNullColour);
        key(step.key);
        EXPECT_EQ(groups(), step.groups);
        EXPECT_EQ(status->getText() == waits, step.told) << status->getText();
    }
}
