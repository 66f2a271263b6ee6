/*
 * Drives the path from a finished transcription job to a text in the active project: the job is
 * looked up, its linked result fetched and decrypted, and the words, speakers, times, media path
 * and memo are written as one undo step. The fixture brings a single job to TRANSCRIPT_PROVIDED
 * against a local test service and then wipes the recorded events, errors and requests, so that a
 * test counts just what its own take-over causes. Tests call `takeOver`, which also runs the main
 * thread's queue, and then compare the project, the command stack, the job's state and the
 * recorder. Failing paths must leave the project as it was and the job ready for another try.
 */
#include "Q7XJobService.h"
#include "Q7XResultService.h"
#include "Q7XService.h"
#include "Q7XTestSupport.h"
#include "Q7XTestTuning.h"
#include "TestCredentialsProvider.h"
#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/DataItemType.h"
#include "data/DocumentRegistry.h"
#include "data/DocumentRegistryObserver.h"
#include "data/DocumentUtils.h"
#include "data/MediaLengthProbe.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Q7XJob.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "lang/TextTables.h"
#include "services/transcription/Q7XClient.h"
#include "services/transcription/TakeOverBatch.h"
#include "services/transport/StatusManager.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"
#include "utils/ScopedHook.h"
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>
#include <jansson.h>
#include <wx/app.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string word(const char* content, const char* speaker, double start, double end,
                 const char* type = "word")
{
    std::ostringstream out;
    out << R"({"alternatives":[{"confidence":0.9,"content":")" << content << R"(","speaker":")"
        << speaker << R"("}],"start_time":)" << start << R"(,"end_time":)" << end << R"(,"type":")"
        << type << R"("})";
    return out.str();
}

/// Two speakers: "Hello, world" of A, then "Yes." of B after a pause.
const std::string TRANSCRIPT = R"({"results":[)" + word("Hello", "A", 0.5, 0.9) + "," +
                               word(",", "A", 0.9, 0.9, "punctuation") + "," +
                               word("world", "A", 1.0, 1.4) + "," + word("Yes", "B", 5.0, 5.3) +
                               "," + word(".", "B", 5.3, 5.3, "punctuation") + "]}";

/// The content with the timestamp placeholder as "@", the speaker mark as "§" and the
/// paragraph sign as "|".
std::wstring readable(const std::wstring& content)
{
    std::wstring result;
    for (const wchar_t c : content) {
        // Each character maps to exactly one, so positions in the readable form are the positions
        // in the content, and a failed comparison can be printed and read.
        result += c == TS_CHAR ? L'@' : c == PERSON_CHAR ? L'\u00a7' : c == PAR_SIGN[0] ? L'|' : c;
    }
    return result;
}

// Reads in binary mode, so that two reads compare byte for byte. A file that cannot be opened
// gives an empty string, not an error; a caller has to check for that, or two missing files would
// count as equal.
std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep the compiler from reading this
    // statement as a function declaration.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Holds one project, one logged-in client and one job whose transcript is ready to fetch. The
// global preference and language tables point into this object while a test runs, which is why
// TearDown has to put the old pointers back before the fixture is destroyed.
class Q7XTransferTest : public testing::Test {
protected:
    // The tuning sets static state of the client classes, so it is installed once for the suite
    // and taken back at its end. It also turns error localization off; tests that compare the
    // user's own wording turn it on for themselves.
    static void SetUpTestSuite() { Q7XTestTuning::install(); }
    static void TearDownTestSuite() { Q7XTestTuning::remove(); }

