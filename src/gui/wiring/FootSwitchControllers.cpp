/*
 * Turns foot switch events into player control, timestamp insertion and an updated preference
 * page. Each of the three controllers holds its own connection to the switch and can be given a
 * new one independently. The button handlers take the pedal state from the switch itself, not from
 * the event data, and look up its function in the preferences before acting. Scoped connections
 * let a switch be replaced without calling into the old one.
 */
#include "gui/wiring/FootSwitchControllers.h"

#include "gui/editorwindow/Editor.h"
#include "gui/player/MediaPlayer.h"
#include "gui/wiring/FootSwitchInfoPage.h"
#include "gui/wiring/PlayerSyncController.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

namespace {

/// The function assigned to a pedal state; empty for anything but one button.
wxString functionOf(int button)
{
    // Looked up at each event, so a changed assignment holds from the next one without any
    // refresh.
    const wxString key = FootSwitch::FSButtonToKey(static_cast<FootSwitch::FSButton>(button));
    return key.empty() || mainPrefs == nullptr ? wxString() : mainPrefs->GetPref(key);
}

}  // namespace

FootSwitchPlayerController& FootSwitchPlayerController::getInstance()
{
    // The object is allocated and not deleted, so no destructor runs at exit to drop the
    // connection after other statics are gone.
    static FootSwitchPlayerController* instance = new FootSwitchPlayerController();
    return *instance;
}

void FootSwitchPlayerController::setFootSwitch(FootSwitch* footSwitch)
{
    // The previous foot switch may be gone already: only its connection is dropped.
    m_connection.disconnect();
    if (footSwitch != nullptr) {
        m_connection = footSwitch->connectFootSwitchAction(
            FootSwitchAction::FS_BUTTON, &FootSwitchPlayerController::onFootSwitchButton, this);
    }
    m_footSwitch = footSwitch;
}

