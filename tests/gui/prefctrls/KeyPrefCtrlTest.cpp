/*
 * Checks the control that records a hotkey, with real pointer and keyboard input on the display. A
 * click on its button starts the capture; a chord, Escape, Backspace or a loss of focus ends it,
 * and the tests then look at the hotkey manager, its file, the button and the focus. The manager
 * is one object for the whole process, so the fixture resets it before each test. Input arrives
 * through the event loop, which is why results are waited for.
 */
#include "gui/prefctrls/KeyPrefCtrl.h"

#include "gui/TextContrast.h"
#include "gui/controls/ControlsTestSupport.h"
#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/WindowCapture.h"
#include "gui/prefctrls/PrefCtrlsTestSupport.h"
#include "gui/styles/Colours.h"
#include "settings/HotkeyManager.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using controlstest::settle;
using controlstest::waitFor;
using prefctrlstest::PrefCtrlTest;

// Reads the file anew on each call, so a check sees what has been saved and not only what the
// manager holds in memory.
wxString hotkeyFile()
{
    return prefctrlstest::readText(
        wxString::FromUTF8((prefctrlstest::hotkeyDir() / "hotkeys.pref").string()));
}

/// A key control for the bold hotkey beside a text field, with real input on the display.
class KeyPrefCtrlTest : public PrefCtrlTest {
protected:
    KeyPrefCtrlTest()
    {
        // Done before the control is created, so that its button starts with the default key
        // whatever an earlier test stored.
        HotkeyManager::getInstance()->resetToDefaultKeys();
        control = place(new KeyPrefCtrl(frame, "Bold", KEYID_BOLD));
        // Gives the focus somewhere else to go and shows whether a key typed during the capture
        // got through to another window.
        field = place(new wxTextCtrl(frame, wxID_ANY));
        controlstest::showAndActivate(frame);
    }

    /// Clicks the key button and waits until the capture runs.
    bool startCapture()
    {
        Q7Button* button = control->getKeyButton();
        simulator.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(10, 8));
        testsupport::waitForInputHandled();
        simulator.MouseClick();
        // Both conditions are needed: simulated keys go to the window with the focus, so a key
        // sent before the button has it would miss the capture.
        return waitFor([this] { return control->isActive(); }) &&
               waitFor([button] { return wxWindow::FindFocus() == button; });
    }

    wxUIActionSimulator simulator;
    KeyPrefCtrl* control;
    wxTextCtrl* field;
};

TEST_F(KeyPrefCtrlTest, CapturingCtrlShiftTWritesItsKeyString)
{
    // Left assigned, the chord would belong to another hotkey, and the control would have to ask
    // about moving it.
    HotkeyManager::getInstance()->setHotkey(KEYID_NO_STYLE, wxString());  // free the combination
    ASSERT_TRUE(startCapture());
    EXPECT_TRUE(control->getKeyButton()->isSelected());

    simulator.Char('T', wxMOD_CONTROL | wxMOD_SHIFT);
    ASSERT_TRUE(waitFor([this] { return !control->isActive(); }));
    EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_BOLD), "CTRL+SHIFT+84");
    // The line break at the end makes sure that the whole value matches, not just its beginning.
    EXPECT_TRUE(hotkeyFile().Contains(KEYID_BOLD + "=CTRL+SHIFT+84\n"));
    EXPECT_EQ(control->getKeyButton()->getLabelText(),
              HotkeyManager::getInstance()->getLabel(KEYID_BOLD))
        << "the button follows the change";
    EXPECT_FALSE(control->getKeyButton()->isSelected());
    EXPECT_TRUE(field->GetValue().empty()) << "no key of the capture reached another window";
}

