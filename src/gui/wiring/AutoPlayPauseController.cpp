/*
 * Turns signals from the editor, player, preferences, filter and commands into pauses, delayed
 * resumes and word highlighting. Editor input pauses the player and restarts a one-shot resume
 * timer, whose expiry in fireTimer plays again. A new text, a media length or a document change
 * arms the recalculation timer, whose expiry starts a detached worker that fills m_wordTimes for
 * setHighlightOnEditor to read. The mutex guards m_wordTimes and m_textGeneration; two atomics
 * tell whether a worker runs and whether it has to stop. The setters connect the slots and the
 * destructor disconnects them.
 */
#include "gui/wiring/AutoPlayPauseController.h"

#include "commands/CommandRegistry.h"
#include "controllers/wiring/WordHighlight.h"
#include "data/DocRange.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/Project.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/editorwindow/Editor.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/managers/AutomaticFunctionsManager.h"
#include "gui/player/MediaPlayer.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"
#include "utils/SafeThread.h"

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <thread>

namespace {

// One panel shared by all controllers and not owned: onFilterChange dereferences it whenever it is
// non-null, so it has to be set to null before the panel is destroyed.
AutomaticFunctionsManager* s_automaticFunctions = nullptr;

// A null mainPrefs reads as false, so updateModes then leaves both aids off.
bool autoPrefBool(const wxString& key)
{
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(key);
}

int autoPrefInt(const wxString& key)
{
    return mainPrefs != nullptr ? mainPrefs->GetPrefInt(key) : 0;
}

bool transcriptionPref()
{
    return autoPrefInt(PREFID_GLOBAL_MODE) == static_cast<int>(GlobalMode::TRANSCRIPTION);
}

// Asks the global switch rather than the stored preference. It gates the two messages in
// onFilterChange, while the modes themselves follow transcriptionPref.
bool transcriptionSwitch()
{
    return GlobalSwitch::getInstance()->getMode() == GlobalMode::TRANSCRIPTION;
}

// Pairs an action with its slot, so that setEditor and the destructor walk the same table: a row
// added here is both connected and disconnected.
struct AutoEditorSlot {
    EditorAction action;
    SlotResult (AutoPlayPauseController::*slot)(EditorActionSlotData);
};

// Typing and clicking share a slot, and so do the two focus changes, which onEditorFocusChanged
// tells apart by asking the editor.
const AutoEditorSlot AUTO_EDITOR_SLOTS[] = {
    {EditorAction::EDITOR_CLICKED, &AutoPlayPauseController::onEditorAction},
    {EditorAction::EDITOR_TYPING, &AutoPlayPauseController::onEditorAction},
    {EditorAction::CARET_MOVED_BY_USR, &AutoPlayPauseController::onCaretMoved},
    {EditorAction::FOCUS_KILL, &AutoPlayPauseController::onEditorFocusChanged},
    {EditorAction::FOCUS_SET, &AutoPlayPauseController::onEditorFocusChanged},
};

struct AutoPlayerSlot {
    Q7MediaPlayerAction action;
    SlotResult (AutoPlayPauseController::*slot)(Q7MediaPlayerActionSlotData);
};

const AutoPlayerSlot AUTO_PLAYER_SLOTS[] = {
    {Q7MediaPlayerAction::MEDIA_POSITION_CHANGED, &AutoPlayPauseController::onMediaTimeChanged},
    {Q7MediaPlayerAction::MEDIA_LENGTH_CHANGED, &AutoPlayPauseController::onMediaLengthChanged},
    {Q7MediaPlayerAction::MEDIA_CLEARED, &AutoPlayPauseController::onMediaCleared},
    {Q7MediaPlayerAction::STATE_CHANGED, &AutoPlayPauseController::onPlayerStateChanged},
};

}  // namespace

void AutoPlayPauseController::setAutomaticFunctionsManager(AutomaticFunctionsManager* manager)
{
    s_automaticFunctions = manager;
}

