/*
 * Builds radio behaviour on a toggle button: a press clears the other members of the group and
 * then lets the base class handle the press. Each member holds its own group list, so every one
 * has to be given it.
 */
#include "gui/controls/Q7GroupedButton.h"

Q7GroupedButton::Q7GroupedButton(wxWindow* parent, int id, ButtonStyle style)
    : Q7Button(parent, id, style)
{
    enableToggleButton(true);
}

Q7GroupedButton* Q7GroupedButton::createLabelButton(wxWindow* parent, int id, const wxString& label,
                                                    Theme theme)
{
    // The theme comes after the label, so that a theme's font wins.
    Q7GroupedButton* button = createLabelButton(parent, id, label);
    button->applyTheme(theme);
    button->updatePPI();
    return button;
}

Q7GroupedButton* Q7GroupedButton::createLabelButton(wxWindow* parent, int id, const wxString& label)
{
    auto* button = new Q7GroupedButton(parent, id, ButtonStyle::LABEL);
    button->SetBackgroundStyle(wxBG_STYLE_PAINT);
    button->setLabel(label, FONT_3, wxNullColour);
    button->updatePPI();
    return button;
}

void Q7GroupedButton::onPress()
{
    // A press on the selected member ends here, before the toggling base class sees it.
    if (isSelected()) {
        return;
    }
    for (Q7GroupedButton* other : m_buttonGroup) {
        if (other == this || other == nullptr) {
            continue;
        }
        // Applies the unselected tooltip and accessibility text; reports nothing.
        other->setSelected(false);
        // Paints the cleared state at once, not after the press is handled.
        other->Update();
    }
    Q7Button::onPress();
}
