/*
 * Exercises a check box built from an inner box button and a text label. The fixture puts it on a
 * panel whose handlers count the events that bubble up, so each test compares the control's state
 * with what its parent was told. Change events are queued, so a count is read only after the event
 * loop has run. The last test needs the frame on screen, since it uses simulated pointer and
 * keyboard input.
 */
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/Styles.h"

#include "ControlsTestSupport.h"

#include <wx/panel.h>
#include <wx/sizer.h>

using controlstest::waitFor;

namespace {

/// A panel with a button before a check box, counting the check-box events it gets.
class CheckBoxTest : public controlstest::ShownFrameTest {
protected:
    CheckBoxTest()
    {
        panel = new wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        // Creation order sets the tab order: the button comes first, so one Tab from it must land
        // on the check box.
        before = Q7Button::createLabelButton(panel, 701, "Before", THEME_DARK_LABEL_BUTTON);
        box = new Q7CheckBox(panel, 702, "Remember the answer");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(before, 0, wxALL, 10);
        sizer->Add(box, 0, wxALL, 10);
        panel->SetSizer(sizer);
        panel->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            EXPECT_EQ(event.GetId(), 702);
            ++checkEvents;
        });
        // The inner box button shares id 702 with the check box, so a click event of its own that
        // got out would be counted here.
        panel->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
            if (event.GetId() == 702) {
                ++leakedButtonEvents;
            }
        });
    }
    // Runs before the base destructor destroys the frame, so events still queued reach the panel's
    // handlers while the counters they write to exist.
    ~CheckBoxTest() override { testsupport::waitForInputHandled(); }

    /// A left press on the label, as the toolkit delivers it.
    void clickLabel()
    {
        // The event is handled before the call returns, without the event loop, which lets a test
        // look at the state before the queued check event is delivered.
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetEventObject(box->getLabel());
        box->getLabel()->HandleWindowEvent(event);
    }

    static wxPoint centre(wxWindow* window)
    {
        return window->GetScreenRect().GetPosition() + window->GetSize() / 2;
    }

    wxPanel* panel;
    Q7Button* before;
    Q7CheckBox* box;
    int checkEvents = 0;
    int leakedButtonEvents = 0;
};

TEST_F(CheckBoxTest, LabelClickTogglesAndQueuesTheEvent)
{
    EXPECT_EQ(box->getBox()->GetId(), 702);
    clickLabel();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(checkEvents, 0);  // queued, not sent
    testsupport::waitForInputHandled();
    EXPECT_EQ(checkEvents, 1);

    // Code sets the state silently and the box shows the checked image.
    box->setChecked(false);
    // The box was already checked, so going to false and back makes two real changes; the count
    // staying at 1 shows that neither sent an event.
    box->setChecked(true);
    testsupport::waitForInputHandled();
    EXPECT_EQ(checkEvents, 1);
    EXPECT_EQ(box->getBox()->determineImageResource(), ImageResources::CHECKBOX_CHECKED_DARK);

    // Disabled: the label does nothing.
    box->Enable(false);
    // The press goes straight to the label's handler, so the control itself has to ignore it while
    // disabled.
    clickLabel();
    testsupport::waitForInputHandled();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(checkEvents, 1);
}

TEST_F(CheckBoxTest, EmptyLabelAndDarkBackground)
{
    auto* bare = new Q7CheckBox(panel, wxID_ANY, wxEmptyString);
    EXPECT_FALSE(bare->getLabel()->IsShown());
    EXPECT_EQ(bare->getBox()->GetId(), bare->GetId());
    bare->setChecked(true);
    bare->adaptToDarkBackground();
    EXPECT_TRUE(bare->isChecked());
    EXPECT_EQ(bare->getBox()->determineImageResource(), ImageResources::CHECKBOX_CHECKED_WHITE);
    // Both states have a white image: adapting to a dark background changes the image set, not the
    // checked state.
    bare->setChecked(false);
    EXPECT_EQ(bare->getBox()->determineImageResource(), ImageResources::CHECKBOX_WHITE);

    const wxColour dark(40, 40, 40);
    // A colour set on the control must reach both parts, the button through its styles and the
    // label directly.
    bare->SetBackgroundColour(dark);
    EXPECT_EQ(bare->getBox()->getStyles()->getBackgroundColor(), dark);
    EXPECT_EQ(bare->getLabel()->GetBackgroundColour(), dark);
}

TEST_F(CheckBoxTest, ClicksTabsAndKeysWithTheRealInput)
{
    show();
    simulator.MouseMove(centre(box->getBox()));
    ASSERT_TRUE(waitFor([this] { return wxGetMousePosition() == centre(box->getBox()); }));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([this] { return checkEvents == 1; }));
    EXPECT_TRUE(box->isChecked());

    controlstest::movePointerAndWait(simulator, centre(box->getLabel()));
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([this] { return checkEvents == 2; }));
    EXPECT_FALSE(box->isChecked());

    // Tab from the button reaches the box; Space toggles, Shift+Space does not.
    ASSERT_TRUE(focus(before));
    simulator.Char(WXK_TAB);
    ASSERT_TRUE(waitFor([this] { return wxWindow::FindFocus() == box->getFocusObject(); }));
    simulator.Char(WXK_SPACE);
    ASSERT_TRUE(waitFor([this] { return checkEvents == 3; }));
    EXPECT_TRUE(box->isChecked());
    // Return makes the fourth change and leaves the box unchecked. Had Shift+Space toggled too,
    // there would be five events and a checked box.
    simulator.Char(WXK_SPACE, wxMOD_SHIFT);
    simulator.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([this] { return checkEvents == 4; }));
    // Reaching 4 ends the wait above at once; this one gives a surplus fifth event time to show
    // up.
    testsupport::waitForInputHandled();
    EXPECT_EQ(checkEvents, 4);
    EXPECT_FALSE(box->isChecked());
    // The box's own button event stays inside the check box.
    EXPECT_EQ(leakedButtonEvents, 0);
}

}  // namespace
