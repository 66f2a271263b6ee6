// The end-to-end measurement of what a user feels: the built program started under a virtual
// display of its own, the long transcript of bench/support saved as a project and opened, input
// sent with XTest and the first changed pixels found with XDamage and XShm. Reports medians and
// 90th percentiles of a typed letter at the start, in the middle and at the end of the text (its
// codings and memos shown, as they are by default; also while the recording plays), of a wheel
// step and Page Down, of Backspace at the start of the text, the CPU of the idle program and the
// time from a click on a code to the new underline, there and in the large project of
// bench/support (its dense first text; every click codes a new selection, and the saved project
// counts them), a whole-project search in both (Return to the first results and to the count,
// the longest main-loop pause), and in that project from the click that fills the analysis table
// with all texts by all codes to its first change and to the settled window, and a letter,
// Backspace and Enter at the start, in the middle and at the end of one speaker's turn of 20,000
// words (with codings and without) and of 2,000 words. q7 runs with the AI features off. gedit and
// LibreOffice Writer, when installed, get the same text and the same inputs in the same run. Then
// the large project at each of the saving scales (SavingAndOpening.h): start to window and to text,
// resident memory, and the longest main-loop pauses of a save and of an autosave; the same pauses
// in a saved transcript of 100,000 speaker turns, a letter typed at its end. Then long texts
// opened (LongTextOpening.h): saved transcripts of 100,000 and 400,000 turns, without speakers,
// with marks that lost their ranges, and a plain text of 100,000 lines imported, each to its first
// lines painted; then the memory table (MemoryTable.h): the peak memory of files that bring in
// more than their bytes, and what the program opened of them. The saved transcripts of 1,000 and
// 100,000 speaker turns (LongTurns.h): edits at their end and, for 100,000, a resize. First of all,
// with the AI features on against a loopback service, the longest main-loop pauses while an AI
// impulse's answer comes in one burst (AIAnswerRows.h), at a login with 100 jobs and a later poll
// (JobRows.h), and the take-over of a long transcript (TakeOverRows.h).
//
//   q7_endtoend_bench [--samples N] [--q7 PROGRAM] [--keep FOLDER] [--no-others] [--no-q7]
//                     [--no-large] [--only-large] [--only-search] [--only-table]
//                     [--saving-scales LIST] [--saving-turns LIST] [--only-saving]
//                     [--only-opening] [--only-ai] [--only-jobs]
//                     [--no-long-turns] [--only-long-turns] [--no-typing] [--only-typing]
//                     [--long-text-starts N] [--long-texts LIST] [--only-long-texts]
//                     [--long-work-starts N] [--long-work-turns LIST] [--long-work-rows TEXT]
//                     [--only-long-work] [--only-window-work] [--no-memory] [--only-memory]
//
// Not a timed test: run it by hand (best pinned, e.g. `taskset -c 0,1`) and read the table.
#include "AIAnswerRows.h"
#include "EndToEndFixture.h"
#include "JobRows.h"
#include "LongTextOpening.h"
#include "LongTurns.h"
#include "LongWorkRows.h"
#include "MemoryTable.h"
#include "Programs.h"
#include "SavingAndOpening.h"
#include "ScreenProbe.h"
#include "SearchRows.h"
#include "TakeOverRows.h"
#include "TimedRounds.h"
#include "WindowWorkRows.h"

#include <boost/filesystem/operations.hpp>
#include <wx/gdicmn.h>
#include <wx/init.h>
#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#ifndef Q7_PROGRAM
#define Q7_PROGRAM "q7"
#endif

namespace fs = boost::filesystem;

namespace {

/// Page Down presses from the long transcript's start to its middle, in q7 and in the other
/// editors (which show more of the text on a page).
constexpr int Q7_PAGES_TO_MIDDLE = 1300;
constexpr int OTHERS_PAGES_TO_MIDDLE = 150;

/// The typing rows: "type into a 20,000-word turn (with codings): letter, start" and so on.
const char* const TYPING_TURNS[] = {"type into a 20,000-word turn (with codings)",
                                    "type into a 20,000-word turn (without codings)",
                                    "type into a 2,000-word turn (with codings)"};
/// Page Down presses from a turn's start to about its middle (some 66 words a page).
const int TYPING_PAGES_TO_MIDDLE[] = {150, 150, 15};
const char* const TYPING_PLACES[] = {"start", "middle", "end"};
const char* const TYPING_KEYS[] = {"letter", "Backspace", "Enter", "Backspace joining"};

const std::string TRANSCRIPT_SEARCH = "search \"also\", long transcript (4,804 hits)";
const std::string LARGE_SEARCH = "search \"dolor\", large project (370,400 hits)";

struct Options {
    int samples = 40;
    std::string q7 = Q7_PROGRAM;
    std::string keep;
    bool others = true;
    bool withQ7 = true;
    bool large = true;
    bool onlyLarge = false;
    bool onlySearch = false;
    /// Only the analysis table of the large project.
    bool onlyTable = false;
    /// The scales of the large project whose opening, memory and saving are measured.
    std::vector<int> savingScales{1, 4};
    /// The saved transcripts (numbers of speaker turns) whose save and autosave are measured.
    std::vector<int> savingTurns{100000};
    bool onlySaving = false;
    /// Only the opening rows, each over `samples` starts (no save, no autosave, no memory).
    bool onlyOpening = false;
    /// Only the AI answers' rows (with `onlyJobs`: only the job panel's).
    bool onlyAI = false;
    bool onlyJobs = false;
    /// The transcripts of 1,000 and 100,000 speaker turns (`LongTurns.h`).
    bool longTurns = true;
    bool onlyLongTurns = false;
    /// The keys in one speaker's long turn (`TYPING_TURNS`).
    bool typing = true;
    bool onlyTyping = false;
    /// The opening of long texts (LongTextOpening.h), over this many starts each; 0: none.
    int longTextStarts = 3;
    bool onlyLongTexts = false;
    /// The long texts opened, by the names of their files without extension ("turns-400k",
    /// "lines-60mb", "refi-400k"); empty: all.
    std::vector<std::string> longTexts;
    /// The memory table (MemoryTable.h), with the long texts.
    bool memoryTable = true;
    int longWorkStarts = 3;
    bool onlyLongWork = false;
    /// Only the rows of `measureWindowWork` (with `onlyLongWork`).
    bool onlyWindowWork = false;
};

/// The results of one program, row by row; each cell is also reported on stderr as it comes.
struct Column {
    std::string program;
    std::map<std::string, std::string> cells;

