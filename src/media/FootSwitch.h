#pragma once

#include "media/HidApi.h"
#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FootSwitchActionObserveable;

/// What a foot-switch notification carries: the foot switch; listeners ask it for the handle
/// and the button states.
struct FootSwitchActionSlotData {
    FootSwitchActionObserveable* source = nullptr;
};

/// One signal per `FootSwitchAction`; slots run synchronously on the main thread.
class FootSwitchActionObserveable
    : public RegistryActionObserveable<FootSwitchAction, FootSwitchActionSlotData> {
public:
    FootSwitchActionObserveable();
    ~FootSwitchActionObserveable() override;
    virtual void notifyFootSwitchAction(FootSwitchAction action);
    template <typename T>
    boost::signals2::connection
    connectFootSwitchAction(FootSwitchAction action,
                            SlotResult (T::*member)(FootSwitchActionSlotData), T* object)
    {
        return connect(action, member, object);
    }
    template <typename T>
    void disconnectFootSwitchAction(FootSwitchAction action,
                                    SlotResult (T::*member)(FootSwitchActionSlotData), T* object)
    {
        disconnect(action, member, object);
    }
};

/// Finds one supported USB foot pedal, opens it, polls its reports and announces connection,
/// disconnection and button changes. What a button does is for its listeners. One timer drives
/// the device search (every 5000 ms after switching on, 1000 ms after a disconnection) and the
/// report polling (every 40 ms while a device is open). Main thread only.
class FootSwitch : public wxEvtHandler, public FootSwitchActionObserveable {
public:
    enum FSButton { NONE = 0, LEFT = 1, RIGHT = 2, MIDDLE = 4, FOURTH = 8 };

    static constexpr int SEARCH_MILLIS = 5000;
    static constexpr int RESEARCH_MILLIS = 1000;
    static constexpr int POLL_MILLIS = 40;

    /// How a button shows in a report: the byte at `byteIndex` equals `value`; (-1, -1) is none.
    struct Slot {
        int byteIndex = -1;
        int value = -1;
    };

    /// The open device and the table row that matched it.
    struct FootswitchHandle {
        hid_device_* device = nullptr;
        int vendorId = 0;
        int productId = 0;
        int minRelease = -1;
        std::string name = "UNKNOWN";
        bool readable = false;
        /// Left, right, middle, fourth.
        std::array<Slot, 4> slots;
        int previousButton = NONE;
        int currentButton = NONE;
    };

    /// The supported pedals, in the order they are tried.
    static std::vector<FootswitchHandle> deviceTable();
    /// The preference key of a button's function; empty for anything but one button.
    static wxString FSButtonToKey(FSButton button);

    /// Uses `hid` for every device access (the system's HIDAPI when null).
    explicit FootSwitch(std::unique_ptr<HidApi> hid = nullptr);
    ~FootSwitch() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    /// While on, every poll that reads no report repeats `FS_BUTTON`.
    void enableContinuousEvents(bool enabled) { m_continuousEvents = enabled; }
    bool areContinuousEventsEnabled() const { return m_continuousEvents; }
    /// The open device, null when none.
    const FootswitchHandle* getHandle() const { return m_handle.get(); }
    int getCurrentButton() const { return m_handle ? m_handle->currentButton : NONE; }
    int getPreviousButton() const { return m_handle ? m_handle->previousButton : NONE; }
    /// The timer's period in ms; 0 when support is off.
    int getTimerInterval() const;

    /// One timer tick: searches or polls.
    void onFootSwitchTest(wxTimerEvent& event);

private:
    void search();
    void poll();
    void restartTimer(int millis);
    void destroyTimer();
    /// Closes an open device and ends HID use; false when none was open.
    bool closeDevice();

    std::unique_ptr<HidApi> m_hid;
    std::unique_ptr<wxTimer> m_timer;
    std::unique_ptr<FootswitchHandle> m_handle;
    bool m_continuousEvents = false;
    bool m_enabled = false;
};
