#pragma once

#include "gui/prefctrls/PrefCtrl.h"
#include "gui/scaling/BaseSize.h"
#include "settings/PreferenceObserver.h"

#include <functional>

class Q7ExtendedLabel;
class Q7Slider;
class wxBoxSizer;
class wxCommandEvent;

/// A preference control that sets a whole number with a slider and an optional value label to
/// its right. Every value that the mouse sets is stored at once (a drag stores each step); the
/// control follows changes of the key made elsewhere. Enable and disable notifications of the
/// store do not grey it out.
class SliderPrefCtrl : public PrefCtrl, public PreferenceObserver {
public:
    /// `preferenceManager` is required; the slider carries the control's `id`.
    SliderPrefCtrl(wxWindow* parent, int id, const wxString& label,
                   PreferenceManager* preferenceManager, const wxString& key, long minValue,
                   long maxValue);
    ~SliderPrefCtrl() override;

    /// Moves the slider to `value` (clamped to the range) and stores the slider's value.
    void setValue(long value);
    /// Shows a value label whose text `function` makes from the value ("," shown as "."). Only
    /// the first call has an effect.
    void setValueLabel(std::function<wxString(long)> function);
    void updateValueLabel();
    void setValueLabelFont(FontName font);
    void setValueLabelWidthBase(const BaseSize<int>& width);
    /// Run before each new value is stored.
    void setBeforeValueChangeAction(const std::function<void()>& action);

    Q7Slider* getSlider() const { return m_slider; }
    Q7ExtendedLabel* getValueLabel() const { return m_valueLabel; }
    wxWindow* getFocusObject() override;
    void updateSizes() override;
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

private:
    void onSlider(wxCommandEvent& event);
    void storeSliderValue();

    Q7Slider* m_slider = nullptr;
    Q7ExtendedLabel* m_valueLabel = nullptr;
    wxPanel* m_sliderPanel = nullptr;
    wxBoxSizer* m_sliderSizer = nullptr;
    wxPanel* m_valueLabelPanel = nullptr;
    wxBoxSizer* m_valueLabelSizer = nullptr;
    int* m_valueLabelWidth = nullptr;
    std::function<wxString(long)> m_valueLabelFunction;
    std::function<void()> m_beforeValueChangeAction;
    FontName m_valueLabelFont = FONT_30;
};