    void set(const std::string& row, const std::string& value)
    {
        cells[row] = value;
        std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), row.c_str(), value.c_str());
    }
};

/// Backspace at the start of the transcript, the same keys in every editor: the end of the
/// fourth line (inside every editor's watched region), Backspace deletes the character before
/// the caret and "a" takes its place again.
void backspaceRounds(ScreenProbe& probe, int samples, Column& column)
{
    probe.key("Home", {"ctrl"});
    for (int i = 0; i < 3; ++i) {
        probe.key("Down");
    }
    probe.key("End");
    sleepMs(300);
    const auto times = timeRounds(
        probe, samples, {[&probe] { probe.key("BackSpace"); }, [&probe] { probe.key("a"); }});
    column.set("Backspace at the start of the transcript", statistics(times[0]));
}

ScreenRect inset(const ScreenRect& r, int left, int top, int right, int bottom)
{
    return {r.x + left, r.y + top, std::max(1, r.width - left - right),
            std::max(1, r.height - top - bottom)};
}

double idleCpuPercent(const Program& program, int seconds)
{
    const double before = program.cpuSeconds();
    sleepMs(seconds * 1000.0);
    return (program.cpuSeconds() - before) * 100.0 / seconds;
}

std::string percent(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", value);
    return text;
}

void writePrefs(const EndToEndFixture& files, bool transcription)
{
    std::ofstream out((files.config / "q7" / "prefs.pref").string(), std::ios::trunc);
    // English without the language question, no hint about the screen's size; the mode chosen;
    // The AI features off, as a user without the AI has them.
    out << "LANGUAGE=en\nRESOLUTION_HINT=1\nAI_ENABLED=0\nGLOBAL_MODE=" << (transcription ? 0 : 1)
        << "\n";
    fs::remove_all(files.config / "q7" / "autosave");
}

std::unique_ptr<Program> startQ7(const Options& options, const EndToEndFixture& files,
                                 const std::string& log, const fs::path& project = {})
{
    return std::make_unique<Program>(
        std::vector<std::string>{options.q7, (project.empty() ? files.project : project).string()},
        std::map<std::string, std::string>{{"XDG_CONFIG_HOME", files.config.string()},
                                           {"HOME", files.home.string()},
                                           {"NO_AT_BRIDGE", "1"},
                                           {"GDK_GL", "disable"},
                                           {"LANG", "C.UTF-8"}},
        log);
}

/// Returns once `program` used almost no CPU for two seconds (at most two minutes).
void waitUntilIdle(const Program& program)
{
    double cpu = program.cpuSeconds();
    for (int quiet = 0, i = 0; quiet < 4 && i < 240; ++i) {
        sleepMs(500);
        const double now = program.cpuSeconds();
        quiet = now - cpu < 0.02 ? quiet + 1 : 0;
        cpu = now;
    }
}

/// The editor of a started q7 showing the transcript, with the keyboard focus; a zero width
/// when it did not show.
ScreenRect openEditor(ScreenProbe& probe, const Program& q7, const std::string& shots,
                      const std::string& name)
{
    unsigned long window = 0;
    const ScreenRect frame = findWindow(probe.display(), q7.pid(), "q7", 60000, &window);
    if (frame.width == 0) {
        return {};
    }
    ScreenRect page;
    // The project loads and lays out: wait until the page is there and settled.
    for (int i = 0; i < 120 && page.width < 200; ++i) {
        sleepMs(500);
        page = whitePage(probe, frame);
    }
    std::fprintf(stderr, "%s: the window at %d, %d (%d x %d), its page at %d, %d (%d x %d)\n",
                 name.c_str(), frame.x, frame.y, frame.width, frame.height, page.x, page.y,
                 page.width, page.height);
    // The welcome page is as white as the text's while the project still loads: wait until the
    // program stopped working, as for the other editors.
    waitUntilIdle(q7);
    probe.watch(page);
    probe.waitUntilQuiet(1500, 30000);
    focusWindow(probe.display(), window);
    probe.clickAt(page.x + page.width / 2, page.y + page.height / 2);
    sleepMs(300);
    probe.saveScreen(shots + "/" + name + ".ppm");
    return page;
}

