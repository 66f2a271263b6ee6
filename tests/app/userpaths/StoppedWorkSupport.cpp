// What the window tests of a stopped operation share; see StoppedWorkSupport.h.
#include "app/userpaths/StoppedWorkSupport.h"

#include "app/userpaths/QuitTable.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "commands/DocumentCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/textview/TextViewArea.h"
#include "import/Q7ProjectLoader.h"
#include "settings/PreferenceManager.h"
#include "support/RecordedWorkHooks.h"
#include "support/data/ProjectComparison.h"
#include "utils/Definitions.h"
#include "utils/QuitState.h"

#include <boost/filesystem/operations.hpp>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

namespace stoppedwork {

using longworkquit::InputInLongWork;
using longworkquit::QuitInLongWork;
using quittable::Clock;
using quittable::textOf;
using userpaths::uiText;

namespace {

/// The close action of the save question's "Don't save".
constexpr int DISCARD = 5104;

/// The quit at an answer of a long work.
class QuitInWork : public QuitAtWorkStep {
public:
    // Counting and asking both happen in QuitInLongWork: `matches` picks the works whose answers
    // count, and `stopAt` is the answer at which `quit` runs. This class only gives that object
    // the interface StoppedRun holds, so that it can be exchanged for QuitInFilling.
    QuitInWork(std::function<bool(const LongWork&)> matches, std::function<void()> quit, int stopAt)
        : m_quit(std::move(matches), std::move(quit), stopAt)
    {
    }
    int answered() const override { return m_quit.answered(); }
    bool taken() const override { return m_quit.taken(); }

private:
    QuitInLongWork m_quit;
};

/// The quit at a step of the filling of a project that a file opening reads (the answers
/// between the reader's steps), or, at `INT_MAX`, at the end of its read (the last step, however
/// many the filling had in this run); the window answers until the reader ends there.
class QuitInFilling : public QuitAtWorkStep {
public:
    QuitInFilling(std::function<void()> quit, int stopAt)
        : m_quit(std::move(quit)), m_left(stopAt), m_whole(stopAt == INT_MAX),
          m_open(Project::getActiveProject())
    {
        // The earlier hooks have to be in m_real before the Forwarder is made, because it is
        // constructed on that member and passes every call on through it.
        m_real = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::make_unique<Forwarder>(*this));
    }
    ~QuitInFilling() override
    {
        // The Forwarder is taken out before the earlier hooks go back, and `mine` keeps it alive
        // until the end of this body. Whatever is installed at this moment is what gets removed,
        // so holders of this kind must end in the reverse order of their making.
        std::unique_ptr<LongWork::Hooks> mine = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::move(m_real));
    }
    // The Forwarder holds a reference to this object and the quit listener captures `this`, so a
    // copy would leave both pointing at the wrong owner.
    QuitInFilling(const QuitInFilling&) = delete;
    QuitInFilling& operator=(const QuitInFilling&) = delete;

    int answered() const override { return m_answered; }
    // Two ways count as taken: the reader's work was stopped at one of its steps, or the quit was
    // asked for at the end of the read and the program's quit state changed. The second needs the
    // listener, as there is no running work left to look at.
    bool taken() const override { return m_taken || (m_takenAtEnd && m_quitSeen); }

private:
    class Forwarder : public ForwardingWorkHooks {
    public:
        explicit Forwarder(QuitInFilling& owner) : ForwardingWorkHooks(owner.m_real), m_owner(owner)
        {
        }
        void begin(LongWork& work) override
        {
            // The first stoppable work to begin is taken for the reader. While it runs, works
            // nested in it do not replace it, so their answers are not counted as steps.
            if (m_owner.m_reading == nullptr && work.getOnQuit() == LongWork::OnQuit::STOP) {
                // Every pace of the reader answers: its steps, not the clock, set the table.
                m_owner.m_reading = &work;
                work.setPeriod(std::chrono::milliseconds(0));
            }
            inner().begin(work);
        }
        void answer(LongWork& work) override
        {
            // The real hooks answer first, so input that is already waiting is handled before this
            // step is counted and perhaps quits. Answers during which the work waits aside are no
            // progress of the reader and do not count.
            inner().answer(work);
            if (&work == m_owner.m_reading && !work.isWaitingAside()) {
                m_owner.step(work);
            }
        }
        void end(LongWork& work) override
        {
            if (&work == m_owner.m_reading) {
                // Cleared before readEnded() runs, so that nothing the quit sets off is still
                // counted for this work. A work that was stopped had its quit at a step and gets
                // no step for its end.
                m_owner.m_reading = nullptr;
                if (!work.isStopped()) {
                    m_owner.readEnded();
                }
            }
            inner().end(work);
        }

    private:
        QuitInFilling& m_owner;
    };

