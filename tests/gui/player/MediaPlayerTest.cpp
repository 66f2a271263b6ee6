/*
 * Drives the media player component through a fake player that records the calls it gets and
 * reports only what a test tells it to. A test hands over data or calls the component, lets the
 * fake report a state, position or error, and then compares the recorded calls with the actions
 * the component signalled. Nothing counts as loaded before the fake reports LOADED, which is why
 * most tests start with load(). Preferences, document changes, error dialogs and the rebuilding of
 * the video window are covered as well.
 */
#include "PlayerTestSupport.h"

#include "commands/DocumentCommand.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/player/VideoDlg.h"
#include "media/NowPlaying.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>

namespace {

using namespace playertest;
using Action = Q7MediaPlayerAction;

/// A component over a fake player, holding a text whose media file exists.
class MediaPlayerTest : public PlayerFixture {
protected:
    MediaPlayerTest()
    {
        // The content is never decoded, since the fake opens nothing; the file only has to exist.
        media = dir.writeFile("Interview.wav", "not really audio");
        recording = text(L"Interview", media.wstring());
        player = fakeMediaPlayer(fake);
    }
    // Runs before the base destructor, so the component goes before the frame that holds it.
    ~MediaPlayerTest() override { player->Destroy(); }

    /// Hands the text to the component and lets the fake report it loaded.
    void load(long start = 0, bool autoPlay = false, PlaybackRange range = PlaybackRange())
    {
        // The order matters: the report must refer to the medium that setData has just handed
        // over.
        player->setData(Q7MediaPlayerData(recording, start, autoPlay, range));
        fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    }

    boost::filesystem::path media;
    std::shared_ptr<Text> recording;
    // Owned by the component, which got it from the factory as a unique_ptr. The pointer must not
    // be used once the player is destroyed.
    FakePlayer* fake = nullptr;
    MediaPlayer* player = nullptr;
};

TEST_F(MediaPlayerTest, SeeksAreClampedToRangeStartAndKnownLength)
{
    struct Case {
        const char* name;
        PlaybackRange range;
        long length;
        long request;
        long expected;
    };
    // A range limits a request on both sides: with 10000 to 20000, 5000 becomes 10000 and 25000
    // becomes 20000. Without a range the length is the limit: exactly 60000 is kept, but 60001
    // lands 10 ms before the end, at 59990. A length of 0 means unknown and sets no upper limit,
    // while negative requests still become 0.
    const Case cases[] = {
        {"negative", PlaybackRange(), 60000, -500, 0},
        {"before the range", PlaybackRange(10000, 20000), 60000, 5000, 10000},
        {"after the range", PlaybackRange(10000, 20000), 60000, 25000, 20000},
        {"inside the range", PlaybackRange(10000, 20000), 60000, 15000, 15000},
        {"past the end", PlaybackRange(), 60000, 60001, 59990},
        {"at the end", PlaybackRange(), 60000, 60000, 60000},
        // The engine has not reported the length yet: the start must survive.
        {"length unknown", PlaybackRange(), 0, 30000, 30000},
        {"length unknown, negative", PlaybackRange(), 0, -20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(0, false, c.range);
        fake->length = c.length;
        // Cleared after load, so that a seek made while loading cannot be taken for the one under
        // test.
        fake->positions.clear();
        player->setMediaPosition(c.request);
        ASSERT_EQ(fake->positions.size(), 1u);
        EXPECT_EQ(fake->positions.back(), c.expected);
    }
}

TEST_F(MediaPlayerTest, AcceleratingSeeksGrowWithinABurstAndCountDirectionsApart)
{
    load();
    // Length and position are so large that no step comes near either end, where clamping would
    // change its size.
    fake->length = 100000000;
    SeekState::Clock::time_point now{std::chrono::hours(1)};
    player->setClock([&now] { return now; });
    auto step = [&](bool back, long afterMs) {
        now += std::chrono::milliseconds(afterMs);
        // Put back before each call, so the result is the size of this one step and not a running
        // sum.
        fake->position = 1000000;
        fake->positions.clear();
        back ? player->rewindAccelerating() : player->forwardAccelerating();
        // A call that does not count still has to seek, to the unchanged 1000000: that gives the 0
        // expected below, and back() needs an entry.
        return fake->positions.back() - 1000000;
    };
    EXPECT_EQ(step(true, 0), -1000);
    EXPECT_EQ(step(true, 10), 0) << "a call 10 ms after the last does not count";
    // The very first call counted and the one 10 ms later did not, so these 19 calls are the 2nd
    // to the 20th.
    for (int call = 2; call <= 20; ++call) {
        EXPECT_EQ(step(true, 100), -1000) << call;
    }
    EXPECT_EQ(step(true, 100), -1050) << "the 21st counted call";
    // From the 21st call on, each step is 50 ms longer than the one before: 1000, 1050, 1100.
    EXPECT_EQ(step(true, 100), -1100);
    EXPECT_EQ(step(false, 50), 1000) << "the other direction has its own burst";
    EXPECT_EQ(step(true, 400), -1000) << "a pause of 400 ms starts a new burst";
}

TEST_F(MediaPlayerTest, PlayPauseReplaysTheSeekIntervalOnlyWhenResuming)
{
    load();
    fake->length = 60000;
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PAUSED));
    fake->position = 10000;
    fake->calls.clear();
    fake->positions.clear();
    player->playPause();
    // Resuming from 10000 first goes back by the interval of 2000 ms, then plays.
    EXPECT_EQ(fake->positions, std::vector<long>{8000});
    EXPECT_EQ(fake->calls, std::vector<std::string>{"play"});

    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::PLAYING));
    fake->calls.clear();
    fake->positions.clear();
    player->playPause();
    // Pausing must leave the position alone, or each pause and resume would go back twice.
    EXPECT_TRUE(fake->positions.empty());
    EXPECT_EQ(fake->calls, std::vector<std::string>{"pause"});
}

