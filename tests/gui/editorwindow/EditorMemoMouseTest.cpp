// The memo targets of the mouse, driven with wxUIActionSimulator: a comment marker toggles its
// memos, a follow-up link adds the user's memo after the AI impulse, the delete icon deletes a
// memo, hovering the icon changes its surface, and a quote label asks for a pin.
#include "MemoTestSupport.h"
#include "controllers/wiring/PinRequests.h"
#include "gui/editor/QuotePolicy.h"
#include "gui/styles/Colours.h"
#include "utils/GlobalEventManager.h"

#include <wx/uiaction.h>

namespace editorwintest {
namespace {

// Drives the editor with real pointer events, from showing a document to a finished click. A test
// opens the editor with showForMouse(), finds a client point through the editor's own geometry or
// hit test, and hands it to click(), which moves, presses, waits and repaints. m_releases ties the
// handler bound in showForMouse() to the wait in click(), so click() times out on an editor opened
// any other way.
class EditorMemoMouseTest : public MemoEditorTest {
protected:
    // The board is reached through PinRequests and not owned by the fixture, so it is cleared
    // before and after each test; the quote label test counts on exactly one request.
    EditorMemoMouseTest() { PinRequests::getRecordingPinBoard().clear(); }
    ~EditorMemoMouseTest() override { PinRequests::getRecordingPinBoard().clear(); }

    /// The editor painted, with click sequences ended only by the test.
    Editor* showForMouse(const std::shared_ptr<Document>& document, int style = 0)
    {
        Editor* editor = show(document, style);
        editor->setClickInterval(3600 * 1000);
        // Skip() passes the release on to the editor's own handling; without it the event would be
        // counted and then stop here.
        editor->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++m_releases;
            event.Skip();
        });
        paint(editor);
        return editor;
    }

    static void paint(Editor* editor) { editorwintest::repaintAndWait(editor); }

    // Takes client coordinates, while the simulator works in screen coordinates, hence the
    // conversion.
    void moveTo(Editor* editor, const wxPoint& point)
    {
        editorwintest::movePointerAndWait(m_sim, editor->ClientToScreen(point));
    }

    void click(Editor* editor, const wxPoint& point)
    {
        moveTo(editor, point);
        const int before = m_releases;
        m_sim.MouseClick();
        // The release is delivered only while events are processed, so the loop yields until the
        // count passes its value from before the press, for at most five seconds.
        for (wxStopWatch watch; m_releases <= before && watch.Time() < 5000;) {
            wxTheApp->Yield();
        }
        // A fatal assertion leaves only this function; the calling test continues with its own
        // checks.
        ASSERT_GT(m_releases, before);
        // With the interval set to an hour, the sequence has to be ended by hand, or a second
        // click() in the same test could still belong to the first one's sequence.
        editor->endClick();
        testsupport::waitForInputHandled();
        paint(editor);
    }

    /// The centre of the first comment marker.
    static wxPoint markerPoint(Editor* editor)
    {
        editor->calcVisibleComments();
        const auto& markers = editor->getVisibleComments()->getMarkers();
        // Non-fatal, because fatal assertions need a function that returns void; without a marker
        // the caller gets (0, 0).
        EXPECT_FALSE(markers.empty());
        if (markers.empty()) {
            return {};
        }
        const wxRect& rect = markers.front().getRect();
        // Aims left of the rectangle's middle, in whole pixels: a height of 24 gives 24 * 5 / 16 =
        // 7 to the right and 12 down.
        return {rect.x + rect.height * 5 / 16, rect.y + rect.height / 2};
    }

    /// A window point on the block's follow-up link, found by the editor's own hit test.
    static wxPoint followUpPoint(Editor* editor, Block* block)
    {
        const wxRect link = block->getFollowUpRect();
        // Block positions count from the top of the content, so the scroll position is taken off
        // to get a window coordinate.
        const int top = editor->getBlockPos(block).y - editor->getScrollPosition();
        for (int y = top; y < top + block->getSize().GetHeight(); y += 2) {
            for (int x = 0; x < editor->GetClientSize().GetWidth(); x += 4) {
                if (editor->getFollowUpBlockOn(wxPoint(x, y)) == block) {
                    // The first hit is the topmost sampled row, so the point is moved inwards: 2
                    // right, half the horizontal step, and down by 2 or half the link's height if
                    // that is less. A link 1 pixel high gives 0.
                    return {x + 2, y + std::min(2, link.height / 2)};
                }
            }
        }
        ADD_FAILURE() << "no follow-up link on screen";
        return {};
    }

    GlobalCatcherEventFilter m_filter;
    wxUIActionSimulator m_sim;
    int m_releases = 0;
};

TEST_F(EditorMemoMouseTest, AClickOnAMarkerTogglesTheMemosOfItsComments)
{
    const auto text = textOf(L"Hello world and more");
    const auto comment = commentWith(text, Range(0, 5), {L"note"});
    Editor* editor = showForMouse(text);
    const wxPoint marker = markerPoint(editor);
    click(editor, marker);
    EXPECT_EQ(chainOf(editor), L"T0-5|M:note|T5-20");
    EXPECT_EQ(caretOf(editor), 0) << "the press on a marker leaves the caret";
    // The marker is looked up again, since opening the memo has changed the layout since the first
    // click.
    click(editor, markerPoint(editor));
    EXPECT_EQ(chainOf(editor), L"T0-20");
}