    void SetUp() override
    {
        // Output is held back from here on; TearDown prints it again if the test failed.
        testing::internal::CaptureStdout();
        savedPrefs = mainPrefs;
        savedTable = languagePrefs;
        mainPrefs = &prefs;
        languagePrefs = &table;
        // The short form is the default here, which gives the memo "interview.mp3, 2m, English,
        // Good". The labels added below belong to the long form.
        prefs.Add(PREFID_Q7X_TEXT_COMMENT, PREFOPT_Q7X_TEXT_COMMENT_SHORT, false);
        for (const auto& [key, value] :
             {std::pair{"Q7X_AUTOMATIC_TRANSCRIBED", "Automatically transcribed with q7."},
              std::pair{"Q7X_FILE_NAME", "File name"}, std::pair{"Q7X_DURATION", "Duration"},
              std::pair{"Q7X_CHOSEN_LANGUAGE", "Chosen language"},
              std::pair{"Q7X_QUALITY", "Quality"}}) {
            table.Add(key, value, false);
        }

        project = ProjectRegistry::create();
        CommandRegistry::createCommandStack(project);
        Project::setActiveProject(project);
        // Counted before any job exists: later checks compare with this number, not with zero.
        baseMemos = memoCount();

        folder = fs::path(scratch.path().string());
        fs::create_directories(folder / "media");
        provider.setClientCredentials(credentials());
        client = std::make_unique<Q7XClient>(&provider);
        client->addServer(service.baseUrl());
        client->setJobPath((folder / "jobs").string());
        client->login(credentials());
        ASSERT_TRUE(client->isLoggedIn());
        // The recorder keeps a reference to the client and connects to it in its constructor, so
        // it can be made only once the client exists.
        recorder = std::make_unique<q7x_test::EventRecorder>(*client);

        // 61 bytes: 61 seconds of media.
        const Q7XJobOptions options(Q7XJobOptions::BEGIN_OF_PARAGRAPH, Q7XJobOptions::FIX, 0);
        client->createNewJobs({media("interview.mp3", std::string(61, 'x'))}, "en", options, "");
        // The job list is read right after this, so the creation must have ended by then. The
        // workers are opened again because the tests go on using the same client.
        client->joinWorkerThreads();
        client->reopenWorkerThreads();
        ASSERT_EQ(client->getJobs().size(), 1U);
        job = client->getJobs().front();
        // The job gets its state through the client's own update from the service, not by a
        // setter, so the tests start from a job that went the usual way. The assertion on the
        // state guards against testing a job that never became ready.
        jobService.setStates("job1", {"TRANSCRIPT_PROVIDED"});
        client->updateJobs(client->getJobs());
        ASSERT_EQ(job->getState(), Q7XJob::TRANSCRIPT_PROVIDED);
        // Language and quality are set by hand because the memo quotes them: the short form shows
        // the heading "Good", the long form the detail "Clear speech, little noise".
        job->setLocalizedLanguage(L"English");
        Q7XJob::Quality quality;
        quality.grade = 2;
        quality.gradeHeading = "Good";
        quality.detail = "Clear speech, little noise";
        job->setQuality(quality);
        results.provide("job1", TRANSCRIPT);
        // The order matters: events of the set-up that still wait in the queue are delivered first
        // and then forgotten. Cleared the other way round, they would arrive during the test's
        // first `takeOver` and spoil its counts.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        recorder->events.clear();
        forgetErrors();
        service.clearLog();
    }

    void TearDown() override
    {
        // The recorder goes first, since its destructor disconnects from the client through its
        // reference. The queue is then run once more, while the project and the preference tables
        // are still in place for whatever was left in it.
        recorder.reset();
        client.reset();
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        StatusManager::getInstance()->reset();
        Project::setActiveProject(nullptr);
        CommandRegistry::removeCommandStack(project);
        ProjectRegistry::remove(project);
        mainPrefs = savedPrefs;
        languagePrefs = savedTable;
        const std::string output = testing::internal::GetCapturedStdout();
        // Reached also when an assertion in SetUp failed, as the framework runs TearDown then too;
        // the output of a broken set-up is therefore shown as well.
        if (HasFailure()) {
            std::fputs(output.c_str(), stdout);
        }
    }

