/*
 * Tests the way from a recording to its waveform: reducing 8-bit PCM to one value a block and then
 * normalizing and scaling it, writing the PCM file through MPVPlayer, and WaveformGenerator
 * turning a file into waveform data as a cached job. The last two work asynchronously: a test
 * starts the work, runs pumpUntil until an event handler has recorded an end, and only then checks
 * the results. The generator is one shared instance, so its fixture connects a listener before
 * each test and calls cleanup() after it.
 */
#include "media/GeneratedMedia.h"
#include "media/MPVPlayer.h"
#include "media/WaveformGenerator.h"
#include "support/TempDir.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using generated::pumpUntil;

// Builds expected data from plain int literals. Each has to lie in -128 to 127, the range of a
// signed char, or the cast would give another number.
std::vector<signed char> values(std::initializer_list<int> list)
{
    std::vector<signed char> result;
    for (int v : list) {
        result.push_back(static_cast<signed char>(v));
    }
    return result;
}

TEST(WaveformDataTest, ReducesPcmBlocksToTheirMeanDistanceFromSilence)
{
    struct Case {
        const char* name;
        std::string pcm;
        std::vector<signed char> expected;
    };
    std::string alternating;
    // 125 bytes lie 128 below silence (0x80) and 125 lie 127 above it. The mean distance is 127.5,
    // and the expected -127 shows it cut toward zero, not rounded.
    for (int i = 0; i < 250; ++i) {
        alternating.push_back(static_cast<char>(i % 2 ? 255 : 0));
    }
    // A block is 250 bytes and its value is the negated distance, so the largest one, 128, still
    // fits a signed char. The rest of 10 bytes is averaged over its own length: 10 * 127 / 10
    // gives -127, while dividing by 250 would give -5. Empty input gives no value at all, not a
    // zero.
    const Case cases[] = {
        {"silence", std::string(250, '\x80'), values({0})},
        {"alternating 0 and 255", alternating, values({-127})},
        {"two blocks and a short rest",
         std::string(250, '\x80') + std::string(250, '\0') + std::string(10, '\xFF'),
         values({0, -128, -127})},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.pcm);
        EXPECT_EQ(WaveformData::reducePcm(in), c.expected);
    }
}

TEST(WaveformDataTest, NormalizesLogarithmicallyAndScalesByGroupMeans)
{
    struct Case {
        std::vector<signed char> raw;
        signed char target;
        std::vector<signed char> normalized;
    };
    // The peak lands on the target and signs are kept, also when the target is above the peak (5
    // becomes 10). The middle value fits a decibel scale: -64 is half the peak, about 6 dB less,
    // and 28 - 6 = 22. The quietest sound stays at -1, so it can be told from silence. Zeros have
    // no peak to relate to and must come back unchanged.
    const Case cases[] = {
        {values({-128, -64, -1, 0}), 28, values({-28, -22, -1, 0})},
        {values({0, 0, 0}), 28, values({0, 0, 0})},
        {values({5, -5}), 10, values({10, -10})},
    };
    for (const Case& c : cases) {
        WaveformData data(c.raw, 128);
        data.normalizeTo(c.target);
        EXPECT_EQ(data.getNormalized(), c.normalized);
    }

    // Going from 128 to 32 makes groups of 128 / 32 = 4. The ten values normalize to four of -28,
    // four of -22, then -1 and 0; the last group has only these two, and its mean of -0.5 becomes
    // 0.
    WaveformData data(values({-128, -128, -128, -128, -64, -64, -64, -64, -1, 0}), 128);
    data.normalizeTo(28);
    data.scale(32);  // groups of 4
    EXPECT_EQ(data.getResolution(), 32);
    // Negative bounds mean the whole range, and the end is exclusive: 1 to 2 is the single value
    // -22.
    EXPECT_EQ(data.getScaledData(-1, -1), values({-28, -22, 0}));
    EXPECT_EQ(data.getScaledData(1, 2), values({-22}));
    EXPECT_EQ(data.getScaledData(2, 1), values({0}));  // an end before the start means the end
    // A start past the three values falls back to the first one.
    EXPECT_EQ(data.getScaledData(5, 3), values({-28, -22, 0}));
    EXPECT_TRUE(WaveformData().empty());
}

TEST(ExtractionTest, WritesOneByteASampleWithRisingProgress)
{
    TempDir dir;
    const auto wav = dir / "ten.wav";
    generated::writeWavTone(wav, 10.0);
    const auto pcm = dir / "out.raw";
    MPVPlayer player(nullptr, "extract");
    std::vector<int> progress;
    std::vector<int> states;
    player.getEvtHandler()->Bind(PLAYBACK_POSITION_CHANGED, [&](wxThreadEvent&) {
        progress.push_back(player.getPCMCreationProgressPercent());
    });
    player.getEvtHandler()->Bind(PLAYBACK_STATE_CHANGED,
                                 [&](wxThreadEvent& e) { states.push_back(e.GetInt()); });
    ASSERT_TRUE(player.createPCMFileAsync(wav, pcm, 32000));
    // A good conversion ends in state 7 and a failed one in 6, as the next test shows. Waiting for
    // 6 or more lets a failure end the wait too, instead of running it out.
    ASSERT_TRUE(pumpUntil([&] { return !states.empty() && states.back() >= 6; }));
    EXPECT_EQ(states.back(), 7);
    ASSERT_FALSE(progress.empty());
    // is_sorted lets a percentage repeat but not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 100);
    EXPECT_FALSE(player.isCreatingPcmFile());
    // 10 seconds * 32000 samples * 1 byte; a second channel or 16-bit samples would double it.
    EXPECT_EQ(boost::filesystem::file_size(pcm), 320000u);
}