/// A point in the middle of the code system's first row, found on the screen right of the
/// middle of the editor's page: 80 pixels right of where the first of three bands of one colour
/// and height (20 to 50 pixels) parted by thin lines shows, as the rows of a list do, or of the
/// rows of that height right above them (their codes' colour bars differ). The old fixed place
/// (100 pixels right of the page, 67 below its top) when none shows.
wxPoint firstCodeRow(ScreenProbe& probe, const ScreenRect& page)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    const auto at = [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    };
    struct Band {
        int top;
        int height;
        std::uint32_t colour;
    };
    const auto isRow = [](const Band& band, const Band& like) {
        return band.colour == like.colour && band.height >= 20 && band.height <= 50 &&
               std::abs(band.height - like.height) <= 1;
    };
    for (int x = page.x + page.width / 2; x < width; x += 8) {
        std::vector<Band> bands;
        for (int y = std::max(0, page.y); y < std::min(height, page.y + 400); ++y) {
            if (bands.empty() || bands.back().colour != at(x, y)) {
                bands.push_back({y, 0, at(x, y)});
            }
            ++bands.back().height;
        }
        for (std::size_t i = 0; i + 4 < bands.size(); ++i) {
            if (isRow(bands[i], bands[i]) && isRow(bands[i + 2], bands[i]) &&
                isRow(bands[i + 4], bands[i]) && bands[i + 1].height <= 4 &&
                bands[i + 3].height <= 4) {
                // The rows' left edge is their code's colour bar: the click goes into the row.
                // Rows above of the same height whose bar has another colour are rows too.
                std::size_t first = i;
                while (first >= 2 && bands[first - 1].height <= 4 &&
                       std::abs(bands[first - 2].height - bands[i].height) <= 1) {
                    first -= 2;
                }
                return {x + 80, bands[first].top + bands[first].height / 2};
            }
        }
    }
    return {page.x + page.width + 100, page.y + 67};
}

/// Scrolls the text by a few wheel notches, so that the next selection lies in text no earlier
/// selection touched (a selection is widened to whole words, so two on one page can meet); where
/// the text ends, it scrolls the other way from then on.
void scrollToFreshText(ScreenProbe& probe, const ScreenRect& text, int& wheelButton)
{
    probe.moveTo(text.x + text.width / 2, text.y + text.height / 2);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const double scrolled = probe.time(
            [&probe, wheelButton] {
                for (int notch = 0; notch < 8; ++notch) {
                    probe.click(wheelButton);
                }
            },
            1500);
        if (scrolled >= 0) {
            break;
        }
        wheelButton = wheelButton == 5 ? 4 : 5;
    }
    probe.waitUntilQuiet(200, 3000);
}

/// Coding: a few characters selected, each time in text scrolled into view anew,
/// then a click on the first code of the code system, the fixture's code without codings, so that
/// every selection is a new coding; the times to the underline (and the selection's end) in the
/// text, at most 20.
std::vector<double> codingClicks(ScreenProbe& probe, const ScreenRect& page, const ScreenRect& text,
                                 int samples, const std::string& shots, const std::string& name)
{
    const wxPoint code = firstCodeRow(probe, page);
    std::fprintf(stderr, "the first code row at (%d, %d)\n", code.x, code.y);
    std::vector<double> coding;
    const int codings = std::min(samples, 20);
    int wheelButton = 5;
    for (int s = 0; s < codings; ++s) {
        probe.key("Escape");
        scrollToFreshText(probe, text, wheelButton);
        // A click in the middle of the page, past a paragraph's speaker and timestamp, and the
        // next characters taken with the keyboard: a drag from a line's short end or a speaker
        // label would select nothing.
        probe.moveTo(text.x + text.width / 2, text.y + text.height / 2);
        sleepMs(100);
        probe.click(1);
        sleepMs(100);
        for (int character = 0; character < 6; ++character) {
            probe.key("Right", {"shift"});
            sleepMs(20);
        }
        sleepMs(400);
        if (s == 0) {
            probe.saveScreen(shots + "/" + name + "-selected.ppm");
        }
        probe.moveTo(code.x, code.y);
        sleepMs(150);
        coding.push_back(probe.time([&probe] { probe.click(1); }));
        sleepMs(300);
        probe.moveTo(text.x + 5, text.y + 5);
        sleepMs(100);
    }
    return coding;
}

/// The coding row's figures with the number of clicks that made a coding: the project saved
/// with Ctrl+S (waited for until the file changed) and its codings of the fresh code counted.
std::string codingFigures(ScreenProbe& probe, const std::vector<double>& times,
                          const fs::path& project)
{
    boost::system::error_code error;
    const std::time_t before = fs::last_write_time(project, error);
    sleepMs(1100);
    probe.key("s", {"ctrl"});
    for (int i = 0; i < 600 && fs::last_write_time(project, error) == before; ++i) {
        sleepMs(100);
    }
    sleepMs(1000);
    const int coded = EndToEndFixture::countFreshCodings(project);
    return statistics(times) + ", " +
           (coded < 0 ? std::string("codings not counted")
                      : std::to_string(coded) + " of " + std::to_string(times.size()) + " coded");
}

