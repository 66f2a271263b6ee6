#include "LongWorkRows.h"

#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"
#include "SearchRows.h"
#include "Thousands.h"

#include "support/DenseTranscriptFixture.h"
#include "support/TranscriptProjectFile.h"

#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

std::vector<TranscriptSize>& sizes()
{
    static std::vector<TranscriptSize> all = {{25000, "25,000"}, {100000, "100,000"}};
    return all;
}

std::string& rowFilter()
{
    static std::string part;
    return part;
}

}  // namespace

const std::vector<TranscriptSize>& transcriptSizes()
{
    return sizes();
}

void setTranscriptTurns(const std::vector<int>& turns)
{
    sizes().clear();
    for (const int n : turns) {
        sizes().push_back({n, withThousands(n)});
    }
}

void setWorkRowFilter(std::string part)
{
    rowFilter() = std::move(part);
}

bool workRowWanted(const std::string& row)
{
    return row.find(rowFilter()) != std::string::npos;
}

long long fileChangedAt(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return 0;
    }
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

void typeSlowly(ScreenProbe& probe, const std::string& text)
{
    static const std::map<char, std::string> names = {
        {'/', "slash"}, {'-', "minus"}, {'.', "period"}, {'_', "underscore"}};
    for (const char c : text) {
        const auto named = names.find(c);
        probe.key(named != names.end() ? named->second : std::string(1, c));
        sleepMs(40);
    }
}

WorkStart startWork(const LongWorkRun& run, const fs::path& file, const std::string& name,
                    const std::string& prefs, const std::map<std::string, std::string>& env)
{
    WorkStart started;
    started.config = run.files.folder / ("config-work-" + name);
    fs::remove_all(started.config);
    fs::create_directories(started.config / "q7");
    {
        std::ofstream out((started.config / "q7" / "prefs.pref").string(), std::ios::trunc);
        out << "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=1\nAI_ENABLED=0\n" << prefs;
    }
    std::map<std::string, std::string> environment{{"XDG_CONFIG_HOME", started.config.string()},
                                                   {"HOME", run.files.home.string()},
                                                   {"NO_AT_BRIDGE", "1"},
                                                   {"GDK_GL", "disable"},
                                                   {"LANG", "C.UTF-8"}};
    for (const auto& [key, value] : env) {
        environment[key] = value;
    }
    started.q7 = std::make_unique<Program>(std::vector<std::string>{run.q7, file.string()},
                                           environment, run.shots + "/q7-work-" + name + ".log");
    return started;
}

bool transcriptShown(ScreenProbe& probe, WorkStart& started)
{
    started.frame = findWindowOf(*started.q7, probe.display(), "", 120000, &started.window);
    if (started.frame.width == 0) {
        return false;
    }
    probe.watch(started.frame);
    probe.waitUntilQuiet(1500, 120000);
    // The screen stays the same while a long file is parsed aside: the menus take clicks only
    // once the project is open.
    waitUntilResting(*started.q7, 120000);
    focusWindow(probe.display(), started.window);
    sleepMs(300);
    return true;
}

WorkFigures timeWork(const WorkStart& started, const std::function<void()>& send,
                     const std::function<bool()>& done, double tailMs, double limitMs)
{
    PingProbe pings;
    pings.ping(started.window);
    sleepMs(200);
    const double from = nowMs();
    send();
    double to = -1;
    while (nowMs() - from < limitMs) {
        if (done()) {
            to = nowMs();
            break;
        }
        sleepMs(2);
    }
    if (to < 0) {
        pings.ping(0);
        return {};
    }
    sleepMs(tailMs);
    WorkFigures figures{to - from, pings.longestGap(from, to + tailMs)};
    // No ping may reach the window once the program is gone.
    pings.ping(0);
    sleepMs(50);
    return figures;
}

void chooseExport(ScreenProbe& probe, const ScreenRect& frame, int entryX, int entryY,
                  const fs::path& target)
{
    probe.clickAt(frame.x + EXPORT_BUTTON_X, frame.y + EXPORT_BUTTON_Y);
    sleepMs(800);
    probe.clickAt(frame.x + entryX, frame.y + entryY);
    sleepMs(1500);
    probe.key("a", {"ctrl"});
    typeSlowly(probe, target.string());
    sleepMs(500);
}

double medianOfWork(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[(values.size() - 1) / 2];
}

