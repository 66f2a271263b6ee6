#include "SavingAndOpening.h"

#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "Thousands.h"

#include "support/LargeProjectFixture.h"
#include "support/TranscriptProjectFile.h"

#include "export/Q7ProjectXmlBuilder.h"

#include <boost/filesystem/operations.hpp>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// After the save's file is replaced or the autosave's copy appears: the completion on the main
/// thread (and whatever it frees) lies in this time.
constexpr double TAIL_MS = 1500;
/// The autosave period is one minute: a copy comes within this time after the letter.
constexpr double AUTOSAVE_LIMIT_MS = 80000;
constexpr double SAVE_LIMIT_MS = 60000;
constexpr double START_LIMIT_MS = 120000;
/// The colour of the codes' underlines in the large project, and how much of it shows the
/// first text coded on the page.
constexpr std::uint32_t CODE_UNDERLINE = 0x044B9B;
constexpr int CODED_PIXELS = 500;
/// After the text shows: the load's last steps and the memory given back.
constexpr double SETTLE_MS = 3000;

std::string scaleName(int scale)
{
    return "large project ×" + std::to_string(scale);
}

std::string rowStartToWindow(int scale)
{
    return "start to the window shown and answering, " + scaleName(scale);
}
std::string rowStartToText(int scale)
{
    return "start to the text on screen, " + scaleName(scale);
}
std::string rowMemory(int scale)
{
    return "memory of the open project (resident; peak), " + scaleName(scale);
}
std::string rowSave(int scale)
{
    return "Ctrl+S after a typed letter: longest main-loop pause, " + scaleName(scale);
}
std::string rowAutosave(int scale)
{
    return "autosave: longest main-loop pause, " + scaleName(scale);
}

std::string rowTranscriptSave(int turns)
{
    return "Ctrl+S in a " + withThousands(turns) + "-turn transcript, longest main-loop pause";
}
std::string rowTranscriptAutosave(int turns)
{
    return "autosave in a " + withThousands(turns) + "-turn transcript, longest main-loop pause";
}

/// A saved transcript of `turns` speaker turns in `folder`.
fs::path writeTranscript(const fs::path& folder, int turns)
{
    const fs::path path = folder / ("saving-turns-" + std::to_string(turns) + ".q7project");
    const std::string content = transcriptProjectFile(turns, TranscriptSpeakers::RANGES);
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

/// The large project of `bench/support` taken `scale` times, saved into `folder`.
fs::path writeProject(const fs::path& folder, int scale)
{
    const fs::path path = folder / ("saving-x" + std::to_string(scale) + ".q7project");
    if (!Q7ProjectXmlBuilder::writeProjectFile(LargeProjectFixture::getWithCodeTree(scale).project,
                                               path)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

/// A fresh settings folder that starts q7 in English without questions, in coding mode, with
/// the AI features off and an autosave every minute: no run sees the lock files, logs or
/// settings of the run before.
fs::path writeConfig(const fs::path& config)
{
    fs::remove_all(config);
    fs::create_directories(config / "q7");
    std::ofstream out((config / "q7" / "prefs.pref").string(), std::ios::trunc);
    out << "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=1\nAI_ENABLED=0\nAUTOSAVE_TIME=1\n";
    return config / "q7" / "autosave";
}

/// What tells that a file was written anew: its inode and modification time.
std::pair<ino_t, long long> fileStamp(const fs::path& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {0, 0};
    }
    return {info.st_ino,
            static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec};
}

/// Whether most of the window's pixels are painted (not the black of the empty screen).
bool painted(ScreenProbe& probe, const ScreenRect& window)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    long black = 0;
    long all = 0;
    for (int y = std::max(0, window.y); y < window.y + window.height && y < height; y += 4) {
        for (int x = std::max(0, window.x); x < window.x + window.width && x < width; x += 4) {
            ++all;
            black += pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)] == 0
                         ? 1
                         : 0;
        }
    }
    return all > 0 && black * 2 < all;
}

