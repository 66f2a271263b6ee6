#include "WindowWorkRows.h"

#include "SavingAndOpening.h"
#include "SearchRows.h"

#include "support/DenseTranscriptFixture.h"

#include "data/Text.h"
#include "export/Q7ProjectXmlBuilder.h"

#include <X11/Xlib.h>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

/// The entries of the export menu, from the window's top left corner (below "Current view…").
constexpr int THEMATIC_SUMMARIES_X = 200;
constexpr int THEMATIC_SUMMARIES_Y = 115;
constexpr int CASE_SUMMARIES_X = 190;
constexpr int CASE_SUMMARIES_Y = 216;
constexpr int TABLE_X = 145;
constexpr int TABLE_Y = 372;
constexpr int ALL_TEXTS_X = 230;
constexpr int ALL_TEXTS_Y = 473;
constexpr int ALL_TEXTS_SRT_X = 220;
constexpr int ALL_TEXTS_SRT_Y = 551;
constexpr int PRINT_VIEW_X = 155;
constexpr int PRINT_VIEW_Y = 661;
/// The autosave period is one minute: a copy comes within this time after the letter.
constexpr double AUTOSAVE_WAIT_MS = 80000;
/// A word on about every fourth turn of the dense transcript.
const char* const SEARCH_TERM = "market";

/// What one start measures: the start's files and its window.
struct WorkPlace {
    const LongWorkRun& run;
    ScreenProbe& probe;
    WorkStart& started;
    /// The saved transcript this start opened (a copy of its own).
    fs::path project;
    /// The name of a file the operation writes, without its extension: typed into the file
    /// chooser without a folder (its completion of a typed path may drop a key), so that it
    /// goes to the chooser's folder, the home folder or the project's.
    std::string target;

    /// Where the file named `name` is, empty while it is in neither of the chooser's folders.
    fs::path written(const std::string& name) const
    {
        for (const fs::path& folder : {run.files.home, run.files.folder}) {
            if (fs::exists(folder / name)) {
                return folder / name;
            }
        }
        return {};
    }
    void removeWritten(const std::string& name) const
    {
        boost::system::error_code error;
        for (const fs::path& folder : {run.files.home, run.files.folder}) {
            fs::remove(folder / name, error);
        }
    }
};

/// Whether the file at `path` is a whole ZIP archive: its end of central directory (written
/// last, without a comment) closes it.
bool zipComplete(const fs::path& path)
{
    std::ifstream in(path.string(), std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 22) {
        return false;
    }
    in.seekg(size - 22);
    char signature[4] = {};
    in.read(signature, sizeof signature);
    return in && std::memcmp(signature, "PK\x05\x06", sizeof signature) == 0;
}

