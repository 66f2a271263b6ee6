/*
 * Runs a key capture from a toggle button and hands the result to the hotkey table. Selecting the
 * button calls activate, which registers the control for key and focus events; handleEvent then
 * passes the keys to m_capture and acts on its reaction. To end a capture, the state is cleared
 * first and stopCapture follows, withdrawing the catchers and releasing the button. The code that
 * assigns or clears a key does not touch the button's text, which is renewed in onPreferenceEvent.
 */
#include "gui/prefctrls/KeyPrefCtrl.h"

#include "gui/controls/Q7Button.h"
#include "gui/prefctrls/PrefCtrlMessages.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "settings/HotkeyManager.h"
#include "utils/GlobalEventManager.h"

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

// One shared list, so that activate and stopCapture register and withdraw the same event types.
const std::vector<wxEventType>& capturedEventTypes()
{
    static const std::vector<wxEventType> types{wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_KILL_FOCUS};
    return types;
}

HotkeyManager& hotkeys()
{
    return *HotkeyManager::getInstance();
}

}  // namespace

// The base class gets no preference manager, and the hotkey id takes the place of the preference
// key. That is why m_key serves as a hotkey id in the calls to the hotkey table.
KeyPrefCtrl::KeyPrefCtrl(wxWindow* parent, const wxString& label, const wxString& hotkeyId)
    : PrefCtrl(parent, WINDOW_ID, label, nullptr, hotkeyId)
{
    const wxString keyLabel = hotkeys().getLabel(hotkeyId);
    m_keyButton = Q7Button::createLabelButton(this, keyLabel, THEME_LIGHT_LABEL_BUTTON);
    m_keyButton->getStyles()
        ->setContentAlignment(wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL)
        .setBackgroundColor(*wxWHITE)
        .setBackgroundColorSelected(Q7_ORANGE)
        .setBackgroundColorHovered(KEY_FIELD_HOVER_BG_CLR)
        // White would not stand out from the light orange and the orange.
        .setForegroundColorHovered(LABEL_CLR)
        .setForegroundColorSelected(LABEL_CLR)
        .setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    // onKeyField depends on the toggle state to tell a press that starts a capture from one that
    // ends it.
    m_keyButton->enableToggleButton(true);
    m_keyButton->SetToolTip(keyLabel);
    m_sizer->Add(m_keyButton, 0, wxEXPAND);

    hotkeys().registerObserver(this, hotkeyId);
    Bind(wxEVT_BUTTON, &KeyPrefCtrl::onKeyField, this);
    m_keyButton->Bind(wxEVT_KILL_FOCUS, &KeyPrefCtrl::onKeyFieldKillFocus, this);
    updatePPI();
}

KeyPrefCtrl::~KeyPrefCtrl()
{
    hotkeys().deregisterObserver(this);
    // Needed when the control is destroyed in the middle of a capture, before stopCapture could
    // run.
    GlobalEventManager::deregisterCatcher(this);
}

void KeyPrefCtrl::addAllowedKeyCode(int keyCode)
{
    m_capture.addAllowedKeyCode(keyCode);
}

bool KeyPrefCtrl::isValidHotkey(const wxKeyEvent& event) const
{
    return m_capture.isValid(chordOf(event));
}

KeyChord KeyPrefCtrl::chordOf(const wxKeyEvent& event)
{
    KeyChord chord;
    chord.keyCode = event.GetKeyCode();
    // One Ctrl key on Linux: the command modifier and the Control key proper at once.
    chord.control = event.ControlDown();
    chord.shift = event.ShiftDown();
    chord.alt = event.AltDown();
    // Both Super keys are also polled for their present state, so the chord counts as meta even if
    // the event itself does not report it.
    chord.meta =
        event.MetaDown() || wxGetKeyState(WXK_WINDOWS_LEFT) || wxGetKeyState(WXK_WINDOWS_RIGHT);
    return chord;
}

