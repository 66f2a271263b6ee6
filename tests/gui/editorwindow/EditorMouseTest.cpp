// The editor's mouse on a real window under the virtual display: the pointer and buttons are
// driven with wxUIActionSimulator, the click sequences ended by the test once the releases
// arrived (so a loaded machine cannot split or join them).
#include "gui/editorwindow/Editor.h"

#include "TypingTestSupport.h"
#include "commands/CommandRegistry.h"
#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Memo.h"
#include "data/Selection.h"
#include "gui/draw/ScrollBar.h"
#include "gui/draw/WindowCapture.h"
#include "gui/editor/Block.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/EditorPassageHandler.h"
#include "support/PointerMoves.h"
#include "utils/GlobalEventManager.h"
#include "utils/timestamp/Timestamp.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <string>
#include <vector>

using editorwintest::ActionSpy;
using editorwintest::TypingTest;

namespace {

// The paragraph separator takes one position in the content, so ranges must count it. In "alpha
// beta" + PS + "second line here" it stands at 11, and the second paragraph starts at 12.
constexpr wchar_t kMousePS = 0x2029;

/// Counts the releases the editor receives.
class MouseTestReleaseCounter {
public:
    explicit MouseTestReleaseCounter(wxWindow* window)
    {
        // Skip() hands the release on to the editor's own handling; without it the editor would
        // never see a button go up. The handler captures `this`, so the counter must keep its
        // address while the window can deliver events, which is why the fixture holds it by
        // pointer.
        window->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            ++count;
            event.Skip();
        });
    }
    int count = 0;
};

// The tests follow one path: showDoc() builds and paints the editor, pointAt() turns a text
// position into a window point, and click() or drag() plays real input there and waits until it is
// handled. Only then may a test read selections or the caret, since simulated input arrives
// through the event loop and not inside the simulator's call.
class EditorMouseTest : public TypingTest {
protected:
    /// An editor showing the document, laid out and painted, with the click sequences ended
    /// only by the test.
    Editor* showDoc(const std::shared_ptr<Document>& document, int style = 0)
    {
        Editor* editor = makeEditor(style);
        // With an interval of an hour no timer ends a click sequence during a test; click() does
        // it with endClick(). A slow machine therefore cannot turn a double click into two single
        // ones.
        editor->setClickInterval(3600 * 1000);
        editor->getScrollBar()->setUseSynchronousScrollEvents(true);
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        paint(editor);
        // Each editor gets a counter of its own that starts at 0. Until this line has run there is
        // none, and click() must not be called.
        m_releases = std::make_unique<MouseTestReleaseCounter>(editor);
        return editor;
    }

    static void paint(Editor* editor) { editorwintest::repaintAndWait(editor); }

    /// The block of the shown chain holding the document position.
    static Block* blockOf(Editor* editor, int position)
    {
        return editorwintest::blockHolding(editor, position);
    }

    /// A window point just right of the caret line before `position` (on the character there),
    /// `below` pixels under the middle of the line.
    static wxPoint pointAt(Editor* editor, int position, int below = 0, int right = 2)
    {
        // The block's position is in the coordinates of the whole laid out text, so the scroll
        // position is taken off to reach the window; the caret's rectangle is relative to the
        // block. With `below` set to half the caret's height plus 2, the point lies about 2 pixels
        // under the caret's lower edge, in the band of the underlines.
        Block* block = blockOf(editor, position);
        EXPECT_NE(block, nullptr);
        // A function that returns a value cannot use ASSERT, so a missing block is recorded as a
        // failure and the point (0, 0) is returned instead of going through a null pointer.
        if (block == nullptr) {
            return {};
        }
        const wxRect caret = block->getCaretRectOn(position);
        const int left = editor->getBlockRect(block).x;
        const int top = editor->getBlockPos(block).y - editor->getScrollPosition();
        return {left + caret.x + right, top + caret.y + caret.height / 2 + below};
    }

    void moveTo(Editor* editor, const wxPoint& point)
    {
        // The simulator works in screen coordinates, the tests in those of the editor's client
        // area.
        controlstest::movePointerAndWait(m_sim, editor->ClientToScreen(point));
    }

    // `count` is the total since the editor was made, not the number still to come, so callers add
    // to the count they read before. The wait runs the event loop for up to 5 seconds. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void waitForReleases(int count)
    {
        for (wxStopWatch watch; m_releases->count < count && watch.Time() < 5000;) {
            wxTheApp->Yield();
        }
        ASSERT_GE(m_releases->count, count);
    }