    /// The read has ended, before the open project is replaced: the last step.
    void readEnded()
    {
        // Once the quit was asked for, or another project has become the active one, the end of a
        // work is no longer a step of this read.
        if (m_asked || Project::getActiveProject() != m_open) {
            return;
        }
        // The end counts as one step more than the answers. If the counting run had 40 answers,
        // answered() gives 41; a run with stopAt 41 then passes its 40 answers with m_left at 1
        // and quits here. A run that happens to have fewer answers than stopAt also quits here, so
        // the last step is met even when the number varies.
        ++m_answered;
        if (m_whole) {
            return;
        }
        m_asked = true;
        // A key or a close waits in the display's queue for the opening's end, which takes
        // it; a signal begins the quit through the main loop's source, which the paint after
        // the read runs.
        m_quit();
        m_takenAtEnd = true;
    }

    void step(LongWork& work)
    {
        // The same guard as in readEnded(): one quit for each object, and no counting after the
        // open project was replaced.
        if (m_asked || Project::getActiveProject() != m_open) {
            return;
        }
        ++m_answered;
        // With stopAt 3 the counter goes 2, 1, 0 and the third answer quits; with stopAt 1 the
        // first one does. INT_MAX is too large to be used up, which makes that run a pure count.
        if (--m_left > 0) {
            return;
        }
        // Set before the quit is sent, because the loop below handles events and an answer that
        // comes back through the Forwarder must not send a second quit.
        m_asked = true;
        m_quit();
        // The window answers until the quit has stopped the reader's work (a key and a close
        // reach it through the display, a signal through the main loop); its next step ends it.
        const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
        // The answers go straight to the real hooks, not through the Forwarder, so waiting adds no
        // steps. The short sleep leaves time for the key to arrive from the display. After 20
        // seconds the loop gives up, m_taken stays false, and the caller's check of taken() fails
        // instead of the test hanging.
        while (!work.isStopped() && Clock::now() < until) {
            if (m_real) {
                m_real->answer(work);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        m_taken = work.isStopped();
    }

    std::function<void()> m_quit;
    int m_left;
    /// A run without a quit, which counts the steps.
    bool m_whole;
    // The project that was open at construction. Holding it keeps its address from being reused,
    // so comparing pointers is enough to notice that it was replaced.
    std::shared_ptr<Project> m_open;
    /// The long work of the read, while it runs.
    const LongWork* m_reading = nullptr;
    int m_answered = 0;
    bool m_asked = false;
    bool m_taken = false;
    /// The quit came at the read's end, and the program had it afterwards.
    bool m_takenAtEnd = false;
    bool m_quitSeen = false;
    QuitState::Listener m_listener{[this] { m_quitSeen = true; }};
    std::unique_ptr<LongWork::Hooks> m_real;
};

/// Whether `work` is the history's step of `key` ("UNDO_RUNNING", "REDO_RUNNING").
std::function<bool(const LongWork&)> historyStep(const char* key)
{
    // The work is recognised by the text it shows, in the language of the interface. The lambda
    // keeps the pointer `key` itself, so callers must pass a string that outlives it, such as a
    // literal.
    return [key](const LongWork& work) { return work.getText() == uiText(key); };
}

/// The project as a later Save writes it, read back.
std::shared_ptr<Project> savedForm(const std::shared_ptr<Project>& project, const fs::path& file)
{
    // Both sides of a comparison should have gone through the file, or differences that a Save
    // drops would count. The project returned is registered, and the caller has to take it out
    // with ProjectRegistry::remove.
    EXPECT_TRUE(MainFrame::writeQ7ProjectFile(project, file));
    return readProject(file);
}

/// Gives the text its keys, as a user who closed the person's dialog that a merge of speakers
/// opens and clicked into the text before Ctrl+Z.
void focusText(MainFrame* window)
{
    // The dialog may exist and be hidden, so it is cancelled only when shown. Waiting until it has
    // left the screen keeps the click below from landing on it.
    if (PersonEditDlg* dialog = MainFrame::getTextManager()->getPersonEditDlg();
        dialog != nullptr && dialog->IsShown()) {
        dialog->cancel();
        EXPECT_TRUE(controlstest::waitFor([dialog] { return !dialog->IsShownOnScreen(); }));
    }
    window->Raise();
    Editor* editor = window->getTextViewArea()->getEditor();
    ASSERT_TRUE(editor->IsShownOnScreen());
    // A click, as the display's focus went with the dialog.
    wxUIActionSimulator simulator;
    mainframetest::clickCentre(simulator, editor);
    EXPECT_TRUE(controlstest::waitFor([editor] { return wxWindow::FindFocus() == editor; }));
    editor->endClick();
    // Lets the click be worked off, so that the Ctrl key sent next reaches a text that has its
    // focus and is quiet.
    testsupport::waitForInputHandled();
}

/// Presses `key` with Ctrl in the window and types letters at the first step of the history's
/// long work of `textKey`; returns once that work has ended and the window is quiet.
std::vector<wxString> pressDuringStep(MainFrame* window, char key, const char* textKey)
{
    focusText(window);
    // Has to exist before the key is pressed, or the first step of the undo could pass unwatched.
    // The letters are sent at that first step and are expected to be ignored.
    const InputInLongWork input(
        historyStep(textKey), [] { wxUIActionSimulator().Text("xyz"); }, 1);
    wxUIActionSimulator().Char(key, wxMOD_CONTROL);
    // First wait until the letters were sent, then until no long work is left. Waiting only for
    // the second would succeed at once, before the key has even started the step.
    EXPECT_TRUE(controlstest::waitFor([&input] { return input.given(); }, 30000))
        << "the step ran as long work";
    EXPECT_TRUE(controlstest::waitFor([] { return LongWork::current() == nullptr; }, 30000));
    EXPECT_TRUE(longworkquit::saysKeysIgnored(window));
    testsupport::waitForInputHandled();
    return input.statusTexts();
}

/// For its lifetime, the texts that long work shows with its progress, in order.
class ShownTexts {
public:
    // Takes the current hooks out while the members are initialised; the body then puts a Recorder
    // around them, when m_texts exists for it to refer to.
    ShownTexts() : m_real(LongWork::setHooks(nullptr))
    {
        LongWork::setHooks(std::make_unique<Recorder>(m_real, m_texts));
    }
    ~ShownTexts()
    {
        std::unique_ptr<LongWork::Hooks> mine = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::move(m_real));
    }
    ShownTexts(const ShownTexts&) = delete;
    ShownTexts& operator=(const ShownTexts&) = delete;

    bool contains(const wxString& text) const
    {
        return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
    }

private:
    class Recorder : public ForwardingWorkHooks {
    public:
        Recorder(const std::unique_ptr<LongWork::Hooks>& inner, std::vector<wxString>& texts)
            : ForwardingWorkHooks(inner), m_texts(texts)
        {
        }
        void showProgress(LongWork& work, int percent) override
        {
            // Noted at each progress call, so a text shown many times is in the list many times
            // and a change of text during the work is kept too.
            m_texts.push_back(work.getText());
            inner().showProgress(work, percent);
        }

    private:
        std::vector<wxString>& m_texts;
    };

    std::unique_ptr<LongWork::Hooks> m_real;
    std::vector<wxString> m_texts;
};

}  // namespace

