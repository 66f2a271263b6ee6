/*
 * Checks on real files in a temporary folder how the client stores, reads, rewrites and deletes
 * its encrypted job files. A typical path writes a job with saveJob, changes a file or the
 * password from outside, then lets importJobs or saveAllJobs react and looks at the job list or
 * the bytes on disk. Client and test share one credentials provider, so a new logIn decides which
 * password the client's later calls use. The last test brings its own provider, which asks for the
 * job list from another thread in the middle of an import.
 */
#include "TestCredentialsProvider.h"
#include "data/Q7XJob.h"
#include "services/transcription/Q7XClient.h"
#include "support/TempDir.h"
#include "utils/crypt/CryptUtils.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <list>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class Q7XJobFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(scratch.path().string());
        fs::create_directories(folder / "nested");
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
        // The job folder lies one level below `folder`, so a file that escapes it through "../"
        // still lands where filesIn(folder) finds it.
        client.setJobPath((folder / "nested").string());
        logIn("secret");
    }
    void TearDown() override
    {
        provider.clearUserCredentials();
        // Events still queued are handled here, while client and provider exist; the members are
        // destroyed only after TearDown. The test program must have created the application
        // object, as its pointer is used unchecked.
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    }

    void logIn(const char* password)
    {
        // The user name stays the same, so two logins in a test differ in the password alone.
        provider.setUserCredentials(Credentials("ada@example.org", SecretValue(password)));
    }

    static std::shared_ptr<Q7XJob> makeJob(const std::string& technicalId)
    {
        auto job = Q7XJob::create();
        // The space and the non-ASCII letter make the round trip cover the path's text encoding as
        // well.
        job->setFilePath(L"/media/interview \u00e4.wav");
        job->setTechnicalId(technicalId);
        job->setMediaLengthSeconds(125);
        job->setFileSize(4096);
        // The value is 3735928559, above the largest signed 32-bit number 2147483647, so a
        // narrowing to a signed type on the way to the file or back would show.
        job->setChkSum(0xDEADBEEF);
        job->setLang("de");
        job->setKeys({"PUBLIC\n", "PRIVATE\n"});
        job->setOptions(Q7XJobOptions("#HH:MM#", Q7XJobOptions::BEGIN_OF_PARAGRAPH,
                                      Q7XJobOptions::DOTS_PER_SECOND, 2000));
        job->setWordList("Q7, Ada");
        return job;
    }

    std::vector<fs::path> filesIn(const fs::path& where) const
    {
        // Directories are walked through but not listed, and the order of the result is
        // unspecified. A missing `where` makes the iterator throw.
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(where)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        return files;
    }

    // A folder of its own: the same test may run in another test program at the same time.
    TempDir scratch;
    fs::path folder;
    TestCredentialsProvider provider;
    // Declared after the provider whose address it holds, so it is destroyed before it.
    Q7XClient client{&provider};
};

