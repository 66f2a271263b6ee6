/*
 * Swaps one set of controls for another when a button is pressed or a hotkey arrives, and then
 * tells its listeners. Both ways end in swapAndNotify, but only the hotkey is checked against the
 * visible button and the busy lock. Buttons, windows and sizers are borrowed pointers that must
 * stay valid as long as a swap can happen.
 */
#include "app/mainframe/Q7ButtonVisibilityController.h"

#include "gui/controls/Q7Button.h"
#include "gui/dialogs/MainLockStack.h"
#include "settings/HotkeyManager.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/window.h>

Q7ButtonVisibilityController::Q7ButtonVisibilityController()
    : RegistryActionObserveable<Q7ButtonVisibilityControllerAction,
                                Q7ButtonVisibilityControllerActionSlotData>(1)
{
}

Q7ButtonVisibilityController::~Q7ButtonVisibilityController()
{
    GlobalEventManager::deregisterCatcher(this);
}

void Q7ButtonVisibilityController::setKeyId(const wxString& keyId)
{
    // The catcher is registered when the first key is set; changing one key for another only
    // replaces the id, which handleEvent reads at each press.
    if (m_keyId.empty() && !keyId.empty()) {
        GlobalEventManager::registerCatcher(this, wxEVT_KEY_DOWN, false);
    }
    m_keyId = keyId;
}

void Q7ButtonVisibilityController::setButtonToHide(Q7Button* button)
{
    m_buttonToHide = button;
    if (button != nullptr) {
        button->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                      &Q7ButtonVisibilityController::onHideButton, this);
    }
}

void Q7ButtonVisibilityController::addWindowToHide(wxWindow* window)
{
    m_windowsToHide.push_back(window);
}

void Q7ButtonVisibilityController::setButtonToShow(Q7Button* button)
{
    m_buttonToShow = button;
}

void Q7ButtonVisibilityController::addWindowToShow(wxWindow* window)
{
    m_windowsToShow.push_back(window);
}

void Q7ButtonVisibilityController::addSizer(wxSizer* sizer)
{
    m_sizers.push_back(sizer);
}

bool Q7ButtonVisibilityController::isActive() const
{
    // The visible button marks whose turn it is: after a swap it is hidden, and this controller
    // ignores its hotkey until the button is shown again.
    return m_buttonToHide != nullptr && m_buttonToHide->IsShown();
}

void Q7ButtonVisibilityController::hideAndShow()
{
    if (m_buttonToHide != nullptr) {
        m_buttonToHide->Hide();
    }
    for (wxWindow* window : m_windowsToHide) {
        window->Hide();
    }
    if (m_buttonToShow != nullptr) {
        m_buttonToShow->Show();
    }
    for (wxWindow* window : m_windowsToShow) {
        window->Show();
    }
    // Comes last because a sizer leaves hidden windows out of its layout and so needs the final
    // visibility.
    for (wxSizer* sizer : m_sizers) {
        sizer->Layout();
    }
}

bool Q7ButtonVisibilityController::handleEvent(wxEvent& event)
{
    // True passes the event on, so keys that are not meant for this controller still reach the
    // others.
    if (m_keyId.empty() || event.GetEventType() != wxEVT_KEY_DOWN || !isActive()) {
        return true;
    }
    const auto& key = static_cast<const wxKeyEvent&>(event);
    if (!HotkeyManager::getInstance()->isHotkeyEvent(key, m_keyId)) {
        return true;
    }
    // Like the main window's other hotkeys, this one does nothing while a busy lock is held.
    if (const MainLockStack* locks = MainLockStack::find(); locks != nullptr && locks->isLocked()) {
        return true;
    }
    // Consumed, so that the counterpart controller, active after the swap, does not swap back.
    swapAndNotify();
    return false;
}

SlotResult Q7ButtonVisibilityController::onHideButton(Q7ButtonActionSlotData)
{
    swapAndNotify();
    return SlotResult::NEXT_SLOT;
}

void Q7ButtonVisibilityController::swapAndNotify()
{
    // Swapped before notifying, so that listeners find the new visibility in place.
    hideAndShow();
    notify(Q7ButtonVisibilityControllerAction::VISIBILITY_SWITCHED,
           Q7ButtonVisibilityControllerActionSlotData{this});
}
