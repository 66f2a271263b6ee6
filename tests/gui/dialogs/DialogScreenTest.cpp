// The message dialogs on laptop screens (1366 × 768 and 1024 × 700): a message of 201 lines, a
// notice of 201 points and a question with a field fit the screen's work area, their texts
// scroll and their buttons are in view. A dialog that declares no scrolling part of its own fits
// the same way: the rows between its caption and its buttons scroll, in every shape its layout
// takes. Each screen is a virtual display of that size started
// for the test; the test program runs again on it as a child.
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/scaling/ScalingSizes.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include "gui/dialogs/DialogTestSupport.h"
#include "gui/managers/ManagerScreenshots.h"
#include "support/LaptopScreens.h"

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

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

/// The shapes a dialog's layout takes around its rows.
enum class Shape {
    /// Caption, rows, a row of buttons, straight in the content panel.
    PLAIN,
    /// The same inside a sizer of its own, which the content panel holds alone.
    WRAPPED,
    /// The same on a panel of its own, which the content panel holds alone.
    ON_A_PANEL,
    /// The rows beside the buttons: nothing lies between a caption and the buttons.
    SIDE_BY_SIDE,
};

const BaseSize<int> ROW_WIDTH(300);
const BaseSize<int> ROW_HEIGHT(30);

/// A dialog with no scrolling part of its own: a caption, `rows` rows of a fixed height and a
/// field, and OK and Cancel below them (in the shapes above), sized to its content or to
/// `fixedHeight` (logical pixels, 0: none).
class RowsDialog : public wxDialog, public Q7DialogBase {
public:
    RowsDialog(Shape shape, int rows, int fixedHeight)
        : wxDialog(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
          Q7DialogBase(this)
    {
        setCenterOnFirstView(true);
        setCloseOnEscape(true);
        wxWindow* holder = getContentPanel();
        auto* outer = new wxBoxSizer(wxVERTICAL);
        getContentPanel()->SetSizer(outer);
        wxBoxSizer* column = outer;
        if (shape == Shape::WRAPPED) {
            column = new wxBoxSizer(wxVERTICAL);
            outer->Add(column, 1, wxEXPAND | wxALL, 4);
        } else if (shape == Shape::ON_A_PANEL) {
            holder = new wxPanel(getContentPanel());
            column = new wxBoxSizer(wxVERTICAL);
            holder->SetSizer(column);
            outer->Add(holder, 1, wxEXPAND);
        }
        m_caption = createCaptionLabel("Headline", holder);
        column->Add(m_caption, 0, wxEXPAND | wxBOTTOM, 8);
        wxBoxSizer* rowColumn = column;
        if (shape == Shape::SIDE_BY_SIDE) {
            auto* sides = new wxBoxSizer(wxHORIZONTAL);
            rowColumn = new wxBoxSizer(wxVERTICAL);
            sides->Add(rowColumn, 1, wxEXPAND);
            column->Add(sides, 1, wxEXPAND);
            m_buttonRow = new wxBoxSizer(wxVERTICAL);
            sides->Add(m_buttonRow, 0);
        }
        for (int i = 0; i < rows; ++i) {
            auto* row = new wxPanel(holder, wxID_ANY);
            row->SetMinSize(
                wxSize(ScalingSizes<int>::scale(ROW_WIDTH), ScalingSizes<int>::scale(ROW_HEIGHT)));
            row->SetBackgroundColour(i % 2 == 0 ? wxColour(70, 70, 70) : wxColour(90, 90, 90));
            rowColumn->Add(row, 0, wxEXPAND);
        }
        m_field = new Q7TextCtrl(holder, wxID_ANY, "field");
        rowColumn->Add(m_field, 0, wxEXPAND);
        if (shape != Shape::SIDE_BY_SIDE) {
            column->AddSpacer(12);
            m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
            column->Add(m_buttonRow, 0, wxEXPAND);
        }
        for (const auto& [id, label] :
             {std::pair{wxID_OK, "OK"}, std::pair{wxID_CANCEL, "Cancel"}}) {
            Q7Button* button =
                Q7Button::createLabelButton(holder, id, label, THEME_DARK_LABEL_BUTTON);
            m_buttonRow->Add(button, 1, wxEXPAND | wxALL, 4);
            m_buttons.push_back(button);
            Bind(
                wxEVT_BUTTON, [this, id = id](wxCommandEvent&) { close(id); }, id);
        }
        if (fixedHeight > 0) {
            getStyles()->setScaledWidth(BaseSize<int>(360));
            getStyles()->setScaledHeight(BaseSize<int>(fixedHeight));
            relayout();
        } else {
            Fit();
        }
    }

    int rowHeight() const { return ScalingSizes<int>::scale(ROW_HEIGHT); }
    Q7ExtendedLabel* caption() const { return m_caption; }
    /// A field below the rows.
    Q7TextCtrl* field() const { return m_field; }
    const std::vector<Q7Button*>& buttons() const { return m_buttons; }

private:
    Q7ExtendedLabel* m_caption = nullptr;
    Q7TextCtrl* m_field = nullptr;
    wxBoxSizer* m_buttonRow = nullptr;
    std::vector<Q7Button*> m_buttons;
};

/// Whether the tab order reaches `window` before `other`: the one of their ancestors (themselves
/// included) that share a parent comes first among that parent's children.
bool comesBeforeInTabOrder(wxWindow* window, wxWindow* other)
{
    for (wxWindow* a = window; a != nullptr && !a->IsTopLevel(); a = a->GetParent()) {
        for (wxWindow* b = other; b != nullptr && !b->IsTopLevel(); b = b->GetParent()) {
            if (a->GetParent() == b->GetParent()) {
                const wxWindowList& children = a->GetParent()->GetChildren();
                return children.IndexOf(a) < children.IndexOf(b);
            }
        }
    }
    return false;
}

/// Whether a part of `window` scrolls: its content is taller than its room.
bool anyPartScrolls(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(child);
            scrolled != nullptr && scrolled->GetVirtualSize().y > scrolled->GetClientSize().y) {
            return true;
        }
        if (anyPartScrolls(child)) {
            return true;
        }
    }
    return false;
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

