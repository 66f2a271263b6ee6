// A merge or a take-over that a quit stops leaves the project as it was, through the main window
// as start-up builds it: the merge of a q7 project and of a REFI-QDA archive into a transcript
// with speaker runs, codings, comments, memos, timestamps and a group, and the take-over of a
// downloaded transcript beside it, stopped at its first, a middle and its last step (the
// take-over also while its result is read), by Ctrl+Q answered with Cancel or with Save at the save
// question and by SIGTERM, with and without a change made before. The project in memory equals the
// one before, Undo offers the change before, the saved file and the recovery copies hold the
// project of before, and a project without changes asks no save question. The undo of a merge runs
// as long work that a quit waits for; a click during a merge acts not, and the status line keeps
// the merge's text meanwhile; letters typed during a merge stay out of the text, the status line
// says they were ignored, and the quit key after them still quits.
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainFrameClicks.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "commands/DocumentCommand.h"
#include "commands/Fusion/FusionTestData.h"
#include "export/RefiExport.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/frame/StatusCtrl.h"
#include "gui/search/SearchViewArea.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"
#include "import/Q7ProjectLoader.h"
#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"
#include "utils/Definitions.h"

#include <boost/filesystem/operations.hpp>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <climits>
#include <csignal>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fs = boost::filesystem;

