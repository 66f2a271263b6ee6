/*
 * Runs a transcription client against a scripted service and checks the whole life of its jobs:
 * creation from recordings, upload in chunks, polling, deletion, and resuming after a new login. A
 * fixture logs the client in, and a recorder connected to the client copies its events and their
 * errors. A test scripts the service's answers first, then acts, then lets the workers end and
 * handles the pending events on the main thread. Only after that does it compare the client's job
 * list, the job files on disk, the service's own record and the events told.
 */
#include "Q7XJobService.h"
#include "Q7XService.h"
#include "Q7XTestSupport.h"
#include "Q7XTestTuning.h"
#include "TestCredentialsProvider.h"
#include "data/MediaLengthProbe.h"
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "services/transport/ClientFactory.h"
#include "services/transport/Q7RestClient.h"
#include "services/transport/StatusManager.h"
#include "services/transport/TransportTestSupport.h"
#include "support/TempDir.h"
#include "utils/Converter.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Holds a reference to the client and uses it in its destructor, so it must be destroyed before
// the client. It keeps three separate records (events, reasons, details); a test that runs several
// rounds clears the ones it compares between them.
struct JobEvents : boost::signals2::trackable {
    explicit JobEvents(Q7XClient& observed) : client(observed)
    {
        for (Q7XEvent event : watched) {
            client.connectQ7XEvent(event, &JobEvents::onEvent, this);
        }
    }
    ~JobEvents()
    {
        // Disconnects with the same event, method and object as the constructor connected, so both
        // loops must go over the same list.
        for (Q7XEvent event : watched) {
            client.disconnectQ7XEvent(event, &JobEvents::onEvent, this);
        }
    }
    SlotResult onEvent(Q7XEventSlotData data)
    {
        // The event is recorded once however many errors come with it. The errors are copied here,
        // while the client still holds them, because tests clear the client's store between
        // rounds. A reason and its details are added together, so both lists keep the same order
        // and length until a test clears one of them.
        events.push_back(data.event);
        for (const Q7RestError& error : client.getErrors(data.event)) {
            errors.emplace_back(data.event, error.getReasonStr().utf8_string());
            details.emplace_back(data.event, error.getDetails());
        }
        return SlotResult::NEXT_SLOT;
    }
    /// The reasons of the errors announced under `event`.
    std::vector<std::string> reasons(Q7XEvent event) const
    {
        // Keeps the order in which the reasons were told and keeps duplicates, so a test that
        // compares the whole vector also fails on an error told twice or on one too many.
        std::vector<std::string> found;
        for (const auto& [stored, reason] : errors) {
            if (stored == event) {
                found.push_back(reason);
            }
        }
        return found;
    }
    // Counts announcements, not errors: one event that carries two errors counts as one. Events
    // add up over the whole test unless it clears `events`.
    int count(Q7XEvent event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    // An event missing from this list is never connected and so counts as zero. A test that
    // expects an event not to happen proves something only if the event stands here.
    static constexpr Q7XEvent watched[] = {Q7XEvent::BULK_CREATED,      Q7XEvent::JOB_CREATED,
                                           Q7XEvent::JOB_STATE_CHANGED, Q7XEvent::Q7REC_ERROR,
                                           Q7XEvent::LOGGED_OUT,        Q7XEvent::CREATE_JOB_FAILED,
                                           Q7XEvent::UPLOAD_JOB_FAILED, Q7XEvent::JOB_VANISHED,
                                           Q7XEvent::JOB_DELETED,       Q7XEvent::MEDIA_VANISHED};
    Q7XClient& client;
    std::vector<Q7XEvent> events;
    std::vector<std::pair<Q7XEvent, std::string>> errors;
    /// The details of each error: the recordings it names.
    std::vector<std::pair<Q7XEvent, wxString>> details;
};

class Q7XJobsTest : public testing::Test {
protected:
    // The tuning is shared by the whole suite and installed once. A test that sets a client tuning
    // of its own has to install this one again before it ends, or the tests after it run with the
    // wrong timeouts.
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    void SetUp() override
    {
        // Holds back what the test prints; TearDown() ends the capture. The two must stay paired,
        // since googletest allows one capture of stdout at a time.
        testing::internal::CaptureStdout();
        folder = fs::path(scratch.path().string());
        fs::create_directories(folder / "media");
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        // The server and the job folder are set before the login, which connects to the one and
        // brings back unfinished jobs from the other. The recorder is connected before the login
        // too, so that the events of the login are seen.
        client->addServer(service.baseUrl());
        client->setJobPath((folder / "jobs").string());
        events = std::make_unique<JobEvents>(*client);
        client->login(credentials());
        // A fatal failure in SetUp() makes googletest skip the test body, so a test can count on a
        // session.
        ASSERT_TRUE(client->isLoggedIn());
    }
    void TearDown() override
    {
        // The order matters: the recorder's destructor calls the client, so it goes first. Events
        // still queued are handled after the client has gone, and the status manager, which is
        // shared by the whole program, is reset, so that neither carries over into the next test.
        events.reset();
        client.reset();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
        const std::string output = testing::internal::GetCapturedStdout();
        // The captured output is printed for a failed test and dropped for a passed one.
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    Credentials credentials() const { return q7x_test::serviceCredentials(service); }
    std::wstring media(const std::string& name, const std::string& content)
    {
        return q7x_test::writeMedia(folder / "media", name, content);
    }
    /// Lets the uploads end and the main thread take their events.
    void settle()
    {
        // Joining first means that what the workers queued is there when the pending events are
        // handled; the other way round, late events would be missed. The workers are opened again
        // because tests go on creating jobs after this call.
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }
    std::vector<std::string> errorReasons(Q7XEvent event) const { return events->reasons(event); }

    // Media are files not ending in ".txt"; each second of them is one byte.
    ScopedHook<MediaLengthProbe::Probe> probe{
        &MediaLengthProbe::setProbe, [](const std::wstring& path) -> std::optional<std::int64_t> {
            // No length means that the file is no recording, which is how a test gets a file that
            // the client refuses without asking the service.
            if (path.ends_with(L".txt")) {
                return std::nullopt;
            }
            // The length is in milliseconds: a file of 10 bytes gives 10000, which is ten seconds.
            // A file needs at least one byte to last a second.
            return static_cast<std::int64_t>(fs::file_size(Converter::wstr2StdPath(path))) * 1000;
        }};
    // Gives each new job the same fixed key pair, so that no real keys have to be generated.
    ScopedHook<std::function<Q7XJob::KeyPair()>> keys{&Q7XJob::setKeyPairFactory, [] {
                                                          return Q7XJob::KeyPair{"PUB\n", "PRIV\n"};
                                                      }};
    // A folder of its own: the same test may run in another test program at the same time.
    TempDir scratch;
    // Holds the media and the job files side by side. A job file written one level too high would
    // land directly in it, which a test below looks for.
    fs::path folder;
    // Members are built in the order of declaration and destroyed in reverse. The service
    // therefore stands before the two objects built on it and before the client, which stops
    // talking to it first. The hooks above outlive the client for the same reason.
    TestService service;
    Q7XService session{service};
    Q7XJobService jobService{service};
    TestCredentialsProvider provider;
    // Held by pointer so that SetUp() can build it after the credentials are set and TearDown()
    // can destroy it at a chosen moment, before the pending events are handled.
    std::unique_ptr<Q7XClient> client;
    std::unique_ptr<JobEvents> events;
};

// Three files go in and two jobs come out: the probe gives no length for the text file, so it is
// reported in one error while the recordings on either side of it are uploaded.
TEST_F(Q7XJobsTest, BulkCreationUploadsTheMediaInChunksAndSummarisesTheFailure)
{
    const std::wstring first = media("first.wav", "0123456789");
    const std::wstring second = media("notes.txt", "not media");
    const std::wstring third = media("third.mp3", "abcdefgh");
    client->createNewJobs({first, second, third}, "de", Q7XJobOptions(), "Ada, Q7");
    settle();

    const auto listed = client->getJobs();
    // The client hands out a list; the copy into a vector allows access by index. The jobs are
    // shared pointers, so their state can still be read after the copy.
    const std::vector<std::shared_ptr<Q7XJob>> jobs(listed.begin(), listed.end());
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_EQ(jobs[0]->getFilePath(), first);
    EXPECT_EQ(jobs[1]->getFilePath(), third);
    EXPECT_EQ(events->count(Q7XEvent::BULK_CREATED), 1);
    EXPECT_GT(events->count(Q7XEvent::JOB_STATE_CHANGED), 0) << "state and progress are told";
    EXPECT_EQ(errorReasons(Q7XEvent::CREATE_JOB_FAILED), std::vector<std::string>{"Q7CE03"});
    EXPECT_TRUE(client->getErrors(Q7XEvent::UPLOAD_JOB_FAILED).empty());

    const auto seen = jobService.jobs();
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0].bytes, "0123456789");
    // Ten bytes in three chunks fit a chunk size of four: 4 + 4 + 2.
    EXPECT_EQ(seen[0].chunks, 3);
    EXPECT_EQ(seen[1].bytes, "abcdefgh");
    for (const auto& job : seen) {
        EXPECT_EQ(job.badChecksums, 0);
        EXPECT_EQ(job.finishPosts, 1);
        // The name sent with the upload is the technical id with the recording's extension, not
        // the user's file name. third.mp3 arrives as job2.mp3, because the refused text file never
        // reached the service and took no number.
        EXPECT_EQ(job.fileNames.front(),
                  job.technicalId + (job.technicalId == "job1" ? ".wav" : ".mp3"));
        EXPECT_NE(job.request.find("\"wordList\": \"Ada, Q7\""), std::string::npos) << job.request;
    }
    EXPECT_EQ(jobs[0]->getState(), Q7XJob::QUEUED);
    EXPECT_EQ(jobs[0]->getProgressPercent(), 100U);
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job2.q7xj"));
}

