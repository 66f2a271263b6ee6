// The code-assignment popup of an editor pins the code of a row on the real board.
#include "PinBoardFixture.h"

#include "gui/editorwindow/CodeAssignmentTestSupport.h"

#include "controllers/wiring/PinRequests.h"
#include "data/Coding.h"
#include "gui/editorwindow/CodeAssignmentDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/painted/rows/PaintedCode.h"
#include "gui/pinboard/CommentPins.h"
#include "gui/theming/Theme.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>

namespace pinboardtest {
namespace {

using codeassignmenttest::scopeOnRow;
using codeassignmenttest::underlineAt;

// Makes the fixture's board the one that PinRequests uses for the length of a test. The base
// constructor has already built the board when this constructor body runs.
class CodeAssignmentPinTest : public PinBoardFixture {
protected:
    CodeAssignmentPinTest() { m_previousBoard = PinRequests::setPinBoard(board); }
    ~CodeAssignmentPinTest() override
    {
        // The former board goes back before the base destructor destroys this one, so PinRequests
        // is not left pointing at a destroyed window.
        PinRequests::setPinBoard(m_previousBoard);
        editorFrame->Destroy();
        // A destroyed frame is deleted only when the event loop turns, so the events are handled
        // before the base class tears down the rest.
        testsupport::waitForInputHandled();
    }

    /// An editor in a frame of its own, showing `document`.
    Editor* showDoc(const std::shared_ptr<Document>& document)
    {
        editorFrame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(320, 20), wxSize(900, 500));
        editorFrame->SetSizer(new wxBoxSizer(wxVERTICAL));
        auto* editor = new Editor(editorFrame, wxID_ANY, THEME_VIEW_EDITOR);
        // An interval of one hour keeps the click timer from firing during the test, which ends
        // the click itself with endClick().
        editor->setClickInterval(3600 * 1000);
        editorFrame->GetSizer()->Add(editor, 1, wxEXPAND);
        editorFrame->Show();
        editorFrame->Layout();
        editor->addText(document, 0, 0, false, nullptr);
        editor->renderAll(false, "");
        editor->Refresh();
        editor->Update();
        testsupport::waitForInputHandled();
        return editor;
    }

    wxFrame* editorFrame = nullptr;
    wxUIActionSimulator simulator;

private:
    PinBoardCalls* m_previousBoard = nullptr;
};

TEST_F(CodeAssignmentPinTest, PinInThePopupPutsTheCodesCommentPinOnTheBoard)
{
    auto doc = textWith(L"Interview", L"We talked about the first day at school.");
    const auto first = code(L"Arrival");
    const auto second = code(L"School");
    // The codings 16 to 30 and 20 to 39 overlap from 20 to 30, so a click at 24 lies in both and
    // the popup gets two rows.
    coding(doc, 16, 30, first);
    coding(doc, 20, 39, second);
    Editor* editor = showDoc(doc);

    ASSERT_TRUE(scrolltest::movePointer(simulator, underlineAt(editor, 24)));
    simulator.MouseClick();
    testsupport::waitForInputHandled();
    editor->endClick();
    CodeAssignmentDlg* popup = editor->getCodeAssignmentPopup();
    ASSERT_TRUE(controlstest::waitFor([popup] { return popup->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    ASSERT_EQ(popup->getRows().size(), 2u);
    // The expected code is read from the row itself, so the test does not depend on the order of
    // the rows.
    const auto pinned = dynamic_cast<PaintedCode*>(popup->getRows()[1])->getCode().lock();

    const auto row = scopeOnRow(popup, 1, ENTITY_SCOPE_MAIN);
    ASSERT_TRUE(row.has_value());
    ASSERT_TRUE(scrolltest::movePointer(simulator, *row - wxPoint(60, 0)));
    std::optional<wxPoint> pin;
    // The pin scope is looked up again on each round, because it is found only after the pointer
    // has come to rest on the row.
    ASSERT_TRUE(scrolltest::pumpUntil(
        [&] { return (pin = scopeOnRow(popup, 1, CodeAssignmentDlg::PIN_SCOPE_ID)).has_value(); }));
    ASSERT_TRUE(scrolltest::movePointer(simulator, *pin));
    simulator.MouseClick();
    testsupport::waitForInputHandled();

    EXPECT_FALSE(popup->IsShown());
    ASSERT_EQ(board->getPins().size(), 1u);
    EXPECT_TRUE(board->getPins().front()->getPinable() == Pinable(pinned));
    EXPECT_NE(dynamic_cast<CodeCommentPin*>(board->getPins().front()), nullptr);
}

}  // namespace
}  // namespace pinboardtest