namespace stoppedmerge {

using longworkquit::Chooses;
using longworkquit::editorTakesKeys;
using longworkquit::InputInLongWork;
using longworkquit::isTakeOver;
using longworkquit::MergeAnswers;
using longworkquit::QuitInLongWork;
using longworkquit::saysKeysIgnored;
using longworkquit::takeOverResult;
using quittable::Clock;
using quittable::textOf;
using userpaths::uiText;

/// A transcript of `turns` turns in a project of its own, written to `file`: speaker runs of
/// three turns, a timestamp in every fifth turn, code A on every third turn and code B on every
/// fourth, a comment with a memo on every seventh, a memo of the text and a group holding it.
/// `changed` gives the text other words, so that a merge copies it whole with all it holds.
void writeTranscript(const fs::path& file, int turns, bool changed)
{
    using namespace fusiontest;
    const std::shared_ptr<Project> previous = Project::getActiveProject();
    auto project = newProject();
    Project::setActiveProject(project);
    std::wstring content;
    for (int t = 0; t < turns; ++t) {
        content += (t > 0 ? PAR_SIGN : L"") + PERSON_STRING + (t % 5 == 0 ? TS_STRING : L"") +
                   (changed ? L"so we spoke about it " : L"so we talked about it ") +
                   std::to_wstring(t);
    }
    const auto [text, starts, anna, ben, a, b] = newTranscript(project, content);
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
            text->insertTimestamp(start + 1, 1000L * t);
        }
        if (t % 3 == 0) {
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
    GroupCommand::createNewGroupCommand(L"Interviews", project, -1)->execute();
    GroupCommand::createInsertToGroupCommand(GroupRegistry::getRecent(project), text)->execute();
    EXPECT_TRUE(MainFrame::writeQ7ProjectFile(project, file));
    Project::setActiveProject(previous);
    ProjectRegistry::remove(project);
}

/// The project `file` holds.
std::shared_ptr<Project> readProject(const fs::path& file)
{
    const std::shared_ptr<Project> project = ProjectRegistry::create();
    Q7ProjectLoader loader(project);
    EXPECT_TRUE(loader.loadProject(file)) << file.string();
    return project;
}

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file.string(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool isMerge(const LongWork& work)
{
    return work.getText() == uiText("FUSION_RUNNING");
}

/// The read of a take-over's result: the work without a text of its own inside it.
bool isTakeOverRead(const LongWork& work)
{
    return work.getText().empty() && work.getOuter() != nullptr && isTakeOver(*work.getOuter());
}

/// What a run starts from the main loop, and how its long work is known.
struct Start {
    std::function<bool(const LongWork&)> matches;
    std::function<void(MainFrame&)> run;
    /// The file that the file chooser answers with; none for none.
    fs::path chosen;
};

/// The merge of `merged` through the File menu's entry.
Start mergeOf(const fs::path& merged)
{
    return {isMerge,
            [](MainFrame& window) {
                wxCommandEvent command(wxEVT_MENU, MainCommandId::MERGE_PROJECT);
                window.ProcessWindowEvent(command);
            },
            merged};
}

/// The take-over of a result of `words` words for a job of a recording beside the project.
Start takeOverOf(int words, const std::function<bool(const LongWork&)>& matches)
{
    return {matches, [words](MainFrame&) { takeOverResult(words); }, {}};
}

/// How the quit goes on once the merge has stopped; letters typed just before the quit key.
enum class Road { QUIT_THEN_CANCEL, QUIT_THEN_SAVE, TERMINATE, LETTERS_THEN_QUIT };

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

/// The close action of the save question's "Don't save".
constexpr int DISCARD = 5104;

/// One run of the merge (or of what `start` starts) in a main window of its own, of the
/// project in `own` (with a change made before it when `changed`), quit at the `stopAt`th step
/// of the work (never with INT_MAX).
class MergeRun {
public:
    MergeRun(const fs::path& own, const fs::path& merged, bool changed, int stopAt, Road road)
        : MergeRun(own, mergeOf(merged), changed, stopAt, road)
    {
    }
    MergeRun(const fs::path& own, const Start& start, bool changed, int stopAt, Road road)
        : m_road(road)
    {
        m_window = userpaths::UserPathTest::openMainWindow();
        if (m_window == nullptr) {
            ADD_FAILURE() << "no main window";
            return;
        }
        m_autosaves = mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string();
        fs::remove_all(m_autosaves);
        fs::create_directories(m_autosaves);
        m_window->loadProject(own);
        // The opening runs from the main loop; it ends once the window names the file.
        const wxString ownName(own.wstring());
        EXPECT_TRUE(controlstest::waitFor(
            [this, &ownName] { return m_window->getCurProjectFile() == ownName; }, 30000));
        testsupport::waitForInputHandled();
        m_project = Project::getActiveProject();
        if (changed) {
            // As a letter typed at the start of the text.
            DocumentCommand::createInsertTextCommand(firstText(), 0, L"x", {0})->execute();
        }
        // The project as a later Save writes it, read back.
        const fs::path beforeFile = own.parent_path() / "before.q7project";
        EXPECT_TRUE(MainFrame::writeQ7ProjectFile(m_project, beforeFile));
        m_before = readProject(beforeFile);
        EXPECT_EQ(m_project->isDirty(), changed);
        m_window->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
            if (event.GetWindow() == m_window) {
                m_gone = true;
            }
            event.Skip();
        });
        m_window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            if (m_asked && !m_equalAtClose) {
                m_equalAtClose = projectsEqual(m_before, Project::getActiveProject());
            }
            event.Skip();
        });
        m_filter = std::make_unique<apptest::ApplicationFilter>(m_window);
        m_request = std::make_unique<QuitRequest>([this] { return m_gone ? nullptr : m_window; });
        m_signals = std::make_unique<QuitSignalWatch>([this] { m_request->request(); });
        wxTimer answering;
        answering.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { answerDialog(); });
        answering.Start(20);
        setFusionDialogs(std::make_unique<MergeAnswers>());
        std::optional<Chooses> chooses;
        if (!start.chosen.empty()) {
            chooses.emplace(start.chosen);
        }
        const auto quit = [this] {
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
        m_inMerge = std::make_unique<QuitInLongWork>(start.matches, quit, stopAt);
        const Clock::time_point started = Clock::now();
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const bool merged = !m_asked && m_mergeDone;
            const bool kept =
                m_cancelled && m_mergeDone && dialogtest::findShown<MessageDlg>() == nullptr;
            // Only the main loop itself ends here: from a loop inside it (a dialog's, as it
            // closes) the end would reach that loop instead.
            if (wxEventLoopBase::GetActive() != wxTheApp->GetMainLoop()) {
                return;
            }
            if (m_gone || merged || kept || Clock::now() - started > std::chrono::minutes(1)) {
                watch.Stop();
                wxTheApp->ExitMainLoop();
            }
        });
        watch.Start(20);
        wxTheApp->CallAfter([this, &start] {
            start.run(*m_window);
            m_mergeDone = true;
        });
        wxTheApp->MainLoop();
        answering.Stop();
        setFusionDialogs(nullptr);
        testsupport::waitForInputHandled();
    }
    ~MergeRun()
    {
        m_inMerge.reset();
        if (m_before) {
            ProjectRegistry::remove(m_before);
        }
        if (m_window != nullptr && !m_gone) {
            CommandRegistry::setDirty(Project::getActiveProject(), false);
            m_window->Destroy();
            testsupport::waitForInputHandled();
        }
        m_signals.reset();
        m_request.reset();
        m_filter.reset();
    }
    MergeRun(const MergeRun&) = delete;
    MergeRun& operator=(const MergeRun&) = delete;

    /// From now on the close compares the project with the one before the merge.
    void quitAskedElsewhere() { m_asked = true; }
    int answered() const { return m_inMerge->answered(); }
    bool taken() const { return m_inMerge->taken(); }
    bool gone() const { return m_gone; }
    int saveQuestions() const { return m_saveQuestions; }
    const std::vector<wxString>& otherDialogs() const { return m_otherDialogs; }
    const testing::AssertionResult& equalAtQuestion() const { return m_equalAtQuestion; }
    const testing::AssertionResult& equalAtClose() const { return m_equalAtClose; }
    const std::shared_ptr<Project>& before() const { return m_before; }
    const std::string& autosaves() const { return m_autosaves; }
    MainFrame* window() const { return m_window; }
    std::shared_ptr<Text> firstText() const
    {
        return std::dynamic_pointer_cast<Text>(DocumentRegistry::getAllTexts(m_project).front());
    }

