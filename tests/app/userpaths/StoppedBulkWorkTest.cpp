// The bulk operations over a transcript that a quit stops leave the project as it was, through
// the main window as start-up builds it: Replace all of the search bar, the deletion of a code
// with many codings and of a code's codings, the merge of two speakers over all their turns (by
// a drop, and by a speaker renamed to the other's name in its dialog) and the removal of a
// text's speakers, each stopped at its first, a middle and its last step by Ctrl+Q answered
// with Cancel or with Save at the save question and by SIGTERM, with and without a change made
// before. The project in memory equals the one before, Undo offers the change before, the saved
// file and the recovery copy hold the project of before, and a project without changes asks no
// save question. Run whole, each operation shows its text in the status line and changes the
// project.
#include "app/userpaths/LongWorkQuitSupport.h"
#include "app/userpaths/QuitTable.h"
#include "app/userpaths/StoppedWorkSupport.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/ProjectRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/SearchBar.h"
#include "support/EventWaits.h"
#include "support/RecordedWorkHooks.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace stoppedbulk {

namespace fs = boost::filesystem;
using stoppedwork::Road;
using stoppedwork::StoppedOperation;
using stoppedwork::StoppedRun;
using userpaths::uiText;

/// An operation whose long work shows the text of `key` (read once the window has read its
/// texts).
StoppedOperation showing(const char* key)
{
    StoppedOperation operation;
    operation.matches = [key](const LongWork& work) { return work.getText() == uiText(key); };
    operation.textKey = key;
    return operation;
}

std::shared_ptr<Text> firstText()
{
    return std::dynamic_pointer_cast<Text>(
        DocumentRegistry::getAllTexts(Project::getActiveProject()).front());
}

std::shared_ptr<Code> codeNamed(const std::wstring& name)
{
    for (const auto& code : CodeRegistry::getAllCodes(Project::getActiveProject())) {
        if (code->getName() == name) {
            return code;
        }
    }
    ADD_FAILURE() << "no code " << wxString(name);
    return nullptr;
}

std::shared_ptr<Person> personNamed(const std::wstring& name)
{
    for (const auto& person : PersonRegistry::getPersons(firstText())) {
        if (person->getName() == name) {
            return person;
        }
    }
    ADD_FAILURE() << "no person " << wxString(name);
    return nullptr;
}

/// The search bar of the text view over the first text, with `term` found and `replacement`
/// typed: what the user does before Replace all.
std::shared_ptr<void> searchFor(MainFrame* window, const wxString& term,
                                const wxString& replacement)
{
    MainFrame::getTextManager()->select(firstText());
    Editor* editor = window->getTextViewArea()->getEditor();
    SearchBar* bar = window->getTextViewArea()->getSearchBar();
    bar->Show(true);
    bar->getTermField()->getTextCtrl()->SetValue(term);
    bar->getReplacementField()->getTextCtrl()->SetValue(replacement);
    EXPECT_TRUE(controlstest::waitFor([editor] { return editor->getSearchResults() > 0; }, 10000))
        << "the term is found";
    EXPECT_TRUE(bar->getReplaceAllButton()->IsEnabled());
    return nullptr;
}

