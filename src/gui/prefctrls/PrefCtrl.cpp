/*
 * Builds the part that the preference controls share: the label fills the first cell of a one-row,
 * two-column grid, and a subclass constructor adds its editor to m_sizer as the second.
 */
#include "gui/prefctrls/PrefCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/sizer.h>

PrefCtrl::PrefCtrl(wxWindow* parent, int id, const wxString& label,
                   PreferenceManager* preferenceManager, const wxString& key)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"),
      PPISupport(this, new Styles()), m_preferenceManager(preferenceManager), m_key(key)
{
    m_horizontalGap = addScalableSize(PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
    SetBackgroundColour(parent->GetBackgroundColour());
    m_label = new Q7ExtendedLabel(this, label);
    m_label->setFont(FONT_21);
    m_label->setMultiline(true);
    m_sizer = new wxGridSizer(1, 2, 0, 0);
    m_sizer->Add(m_label, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    SetSizer(m_sizer);
    // The lambda calls the virtual onSize(), so a subclass override is reached without a binding
    // of its own.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) { onSize(event); });
    // Virtual calls made during this constructor end at PrefCtrl, because the subclass part does
    // not exist yet; a subclass has to size its own children itself.
    updatePPI();
}

void PrefCtrl::onSize(wxSizeEvent& event)
{
    Layout();
    Refresh();
    event.Skip();
}

void PrefCtrl::updateSizes()
{
    m_sizer->SetHGap(*m_horizontalGap);
}

void PrefCtrl::setLabelClr(const wxColour& colour)
{
    m_label->setTextColor(colour);
}

void PrefCtrl::setLabelFont(FontName font)
{
    m_label->setFont(font);
}

void PrefCtrl::showEnabled(wxWindow* control, bool enabled)
{
    control->Enable(enabled);
    setLabelClr(enabled ? LABEL_CLR : LABEL_CLR_DISABLED);
    Refresh();
}
