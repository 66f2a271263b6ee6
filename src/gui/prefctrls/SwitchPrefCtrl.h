#pragma once

#include "gui/prefctrls/PrefCtrl.h"
#include "gui/theming/Theme.h"
#include "settings/PreferenceObserver.h"
#include "utils/EnumNames.h"

#include <boost/signals2/connection.hpp>

class PaintedSwitch;
class wxMouseEvent;
class wxPGFComponent;
struct Q7CanvasActionSlotData;

/// A preference control for a boolean setting shown as a painted two-sided switch ("ON" left,
/// "OFF" right). A click on the switch or on the label writes the negated value to the store;
/// the switch itself only ever shows what the store holds, because it follows the store's
/// notifications, so a change made elsewhere (another control, a reset) moves it too.
class SwitchPrefCtrl : public PrefCtrl, public PreferenceObserver {
public:
    /// `preferenceManager` is required; an empty `label` hides the label.
    SwitchPrefCtrl(wxWindow* parent, int id, const wxString& label,
                   PreferenceManager* preferenceManager, const wxString& key, Theme theme);
    ~SwitchPrefCtrl() override;

    /// Writes the negation of the switch's current side to the store.
    void toggle();
    /// Shows the stored value.
    void updateSwitch();

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    wxWindow* getFocusObject() override;
    void updateSizes() override;

    PaintedSwitch* getPaintedSwitch() const { return m_paintedSwitch; }
    wxPGFComponent* getSwitchComponent() const { return m_switchComponent; }

private:
    SlotResult onSwitch(Q7CanvasActionSlotData data);
    void onClick(wxMouseEvent& event);
    void fitSwitch();

    PaintedSwitch* m_paintedSwitch = nullptr;
    wxPGFComponent* m_switchComponent = nullptr;
    boost::signals2::scoped_connection m_switchConnection;
};
