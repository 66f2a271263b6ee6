#pragma once

#include "controllers/wiring/GlobalMode.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <set>

class GlobalSwitchActionObserveable;
class Switch;
class wxWindowDestroyEvent;
struct SwitchActionSlotData;

/// The argument of every global-switch slot: the object that notifies. Slots ask
/// `GlobalSwitch::getInstance()` for the mode instead of relying on it.
struct GlobalSwitchActionSlotData {
    GlobalSwitchActionObserveable* source = nullptr;
};

/// The notifications of the global mode, one signal per `GlobalSwitchAction`. Slots run
/// synchronously, in connection order, on the main thread, after the state changed.
class GlobalSwitchActionObserveable
    : public RegistryActionObserveable<GlobalSwitchAction, GlobalSwitchActionSlotData> {
public:
    GlobalSwitchActionObserveable();
    ~GlobalSwitchActionObserveable() override;

    /// Runs the slots of `action` with slot data pointing to this object.
    virtual void notifyGlobalSwitchAction(GlobalSwitchAction action);

    /// Connects `slot` of `object` at the back of `action`'s slots; the object must outlive this
    /// one or disconnect first.
    template <typename T>
    boost::signals2::connection
    connectGlobalSwitchAction(GlobalSwitchAction action,
                              SlotResult (T::*slot)(GlobalSwitchActionSlotData), T* object)
    {
        return connect(action, slot, object);
    }
    template <typename T>
    void disconnectGlobalSwitchAction(GlobalSwitchAction action,
                                      SlotResult (T::*slot)(GlobalSwitchActionSlotData), T* object)
    {
        disconnect(action, slot, object);
    }
};

/// The program-wide global mode (analysis or transcription): the modes that may be chosen, the
/// current one and the two-sided mode switch that shows it. The current mode is kept in
/// `GlobalModeHolder`, which code below the windows reads; this class is the only one that sets
/// it in the running program. Every change is announced (`MODE_ENABLED`, `MODE_DISABLED`,
/// `MODE_SWITCHED`); refused requests are ignored silently and announce nothing. Each switch is
/// written to the main preference "GLOBAL_MODE". Main thread only.
class GlobalSwitch : public GlobalSwitchActionObserveable {
public:
    /// The mode before the first switch; never enabled.
    static constexpr GlobalMode NO_MODE = static_cast<GlobalMode>(0);

    /// The process-wide instance, created on first call, never destroyed.
    static GlobalSwitch* getInstance();

    /// A switch of its own, for tests; the program uses `getInstance()`.
    GlobalSwitch();
    ~GlobalSwitch() override;
    GlobalSwitch(const GlobalSwitch&) = delete;
    GlobalSwitch& operator=(const GlobalSwitch&) = delete;

    /// Adds `mode` to the enabled modes and notifies `MODE_ENABLED`; nothing when enabled.
    void enabledMode(GlobalMode mode);
    /// Removes `mode`; when it is the current mode, switches to the smallest mode still enabled
    /// (if any); then notifies `MODE_DISABLED`. Nothing when `mode` was not enabled.
    void disabledMode(GlobalMode mode);
    bool isModeEnabled(GlobalMode mode) const { return m_enabled.contains(mode); }

    /// Switches to `mode` when it is enabled and not current: shows it on the switch, stores it,
    /// writes the preference and notifies `MODE_SWITCHED`; the first such switch ends the
    /// start-up phase (after its notification).
    void setMode(GlobalMode mode);
    /// Switches to the other mode (transcription from no mode at all) when that one is enabled.
    void toggleMode();
    /// The current mode; `NO_MODE` before the first switch.
    GlobalMode getMode() const;
    /// True from construction until the first switch has been announced.
    bool isDuringStartup() const { return m_duringStartup; }

    /// Attaches the mode switch (null detaches): every action of the switch toggles the mode, and
    /// the switch shows the current mode from now on. The switch is forgotten when its window is
    /// destroyed.
    void setGlobalSwitch(Switch* modeSwitch);
    Switch* getGlobalSwitch() const { return m_switch; }

    /// The slot connected to the switch: `toggleMode()`.
    SlotResult onToggle(SwitchActionSlotData data);

private:
    void switchTo(GlobalMode mode);
    void showOnSwitch(GlobalMode mode);
    void detachSwitch();
    void onSwitchDestroyed(wxWindowDestroyEvent& event);

    bool m_duringStartup = true;
    std::set<GlobalMode> m_enabled;
    bool m_modeSet = false;
    Switch* m_switch = nullptr;
};
