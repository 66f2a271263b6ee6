#pragma once

#include "commands/CommandEvent.h"
#include "data/DocumentRegistryObserver.h"
#include "data/TableCellTypes.h"
#include "data/Text.h"
#include "gui/editorwindow/EditorActionObserveable.h"
#include "gui/filters/FilterBase.h"
#include "gui/player/Q7MediaPlayerActionObserveable.h"
#include "settings/PreferenceObserver.h"

#include <wx/weakref.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class AutomaticFunctionsManager;
class Editor;
class MediaPlayer;
class wxEvtHandler;
class wxTimer;
class wxTimerEvent;

/// The two transcription aids of one text view, both only in the transcription mode:
/// automatic pause (typing, clicking or moving the caret pauses the player; after the stop time
/// without input playback resumes "PLAYER_SEEK" earlier, while the editor has the focus) and
/// correction mode (for an automatic transcript the words around the playback position are
/// highlighted and the caret follows the playback). The word times are computed on a worker
/// thread from copies of the text's content and timestamps; a result computed for a text that is
/// no longer shown is dropped. Main thread only, except the worker's computation.
class AutoPlayPauseController : public PreferenceObserver,
                                public DocumentRegistryObserver,
                                public CommandObserver {
public:
    static constexpr int RESUME_TIMER_ID = 118;
    static constexpr int RECALC_TIMER_ID = 119;
    /// Delay of a recalculation after a change, and its postponement while one runs.
    static constexpr int RECALC_DELAY_MS = 100;
    static constexpr int RECALC_RETRY_MS = 500;

    AutoPlayPauseController();
    /// Waits for a running worker, which writes into the controller.
    ~AutoPlayPauseController() override;
    AutoPlayPauseController(const AutoPlayPauseController&) = delete;
    AutoPlayPauseController& operator=(const AutoPlayPauseController&) = delete;

    /// The automatic-functions panel whose correction-mode switch follows the shown text (the
    /// main window sets it; null: none).
    static void setAutomaticFunctionsManager(AutomaticFunctionsManager* manager);

    void setEditor(Editor* editor);
    void setMediaPlayer(MediaPlayer* player);
    void setFilter(FilterBase<FilterData>* filter);

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void onCommandEvent(CommandEvent* event) override;

    SlotResult onEditorAction(EditorActionSlotData data);
    SlotResult onCaretMoved(EditorActionSlotData data);
    SlotResult onEditorFocusChanged(EditorActionSlotData data);
    SlotResult onMediaTimeChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaLengthChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaCleared(Q7MediaPlayerActionSlotData data);
    SlotResult onPlayerStateChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onFilterChange(FilterActionSlotData data);

    void onTimer(wxTimerEvent& event);
    /// Starts a worker for the shown text's word times (nothing without a text).
    void recalcWordTimes();
    /// Highlights the words around the playback position; `moveCaret` puts the caret behind the
    /// current word.
    void setHighlightOnEditor(bool moveCaret);
    /// Moves the player to the time of the caret's word and plays.
    void setPlayPosByCaretPos();

    // State, for tests.
    bool isPlayPauseMode() const { return m_playPauseMode; }
    bool isCorrectionMode() const { return m_correctionMode; }
    bool isAutomaticTranscript() const { return m_automaticTranscript; }
    bool isFollowingPlayback() const { return m_followPlayback; }
    bool isRecalcRunning() const { return m_recalcRunning.load(); }
    int getPendingContext() const { return m_pendingContext; }
    wxTimer& getResumeTimer() const { return *m_resumeTimer; }
    wxTimer& getRecalcTimer() const { return *m_recalcTimer; }
    std::vector<WordTime> getWordTimes() const;
    /// How many recalculations were started so far.
    int getRecalcCount() const { return m_recalcCount; }
    /// Runs a timer's expiry as the timer would.
    void fireTimer(int timerId);

private:
    void updateModes();
    void clearHighlight();
    bool correcting() const { return m_correctionMode && m_automaticTranscript; }
    bool textHasMedia() const;
    void scheduleRecalc(int milliseconds);
    void restartResumeTimer();
    void pausePlayer();

    std::unique_ptr<wxEvtHandler> m_timerHandler;
    std::unique_ptr<wxTimer> m_resumeTimer;
    std::unique_ptr<wxTimer> m_recalcTimer;
    int m_pendingContext = -1;
    std::vector<WordTime> m_wordTimes;
    std::atomic<bool> m_recalcRunning{false};
    /// Raised as the controller goes: the worker drops what it computes.
    std::atomic<bool> m_recalcStop{false};
    mutable std::mutex m_wordTimesMutex;
    /// Counts the texts shown; a worker publishes only for the text it was started for.
    std::uint64_t m_textGeneration = 0;
    bool m_playPauseMode = false;
    bool m_correctionMode = false;
    bool m_automaticTranscript = false;
    bool m_caretMoved = false;
    bool m_followPlayback = true;
    int m_recalcCount = 0;
    wxWeakRef<Editor> m_editor;
    wxWeakRef<MediaPlayer> m_mediaPlayer;
    FilterBase<FilterData>* m_filter = nullptr;
    std::shared_ptr<Text> m_text;
};
