#include "TakeOverRows.h"

#include "EndToEndFixture.h"
#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "ServiceSignIn.h"

#include "Q7XJobService.h"
#include "Q7XResultService.h"
#include "Q7XService.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"

#include "data/Q7XJob.h"
#include "utils/crypt/CryptUtils.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// The job row's "Take over" in the job panel of a window of the bench's settings (1309 x 737),
/// with the one finished job listed.
constexpr int TAKE_OVER_X = 207;
constexpr int TAKE_OVER_Y = 622;
/// A take-over that gives no figure in this time is reported as not done.
constexpr double TAKE_OVER_LIMIT_MS = 300000;
/// After the take-over: the new text shown in the editor and its recording loaded, whose pause
/// is told on the side (it is the text's selection, the same for every text).
constexpr double TAKE_OVER_TAIL_MS = 3000;

const char* const JOB_ID = "job001";

struct ResultSize {
    std::size_t bytes;
    const char* name;
};
const ResultSize RESULT_SIZES[] = {{4450000, "4.4 MB"}, {17800000, "17.8 MB"}};

std::string rowOf(const ResultSize& size)
{
    return std::string("take over a transcript result of ") + size.name;
}

/// A transcription result of about `bytes`: words of three speakers in turns of twelve, a full
/// stop closing each turn, a third of a second per word.
std::string resultOf(std::size_t bytes)
{
    static const char* const words[] = {"so",    "we",   "talked", "about", "the",
                                        "shift", "plan", "and",    "night", "turns"};
    std::string json = R"({"results":[)";
    json.reserve(bytes + 256);
    char item[256];
    for (long w = 0; json.size() < bytes; ++w) {
        const int speaker = static_cast<int>((w / 12) % 3);
        const double start = static_cast<double>(w) / 3.0;
        std::snprintf(
            item, sizeof item,
            R"(%s{"alternatives":[{"confidence":0.93,"content":"%s","speaker":"spk_%d"}],)"
            R"("start_time":%.3f,"end_time":%.3f,"type":"word"})",
            w > 0 ? "," : "", words[w % 10], speaker, start, start + 0.25);
        json += item;
        if (w % 12 == 11) {
            std::snprintf(item, sizeof item,
                          R"(,{"alternatives":[{"confidence":1,"content":".","speaker":"spk_%d"}],)"
                          R"("type":"punctuation"})",
                          speaker);
            json += item;
        }
    }
    return json + "]}";
}

/// The loopback service: the transcription service's session resources, the model list, the
/// one job and its result.
class LoopbackTakeOverService {
public:
    LoopbackTakeOverService()
        : m_service(TestService::Options{.tls = false}), m_account(m_service), m_models(m_service),
          m_jobs(m_service), m_results(m_service, m_jobs)
    {
        m_jobs.addJob(JOB_ID, {"TRANSCRIPT_PROVIDED"});
    }

    const TestService& service() const { return m_service; }
    /// The job ready again, its result `cipher`.
    void provide(const std::string& cipher)
    {
        m_jobs.setStates(JOB_ID, {"TRANSCRIPT_PROVIDED"});
        m_results.provideRaw(JOB_ID, cipher);
    }

private:
    TestService m_service;
    Q7XService m_account;
    LlmsResource m_models;
    Q7XJobService m_jobs;
    Q7XResultService m_results;
};