AutoPlayPauseController::AutoPlayPauseController()
{
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_CORRECTION_MODE);
        mainPrefs->registerObserver(this, PREFID_PLAYPAUSE_MODE);
        mainPrefs->registerObserver(this, PREFID_GLOBAL_MODE);
    }
    DocumentRegistry::enregisterObserver(*this, true);
    CommandRegistry::enregisterObserver(static_cast<CommandObserver&>(*this), true);
    updateModes();
    // Both timers report to this one handler; the ids given to them tell fireTimer which one
    // expired.
    m_timerHandler = std::make_unique<wxEvtHandler>();
    m_timerHandler->Bind(wxEVT_TIMER, &AutoPlayPauseController::onTimer, this);
    m_resumeTimer = std::make_unique<wxTimer>(m_timerHandler.get(), RESUME_TIMER_ID);
    m_recalcTimer = std::make_unique<wxTimer>(m_timerHandler.get(), RECALC_TIMER_ID);
}

AutoPlayPauseController::~AutoPlayPauseController()
{
    // The weak references to player and editor read null once the windows are gone, and then there
    // is nothing to disconnect.
    if (MediaPlayer* player = m_mediaPlayer.get()) {
        for (const AutoPlayerSlot& s : AUTO_PLAYER_SLOTS) {
            player->disconnectQ7MediaPlayerAction(s.action, s.slot, this);
        }
    }
    if (Editor* editor = m_editor.get()) {
        for (const AutoEditorSlot& s : AUTO_EDITOR_SLOTS) {
            static_cast<EditorActionObserveable*>(editor)->disconnect(s.action, s.slot, this);
        }
    }
    // m_filter is a plain pointer: the filter must outlive the controller, or setFilter(nullptr)
    // must be called before it goes.
    if (m_filter != nullptr) {
        m_filter->disconnectFilterAction(FilterAction::FILTER_CHANGED,
                                         &AutoPlayPauseController::onFilterChange, this);
    }
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    DocumentRegistry::deregisterObserver(*this);
    CommandRegistry::deregisterObserver(static_cast<CommandObserver&>(*this));
    // Stopped before the wait below, so that no expiry starts another worker. The timers are also
    // destroyed before the handler, to which they hold a pointer.
    m_resumeTimer->Stop();
    m_recalcTimer->Stop();
    m_timerHandler->Unbind(wxEVT_TIMER, &AutoPlayPauseController::onTimer, this);
    m_resumeTimer.reset();
    m_recalcTimer.reset();
    m_timerHandler.reset();
    // The worker reads this object: it ends at its next word once told to, so that closing a
    // long text (a quit) does not wait for the times of all its words.
    m_recalcStop.store(true);
    // A detached worker cannot be joined, so its flag is polled. Lowering the flag is the worker's
    // last access to this object.
    while (m_recalcRunning.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_text.reset();
}

// Needs a non-null editor, which it connects at once. The stored reference is weak and becomes
// null when the window is destroyed.
void AutoPlayPauseController::setEditor(Editor* editor)
{
    m_editor = editor;
    for (const AutoEditorSlot& s : AUTO_EDITOR_SLOTS) {
        editor->connectEditorAction(s.action, s.slot, this);
    }
}

void AutoPlayPauseController::setMediaPlayer(MediaPlayer* player)
{
    m_mediaPlayer = player;
    for (const AutoPlayerSlot& s : AUTO_PLAYER_SLOTS) {
        player->connectQ7MediaPlayerAction(s.action, s.slot, this);
    }
}

void AutoPlayPauseController::setFilter(FilterBase<FilterData>* filter)
{
    m_filter = filter;
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &AutoPlayPauseController::onFilterChange, this);
    }
}

// ---- Modes ----

void AutoPlayPauseController::updateModes()
{
    // Outside the transcription mode both flags are false, whatever their own preferences say.
    // m_correctionMode does not consider the kind of text; correcting() adds that condition.
    const bool transcription = transcriptionPref();
    m_playPauseMode = transcription && autoPrefBool(PREFID_PLAYPAUSE_MODE);
    m_correctionMode = transcription && autoPrefBool(PREFID_CORRECTION_MODE);
}

void AutoPlayPauseController::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    if (type != CHANGED || (key != PREFID_CORRECTION_MODE && key != PREFID_PLAYPAUSE_MODE &&
                            key != PREFID_GLOBAL_MODE)) {
        return;
    }
    // The three keys are handled alike: both flags are recomputed, then the player, highlight and
    // timers are brought in line with them. If automatic pause ends up off, the player is paused,
    // whichever key changed.
    updateModes();
    if (m_playPauseMode) {
        restartResumeTimer();
    } else {
        pausePlayer();
    }
    if (!correcting()) {
        clearHighlight();
    } else if (m_text != nullptr) {
        // The times may be missing so far, since onFilterChange skips the recalculation while the
        // correction mode is off.
        scheduleRecalc(RECALC_DELAY_MS);
    }
}

