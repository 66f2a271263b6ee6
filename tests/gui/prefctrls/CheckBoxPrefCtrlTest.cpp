/*
 * Checks a check box bound to a stored preference, in both directions: a click changes the store
 * and the preference file, and a change of the store moves the box. Most clicks are synthetic
 * events sent straight to the control, while the last test uses the real pointer. Inverted
 * controls show the opposite of what is stored, and an optional question can stop the box from
 * being checked.
 */
#include "gui/prefctrls/CheckBoxPrefCtrl.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/prefctrls/PrefCtrlsTestSupport.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

namespace {

using controlstest::settle;
using controlstest::waitFor;
using dialogtest::click;
using dialogtest::WhenShown;
using prefctrlstest::PrefCtrlTest;

class CheckBoxPrefCtrlTest : public PrefCtrlTest {
protected:
    CheckBoxPrefCtrl* make(const wxString& stored, bool inverted,
                           const wxString& question = wxString())
    {
        // The value is stored before the control is created, because the control takes its
        // starting state from it. An empty question means that checking asks nothing.
        prefs.ChangePref("AUTOSAVE", stored);
        return place(
            new CheckBoxPrefCtrl(frame, 501, "Autosave", &prefs, "AUTOSAVE", question, inverted));
    }

    /// A click on the box as the check box reports it: toggled, then its event.
    static void clickBox(CheckBoxPrefCtrl* control)
    {
        Q7CheckBox* box = control->getCheckBox();
        // The box has to be toggled first: the control reads the new state when the event arrives.
        // The event carries 501, the id the control was made with.
        box->setChecked(!box->isChecked());
        wxCommandEvent event(wxEVT_CHECKBOX, 501);
        control->GetEventHandler()->ProcessEvent(event);
    }

