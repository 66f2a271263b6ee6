#include "LongTurns.h"

#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "TimedRounds.h"

#include "support/TurnsTranscriptFixture.h"

#include "export/Q7ProjectXmlBuilder.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr int FEW_TURNS = 1000;
constexpr int MANY_TURNS = 100000;
/// Until the window shows, and until the program rests after that: a long text is read and
/// laid out in that time.
constexpr int TURNS_START_LIMIT_MS = 600000;
constexpr int TURNS_RESIZE_SAMPLES = 10;
constexpr int TURNS_RESIZE_BY = 200;
/// The scroll bar at the page's right.
constexpr int TURNS_SCROLL_BAR = 30;

std::string turnsName(int turns)
{
    return turns == FEW_TURNS ? "1,000" : "100,000";
}

std::string rowBackspace(int turns)
{
    return "Backspace at the end of a " + turnsName(turns) + "-turn transcript";
}
std::string rowEnter(int turns)
{
    return "Enter at the end of a " + turnsName(turns) + "-turn transcript";
}
std::string rowJoin(int turns)
{
    return "Backspace joining a paragraph at the end of a " + turnsName(turns) + "-turn transcript";
}
const std::string ROW_RESIZE = "resize over 100,000 turns until the text in view is painted";
const std::string ROW_RESIZE_PAUSE = "resize over 100,000 turns: longest main-loop pause";