TEST_F(MediaPlayerTest, LoadingAnnouncesInOrderAndWritesTheLengthBack)
{
    // Connected before setData, as MEDIA_PROVIDER_SET comes before any report of the engine.
    ActionRecorder recorder(player);
    player->setData(Q7MediaPlayerData(recording, 0, false, PlaybackRange()));
    EXPECT_EQ(fake->count("open " + media.string()), 1);
    EXPECT_FALSE(player->isMediaLoaded()) << "nothing is loaded until the engine says so";
    fake->calls.clear();
    // A call to play before the loading is reported must not reach the engine.
    player->play();
    EXPECT_EQ(fake->count("play"), 0);

    // Set before the reports, because the component asks the player for the length; the report
    // itself carries only 0.
    fake->length = 42000;
    fake->report(PLAYBACK_STATE_CHANGED, static_cast<int>(MediaState::LOADED));
    fake->report(PLAYBACK_LENGTH_CHANGED, 0);
    EXPECT_TRUE(player->isMediaLoaded());
    // The length goes into the text's own media and not just into the component.
    EXPECT_EQ(recording->getMedia().getMediaLengthMillis(), 42000);
    EXPECT_EQ(player->getMediaLengthMillis(), 42000);
    EXPECT_EQ(player->getGuiPlaybackState(), MediaState::PAUSED);
    // indexOf gives -1 for an action that never came, and -1 would pass as earlier than
    // STATE_CHANGED below.
    ASSERT_GE(recorder.indexOf(Action::MEDIA_LOADED), 0);
    EXPECT_LT(recorder.indexOf(Action::MEDIA_PROVIDER_SET), recorder.indexOf(Action::MEDIA_LOADED));
    EXPECT_LT(recorder.indexOf(Action::MEDIA_LOADED), recorder.indexOf(Action::STATE_CHANGED));
    EXPECT_EQ(recorder.count(Action::MEDIA_LENGTH_CHANGED), 1);
    EXPECT_EQ(NowPlaying::getTitle(), "Interview");
    EXPECT_EQ(NowPlaying::getState(), NowPlaying::State::PAUSED);

    // The same text again with another start: no reopening, a seek and MEDIA_LOADED again.
    recorder.actions.clear();
    fake->calls.clear();
    fake->positions.clear();
    player->setData(Q7MediaPlayerData(recording, 5000, false, PlaybackRange()));
    EXPECT_EQ(fake->count("open " + media.string()), 0);
    EXPECT_EQ(fake->positions, std::vector<long>{5000});
    // The whole list is compared, so a repeated MEDIA_PROVIDER_SET or STATE_CHANGED would fail
    // here.
    EXPECT_EQ(recorder.actions, std::vector<Action>{Action::MEDIA_LOADED});
}