void measureQ7(const Options& options, const EndToEndFixture& files, const std::string& shots,
               Column& column)
{
    ScreenProbe probe;
    writePrefs(files, false);
    auto q7 = startQ7(options, files, shots + "/q7.log");
    const ScreenRect page = openEditor(probe, *q7, shots, "q7-opened");
    if (page.width == 0) {
        column.set("error", "the program showed no editor");
        return;
    }
    const auto search = [&] {
        for (const auto& [row, value] :
             measureSearch(probe, q7->pid(), "also", TRANSCRIPT_SEARCH, shots + "/q7-search")) {
            column.set(row, value);
        }
    };
    if (options.onlySearch) {
        search();
        return;
    }
    // The text without the scroll bar at the right.
    const ScreenRect text = inset(page, 0, 0, 30, 0);
    probe.watch(text);
    const int samples = options.samples;
    const auto key = [&probe](const char* k, std::vector<std::string> mods = {}) {
        return [&probe, k, mods] { probe.key(k, mods); };
    };
    const auto letterRounds = [&](const char* row) {
        const auto times = timeRounds(probe, samples, {key("a"), key("BackSpace")});
        column.set(row, statistics(times[0]));
        column.set(std::string(row) + " (Backspace)", statistics(times[1]));
    };
    const auto toMiddle = [&] {
        // Half of the transcript's pages on from its start; a click places the caret.
        probe.key("Home", {"ctrl"});
        for (int i = 0; i < Q7_PAGES_TO_MIDDLE; ++i) {
            probe.key("Next");
            sleepMs(8);
        }
        probe.waitUntilQuiet(1000, 60000);
        probe.clickAt(text.x + text.width / 2, text.y + text.height / 2);
        sleepMs(300);
    };

    // The end of the first line: the paragraph's speaker and timestamp lie before it.
    probe.key("Home", {"ctrl"});
    probe.key("End");
    sleepMs(300);
    letterRounds("typed letter, start");
    backspaceRounds(probe, samples, column);
    toMiddle();
    probe.saveScreen(shots + "/q7-middle.ppm");
    letterRounds("typed letter, middle");
    probe.key("End", {"ctrl"});
    letterRounds("typed letter, end");

    toMiddle();
    probe.moveTo(text.x + text.width / 2, text.y + text.height / 2);
    sleepMs(200);
    const auto wheel =
        timeRounds(probe, samples, {[&probe] { probe.click(5); }, [&probe] { probe.click(4); }});
    std::vector<double> steps = wheel[0];
    steps.insert(steps.end(), wheel[1].begin(), wheel[1].end());
    column.set("wheel step", statistics(steps));
    const auto pages = timeRounds(probe, samples, {key("Next"), key("Prior")});
    std::vector<double> pageSteps = pages[0];
    pageSteps.insert(pageSteps.end(), pages[1].begin(), pages[1].end());
    column.set("Page Down / Page Up", statistics(pageSteps));

    probe.moveTo(5, 5);
    toMiddle();
    probe.moveTo(5, 5);
    sleepMs(2000);
    column.set("idle CPU (text open, caret blinking)", percent(idleCpuPercent(*q7, 20)));

    toMiddle();
    const std::vector<double> coding = codingClicks(probe, page, text, samples, shots, "q7");
    probe.saveScreen(shots + "/q7-coded.ppm");
    column.set("click on a code to the underline", codingFigures(probe, coding, files.project));
    search();
    q7.reset();

    // While the recording plays: transcription mode, F4 plays and pauses.
    writePrefs(files, true);
    q7 = startQ7(options, files, shots + "/q7-transcription.log");
    const ScreenRect playing = openEditor(probe, *q7, shots, "q7-transcription");
    if (playing.width > 0) {
        const ScreenRect playingText = inset(playing, 0, 0, 30, 0);
        probe.key("Home", {"ctrl"});
        for (int i = 0; i < Q7_PAGES_TO_MIDDLE; ++i) {
            probe.key("Next");
            sleepMs(8);
        }
        probe.waitUntilQuiet(1000, 60000);
        probe.clickAt(playingText.x + playingText.width / 2,
                      playingText.y + playingText.height / 2);
        sleepMs(300);
        probe.watch(playingText);
        probe.key("F4");
        sleepMs(1000);
        probe.saveScreen(shots + "/q7-playing.ppm");
        letterRounds("typed letter, middle, recording playing");
        // The player's time display moves on between the two pictures while it plays.
        probe.saveScreen(shots + "/q7-playing-later.ppm");
    }
}

/// The analysis table of all texts by all codes in the open large project: the table view
/// (Control+F6), then per sample Clear, All texts and the timed click on All codes, to the first
/// change and to the settled picture of the window (table, comment area, code system).
void measureTable(ScreenProbe& probe, const Program& q7, const Options& options,
                  const std::string& shots, Column& column)
{
    const ScreenRect frame = findWindow(probe.display(), q7.pid(), "q7", 5000);
    // The buttons' places in the view of the window as the bench's settings open it
    // (1309 x 737): the table's hints and its Clear button.
    const auto at = [&frame](int x, int y) { return wxPoint(frame.x + x, frame.y + y); };
    const wxPoint allTexts = at(469, 402);
    const wxPoint allCodes = at(799, 224);
    const wxPoint clear = at(577, 272);
    probe.watch(inset(frame, 0, 40, 0, 0));
    probe.key("F6", {"ctrl"});
    sleepMs(1500);
    probe.waitUntilQuiet(1000, 20000);
    std::vector<double> first;
    std::vector<double> settled;
    const int samples = std::min(options.samples, 10);
    for (int s = 0; s < samples; ++s) {
        if (s > 0) {
            probe.clickAt(clear.x, clear.y);
            sleepMs(500);
            probe.waitUntilQuiet(800, 20000);
        }
        probe.clickAt(allTexts.x, allTexts.y);
        sleepMs(500);
        probe.waitUntilQuiet(800, 20000);
        probe.moveTo(allCodes.x, allCodes.y);
        sleepMs(300);
        const ScreenProbe::Settling times = probe.timeToSettled([&probe] { probe.click(1); });
        first.push_back(times.firstChange);
        settled.push_back(times.settled);
        if (s == 0) {
            probe.saveScreen(shots + "/q7-large-table.ppm");
        }
    }
    column.set("analysis table, all texts x all codes: click to the first change",
               statistics(first));
    column.set("analysis table, all texts x all codes: click to the settled window",
               statistics(settled));
}