TEST_F(DialogScreenTest, ADialogWithoutAScrollingPartOfItsOwnScrollsItsRows)
{
    const wxRect area = wxDisplay(0U).GetClientArea();
    ASSERT_EQ(area.GetSize(), wxSize(width, height));
    // The rows that fit the screen exactly: what a dialog of no rows takes, then whole rows.
    const RowsDialog probe(Shape::PLAIN, 1, 0);
    const int rowHeight = probe.rowHeight();
    const int empty = probe.GetSize().y - rowHeight;
    const int fitting = (area.height - empty) / rowHeight;
    struct Case {
        const char* name;
        Shape shape;
        int rows;
        int fixedHeight;
        bool fits;
        bool scrolls;
    };
    const Case cases[] = {
        {"two rows", Shape::PLAIN, 2, 0, true, false},
        {"the rows that fill the screen", Shape::PLAIN, fitting, 0, true, false},
        {"one row more", Shape::PLAIN, fitting + 1, 0, true, true},
        {"two rows more", Shape::PLAIN, fitting + 2, 0, true, true},
        {"twice as many", Shape::PLAIN, 2 * fitting, 0, true, true},
        {"fifty more", Shape::PLAIN, fitting + 50, 0, true, true},
        {"wrapped in a sizer", Shape::WRAPPED, 2 * fitting, 0, true, true},
        {"on a panel", Shape::ON_A_PANEL, 2 * fitting, 0, true, true},
        {"a fixed height above the screen's", Shape::PLAIN, 2, 2000, true, false},
        {"a fixed height below the rows'", Shape::PLAIN, 2 * fitting, 200, true, true},
        {"rows beside the buttons", Shape::SIDE_BY_SIDE, 2 * fitting, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new RowsDialog(c.shape, c.rows, c.fixedHeight);
        const int captionOffset =
            dialog->caption()->GetScreenPosition().y - dialog->GetPosition().y;
        dialog->open();
        ASSERT_TRUE(dialogtest::waitFor([dialog] { return dialog->IsShownOnScreen(); }));
        testsupport::waitForInputHandled();
        const wxRect shown = dialog->GetScreenRect();
        if (c.fits) {
            EXPECT_TRUE(area.Contains(shown))
                << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
            for (Q7Button* button : dialog->buttons()) {
                const wxRect rect = button->GetScreenRect();
                EXPECT_TRUE(area.Contains(rect) && dialogtest::isUncut(button))
                    << "\"" << button->getLabelText() << "\" at " << rect.y << "+" << rect.height;
            }
            EXPECT_EQ(dialog->caption()->GetScreenPosition().y - shown.y, captionOffset)
                << "the caption stays at the top";
            EXPECT_TRUE(dialogtest::isUncut(dialog->caption()));
            EXPECT_TRUE(comesBeforeInTabOrder(dialog->field(), dialog->buttons().front()))
                << "Tab reaches the rows before the buttons";
        } else {
            EXPECT_EQ(shown.y, area.y) << "its head in view";
        }
        EXPECT_EQ(anyPartScrolls(dialog), c.scrolls);
        if (c.fits) {
            Q7Button* cancel = dialog->buttons().back();
            dialogtest::click(cancel);
            EXPECT_TRUE(dialogtest::waitFor([dialog] { return !dialog->IsShown(); }))
                << "the click on Cancel closed it";
            EXPECT_EQ(dialog->getLastAction(), wxID_CANCEL);
        } else {
            dialog->cancel();
        }
        dialog->Destroy();
        testsupport::waitForInputHandled();
    }
}

TEST(DialogsOnLaptopScreens, RunOnTheirScreens)
{
    testsupport::runOnLaptopScreens("DialogScreenTest.*", SCREEN_VARIABLE);
}
