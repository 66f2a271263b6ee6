/*
 * Prepares what a text view needs to run inside a GoogleTest process, so that a test body starts
 * with a shown, active view. The constructor replaces shared program state (preferences, command
 * stack, active project, mode, player factory) and only then builds the frame and the view. The
 * destructor begins with the frame, so the widgets are asked to go before the state they were
 * built on. Tests fill the project through text() and reach the player through fake.
 */
#pragma once

// A text view in a frame of its own, over a quiet player engine, with the English texts and an
// active project.
#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SingleFilter.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/player/FakePlayer.h"
#include "gui/textview/TextViewArea.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace textviewtest {

using controlstest::settle;
using controlstest::waitFor;

// The ASSERT macros leave only this function, so the calling test runs on after a missing variable
// or a failed capture, with the failure recorded. A picture of the same name is overwritten.
inline void saveScreenshot(wxWindow* window, const std::string& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    const wxString folder = wxString(root) + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

/// Switches the program's mode as the mode switch does.
inline void useMode(GlobalMode mode)
{
    GlobalSwitch* globalSwitch = GlobalSwitch::getInstance();
    globalSwitch->enabledMode(GlobalMode::TRANSCRIPTION);
    globalSwitch->enabledMode(GlobalMode::ANALYSIS);
    // If the wanted mode is already set, the switch is toggled away first, so that setMode() below
    // asks for a change and not for the mode it already has.
    if (globalSwitch->getMode() == mode) {
        globalSwitch->toggleMode();
    }
    globalSwitch->setMode(mode);
}

class TextViewTest : public ::testing::Test {
protected:
    explicit TextViewTest(const wxSize& size = wxSize(1100, 800))
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        // The old pointer is set aside and cleared before the set-up, so the destructor deletes
        // only what mainPrefs holds afterwards and then puts the old one back.
        m_savedPrefs = mainPrefs;
        mainPrefs = nullptr;
        Inits::setMainPrefs(wxString::FromUTF8(m_prefsDir.path().string()) + "/");
        Inits::setLanguage();
        CommandRegistry::createCommandStack(project);
        Project::setActiveProject(project);
        useMode(GlobalMode::ANALYSIS);
        // The unique_ptr hands the player to whoever called the factory; fake is a plain pointer
        // to the latest one made, null until then and valid only while its owner keeps it. The
        // lambda captures this, so the factory must not outlive the fixture.
        m_previousFactory = TextViewArea::setPlayerFactory([this](wxWindow*, const std::string&) {
            auto made = std::make_unique<playertest::FakePlayer>();
            fake = made.get();
            return made;
        });
        frame = new wxFrame(nullptr, wxID_ANY, "text view", wxPoint(0, 0), size);
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        view = TextViewArea::create(frame);
        frame->GetSizer()->Add(view, 1, wxEXPAND);
        controlstest::showAndActivate(frame);
        view->doSetActive(true);
        testsupport::waitForInputHandled();
    }
    ~TextViewTest() override
    {
        // wxWidgets deletes a top-level window some time after Destroy(), so the wait comes before
        // the factory, the project and the preferences are withdrawn.
        frame->Destroy();
        testsupport::waitForInputHandled();
        TextViewArea::setPlayerFactory(std::move(m_previousFactory));
        Project::setActiveProject(nullptr);
        DocumentRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
    }

    std::shared_ptr<Text> text(const std::wstring& name, const std::wstring& content)
    {
        auto made = DocumentRegistry::createText(name, content, {}, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }
    std::shared_ptr<Text> text(const std::wstring& name,
                               const std::vector<std::wstring>& paragraphs)
    {
        auto made = DocumentRegistry::createText(name, paragraphs, project);
        DocumentRegistry::insert(made, -1, project, false);
        return made;
    }
    /// The paragraphs "Line n with some words of the interview." for n = 1 to `count`.
    static std::vector<std::wstring> lines(int count)
    {
        // A count of zero or less gives an empty list.
        std::vector<std::wstring> paragraphs;
        for (int n = 1; n <= count; ++n) {
            paragraphs.push_back(L"Line " + std::to_wstring(n) +
                                 L" with some words of the interview.");
        }
        return paragraphs;
    }

    std::shared_ptr<Project> project = ProjectRegistry::create();
    TempDir dir;
    wxFrame* frame = nullptr;
    TextViewArea* view = nullptr;
    playertest::FakePlayer* fake = nullptr;

private:
    TempDir m_prefsDir;
    PreferenceManager* m_savedPrefs = nullptr;
    MediaPlayer::PlayerFactory m_previousFactory;
};

}  // namespace textviewtest