    static void clickLabel(CheckBoxPrefCtrl* control)
    {
        // Sent directly to the label's handler, so the window need be neither shown nor active.
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        control->getLabel()->GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(CheckBoxPrefCtrlTest, ShowsAndStoresTheValue)
{
    struct Case {
        const char* name;
        const char* stored;
        bool inverted;
        bool checkedAtStart;
        const char* storedAfterClick;
    };
    // The stored value after a click follows the new state of the box, not the old text. Inverted
    // with "1", the box starts unchecked, the click checks it and "0" is stored. The text "yes" is
    // no number and starts unchecked, so the click stores "1".
    const Case cases[] = {
        {"set", "1", false, true, "0"},
        {"unset", "0", false, false, "1"},
        {"inverted set", "1", true, false, "0"},
        {"inverted unset", "0", true, true, "1"},
        {"any non-zero number counts at the start", "2", false, true, "0"},
        {"not a number", "yes", false, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBoxPrefCtrl* control = make(c.stored, c.inverted);
        EXPECT_EQ(control->getCheckBox()->isChecked(), c.checkedAtStart);
        clickBox(control);
        EXPECT_EQ(prefs.GetPref("AUTOSAVE"), c.storedAfterClick);
        EXPECT_TRUE(fileHas("AUTOSAVE", c.storedAfterClick)) << "the file is written at once";
        // Each pass makes a new control for the same key, so the old one must be gone before the
        // next value is stored.
        control->Destroy();
    }
}

TEST_F(CheckBoxPrefCtrlTest, FollowsTheStore)
{
    CheckBoxPrefCtrl* control = make("2", false);
    ASSERT_TRUE(control->getCheckBox()->isChecked());
    // Once running, only the integer 1 counts as set.
    prefs.ChangePref("AUTOSAVE", wxString("3"));
    EXPECT_FALSE(control->getCheckBox()->isChecked());
    prefs.ChangePref("AUTOSAVE", wxString("1"));
    EXPECT_TRUE(control->getCheckBox()->isChecked());

    // A colour set by hand does not survive: disabling replaces the red, and enabling brings back
    // LABEL_CLR.
    control->setLabelClr(*wxRED);
    prefs.Disable("AUTOSAVE");
    EXPECT_FALSE(control->getCheckBox()->IsEnabled());
    EXPECT_EQ(control->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR_DISABLED);
    clickLabel(control);
    EXPECT_TRUE(control->getCheckBox()->isChecked()) << "a disabled control ignores the label";
    EXPECT_EQ(prefs.GetPref("AUTOSAVE"), "1");

    prefs.Enable("AUTOSAVE");
    EXPECT_TRUE(control->getCheckBox()->IsEnabled());
    EXPECT_EQ(control->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR);
    // The same click that was ignored above now toggles the box from checked to unchecked and
    // stores "0".
    clickLabel(control);
    EXPECT_FALSE(control->getCheckBox()->isChecked());
    EXPECT_EQ(prefs.GetPref("AUTOSAVE"), "0");
}

TEST_F(CheckBoxPrefCtrlTest, QuestionBeforeCheckingKeepsTheValueOnNo)
{
    struct Case {
        const char* name;
        int answer;
        bool checkedAfter;
        const char* storedAfter;
    };
    const Case cases[] = {
        {"No", wxID_NO, false, "0"},
        {"Yes", wxID_YES, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckBoxPrefCtrl* control = make("0", false, "Really?");
        controlstest::showAndActivate(frame);
        {
            // The answer has to be prepared before the click, since clickBox returns only once the
            // question has been answered. The braces end the watch before the next pass.
            WhenShown<MessageDlg> answer(
                [&c](MessageDlg* dialog) { click(dialog->findButton(c.answer)); });
            clickBox(control);
            EXPECT_TRUE(answer.sawDialog());
        }
        // With No, the box that clickBox had already checked is set back and the store keeps "0".
        EXPECT_EQ(control->getCheckBox()->isChecked(), c.checkedAfter);
        EXPECT_EQ(prefs.GetPref("AUTOSAVE"), c.storedAfter);
        control->Destroy();
    }

    // Unchecking never asks; inverted, checking asks all the same.
    CheckBoxPrefCtrl* inverted = make("1", true, "Really?");
    WhenShown<MessageDlg> refuse([](MessageDlg* dialog) { click(dialog->findButton(wxID_NO)); });
    clickBox(inverted);
    EXPECT_TRUE(refuse.sawDialog());
    EXPECT_FALSE(inverted->getCheckBox()->isChecked());
    EXPECT_EQ(prefs.GetPref("AUTOSAVE"), "1");
}

TEST_F(CheckBoxPrefCtrlTest, UncheckingNeverAsks)
{
    CheckBoxPrefCtrl* control = make("1", false, "Really?");
    // No dialog is expected. Should one appear, it is closed so that the test fails instead of
    // waiting for an answer.
    WhenShown<MessageDlg> unexpected([](MessageDlg* dialog) { dialog->close(wxID_NO); });
    clickBox(control);
    EXPECT_FALSE(unexpected.sawDialog());
    EXPECT_EQ(prefs.GetPref("AUTOSAVE"), "0");
}

TEST_F(CheckBoxPrefCtrlTest, EmptyKeyTogglesWithoutStoring)
{
    auto* control = place(new CheckBoxPrefCtrl(frame, 501, "Loose", &prefs, "", wxString(), false));
    EXPECT_FALSE(control->getCheckBox()->isChecked());
    clickLabel(control);
    EXPECT_TRUE(control->getCheckBox()->isChecked());
    // The box toggles as usual, yet no entry of any kind may reach the file.
    EXPECT_TRUE(fileContent().empty());
}

// Real input: a click on the box is in the preference file at once.
TEST_F(CheckBoxPrefCtrlTest, ClickOnTheBoxIsInThePreferenceFileAtOnce)
{
    CheckBoxPrefCtrl* control = make("0", false);
    controlstest::showAndActivate(frame);
    wxUIActionSimulator simulator;
    const wxRect box = control->getCheckBox()->getBox()->GetScreenRect();
    // Aims at the middle of the painted box. The move must be handled before the click is sent, or
    // the click could arrive while the pointer is still elsewhere.
    simulator.MouseMove(box.GetPosition() + wxPoint(box.width / 2, box.height / 2));
    testsupport::waitForInputHandled();
    simulator.MouseClick();
    // Simulated input comes back through the event loop, so the result has to be waited for.
    EXPECT_TRUE(waitFor([this] { return fileHas("AUTOSAVE", "1"); }));
    EXPECT_TRUE(control->getCheckBox()->isChecked());
}

}  // namespace
