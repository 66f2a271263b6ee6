// The summary view on a shown frame: what its editor shows of the filter's object, when it is
// rebuilt after changes of the data model, reset, activation and its export record.
#include "gui/contentviews/SummaryViewArea.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/contentviews/SummaryFilterEditorController.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/Q7InvisibleSplitter.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/views/SearchBar.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

#include <memory>
#include <set>

namespace {

/// A summary view filling a shown frame; a text with two codings and a commented passage whose
/// memo holds a coding, in the active project with a command stack.
class SummaryViewAreaTest : public controlstest::ShownFrameTest {
protected:
    // Prefs and language come first, then the command stack, because the two codings below are
    // made through commands. The data is complete before the view exists, so none of these inserts
    // can count as a change that the view had to react to.
    SummaryViewAreaTest()
    {
        Inits::setMainPrefs(wxString(m_settings.path().string() + "/"));
        Inits::setLanguage();
        CommandRegistry::createCommandStack(project);
        CommandRegistry::setDefaultStackFor(project);
        Project::setActiveProject(project);
        text = DocumentRegistry::createText(L"Interview", L"One two three four five six seven", {0},
                                            project);
        DocumentRegistry::insert(text, -1, project, false);
        code = Code::create(L"A", project);
        other = Code::create(L"B", project);
        // The second number of a range is a length: (0, 3) covers "One", (8, 5) covers "three" and
        // (14, 4) further down covers "four". The tests add their own codings in other parts of
        // the same 33 characters.
        PassageCommand::executeNewCoding(text, Range(0, 3), code);
        PassageCommand::executeNewCoding(text, Range(8, 5), other);
        auto comment = PassageRegistry::create(text, Range(14, 4));
        memo = DocumentRegistry::createMemo(comment, L"a note on four", {0});
        // The memo hangs on the commented passage and not on the text itself. That is why it is a
        // separate document in the editor, one that turns up only when the filter shows memos.
        comment->insertMemo(memo, -1);
        PassageRegistry::insert(comment, false);
        frame->SetSize(wxSize(1000, 700));
        view = SummaryViewArea::create(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        show();
    }
    ~SummaryViewAreaTest() override
    {
        // The active project and the default stack are global state. Both are cleared before the
        // project leaves the registry, so neither refers to a removed project when the next test
        // starts.
        Project::setActiveProject(nullptr);
        CommandRegistry::unsetDefaultStack();
        ProjectRegistry::remove(project);
    }

    // Runs both halves of a switch in one go. The effect is in place when the helper returns, and
    // the tests check the splitter state and the build count right after it without waiting.
    void activate(bool active)
    {
        view->setActive(active);
        view->doSetActive(active);
    }
    // Clicks the middle of the window with the simulated pointer. The wait after the move lets the
    // window see the pointer arrive before the button goes down, and the second wait lets the
    // click be handled before the caller checks anything.
    void clickOn(wxWindow* window)
    {
        const wxRect rect = window->GetScreenRect();
        simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2,
                            rect.GetTop() + rect.GetHeight() / 2);
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        testsupport::waitForInputHandled();
    }
    // A running total that is never reset here, so tests store a starting value and compare
    // differences.
    int builds() const { return view->getContentController()->getBuildCount(); }
    /// The documents the editor's blocks show.
    std::set<const Document*> shownDocuments() const
    {
        // A set, so several blocks of one document count once: the tests compare which documents
        // appear and not how many blocks they fill. An editor without a start block gives an empty
        // set.
        std::set<const Document*> out;
        for (Block* block = view->getEditor()->getStartBlock(); block != nullptr;
             block = block->getNextBlock()) {
            out.insert(block->getDocument().get());
        }
        return out;
    }

    TempDir m_settings;
    // Initialised before the constructor body runs, which hands it to the command stack and to the
    // first document.
    std::shared_ptr<Project> project = ProjectRegistry::create();
    std::shared_ptr<Text> text;
    std::shared_ptr<Code> code;
    std::shared_ptr<Code> other;
    std::shared_ptr<Memo> memo;
    SummaryViewArea* view = nullptr;
};

}  // namespace

