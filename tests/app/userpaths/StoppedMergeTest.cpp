// A merge or a take-over that a quit stops leaves the project as it was, through the main window
// as start-up builds it: the merge of a q7 project and of a REFI-QDA archive into a transcript
// with speaker runs, codings, comments, memos, timestamps and a group, and the take-over of a
// downloaded transcript beside it, stopped at its first, a middle and its last step (the
// take-over also while its result is read, and "Add all" of three in its first, its middle and
// its last take-over, with every job ready again), by Ctrl+Q answered with Cancel or with Save at
// the save question and by SIGTERM, with and without a change made before. The project in memory
// equals the one before, Undo offers the change before, the saved file and the recovery copies
// hold the project of before, and a project without changes asks no save question. The undo of a
// merge runs as long work that a quit waits for; a click during a merge acts not, and the status
// line keeps the merge's text meanwhile; letters typed during a merge or a take-over stay out of
// the text, the status line keeps the work's text meanwhile and then says they were ignored, and
// the quit key after them during a merge still quits.
#include "app/QuitRequest.h"
#include "app/QuitSignalWatch.h"
#include "app/mainframe/MainCommandIds.h"
#include "app/mainframe/MainFrameClicks.h"
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/StoppedWorkSupport.h"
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
using longworkquit::readyJob;
using longworkquit::saysKeysIgnored;
using longworkquit::takeOverResult;
using longworkquit::takeOverResultsTogether;
using stoppedwork::checkStoppedAtEveryStep;
using stoppedwork::closeUnchanged;
using stoppedwork::openShowingFirstText;
using stoppedwork::readProject;
using stoppedwork::Road;
using stoppedwork::StoppedOperation;
using stoppedwork::StoppedRun;
using stoppedwork::writeTranscript;
using userpaths::uiText;

bool isMerge(const LongWork& work)
{
    return work.getText() == uiText("FUSION_RUNNING");
}

/// The merge's questions answered with OK and its chooser with `merged`, for the run.
class MergeOf {
public:
    explicit MergeOf(const fs::path& merged) : m_chooses(merged)
    {
        setFusionDialogs(std::make_unique<MergeAnswers>());
    }
    ~MergeOf() { setFusionDialogs(nullptr); }
    MergeOf(const MergeOf&) = delete;
    MergeOf& operator=(const MergeOf&) = delete;

private:
    Chooses m_chooses;
};

/// File > Merge project... of `merged`; the merge writes a recovery copy before it starts.
StoppedOperation mergeOf(const std::string& kind, const fs::path& merged)
{
    StoppedOperation operation;
    operation.name = "File > Merge project... of a " + kind;
    operation.matches = isMerge;
    operation.textKey = "FUSION_RUNNING";
    operation.prepare = [merged](MainFrame*) { return std::make_shared<MergeOf>(merged); };
    operation.start = [](MainFrame* window) {
        wxCommandEvent command(wxEVT_MENU, MainCommandId::MERGE_PROJECT);
        window->ProcessWindowEvent(command);
    };
    operation.copiesBefore = true;
    return operation;
}

/// The read of a take-over's result: the work without a text of its own inside it.
bool isTakeOverRead(const LongWork& work)
{
    return work.getText().empty() && work.getOuter() != nullptr && isTakeOver(*work.getOuter());
}

/// The take-over of a result of `words` words for a job of a recording beside the project, as
/// the job panel's take-over does once the download has ended.
StoppedOperation takeOverOf(int words)
{
    StoppedOperation operation;
    operation.name = "the take-over of a transcript of " + std::to_string(words) + " words";
    operation.matches = isTakeOver;
    operation.textKey = "Q7X_TAKE_OVER_RUNNING";
    operation.start = [words](MainFrame*) { takeOverResult(words); };
    return operation;
}

/// The take-over of `words` words, quit at the first answer of the read of its result.
StoppedOperation takeOverWhileReadOf(int words)
{
    StoppedOperation operation = takeOverOf(words);
    operation.name = "the take-over of a transcript, while its result is read";
    operation.matches = isTakeOverRead;
    operation.textKey = nullptr;
    operation.inSteps = false;
    return operation;
}

/// "Add all" of `count` jobs with results of `words` words each, as the job panel takes them
/// over once their downloads have ended; `begun` receives how many take-overs each run began.
/// After a stop every job is ready to be taken over again.
StoppedOperation addAllOf(int count, int words, std::vector<int>& begun)
{
    StoppedOperation operation = takeOverOf(words);
    operation.name = "Add all of " + std::to_string(count) + " transcripts of " +
                     std::to_string(words) + " words";
    const auto jobs = std::make_shared<std::vector<std::shared_ptr<Q7XJob>>>();
    operation.start = [count, words, jobs, &begun](MainFrame*) {
        jobs->clear();
        for (int i = 1; i <= count; ++i) {
            jobs->push_back(readyJob("job" + std::to_string(i),
                                     L"interview " + std::to_wstring(i) + L".wav", words));
        }
        begun.push_back(takeOverResultsTogether(*jobs, words));
    };
    operation.checkStopped = [jobs] {
        for (const std::shared_ptr<Q7XJob>& job : *jobs) {
            EXPECT_EQ(job->getState(), Q7XJob::TRANSCRIPT_PROVIDED)
                << job->getTechnicalId() << " is ready to be taken over again";
        }
    };
    return operation;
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
    /// `writePair`, the project's own file copied to `original`, and the source written as a
    /// REFI-QDA archive too.
    void writeMergeFiles(int turns)
    {
        writePair(turns);
        fs::copy_file(own, original);
        const std::shared_ptr<Project> read = readProject(source);
        ASSERT_TRUE(RefiExport::writeProjectArchive(read, refiSource));
        ProjectRegistry::remove(read);
    }

    TempDir dir;
    const fs::path own = dir / "own.q7project";
    const fs::path source = dir / "source.q7project";
    const fs::path original = dir / "original.q7project";
    const fs::path refiSource = dir / "source.qdpx";
};

}  // namespace stoppedmerge