QuitAtWorkStep::~QuitAtWorkStep() = default;

// Has the shape of StoppedOperation::quitAtStep. The object watches from its construction and
// remembers the project active then, so make it after that project is open and before the
// operation starts.
std::unique_ptr<QuitAtWorkStep> quitWhileFilling(std::function<void()> quit, int stopAt)
{
    return std::make_unique<QuitInFilling>(std::move(quit), stopAt);
}

// Returns null when there is no window or when the file was not open within 30 seconds, so callers
// have to check the result.
MainFrame* openShowingFirstText(const fs::path& file)
{
    MainFrame* window = userpaths::UserPathTest::openMainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    // The autosave directory is made before the load, so that it exists for any copy the opening
    // may write.
    fs::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    window->loadProject(file);
    const wxString name(file.wstring());
    // loadProject() only begins the opening, which runs from the event loop; the window naming the
    // file is the sign that it has ended.
    if (!controlstest::waitFor([window, &name] { return window->getCurProjectFile() == name; },
                               30000)) {
        return nullptr;
    }
    MainFrame::getTextManager()->select(firstActiveText());
    return window;
}

// The active project must have at least one text, as the front of the list is taken without a
// check. The result is null if that first document is not a Text.
std::shared_ptr<Text> firstActiveText()
{
    return std::dynamic_pointer_cast<Text>(
        DocumentRegistry::getAllTexts(Project::getActiveProject()).front());
}

void closeUnchanged(MainFrame* window)
{
    // Destroy() sends no close event, so no save question can come up. A frame is deleted later
    // from the event loop, which is why the input is worked off before returning.
    CommandRegistry::setDirty(Project::getActiveProject(), false);
    window->Destroy();
    testsupport::waitForInputHandled();
}