TEST(ExtractionTest, AnUnreadableOrUndecodableFileFails)
{
    TempDir dir;
    const auto noise = dir / "noise.wav";
    generated::writeRandomBytes(noise, 64 * 1024);
    for (const auto& media : {noise, dir / "missing.wav"}) {
        SCOPED_TRACE(media.string());
        MPVPlayer player(nullptr, "extract");
        std::vector<int> states;
        player.getEvtHandler()->Bind(PLAYBACK_STATE_CHANGED,
                                     [&](wxThreadEvent& e) { states.push_back(e.GetInt()); });
        // The start succeeds even for the missing file: the failure is reported only later, as a
        // state.
        ASSERT_TRUE(player.createPCMFileAsync(media, dir / "out.raw", 32000));
        ASSERT_TRUE(pumpUntil([&] { return !states.empty() && states.back() >= 6; }));
        EXPECT_EQ(states.back(), 6);
        // Looks at the whole history, so a success reported before the failure is caught as well.
        EXPECT_EQ(std::count(states.begin(), states.end(), 7), 0);
    }
}

// Counts the generator's events by kind, so that a test can tell one result from none or two. The
// slots are connected with the object's address, so it must not move while they are.
struct GeneratorListener {
    int progress = 0;
    int available = 0;
    int failed = 0;
    SlotResult onProgress(WaveformGeneratorEventSlotData)
    {
        ++progress;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onAvailable(WaveformGeneratorEventSlotData)
    {
        ++available;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onFailed(WaveformGeneratorEventSlotData)
    {
        ++failed;
        return SlotResult::NEXT_SLOT;
    }
};

// GoogleTest makes a new fixture object for each test, so the counters start at zero and the
// folder is new, while the generator keeps living between tests.
class WaveformGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& generator = WaveformGenerator::getInstance();
        generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::PROCEEDING_PROGRESS,
                                                &GeneratorListener::onProgress, &listener);
        generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::NEW_WAVEFORM_DATA_AVAILABLE,
                                                &GeneratorListener::onAvailable, &listener);
        generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::FAILED_TO_GENERATE_DATA,
                                                &GeneratorListener::onFailed, &listener);
    }
    void TearDown() override
    {
        auto& generator = WaveformGenerator::getInstance();
        generator.cleanup();
        for (auto event : {WaveformGeneratorEvent::PROCEEDING_PROGRESS,
                           WaveformGeneratorEvent::NEW_WAVEFORM_DATA_AVAILABLE,
                           WaveformGeneratorEvent::FAILED_TO_GENERATE_DATA}) {
            generator.disconnectWaveformGeneratorEvent(event, &GeneratorListener::onProgress,
                                                       &listener);
        }
    }
    TempDir dir;
    GeneratorListener listener;
};

TEST_F(WaveformGeneratorTest, ConvertsOnceCachesAndRemovesItsPrivateFolder)
{
    const auto wav = dir / "ten.wav";
    generated::writeWavTone(wav, 10.0);
    auto& generator = WaveformGenerator::getInstance();
    WaveformGenerator::WFJobState state = WaveformGenerator::WFJobState::NONE;
    EXPECT_TRUE(generator.getWaveformData(wav.wstring(), state).empty());
    EXPECT_TRUE(generator.getWaveformData(wav.wstring(), state).empty());
    EXPECT_EQ(state, WaveformGenerator::WFJobState::RUNNING);
    EXPECT_EQ(generator.getJobCount(), 1u);  // the second request started no second job
    const auto folder = generator.getJobFolder(wav);
    ASSERT_TRUE(boost::filesystem::is_directory(folder));
    // owner_all is mode 0700 and is compared for equality, so a single permission for the group or
    // others fails the test.
    EXPECT_EQ(boost::filesystem::status(folder).permissions(), boost::filesystem::owner_all);

    // Either result ends the wait, so a failure shows in the next check and not as a timeout.
    ASSERT_TRUE(pumpUntil([&] { return listener.available + listener.failed > 0; }));
    EXPECT_EQ(listener.available, 1);
    EXPECT_GT(listener.progress, 0);
    EXPECT_FALSE(boost::filesystem::exists(folder));
    EXPECT_EQ(generator.getJobCount(), 0u);
    // The job count is still 0 after this request: the data came from the cache, not from a second
    // conversion.
    const WaveformData data = generator.getWaveformData(wav.wstring(), state);
    // 320,000 bytes of PCM in blocks of 250.
    EXPECT_EQ(data.getRaw().size(), 1280u);
    EXPECT_EQ(generator.getJobCount(), 0u);

    // The same path with another size is another recording.
    generated::writeWavTone(wav, 3.0);
    // This job is still counted when the test ends, so cleanup() in TearDown runs with a
    // conversion under way.
    EXPECT_TRUE(generator.getWaveformData(wav.wstring(), state).empty());
    EXPECT_EQ(generator.getJobCount(), 1u);
}

TEST_F(WaveformGeneratorTest, AnUndecodableFileFailsAndLeavesNothing)
{
    const auto noise = dir / "noise.mp4";
    generated::writeRandomBytes(noise, 64 * 1024);
    auto& generator = WaveformGenerator::getInstance();
    WaveformGenerator::WFJobState state = WaveformGenerator::WFJobState::NONE;
    EXPECT_TRUE(generator.getWaveformData(noise.wstring(), state).empty());
    // Asked for before the wait, while the job exists; afterwards the count is back at 0.
    const auto folder = generator.getJobFolder(noise);
    ASSERT_TRUE(pumpUntil([&] { return listener.available + listener.failed > 0; }));
    EXPECT_EQ(listener.failed, 1);
    EXPECT_EQ(listener.available, 0);
    EXPECT_FALSE(boost::filesystem::exists(folder));
    EXPECT_EQ(generator.getJobCount(), 0u);
}

}  // namespace