// The recording's name has to survive three places: the client's list, the path from which the
// bytes are read, and the extension and content type sent along. The content of each file holds
// its name, so mixed-up files would show.
TEST_F(Q7XJobsTest, RecordingsOfAnyNameAreCreatedListedAndUploaded)
{
    struct Case {
        const char* what;
        std::string name;
        std::string extension;
        // What the client is expected to send: audio/mpeg for both .wav and .m4a, and a type of
        // its own for each video format. The upper-case .MOV is still recognised as video while
        // its extension is sent unchanged.
        std::string contentType;
    };
    const Case cases[] = {
        {"ASCII", "interview.wav", ".wav", "audio/mpeg"},
        {"umlaut", "Gespräch_Åsa_Ñandú_Mäkelä.mp3", ".mp3", "audio/mpeg"},
        {"Cyrillic", "Интервью.m4a", ".m4a", "audio/mpeg"},
        {"CJK", "采访录音.MOV", ".MOV", "video/quicktime"},
        {"emoji", "Podcast \xF0\x9F\x8E\x99.mp4", ".mp4", "video/mp4"},
    };
    std::vector<std::wstring> paths;
    for (const Case& c : cases) {
        paths.push_back(media(c.name, "bytes of " + c.name));
    }
    client->createNewJobs(paths, "de", {}, "");
    settle();

    EXPECT_TRUE(client->getErrors(Q7XEvent::CREATE_JOB_FAILED).empty());
    const auto listed = client->getJobs();
    const std::vector<std::shared_ptr<Q7XJob>> jobs(listed.begin(), listed.end());
    const auto seen = jobService.jobs();
    ASSERT_EQ(jobs.size(), std::size(cases));
    ASSERT_EQ(seen.size(), std::size(cases));
    // One index serves the cases, the client's list and the service's record, because the jobs are
    // created in the order of the paths and both sides keep that order. The size checks above
    // guard the access.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jobs[i]->getFilePath(), paths[i]);
        EXPECT_EQ(jobs[i]->getState(), Q7XJob::QUEUED) << "a finished upload is told at once";
        EXPECT_EQ(seen[i].bytes, "bytes of " + c.name);
        EXPECT_EQ(seen[i].badChecksums, 0);
        ASSERT_FALSE(seen[i].fileNames.empty());
        EXPECT_EQ(seen[i].fileNames.front(), seen[i].technicalId + c.extension);
        EXPECT_EQ(seen[i].contentTypes.front(), c.contentType);
        EXPECT_TRUE(fs::exists(folder / "jobs" / (seen[i].technicalId + ".q7xj")));
    }
}

// The failing recording stands first in each batch, so the good one behind it is uploaded only if
// the failure does not stop the batch.
TEST_F(Q7XJobsTest, ARecordingThatCannotBeCreatedIsNamedAndTheOthersGoOn)
{
    struct Case {
        const char* what;
        std::wstring failing;
        std::wstring named;
    };
    const std::wstring mediaFolder = Converter::str2wstr((folder / "media").string());
    // The first file is never written. The second name holds half of a UTF-16 surrogate pair,
    // which has no UTF-8 form, so the message has to show the replacement character U+FFFD in its
    // place.
    const Case cases[] = {
        {"a recording that is gone", mediaFolder + L"/z_M\u00e4kel\u00e4.wav",
         L"z_M\u00e4kel\u00e4.wav"},
        {"a name without a UTF-8 form", mediaFolder + L"/bad_" + wchar_t(0xD800) + L".wav",
         L"bad_\uFFFD.wav"},
    };
    std::size_t created = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter gives each round a file of its own. The client and the service keep the jobs
        // of earlier rounds, so both sizes below grow by one: 1 after the first round, 2 after the
        // second.
        const std::wstring good = media("a_first_" + std::to_string(created) + ".wav", "1234");
        client->createNewJobs({c.failing, good}, "en", {}, "");
        settle();
        ++created;

        const auto listed = client->getJobs();
        ASSERT_EQ(listed.size(), created);
        EXPECT_EQ(listed.back()->getFilePath(), good);
        ASSERT_EQ(jobService.jobs().size(), created);
        EXPECT_EQ(jobService.jobs().back().bytes, "1234") << "the good one is uploaded";
        ASSERT_EQ(events->details.size(), 1U) << "one error is shown";
        EXPECT_EQ(events->details.front().first, Q7XEvent::CREATE_JOB_FAILED);
        const wxString named = events->details.front().second;
        EXPECT_EQ(named, wxString(c.named) + ": q7 cannot read it as a recording: it was moved "
                                             "or deleted, cannot be read, or is shorter than a "
                                             "second.");
        // The client's store and the recorder's copy are separate, so both are emptied before the
        // next round expects exactly one error.
        client->clearErrors(Q7XEvent::CREATE_JOB_FAILED);
        events->details.clear();
    }
}

