#include "AIAnswerRows.h"

#include "EndToEndFixture.h"
#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "ServiceSignIn.h"

#include "Q7XService.h"
#include "support/service/AIStreamScripts.h"
#include "support/service/LlmsResource.h"
#include "support/service/TestService.h"

#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace {

const std::string TEN_THOUSAND_LINES =
    "AI answer of 10,000 lines in one burst: longest main-loop pause";
const std::string TWO_HUNDRED_THOUSAND_FRAMES =
    "AI answer of 200,000 frames in one burst (cut at 100,000 characters): longest main-loop "
    "pause";

/// The loopback service: the session resources of the transcription service, one model of
/// AI impulses ("Fast", id 1) and the AI query WebSocket, which answers every request with the
/// frames set last, as fast as the connection takes them.
class LoopbackAIService {
public:
    static constexpr const char* QUERY_WS = "/q7recognition/ws/aiquery";

    LoopbackAIService() : m_service(plain()), m_account(m_service), m_models(m_service)
    {
        m_models.setModels({LlmsResource::model(1, "Fast", "IMPULSE_SHORT", 1, "ACTIVE", {},
                                                "ONE_LLM_SERENDIPITY")});
        const std::string r = TestService::ROOT;
        m_service.setResource(
            r, TestService::halBody({{"self", r},
                                     {"config", Q7XService::path("config")},
                                     {"aiqueryStatus", r + "/status/aiquery"},
                                     {"aidialogStatus", r + "/status/aidialog"},
                                     {"myuser", Q7XService::path("myuser")},
                                     {"users", Q7XService::path("users")},
                                     {"passwordLoss", Q7XService::path("passwordLoss")},
                                     {"i18n", Q7XService::path("i18n")},
                                     {"documents", Q7XService::path("documents")},
                                     {"llms", LlmsResource::path()},
                                     {"aiQueryWebSocket", QUERY_WS}}));
        for (const char* status : {"/status/aiquery", "/status/aidialog"}) {
            m_service.setResource(r + status, TestService::halBody({{"self", r + status}}));
        }
        WebSocketScript script;
        script.respond = [this](const std::string&) {
            const std::lock_guard lock(m_mutex);
            m_sent = 0;
            return m_answer;
        };
        script.afterFrame = [this](std::size_t sent) { m_sent = sent; };
        m_service.setWebSocket(QUERY_WS, script);
    }

    const TestService& service() const { return m_service; }
    void setAnswer(std::vector<WebSocketFrame> frames)
    {
        const std::lock_guard lock(m_mutex);
        m_answer = std::move(frames);
        m_sent = 0;
    }
    std::size_t answerSize()
    {
        const std::lock_guard lock(m_mutex);
        return m_answer.size();
    }
    /// The frames of the current answer sent so far.
    std::size_t sent() const { return m_sent.load(); }
    std::size_t requests() const { return m_service.webSocketMessages().size(); }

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
    std::mutex m_mutex;
    std::vector<WebSocketFrame> m_answer;
    std::atomic<std::size_t> m_sent{0};
};

/// A project of one short text whose words the impulses are about.
fs::path writeShortProject(const fs::path& path)
{
    const auto project = ProjectRegistry::create();
    std::wstring content;
    std::vector<int> starts{0};
    for (int i = 0; i < 12; ++i) {
        if (i > 0) {
            content += PAR_CHAR;
            starts.push_back(static_cast<int>(content.size()));
        }
        content += L"We talked about the village and the school that was far away, and about "
                   L"the long walk there in the winter.";
    }
    auto text = DocumentRegistry::createText(L"Interview", content, starts, project);
    DocumentRegistry::insert(text, -1, project, false);
    if (!Q7ProjectXmlBuilder::writeProjectFile(project, path)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    ProjectRegistry::remove(project);
    return path;
}

/// An answer of `lines` lines "- item" as a model in a repetition loop writes them (each a frame
/// of its own with its line feed).
std::vector<WebSocketFrame> listAnswer(int lines)
{
    std::vector<WebSocketFrame> frames{ai_stream::begin(1)};
    for (int i = 0; i < lines; ++i) {
        frames.push_back(ai_stream::token("- item\n"));
    }
    frames.push_back(ai_stream::end());
    return frames;
}

/// An answer of `count` frames of one word each.
std::vector<WebSocketFrame> wordAnswer(int count)
{
    std::vector<WebSocketFrame> frames{ai_stream::begin(1)};
    for (int i = 0; i < count; ++i) {
        frames.push_back(ai_stream::token("w" + std::to_string(i) + " "));
    }
    frames.push_back(ai_stream::end());
    return frames;
}

}  // namespace

std::vector<std::string> aiAnswerRowNames()
{
    return {TEN_THOUSAND_LINES, TWO_HUNDRED_THOUSAND_FRAMES};
}