/// Whether a log file of the program whose settings lie in `config` holds `line`.
bool logHolds(const fs::path& config, const std::string& line)
{
    boost::system::error_code error;
    for (fs::directory_iterator entry(config / "q7" / "logs", error), end; !error && entry != end;
         entry.increment(error)) {
        std::ifstream in(entry->path().string(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find(line) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct TakeOverFigures {
    double ms = -1;
    double pauseMs = -1;
};

/// One take-over of the job, its result `plain`, in a fresh start of q7.
TakeOverFigures takeOverOnce(const std::string& q7Program, const EndToEndFixture& files,
                             LoopbackTakeOverService& loopback, const std::string& plain,
                             const std::string& shots)
{
    const fs::path config = files.folder / "takeover-config";
    writeServiceSettings(config, loopback.service(),
                         "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=2\n");
    const auto job = Q7XJob::create();
    job->setTechnicalId(JOB_ID);
    job->setFilePath(files.recording.wstring());
    job->setMediaLengthSeconds(60);
    job->setLang("en");
    job->setKeys(CryptUtils::createQ7XKeyPair());
    writeBenchFile(config / "q7" / (std::string(JOB_ID) + ".q7xj"),
                   CryptUtils::encryptSymmetric(job->asJson(), loopback.service().password()));
    loopback.provide(CryptUtils::encryptWithPubKey(plain, job->getPubKey()));
    Program q7({q7Program}, q7Environment(config.string(), files.home.string()), shots + "-q7.log");
    ScreenProbe probe;
    unsigned long window = 0;
    const ScreenRect frame = findWindow(probe.display(), q7.pid(), "q7", 60000, &window);
    if (frame.width == 0) {
        return {};
    }
    probe.watch(frame);
    probe.waitUntilQuiet(1000, 30000);
    focusWindow(probe.display(), window);
    typeServiceLogin(probe, frame, loopback.service());
    probe.key("Return");
    // Signed in: the job panel lists the job with its button.
    waitUntilResting(q7, 60000);
    probe.saveScreen(shots + "-signed-in.ppm");
    const std::string finished = std::string("Take over of job ") + JOB_ID + " finished";
    PingProbe pings;
    pings.ping(window);
    sleepMs(200);
    const double from = nowMs();
    probe.clickAt(frame.x + TAKE_OVER_X, frame.y + TAKE_OVER_Y);
    double to = -1;
    while (nowMs() - from < TAKE_OVER_LIMIT_MS && q7.running()) {
        if (logHolds(config, finished)) {
            to = nowMs();
            break;
        }
        // The logs are read whole: not so often that the reads slow the take-over.
        sleepMs(5);
    }
    sleepMs(TAKE_OVER_TAIL_MS);
    probe.saveScreen(shots + "-taken-over.ppm");
    TakeOverFigures figures;
    double shownPauseMs = -1;
    if (to > 0) {
        figures.ms = to - from;
        figures.pauseMs = pings.longestGap(from, to);
        shownPauseMs = pings.longestGap(to, to + TAKE_OVER_TAIL_MS);
    }
    pings.ping(0);
    sleepMs(50);
    std::fprintf(stderr,
                 "take-over: %.0f ms, longest pause %.1f ms; %.1f ms while the new text is "
                 "shown after it\n",
                 figures.ms, figures.pauseMs, shownPauseMs);
    return figures;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[(values.size() - 1) / 2];
}

bool allSeen(const std::vector<double>& values)
{
    return !values.empty() &&
           std::none_of(values.begin(), values.end(), [](double v) { return v < 0; });
}

}  // namespace

std::vector<std::string> takeOverRowNames()
{
    std::vector<std::string> rows;
    for (const ResultSize& size : RESULT_SIZES) {
        rows.push_back(rowOf(size) + ": time");
        rows.push_back(rowOf(size) + ": longest main-loop pause");
    }
    return rows;
}

std::vector<std::pair<std::string, std::string>> measureTakeOvers(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots)
{
    LoopbackTakeOverService loopback;
    std::vector<std::pair<std::string, std::string>> cells;
    double smaller = -1;
    for (const ResultSize& size : RESULT_SIZES) {
        const std::string plain = resultOf(size.bytes);
        std::vector<double> times;
        std::vector<double> pauses;
        for (int s = 0; s < std::min(samples, 3); ++s) {
            const TakeOverFigures figures =
                takeOverOnce(q7Program, files, loopback, plain,
                             shots + "-" + std::to_string(size.bytes) + "-" + std::to_string(s));
            times.push_back(figures.ms);
            pauses.push_back(figures.pauseMs);
        }
        char text[160];
        std::string time = "not seen";
        std::string pause = "not seen";
        if (allSeen(times)) {
            std::sort(times.begin(), times.end());
            std::snprintf(text, sizeof text, "%.2f s (%.2f-%.2f)", medianOf(times) / 1000,
                          times.front() / 1000, times.back() / 1000);
            time = text;
            if (smaller > 0) {
                std::snprintf(text, sizeof text, "; %.1f × the %s", medianOf(times) / smaller,
                              RESULT_SIZES[0].name);
                time += text;
            } else {
                smaller = medianOf(times);
            }
        }
        if (allSeen(pauses)) {
            std::snprintf(text, sizeof text, "%.0f ms (the largest of %zu starts); %.0f ms median",
                          *std::max_element(pauses.begin(), pauses.end()), pauses.size(),
                          medianOf(pauses));
            pause = text;
        }
        cells.emplace_back(rowOf(size) + ": time", time);
        cells.emplace_back(rowOf(size) + ": longest main-loop pause", pause);
    }
    return cells;
}