/// The click on a code in the large project of `bench/support`, saved as a project and opened:
/// its dense first text in the editor (coding mode).
void measureLargeProject(const Options& options, const EndToEndFixture& files,
                         const std::string& shots, Column& column)
{
    const fs::path project = EndToEndFixture::writeLargeProject(files.folder);
    ScreenProbe probe;
    writePrefs(files, false);
    auto q7 = startQ7(options, files, shots + "/q7-large.log", project);
    const ScreenRect page = openEditor(probe, *q7, shots, "q7-large-opened");
    if (page.width == 0) {
        column.set("error", "the program showed no editor for the large project");
        return;
    }
    if (!options.onlySearch && !options.onlyTable) {
        const ScreenRect text = inset(page, 0, 0, 30, 0);
        probe.watch(text);
        probe.clickAt(text.x + text.width / 2, text.y + text.height / 2);
        sleepMs(300);
        const std::vector<double> coding =
            codingClicks(probe, page, text, options.samples, shots, "q7-large");
        probe.saveScreen(shots + "/q7-large-coded.ppm");
        column.set("click on a code to the underline, large project",
                   codingFigures(probe, coding, project));
    }
    if (!options.onlyTable) {
        for (const auto& [row, value] :
             measureSearch(probe, q7->pid(), "dolor", LARGE_SEARCH, shots + "/q7-large-search")) {
            column.set(row, value);
        }
    }
    if (!options.onlySearch) {
        measureTable(probe, *q7, options, shots, column);
    }
}

/// Keys in one speaker's long turn, each project of `EndToEndFixture::writeLongTurnProjects` in
/// a q7 of its own (transcription mode, Enter starting the next speaker's turn): at the end of
/// the first line (past the speaker and timestamp), about the middle and the end, a letter with
/// Backspace after it, then Enter with the Backspace that joins the turn again.
void measureTypingInLongTurns(const Options& options, const EndToEndFixture& files,
                              const std::string& shots, Column& column)
{
    const std::vector<fs::path> projects = EndToEndFixture::writeLongTurnProjects(files.folder);
    for (std::size_t k = 0; k < projects.size(); ++k) {
        const std::string name = "q7-turn-" + std::to_string(k);
        ScreenProbe probe;
        writePrefs(files, true);
        auto q7 = startQ7(options, files, shots + "/" + name + ".log", projects[k]);
        const ScreenRect page = openEditor(probe, *q7, shots, name + "-opened");
        if (page.width == 0) {
            column.set("error", "the program showed no editor for a long turn");
            continue;
        }
        const ScreenRect text = inset(page, 0, 0, 30, 0);
        probe.watch(text);
        for (int place = 0; place < 3; ++place) {
            probe.key("Home", {"ctrl"});
            if (place == 0) {
                probe.key("End");
            } else if (place == 1) {
                for (int i = 0; i < TYPING_PAGES_TO_MIDDLE[k]; ++i) {
                    probe.key("Next");
                    sleepMs(8);
                }
                probe.waitUntilQuiet(500, 20000);
                probe.clickAt(text.x + text.width / 2, text.y + text.height / 2);
            } else {
                probe.key("End", {"ctrl"});
            }
            sleepMs(400);
            probe.waitUntilQuiet(300, 10000);
            probe.saveScreen(shots + "/" + name + "-" + TYPING_PLACES[place] + ".ppm");
            const auto key = [&probe](const char* k) { return [&probe, k] { probe.key(k); }; };
            const auto letters = timeRounds(probe, options.samples, {key("a"), key("BackSpace")});
            const auto enters =
                timeRounds(probe, options.samples, {key("Return"), key("BackSpace")});
            const std::vector<double>* times[] = {&letters[0], &letters[1], &enters[0], &enters[1]};
            for (int each = 0; each < 4; ++each) {
                column.set(std::string(TYPING_TURNS[k]) + ": " + TYPING_KEYS[each] + ", " +
                               TYPING_PLACES[place],
                           statistics(*times[each]));
            }
        }
    }
}

/// How an editor other than q7 is started and where its text shows.
struct OtherEditor {
    std::string name;
    std::vector<std::string> command;
    std::string title;
    std::map<std::string, std::string> env;
    /// The bars above and below the text, left out of the watched region.
    int top = 0;
    int bottom = 0;
};

