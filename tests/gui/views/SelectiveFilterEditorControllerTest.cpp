// One side of the selective view on shown windows: what the editor shows for the filter, when
// the content is rebuilt while the user codes (once per command or undo context, only while the
// filter is active), and "Code passages" as one undo step.
#include "gui/views/SelectiveFilterEditorController.h"

#include "commands/CommandChain.h"
#include "commands/CommandRegistry.h"
#include "commands/ContextCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/managers/CodeEditDlg.h"
#include "gui/theming/Theme.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>
#include <vector>

namespace {

// Connects one filter and one editor through the controller under test, over a project with one
// text and two codes. Commands run against the project's default stack, and the tests compare the
// controller's build counter before and after them.
class SelectiveFilterEditorControllerTest : public ::testing::Test {
protected:
    SelectiveFilterEditorControllerTest()
    {
        controlstest::logToStderr();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        // The project comes from its member initialiser, so it exists before this body runs. It
        // becomes active and gets its command stack before the windows are built and before a test
        // executes a command.
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "selection", wxPoint(40, 40), wxSize(900, 700));
        filter = SelectiveFilter::create(frame, "A", DropSourceId(11), DropSourceId(13));
        editor = new Editor(frame, 364, THEME_VIEW_EDITOR);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(filter, 0, wxEXPAND);
        sizer->Add(editor, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        controller.setEditor(editor);
        controller.setFilter(filter);
        // The text has 200 characters, enough for the ranges used below; the furthest one ends at
        // 140.
        text = DocumentRegistry::createText(L"Interview", std::wstring(200, L'x'), {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
        a = newCode(L"A");
        b = newCode(L"B");
        testsupport::waitForInputHandled();
    }
    ~SelectiveFilterEditorControllerTest() override
    {
        // The windows go first, while the project is still active and registered. The stack, the
        // active project, the passages and the registry entry follow. The controller is a member
        // and outlives this body.
        frame->Destroy();
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        PassageRegistry::bulkClear(project);
        ProjectRegistry::remove(project);
    }

    // Adds the code straight to the tree, not through a command, so it puts no step on the undo
    // stack.
    std::shared_ptr<Code> newCode(const std::wstring& name)
    {
        auto code = Code::create(name, project->getRootCode());
        project->getRootCode()->addChild(code, -1);
        return code;
    }
    void select(FilterData::Codes codes, bool withText = true)
    {
        if (withText) {
            filter->setTextFilterData(TextFilterData{{text}});
        }
        // Reads the current settings, replaces the codes and writes the whole back, so the
        // operator and the subcode flag stay as a test has set them.
        CodeFilterData slice = filter->getCodeFilterData();
        slice.codes = std::move(codes);
        filter->setCodeFilterData(slice);
    }
    // Keeps the ranges and drops the document each belongs to, which is enough because the fixture
    // has a single text.
    std::vector<Range> shown()
    {
        std::vector<Range> out;
        for (const DocRange& range : editor->getData()) {
            out.push_back(range.getRange());
        }
        return out;
    }
    // The counter also rises for builds made while a test prepares its filter, so tests take a
    // baseline and check the difference.
    int builds() const { return controller.getBuildCount(); }

    TempDir m_dir;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    SelectiveFilter* filter = nullptr;
    Editor* editor = nullptr;
    SelectiveFilterEditorController controller;
    std::shared_ptr<Text> text;
    std::shared_ptr<Code> a;
    std::shared_ptr<Code> b;
};

}  // namespace

TEST_F(SelectiveFilterEditorControllerTest, TheEditorShowsThePassagesTheOperatorLeaves)
{
    // A range is a start and a length: A covers 10 to 30 and B covers 20 to 40. OR gives 10 to 40,
    // which is Range(10, 30), and AND gives the shared 20 to 30, which is Range(20, 10).
    PassageCommand::executeNewCoding(text, Range(10, 20), a);
    PassageCommand::executeNewCoding(text, Range(20, 20), b);
    // The filter has not been activated here, and the editor follows all the same. A change of the
    // filter itself is applied at once; what waits for activation is a change to the codings.
    select({a, b});
    EXPECT_EQ(shown(), (std::vector<Range>{Range(10, 30)})) << "OR joins overlapping ranges";
    CodeFilterData slice = filter->getCodeFilterData();
    slice.codeOperator = CodeFilterOperator::AND;
    filter->setCodeFilterData(slice);
    EXPECT_EQ(shown(), (std::vector<Range>{Range(20, 10)}));
    slice.codeOperator = CodeFilterOperator::NAND;
    filter->setCodeFilterData(slice);
    // NAND leaves the part of A that B does not cover, 10 to 20. The part covered by B alone, 30
    // to 40, is not shown.
    EXPECT_EQ(shown(), (std::vector<Range>{Range(10, 10)}));
    EXPECT_EQ(editor->getEditorStyle(), SelectiveFilterEditorController::EDITOR_STYLE);

    // Removing every criterion empties the editor.
    filter->clear();
    EXPECT_TRUE(shown().empty());
}

TEST_F(SelectiveFilterEditorControllerTest, ACodingOfASelectedCodeRebuildsOnceAfterItsCommand)
{
    filter->setActive(true);
    select({a});
    // Taken after activating and selecting, so builds caused by these two steps are not counted.
    const int before = builds();
    PassageCommand::executeNewCoding(text, Range(50, 10), a);
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(shown(), (std::vector<Range>{Range(50, 10)}));
    EXPECT_FALSE(controller.needsRebuild());

    // A coding of a code that is not selected changes nothing shown.
    PassageCommand::executeNewCoding(text, Range(80, 10), b);
    EXPECT_EQ(builds(), before + 1);
    EXPECT_FALSE(controller.needsRebuild());
}

TEST_F(SelectiveFilterEditorControllerTest, TenCodingsInOneUndoStepRebuildOnceAtItsEnd)
{
    filter->setActive(true);
    select({a});
    const int before = builds();
    // Opens an undo context. The end command below carries the same number, 7, and the same
    // project.
    const auto start = ContextCommand::createStartCommand(7, project);
    start->execute();
    for (int i = 0; i < 10; ++i) {
        CommandChain chain(start.get());
        std::shared_ptr<Coding> made;
        // The codings cover 0 to 5, 15 to 20 and so on up to 135 to 140. The gaps of ten
        // characters keep them from joining, so ten separate blocks are expected at the end.
        PassageCommand::chainNewCoding(chain, text, Range(i * 15, 5), a, made);
        chain.execute();
        EXPECT_EQ(builds(), before) << "never while the context is open";
    }
    // The changes are not lost while the context is open: the controller notes that a rebuild is
    // due.
    EXPECT_TRUE(controller.needsRebuild());
    const auto end = ContextCommand::createEndCommand(7, project);
    end->execute();
    // Joins the end command to the start command, which already holds the chains, so that the
    // single undo below takes back the whole context.
    start->bundleWith(end.get());
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(shown().size(), 10U);
    // One undo takes all ten back and rebuilds once more.
    CommandRegistry::undo(project);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(builds(), before + 2);
}

TEST_F(SelectiveFilterEditorControllerTest, ACodingWhileInactiveRebuildsOnceOnActivation)
{
    // The filter starts out inactive and is left so. The baseline follows the selection, which may
    // build by itself.
    select({a});
    const int before = builds();
    PassageCommand::executeNewCoding(text, Range(5, 5), a);
    PassageCommand::executeNewCoding(text, Range(40, 5), a);
    EXPECT_EQ(builds(), before);
    EXPECT_TRUE(controller.needsRebuild());
    filter->setActive(true);
    // Two codings were made meanwhile, but activation rebuilds once and shows both of them.
    EXPECT_EQ(builds(), before + 1);
    EXPECT_EQ(shown(), (std::vector<Range>{Range(5, 5), Range(40, 5)}));
    // Nothing has changed since the last build, so switching off and on again must leave the
    // counter alone.
    filter->setActive(false);
    filter->setActive(true);
    EXPECT_EQ(builds(), before + 1) << "a current content is not rebuilt";
}

TEST_F(SelectiveFilterEditorControllerTest, ACommentUpdateOnlyRepaints)
{
    filter->setActive(true);
    // The coding covers 10 to 40, so the comment at 12 to 16, later 12 to 20, lies inside the
    // shown block. The update therefore touches visible content and still needs no rebuild.
    PassageCommand::executeNewCoding(text, Range(10, 30), a);
    select({a});
    const auto comment = PassageCommand::executeNewComment(text, Range(12, 4));
    ASSERT_NE(comment, nullptr);
    // Taken after the comment is created, so that only its modification is measured.
    const int before = builds();
    PassageCommand::executeModifyComment(comment, Range(12, 8));
    EXPECT_EQ(builds(), before);
    EXPECT_FALSE(controller.needsRebuild());
}

TEST_F(SelectiveFilterEditorControllerTest, SubcodesDecideWhetherAChildCodingMatters)
{
    auto child = Code::create(L"A1", a);
    a->addChild(child, -1);
    filter->setActive(true);
    select({a});
    const int before = builds();
    // The subcode flag is off, so a coding of the child does not concern a selection that names
    // its parent alone.
    PassageCommand::executeNewCoding(text, Range(0, 5), child);
    EXPECT_EQ(builds(), before);
    CodeFilterData slice = filter->getCodeFilterData();
    slice.withSubcodes = true;
    filter->setCodeFilterData(slice);
    // Switching the flag changes the filter and can cause a build of its own, so a new baseline is
    // needed.
    const int withSubcodes = builds();
    PassageCommand::executeNewCoding(text, Range(100, 5), child);
    EXPECT_EQ(builds(), withSubcodes + 1);
}

TEST_F(SelectiveFilterEditorControllerTest, CodePassagesMakesOneNamedCodeAndOneUndoStep)
{
    PassageCommand::executeNewCoding(text, Range(10, 10), a);
    PassageCommand::executeNewCoding(text, Range(20, 10), b);  // touches: one shown block
    PassageCommand::executeNewCoding(text, Range(60, 10), b);
    filter->setActive(true);
    select({a, b});
    ASSERT_EQ(shown(), (std::vector<Range>{Range(10, 20), Range(60, 10)}));
    const std::wstring base = languageStringOrKey("UNNAMED_CODE").ToStdWstring();
    newCode(base);  // the name is taken: "_1" follows
    // Counted after the code with the taken name is added, so that code is part of the number the
    // undo has to restore.
    const std::size_t rootChildren = project->getRootCode()->getChildren().size();

    // Calls the handler directly with the filter as its argument, in place of a click on the
    // filter's control.
    controller.onPassagesAsCodings(SelectiveFilterActionSlotData{filter});
    const auto made = CodeRegistry::getRecent();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getName(), base + L"_1");
    EXPECT_EQ(project->getRootCode()->getChildren().front(), made);
    EXPECT_EQ(made->getMemos().size(), 1U);
    std::vector<Range> coded;
    // One coding is made for each shown block, not for each original coding: three codings give
    // two. They are sorted by start because the test does not rely on the registry's order.
    for (const auto& coding : PassageRegistry::getCodings(made)) {
        coded.push_back(coding->getRange());
    }
    std::sort(coded.begin(), coded.end(),
              [](const Range& x, const Range& y) { return x.getStart() < y.getStart(); });
    EXPECT_EQ(coded, (std::vector<Range>{Range(10, 20), Range(60, 10)}));
    ASSERT_NE(controller.getCodeEditDlg(), nullptr);
    EXPECT_TRUE(controller.getCodeEditDlg()->IsShown());
    EXPECT_EQ(controller.getCodeEditDlg()->getCode(), made);
    // The dialog is hidden before the undo, which takes back the code it is showing.
    controller.getCodeEditDlg()->Hide();

    CommandRegistry::undo(project);
    // The local pointer keeps the code object alive after the undo, so its codings and memos can
    // still be checked. One undo removes the codings, the memo and the code's place in the tree.
    EXPECT_TRUE(PassageRegistry::getCodings(made).empty());
    EXPECT_TRUE(made->getMemos().empty());
    EXPECT_EQ(project->getRootCode()->getChildren().size(), rootChildren);
}