// Writes a project of its own with `turns` paragraphs and leaves the active project as it found
// it. The same `turns` and `changed` give the same text, codings and comments. With 60 turns there
// are 20 runs of speakers, 12 timestamps, 20 codings with `a`, 15 with `b` and 9 comments.
void writeTranscript(const fs::path& file, int turns, bool changed)
{
    using namespace fusiontest;
    const std::shared_ptr<Project> previous = Project::getActiveProject();
    auto project = newProject();
    Project::setActiveProject(project);
    std::wstring content;
    for (int t = 0; t < turns; ++t) {
        // Turns after the first begin with a paragraph sign. The timestamp placeholder is put in
        // every fifth turn, and the loop further down must use the same condition to find its
        // place.
        content += (t > 0 ? PAR_SIGN : L"") + PERSON_STRING + (t % 5 == 0 ? TS_STRING : L"") +
                   (changed ? L"so we spoke about it " : L"so we talked about it ") +
                   std::to_wstring(t);
    }
    const auto [text, starts, anna, ben, a, b] = newTranscript(project, content);
    // Three turns in a row belong to one speaker, and the speakers alternate. The last run may be
    // shorter: with 7 turns, run 2 starts at turn 6, `last` is min(7, 9) = 7, and the range ends
    // at the end of the content, since starts has no entry for a turn 7.
    for (int run = 0; run * 3 < turns; ++run) {
        const int first = run * 3;
        const int last = std::min(turns, first + 3);
        const int end = last < turns ? starts.at(last) : text->getContentLength();
        PersonRangeSteps::executeInsertPersonRange(run % 2 == 0 ? anna : ben, text,
                                                   Range(starts.at(first), end - starts.at(first)),
                                                   MergeIntent{});
    }
    for (int t = 0; t < turns; ++t) {
        const int start = starts.at(t);
        if (t % 5 == 0) {
            // One position after the turn's start, behind the person placeholder, where the
            // content built above has TS_STRING. Turn 10 gets the time 10000.
            text->insertTimestamp(start + 1, 1000L * t);
        }
        if (t % 3 == 0) {
            // The ranges are a start and a length, chosen to overlap: `a` covers offsets 4 to 9,
            // `b` 6 to 10 and the comment 8 to 10. In turn 0, and wherever the conditions meet,
            // they lie on the same letters.
            PassageCommand::executeNewCoding(text, Range(start + 4, 6), a);
        }
        if (t % 4 == 0) {
            PassageCommand::executeNewCoding(text, Range(start + 6, 5), b);
        }
        if (t % 7 == 0) {
            fillComment(PassageCommand::executeNewComment(text, Range(start + 8, 3)),
                        L"note " + std::to_wstring(t));
        }
    }
    newMemo(text, L"memo of the transcript");
    // The group must exist before the next line, which puts the text into the group the registry
    // names as the most recent one.
    GroupCommand::createNewGroupCommand(L"Interviews", project, -1)->execute();
    GroupCommand::createInsertToGroupCommand(GroupRegistry::getRecent(project), text)->execute();
    EXPECT_TRUE(MainFrame::writeQ7ProjectFile(project, file));
    // The previous project becomes active again before the temporary one is removed, so the active
    // project is never one that is no longer registered.
    Project::setActiveProject(previous);
    ProjectRegistry::remove(project);
}

std::shared_ptr<Project> readProject(const fs::path& file)
{
    // The project is created in the registry and stays there until the caller removes it. A failed
    // load is reported as a test failure but still returns the project, so the comparisons after
    // it will fail as well.
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    EXPECT_TRUE(loader.loadProject(file)) << file.string();
    return project;
}

