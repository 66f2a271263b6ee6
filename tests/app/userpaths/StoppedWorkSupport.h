#pragma once

// What the window tests of a stopped operation share: the transcript project they change, the
// roads of the quit that stops the operation, one run of an operation in a main window of its
// own as start-up builds it, and the table that stops each operation at its first, a middle and
// its last step by every road, with and without a change made before, and checks that the
// project in memory, its history, its saved file and its recovery copies are as before.
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainFrame.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "data/Project.h"
#include "data/Text.h"
#include "support/data/ProjectComparison.h"

#include <boost/filesystem/path.hpp>
#include <gtest/gtest.h>
#include <wx/string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LongWork;

namespace apptest {
class ApplicationFilter;
}

namespace stoppedwork {

namespace fs = boost::filesystem;

/// A transcript of `turns` turns in a project of its own, written to `file`: speaker runs of
/// three turns (Anna and Ben by turns), a timestamp in every fifth turn, code A on every third
/// turn and code B on every fourth, a comment with a memo on every seventh, a memo of the text
/// and a group holding it. `changed` gives the text other words ("spoke" for "talked"), so that
/// a merge copies it whole with all it holds.
void writeTranscript(const fs::path& file, int turns, bool changed);

/// The project `file` holds.
std::shared_ptr<Project> readProject(const fs::path& file);

/// A main window of its own with the project `file` open and its first text shown; null when
/// none opened.
MainFrame* openShowingFirstText(const fs::path& file);
/// The first text of the active project.
std::shared_ptr<Text> firstActiveText();
/// Closes `window` without asking about its changes.
void closeUnchanged(MainFrame* window);

std::string bytesOf(const fs::path& file);

/// How the quit goes on once the operation has stopped; letters typed just before the quit key.
enum class Road { QUIT_THEN_CANCEL, QUIT_THEN_SAVE, TERMINATE, LETTERS_THEN_QUIT };

const char* nameOf(Road road);

/// Asks for the quit at one step of an operation's work (a long work's answer, a reader's
/// filling step) and tells what came of it.
class QuitAtWorkStep {
public:
    virtual ~QuitAtWorkStep();
    /// How often the window answered the work before the quit was asked for.
    virtual int answered() const = 0;
    /// Whether the work had the quit.
    virtual bool taken() const = 0;
};

/// The quit at the `stopAt`th step of the filling of a project that a reader reads into a
/// project of its own (the steps between which the window answers while the open project is
/// still the active one), or at the paint between the read's end and the replacement of the
/// open project, its last step. The reader paces every so many of its steps, counting on from
/// one read to the next, so a run may have fewer steps than another: a quit never asked before
/// comes at that paint.
std::unique_ptr<QuitAtWorkStep> quitWhileFilling(std::function<void()> quit, int stopAt);

/// One operation that changes the project, as a row of the table.
struct StoppedOperation {
    std::string name;
    /// Whether a long work is the operation's.
    std::function<bool(const LongWork&)> matches;
    /// The key of the text its work shows in the status line, where a test checks it.
    const char* textKey = nullptr;
    /// Run once the project is open and changed: what the operation needs meanwhile (answers to
    /// its dialogs, a chosen file, a search term), kept for the run. May be empty.
    std::function<std::shared_ptr<void>(MainFrame*)> prepare;
    /// Starts the operation from the main loop, as its menu item, button or drop does, and
    /// returns once it has ended.
    std::function<void(MainFrame*)> start;
    /// Where the quit comes, when not at an answer of the long work that `matches`.
    std::function<std::unique_ptr<QuitAtWorkStep>(std::function<void()> quit, int stopAt)>
        quitAtStep;
    /// Whether a run of it whole counts its steps, and the table stops it at its first, a middle
    /// and its last step; else the table stops it at the first answer of its work only.
    bool inSteps = true;
    /// Whether the operation writes a recovery copy of the project before it starts.
    bool copiesBefore = false;
    /// What "as before" compares. The take-back of an operation that moves passages gives them
    /// a new time of change, as its Undo does.
    ProjectComparisonOptions compared;
    /// What else a stopped run must leave as before (the jobs of a take-over ready to be taken
    /// over again), checked after each. May be empty.
    std::function<void()> checkStopped;
};

/// One run of `operation` in a main window of its own, of the project in `own` (with a letter
/// typed at the start of its first text before when `changed`), quit by `road` at the
/// `stopAt`th step of the operation's long work (never with INT_MAX). A save question that the
/// operation asks before it starts is answered with "Don't save".
class StoppedRun {
public:
    StoppedRun(const fs::path& own, bool changed, int stopAt, Road road,
               const StoppedOperation& operation);
    ~StoppedRun();
    StoppedRun(const StoppedRun&) = delete;
    StoppedRun& operator=(const StoppedRun&) = delete;

