/*
 * Plays a generated video through a real player in a shown frame and judges the outcome by the
 * pixels captured from the panel. Player events and posted errors and states are gathered in
 * members, which the tests poll through waitFor, since they arrive while the event loop runs. Each
 * test starts with openAndShowFirstFrame, then resizes, seeks, switches the video off or reports a
 * rotation.
 */
#include "gui/video/VideoPanel.h"
#include "gui/draw/WindowCapture.h"
#include "media/GeneratedMedia.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stopwatch.h>

#include <cstdlib>

namespace {

/// Runs the event loop until `condition` holds or `milliseconds` passed; the condition's value.
bool waitFor(const std::function<bool()>& condition, long milliseconds = 15000)
{
    // The condition is tested before the first yield and once more after the deadline. One that is
    // always false turns this into a fixed wait that still handles events.
    for (wxStopWatch watch; !condition() && watch.Time() < milliseconds;) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    return condition();
}

struct VideoEvents {
    int enabled = 0;
    int disabled = 0;
    SlotResult onEnabled(PlayerEventSlotData)
    {
        ++enabled;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onDisabled(PlayerEventSlotData)
    {
        ++disabled;
        return SlotResult::NEXT_SLOT;
    }
};

/// A 160 x 90 video of a bar moving 4 pixels a frame, in a panel of 320 x 240.
class VideoPanelTest : public ::testing::Test {
protected:
    VideoPanelTest()
    {
        generated::writeY4mBar(video, 160, 90, 50);
        frame = new wxFrame(nullptr, wxID_ANY, "video", wxPoint(20, 20), wxDefaultSize);
        panel = new VideoPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->SetClientSize(320, 240);
        frame->Show();
        waitFor([this] { return frame->IsShownOnScreen(); });
        player = MPVPlayer::createMPVPlayer(panel, "video");
        panel->setPlayer(player.get());
        player->connectPlayerEvent(PlayerEvent::VIDEO_ENABLED, &VideoEvents::onEnabled, &events);
        player->connectPlayerEvent(PlayerEvent::VIDEO_DISABLED, &VideoEvents::onDisabled, &events);
        player->getEvtHandler()->Bind(PLAYBACK_ERROR,
                                      [this](wxThreadEvent& e) { errors.push_back(e.GetInt()); });
        player->getEvtHandler()->Bind(PLAYBACK_STATE_CHANGED,
                                      [this](wxThreadEvent& e) { states.push_back(e.GetInt()); });
    }
    ~VideoPanelTest() override
    {
        // The panel lets go of the player before it is destroyed, and the frame goes last because
        // the player was created on its panel. Leaving the player to member destruction would be
        // too late: events, errors and states are declared after it and would be gone first.
        panel->setPlayer(nullptr);
        player.reset();
        frame->Destroy();
        waitFor([] { return false; }, 50);
    }

    void openAndShowFirstFrame()
    {
        // A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(player->open(video, true));
        ASSERT_TRUE(waitFor([this] { return events.enabled == 1 && brightAt(10, 45); }));
    }

    wxImage capture()
    {
        // Refresh() only marks the panel for repainting; Update() paints it at once, so the
        // capture shows the current content.
        panel->Refresh();
        panel->Update();
        return WindowCapture::captureClientArea(panel);
    }
    /// Whether the screen shows the bar (a light pixel) at (x, y) of the panel.
    bool brightAt(int x, int y)
    {
        const wxImage image = capture();
        // A failed capture counts as not bright, so a waitFor around this simply tries again.
        return image.IsOk() && image.GetRed(x, y) > 180 && image.GetGreen(x, y) > 180;
    }
    /// Whether (x, y) shows the panel's own dark background.
    bool backgroundAt(int x, int y)
    {
        const wxImage image = capture();
        // Red and blue may each lie in 21 .. 27.
        return image.IsOk() && std::abs(image.GetRed(x, y) - 24) <= 3 &&
               std::abs(image.GetBlue(x, y) - 24) <= 3;
    }
    void saveScreenshot(const char* name)
    {
        const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
        ASSERT_NE(root, nullptr);
        const wxString folder = wxString(root) + "/build/screenshots";
        // The full flag creates missing parent folders and accepts a folder that already exists.
        wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxInitAllImageHandlers();
        const wxImage picture = WindowCapture::captureWhenSettled(panel, 3000);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_TRUE(picture.SaveFile(folder + "/video-" + name + ".png", wxBITMAP_TYPE_PNG));
    }

