/*
 * Assembles a form row in the constructor, with the field and the error line stacked either in the
 * panel itself or in a column beside a caption. Afterwards only texts change: values go to the
 * native field inside the text control, errors to the label below it.
 */
#include "gui/controls/Q7LabeledTextCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Contrast.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {
/// The mark in front of an error text.
const wxString ERROR_PREFIX = wxString::FromUTF8("\u2717 ");
}  // namespace

Q7LabeledTextCtrl::Q7LabeledTextCtrl(wxWindow* parent, const wxString& label, Layout layout,
                                     long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      PPISupport(this, new Styles())
{
    // The background has to be in place before the error label is made, because the error colour
    // is chosen for its contrast with it.
    if (parent != nullptr) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    // Both layouts share the code that creates the field and the error line; LABEL_LEFT points
    // these two at its right-hand column.
    wxWindow* fieldParent = this;
    wxSizer* fieldSizer = sizer;
    if (layout == LABEL_LEFT) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, 0, wxEXPAND);
        m_caption = new Q7ExtendedLabel(this, label);
        m_caption->setFont(FONT_21);
        m_caption->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
        m_caption->setExpandedBySizer(true);
        m_caption->setMultiline(true);
        m_caption->getStyles()->setContentAlignment(wxALIGN_CENTER_VERTICAL);
        // Caption and column both have proportion 1 and so share the width beside the gap equally,
        // unless a minimal width forbids it: 410 pixels with a gap of 10 give 200 each.
        row->Add(m_caption, 1, wxEXPAND);
        addScalableSpacer(row, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
        auto* column = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
        column->SetBackgroundColour(GetBackgroundColour());
        fieldSizer = new wxBoxSizer(wxVERTICAL);
        column->SetSizer(fieldSizer);
        row->Add(column, 1, wxEXPAND);
        fieldParent = column;
    }

    m_input =
        new Q7TextCtrl(fieldParent, wxID_ANY, wxString(), style | wxNO_BORDER | wxTE_PROCESS_ENTER);
    m_input->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    m_input->setBorder(wxLEFT | wxRIGHT | wxTOP | wxBOTTOM);
    fieldSizer->Add(m_input, 0, wxEXPAND);
    addScalableSpacer(fieldSizer, BaseSize<int>(2));

    m_errorLabel = new Q7ExtendedLabel(fieldParent, wxString());
    m_errorLabel->setFont(FONT_24);
    // The light red of the dark dialogs, or the dark red of the white preference pages.
    m_errorLabel->setTextColor(Contrast::moreReadable(
        DIALOG_VALIDATION_ERROR_CLR, VALIDATION_ERROR_ON_LIGHT_BG_CLR, GetBackgroundColour()));
    m_errorLabel->setExpandedBySizer(true);
    m_errorLabel->setMultiline(false);
    m_errorLabel->setMaxLines(1);
    m_errorLabel->setHeightBase(BaseSize<int>(20));
    // A space stands for "no error" and is set before the height is measured; setErrorText() goes
    // back to the same space.
    m_errorLabel->setLabel(" ");
    // The line keeps the height of its empty state, whatever it shows later.
    m_errorLabel->SetMinSize(wxSize(-1, m_errorLabel->GetBestSize().y));
    fieldSizer->Add(m_errorLabel, 0, wxEXPAND);

    // Runs last, when the children and scalable spacers exist.
    updatePPI();
}

wxString Q7LabeledTextCtrl::getValue() const
{
    return m_input != nullptr ? m_input->GetValue() : wxString();
}

void Q7LabeledTextCtrl::setValue(const wxString& value)
{
    if (m_input != nullptr) {
        Q7TextCtrl::changeFieldText(m_input->getTextCtrl(), value);
    }
}

void Q7LabeledTextCtrl::setErrorText(const wxString& text)
{
    if (m_errorLabel == nullptr) {
        return;
    }
    // Only a real text gets the mark, so an empty line does not show a lone cross.
    m_errorLabel->setLabel(text.empty() ? wxString(" ") : ERROR_PREFIX + text);
    m_errorLabel->Refresh();
}
