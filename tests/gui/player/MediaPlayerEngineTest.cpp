/*
 * Runs the media player component with the engine it creates by default, on a wave file and a
 * video clip written into the test's temporary folder. Both tests create the component, activate
 * it, hand over a text with setData and then poll with a time limit, because the engine reports
 * back later and not within the call. The first follows the order of the notices and the length,
 * the second the shape of the video window.
 */
#include "PlayerTestSupport.h"

#include "gui/draw/WindowCapture.h"
#include "gui/player/VideoDlg.h"
#include "media/GeneratedMedia.h"
#include "support/EventWaits.h"

namespace {

using namespace playertest;
using Action = Q7MediaPlayerAction;

/// Components over the real engine, with generated media.
class MediaPlayerEngineTest : public PlayerFixture {
protected:
    ~MediaPlayerEngineTest() override
    {
        // The pointer is still null when a test ends before create. This destructor runs before
        // the base one, so the component goes while its parent frame still exists.
        if (player != nullptr) {
            player->Destroy();
            testsupport::waitForInputHandled();
        }
    }
    MediaPlayer* player = nullptr;
};

TEST_F(MediaPlayerEngineTest, AWaveTextLoadsBeforeItsStateAndGetsItsLength)
{
    const auto wav = dir / "Tone.wav";
    generated::writeWavTone(wav, 3.0);
    auto recording = text(L"Tone", wav.wstring());
    player = MediaPlayer::create(frame, "TestPlayer");
    // Connected before setData, so that no notice of the loading can be missed.
    ActionRecorder recorder(player);
    player->setActive(true);
    player->setData(Q7MediaPlayerData(recording, 0, false, PlaybackRange()));
    ASSERT_TRUE(waitFor([&] { return recorder.count(Action::MEDIA_LOADED) > 0; }, 20000));
    ASSERT_TRUE(waitFor([&] { return recorder.count(Action::STATE_CHANGED) > 0; }, 5000));
    // A missing action has index -1 and would count as earlier; the two waits above rule that out.
    EXPECT_LT(recorder.indexOf(Action::MEDIA_LOADED), recorder.indexOf(Action::STATE_CHANGED));
    ASSERT_TRUE(waitFor([&] { return recording->getMedia().getMediaLengthMillis() > 0; }, 5000));
    EXPECT_NEAR(recording->getMedia().getMediaLengthMillis(), 3000, 60);

    player->play();
    ASSERT_TRUE(waitFor([&] { return player->isPlaying(); }, 5000));
    player->pause();
    ASSERT_TRUE(waitFor([&] { return !player->isPlaying(); }, 5000));
}

TEST_F(MediaPlayerEngineTest, AVideoTextOpensTheVideoWindowWithTheVideoRatio)
{
    const auto y4m = dir / "Clip.y4m";
    generated::writeY4mBar(y4m, 160, 90, 50);
    auto clip = text(L"Clip", y4m.wstring());
    player = MediaPlayer::create(frame, "TestPlayer");
    player->setActive(true);
    player->setData(Q7MediaPlayerData(clip, 0, true, PlaybackRange()));
    VideoDlg* video = player->getVideoDlg();
    ASSERT_TRUE(waitFor([&] { return video->IsShown(); }, 20000));
    // The window starts at 4:3, about 1.33, so 160 / 90 = 1.78 can only have come from the clip.
    ASSERT_TRUE(
        waitFor([&] { return std::abs(video->getVideoRatio() - 16.0 / 9.0) < 0.01; }, 5000));
    // The window takes the clip's shape once the server has carried out its new size.
    waitFor(
        [&] {
            // A height of zero must not reach the division.
            const wxSize shown = video->GetClientSize();
            return shown.y > 0 &&
                   std::abs(static_cast<double>(shown.x) / shown.y - 16.0 / 9.0) < 0.03;
        },
        5000);
    // The result of the wait is not tested; after a timeout the check below fails and shows the
    // real ratio.
    const wxSize client = video->GetClientSize();
    EXPECT_NEAR(static_cast<double>(client.x) / client.y, 16.0 / 9.0, 0.03);
    EXPECT_EQ(video->GetTitle(), "Clip");
    saveScreenshot(video, "video-window");
}

}  // namespace
