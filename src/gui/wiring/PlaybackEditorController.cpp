/*
 * Turns editor signals into player calls and player signals into editor updates, using two tables
 * that pair an action with a member slot. Requests for new media or a new range travel as one
 * Q7MediaPlayerData. Inserting a timestamp can span two signals: when the wanted media is not
 * loaded yet, a pending flag is set and the MEDIA_LOADED slot finishes the job. Call both setters
 * before signals flow, since most slots use the editor and the player together.
 */
#include "gui/wiring/PlaybackEditorController.h"

#include "data/Text.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/player/MediaPlayer.h"
#include "media/PlayStart.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {

/// The editor actions the controller follows, with their slots.
struct EditorSlot {
    EditorAction action;
    SlotResult (PlaybackEditorController::*slot)(EditorActionSlotData);
};
// Both setEditor and the destructor walk this table, so an entry added here is connected and
// disconnected without further changes.
const EditorSlot EDITOR_SLOTS[] = {
    {EditorAction::ACTIVE, &PlaybackEditorController::onEditorActivated},
    {EditorAction::INSERT_TIMESTAMP, &PlaybackEditorController::onInsertCurrentTimeStamp},
    {EditorAction::TIMESTAMP_CLICKED, &PlaybackEditorController::onTimestampClicked},
    {EditorAction::PLAY_RANGE, &PlaybackEditorController::onPlayRange},
    {EditorAction::PLAY_ON_POS, &PlaybackEditorController::onPlayPos},
    {EditorAction::STOP_PLAYBACK, &PlaybackEditorController::onStop},
    {EditorAction::SELECTIONS_CLEARED, &PlaybackEditorController::onSelectionsCleared},
};

struct PlayerSlot {
    Q7MediaPlayerAction action;
    SlotResult (PlaybackEditorController::*slot)(Q7MediaPlayerActionSlotData);
};
// Serves setMediaPlayer and the destructor in the same way as the editor table.
const PlayerSlot PLAYER_SLOTS[] = {
    {Q7MediaPlayerAction::MEDIA_LOADED, &PlaybackEditorController::onMediaLoaded},
    {Q7MediaPlayerAction::MEDIA_CLEARED, &PlaybackEditorController::onMediaCleared},
    {Q7MediaPlayerAction::MEDIA_POSITION_CHANGED, &PlaybackEditorController::onMediaTimeChanged},
    {Q7MediaPlayerAction::STATE_CHANGED, &PlaybackEditorController::onMediaStateChanged},
};

// The editor only supplies the parent window for a dialog the check may need.
bool mediaUsable(Editor* editor, const std::shared_ptr<MediaProvider>& provider)
{
    return Files::checkAndAskForMedia(Q7DialogBase::resolveDialogParent(editor), provider);
}

}  // namespace

PlaybackEditorController::~PlaybackEditorController()
{
    // Either half may never have been set, so each is disconnected on its own.
    if (m_mediaPlayer != nullptr) {
        for (const PlayerSlot& s : PLAYER_SLOTS) {
            m_mediaPlayer->disconnectQ7MediaPlayerAction(s.action, s.slot, this);
        }
    }
    if (m_editor != nullptr) {
        for (const EditorSlot& s : EDITOR_SLOTS) {
            static_cast<EditorActionObserveable*>(m_editor)->disconnect(s.action, s.slot, this);
        }
    }
}

void PlaybackEditorController::setEditor(Editor* editor)
{
    m_editor = editor;
    for (const EditorSlot& s : EDITOR_SLOTS) {
        editor->connectEditorAction(s.action, s.slot, this);
    }
}

void PlaybackEditorController::setMediaPlayer(MediaPlayer* player)
{
    m_mediaPlayer = player;
    for (const PlayerSlot& s : PLAYER_SLOTS) {
        player->connectQ7MediaPlayerAction(s.action, s.slot, this);
    }
}

