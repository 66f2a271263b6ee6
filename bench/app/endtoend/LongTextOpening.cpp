#include "LongTextOpening.h"

#include "PingProbe.h"
#include "Programs.h"
#include "ScreenProbe.h"

#include "support/RefiSelectionsDocument.h"
#include "support/TranscriptProjectFile.h"

#include <Poco/DateTime.h>
#include <Poco/Path.h>
#include <Poco/Zip/Compress.h>
#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace {

constexpr double LONG_TEXT_LIMIT_MS = 240000;
/// After the text shows: the rest of the opening and the editor's layout behind the view.
constexpr double AFTER_TEXT_MS = 3000;
/// Pixels of the paragraph numbers in the gutter left of the editor's text, as wide as six
/// digits make it: the start page, centred, and a notice in the middle of the window leave it
/// white.
constexpr int TEXT_PIXELS = 100;
constexpr int STRIP_FROM = 2;
constexpr int STRIP_TO = 90;
/// The first row of the texts panel, from the window's top left corner, and the colour of a
/// selected row.
constexpr int LISTED_LEFT = 40;
constexpr int LISTED_RIGHT = 240;
constexpr int LISTED_TOP = 128;
constexpr int LISTED_BOTTOM = 150;
constexpr std::uint32_t SELECTED_ROW = 0x242424;
constexpr int LISTED_PIXELS = 1000;

const std::string WORDS = " so we talked about the shift plan";

/// A plain text of `lines` speaker lines, as a transcription service writes one.
std::string speakerLines(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += (i % 2 == 0 ? "Anna:" : "Ben:") + WORDS + "\n";
    }
    return text;
}

/// A plain text of about `megabytes` MB of speaker lines of some 280 characters each, as a
/// transcript of long turns.
std::string longSpeakerLines(int megabytes)
{
    std::string words;
    for (int i = 0; i < 8; ++i) {
        words += WORDS;
    }
    const std::size_t bytes = static_cast<std::size_t>(megabytes) * 1000000;
    std::string text;
    text.reserve(bytes + words.size() + 8);
    for (int i = 0; text.size() < bytes; ++i) {
        text += (i % 2 == 0 ? "Anna:" : "Ben:") + words + "\n";
    }
    return text;
}

/// One file opened: its rows, its name and how its content is made; and the file of the same
/// kind a quarter as large, whose time its own is held against (`smallerName` in the cell).
struct Opened {
    const char* row;
    const char* pauseRow;
    const char* file;
    std::string (*content)();
    const char* smaller = nullptr;
    const char* smallerName = nullptr;
};

