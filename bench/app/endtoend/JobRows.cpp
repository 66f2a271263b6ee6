#include "JobRows.h"

#include "EndToEndFixture.h"
#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "ServiceSignIn.h"

#include "Q7XJobService.h"
#include "Q7XService.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"

#include "data/Q7XJob.h"
#include "utils/crypt/CryptUtils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace fs = boost::filesystem;

namespace {

const std::string LOGIN_WITH_JOBS =
    "login with 100 job files in every state: longest main-loop pause";
const std::string POLL_OF_25 =
    "a poll that moves 25 of 100 jobs to provided: longest main-loop pause";

constexpr int JOBS = 100;

std::string jobId(int index)
{
    char id[16];
    std::snprintf(id, sizeof id, "job%03d", index);
    return id;
}

/// The state the service gives the job at `index` at the login.
const char* morningState(int index)
{
    return index < 20   ? "TRANSCRIPT_PROVIDED"
           : index < 40 ? "TRANSCRIPT_DELIVERED"
           : index < 45 ? "JOB_ERROR"
           : index < 50 ? "JOB_CANCELED"
           : index < 70 ? "JOB_QUEUED"
           : index < 90 ? "JOB_IN_PROGRESS"
                        : "JOB_IN_UPLOAD";
}

/// The loopback service: the transcription service's session resources, the model list and the
/// job resources of the 100 jobs.
class LoopbackJobService {
public:
    LoopbackJobService()
        : m_service(plain()), m_account(m_service), m_models(m_service), m_jobs(m_service)
    {
        for (int index = 0; index < JOBS; ++index) {
            m_jobs.addJob(jobId(index), {morningState(index)});
        }
    }

    const TestService& service() const { return m_service; }
    Q7XJobService& jobs() { return m_jobs; }
    /// The job list's GETs so far.
    std::size_t polls() const
    {
        std::size_t count = 0;
        for (const LoggedRequest& request :
             m_service.requestsFor(Q7XService::path("myuser/jobs"))) {
            count += request.method == "GET" ? 1 : 0;
        }
        return count;
    }
    /// Every job back in its state of the morning.
    void resetStates()
    {
        for (int index = 0; index < JOBS; ++index) {
            m_jobs.setStates(jobId(index), {morningState(index)});
        }
    }

private:
    static TestService::Options plain()
    {
        TestService::Options options;
        options.tls = false;
        return options;
    }

    TestService m_service;
    Q7XService m_account;
    LlmsResource m_models;
    Q7XJobService m_jobs;
};

/// The job files of the 100 jobs in `folder`, encrypted under `password` as q7 writes them (a
/// memory-hard key each: written on a few threads at once); the jobs in upload name recordings
/// of `media`, the others recordings that are gone.
void writeJobFiles(const fs::path& folder, const fs::path& media, const std::string& password)
{
    std::vector<std::thread> writers;
    const int threads = 6;
    for (int first = 0; first < threads; ++first) {
        writers.emplace_back([=] {
            for (int index = first; index < JOBS; index += threads) {
                auto job = Q7XJob::create();
                job->setTechnicalId(jobId(index));
                const fs::path recording = media / (jobId(index) + ".wav");
                job->setFilePath(recording.wstring());
                job->setMediaLengthSeconds(60);
                job->setLang("en");
                writeBenchFile(folder / (jobId(index) + ".q7xj"),
                               CryptUtils::encryptSymmetric(job->asJson(), password));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int index = 90; index < JOBS; ++index) {
        writeBenchFile(media / (jobId(index) + ".wav"), "abcd");
    }
}

/// True once the service was polled more than `polls` times and the program has used almost
/// no CPU for a second since.
class Settled {
public:
    Settled(const Program& q7, const LoopbackJobService& service, std::size_t polls)
        : m_q7(q7), m_service(service), m_polls(polls)
    {
    }
    bool operator()()
    {
        const double now = nowMs();
        const double cpu = m_q7.cpuSeconds();
        if (m_service.polls() <= m_polls || cpu - m_cpu > 0.02 || m_since < 0) {
            m_cpu = cpu;
            m_since = now;
            return false;
        }
        return now - m_since >= 1000;
    }

private:
    const Program& m_q7;
    const LoopbackJobService& m_service;
    std::size_t m_polls;
    double m_cpu = 0;
    double m_since = -1;
};

/// One morning in a fresh start of q7; the longest main-loop pauses of the login and of the
/// later poll, -1 for a part it did not get through.
std::pair<double, double> oneMorning(const std::string& q7Program, const EndToEndFixture& files,
                                     LoopbackJobService& jobs, const std::string& shots)
{
    const fs::path config = files.folder / "jobs-config";
    writeServiceSettings(config, jobs.service(), "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=2\n");
    const fs::path media = files.folder / "jobs-media";
    fs::remove_all(media);
    fs::create_directories(media);
    writeJobFiles(config / "q7", media, jobs.service().password());
    jobs.resetStates();
    Program q7({q7Program}, q7Environment(config.string(), files.home.string()), shots + "-q7.log");
    ScreenProbe probe;
    unsigned long window = 0;
    const ScreenRect frame = findWindow(probe.display(), q7.pid(), "q7", 60000, &window);
    if (frame.width == 0) {
        return {-1, -1};
    }
    probe.watch(frame);
    probe.waitUntilQuiet(1000, 30000);
    focusWindow(probe.display(), window);
    typeServiceLogin(probe, frame, jobs.service());
    probe.saveScreen(shots + "-login.ppm");
    PingProbe pings;
    Settled loggedIn(q7, jobs, jobs.polls());
    const PingProbe::Result login = pings.measure(
        window, [&probe] { probe.key("Return"); }, std::ref(loggedIn), 1000, 120000);
    probe.saveScreen(shots + "-signed-in.ppm");
    std::fprintf(stderr,
                 "jobs: signed in with the states shown after %.0f ms; %d replies, "
                 "longest pause %.1f ms\n",
                 login.doneMs, login.replies, login.maxGapMs);
    if (login.doneMs < 0) {
        return {-1, -1};
    }
    // A night's jobs come in: the next tick of the update timer polls them.
    for (int index = 50; index < 75; ++index) {
        jobs.jobs().setStates(jobId(index), {"TRANSCRIPT_PROVIDED"});
    }
    Settled polled(q7, jobs, jobs.polls());
    const PingProbe::Result poll = pings.measure(
        window, [] {}, std::ref(polled), 1000, 60000);
    probe.saveScreen(shots + "-polled.ppm");
    std::fprintf(stderr,
                 "jobs: the poll's states shown after %.0f ms; %d replies, longest pause "
                 "%.1f ms\n",
                 poll.doneMs, poll.replies, poll.maxGapMs);
    return {login.maxGapMs, poll.doneMs < 0 ? -1 : poll.maxGapMs};
}

}  // namespace

std::vector<std::string> jobLoginRowNames()
{
    return {LOGIN_WITH_JOBS, POLL_OF_25};
}

std::vector<std::pair<std::string, std::string>> measureJobLogins(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots)
{
    LoopbackJobService jobs;
    std::vector<double> logins;
    std::vector<double> polls;
    for (int s = 0; s < std::min(samples, 3); ++s) {
        const auto [login, poll] =
            oneMorning(q7Program, files, jobs, shots + "-" + std::to_string(s));
        if (login >= 0) {
            logins.push_back(login);
        }
        if (poll >= 0) {
            polls.push_back(poll);
        }
    }
    return {{LOGIN_WITH_JOBS, logins.empty() ? std::string("no login") : statistics(logins)},
            {POLL_OF_25, polls.empty() ? std::string("no poll") : statistics(polls)}};
}
