/*
 * Opens ColourDlg for real and checks its layout, the swatch focused at the start, and the action
 * and colour it ends with. Each test registers a WhenShown callback before calling open, because
 * open returns only after the dialog has closed; the callback sends the key or click that closes
 * it. The fixture supplies the owner frame, the anchor point and a pointer resting inside the
 * dialog.
 */
#include "gui/dialogs/ColourDlg.h"

#include "gui/controls/Q7Button.h"
#include "gui/dialogs/DialogTestSupport.h"
#include "gui/styles/Colours.h"
#include "support/EventWaits.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

using dialogtest::click;
using dialogtest::DialogTest;
using dialogtest::pressKey;
using dialogtest::WhenShown;

namespace {

class ColourDlgTest : public DialogTest {
protected:
    ColourDlgTest()
    {
        m_owner = new wxFrame(nullptr, wxID_ANY, "owner", wxPoint(100, 100), wxSize(600, 400));
        controlstest::showAndActivate(m_owner);
        // The owners open the dialog at the pointer; it closes when the pointer leaves it.
        wxUIActionSimulator().MouseMove(AT + wxPoint(0, 10));
        testsupport::waitForInputHandled();
    }

    // Members are initialised before the constructor body runs, so the body can use this although
    // it is declared further down.
    const wxPoint AT{400, 200};
    ~ColourDlgTest() override { m_owner->Destroy(); }

    wxFrame* m_owner;
};

}  // namespace

TEST_F(ColourDlgTest, SizeAndTheCurrentColoursSwatchFocusedReturnChoosesIt)
{
    const wxColour current(7, 192, 178);
    ColourDlg dialog(m_owner, AT, current);
    EXPECT_EQ(dialog.GetSize(), wxSize(287, 112));
    EXPECT_EQ(dialog.calcWidth(), 287);
    EXPECT_EQ(dialog.calcHeight(), 112);
    ASSERT_EQ(dialog.getSwatches().size(), 24u);
    // Index 10: eight swatches to a row, so the 24 fill three rows.
    Q7Button* expected = dialog.getSwatches()[8 + 2];  // third swatch of the second row

    WhenShown<ColourDlg> choose([&](ColourDlg* shown) {
        // The dialog is centred under the anchor: 287 / 2 is 143, which puts its left edge at 257
        // and its top at 200.
        EXPECT_EQ(shown->GetPosition(), AT - wxPoint(287 / 2, 0));
        EXPECT_EQ(wxWindow::FindFocus(), expected);
        pressKey(expected, WXK_RETURN);
    });
    EXPECT_EQ(dialog.open(), wxID_OK);
    EXPECT_TRUE(choose.sawDialog());
    EXPECT_EQ(dialog.getSelectedClr(), current);
}

TEST_F(ColourDlgTest, ColourOutsideTheTableFocusesNothingAndKeepsWhite)
{
    struct Case {
        const char* name;
        wxColour current;
    };
    const Case cases[] = {{"not a code colour", wxColour(1, 2, 3)}, {"invalid", wxNullColour}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourDlg dialog(m_owner, AT, c.current);
        WhenShown<ColourDlg> escape([&](ColourDlg* shown) {
            for (Q7Button* swatch : shown->getSwatches()) {
                // No swatch may hold the focus, since Return would then choose a colour the caller
                // never had.
                EXPECT_NE(wxWindow::FindFocus(), swatch);
            }
            pressKey(shown, WXK_ESCAPE);
        });
        EXPECT_EQ(dialog.open(), wxID_CANCEL);
        EXPECT_TRUE(escape.sawDialog());
        EXPECT_EQ(dialog.getSelectedClr(), *wxWHITE);
    }
}

TEST_F(ColourDlgTest, PressingTheLastSwatchChoosesBlack)
{
    ColourDlg dialog(m_owner, AT, CODE_CLRS[0]);
    WhenShown<ColourDlg> press([](ColourDlg* shown) { click(shown->getSwatches().back()); });
    EXPECT_EQ(dialog.open(), wxID_OK);
    EXPECT_EQ(dialog.getSelectedClr(), wxColour(0, 0, 0));
}