private:
    /// The save question as the road answers it; any other message after the quit counts and
    /// is cancelled, one before it (what the reader of the merged file left out) is closed.
    void answerDialog()
    {
        MessageDlg* dialog = dialogtest::findShown<MessageDlg>();
        if (dialog == nullptr || !dialog->IsShownOnScreen() || !dialog->isOpen()) {
            return;
        }
        const wxString text = textOf(dialog);
        if (!text.Contains(uiText("SAVE_DIRTY_PROJECT"))) {
            if (m_asked) {
                m_otherDialogs.push_back(text);
            }
            dialog->close(wxID_CANCEL);
            return;
        }
        ++m_saveQuestions;
        m_equalAtQuestion = projectsEqual(m_before, Project::getActiveProject());
        switch (m_road) {
        case Road::QUIT_THEN_CANCEL:
        case Road::LETTERS_THEN_QUIT:
            m_cancelled = true;
            dialog->close(wxID_CANCEL);
            break;
        case Road::QUIT_THEN_SAVE:
            dialog->close(wxID_SAVE);
            break;
        case Road::TERMINATE:
            dialog->close(DISCARD);
            break;
        }
    }

    Road m_road;
    MainFrame* m_window = nullptr;
    std::shared_ptr<Project> m_project;
    std::shared_ptr<Project> m_before;
    std::string m_autosaves;
    std::unique_ptr<apptest::ApplicationFilter> m_filter;
    std::unique_ptr<QuitRequest> m_request;
    std::unique_ptr<QuitSignalWatch> m_signals;
    std::unique_ptr<QuitInLongWork> m_inMerge;
    bool m_mergeDone = false;
    bool m_asked = false;
    bool m_gone = false;
    bool m_cancelled = false;
    int m_saveQuestions = 0;
    std::vector<wxString> m_otherDialogs;
    testing::AssertionResult m_equalAtQuestion = testing::AssertionFailure() << "never asked";
    testing::AssertionResult m_equalAtClose = testing::AssertionFailure() << "never closed";
};

/// A main window of its own with the project `file` open and its first text shown; null when
/// none opened.
MainFrame* openShowingFirstText(const fs::path& file)
{
    MainFrame* window = userpaths::UserPathTest::openMainWindow();
    if (window == nullptr) {
        return nullptr;
    }
    fs::create_directories(mainPrefs->GetPref(PREFID_AUTOSAVE_DIR).utf8_string());
    window->loadProject(file);
    const wxString name(file.wstring());
    if (!controlstest::waitFor([window, &name] { return window->getCurProjectFile() == name; },
                               30000)) {
        return nullptr;
    }
    MainFrame::getTextManager()->select(std::dynamic_pointer_cast<Text>(
        DocumentRegistry::getAllTexts(Project::getActiveProject()).front()));
    return window;
}

