// The selective and table views on a shown frame: their tabs and pages, reset, and the export
// records of both selections.
#include "gui/views/SelectiveViewArea.h"

#include "calculation/TableData.h"
#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SelectiveFilter.h"
#include "gui/frame/Q7Book.h"
#include "gui/table/Table.h"
#include "gui/views/CommentArea.h"
#include "gui/views/SearchBar.h"
#include "gui/views/TableViewArea.h"
#include "settings/Inits.h"

#include "gui/controls/ControlsTestSupport.h"
#include "support/EventWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

// Puts the selective view and the table view on one frame over a small project. Codes are made
// through commands, as a user's action would be, and the tests then read tabs, editors and export
// records from the views.
class SelectiveViewAreaTest : public ::testing::Test {
protected:
    SelectiveViewAreaTest()
    {
        controlstest::logToStderr();
        Inits::setMainPrefs(wxString(m_dir.path().string() + "/"));
        Inits::setLanguage();
        Project::setActiveProject(project);
        CommandRegistry::setDefaultStackFor(project);
        frame = new wxFrame(nullptr, wxID_ANY, "views", wxPoint(40, 40), wxSize(1200, 900));
        view = SelectiveViewArea::create(frame);
        tables = TableViewArea::create(frame);
        // Both areas share the sizer. A hidden window takes no room in it, so the selective view
        // gets the whole frame.
        tables->Hide();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(view, 1, wxEXPAND);
        sizer->Add(tables, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // Several tests ask whether a child is shown on screen, which is true only if its parents
        // are shown too, so the frame has to be up first.
        controlstest::waitFor([this] { return frame->IsShownOnScreen(); });
        testsupport::waitForInputHandled();
        text = DocumentRegistry::createText(L"T", std::wstring(100, L'x'), {0}, project);
        DocumentRegistry::insert(text, -1, project, false);
    }
    ~SelectiveViewAreaTest() override
    {
        // The windows are destroyed while the project is still active and registered; the stack
        // and the project go afterwards.
        frame->Destroy();
        testsupport::waitForInputHandled();
        CommandRegistry::unsetDefaultStack();
        Project::setActiveProject(nullptr);
        ProjectRegistry::remove(project);
    }
    std::shared_ptr<Code> addCode(const std::wstring& name, std::shared_ptr<Code> parent = nullptr)
    {
        // Without a parent the code goes under the project's root.
        const auto under = parent ? parent : project->getRootCode();
        CodeCommand::createNewCodeCommand(name, under, -1)->execute();
        // The command does not hand the new code back here, so it is fetched as the most recent
        // one. This must directly follow the execution, before another code is made.
        return CodeRegistry::getRecent();
    }
    // Sets the text side first, then the code side. Empty sets replace earlier ones, so a call
    // with {} also clears that criterion; the subcode flag goes back to false unless it is passed.
    static void select(SelectiveFilter* filter, FilterData::Texts texts, FilterData::Codes codes,
                       CodeFilterOperator op, bool withSubcodes = false)
    {
        filter->setTextFilterData(TextFilterData{std::move(texts)});
        CodeFilterData slice = filter->getCodeFilterData();
        slice.codes = std::move(codes);
        slice.codeOperator = op;
        slice.withSubcodes = withSubcodes;
        filter->setCodeFilterData(slice);
    }
    int tab() const { return view->getSelector()->getSelection()->getId(); }

    TempDir m_dir;
    std::shared_ptr<Project> project = ProjectRegistry::create();
    wxFrame* frame = nullptr;
    SelectiveViewArea* view = nullptr;
    TableViewArea* tables = nullptr;
    std::shared_ptr<Text> text;
};

}  // namespace