    /// `clicks` clicks at the point with the modifiers held; the sequence is then reported.
    void click(Editor* editor, const wxPoint& point, int modifiers = wxMOD_NONE, int clicks = 1)
    {
        moveTo(editor, point);
        // Read before the first press, so that exactly the releases of this call are waited for.
        const int before = m_releases->count;
        if (modifiers != wxMOD_NONE) {
            m_sim.KeyDown(0, modifiers);
        }
        for (int i = 0; i < clicks; ++i) {
            m_sim.MouseClick();
        }
        waitForReleases(before + clicks);
        // The modifiers go up only once all releases have arrived. Let go earlier, a click still
        // in the queue could be handled without them.
        if (modifiers != wxMOD_NONE) {
            m_sim.KeyUp(0, modifiers);
        }
        // Ends the sequence by hand, as the interval never runs out here. Without it the next
        // click() would count as a further click of this one, and two plain clicks would act as a
        // double click.
        editor->endClick();
        testsupport::waitForInputHandled();
    }

    /// Presses at `from`, moves in steps to `to` and, unless `release` is false, releases there.
    void drag(Editor* editor, const wxPoint& from, const wxPoint& to, bool release = true)
    {
        moveTo(editor, from);
        m_sim.MouseDown();
        testsupport::waitForInputHandled();
        // The pointer goes in several moves, as a hand would move it, so the editor sees motion
        // while the button is down. Multiplying before dividing keeps the steps apart and makes
        // the sixth one land exactly on `to`; `i / kSteps` on its own would be 0 for the first
        // five.
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            moveTo(editor, from + (to - from) * i / kSteps);
        }
        // With `release` false the button stays down when the method returns, so a test can look
        // at the drag in progress. That test must then send MouseUp itself, or the button is still
        // held for whatever follows.
        if (release) {
            m_sim.MouseUp();
            testsupport::waitForInputHandled();
        }
    }

    // The ranges keep the editor's order, which the comparisons rely on: a selection that has just
    // been made or made current stands last.
    static std::vector<Range> selectedRanges(Editor* editor)
    {
        std::vector<Range> result;
        for (const auto& selection : editor->getSelections()) {
            result.push_back(selection->getRange());
        }
        return result;
    }

    std::shared_ptr<Code> newCode(const std::wstring& name)
    {
        // The new code is fetched as the registry's most recent one, so no other code may be
        // created between the two calls.
        CodeRegistry::create(name, project, false);
        return CodeRegistry::getRecent();
    }

    wxUIActionSimulator m_sim;
    std::unique_ptr<MouseTestReleaseCounter> m_releases;
};

// ---- Clicks ----

TEST_F(EditorMouseTest, AClickPlacesTheCaretTakesTheFocusAndTypingLandsThere)
{
    auto doc = textOf(L"alpha beta gamma");
    // A second control gives the focus somewhere else to be. The check that the editor lacks it
    // makes the later HasFocus() a result of the click and not of the setup.
    auto* other = new wxTextCtrl(frame, wxID_ANY);
    frame->GetSizer()->Add(other);
    Editor* editor = showDoc(doc);
    frame->Layout();
    other->SetFocus();
    testsupport::waitForInputHandled();
    ASSERT_FALSE(editor->HasFocus());

    ActionSpy spy(editor, {EditorAction::EDITOR_CLICK_STARTED, EditorAction::EDITOR_CLICKED,
                           EditorAction::CARET_MOVED_BY_USR});
    click(editor, pointAt(editor, 6));
    // Position 6 is the "b" of "beta". The point lies 2 pixels right of its left edge, so the
    // nearer caret place is the one before the letter.
    EXPECT_EQ(caretOf(editor), 6);
    EXPECT_TRUE(editor->HasFocus());
    EXPECT_EQ(spy[EditorAction::EDITOR_CLICK_STARTED], 1);
    EXPECT_EQ(spy[EditorAction::EDITOR_CLICKED], 1);
    EXPECT_GE(spy[EditorAction::CARET_MOVED_BY_USR], 1);
    // (-1, -1) is the value the press point has when no button is held on the text; the release
    // has to restore it.
    EXPECT_EQ(editor->getMouseDownPoint(), wxPoint(-1, -1));

    m_sim.Char('x');
    // The typed character comes through the event loop, so the text is polled for up to 5 seconds.
    // The comparison after the loop then shows where it landed, or fails if it never came.
    for (wxStopWatch watch;
         doc->getContent().find(L'x') == std::wstring::npos && watch.Time() < 5000;) {
        wxTheApp->Yield();
    }
    EXPECT_EQ(doc->getContent(), L"alpha xbeta gamma");
}

