#pragma once

#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/player/Q7MediaPlayerActionObserveable.h"

class Editor;
class MediaPlayer;

/// Joins the editor and the media player of one view: the editor's playback requests (play the
/// marked range, play from the caret, play from a clicked timestamp, stop, insert a timestamp
/// at the media time) become player operations, and the player's time and state come back to
/// the editor. Both must outlive the controller. Main thread only.
class PlaybackEditorController {
public:
    /// Playback of a marked range starts and ends this much around its words.
    static constexpr long RANGE_MARGIN_MS = 2000;

    PlaybackEditorController() = default;
    ~PlaybackEditorController();
    PlaybackEditorController(const PlaybackEditorController&) = delete;
    PlaybackEditorController& operator=(const PlaybackEditorController&) = delete;

    void setEditor(Editor* editor);
    void setMediaPlayer(MediaPlayer* player);
    /// The media times of the editor's play range; unchanged when it lies in no text.
    void getPlayRangeFromEditor(const Editor* editor, long& start, long& end) const;
    bool isTimestampPending() const { return m_timestampPending; }

    SlotResult onEditorActivated(EditorActionSlotData data);
    SlotResult onInsertCurrentTimeStamp(EditorActionSlotData data);
    SlotResult onTimestampClicked(EditorActionSlotData data);
    SlotResult onPlayRange(EditorActionSlotData data);
    SlotResult onPlayPos(EditorActionSlotData data);
    SlotResult onStop(EditorActionSlotData data);
    SlotResult onSelectionsCleared(EditorActionSlotData data);
    SlotResult onMediaLoaded(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaCleared(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaTimeChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaStateChanged(Q7MediaPlayerActionSlotData data);

private:
    void showState();

    bool m_timestampPending = false;
    Editor* m_editor = nullptr;
    MediaPlayer* m_mediaPlayer = nullptr;
};