/// Whether an HTML page below `folder` is whole: its closing tag has been written.
bool pageComplete(const fs::path& folder)
{
    boost::system::error_code error;
    for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() != ".html") {
            continue;
        }
        std::ifstream in(entry->path().string(), std::ios::binary | std::ios::ate);
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
        if (size < 16) {
            continue;
        }
        in.seekg(size - 16);
        std::string tail(16, '\0');
        in.read(tail.data(), 16);
        if (in && tail.find("</html>") != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// An export of the menu entry at (`x`, `y`) into a file with `extension`: from the chooser's
/// Return until the archive is whole.
WorkFigures exportToZip(WorkPlace& place, int x, int y, const std::string& extension)
{
    const std::string target = place.target + extension;
    place.removeWritten(target);
    chooseExport(place.probe, place.started.frame, x, y, target);
    const WorkFigures figures = timeWork(
        place.started, [&place] { place.probe.key("Return"); },
        [&] { return zipComplete(place.written(target)); });
    place.removeWritten(target);
    return figures;
}

/// A letter typed at the end of the text, so that the project has a change to save.
void typeAtEnd(WorkPlace& place)
{
    place.probe.key("End", {"ctrl"});
    sleepMs(300);
    place.probe.key("a");
    sleepMs(700);
}

WorkFigures printView(WorkPlace& place)
{
    const fs::path folder = place.started.config / "tmp";
    const ScreenRect& f = place.started.frame;
    place.probe.clickAt(f.x + EXPORT_BUTTON_X, f.y + EXPORT_BUTTON_Y);
    sleepMs(800);
    return timeWork(
        place.started, [&] { place.probe.clickAt(f.x + PRINT_VIEW_X, f.y + PRINT_VIEW_Y); },
        [&folder] { return pageComplete(folder); });
}

WorkFigures copyWholeText(WorkPlace& place)
{
    Display* display = place.probe.display();
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Window before = XGetSelectionOwner(display, clipboard);
    return timeWork(
        place.started,
        [&place] {
            place.probe.key("a", {"ctrl"});
            place.probe.key("c", {"ctrl"});
        },
        [&] {
            const Window owner = XGetSelectionOwner(display, clipboard);
            return owner != None && owner != before;
        });
}

WorkFigures save(WorkPlace& place)
{
    typeAtEnd(place);
    const long long before = fileChangedAt(place.project);
    return timeWork(
        place.started, [&place] { place.probe.key("s", {"ctrl"}); },
        [&] { return fileChangedAt(place.project) != before; });
}

WorkFigures saveAs(WorkPlace& place)
{
    typeAtEnd(place);
    const std::string target = place.target + ".q7project";
    place.removeWritten(target);
    place.probe.key("s", {"ctrl", "shift"});
    sleepMs(1500);
    place.probe.key("a", {"ctrl"});
    typeSlowly(place.probe, target);
    sleepMs(500);
    const WorkFigures figures = timeWork(
        place.started, [&place] { place.probe.key("Return"); },
        [&] { return !place.written(target).empty(); });
    place.removeWritten(target);
    return figures;
}

WorkFigures saveAtQuit(WorkPlace& place)
{
    typeAtEnd(place);
    place.probe.key("q", {"ctrl"});
    sleepMs(1500);
    const long long before = fileChangedAt(place.project);
    // The program ends after the save: its pauses count until the file is there.
    return timeWork(
        place.started, [&place] { place.probe.key("Return"); },
        [&] { return fileChangedAt(place.project) != before; }, 0);
}

WorkFigures autosave(WorkPlace& place)
{
    const fs::path folder = place.started.config / "q7" / "autosave";
    // The letter that gives the project a change comes before the measure: the first edit of a
    // text just opened has a pause of its own, which is not the autosave's.
    typeAtEnd(place);
    const int before = projectFilesIn(folder);
    return timeWork(
        place.started, [] {}, [&] { return projectFilesIn(folder) > before; }, WORK_TAIL_MS,
        AUTOSAVE_WAIT_MS);
}

/// One kind of row: its name with "%s" for the size, what it measures, whether its time is a
/// figure of its own (the autosave's comes a minute after the letter) and its starts.
struct WorkKind {
    const char* row;
    std::function<WorkFigures(WorkPlace&)> measure;
    bool timed = true;
    bool oneStart = false;
    /// The settings lines of its start.
    const char* prefs = "";
};

const std::vector<WorkKind>& workKinds()
{
    static const std::vector<WorkKind> all = {
        {"export all texts of a %s-turn transcript as Word documents in a ZIP file",
         [](WorkPlace& p) { return exportToZip(p, ALL_TEXTS_X, ALL_TEXTS_Y, ".zip"); }},
        {"export all texts of a %s-turn transcript as SRT subtitles in a ZIP file",
         [](WorkPlace& p) { return exportToZip(p, ALL_TEXTS_SRT_X, ALL_TEXTS_SRT_Y, ".zip"); }},
        {"export the workbook of a %s-turn transcript",
         [](WorkPlace& p) { return exportToZip(p, TABLE_X, TABLE_Y, ".xlsx"); }},
        {"export the thematic summaries of a %s-turn transcript",
         [](WorkPlace& p) {
             return exportToZip(p, THEMATIC_SUMMARIES_X, THEMATIC_SUMMARIES_Y, ".docx");
         }},
        {"export the case summaries of a %s-turn transcript",
         [](WorkPlace& p) { return exportToZip(p, CASE_SUMMARIES_X, CASE_SUMMARIES_Y, ".docx"); }},
        {"the print view of a %s-turn transcript", printView},
        {"copy the whole text of a %s-turn transcript (Ctrl+A, Ctrl+C)", copyWholeText},
        {"save a %s-turn transcript (Ctrl+S)", save},
        {"save a %s-turn transcript under a new name (Save As)", saveAs},
        {"save a %s-turn transcript in the quit's save question", saveAtQuit},
        {"autosave of a %s-turn transcript", autosave, false, true, "AUTOSAVE_TIME=1\n"},
    };
    return all;
}

std::string rowOf(const char* pattern, const TranscriptSize& size)
{
    std::string row = pattern;
    const std::size_t at = row.find("%s");
    return at == std::string::npos ? row : row.replace(at, 2, size.name);
}

std::string searchRowOf(const TranscriptSize& size)
{
    return std::string("search \"") + SEARCH_TERM + "\", dense " + size.name + "-turn transcript";
}

std::string searchViewRowOf(const TranscriptSize& size)
{
    return std::string("export the search view of a ") + size.name +
           "-turn transcript as a Word document";
}

/// The starts of each row: two, so that the many rows keep the bench's run short.
int startsOf(const LongWorkRun& run)
{
    return std::min(run.samples, 2);
}

/// Ignores the errors of requests to a window that has just gone (a ping after the quit).
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

/// The dense transcript of each size, saved.
std::map<int, fs::path> writeDenseTranscripts(const LongWorkRun& run)
{
    std::map<int, fs::path> files;
    for (const TranscriptSize& size : transcriptSizes()) {
        DenseTranscriptFixture fixture = DenseTranscriptFixture::build(size.turns);
        fixture.text->setTitle(L"Dense interview");
        files[size.turns] =
            run.files.folder / ("window-dense-" + std::to_string(size.turns) + ".q7project");
        if (!Q7ProjectXmlBuilder::writeProjectFile(fixture.project, files[size.turns])) {
            throw std::runtime_error("cannot write " + files[size.turns].string());
        }
    }
    return files;
}

}  // namespace