const std::vector<Opened>& openings()
{
    static const std::vector<Opened> all = {
        {"open a 100,000-turn transcript until its first lines are painted",
         "open a 100,000-turn transcript: longest main-loop pause after the window shows",
         "turns-100k.q7project",
         [] { return transcriptProjectFile(100000, TranscriptSpeakers::RANGES); }},
        {"open a 400,000-turn transcript until its first lines are painted",
         "open a 400,000-turn transcript: longest main-loop pause after the window shows",
         "turns-400k.q7project",
         [] { return transcriptProjectFile(400000, TranscriptSpeakers::RANGES); },
         "turns-100k.q7project", "the 100,000 turns"},
        {"open 100,000 paragraphs without speakers until their first lines are painted",
         "open 100,000 paragraphs without speakers: longest main-loop pause after the window "
         "shows",
         "plain-100k.q7project",
         [] { return transcriptProjectFile(100000, TranscriptSpeakers::NONE); }},
        {"open 100,000 speaker marks without ranges until their first lines are painted",
         "open 100,000 speaker marks without ranges: longest main-loop pause after the window "
         "shows",
         "marks-100k.q7project",
         [] { return transcriptProjectFile(100000, TranscriptSpeakers::MARKS_WITHOUT_RANGES); }},
        {"open 20,000 turns whose speaker ranges start a character late until their first lines "
         "are painted",
         "open 20,000 turns whose speaker ranges start a character late: longest main-loop pause "
         "after the window shows",
         "late-20k.q7project",
         [] { return transcriptProjectFile(20000, TranscriptSpeakers::RANGES_START_LATE); }},
        {"open 10,000 turns whose speaker ranges are a character too long until their first "
         "lines are painted",
         "open 10,000 turns whose speaker ranges are a character too long: longest main-loop "
         "pause after the window shows",
         "long-10k.q7project",
         [] { return transcriptProjectFile(10000, TranscriptSpeakers::RANGES_END_LATE); }},
        {"open 100,000 turns, a speaker's two turns in a row in one range, until their first "
         "lines are painted",
         "open 100,000 turns, a speaker's two turns in a row in one range: longest main-loop "
         "pause after the window shows",
         "joined-100k.q7project",
         [] { return transcriptProjectFile(100000, TranscriptSpeakers::JOINED_TURNS); }},
        {"import a 100,000-line .txt until painted",
         "import a 100,000-line .txt: longest main-loop pause after the window shows",
         "lines-100k.txt", [] { return speakerLines(100000); }},
        {"import a 15 MB .txt until painted",
         "import a 15 MB .txt: longest main-loop pause after the window shows", "lines-15mb.txt",
         [] { return longSpeakerLines(15); }},
        {"import a 60 MB .txt until painted",
         "import a 60 MB .txt: longest main-loop pause after the window shows", "lines-60mb.txt",
         [] { return longSpeakerLines(60); }, "lines-15mb.txt", "the 15 MB"},
    };
    return all;
}

fs::path writeFile(const fs::path& folder, const Opened& opened)
{
    const fs::path path = folder / opened.file;
    const std::string content = opened.content();
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
    return path;
}

/// A fresh settings folder that starts q7 in English without questions, in coding mode, the AI
/// features off.
void writeLongTextConfig(const fs::path& config)
{
    fs::remove_all(config);
    fs::create_directories(config / "q7");
    std::ofstream out((config / "q7" / "prefs.pref").string(), std::ios::trunc);
    out << "LANGUAGE=en\nRESOLUTION_HINT=1\nGLOBAL_MODE=1\nAI_ENABLED=0\n";
}

/// The environment of a start with the settings folder `config`.
std::map<std::string, std::string> environmentOf(const LongTextOpeningRun& run,
                                                 const fs::path& config)
{
    return {{"XDG_CONFIG_HOME", config.string()},
            {"HOME", run.files.home.string()},
            {"NO_AT_BRIDGE", "1"},
            {"GDK_GL", "disable"},
            {"LANG", "C.UTF-8"}};
}

/// Whether paragraph numbers stand in the gutter of the window's editor page: its lines show.
bool textOnPage(ScreenProbe& probe, const ScreenRect& window)
{
    const ScreenRect page = whitePage(probe, window);
    if (page.width < 300 || page.height < 100) {
        return false;
    }
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    int dark = 0;
    for (int y = page.y; y < page.y + page.height && y < height; ++y) {
        for (int x = page.x + STRIP_FROM; x < page.x + STRIP_TO && x < width; ++x) {
            const std::uint32_t pixel =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            const bool isDark = ((pixel >> 16) & 0xFF) < 0xC0 && ((pixel >> 8) & 0xFF) < 0xC0 &&
                                (pixel & 0xFF) < 0xC0;
            dark += isDark ? 1 : 0;
        }
    }
    return dark >= TEXT_PIXELS;
}

/// Whether the texts panel lists a selected text: the dark row of the first text. An imported
/// text needs it, since the start page that shows while the import runs has lines of its own
/// beside the page's gutter.
bool textListed(ScreenProbe& probe, const ScreenRect& window)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = probe.grabScreen(width, height);
    int row = 0;
    for (int y = window.y + LISTED_TOP; y < window.y + LISTED_BOTTOM && y < height; ++y) {
        for (int x = window.x + LISTED_LEFT; x < window.x + LISTED_RIGHT && x < width; ++x) {
            const std::uint32_t pixel =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(x)];
            row += (pixel & 0xFFFFFF) == SELECTED_ROW ? 1 : 0;
        }
    }
    return row >= LISTED_PIXELS;
}

