#pragma once

#include "gui/controls/Q7Button.h"

#include <vector>

/// A toggle button that acts as one radio button of a group: pressing an unselected member
/// selects it and deselects the other members (silently); pressing the selected member does
/// nothing at all. Only the pressed member queues `wxEVT_BUTTON` and notifies `PRESSED`.
/// The owner keeps every member alive as long as a member of the group can be pressed.
class Q7GroupedButton : public Q7Button {
public:
    Q7GroupedButton(wxWindow* parent, int id, ButtonStyle style);

    /// A grouped label button in font 3 with the look of `theme`.
    static Q7GroupedButton* createLabelButton(wxWindow* parent, int id, const wxString& label,
                                              Theme theme);
    /// The same without a look: the owner styles the button itself.
    static Q7GroupedButton* createLabelButton(wxWindow* parent, int id, const wxString& label);

    /// The buttons of the group (not owned); may contain this button, which is skipped.
    void setButtonGroup(std::vector<Q7GroupedButton*> group) { m_buttonGroup = std::move(group); }
    const std::vector<Q7GroupedButton*>& getButtonGroup() const { return m_buttonGroup; }

    void onPress() override;

private:
    std::vector<Q7GroupedButton*> m_buttonGroup;
};