TEST_F(Q7XJobFilesTest, AJobFileRoundTripsUnderTheSamePassword)
{
    auto job = makeJob("abc");
    EXPECT_EQ(client.getJobFilePath(job), (folder / "nested" / "abc.q7xj").string());
    // With the folder gone, saveJob has to create it, and the folder mode checked below is the one
    // the client gave it, not the one from SetUp.
    fs::remove_all(folder / "nested");
    client.saveJob(job);

    const fs::path file = folder / "nested" / "abc.q7xj";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    struct stat fileStat {};
    struct stat folderStat {};
    ASSERT_EQ(::stat(file.c_str(), &fileStat), 0);
    ASSERT_EQ(::stat((folder / "nested").c_str(), &folderStat), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: read and write for
    // the owner, nothing for group and others.
    EXPECT_EQ(fileStat.st_mode & 0777, 0600U);
    EXPECT_EQ(folderStat.st_mode & 0777, 0700U);
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    // No character outside the set means the file is upper-case hex text. An empty file would pass
    // too; the import below rules that out.
    EXPECT_EQ(content.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(content.find("PRIVATE"), std::string::npos);

    client.importJobs();
    const auto jobs = client.getJobs();
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(jobs.size(), 1U);
    const auto& read = jobs.front();
    EXPECT_EQ(read->getFilePath(), job->getFilePath());
    EXPECT_EQ(read->getTechnicalId(), "abc");
    EXPECT_EQ(read->getMediaLengthSeconds(), 125);
    EXPECT_EQ(read->getFileSize(), 4096U);
    EXPECT_EQ(read->getChkSum(), 0xDEADBEEFU);
    EXPECT_EQ(read->getPubKey(), job->getPubKey());
    EXPECT_EQ(read->getPrivKey(), job->getPrivKey());
    EXPECT_EQ(read->getOptions(), job->getOptions());
    EXPECT_EQ(read->getWordList(), "Q7, Ada");

    client.importJobs();
    EXPECT_EQ(client.getJobs().size(), 1U) << "a second import duplicates no job";
}

TEST_F(Q7XJobFilesTest, AFileOfTheEarlierFormIsReadAndRewrittenWithAMemoryHardKey)
{
    // A job file of an earlier version under the password "secret": HKDF-SHA1 with the built-in
    // salt, made with openssl.
    const std::string earlier =
        "202122232425262728292A2B2C2D2E2F071AFC29962C3ABCF27AD099767A2A4A51B6B5280295F47A1BEFDE80EB"
        "39871201825E71F69CA1663A29A9F616A6BD48CB674C7D4DCD56F9020F9E10BF4BC2FFB3DC691AB8BA4D3D5B42"
        "B0B713D16478914AB1BE4B587113BA81AC90BF890117E64DA224BD7D322DC0900DD3F687D63CAA441AC8F826DF"
        "1543CB744AA92EAE7B9BA05B452D2C416DB5FE1CAAE6DA2BB16AA2D6AC9870D09255C3755B5CA88948";
    {
        // The block closes the stream, so the whole text is on disk before the import reads it.
        std::ofstream out(folder / "nested" / "old1.q7xj", std::ios::binary);
        out << earlier;
    }
    client.importJobs();
    const auto jobs = client.getJobs();
    ASSERT_EQ(jobs.size(), 1U);
    EXPECT_EQ(jobs.front()->getTechnicalId(), "old1");
    EXPECT_EQ(jobs.front()->getFilePath(), L"/media/old.wav");

    // Written again (at logout), it takes the new form: a random salt per file for scrypt.
    client.saveAllJobs();
    std::ifstream in(folder / "nested" / "old1.q7xj", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    // A search from the back limited to position 0 matches at the very start or not at all, which
    // makes it a prefix test. The job itself was not changed after the import, so its earlier form
    // alone is reason enough for saveAllJobs to write it.
    EXPECT_EQ(content.rfind("513753310E080100", 0), 0U) << content.substr(0, 32);
    auto second = makeJob("xyz");
    client.saveJob(second);
    std::ifstream other(folder / "nested" / "xyz.q7xj", std::ios::binary);
    const std::string otherContent((std::istreambuf_iterator<char>(other)), {});
    // The prefix has 16 hex digits, which are 8 bytes; the 32 digits after it are the 16 bytes of
    // salt.
    EXPECT_NE(content.substr(16, 32), otherContent.substr(16, 32)) << "each file its own salt";
}

TEST_F(Q7XJobFilesTest, FilesOfAnotherPasswordOrExtensionAreSkippedAndKept)
{
    client.saveJob(makeJob("abc"));
    // The copy has the same content and would decrypt under the same password, so its extension is
    // the one thing that can keep it out of the list.
    fs::copy_file(folder / "nested" / "abc.q7xj", folder / "nested" / "upper.Q7XJ");
    std::ofstream(folder / "nested" / "empty.q7xj").flush();
    // This file and the empty one have the right extension but no readable content; the import has
    // to pass over them and still reach the good file.
    std::ofstream(folder / "nested" / "noise.q7xj") << "0011ZZ";

    logIn("other");
    client.importJobs();
    EXPECT_TRUE(client.getJobs().empty());
    EXPECT_TRUE(fs::exists(folder / "nested" / "abc.q7xj"));

    // Reading the file under its first password shows that the failed import left its content
    // usable, not just its name in place.
    logIn("secret");
    client.importJobs();
    EXPECT_EQ(client.getJobs().size(), 1U) << "the upper-case extension is not read";
}

TEST_F(Q7XJobFilesTest, NothingIsWrittenWithoutIdOrPassword)
{
    // Each of the two saves lacks one condition: the first has a password but no id, the second an
    // id but no password.
    client.saveJob(makeJob(""));
    provider.clearUserCredentials();
    client.saveJob(makeJob("abc"));
    EXPECT_TRUE(filesIn(folder).empty());
}

TEST_F(Q7XJobFilesTest, UnusableTechnicalIdsNeverNameAFile)
{
    // This is the address "../x" would lead to from the job folder: a save would overwrite the
    // file and a delete would remove it.
    std::ofstream(folder / "x.q7xj") << "keep";
    // The id with a NUL needs its length of 3 spelled out; built from the literal alone it would
    // end at the NUL and become the usable id "a".
    const std::vector<std::string> ids = {"../x", ".", "..", std::string("a\0b", 3), "a/b"};
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Q7XClient::isSafeTechnicalId(id));
        auto job = makeJob(id);
        EXPECT_EQ(client.getJobFilePath(job), "");
        client.saveJob(job);
        client.deleteJobFile(job);
    }
    const auto files = filesIn(folder);
    // One file left means that no id created a file and that the delete calls did not reach the
    // one outside the job folder.
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files.front(), folder / "x.q7xj");
    EXPECT_TRUE(Q7XClient::isSafeTechnicalId("job-17.a"));
    client.setJobPath("");
    EXPECT_EQ(client.getJobFilePath(makeJob("abc")), "") << "no job folder, no job file";
}

