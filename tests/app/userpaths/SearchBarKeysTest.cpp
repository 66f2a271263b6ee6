// The text view's search bar and the keys after it: Esc closes the bar with the hit selected,
// and Right collapses that selection to its end, as after any selection.
#include "UserPathsTestSupport.h"

#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/WindowCapture.h"
#include "gui/textview/TextViewArea.h"
#include "gui/views/SearchBar.h"

using namespace userpaths;

namespace {

class SearchBarKeysTest : public UserPathTest {};

}  // namespace

TEST_F(SearchBarKeysTest, RightAfterEscCollapsesTheHitToItsEnd)
{
    const std::wstring words = L"We walked over the hill to the city every day.";
    const auto text = addText(L"Interview", words);
    Editor* editor = main->getTextViewArea()->getEditor();
    clickRow(texts, text->getId());
    ASSERT_TRUE(waitFor([&] { return blockOf(editor, text, 0) != nullptr; }, 4000));
    moveTo(screenPointAt(editor, text, 0));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));

    press('F', wxMOD_CONTROL);
    wxTextCtrl* term = main->getTextViewArea()->getSearchBar()->getTermField()->getTextCtrl();
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == term; }));
    simulator.Text("city");
    ASSERT_TRUE(waitFor([&] { return term->GetValue() == "city"; }));
    // Straight after the typed term: the click into the text above must not clear the hit later,
    // when its interval for a second click runs out.
    press(WXK_DOWN);
    const int hit = static_cast<int>(words.find(L"city"));
    ASSERT_TRUE(waitFor([&] {
        return selectedRanges(editor) == std::vector<Range>{Range(hit, 4)};
    })) << "the search selected the hit; selected"
        << ::testing::PrintToString(selectedRanges(editor)) << ", caret at "
        << editor->getCaretPosition().getPos() << ", focus on the term field "
        << (wxWindow::FindFocus() == term);
    press(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return wxWindow::FindFocus() == editor; }));
    ASSERT_EQ(selectedRanges(editor), std::vector<Range>{Range(hit, 4)}) << "Esc keeps the hit";

    press(WXK_RIGHT);
    Block* block = editor->getBlockWithCaret();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getCaretPos(), hit + 4);
    EXPECT_TRUE(selectedRanges(editor).empty());
}
