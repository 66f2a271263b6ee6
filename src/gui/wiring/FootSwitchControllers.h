#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "media/FootSwitch.h"

#include <boost/signals2/connection.hpp>

#include <array>

class Editor;
class FootSwitchInfoPage;

/// The pressed pedal's function on the active media player: play while held (jumping back by
/// "PLAYER_SEEK" first, pausing on release), accelerating rewind and forward repeated while held,
/// stop. Lives until the process ends; a replaced foot switch may already be gone. Main thread
/// only.
class FootSwitchPlayerController {
public:
    static FootSwitchPlayerController& getInstance();
    virtual ~FootSwitchPlayerController() = default;
    void setFootSwitch(FootSwitch* footSwitch);
    SlotResult onFootSwitchButton(FootSwitchActionSlotData data);

private:
    FootSwitchPlayerController() = default;
    FootSwitch* m_footSwitch = nullptr;
    boost::signals2::scoped_connection m_connection;
};

/// A pedal assigned to inserting timestamps inserts one with the media time into the editor
/// that became active last (no player needed). Lives until the process ends; main thread only.
class FootSwitchEditorController {
public:
    static FootSwitchEditorController& getInstance();
    void addEditor(Editor* editor);
    void removeEditor(Editor* editor);
    void setFootSwitch(FootSwitch* footSwitch);
    Editor* getLastActiveEditor() const { return m_editor; }
    SlotResult onEditorActive(EditorActionSlotData data);
    SlotResult onFootSwitchButton(FootSwitchActionSlotData data);

private:
    FootSwitchEditorController() = default;
    Editor* m_editor = nullptr;
    FootSwitch* m_footSwitch = nullptr;
    boost::signals2::scoped_connection m_connection;
};

/// Shows on the transcription preference page which foot switch is connected (or that none is)
/// and as many button rows as it has buttons. Lives until the process ends; main thread only.
class FootSwitchPrefPanelController {
public:
    static FootSwitchPrefPanelController& getInstance();
    void setFootSwitch(FootSwitch* footSwitch);
    /// A page set while a foot switch is connected shows it at once: the preference window is
    /// made when first opened, which may be long after the switch was plugged in.
    void setFootswitchPrefPanel(FootSwitchInfoPage* panel);
    /// Forgets `panel` when it is the page set (a page being destroyed calls it).
    void clearFootswitchPrefPanel(FootSwitchInfoPage* panel)
    {
        if (m_panel == panel) {
            m_panel = nullptr;
        }
    }
    FootSwitchInfoPage* getFootswitchPrefPanel() const { return m_panel; }
    SlotResult onFootSwitchConnect(FootSwitchActionSlotData data);

private:
    FootSwitchPrefPanelController() = default;
    void showConnectedSwitch();
    FootSwitch* m_footSwitch = nullptr;
    FootSwitchInfoPage* m_panel = nullptr;
    std::array<boost::signals2::scoped_connection, 2> m_connections;
};