    TempDir dir;
    // Built from dir, so it must stay declared after it.
    boost::filesystem::path video = dir / "bar.y4m";
    wxFrame* frame = nullptr;
    VideoPanel* panel = nullptr;
    std::unique_ptr<MPVPlayer> player;
    VideoEvents events;
    std::vector<int> errors;
    std::vector<int> states;
};

TEST_F(VideoPanelTest, FramesFollowThePanelSizeTheSeekAndSwitchingOff)
{
    openAndShowFirstFrame();
    EXPECT_EQ(player->getVideoWidth(), 160);
    EXPECT_EQ(player->getVideoHeight(), 90);
    // The scale is 320 / 160 = 2, giving a height of 90 * 2 = 180. Rows 180 .. 239 of the panel
    // stay background, hence the check at y = 220.
    EXPECT_EQ(player->getRenderSize(), std::make_pair(320, 180));  // the width, at 16:9
    EXPECT_TRUE(brightAt(30, 170));                                // the bar spans 0 .. 39
    EXPECT_FALSE(brightAt(100, 90));
    EXPECT_TRUE(backgroundAt(30, 220));  // below the video
    saveScreenshot("first-frame");

    // Resizing while paused renders one frame at the new size.
    frame->SetClientSize(480, 400);
    // The scale is now 3: 160 x 90 becomes 480 x 270, and the bar, 20 video pixels wide, spans 0
    // .. 59. So (50, 260) is on it and y = 300 lies below the video.
    ASSERT_TRUE(waitFor([this] { return player->getRenderSize() == std::make_pair(480, 270); }));
    ASSERT_TRUE(waitFor([this] { return brightAt(50, 260); }));
    EXPECT_TRUE(backgroundAt(50, 300));

    // Seeking while paused shows the frame of the new position: frame 25 has the bar at 100.
    player->setPosition(1000);
    // At scale 3 the bar's left edge at 100 lands on 300, so it covers 300 .. 359: x = 330 is
    // inside and x = 30, where it began, is dark again.
    ASSERT_TRUE(waitFor([this] { return brightAt(330, 100) && !brightAt(30, 100); }));
    saveScreenshot("after-seek");

    EXPECT_TRUE(player->setVideoEnabled(false));
    ASSERT_TRUE(waitFor([this] { return events.disabled == 1 && backgroundAt(330, 100); }));
    // Already off, so nothing changes and the call returns false. The wait below gives a wrongly
    // repeated event time to arrive before the count is checked.
    EXPECT_FALSE(player->setVideoEnabled(false));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(events.disabled, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(VideoPanelTest, ARotatedVideoIsAnErrorOnceAndPlaybackGoesOn)
{
    openAndShowFirstFrame();
    player->onVideoRotation(90);
    player->onVideoRotation(90);
    ASSERT_TRUE(waitFor([this] { return !errors.empty() && events.disabled == 1; }));
    // Lets a second error, from the repeated rotation call, show up if there is one; the exact
    // vector comparison would then fail.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(errors, std::vector<int>{4});
    EXPECT_FALSE(player->isVideoSupportEnabled());
    EXPECT_TRUE(waitFor([this] { return backgroundAt(30, 90); }));
    player->play();
    ASSERT_TRUE(waitFor([this] { return !states.empty() && states.back() == 1; }));
    // Looks through the whole history, not just the last state, so a 6 that was passed through
    // briefly fails too.
    EXPECT_EQ(std::count(states.begin(), states.end(), 6), 0);
    // Still the one event from opening: play() does not switch the video on again.
    EXPECT_EQ(events.enabled, 1);
}

}  // namespace
