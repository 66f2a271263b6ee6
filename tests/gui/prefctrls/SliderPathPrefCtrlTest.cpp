/*
 * Drives a slider control and a folder control against a temporary preference store and checks up
 * to three places after a step: the widget, the value in the store and, through fileHas, the line
 * in the file on disk. Both fixtures write the preference first and build the control afterwards,
 * so its first reading is a known value. Input arrives as direct calls or as command events handed
 * to the control's handler, which run before the call returns, so the checks can follow without
 * waiting. The folder dialog is replaced by a function set on the class.
 */
#include "gui/prefctrls/PathPrefCtrl.h"
#include "gui/prefctrls/SliderPrefCtrl.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Label.h"
#include "gui/controls/Q7Slider.h"
#include "gui/prefctrls/PrefCtrlsTestSupport.h"

#include <gtest/gtest.h>
#include <wx/tooltip.h>

namespace {

using prefctrlstest::PrefCtrlTest;

class SliderPrefCtrlTest : public PrefCtrlTest {
protected:
    SliderPrefCtrlTest()
    {
        prefs.ChangePref("VOLUME", 40L);
        control = place(new SliderPrefCtrl(frame, 401, "Volume", &prefs, "VOLUME", 0, 100));
    }

    SliderPrefCtrl* control;
};

TEST_F(SliderPrefCtrlTest, StoresEveryValueAtOnceClampedToTheRange)
{
    EXPECT_EQ(control->getSlider()->getValue(), 40);
    int before = 0;
    control->setBeforeValueChangeAction([&before] { ++before; });

    // 250 lies above the maximum of 100, so slider, store and file all end at 100, and the action
    // is called once for it.
    control->setValue(250);
    EXPECT_EQ(control->getSlider()->getValue(), 100);
    EXPECT_EQ(prefs.GetPref("VOLUME"), "100");
    EXPECT_TRUE(fileHas("VOLUME", "100")) << "the file is written at once";
    EXPECT_EQ(before, 1);

    // A slider event, as a drag queues it, stores the slider's value.
    control->getSlider()->setValue(70, false);
    // The event carries just its type and the id, no value, so the 70 in the file must have been
    // read from the slider.
    wxCommandEvent event(wxEVT_SLIDER, 401);
    control->GetEventHandler()->ProcessEvent(event);
    EXPECT_TRUE(fileHas("VOLUME", "70"));
    EXPECT_EQ(before, 2);
}

TEST_F(SliderPrefCtrlTest, ValueLabelShowsTheFirstFunctionsTextWithPoints)
{
    // For 40 the function returns "4,5 x" and the label shows "4.5 x", the comma turned into a
    // point. The second function below has no effect; otherwise 90 would give "second" and not
    // "9.5 x".
    control->setValueLabel([](long value) { return wxString::Format("%ld,5 x", value / 10); });
    control->setValueLabel([](long) { return wxString("second"); });
    ASSERT_NE(control->getValueLabel(), nullptr);
    EXPECT_EQ(control->getValueLabel()->getLabelText(), "4.5 x");

    control->setValue(90);
    EXPECT_EQ(control->getValueLabel()->getLabelText(), "9.5 x");
}

TEST_F(SliderPrefCtrlTest, FollowsTheStoreButNotItsEnableState)
{
    control->setValueLabel([](long value) { return wxString::Format("%ld", value); });
    prefs.ChangePref("VOLUME", 15L);
    EXPECT_EQ(control->getSlider()->getValue(), 15);
    EXPECT_EQ(control->getValueLabel()->getLabelText(), "15");

    prefs.Disable("VOLUME");
    EXPECT_TRUE(control->getSlider()->IsEnabled());
}

class PathPrefCtrlTest : public PrefCtrlTest {
protected:
    PathPrefCtrlTest()
    {
        prefs.ChangePref("EXPORT_DIR", wxString("/home/a"));
        control = place(new PathPrefCtrl(frame, 402, "Export folder", &prefs, "EXPORT_DIR"));
    }
    // The chooser belongs to the class and outlives the fixture, so a test's function must not
    // stay behind for the next test.
    ~PathPrefCtrlTest() override { PathPrefCtrl::setDirectoryChooser({}); }

    void pressChange()
    {
        wxCommandEvent event(wxEVT_BUTTON, PathPrefCtrl::CHANGE_BUTTON_ID);
        control->GetEventHandler()->ProcessEvent(event);
    }

    static wxString tip(wxWindow* window)
    {
        // A window without a tooltip gives null here; the empty string lets the comparison fail
        // instead of ending the test program.
        return window->GetToolTip() != nullptr ? window->GetToolTip()->GetTip() : wxString();
    }

    PathPrefCtrl* control;
};

TEST_F(PathPrefCtrlTest, ChosenDirectoryIsStoredAndShownCancelChangesNothing)
{
    EXPECT_EQ(control->getPathLabel()->getFullText(), "/home/a");
    EXPECT_EQ(tip(control->getPathLabel()), "/home/a");
    EXPECT_EQ(control->getFocusObject(), control->getChangeButton());

    wxString offered;
    // The empty string stands for a cancelled dialog: store and label must both stay at "/home/a".
    PathPrefCtrl::setDirectoryChooser([&offered](const wxString&, const wxString& start) {
        offered = start;
        return wxString();
    });
    pressChange();
    EXPECT_EQ(offered, "/home/a") << "the chooser starts in the stored directory";
    EXPECT_EQ(prefs.GetPref("EXPORT_DIR"), "/home/a");
    EXPECT_EQ(control->getPathLabel()->getFullText(), "/home/a");

    PathPrefCtrl::setDirectoryChooser(
        [](const wxString&, const wxString&) { return wxString("/data/out"); });
    pressChange();
    EXPECT_TRUE(fileHas("EXPORT_DIR", "/data/out"));
    EXPECT_EQ(control->getPathLabel()->getFullText(), "/data/out");
    EXPECT_EQ(tip(control->getPathLabel()), "/data/out");
}

}  // namespace