/// One start: the time to the text with the window answering after it, and the longest pause.
struct Start {
    double textMs = -1;
    double pauseMs = -1;
    /// The notices answered on the way.
    int notices = 0;
};

Start startWith(const LongTextOpeningRun& run, const fs::path& file, const std::string& name)
{
    const fs::path config = run.files.folder / ("config-" + name);
    writeLongTextConfig(config);
    ScreenProbe probe;
    PingProbe pings;
    Start start;
    const double startMs = nowMs();
    Program q7({run.q7, file.string()}, environmentOf(run, config),
               run.shots + "/q7-" + name + ".log");
    ScreenRect frame;
    unsigned long window = 0;
    const double answered = pings.untilFirstReply(
        [&] {
            frame = findWindow(probe.display(), q7.pid(), "", 1, &window, 0);
            return frame.width > 0 ? window : 0UL;
        },
        LONG_TEXT_LIMIT_MS);
    if (answered < 0) {
        return start;
    }
    const double shownMs = nowMs();
    double textMs = -1;
    const bool imported = file.extension() == ".txt";
    while (nowMs() - startMs < LONG_TEXT_LIMIT_MS) {
        if (textOnPage(probe, frame) && (!imported || textListed(probe, frame))) {
            textMs = nowMs();
            break;
        }
        // The notice of what the reading had to leave out is answered as soon as it shows: the
        // wait is the program's, not the reader's.
        if (const unsigned long notice = findOtherWindow(probe.display(), q7.pid(), window)) {
            focusWindow(probe.display(), notice);
            probe.key("Return");
            ++start.notices;
            sleepMs(50);
        }
        sleepMs(10);
    }
    probe.saveScreen(run.shots + "/q7-" + name + "-text.ppm");
    if (textMs < 0) {
        pings.ping(0);
        return start;
    }
    // The window answers once more after the text showed.
    double answerMs = pings.firstAnswerAfter(textMs);
    while (answerMs < 0 && nowMs() - startMs < LONG_TEXT_LIMIT_MS) {
        sleepMs(5);
        answerMs = pings.firstAnswerAfter(textMs);
    }
    start.textMs = std::max(textMs, answerMs) - startMs;
    while (nowMs() < textMs + AFTER_TEXT_MS) {
        sleepMs(20);
    }
    start.pauseMs = pings.longestGap(shownMs, nowMs());
    // No ping may reach the window once the program is gone.
    pings.ping(0);
    sleepMs(50);
    return start;
}

/// A REFI-QDA project archive of one code and one transcript whose plain text carries
/// `selections` coded words, as another program exports a coded interview.
std::string refiArchive(long selections)
{
    std::string plain;
    std::string entry;
    const std::string document = testsupport::refiSelectionsDocument(selections, &plain, &entry);
    std::ostringstream out;
    Poco::Zip::Compress zip(out, true);
    for (const auto& [name, content] :
         {std::pair<std::string, const std::string*>{"project.qde", &document},
          std::pair<std::string, const std::string*>{entry, &plain}}) {
        std::istringstream in(*content);
        zip.addFile(in, Poco::DateTime(), Poco::Path(name, Poco::Path::PATH_UNIX));
    }
    zip.close();
    return out.str();
}

/// One start with the archive: to the window's first answer, to the save's chooser that
/// follows the read and the filling, and the longest pause between the two.
struct RefiStart {
    double shownMs = -1;
    double chooserMs = -1;
    double pauseMs = -1;
};