/// Closes `window` without asking about its changes.
void closeUnchanged(MainFrame* window)
{
    CommandRegistry::setDirty(Project::getActiveProject(), false);
    window->Destroy();
    testsupport::waitForInputHandled();
}

/// The project files of a merge, read and written as the program does: the project's own file
/// and the project to merge, a transcript of `turns` turns each, with other words in the source.
class StoppedMergeTest : public ::testing::Test {
protected:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }

    void writePair(int turns)
    {
        writeTranscript(own, turns, false);
        writeTranscript(source, turns, true);
    }

    TempDir dir;
    const fs::path own = dir / "own.q7project";
    const fs::path source = dir / "source.q7project";
};

}  // namespace stoppedmerge

using namespace stoppedmerge;

TEST_F(StoppedMergeTest,
       AMergeOrATakeOverStoppedAtAnyStepLeavesTheProjectItsHistoryAndItsFilesAsBefore)
{
    const fs::path original = dir / "original.q7project";
    const fs::path& q7Source = source;
    const fs::path refiSource = dir / "source.qdpx";
    writePair(240);
    fs::copy_file(own, original);
    {
        const std::shared_ptr<Project> read = readProject(q7Source);
        ASSERT_TRUE(RefiExport::writeProjectArchive(read, refiSource));
        ProjectRegistry::remove(read);
    }
    const std::string originalBytes = bytesOf(original);
    struct Operation {
        const char* name;
        Start start;
        /// Whether its steps are counted and it is stopped at the first, a middle and the last
        /// (else at the first answer of its work).
        bool inSteps;
        /// Whether it writes an autosave copy before it starts.
        bool autosavesBefore;
    };
    const Operation operations[] = {
        {"File > Merge project... of a q7 project", mergeOf(q7Source), true, true},
        {"File > Merge project... of a REFI-QDA archive", mergeOf(refiSource), true, true},
        {"the take-over of a transcript of 300 words", takeOverOf(300, isTakeOver), true, false},
        {"the take-over of a transcript, while its result is read", takeOverOf(300, isTakeOverRead),
         false, false},
    };
    for (const Operation& operation : operations) {
        for (const bool changed : {true, false}) {
            SCOPED_TRACE(std::string(operation.name) +
                         (changed ? ", a change before" : ", no change before"));
            fs::copy_file(original, own, fs::copy_options::overwrite_existing);
            int steps = 1;
            if (operation.inSteps) {
                const MergeRun whole(own, operation.start, changed, INT_MAX,
                                     Road::QUIT_THEN_CANCEL);
                steps = whole.answered();
                ASSERT_GT(steps, 3) << "the work runs in steps";
            }
            const std::vector<int> stops =
                operation.inSteps ? std::vector<int>{1, steps / 2, steps} : std::vector<int>{1};
            for (const int stopAt : stops) {
                for (const Road road :
                     {Road::QUIT_THEN_CANCEL, Road::QUIT_THEN_SAVE, Road::TERMINATE}) {
                    SCOPED_TRACE("stopped at step " + std::to_string(stopAt) + " of " +
                                 std::to_string(steps) + ", " + nameOf(road));
                    fs::copy_file(original, own, fs::copy_options::overwrite_existing);
                    const MergeRun run(own, operation.start, changed, stopAt, road);
                    EXPECT_TRUE(run.taken()) << "the work had the quit";
                    EXPECT_EQ(run.otherDialogs(), std::vector<wxString>{});
                    EXPECT_EQ(run.saveQuestions(), changed ? 1 : 0)
                        << "a save question for a change the user made only";
                    EXPECT_TRUE(run.equalAtClose());
                    if (changed) {
                        EXPECT_TRUE(run.equalAtQuestion());
                    }
                    const bool kept = changed && road == Road::QUIT_THEN_CANCEL;
                    EXPECT_EQ(run.gone(), !kept);
                    if (kept) {
                        const std::shared_ptr<Project> active = Project::getActiveProject();
                        EXPECT_TRUE(projectsEqual(run.before(), active));
                        EXPECT_TRUE(active->isDirty());
                        // Undo offers the letter typed before the merge, through the keys.
                        run.window()->Raise();
                        testsupport::waitForInputHandled();
                        wxUIActionSimulator().Char('z', wxMOD_CONTROL);
                        testsupport::waitForInputHandled();
                        EXPECT_NE(run.firstText()->getContent().substr(0, 2), L"x" + PERSON_STRING)
                            << "the first Undo takes back the letter";
                        // The passages the letter moved have newer times of change.
                        const std::shared_ptr<Project> saved = readProject(original);
                        ProjectComparisonOptions withoutTimes;
                        withoutTimes.times = false;
                        EXPECT_TRUE(projectsEqual(saved, active, withoutTimes));
                        ProjectRegistry::remove(saved);
                    }
                    if (changed && road == Road::QUIT_THEN_SAVE) {
                        const std::shared_ptr<Project> saved = readProject(own);
                        EXPECT_TRUE(projectsEqual(run.before(), saved)) << "the file saved";
                        ProjectRegistry::remove(saved);
                    } else {
                        EXPECT_EQ(bytesOf(own), originalBytes) << "the project's own file";
                    }
                    // The copy written before the merge and the recovery copy of a changed
                    // project (written at a quit signal) hold the project of before.
                    int copies = 0;
                    for (fs::directory_iterator entry(run.autosaves()), end; entry != end;
                         ++entry) {
                        if (entry->path().extension() != ".q7project") {
                            continue;
                        }
                        ++copies;
                        const std::shared_ptr<Project> copy = readProject(entry->path());
                        EXPECT_TRUE(projectsEqual(run.before(), copy)) << entry->path().string();
                        ProjectRegistry::remove(copy);
                    }
                    const bool recovered = changed && road == Road::TERMINATE;
                    EXPECT_GE(copies, operation.autosavesBefore || recovered ? 1 : 0);
                }
            }
        }
    }
}

