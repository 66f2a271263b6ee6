/*
 * Puts a toggle image button and a text label in one panel that acts as a single check box. The
 * box alone holds the checked state; the panel keeps no copy. Both kinds of click end in one
 * command event queued to the parent: the box has already toggled itself when its button event
 * arrives, while the label handler flips the box first.
 */
#include "gui/controls/Q7CheckBox.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

namespace {
/// The gap between box and label, in base pixels.
const BaseSize<int> LABEL_GAP_BASE(6);
}  // namespace

Q7CheckBox::Q7CheckBox(wxWindow* parent, int id, const wxString& label)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(this, new Styles())
{
    // The box shares the panel's id, also an id the toolkit chose.
    m_box = Q7Button::createImageButton(this, GetId(), ImageResources::CHECKBOX_DARK,
                                        BUTTON_DEFAULT_IMAGE_SIZE);
    m_box->enableToggleButton(true);
    m_box->setToggleImg(ImageResources::CHECKBOX_CHECKED_DARK);
    m_label = new Q7ExtendedLabel(this, label);
    m_label->setTextColor(LABEL_CLR);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(m_box, 0, wxEXPAND);
    addScalableBorderItem(sizer->Add(m_label, 1, wxALIGN_CENTER_VERTICAL | wxLEFT), LABEL_GAP_BASE);
    m_label->Show(!label.empty());
    SetSizer(sizer);
    if (parent != nullptr) {
        // Reaches the override below, which uses both box and label, so it must come after both
        // are created.
        SetBackgroundColour(parent->GetBackgroundColour());
    }
    Bind(wxEVT_BUTTON, &Q7CheckBox::onBoxClick, this, GetId());
    m_label->Bind(wxEVT_LEFT_DOWN, &Q7CheckBox::onLabelClick, this);
    // The toolkit reports the second click of a double click as a double click only.
    m_label->Bind(wxEVT_LEFT_DCLICK, &Q7CheckBox::onLabelClick, this);
    updatePPI();
}

void Q7CheckBox::setChecked(bool checked)
{
    m_box->setSelected(checked);
}

bool Q7CheckBox::isChecked() const
{
    return m_box->isSelected();
}

bool Q7CheckBox::SetBackgroundColour(const wxColour& colour)
{
    m_box->getStyles()->setBackgroundColor(colour);
    m_box->Refresh();
    m_label->SetBackgroundColour(colour);
    m_label->Refresh();
    return wxPanel::SetBackgroundColour(colour);
}

void Q7CheckBox::setFont(FontName font)
{
    m_label->setFont(font);
}

void Q7CheckBox::setHeightBase(const BaseSize<int>& height)
{
    m_box->getStyles()->setScaledHeight(height);
    m_box->updatePPI();
    m_box->InvalidateBestSize();
    Layout();
}

void Q7CheckBox::adaptToDarkBackground()
{
    m_label->setTextColor(*wxWHITE);
    m_box->setStandardImg(ImageResources::CHECKBOX_WHITE);
    m_box->setToggleImg(ImageResources::CHECKBOX_CHECKED_WHITE);
    m_box->Refresh();
    m_label->Refresh();
}

wxWindow* Q7CheckBox::getFocusObject() const
{
    return m_box;
}

void Q7CheckBox::emitCheckboxClickedEvent()
{
    if (GetParent() == nullptr) {
        return;
    }
    wxCommandEvent event(wxEVT_CHECKBOX, GetId());
    // The queue keeps its own copy, so the local event may go out of scope; a receiver runs later
    // and reads the state as it is then.
    GetParent()->GetEventHandler()->AddPendingEvent(event);
}

void Q7CheckBox::onBoxClick(wxCommandEvent& event)
{
    // A button event with the same id from another object is passed on, not reported as a check
    // box click.
    if (event.GetEventObject() != m_box) {
        event.Skip();
        return;
    }
    emitCheckboxClickedEvent();
}

void Q7CheckBox::onLabelClick(wxMouseEvent& event)
{
    if (m_box->IsEnabled()) {
        // Setting the state sends no button event, so the click is reported here. A double click
        // makes two calls: unchecked becomes checked, then unchecked again, with two events.
        m_box->setSelected(!m_box->isSelected());
        emitCheckboxClickedEvent();
    }
    event.Skip();
}