RefiStart startWithRefi(const LongTextOpeningRun& run, const fs::path& file)
{
    const fs::path config = run.files.folder / "config-refi";
    writeLongTextConfig(config);
    {
        std::ofstream prefs((config / "q7" / "prefs.pref").string(), std::ios::app);
        prefs << "HIDE_REFI_IMPORT_HINT=1\n";
    }
    ScreenProbe probe;
    PingProbe pings;
    RefiStart start;
    const double startMs = nowMs();
    Program q7({run.q7, file.string()}, environmentOf(run, config), run.shots + "/q7-refi.log");
    unsigned long window = 0;
    const double answered = pings.untilFirstReply(
        [&] {
            const ScreenRect frame = findWindow(probe.display(), q7.pid(), "", 1, &window, 0);
            return frame.width > 0 ? window : 0UL;
        },
        LONG_TEXT_LIMIT_MS);
    if (answered < 0) {
        return start;
    }
    const double shownMs = nowMs();
    start.shownMs = shownMs - startMs;
    while (nowMs() - startMs < LONG_TEXT_LIMIT_MS) {
        if (findOtherWindow(probe.display(), q7.pid(), window) != 0) {
            start.chooserMs = nowMs() - startMs;
            break;
        }
        sleepMs(10);
    }
    if (start.chooserMs >= 0) {
        start.pauseMs = pings.longestGap(shownMs, nowMs());
    }
    pings.ping(0);
    sleepMs(50);
    return start;
}

/// The rows of the archive's import.
const char* const REFI_ROWS[] = {
    "import a REFI-QDA archive of 400,000 coded selections named on the command line: to the "
    "window shown and answering",
    "import a REFI-QDA archive of 400,000 coded selections: to the save's chooser after the "
    "read and the filling",
    "import a REFI-QDA archive of 400,000 coded selections: longest main-loop pause from the "
    "window's first answer until the chooser",
};

double middleOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[(values.size() - 1) / 2];
}

std::string timesCell(std::vector<double> values)
{
    if (std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
        return "not seen";
    }
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.2f s (%.2f-%.2f)", middleOf(values) / 1000,
                  values.front() / 1000, values.back() / 1000);
    return text;
}

std::string pausesCell(std::vector<double> values)
{
    if (values.empty() ||
        std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
        return "not seen";
    }
    char text[96];
    std::snprintf(text, sizeof text, "%.0f ms (the largest of %zu starts); %.0f ms median",
                  *std::max_element(values.begin(), values.end()), values.size(), middleOf(values));
    return text;
}

/// The moments of the quit signal in the opening of the 400,000 turns: after the start, and
/// as the text's first lines are painted (the last steps of the opening); a negative time
/// stands for the latter.
struct QuitMoment {
    const char* row;
    double afterMs;
};

const std::vector<QuitMoment>& quitMoments()
{
    static const std::vector<QuitMoment> all = {
        {"open a 400,000-turn transcript, SIGTERM 0.5 s after the start: the program's end", 500},
        {"open a 400,000-turn transcript, SIGTERM 2 s after the start: the program's end", 2000},
        {"open a 400,000-turn transcript, SIGTERM 5 s after the start: the program's end", 5000},
        {"open a 400,000-turn transcript, SIGTERM as its first lines are painted: the program's "
         "end",
         -1},
    };
    return all;
}

/// One start with `file` that is sent SIGTERM at `moment`: from the signal to the end of the
/// process; -1 when the moment or the end did not come.
double quitTime(const LongTextOpeningRun& run, const fs::path& file, const QuitMoment& moment,
                int sample)
{
    const fs::path config = run.files.folder / "config-quit";
    writeLongTextConfig(config);
    ScreenProbe probe;
    const double startMs = nowMs();
    Program q7({run.q7, file.string()}, environmentOf(run, config),
               run.shots + "/q7-quit-" + std::to_string(sample) + ".log");
    if (moment.afterMs >= 0) {
        while (nowMs() - startMs < moment.afterMs) {
            sleepMs(1);
        }
    } else {
        const ScreenRect frame = findWindowOf(q7, probe.display(), "", LONG_TEXT_LIMIT_MS);
        bool shown = false;
        while (!shown && frame.width > 0 && q7.running() &&
               nowMs() - startMs < LONG_TEXT_LIMIT_MS) {
            shown = textOnPage(probe, frame);
            sleepMs(shown ? 0 : 5);
        }
        if (!shown) {
            return -1;
        }
    }
    if (!q7.running()) {
        return -1;
    }
    const double signalledMs = nowMs();
    kill(q7.pid(), SIGTERM);
    while (q7.running()) {
        if (nowMs() - signalledMs > LONG_TEXT_LIMIT_MS) {
            return -1;
        }
        sleepMs(1);
    }
    return nowMs() - signalledMs;
}