TEST_F(StoppedMergeTest, TheUndoOfAMergeRunsAsLongWorkThatAQuitLetsFinish)
{
    writePair(120);
    {
        MergeRun merged(own, source, false, INT_MAX, Road::QUIT_THEN_CANCEL);
        ASSERT_FALSE(merged.gone());
        ASSERT_TRUE(Project::getActiveProject()->isDirty()) << "the merge ran";
        // Ctrl+Q comes at the undo's second step; the undo goes on to its end, and then the
        // program quits without a question, as the project is as it was before the merge.
        merged.quitAskedElsewhere();
        const QuitInLongWork inUndo(
            [](const LongWork& work) { return work.getText() == uiText("UNDO_RUNNING"); },
            [] { wxUIActionSimulator().Char('q', wxMOD_CONTROL); }, 2);
        merged.window()->Raise();
        testsupport::waitForInputHandled();
        wxUIActionSimulator().Char('z', wxMOD_CONTROL);
        EXPECT_TRUE(controlstest::waitFor([&merged] { return merged.gone(); }, 30000));
        EXPECT_TRUE(inUndo.taken()) << "the undo ran as long work and had the quit";
        EXPECT_TRUE(merged.equalAtClose()) << "the whole merge was undone";
        EXPECT_EQ(merged.saveQuestions(), 0);
        EXPECT_EQ(merged.otherDialogs(), std::vector<wxString>{});
    }
}

TEST_F(StoppedMergeTest, AClickDuringAMergeActsNotAndTheStatusLineShowsTheMergeAllAlong)
{
    writePair(120);
    MainFrame* window = openShowingFirstText(own);
    ASSERT_NE(window, nullptr);
    const auto text = std::dynamic_pointer_cast<Text>(
        DocumentRegistry::getAllTexts(Project::getActiveProject()).front());
    testsupport::waitForInputHandled();
    ViewArea* shown = window->getViewPanelArea()->getShownView();
    const apptest::ApplicationFilter filter(window);
    setFusionDialogs(std::make_unique<MergeAnswers>());
    {
        const Chooses chooses(source);
        wxWindow* tab = window->getViewSelector()->getTab(SearchViewArea::VIEW_ID);
        const InputInLongWork input(
            isMerge,
            [tab] {
                wxUIActionSimulator simulator;
                const wxRect rect = tab->GetScreenRect();
                simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                                    rect.GetTop() + rect.GetHeight() / 2);
                simulator.MouseClick();
            },
            20);
        wxCommandEvent command(wxEVT_MENU, MainCommandId::MERGE_PROJECT);
        window->ProcessWindowEvent(command);
        ASSERT_TRUE(input.given());
        ASSERT_FALSE(input.statusTexts().empty());
        const auto other =
            std::find_if(input.statusTexts().begin(), input.statusTexts().end(),
                         [](const wxString& status) { return status != uiText("FUSION_RUNNING"); });
        EXPECT_TRUE(other == input.statusTexts().end())
            << "the merge's text all along, not \"" << *other << "\"";
    }
    setFusionDialogs(nullptr);
    testsupport::waitForInputHandled();
    EXPECT_EQ(window->getViewPanelArea()->getShownView(), shown) << "the click switched no view";
    EXPECT_EQ(DocumentRegistry::getAllTexts(Project::getActiveProject()).size(), 2u)
        << "the merge ran whole";
    closeUnchanged(window);
}