using namespace stoppedmerge;

TEST_F(StoppedMergeTest, AMergeStoppedAtAnyStepLeavesTheProjectItsHistoryAndItsFilesAsBefore)
{
    writeMergeFiles(240);
    checkStoppedAtEveryStep(
        original, own, {mergeOf("q7 project", source), mergeOf("REFI-QDA archive", refiSource)}, 4);
}

TEST_F(StoppedMergeTest, ATakeOverStoppedAtAnyStepLeavesTheProjectItsHistoryAndItsFilesAsBefore)
{
    writeTranscript(original, 240, false);
    checkStoppedAtEveryStep(original, own, {takeOverOf(300), takeOverWhileReadOf(300)}, 4);
}

// A quit in any of the take-overs of "Add all" takes back every transcript the request took over,
// the one that runs and those before it: the project, its history and its files are as before
// the request.
TEST_F(StoppedMergeTest, AddAllStoppedInAnyTakeOverLeavesTheProjectItsHistoryAndItsFilesAsBefore)
{
    const fs::path original = dir / "original.q7project";
    writeTranscript(original, 240, false);
    std::vector<int> begun;
    checkStoppedAtEveryStep(original, own, {addAllOf(3, 300, begun)}, 9);
    // With and without a change before: the whole request, then the stops at the first step of
    // the first take-over, in the middle one and at the last step of the last, by three roads.
    const std::vector<int> once = {3, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    std::vector<int> expected = once;
    expected.insert(expected.end(), once.begin(), once.end());
    EXPECT_EQ(begun, expected) << "the stops fall into the first, the middle and the last";
}

TEST_F(StoppedMergeTest, TheUndoOfAMergeRunsAsLongWorkThatAQuitLetsFinish)
{
    writePair(120);
    {
        StoppedRun merged(own, false, INT_MAX, Road::QUIT_THEN_CANCEL,
                          mergeOf("q7 project", source));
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

// The undo and redo of a merge, of a take-over and of "Add all" of three, whose three take-overs
// one Ctrl+Z takes back and one Ctrl+Y makes again.
TEST_F(StoppedMergeTest, TheUndoAndRedoOfAMergeAndOfATakeOverRefuseKeysAndAQuitLetsTheUndoFinish)
{
    writeMergeFiles(60);
    std::vector<int> begun;
    const std::vector<StoppedOperation> operations = {mergeOf("q7 project", source),
                                                      mergeOf("REFI-QDA archive", refiSource),
                                                      takeOverOf(300), addAllOf(3, 300, begun)};
    stoppedwork::checkUndoAndRedo(original, own, operations);
    stoppedwork::checkQuitDuringUndo(original, own, operations);
}

TEST_F(StoppedMergeTest, AClickDuringAMergeActsNotAndTheStatusLineShowsTheMergeAllAlong)
{
    writePair(120);
    MainFrame* window = openShowingFirstText(own);
    ASSERT_NE(window, nullptr);
    const std::shared_ptr<Text> text = stoppedwork::firstActiveText();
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
    for (const StoppedOperation& operation : {mergeOf("q7 project", source), takeOverOf(300)}) {
        // At the work's first steps, in its middle, and after its last step, as it ends.
        for (const int at : {1, 2, 20, InputInLongWork::AT_END}) {
            SCOPED_TRACE(operation.name + (at == InputInLongWork::AT_END
                                               ? std::string(", letters as it ends")
                                               : ", letters at step " + std::to_string(at)));
            MainFrame* window = openShowingFirstText(own);
            ASSERT_NE(window, nullptr);
            const std::shared_ptr<Text> text = stoppedwork::firstActiveText();
            Editor* editor = window->getTextViewArea()->getEditor();
            ASSERT_TRUE(editorTakesKeys(editor, text));
            const std::wstring before = text->getContent();
            const apptest::ApplicationFilter filter(window);
            {
                const std::shared_ptr<void> prepared =
                    operation.prepare ? operation.prepare(window) : nullptr;
                const InputInLongWork input(
                    operation.matches, [] { wxUIActionSimulator().Text("xyz"); }, at);
                operation.start(window);
                EXPECT_TRUE(input.given());
                const wxString shown = uiText(operation.textKey);
                const auto other =
                    std::find_if(input.statusTexts().begin(), input.statusTexts().end(),
                                 [&shown](const wxString& status) { return status != shown; });
                EXPECT_TRUE(other == input.statusTexts().end())
                    << "the work's text all along, not \"" << *other << "\"";
            }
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
        const StoppedRun run(own, false, stopAt, Road::LETTERS_THEN_QUIT,
                             mergeOf("q7 project", source));
        EXPECT_TRUE(run.taken()) << "the merge had the quit";
        EXPECT_TRUE(run.gone());
        EXPECT_EQ(run.saveQuestions(), 0) << "the letters changed nothing";
        EXPECT_TRUE(run.equalAtClose());
        EXPECT_EQ(run.otherDialogs(), std::vector<wxString>{});
    }
}
