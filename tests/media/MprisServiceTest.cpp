/*
 * Checks how media commands reach the program: the repeated seek while a key is held, the mapping
 * from MPRIS method names to command codes, and the service itself on a private session bus. The
 * bus tests start the service in the test process and call it as a client would, while a pump
 * function runs the GLib main context so that the service can answer. Playback state travels the
 * other way, from the static NowPlaying to the properties a client reads.
 */
#include "media/MprisService.h"
#include "media/HeldSeek.h"
#include "media/NowPlaying.h"
#include "media/PrivateSessionBus.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(HeldSeekTest, OneDirectionAtATimeWithTheIntervalReadAtBegin)
{
    std::vector<unsigned> sent;
    // The interval is in seconds and captured by reference, so the test can change it between
    // seeks; 0.08 becomes 80 milliseconds.
    double interval = 0.08;
    HeldSeek seek([&](unsigned code) { sent.push_back(code); }, [&] { return interval; });
    seek.begin(true);
    EXPECT_EQ(sent, std::vector<unsigned>{3}) << "one step at once";
    EXPECT_EQ(seek.getIntervalMillis(), 80);
    seek.begin(true);
    EXPECT_EQ(sent.size(), 1u) << "a second begin starts nothing";
    // Ticks are called by hand in place of a timer; each sends one more step in the running
    // direction.
    seek.tick();
    seek.tick();
    EXPECT_EQ(sent, (std::vector<unsigned>{3, 3, 3}));

    // Reversing sends code 4 at once, and the tick below adds the second 4.
    seek.begin(false);
    EXPECT_FALSE(seek.isRunning(true)) << "the backward seek ends the forward one";
    EXPECT_TRUE(seek.isRunning(false));
    seek.end(true);
    EXPECT_TRUE(seek.isRunning(false)) << "ending the other direction changes nothing";
    seek.tick();
    EXPECT_EQ(sent, (std::vector<unsigned>{3, 3, 3, 4, 4}));
    seek.end(false);
    EXPECT_FALSE(seek.isRunning(false));
    EXPECT_EQ(seek.getIntervalMillis(), 0);
    // After the end a tick sends nothing, so the count stays at five.
    seek.tick();
    EXPECT_EQ(sent.size(), 5u);

    // The changed interval takes effect with the next begin: 0.5 becomes 500.
    interval = 0.5;
    seek.begin(false);
    EXPECT_EQ(seek.getIntervalMillis(), 500);
}

TEST(MprisServiceTest, MethodsMapToMediaCommandCodes)
{
    struct Case {
        const char* method;
        long long offset;
        unsigned code;
    };
    // For Seek the sign of the offset chooses the code: 5000000 gives 3 and -1 already gives 4. An
    // offset of 0 gives 0, as does OpenUri.
    const Case cases[] = {{"Play", 0, 2},       {"PlayPause", 0, 2}, {"Pause", 0, 1},
                          {"Stop", 0, 5},       {"Next", 0, 6},      {"Previous", 0, 7},
                          {"Seek", 5000000, 3}, {"Seek", -1, 4},     {"Seek", 0, 0},
                          {"OpenUri", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(MprisService::codeForMethod(c.method, c.offset), c.code);
    }
}

/// A private session bus; the main context runs while a call waits.
class MprisBusTest : public ::testing::Test {
protected:
    // NowPlaying is shared static state; clearing it keeps the title and state of one test out of
    // the next.
    ~MprisBusTest() override { NowPlaying::clear(); }

    GVariant* call(const std::string& busName, const char* interface, const char* method,
                   GVariant* parameters)
    {
        return bus.call(busName, interface, method, parameters, pump);
    }
    std::string property(const std::string& busName, const char* interface, const char* name)
    {
        return bus.playerProperty(busName, interface, name, pump);
    }

    bustest::PrivateSessionBus bus;
    // Client and service share this thread, so without running the context the call would wait for
    // a reply that cannot be produced. FALSE keeps an iteration from blocking when nothing is
    // pending.
    std::function<void()> pump = [] { g_main_context_iteration(nullptr, FALSE); };
};

TEST_F(MprisBusTest, CommandsArriveAndPropertiesFollowNowPlaying)
{
    std::vector<unsigned> codes;
    MprisService service;
    ASSERT_TRUE(service.start([&](unsigned code) { codes.push_back(code); }));
    const std::string name = service.getBusName();
    EXPECT_EQ(name, "org.mpris.MediaPlayer2.q7");
    const char* player = "org.mpris.MediaPlayer2.Player";

    for (const char* method : {"PlayPause", "Stop", "Next"}) {
        GVariant* reply = call(name, player, method, nullptr);
        ASSERT_NE(reply, nullptr) << method;
        // The reply belongs to the caller and has to be released.
        g_variant_unref(reply);
    }
    // Seek takes a signed 64-bit offset in microseconds; three seconds back arrives as code 4.
    g_variant_unref(call(name, player, "Seek", g_variant_new("(x)", gint64(-3000000))));
    EXPECT_EQ(codes, (std::vector<unsigned>{2, 5, 6, 4}));

    EXPECT_EQ(property(name, "org.mpris.MediaPlayer2", "Identity"), "q7");
    EXPECT_EQ(property(name, player, "PlaybackStatus"), "Stopped");
    EXPECT_EQ(property(name, player, "Metadata"), "q7") << "no title shows q7";
    // The service has been running since before these changes, so the properties must reflect the
    // current state, not that at the start.
    NowPlaying::setTitle("Interview 3");
    NowPlaying::setPlaybackStatePlaying();
    EXPECT_EQ(property(name, player, "PlaybackStatus"), "Playing");
    EXPECT_EQ(property(name, player, "Metadata"), "Interview 3");
    NowPlaying::setPlaybackStatePaused();
    EXPECT_EQ(property(name, player, "PlaybackStatus"), "Paused");
}

TEST_F(MprisBusTest, ASecondProgramTakesAnInstanceName)
{
    MprisService first;
    MprisService second;
    ASSERT_TRUE(first.start([](unsigned) {}));
    ASSERT_TRUE(second.start([](unsigned) {}));
    EXPECT_EQ(first.getBusName(), "org.mpris.MediaPlayer2.q7");
    // Both services live in this process, so the suffix is the process id of the test itself. The
    // first one already holds the plain name.
    EXPECT_EQ(second.getBusName(), "org.mpris.MediaPlayer2.q7.instance" + std::to_string(getpid()));
    second.stop();
    EXPECT_FALSE(second.isRunning());
    EXPECT_TRUE(second.getBusName().empty());
}

}  // namespace