fs::path writeTurnsProject(const fs::path& folder, int turns)
{
    const fs::path path = folder / ("turns-" + std::to_string(turns) + ".q7project");
    if (!Q7ProjectXmlBuilder::writeProjectFile(TurnsTranscriptFixture::get(turns).project, path)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

/// A fresh settings folder: English without questions, coding mode, the AI features off.
fs::path writeTurnsConfig(const fs::path& folder, int turns)
{
    const fs::path config = folder / ("config-turns-" + std::to_string(turns));
    fs::remove_all(config);
    fs::create_directories(config / "q7");
    std::ofstream out((config / "q7" / "prefs.pref").string(), std::ios::trunc);
    out << "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=1\nAI_ENABLED=0\n";
    return config;
}

/// The text of the page at both widths, without the scroll bars (whose thumbs settle as the
/// rest is laid out): the region that shows the same text before and after a resize.
ScreenRect textAtBothWidths(const ScreenRect& narrow, const ScreenRect& wide)
{
    const int left = std::max(narrow.x, wide.x);
    const int top = std::max(narrow.y, wide.y);
    const int right = std::min(narrow.x + narrow.width, wide.x + wide.width) - TURNS_SCROLL_BAR;
    const int bottom = std::min(narrow.y + narrow.height, wide.y + wide.height);
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

/// The window made narrower and wider again by turns, each time timed to the text in view
/// painted and watched by the pings until the program rests again.
void measureResizes(const LongTurnsRun& run, ScreenProbe& probe, PingProbe& pings,
                    const Program& q7, unsigned long window, const ScreenRect& frame,
                    const std::string& name,
                    const std::function<void(const std::string&, const std::string&)>& set)
{
    const auto resizeTo = [&probe, window, &frame](int width) {
        XResizeWindow(probe.display(), window, static_cast<unsigned>(width),
                      static_cast<unsigned>(frame.height));
        XFlush(probe.display());
    };
    const int narrow = frame.width - TURNS_RESIZE_BY;
    // Some thousands of turns up from the end: most of the text lies above the view, and its
    // new heights come in slices while the view keeps its text.
    for (int page = 0; page < 600; ++page) {
        probe.key("Prior");
    }
    sleepMs(500);
    waitUntilResting(q7, 60000);
    // The window without the keyboard and the pointer away from it: no caret blinks and no
    // tool tip shows in the picture that must settle.
    probe.moveTo(0, 0);
    XSetInputFocus(probe.display(), None, RevertToNone, CurrentTime);
    XSync(probe.display(), False);
    // Where the page lies at either width (a narrower window closes a side column).
    resizeTo(narrow);
    waitUntilResting(q7, 60000);
    const ScreenRect narrowPage = whitePage(probe, {frame.x, frame.y, narrow, frame.height});
    resizeTo(frame.width);
    waitUntilResting(q7, 60000);
    probe.watch(textAtBothWidths(narrowPage, whitePage(probe, frame)));
    probe.saveScreen(run.shots + "/" + name + "-before-resize.ppm");
    std::vector<double> painted;
    std::vector<double> pauses;
    for (int s = 0; s < TURNS_RESIZE_SAMPLES; ++s) {
        const int width = s % 2 == 0 ? narrow : frame.width;
        pings.ping(window);
        const double from = nowMs();
        const ScreenProbe::Settling settling =
            probe.timeToSettled([&resizeTo, width] { resizeTo(width); }, 500, 20000);
        painted.push_back(settling.settled);
        std::fprintf(stderr, "resize to %d: first change %.1f ms, settled %.1f ms\n", width,
                     settling.firstChange, settling.settled);
        if (s == 0) {
            probe.saveScreen(run.shots + "/" + name + "-narrower.ppm");
        }
        // The rest of the text is laid out in the background meanwhile and after it: the
        // window answers all the while, and the view keeps its text.
        waitUntilResting(q7, 60000);
        pauses.push_back(pings.longestGap(from, nowMs()));
        if (s == 0) {
            probe.saveScreen(run.shots + "/" + name + "-narrower-laid-out.ppm");
        }
    }
    set(ROW_RESIZE, statistics(painted));
    set(ROW_RESIZE_PAUSE, statistics(pauses));
}

void measureTurns(const LongTurnsRun& run, int turns,
                  const std::function<void(const std::string&, const std::string&)>& set)
{
    const fs::path project = writeTurnsProject(run.files.folder, turns);
    const fs::path config = writeTurnsConfig(run.files.folder, turns);
    const std::string name = "q7-turns-" + std::to_string(turns);
    ScreenProbe probe;
    PingProbe pings;
    Program q7({run.q7, project.string()}, q7Environment(config.string(), run.files.home.string()),
               run.shots + "/" + name + ".log");
    unsigned long window = 0;
    const ScreenRect frame =
        findWindow(probe.display(), q7.pid(), "q7", TURNS_START_LIMIT_MS, &window);
    if (frame.width == 0) {
        set("error", "no window for the transcript of " + turnsName(turns) + " turns");
        return;
    }
    ScreenRect page;
    for (const double start = nowMs();
         page.width < 200 && nowMs() - start < TURNS_START_LIMIT_MS;) {
        sleepMs(500);
        page = whitePage(probe, frame);
    }
    waitUntilResting(q7, TURNS_START_LIMIT_MS);
    focusWindow(probe.display(), window);
    probe.clickAt(page.x + page.width / 2, page.y + page.height / 2);
    const ScreenRect text{page.x, page.y, std::max(1, page.width - TURNS_SCROLL_BAR), page.height};
    probe.watch(text);
    probe.key("End", {"ctrl"});
    sleepMs(500);
    probe.waitUntilQuiet(500, 20000);
    probe.saveScreen(run.shots + "/" + name + "-end.ppm");
    const auto key = [&probe](const char* k) { return [&probe, k] { probe.key(k); }; };
    const auto backspace = timeRounds(probe, run.samples, {key("BackSpace"), key("a")});
    set(rowBackspace(turns), statistics(backspace[0]));
    // Backspace at the start of the paragraph Enter made joins it to the last turn again.
    const auto enter = timeRounds(probe, run.samples, {key("Return"), key("BackSpace")});
    set(rowEnter(turns), statistics(enter[0]));
    set(rowJoin(turns), statistics(enter[1]));

    if (turns == MANY_TURNS) {
        measureResizes(run, probe, pings, q7, window, frame, name, set);
    }
    // No ping may reach the window once the program is gone.
    pings.ping(0);
    sleepMs(50);
}

}  // namespace

void measureLongTurns(const LongTurnsRun& run,
                      const std::function<void(const std::string&, const std::string&)>& set)
{
    for (const int turns : {FEW_TURNS, MANY_TURNS}) {
        measureTurns(run, turns, set);
    }
}

std::vector<std::string> longTurnsRows()
{
    std::vector<std::string> rows;
    for (const int turns : {FEW_TURNS, MANY_TURNS}) {
        rows.push_back(rowBackspace(turns));
        rows.push_back(rowEnter(turns));
        rows.push_back(rowJoin(turns));
    }
    rows.push_back(ROW_RESIZE);
    rows.push_back(ROW_RESIZE_PAUSE);
    return rows;
}