    /// From now on the close compares the project with the one before the operation.
    void quitAskedElsewhere() { m_asked = true; }
    int answered() const { return m_inWork->answered(); }
    bool taken() const { return m_inWork->taken(); }
    bool gone() const { return m_gone; }
    int saveQuestions() const { return m_saveQuestions; }
    const std::vector<wxString>& otherDialogs() const { return m_otherDialogs; }
    const testing::AssertionResult& equalAtQuestion() const { return m_equalAtQuestion; }
    const testing::AssertionResult& equalAtClose() const { return m_equalAtClose; }
    const std::shared_ptr<Project>& before() const { return m_before; }
    const std::string& autosaves() const { return m_autosaves; }
    MainFrame* window() const { return m_window; }
    /// The status line whenever the window answered the operation's work.
    const std::vector<wxString>& statusTexts() const { return m_statusTexts; }
    /// The first text of the project the run opened; null once that project is gone.
    std::shared_ptr<Text> firstText() const;

private:
    /// The save question as the road answers it; any other message after the quit counts and
    /// is cancelled, one before it (what the reader of a merged file left out) is closed.
    void answerDialog();

    Road m_road;
    ProjectComparisonOptions m_compared;
    MainFrame* m_window = nullptr;
    std::shared_ptr<Project> m_project;
    std::shared_ptr<Project> m_before;
    std::string m_autosaves;
    std::unique_ptr<apptest::ApplicationFilter> m_filter;
    std::unique_ptr<QuitRequest> m_request;
    std::unique_ptr<QuitSignalWatch> m_signals;
    std::unique_ptr<QuitAtWorkStep> m_inWork;
    bool m_done = false;
    bool m_asked = false;
    bool m_gone = false;
    bool m_cancelled = false;
    int m_saveQuestions = 0;
    std::vector<wxString> m_otherDialogs;
    std::vector<wxString> m_statusTexts;
    testing::AssertionResult m_equalAtQuestion = testing::AssertionFailure() << "never asked";
    testing::AssertionResult m_equalAtClose = testing::AssertionFailure() << "never closed";
};

/// Each of `operations` on the project in `original` (copied to `own` for every run), stopped at
/// its first, a middle and its last step × {Ctrl+Q then Cancel, Ctrl+Q then Save, SIGTERM} ×
/// {with, without a change before}: the operation had the quit, nothing but the save question
/// of a change opened, the project in memory equals the one before at the question and at the
/// close, Undo offers the change before, the saved file and every recovery copy hold the project
/// of before. An operation in steps runs in at least `minimumSteps` steps.
void checkStoppedAtEveryStep(const fs::path& original, const fs::path& own,
                             const std::vector<StoppedOperation>& operations, int minimumSteps);

/// Each of `operations` on the project in `original` (copied to `own` for every run), run whole,
/// then Ctrl+Z and Ctrl+Y with letters typed at the first step of each: both run as long work
/// whose text ("UNDO_RUNNING", "REDO_RUNNING") the status line shows all along, the letters are
/// refused with the word, and the project (as a Save writes it) is the one before the operation
/// after the undo, unchanged, and the one after it after the redo, changed.
void checkUndoAndRedo(const fs::path& original, const fs::path& own,
                      const std::vector<StoppedOperation>& operations);

/// Each of `operations` run whole as above, then Ctrl+Z and Ctrl+Q at the undo's first step: the
/// undo finishes, saying so in the status line ("UNDO_QUIT_WAITS"), and the program ends within
/// the quit's bound without a question; the project at the close is the one before the operation,
/// its own file is untouched, and every copy of it holds the project before the operation or
/// after it, never half of the undo.
void checkQuitDuringUndo(const fs::path& original, const fs::path& own,
                         const std::vector<StoppedOperation>& operations);

}  // namespace stoppedwork
