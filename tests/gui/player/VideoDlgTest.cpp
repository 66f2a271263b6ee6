/*
 * Checks the shape, title, style and placement of the video window without any player behind it.
 * The tests set a size or ratio themselves and call adjustSizeAndPosition, which brings the window
 * back to its ratio, then read the client area. Where the position matters, the window must be on
 * screen and pending input handled before anything is measured.
 */
#include "PlayerTestSupport.h"

#include "gui/player/VideoDlg.h"
#include "support/EventWaits.h"
#include "utils/Definitions.h"

namespace {

using namespace playertest;

class VideoDlgTest : public PlayerFixture {
protected:
    // Destroys the dialog before the base destructor destroys its parent frame.
    ~VideoDlgTest() override
    {
        if (dlg != nullptr) {
            dlg->Destroy();
        }
    }
    VideoDlg* make()
    {
        dlg = new VideoDlg(frame);
        return dlg;
    }
    VideoDlg* dlg = nullptr;
};

TEST_F(VideoDlgTest, StartsAtFourToThreeAndKeepsTheRatioOfAboutTheSameArea)
{
    make();
    const wxSize first = dlg->GetClientSize();
    EXPECT_GE(first.x, VideoDlg::MIN_CLIENT_WIDTH);
    EXPECT_GE(first.y, VideoDlg::MIN_CLIENT_HEIGHT);
    EXPECT_NEAR(static_cast<double>(first.x) / first.y, 4.0 / 3.0, 0.02);

    dlg->SetClientSize(400, 300);
    dlg->adjustSizeAndPosition();
    // The area of 400 x 300 = 120000 is kept: the width is the root of 120000 * 16 / 9, about
    // 461.9, and the height about 259.8, which gives 462 x 259.
    dlg->setVideoRatio(16.0 / 9.0);
    EXPECT_EQ(dlg->GetClientSize(), wxSize(462, 259));

    // Tiny sizes never go below the minimum.
    dlg->setVideoRatio(4.0 / 3.0);
    dlg->SetClientSize(50, 40);
    dlg->adjustSizeAndPosition();
    EXPECT_GE(dlg->GetClientSize().x, VideoDlg::MIN_CLIENT_WIDTH);
    EXPECT_GE(dlg->GetClientSize().y, VideoDlg::MIN_CLIENT_HEIGHT);
}

TEST_F(VideoDlgTest, DraggingTheLeftEdgeKeepsTheRightEdge)
{
    make();
    dlg->setVideoRatio(16.0 / 9.0);
    dlg->open(wxPoint(300, 200));
    ASSERT_TRUE(waitFor([this] { return dlg->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    // Asked for once more after showing, as a window manager may place a new window elsewhere.
    dlg->Move(300, 200);
    testsupport::waitForInputHandled();
    // Exactly 16:9, so the adjustment has nothing to correct and the drag starts from a settled
    // size.
    dlg->SetClientSize(480, 270);
    dlg->adjustSizeAndPosition();
    testsupport::waitForInputHandled();
    const wxRect before = dlg->GetScreenRect();
    const int right = before.GetRight();
    // The user drags the left edge 80 pixels to the right.
    dlg->SetSize(before.x + 80, before.y, before.width - 80, before.height);
    dlg->adjustSizeAndPosition();
    testsupport::waitForInputHandled();
    const wxSize client = dlg->GetClientSize();
    EXPECT_LT(client.x, 480);
    EXPECT_NEAR(static_cast<double>(client.x) / client.y, 16.0 / 9.0, 0.02);
    EXPECT_NEAR(dlg->GetScreenRect().GetRight(), right, 2);
    dlg->close();
}

TEST_F(VideoDlgTest, TitleStyleAndFirstPlacement)
{
    make();
    // An empty title falls back to a general one, so the window is never without a name.
    dlg->setTitle(wxString());
    EXPECT_EQ(dlg->GetTitle(), "q7 media player");
    dlg->setTitle("Interview");
    EXPECT_EQ(dlg->GetTitle(), "Interview");

    const long style = VideoDlg::getWindowStyle();
    EXPECT_EQ(style & (wxMAXIMIZE_BOX | wxCLOSE_BOX), 0);
    EXPECT_NE(style & wxRESIZE_BORDER, 0);
    EXPECT_NE(style & wxSTAY_ON_TOP, 0);
    // The style is worked out anew from the preference with each call.
    mainPrefs->ChangePref(PREFID_VIDEO_ON_TOP, false);
    EXPECT_EQ(VideoDlg::getWindowStyle() & wxSTAY_ON_TOP, 0);

    // The first opening goes to the main window's right edge, at its vertical centre.
    frame->SetId(100);
    frame->SetSize(50, 60, 800, 500);
    testsupport::waitForInputHandled();
    dlg->open();
    ASSERT_TRUE(waitFor([this] { return dlg->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    const wxRect main = frame->GetScreenRect();
    const wxRect placed = dlg->GetScreenRect();
    EXPECT_NEAR(placed.GetRight(), main.GetRight() - 1, 2);
    // The top edge of the dialog, not its middle, lies at the centre: with a main window 500 high,
    // 250 pixels below its top.
    EXPECT_NEAR(placed.y, main.y + main.height / 2, 2);
    const wxPoint first = dlg->GetScreenPosition();
    dlg->close();
    // The main window moves; the next opening does not follow it.
    frame->Move(300, 200);
    // The move is about 250 pixels across and 140 down, far more than the tolerance of 2, so a
    // dialog that followed would be noticed.
    testsupport::waitForInputHandled();
    dlg->open();
    ASSERT_TRUE(waitFor([this] { return dlg->IsShownOnScreen(); }));
    testsupport::waitForInputHandled();
    EXPECT_NEAR(dlg->GetScreenPosition().x, first.x, 2) << "later openings stay where it was";
    EXPECT_NEAR(dlg->GetScreenPosition().y, first.y, 2);
    dlg->close();
    frame->SetId(wxID_ANY);
}

}  // namespace