TEST_F(MediaPlayerTest, AutoPlayNeedsAnActiveComponent)
{
    load(0, true);
    // The component is still inactive, so the wish to play at once is not carried out although the
    // medium is loaded.
    EXPECT_EQ(fake->count("play"), 0);
    player->setActive(true);
    // The same media again: no reopening, it plays at once.
    player->setData(Q7MediaPlayerData(recording, 0, true, PlaybackRange()));
    EXPECT_EQ(fake->count("play"), 1);
}

TEST_F(MediaPlayerTest, ActivationNotifiesOnlyChangesAndPausesWhenLeaving)
{
    ActionRecorder recorder(player);
    player->setActive(true);
    // The second call changes nothing and must add no second ACTIVE to the list below.
    player->setActive(true);
    fake->calls.clear();
    player->setActive(false);
    EXPECT_EQ(recorder.actions, (std::vector<Action>{Action::ACTIVE, Action::INACTIVE}));
    EXPECT_EQ(fake->count("pause"), 1);
    EXPECT_FALSE(fake->active);
}

TEST_F(MediaPlayerTest, APositionBehindTheRangeStopsAndReturnsWithoutNotice)
{
    load(0, false, PlaybackRange(10000, 20000));
    // Connected after load, so the list holds no actions of the loading.
    ActionRecorder recorder(player);
    fake->calls.clear();
    fake->positions.clear();
    fake->position = 15000;
    fake->report(PLAYBACK_POSITION_CHANGED, 0);
    EXPECT_EQ(recorder.count(Action::MEDIA_POSITION_CHANGED), 1);
    EXPECT_EQ(player->getMediaPosMillis(), 15000);

    fake->position = 20100;
    fake->report(PLAYBACK_POSITION_CHANGED, 0);
    // The count is still 1 from the position 15000: at 20100, behind the end of 20000, the player
    // stops and seeks to 10000, and listeners hear nothing of it.
    EXPECT_EQ(recorder.count(Action::MEDIA_POSITION_CHANGED), 1);
    EXPECT_EQ(fake->count("stop"), 1);
    EXPECT_EQ(fake->positions, std::vector<long>{10000});
}

TEST_F(MediaPlayerTest, ClearingAndDeletingTheTextEmptyThePlayer)
{
    load();
    ActionRecorder recorder(player);
    // The fixture still holds the text, so it is the removal from the registry that empties the
    // player, not the end of the object.
    DocumentRegistry::remove(recording);
    EXPECT_EQ(recorder.actions,
              (std::vector<Action>{Action::MEDIA_PROVIDER_CLEARED, Action::MEDIA_CLEARED}));
    EXPECT_FALSE(player->getLoadedMedia().has_value());
    EXPECT_EQ(NowPlaying::getState(), NowPlaying::State::STOPPED);

    // A text without media clears as well.
    auto silent = text(L"Silent");
    recorder.actions.clear();
    player->setData(Q7MediaPlayerData(silent, 0, false, PlaybackRange()));
    EXPECT_EQ(recorder.actions,
              (std::vector<Action>{Action::MEDIA_PROVIDER_SET, Action::MEDIA_CLEARED}));
}