/// The operations, each started as its button, menu item or drop does.
std::vector<StoppedOperation> bulkOperations()
{
    ProjectComparisonOptions withoutTimes;
    withoutTimes.times = false;
    std::vector<StoppedOperation> operations;
    {
        StoppedOperation replaceAll = showing("REPLACE_ALL_RUNNING");
        replaceAll.name = "Replace all of the search bar";
        replaceAll.prepare = [](MainFrame* window) { return searchFor(window, "talked", "spoke"); };
        replaceAll.start = [](MainFrame* window) {
            SearchBar* bar = window->getTextViewArea()->getSearchBar();
            wxCommandEvent click(wxEVT_BUTTON, SearchBar::REPLACE_ALL_ID);
            click.SetEventObject(bar->getReplaceAllButton());
            bar->getReplaceAllButton()->ProcessWindowEvent(click);
        };
        replaceAll.compared = withoutTimes;
        operations.push_back(replaceAll);
    }
    {
        StoppedOperation deleteCode = showing("CODE_DELETE_RUNNING");
        deleteCode.name = "the code's menu > Delete of a code with many codings";
        deleteCode.start = [](MainFrame*) {
            MainFrame::getCodeManager()->deleteCode(codeNamed(L"A"));
        };
        operations.push_back(deleteCode);
    }
    {
        StoppedOperation clearCode = showing("CODE_DELETE_RUNNING");
        clearCode.name = "the code's menu > Delete codings";
        clearCode.start = [](MainFrame*) {
            MainFrame::getCodeManager()->deleteCodings(codeNamed(L"B"));
        };
        operations.push_back(clearCode);
    }
    {
        StoppedOperation mergeSpeakers = showing("PERSONS_CHANGE_RUNNING");
        mergeSpeakers.name = "a speaker dropped on another, merging their turns";
        mergeSpeakers.start = [](MainFrame*) {
            MainFrame::getTextManager()->fusionPersons(personNamed(L"Anna"), personNamed(L"Ben"),
                                                       200);
        };
        mergeSpeakers.compared = withoutTimes;
        operations.push_back(mergeSpeakers);
    }
    {
        StoppedOperation renameSpeaker = showing("PERSONS_CHANGE_RUNNING");
        renameSpeaker.name = "the person's dialog, a speaker renamed to another's name";
        renameSpeaker.prepare = [](MainFrame*) -> std::shared_ptr<void> {
            TextManager* texts = MainFrame::getTextManager();
            texts->showPersonEditDlg(personNamed(L"Ben"), wxDefaultPosition);
            PersonEditDlg* dialog = texts->getPersonEditDlg();
            EXPECT_TRUE(controlstest::waitFor([dialog] { return dialog->IsShownOnScreen(); }));
            dialog->getNameCtrl()->getTextCtrl()->ChangeValue("Anna");
            return nullptr;
        };
        renameSpeaker.start = [](MainFrame*) {
            MainFrame::getTextManager()->getPersonEditDlg()->validateAndOk();
        };
        renameSpeaker.compared = withoutTimes;
        operations.push_back(renameSpeaker);
    }
    {
        StoppedOperation removeSpeakers = showing("PERSONS_CHANGE_RUNNING");
        removeSpeakers.name = "the text's menu > Remove persons";
        removeSpeakers.start = [](MainFrame*) {
            MainFrame::getTextManager()->removePersons(firstText());
        };
        removeSpeakers.compared = withoutTimes;
        operations.push_back(removeSpeakers);
    }
    return operations;
}

class StoppedBulkWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        xercesc::XMLPlatformUtils::Initialize();
        stoppedwork::writeTranscript(original, 60, false);
    }
    void TearDown() override { xercesc::XMLPlatformUtils::Terminate(); }

    TempDir dir;
    const fs::path original = dir / "original.q7project";
    const fs::path own = dir / "own.q7project";
};

}  // namespace stoppedbulk

using namespace stoppedbulk;

// One operation a test, so that each names its own failure and time.
class StoppedBulkOperationTest : public StoppedBulkWorkTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(StoppedBulkOperationTest, StoppedAtAnyStepItLeavesTheProjectItsHistoryAndItsFiles)
{
    const StoppedOperation operation = bulkOperations().at(static_cast<std::size_t>(GetParam()));
    stoppedwork::checkStoppedAtEveryStep(original, own, {operation}, 3);
}

INSTANTIATE_TEST_SUITE_P(EachBulkOperation, StoppedBulkOperationTest,
                         ::testing::Range(0, static_cast<int>(bulkOperations().size())));

TEST_F(StoppedBulkWorkTest, ABulkOperationRunWholeShowsItsTextAllAlongAndChangesTheProject)
{
    for (const StoppedOperation& operation : bulkOperations()) {
        SCOPED_TRACE(operation.name);
        fs::copy_file(original, own, fs::copy_options::overwrite_existing);
        const StoppedRun whole(own, false, INT_MAX, Road::QUIT_THEN_CANCEL, operation);
        EXPECT_GE(whole.answered(), 3) << "the window answered between its steps";
        EXPECT_FALSE(whole.gone());
        EXPECT_FALSE(projectsEqual(whole.before(), Project::getActiveProject()))
            << "the operation changed the project";
        EXPECT_TRUE(Project::getActiveProject()->isDirty());
        ASSERT_FALSE(whole.statusTexts().empty());
        for (const wxString& status : whole.statusTexts()) {
            ASSERT_EQ(status, uiText(operation.textKey)) << "the work's text all along";
        }
    }
}

