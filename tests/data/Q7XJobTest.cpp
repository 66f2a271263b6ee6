/*
 * Checks a job and its options through JSON in both directions, through the CHANGED signal and
 * through creation from a file on disk. The JSON tests look at the text as well as the values, so
 * the order of the keys is held fixed too. Creation draws on the file itself, a key pair factory
 * and a length probe. The last two are replaced by hooks here, so the test needs neither real keys
 * nor real media.
 */
#include "data/Q7XJob.h"

#include "data/MediaLengthProbe.h"
#include "support/TempDir.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

TEST(Q7XJobOptionsTest, DefaultJsonFormAndLookups)
{
    json_t* object = Q7XJobOptions().asJsonObject();
    // json_dumps returns a malloc'ed string, hence the free below. The object is released only
    // after options have been read back from it.
    char* text = json_dumps(object, JSON_PRESERVE_ORDER);
    EXPECT_STREQ(text, "{\"tsPattern\": \"#HH:MM:ss-m#\", \"tsPlacement\": \"END_OF_PARAGRAPH\", "
                       "\"pauseType\": \"FIX\", \"pauseThresholdSeconds\": 1000}");
    EXPECT_EQ(Q7XJobOptions(object), Q7XJobOptions());
    free(text);
    json_decref(object);
    // The lookup is case-sensitive: the lower-case spelling falls back to NOWHERE, just as an
    // empty pause type falls back to NONE.
    EXPECT_EQ(Q7XJobOptions::stringToTsPosition("end_of_paragraph"), Q7XJobOptions::NOWHERE);
    EXPECT_EQ(Q7XJobOptions::stringToPauseType(""), Q7XJobOptions::NONE);
    EXPECT_EQ(Q7XJobOptions().getPauseTreshhold(), 3000);
}

TEST(Q7XJobTest, JsonRoundTripKeepsKeyOrderAndDefaults)
{
    auto job = Q7XJob::create();
    job->setFilePath(L"/m/\u00e4.wav");
    job->setTechnicalId("t1");
    job->setMediaLengthSeconds(61);
    job->setFileSize(1234);
    job->setChkSum(4294967295u);
    // The length is given because the key holds a NUL byte. A plain literal would end at "pr", and
    // the round trip has to carry all five bytes.
    job->setKeys({"pub", std::string("pr\0iv", 5)});
    job->setState(Q7XJob::QUEUED);
    const std::string json = job->asJson();
    // Position 1 is right behind the opening brace, so FilePath is the first key.
    EXPECT_EQ(json.find("\"FilePath\""), 1u);
    EXPECT_LT(json.find("\"TechnicalId\""), json.find("\"MediaLength\""));
    EXPECT_LT(json.find("\"ChkSum\": 4294967295"), json.find("\"PubKey\""));
    EXPECT_LT(json.find("\"PrivKey\""), json.find("\"Options\""));
    EXPECT_EQ(json.find("WordList"), std::string::npos);

    const auto back = Q7XJob::createFromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getFilePath(), job->getFilePath());
    EXPECT_EQ(back->getChkSum(), 4294967295u);
    EXPECT_EQ(back->getPrivKey(), job->getPrivKey());
    EXPECT_EQ(back->getPubKey(), "pub");
    EXPECT_EQ(back->getMediaLengthSeconds(), 61);
    EXPECT_EQ(back->getFileSize(), 1234u);
    EXPECT_EQ(back->getOptions(), job->getOptions());
    // The state is not carried over: the job was QUEUED when written and comes back INITIAL.
    EXPECT_EQ(back->getState(), Q7XJob::INITIAL);
    EXPECT_FALSE(Q7XJob::createFromJson(""));
    EXPECT_FALSE(Q7XJob::createFromJson("not json"));
    const auto bare = Q7XJob::createFromJson("{}");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->getPrivKey().empty());
}

TEST(Q7XJobTest, ChangeFiresOnlyForWatchedChangesAndAfterUnlock)
{
    auto job = Q7XJob::create();
    int fired = 0;
    job->signal(Q7XJobEvent::CHANGED).connect([&](Q7XJobEventSlotData data) {
        data.job->getState();  // would deadlock if fired under the mutex
        ++fired;
        return SlotResult::NEXT_SLOT;
    });
    // The four calls fire once in total and end in QUEUED, so the other three names cause no
    // change that a listener would hear of.
    job->setStateByQ7RecJobState("JOB_UPLOAD_FINISHED");
    job->setStateByQ7RecJobState("JOB_QUEUED");
    job->setStateByQ7RecJobState("job_error");
    job->setStateByQ7RecJobState("");
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(job->getState(), Q7XJob::QUEUED);
    job->setLang("de");
    job->setStateMessage(L"x");
    job->setOptions(Q7XJobOptions(Q7XJobOptions::NOWHERE, Q7XJobOptions::NONE, 5));
    EXPECT_EQ(fired, 1);
    job->setKeys({"", "b"});
    EXPECT_EQ(fired, 2);
    // The state text is what the job list shows: its change reaches the list, its repetition
    // does not.
    job->setStateText(L"job queued");
    job->setStateText(L"job queued");
    EXPECT_EQ(fired, 3);
}

TEST(Q7XJobTest, CreateChecksFileAndMediaLength)
{
    // A folder of its own: the same test may run in another test program at the same time.
    const TempDir scratch;
    const std::filesystem::path path((scratch / "q7xjob-test.bin").string());
    {
        std::ofstream out(path, std::ios::binary);
        out << "123456789";
    }
    // The nine digits are the customary check input for CRC-32, and this is its known result.
    EXPECT_EQ(Q7XJob::calcCRC(path.string()), 0xCBF43926u);
    EXPECT_FALSE(Q7XJob::calcCRC("/nonexistent/file"));
    const ScopedHook keys(&Q7XJob::setKeyPairFactory, [] { return Q7XJob::KeyPair{"p", "k"}; });
    const ScopedHook probe(&MediaLengthProbe::setProbe,
                           [](const std::wstring&) -> std::optional<std::int64_t> { return 999; });
    // The limit lies between the two probe answers: 999 gives no job, 1000 gives one of 1 second.
    EXPECT_FALSE(Q7XJob::create(path.wstring(), "en", {}));
    MediaLengthProbe::setProbe([](const std::wstring&) { return 1000; });
    const auto job = Q7XJob::create(path.wstring(), "en", {});
    ASSERT_TRUE(job);
    EXPECT_EQ(job->getMediaLengthSeconds(), 1);
    EXPECT_EQ(job->getFileSize(), 9u);
    EXPECT_EQ(job->getPrivKey(), "k");
}
