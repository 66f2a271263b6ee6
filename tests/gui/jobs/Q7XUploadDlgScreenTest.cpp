// The upload dialog on laptop screens (1366 × 768 and 1024 × 700): with more files than its list
// shows, it fits the screen's work area, the part between its headline and its Upload button
// scrolls, its buttons are in view, uncut, and a click on its close button closes it. Each screen
// is a virtual display of that size started for the test; the test program runs again on it as a
// child.
#include "gui/jobs/Q7XUploadDlg.h"

#include "gui/controls/Q7Button.h"

#include "JobsTestSupport.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/EventWaits.h"
#include "support/LaptopScreens.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* SCREEN_VARIABLE = "Q7_UPLOAD_SCREEN";

using dialogtest::WhenShown;

/// The buttons on the screen among the window's descendants, those of `scrolling` (which scroll
/// with it) left out.
void collectButtons(wxWindow* window, const wxWindow* scrolling, std::vector<Q7Button*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child == scrolling) {
            continue;
        }
        if (auto* button = dynamic_cast<Q7Button*>(child);
            button != nullptr && child->IsShownOnScreen()) {
            out.push_back(button);
        }
        collectButtons(child, scrolling, out);
    }
}

class Q7XUploadDlgScreenTest : public jobstest::ServiceTest {
protected:
    void SetUp() override
    {
        if (!testsupport::laptopScreenOf(SCREEN_VARIABLE, width, height)) {
            GTEST_SKIP() << "runs only as the child of Q7XUploadDlgOnLaptopScreens.*";
        }
    }
    ~Q7XUploadDlgScreenTest() override
    {
        if (dialog != nullptr) {
            dialog->Destroy();
        }
        testsupport::waitForInputHandled();
    }

    int width = 0;
    int height = 0;
    Q7XUploadDlg* dialog = nullptr;
};

}  // namespace

TEST_F(Q7XUploadDlgScreenTest, TheDialogFitsTheScreenWithItsButtonsInView)
{
    const wxRect area = wxDisplay(0U).GetClientArea();
    ASSERT_EQ(area.GetSize(), wxSize(width, height));
    login();
    dialog = Q7XUploadDlg::create(nullptr);
    choose({media("Interview with the night nurse.wav"), media("2.wav"), media("3.wav"),
            media("4.wav"), media("5.wav"), media("6.wav")});
    wxRect shownRect;
    struct Seen {
        wxString label;
        wxRect rect;
        bool uncut;
    };
    std::vector<Seen> buttons;
    bool middleScrolls = false;
    bool middleInView = false;
    WhenShown<Q7XUploadDlg> act([&](Q7XUploadDlg* shown) {
        testsupport::waitForInputHandled();
        shownRect = shown->GetScreenRect();
        std::vector<Q7Button*> found;
        collectButtons(shown, shown->getMiddle(), found);
        for (Q7Button* button : found) {
            buttons.push_back(
                Seen{button->getLabelText(), button->GetScreenRect(), dialogtest::isUncut(button)});
        }
        wxWindow* middle = shown->getMiddle();
        middleScrolls = middle->GetVirtualSize().y > middle->GetClientSize().y;
        middleInView = area.Contains(middle->GetScreenRect());
        managerscreens::saveManagerScreenshot(
            shown, wxString::Format("upload-dialog-%dx%d", width, height), true);
        // The real pointer's click on the close button ends it.
        dialogtest::click(shown->getCloseButton());
    });
    EXPECT_EQ(dialog->chooseFilesAndOpen(), 5101);
    EXPECT_TRUE(area.Contains(shownRect))
        << shownRect.x << "," << shownRect.y << " " << shownRect.width << "x" << shownRect.height;
    ASSERT_FALSE(buttons.empty());
    for (const auto& [label, rect, uncut] : buttons) {
        EXPECT_TRUE(area.Contains(rect) && uncut)
            << "\"" << label << "\" at " << rect.y << "+" << rect.height;
        EXPECT_TRUE(shownRect.Contains(rect)) << "\"" << label << "\" inside the dialog";
    }
    EXPECT_EQ(buttons.size(), 2U) << "the close button and Upload";
    EXPECT_TRUE(middleScrolls) << "the lists and choices between them scroll";
    EXPECT_TRUE(middleInView);
}

TEST(Q7XUploadDlgOnLaptopScreens, RunOnTheirScreens)
{
    testsupport::runOnLaptopScreens("Q7XUploadDlgScreenTest.*", SCREEN_VARIABLE);
}
