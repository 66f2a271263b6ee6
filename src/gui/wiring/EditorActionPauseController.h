#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "settings/PreferenceObserver.h"

#include <vector>

class Editor;
class MediaPlayer;

/// In the analysis mode ("GLOBAL_MODE" 1) pauses the view's playing player when the user
/// clicks, types, moves the caret or leaves one of its editors; a click on a timestamp, which
/// starts playback, does not pause. In the transcription mode it does nothing. Main thread only.
class EditorActionPauseController : public PreferenceObserver {
public:
    EditorActionPauseController();
    ~EditorActionPauseController() override;
    EditorActionPauseController(const EditorActionPauseController&) = delete;
    EditorActionPauseController& operator=(const EditorActionPauseController&) = delete;

    void addEditor(Editor* editor);
    void removeEditor(Editor* editor);
    void removeAllEditors();
    void setMediaPlayer(MediaPlayer* player) { m_mediaPlayer = player; }
    void updateEnabledState();
    bool isEnabled() const { return m_enabled; }
    void pausePlayerIfNeeded();
    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    SlotResult onEditorClickStarted(EditorActionSlotData data);
    SlotResult onEditorClicked(EditorActionSlotData data);
    SlotResult onEditorTyping(EditorActionSlotData data);
    SlotResult onCaretMovedByUser(EditorActionSlotData data);
    SlotResult onFocusKill(EditorActionSlotData data);
    SlotResult onTimestampClicked(EditorActionSlotData data);

private:
    void connectEditorActions(Editor* editor);
    void disconnectEditorActions(Editor* editor);

    std::vector<Editor*> m_editors;
    MediaPlayer* m_mediaPlayer = nullptr;
    bool m_enabled = false;
    bool m_clickStarted = false;
};
