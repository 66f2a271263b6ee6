// The text view's media bar joined to its player, its filter and the text list.
#include "PlayerWiringTestSupport.h"

#include "gui/controls/Q7Slider.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/filters/SingleFilter.h"
#include "gui/frame/StatusController.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/player/MediaBar.h"
#include "gui/wiring/MediaBarControllers.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"

#include <wx/uiaction.h>

namespace {

using namespace wiringtest;

// Three controllers tie the bar, the player and the filter together in pairs, so a text set in the
// filter reaches both the player and the bar. The tests drive the engine's side through the fake's
// reports and read its recorded calls and positions.
class MediaBarControllersTest : public PlayerWiringTest {
protected:
    MediaBarControllersTest()
    {
        bar = MediaBar::create(frame);
        frame->GetSizer()->Add(bar, 0, wxEXPAND);
        frame->Layout();
        // Also fills in the pointer to the fake engine, which the tests use from then on.
        mediaPlayer = player(fake);
        barPlayer.setMediaBar(bar);
        barPlayer.setPlayer(mediaPlayer);
        barFilter.setMediaBar(bar);
        barFilter.setFilter(&filter);
        filterPlayer.setPlayer(mediaPlayer);
        filterPlayer.setFilter(&filter);
        testsupport::waitForInputHandled();
    }

    /// The filter shows a text whose recording the fake player reports loaded, 60 s long.
    std::shared_ptr<Text> showRecording()
    {
        auto shown = recordedText(L"Recorded", L"Words.");
        // Set before the filter passes the text on and before the reports below, so that the
        // length is there whenever the player asks. The length report itself carries 0; the 60000
        // the player shows comes from here.
        fake->length = 60000;
        filter.setTextFilterData({{shown}});
        fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
        fake->report(PLAYBACK_LENGTH_CHANGED, 0);
        mediaPlayer->setActive(true);
        return shown;
    }

    FakePlayer* fake = nullptr;
    MediaPlayer* mediaPlayer = nullptr;
    MediaBar* bar = nullptr;
    // Declared before the controllers that point to it, so it is destroyed after them.
    SingleFilter filter;
    MediaBarPlayerController barPlayer;
    MediaBarSingleFilterController barFilter;
    SingleFilterPlayerController filterPlayer;
};

TEST(MediaBarPlayerStateTest, PlayerStatesShowInTheBar)
{
    // Each pair is a player state and the bar state expected for it. Several states share one: 2,
    // 3 and 5 all show as 2, while 0, 4 and 7 show as 0.
    const int shown[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 0}, {5, 2}, {6, 6}, {0, 0}, {7, 0}};
    for (const auto& pair : shown) {
        SCOPED_TRACE(pair[0]);
        EXPECT_EQ(MediaBarPlayerController::barStateOf(pair[0]), pair[1]);
    }
}

TEST_F(MediaBarControllersTest, ATextLoadsPausedAndTheBarShowsItsLength)
{
    auto shown = showRecording();
    EXPECT_EQ(mediaPlayer->getMediaLengthMillis(), 60000);
    EXPECT_TRUE(bar->isActive());
    // Loading must not start playback: the engine gets no play call and the bar stands at 2, its
    // paused state.
    EXPECT_EQ(fake->count("play"), 0);
    EXPECT_TRUE(mediaPlayer->isMediaLoaded());
    EXPECT_EQ(bar->getData().mediaProvider.lock(), shown);
    EXPECT_TRUE(bar->getData().mediaLoaded);
    EXPECT_EQ(bar->getData().state, 2);

    // Player states come back into the bar: 4 as stopped, 3 and 5 as paused.
    for (const auto& [gui, barState] : {std::pair{4, 0}, std::pair{3, 2}, std::pair{5, 2}}) {
        mediaPlayer->setGuiPlaybackState(static_cast<MediaState>(gui), true);
        EXPECT_EQ(bar->getData().state, barState) << gui;
    }

    // Emptying the filter reaches both sides: the bar goes inactive and the player unloads.
    filter.clear();
    EXPECT_FALSE(bar->isActive());
    EXPECT_FALSE(mediaPlayer->isMediaLoaded());
}

TEST_F(MediaBarControllersTest, ThePlayButtonResumesAPlayerSeekEarlierAndPausesWithoutAJump)
{
    showRecording();
    // The position is set in the fake and also reported, so the player agrees whether it asks or
    // is told.
    fake->position = 10000;
    fake->report(PLAYBACK_POSITION_CHANGED, 10000);
    fake->calls.clear();
    fake->positions.clear();
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("play"), 1);
    // Resuming steps back 2 s: from 10000 ms to 8000 ms.
    EXPECT_EQ(fake->positions, std::vector<long>{8000});
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    EXPECT_EQ(bar->getData().state, 1);

    fake->positions.clear();
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("pause"), 1);
    // Pausing must not set any position, which is why the list was emptied just before.
    EXPECT_TRUE(fake->positions.empty());
}