TEST_F(MediaPlayerTest, ANewMediaFileOfTheTextReloadsFromTheStart)
{
    // A start other than 0, so that the return to 0 below can be seen.
    load(3000);
    const auto other = dir.writeFile("Other.wav", "x");
    fake->calls.clear();
    // Only the document changes here; the component has to notice by itself, without another
    // setData.
    DocumentCommand::createSetMediaCommand(recording, other.wstring())->execute();
    EXPECT_EQ(fake->count("open " + other.string()), 1);
    EXPECT_EQ(player->getData().startMillis, 0);
}

TEST_F(MediaPlayerTest, ErrorsShowTheirTextAndARenderErrorSwitchesVideoOff)
{
    struct Case {
        int code;
        const char* key;
    };
    const Case cases[] = {{1, "MEDIA_FORMAT_ERROR"},
                          {2, "MEDIA_NOT_FOUND"},
                          {3, "MEDIA_PERMISSION_DENIED"},
                          {4, "MEDIA_RENDER_ERROR"},
                          {9, "MEDIA_ERROR"}};
    player->setData(Q7MediaPlayerData(recording, 0, false, PlaybackRange()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        wxString shown;
        int dialogs = 0;
        {
            // Must exist before the report, as that is what brings up the dialog. The inner block
            // ends it before the checks, so each code has its own handler.
            dialogtest::WhenShown<MessageDlg> answer([&](MessageDlg* dialog) {
                ++dialogs;
                shown = dialog->getLabels().empty() ? wxString()
                                                    : dialog->getLabels().front()->getLabelText();
                dialog->close(wxID_OK);
            });
            fake->report(PLAYBACK_ERROR, c.code);
        }
        EXPECT_EQ(dialogs, 1);
        // Only the first 20 characters are compared; differences further on in the label do not
        // matter.
        EXPECT_TRUE(languagePrefs->GetPref(c.key).StartsWith(shown.Left(20)));
    }
    // Checked after the last code as well: the general error that follows the render error must
    // not switch video on again.
    EXPECT_FALSE(recording->getMedia().isVideoEnabled());
    fake->calls.clear();
    player->play();
    EXPECT_EQ(fake->count("play"), 0) << "a failed file is never loaded";
}

TEST_F(MediaPlayerTest, PreferencesReachThePlayerAndOnTopRebuildsTheVideoWindow)
{
    EXPECT_EQ(fake->volume, 100);
    EXPECT_EQ(fake->speed, 100);
    // No call to the component follows; the change of the preference alone has to reach the
    // player.
    mainPrefs->ChangePref(PREFID_PLAYER_VOLUME, 70);
    mainPrefs->ChangePref(PREFID_PLAYER_RATE, 150);
    EXPECT_EQ(fake->volume, 70);
    EXPECT_EQ(fake->speed, 150);

    VideoDlg* before = player->getVideoDlg();
    // Differs from the starting ratio of 4:3, so the check on the new window shows that the ratio
    // was carried over.
    before->setVideoRatio(16.0 / 9.0);
    before->open();
    ASSERT_TRUE(waitFor([before] { return before->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    const wxSize client = before->GetClientSize();
    EXPECT_NE(before->GetWindowStyleFlag() & wxSTAY_ON_TOP, 0);
    mainPrefs->ChangePref(PREFID_VIDEO_ON_TOP, false);
    // The old window may be gone by now, so `before` is only compared as a pointer and no longer
    // used as a window.
    waitFor([&] {
        return player->getVideoDlg() != before && player->getVideoDlg()->IsShownOnScreen();
    });
    testsupport::waitForInputHandled();
    VideoDlg* after = player->getVideoDlg();
    EXPECT_NE(after, before);
    EXPECT_EQ(after->GetWindowStyleFlag() & wxSTAY_ON_TOP, 0);
    EXPECT_TRUE(after->IsShown());
    EXPECT_NEAR(after->getVideoRatio(), 16.0 / 9.0, 1e-9);
    EXPECT_NEAR(after->GetClientSize().x, client.x, 3);
    EXPECT_NEAR(after->GetClientSize().y, client.y, 3);
    after->close();
}

}  // namespace
