/*
 * Keeps a slider, a stored number and an optional text in step. A user's move arrives as
 * wxEVT_SLIDER and ends in storeSliderValue(), as does setValue(); that runs the before-change
 * action, writes to the store and refreshes the text. Changes in the store come back through
 * onPreferenceEvent(), which moves the slider without calling storeSliderValue(). The control is
 * an observer from the end of its constructor to its destructor, so the preference manager has to
 * outlive it.
 */
#include "gui/prefctrls/SliderPrefCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Slider.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

SliderPrefCtrl::SliderPrefCtrl(wxWindow* parent, int id, const wxString& label,
                               PreferenceManager* preferenceManager, const wxString& key,
                               long minValue, long maxValue)
    : PrefCtrl(parent, id, label, preferenceManager, key)
{
    m_valueLabelWidth = addScalableSize(BaseSize<int>(72));
    m_sliderPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxTAB_TRAVERSAL | wxNO_BORDER);
    m_sliderPanel->SetBackgroundColour(GetBackgroundColour());
    m_sliderSizer = new wxBoxSizer(wxHORIZONTAL);
    m_sliderPanel->SetSizer(m_sliderSizer);

    m_slider = Q7Slider::create(m_sliderPanel, id, wxHORIZONTAL);
    m_slider->getStyles()->setScaledPaddingLeft(0);
    m_slider->setRange(minValue, maxValue);
    // The range has to be set before the value, because the slider clamps the value to it.
    m_slider->setValue(m_preferenceManager->GetPrefLong(m_key), false);
    m_slider->setSliderBGClrs(PREF_SLIDER_BG_CLR, PREF_SLIDER_BG_CLR);

    m_valueLabelPanel = new wxPanel(m_sliderPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTAB_TRAVERSAL | wxNO_BORDER);
    m_valueLabelPanel->SetBackgroundColour(GetBackgroundColour());
    m_valueLabelSizer = new wxBoxSizer(wxHORIZONTAL);
    m_valueLabelPanel->SetSizer(m_valueLabelSizer);

    m_sliderSizer->Add(m_slider, 1, wxEXPAND);
    addScalableSpacer(m_sliderSizer, 5);
    m_sliderSizer->Add(m_valueLabelPanel, 0, wxEXPAND);
    m_sizer->Add(m_sliderPanel, 0, wxEXPAND);
    // Gives m_valueLabelPanel its width, which the base constructor could not do as the panel did
    // not exist yet.
    updateSizes();

    // The slider queues its event on the inner panel; command events rise to the control.
    Bind(wxEVT_SLIDER, &SliderPrefCtrl::onSlider, this, id);
    m_preferenceManager->registerObserver(this, m_key);
}

SliderPrefCtrl::~SliderPrefCtrl()
{
    m_preferenceManager->deregisterObserver(this, m_key);
    m_valueLabelFunction = nullptr;
    m_beforeValueChangeAction = nullptr;
}

void SliderPrefCtrl::onSlider(wxCommandEvent& event)
{
    storeSliderValue();
    event.Skip();
}

void SliderPrefCtrl::setValue(long value)
{
    m_slider->setValue(value, false);
    storeSliderValue();
}

void SliderPrefCtrl::storeSliderValue()
{
    if (m_beforeValueChangeAction) {
        m_beforeValueChangeAction();
    }
    // Reads the value back from the slider, so the clamped number is stored: with a range of 0 to
    // 100, setValue(150) stores 100.
    m_preferenceManager->ChangePref(m_key, m_slider->getValue());
    updateValueLabel();
}

void SliderPrefCtrl::setValueLabel(std::function<wxString(long)> function)
{
    if (m_valueLabel != nullptr) {
        return;
    }
    m_valueLabel = new Q7ExtendedLabel(m_valueLabelPanel, wxEmptyString);
    // m_valueLabelFont also holds a font that was set before the label existed, so
    // setValueLabelFont() may be called before or after this method.
    m_valueLabel->setFont(m_valueLabelFont);
    m_valueLabel->setTextColor(m_label->getStyles()->getForegroundColor());
    m_valueLabel->setExpandedBySizer(true);
    m_valueLabel->getStyles()->setContentAlignment(wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_valueLabelSizer->Add(m_valueLabel, 1, wxEXPAND);
    m_valueLabelFunction = std::move(function);
    updateValueLabel();
    m_valueLabelPanel->Layout();
    Layout();
}

void SliderPrefCtrl::updateValueLabel()
{
    if (m_valueLabel == nullptr || !m_valueLabelFunction) {
        return;
    }
    wxString text = m_valueLabelFunction(m_slider->getValue());
    // Replaces each comma, not just the first: "1,5" becomes "1.5" and "1,000" becomes "1.000".
    text.Replace(",", ".");
    m_valueLabel->setLabel(text, true);
}

void SliderPrefCtrl::setValueLabelFont(FontName font)
{
    m_valueLabelFont = font;
    if (m_valueLabel != nullptr) {
        m_valueLabel->setFont(font);
    }
}

void SliderPrefCtrl::setValueLabelWidthBase(const BaseSize<int>& width)
{
    updateScalableSize(m_valueLabelWidth, width);
    updateSizes();
    Layout();
}

void SliderPrefCtrl::setBeforeValueChangeAction(const std::function<void()>& action)
{
    m_beforeValueChangeAction = action;
}

wxWindow* SliderPrefCtrl::getFocusObject()
{
    return m_slider;
}

void SliderPrefCtrl::updateSizes()
{
    PrefCtrl::updateSizes();
    if (m_valueLabelPanel != nullptr) {
        // Equal minimum and maximum widths keep the column fixed whatever the text is, so the
        // slider does not change its length with the number; -1 leaves the height free.
        m_valueLabelPanel->SetMinSize(wxSize(*m_valueLabelWidth, -1));
        m_valueLabelPanel->SetMaxSize(wxSize(*m_valueLabelWidth, -1));
    }
}

void SliderPrefCtrl::onPreferenceEvent(wxString /*key*/, PreferenceEventType /*type*/)
{
    const long value = m_preferenceManager->GetPrefLong(m_key);
    // An event caused by this control's own write finds the slider at that value already and
    // changes nothing.
    if (value != m_slider->getValue()) {
        m_slider->setValue(value, false);
        updateValueLabel();
    }
}