TEST_F(MediaBarControllersTest, PlaybackThatRanIntoTheEndWhileDraggingResumesOnlyWellBeforeIt)
{
    showRecording();
    const wxRect slider = bar->getPositionSlider()->GetScreenRect();
    wxUIActionSimulator mouse;
    mouse.MouseMove(slider.GetLeft() + 4, slider.GetTop() + slider.GetHeight() / 2);
    testsupport::waitForInputHandled();
    mouse.MouseDown();
    testsupport::waitForInputHandled();
    // Dragging with the button held down brings the bar into its sliding state, which the end
    // report below depends on.
    mouse.MouseMove(slider.GetRight() - 2, slider.GetTop() + slider.GetHeight() / 2);
    ASSERT_TRUE(controlstest::waitFor([&] { return bar->isSliding(); }));
    fake->report(PLAYBACK_END_REACHED, 0);
    EXPECT_TRUE(barPlayer.isEndReached());
    fake->calls.clear();

    // The length is 60000 ms. At 59500 there are 500 ms left and playback stays ended; at 59400
    // there are 600 ms left and it resumes. The mouse button is still down, so this happens during
    // the drag and not on release.
    fake->position = 60000 - 500;
    fake->report(PLAYBACK_POSITION_CHANGED, static_cast<int>(fake->position));
    EXPECT_EQ(fake->count("play"), 0) << "0.5 s before the end";
    fake->position = 60000 - 600;
    fake->report(PLAYBACK_POSITION_CHANGED, static_cast<int>(fake->position));
    EXPECT_EQ(fake->count("play"), 1) << "0.6 s before the end";
    EXPECT_EQ(bar->getData().state, 1);
    EXPECT_FALSE(barPlayer.isEndReached());
    mouse.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(bar->isSliding());
}

TEST_F(MediaBarControllersTest, ATextWithoutPlayableMediaClearsThePlayer)
{
    showRecording();
    auto silent = DocumentRegistry::createText(L"Silent", L"Words.", {}, project);
    DocumentRegistry::insert(silent, -1, project, false);
    // The bar follows the text and the player follows the recording, so with a silent text only
    // the player is emptied.
    filter.setTextFilterData({{silent}});
    EXPECT_FALSE(mediaPlayer->isMediaLoaded());
    EXPECT_TRUE(bar->isActive()) << "a text is selected";
}

}  // namespace

// Without a sound device the recording plays on silently: the status line says so at the first
// report of the engine and again whenever Play is pressed, the notice having timed out.
TEST_F(MediaBarControllersTest, PlayWithoutASoundDeviceSaysSoAgain)
{
    auto* status = new StatusCtrl(frame, wxID_ANY, -1);
    frame->GetSizer()->Add(status, 0, wxEXPAND);
    frame->Layout();
    StatusController::getInstance()->addStatusCtrl(status);
    showRecording();
    fake->calls.clear();
    const wxString told = languagePrefs->GetPref("MEDIA_NO_SOUND_DEVICE_STATUS");
    // With an empty notice the comparisons below could pass although nothing was shown.
    ASSERT_FALSE(told.empty());
    fake->report(PLAYBACK_ERROR, PlaybackError::NO_SOUND);
    EXPECT_EQ(status->getText(), told);
    // Clearing the line stands for the notice timing out. The same report again must then leave it
    // empty.
    status->setStatusText(wxString(), 0, -1, wxNullColour);
    fake->report(PLAYBACK_ERROR, PlaybackError::NO_SOUND);
    EXPECT_TRUE(status->getText().empty()) << "not at every report";

    dialogtest::click(bar->getPlayButton());
    ASSERT_EQ(fake->count("play"), 1);
    EXPECT_EQ(status->getText(), told) << "again at Play";
    // The player has to count as playing, or the next click would be another Play instead of a
    // Pause.
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    status->setStatusText(wxString(), 0, -1, wxNullColour);
    fake->calls.clear();
    dialogtest::click(bar->getPlayButton());
    EXPECT_EQ(fake->count("pause"), 1);
    EXPECT_TRUE(status->getText().empty()) << "not at Pause";
    // The status controller outlives the test, so the line is withdrawn before the frame deletes
    // it.
    StatusController::getInstance()->removeStatusCtrl(status);
}