// A refusal that stops the batch (no quota, the service failing or refusing the session) leaves
// the recordings after it untried: each one is named with the reason, as the refused one is.
TEST_F(Q7XJobsTest, ARefusalThatStopsTheBatchNamesEveryRecordingNotStarted)
{
    // `reason` is the code the service sends with the refusal. `created` is the number of jobs a
    // round adds, and `sessionErrors` lists what is told as a general error besides the failed
    // creation. An exhausted quota concerns the creation alone, so its list is empty.
    struct Case {
        const char* what;
        int status;
        const char* reason;
        std::size_t created;
        std::vector<std::string> sessionErrors;
    };
    // The last case ends the session (the others keep it for the next round).
    const Case cases[] = {
        {"quota exhausted", 402, "Q7E36", 1, {}},
        {"the service fails", 503, "Q7E99", 1, {"Q7E99"}},
        {"the service refuses the session", 403, "Q7E98", 1, {"Q7E98"}},
        {"the login is no longer valid", 401, "Q7E97", 1, {"Q7E97"}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The name takes the number before the increment and the checks below use it after. In the
        // first round the files end in 0 and `round` is 1, so two requests are expected by then,
        // four after the second round, and so on.
        const std::string n = std::to_string(round++);
        const std::wstring first = media("first" + n + ".wav", "1234");
        // The answers are scripted in the order of the requests: the first recording is accepted
        // and the second refused. The third has no answer of its own, as no request for it may
        // arrive.
        jobService.acceptCreation();
        jobService.refuseCreation(c.status, c.reason);
        client->createNewJobs(
            {first, media("second" + n + ".wav", "5678"), media("third" + n + ".wav", "9012")},
            "en", {}, "");
        settle();
        EXPECT_EQ(jobService.createRequests(), 2 * round) << "the third is not tried";
        const bool signedOut = c.status == 401;
        // The events are not cleared between rounds, so this total also shows that none of the
        // earlier refusals ended the session.
        EXPECT_EQ(events->count(Q7XEvent::LOGGED_OUT), signedOut ? 1 : 0);
        if (!signedOut) {
            // The one accepted recording of each round stays listed, so the third round expects
            // three jobs.
            EXPECT_EQ(client->getJobs().size(), c.created * round);
        }
        std::vector<wxString> named;
        for (const auto& [event, details] : events->details) {
            if (event == Q7XEvent::CREATE_JOB_FAILED) {
                named.push_back(details);
            }
        }
        // One event carries the whole batch: a single text with a line for each recording that
        // failed, in the order of the batch.
        ASSERT_EQ(named.size(), 1U);
        EXPECT_EQ(named.front(), wxString::FromUTF8("second" + n +
                                                    ".wav: The service refused it: The job is "
                                                    "refused.\nthird" +
                                                    n +
                                                    ".wav: Not started: the service stopped the "
                                                    "upload at \u201csecond" +
                                                    n + ".wav\u201d."));
        EXPECT_EQ(errorReasons(Q7XEvent::Q7REC_ERROR), c.sessionErrors);
        client->clearErrors(Q7XEvent::CREATE_JOB_FAILED);
        client->clearErrors(Q7XEvent::Q7REC_ERROR);
        events->details.clear();
        events->errors.clear();
    }
}

// A batch of the recordings a transcriber meets, against a service that refuses, fails, or
// answers a creation without a job: every recording either reaches the service whole (one
// create each) or is named with its reason. The recordings created before a refusal that stops
// the batch are uploaded all the same; a creation answered without a job is no job: it is
// neither listed nor created again by an upload.
TEST_F(Q7XJobsTest, EveryRecordingOfABatchIsUploadedWholeOrNamedWithItsReason)
{
    // Decides three things for each recording: whether a create request is expected, which text
    // names it, and whether the service ends up with a job. NOT_TRIED and UNREADABLE send no
    // request; UPLOADED and WAITS_FOR_LOGIN are named in no error.
    enum Outcome {
        UPLOADED,
        REFUSED,
        NOT_REGISTERED,
        NOT_TRIED,
        UNREADABLE,
        WAITS_FOR_LOGIN,
        /// Answered 201 with the id of the first job listed before the batch.
        HELD_ID,
    };
    struct Recording {
        std::string name;
        Outcome outcome;
        /// The service's answer to its creation; none: the job is created.
        std::optional<ScriptedFault> answer = std::nullopt;
    };
    struct Case {
        const char* what;
        std::vector<Recording> recordings;
    };
    const auto refusal = [](int status, const char* reason) {
        return ScriptedFault::answer(
            status, TestService::errorBody(reason, "Refused", "The job is refused."));
    };
    // The status says created, but the body holds no technical id, so there is no job to upload
    // to. The page below is the same case with a body that is not even JSON.
    const ScriptedFault noJob = ScriptedFault::answer(201, "{}");
    const ScriptedFault proxyPage =
        ScriptedFault::html(201, "<html><body><h1>Welcome</h1></body></html>");
    // The last case ends the session.
    const Case cases[] = {
        {"the service fails at the third",
         {{"Gespräch.mp3", UPLOADED},
          {"интервью.wav", UPLOADED},
          {"会议.flac", REFUSED, refusal(500, "Q7E99")},
          {"\xF0\x9F\x8E\xA4 take 1.ogg", NOT_TRIED}}},
        {"the service refuses the session at the third",
         {{"Ça_va «Øresund».m4a", UPLOADED},
          {"clip.mp4", UPLOADED},
          {"refused.wav", REFUSED, refusal(403, "Q7E98")},
          {"after.wav", NOT_TRIED}}},
        {"creations answered without a job",
         {{"first.wav", UPLOADED},
          {"empty answer.wav", NOT_REGISTERED, noJob},
          {"proxy page.wav", NOT_REGISTERED, proxyPage},
          {"notes.txt", UNREADABLE},
          {"last.mp4", UPLOADED}}},
        {"a creation answered with the id of a listed job",
         {{"before.wav", UPLOADED}, {"same id.wav", HELD_ID}, {"after.wav", UPLOADED}}},
        // Named with the folders that tell them apart.
        {"two recordings of one name from two folders",
         {{"day 1/take.wav", NOT_REGISTERED, noJob}, {"day 2/take.wav", NOT_REGISTERED, noJob}}},
        {"the login is no longer valid at the second",
         {{"kept.wav", WAITS_FOR_LOGIN},
          {"refused again.wav", REFUSED, refusal(401, "Q7E97")},
          {"never.wav", NOT_TRIED}}},
    };
    // Both totals run over all cases, because the service keeps counting. The first case adds
    // three requests (two accepted, one refused) and two jobs; the recording that was not tried
    // adds neither.
    int posts = 0;
    std::size_t servedJobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> paths;
        // Filled when the loop reaches the refused recording. The text of a NOT_TRIED one quotes
        // it, so in a case the refused recording has to stand before those not tried.
        std::string stoppedAt;
        int expectedPosts = 0;
        wxString expectedNames;
        // The job whose id a creation is answered with, and every job file as it was.
        const auto before = client->getJobs();
        // The first case starts with an empty list and has no such job. For the later ones it is
        // the first recording of the first case, which stays listed until the session ends.
        const std::shared_ptr<Q7XJob> held = before.empty() ? nullptr : before.front();
        const std::string heldKey = held ? held->getPrivKey() : std::string();
        std::map<fs::path, std::string> jobFiles;
        // Before the first case the job folder may not exist yet, and iterating over a missing
        // folder throws. The default iterator is the end iterator, so the loop then runs zero
        // times.
        for (const auto& entry : fs::exists(folder / "jobs")
                                     ? fs::directory_iterator(folder / "jobs")
                                     : fs::directory_iterator()) {
            std::ifstream in(entry.path(), std::ios::binary);
            jobFiles[entry.path()] = {std::istreambuf_iterator<char>(in), {}};
        }
        for (const Recording& recording : c.recordings) {
            // Two names contain a folder, such as "day 1/take.wav", which has to exist before the
            // file can be written.
            fs::create_directories((folder / "media" / recording.name).parent_path());
            paths.push_back(media(recording.name, "the bytes of " + recording.name));
            if (recording.outcome == HELD_ID) {
                // Stops a case that uses HELD_ID while nothing is listed, before the null pointer
                // is used below.
                ASSERT_TRUE(held);
                jobService.answerCreation(
                    ScriptedFault::answer(201, "{\"technicalId\":\"" + held->getTechnicalId() +
                                                   "\",\"status\":\"QUEUED\"}"));
                ++expectedPosts;
            } else if (recording.outcome != UNREADABLE && recording.outcome != NOT_TRIED) {
                // The number of requests and the scripted answers grow together, in the order of
                // the batch. An answer scripted for a recording that sends no request would be
                // taken by the one after it.
                ++expectedPosts;
                if (recording.answer) {
                    jobService.answerCreation(*recording.answer);
                } else {
                    jobService.acceptCreation();
                }
            }
            if (recording.outcome == REFUSED) {
                stoppedAt = recording.name;
            }
            std::string because;
            switch (recording.outcome) {
            case REFUSED:
                because = "The service refused it: The job is refused.";
                break;
            case NOT_REGISTERED:
                because = "q7 could not register it with the service.";
                break;
            case HELD_ID:
                // Only the file name of the held job is quoted, not its path: AfterLast('/') takes
                // what follows the last slash.
                because = "The service answered with a job that q7 holds already, that of \u201c" +
                          wxString(held->getFilePath()).AfterLast('/').utf8_string() +
                          "\u201d: nothing of it was changed.";
                break;
            case NOT_TRIED:
                because =
                    "Not started: the service stopped the upload at \u201c" + stoppedAt + "\u201d.";
                break;
            case UNREADABLE:
                because = "q7 cannot read it as a recording: it was moved or deleted, cannot be "
                          "read, or is shorter than a second.";
                break;
            default:
                break;
            }
            // A recording without a reason is expected to succeed or to wait, and is left out of
            // the text. The others are joined by line breaks, with none before the first.
            if (!because.empty()) {
                expectedNames += (expectedNames.empty() ? "" : "\n") +
                                 wxString::FromUTF8(recording.name + ": " + because);
            }
        }
        client->createNewJobs(paths, "en", {}, "");
        settle();
        posts += expectedPosts;
        EXPECT_EQ(jobService.createRequests(), posts) << "one create per recording";
        std::vector<wxString> named;
        for (const auto& [event, details] : events->details) {
            if (event == Q7XEvent::CREATE_JOB_FAILED) {
                named.push_back(details);
            }
        }
        // Exactly one event is expected for the batch, with the names and reasons in order. Each
        // case holds at least one recording that fails, so the text is not empty.
        EXPECT_EQ(named, std::vector<wxString>{expectedNames});
        // The held job's key must not be replaced by that of the recording whose creation was
        // answered with its id, since the job belongs to another recording.
        if (held) {
            EXPECT_EQ(held->getPrivKey(), heldKey);
        }
        if (std::any_of(c.recordings.begin(), c.recordings.end(),
                        [](const Recording& recording) { return recording.outcome == HELD_ID; })) {
            const auto now = client->getJobs();
            EXPECT_EQ(std::count_if(now.begin(), now.end(),
                                    [&held](const std::shared_ptr<Q7XJob>& mine) {
                                        return mine->getTechnicalId() == held->getTechnicalId();
                                    }),
                      1)
                << "listed once";
        }
        for (const auto& [file, bytes] : jobFiles) {
            // Of the files read before the batch, only that of the held job is compared byte by
            // byte. A new job saved under the same technical id would have written over it.
            if (held && file.stem() == held->getTechnicalId()) {
                std::ifstream in(file, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes)
                    << "the held job's file is not written over";
            }
        }

        // The service's jobs of this batch, in order, are those of its created recordings.
        const auto seen = jobService.jobs();
        const auto listed = client->getJobs();
        for (const Recording& recording : c.recordings) {
            // The other outcomes leave no job at the service. Skipping them keeps `servedJobs` in
            // step with the service's record, which holds accepted recordings only.
            if (recording.outcome != UPLOADED && recording.outcome != WAITS_FOR_LOGIN) {
                continue;
            }
            SCOPED_TRACE(recording.name);
            // Stops before the index runs past the record when the service holds fewer jobs than
            // expected.
            ASSERT_LT(servedJobs, seen.size());
            const Q7XJobService::Job& job = seen[servedJobs++];
            EXPECT_TRUE(fs::exists(folder / "jobs" / (job.technicalId + ".q7xj")));
            // The recording accepted before the 401 is registered and has its job file, but the
            // session ended before its bytes were sent. It is not looked for in the client's list.
            if (recording.outcome == UPLOADED) {
                EXPECT_EQ(job.bytes, "the bytes of " + recording.name) << "arrived whole";
                EXPECT_EQ(job.finishPosts, 1);
                EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                                        [&job](const std::shared_ptr<Q7XJob>& mine) {
                                            return mine->getTechnicalId() == job.technicalId;
                                        }),
                          1);
            } else {
                EXPECT_TRUE(job.bytes.empty()) << "the next login resumes it";
            }
        }
        // After the first case this is 2, after the second 4. A job created again by an upload
        // would make the record longer than the count of accepted recordings.
        EXPECT_EQ(seen.size(), servedJobs) << "no recording is created twice";
        EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [](const auto& job) {
            return !job->getTechnicalId().empty();
        })) << "a creation without a job is not listed";
        client->clearErrors(Q7XEvent::CREATE_JOB_FAILED);
        client->clearErrors(Q7XEvent::Q7REC_ERROR);
        events->details.clear();
        events->errors.clear();
    }
    EXPECT_EQ(events->count(Q7XEvent::LOGGED_OUT), 1) << "only the expired login ends the session";
}