    Credentials credentials() const { return q7x_test::serviceCredentials(service); }
    std::wstring media(const std::string& name, const std::string& content)
    {
        return q7x_test::writeMedia(folder / "media", name, content);
    }
    /// The project's memos (its special codes have some from the start).
    std::size_t memoCount() const { return DocumentRegistry::getAllMemos(project).size(); }
    std::list<std::shared_ptr<Text>> texts() const
    {
        return DocumentRegistry::getAllTexts(project);
    }
    // Gives null both for no memo and for several, so a test that asserts the result also asserts
    // that there is exactly one.
    std::shared_ptr<Memo> memoOf(const std::shared_ptr<Text>& text) const
    {
        const auto memos = text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO));
        return memos.size() == 1 ? memos.front() : nullptr;
    }
    /// The errors announced under Q7REC_ERROR since the last `forgetErrors`.
    std::vector<Q7RestError> errors() const
    {
        // The recorder copies the errors at the moment an event arrives, so this list keeps them
        // even if the client's own list changes later.
        std::vector<Q7RestError> found;
        for (const auto& [event, error] : recorder->errors) {
            if (event == Q7XEvent::Q7REC_ERROR) {
                found.push_back(error);
            }
        }
        return found;
    }
    void forgetErrors()
    {
        // Both lists have to be emptied. The recorder copies whatever the client has stored at the
        // next event, so an old error left in the client would come back beside the new one and
        // the checks for exactly one error would fail. The recorded events are kept: their counts
        // add up over the rounds of a loop.
        client->clearErrors(Q7XEvent::Q7REC_ERROR);
        recorder->errors.clear();
    }
    /// Takes the job over and lets the main thread take the events.
    bool takeOver(const std::shared_ptr<Q7XJob>& taken)
    {
        const bool result = client->transferJobToDocumentRegistry(taken);
        // Events reach the recorder through the main thread's queue, and nothing else runs it in a
        // test. Without this call the checks after a take-over would look at a recorder that has
        // not heard of it yet.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
        return result;
    }
    /// The job is still in state 6, no text was made and the error stored under Q7REC_ERROR
    /// has this title.
    void expectFailure(const std::string& title)
    {
        EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_PROVIDED);
        EXPECT_TRUE(texts().empty());
        EXPECT_EQ(memoCount(), baseMemos);
        EXPECT_EQ(recorder->count(Q7XEvent::JOB_PICKED_UP), 0);
        // A failed ASSERT leaves this helper but not the test that called it. Callers that go on
        // to read `errors().front()` therefore check once more that the list is not empty.
        ASSERT_EQ(errors().size(), 1U);
        EXPECT_EQ(errors().front().getTitle().utf8_string(), title);
    }

    PreferenceManager prefs{"prefs"};
    PreferenceManager table{"lang"};
    PreferenceManager* savedPrefs = nullptr;
    PreferenceManager* savedTable = nullptr;
    std::shared_ptr<Project> project;
    std::size_t baseMemos = 0;
    ScopedHook<MediaLengthProbe::Probe> probe{
        &MediaLengthProbe::setProbe, [](const std::wstring& path) -> std::optional<std::int64_t> {
            // One byte stands for one second, in milliseconds: the 61 bytes of "interview.mp3"
            // give 61 * 1000 = 61000. A test can so choose a length without a real recording.
            return static_cast<std::int64_t>(fs::file_size(path)) * 1000;
        }};
    ScopedHook<std::function<Q7XJob::KeyPair()>> keys{
        &Q7XJob::setKeyPairFactory, [] { return CryptUtils::createQ7XKeyPair(); }};
    // A folder of its own: the same test may run in another test program at the same time.
    TempDir scratch;
    fs::path folder;
    // The order of these members counts. `session`, `jobService` and `results` are built from
    // `service`, and `results` from `jobService` too, so each has to be declared after what it
    // uses. `provider` stands before `client`, which gets its address, and so is destroyed after
    // it.
    TestService service;
    Q7XService session{service};
    Q7XJobService jobService{service};
    Q7XResultService results{service, jobService};
    TestCredentialsProvider provider;
    std::unique_ptr<Q7XClient> client;
    std::unique_ptr<q7x_test::EventRecorder> recorder;
    std::shared_ptr<Q7XJob> job;
};

}  // namespace

TEST_F(Q7XTransferTest, TheDownloadFetchesTheLinkedResultAndDecryptsIt)
{
    EXPECT_EQ(client->downloadJob(job, "json"), TRANSCRIPT);
    // A download takes two requests: one for the job, whose answer carries the link, and one for
    // the linked result. Each must be sent exactly once.
    const auto fetched = service.requestsFor(results.resultPath("job1"));
    ASSERT_EQ(fetched.size(), 1U);
    EXPECT_EQ(fetched.front().header("Accept"), "application/octet-stream");
    EXPECT_EQ(service.requestsFor(results.jobPath("job1")).size(), 1U);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Q7XTransferTest, TheTakeOverMakesOneUndoableTextAndDeliversTheJob)
{
    const fs::path jobFile = folder / "jobs" / "job1.q7xj";
    // Read before the take-over, as the comparison below is with this content. The check that it
    // is not empty makes sure the file was found at all.
    const std::string before = fileBytes(jobFile);
    ASSERT_FALSE(before.empty());
    const std::size_t items = MetaInfoRegistry::getAllItems(project).size();

    ASSERT_TRUE(takeOver(job));
    ASSERT_EQ(texts().size(), 1U);
    const std::shared_ptr<Text> text = texts().front();
    EXPECT_EQ(text->getName(), L"interview");
    // Traced from TRANSCRIPT: punctuation joins the word before it without a space, and the new
    // speaker begins a new paragraph with a mark and a timestamp. The silence from 1.4 to 5.0
    // seconds becomes "(...)", while the 0.1 seconds between "Hello," and "world" leave no trace.
    EXPECT_EQ(readable(text->getContent()), L"\u00a7@ Hello, world|\u00a7@ (...) Yes.|");
    std::wstring speakers;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        speakers += (speakers.empty() ? L"" : L",") + person->getName();
    }
    // The service's labels "A" and "B" are not carried over; the speakers are numbered in the
    // order they first speak.
    EXPECT_EQ(speakers, L"Person 1,Person 2");
    EXPECT_FALSE(text->getTimestampsRef().empty());
    EXPECT_EQ(text->getMediaFile(), job->getFilePath());
    const std::shared_ptr<Memo> memo = memoOf(text);
    ASSERT_TRUE(memo);
    // 61 seconds are shown as "2m": a minute that has begun counts as a whole one.
    EXPECT_EQ(memo->getContent(), L"interview.mp3, 2m, English, Good");

    EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
    EXPECT_EQ(recorder->count(Q7XEvent::JOB_STATE_CHANGED), 1);
    EXPECT_EQ(recorder->count(Q7XEvent::JOB_PICKED_UP), 1);
    EXPECT_TRUE(recorder->before(Q7XEvent::JOB_STATE_CHANGED, Q7XEvent::JOB_PICKED_UP));
    EXPECT_TRUE(errors().empty());
    // The job's record is the same: its file is left as it was, with no new key to derive.
    const std::string after = fileBytes(jobFile);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(service.requestsFor(Q7XService::path("myuser/jobs/1")).size() == 1U)
        << "the service is not told of the take-over";

    CommandRegistry::undo(project);
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ(memoCount(), baseMemos);
    EXPECT_EQ(MetaInfoRegistry::getAllItems(project).size(), items)
        << "the speakers' person items go with the text";
    // Nothing is left after a single Undo, which proves that text, speakers and memo were made in
    // one step.
    EXPECT_FALSE(CommandRegistry::canUndo(project));
    // The delivery is not part of the undo step. The job keeps its state although its text is
    // gone, and can be taken over once more from there.
    EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
}