std::string bytesOf(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const char* nameOf(Road road)
{
    switch (road) {
    case Road::QUIT_THEN_CANCEL:
        return "Ctrl+Q, then Cancel";
    case Road::QUIT_THEN_SAVE:
        return "Ctrl+Q, then Save";
    case Road::TERMINATE:
        return "SIGTERM";
    case Road::LETTERS_THEN_QUIT:
        return "letters, then Ctrl+Q";
    }
    return "?";
}

// The whole run takes place in this constructor: it opens `own`, makes the change if wanted, notes
// the state of before, starts the operation from the main loop and sends the quit at `stopAt`. It
// returns when the window is gone, when the operation ended without a quit, when a cancelled quit
// has settled, or after one minute. `operation` must outlive this object, as the watching lambda
// kept in m_inWork refers to it.
StoppedRun::StoppedRun(const fs::path& own, bool changed, int stopAt, Road road,
                       const StoppedOperation& operation)
    : m_road(road), m_compared(operation.compared)
{
    m_window = userpaths::UserPathTest::openMainWindow();
    if (m_window == nullptr) {
        ADD_FAILURE() << "no main window";
        return;
    }
    m_autosaves = mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string();
    // Emptied, so that the copies found after the run were written during it and not by an earlier
    // one.
    fs::remove_all(m_autosaves);
    fs::create_directories(m_autosaves);
    m_window->loadProject(own);
    // The opening runs from the main loop; it ends once the window names the file.
    const wxString ownName(own.wstring());
    EXPECT_TRUE(controlstest::waitFor(
        [this, &ownName] { return m_window->getCurProjectFile() == ownName; }, 30000));
    testsupport::waitForInputHandled();
    // Kept apart from the active project, which the operation may replace; firstText() later looks
    // into this one.
    m_project = Project::getActiveProject();
    if (changed) {
        // As a letter typed at the start of the text.
        DocumentCommand::createInsertTextCommand(firstText(), 0, L"x", {0})->execute();
    }
    // The project as a later Save writes it, read back.
    const fs::path beforeFile = own.parent_path() / "before.q7project";
    EXPECT_TRUE(MainFrame::writeQ7ProjectFile(m_project, beforeFile));
    m_before = readProject(beforeFile);
    // Writing the copy for the comparison must not have marked the project as saved, or the save
    // question under test would not come.
    EXPECT_EQ(m_project->isDirty(), changed);
    m_window->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events of child windows travel up to the frame, so the window has to be
        // compared; otherwise the first control destroyed would count as the end of the main
        // window.
        if (event.GetWindow() == m_window) {
            m_gone = true;
        }
        event.Skip();
    });
    m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A handler bound later runs before the frame's earlier ones, so the project is compared
        // before the close does anything with it. Closes before the quit are ignored, and once a
        // comparison was equal it is not repeated.
        if (m_asked && !m_equalAtClose) {
            m_equalAtClose = projectsEqual(m_before, Project::getActiveProject(), m_compared);
        }
        event.Skip();
    });
    m_filter = std::make_unique<apptest::ApplicationFilter>(m_window);
    // Gives null once the window is gone, so a late signal does not reach a destroyed frame. The
    // signal watch calls this request and is therefore made after it and reset before it.
    m_request = std::make_unique<QuitRequest>([this] { return m_gone ? nullptr : m_window; });
    m_signals = std::make_unique<QuitSignalWatch>([this] { m_request->request(); });
    wxTimer answering;
    // A timer, because a modal dialog runs a loop of its own while the code that opened it waits;
    // timer events are still delivered there, so the dialog can be answered.
    answering.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answerDialog(); });
    answering.Start(20);
    // Whatever the operation prepares, such as a replaced file chooser, is held until this
    // constructor returns and so covers the whole main loop.
    const std::shared_ptr<void> prepared =
        operation.prepare ? operation.prepare(m_window) : nullptr;
    const auto quit = [this] {
        // Set before the quit itself, since answerDialog() and the close handler use it to tell
        // the operation's own questions from those of the quit.
        m_asked = true;
        if (m_road == Road::TERMINATE) {
            std::raise(SIGTERM);
            return;
        }
        wxUIActionSimulator simulator;
        if (m_road == Road::LETTERS_THEN_QUIT) {
            simulator.Text("abc");
        }
        simulator.Char('q', wxMOD_CONTROL);
    };
    // Besides matching, this collects the status line at every answer of the operation's work,
    // before the quit is considered.
    const auto ours = [this, &operation](const LongWork& work) {
        const bool matches = operation.matches(work);
        if (matches) {
            m_statusTexts.push_back(m_window->getStatusCtrl()->getText());
        }
        return matches;
    };
    // An operation with its own way of counting steps, such as quitWhileFilling, brings it here;
    // the others are watched through `matches`.
    m_inWork = operation.quitAtStep ? operation.quitAtStep(quit, stopAt)
                                    : std::make_unique<QuitInWork>(ours, quit, stopAt);
    const Clock::time_point started = Clock::now();
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // `done` is an operation that returned without any quit, as with stopAt INT_MAX. `kept` is
        // a cancelled quit after which the operation has returned and no message is left open. A
        // quit that was neither cancelled nor closed the window fits neither, and runs into the
        // time limit.
        const bool done = !m_asked && m_done;
        const bool kept = m_cancelled && m_done && dialogtest::findShown<MessageDlg>() == nullptr;
        // Only the main loop itself ends here: from a loop inside it (a dialog's, as it
        // closes) the end would reach that loop instead.
        if (wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop()) {
            return;
        }
        if (m_gone || done || kept || Clock::now() - started > std::chrono::minutes(1)) {
            watch.Stop();
            wxTheApp->ExitMainLoop();
        }
    });
    watch.Start(20);
    // Started from the main loop, as a user's command would be. m_done is set only when start()
    // has returned, which for a stopped operation is after it has unwound.
    wxTheApp->CallAfter([this, &operation] {
        operation.start(m_window);
        m_done = true;
    });
    wxTheApp->MainLoop();
    answering.Stop();
    testsupport::waitForInputHandled();
}

