#pragma once

#include "app/mainframe/MainFrame.h"

#include "commands/CodeCommand.h"
#include "commands/GroupCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/Project.h"
#include "data/Text.h"
#include "features/FeatureController.h"
#include "features/FeatureSwitch.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/player/FakePlayer.h"
#include "gui/textview/TextViewArea.h"
#include "settings/Inits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <functional>
#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>

namespace mainframetest {

/// Runs `body` inside the application's main loop, where the workers' completions arrive (a save's
/// end, for one).
inline void inMainLoop(const std::function<void()>& body)
{
    wxTheApp->CallAfter([&body] {
        body();
        wxTheApp->ExitMainLoop();
    });
    wxTheApp->MainLoop();
}

/// The main preferences with their defaults and the English text table, in a folder of their
/// own, made once per program.
/// The text view's player over an engine that opens every file and reports nothing, so that
/// the texts of the test projects, whose recordings do not exist, load without error messages.
inline void useQuietTextViewPlayer()
{
    TextViewArea::setPlayerFactory(
        [](wxWindow*, const std::string&) { return std::make_unique<playertest::FakePlayer>(); });
}

inline void usePreferencesAndTexts()
{
    useQuietTextViewPlayer();
    static TempDir settings;
    static bool done = false;
    if (!done) {
        done = true;
        Inits::setMainPrefs(wxString::FromUTF8(settings.path().string()) + "/");
        Inits::setLanguage();
    }
}

/// A file of the test data folder.
inline wxString testData(const char* relative)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    return wxString::FromUTF8(root != nullptr ? root : ".") + "/tests/" + relative;
}

/// The window saved as build/screenshots/<name>.png; with `pointerAway` the pointer leaves
/// the screen first so that no hover state shows.
inline void saveScreenshot(wxWindow* window, const wxString& name, bool pointerAway = true)
{
    const wxString folder = testData("../build/screenshots");
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    if (pointerAway) {
        WindowCapture::movePointerAway();
    }
    const wxImage picture = WindowCapture::captureWhenSettled(window, 5000);
    ASSERT_TRUE(picture.IsOk()) << name;
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

/// Both modes enabled and `mode` current, as start-up leaves them.
inline void useMode(GlobalMode mode)
{
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    globalSwitch->enabledMode(GlobalMode::TRANSCRIPTION);
    globalSwitch->enabledMode(GlobalMode::ANALYSIS);
    if (globalSwitch->getMode() == mode) {
        globalSwitch->toggleMode();
    }
    globalSwitch->setMode(mode);
}

using featurestest::FeatureSwitch;

/// Three texts of the active project in its order, each with a passage of one code, coded last
/// text first so that the codings' own order is not the texts' order; and a group of the third
/// and the first text, in that order.
struct CodedTexts {
    std::vector<std::shared_ptr<Text>> texts;
    std::shared_ptr<Code> code;
    std::shared_ptr<Group> group;

    CodedTexts()
    {
        const std::shared_ptr<Project> project = Project::getActiveProject();
        for (const wchar_t* name : {L"First", L"Second", L"Third"}) {
            texts.push_back(DocumentRegistry::createText(
                name, std::wstring(L"Words spoken in the interview called ") + name + L".", {0},
                project));
            DocumentRegistry::insert(texts.back(), -1, project, true);
        }
        const auto command =
            CodeCommand::createNewCodeCommand(L"Topic", project->getRootCode(), -1);
        command->execute();
        code = command->getCreatedCode();
        for (int index : {2, 0, 1}) {
            PassageCommand::executeNewCoding(texts[index], Range(0, 12), code);
        }
        const auto made = GroupCommand::createNewGroupCommand(L"Team", project, -1);
        made->execute();
        group = made->getGroup();
        for (int index : {2, 0}) {
            GroupCommand::createInsertToGroupCommand(group, texts[index])->execute();
        }
    }
    /// The documents `editor` shows, top to bottom, each once per run of its blocks.
    static std::vector<const Document*> shownIn(Editor& editor)
    {
        std::vector<const Document*> documents;
        for (const DocRange& range : editor.getData()) {
            if (documents.empty() || documents.back() != range.getDocument().get()) {
                documents.push_back(range.getDocument().get());
            }
        }
        return documents;
    }
    std::vector<const Document*> documents(std::initializer_list<int> indexes) const
    {
        std::vector<const Document*> result;
        for (int index : indexes) {
            result.push_back(texts[index].get());
        }
        return result;
    }
};

/// A main window of `size` at the top left of the screen, destroyed with the fixture.
class MainFrameTest : public ::testing::Test {
protected:
    explicit MainFrameTest(const wxSize& size = wxSize(1400, 900))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        usePreferencesAndTexts();
        main = new MainFrame(wxPoint(0, 0), size);
        main->Move(0, 0);
    }
    ~MainFrameTest() override
    {
        main->Destroy();
        testsupport::waitForInputHandled();
    }

    /// Shows the window at `width` × `height` (outer size) and ends its start-up phase as the
    /// application does.
    void showAt(int width, int height)
    {
        main->SetSize(wxSize(width, height));
        controlstest::showAndActivate(main);
        main->finishStartup();
        settleSize(width);
    }

    /// Resizes the window and waits until the toolkit reported the size.
    void settleSize(int width, int height = -1)
    {
        main->SetSize(wxSize(width, height > 0 ? height : main->GetSize().y));
        controlstest::waitFor([this, width] { return main->GetSize().x == width; }, 2000);
        testsupport::waitForInputHandled();
    }

    MainFrame* main;
};

}  // namespace mainframetest