/// Everything a take-over writes into the text, readable: content, speakers with their ranges
/// (and whether the project still lists each range's person item), times, media and memo.
std::wstring takenOverState(const std::shared_ptr<Text>& text)
{
    std::wstringstream out;
    out << text->getName() << L"\n" << readable(text->getContent()) << L"\nspeakers:";
    for (const auto& person : PersonRegistry::getPersons(text)) {
        out << L" " << person->getName();
    }
    out << L"\nranges:";
    const auto items = MetaInfoRegistry::getAllItems(text->getProject());
    for (const auto& range : PersonRegistry::getSpeakerRanges(text)) {
        const auto* item = dynamic_cast<const PersonMetaInfo*>(range->getMetaInfo().get());
        // Compares the pointers, not the names: a range that points to an item the project no
        // longer lists would still print the right name, and only this mark makes the difference
        // visible.
        const bool listed =
            std::find(items.begin(), items.end(), range->getMetaInfo()) != items.end();
        // One range reads "Person 1@0+N", with its start and its length N. A range whose item is
        // not a person shows as "?", so that the comparison fails with a readable text and not
        // with a crash.
        out << L" " << (item != nullptr ? item->getPerson()->getName() : L"?") << L"@"
            << range->getRange().getStart() << L"+" << range->getRange().getLength()
            << (listed ? L"" : L"(unlisted)");
    }
    out << L"\ntimes:";
    for (const auto& [position, time] : text->getTimestampsRef()) {
        out << L" " << position << L":" << time.getMillis();
    }
    out << L"\nmedia: " << text->getMediaFile() << L"\nmemos:";
    for (const auto& memo : text->getMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
        out << L" " << memo->getContent();
    }
    return out.str();
}

TEST_F(Q7XTransferTest, UndoAndRedoOfATakeOverGiveBackExactlyTheTextItMade)
{
    ASSERT_TRUE(takeOver(job));
    ASSERT_EQ(texts().size(), 1U);
    const std::wstring made = takenOverState(texts().front());
    // Guards the comparison below: if the take-over wrote no speaker ranges, the states before and
    // after would agree without proving anything about them.
    ASSERT_NE(made.find(L"ranges: Person 1@0+"), std::wstring::npos) << made;
    // The second round works on a text that Redo has already restored once, so it finds what a
    // first Undo and Redo may have lost without showing it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CommandRegistry::undo(project);
        EXPECT_TRUE(texts().empty());
        CommandRegistry::redo(project);
        ASSERT_EQ(texts().size(), 1U);
        EXPECT_EQ(takenOverState(texts().front()), made);
    }
}

/// A client that takes downloaded results over, as the asynchronous take-over does once each
/// download has ended.
class DownloadedTakeOver : public Q7XClient {
public:
    using Q7XClient::takeOverDownloaded;
};