void measureWindowWork(const LongWorkRun& run,
                       const std::function<void(const std::string&, const std::string&)>& set)
{
    const auto previousHandler = XSetErrorHandler(ignoreXError);
    const std::map<int, fs::path> files = writeDenseTranscripts(run);
    int startNumber = 0;
    // One start: a copy of the saved transcript (saves change it), its window, the measure.
    const auto startWith = [&](const TranscriptSize& size, const std::string& name,
                               const char* prefs,
                               const std::function<WorkFigures(WorkPlace&)>& measure) {
        const std::string tag = name + "-" + std::to_string(size.turns);
        const fs::path project = run.files.folder / ("window-" + tag + ".q7project");
        fs::copy_file(files.at(size.turns), project, fs::copy_options::overwrite_existing);
        ScreenProbe probe;
        const fs::path config = run.files.folder / ("config-work-" + tag);
        WorkStart started =
            startWork(run, project, tag, prefs, {{"TMPDIR", (config / "tmp").string()}});
        fs::create_directories(config / "tmp");
        WorkFigures figures;
        if (transcriptShown(probe, started)) {
            WorkPlace place{run, probe, started, project,
                            "window-out-" + std::to_string(++startNumber)};
            figures = measure(place);
            probe.saveScreen(run.shots + "/q7-window-" + tag + ".ppm");
        }
        started.q7.reset();
        boost::system::error_code error;
        fs::remove(project, error);
        fs::remove_all(config, error);
        return figures;
    };
    for (std::size_t k = 0; k < workKinds().size(); ++k) {
        const WorkKind& kind = workKinds()[k];
        if (!workRowWanted(rowOf(kind.row, transcriptSizes().front()))) {
            continue;
        }
        double smaller = -1;
        std::string smallerName;
        for (const TranscriptSize& size : transcriptSizes()) {
            std::vector<double> times;
            std::vector<double> pauses;
            const int samples = kind.oneStart ? 1 : startsOf(run);
            for (int s = 0; s < samples; ++s) {
                const WorkFigures figures =
                    startWith(size, "kind" + std::to_string(k), kind.prefs, kind.measure);
                times.push_back(figures.ms);
                pauses.push_back(figures.pauseMs);
                // A start that saw no end will not see one the next time either.
                if (figures.ms < 0) {
                    break;
                }
            }
            const std::string row = rowOf(kind.row, size);
            if (kind.timed) {
                set(row + ": time", workTimeCell(times, smaller, smallerName));
            }
            set(row + ": longest main-loop pause", workPauseCell(pauses));
            smaller = allWorkSeen(times) ? medianOfWork(times) : -1;
            smallerName = size.name;
        }
    }
    // The whole-project search, then the export of the search view it leaves.
    double smaller = -1;
    std::string smallerName;
    for (const TranscriptSize& size : transcriptSizes()) {
        if (!workRowWanted(searchRowOf(size)) && !workRowWanted(searchViewRowOf(size))) {
            break;
        }
        std::map<std::string, std::vector<double>> searches;
        std::vector<double> times;
        std::vector<double> pauses;
        for (int s = 0; s < startsOf(run); ++s) {
            const WorkFigures figures =
                startWith(size, "search", "", [&](WorkPlace& place) -> WorkFigures {
                    addSearchFigures(measureSearch(place.probe, place.started.q7->pid(),
                                                   SEARCH_TERM, searchRowOf(size),
                                                   run.shots + "/q7-window-search"),
                                     searches);
                    return exportToZip(place, CURRENT_VIEW_X, CURRENT_VIEW_Y, ".docx");
                });
            times.push_back(figures.ms);
            pauses.push_back(figures.pauseMs);
        }
        setSearchCells(searchRowNames(searchRowOf(size)), searches, set);
        set(searchViewRowOf(size) + ": time", workTimeCell(times, smaller, smallerName));
        set(searchViewRowOf(size) + ": longest main-loop pause", workPauseCell(pauses));
        smaller = allWorkSeen(times) ? medianOfWork(times) : -1;
        smallerName = size.name;
    }
    for (const auto& [turns, path] : files) {
        boost::system::error_code error;
        fs::remove(path, error);
    }
    XSetErrorHandler(previousHandler);
}

std::vector<std::string> windowWorkRows()
{
    std::vector<std::string> rows;
    for (const WorkKind& kind : workKinds()) {
        for (const TranscriptSize& size : transcriptSizes()) {
            if (kind.timed) {
                rows.push_back(rowOf(kind.row, size) + ": time");
            }
            rows.push_back(rowOf(kind.row, size) + ": longest main-loop pause");
        }
    }
    for (const TranscriptSize& size : transcriptSizes()) {
        for (std::string& row : searchRowNames(searchRowOf(size))) {
            rows.push_back(std::move(row));
        }
        rows.push_back(searchViewRowOf(size) + ": time");
        rows.push_back(searchViewRowOf(size) + ": longest main-loop pause");
    }
    return rows;
}
