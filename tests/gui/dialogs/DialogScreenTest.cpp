// The message dialogs on laptop screens (1366 × 768 and 1024 × 700): a message of 201 lines, a
// notice of 201 points and a question with a field fit the screen's work area, their texts
// scroll and their buttons are in view. Each screen is a virtual display of that size started
// for the test; the test program runs again on it as a child.
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/styles/BaseSizes.h"

#include "gui/dialogs/DialogTestSupport.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/LaptopScreens.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/scrolwin.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr const char* SCREEN_VARIABLE = "Q7_DIALOG_SCREEN";

using dialogtest::WhenShown;

class DialogScreenTest : public dialogtest::DialogTest {
protected:
    void SetUp() override
    {
        if (!testsupport::laptopScreenOf(SCREEN_VARIABLE, width, height)) {
            GTEST_SKIP() << "runs only as the child of DialogsOnLaptopScreens.*";
        }
    }

    int width = 0;
    int height = 0;
};

wxString lines(int count, const wxString& separator)
{
    wxString text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? separator : wxString()) +
                wxString::Format("Line %d of what the file held that could not be read.", i);
    }
    return text;
}

}  // namespace

TEST_F(DialogScreenTest, EveryButtonOfATallDialogIsOnTheScreen)
{
    const wxRect area = wxDisplay(0U).GetClientArea();
    ASSERT_EQ(area.GetSize(), wxSize(width, height));
    struct Case {
        const char* name;
        std::function<void(MessageDlg&)> fill;
        MessageDlg::Type type;
        bool scrolls;
    };
    const Case cases[] = {
        {"a message of 201 paragraphs",
         [](MessageDlg& dialog) { dialog.addLabel(lines(201, "\n\n"), ZERO_BASE, false); },
         MessageDlg::INFO, true},
        {"a notice of 201 points",
         [](MessageDlg& dialog) {
             dialog.addLabel("The file was loaded with warnings:", ZERO_BASE, false);
             for (int i = 0; i < 201; ++i) {
                 dialog.addLabel(wxString::Format("Warning %d: a value was left out.", i),
                                 ZERO_BASE, true);
             }
         },
         MessageDlg::INFO, true},
        {"a question with a field below 60 lines",
         [](MessageDlg& dialog) {
             dialog.addLabel(lines(60, "\n\n"), ZERO_BASE, false);
             auto* field = new Q7TextCtrl(dialog.getControlPanel(), wxID_ANY, "label");
             dialog.addControl(field, ZERO_BASE, wxSizerFlags().Expand());
         },
         MessageDlg::QUESTION, true},
        {"a short question stays as it is", [](MessageDlg&) {}, MessageDlg::QUESTION, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageDlg dialog(nullptr, "Headline", c.type);
        c.fill(dialog);
        wxRect shown;
        std::vector<std::pair<wxString, wxRect>> buttons;
        bool scrolls = false;
        WhenShown<MessageDlg> act([&](MessageDlg* open) {
            testsupport::waitForInputHandled();
            shown = open->GetScreenRect();
            for (Q7Button* button : open->getButtons()) {
                buttons.emplace_back(button->getLabelText(), button->GetScreenRect());
            }
            wxWindow* middle = open->getControlPanel();
            scrolls = middle->GetVirtualSize().y > middle->GetClientSize().y;
            if (std::string(c.name) == "a notice of 201 points") {
                managerscreens::saveManagerScreenshot(
                    open, wxString::Format("message-201-points-%dx%d", width, height));
            }
            open->close(wxID_OK);
        });
        dialog.open(wxString());
        ASSERT_TRUE(act.sawDialog());
        EXPECT_TRUE(area.Contains(shown))
            << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
        ASSERT_FALSE(buttons.empty());
        for (const auto& [label, rect] : buttons) {
            EXPECT_TRUE(area.Contains(rect)) << "\"" << label << "\" at " << rect.y;
            EXPECT_TRUE(shown.Contains(rect)) << "\"" << label << "\" inside the dialog";
        }
        EXPECT_EQ(scrolls, c.scrolls);
    }
}

TEST(DialogsOnLaptopScreens, RunOnTheirScreens)
{
    testsupport::runOnLaptopScreens("DialogScreenTest.*", SCREEN_VARIABLE);
}
