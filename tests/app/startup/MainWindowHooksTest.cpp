// The start-up registration routes the file dialogs' status texts to the main window's status
// line and fills the hooks through which the project readers and the application reach the
// main window.
#include "app/startup/RegisterUserInterface.h"

#include "app/AppHooks.h"
#include "commands/TimestampReplaceQuestion.h"
#include "files/FileQuestions.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/utils/MessageNotifier.h"
#include "import/ProjectLoadHooks.h"
#include "import/RefiImportHooks.h"
#include "import/TextImportQuestions.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

namespace {

/// Registers the user interface and puts every hook it fills back afterwards.
class MainWindowHooksTest : public ::testing::Test {
protected:
    // Each set call empties a hook and hands back what was in it, so the members keep the former
    // hooks; AppHooks is only copied.
    MainWindowHooksTest()
        : m_appHooks(AppHooks::get()), m_notifier(MessageNotifier::setHandler({})),
          m_fileQuestions(FileQuestions::set(nullptr)),
          m_textImport(TextImportQuestions::set(nullptr)),
          m_timestamps(TimestampReplaceQuestion::set(nullptr)),
          m_refi(RefiImportHooks::set(nullptr)), m_loadHooks(ProjectLoadHooks::set(nullptr))
    {
        controlstest::logToStderr();
        // Must come after the members have taken the former hooks, or they would save the ones
        // registered here.
        registerUserInterface();
    }
    ~MainWindowHooksTest() override
    {
        AppHooks::set(m_appHooks);
        MessageNotifier::setHandler(m_notifier);
        // Moved, since a unique_ptr cannot be copied; this hands ownership back to the hook.
        FileQuestions::set(std::move(m_fileQuestions));
        TextImportQuestions::set(std::move(m_textImport));
        TimestampReplaceQuestion::set(std::move(m_timestamps));
        RefiImportHooks::set(std::move(m_refi));
        ProjectLoadHooks::set(std::move(m_loadHooks));
    }

    AppHooks m_appHooks;
    MessageNotifier::Handler m_notifier;
    std::unique_ptr<FileQuestions> m_fileQuestions;
    std::unique_ptr<TextImportQuestions> m_textImport;
    std::unique_ptr<TimestampReplaceQuestion> m_timestamps;
    std::unique_ptr<RefiImportHooks> m_refi;
    std::unique_ptr<ProjectLoadHooks> m_loadHooks;
};

TEST_F(MainWindowHooksTest, FileStatusTextsAndReaderProgressReachTheStatusLine)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "status");
    auto* status = new StatusCtrl(frame, wxID_ANY, -1);
    // Registers a status line made by the test, so that texts sent through the hooks can be read
    // from it without a main window.
    StatusController::getInstance()->addStatusCtrl(status);

    FileQuestions::get().setStatusText("Media file set");
    EXPECT_EQ("Media file set", status->getText());

    // Text and number take the same way, so both are checked: "Reading" as text, 30 as value.
    ProjectLoadHooks::get().showProgress("Reading", 30);
    EXPECT_EQ("Reading", status->getText());
    EXPECT_EQ(30, status->getValue());

    // The controller outlives this test, so it must let go of the status line before the frame is
    // destroyed, which takes its child with it.
    StatusController::getInstance()->removeStatusCtrl(status);
    frame->Destroy();
    // Gives the put-off deletion of the frame time to happen before the hooks are put back.
    controlstest::settle(30);
}

}  // namespace