TEST_F(KeyPrefCtrlTest, TheKeyStaysReadableUnderThePointerAndWhileItCaptures)
{
    Q7Button* button = control->getKeyButton();
    // Captures the button again and again until its background has the expected colour, then
    // returns the last measurement. If the colour never appears, the expectation after the wait
    // reports which one was seen.
    const auto textOnButton = [button](const wxColour& background) {
        textcontrast::Measured seen;
        waitFor([&] {
            seen = textcontrast::measure(WindowCapture::captureClientArea(button));
            return seen.background == background;
        });
        EXPECT_EQ(seen.background, background);
        return seen;
    };
    simulator.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(10, 8));
    const textcontrast::Measured hovered = textOnButton(KEY_FIELD_HOVER_BG_CLR);
    EXPECT_GE(hovered.ratio, Contrast::MINIMUM_RATIO) << hovered.describe();

    ASSERT_TRUE(startCapture());
    // Takes the pointer off the button, so that the hover colour cannot stand in for the capture
    // colour.
    WindowCapture::movePointerAway();
    const textcontrast::Measured capturing = textOnButton(Q7_ORANGE);
    EXPECT_GE(capturing.ratio, Contrast::MINIMUM_RATIO) << capturing.describe();
    simulator.Char(WXK_ESCAPE);
    EXPECT_TRUE(waitFor([this] { return !control->isActive(); }));
}

TEST_F(KeyPrefCtrlTest, KeysThatEndTheCapture)
{
    struct Case {
        const char* name;
        int keyCode;
        const char* boldAfter;
    };
    const Case cases[] = {
        {"escape keeps the key", WXK_ESCAPE, "CTRL+66"},
        {"backspace removes the key", WXK_BACK, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Backspace removes the key and the manager keeps that, so each pass has to start again
        // from CTRL+66.
        HotkeyManager::getInstance()->resetToDefaultKeys();
        ASSERT_TRUE(startCapture());
        simulator.Char(c.keyCode);
        EXPECT_TRUE(waitFor([this] { return !control->isActive(); }));
        EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_BOLD), c.boldAfter);
        EXPECT_FALSE(control->getKeyButton()->isSelected());
    }
}

TEST_F(KeyPrefCtrlTest, InvalidCombinationIsRefusedWithAMessage)
{
    ASSERT_TRUE(startCapture());
    {
        // Set up before the key is sent, so that the message is answered as soon as it opens and
        // does not hold up the test.
        dialogtest::WhenShown<MessageDlg> told(
            [](MessageDlg* dialog) { dialogtest::click(dialog->findButton(wxID_OK)); });
        simulator.Char('Q');
        EXPECT_TRUE(waitFor([&told] { return told.sawDialog(); }));
    }
    EXPECT_FALSE(control->isActive());
    EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_BOLD), "CTRL+66");
    EXPECT_TRUE(waitFor([this] { return wxWindow::FindFocus() == control->getKeyButton(); }))
        << "the button has the focus again for the next attempt";
    EXPECT_TRUE(field->GetValue().empty());
}

TEST_F(KeyPrefCtrlTest, FocusLeavingTheControlEndsTheCapture)
{
    ASSERT_TRUE(startCapture());
    // Moving the focus counts as giving up: the capture ends without a commit and bold keeps
    // CTRL+66.
    field->SetFocus();
    EXPECT_TRUE(waitFor([this] { return !control->isActive(); }));
    simulator.Char('x');
    EXPECT_TRUE(waitFor([this] { return field->GetValue() == "x"; }))
        << "keys reach other windows again";
    EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_BOLD), "CTRL+66");
}

TEST_F(KeyPrefCtrlTest, DestroyedControlIsNoLongerTold)
{
    control->Destroy();
    // Lets pending events run out before the hotkey changes. If the control were still registered
    // with the manager, the change would call into a deleted window.
    testsupport::waitForInputHandled();
    // A hotkey change after the control is gone must not reach it.
    HotkeyManager::getInstance()->setHotkey(KEYID_BOLD, "CTRL+SHIFT+66");
    EXPECT_EQ(HotkeyManager::getInstance()->getHotkey(KEYID_BOLD), "CTRL+SHIFT+66");
}

}  // namespace