// "Add all": the take-overs of one request are one undo step, which Undo and Redo take whole. A
// change of the project between two of them (here: a letter typed into the first text) begins a
// new step after it, and the change stays a step of its own, so that an Undo never takes back a
// change the user made.
TEST_F(Q7XTransferTest, TheTakeOversOfOneRequestAreOneUndoStepUntilAnotherChangeComesBetween)
{
    // The expected lists follow from the steps. With the letter after the first text the stack
    // holds {text 1}, {letter}, {texts 2 and 3}; undoing from the top leaves 1, 1 and 0 texts.
    // With the letter after the second it holds {texts 1 and 2}, {letter}, {text 3}, which leaves
    // 2, 2 and 0.
    const struct Case {
        const char* name;
        /// After how many take-overs the letter is typed; 0: never.
        int changeAfter;
        /// The texts after each Undo, until nothing is left to undo.
        std::vector<std::size_t> textsAfterEachUndo;
    } cases[] = {
        {"no change between", 0, {0}},
        {"a change after the first", 1, {1, 1, 0}},
        {"a change after the second", 2, {2, 2, 0}},
    };
    // This client has no server and no login. It needs none, as the results are handed to it
    // directly and the texts go into the active project.
    DownloadedTakeOver taking;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(texts().empty());
        // A new batch for each case stands for a new request. Its address goes into all three
        // take-overs, which is what ties them together as one step.
        TakeOverBatch batch;
        std::vector<std::shared_ptr<Q7XJob>> jobs;
        for (int i = 1; i <= 3; ++i) {
            jobs.push_back(Q7XJob::create());
            jobs.back()->setTechnicalId("batch" + std::to_string(i));
            jobs.back()->setFilePath(L"/nowhere/part " + std::to_wstring(i) + L".mp3");
            jobs.back()->setState(Q7XJob::TRANSCRIPT_PROVIDED);
            // A copy for each job, so that TRANSCRIPT stays as it is whatever the call does with
            // its argument.
            std::string result = TRANSCRIPT;
            ASSERT_TRUE(taking.takeOverDownloaded(jobs.back(), result, &batch));
            // `i` starts at 1, so a `changeAfter` of 0 never matches and no letter is typed.
            if (i == c.changeAfter) {
                DocumentCommand::createInsertTextCommand(texts().front(), 0, L"x", {0})->execute();
            }
        }
        ASSERT_EQ(texts().size(), 3U);
        for (const auto& job : jobs) {
            EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
        }
        std::vector<std::size_t> seen;
        // The bound of five ends the loop should an Undo leave the stack unchanged; the longest
        // expected list has three entries.
        while (CommandRegistry::canUndo(project) && seen.size() < 5) {
            CommandRegistry::undo(project);
            seen.push_back(texts().size());
        }
        EXPECT_EQ(seen, c.textsAfterEachUndo);
        CommandRegistry::redo(project);
        // After everything was undone, one Redo brings back the oldest step: all three texts
        // without a change between, otherwise the one or two made before the letter.
        EXPECT_EQ(texts().size(), c.changeAfter == 0 ? 3U : static_cast<std::size_t>(c.changeAfter))
            << "a Redo gives the step back whole";
        // Takes the redone step back, since the next case starts by asserting that the project has
        // no texts.
        CommandRegistry::undo(project);
    }
}

TEST_F(Q7XTransferTest, ADeliveredJobCanBeTakenOverAgain)
{
    ASSERT_TRUE(takeOver(job));
    ASSERT_TRUE(takeOver(job));
    EXPECT_EQ(texts().size(), 2U);
    // The result is fetched anew for each take-over; the client does not reuse the one from the
    // first.
    EXPECT_EQ(results.downloads("job1"), 2);
    EXPECT_EQ(recorder->count(Q7XEvent::JOB_PICKED_UP), 2);
    EXPECT_EQ(recorder->count(Q7XEvent::JOB_STATE_CHANGED), 1) << "7 stays 7";
}

TEST_F(Q7XTransferTest, TheMemoFollowsTheCommentPreference)
{
    struct Case {
        wxString form;
        std::wstring memo;
        std::vector<int> separators;
    };
    // U+2029 separates the paragraphs. The two of them here make three paragraphs, which the
    // counts below rely on.
    const std::wstring longForm =
        L"Automatically transcribed with q7.\u2029File name: interview.mp3, Duration: 2m, Chosen "
        L"language: English\u2029Quality: Clear speech, little noise";
    const Case cases[] = {
        {PREFOPT_Q7X_TEXT_COMMENT_NONE, L"", {}},
        {"SOMETHING_ELSE", L"", {}},
        {PREFOPT_Q7X_TEXT_COMMENT_SHORT, L"interview.mp3, 2m, English, Good", {}},
        {PREFOPT_Q7X_TEXT_COMMENT_LONG, longForm, DocumentUtils::getParagraphSeparators(longForm)},
    };
    ASSERT_EQ(cases[3].separators.size(), 2U);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form.utf8_string());
        // Replaces the form chosen in SetUp or in the round before. A value the code does not know
        // acts like "none": the memo is still made, but empty.
        prefs.Add(PREFID_Q7X_TEXT_COMMENT, c.form, false);
        ASSERT_TRUE(takeOver(job));
        // Each round adds a further text to the same project, so the newest one has to be asked
        // for.
        const auto text = DocumentRegistry::getRecentText(project);
        const std::shared_ptr<Memo> memo = memoOf(text);
        ASSERT_TRUE(memo) << "every form makes exactly one memo";
        EXPECT_EQ(memo->getContent(), c.memo);
        EXPECT_EQ(DocumentUtils::getParagraphSeparators(memo), c.separators);
        // There is one paragraph more than there are separators: 2 + 1 = 3 for the long form and 0
        // + 1 = 1 for the others, the empty memo included.
        const std::size_t paragraphs = c.separators.size() + 1;
        EXPECT_EQ(memo->getParaStarts().size(), paragraphs);
    }
}

