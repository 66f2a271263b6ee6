#include "SearchRows.h"

#include "PingProbe.h"
#include "Programs.h"

#include <cstdio>

namespace {

/// Ends the run when nothing changed for this long after the first results.
constexpr int QUIET_MS = 3000;
/// A search that takes longer is reported as not done.
constexpr int LIMIT_MS = 600000;
/// The status line: right of the view tabs, below the menu and the tool bar.
constexpr int STATUS_TOP = 70;
constexpr int STATUS_HEIGHT = 50;

std::string searchMilliseconds(double value)
{
    if (value < 0) {
        return "no change seen";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f ms", value);
    return text;
}

}  // namespace

std::vector<std::string> searchRowNames(const std::string& what)
{
    return {what + ": Return to the first results", what + ": Return to the final count",
            what + ": longest main-loop pause"};
}

std::vector<std::pair<std::string, std::string>> measureSearch(ScreenProbe& probe, pid_t pid,
                                                               const std::string& term,
                                                               const std::string& what,
                                                               const std::string& shots)
{
    const std::vector<std::string> rows = searchRowNames(what);
    unsigned long window = 0;
    const ScreenRect frame = findWindow(probe.display(), pid, "q7", 10000, &window);
    if (frame.width == 0) {
        return {{rows[0], "no window"}};
    }
    probe.watch(frame);
    probe.key("F7", {"ctrl"});
    probe.waitUntilQuiet(1000, 30000);
    for (const char c : term) {
        probe.key(std::string(1, c));
    }
    probe.waitUntilQuiet(500, 10000);
    probe.saveScreen(shots + "-before.ppm");
    // The results show in the middle column below the filter (whose own controls change at
    // the end of a run); the count shows in the status line above the code system.
    const ScreenRect results{frame.x + frame.width * 18 / 100, frame.y + frame.height * 66 / 100,
                             frame.width * 58 / 100, frame.height * 33 / 100};
    const ScreenRect status{frame.x + frame.width * 79 / 100, frame.y + STATUS_TOP,
                            frame.width * 21 / 100, STATUS_HEIGHT};
    PingProbe pings;
    pings.ping(window);
    sleepMs(300);
    const double from = nowMs();
    const std::vector<ScreenProbe::Changes> changes =
        probe.follow([&probe] { probe.key("Return"); }, {results, status}, QUIET_MS, LIMIT_MS);
    const double to = nowMs();
    probe.saveScreen(shots + "-after.ppm");
    return {{rows[0], searchMilliseconds(changes[0].first)},
            {rows[1], searchMilliseconds(changes[1].last)},
            {rows[2], searchMilliseconds(pings.longestGap(from, to))}};
}