TEST_F(EditorMouseTest, ShiftAndControlClicksWorkOnTheSelections)
{
    auto doc = textOf(L"alpha beta gamma delta");
    Editor* editor = showDoc(doc);
    click(editor, pointAt(editor, 6));
    // Range takes a start and a length: 17 and 5 cover "delta", up to 22. The caret stays at 6,
    // and the Shift click below extends from there to 10, giving Range(6, 4).
    editor->addSelection(doc, Range(17, 5));

    // Shift extends from the caret to the click and keeps the other selection.
    click(editor, pointAt(editor, 10), wxMOD_SHIFT);
    EXPECT_EQ(selectedRanges(editor), (std::vector<Range>{Range(17, 5), Range(6, 4)}));

    // Control into the first selection makes it current, with the handles, the caret at its
    // nearer end (the end: 21 is closer to 22 than to 17) and the other selection kept.
    click(editor, pointAt(editor, 21), wxMOD_CONTROL);
    ASSERT_EQ(editor->getSelections().size(), 2u);
    EXPECT_EQ(editor->getSelections().back()->getRange(), Range(17, 5));
    // Compares the objects, not their ranges: the handles must belong to the very selection that
    // is now current.
    EXPECT_EQ(editor->getPassageHandler()->getPassage(), editor->getSelections().back());
    EXPECT_EQ(caretOf(editor), 22);

    // A plain click clears them.
    click(editor, pointAt(editor, 2));
    EXPECT_TRUE(editor->getSelections().empty());
    EXPECT_EQ(caretOf(editor), 2);
}

TEST_F(EditorMouseTest, DoubleAndTripleClicksSelectWordsAndParagraphs)
{
    struct Case {
        const char* name;
        int position;
        int modifiers;
        int clicks;
        std::vector<Range> expected;
    };
    // "alpha  beta" + PS + "second line here": a double blank at 5..6, the text ends at 28.
    const std::vector<Case> cases = {
        {"a double click selects the word", 8, wxMOD_NONE, 2, {Range(7, 4)}},
        {"a double click on a blank selects nothing", 5, wxMOD_NONE, 2, {}},
        {"a double click behind the last character selects nothing", 28, wxMOD_NONE, 2, {}},
        {"with Control the word joins the kept selection",
         13,
         wxMOD_CONTROL,
         2,
         {Range(0, 2), Range(12, 6)}},
        {"a triple click selects the paragraph", 14, wxMOD_NONE, 3, {Range(12, 16)}},
    };
    auto doc = textOf(std::wstring(L"alpha  beta") + kMousePS + L"second line here");
    Editor* editor = showDoc(doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain click clears what the last case left and takes the caret back to 0. The small
        // selection added after it tells the two modes apart: without Control it must be gone,
        // even where the click selects nothing, and with Control it must still come first in the
        // result.
        click(editor, pointAt(editor, 0));
        editor->addSelection(doc, Range(0, 2));
        click(editor, pointAt(editor, c.position), c.modifiers, c.clicks);
        EXPECT_EQ(selectedRanges(editor), c.expected);
    }
}

TEST_F(EditorMouseTest, ParagraphNumbersSelectParagraphsOfTextsOnly)
{
    auto doc = textOf(std::wstring(L"first") + kMousePS + L"second" + kMousePS + L"third");
    Editor* editor = showDoc(doc);
    const auto& numbers = editor->getParagraphNumbers();
    ASSERT_EQ(numbers.size(), 3u);
    // The points are copied out before any click, so they do not depend on the list staying as it
    // is while the editor handles the input.
    const wxPoint first = numbers[0].rect.GetPosition() + wxPoint(2, 2);
    const wxPoint third = numbers[2].rect.GetPosition() + wxPoint(2, 2);
    ASSERT_TRUE(editor->getParagraphNumberOn(first).has_value());
    EXPECT_EQ(editor->getParagraphNumberOn(first)->number, 0);
    EXPECT_FALSE(editor->getParagraphNumberOn(wxPoint(-5, -5)).has_value());

    click(editor, first);
    // "first" has 5 characters; the separator behind it is not part of the selection.
    EXPECT_EQ(selectedRanges(editor), (std::vector<Range>{Range(0, 5)}));
    click(editor, third, wxMOD_SHIFT);
    // The Shift click extends the selection that is there instead of adding one, so a single range
    // runs from 0 to the end of "third", at 18, with both separators inside.
    ASSERT_EQ(editor->getSelections().size(), 1u);
    EXPECT_EQ(editor->getSelections().front()->getRange().getStart(), 0);
    EXPECT_EQ(editor->getSelections().front()->getRange().getEnd(), doc->getContentLength());
}