void measureOther(const Options& options, const OtherEditor& editor, const std::string& shots,
                  Column& column)
{
    const std::string& name = editor.name;
    ScreenProbe probe;
    Program program(editor.command, editor.env, shots + "/" + name + ".log");
    unsigned long window = 0;
    // A first start sets up its profile: a few minutes on a busy machine; a program that ends
    // meanwhile shows none.
    const ScreenRect frame = findWindowOf(program, probe.display(), editor.title, 300000, &window);
    if (frame.width == 0) {
        column.set("error", program.running() ? "no window within 5 minutes"
                                              : "no window: the program ended without one");
        return;
    }
    // Most of the window, its bars left out.
    const ScreenRect text =
        inset(frame, frame.width / 8, editor.top, frame.width / 8, editor.bottom);
    probe.watch(text);
    probe.waitUntilQuiet(2000, 60000);
    // The editors load a long file after showing its start and take no input until done.
    waitUntilIdle(program);
    focusWindow(probe.display(), window);
    probe.clickAt(text.x + text.width / 2, text.y + text.height / 2);
    sleepMs(500);
    probe.saveScreen(shots + "/" + name + ".ppm");
    const auto key = [&probe](const char* k, std::vector<std::string> mods = {}) {
        return [&probe, k, mods] { probe.key(k, mods); };
    };
    const auto letterRounds = [&](const char* row) {
        const auto times = timeRounds(probe, options.samples, {key("a"), key("BackSpace")});
        column.set(row, statistics(times[0]));
        column.set(std::string(row) + " (Backspace)", statistics(times[1]));
    };
    // Inside the first line, its speaker and timestamp before the caret. The editors wrap the
    // long paragraph, and at the end of a screen line a typed letter may only move the caret
    // to the next one: 20 characters back from it a letter moves the words after it.
    probe.key("Home", {"ctrl"});
    probe.key("End");
    for (int i = 0; i < 20; ++i) {
        probe.key("Left");
    }
    sleepMs(300);
    letterRounds("typed letter, start");
    backspaceRounds(probe, options.samples, column);
    // Half of the transcript's pages on.
    for (int i = 0; i < OTHERS_PAGES_TO_MIDDLE; ++i) {
        probe.key("Next");
        sleepMs(20);
    }
    sleepMs(500);
    letterRounds("typed letter, middle");
    probe.key("End", {"ctrl"});
    sleepMs(500);
    letterRounds("typed letter, end");
    probe.key("Home", {"ctrl"});
    for (int i = 0; i < OTHERS_PAGES_TO_MIDDLE; ++i) {
        probe.key("Next");
        sleepMs(20);
    }
    probe.moveTo(text.x + text.width / 2, text.y + text.height / 2);
    sleepMs(500);
    const auto wheel = timeRounds(probe, options.samples,
                                  {[&probe] { probe.click(5); }, [&probe] { probe.click(4); }});
    std::vector<double> steps = wheel[0];
    steps.insert(steps.end(), wheel[1].begin(), wheel[1].end());
    column.set("wheel step", statistics(steps));
    const auto pages = timeRounds(probe, options.samples, {key("Next"), key("Prior")});
    std::vector<double> pageSteps = pages[0];
    pageSteps.insert(pageSteps.end(), pages[1].begin(), pages[1].end());
    column.set("Page Down / Page Up", statistics(pageSteps));
    probe.moveTo(5, 5);
    sleepMs(2000);
    column.set("idle CPU (text open, caret blinking)", percent(idleCpuPercent(program, 20)));
}

std::string affinity()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Cpus_allowed_list:", 0) == 0) {
            return line.substr(line.find_first_not_of(" \t", 18));
        }
    }
    return "?";
}

std::string loadAverage()
{
    std::ifstream load("/proc/loadavg");
    std::string one;
    std::string five;
    load >> one >> five;
    return one + ", " + five;
}

