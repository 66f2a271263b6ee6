/*
 * Turns clicks into store writes and store events into a repaint. A click on the switch comes
 * through the canvas connection and one on the label through a wx binding; both end in toggle().
 * The store's event then runs updateSwitch(), which reads the key again instead of trusting the
 * click. The destructor undoes the registration and both click routes, so the preference manager
 * must still exist then.
 */
#include "gui/prefctrls/SwitchPrefCtrl.h"

#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>

SwitchPrefCtrl::SwitchPrefCtrl(wxWindow* parent, int id, const wxString& label,
                               PreferenceManager* preferenceManager, const wxString& key,
                               Theme theme)
    : PrefCtrl(parent, id, label, preferenceManager, key)
{
    m_label->setFont(FONT_21);
    m_paintedSwitch = new PaintedSwitch(theme);
    m_paintedSwitch->setUsePadding(true);
    m_paintedSwitch->setLeftText(languageStringOrKey("ON"));
    m_paintedSwitch->setRightText(languageStringOrKey("OFF"));
    m_paintedSwitch->setParentColour(GetBackgroundColour());
    m_paintedSwitch->getStyles()->setScaledPaddingLeftRight(BaseSize<int>(0));
    m_switchComponent = wxPGFComponent::create(this, wxID_ANY, m_paintedSwitch);
    fitSwitch();
    updateSwitch();
    m_sizer->Add(m_switchComponent, 0, wxALIGN_CENTER_VERTICAL);
    m_label->Show(!label.empty());

    m_preferenceManager->registerObserver(this, m_key);
    m_switchConnection = m_switchComponent->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                                                  &SwitchPrefCtrl::onSwitch, this);
    m_label->Bind(wxEVT_LEFT_DOWN, &SwitchPrefCtrl::onClick, this);
}

SwitchPrefCtrl::~SwitchPrefCtrl()
{
    m_preferenceManager->deregisterObserver(this, m_key);
    m_switchConnection.disconnect();
    // Unbind() finds the entry by the same event type, method and object as the Bind() call. The
    // label is a child window and still alive here, since wx destroys children later, in the
    // window base class.
    m_label->Unbind(wxEVT_LEFT_DOWN, &SwitchPrefCtrl::onClick, this);
}

void SwitchPrefCtrl::toggle()
{
    // The switch moves only when the store reports the change back.
    m_preferenceManager->ChangePref(m_key, !m_paintedSwitch->isSelected());
}

void SwitchPrefCtrl::updateSwitch()
{
    m_paintedSwitch->setSelected(m_preferenceManager->GetPrefBool(m_key));
    m_switchComponent->Refresh();
}

SlotResult SwitchPrefCtrl::onSwitch(Q7CanvasActionSlotData)
{
    toggle();
    return SlotResult::NEXT_SLOT;
}

void SwitchPrefCtrl::onClick(wxMouseEvent&)
{
    // The event is not skipped, so the click goes no further than this handler.
    toggle();
}

void SwitchPrefCtrl::onPreferenceEvent(wxString, PreferenceEventType)
{
    updateSwitch();
}

void SwitchPrefCtrl::fitSwitch()
{
    // The canvas takes the laid-out switch's size as its own.
    m_switchComponent->layout(false, LayoutMode::Force);
    // Takes the best size that results from the layout just made, so the two steps must stay in
    // this order.
    m_switchComponent->SetMinSize(m_switchComponent->GetBestSize());
}

wxWindow* SwitchPrefCtrl::getFocusObject()
{
    return m_switchComponent;
}

void SwitchPrefCtrl::updateSizes()
{
    PrefCtrl::updateSizes();
    // The component is created late in the constructor; a size pass before that applies the base
    // class's gap only.
    if (m_switchComponent != nullptr) {
        m_switchComponent->updatePPI();
        fitSwitch();
    }
}