StoppedRun::~StoppedRun()
{
    // The hooks go first, so that closing the window below is no longer watched or counted.
    m_inWork.reset();
    if (m_before) {
        ProjectRegistry::remove(m_before);
    }
    if (m_window != nullptr && !m_gone) {
        // A window that survived the run is closed without a save question; nobody would answer
        // one here, as the answering timer ended with the constructor.
        CommandRegistry::setDirty(Project::getActiveProject(), false);
        m_window->Destroy();
        testsupport::waitForInputHandled();
    }
    // The reverse of the order of making: the signal watch calls the request, so it must not
    // outlive it.
    m_signals.reset();
    m_request.reset();
    m_filter.reset();
}

std::shared_ptr<Text> StoppedRun::firstText() const
{
    const auto texts = DocumentRegistry::getAllTexts(m_project);
    // Null when the project of before has no text any more, which the caller checks in order to
    // see that this project is still there.
    return texts.empty() ? nullptr : std::dynamic_pointer_cast<Text>(texts.front());
}

void StoppedRun::answerDialog()
{
    MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
    // The timer may fire while a dialog is opening or closing; it is then left for a later tick.
    if (dialog == nullptr || !dialog->IsShownOnScreen() || !dialog->isOpen()) {
        return;
    }
    const wxString text = textOf(dialog);
    if (text.Contains(uiText("SAVE_DIRTY_PROJECT")) && !m_asked) {
        // The operation's own question before it starts.
        dialog->close(DISCARD);
        return;
    }
    // Any other message is cancelled so that the run cannot hang. It is noted only after the quit,
    // since messages before it belong to the operation, while those after it are expected to be
    // none.
    if (!text.Contains(uiText("SAVE_DIRTY_PROJECT"))) {
        if (m_asked) {
            m_otherDialogs.push_back(text);
        }
        dialog->close(wxID_CANCEL);
        return;
    }
    // From here on it is the quit's own save question. The project is compared at this moment,
    // before any answer can change it, because what the question offers to save must already be
    // the project of before.
    ++m_saveQuestions;
    m_equalAtQuestion = projectsEqual(m_before, Project::getActiveProject(), m_compared);
    switch (m_road) {
    case Road::QUIT_THEN_CANCEL:
    case Road::LETTERS_THEN_QUIT:
        // Set before the close, as the watch needs it to recognise that the window stays on
        // purpose.
        m_cancelled = true;
        dialog->close(wxID_CANCEL);
        break;
    case Road::QUIT_THEN_SAVE:
        dialog->close(wxID_SAVE);
        break;
    case Road::TERMINATE:
        // The file stays as it was with this answer; checkStoppedAtEveryStep() then expects the
        // change in a recovery copy instead.
        dialog->close(DISCARD);
        break;
    }
}