// Comparing the whole vector shows that the service's code stands alone: the client adds no code
// of its own to the refusal.
TEST_F(Q7XJobsTest, ARefusedSingleFileStoresOnlyTheServiceError)
{
    jobService.refuseCreation(400, "Q7E27");
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    EXPECT_TRUE(client->getJobs().empty());
    EXPECT_EQ(errorReasons(Q7XEvent::CREATE_JOB_FAILED), std::vector<std::string>{"Q7E27"});
}

// The technical id names both the job file and the uploaded file, so an id holding a path could
// lead a write to another folder.
TEST_F(Q7XJobsTest, AnUnusableTechnicalIdWritesNothingOutsideTheJobFolder)
{
    jobService.setNextTechnicalId("../x");
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    ASSERT_EQ(client->getJobs().size(), 1U) << "the job is kept in memory";
    // Where the raw id would lead: "jobs/../x.q7xj" is "x.q7xj" directly in the test's folder. The
    // next line rules out a file under the shortened id as well.
    EXPECT_FALSE(fs::exists(folder / "x.q7xj"));
    EXPECT_FALSE(fs::exists(folder / "jobs" / "x.q7xj"));
    for (const auto& job : jobService.jobs()) {
        for (const std::string& name : job.fileNames) {
            EXPECT_EQ(name.find('"'), std::string::npos);
        }
    }
}