bool allWorkSeen(const std::vector<double>& values)
{
    return !values.empty() &&
           std::none_of(values.begin(), values.end(), [](double v) { return v < 0; });
}

std::string workTimeCell(std::vector<double> values, double smaller, const std::string& smallerName)
{
    if (!allWorkSeen(values)) {
        return "not seen";
    }
    std::sort(values.begin(), values.end());
    char text[128];
    std::snprintf(text, sizeof text, "%.2f s (%.2f-%.2f)", medianOfWork(values) / 1000,
                  values.front() / 1000, values.back() / 1000);
    std::string cell = text;
    if (smaller > 0) {
        std::snprintf(text, sizeof text, "; %.1f × the %s turns", medianOfWork(values) / smaller,
                      smallerName.c_str());
        cell += text;
    }
    return cell;
}

std::string workPauseCell(const std::vector<double>& values)
{
    if (!allWorkSeen(values)) {
        return "not seen";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.0f ms (the largest of %zu starts); %.0f ms median",
                  *std::max_element(values.begin(), values.end()), values.size(),
                  medianOfWork(values));
    return text;
}

void addSearchFigures(const std::vector<std::pair<std::string, std::string>>& search,
                      std::map<std::string, std::vector<double>>& figures)
{
    for (const auto& [row, value] : search) {
        // "62 ms", or the reason why there is no figure.
        char* end = nullptr;
        const double ms = std::strtod(value.c_str(), &end);
        figures[row].push_back(end != value.c_str() ? ms : -1);
    }
}

void setSearchCells(const std::vector<std::string>& rows,
                    const std::map<std::string, std::vector<double>>& figures,
                    const std::function<void(const std::string&, const std::string&)>& set)
{
    for (const std::string& row : rows) {
        const auto found = figures.find(row);
        const std::vector<double> values =
            found == figures.end() ? std::vector<double>{} : found->second;
        if (row == rows.back()) {
            set(row, workPauseCell(values));
            continue;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%.0f ms (median of %zu starts)", medianOfWork(values),
                      values.size());
        set(row, allWorkSeen(values) ? std::string(text) : std::string("not seen"));
    }
}

