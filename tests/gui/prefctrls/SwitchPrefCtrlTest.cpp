/*
 * Clicks a switch control with the real mouse and checks that a click writes the opposite value to
 * the store and that the painted switch then shows what the store holds. Each test builds its
 * control through make, which also activates the frame so that the clicks arrive. Changes made
 * directly in the store must move the switch too.
 */
#include "gui/prefctrls/SwitchPrefCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/prefctrls/PrefCtrlsTestSupport.h"
#include "gui/theming/Theme.h"

#include "support/DoubleClickTime.h"

#include <gtest/gtest.h>

namespace {

using controlstest::waitFor;
using dialogtest::click;
using prefctrlstest::PrefCtrlTest;

class SwitchPrefCtrlTest : public PrefCtrlTest {
protected:
    SwitchPrefCtrl* make(const wxString& label)
    {
        auto* control = place(
            new SwitchPrefCtrl(frame, 601, label, &prefs, "WAVEFORM", THEME_MEDIA_SETTINGS_SWITCH));
        // The clicks below are real input and reach the control only once its frame is on screen,
        // so the frame is shown after the control is in place.
        controlstest::showAndActivate(frame);
        return control;
    }

    static bool showsOn(SwitchPrefCtrl* control)
    {
        // The left side is the on position; the right side is read as off.
        return control->getPaintedSwitch()->getSelection() == PaintedSwitch::LEFT;
    }

    /// A real click on `target`; whether the store holds `expected` for the switch then.
    bool clickUntilStored(wxWindow* target, const wxString& expected)
    {
        click(target);
        // The click is delivered through the event queue, so the store is polled for up to two
        // seconds and not read just once.
        return waitFor([&] { return prefs.GetPref("WAVEFORM") == expected; }, 2000);
    }
};

TEST_F(SwitchPrefCtrlTest, ClicksWriteTheNegationAndTheSwitchFollowsTheStore)
{
    // The clicks follow each other at once: separate clicks, not one double click.
    const testsupport::SeparateClicks separateClicks;
    prefs.ChangePref("WAVEFORM", wxString("1"));
    SwitchPrefCtrl* control = make("Waveform");
    EXPECT_TRUE(showsOn(control));
    EXPECT_TRUE(clickUntilStored(control->getSwitchComponent(), "0"));
    EXPECT_TRUE(fileHas("WAVEFORM", "0"));
    EXPECT_FALSE(showsOn(control)) << "the OFF side";
    EXPECT_TRUE(clickUntilStored(control->getSwitchComponent(), "1"));
    EXPECT_TRUE(showsOn(control));

    EXPECT_TRUE(clickUntilStored(control->getLabel(), "0"))
        << "the label toggles as the switch does";
    EXPECT_FALSE(showsOn(control));

    prefs.ChangePref("WAVEFORM", true);
    EXPECT_TRUE(showsOn(control)) << "a change made elsewhere moves the switch";
    // Storing the same value again must leave the switch on; a control that toggled on each
    // notification would show off here.
    prefs.ChangePref("WAVEFORM", true);
    EXPECT_TRUE(showsOn(control));
}

TEST_F(SwitchPrefCtrlTest, AMissingKeyReadsOffAndAnEmptyLabelIsHidden)
{
    SwitchPrefCtrl* control = make(wxString());
    EXPECT_FALSE(control->getLabel()->IsShown());
    EXPECT_FALSE(showsOn(control));
    EXPECT_EQ(control->getPaintedSwitch()->getSelection(), PaintedSwitch::RIGHT);
    // The test never stores the key, so it reads as off and its negation, "1", is what the first
    // click writes.
    EXPECT_TRUE(clickUntilStored(control->getSwitchComponent(), "1")) << "the first click stores 1";
    EXPECT_TRUE(showsOn(control));
    EXPECT_EQ(control->getFocusObject(), control->getSwitchComponent());
}

}  // namespace
