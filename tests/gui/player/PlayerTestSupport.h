/*
 * Shared ground for the player tests: a fixture that gives each test its own preferences, project
 * and visible frame, a recorder for the component's actions, and a helper that saves window
 * pictures. The fixture's constructor replaces global state and its destructor puts it back, so
 * derived fixtures must destroy their windows in their own destructors, which run first. A
 * recorder sees only what is signalled after it was built.
 */
#pragma once

#include "FakePlayer.h"

#include "commands/CommandRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/draw/WindowCapture.h"
#include "gui/player/MediaPlayer.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace playertest {

using controlstest::settle;
using controlstest::waitFor;

/// Saves a picture of `window` as build/screenshots/<name>.png.
inline void saveScreenshot(wxWindow* window, const std::string& name)
{
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(root, nullptr);
    const wxString folder = wxString(root) + "/build/screenshots";
    // The flag creates missing parent folders too and accepts a folder that already exists.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxInitAllImageHandlers();
    const wxImage picture = WindowCapture::captureWhenSettled(window, 3000);
    ASSERT_TRUE(picture.IsOk());
    EXPECT_TRUE(picture.SaveFile(folder + "/" + name + ".png", wxBITMAP_TYPE_PNG));
}

/// Records the actions of a media player in the order they came.
class ActionRecorder {
public:
    explicit ActionRecorder(MediaPlayer* player)
    {
        // Covers the actions with the values 0 to 9. An action with a higher value would go
        // unrecorded until this bound is raised.
        for (int i = 0; i < 10; ++i) {
            const auto action = static_cast<Q7MediaPlayerAction>(i);
            // The slot keeps `this`, so a recorder must stay where it was built.
            m_connections.emplace_back(
                player->signal(action).connect([this, action](Q7MediaPlayerActionSlotData) {
                    actions.push_back(action);
                    return SlotResult::NEXT_SLOT;
                }));
        }
    }
    int count(Q7MediaPlayerAction action) const
    {
        return static_cast<int>(std::count(actions.begin(), actions.end(), action));
    }
    /// Index of the first `action`, or -1.
    int indexOf(Q7MediaPlayerAction action) const
    {
        auto it = std::find(actions.begin(), actions.end(), action);
        return it == actions.end() ? -1 : static_cast<int>(it - actions.begin());
    }
    std::vector<Q7MediaPlayerAction> actions;

private:
    // Declared after `actions` and so destroyed first: the slots are disconnected before the list
    // they write to is gone.
    std::vector<boost::signals2::scoped_connection> m_connections;
};

/// Main preferences at their defaults in a temporary folder, the English texts, an active
/// project with a command stack, and a shown frame for the windows under test.
class PlayerFixture : public ::testing::Test {
protected:
    PlayerFixture()
    {
        controlstest::logToStderr();
        // The global is set aside and put back by the destructor, so what a test changes stays in
        // its own temporary folder.
        m_savedPrefs = mainPrefs;
        mainPrefs = nullptr;
        Inits::setMainPrefs(wxString::FromUTF8(m_prefsDir.path().string()) + "/");
        Inits::setLanguage();
        CommandRegistry::createCommandStack(project);
        Project::setActiveProject(project);
        frame = new wxFrame(nullptr, wxID_ANY, "player", wxPoint(20, 20), wxSize(900, 300));
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
        frame->Show();
        // Tests measure window positions and sizes, which settle only once the frame is on screen.
        waitFor([this] { return frame->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
    }
    ~PlayerFixture() override
    {
        frame->Destroy();
        // A frame is deleted with a delay after Destroy; it has to be gone before the project and
        // the preferences are taken away.
        testsupport::waitForInputHandled();
        Project::setActiveProject(nullptr);
        DocumentRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
        // Deletes the preferences installed for this test, not the saved ones.
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
    }

    /// A listed text named `name` whose media is `mediaPath` (none when empty).
    std::shared_ptr<Text> text(const std::wstring& name, const std::wstring& mediaPath = L"")
    {
        auto made = DocumentRegistry::createText(name, L"Content", {}, project);
        DocumentRegistry::insert(made, -1, project, false);
        if (!mediaPath.empty()) {
            made->setMedia(Media(mediaPath));
        }
        return made;
    }

    /// A component over a fake player.
    MediaPlayer* fakeMediaPlayer(FakePlayer*& fake)
    {
        FakePlayer* made = nullptr;
        MediaPlayer* player =
            MediaPlayer::create(frame, "TestPlayer", [&made](wxWindow*, const std::string&) {
                auto p = std::make_unique<FakePlayer>();
                // The plain pointer is taken before the ownership passes to the component. The
                // factory has to run within create, since it writes to a local variable and `fake`
                // is set right afterwards.
                made = p.get();
                return p;
            });
        fake = made;
        return player;
    }

    // Initialized before the constructor's body runs, which already needs the project for the
    // command stack.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    TempDir dir;
    controlstest::CatcherFilter filter;

private:
    TempDir m_prefsDir;
    PreferenceManager* m_savedPrefs = nullptr;
};

}  // namespace playertest
