/*
 * Tests MPVPlayer, the length probe and the helpers that classify mpv errors, using small media
 * files generated on the spot. A Recorder collects the player's events; since these are queued for
 * the main thread, the tests pump pending events until an expected report has come or a time limit
 * has passed. Commands are checked through a subclass that notes each string before passing it on
 * to the engine. The classifying helpers are called directly with tables of inputs.
 */
#include "data/MediaLengthProbe.h"
#include "media/GeneratedMedia.h"
#include "media/MPVPlayer.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>
#include <mpv/client.h>
#include <wx/thread.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Comparable by type and value, so that reports can be counted and whole sequences compared.
struct Report {
    wxEventType type;
    int value;
    bool operator==(const Report&) const = default;
};

/// Records the playback events of a player, and whether each came on the main thread.
class Recorder {
public:
    // The handlers capture this, so the recorder has to stay in place while the player delivers
    // events.
    explicit Recorder(Player& player)
    {
        for (wxEventType type :
             {wxEventType(PLAYBACK_STATE_CHANGED), wxEventType(PLAYBACK_END_REACHED),
              wxEventType(PLAYBACK_ERROR), wxEventType(PLAYBACK_POSITION_CHANGED),
              wxEventType(PLAYBACK_LENGTH_CHANGED)}) {
            // The tag turns a type known at run time into the typed form Bind needs, which lets
            // one loop cover the different events.
            player.getEvtHandler()->Bind(wxEventTypeTag<wxThreadEvent>(type),
                                         [this](wxThreadEvent& e) {
                                             // Once false, the flag stays false, so a single event
                                             // on another thread is enough to fail the check.
                                             onMainThread = onMainThread && wxIsMainThread();
                                             reports.push_back({e.GetEventType(), e.GetInt()});
                                         });
        }
    }
    int count(wxEventType type, int value) const
    {
        // Type and value must both match; PLAYBACK_ERROR with 1 is not counted as PLAYBACK_ERROR
        // with 2.
        return static_cast<int>(std::count(reports.begin(), reports.end(), Report{type, value}));
    }
    bool has(wxEventType type, int value) const { return count(type, value) > 0; }
    /// The state values in the order they came.
    std::vector<int> states() const
    {
        std::vector<int> result;
        for (const Report& r : reports) {
            if (r.type == PLAYBACK_STATE_CHANGED) {
                result.push_back(r.value);
            }
        }
        return result;
    }
    std::vector<Report> reports;
    bool onMainThread = true;
};

/// A player that also keeps the command strings it sends.
class CommandRecordingPlayer : public MPVPlayer {
public:
    CommandRecordingPlayer() : MPVPlayer(nullptr, "test") {}
    std::vector<std::string> commands;

protected:
    void mpvCommandString(const std::string& command) override
    {
        // Recorded first and then forwarded, so the real engine still acts on the command.
        commands.push_back(command);
        MPVPlayer::mpvCommandString(command);
    }
};