// The file name stands between quotes in a header line of the multipart body. A quote would end
// the name early, and a line break would end the header.
TEST_F(Q7XJobsTest, QuotesAndLineBreaksNeverReachTheMultipartFileName)
{
    jobService.setNextTechnicalId("id\"x");
    client->createNewJobs({media("a.w\"a\r\nv", "1234")}, "en", {}, "");
    settle();
    const auto seen = jobService.jobs();
    ASSERT_EQ(seen.size(), 1U);
    ASSERT_FALSE(seen[0].fileNames.empty());
    // The quote is dropped from the id, giving "idx". Without its quote, carriage return and line
    // feed, the extension becomes ".wav". The bytes still come from the file under its real name.
    EXPECT_EQ(seen[0].fileNames.front(), "idx.wav");
    EXPECT_EQ(seen[0].bytes, "1234");
}

// The service tells the client which part of the file to send next. Each case makes that answer
// unusable or the end of the upload never come, and the client has to give up with one error
// instead of going on.
TEST_F(Q7XJobsTest, FaultyDescriptorsAndEndlessFinishingEndTheUpload)
{
    struct Case {
        const char* name;
        std::optional<std::int64_t> size;
        bool endlessFinish;
    };
    // The file has four bytes. The first size is one byte over the client's limit, the second asks
    // for nothing, and the third reaches beyond the end of the file. No size leaves the choice to
    // the service, so that the last case gets as far as finishing.
    const Case cases[] = {{"oversized", Q7XClient::MAX_CHUNK_BYTES + 1, false},
                          {"empty", 0, false},
                          {"past the end", 100, false},
                          {"endless finish", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        jobService.setDescriptorSize(c.size);
        jobService.setEndlessFinish(c.endlessFinish);
        // Without this the reasons of earlier rounds would still stand in the vector that is
        // compared as a whole below.
        events->errors.clear();
        client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
        settle();
        EXPECT_EQ(errorReasons(Q7XEvent::UPLOAD_JOB_FAILED), std::vector<std::string>{"Q7CE00"});
        if (c.endlessFinish) {
            ASSERT_FALSE(jobService.jobs().empty());
            // The client repeats the finishing request while the service does not confirm the end;
            // this limit is what ends the loop.
            EXPECT_EQ(jobService.jobs().back().finishPosts, Q7XClient::MAX_FINISH_POSTS);
        }
    }
}

// The service sends the word list back with the created job. If it differs from the one sent, the
// job is still kept and the difference goes to a validation hook, which the subclass below
// overrides to catch the message.
TEST_F(Q7XJobsTest, AMismatchedWordListEchoIsOnlyLogged)
{
    // Declared before the client that writes into it, so that it is destroyed after it.
    std::string logged;
    struct Client : Q7XClient {
        using Q7XClient::Q7XClient;
        void onCreateJobResponseValidationFailed(const std::string& message) const override
        {
            *sink = message;
        }
        // The overridden method is const and cannot change a member, but it can write to the
        // string that this pointer leads to. It must be set before the first job is created.
        std::string* sink = nullptr;
    };
    Client own(&provider);
    own.sink = &logged;
    own.addServer(service.baseUrl());
    own.setJobPath((folder / "jobs").string());
    own.login(credentials());
    jobService.setWordListEcho("Müller, Oberammergau");
    own.createNewJobs({media("a.wav", "1234")}, "en", {}, "Schmidt, Garmisch");
    // settle() would wait for the fixture's client, so this one's workers are joined directly.
    own.joinWorkerThreads();
    EXPECT_EQ(own.getJobs().size(), 1U);
    // The user's words stay out of the log; their sizes tell the mismatch.
    EXPECT_EQ(logged, "wordList mismatch (request of 17 bytes, response of 21 bytes). ");
    EXPECT_EQ(logged.find("Schmidt"), std::string::npos);
}

// The service's text of a job's state is what the job list shows: the end of the upload takes
// the one of the service's answer, and a poll that only changes the text announces it.
TEST_F(Q7XJobsTest, AStateTextThatChangesIsAnnounced)
{
    // Set before the creation, so that the answer that ends the upload already carries this text.
    jobService.setStatusText("JOB_QUEUED", "job queued");
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    ASSERT_EQ(client->getJobs().size(), 1U);
    const std::shared_ptr<Q7XJob> job = client->getJobs().front();
    EXPECT_EQ(job->getState(), Q7XJob::QUEUED);
    EXPECT_EQ(job->getStateText(), L"job queued") << "the text of the upload's last answer";

    jobService.setStates("job1", {"JOB_QUEUED"});
    jobService.setStatusText("JOB_QUEUED", "job queued, about 2 hours");
    // The upload has announced state changes of its own. Counting from here leaves the one event
    // of the poll.
    const int announced = events->count(Q7XEvent::JOB_STATE_CHANGED);
    client->updateJobs(client->getJobs());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(job->getStateText(), L"job queued, about 2 hours");
    EXPECT_EQ(events->count(Q7XEvent::JOB_STATE_CHANGED), announced + 1);
    // The second poll gets the same state and the same text, so nothing may be announced: an event
    // is told for a change, not for each poll.
    client->updateJobs(client->getJobs());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events->count(Q7XEvent::JOB_STATE_CHANGED), announced + 1) << "the same again";
}

// Follows two jobs through several polls, then through a failure of both, and last through one
// being forgotten by the service while the other stays.
TEST_F(Q7XJobsTest, PollingMovesTheJobsOnAndDropsThoseTheServiceForgot)
{
    client->createNewJobs({media("a.wav", "1234"), media("b.wav", "5678")}, "en", {}, "");
    settle();
    // The states are served one after the other, one for each poll, so the three polls below take
    // job1 through 4, 5 and 6. job2 has a single state and stays where it is.
    jobService.setStates("job1", {"JOB_QUEUED", "JOB_IN_PROGRESS", "TRANSCRIPT_PROVIDED"});
    jobService.setStates("job2", {"JOB_UPLOAD_FINISHED"});
    const auto jobs = client->getJobs();
    ASSERT_EQ(jobs.size(), 2U);
    EXPECT_TRUE(client->hasActiveJob());
    client->updateJobs(jobs);
    // Two different status names of the service, JOB_QUEUED and JOB_UPLOAD_FINISHED, lead to the
    // same state 4.
    EXPECT_EQ(jobs.front()->getState(), 4);
    EXPECT_EQ(jobs.back()->getState(), 4);
    client->updateJobs();
    settle();
    EXPECT_EQ(jobs.front()->getState(), 5);
    client->updateJobs(jobs);
    EXPECT_EQ(jobs.front()->getState(), 6);
    EXPECT_TRUE(jobs.front()->isDeletable());
    EXPECT_EQ(client->getJobUri(jobs.front()), Q7XService::path("myuser/jobs/1"));

    // Both jobs fail at the service: the poll changes the state and the text of each, and
    // tells all that at once.
    jobService.setStatusText("JOB_ERROR", "job failed");
    jobService.setStates("job1", {"JOB_ERROR"});
    jobService.setStates("job2", {"JOB_ERROR"});
    // Events of the earlier polls may still wait in the queue. They are delivered before the
    // record is cleared, or they would be counted with the next poll.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    events->events.clear();
    client->updateJobs(jobs);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(jobs.front()->getState(), Q7XJob::ERROR);
    EXPECT_EQ(jobs.back()->getState(), Q7XJob::ERROR);
    EXPECT_EQ(events->count(Q7XEvent::JOB_STATE_CHANGED), 1);

    events->events.clear();
    jobService.forget("job2");
    client->updateJobs(jobs);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    // `jobs` is a copy taken earlier and still holds both jobs, so the poll asks for job2 as well
    // and finds it gone. The client's own list is the one that shrinks.
    EXPECT_EQ(client->getJobs(), std::list{jobs.front()});
    EXPECT_FALSE(fs::exists(folder / "jobs" / "job2.q7xj"));
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_EQ(events->count(Q7XEvent::JOB_VANISHED), 1);
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 1);
    // The remaining job is in the error state, which does not count as active.
    EXPECT_FALSE(client->hasActiveJob());
}

