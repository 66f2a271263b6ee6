// Gallery pages of the own controls: every button kind in each state, labels, the check box and
// slider, the feedback banners and the text fields.
#include "GalleryPage.h"

#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7CheckBox.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "gui/controls/Q7Slider.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/images/ImageResources.h"
#include "gui/scaling/BaseSize.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <functional>
#include <vector>

namespace {

// Fits the labels' page: 560 wide less a border of 16 on both sides leaves 528.
constexpr int LABEL_WIDTH = 520;

/// The button in one state: normal, hovered, focused, selected (toggled) or disabled.
void showState(Q7Button* button, int state)
{
    // The numbers are the positions in the `states` array of fillButtons, so both must keep the
    // same order. State 0, normal, falls to the default and leaves the button as it was made.
    switch (state) {
    case 1:
        button->setMouseOver(true);
        break;
    case 2:
        button->setHasFocus(true);
        break;
    case 3:
        // The button is made a toggle button first, since being selected is a state of such
        // buttons.
        button->enableToggleButton(true);
        button->setSelected(true);
        break;
    case 4:
        button->Enable(false);
        break;
    default:
        break;
    }
}

// Lays out a table with one row per button kind and one column per state. Hover and focus are set
// through the buttons' own setters, so the picture does not depend on the pointer or the keyboard
// focus.
void fillButtons(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    const wxString states[] = {"normal", "hovered", "focused", "selected", "disabled"};
    using Factory = std::function<Q7Button*(wxWindow*)>;
    // Factories instead of finished buttons: each cell needs a window of its own, because
    // showState changes it for good.
    const std::pair<wxString, Factory> kinds[] = {
        {"COLOR",
         [](wxWindow* p) {
             // The colours come from the styles set here and not from a theme. Focused and normal
             // have the same background, so these two states do not differ in their fill.
             auto* button = Q7Button::createColorButton(p, wxID_ANY, THEME_NONE);
             button->getStyles()
                 ->setBackgroundColor(wxColour(46, 134, 193))
                 .setBackgroundColorHovered(wxColour(93, 173, 226))
                 .setBackgroundColorSelected(wxColour(27, 79, 114))
                 .setBackgroundColorFocused(wxColour(46, 134, 193));
             // The button gets neither a label nor an image, so the minimum size gives it its
             // extent.
             button->SetMinSize(wxSize(32, 32));
             return button;
         }},
        {"LABEL",
         [](wxWindow* p) {
             return Q7Button::createLabelButton(p, wxID_ANY, "Save", THEME_LIGHT_LABEL_BUTTON);
         }},
        {"IMAGE",
         [](wxWindow* p) {
             return Q7Button::createImageButton(p, wxID_ANY, ImageResources::PLUS_DARK,
                                                BaseSize<wxSize>(wxSize(24, 24)));
         }},
        {"IMAGE_LABEL",
         [](wxWindow* p) {
             return Q7Button::createImageLabelButton(
                 p, wxID_ANY, "Add code", THEME_LIGHT_LABEL_BUTTON, ImageResources::PLUS_DARK,
                 BaseSize<wxSize>(wxSize(20, 20)));
         }},
    };
    // Six columns: one for the kind's name and five for the states. A further state needs a change
    // here, in the loop bound below and in showState. The gaps are 12 between rows and 16 between
    // columns.
    auto* grid = new wxFlexGridSizer(6, 12, 16);
    // Fills the corner cell; without it the state names would move one column to the left.
    grid->Add(new wxStaticText(page, wxID_ANY, ""));
    for (const wxString& state : states) {
        grid->Add(new wxStaticText(page, wxID_ANY, state), 0, wxALIGN_CENTER_HORIZONTAL);
    }
    for (const auto& [name, make] : kinds) {
        grid->Add(new wxStaticText(page, wxID_ANY, name), 0, wxALIGN_CENTER_VERTICAL);
        // Cells are filled row by row, so the name and its five buttons must be added without a
        // gap in between.
        for (int state = 0; state < 5; ++state) {
            Q7Button* button = make(page);
            button->setNoFocus(true);  // the gallery's frame must not hand out a real focus
            showState(button, state);
            grid->Add(button, 0, wxALIGN_CENTER);
        }
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxALL, 16);
    page->SetSizer(sizer);
}

void fillLabelsAndChoices(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* emphasis = new Q7ExtendedLabel(
        page, "Labels mark <em>emphasised words</em> by colour only and wrap at the width "
              "their owner gives them.");
    emphasis->setMultiline(true);
    emphasis->getEmphasisStyles()->setForegroundColor(ACCENT_TEXT_ON_LIGHT_BG_CLR);
    // The width comes after the multiline flag, and below also after the line limit, as these
    // decide how many lines the text may take at that width.
    emphasis->defineBestSize(LABEL_WIDTH);
    column->Add(emphasis, 0, wxBOTTOM, 12);
    auto* limited = new Q7ExtendedLabel(
        page, "A label limited to two lines ends in an ellipsis when its text does not fit: "
              "this sentence goes on long enough to need a third line in this column.");
    limited->setMultiline(true);
    limited->setMaxLines(2);
    limited->defineBestSize(LABEL_WIDTH);
    column->Add(limited, 0, wxBOTTOM, 16);
    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    auto* on = new Q7CheckBox(page, wxID_ANY, "Show speaker marks");
    // Just the first box is set, so that a ticked box stands beside one left as it was created.
    on->setChecked(true);
    checks->Add(on, 0, wxRIGHT, 24);
    checks->Add(new Q7CheckBox(page, wxID_ANY, "Space-saving mode"));
    column->Add(checks, 0, wxBOTTOM, 16);

    auto* slider = new Q7Slider(page, wxID_ANY, wxHORIZONTAL);
    // The range is set before the value, so that 35 is taken on the scale from 0 to 100 and the
    // thumb stands about a third along.
    slider->setRange(0, 100);
    slider->setValue(35);
    slider->SetMinSize(wxSize(320, 32));
    column->Add(slider, 0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 1, wxEXPAND | wxALL, 16);
    page->SetSizer(sizer);
}

// Stacks two banners, one for each outcome, above two text fields. Everything is added with
// wxEXPAND, so it takes the 528 pixels that the borders leave of the page's width.
void fillFields(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* success = FeedbackBanner::create(page);
    column->Add(success, 0, wxEXPAND | wxBOTTOM, 8);
    success->showFeedback("The project was saved.", FeedbackBanner::Severity::SUCCESS);
    auto* failure = FeedbackBanner::create(page);
    column->Add(failure, 0, wxEXPAND | wxBOTTOM, 16);
    failure->showFeedback("The server could not be reached.", FeedbackBanner::Severity::FAILED);

    auto* mail = new Q7LabeledTextCtrl(page, "E-mail", Q7LabeledTextCtrl::LABEL_LEFT);
    mail->setValue("anna@example");
    // The error text is set directly, to go with an address that has no dot after its @ sign.
    mail->setErrorText("Please enter a valid e-mail address.");
    column->Add(mail, 0, wxEXPAND | wxBOTTOM, 12);
    // wxTE_PASSWORD makes the field show a mask in place of the characters, so the picture does
    // not contain the value.
    auto* password =
        new Q7LabeledTextCtrl(page, "Password", Q7LabeledTextCtrl::LABEL_LEFT, wxTE_PASSWORD);
    password->setValue("secret words");
    column->Add(password, 0, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(column, 1, wxEXPAND | wxALL, 16);
    page->SetSizer(sizer);
}

}  // namespace

std::vector<GalleryPage> controlsPages()
{
    // Name, size and fill function of each page. The sizes are fixed, so a page that gets more
    // controls may need a larger one here.
    return {
        {"controls-buttons", wxSize(900, 300), fillButtons},
        {"controls-labels-choices", wxSize(560, 300), fillLabelsAndChoices},
        {"controls-fields", wxSize(560, 300), fillFields},
    };
}