TEST_F(Q7XTransferTest, AJobWithoutMediaPathGivesATextWithoutMedia)
{
    json_error_t error;
    json_t* record = json_loads(job->asJson().c_str(), 0, &error);
    // The object takes over the new string's reference, so the string is not released here. The
    // dumped text below belongs to the caller and is freed once the job has been read from it.
    json_object_set_new(record, "FilePath", json_string(""));
    char* text = json_dumps(record, JSON_COMPACT);
    const std::shared_ptr<Q7XJob> bare = Q7XJob::createFromJson(text);
    std::free(text);
    json_decref(record);
    ASSERT_TRUE(bare);
    // The address does not come with the JSON record and has to be copied by hand; without it the
    // take-over would end as "not downloadable" before it gets to the missing media path.
    bare->setUri(job->getUri());
    bare->setState(Q7XJob::TRANSCRIPT_PROVIDED);

    ASSERT_TRUE(takeOver(bare));
    ASSERT_EQ(texts().size(), 1U);
    EXPECT_TRUE(texts().front()->getMediaFile().empty());
    EXPECT_FALSE(texts().front()->getContent().empty());
}

TEST_F(Q7XTransferTest, AJobStillInProgressSendsNoRequest)
{
    job->setState(Q7XJob::IN_PROGRESS);
    // The change of state raises an event of its own. It is delivered and forgotten here, so that
    // what follows comes from the take-over alone.
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    recorder->events.clear();
    service.clearLog();

    EXPECT_FALSE(takeOver(job));
    // The refusal comes from the job's state, before the client asks the service for anything.
    EXPECT_TRUE(service.requestsFor(results.jobPath("job1")).empty());
    EXPECT_EQ(results.downloads("job1"), 0);
    EXPECT_TRUE(texts().empty());
    EXPECT_FALSE(CommandRegistry::canUndo(project)) << "the project is untouched";
    ASSERT_EQ(errors().size(), 1U);
    EXPECT_EQ(errors().front().getTitle(), "Job is not downloadable");
    EXPECT_EQ(job->getState(), Q7XJob::IN_PROGRESS);
}