TEST_F(StoppedMergeTest,
       KeysTypedIntoTheTextDuringAMergeOrATakeOverAreRefusedAndTheStatusLineSaysSo)
{
    writePair(120);
    struct Operation {
        const char* name;
        Start start;
        /// The text key of what the status line shows while it runs.
        const char* statusKey;
    };
    const Operation operations[] = {
        {"a merge", mergeOf(source), "FUSION_RUNNING"},
        {"a take-over", takeOverOf(300, isTakeOver), "Q7X_TAKE_OVER_RUNNING"},
    };
    // At the work's first steps, in its middle, and after its last step, as it ends.
    for (const auto& [name, start, statusKey] : operations) {
        for (const int at : {1, 2, 20, InputInLongWork::AT_END}) {
            SCOPED_TRACE(std::string(name) + (at == InputInLongWork::AT_END
                                                  ? std::string(", letters as it ends")
                                                  : ", letters at step " + std::to_string(at)));
            MainFrame* window = openShowingFirstText(own);
            ASSERT_NE(window, nullptr);
            const auto text = std::dynamic_pointer_cast<Text>(
                DocumentRegistry::getAllTexts(Project::getActiveProject()).front());
            Editor* editor = window->getTextViewArea()->getEditor();
            ASSERT_TRUE(editorTakesKeys(editor, text));
            const std::wstring before = text->getContent();
            const apptest::ApplicationFilter filter(window);
            setFusionDialogs(std::make_unique<MergeAnswers>());
            {
                std::optional<Chooses> chooses;
                if (!start.chosen.empty()) {
                    chooses.emplace(start.chosen);
                }
                const InputInLongWork input(
                    start.matches, [] { wxUIActionSimulator().Text("xyz"); }, at);
                start.run(*window);
                EXPECT_TRUE(input.given());
                const auto other = std::find_if(
                    input.statusTexts().begin(), input.statusTexts().end(),
                    [statusKey](const wxString& status) { return status != uiText(statusKey); });
                EXPECT_TRUE(other == input.statusTexts().end())
                    << "the work's text all along, not \"" << *other << "\"";
            }
            setFusionDialogs(nullptr);
            EXPECT_TRUE(saysKeysIgnored(window));
            testsupport::waitForInputHandled();
            editor->writeBuffer();
            EXPECT_EQ(text->getContent(), before) << "no letter went into the text";
            EXPECT_EQ(DocumentRegistry::getAllTexts(Project::getActiveProject()).size(), 2u)
                << "the work ran whole";
            closeUnchanged(window);
        }
    }
}

TEST_F(StoppedMergeTest, TheQuitKeyAfterLettersDuringAMergeStillQuits)
{
    writePair(120);
    for (const int stopAt : {1, 10}) {
        SCOPED_TRACE("at step " + std::to_string(stopAt));
        const MergeRun run(own, source, false, stopAt, Road::LETTERS_THEN_QUIT);
        EXPECT_TRUE(run.taken()) << "the merge had the quit";
        EXPECT_TRUE(run.gone());
        EXPECT_EQ(run.saveQuestions(), 0) << "the letters changed nothing";
        EXPECT_TRUE(run.equalAtClose());
        EXPECT_EQ(run.otherDialogs(), std::vector<wxString>{});
    }
}