namespace {

/// Where the window's controls lie on the main window of the program's first start (its default
/// size in the middle of the screen), from its top left corner.
constexpr int FILE_MENU_X = 18;
constexpr int FILE_MENU_Y = 13;
constexpr int MERGE_ENTRY_X = 80;
constexpr int MERGE_ENTRY_Y = 177;
constexpr int IDENTIFIER_OK_X = 510;
constexpr int IDENTIFIER_OK_Y = 470;
/// The status line under the mode switch, where a merge shows its text while it runs.
constexpr int STATUS_LINE_X = 1030;
constexpr int STATUS_LINE_Y = 60;
constexpr int STATUS_LINE_WIDTH = 270;
constexpr int STATUS_LINE_HEIGHT = 30;

const std::string SEARCH_OF_THE =
    "search \"the\", 100,000-turn transcript (100,000 hits in one text)";

std::string exportRow(const TranscriptSize& size)
{
    return std::string("export the text view of a ") + size.name +
           "-turn transcript as a Word document";
}

std::string mergeRow(const TranscriptSize& size)
{
    return std::string("merge a ") + size.name + "-turn transcript into itself";
}

std::string otherMergeRow(const TranscriptSize& size)
{
    return std::string("merge another project of a ") + size.name + "-turn transcript";
}

/// The export of the text view: from the chooser's Return until the document is in its folder.
WorkFigures exportOnce(const LongWorkRun& run, const fs::path& file, const TranscriptSize& size,
                       int sample)
{
    ScreenProbe probe;
    WorkStart started = startWork(run, file, "export-" + std::to_string(size.turns));
    if (!transcriptShown(probe, started)) {
        return {};
    }
    const fs::path target = run.files.folder / ("view" + std::to_string(size.turns) + "s" +
                                                std::to_string(sample) + ".docx");
    fs::remove(target);
    chooseExport(probe, started.frame, CURRENT_VIEW_X, CURRENT_VIEW_Y, target);
    const WorkFigures figures = timeWork(
        started, [&probe] { probe.key("Return"); }, [&] { return fileChangedAt(target) != 0; });
    probe.saveScreen(run.shots + "/q7-work-export-" + std::to_string(size.turns) + ".ppm");
    return figures;
}

/// Whether a picture of the status line shows no text: nearly every pixel has the colour of
/// its first one, the line's background.
bool statusLineBlank(const std::vector<std::uint32_t>& line)
{
    const auto others = std::count_if(line.begin(), line.end(),
                                      [&line](std::uint32_t pixel) { return pixel != line[0]; });
    return static_cast<std::size_t>(others) * 100 < line.size();
}

/// A merge of `source` into the transcript of `file`: from the identifier's OK until the merge
/// has ended. The status line shows the texts of its steps in turn (the protecting copy, the
/// merge with its bar, the bar full at its end, what follows it) and is blank once they are all
/// gone: the wait ends only then, and the merge's end is when the last of those pictures came
/// into the line, or the window's first answer to a ping after it, whichever is later. Neither
/// the first text's paint nor a pause of the progress can end the wait early.
WorkFigures mergeOnce(const LongWorkRun& run, const fs::path& file, const fs::path& source,
                      const std::string& name)
{
    ScreenProbe probe;
    WorkStart started = startWork(run, file, name);
    if (!transcriptShown(probe, started)) {
        return {};
    }
    const ScreenRect& f = started.frame;
    probe.clickAt(f.x + FILE_MENU_X, f.y + FILE_MENU_Y);
    sleepMs(800);
    probe.clickAt(f.x + MERGE_ENTRY_X, f.y + MERGE_ENTRY_Y);
    sleepMs(1500);
    // The explanation, then the chooser of the file to merge.
    probe.key("Return");
    sleepMs(1500);
    typeSlowly(probe, source.string());
    sleepMs(500);
    probe.key("Return");
    // The file is read; the identifier question follows.
    sleepMs(1000);
    probe.waitUntilQuiet(1500, 120000);
    // The same while the file to merge is read: the identifier question comes once it is.
    waitUntilResting(*started.q7, 120000);
    PingProbe pings;
    pings.ping(started.window);
    sleepMs(200);
    std::vector<std::uint32_t> shown;
    bool anyText = false;
    double lastShownAt = -1;
    // The program's log says when the merge's last step ran: a check of the screen's end.
    fs::path log;
    for (const auto& entry : fs::directory_iterator(started.config / "q7" / "logs")) {
        log = entry.path();
    }
    auto logHolds = [&log, held = false]() mutable {
        if (!held && !log.empty()) {
            std::ifstream in(log.string());
            const std::string text{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
            held = text.find(": Merged ") != std::string::npos;
        }
        return held;
    };
    double loggedAt = -1;
    double from = 0;
    // The first picture is the line before the OK.
    const auto allGone = [&](const std::vector<std::uint32_t>& line) {
        const double at = nowMs() - from;
        if (loggedAt < 0 && logHolds()) {
            loggedAt = at;
        }
        const bool first = shown.empty();
        const bool blank = statusLineBlank(line);
        if (line != shown) {
            shown = line;
            if (!first && !blank) {
                anyText = true;
                lastShownAt = at;
            }
        }
        return anyText && blank;
    };
    const double goneAt = probe.timeUntil(
        [&] {
            from = nowMs();
            probe.clickAt(f.x + IDENTIFIER_OK_X, f.y + IDENTIFIER_OK_Y);
        },
        {STATUS_LINE_X, STATUS_LINE_Y, STATUS_LINE_WIDTH, STATUS_LINE_HEIGHT}, allGone,
        static_cast<int>(WORK_LIMIT_MS));
    WorkFigures figures;
    if (goneAt >= 0) {
        double answered = -1;
        while ((answered = pings.firstAnswerAfter(from + lastShownAt)) < 0 &&
               nowMs() - from < WORK_LIMIT_MS) {
            sleepMs(2);
        }
        if (answered >= 0) {
            figures.ms = answered - from;
            sleepMs(WORK_TAIL_MS);
            figures.pauseMs = pings.longestGap(from, from + goneAt + WORK_TAIL_MS);
        }
        std::fprintf(stderr,
                     "%s: the last status text came after %.0f ms, the window answered after "
                     "%.0f ms, the line was blank after %.0f ms; \"Merged\" in the log after "
                     "%.0f ms\n",
                     name.c_str(), lastShownAt, figures.ms, goneAt, loggedAt);
    }
    probe.saveScreen(run.shots + "/q7-work-" + name + ".ppm");
    pings.ping(0);
    sleepMs(50);
    return figures;
}

}  // namespace

void measureLongWork(const LongWorkRun& run,
                     const std::function<void(const std::string&, const std::string&)>& set)
{
    // The dense transcript of each size, and the project of another transcript as long: the
    // same turns under another title, which the merge copies beside the open one.
    std::map<int, fs::path> files;
    std::map<int, fs::path> others;
    for (const TranscriptSize& size : transcriptSizes()) {
        const std::string turns = std::to_string(size.turns);
        DenseTranscriptFixture fixture = DenseTranscriptFixture::build(size.turns);
        files[size.turns] = run.files.folder / ("work-dense-" + turns + ".q7project");
        others[size.turns] = run.files.folder / ("work-other-" + turns + ".q7project");
        for (const auto& [path, title] : {std::pair{files[size.turns], L"Dense interview"},
                                          std::pair{others[size.turns], L"Other interview"}}) {
            fixture.text->setTitle(title);
            if (!Q7ProjectXmlBuilder::writeProjectFile(fixture.project, path)) {
                throw std::runtime_error("cannot write " + path.string());
            }
        }
    }
    using Measure = std::function<WorkFigures(const TranscriptSize&, int)>;
    const std::vector<std::pair<std::string (*)(const TranscriptSize&), Measure>> kinds = {
        {exportRow, [&](const TranscriptSize& size,
                        int sample) { return exportOnce(run, files[size.turns], size, sample); }},
        {mergeRow,
         [&](const TranscriptSize& size, int) {
             return mergeOnce(run, files[size.turns], files[size.turns],
                              "merge-" + std::to_string(size.turns));
         }},
        {otherMergeRow,
         [&](const TranscriptSize& size, int) {
             return mergeOnce(run, files[size.turns], others[size.turns],
                              "merge-other-" + std::to_string(size.turns));
         }},
    };
    for (const auto& [row, measure] : kinds) {
        if (!workRowWanted(row(transcriptSizes().front()))) {
            continue;
        }
        double smaller = -1;
        std::string smallerName;
        for (const TranscriptSize& size : transcriptSizes()) {
            std::vector<double> times;
            std::vector<double> pauses;
            for (int s = 0; s < run.samples; ++s) {
                const WorkFigures figures = measure(size, s);
                times.push_back(figures.ms);
                pauses.push_back(figures.pauseMs);
            }
            set(row(size) + ": time", workTimeCell(times, smaller, smallerName));
            set(row(size) + ": longest main-loop pause", workPauseCell(pauses));
            smaller = allWorkSeen(times) ? medianOfWork(times) : -1;
            smallerName = size.name;
        }
    }
    for (const auto* kept : {&files, &others}) {
        for (const auto& [turns, path] : *kept) {
            boost::system::error_code error;
            fs::remove(path, error);
        }
    }
    if (!workRowWanted(SEARCH_OF_THE)) {
        return;
    }
    // The search of a common word in the one text of 100,000 turns, one hit in each.
    const fs::path thin = run.files.folder / "work-turns-100000.q7project";
    {
        const std::string content = transcriptProjectFile(100000, TranscriptSpeakers::RANGES);
        std::ofstream out(thin.string(), std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + thin.string());
        }
    }
    std::vector<std::vector<std::pair<std::string, std::string>>> searches;
    for (int s = 0; s < run.samples; ++s) {
        ScreenProbe probe;
        WorkStart started = startWork(run, thin, "search");
        if (!transcriptShown(probe, started)) {
            continue;
        }
        searches.push_back(measureSearch(probe, started.q7->pid(), "the", SEARCH_OF_THE,
                                         run.shots + "/q7-work-search"));
    }
    std::map<std::string, std::vector<double>> figures;
    for (const auto& search : searches) {
        addSearchFigures(search, figures);
    }
    setSearchCells(searchRowNames(SEARCH_OF_THE), figures, set);
    boost::system::error_code error;
    fs::remove(thin, error);
}

std::vector<std::string> longWorkRows()
{
    std::vector<std::string> rows;
    for (auto row : {exportRow, mergeRow, otherMergeRow}) {
        for (const TranscriptSize& size : transcriptSizes()) {
            rows.push_back(row(size) + ": time");
            rows.push_back(row(size) + ": longest main-loop pause");
        }
    }
    for (std::string& row : searchRowNames(SEARCH_OF_THE)) {
        rows.push_back(std::move(row));
    }
    return rows;
}