TEST_F(Q7XTransferTest, HttpFailuresOfEitherRequestAbortTheTakeOver)
{
    struct Case {
        std::string path;
        int status;
    };
    const Case cases[] = {{results.jobPath("job1"), 404}, {results.resultPath("job1"), 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The fault answers one request and is then used up. The second case depends on this: its
        // lookup of the job must succeed again for the client to reach the result, where the 500
        // waits.
        service.addFault(
            "GET", c.path,
            ScriptedFault::answer(c.status, TestService::errorBody("Q7E44", "Gone", "No result."))
                .once());
        forgetErrors();
        EXPECT_FALSE(takeOver(job));
        EXPECT_TRUE(texts().empty());
        EXPECT_FALSE(CommandRegistry::canUndo(project));
        ASSERT_EQ(errors().size(), 1U);
        EXPECT_EQ(errors().front().getStatusCode(), c.status);
        EXPECT_EQ(errors().front().getReasonStr(), "Q7E44");
        // These failures end the take-over but not the session, unlike the 401 in the next test.
        EXPECT_TRUE(client->isLoggedIn());
    }
}

TEST_F(Q7XTransferTest, AnUnauthorizedDownloadForcesALogout)
{
    service.addFault(
        "GET", results.resultPath("job1"),
        ScriptedFault::answer(401, TestService::errorBody("Q7E01", "No", "Login.")).once());
    EXPECT_FALSE(takeOver(job));
    // The logout need not be complete when the take-over returns, so the queue is run until it
    // shows.
    ASSERT_TRUE(q7x_test::pumpUntil([this] { return !client->isLoggedIn(); }));
    EXPECT_TRUE(texts().empty());
}

TEST_F(Q7XTransferTest, AResultWithoutLinkIsNotFetched)
{
    results.withhold("job1");
    EXPECT_FALSE(takeOver(job));
    EXPECT_EQ(results.downloads("job1"), 0);
    // An empty link joined to the service's address would name its root; this makes sure no such
    // request was sent.
    EXPECT_TRUE(service.requestsFor(Q7XService::path("")).empty()) << "no GET of the root";
    expectFailure("Job is not downloadable");
}

TEST_F(Q7XTransferTest, AResultThatCannotBeImportedIsToldInTheUsersWords)
{
    // Switches localization on for this test and off again in the destructor, so that an assertion
    // that leaves the test early cannot pass the setting on to the next one.
    struct Localized {
        Localized() { Q7XClient::errorLocalization = true; }
        ~Localized() { Q7XClient::errorLocalization = false; }
    } localized;
    const std::string cannotImport = "Transcript cannot be imported";
    const std::string cannotImportMessage =
        "The transcript could not be imported. It remains available, though. Please try "
        "importing it again.";
    const std::string nothing = "Nothing to import";
    const std::string nothingMessage =
        "The transcript of this job holds no words, so no text was made.";
    struct Case {
        const char* what;
        std::string served;
        bool encrypted;
        std::string title;
        std::string message;
        std::size_t limit = Q7XClient::MAX_RESULT_BYTES;
    };
    // A valid key pair that is not the job's: what is encrypted for it is proper cipher text, yet
    // this job cannot open it.
    const auto other = CryptUtils::createQ7XKeyPair();
    constexpr std::size_t MIB = 1024 * 1024;
    // The refusal's texts as the English table writes them, sizes filled in.
    PreferenceManager english("lang");
    english.SetPreferences(buildTextTable("en"));
    for (const char* key : {"Q7X_RESPONSE_TOO_LARGE_TITLE", "Q7X_RESPONSE_TOO_LARGE_MESSAGE"}) {
        table.Add(key, english.GetPref(key), false);
    }
    const std::string tooLarge = "Answer too large";
    const std::string tooLargeMessage =
        "The service answered with 3.0 MB, more than the 2.0 MB that q7 takes of one answer. "
        "Asking again will not help; please contact our customer service.";
    // `encrypted` tells whether the helper still has to encrypt for the job; the first case is
    // encrypted already and is served as it is. The last two show that the limit itself is
    // allowed: 3 MiB against a limit of 2 MiB is refused for its size, while 3 MiB against 3 MiB
    // passes that check and fails later, as it is no cipher text.
    const Case cases[] = {
        {"encrypted for another key", Q7XResultService::encryptFor(TRANSCRIPT, other.first), false,
         cannotImport, cannotImportMessage},
        {"no cipher text at all", "garbage", false, cannotImport, cannotImportMessage},
        {"not JSON", "{\"confidential\": \"the whole interview\"", true, cannotImport,
         cannotImportMessage},
        {"a time outside the recording",
         R"({"results":[)" + word("confidential", "A", -3, 1) + "]}", true, cannotImport,
         cannotImportMessage},
        {"empty", "", true, nothing, nothingMessage},
        {"larger than the limit", std::string(3 * MIB, 'x'), false, tooLarge, tooLargeMessage,
         2 * MIB},
        {"as large as the limit", std::string(3 * MIB, 'x'), false, cannotImport,
         cannotImportMessage, 3 * MIB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in each round, so that the small limit of one case does not reach the next.
        client->setMaxResultBytes(c.limit);
        if (c.encrypted) {
            results.provide("job1", c.served);
        } else {
            results.provideRaw("job1", c.served);
        }
        forgetErrors();
        EXPECT_FALSE(takeOver(job));
        expectFailure(c.title);
        EXPECT_FALSE(CommandRegistry::canUndo(project));
        EXPECT_FALSE(CommandRegistry::canRedo(project)) << "no step was opened";
        ASSERT_FALSE(errors().empty());
        // The whole message is compared, so no piece of the transcript, such as the "confidential"
        // in two of the cases, can slip into what the user is shown.
        EXPECT_EQ(errors().front().getMessage().utf8_string(), c.message);
        EXPECT_TRUE(client->isLoggedIn()) << "the connection is fine";
    }
}

TEST_F(Q7XTransferTest, AResultWithoutWordsIsRefusedAndTheUserToldThereWasNothingToImport)
{
    // The title comes from the user's language table.
    table.Add("Q7X_Q7CE10_TITLE", wxString::FromUTF8("Nichts zu übernehmen"), false);
    struct Localized {
        Localized() { Q7XClient::errorLocalization = true; }
        ~Localized() { Q7XClient::errorLocalization = false; }
    } localized;
    // Four ways to hold no words: an object where a list is expected, an empty list, no results at
    // all, and an entry of a type that makes no text. None counts as a broken format; each gives
    // the same error code.
    for (const std::string& result :
         {std::string(R"({"results":{}})"), std::string(R"({"results":[]})"), std::string("{}"),
          R"({"results":[)" + word("um", "A", 1, 2, "filler") + "]}"}) {
        SCOPED_TRACE(result);
        results.provide("job1", result);
        forgetErrors();
        EXPECT_FALSE(takeOver(job));
        expectFailure("Nichts zu übernehmen");
        ASSERT_FALSE(errors().empty());
        EXPECT_EQ(errors().front().getReasonStr(), "Q7CE10");
        EXPECT_FALSE(CommandRegistry::canUndo(project));
        EXPECT_FALSE(CommandRegistry::canRedo(project)) << "no step was opened";
    }
}

TEST_F(Q7XTransferTest, EscapesThatAreNoCharacterAreReplacedAndTheUserToldOnce)
{
    table.Add("Q7X_Q7CE11_TITLE", wxString::FromUTF8("Zeichen ersetzt"), false);
    struct Localized {
        Localized() { Q7XClient::errorLocalization = true; }
        ~Localized() { Q7XClient::errorLocalization = false; }
    } localized;
    struct Case {
        const char* name;
        std::string result;
        std::wstring expected;
        bool told;
    };
    // The doubled backslash leaves a JSON escape for the parser to meet. Both escapes in the first
    // case become U+FFFD, yet a single error is expected: the user is told once for the
    // transcript, not once for each character.
    const Case cases[] = {
        {"zero character and lone surrogate",
         R"({"results":[)" + word("Hel\\u0000lo", "A", 0.5, 0.9) + "," +
             word("w\\ud800orld", "A", 1.0, 1.4) + "]}",
         L"\u00a7@ Hel\uFFFDlo w\uFFFDorld|", true},
        {"a clean result", R"({"results":[)" + word("Hello", "A", 0.5, 0.9) + "]}",
         L"\u00a7@ Hello|", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.provide("job1", c.result);
        forgetErrors();
        ASSERT_TRUE(takeOver(job));
        ASSERT_FALSE(texts().empty());
        EXPECT_EQ(readable(texts().back()->getContent()), c.expected);
        EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_DELIVERED);
        const std::vector<Q7RestError> told = errors();
        // The take-over succeeds here and still stores an error, which serves as a notice; the
        // second case shows that it stays away when nothing was replaced.
        ASSERT_EQ(told.size(), c.told ? 1U : 0U);
        if (c.told) {
            EXPECT_EQ(told.front().getReasonStr(), "Q7CE11");
            EXPECT_EQ(told.front().getTitle().utf8_string(), "Zeichen ersetzt");
        }
    }
}

TEST_F(Q7XTransferTest, AJobWithoutAddressAsksForNoResult)
{
    // A job read back from its JSON has no address until one is set. The state is right, so it is
    // the missing address that stops the take-over before any request.
    const std::shared_ptr<Q7XJob> lost = Q7XJob::createFromJson(job->asJson());
    ASSERT_TRUE(lost);
    lost->setState(Q7XJob::TRANSCRIPT_PROVIDED);
    EXPECT_FALSE(takeOver(lost));
    EXPECT_TRUE(service.requestsFor(results.jobPath("job1")).empty());
    EXPECT_EQ(results.downloads("job1"), 0);
    expectFailure("Job is not downloadable");
}

TEST_F(Q7XTransferTest, ACommandThatFailsInsideTheStepLeavesNoHalfMadeText)
{
    // The text is made, then its memo fails.
    struct FailingMemos : DocumentRegistryObserver {
        void afterCreateDocument(Document* document) override
        {
            // Throwing for memos alone lets the text be made first, so the failure comes when the
            // step already holds something that has to be taken back.
            if (dynamic_cast<Memo*>(document) != nullptr) {
                throw std::runtime_error("no memos today");
            }
        }
    } failing;
    DocumentRegistry::enregisterObserver(failing, false);
    const bool taken = takeOver(job);
    // Done before the checks: the observer lives on this test's stack and would otherwise also
    // make later memos fail.
    DocumentRegistry::deregisterObserver(failing);
    EXPECT_FALSE(taken);
    expectFailure("Transcript cannot be imported");
    EXPECT_FALSE(CommandRegistry::canUndo(project)) << "the opened step was taken back";
}

TEST_F(Q7XTransferTest, WithoutAnActiveProjectNothingIsMade)
{
    Project::setActiveProject(nullptr);
    EXPECT_FALSE(takeOver(job));
    Project::setActiveProject(project);
    // The helper looks at the `project` member, not at the active project, so it confirms that
    // nothing was written into the project that had been active before.
    expectFailure("Transcript cannot be imported");
}
