/*
 * Keeps the current mode in step between the mode holder, the main preference and the attached
 * switch control. Requests from code enter through `setMode`, and actions of the control through
 * `onToggle` and `toggleMode`; both check that the target is enabled and then meet in `switchTo`,
 * the one place that stores a mode. A mode therefore has to be enabled before it can be chosen.
 */
#include "gui/frame/GlobalSwitch.h"

#include "gui/controls/Switch.h"
#include "gui/painted/PaintedSwitch.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

GlobalSwitchActionObserveable::GlobalSwitchActionObserveable()
    : RegistryActionObserveable<GlobalSwitchAction, GlobalSwitchActionSlotData>(3)
{
}

GlobalSwitchActionObserveable::~GlobalSwitchActionObserveable() = default;

void GlobalSwitchActionObserveable::notifyGlobalSwitchAction(GlobalSwitchAction action)
{
    notify(action, GlobalSwitchActionSlotData{this});
}

GlobalSwitch* GlobalSwitch::getInstance()
{
    static GlobalSwitch* const instance = new GlobalSwitch();
    return instance;
}

GlobalSwitch::GlobalSwitch() = default;

GlobalSwitch::~GlobalSwitch()
{
    detachSwitch();
}

void GlobalSwitch::enabledMode(GlobalMode mode)
{
    // `insert` reports false for a mode already in the set, so enabling one twice announces
    // nothing the second time.
    if (mode == NO_MODE || !m_enabled.insert(mode).second) {
        return;
    }
    notifyGlobalSwitchAction(GlobalSwitchAction::MODE_ENABLED);
}

void GlobalSwitch::disabledMode(GlobalMode mode)
{
    if (m_enabled.erase(mode) == 0) {
        return;
    }
    // The mode has already left the set, so `begin()` cannot return it and `setMode` accepts the
    // replacement. Slots thus see MODE_SWITCHED before MODE_DISABLED. When the set is now empty,
    // the current mode stays as it is.
    if (m_modeSet && mode == getMode() && !m_enabled.empty()) {
        setMode(*m_enabled.begin());
    }
    notifyGlobalSwitchAction(GlobalSwitchAction::MODE_DISABLED);
}

void GlobalSwitch::setMode(GlobalMode mode)
{
    if (mode == getMode() || !isModeEnabled(mode)) {
        return;
    }
    switchTo(mode);
    m_duringStartup = false;
}

void GlobalSwitch::toggleMode()
{
    const GlobalMode target =
        getMode() == GlobalMode::TRANSCRIPTION ? GlobalMode::ANALYSIS : GlobalMode::TRANSCRIPTION;
    if (isModeEnabled(target)) {
        switchTo(target);
    }
}

GlobalMode GlobalSwitch::getMode() const
{
    // The holder counts only once this object has stored a mode in it; whatever it held before is
    // reported as NO_MODE.
    return m_modeSet ? GlobalModeHolder::get() : NO_MODE;
}

void GlobalSwitch::switchTo(GlobalMode mode)
{
    // Control, holder, flag and preference are all updated before the notification, because slots
    // ask for the mode while they run.
    showOnSwitch(mode);
    GlobalModeHolder::set(mode);
    m_modeSet = true;
    if (mainPrefs != nullptr) {
        mainPrefs->ChangePref(PREFID_GLOBAL_MODE, static_cast<int>(mode));
    }
    notifyGlobalSwitchAction(GlobalSwitchAction::MODE_SWITCHED);
}

void GlobalSwitch::showOnSwitch(GlobalMode mode)
{
    if (m_switch == nullptr || mode == NO_MODE) {
        return;
    }
    m_switch->getPaintedSwitch()->setSelection(
        mode == GlobalMode::TRANSCRIPTION ? PaintedSwitch::LEFT : PaintedSwitch::RIGHT);
    m_switch->Refresh();
}

void GlobalSwitch::setGlobalSwitch(Switch* modeSwitch)
{
    if (modeSwitch == m_switch) {
        return;
    }
    // Must come before the assignment, since `detachSwitch` works on the control that `m_switch`
    // still points to.
    detachSwitch();
    m_switch = modeSwitch;
    if (m_switch == nullptr) {
        return;
    }
    for (const SwitchAction action :
         {SwitchAction::LEFT, SwitchAction::RIGHT, SwitchAction::MIDDLE}) {
        m_switch->connectSwitchAction(action, &GlobalSwitch::onToggle, this);
    }
    m_switch->Bind(wxEVT_DESTROY, &GlobalSwitch::onSwitchDestroyed, this);
    // Before the first switch this passes NO_MODE, which `showOnSwitch` ignores, so the control
    // keeps its own side.
    showOnSwitch(getMode());
}

void GlobalSwitch::detachSwitch()
{
    if (m_switch == nullptr) {
        return;
    }
    SwitchActionObserveable& actions = *m_switch;
    for (const SwitchAction action :
         {SwitchAction::LEFT, SwitchAction::RIGHT, SwitchAction::MIDDLE}) {
        actions.disconnect(action, &GlobalSwitch::onToggle, this);
    }
    m_switch->Unbind(wxEVT_DESTROY, &GlobalSwitch::onSwitchDestroyed, this);
    m_switch = nullptr;
}

void GlobalSwitch::onSwitchDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events of child windows also propagate up to this handler, so only the control's own
    // event may clear the pointer.
    if (m_switch != nullptr && event.GetEventObject() == static_cast<wxObject*>(m_switch)) {
        m_switch->Unbind(wxEVT_DESTROY, &GlobalSwitch::onSwitchDestroyed, this);
        m_switch = nullptr;
    }
}

SlotResult GlobalSwitch::onToggle(SwitchActionSlotData)
{
    toggleMode();
    return SlotResult::NEXT_SLOT;
}