TEST_F(EditorMouseTest, AParagraphNumberOfAMemoSelectsNothing)
{
    auto doc = textOf(L"commented text");
    auto comment = PassageCommand::executeNewComment(doc, Range(0, 9));
    ASSERT_TRUE(comment);
    auto memo = DocumentRegistry::createMemo(comment);
    memo->insertTextWithParStarts(0, L"memo words", {0});
    Editor* editor = showDoc(memo, Editor::STYLE_SINGLE_DOCUMENT);
    const auto& numbers = editor->getParagraphNumbers();
    // The memo does have paragraph numbers, so the click below lands on one and the empty
    // selection says something about memos.
    ASSERT_FALSE(numbers.empty());
    click(editor, numbers[0].rect.GetPosition() + wxPoint(2, 2));
    EXPECT_TRUE(editor->getSelections().empty());
}

TEST_F(EditorMouseTest, AClickInTheUnderlineBandAsksThePopUpForBothCodings)
{
    auto doc = textOf(L"one two three four");
    // The first coding covers 4 to 13, "two three", the second 0 to 7, "one two". They share only
    // "two", so position 5 lies in both.
    auto first = std::make_shared<Coding>(doc, Range(4, 9), newCode(L"A"));
    auto second = std::make_shared<Coding>(doc, Range(0, 7), newCode(L"B"));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{first, second});
    Editor* editor = showDoc(doc);
    // The click goes 2 pixels below the text, so the gap between lines must be larger than that
    // for the point to fall into the underline band.
    ASSERT_GT(editor->getLineSpace(), 2);
    CodeAssignmentDlg* popup = editor->getCodeAssignmentPopup();

    // Below "two" both codings lie under the pointer.
    Block* block = blockOf(editor, 5);
    const wxRect caret = block->getCaretRectOn(5);
    click(editor, pointAt(editor, 5, caret.height / 2 + 2));
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->getPassages().size(), 2u);

    // On the text itself the pop-up closes.
    click(editor, pointAt(editor, 5));
    EXPECT_FALSE(popup->IsShown());
    EXPECT_TRUE(editor->getHoveredPassages().empty());
}

TEST_F(EditorMouseTest, AClickOnATimestampAnnouncesItsTime)
{
    auto doc = textOf(std::wstring(L"at ") + TS_STRING + L" we met");
    // The timestamp is tied to position 3, right behind "at ", and stands for 65000 ms, or 1:05.
    doc->bulkInsertTimestamps({{3, Timestamp(65000)}});
    Editor* editor = showDoc(doc);
    ActionSpy spy(editor, {EditorAction::TIMESTAMP_CLICKED});
    click(editor, pointAt(editor, 3, 0, 4));
    EXPECT_EQ(spy[EditorAction::TIMESTAMP_CLICKED], 1);
    // The editor reports the time after the document's conversion to media time, so the expected
    // value goes through the same conversion instead of being the plain 65000.
    EXPECT_EQ(editor->getLastTimestamp().getMillis(), doc->toMediaTime(65000));
}

// ---- Drags ----

TEST_F(EditorMouseTest, ADragSelectsAndFollowsTheScrollingView)
{
    // Eighty paragraphs make the text much taller than the window, so that the view has room to
    // scroll by 300 pixels below.
    std::wstring content;
    for (int i = 0; i < 80; ++i) {
        content += L"paragraph number " + std::to_wstring(i) + kMousePS;
    }
    auto doc = textOf(content);
    Editor* editor = showDoc(doc);
    // Gives the editor the focus first; a drag in an editor without it selects nothing.
    click(editor, pointAt(editor, 0));

    drag(editor, pointAt(editor, 2), pointAt(editor, 14), false);
    ASSERT_EQ(editor->getSelections().size(), 1u);
    EXPECT_EQ(editor->getSelections().front()->getRange(), Range(2, 12));

    // The view scrolls under the held button: the selection follows to what is now under the
    // pointer.
    editor->scrollTo(editor->getScrollPosition() + 300, ScrollBar::SCROLL_PLAIN);
    testsupport::waitForInputHandled();
    ASSERT_EQ(editor->getSelections().size(), 1u);
    EXPECT_EQ(editor->getSelections().front()->getRange().getStart(), 2);
    // The first three paragraphs take 19 characters each with their separators, so the fourth
    // starts at 57. An end beyond 63 lies in the fourth paragraph or later, while it was at 14
    // before the scroll. The exact place depends on font and line height and is left open.
    EXPECT_GT(editor->getSelections().front()->getRange().getEnd(), 3 * 21);
    m_sim.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(editor->isDragging());
    EXPECT_EQ(editor->getSelections().size(), 1u);
}