// Each operation is run with and without a change before it, at each chosen step and on three
// roads. For an operation in steps that makes 2 x 3 x 3 = 18 runs with a quit, plus 2 that only
// count the steps.
void checkStoppedAtEveryStep(const fs::path& original, const fs::path& own,
                             const std::vector<StoppedOperation>& operations, int minimumSteps)
{
    const std::string originalBytes = bytesOf(original);
    for (const StoppedOperation& operation : operations) {
        for (const bool changed : {true, false}) {
            SCOPED_TRACE(std::string(operation.name) +
                         (changed ? ", a change before" : ", no change before"));
            fs::copy_file(original, own, fs::copy_options::overwrite_existing);
            int steps = 1;
            if (operation.inSteps) {
                {
                    // A run that never quits, only to learn the number of steps. It has its own
                    // block so that its window is closed before the next run opens one.
                    const StoppedRun whole(own, changed, INT_MAX, Road::QUIT_THEN_CANCEL,
                                           operation);
                    steps = whole.answered();
                }
                ASSERT_GE(steps, minimumSteps) << "the operation runs in steps";
            }
            // The first, a middle and the last step: 41 steps give 1, 20 and 41, and 3 steps give
            // 1, 1 and 3.
            const std::vector<int> stops =
                operation.inSteps ? std::vector<int>{1, steps / 2, steps} : std::vector<int>{1};
            for (const int stopAt : stops) {
                for (const Road road :
                     {Road::QUIT_THEN_CANCEL, Road::QUIT_THEN_SAVE, Road::TERMINATE}) {
                    SCOPED_TRACE("stopped at step " + std::to_string(stopAt) + " of " +
                                 std::to_string(steps) + ", " + nameOf(road));
                    // A fresh copy for every run, as the road with Save rewrites the file.
                    fs::copy_file(original, own, fs::copy_options::overwrite_existing);
                    const StoppedRun run(own, changed, stopAt, road, operation);
                    EXPECT_TRUE(run.taken()) << "the operation had the quit";
                    if (operation.checkStopped) {
                        operation.checkStopped();
                    }
                    EXPECT_EQ(run.otherDialogs(), std::vector<wxString>{});
                    EXPECT_EQ(run.saveQuestions(), changed ? 1 : 0)
                        << "a save question for a change the user made only";
                    EXPECT_TRUE(run.equalAtClose());
                    if (changed) {
                        EXPECT_TRUE(run.equalAtQuestion());
                    }
                    // The window stays in one case only: without a change there is no save
                    // question and so nothing to cancel, and the other two roads end in a close.
                    const bool kept = changed && road == Road::QUIT_THEN_CANCEL;
                    EXPECT_EQ(run.gone(), !kept);
                    if (kept) {
                        const std::shared_ptr<Project> active = Project::getActiveProject();
                        EXPECT_TRUE(projectsEqual(run.before(), active, operation.compared));
                        EXPECT_TRUE(active->isDirty());
                        // Undo offers the letter typed before the operation, through the keys.
                        run.window()->Raise();
                        // The keys go to the text, not to a field of the search bar.
                        if (Editor* editor = run.window()->getTextViewArea()->getEditor();
                            editor->IsShownOnScreen()) {
                            editor->SetFocus();
                        }
                        testsupport::waitForInputHandled();
                        wxUIActionSimulator().Char('z', wxMOD_CONTROL);
                        testsupport::waitForInputHandled();
                        const std::shared_ptr<Text> text = run.firstText();
                        ASSERT_NE(text, nullptr) << "the project of before is open";
                        EXPECT_NE(text->getContent().substr(0, 2), L"x" + PERSON_STRING)
                            << "the first Undo takes back the letter";
                        // The passages the letter moved have newer times of change.
                        const std::shared_ptr<Project> saved = readProject(original);
                        // After the Undo the project must equal the file it was opened from, which
                        // has no letter in front, and not run.before(), which has it.
                        ProjectComparisonOptions withoutTimes;
                        withoutTimes.times = false;
                        EXPECT_TRUE(projectsEqual(saved, active, withoutTimes));
                        ProjectRegistry::remove(saved);
                    }
                    // Only a changed project is saved on this road; without a change no question
                    // comes, and the file must keep its bytes as on the other roads.
                    if (changed && road == Road::QUIT_THEN_SAVE) {
                        const std::shared_ptr<Project> saved = readProject(own);
                        EXPECT_TRUE(projectsEqual(run.before(), saved, operation.compared))
                            << "the file saved";
                        ProjectRegistry::remove(saved);
                    } else {
                        EXPECT_EQ(bytesOf(own), originalBytes) << "the project's own file";
                    }
                    // The copy written before the operation and the recovery copy of a changed
                    // project hold the project of before.
                    int copies = 0;
                    for (fs::directory_iterator entry(run.autosaves()), end; entry != end;
                         ++entry) {
                        if (entry->path().extension() != ".q7project") {
                            continue;
                        }
                        // Every copy found must hold the project of before, whoever wrote it. At
                        // least one is demanded only where the operation writes one first or a
                        // signal ended a changed project.
                        ++copies;
                        const std::shared_ptr<Project> copy = readProject(entry->path());
                        EXPECT_TRUE(projectsEqual(run.before(), copy, operation.compared))
                            << entry->path().string();
                        ProjectRegistry::remove(copy);
                    }
                    if (operation.copiesBefore || (changed && road == Road::TERMINATE)) {
                        EXPECT_GE(copies, 1) << "a recovery copy was written";
                    }
                }
            }
        }
    }
}

void checkUndoAndRedo(const fs::path& original, const fs::path& own,
                      const std::vector<StoppedOperation>& operations)
{
    for (const StoppedOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        fs::copy_file(original, own, fs::copy_options::overwrite_existing);
        // INT_MAX lets the operation run to its end, and the object keeps the window open for the
        // keys pressed below.
        const StoppedRun run(own, false, INT_MAX, Road::QUIT_THEN_CANCEL, operation);
        ASSERT_FALSE(run.gone());
        const std::shared_ptr<Project> after =
            savedForm(Project::getActiveProject(), own.parent_path() / "after.q7project");
        // If the operation had changed nothing, the comparisons after Undo and Redo would succeed
        // without proving anything.
        ASSERT_FALSE(projectsEqual(run.before(), after, operation.compared)) << "it ran";
        // The order matters, as Redo has something to do only after the Undo. Undo must lead back
        // to the clean project of before, Redo to the operation's whole result, which is unsaved
        // again.
        const struct Case {
            char key;
            const char* textKey;
            std::shared_ptr<Project> result;
            bool dirty;
        } cases[] = {{'z', "UNDO_RUNNING", run.before(), false},
                     {'y', "REDO_RUNNING", after, true}};
        for (const Case& step : cases) {
            SCOPED_TRACE(step.textKey);
            const std::vector<wxString> shown =
                pressDuringStep(run.window(), step.key, step.textKey);
            ASSERT_FALSE(shown.empty());
            for (const wxString& status : shown) {
                EXPECT_EQ(status, uiText(step.textKey)) << "the step's text all along";
            }
            // As a later Save writes it, as the project it is compared with.
            const std::shared_ptr<Project> result =
                savedForm(Project::getActiveProject(), own.parent_path() / "result.q7project");
            EXPECT_TRUE(projectsEqual(step.result, result, operation.compared))
                << "no letter went in, and the step was taken whole";
            ProjectRegistry::remove(result);
            // Undoing back to the opened state has to clear the mark of unsaved changes, and
            // redoing has to set it.
            EXPECT_EQ(Project::getActiveProject()->isDirty(), step.dirty);
        }
        ProjectRegistry::remove(after);
    }
}