class PlayerTest : public ::testing::Test {
protected:
    // Delivers what is still queued, so that it does not run during the next test.
    void TearDown() override { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
    TempDir dir;
};

using generated::pumpUntil;

TEST(PlaybackRangeTest, IsOkNeedsAStartBeforeTheEnd)
{
    struct Case {
        PlaybackRange range;
        bool ok;
    };
    // A default range, a negative start and an empty range such as 5 to 5 are not ok; 0 to 1 is.
    const Case cases[] = {{PlaybackRange(), false},
                          {PlaybackRange(0, 1), true},
                          {PlaybackRange(-1, 5), false},
                          {PlaybackRange(5, 5), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.getAbsoluteStartMillis());
        EXPECT_EQ(c.range.isOk(), c.ok);
    }
    EXPECT_EQ(PlaybackRange(1, 2), PlaybackRange(1, 2));
    EXPECT_NE(PlaybackRange(1, 2), PlaybackRange(1, 3));
}

TEST_F(PlayerTest, QueuedReportsReachTheMainThreadInOrderAndDieWithThePlayer)
{
    auto player = std::make_unique<MPVPlayer>(nullptr, "queue");
    Recorder recorder(*player);
    struct Listener {
        int disabled = 0;
        int enabled = 0;
        bool mainThread = true;
        SlotResult onDisabled(PlayerEventSlotData)
        {
            ++disabled;
            mainThread = mainThread && wxIsMainThread();
            return SlotResult::NEXT_SLOT;
        }
        SlotResult onEnabled(PlayerEventSlotData)
        {
            ++enabled;
            return SlotResult::NEXT_SLOT;
        }
    } listener;
    player->connectPlayerEvent(PlayerEvent::VIDEO_DISABLED, &Listener::onDisabled, &listener);
    player->connectPlayerEvent(PlayerEvent::VIDEO_ENABLED, &Listener::onEnabled, &listener);
    std::thread worker([&] {
        // The value -1 arrives as 0, which is why two equal error reports are expected below.
        player->sendEvent(PLAYBACK_ERROR, -1);
        player->sendEvent(PLAYBACK_ERROR, 0);
        player->sendEvent(PLAYBACK_STATE_CHANGED, 7);
        player->notify(PlayerEvent::VIDEO_DISABLED);
    });
    // Joining first makes the next check meaningful: the worker has finished, so the listener's
    // count of 0 means that its call is waiting in the queue.
    worker.join();
    EXPECT_EQ(listener.disabled, 0);  // nothing runs on the worker
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(recorder.reports,
              (std::vector<Report>{
                  {PLAYBACK_ERROR, 0}, {PLAYBACK_ERROR, 0}, {PLAYBACK_STATE_CHANGED, 7}}));
    EXPECT_TRUE(recorder.onMainThread);
    EXPECT_EQ(listener.disabled, 1);
    EXPECT_EQ(listener.enabled, 0);
    EXPECT_TRUE(listener.mainThread);

    // These two are queued but not delivered when the player is destroyed. The pump afterwards
    // must find nothing to run, so the counts stay at 3 reports and 1 call.
    player->sendEvent(PLAYBACK_STATE_CHANGED, 1);
    player->notify(PlayerEvent::VIDEO_DISABLED);
    player.reset();
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(recorder.reports.size(), 3u);
    EXPECT_EQ(listener.disabled, 1);
}

TEST_F(PlayerTest, OpenPlayPauseAndEndReachListenersInOrder)
{
    const auto wav = dir / "tone.wav";
    generated::writeWavTone(wav, 0.6);
    MPVPlayer player(nullptr, "wav");
    Recorder recorder(player);
    ASSERT_TRUE(player.open(wav, true));
    // States 5 and 2 are awaited one after the other, but has() looks at all reports so far, so
    // they may come in either order.
    ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_STATE_CHANGED, 5); }));
    ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_STATE_CHANGED, 2); }));
    EXPECT_TRUE(player.isMediaLoaded());
    // The event carries no length, just 0; the value is asked from the player. A tone of 0.6
    // seconds gives about 600 milliseconds.
    ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_LENGTH_CHANGED, 0); }));
    EXPECT_NEAR(player.getLength(), 600, 30);

    player.play();
    ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_STATE_CHANGED, 1); }));
    player.pause();
    // The last state is checked instead of has(), because a 2 was already reported when the file
    // was opened.
    ASSERT_TRUE(pumpUntil([&] { return recorder.states().back() == 2; }));

    player.play();
    ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_END_REACHED, 0); }));
    // Each state in the order it happened: paused and loaded first, then 1, 2, 1 and 2 at the end.
    std::vector<int> states = recorder.states();
    const auto firstPlay = std::find(states.begin(), states.end(), 1);
    ASSERT_NE(firstPlay, states.end());
    // Looks only at the part before the first 1: opening must have reported 5 and 2 before
    // playback began.
    EXPECT_TRUE(std::find(states.begin(), firstPlay, 5) != firstPlay);
    EXPECT_TRUE(std::find(states.begin(), firstPlay, 2) != firstPlay);
    // Play, pause and play again, with no other state in between.
    EXPECT_EQ(std::vector<int>(firstPlay, firstPlay + 3), (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(recorder.count(PLAYBACK_ERROR, 0) + recorder.count(PLAYBACK_ERROR, 1), 0);
    EXPECT_TRUE(recorder.onMainThread);
    // 6 is the state in which the tests of unplayable files end.
    EXPECT_FALSE(recorder.has(PLAYBACK_STATE_CHANGED, 6));
    EXPECT_FALSE(recorder.has(PLAYBACK_STATE_CHANGED, 7));
}

TEST_F(PlayerTest, VolumeSpeedAndSeekSendLocaleFreeCommands)
{
    CommandRecordingPlayer player;
    player.setPosition(1500);  // nothing handed to the engine yet
    struct Case {
        std::function<void()> call;
        int volume;
        int speed;
        std::vector<std::string> sent;
    };
    auto& p = player;
    // No file open: values are stored, nothing is sent.
    p.setVolume(200);
    // Volume is kept within 0 to 150: 200 becomes 150 and -5 becomes 0.
    EXPECT_EQ(p.getVolume(), 150);
    p.setVolume(-5);
    EXPECT_EQ(p.getVolume(), 0);
    p.setSpeed(5);
    // Speed is a percentage with a lower limit of 10, so 5 becomes 10.
    EXPECT_EQ(p.getSpeed(), 10);
    // rfind with position 0 is a prefix test, so this check fails just for a command that begins
    // with "seek".
    EXPECT_TRUE(p.commands.empty() ||
                std::all_of(p.commands.begin(), p.commands.end(),
                            [](const std::string& c) { return c.rfind("seek", 0) != 0; }));

    const auto wav = dir / "tone.wav";
    generated::writeWavTone(wav, 2.0);
    ASSERT_TRUE(p.open(wav, false));
    // The stored values take effect with the file.
    EXPECT_NE(std::find(p.commands.begin(), p.commands.end(), "set volume 0"), p.commands.end());
    // 10 percent is sent as the factor 0.100000, with six decimals and a point, never a decimal
    // comma.
    EXPECT_NE(std::find(p.commands.begin(), p.commands.end(), "set speed 0.100000"),
              p.commands.end());

    // The rows run in order on one player, and each builds on the state left by the one before.
    // Setting volume 80 again or speed 10 again sends nothing because the value is unchanged.
    // Speed 1000 is capped at 400 and sent as 4.000000, and position -300 is raised to 0.
    const Case cases[] = {
        {[&] { p.setVolume(80); }, 80, 10, {"set volume 80"}},
        {[&] { p.setVolume(80); }, 80, 10, {}},
        {[&] { p.setSpeed(10); }, 80, 10, {}},
        {[&] { p.setSpeed(11); }, 80, 11, {"set speed 0.110000"}},
        {[&] { p.setSpeed(1000); }, 80, 400, {"set speed 4.000000"}},
        {[&] { p.setPosition(1500); }, 80, 400, {"seek 1.500000 absolute exact"}},
        {[&] { p.setPosition(0); }, 80, 400, {"seek 0.000000 absolute exact"}},
        {[&] { p.setPosition(-300); }, 80, 400, {"seek 0.000000 absolute exact"}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Clearing before the call leaves just the commands of this row for the comparison.
        p.commands.clear();
        cases[i].call();
        EXPECT_EQ(p.getVolume(), cases[i].volume);
        EXPECT_EQ(p.getSpeed(), cases[i].speed);
        EXPECT_EQ(p.commands, cases[i].sent);
    }
}

TEST_F(PlayerTest, ProbeReportsTheLengthOrNothing)
{
    const auto wav = dir / "tone.wav";
    generated::writeWavTone(wav, 2.0);
    const auto length = MediaLengthProbe::getMediaLengthMillis(wav.wstring());
    ASSERT_TRUE(length.has_value());
    // The tolerance allows for a length that is not exact to the millisecond.
    EXPECT_NEAR(static_cast<double>(*length), 2000.0, 30.0);
    EXPECT_FALSE(MediaLengthProbe::getMediaLengthMillis((dir / "missing.wav").wstring()));
    // Probes from several threads take turns on the one player.
    std::vector<std::optional<std::int64_t>> results(3);
    std::vector<std::thread> threads;
    // The vector already has its full size, so the references stay valid and each thread writes to
    // its own element.
    for (auto& result : results) {
        threads.emplace_back(
            [&] { result = MediaLengthProbe::getMediaLengthMillis(wav.wstring()); });
    }
    // The results may be read only after all threads have finished.
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& result : results) {
        ASSERT_TRUE(result.has_value());
        EXPECT_NEAR(static_cast<double>(*result), 2000.0, 30.0);
    }
}

TEST_F(PlayerTest, UnplayableFilesEndInTheErrorStateWithOneCode)
{
    const auto random = dir / "noise.wav";
    generated::writeRandomBytes(random, 64 * 1024);
    // A valid WAV whose permissions are removed, so access is the one reason it cannot be played.
    const auto locked = dir / "locked.wav";
    generated::writeWavTone(locked, 0.5);
    ::chmod(locked.c_str(), 0);
    struct Case {
        const char* name;
        boost::filesystem::path path;
        bool openResult;
        // The error code expected in the event; a negative value means that no event may come at
        // all.
        int code;
    };
    // A true result means just that opening began: random bytes are accepted and fail later with
    // code 1. The missing file is refused at once and still reports code 2, while the empty path
    // is refused without a report.
    std::vector<Case> cases = {{"random bytes", random, true, 1},
                               {"missing", dir / "missing.wav", false, 2},
                               {"empty path", {}, false, -1}};
    if (::geteuid() != 0) {  // root reads any file
        cases.push_back({"unreadable", locked, true, 3});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MPVPlayer player(nullptr, "errors");
        Recorder recorder(player);
        EXPECT_EQ(player.open(c.path, true), c.openResult);
        if (c.code < 0) {
            // The condition never holds, so this pumps for the full 200 milliseconds and gives an
            // unwanted event time to show up.
            pumpUntil([] { return false; }, std::chrono::milliseconds(200));
            EXPECT_TRUE(recorder.reports.empty());
            continue;
        }
        ASSERT_TRUE(pumpUntil([&] { return recorder.has(PLAYBACK_ERROR, c.code); }));
        // Late reports of the engine must not add a second error or leave the error state.
        pumpUntil([] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(recorder.count(PLAYBACK_ERROR, c.code), 1);
        EXPECT_EQ(recorder.count(PLAYBACK_STATE_CHANGED, 6), 1);
        EXPECT_EQ(recorder.states().back(), 6);
        EXPECT_FALSE(recorder.has(PLAYBACK_STATE_CHANGED, 7));
        EXPECT_EQ(player.getMediaState(), MediaState::ERROR);
        // Of the codes tested here, 2 alone marks the media as not found.
        EXPECT_EQ(player.isMediaNotFound(), c.code == 2);
    }
}

TEST_F(PlayerTest, AnEndOfFileByAnErrorMapsToItsCode)
{
    // The content does not matter here: the function gets the path and the error, and the file is
    // never opened by a player.
    const auto readable = dir.writeFile("present.wav", "x");
    const auto locked = dir.writeFile("locked.wav", "x");
    ::chmod(locked.c_str(), 0);
    struct Case {
        const char* name;
        bool reasonIsError;
        int mpvError;
        boost::filesystem::path path;
        std::optional<int> code;
    };
    // For a failed loading the path decides the code: a vanished file and a readable one give 2,
    // an unreadable one gives 3. A normal end gives no code, not 0.
    std::vector<Case> cases = {
        {"a normal end", false, 0, readable, std::nullopt},
        {"unknown format", true, MPV_ERROR_UNKNOWN_FORMAT, readable, 1},
        {"nothing to play", true, MPV_ERROR_NOTHING_TO_PLAY, readable, 1},
        {"vanished file", true, MPV_ERROR_LOADING_FAILED, dir / "gone.wav", 2},
        {"loading failed", true, MPV_ERROR_LOADING_FAILED, readable, 2},
    };
    if (::geteuid() != 0) {  // root reads any file
        cases.push_back({"unreadable", true, MPV_ERROR_LOADING_FAILED, locked, 3});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MPVPlayer::errorCodeForEndOfFile(c.reasonIsError, c.mpvError, c.path), c.code);
    }
}

}  // namespace

TEST(SoundDeviceFailureTest, TheAudioOutputsTellThatNoSoundDeviceOpened)
{
    struct Case {
        const char* prefix;
        const char* text;
        bool noSound;
    };
    // The prefix "ao" counts alone or followed by a slash; "aotest" shows that merely starting
    // with these letters is not enough. Messages of "cplayer" are told apart by their text, and
    // null for both arguments must give false.
    const Case cases[] = {
        {"ao/alsa", "Playback open error: No such file or directory", true},
        {"ao/pulse", "Init failed: Connection refused", true},
        {"ao", "Failed to initialize audio driver 'pipewire'", true},
        {"cplayer", "Could not open/initialize audio device -> no sound.", true},
        {"cplayer", "Failed to recognize file format.", false},
        {"aotest", "not an audio output", false},
        {"vo/libmpv", "Could not open video output", false},
        {nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        // The last row has no text, so the trace needs a substitute for the null pointer.
        SCOPED_TRACE(c.text != nullptr ? c.text : "nothing");
        EXPECT_EQ(isSoundDeviceFailure(c.prefix, c.text), c.noSound);
    }
}