TEST_F(SelectiveViewAreaTest, ANewViewShowsSelectionA)
{
    EXPECT_EQ(view->GetId(), 360);
    // The checks use the numeric ids: 361 is the tab of selection A, 362 the comparison and 363
    // selection B, while 364 and 365 are the two editors.
    EXPECT_EQ(tab(), 361);
    EXPECT_EQ(view->getFirstToFocus(), view->getEditorA());
    EXPECT_EQ(view->getFilterBook()->getCurrentPage(), SelectiveViewPages::SELECTION_A);
    EXPECT_FALSE(view->getSearchBar()->IsShown());
    EXPECT_EQ(view->getEditorA()->GetId(), 364);
    EXPECT_EQ(view->getEditorB()->GetId(), 365);
    EXPECT_TRUE(view->getFilterA()->IsShownOnScreen());
    // Filter B already exists and can be used from code; it just lies on a page that is not
    // displayed.
    EXPECT_FALSE(view->getFilterB()->IsShownOnScreen());
}

TEST_F(SelectiveViewAreaTest, TabsSwitchThePagesAndKeepEachSidesContent)
{
    const auto code = addCode(L"A");
    PassageCommand::executeNewCoding(text, Range(10, 10), code);
    // Side B is filled while its own tab is open. The coding from 10 to 20 gives the editor one
    // block, which the later tab changes must not lose.
    view->setActiveTab(363);
    select(view->getFilterB(), {text}, {code}, CodeFilterOperator::OR);
    ASSERT_EQ(view->getEditorB()->getData().size(), 1U);
    view->setActiveTab(362);
    // The page change is given time to be handled before visibility is checked.
    testsupport::waitForInputHandled();
    EXPECT_EQ(view->getFilterBook()->getCurrentPage(), SelectiveViewPages::COMPARISON_AB);
    EXPECT_TRUE(view->getFilterA()->IsShownOnScreen());
    EXPECT_TRUE(view->getFilterB()->IsShownOnScreen());
    EXPECT_TRUE(view->getFilterSeparator()->IsShownOnScreen());
    EXPECT_TRUE(view->getEditorSeparator()->IsShownOnScreen());
    EXPECT_TRUE(view->getCommentAreaA()->IsShownOnScreen());
    EXPECT_TRUE(view->getCommentAreaB()->IsShownOnScreen());
    // An id that belongs to no tab is ignored, and the comparison stays open.
    view->setActiveTab(999);
    EXPECT_EQ(tab(), 362) << "not a tab";
    view->setActiveTab(363);
    testsupport::waitForInputHandled();
    EXPECT_FALSE(view->getFilterA()->IsShownOnScreen());
    EXPECT_EQ(view->getEditorB()->getData().size(), 1U) << "editor B kept its content";

    // Reset empties both the filter and the editor it feeds. The assertions look at side B because
    // that is where content was set.
    view->reset();
    EXPECT_TRUE(view->getFilterB()->getFilterData().empty());
    EXPECT_TRUE(view->getEditorB()->getData().empty());
    EXPECT_EQ(tab(), 363) << "reset keeps the tab";
}

TEST_F(SelectiveViewAreaTest, TheRichTextRecordCarriesBothSides)
{
    const auto a = addCode(L"A");
    const auto b = addCode(L"B");
    const auto child = addCode(L"B1", b);
    select(view->getFilterA(), {}, {}, CodeFilterOperator::OR);
    // An operator without any codes has no effect on what is shown, but the record must still
    // carry it.
    view->getFilterB()->setCodeFilterData(CodeFilterData{{}, false, CodeFilterOperator::NAND});
    auto empty = view->getRTFExportData();
    // The view returns the record through a base type, so the cast checks the actual type and
    // gives null for another one. The result points into the object held by the owning variable,
    // which must outlive its use.
    auto* record = dynamic_cast<SelectiveRTFExportData*>(empty.get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->viewId, 360);
    EXPECT_EQ(record->editor, view->getEditorA());
    EXPECT_EQ(record->editorB, view->getEditorB());
    EXPECT_TRUE(record->title.empty());
    EXPECT_TRUE(record->codes.empty() && record->codesB.empty());
    EXPECT_TRUE(record->texts.empty() && record->textsB.empty());
    EXPECT_EQ(record->codeOperatorB, CodeFilterOperator::NAND);

    // B has a subcode and the subcode flag is set, yet the record is expected to list just the two
    // codes chosen: subcodes are not added to the list.
    select(view->getFilterA(), {text}, {a, b}, CodeFilterOperator::AND, true);
    select(view->getFilterB(), {}, {b}, CodeFilterOperator::OR);
    const auto filled = view->getRTFExportData();
    // The pointer now looks into the second record; the first one is kept but no longer read.
    record = dynamic_cast<SelectiveRTFExportData*>(filled.get());
    ASSERT_EQ(record->codes.size(), 2U) << "no subcodes: " << child->getId();
    EXPECT_EQ(record->texts.size(), 1U);
    EXPECT_EQ(record->codeOperatorA, CodeFilterOperator::AND);
    EXPECT_EQ(record->codesB.size(), 1U);
}