std::string quitCell(std::vector<double> values)
{
    if (values.empty() ||
        std::any_of(values.begin(), values.end(), [](double v) { return v < 0; })) {
        return "not seen";
    }
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.0f ms (%.0f-%.0f)", middleOf(values), values.front(),
                  values.back());
    return text;
}

}  // namespace

void measureLongTextOpening(const LongTextOpeningRun& run,
                            const std::function<void(const std::string&, const std::string&)>& set)
{
    const auto chosen = [&run](const std::string& name) {
        return run.only.empty() ||
               std::find(run.only.begin(), run.only.end(), name) != run.only.end();
    };
    std::map<std::string, double> medians;
    for (const Opened& opened : openings()) {
        const std::string name = fs::path(opened.file).stem().string();
        if (!chosen(name)) {
            continue;
        }
        const fs::path file = writeFile(run.files.folder, opened);
        std::vector<double> text;
        std::vector<double> pause;
        int notices = 0;
        for (int s = 0; s < run.samples; ++s) {
            const Start start = startWith(run, file, name);
            text.push_back(start.textMs);
            pause.push_back(start.pauseMs);
            notices += start.notices;
        }
        medians[opened.file] = middleOf(text);
        std::string cell = timesCell(text);
        if (notices > 0) {
            cell += "; the notice of what the reading left out answered at once";
        }
        if (opened.smaller != nullptr && medians[opened.smaller] > 0) {
            char ratio[64];
            std::snprintf(ratio, sizeof ratio, "; %.1f × %s",
                          medians[opened.file] / medians[opened.smaller], opened.smallerName);
            cell += ratio;
        }
        set(opened.row, cell);
        set(opened.pauseRow, pausesCell(pause));
        if (std::string(opened.file) == "turns-400k.q7project") {
            for (const QuitMoment& moment : quitMoments()) {
                std::vector<double> ends;
                for (int s = 0; s < run.samples; ++s) {
                    ends.push_back(quitTime(run, file, moment, s));
                }
                set(moment.row, quitCell(ends));
            }
        }
        boost::system::error_code error;
        fs::remove(file, error);
    }
    if (!chosen("refi-400k")) {
        return;
    }
    const fs::path archive = run.files.folder / "refi-400k.qdpx";
    {
        const std::string bytes = refiArchive(400000);
        std::ofstream out(archive.string(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<double> shown;
    std::vector<double> chooser;
    std::vector<double> pause;
    for (int s = 0; s < run.samples; ++s) {
        const RefiStart start = startWithRefi(run, archive);
        shown.push_back(start.shownMs);
        chooser.push_back(start.chooserMs);
        pause.push_back(start.pauseMs);
    }
    char cell[96];
    std::snprintf(cell, sizeof cell, "%.0f ms (%.0f-%.0f)", middleOf(shown),
                  *std::min_element(shown.begin(), shown.end()),
                  *std::max_element(shown.begin(), shown.end()));
    set(REFI_ROWS[0], middleOf(shown) < 0 ? std::string("not seen") : std::string(cell));
    set(REFI_ROWS[1], timesCell(chooser));
    set(REFI_ROWS[2], pausesCell(pause));
    boost::system::error_code error;
    fs::remove(archive, error);
}

std::vector<std::string> longTextOpeningRows()
{
    std::vector<std::string> rows;
    for (const Opened& opened : openings()) {
        rows.emplace_back(opened.row);
    }
    for (const Opened& opened : openings()) {
        rows.emplace_back(opened.pauseRow);
    }
    for (const QuitMoment& moment : quitMoments()) {
        rows.emplace_back(moment.row);
    }
    rows.insert(rows.end(), std::begin(REFI_ROWS), std::end(REFI_ROWS));
    return rows;
}