namespace stoppedbulk {

using longworkquit::InputInLongWork;
using longworkquit::QuitInLongWork;
using quittable::Clock;

/// Whether `work` is the history's step of `key` ("UNDO_RUNNING", "REDO_RUNNING").
std::function<bool(const LongWork&)> historyStep(const char* key)
{
    return [key](const LongWork& work) { return work.getText() == uiText(key); };
}

/// The project as a later Save writes it, read back.
std::shared_ptr<Project> savedForm(const std::shared_ptr<Project>& project, const fs::path& file)
{
    EXPECT_TRUE(MainFrame::writeQ7ProjectFile(project, file));
    return stoppedwork::readProject(file);
}

/// Gives the text its keys, as a user who closed the person's dialog that a merge of speakers
/// opens and clicked into the text before Ctrl+Z.
void focusText(MainFrame* window)
{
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
    testsupport::waitForInputHandled();
}

/// Presses `key` with Ctrl in the window and types letters at the first step of the history's
/// long work of `textKey`; returns once that work has ended and the window is quiet.
std::vector<wxString> pressDuringStep(MainFrame* window, char key, const char* textKey)
{
    focusText(window);
    const InputInLongWork input(
        historyStep(textKey), [] { wxUIActionSimulator().Text("xyz"); }, 1);
    wxUIActionSimulator().Char(key, wxMOD_CONTROL);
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
            m_texts.push_back(work.getText());
            inner().showProgress(work, percent);
        }

    private:
        std::vector<wxString>& m_texts;
    };

    std::unique_ptr<LongWork::Hooks> m_real;
    std::vector<wxString> m_texts;
};

// Every bulk operation runs as long work, so its undo and redo do, however small the
// transcript.
using BulkUndoTest = StoppedBulkWorkTest;

}  // namespace stoppedbulk

TEST_F(BulkUndoTest, TheUndoAndRedoOfABulkOperationRunAsLongWorkThatRefusesKeys)
{
    for (const StoppedOperation& operation : bulkOperations()) {
        SCOPED_TRACE(operation.name);
        fs::copy_file(original, own, fs::copy_options::overwrite_existing);
        const StoppedRun run(own, false, INT_MAX, Road::QUIT_THEN_CANCEL, operation);
        ASSERT_FALSE(run.gone());
        const std::shared_ptr<Project> after =
            savedForm(Project::getActiveProject(), dir / "after.q7project");
        ASSERT_FALSE(projectsEqual(run.before(), after, operation.compared)) << "it ran";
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
                savedForm(Project::getActiveProject(), dir / "result.q7project");
            EXPECT_TRUE(projectsEqual(step.result, result, operation.compared))
                << "no letter went in, and the step was taken whole";
            ProjectRegistry::remove(result);
            EXPECT_EQ(Project::getActiveProject()->isDirty(), step.dirty);
        }
        ProjectRegistry::remove(after);
    }
}

TEST_F(BulkUndoTest, AQuitDuringTheUndoOfABulkOperationFinishesItAndEndsTheProgram)
{
    const std::string originalBytes = stoppedwork::bytesOf(original);
    for (const StoppedOperation& operation : bulkOperations()) {
        SCOPED_TRACE(operation.name);
        fs::copy_file(original, own, fs::copy_options::overwrite_existing);
        StoppedRun run(own, false, INT_MAX, Road::QUIT_THEN_CANCEL, operation);
        ASSERT_FALSE(run.gone());
        const std::shared_ptr<Project> after =
            savedForm(Project::getActiveProject(), dir / "after.q7project");
        // The project as the close finds it, as a Save would write it: the undo is whole by then,
        // the project clean again, and the program ends without a question.
        std::shared_ptr<Project> atClose;
        Clock::duration readingAtClose{};
        run.window()->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
            if (!atClose) {
                const Clock::time_point from = Clock::now();
                atClose = savedForm(Project::getActiveProject(), dir / "close.q7project");
                readingAtClose = Clock::now() - from;
            }
            event.Skip();
        });
        Clock::time_point quitAt;
        const ShownTexts shown;
        const QuitInLongWork inUndo(historyStep("UNDO_RUNNING"), [&quitAt] {
            quitAt = Clock::now();
            wxUIActionSimulator().Char('q', wxMOD_CONTROL);
        });
        focusText(run.window());
        wxUIActionSimulator().Char('z', wxMOD_CONTROL);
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
        EXPECT_EQ(stoppedwork::bytesOf(own), originalBytes) << "the project's own file";
        // An autosave may have kept the operation's result meanwhile; no copy holds half of
        // the undo.
        for (fs::directory_iterator entry(run.autosaves()), end; entry != end; ++entry) {
            if (entry->path().extension() == ".q7project") {
                const std::shared_ptr<Project> copy = stoppedwork::readProject(entry->path());
                EXPECT_TRUE(projectsEqual(run.before(), copy, operation.compared) ||
                            projectsEqual(after, copy, operation.compared))
                    << "the copy " << entry->path().string();
                ProjectRegistry::remove(copy);
            }
        }
        ProjectRegistry::remove(after);
    }
}
