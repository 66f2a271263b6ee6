// The summary view in the real main window: a text picked in the texts panel while the summary
// view is shown, with its codings and, once the memos toggle is clicked, its comments' memos; a
// code's codings in the order of the texts panel, which a drag there changes at once.
#include "MainFrameClicks.h"
#include "MainFrameTestSupport.h"
#include "commands/CodeCommand.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "gui/contentviews/SummaryViewArea.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7GroupedButton.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filters/SummaryFilter.h"
#include "gui/managers/CodeManager.h"
#include "gui/managers/GroupManager.h"
#include "gui/managers/TextManager.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/views/ViewPanelArea.h"
#include "gui/views/ViewSelector.h"

#include "gui/draw/ScrollTestSupport.h"
#include "gui/managers/ManagerRowsOnScreen.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <set>

using mainframetest::MainFrameTest;
using mainframetest::saveScreenshot;
using mainframetest::useMode;

namespace {

// Drives the window through simulated pointer input. Such input is handled in the event loop, so
// the tests wait for its effect before they rely on it.
class MainFrameSummaryViewTest : public MainFrameTest {
protected:
    void clickOn(wxWindow* window) { mainframetest::clickCentre(simulator, window); }
    void clickRow(Manager* manager, int businessId)
    {
        mainframetest::clickManagerRow(simulator, manager, businessId);
    }
    // The memo is attached before the comment is inserted, so the comment enters its text with the
    // memo already in place.
    std::shared_ptr<Comment> commentWithMemo(const std::shared_ptr<Text>& text, Range range,
                                             const std::wstring& note)
    {
        auto comment = PassageRegistry::create(text, range);
        comment->insertMemo(DocumentRegistry::createMemo(comment, note, {0}), -1);
        PassageRegistry::insert(comment, true);
        return comment;
    }

    controlstest::CatcherFilter catcher;
    wxUIActionSimulator simulator;
};

}  // namespace

TEST_F(MainFrameSummaryViewTest, ATextWithCodingsAndCommentMemos)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    // The cast gives null both for a missing view and for one of another type, and the assertion
    // ends the test before the pointer is used.
    auto* view = dynamic_cast<SummaryViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_SUMMARY));
    ASSERT_NE(view, nullptr) << "the view container holds the summary view";

    Q7GroupedButton* tab = main->getViewSelector()->getTab(VIEW_ID_SUMMARY);
    ASSERT_NE(tab, nullptr);
    clickOn(tab);
    // The click takes effect only when its events are handled, so the selection is polled for up
    // to two seconds. On a timeout the message shows which view is selected instead.
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == VIEW_ID_SUMMARY; }, 2000))
        << main->getViewSelector()->getSelectedViewId();
    EXPECT_EQ(main->getViewPanelArea()->getShownView(), view);
    const std::shared_ptr<Project> project = Project::getActiveProject();
    const std::wstring content =
        L"I moved to the city for my studies and stayed because of the work. "
        L"My family still lives in the village, and I visit them every month. "
        L"The hardest part was finding friends in the first year.";
    auto text = DocumentRegistry::createText(L"Interview Anna", content, {0}, project);
    DocumentRegistry::insert(text, -1, project, true);
    CodeCommand::createNewCodeCommand(L"Motives", project->getRootCode(), -1)->execute();
    // Fetched before the next code is created, because getRecent would then return that one.
    const auto motives = CodeRegistry::getRecent();
    CodeCommand::createNewCodeCommand(L"Family", project->getRootCode(), -1)->execute();
    const auto family = CodeRegistry::getRecent();
    // A Range is a start and a length: (0, 67) covers the first sentence with its trailing blank,
    // and (2, 5) further down covers the word "moved".
    PassageCommand::executeNewCoding(text, Range(0, 67), motives);
    PassageCommand::executeNewCoding(text, Range(68, 68), family);
    commentWithMemo(text, Range(137, 20), L"Loneliness in the first year: ask again later.");
    commentWithMemo(text, Range(2, 5), L"Moving is her own word for it.");
    // Lets pending events run first, so that the texts panel can show the new row before it is
    // clicked.
    testsupport::waitForInputHandled();

    clickRow(MainFrame::getTextManager(), text->getId());
    ASSERT_TRUE(controlstest::waitFor(
        [&] {
            return view->getFilter()->getSelectedObject() ==
                   std::static_pointer_cast<Memoable>(text);
        },
        3000))
        << "the text picked in the texts panel reaches the summary filter";
    clickOn(view->getFilter()->getMemosButton());
    ASSERT_TRUE(view->getFilter()->getData().showMemos);

    std::set<const Document*> shown;
    int memoBlocks = 0;
    // Walks the editor's chain of blocks from the start to the null at its end, noting each
    // block's document and counting the blocks that belong to a memo. Blocks are counted, not
    // memos, so a memo split over two blocks would count twice.
    const auto countBlocks = [&] {
        // The lambda runs repeatedly while polling. Without the reset, two memo blocks would be
        // counted as four on the second pass.
        shown.clear();
        memoBlocks = 0;
        for (Block* block = view->getEditor()->getStartBlock(); block != nullptr;
             block = block->getNextBlock()) {
            shown.insert(block->getDocument().get());
            memoBlocks += dynamic_cast<const Memo*>(block->getDocument().get()) != nullptr ? 1 : 0;
        }
        return memoBlocks;
    };
    // The result is ignored on purpose of the checks below: after a timeout they still run and
    // report the count actually found.
    controlstest::waitFor([&] { return countBlocks() == 2; }, 3000);
    testsupport::waitForInputHandled();
    // Counted again because the events handled since the last poll may have changed the blocks.
    countBlocks();
    EXPECT_TRUE(shown.count(text.get()) == 1);
    EXPECT_EQ(memoBlocks, 2);
    saveScreenshot(main->getMainPanel(), "summary-view-text");
}