TEST_F(SummaryViewAreaTest, ANewViewIsEmptyAndInactive)
{
    EXPECT_EQ(view->GetId(), VIEW_ID_SUMMARY);
    EXPECT_FALSE(view->getSearchBar()->IsShown());
    EXPECT_FALSE(view->getSplitter()->isEnabled());
    EXPECT_EQ(view->getEditor()->getStartBlock(), nullptr);
    EXPECT_EQ(view->getFirstToFocus(), view->getEditor());
    activate(true);
    EXPECT_TRUE(view->getSplitter()->isEnabled());
    EXPECT_TRUE(view->getFilter()->isActive());

    const auto record = view->getRTFExportData();
    // The record comes back through a more general type. The assertion after the cast ends the
    // test on a mismatch, because the lines below dereference the pointer.
    const auto* summary = dynamic_cast<const SummaryRTFExportData*>(record.get());
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->viewId, VIEW_ID_SUMMARY);
    EXPECT_TRUE(summary->codes.empty());
    EXPECT_TRUE(summary->texts.empty());
    EXPECT_TRUE(summary->title.IsEmpty());
    EXPECT_TRUE(summary->showCodings);
    EXPECT_FALSE(summary->showComments);
    EXPECT_FALSE(summary->showMemos);

    // A group selected: its members are not listed as texts.
    auto group = GroupRegistry::create(L"G", project, -1, false);
    group->add(std::static_pointer_cast<Groupable>(text));
    view->getFilter()->setGroupFilterData({{group}});
    EXPECT_TRUE(view->getRTFExportData()->texts.empty());
}

TEST_F(SummaryViewAreaTest, TheEditorShowsTheObjectsPassagesAndMemos)
{
    activate(true);
    view->getFilter()->setTextFilterData({{text}});
    const std::set<const Document*> textOnly{text.get()};
    // The result of the wait is not used. If it runs out of time, the comparison on the next line
    // fails and reports the two sets.
    controlstest::waitFor([&] { return shownDocuments() == textOnly; });
    EXPECT_EQ(shownDocuments(), textOnly);

    // With the memos: the comment's memo comes along.
    clickOn(view->getFilter()->getMemosButton());
    // Stops here if the click did not switch the toggle, since waiting for the memo would then be
    // pointless.
    ASSERT_TRUE(view->getFilter()->getData().showMemos);
    const std::set<const Document*> withMemo{text.get(), memo.get()};
    controlstest::waitFor([&] { return shownDocuments() == withMemo; });
    EXPECT_EQ(shownDocuments(), withMemo);

    // Reset empties filter, editor and comment area; the toggles stay.
    view->reset();
    EXPECT_EQ(view->getFilter()->getSelectedObject(), nullptr);
    EXPECT_EQ(view->getEditor()->getStartBlock(), nullptr);
    EXPECT_TRUE(view->getFilter()->getData().showMemos);
}

// With n builds after the selection, the test expects n+1 after a single coding, n+2 after the
// chain, n+3 after the undo and n+4 once the view is active again. There is no wait in between, so
// each rebuild has to be finished when the command or the activation returns.
TEST_F(SummaryViewAreaTest, ChangesRebuildOnceAfterTheCommand)
{
    activate(true);
    view->getFilter()->setTextFilterData({{text}});
    const int afterSelection = builds();

    // One coding: one in-place rebuild, after the command.
    PassageCommand::executeNewCoding(text, Range(20, 4), code);
    EXPECT_EQ(builds(), afterSelection + 1);
    EXPECT_FALSE(view->getContentController()->needsRebuild());

    // Two codings in one undo context: one rebuild at its end.
    CommandChain chain(project, 7);
    std::shared_ptr<Coding> first;
    std::shared_ptr<Coding> second;
    PassageCommand::chainNewCoding(chain, text, Range(25, 3), code, first);
    PassageCommand::chainNewCoding(chain, text, Range(29, 3), other, second);
    chain.execute();
    EXPECT_EQ(builds(), afterSelection + 2);

    // Undo takes the coding away again: one rebuild.
    CommandRegistry::undo(project);
    EXPECT_EQ(builds(), afterSelection + 3);

    // While another view is shown: nothing until the summary view comes back, then once.
    activate(false);
    PassageCommand::executeNewCoding(text, Range(4, 3), code);
    PassageCommand::executeNewCoding(text, Range(19, 1), other);
    EXPECT_EQ(builds(), afterSelection + 3);
    // The two missed codings leave one pending mark and not a queue of rebuilds, so coming back
    // costs a single build.
    EXPECT_TRUE(view->getContentController()->needsRebuild());
    activate(true);
    EXPECT_EQ(builds(), afterSelection + 4);
    EXPECT_FALSE(view->getContentController()->needsRebuild());
}

TEST_F(SummaryViewAreaTest, ACodingOfAnotherCodeLeavesACodeSummaryAlone)
{
    activate(true);
    CodeFilterData codes;
    codes.codes = {code};
    view->getFilter()->setCodeFilterData(codes);
    const int afterSelection = builds();
    PassageCommand::executeNewCoding(text, Range(20, 4), other);
    EXPECT_EQ(builds(), afterSelection);
    // The unchanged count above would also hold if the view had stopped listening. This coding of
    // the selected code shows that it still does.
    PassageCommand::executeNewCoding(text, Range(25, 4), code);
    EXPECT_EQ(builds(), afterSelection + 1);
}
