/*
 * Checks a drop-down list bound to a stored preference: choices committed in the list are written
 * to the store and its file, and changes of the store select the matching option. Options are
 * compared by pointer, so two options with the same value can be told apart. The last test builds
 * a long scrolling page of such fields and uses real Tab presses to see that the focused one is
 * brought into view.
 */
#include "gui/prefctrls/DropDownPrefCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/prefctrls/PrefCtrlsTestSupport.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace {

using controlstest::settle;
using controlstest::waitFor;
using prefctrlstest::PrefCtrlTest;

using ValueOption = TypedDropDownOption<wxString>;

/// Three formats, two of which store the same value.
class DropDownPrefCtrlTest : public PrefCtrlTest {
protected:
    DropDownPrefCtrlTest()
    {
        // The positions matter to the tests: 0 stores docx, while 1 and 2 both store txt and so
        // show whether the first or the last match was taken.
        m_options.push_back(std::make_unique<ValueOption>("Word", "docx"));
        m_options.push_back(std::make_unique<ValueOption>("Text", "txt"));
        m_options.push_back(std::make_unique<ValueOption>("Plain text", "txt"));
    }

    DropDownPrefCtrl* make(const wxString& stored)
    {
        prefs.ChangePref("FORMAT", stored);
        // The control gets plain pointers and the fixture keeps the ownership. Because the
        // pointers are the same ones that option() returns, the tests can compare them directly.
        std::vector<DropDownOption*> options;
        for (const auto& option : m_options) {
            options.push_back(option.get());
        }
        return place(new DropDownPrefCtrl(frame, 601, "Format", &prefs, "FORMAT", options));
    }

    DropDownOption* option(int index) const { return m_options[index].get(); }

    std::vector<std::unique_ptr<ValueOption>> m_options;
};

TEST_F(DropDownPrefCtrlTest, ShowsTheStoredValueAndStoresCommittedChoices)
{
    // A stored value that no option has leaves the list without a selection, and the control
    // reports an empty value.
    DropDownPrefCtrl* control = make("odt");
    EXPECT_EQ(control->getComboBox()->getSelectedOption(), nullptr) << "no option has odt";
    EXPECT_TRUE(control->getValue().empty());

    control->getComboBox()->commitSelection(option(0));
    EXPECT_EQ(prefs.GetPref("FORMAT"), "docx");
    EXPECT_TRUE(fileHas("FORMAT", "docx")) << "the file is written at once";
    EXPECT_EQ(control->getFocusObject(), control->getComboBox()->getTextCtrl());
    control->Destroy();

    // At creation the first option with txt is taken, index 1. A later change of the store picks
    // the last one, index 2, as the next test shows.
    control = make("txt");
    EXPECT_EQ(control->getComboBox()->getSelectedOption(), option(1)) << "the first match";
}

TEST_F(DropDownPrefCtrlTest, FollowsTheStore)
{
    DropDownPrefCtrl* control = make("docx");
    struct Case {
        const char* name;
        const char* stored;
        int shown;
    };
    // The steps run on one control and build on each other: "rtf" matches nothing, so option 2
    // from the step before stays. Reordering them changes the expected results.
    const Case cases[] = {
        {"a known value shows its last option", "txt", 2},
        {"an unknown value keeps the shown option", "rtf", 2},
        {"back to the first", "docx", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs.ChangePref("FORMAT", wxString(c.stored));
        EXPECT_EQ(control->getComboBox()->getSelectedOption(), option(c.shown));
        // While "rtf" is stored, the list still shows an option for txt. Writing the shown option
        // back would overwrite the stored value.
        EXPECT_EQ(prefs.GetPref("FORMAT"), c.stored) << "following stores nothing";
    }

    prefs.Disable("FORMAT");
    EXPECT_FALSE(control->getComboBox()->IsEnabled());
    EXPECT_EQ(control->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR_DISABLED);
    prefs.Enable("FORMAT");
    EXPECT_TRUE(control->getComboBox()->IsEnabled());
    EXPECT_EQ(control->getLabel()->getStyles()->getForegroundColor(), LABEL_CLR);
}

// Real input: tabbing through a long preference page keeps the focused field in view.
TEST_F(DropDownPrefCtrlTest, TabbingToAFieldBelowTheViewScrollsItIntoView)
{
    // Enough fields to overfill the client height of 240; the assertion below makes sure of it.
    constexpr int CONTROL_COUNT = 40;
    frame->SetClientSize(480, 240);
    auto* panel = new Q7ScrollPanel(frame, wxID_ANY);
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    ScrollPanelWindow* content = panel->getContentPanel();
    auto* column = new wxBoxSizer(wxVERTICAL);
    std::vector<DropDownPrefCtrl*> controls;
    std::vector<DropDownOption*> options{option(0), option(1)};
    for (int i = 0; i < CONTROL_COUNT; ++i) {
        const wxString key = wxString::Format("FORMAT_%d", i);
        // The parent is the content window, not the scroll panel, since the content is what moves.
        // Each field has its own key, so that no field follows another.
        controls.push_back(new DropDownPrefCtrl(content, wxID_ANY, key, &prefs, key, options));
        column->Add(controls.back(), 0, wxEXPAND | wxBOTTOM, 8);
    }
    content->SetSizer(column);
    controlstest::showAndActivate(frame);
    panel->refresh();

    // The position is converted to the content window's client coordinates and compared with its
    // visible area. The whole rectangle has to fit: a field cut off at the edge counts as out of
    // view.
    auto inView = [content](wxWindow* window) {
        const wxRect view(wxPoint(0, 0), content->GetClientSize());
        const wxRect rect(content->ScreenToClient(window->GetScreenPosition()), window->GetSize());
        return view.Contains(rect);
    };
    // The focus usually lies on a window inside a field, so descendants count as well. The result
    // is -1 when the focus is outside all fields.
    auto indexOfFocus = [&controls]() {
        wxWindow* focus = wxWindow::FindFocus();
        for (int i = 0; i < CONTROL_COUNT; ++i) {
            if (focus != nullptr && (focus == controls[i] || controls[i]->IsDescendant(focus))) {
                return i;
            }
        }
        return -1;
    };
    // How many fields fit depends on fonts and theme, so the first one not fully visible is
    // searched for instead of assumed.
    int firstHidden = 0;
    while (firstHidden < CONTROL_COUNT && inView(controls[firstHidden]->getFocusObject())) {
        ++firstHidden;
    }
    ASSERT_LT(firstHidden, CONTROL_COUNT) << "the page is longer than the view";
    // Starts on the last visible field, so that moving on has to cross the lower edge of the view.
    controls[firstHidden - 1]->getFocusObject()->SetFocus();
    ASSERT_TRUE(waitFor([&] { return indexOfFocus() == firstHidden - 1; }));

    wxUIActionSimulator simulator;
    // A field may have more than one tab stop, so up to six presses are allowed. Each waits for
    // the focus to move before the next is sent, otherwise presses could pile up and run past the
    // field.
    for (int presses = 0; presses < 6 && indexOfFocus() < firstHidden; ++presses) {
        wxWindow* before = wxWindow::FindFocus();
        simulator.Char(WXK_TAB);
        ASSERT_TRUE(waitFor([before] { return wxWindow::FindFocus() != before; }));
    }
    ASSERT_EQ(indexOfFocus(), firstHidden);
    // Scrolling may finish after the focus has moved, so this is waited for too.
    EXPECT_TRUE(waitFor([&] { return inView(wxWindow::FindFocus()); }))
        << "the field below the view was scrolled into it";
}

}  // namespace