// The job file goes only when two answers agree: a well-formed list without the job, and a 404 or
// 410 from the job's own address with the service's own error body. A page from a proxy, an empty
// body or a broken list is no proof, and the file stays.
TEST_F(Q7XJobsTest, AJobFileGoesOnlyWhenACompleteListLeavesTheJobOutAndItsAddressSaysItIsGone)
{
    // "%ID%" stands for the polled job's technical id. The job's own address answers with
    // `addressStatus` (0: as the service has it, 200).
    const std::string html404 = "<html><body>404 - Not Found</body></html>";
    const std::string serviceError = TestService::errorBody("Q7E44", "Not found", "No such job.");
    struct Case {
        const char* name;
        std::string answer;
        int addressStatus;
        std::string addressBody;
        bool deleted;
    };
    const Case cases[] = {
        {"empty list, address gone", R"({"_embedded": {"jobs": []}})", 404, serviceError, true},
        {"empty list, address says 410", R"({"_embedded": {"jobs": []}})", 410, serviceError, true},
        {"other jobs only, address gone",
         R"({"_embedded": {"jobs": [{"technicalId": "other", "status": "JOB_QUEUED"}]}})", 404,
         serviceError, true},
        {"empty list, address still answers", R"({"_embedded": {"jobs": []}})", 0, "", false},
        {"empty list, address fails", R"({"_embedded": {"jobs": []}})", 500, serviceError, false},
        {"empty list, 404 page of a proxy", R"({"_embedded": {"jobs": []}})", 404, html404, false},
        {"empty list, 404 page of nginx", R"({"_embedded": {"jobs": []}})", 404,
         "<html><head><title>404 Not Found</title></head><body><center><h1>404 Not "
         "Found</h1></center><hr><center>nginx</center></body></html>",
         false},
        {"empty list, 404 page of Apache", R"({"_embedded": {"jobs": []}})", 404,
         "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\"><html><head><title>404 Not "
         "Found</title></head><body><h1>Not Found</h1><p>The requested URL was not found on "
         "this server.</p></body></html>",
         false},
        {"empty list, 404 without a body", R"({"_embedded": {"jobs": []}})", 404, "", false},
        {"empty list, 404 with other JSON", R"({"_embedded": {"jobs": []}})", 404,
         R"({"error": "not found"})", false},
        {"empty list, 404 with a reason that is no text", R"({"_embedded": {"jobs": []}})", 404,
         R"({"reason": 404})", false},
        {"listed", R"({"_embedded": {"jobs": [{"technicalId": "%ID%"}]}})", 404, serviceError,
         false},
        {"embedded object without jobs", R"({"_embedded": {}})", 404, serviceError, false},
        {"embedded null", R"({"_embedded": null})", 404, serviceError, false},
        {"embedded text", R"({"_embedded": "jobs"})", 404, serviceError, false},
        {"jobs null", R"({"_embedded": {"jobs": null}})", 404, serviceError, false},
        {"jobs text", R"({"_embedded": {"jobs": "%ID%"}})", 404, serviceError, false},
        {"jobs object", R"({"_embedded": {"jobs": {"technicalId": "x"}}})", 404, serviceError,
         false},
        {"no embedded", R"({"jobs": []})", 404, serviceError, false},
        {"array answer", "[]", 404, serviceError, false},
        {"no JSON", "<html>maintenance</html>", 404, serviceError, false},
        {"an element without id", R"({"_embedded": {"jobs": [{"status": "JOB_QUEUED"}]}})", 404,
         serviceError, false},
        {"an element that is no object", R"({"_embedded": {"jobs": [7]}})", 404, serviceError,
         false},
        {"an id that is no text", R"({"_embedded": {"jobs": [{"technicalId": 7}]}})", 404,
         serviceError, false},
    };
    int created = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client->createNewJobs({media("m" + std::to_string(created) + ".wav", "12")}, "en", {}, "");
        settle();
        ++created;
        // The new job is the last one in the list; the jobs kept from earlier cases stand before
        // it.
        const std::shared_ptr<Q7XJob> job = client->getJobs().back();
        const std::string id = job->getTechnicalId();
        ASSERT_EQ(id, "job" + std::to_string(created));
        const fs::path file = folder / "jobs" / (id + ".q7xj");
        ASSERT_TRUE(fs::exists(file));
        std::string answer = c.answer;
        // Puts the id in at each place. The search starts again from the beginning and ends
        // because an id such as "job3" does not contain the placeholder.
        for (std::size_t at = answer.find("%ID%"); at != std::string::npos;
             at = answer.find("%ID%")) {
            answer.replace(at, 4, id);
        }
        // Takes away the answers of the case before, so that the list and the address answer as
        // this case says.
        service.clearFaults();
        service.addFault("GET", Q7XService::path("myuser/jobs"),
                         ScriptedFault::answer(200, answer));
        if (c.addressStatus != 0) {
            // A body that begins with '<' is served as an HTML page and any other body, the empty
            // one included, as an ordinary answer. The client has to tell the two kinds of 404
            // apart.
            const bool page = c.addressBody.rfind('<', 0) == 0;
            service.addFault("GET", job->getUri(),
                             page ? ScriptedFault::html(c.addressStatus, c.addressBody)
                                  : ScriptedFault::answer(c.addressStatus, c.addressBody));
        }
        events->events.clear();
        const transporttest::LogCapture log;
        // Only this job is polled, so the jobs left from earlier cases are not counted as missing
        // from the list.
        client->updateJobs({job});
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        EXPECT_EQ(fs::exists(file), !c.deleted);
        // Every job file removed is logged, with the answer that counted it gone.
        EXPECT_EQ(log.text().find("Job file removed: " + file.string()) != std::string::npos,
                  c.deleted)
            << log.text();
        if (c.deleted) {
            EXPECT_NE(log.text().find(id + " is not listed and its address answered " +
                                      std::to_string(c.addressStatus)),
                      std::string::npos)
                << log.text();
        }
        const auto jobs = client->getJobs();
        EXPECT_EQ(std::find(jobs.begin(), jobs.end(), job) != jobs.end(), !c.deleted);
        EXPECT_EQ(events->count(Q7XEvent::JOB_VANISHED), c.deleted ? 1 : 0);
        EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), c.deleted ? 1 : 0);
    }
    service.clearFaults();
}

// First the service refuses the deletion, then it allows it. The file and the list entry may go
// only after the service has agreed, while a refusal is told as an error.
TEST_F(Q7XJobsTest, DeletionRemovesTheJobAtTheServiceAndItsFile)
{
    client->createNewJobs({media("a.wav", "1234"), media("b.wav", "5678")}, "en", {}, "");
    settle();
    const auto jobs = client->getJobs();
    ASSERT_EQ(jobs.size(), 2U);
    jobService.refuseDeletion(404);
    client->deleteJob(jobs.front());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(client->getJobs().size(), 2U) << "a refused deletion keeps the job";
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_EQ(events->count(Q7XEvent::Q7REC_ERROR), 1);

    jobService.refuseDeletion(0);
    events->events.clear();
    client->deleteJob(jobs.front());
    // The repeated call meets a job that has already left the list, so the deletion is told once
    // and the other job is untouched.
    client->deleteJob(jobs.front());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(client->getJobs(), std::list{jobs.back()});
    EXPECT_FALSE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 1);
    EXPECT_EQ(jobService.jobs().front().deletes, 2);

    // Neither a job that was never added to the list nor a null pointer may lead to a deletion
    // event.
    auto unregistered = Q7XJob::create();
    client->deleteJob(unregistered);
    client->deleteJob(nullptr);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 1) << "a job not in the list is not deleted";
}