wxWindow* KeyPrefCtrl::getFocusObject()
{
    return m_keyButton;
}

void KeyPrefCtrl::activate()
{
    // The state has to be active before the catchers are registered, since handleEvent ignores
    // events while no capture runs.
    m_capture.start();
    m_keyButton->SetFocus();
    for (wxEventType type : capturedEventTypes()) {
        GlobalEventManager::registerCatcher(this, type, true);
    }
}

void KeyPrefCtrl::deactivate()
{
    // A loss of focus can arrive through the button's own handler as well as through the catcher.
    // The test turns the second call into a no-op.
    if (m_capture.isActive()) {
        m_capture.end();
        stopCapture();
    }
}

void KeyPrefCtrl::stopCapture()
{
    for (wxEventType type : capturedEventTypes()) {
        GlobalEventManager::deregisterCatcher(this, type);
    }
    m_keyButton->setSelected(false);
}

void KeyPrefCtrl::onKeyField(wxCommandEvent& /*event*/)
{
    if (m_keyButton->isSelected()) {
        activate();
    } else {
        deactivate();
    }
}

void KeyPrefCtrl::onKeyFieldKillFocus(wxFocusEvent& event)
{
    deactivate();
    event.Skip();
}

bool KeyPrefCtrl::handleEvent(wxEvent& event)
{
    if (!m_capture.isActive()) {
        return false;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KILL_FOCUS) {
        // For a kill-focus event this is the window that gains the focus. A move within this
        // control does not end the capture here.
        const wxWindow* next = static_cast<wxFocusEvent&>(event).GetWindow();
        if (!GuiUtils::isChildOf(this, next)) {
            deactivate();
            return true;
        }
        return false;
    }
    if (type != wxEVT_KEY_DOWN && type != wxEVT_KEY_UP) {
        return false;
    }
    const KeyChord chord = chordOf(static_cast<wxKeyEvent&>(event));
    const bool keyDown = type == wxEVT_KEY_DOWN;
    // CANCEL, CLEAR and COMMIT have ended the capture state already.
    switch (m_capture.onKey(keyDown, chord)) {
    case KeyCaptureReaction::CONSUME:
        return false;
    case KeyCaptureReaction::PASS:
        return true;
    case KeyCaptureReaction::CANCEL:
        stopCapture();
        return true;
    case KeyCaptureReaction::CLEAR:
        hotkeys().setHotkey(m_key, wxString());
        stopCapture();
        return true;
    case KeyCaptureReaction::COMMIT:
        // The catchers must be gone before commit, which may show a message or a question; the
        // keys pressed there would otherwise still be routed to this control.
        stopCapture();
        commit(chord);
        return false;
    }
    return false;
}

void KeyPrefCtrl::commit(const KeyChord& chord)
{
    KeyCapture::Ui ui;
    wxWindow* parent = this;
    ui.notify = [parent](const wxString& text) { prefctrlmessages::notify(parent, text); };
    ui.askIfYes = [parent](const wxString& text) {
        return prefctrlmessages::askIfYes(parent, text);
    };
    // Only an invalid chord brings the focus back to the button. The capture stays ended until the
    // button is selected again.
    if (m_capture.commit(hotkeys(), m_key, chord, ui) == KeyCommitResult::INVALID) {
        m_keyButton->SetFocus();
    }
}

void KeyPrefCtrl::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    switch (type) {
    case REMOVED:
    case CHANGED:
        // The label is read afresh from the table, so a key removed, assigned here or moved to
        // another hotkey is handled in the same way.
        m_labelText = hotkeys().getLabel(key);
        m_keyButton->setLabel(m_labelText, FONT_3, wxNullColour);
        m_keyButton->SetToolTip(m_labelText);
        break;
    case DISABLED:
        m_keyButton->Enable(false);
        break;
    case ENABLED:
        m_keyButton->Enable(true);
        break;
    }
}