void PlaybackEditorController::showState()
{
    // The playback state crosses to the editor as a plain number, so the enum's values are part of
    // what the two share.
    m_editor->setMediaState(static_cast<int>(m_mediaPlayer->getGuiPlaybackState()));
}

void PlaybackEditorController::getPlayRangeFromEditor(const Editor* editor, long& start,
                                                      long& end) const
{
    const DocRange& range = editor->getPlayRange();
    // Positions can be mapped to times only in a Text. Callers must initialise both values,
    // because they may come back untouched.
    auto text = std::dynamic_pointer_cast<Text>(range.getDocument());
    if (!text) {
        return;
    }
    start = PlayStart::timeAt(*text, range.getStart());
    end = PlayStart::timeAt(*text, range.getEnd());
}

SlotResult PlaybackEditorController::onEditorActivated(EditorActionSlotData)
{
    if (m_mediaPlayer != nullptr) {
        m_mediaPlayer->setActive(true);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onPlayRange(EditorActionSlotData)
{
    const DocRange range = m_editor->getPlayRange();
    const std::shared_ptr<Document> document = range.getDocument();
    // An entirely empty range still passes: it activates and pauses the player, then ends at the
    // provider test below. A document that forbids playback leaves the player as it was.
    const bool nullRange = !document && range.getRange() == Range::NULL_RANGE;
    if (!nullRange && (!document || !document->allowsPlayback())) {
        return SlotResult::NEXT_SLOT;
    }
    m_mediaPlayer->setActive(true);
    // Pausing comes before the media check, so nothing plays on while the user may be asked about
    // the file, and the player stays paused if the media is unusable.
    m_mediaPlayer->pause();
    auto provider = std::dynamic_pointer_cast<MediaProvider>(document);
    if (!provider) {
        return SlotResult::NEXT_SLOT;
    }
    if (mediaUsable(m_editor, provider)) {
        long start = 0;
        long end = 0;
        getPlayRangeFromEditor(m_editor, start, end);
        // Words from 5000 to 8000 ms play from 3000 to 10000. Words starting at 1500 ms would give
        // -500, so the start is held at 0. The end is not limited here.
        start = std::max(0L, start - RANGE_MARGIN_MS);
        end += RANGE_MARGIN_MS;
        m_mediaPlayer->setData(Q7MediaPlayerData(provider, start, true, PlaybackRange(start, end)));
    }
    // Also reached when the media was unusable, so that the editor shows the state left by the
    // pause.
    showState();
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onPlayPos(EditorActionSlotData)
{
    const DocPos caret = m_editor->getCaretPosition();
    const std::shared_ptr<Document> document = caret.getDocument();
    if (!document || !document->allowsPlayback()) {
        return SlotResult::NEXT_SLOT;
    }
    m_mediaPlayer->setActive(true);
    auto provider = std::dynamic_pointer_cast<MediaProvider>(document);
    if (!provider) {
        return SlotResult::NEXT_SLOT;
    }
    auto text = std::dynamic_pointer_cast<Text>(document);
    // The caret can be turned into a time only if the text has timestamps; with none, the media
    // position is left alone.
    if (text && mediaUsable(m_editor, provider) && !text->getTimestampsRef().empty()) {
        const long time = PlayStart::timeAt(*text, caret.getPos());
        m_mediaPlayer->setMediaPosition(time);
        // The editor gets the new time directly instead of depending on a position signal from the
        // player.
        m_editor->setMediaTime(time);
    }
    showState();
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onTimestampClicked(EditorActionSlotData)
{
    auto provider = m_editor->getLastEditorMediaProvider().lock();
    if (!provider) {
        return SlotResult::NEXT_SLOT;
    }
    // Only a provider that is also a Document can forbid playback; any other provider passes this
    // test.
    if (auto document = std::dynamic_pointer_cast<Document>(provider);
        document && !document->allowsPlayback()) {
        return SlotResult::NEXT_SLOT;
    }
    if (mediaUsable(m_editor, provider)) {
        m_mediaPlayer->setActive(true);
        // The default range replaces a marked range set earlier, so its limits do not apply to
        // playback from the timestamp.
        m_mediaPlayer->setData(Q7MediaPlayerData(provider, m_editor->getLastTimestamp().getMillis(),
                                                 true, PlaybackRange()));
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onStop(EditorActionSlotData)
{
    if (m_editor != nullptr) {
        m_mediaPlayer->stop();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onSelectionsCleared(EditorActionSlotData)
{
    const Q7MediaPlayerData current = m_mediaPlayer->getData();
    // Only playback bound to a marked range is reset, keeping the provider but going back to 0
    // without a range. Clearing a selection during ordinary playback therefore does not disturb
    // it.
    if (current.range.isOk()) {
        m_mediaPlayer->setData(Q7MediaPlayerData(current.mediaProvider, 0, false, PlaybackRange()));
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onInsertCurrentTimeStamp(EditorActionSlotData)
{
    m_mediaPlayer->setActive(true);
    // A new request replaces one still waiting, so an old one cannot add a second timestamp when
    // media loads later.
    m_timestampPending = false;
    auto provider = m_editor->getLastEditorMediaProvider().lock();
    if (!provider || !provider->getMedia().isOk()) {
        return SlotResult::NEXT_SLOT;
    }
    // In correction mode an automatic transcript takes the time from the words at the caret. In
    // all other cases this stays empty and the player's position is used.
    std::optional<long> caretTime;
    const DocPos caret = m_editor->getCaretPosition();
    if (auto text = std::dynamic_pointer_cast<Text>(caret.getDocument());
        text && text->isAutomaticTranscript() && mainPrefs != nullptr &&
        mainPrefs->GetPrefBool(PREFID_CORRECTION_MODE)) {
        caretTime = PlayStart::timeAt(*text, caret.getPos());
    }
    const std::optional<Media> loaded = m_mediaPlayer->getLoadedMedia();
    if (!loaded || *loaded != provider->getMedia()) {
        // Must be set before setData: if MEDIA_LOADED arrives during that call, onMediaLoaded has
        // to find the flag already up.
        m_timestampPending = true;
        // The caret time is handed over as the start position because onMediaLoaded reads the time
        // back from the player. With a caret time of 12000 the media is asked to load at 12000;
        // without one it is asked to load at 0.
        m_mediaPlayer->setData(
            Q7MediaPlayerData(provider, caretTime.value_or(0), false, PlaybackRange()));
        return SlotResult::NEXT_SLOT;
    }
    m_editor->insertTimestamp(caretTime.value_or(m_mediaPlayer->getMediaPosMillis()));
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onMediaLoaded(Q7MediaPlayerActionSlotData)
{
    if (m_mediaPlayer->getLoadedMedia()) {
        if (auto provider = m_mediaPlayer->getData().mediaProvider.lock(); provider) {
            m_editor->setLastPlayerMediaProvider(provider);
        }
    }
    if (m_timestampPending) {
        // Lowered before inserting, so a further load signal cannot insert the same timestamp
        // twice.
        m_timestampPending = false;
        m_editor->insertTimestamp(m_mediaPlayer->getMediaPosMillis());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onMediaCleared(Q7MediaPlayerActionSlotData)
{
    m_editor->setLastPlayerMediaProvider(nullptr);
    m_editor->setMediaTime(0);
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onMediaTimeChanged(Q7MediaPlayerActionSlotData)
{
    if (m_editor != nullptr) {
        m_editor->setMediaTime(m_mediaPlayer->getMediaPosMillis());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult PlaybackEditorController::onMediaStateChanged(Q7MediaPlayerActionSlotData)
{
    if (m_editor != nullptr) {
        showState();
    }
    return SlotResult::NEXT_SLOT;
}