TEST_F(Q7XJobsTest, ADeletedJobIsLogged)
{
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    ASSERT_EQ(client->getJobs().size(), 1U);
    // The capture starts after the upload, so the text found below comes from the deletion.
    const transporttest::LogCapture log;
    client->deleteJob(client->getJobs().front());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(client->getJobs().empty());
    EXPECT_NE(log.text().find("Job job1 deleted"), std::string::npos) << log.text();
}

TEST_F(Q7XJobsTest, AJobWhoseAddressCannotBeReadStaysWithItsFile)
{
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    ASSERT_EQ(client->getJobs().size(), 1U);
    const std::shared_ptr<Q7XJob> job = client->getJobs().front();
    // A job file of an earlier run may hold no address: the deletion polls for it first.
    job->setUri("");
    // The list request that should yield the address fails, so the client does not know where to
    // send the deletion. The service's count of zero deletions below shows that it sent none.
    service.addFault("GET", Q7XService::path("myuser/jobs"),
                     ScriptedFault::answer(500, TestService::errorBody("Q7E99", "Busy", "Later")));
    events->events.clear();
    client->deleteJob(job);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(client->getJobs(), std::list{job}) << "the file is the only key to the transcript";
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 0);
    EXPECT_EQ(events->count(Q7XEvent::Q7REC_ERROR), 1);
    ASSERT_EQ(jobService.jobs().size(), 1U);
    EXPECT_EQ(jobService.jobs().front().deletes, 0);

    // Once the address can be read, the service deletes the job and then the file goes.
    service.clearFaults();
    client->deleteJob(job);
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(client->getJobs().empty());
    EXPECT_FALSE(fs::exists(folder / "jobs" / "job1.q7xj"));
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 1);
    EXPECT_EQ(jobService.jobs().front().deletes, 1);
}

TEST_F(Q7XJobsTest, AStalledAddressPollIsToldAndEndsTheSessionOnlyWhenTheServiceIsGone)
{
    client->createNewJobs({media("a.wav", "1234")}, "en", {}, "");
    settle();
    ASSERT_EQ(client->getJobs().size(), 1U);
    const std::shared_ptr<Q7XJob> job = client->getJobs().front();
    job->setUri("");
    // Requests give up after a second and a half instead of twenty.
    ClientFactory::setClientTuning([](Q7RestClient& tuned) {
        tuned.setRetryPause(1ms);
        tuned.setProbeTimeout(2s);
        tuned.setTimeout(1500ms);
    });
    const struct {
        const char* name;
        bool rootStalls;
        std::vector<std::string> told;
        bool signedOut;
    } cases[] = {
        // The job list never comes, but the service still answers: the user is told and stays.
        {"only the poll stalls", false, {"Q7CE05"}, false},
        // Nothing answers any more: the session ends as a lost connection.
        {"everything stalls", true, {}, true},
    };
    // The second round uses the same job: the first one left the session open and the address
    // unread, so the deletion has to poll again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.addFault("GET", Q7XService::path("myuser/jobs"), ScriptedFault::stall());
        // The root address is what tells a slow request from a lost connection. While it answers,
        // the stall is told as an error; once it stalls too, the session ends instead.
        if (c.rootStalls) {
            service.addFault("GET", TestService::ROOT, ScriptedFault::stall());
        }
        events->events.clear();
        events->errors.clear();
        client->deleteJob(job);
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        EXPECT_EQ(errorReasons(Q7XEvent::Q7REC_ERROR), c.told);
        EXPECT_EQ(events->count(Q7XEvent::LOGGED_OUT), c.signedOut ? 1 : 0);
        if (!c.signedOut) {
            EXPECT_EQ(client->getJobs(), std::list{job});
        }
        EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj"))
            << "the file is the only key to the transcript";
        service.clearFaults();
    }
    // Puts the suite's tuning back, since the suite installs it only once.
    Q7XTestTuning::install();
}

TEST_F(Q7XJobsTest, ALogoutDuringAnUploadStopsItWithoutAnError)
{
    // One byte in each chunk makes the upload take 50 rounds. A single delayed answer already
    // lasts longer than the sleep below, so the logout comes while the upload is still going on.
    jobService.setChunkSize(1);
    service.addFault("GET", Q7XService::path("myuser/jobs/1/nextChunk"),
                     ScriptedFault::delayed(300ms));
    client->createNewJobs({media("a.wav", std::string(50, 'x'))}, "en", {}, "");
    std::this_thread::sleep_for(50ms);
    client->logout();
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_FALSE(client->isLoggedIn());
    EXPECT_TRUE(events->reasons(Q7XEvent::UPLOAD_JOB_FAILED).empty());
    ASSERT_EQ(jobService.jobs().size(), 1U);
    // Fewer than all bytes arrived, which shows that the logout cut the upload short instead of
    // waiting for its end.
    EXPECT_LT(jobService.jobs().front().received, 50);
    EXPECT_TRUE(fs::exists(folder / "jobs" / "job1.q7xj")) << "the logout writes the job files";
}

// Two uploads are cut off by a logout, and one of the recordings is deleted before the next login.
// That login has to finish the first job and remove the second, both at the service and on disk.
TEST_F(Q7XJobsTest, TheLoginResumesUploadsAndDropsJobsWhoseMediaVanished)
{
    jobService.setChunkSize(1);
    service.addFault("GET", Q7XService::path("myuser/jobs/1/nextChunk"),
                     ScriptedFault::delayed(300ms));
    const std::wstring kept = media("kept.wav", "123456");
    const std::wstring gone = media("gone.wav", "abcdef");
    client->createNewJobs({kept, gone}, "en", {}, "");
    std::this_thread::sleep_for(50ms);
    client->logout();
    // The logout empties the list in memory. The jobs live on in their files, from which the next
    // login brings them back.
    ASSERT_TRUE(client->getJobs().empty());
    service.clearFaults();
    fs::remove(gone);
    // Six bytes now fit in one chunk, so the resumed upload ends quickly.
    jobService.setChunkSize(100);
    events->events.clear();

    client->login(credentials());
    settle();
    const auto jobs = client->getJobs();
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs.front()->getFilePath(), kept);
    EXPECT_EQ(events->reasons(Q7XEvent::MEDIA_VANISHED), std::vector<std::string>{"Q7CE06"});
    EXPECT_EQ(events->count(Q7XEvent::JOB_DELETED), 1);
    EXPECT_FALSE(fs::exists(folder / "jobs" / "job2.q7xj"));
    const auto seen = jobService.jobs();
    ASSERT_EQ(seen.size(), 2U);
    // Only the last six bytes are compared, as some may have arrived before the logout. The size
    // is checked first because with fewer than six bytes the subtraction would wrap around and
    // substr() would throw.
    EXPECT_EQ(seen[0].bytes.size() >= 6 ? seen[0].bytes.substr(seen[0].bytes.size() - 6) : "",
              "123456");
    EXPECT_EQ(seen[1].deletes, 1);
}