/// The pixels of the codes' underline colour inside the white page of the window.
int underlinePixelsOnPage(ScreenProbe& probe, const ScreenRect& window)
{
    const ScreenRect page = whitePage(probe, window);
    if (page.width < 200 || page.height < 100) {
        return 0;
    }
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    int underline = 0;
    for (int y = page.y; y < page.y + page.height && y < height; ++y) {
        for (int x = page.x; x < page.x + page.width && x < width; ++x) {
            const std::uint32_t pixel =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            underline += pixel == CODE_UNDERLINE ? 1 : 0;
        }
    }
    return underline;
}

std::string milliseconds(double value)
{
    if (value < 0) {
        return "not seen";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", value);
    return text;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[(values.size() - 1) / 2];
}

/// The pauses of the measurements: "median (largest) ms; median at the start, median at the
/// end", with how many measurements saw no end.
/// One measurement on stderr, for a reader who wonders about a row's largest figure.
void logPause(const char* what, int sample, const PingProbe::Result& result)
{
    std::fprintf(stderr,
                 "%s %d: longest pause %.0f ms (%.0f before the file was written, %.0f after), "
                 "written %.0f ms after the key\n",
                 what, sample, result.maxGapMs, result.maxGapBeforeDoneMs, result.maxGapAfterDoneMs,
                 result.doneMs);
}

std::string pauses(const std::vector<PingProbe::Result>& results, int missed)
{
    if (results.empty()) {
        return "no save seen";
    }
    std::vector<double> longest;
    std::vector<double> atStart;
    std::vector<double> atEnd;
    for (const PingProbe::Result& result : results) {
        longest.push_back(result.maxGapMs);
        atStart.push_back(result.maxGapBeforeDoneMs);
        atEnd.push_back(result.maxGapAfterDoneMs);
    }
    char text[160];
    std::snprintf(text, sizeof text, "%.0f ms (%.0f); %.0f at the start, %.0f at the end",
                  median(longest), *std::max_element(longest.begin(), longest.end()),
                  median(atStart), median(atEnd));
    std::string out = text;
    if (missed > 0) {
        out += ", " + std::to_string(missed) + " without an end seen";
    }
    return out;
}

class Run {
public:
    Run(const SavingAndOpeningRun& run,
        const std::function<void(const std::string&, const std::string&)>& set)
        : m_run(run), m_set(set)
    {
    }

    void measure()
    {
        if (m_run.transcriptTurns > 0) {
            measureTranscript();
            return;
        }
        const fs::path project = writeProject(m_run.files.folder, m_run.scale);
        const std::string name = "saving-x" + std::to_string(m_run.scale);
        const fs::path config = m_run.files.folder / ("config-" + name);
        // One start says little: the first one after the file was written is often slower
        // than the next.
        if (m_run.openingSamples > 0) {
            measureOpenings(project, config);
        }
        if (m_run.saveSamples == 0 && m_run.autosaveSamples == 0) {
            return;
        }
        const fs::path autosaves = writeConfig(config);
        ScreenProbe probe;
        PingProbe pings;
        Started q7 = start(probe, pings, project, config, name);
        if (q7.window == 0) {
            m_set("error", "no window for the " + scaleName(m_run.scale));
            return;
        }
        if (m_run.openingSamples == 0) {
            m_set(rowStartToWindow(m_run.scale), milliseconds(q7.shownMs));
            m_set(rowStartToText(m_run.scale), milliseconds(q7.textMs));
        }
        sleepMs(SETTLE_MS);
        char memory[64];
        std::snprintf(memory, sizeof memory, "%.0f MB; %.0f MB",
                      statusMegabytes(q7.program->pid(), "VmRSS"),
                      statusMegabytes(q7.program->pid(), "VmHWM"));
        m_set(rowMemory(m_run.scale), memory);

        const ScreenRect page = whitePage(probe, q7.frame);
        focusWindow(probe.display(), q7.window);
        probe.clickAt(page.x + page.width / 2, page.y + page.height / 2);
        sleepMs(300);
        m_set(rowSave(m_run.scale), measureSaves(probe, pings, q7.window, project));
        m_set(rowAutosave(m_run.scale), measureAutosaves(probe, pings, q7.window, autosaves));
        probe.saveScreen(m_run.shots + "/q7-saving-x" + std::to_string(m_run.scale) + "-saved.ppm");
        // No ping may reach the window once the program is gone: the X error would end the run.
        pings.ping(0);
        sleepMs(50);
    }

    /// The save and the autosave of a long transcript, a letter typed at its end each time.
    void measureTranscript()
    {
        const int turns = m_run.transcriptTurns;
        const fs::path project = writeTranscript(m_run.files.folder, turns);
        const std::string name = "saving-turns-" + std::to_string(turns);
        const fs::path autosaves = writeConfig(m_run.files.folder / ("config-" + name));
        ScreenProbe probe;
        PingProbe pings;
        Started q7 =
            start(probe, pings, project, m_run.files.folder / ("config-" + name), name, false);
        if (q7.window == 0) {
            m_set("error", "no window for the transcript of " + withThousands(turns) + " turns");
            return;
        }
        // The opening's last steps and the layout of the text behind the view.
        waitUntilResting(*q7.program, START_LIMIT_MS);
        const ScreenRect page = whitePage(probe, q7.frame);
        focusWindow(probe.display(), q7.window);
        probe.clickAt(page.x + page.width / 2, page.y + page.height / 2);
        probe.key("End", {"ctrl"});
        sleepMs(500);
        waitUntilResting(*q7.program, START_LIMIT_MS);
        m_set(rowTranscriptSave(turns), measureSaves(probe, pings, q7.window, project));
        m_set(rowTranscriptAutosave(turns), measureAutosaves(probe, pings, q7.window, autosaves));
        probe.saveScreen(m_run.shots + "/q7-" + name + "-saved.ppm");
        pings.ping(0);
        sleepMs(50);
    }

private:
    /// A started q7 with the times from its start to the window shown and to the text.
    struct Started {
        std::unique_ptr<Program> program;
        unsigned long window = 0;
        ScreenRect frame;
        double shownMs = -1;
        double textMs = -1;
    };

    /// With `coded`, waits for the first text with the codings of the large project on screen.
    Started start(ScreenProbe& probe, PingProbe& pings, const fs::path& project,
                  const fs::path& config, const std::string& name, bool coded = true)
    {
        Started q7;
        const std::string log = m_run.shots + "/q7-" + name + ".log";
        const double startMs = nowMs();
        q7.program = std::make_unique<Program>(
            std::vector<std::string>{m_run.q7, project.string()},
            std::map<std::string, std::string>{{"XDG_CONFIG_HOME", config.string()},
                                               {"HOME", m_run.files.home.string()},
                                               {"NO_AT_BRIDGE", "1"},
                                               {"GDK_GL", "disable"},
                                               {"LANG", "C.UTF-8"}},
            log);
        const double answered = pings.untilFirstReply(
            [&] {
                q7.frame = findWindow(probe.display(), q7.program->pid(), "", 1, &q7.window, 0);
                return q7.frame.width > 0 ? q7.window : 0UL;
            },
            START_LIMIT_MS);
        while (answered >= 0 && nowMs() - startMs < START_LIMIT_MS) {
            if (painted(probe, q7.frame)) {
                q7.shownMs = nowMs() - startMs;
                break;
            }
            sleepMs(5);
        }
        probe.saveScreen(m_run.shots + "/q7-" + name + "-window.ppm");
        if (q7.window != 0 && coded) {
            q7.textMs = untilText(probe, q7.frame, startMs);
            probe.saveScreen(m_run.shots + "/q7-" + name + "-text.ppm");
        }
        return q7;
    }

    /// Only the opening rows, as the median (smallest-largest) of `openingSamples` starts.
    void measureOpenings(const fs::path& project, const fs::path& config)
    {
        ScreenProbe probe;
        PingProbe pings;
        std::vector<double> shown;
        std::vector<double> text;
        for (int s = 0; s < m_run.openingSamples; ++s) {
            writeConfig(config);
            Started q7 =
                start(probe, pings, project, config, "opening-x" + std::to_string(m_run.scale));
            shown.push_back(q7.shownMs);
            text.push_back(q7.textMs);
            // No ping may reach the window once the program is gone.
            pings.ping(0);
            sleepMs(50);
        }
        const auto cell = [](std::vector<double> values) {
            std::sort(values.begin(), values.end());
            char out[64];
            std::snprintf(out, sizeof out, "%.0f ms (%.0f-%.0f)", median(values), values.front(),
                          values.back());
            return std::string(out);
        };
        m_set(rowStartToWindow(m_run.scale), cell(shown));
        m_set(rowStartToText(m_run.scale), cell(text));
    }

    /// From `start`, the time when the editor's page first shows the first text with its
    /// codings: the underline colour of the fixture's codes over a part of the page (the empty
    /// project's welcome page shows text too, but nothing coded).
    double untilText(ScreenProbe& probe, const ScreenRect& frame, double start)
    {
        while (nowMs() - start < START_LIMIT_MS) {
            if (underlinePixelsOnPage(probe, frame) >= CODED_PIXELS) {
                return nowMs() - start;
            }
            sleepMs(10);
        }
        return -1;
    }

    std::string measureSaves(ScreenProbe& probe, PingProbe& pings, unsigned long window,
                             const fs::path& project)
    {
        std::vector<PingProbe::Result> gaps;
        int missed = 0;
        for (int s = 0; s < m_run.saveSamples; ++s) {
            probe.key("a");
            sleepMs(700);
            const auto before = fileStamp(project);
            const PingProbe::Result result = pings.measure(
                window, [&probe] { probe.key("s", {"ctrl"}); },
                [&] { return fileStamp(project) != before; }, TAIL_MS, SAVE_LIMIT_MS);
            logPause("save", s, result);
            if (result.doneMs < 0) {
                ++missed;
                continue;
            }
            gaps.push_back(result);
            sleepMs(500);
        }
        return pauses(gaps, missed);
    }

    std::string measureAutosaves(ScreenProbe& probe, PingProbe& pings, unsigned long window,
                                 const fs::path& autosaves)
    {
        std::vector<PingProbe::Result> gaps;
        int missed = 0;
        for (int s = 0; s < m_run.autosaveSamples; ++s) {
            const int before = projectFilesIn(autosaves);
            const PingProbe::Result result = pings.measure(
                window, [&probe] { probe.key("a"); },
                [&] { return projectFilesIn(autosaves) > before; }, TAIL_MS, AUTOSAVE_LIMIT_MS);
            logPause("autosave", s, result);
            if (result.doneMs < 0) {
                ++missed;
                continue;
            }
            gaps.push_back(result);
        }
        return pauses(gaps, missed);
    }

    const SavingAndOpeningRun& m_run;
    const std::function<void(const std::string&, const std::string&)>& m_set;
};

}  // namespace

int projectFilesIn(const fs::path& folder)
{
    int count = 0;
    boost::system::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        count += entry->path().extension() == ".q7project" ? 1 : 0;
    }
    return count;
}

void measureSavingAndOpening(const SavingAndOpeningRun& run,
                             const std::function<void(const std::string&, const std::string&)>& set)
{
    Run(run, set).measure();
}

std::vector<std::string> savingAndOpeningRows(const std::vector<int>& scales,
                                              const std::vector<int>& transcriptTurns)
{
    std::vector<std::string> rows;
    for (const auto& row : {rowStartToWindow, rowStartToText, rowMemory, rowSave, rowAutosave}) {
        for (const int scale : scales) {
            rows.push_back(row(scale));
        }
    }
    for (const auto& row : {rowTranscriptSave, rowTranscriptAutosave}) {
        for (const int turns : transcriptTurns) {
            rows.push_back(row(turns));
        }
    }
    return rows;
}