TEST_F(MainFrameSummaryViewTest, CodingsFollowTheProjectsOrderOfTexts)
{
    showAt(1400, 900);
    useMode(GlobalMode::ANALYSIS);
    auto* view = dynamic_cast<SummaryViewArea*>(main->getViewPanelArea()->getView(VIEW_ID_SUMMARY));
    ASSERT_NE(view, nullptr);
    // Holds the texts, the code and the group until the test ends, so the plain document pointers
    // compared below stay valid.
    const mainframetest::CodedTexts coded;
    testsupport::waitForInputHandled();
    clickOn(main->getViewSelector()->getTab(VIEW_ID_SUMMARY));
    ASSERT_TRUE(controlstest::waitFor(
        [&] { return main->getViewSelector()->getSelectedViewId() == VIEW_ID_SUMMARY; }, 2000));
    Editor* editor = view->getEditor();
    // The summary of the code: its codings in every text, in the project's order of texts.
    clickRow(MainFrame::getCodeManager(), coded.code->getId());
    // Waiting for the number alone lets the next line report a wrong order as such. Runs are
    // counted, so a text appearing in two separate places would give four entries and not pass.
    ASSERT_TRUE(controlstest::waitFor([&] { return coded.shownIn(*editor).size() == 3; }, 3000));
    EXPECT_EQ(coded.shownIn(*editor), coded.documents({0, 1, 2}));
    // A text dragged to the top of the texts panel leads at once.
    ASSERT_TRUE(mainframetest::dragManagerRow(simulator, MainFrame::getTextManager(),
                                              coded.texts[2]->getId(), coded.texts[0]->getId()));
    // The number of texts is three before and after the drag, so it cannot show that the view was
    // updated. The wait therefore compares the whole order, which goes from 0, 1, 2 to 2, 0, 1.
    EXPECT_TRUE(controlstest::waitFor(
        [&] {
            return coded.shownIn(*editor) == coded.documents({2, 0, 1});
        },
        3000));
    // The summary of the group: its members in the group's order.
    clickRow(MainFrame::getGroupManager(), coded.group->getId());
    // The group holds two of the three texts, so the drop from three entries to two shows that the
    // group's summary has replaced the code's.
    ASSERT_TRUE(controlstest::waitFor([&] { return coded.shownIn(*editor).size() == 2; }, 3000));
    EXPECT_EQ(coded.shownIn(*editor), coded.documents({2, 0}));
}