TEST_F(EditorMemoMouseTest, AClickOnTheFollowUpLinkAddsAMemoRightAfterTheImpulse)
{
    const auto text = textOf(L"Hello world and more");
    const auto ai = commentWith(text, Range(0, 5), {L"impulse"}, true);
    addMemo(ai, L"later");
    // The impulse is answered by nothing yet: the user's memo goes between it and "later".
    ai->insertMemo(ai->getMemos(TypeFilter<Memo>()).back(), 0);
    Editor* editor = showForMouse(text);
    editor->showAllComments();
    paint(editor);
    // Moving the last memo to index 0 puts "later" in front, which leaves the impulse as the last
    // memo and the third block of the chain.
    ASSERT_EQ(chainOf(editor), L"T0-5|M:later|M:impulse|T5-20");
    Block* impulse = editor->getFirstBlock()->getNextBlock()->getNextBlock();
    ASSERT_TRUE(Editor::createDefaultQuotePolicy()->shouldShowFollowUp(impulse));

    click(editor, followUpPoint(editor, impulse));
    const auto memos = ai->getMemos(TypeFilter<Memo>());
    ASSERT_EQ(memos.size(), 3u);
    EXPECT_EQ(memos.back()->getDocType(), 2);
    // The new memo is still empty, hence "M:" with nothing after it, directly behind the impulse.
    EXPECT_EQ(chainOf(editor), L"T0-5|M:later|M:impulse|M:|T5-20");
    EXPECT_TRUE(editor->isCaretInMemo());
    type(editor, L"mine");
    editor->writeBuffer();
    EXPECT_EQ(memos.back()->getContent(), L"mine");
}

TEST_F(EditorMemoMouseTest, HoveringTheDeleteIconTintsTheSurfaceAndAClickDeletesTheMemo)
{
    const auto text = textOf(L"Hello world and more");
    const auto comment = commentWith(text, Range(0, 5), {L"first", L"second"});
    Editor* editor = showForMouse(text);
    editor->showAllComments();
    paint(editor);
    editor->calcVisibleMemoDeleteTargets();
    ASSERT_EQ(editor->getMemoDeleteTargets().size(), 2u);
    // A copy, so it stays usable when the editor rebuilds its list; it refers to the memo weakly
    // and does not keep it alive.
    const Editor::MemoDeleteTarget second = editor->getMemoDeleteTargets()[1];
    const wxPoint icon =
        second.icon.GetTopLeft() + wxPoint(second.icon.width / 2, second.icon.height / 2);

    moveTo(editor, icon);
    EXPECT_TRUE(editor->isDeleteIconHovered());
    const auto secondMemo = second.memo.lock();
    EXPECT_EQ(editor->determineHoveredMemoBackgroundColour(secondMemo, nullptr),
              EDITOR_MEMO_BG_HOVER_CLR);
    moveTo(editor, wxPoint(second.area.x + 40, second.area.y + second.area.height / 2));
    EXPECT_FALSE(editor->isDeleteIconHovered()) << "still in the area, off the icon";

    click(editor, icon);
    EXPECT_EQ(comment->getMemos(TypeFilter<Memo>()).size(), 1u);
    EXPECT_EQ(chainOf(editor), L"T0-5|M:first|T5-20");
}

TEST_F(EditorMemoMouseTest, AClickOnAQuoteLabelAsksForThePin)
{
    const auto text = textOf(L"Hello world");
    Editor* editor = showForMouse(text, Editor::STYLE_QUOTE_LABELS);
    Block* block = editor->getFirstBlock();
    const wxRect label = block->getQouteRect();
    ASSERT_GT(label.width, 0) << "the text shows its label";
    wxPoint point;
    const int top = editor->getBlockPos(block).y - editor->getScrollPosition();
    // (0, 0) means "not found yet". The inner break leaves only the row, and this condition then
    // ends the outer loop; a found point has x of at least 2, so the two cannot be confused.
    for (int y = top; y < top + block->getSize().GetHeight() && point == wxPoint(); y += 2) {
        for (int x = 0; x < editor->GetClientSize().GetWidth(); x += 4) {
            if (editor->isImmediateQuoteClickTarget(wxPoint(x, y))) {
                point = wxPoint(x + 2, y + 1);
                break;
            }
        }
    }
    ASSERT_NE(point, wxPoint());
    click(editor, point);
    const auto& requests = PinRequests::getRecordingPinBoard().getRequests();
    ASSERT_EQ(requests.size(), 1u);
    // "Hello world" has 11 characters, so both the item and its origin cover the whole text.
    EXPECT_EQ(requests[0].item.getDocRange(), DocRange(text, Range(0, 11)));
    EXPECT_EQ(requests[0].origin, DocRange(text, Range(0, 11)));
}

}  // namespace
}  // namespace editorwintest
