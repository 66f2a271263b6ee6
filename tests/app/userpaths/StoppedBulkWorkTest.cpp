// The bulk operations over a transcript that a quit stops leave the project as it was, through
// the main window as start-up builds it: Replace all of the search bar, the deletion of a code
// with many codings and of a code's codings, the merge of two speakers over all their turns (by
// a drop, and by a speaker renamed to the other's name in its dialog) and the removal of a
// text's speakers, each stopped at its first, a middle and its last step by Ctrl+Q answered
// with Cancel or with Save at the save question and by SIGTERM, with and without a change made
// before. The project in memory equals the one before, Undo offers the change before, the saved
// file and the recovery copy hold the project of before, and a project without changes asks no
// save question. Run whole, each operation shows its text in the status line and changes the
// project; its undo and redo run as long work that refuses keys, and a quit during the undo lets
// it finish and ends q7.
#include "app/userpaths/StoppedWorkSupport.h"
#include "app/userpaths/UserPathsTestSupport.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/editorwindow/Editor.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/PersonEditDlg.h"
#include "gui/managers/TextManager.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/SearchBar.h"
#include "support/TempDir.h"
#include "support/data/ProjectComparison.h"
#include "utils/LongWork.h"

#include <boost/filesystem/operations.hpp>
#include <wx/textctrl.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <climits>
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

// Every bulk operation runs as long work, so its undo and redo do, however small the
// transcript.
using BulkUndoTest = StoppedBulkWorkTest;

TEST_F(BulkUndoTest, TheUndoAndRedoOfABulkOperationRunAsLongWorkThatRefusesKeys)
{
    stoppedwork::checkUndoAndRedo(original, own, bulkOperations());
}

TEST_F(BulkUndoTest, AQuitDuringTheUndoOfABulkOperationFinishesItAndEndsTheProgram)
{
    stoppedwork::checkQuitDuringUndo(original, own, bulkOperations());
}
