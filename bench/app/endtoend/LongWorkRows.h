#pragma once

#include "EndToEndFixture.h"
#include "Programs.h"
#include "ScreenProbe.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The rows of long work in one long transcript through the window, each in a fresh start with
/// a saved dense transcript (`DenseTranscriptFixture`: three speakers, timestamps, a coding on
/// every fourth turn, a comment with a memo on every 13th) of 25,000 or 100,000 turns named on
/// the command line: the export of the text view as a Word document (the chooser's Return to the
/// document in its folder), the merge of the file into itself and that of another project of a
/// transcript as long (the identifier's OK until the last of the merge's texts came into the
/// status line, which the wait sees blank afterwards, and the window answers again), each with the
/// longest main-loop pause (`PingProbe`) from the input until three seconds after the end; and the
/// whole-project search for "the" in a thin transcript of 100,000 turns, one hit in each (the
/// search rows' figures). Each the median (smallest-largest) of `samples` starts.
struct LongWorkRun {
    std::string q7;
    EndToEndFixture files;
    std::string shots;
    int samples = 3;
};

/// Runs the measurement and reports each cell through `set(row, value)`.
void measureLongWork(const LongWorkRun& run,
                     const std::function<void(const std::string&, const std::string&)>& set);

/// The rows that `measureLongWork` fills, in the order of the table.
std::vector<std::string> longWorkRows();

// What the rows of long work through the window share.

/// A start that gives no figure in this time is reported as not done.
constexpr double WORK_LIMIT_MS = 300000;
/// After the work: what follows it in the window (the merge's source freed, the text laid out
/// again) is part of the user's wait.
constexpr double WORK_TAIL_MS = 3000;
/// Where the tool bar's export button and the first entry of its menu ("Current view…") lie on
/// the main window of the program's first start (its default size in the middle of the
/// screen), from its top left corner.
constexpr int EXPORT_BUTTON_X = 106;
constexpr int EXPORT_BUTTON_Y = 43;
constexpr int CURRENT_VIEW_X = 170;
constexpr int CURRENT_VIEW_Y = 60;

struct TranscriptSize {
    int turns;
    /// "25,000".
    std::string name;
};
/// The dense transcript's sizes of the rows: 25,000 and 100,000 turns unless set.
const std::vector<TranscriptSize>& transcriptSizes();
/// Sets the numbers of turns of the rows (each row's growth is over the size before it).
void setTranscriptTurns(const std::vector<int>& turns);
/// Only the rows whose name holds `part` are measured (all for an empty one).
void setWorkRowFilter(std::string part);
/// Whether the row named `row` (of any size) is measured.
bool workRowWanted(const std::string& row);

/// One start of q7 with the transcript: its window, shown and quiet.
struct WorkStart {
    std::unique_ptr<Program> q7;
    ScreenRect frame;
    unsigned long window = 0;
    boost::filesystem::path config;
};

/// Starts q7 with `file` and a fresh settings folder that starts it in English without
/// questions, in analysis mode, the AI features off, and with the settings lines `prefs`; `env`
/// adds to the environment.
WorkStart startWork(const LongWorkRun& run, const boost::filesystem::path& file,
                    const std::string& name, const std::string& prefs = "",
                    const std::map<std::string, std::string>& env = {});
/// Waits until the window shows the transcript and stays quiet; false when it never did.
bool transcriptShown(ScreenProbe& probe, WorkStart& started);

struct WorkFigures {
    double ms = -1;
    double pauseMs = -1;
};

/// Pings the window, sends, waits until `done` holds (asked every 2 ms, at most `limitMs`),
/// then `tailMs` more: the time to `done` and the longest main-loop pause from the send until
/// the tail's end; both -1 when `done` never held.
WorkFigures timeWork(const WorkStart& started, const std::function<void()>& send,
                     const std::function<bool()>& done, double tailMs = WORK_TAIL_MS,
                     double limitMs = WORK_LIMIT_MS);

/// Opens the export menu, picks the entry at (`entryX`, `entryY`) of the window and types
/// `target` into the file chooser that follows, without its Return.
void chooseExport(ScreenProbe& probe, const ScreenRect& frame, int entryX, int entryY,
                  const boost::filesystem::path& target);

/// The time of the last change of a file (nanoseconds), 0 while it does not exist.
long long fileChangedAt(const boost::filesystem::path& path);
/// Types `text` into the focused field a character at a time (the file chooser's completion
/// drops characters that come faster).
void typeSlowly(ScreenProbe& probe, const std::string& text);

double medianOfWork(std::vector<double> values);
/// Whether every start gave a figure.
bool allWorkSeen(const std::vector<double>& values);
/// "1.23 s (smallest-largest)", with the growth over `smaller` (the median of the size before,
/// `smallerName`) when above 0.
std::string workTimeCell(std::vector<double> values, double smaller,
                         const std::string& smallerName = "25,000");
/// The largest pause of the starts and their median.
std::string workPauseCell(const std::vector<double>& values);

/// Adds the cells of one `measureSearch` to the figures of its rows over the starts (-1 for a
/// cell that gives a reason instead of a time).
void addSearchFigures(const std::vector<std::pair<std::string, std::string>>& search,
                      std::map<std::string, std::vector<double>>& figures);
/// Sets the search rows `rows` (`searchRowNames`) from their figures over the starts: the
/// median time of each, and for the last (the pause) the largest and the median.
void setSearchCells(const std::vector<std::string>& rows,
                    const std::map<std::string, std::vector<double>>& figures,
                    const std::function<void(const std::string&, const std::string&)>& set);