// An empty DocRange removes a highlight. The wide and the core range are set separately, so both
// have to be cleared.
void AutoPlayPauseController::clearHighlight()
{
    if (Editor* editor = m_editor.get()) {
        editor->highlightTextRange(DocRange());
        editor->coreHighlightTextRange(DocRange());
    }
}

bool AutoPlayPauseController::textHasMedia() const
{
    return m_text != nullptr && m_text->hasMedia();
}

// Starting a running timer again restarts its interval, so the stop time counts from the last
// input: with 1500 ms, inputs at 0 and 1000 ms lead to one expiry at 2500 ms. A preference of 0 or
// less, or missing preferences, gives 1 ms.
void AutoPlayPauseController::restartResumeTimer()
{
    m_resumeTimer->StartOnce(std::max(1, autoPrefInt(PREFID_AUTO_PLAYPAUSE_STOPTIME)));
}

void AutoPlayPauseController::pausePlayer()
{
    if (MediaPlayer* player = m_mediaPlayer.get()) {
        player->pause();
    }
}

// A further call replaces the pending expiry, which merges bursts: with a delay of 100 ms, changes
// at 0, 40 and 80 ms cause one recalculation at about 180 ms.
void AutoPlayPauseController::scheduleRecalc(int milliseconds)
{
    m_recalcTimer->StartOnce(milliseconds);
}

// ---- Automatic pause ----