TEST_F(EditorMouseTest, ADragReachesThePointerWhenItsLastMovesComeTogether)
{
    auto doc = textOf(L"alpha beta gamma delta");
    Editor* editor = showDoc(doc);
    click(editor, pointAt(editor, 0));
    drag(editor, pointAt(editor, 0), pointAt(editor, 6), false);
    ASSERT_EQ(selectedRanges(editor), std::vector<Range>{Range(0, 6)});

    // Two moves that reach the program together: the toolkit reports the first one as a hint and
    // drops the second, whose place the editor then learns from the pointer itself.
    ASSERT_TRUE(testsupport::movePointerInOneGo({editor->ClientToScreen(pointAt(editor, 11)),
                                                 editor->ClientToScreen(pointAt(editor, 16))}));
    const std::vector<Range> reached{Range(0, 16)};
    // Polled, because the editor may learn the last place only after the moves themselves are
    // handled. The message prints -1 when there is no selection, as back() on an empty list would
    // be undefined.
    EXPECT_TRUE(controlstest::waitFor([&] { return selectedRanges(editor) == reached; }, 2000))
        << "the selection ends at "
        << (editor->hasSelections() ? selectedRanges(editor).back().getEnd() : -1);
    m_sim.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_EQ(selectedRanges(editor), reached);
}