TEST_F(SelectiveViewAreaTest, TheSelectionRecordLeavesOutWhatIsGone)
{
    const auto a = addCode(L"A");
    const auto b = addCode(L"B");
    addCode(L"A1", a);
    // Activated first so that the coding made further down reaches editor A; the selection's
    // editor is rebuilt after a coding only while its filter is active.
    view->doSetActive(true);
    select(view->getFilterA(), {text}, {a, b}, CodeFilterOperator::OR, true);
    // Taken before the code is deleted and kept to the end, to compare an old record with a fresh
    // one.
    const auto before = view->getRTFExportData();
    SelectionViewExportData data = view->getExportData();
    // A1 is a subcode of A and is not counted. The record names the two chosen codes and passes
    // the wish for subcodes on as a flag.
    EXPECT_EQ(data.a.codes.size(), 2U);
    EXPECT_TRUE(data.a.withSubcodes);
    EXPECT_EQ(data.a.startBlock, nullptr) << "editor A shows nothing: nothing is coded";
    EXPECT_EQ(data.b.texts.size(), 0U);

    PassageCommand::executeNewCoding(text, Range(0, 5), b);
    // The data is a value taken at one moment, so it has to be fetched again to see the new
    // coding.
    data = view->getExportData();
    EXPECT_NE(data.a.startBlock, nullptr);
    EXPECT_EQ(data.a.startBlock, view->getEditorA()->getStartBlock());

    // Deleting B shortens a newly fetched record to one code, while the one taken earlier still
    // has both and so does not depend on the filter's current selection.
    CodeCommand::createDeleteCodeCommand(b)->execute();
    const auto* record = dynamic_cast<SelectiveRTFExportData*>(before.get());
    EXPECT_EQ(record->codes.size(), 2U) << "a record does not follow later changes";
    data = view->getExportData();
    ASSERT_EQ(data.a.codes.size(), 1U);
    EXPECT_EQ(data.a.codes.front(), a);
}

TEST_F(SelectiveViewAreaTest, TheTableViewAnswersWithTheTableOfItsTab)
{
    EXPECT_EQ(tables->GetId(), 368);
    EXPECT_EQ(tables->getActiveTable(), tables->getTCTable());
    EXPECT_EQ(tables->getTCTable()->getType(), Table::TEXTS_BY_CODES);
    EXPECT_EQ(tables->getCCTable()->getType(), Table::CODES_BY_CODES);
    EXPECT_EQ(tables->getActiveTableData(), tables->getTCTable()->getTableData());
    // Chooses the second tab by its id, 369. The active table and its data follow the tab, and the
    // first table and its comment area are hidden.
    tables->getSelector()->setSelection(369);
    EXPECT_EQ(tables->getActiveTable(), tables->getCCTable());
    EXPECT_EQ(tables->getActiveTableData()->getCalculation(), Calculation::INTERSECTION);
    EXPECT_FALSE(tables->getTCTable()->IsShown());
    EXPECT_FALSE(tables->getTCCommentArea()->IsShown());

    const auto code = addCode(L"A");
    tables->getCCTable()->setCodeFilterData(CodeFilterData{{code}});
    // Setting the filter once applies it once; a higher count would mean the table was calculated
    // more often than needed.
    EXPECT_EQ(tables->getCCTable()->getApplyCount(), 1);
    // The reset is called with the second tab open and must clear that table's filter, not just
    // the filter of the table shown at the start.
    tables->reset();
    EXPECT_TRUE(tables->getCCTable()->getFilterData().empty());
    EXPECT_EQ(tables->getActiveTable(), tables->getCCTable()) << "reset keeps the tab";
}