TEST_F(Q7XJobFilesTest, DeletingAJobFile)
{
    auto job = makeJob("abc");
    client.saveJob(job);
    client.deleteJobFile(job);
    EXPECT_FALSE(fs::exists(folder / "nested" / "abc.q7xj"));
    client.deleteJobFile(job);
    EXPECT_TRUE(client.getErrors(Q7XEvent::Q7REC_ERROR).empty()) << "a missing file is no error";
}

TEST_F(Q7XJobFilesTest, LogoutWritesTheFilesAndForgetsTheJobs)
{
    client.saveJob(makeJob("abc"));
    client.importJobs();
    const auto job = client.getJobs().front();
    // The file is removed after the import, so its existence below can come only from saveAllJobs
    // writing the job held in memory.
    fs::remove(folder / "nested" / "abc.q7xj");
    client.saveAllJobs();
    EXPECT_TRUE(fs::exists(folder / "nested" / "abc.q7xj"));
    client.clear();
    EXPECT_TRUE(client.getJobs().empty());
}

TEST_F(Q7XJobFilesTest, SavingAllWritesOnlyTheJobsThatChangedOrLostTheirFile)
{
    for (const char* id : {"a", "b", "c", "d"}) {
        client.saveJob(makeJob(id));
    }
    client.importJobs();
    ASSERT_EQ(client.getJobs().size(), 4U);
    // A missing file gives an empty string, since a stream that failed to open yields no
    // characters; the check on "d" below relies on that.
    const auto bytesOf = [&](const char* id) {
        std::ifstream in(folder / "nested" / (std::string(id) + ".q7xj"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Each write takes a fresh random salt, so equal bytes in two snapshots mean the file was not
    // written in between, even with an unchanged job.
    const auto snapshot = [&] {
        std::map<std::string, std::string> files;
        for (const char* id : {"a", "b", "c", "d"}) {
            files[id] = bytesOf(id);
        }
        return files;
    };
    // The pointer refers to the job object in the client's list, so a change made through it is
    // seen by the next saveAllJobs. An unknown id gives a null pointer.
    const auto job = [&](const std::string& id) {
        for (const auto& candidate : client.getJobs()) {
            if (candidate->getTechnicalId() == id) {
                return candidate;
            }
        }
        return std::shared_ptr<Q7XJob>();
    };

    // As at a logout: on a worker, and nothing changed, so nothing is written.
    const auto read = snapshot();
    client.saveAllJobs(true);
    // The files may be compared only after the join, when the worker has finished; the workers are
    // reopened before the next saveAllJobs(true).
    client.joinWorkerThreads();
    client.reopenWorkerThreads();
    EXPECT_EQ(snapshot(), read);

    // One job changed, one file removed behind the client's back: those two are written.
    job("b")->setWordList("Q7, Ada, Grace");
    fs::remove(folder / "nested" / "d.q7xj");
    client.saveAllJobs(true);
    client.joinWorkerThreads();
    client.reopenWorkerThreads();
    const auto written = snapshot();
    EXPECT_EQ(written.at("a"), read.at("a"));
    EXPECT_EQ(written.at("c"), read.at("c"));
    EXPECT_NE(written.at("b"), read.at("b"));
    ASSERT_FALSE(written.at("d").empty());
    // Different bytes could come from a new salt alone; the decrypted text shows that the changed
    // word list was stored.
    EXPECT_NE(CryptUtils::decryptSymmetric(written.at("b"), "secret").find("Grace"),
              std::string::npos);
    EXPECT_TRUE(filesIn(folder / "nested").size() == 4U) << "no temporary file is left";

    // A new password: every file is written under it.
    logIn("changed");
    // Called without the worker, so the files can be read directly afterwards. No job changed
    // since the last save; the new password alone calls for the writing.
    client.saveAllJobs();
    for (const char* id : {"a", "b", "c", "d"}) {
        SCOPED_TRACE(id);
        EXPECT_NO_THROW(CryptUtils::decryptSymmetric(bytesOf(id), "changed"));
    }
}

/// Credentials whose lookup, from the second on, asks another thread for the client's job list
/// and waits for its answer: the lookups come between the files of an import, where a lock held
/// across the key derivations would keep the list from everyone else.
class ListProbingProvider : public TestCredentialsProvider {
public:
    std::optional<Credentials> getUserCredentials() const override
    {
        // The counter moves only once `client` is set, so lookups during the saves before it do
        // not count. The exact comparison with 2 starts one request, however many lookups follow.
        if (client != nullptr && ++m_lookups == 2) {
            // The future is kept in a member because the destructor of a future from std::async
            // waits for its task; a local one would block this lookup, and with it the import,
            // until the list arrived.
            m_listed = std::async(std::launch::async, [this] { return client->getJobs(); });
            // Not waited for to the end: a list that waits for the import would wait for this.
            listedDuringImport =
                m_listed.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
        }
        return TestCredentialsProvider::getUserCredentials();
    }

    /// Waits for the list asked for during the import.
    void awaitList() const
    {
        // Without a second lookup no future was stored, and waiting on an invalid one is
        // undefined.
        if (m_listed.valid()) {
            m_listed.wait();
        }
    }

    Q7XClient* client = nullptr;
    // Stays false if the second lookup never comes, so the test cannot pass without having asked
    // for the list.
    mutable bool listedDuringImport = false;

private:
    mutable int m_lookups = 0;
    mutable std::future<std::list<std::shared_ptr<Q7XJob>>> m_listed;
};

TEST(Q7XJobImport, TheJobListAnswersWhileTheFilesAreReadAndTheirKeysDerived)
{
    TempDir scratch;
    ListProbingProvider provider;
    provider.setUserCredentials(Credentials("ada@example.org", SecretValue("secret")));
    Q7XClient client{&provider};
    client.setJobPath(scratch.path().string());
    for (const char* id : {"first", "second", "third"}) {
        auto job = Q7XJob::create();
        job->setTechnicalId(id);
        job->setFilePath(L"/media/a.wav");
        job->setKeys({"PUBLIC\n", "PRIVATE\n"});
        client.saveJob(job);
    }
    // Set after the saves, so that the lookups counted are those of the import.
    provider.client = &client;
    client.importJobs();
    // The other thread uses the client, which is destroyed before the provider and its future, so
    // the thread has to end here.
    provider.awaitList();
    EXPECT_TRUE(provider.listedDuringImport)
        << "the job list waited for the import's key derivations";
    EXPECT_EQ(client.getJobs().size(), 3U);
    // Lookups made while the client is being destroyed can then no longer start a request on it.
    provider.client = nullptr;
}

}  // namespace