TEST_F(EditorMouseTest, AQuickDragSelectsFromThePressToTheRelease)
{
    std::wstring content;
    for (int i = 0; i < 12; ++i) {
        content += L"line number " + std::to_wstring(i) + kMousePS;
    }
    auto doc = textOf(content);
    Editor* editor = showDoc(doc);
    const int from = 2;
    const int to = static_cast<int>(content.find(L"number 8")) + 3;
    struct Case {
        const char* name;
        std::vector<int> via;
    };
    // The first motion past the drag distance begins the drag; with no motion after it, the
    // beginning and the release must read the pointer's place.
    const Case cases[] = {{"one move to the end", {}}, {"a short move, then the jump", {from + 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(editor, pointAt(editor, 0));
        // With `right` at 0 the point lies on the caret line itself, so press and release stand
        // for exact positions and not for the characters beside them.
        moveTo(editor, pointAt(editor, from, 0, 0));
        m_sim.MouseDown();
        testsupport::waitForInputHandled();
        std::vector<wxPoint> moves;
        for (int position : c.via) {
            moves.push_back(editor->ClientToScreen(pointAt(editor, position, 0, 0)));
        }
        moves.push_back(editor->ClientToScreen(pointAt(editor, to, 0, 0)));
        ASSERT_TRUE(testsupport::movePointerInOneGo(moves));
        // The pointer rests at the end until every event is handled, then the button goes up.
        testsupport::waitForInputHandled();
        m_sim.MouseUp();
        testsupport::waitForInputHandled();
        EXPECT_EQ(selectedRanges(editor), std::vector<Range>{Range(from, to - from)});
        EXPECT_EQ(caretOf(editor), to);
    }
}

TEST_F(EditorMouseTest, TheCaretStandsAtTheEndASelectionGrewTowards)
{
    auto doc = textOf(std::wstring(L"alpha beta gamma delta") + kMousePS + L"second line");
    Editor* editor = showDoc(doc);
    struct Case {
        const char* name;
        int from;
        int to;
        /// The selection after Shift+Right, then after Shift+Left twice.
        Range grown;
        Range shrunk;
    };
    // Shift and an arrow move the end at the caret and leave the other one fixed. Forwards the
    // caret is at 10: one step right gives 6 to 11, two left 6 to 9. Backwards it is at 11 and 16
    // stays: one step right gives 12 to 16, two left 10 to 16.
    const Case cases[] = {
        {"dragged forwards", 6, 10, Range(6, 5), Range(6, 3)},
        {"dragged backwards", 16, 11, Range(12, 4), Range(10, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        click(editor, pointAt(editor, 0));
        drag(editor, pointAt(editor, c.from, 0, 0), pointAt(editor, c.to, 0, 0));
        ASSERT_EQ(selectedRanges(editor),
                  (std::vector<Range>{Range(std::min(c.from, c.to), std::abs(c.to - c.from))}));
        EXPECT_EQ(caretOf(editor), c.to);
        press(editor, WXK_RIGHT, wxMOD_SHIFT);
        EXPECT_EQ(selectedRanges(editor), std::vector<Range>{c.grown});
        press(editor, WXK_LEFT, wxMOD_SHIFT);
        press(editor, WXK_LEFT, wxMOD_SHIFT);
        EXPECT_EQ(selectedRanges(editor), std::vector<Range>{c.shrunk});
    }

    // A paragraph chosen by its number: the caret at its end, and Shift+Right goes on from
    // there into the next paragraph.
    const auto& numbers = editor->getParagraphNumbers();
    ASSERT_EQ(numbers.size(), 2u);
    click(editor, numbers[0].rect.GetPosition() + wxPoint(2, 2));
    ASSERT_EQ(selectedRanges(editor), (std::vector<Range>{Range(0, 22)}));
    EXPECT_EQ(caretOf(editor), 22);
    press(editor, WXK_RIGHT, wxMOD_SHIFT);
    // The first step takes in the separator at 22, the second the "s" of "second", so the end is
    // at 24.
    press(editor, WXK_RIGHT, wxMOD_SHIFT);
    EXPECT_EQ(selectedRanges(editor), (std::vector<Range>{Range(0, 24)}));
}

TEST_F(EditorMouseTest, ADragWithoutFocusSelectsNothingAndAReleaseOutsideEndsADrag)
{
    editorwintest::GlobalCatcherEventFilter filter;
    auto doc = textOf(std::wstring(L"first paragraph") + kMousePS + L"second paragraph");
    auto* other = new wxTextCtrl(frame, wxID_ANY);
    frame->GetSizer()->Add(other);
    Editor* editor = showDoc(doc);
    frame->Layout();
    paint(editor);
    other->SetFocus();
    testsupport::waitForInputHandled();

    // A press on a paragraph number does not focus the editor.
    const wxPoint number = editor->getParagraphNumbers().front().rect.GetPosition() + wxPoint(2, 2);
    drag(editor, number, pointAt(editor, 12));
    EXPECT_TRUE(editor->getSelections().empty());
    EXPECT_FALSE(editor->isDragging());

    // With the focus, the release outside the editor ends the drag.
    click(editor, pointAt(editor, 1));
    drag(editor, pointAt(editor, 1), pointAt(editor, 10), false);
    EXPECT_TRUE(editor->isDragging());
    // 40 pixels above the client area, so the button goes up outside the editor.
    moveTo(editor, wxPoint(editor->GetClientSize().GetWidth() / 2, -40));
    m_sim.MouseUp();
    testsupport::waitForInputHandled();
    EXPECT_FALSE(editor->isDragging());
    EXPECT_EQ(editor->getMouseDownPoint(), wxPoint(-1, -1));
    // The capture must be given back with the drag; a window that kept it would go on receiving
    // the mouse meant for others.
    EXPECT_FALSE(editor->HasCapture());
    EXPECT_EQ(editor->getSelections().size(), 1u);
}

TEST_F(EditorMouseTest, HandleDragsChangeACodingInOneUndoStep)
{
    auto doc = textOf(L"alpha     beta gamma delta");
    auto coding = std::make_shared<Coding>(doc, Range(10, 4), newCode(L"C"));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{coding});
    Editor* editor = showDoc(doc);
    // Sets the passage and paints before reading the rectangles, so that they belong to the coding
    // as it is now. The coding is fetched from the registry at each call, since a drag or an undo
    // may have put another object in its place.
    auto handle = [&](bool start) {
        editor->getPassageHandler()->setPassage(PassageRegistry::getCodings(doc).front());
        paint(editor);
        const wxRect rect = start ? editor->getPassageHandler()->getStartRect()
                                  : editor->getPassageHandler()->getEndRect();
        EXPECT_FALSE(rect.IsEmpty());
        return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    };
    click(editor, pointAt(editor, 0));

    // The start handle dragged past the end turns into the end handle.
    drag(editor, handle(true), pointAt(editor, 20), false);
    // Checked while the button is still down: once the start passes the old end at 14, that end
    // becomes the fixed side and the pointer moves the end.
    EXPECT_EQ(editor->getPassageHandler()->getSelection(), EditorPassageHandler::GRABBED_END);
    m_sim.MouseUp();
    testsupport::waitForInputHandled();
    auto codings = PassageRegistry::getCodings(doc);
    ASSERT_EQ(codings.size(), 1u);
    // " gamma" without its leading blank.
    EXPECT_EQ(codings.front()->getRange(), Range(15, 5));
    EXPECT_EQ(editor->getPassageHandler()->getPassage(), codings.front());

    CommandRegistry::undo(project);
    codings = PassageRegistry::getCodings(doc);
    ASSERT_EQ(codings.size(), 1u);
    EXPECT_EQ(codings.front()->getRange(), Range(10, 4));

    // Dragged onto blanks only, the coding stays as it is.
    drag(editor, handle(false), pointAt(editor, 7));
    // The start at 10 stays fixed and the pointer is at 7, so the raw range of 7 to 10 holds
    // blanks only. Trimming would leave nothing, and the coding keeps its 10 to 14.
    codings = PassageRegistry::getCodings(doc);
    ASSERT_EQ(codings.size(), 1u);
    EXPECT_EQ(codings.front()->getRange(), Range(10, 4));
}

TEST_F(EditorMouseTest, AnAiCommentShowsNoHandles)
{
    auto doc = textOf(L"alpha beta gamma");
    auto comment = PassageCommand::executeNewAIComment(doc, Range(6, 4));
    ASSERT_TRUE(comment);
    Editor* editor = showDoc(doc);
    // The comment is made the current passage and painted, so missing rectangles are due to its
    // kind and not to a handler that has no passage.
    editor->getPassageHandler()->setPassage(comment);
    paint(editor);
    EXPECT_FALSE(editor->getPassageHandler()->hasRects());
}

// ---- Hover ----

/// Counts the whole-window repaints the editor asks for.
class MouseTestCountingEditor : public Editor {
public:
    using Editor::Editor;
    // Refresh is virtual in wxWidgets, so the calls the editor makes from its own code are counted
    // as well.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override
    {
        ++refreshes;
        Editor::Refresh(eraseBackground, rect);
    }
    int refreshes = 0;
};

TEST_F(EditorMouseTest, HoverSetsCursorsAndRepaintsOnlyOnChange)
{
    auto doc = textOf(std::wstring(L"plain words coded words") + kMousePS + L"second");
    auto coding = std::make_shared<Coding>(doc, Range(12, 11), newCode(L"H"));
    PassageRegistry::bulkInsert(std::vector<std::shared_ptr<Coding>>{coding});
    // Built by hand because showDoc() makes a plain Editor. No release counter exists in this
    // test, so click() is not available; it only moves the pointer.
    auto* editor = new MouseTestCountingEditor(frame, wxID_ANY, THEME_VIEW_EDITOR);
    frame->GetSizer()->Add(editor, 1, wxEXPAND);
    frame->Show();
    frame->Layout();
    editorwintest::waitUntilShown(frame);
    editor->addText(doc, 0, 0, false, nullptr);
    editor->renderAll(false, "");
    paint(editor);

    // Calls the handler directly with a made-up motion event. Its effect is there on return, so
    // `refreshes` can be compared right before and after a move without waiting for the event
    // loop.
    auto move = [editor](const wxPoint& point) {
        wxMouseEvent event(wxEVT_MOTION);
        event.SetPosition(point);
        event.SetEventObject(editor);
        editor->onMouseMove(event);
    };
    const int band = blockOf(editor, 14)->getCaretRectOn(14).height / 2 + 2;

    move(pointAt(editor, 2));
    EXPECT_EQ(editor->getHoverCursor(), wxCURSOR_IBEAM);
    move(pointAt(editor, 14, band));
    EXPECT_EQ(editor->getHoverCursor(), wxCURSOR_HAND);
    EXPECT_TRUE(editor->isUnderlineHovered());
    ASSERT_EQ(editor->getHoveredPassages().size(), 1u);

    // The coding covers 12 to 23, and position 20 lies in its second word, at the very end of the
    // paragraph.
    move(pointAt(editor, 20, band));
    EXPECT_TRUE(editor->isUnderlineHovered()) << "the last word of the paragraph too";
    move(pointAt(editor, 14, band));
    // Within the same token the hovered coding stays: no repaint.
    const int before = editor->refreshes;
    move(pointAt(editor, 15, band));
    move(pointAt(editor, 16, band));
    EXPECT_EQ(editor->refreshes, before);
    move(pointAt(editor, 3));
    // Leaving the coding must repaint at least once to take the hover colour away; how often is
    // left open.
    EXPECT_GT(editor->refreshes, before);
    EXPECT_TRUE(editor->getHoveredPassages().empty());

    const wxPoint number = editor->getParagraphNumbers().front().rect.GetPosition() + wxPoint(2, 2);
    move(number);
    EXPECT_EQ(editor->getHoverCursor(), wxCURSOR_ARROW);
    EXPECT_TRUE(editor->isParagraphNumberHovered());
    const int onNumber = editor->refreshes;
    move(number + wxPoint(1, 0));
    EXPECT_EQ(editor->refreshes, onNumber);

    editor->getPassageHandler()->setPassage(coding);
    paint(editor);
    const wxRect start = editor->getPassageHandler()->getStartRect();
    // Back to the text first: the cursor is still the arrow from the paragraph number, and only a
    // change away from it makes the arrow on the handle a result of the next move.
    move(pointAt(editor, 2));
    move(wxPoint(start.x + start.width / 2, start.y + start.height / 2));
    EXPECT_EQ(editor->getHoverCursor(), wxCURSOR_ARROW);

    // The real pointer on the underline of the coding: drawn in its hover colour.
    moveTo(editor, pointAt(editor, 13, band));
    EXPECT_TRUE(editor->isUnderlineHovered());
    EXPECT_EQ(editor->getHoverCursor(), wxCURSOR_HAND);
    // Saving a PNG needs its image handler registered first.
    wxInitAllImageHandlers();
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    // The full flag creates missing parent folders too and accepts a folder that already exists.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    editor->Refresh();
    const wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(folder + "/editor-hover.png", wxBITMAP_TYPE_PNG));
}

TEST_F(EditorMouseTest, TextWithoutBlanksAndAWordWiderThanTheLineStayInsideANarrowEditor)
{
    std::wstring unspaced;
    for (int k = 0; k < 3; ++k) {
        unspaced += L"日本語の文章は、空白なしで書かれる。";
    }
    const std::wstring compound =
        L"Donaudampfschifffahrtselektrizitaetenhauptbetriebswerkbauunterbeamtengesellschaft";
    const std::wstring second = L"Ein " + compound + L" ist lang.";
    auto doc = textOf(unspaced + kMousePS + second);
    frame->SetClientSize(380, 680);
    Editor* editor = showDoc(doc);
    frame->Layout();
    editor->renderAll(false, "");
    paint(editor);

    // Every character's left and right edge (the caret before and after it) lies inside the
    // text's width, on several lines.
    const int paragraphEnds[] = {static_cast<int>(unspaced.size()), doc->getContentLength()};
    for (int position = 0; position <= doc->getContentLength(); ++position) {
        Block* block = blockOf(editor, position);
        ASSERT_NE(block, nullptr) << position;
        const wxRect caret = block->getCaretRectOn(position);
        EXPECT_GE(caret.x, 0) << position;
        // The caret's x is relative to its block, so it is held against the block's width; the
        // block itself is held against the client width further down. Together they keep every
        // character inside the window.
        EXPECT_LE(caret.x, block->getSize().GetWidth()) << "character edge at " << position;
    }
    for (const int end : paragraphEnds) {
        Block* block = blockOf(editor, end);
        // Neither paragraph fits on a line at this width. Three lines or more show that the text
        // was really broken, inside the run without blanks and inside the long word, and not just
        // cut off.
        EXPECT_GE(block->getLineStarts().size(), 3U);
        EXPECT_LE(block->getSize().GetWidth(), editor->GetClientSize().GetWidth());
    }
    wxInitAllImageHandlers();
    const char* root = std::getenv("Q7_TEST_SOURCE_DIR");
    const wxString folder = wxString(root != nullptr ? root : ".") + "/build/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxImage image = WindowCapture::captureWhenSettled(editor, 5000);
    ASSERT_TRUE(image.IsOk());
    EXPECT_TRUE(image.SaveFile(folder + "/editor-lines-without-blanks.png", wxBITMAP_TYPE_PNG));

    // A click on the last character of each paragraph puts the caret before it.
    for (const int end : paragraphEnds) {
        SCOPED_TRACE(end);
        click(editor, pointAt(editor, end - 1));
        EXPECT_EQ(caretOf(editor), end - 1);
    }
}

}  // namespace