/// Three jobs whose uploads the last session left unfinished, and whose recordings are gone by
/// now: the next login deletes them at the service.
class VanishedMediaTest : public Q7XJobsTest {
protected:
    // Stalls the first step of each upload, logs out, and then deletes the recordings. The order
    // matters: the files must still exist when the jobs are created and must be gone before the
    // next login. A failed assertion leaves only this helper, not the test that called it.
    void leaveThreeUnfinishedUploads()
    {
        service.addFault("GET", Q7XService::path("myuser/jobs/1/nextChunk"),
                         ScriptedFault::stall());
        service.addFault("GET", Q7XService::path("myuser/jobs/2/nextChunk"),
                         ScriptedFault::stall());
        service.addFault("GET", Q7XService::path("myuser/jobs/3/nextChunk"),
                         ScriptedFault::stall());
        std::vector<std::wstring> paths;
        for (const char* name : {"Gespräch.mp3", "интервью.wav", "会议.flac"}) {
            paths.push_back(media(name, "abcdef"));
        }
        client->createNewJobs(paths, "en", {}, "");
        // A request for the third job's chunk means that all three are registered, since they are
        // created in order. Without the wait the logout could come before the last creation.
        ASSERT_TRUE(q7x_test::pumpUntil([&] {
            return service.requestsFor(Q7XService::path("myuser/jobs/3/nextChunk")).size() == 1;
        }));
        client->logout();
        ASSERT_TRUE(client->getJobs().empty());
        // Lifts the stalls, so that the next login meets a service that answers again.
        service.clearFaults();
        for (const std::wstring& path : paths) {
            fs::remove(Converter::wstr2StdPath(path));
        }
        events->events.clear();
        events->errors.clear();
    }
    bool hasJobFile(const std::string& technicalId) const
    {
        return fs::exists(folder / "jobs" / (technicalId + ".q7xj"));
    }
};

// The user deletes a job in the login's first second, while the login still polls before it
// deletes the jobs whose recordings vanished: the deletion under way is the user's, the login
// sends no second one (whose answer, that the job is gone, would show as an error) and deletes
// the others.
TEST_F(VanishedMediaTest, TheLoginLeavesAJobTheUserDeletesToThatDeletion)
{
    leaveThreeUnfinishedUploads();
    // The job list answers slowly: the user's press comes while the login waits for it.
    service.addFault("GET", Q7XService::path("myuser/jobs"), ScriptedFault::delayed(800ms));
    // Runs in the background, so that this thread can press delete while the login is still
    // waiting for the slow list.
    client->loginAsync(credentials());
    std::shared_ptr<Q7XJob> pressed;
    // The job appears in the list before the delayed answer comes, which opens the gap in which
    // the user can act.
    ASSERT_TRUE(q7x_test::pumpUntil([&] {
        for (const std::shared_ptr<Q7XJob>& job : client->getJobs()) {
            if (job->getTechnicalId() == "job1") {
                pressed = job;
            }
        }
        return pressed != nullptr;
    }));
    client->deleteJobAsync(pressed);
    // Waits for both sides: the client's list must be empty and the service must have seen a
    // deletion of each job. The size is checked before the elements are read.
    ASSERT_TRUE(q7x_test::pumpUntil([&] {
        const auto seen = jobService.jobs();
        return client->getJobs().empty() && seen.size() == 3 && seen[0].deletes > 0 &&
               seen[1].deletes > 0 && seen[2].deletes > 0;
    }));
    // Gives a second deletion, if one were sent, the time to arrive before the count is compared
    // with one.
    settle();
    const auto seen = jobService.jobs();
    for (const auto& job : seen) {
        SCOPED_TRACE(job.technicalId);
        EXPECT_EQ(job.deletes, 1);
        EXPECT_FALSE(hasJobFile(job.technicalId));
    }
    EXPECT_TRUE(errorReasons(Q7XEvent::Q7REC_ERROR).empty());
    EXPECT_EQ(errorReasons(Q7XEvent::MEDIA_VANISHED), std::vector<std::string>{"Q7CE06"});
}

// The deletion of a job whose recording vanished finds the job gone at the service already, or
// gets a page of a server in front of it: neither shows an error nor keeps the login from
// deleting the others; the job the service said is gone goes with its file, the other stays.
TEST_F(VanishedMediaTest, AJobAlreadyGoneStopsNoDeletionOfTheOthers)
{
    leaveThreeUnfinishedUploads();
    // The service's own error body says that job1 is gone, while job2 gets the same status with a
    // page instead. job3 has no fault, so its deletion goes through.
    service.addFault(
        "DELETE", Q7XService::path("myuser/jobs/1"),
        ScriptedFault::answer(404, TestService::errorBody("Q7E44", "Not found", "No such job.")));
    service.addFault("DELETE", Q7XService::path("myuser/jobs/2"),
                     ScriptedFault::html(404, "<html><body>Not Found</body></html>"));
    client->login(credentials());
    settle();
    // A deletion by the user that ends in 404 is told as an error; during the login's own clean-up
    // the same status stays silent.
    EXPECT_TRUE(errorReasons(Q7XEvent::Q7REC_ERROR).empty());
    EXPECT_EQ(errorReasons(Q7XEvent::MEDIA_VANISHED), std::vector<std::string>{"Q7CE06"});
    const auto listed = client->getJobs();
    ASSERT_EQ(listed.size(), 1U);
    EXPECT_EQ(listed.front()->getTechnicalId(), "job2") << "a page says nothing about the job";
    EXPECT_FALSE(hasJobFile("job1"));
    EXPECT_TRUE(hasJobFile("job2"));
    EXPECT_FALSE(hasJobFile("job3"));
    EXPECT_EQ(jobService.jobs().at(2).deletes, 1) << "the job after them is deleted";
}

TEST_F(Q7XJobsTest, TheUsersDefaultJobOptions)
{
    // The extra "_links" field is no option and must not disturb the reading of the others.
    jobService.setDefaultOpts(
        200, R"({"tsPattern": "#HH:MM:ss-m#", "tsPlacement": "BEGIN_OF_PARAGRAPH", )"
             R"("pauseType": "DOTS_PER_SECOND", "pauseThresholdSeconds": 2, "_links": {}})");
    const Q7XJobOptions read = client->getUserJobOptions();
    EXPECT_EQ(read.getTsPlacement(), Q7XJobOptions::BEGIN_OF_PARAGRAPH);
    EXPECT_EQ(read.getPauseType(), Q7XJobOptions::DOTS_PER_SECOND);
    EXPECT_EQ(read.getPauseTreshhold(), 2);

    // Writes the defaults over what the service held: the threshold goes from 2 to 1000 and the
    // placement from the beginning of the paragraph to its end. The stored text is compared
    // exactly, so the order of the fields and the spaces count too.
    client->setUserJobOptions(Q7XJobOptions());
    EXPECT_EQ(jobService.defaultOpts(),
              R"({"tsPattern": "#HH:MM:ss-m#", "tsPlacement": "END_OF_PARAGRAPH", )"
              R"("pauseType": "FIX", "pauseThresholdSeconds": 1000})");

    // When the options cannot be read, the caller still gets usable ones, the built-in defaults,
    // and the failure is told once as an event.
    jobService.setDefaultOpts(500, TestService::errorBody("Q7E99", "Broken", "Broken."));
    EXPECT_EQ(client->getUserJobOptions(), Q7XJobOptions());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_EQ(events->count(Q7XEvent::Q7REC_ERROR), 1);
}

}  // namespace