void checkQuitDuringUndo(const fs::path& original, const fs::path& own,
                         const std::vector<StoppedOperation>& operations)
{
    const std::string originalBytes = bytesOf(original);
    for (const StoppedOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        fs::copy_file(original, own, fs::copy_options::overwrite_existing);
        StoppedRun run(own, false, INT_MAX, Road::QUIT_THEN_CANCEL, operation);
        ASSERT_FALSE(run.gone());
        const std::shared_ptr<Project> after =
            savedForm(Project::getActiveProject(), own.parent_path() / "after.q7project");
        // The project as the close finds it, as a Save would write it: the undo is whole by then,
        // the project clean again, and the program ends without a question.
        std::shared_ptr<Project> atClose;
        // Time the test itself spends on writing and reading its copy in the close handler. With
        // 1500 ms from quit to end and 300 ms of reading, the program is charged 1200 ms.
        Clock::duration readingAtClose{};
        run.window()->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
            // Only the first close is kept, as it shows the project at the moment the waiting quit
            // went through.
            if (!atClose) {
                const Clock::time_point from = Clock::now();
                atClose =
                    savedForm(Project::getActiveProject(), own.parent_path() / "close.q7project");
                readingAtClose = Clock::now() - from;
            }
            event.Skip();
        });
        Clock::time_point quitAt;
        // Made before the undo starts, to catch the text shown once the quit has arrived. Being
        // declared after `run`, it puts the earlier hooks back before the run removes its own.
        const ShownTexts shown;
        const QuitInLongWork inUndo(historyStep("UNDO_RUNNING"), [&quitAt] {
            quitAt = Clock::now();
            wxUIActionSimulator().Char('q', wxMOD_CONTROL);
        });
        focusText(run.window());
        wxUIActionSimulator().Char('z', wxMOD_CONTROL);
        // The timer that answers dialogs ended with the constructor of the run, so a save question
        // here would stay unanswered and the window would not go.
        ASSERT_TRUE(controlstest::waitFor([&run] { return run.gone(); }, 30000));
        // Without the test's own copy at the close.
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            Clock::now() - quitAt - readingAtClose);
        std::fprintf(stderr, "[ figures  ] %s: the window was gone %lld ms after the quit\n",
                     operation.name.c_str(), static_cast<long long>(took.count()));
        EXPECT_LT(took, quittable::QUIT_BOUND);
        EXPECT_TRUE(inUndo.taken()) << "the undo ran as long work and had the quit";
        EXPECT_TRUE(shown.contains(uiText("UNDO_QUIT_WAITS"))) << "the status line says it waits";
        ASSERT_NE(atClose, nullptr);
        EXPECT_TRUE(projectsEqual(run.before(), atClose, operation.compared))
            << "the whole operation was undone";
        ProjectRegistry::remove(atClose);
        EXPECT_EQ(run.saveQuestions(), 0);
        EXPECT_EQ(run.otherDialogs(), std::vector<wxString>{});
        EXPECT_EQ(bytesOf(own), originalBytes) << "the project's own file";
        // An autosave may have kept the operation's result meanwhile; no copy holds half of
        // the undo.
        for (fs::directory_iterator entry(run.autosaves()), end; entry != end; ++entry) {
            if (entry->path().extension() == ".q7project") {
                const std::shared_ptr<Project> copy = readProject(entry->path());
                // Both whole states are allowed, before and after the operation; a copy that
                // matches neither was written in the middle of the undo. `after` is therefore
                // removed only when all copies were compared.
                EXPECT_TRUE(projectsEqual(run.before(), copy, operation.compared) ||
                            projectsEqual(after, copy, operation.compared))
                    << "the copy " << entry->path().string();
                ProjectRegistry::remove(copy);
            }
        }
        ProjectRegistry::remove(after);
    }
}

}  // namespace stoppedwork