SlotResult AutoPlayPauseController::onEditorAction(EditorActionSlotData)
{
    if (m_playPauseMode && m_mediaPlayer) {
        pausePlayer();
        restartResumeTimer();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AutoPlayPauseController::onCaretMoved(EditorActionSlotData)
{
    if (m_playPauseMode || correcting()) {
        pausePlayer();
    }
    // From here the user's caret leads: the highlight no longer drags it along, and m_caretMoved
    // makes onPlayerStateChanged start from it at the next play.
    if (correcting()) {
        m_caretMoved = true;
        m_followPlayback = false;
    }
    if (m_playPauseMode && m_mediaPlayer) {
        restartResumeTimer();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AutoPlayPauseController::onEditorFocusChanged(EditorActionSlotData)
{
    Editor* editor = m_editor.get();
    if (!m_playPauseMode || editor == nullptr || !m_mediaPlayer) {
        return SlotResult::NEXT_SLOT;
    }
    // Gaining the focus merely arms the timer, so playback returns after the stop time and not at
    // once.
    if (editor->isFocused()) {
        restartResumeTimer();
    } else {
        pausePlayer();
    }
    return SlotResult::NEXT_SLOT;
}

void AutoPlayPauseController::onTimer(wxTimerEvent& event)
{
    fireTimer(event.GetId());
}

void AutoPlayPauseController::fireTimer(int timerId)
{
    if (timerId == RESUME_TIMER_ID) {
        MediaPlayer* player = m_mediaPlayer.get();
        Editor* editor = m_editor.get();
        // Checked at expiry because the focus, the mode or the windows may have changed since the
        // timer was armed. If a condition fails nothing is rearmed here; the next input or focus
        // gain does that.
        if (player != nullptr && editor != nullptr && editor->isFocused() && m_playPauseMode) {
            player->rewindPrefInterval();
            player->play();
        }
    } else if (timerId == RECALC_TIMER_ID) {
        // The running worker uses older copies and recalcWordTimes would return without effect, so
        // the expiry is postponed to keep the later change from being lost.
        if (m_recalcRunning.load()) {
            scheduleRecalc(RECALC_RETRY_MS);
        } else {
            recalcWordTimes();
        }
    }
}

// ---- Filter and recalculation ----

SlotResult AutoPlayPauseController::onFilterChange(FilterActionSlotData)
{
    // The first of the filter's texts is the one followed. An empty filter drops the current text,
    // whereas an expired first entry leaves the previous text and its times in place.
    if (m_filter == nullptr || m_filter->getData().textsEmpty()) {
        m_text.reset();
        return SlotResult::NEXT_SLOT;
    }
    const std::shared_ptr<Text> text = m_filter->getData().getTexts().front().lock();
    if (text == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    m_text = text;
    {
        // Clearing and counting up share one lock, so a worker for the previous text has either
        // published before, and is cleared here, or finds another generation. A worker that
        // captured 4 drops its times once the count is 5.
        std::lock_guard<std::mutex> lock(m_wordTimesMutex);
        m_wordTimes.clear();
        ++m_textGeneration;
    }
    // Set before ChangePref below, so that an onPreferenceEvent it raises judges correcting() by
    // the new text.
    m_automaticTranscript = text->isAutomaticTranscript();
    if (m_automaticTranscript && !autoPrefBool(PREFID_CORRECTION_MODE) && transcriptionSwitch()) {
        if (MessageDlg::askIfYes(nullptr, languageStringOrKey("CORRECTION_MODE_ENABLE_QUESTION"),
                                 PREFID_SHOW_ENABLE_CORRECTIONMODE_QUESTION)) {
            mainPrefs->ChangePref(PREFID_CORRECTION_MODE, true);
        }
    }
    if (s_automaticFunctions != nullptr) {
        s_automaticFunctions->enableCorrectionMode(m_automaticTranscript);
    }
    // The preference is on but the text is no automatic transcript: correcting() is false through
    // m_automaticTranscript, and a highlight left from the previous text has to go.
    if (!m_automaticTranscript && autoPrefBool(PREFID_CORRECTION_MODE) && transcriptionSwitch()) {
        MessageDlg::notify(languageStringOrKey("CORRECTION_MODE_DISABLED_MSG"),
                           PREFID_SHOW_CORRECTION_MODE_DISABLED_MESSAGE);
        clearHighlight();
    }
    // Only the correction mode reads the word times: their recalculation copies the whole text
    // on the main thread, which a long text that is merely shown does not wait for.
    if (correcting()) {
        scheduleRecalc(RECALC_DELAY_MS);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AutoPlayPauseController::onMediaLengthChanged(Q7MediaPlayerActionSlotData)
{
    // The highlight set here uses the times at hand; those of the scheduled recalculation show
    // with a later update.
    if (correcting() && textHasMedia()) {
        scheduleRecalc(RECALC_DELAY_MS);
        setHighlightOnEditor(true);
    }
    return SlotResult::NEXT_SLOT;
}

void AutoPlayPauseController::afterUpdateDocument(DocumentChangeEvent event)
{
    const int property = static_cast<int>(event.getProperty());
    // The property is tested as a bit mask of 35: a value of 34 passes, a value of 4 does not.
    if (!correcting() || (property & (1 | 2 | 32)) == 0) {
        return;
    }
    const int context = CommandRegistry::getContext(Project::getActiveProject());
    if (context == -1) {
        if (textHasMedia()) {
            scheduleRecalc(RECALC_DELAY_MS);
            setHighlightOnEditor(false);
        }
    } else if (m_pendingContext == -1) {
        // Inside a command the work waits for the end of its context, so that many changes within
        // context 7 cost one recalculation. The context noted first stays until its end arrives.
        m_pendingContext = context;
    }
}

void AutoPlayPauseController::onCommandEvent(CommandEvent* event)
{
    // The test for -1 keeps an event whose own context is -1 from matching the idle value.
    if (event == nullptr || event->getEventType() != CommandEventType::CONTEXT_END ||
        event->getContext() != m_pendingContext || m_pendingContext == -1) {
        return;
    }
    // Reset before the mode is asked, so that a context ending while correction is off does not
    // keep later ones from being noted.
    m_pendingContext = -1;
    if (correcting() && textHasMedia()) {
        scheduleRecalc(RECALC_DELAY_MS);
        setHighlightOnEditor(false);
    }
}

void AutoPlayPauseController::recalcWordTimes()
{
    if (m_text == nullptr) {
        return;
    }
    // Raised on the main thread before the worker exists, so that the destructor cannot miss one
    // that is about to start.
    if (m_recalcRunning.exchange(true)) {
        return;
    }
    ++m_recalcCount;
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(m_wordTimesMutex);
        generation = m_textGeneration;
    }
    // Copies only: the main thread may change the text meanwhile.
    std::wstring content = m_text->getContent();
    std::vector<TimestampEntry> timestamps = m_text->getTimestamps();
    try {
        SafeThread::create(
            "AutoPlayPauseController::recalcWordTimes",
            [this, generation, content = std::move(content), timestamps = std::move(timestamps)]() {
                // Lowers the flag on each way out of the worker. Declared first, it is destroyed
                // last, after the lock below is released, so the controller cannot destroy the
                // mutex while the worker holds it.
                struct Done {
                    std::atomic<bool>& flag;
                    ~Done() { flag.store(false); }
                } done{m_recalcRunning};
                auto times = Text::getWordTimes(0, 0, content, timestamps, &m_recalcStop);
                if (!times) {
                    return;
                }
                std::lock_guard<std::mutex> lock(m_wordTimesMutex);
                if (generation == m_textGeneration) {
                    m_wordTimes = std::move(*times);
                }
            })
            .detach();
    } catch (const std::system_error&) {
        // No thread started, so no Done will lower the flag. Left raised, it would block later
        // recalculations and keep the destructor waiting forever.
        m_recalcRunning.store(false);
    }
}

// Returns a copy, so that the caller can go through the words without holding the lock a worker
// needs to publish.
std::vector<WordTime> AutoPlayPauseController::getWordTimes() const
{
    std::lock_guard<std::mutex> lock(m_wordTimesMutex);
    return m_wordTimes;
}

// ---- Correction mode ----

void AutoPlayPauseController::setHighlightOnEditor(bool moveCaret)
{
    Editor* editor = m_editor.get();
    MediaPlayer* player = m_mediaPlayer.get();
    if (editor == nullptr || player == nullptr || m_text == nullptr) {
        return;
    }
    const long position = player->getMediaPosMillis();
    const std::vector<WordTime> words = getWordTimes();
    // highlight.current is used as an index into the words below, which takes at least one word.
    if (words.empty()) {
        return;
    }
    const WordHighlight highlight = WordHighlight::compute(
        words, position, m_text->getTimestampsRef(), static_cast<int>(m_text->getContent().size()),
        autoPrefInt(PREFID_AUTO_PLAYPAUSE_WORDRANGE));
    editor->highlightTextRange(DocRange(m_text, highlight.wide));
    editor->coreHighlightTextRange(DocRange(m_text, highlight.core));
    if (moveCaret) {
        editor->setCaretPositionAndScroll(words[highlight.current].range.getEnd(), m_text.get(), 9);
    }
}

SlotResult AutoPlayPauseController::onMediaTimeChanged(Q7MediaPlayerActionSlotData)
{
    if (correcting()) {
        // The highlight moves on in either case; the caret goes along unless the user has moved it
        // since playback last started.
        setHighlightOnEditor(m_followPlayback);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult AutoPlayPauseController::onPlayerStateChanged(Q7MediaPlayerActionSlotData)
{
    MediaPlayer* player = m_mediaPlayer.get();
    if (player != nullptr && player->isPlaying() && m_caretMoved) {
        // Lowered first, because setPlayPosByCaretPos calls play(): a state change raised by that
        // must not jump to the caret again.
        m_caretMoved = false;
        m_followPlayback = true;
        setPlayPosByCaretPos();
    }
    return SlotResult::NEXT_SLOT;
}

void AutoPlayPauseController::setPlayPosByCaretPos()
{
    Editor* editor = m_editor.get();
    MediaPlayer* player = m_mediaPlayer.get();
    if (editor == nullptr || player == nullptr || m_text == nullptr) {
        return;
    }
    const DocPos caret = editor->getCaretPosition();
    const std::shared_ptr<Document>& document = caret.getDocument();
    // A caret in a memo has no position in the text, so the end of the passage owning the memo
    // stands in: for a passage ending at 340 it is 340, wherever the caret is in the memo. With
    // the caret in an unrelated document the player is left alone.
    int position = -1;
    if (document == m_text) {
        position = caret.getPos();
    } else if (auto memo = std::dynamic_pointer_cast<Memo>(document);
               memo != nullptr && memo->getDocType() == 2) {
        const auto comment = std::dynamic_pointer_cast<Passage>(memo->getOwner().lock());
        if (comment == nullptr || comment->getDocument() != m_text) {
            return;
        }
        position = comment->getEnd();
    } else {
        return;
    }
    // Without a time for the position the player keeps its place and just plays.
    if (const auto millis = Text::getTimeInMillis(position, m_text)) {
        player->setMediaPosition(static_cast<long>(*millis));
    }
    player->play();
}

SlotResult AutoPlayPauseController::onMediaCleared(Q7MediaPlayerActionSlotData)
{
    clearHighlight();
    return SlotResult::NEXT_SLOT;
}
