#pragma once

#include "gui/controls/Q7ButtonActionObserveable.h"
#include "utils/EnumNames.h"
#include "utils/GlobalEventCatcher.h"
#include "utils/RegistryActionObserveable.h"

#include <wx/string.h>

#include <vector>

class Q7Button;
class Q7ButtonVisibilityController;
class wxSizer;
class wxWindow;

/// The argument of the swap notification: the controller that swapped.
struct Q7ButtonVisibilityControllerActionSlotData {
    Q7ButtonVisibilityController* sender = nullptr;
};

/// A swap between two groups of windows, each led by a button: pressing the hide button (or the
/// hotkey while the hide button is shown) hides it with its windows, shows the show button with
/// its windows and lays out the registered sizers. Main thread only; the controller lives as
/// long as the windows it names (the main window's controllers live until the process ends).
class Q7ButtonVisibilityController
    : public GlobalEventCatcher,
      public RegistryActionObserveable<Q7ButtonVisibilityControllerAction,
                                       Q7ButtonVisibilityControllerActionSlotData> {
public:
    Q7ButtonVisibilityController();
    ~Q7ButtonVisibilityController() override;
    Q7ButtonVisibilityController(const Q7ButtonVisibilityController&) = delete;
    Q7ButtonVisibilityController& operator=(const Q7ButtonVisibilityController&) = delete;

    /// The hotkey id (see `HotkeyManager`) that swaps like a press of the hide button, but only
    /// while that button is shown and the main window holds no busy lock; the key press is then
    /// consumed.
    void setKeyId(const wxString& keyId);
    void setButtonToHide(Q7Button* button);
    void addWindowToHide(wxWindow* window);
    void setButtonToShow(Q7Button* button);
    void addWindowToShow(wxWindow* window);
    void addSizer(wxSizer* sizer);

    /// True while the hide button (and so the windows it hides) is shown.
    bool isActive() const;
    /// Hides the hide button and its windows, shows the show button and its windows and lays
    /// out the sizers. Notifies nothing: only a press or the hotkey notifies VISIBILITY_SWITCHED.
    void hideAndShow();

    /// Sees key presses for the hotkey.
    bool handleEvent(wxEvent& event) override;

    /// Connects `slot` of `object` to VISIBILITY_SWITCHED, after the slots connected before.
    template <typename T>
    boost::signals2::connection
    connectVisibilitySwitched(SlotResult (T::*slot)(Q7ButtonVisibilityControllerActionSlotData),
                              T* object)
    {
        return connect(Q7ButtonVisibilityControllerAction::VISIBILITY_SWITCHED, slot, object);
    }

private:
    SlotResult onHideButton(Q7ButtonActionSlotData data);
    /// The swap of a user action, followed by the notification.
    void swapAndNotify();

    wxString m_keyId;
    Q7Button* m_buttonToHide = nullptr;
    Q7Button* m_buttonToShow = nullptr;
    std::vector<wxWindow*> m_windowsToHide;
    std::vector<wxWindow*> m_windowsToShow;
    std::vector<wxSizer*> m_sizers;
};
