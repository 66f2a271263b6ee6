#include "ControlsTestSupport.h"

#include "support/EventWaits.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

/// The wait that the window tests use after an input: once it returns, the input's handlers
/// have run, with no pause of a guessed length. Each round checks right after the wait, so a
/// wait that returned before the server's events were in would fail here.
class InputHandledWaitTest : public controlstest::ShownFrameTest {
protected:
    InputHandledWaitTest()
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        field = new wxTextCtrl(frame, wxID_ANY);
        button = new wxButton(frame, wxID_ANY, "Count");
        sizer->Add(field, 0, wxEXPAND);
        sizer->Add(button, 0, wxEXPAND);
        frame->SetSizer(sizer);
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            ++clicks;
            // What a handler queues is part of the input's effect too.
            button->CallAfter([this] { ++queuedCalls; });
        });
    }

    wxTextCtrl* field = nullptr;
    wxButton* button = nullptr;
    int clicks = 0;
    int queuedCalls = 0;
};

TEST_F(InputHandledWaitTest, KeysAndClicksAreHandledWhenTheWaitReturns)
{
    show();
    ASSERT_TRUE(focus(field));
    for (int round = 1; round <= 10; ++round) {
        simulator.Char('a');
        testsupport::waitForInputHandled();
        ASSERT_EQ(field->GetValue().length(), static_cast<size_t>(round)) << "key " << round;
    }
    const wxRect rect = button->GetScreenRect();
    simulator.MouseMove(rect.GetLeft() + rect.GetWidth() / 2, rect.GetTop() + rect.GetHeight() / 2);
    testsupport::waitForInputHandled();
    for (int round = 1; round <= 10; ++round) {
        simulator.MouseClick();
        testsupport::waitForInputHandled();
        ASSERT_EQ(clicks, round) << "click " << round;
        ASSERT_EQ(queuedCalls, round) << "the call the click queued, round " << round;
    }
}

}  // namespace
