/*
 * Checks a message banner that starts hidden, takes its colours from the severity and reports
 * visibility through a callback. The fixture counts the callback's calls, and that running count
 * is compared after each show or hide. One test drives the banner by calls alone; the other lays
 * it out in a shown frame and closes it with the simulated pointer.
 */
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include "ControlsTestSupport.h"

#include <wx/sizer.h>

using controlstest::waitFor;

namespace {

class FeedbackBannerTest : public controlstest::ShownFrameTest {
protected:
    FeedbackBannerTest()
    {
        banner = FeedbackBanner::create(frame);
        banner->setOnVisibilityChanged([this] { ++changes; });
    }

    FeedbackBanner* banner;
    int changes = 0;
};

TEST_F(FeedbackBannerTest, ShowHideAndSeverityColours)
{
    EXPECT_FALSE(banner->IsShown());
    // Hiding a hidden banner is no change, so the callback stays silent.
    banner->hideFeedback();
    EXPECT_EQ(changes, 0);

    banner->showFeedback("Saved", FeedbackBanner::Severity::SUCCESS);
    EXPECT_TRUE(banner->IsShown());
    EXPECT_EQ(banner->getLabel()->getLabelText(), "Saved");
    EXPECT_EQ(changes, 1);
    const wxColour success = banner->GetBackgroundColour();

    // Showing again while visible does call the callback, so the count goes from 1 to 2 although
    // the banner never disappeared.
    banner->showFeedback("Failed", FeedbackBanner::Severity::FAILED);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(banner->GetBackgroundColour(), FEEDBACK_FAILED_BG_CLR);
    EXPECT_NE(banner->GetBackgroundColour(), success);
    EXPECT_EQ(banner->getBorderColour(), FEEDBACK_FAILED_BORDER_CLR);
    EXPECT_EQ(banner->getLabel()->GetBackgroundColour(), FEEDBACK_FAILED_BG_CLR);
    Styles* closeStyles = banner->getCloseButton()->getStyles();
    EXPECT_EQ(closeStyles->getBackgroundColor(), FEEDBACK_FAILED_BG_CLR);
    // The hovered colour has to follow the severity as well, or the close button would stand out
    // under the pointer.
    EXPECT_EQ(closeStyles->getBackgroundColorHovered(), FEEDBACK_FAILED_BG_CLR);

    banner->hideFeedback();
    EXPECT_FALSE(banner->IsShown());
    EXPECT_EQ(changes, 3);
    banner->hideFeedback();
    EXPECT_EQ(changes, 3);
}

TEST_F(FeedbackBannerTest, CloseBoxHidesOnceWithTheRealPointer)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(banner, 0, wxEXPAND | wxALL, 10);
    frame->SetSizer(sizer);
    show();
    banner->showFeedback("A long message that wraps over several lines in the narrow banner "
                         "and leaves the close box beside it, vertically centred.",
                         FeedbackBanner::Severity::SUCCESS);
    testsupport::waitForInputHandled();
    Q7Button* close = banner->getCloseButton();
    // A label taller than the close button shows that the message really wrapped.
    EXPECT_GT(banner->getLabel()->GetSize().y, close->GetSize().y);
    const wxPoint target = close->GetScreenRect().GetPosition() + close->GetSize() / 2;
    simulator.MouseMove(target);
    // Waits for the button's own hover state, not just the pointer position, because the next
    // check reads the colour chosen while hovered.
    ASSERT_TRUE(waitFor([close] { return close->isMouseOver(); }));
    // Hovering keeps the banner colour behind the close box.
    EXPECT_EQ(close->determineBackgroundColor(), banner->GetBackgroundColour());
    simulator.MouseClick();
    ASSERT_TRUE(waitFor([this] { return !banner->IsShown(); }));
    testsupport::waitForInputHandled();
    // One show and one hide make 2; the wait before it lets a late extra call be counted.
    EXPECT_EQ(changes, 2);
}

}  // namespace