void report(const std::vector<Column>& columns, int samples, const std::vector<int>& savingScales,
            const std::vector<int>& savingTurns)
{
    std::vector<std::string> rows = {
        "typed letter, start",
        "typed letter, middle",
        "typed letter, end",
        "typed letter, middle, recording playing",
        "typed letter, start (Backspace)",
        "typed letter, middle (Backspace)",
        "typed letter, end (Backspace)",
        "Backspace at the start of the transcript",
        "wheel step",
        "Page Down / Page Up",
        "idle CPU (text open, caret blinking)",
        "click on a code to the underline",
        "click on a code to the underline, large project",
        "analysis table, all texts x all codes: click to the first change",
        "analysis table, all texts x all codes: click to the settled window",
    };
    for (const std::string& what : {TRANSCRIPT_SEARCH, LARGE_SEARCH}) {
        const std::vector<std::string> names = searchRowNames(what);
        rows.insert(rows.end(), names.begin(), names.end());
    }
    for (std::string& row : longTurnsRows()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : savingAndOpeningRows(savingScales, savingTurns)) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : aiAnswerRowNames()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : jobLoginRowNames()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : takeOverRowNames()) {
        rows.push_back(std::move(row));
    }
    for (const char* turn : TYPING_TURNS) {
        for (const char* key : TYPING_KEYS) {
            for (const char* place : TYPING_PLACES) {
                rows.push_back(std::string(turn) + ": " + key + ", " + place);
            }
        }
    }
    for (std::string& row : longTextOpeningRows()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : memoryTableRows()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : longWorkRows()) {
        rows.push_back(std::move(row));
    }
    for (std::string& row : windowWorkRows()) {
        rows.push_back(std::move(row));
    }
    rows.emplace_back("error");
    std::printf("\nMedian (90th percentile) of %d samples each; CPUs %s; load %s.\n\n", samples,
                affinity().c_str(), loadAverage().c_str());
    std::printf("| what |");
    for (const Column& column : columns) {
        std::printf(" %s |", column.program.c_str());
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    for (const std::string& row : rows) {
        bool any = false;
        for (const Column& column : columns) {
            any = any || column.cells.count(row) != 0;
        }
        if (!any) {
            continue;
        }
        std::printf("| %s |", row.c_str());
        for (const Column& column : columns) {
            const auto found = column.cells.find(row);
            std::printf(" %s |", found == column.cells.end() ? "" : found->second.c_str());
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

/// The numbers above 0 of a comma-separated list.
std::vector<int> positiveNumbers(const std::string& text)
{
    std::vector<int> numbers;
    std::stringstream list(text);
    for (std::string item; std::getline(list, item, ',');) {
        if (std::atoi(item.c_str()) > 0) {
            numbers.push_back(std::atoi(item.c_str()));
        }
    }
    return numbers;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--samples" && i + 1 < argc) {
            options.samples = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--q7" && i + 1 < argc) {
            options.q7 = argv[++i];
        } else if (arg == "--keep" && i + 1 < argc) {
            options.keep = argv[++i];
        } else if (arg == "--no-others") {
            options.others = false;
        } else if (arg == "--no-q7") {
            options.withQ7 = false;
        } else if (arg == "--no-large") {
            options.large = false;
        } else if (arg == "--only-large") {
            options.onlyLarge = true;
        } else if (arg == "--only-search") {
            options.onlySearch = true;
            options.others = false;
        } else if (arg == "--only-table") {
            options.onlyTable = true;
            options.onlyLarge = true;
            options.savingScales.clear();
            options.savingTurns.clear();
        } else if (arg == "--only-saving") {
            options.onlySaving = true;
        } else if (arg == "--only-opening") {
            options.onlySaving = true;
            options.onlyOpening = true;
        } else if (arg == "--only-ai") {
            options.onlyAI = true;
            options.others = false;
        } else if (arg == "--only-jobs") {
            options.onlyAI = true;
            options.onlyJobs = true;
            options.others = false;
        } else if (arg == "--no-long-turns") {
            options.longTurns = false;
        } else if (arg == "--only-long-turns") {
            options.onlyLongTurns = true;
            options.others = false;
            options.large = false;
            options.savingScales.clear();
            options.savingTurns.clear();
        } else if (arg == "--no-typing") {
            options.typing = false;
        } else if (arg == "--only-typing") {
            options.onlyTyping = true;
            options.others = false;
            options.large = false;
            options.savingScales.clear();
            options.savingTurns.clear();
        } else if (arg == "--long-text-starts" && i + 1 < argc) {
            options.longTextStarts = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--long-texts" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                options.longTexts.push_back(item);
            }
        } else if (arg == "--long-work-starts" && i + 1 < argc) {
            options.longWorkStarts = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--long-work-turns" && i + 1 < argc) {
            // A list such as "25000,100000,400000": the dense transcripts of the long work.
            setTranscriptTurns(positiveNumbers(argv[++i]));
        } else if (arg == "--long-work-rows" && i + 1 < argc) {
            // Only the rows of long work whose name holds this text, such as "merge".
            setWorkRowFilter(argv[++i]);
        } else if (arg == "--only-long-work" || arg == "--only-window-work") {
            options.onlyLongWork = true;
            options.onlyWindowWork = arg == "--only-window-work";
            options.onlySaving = true;
            options.savingScales.clear();
            options.others = false;
        } else if (arg == "--only-long-texts") {
            options.onlyLongTexts = true;
            options.onlySaving = true;
            options.savingScales.clear();
            options.savingTurns.clear();
            options.others = false;
        } else if (arg == "--no-memory") {
            options.memoryTable = false;
        } else if (arg == "--only-memory") {
            // The long texts' part of the run without its openings.
            options.onlyLongTexts = true;
            options.longTextStarts = 0;
            options.onlySaving = true;
            options.savingScales.clear();
            options.savingTurns.clear();
            options.others = false;
        } else if (arg == "--saving-scales" && i + 1 < argc) {
            // A list such as "1,4"; "0" measures no saving.
            options.savingScales = positiveNumbers(argv[++i]);
        } else if (arg == "--saving-turns" && i + 1 < argc) {
            // A list such as "100000"; "0" measures no transcript's saving.
            options.savingTurns = positiveNumbers(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "usage: q7_endtoend_bench [--samples N] [--q7 PROGRAM] [--keep FOLDER] "
                "[--no-others] [--no-q7] [--no-large] [--only-large] [--only-search] "
                "[--only-table] [--saving-scales LIST] [--saving-turns LIST] [--only-saving] "
                "[--only-opening] [--only-ai] [--only-jobs] [--no-long-turns] [--only-long-turns] "
                "[--no-typing] [--only-typing] [--long-text-starts N] [--long-texts LIST] "
                "[--only-long-texts] [--long-work-starts N] [--long-work-turns LIST] "
                "[--long-work-rows TEXT] [--only-long-work] [--only-window-work] [--no-memory] "
                "[--only-memory]\n");
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    const Options options = parse(argc, argv);
    wxInitializer wx;
    xercesc::XMLPlatformUtils::Initialize();
    const fs::path folder = options.keep.empty()
                                ? fs::temp_directory_path() / fs::unique_path("q7-e2e-%%%%-%%%%")
                                : fs::path(options.keep);
    fs::create_directories(folder);
    const EndToEndFixture files = EndToEndFixture::write(folder);
    std::fprintf(stderr, "files and screenshots in %s\n", folder.string().c_str());

    std::vector<Column> columns;
    {
        VirtualDisplay display((folder / "xvfb.log").string());
        if (options.withQ7) {
            Column q7{"q7", {}};
            const auto set = [&q7](const std::string& row, const std::string& value) {
                q7.set(row, value);
            };
            const bool onlyAI = options.onlyAI;
            const bool onlySome = options.onlyLarge || options.onlySaving || options.onlySearch ||
                                  options.onlyLongTurns || options.onlyTyping;
            if (!options.onlyJobs && (onlyAI || !onlySome)) {
                for (const auto& [row, value] : measureAIAnswers(options.q7, files, options.samples,
                                                                 folder.string() + "/q7-ai")) {
                    q7.set(row, value);
                }
            }
            if (options.onlyJobs || (!onlyAI && !onlySome)) {
                for (const auto& [row, value] : measureJobLogins(options.q7, files, options.samples,
                                                                 folder.string() + "/q7-jobs")) {
                    q7.set(row, value);
                }
                for (const auto& [row, value] : measureTakeOvers(
                         options.q7, files, options.samples, folder.string() + "/q7-takeover")) {
                    q7.set(row, value);
                }
            }
            if (!onlyAI && !options.onlyLarge && !options.onlySaving && !options.onlyLongTurns &&
                !options.onlyTyping) {
                measureQ7(options, files, folder.string(), q7);
            }
            if (!onlyAI && (options.onlyTyping || (options.typing && !onlySome))) {
                measureTypingInLongTurns(options, files, folder.string(), q7);
            }
            if (!onlyAI && (options.onlyLongTurns || (options.longTurns && !onlySome))) {
                measureLongTurns({options.q7, files, folder.string(), options.samples}, set);
            }
            if (!onlyAI && (options.large || options.onlyLarge) && !options.onlySaving &&
                !options.onlyTyping && !options.onlyLongTurns) {
                measureLargeProject(options, files, folder.string(), q7);
            }
            for (const int scale :
                 options.onlySearch || onlyAI ? std::vector<int>{} : options.savingScales) {
                SavingAndOpeningRun run{options.q7, files, folder.string(), scale};
                run.openingSamples = std::min(options.samples, 10);
                if (options.onlyOpening) {
                    run.saveSamples = 0;
                    run.autosaveSamples = 0;
                    run.openingSamples = options.samples;
                }
                measureSavingAndOpening(run, set);
            }
            for (const int turns : options.onlySearch || onlyAI || options.onlyOpening
                                       ? std::vector<int>{}
                                       : options.savingTurns) {
                SavingAndOpeningRun run{options.q7, files, folder.string()};
                run.transcriptTurns = turns;
                measureSavingAndOpening(run, set);
            }
            const bool longTexts =
                options.onlyLongTexts ||
                (!options.onlyLarge && !options.onlySaving && !options.onlySearch && !onlyAI &&
                 !options.onlyLongTurns && !options.onlyTyping);
            if (longTexts && !options.onlyLongWork && options.longTextStarts > 0) {
                measureLongTextOpening(
                    {options.q7, files, folder.string(), options.longTextStarts, options.longTexts},
                    set);
            }
            if (longTexts && !options.onlyLongWork && options.memoryTable) {
                measureMemoryTable({options.q7, files, folder.string()}, set);
            }
            const bool longWork = options.onlyLongWork || (longTexts && !options.onlyLongTexts);
            if (longWork && options.longWorkStarts > 0) {
                const LongWorkRun run{options.q7, files, folder.string(), options.longWorkStarts};
                // A failure there (the display gone) leaves those rows without figures, not
                // the table without the rows measured before.
                try {
                    if (!options.onlyWindowWork) {
                        measureLongWork(run, set);
                    }
                    measureWindowWork(run, set);
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "long work not measured to its end: %s (%s)\n",
                                 error.what(), display.state().c_str());
                }
            }
            columns.push_back(q7);
        }
        const bool others = options.others && !options.onlyLarge && !options.onlySaving;
        if (others && onPath("gedit")) {
            Column gedit{"gedit", {}};
            measureOther(options,
                         {"gedit",
                          {"gedit", "--standalone", files.plainText.string()},
                          "long-transcript",
                          {{"HOME", files.home.string()}, {"NO_AT_BRIDGE", "1"}},
                          52,
                          40},
                         folder.string(), gedit);
            columns.push_back(gedit);
        }
        if (others && onPath("soffice")) {
            Column writer{"LibreOffice Writer", {}};
            if (const std::string why = whyLibreOfficeShowsNoWindow(); !why.empty()) {
                std::fprintf(stderr, "LibreOffice Writer not measured: %s\n", why.c_str());
                writer.set("error", why);
                columns.push_back(writer);
            } else {
                measureOther(options,
                             {"writer",
                              {"soffice", "--writer", "--norestore", "--nologo", "--nodefault",
                               "-env:UserInstallation=file://" + (folder / "lo-profile").string(),
                               files.plainText.string()},
                              "long-transcript",
                              {{"HOME", files.home.string()}},
                              130,
                              40},
                             folder.string(), writer);
                columns.push_back(writer);
            }
        }
    }
    report(columns, options.samples, options.savingScales, options.savingTurns);
    if (options.keep.empty()) {
        boost::system::error_code error;
        fs::remove_all(folder, error);
    }
    return 0;
}