namespace {

/// The places of the window's controls as the bench's settings open it (1309 x 737), the short
/// text in the editor: the first line of the text, the AI button of the bar beside its
/// selection, the impulse in its menu and the prompt's Submit.
constexpr int FIRST_LINE_X = 346;
constexpr int FIRST_LINE_Y = 119;
constexpr int AI_BUTTON_X = 861;
constexpr int AI_BUTTON_Y = 173;
constexpr int IMPULSE_X = 618;
constexpr int IMPULSE_Y = 203;
constexpr int SUBMIT_X = 1035;
constexpr int SUBMIT_Y = 617;

std::string readAll(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// True once the answer is over: its last frame sent (or no more going out), and the program has
/// used almost no CPU for half a second.
class AnswerOver {
public:
    AnswerOver(const Program& q7, const LoopbackAIService& ai) : m_q7(q7), m_ai(ai) {}
    bool operator()()
    {
        const double now = nowMs();
        const double cpu = m_q7.cpuSeconds();
        const std::size_t sent = m_ai.sent();
        if (sent != m_sent || cpu - m_cpu > 0.025 || m_since < 0) {
            m_sent = sent;
            m_cpu = cpu;
            m_since = now;
            return false;
        }
        return m_ai.requests() > m_requestsBefore && now - m_since >= 500;
    }
    void expectRequestAfter(std::size_t requests) { m_requestsBefore = requests; }

private:
    const Program& m_q7;
    const LoopbackAIService& m_ai;
    std::size_t m_sent = 0;
    std::size_t m_requestsBefore = 0;
    double m_cpu = 0;
    double m_since = -1;
};

/// One impulse in a fresh start of q7: signed in, the first line selected, the impulse's prompt
/// submitted and timed until its answer is over; the text saved with Ctrl+S. The longest
/// main-loop pause, or -1 when the program did not get so far; `saved` the project afterwards.
double oneImpulse(const std::string& q7Program, const EndToEndFixture& files, LoopbackAIService& ai,
                  const std::string& shots, std::string& saved)
{
    const fs::path config = files.folder / "ai-config";
    writeServiceSettings(config, ai.service(),
                         "LANGUAGE=en\nRESOLUTION_HINT=1\nAI_ENABLED=1\nGLOBAL_MODE=1\n");
    const fs::path project = writeShortProject(shots + ".q7project");
    Program q7({q7Program, project.string()}, q7Environment(config.string(), files.home.string()),
               shots + "-q7.log");
    ScreenProbe probe;
    unsigned long window = 0;
    const ScreenRect frame = findWindow(probe.display(), q7.pid(), "q7", 60000, &window);
    if (frame.width == 0) {
        return -1;
    }
    const auto at = [&](int x, int y) { probe.clickAt(frame.x + x, frame.y + y); };
    probe.watch(frame);
    probe.waitUntilQuiet(1000, 30000);
    focusWindow(probe.display(), window);
    typeServiceLogin(probe, frame, ai.service());
    probe.key("Return");
    sleepMs(3000);
    probe.waitUntilQuiet(1000, 30000);
    probe.saveScreen(shots + "-signed-in.ppm");
    // The first line selected, the impulse started from the bar beside it.
    at(FIRST_LINE_X, FIRST_LINE_Y);
    sleepMs(300);
    probe.key("Home");
    probe.key("End", {"shift"});
    sleepMs(1500);
    at(AI_BUTTON_X, AI_BUTTON_Y);
    sleepMs(1500);
    at(IMPULSE_X, IMPULSE_Y);
    sleepMs(1500);
    typeKeys(probe, "What stands out");
    sleepMs(500);
    probe.saveScreen(shots + "-prompt.ppm");
    probe.moveTo(frame.x + SUBMIT_X, frame.y + SUBMIT_Y);
    sleepMs(300);
    PingProbe pings;
    AnswerOver over(q7, ai);
    over.expectRequestAfter(ai.requests());
    const double started = nowMs();
    const PingProbe::Result result = pings.measure(
        window, [&probe] { probe.click(1); }, std::ref(over), 1000, 180000);
    std::fprintf(stderr,
                 "ai: the answer was over after %.0f ms; %d replies, longest pause %.1f ms\n",
                 result.doneMs, result.replies, result.maxGapMs);
    (void)started;
    probe.saveScreen(shots + "-answered.ppm");
    if (result.doneMs < 0) {
        return -1;
    }
    const auto savedBefore = fs::last_write_time(project);
    probe.key("s", {"ctrl"});
    for (int i = 0; i < 100 && fs::last_write_time(project) == savedBefore; ++i) {
        sleepMs(100);
    }
    sleepMs(500);
    saved = readAll(project);
    return result.maxGapMs;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> measureAIAnswers(const std::string& q7Program,
                                                                  const EndToEndFixture& files,
                                                                  int samples,
                                                                  const std::string& shots)
{
    LoopbackAIService ai;
    struct Case {
        const std::string* row;
        std::vector<WebSocketFrame> frames;
        /// What the saved project must hold, and how often at least.
        std::string held;
        std::size_t times;
    };
    const Case cases[] = {
        {&TEN_THOUSAND_LINES, listAnswer(10000), "- item", 10000},
        {&TWO_HUNDRED_THOUSAND_FRAMES, wordAnswer(200000), "The answer was cut here", 1},
    };
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Case& c : cases) {
        ai.setAnswer(c.frames);
        std::vector<double> pauses;
        for (int s = 0; s < std::min(samples, 5); ++s) {
            std::string saved;
            const double pause = oneImpulse(
                q7Program, files, ai,
                shots + "-" + std::to_string(rows.size()) + "-" + std::to_string(s), saved);
            if (pause < 0) {
                continue;
            }
            std::size_t found = 0;
            for (std::size_t at = saved.find(c.held); at != std::string::npos;
                 at = saved.find(c.held, at + 1)) {
                ++found;
            }
            if (found < c.times) {
                std::fprintf(stderr, "ai: the saved answer holds \"%s\" %zu times, not %zu\n",
                             c.held.c_str(), found, c.times);
                continue;
            }
            pauses.push_back(pause);
        }
        rows.emplace_back(*c.row, pauses.empty() ? std::string("no answer") : statistics(pauses));
    }
    return rows;
}