SlotResult FootSwitchPlayerController::onFootSwitchButton(FootSwitchActionSlotData)
{
    // Asked for at each event, because the active player can change between presses; no active
    // player and a null one are treated alike.
    MediaPlayer* player =
        PlayerSyncController::getInstance().getActiveMediaPlayer().value_or(nullptr);
    if (m_footSwitch == nullptr || player == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const int button = m_footSwitch->getCurrentButton();
    // No button now means a release, and the previous button tells which pedal was let go.
    // Releasing the play pedal pauses; releasing the rewind pedal only ends the repeated events.
    if (button == FootSwitch::NONE) {
        m_footSwitch->enableContinuousEvents(false);
        if (functionOf(m_footSwitch->getPreviousButton()) == FS_FUNCTION_PLAY) {
            player->pause();
        }
        return SlotResult::NEXT_SLOT;
    }
    // A function without a branch below leaves both the player and the repeat setting as they
    // were.
    const wxString function = functionOf(button);
    if (function == FS_FUNCTION_PLAY) {
        // Repeats are turned off first, as each further event would jump back and start playing
        // again.
        m_footSwitch->enableContinuousEvents(false);
        player->rewindPrefInterval();
        player->play();
    } else if (function == FS_FUNCTION_REWIND) {
        // Repeated events bring control back here while the pedal is held, and each one calls the
        // accelerating step again.
        m_footSwitch->enableContinuousEvents(true);
        player->rewindAccelerating();
    } else if (function == FS_FUNCTION_FORWARD) {
        m_footSwitch->enableContinuousEvents(true);
        player->forwardAccelerating();
    } else if (function == FS_FUNCTION_STOP) {
        m_footSwitch->enableContinuousEvents(false);
        player->stop();
    }
    return SlotResult::NEXT_SLOT;
}

FootSwitchEditorController& FootSwitchEditorController::getInstance()
{
    static FootSwitchEditorController* instance = new FootSwitchEditorController();
    return *instance;
}

void FootSwitchEditorController::addEditor(Editor* editor)
{
    editor->connectEditorAction(EditorAction::ACTIVE, &FootSwitchEditorController::onEditorActive,
                                this);
}

void FootSwitchEditorController::removeEditor(Editor* editor)
{
    static_cast<EditorActionObserveable*>(editor)->disconnect(
        EditorAction::ACTIVE, &FootSwitchEditorController::onEditorActive, this);
    // The editor is kept as a plain pointer, so it must be forgotten here or the next pedal press
    // would use a dead window.
    if (m_editor == editor) {
        m_editor = nullptr;
    }
}

void FootSwitchEditorController::setFootSwitch(FootSwitch* footSwitch)
{
    m_connection.disconnect();
    if (footSwitch != nullptr) {
        m_connection = footSwitch->connectFootSwitchAction(
            FootSwitchAction::FS_BUTTON, &FootSwitchEditorController::onFootSwitchButton, this);
    }
    m_footSwitch = footSwitch;
}

SlotResult FootSwitchEditorController::onEditorActive(EditorActionSlotData data)
{
    // A source that is not an Editor leaves the last active one in place.
    if (auto* editor = dynamic_cast<Editor*>(data.source); editor != nullptr) {
        m_editor = editor;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult FootSwitchEditorController::onFootSwitchButton(FootSwitchActionSlotData)
{
    if (m_footSwitch == nullptr || m_editor == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    if (functionOf(m_footSwitch->getCurrentButton()) == FS_FUNCTION_INSERT_TIMESTAMP) {
        m_editor->insertCurrentTimestamp();
    }
    return SlotResult::NEXT_SLOT;
}

FootSwitchPrefPanelController& FootSwitchPrefPanelController::getInstance()
{
    static FootSwitchPrefPanelController* instance = new FootSwitchPrefPanelController();
    return *instance;
}

void FootSwitchPrefPanelController::setFootSwitch(FootSwitch* footSwitch)
{
    // Both connections go before new ones are made, so the old switch can no longer reach the
    // page.
    for (boost::signals2::scoped_connection& connection : m_connections) {
        connection.disconnect();
    }
    if (footSwitch != nullptr) {
        m_connections[0] = footSwitch->connectFootSwitchAction(
            FootSwitchAction::FS_CONNECT, &FootSwitchPrefPanelController::onFootSwitchConnect,
            this);
        // Plugging in and unplugging share one slot, since it reads the switch's present handle
        // instead of asking which event came.
        m_connections[1] = footSwitch->connectFootSwitchAction(
            FootSwitchAction::FS_DISCONNECT, &FootSwitchPrefPanelController::onFootSwitchConnect,
            this);
    }
    m_footSwitch = footSwitch;
}

void FootSwitchPrefPanelController::setFootswitchPrefPanel(FootSwitchInfoPage* panel)
{
    m_panel = panel;
    // A null handle means no switch is connected, and the page then keeps what it already shows.
    if (m_panel != nullptr && m_footSwitch != nullptr && m_footSwitch->getHandle() != nullptr) {
        showConnectedSwitch();
    }
}

SlotResult FootSwitchPrefPanelController::onFootSwitchConnect(FootSwitchActionSlotData)
{
    if (m_panel != nullptr && m_footSwitch != nullptr) {
        showConnectedSwitch();
    }
    return SlotResult::NEXT_SLOT;
}

void FootSwitchPrefPanelController::showConnectedSwitch()
{
    int count = 0;
    if (const FootSwitch::FootswitchHandle* handle = m_footSwitch->getHandle(); handle != nullptr) {
        m_panel->setFSInfoLabel(wxString::FromUTF8(handle->name));
        for (const FootSwitch::Slot& slot : handle->slots) {
            // A slot counts as a button unless both its fields are -1: slots (2, 1), (2, -1) and
            // (-1, -1) give a count of 2.
            count += slot.byteIndex != -1 || slot.value != -1 ? 1 : 0;
        }
    } else {
        m_panel->setFSInfoLabel(languageStringOrKey("NO_FOOTSWITCH_AVAILABLE"));
    }
    // Without a handle the count is still 0, so the page shows no button rows.
    m_panel->setKeys(count);
}
