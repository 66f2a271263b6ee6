/*
 * Joins an engine player, its video window and an item of the data model into one controllable
 * player. A data record enters through setData, which either reuses the media already loaded or
 * asks the engine to open a file. The engine answers later with events, and the loaded report
 * completes the load: start position, titles, notification, optional playback. Requests go to the
 * engine directly, while the playback state shown to listeners changes when the engine reports it.
 * The two meet in the loaded media, which stays empty between the open request and the loaded
 * report and so blocks play, stop and playPause meanwhile.
 */
#include "gui/player/MediaPlayer.h"

#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/MediaProvider.h"
#include "data/Text.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/frame/StatusController.h"
#include "gui/painted/Geometry.h"
#include "gui/player/MediaPlayerRegistry.h"
#include "gui/player/PlayerTexts.h"
#include "gui/player/VideoDlg.h"
#include "gui/video/VideoPanel.h"
#include "media/MPVPlayer.h"
#include "media/NowPlaying.h"
#include "settings/PreferenceManager.h"
#include "utils/Converter.h"
#include "utils/Definitions.h"

#include <wx/filename.h>

namespace {

/// The keys the component follows.
const wxString* const OBSERVED_KEYS[] = {&PREFID_VIDEO_PLAYBACK, &PREFID_PLAYER_VOLUME,
                                         &PREFID_PLAYER_RATE, &PREFID_VIDEO_ON_TOP};

// Picks the message key for an engine error; a code without a case of its own gets the general
// message. The missing sound device does not come here, as onPlayBackError returns before asking
// for a text.
wxString errorTextKey(int code)
{
    switch (code) {
    case PlaybackError::FORMAT:
        return "MEDIA_FORMAT_ERROR";
    case PlaybackError::NOT_FOUND:
        return "MEDIA_NOT_FOUND";
    case PlaybackError::PERMISSION:
        return "MEDIA_PERMISSION_DENIED";
    case PlaybackError::RENDER:
        return "MEDIA_RENDER_ERROR";
    default:
        return "MEDIA_ERROR";
    }
}

}  // namespace

// The creation steps are virtual, so they run on the finished object rather than inside the
// constructor. connectComponents and initComponents use the player that createComponents makes.
MediaPlayer* MediaPlayer::create(wxWindow* parent, std::string name, PlayerFactory factory)
{
    auto* player = new MediaPlayer(parent, std::move(name), std::move(factory));
    player->runCreationSteps();
    return player;
}

MediaPlayer::MediaPlayer(wxWindow* parent, std::string name, PlayerFactory factory)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "panel"),
      m_name(std::move(name)), m_factory(std::move(factory)), m_clock([] { return Clock::now(); })
{
}

// The order matters. Clearing comes first, while the engine exists and listeners are still
// connected, so they hear that the media is gone. Then the reports are cut off, the window drops
// its pointer to the player, the player goes, and last the window whose panel it was given. The
// window is tested each time because the weak reference may already be null.
MediaPlayer::~MediaPlayer()
{
    clear();
    disconnectComponents();
    if (m_videoDlg != nullptr) {
        m_videoDlg->setPlayer(nullptr);
    }
    m_player.reset();
    if (m_videoDlg != nullptr) {
        m_videoDlg->Destroy();
    }
}

void MediaPlayer::makeVideoDlg()
{
    m_videoDlg = new VideoDlg(Q7DialogBase::resolveDialogParent(this));
}

// Links both directions, panel to player and player to window. Needed when the window is replaced
// under an existing player; at creation the panel is passed to the player's factory instead.
void MediaPlayer::attachVideo()
{
    m_player->setVideoPanel(m_videoDlg->getVideoPanel());
    m_videoDlg->setPlayer(m_player.get());
}

void MediaPlayer::createComponents()
{
    // The window has to exist before the player, since its panel is an argument of both ways of
    // making one.
    makeVideoDlg();
    if (m_factory) {
        m_player = m_factory(m_videoDlg->getVideoPanel(), m_name);
    } else {
        m_player = MPVPlayer::createMPVPlayer(m_videoDlg->getVideoPanel(), m_name);
    }
    m_videoDlg->setPlayer(m_player.get());
}

void MediaPlayer::connectComponents()
{
    MediaPlayerRegistry::get().addMediaPlayer(this);
    DocumentRegistry::enregisterObserver(*this, true);
    if (mainPrefs != nullptr) {
        for (const wxString* key : OBSERVED_KEYS) {
            mainPrefs->registerObserver(this, *key);
        }
    }
    m_videoDlg->Bind(wxEVT_SIZE, &MediaPlayer::onVideoDlgSize, this);
    wxEvtHandler* events = m_player->getEvtHandler();
    events->Bind(PLAYBACK_STATE_CHANGED, &MediaPlayer::onMediaStateChanged, this);
    events->Bind(PLAYBACK_ERROR, &MediaPlayer::onPlayBackError, this);
    events->Bind(PLAYBACK_LENGTH_CHANGED, &MediaPlayer::onMediaLengthChanged, this);
    events->Bind(PLAYBACK_END_REACHED, &MediaPlayer::onPlaybackEndReached, this);
    events->Bind(PLAYBACK_POSITION_CHANGED, &MediaPlayer::onPlayBackPositionChanged, this);
    m_player->connectPlayerEvent(PlayerEvent::VIDEO_ENABLED, &MediaPlayer::onVideoEnabled, this);
    m_player->connectPlayerEvent(PlayerEvent::VIDEO_DISABLED, &MediaPlayer::onVideoDisabled, this);
    m_player->connectPlayerEvent(PlayerEvent::VIDEO_RESOLUTION_CHANGED,
                                 &MediaPlayer::onVideoResolutionChanged, this);
    // Lets disconnectComponents undo the connections once and return at once on a further call.
    m_connected = true;
}

void MediaPlayer::initComponents()
{
    m_player->setVolume(static_cast<int>(playertexts::prefLong(PREFID_PLAYER_VOLUME, 100)));
    m_player->setSpeed(static_cast<int>(playertexts::prefLong(PREFID_PLAYER_RATE, 100)));
}

// Mirrors connectComponents and must run while the player still exists, because its event handler
// is needed for the unbinding. A connection added there needs its counterpart here.
void MediaPlayer::disconnectComponents()
{
    if (!m_connected) {
        return;
    }
    m_connected = false;
    MediaPlayerRegistry::get().removeMediaPlayer(this);
    DocumentRegistry::deregisterObserver(*this);
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this);
    }
    if (m_videoDlg != nullptr) {
        m_videoDlg->Unbind(wxEVT_SIZE, &MediaPlayer::onVideoDlgSize, this);
    }
    wxEvtHandler* events = m_player->getEvtHandler();
    events->Unbind(PLAYBACK_STATE_CHANGED, &MediaPlayer::onMediaStateChanged, this);
    events->Unbind(PLAYBACK_ERROR, &MediaPlayer::onPlayBackError, this);
    events->Unbind(PLAYBACK_LENGTH_CHANGED, &MediaPlayer::onMediaLengthChanged, this);
    events->Unbind(PLAYBACK_END_REACHED, &MediaPlayer::onPlaybackEndReached, this);
    events->Unbind(PLAYBACK_POSITION_CHANGED, &MediaPlayer::onPlayBackPositionChanged, this);
    m_player->disconnectPlayerEvent(PlayerEvent::VIDEO_ENABLED, &MediaPlayer::onVideoEnabled, this);
    m_player->disconnectPlayerEvent(PlayerEvent::VIDEO_DISABLED, &MediaPlayer::onVideoDisabled,
                                    this);
    m_player->disconnectPlayerEvent(PlayerEvent::VIDEO_RESOLUTION_CHANGED,
                                    &MediaPlayer::onVideoResolutionChanged, this);
}

// Data and state ---------------------------------------------------------------------------

std::optional<Media> MediaPlayer::extractMedia(const Q7MediaPlayerData& record) const
{
    // Locking keeps the item alive while its media is copied. An expired item and an item without
    // media both give an empty result, which setData treats as a request to clear.
    if (auto provider = record.mediaProvider.lock(); provider && provider->hasMedia()) {
        return provider->getMedia();
    }
    return std::nullopt;
}

void MediaPlayer::clearMedia()
{
    // Drops a pending open, so that later play and pause reports are no longer held back by
    // onMediaStateChanged.
    m_opening = false;
    state.loadedMedia = Media();
    m_player->clear();
    NowPlaying::clear();
    notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_CLEARED);
}

// Ends in one of three ways: the media is cleared, the loaded media is reused, or a new file is
// opened. With a new file the method returns before loading is done; the start position and auto
// play of the record are applied by afterMediaLoaded.
void MediaPlayer::setData(Q7MediaPlayerData newData)
{
    // Taken before the record is moved from below.
    const std::optional<Media> media = extractMedia(newData);
    m_player->pause();
    // Kept so that the old and new items can be compared after the record is replaced.
    const std::weak_ptr<MediaProvider> oldProvider = data.mediaProvider;
    data = std::move(newData);
    const bool sameProvider = PointerUtils::equalsPointer(oldProvider, data.mediaProvider);
    if (!sameProvider) {
        if (!data.mediaProvider.expired()) {
            notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_PROVIDER_SET);
        } else {
            notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_PROVIDER_CLEARED);
            clearVideoTitle();
            clearMedia();
            return;
        }
    }
    // The same media needs no second opening, for instance when two items refer to one recording.
    // A different item still gets the known length written to it, and listeners get MEDIA_LOADED
    // as after a real load.
    if (state.loadedMedia.isOk() && media && *media == state.loadedMedia) {
        if (!sameProvider) {
            updateMediaLength();
        }
        updateStartPosition();
        notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_LOADED);
        playAfterLoad();
        return;
    }
    clearVideoTitle();
    if (media) {
        // Emptied before the open request, so a play call during loading does not act on the
        // previous media.
        state.loadedMedia = Media();
        m_player->clear();
        // Video needs both the preference and the media's own flag, which onPlayBackError switches
        // off after a render error. It is set before opening so that the file is loaded with the
        // right choice.
        m_player->setVideoEnabled(playertexts::prefBool(PREFID_VIDEO_PLAYBACK, true) &&
                                  media->isVideoEnabled());
        // Set before open, so that a state report sent during that call is already filtered.
        m_opening = true;
        m_player->open(Converter::wstr2BoostPath(media->getMediaPath()), true);
    } else {
        clearMedia();
    }
}

void MediaPlayer::clearVideoTitle()
{
    // The video window is a top-level window of its own: closing the main window may destroy it
    // before this player, whose destructor clears the media.
    if (m_videoDlg != nullptr) {
        m_videoDlg->setTitle(wxString());
    }
}

void MediaPlayer::clear()
{
    setData(Q7MediaPlayerData());
}

void MediaPlayer::setActive(bool active)
{
    // The engine is told even when the flag stays the same, but listeners hear about real changes
    // alone. Pausing comes before the player is made inactive.
    const bool changed = state.active != active;
    state.active = active;
    if (!active) {
        m_player->pause();
    }
    m_player->setActive(active);
    if (changed) {
        notifyQ7MediaPlayerAction(active ? Q7MediaPlayerAction::ACTIVE
                                         : Q7MediaPlayerAction::INACTIVE);
    }
}

std::optional<Media> MediaPlayer::getLoadedMedia() const
{
    if (state.loadedMedia.isEmpty()) {
        return std::nullopt;
    }
    return state.loadedMedia;
}

long MediaPlayer::getMediaLengthMillis() const
{
    return static_cast<long>(state.loadedMedia.getMediaLengthMillis());
}

// The new state is stored in either case; notify decides whether a change is announced. Setting
// the same state twice gives no second STATE_CHANGED.
void MediaPlayer::setGuiPlaybackState(MediaState newState, bool notify)
{
    const MediaState previous = state.guiPlaybackState;
    state.guiPlaybackState = newState;
    if (notify && previous != newState) {
        notifyQ7MediaPlayerAction(Q7MediaPlayerAction::STATE_CHANGED);
    }
}

// Transport ------------------------------------------------------------------------------

void MediaPlayer::play()
{
    if (state.loadedMedia.isOk()) {
        m_player->play();
        if (m_noSound) {
            tellNoSound();
        }
    }
}

void MediaPlayer::tellNoSound()
{
    StatusController::getInstance()->setErrorText(
        playertexts::text("MEDIA_NO_SOUND_DEVICE_STATUS"));
}

void MediaPlayer::pause()
{
    m_player->pause();
}

void MediaPlayer::stop()
{
    if (!state.loadedMedia.isOk()) {
        return;
    }
    m_player->stop();
    if (data.range.isOk()) {
        // Returns to the start of the range so that the next playback begins there rather than at
        // the start of the file.
        m_player->setPosition(static_cast<long>(data.range.getAbsoluteStartMillis()));
    }
}

void MediaPlayer::playPause()
{
    if (!state.loadedMedia.isOk()) {
        return;
    }
    // Decides by the state last shown to listeners, not by asking the engine.
    if (state.guiPlaybackState == MediaState::PLAYING) {
        m_player->pause();
        return;
    }
    // Resuming repeats a little of what was heard. With an interval of 2000, a pause at 10000
    // resumes at 8000; a pause at 1000 gives -1000, which setMediaPosition turns into 0.
    setMediaPosition(m_player->getPosition() - getPrefSeekInterval());
    m_player->play();
    if (m_noSound) {
        tellNoSound();
    }
}

void MediaPlayer::setMediaPosition(long ms)
{
    long position = ms;
    // The range is applied first, then the media length, then the lower bound of 0. With a range
    // of 5000 to 8000, a request for 4000 goes to 5000 and one for 9000 to 8000.
    if (data.range.isOk()) {
        position = std::max<long>(position, static_cast<long>(data.range.getAbsoluteStartMillis()));
        position = std::min<long>(position, static_cast<long>(data.range.getAbsoluteEndMillis()));
    }
    // Before the engine knows the length, clamping to it would send every start to the
    // beginning; a negative position is never sent.
    const long length = m_player->getLength();
    // Only a position past the end is moved. With a length of 60000, 61000 becomes 59990, while
    // 59995 stays as it is.
    if (length > 0 && position > length) {
        position = length - 10;
    }
    // Also covers very short media: with a length of 6, position 7 first becomes -4 and is then
    // sent as 0.
    position = std::max(0L, position);
    m_player->setPosition(position);
}

void MediaPlayer::rewind(long ms)
{
    setMediaPosition(m_player->getPosition() - ms);
}

void MediaPlayer::forward(long ms)
{
    setMediaPosition(m_player->getPosition() + ms);
}

void MediaPlayer::rewindPrefInterval()
{
    rewind(getPrefSeekInterval());
}

void MediaPlayer::forwardPrefInterval()
{
    forward(getPrefSeekInterval());
}

// Asked for at each seek, which is why the key is not among the observed ones.
long MediaPlayer::getPrefSeekInterval() const
{
    return playertexts::prefLong(PREFID_PLAYER_SEEK, 2000);
}

// Each direction has its own seek state, so steps made forward do not count for rewinding.
void MediaPlayer::rewindAccelerating()
{
    rewind(state.rewindSeek.nextStep(m_clock()));
}

void MediaPlayer::forwardAccelerating()
{
    forward(state.forwardSeek.nextStep(m_clock()));
}

void MediaPlayer::setVolume(int percent)
{
    m_player->setVolume(percent);
}

void MediaPlayer::setPlaybackSpeed(int percent)
{
    m_player->setSpeed(percent);
}

// Steps ---------------------------------------------------------------------------------

void MediaPlayer::updateMediaLength()
{
    auto provider = data.mediaProvider.lock();
    if (!provider || !provider->hasMedia()) {
        return;
    }
    // Changes a copy and hands it back through setMedia, as the item owns its media.
    Media media = provider->getMedia();
    const std::int64_t oldLength = media.getMediaLengthMillis();
    const std::int64_t newLength = m_player->getLength();
    media.setMediaLengthMillis(newLength);
    provider->setMedia(media);
    // The player's own copy follows only if it is the same media; during loading it is still empty
    // and gets its value from the item in afterMediaLoaded.
    if (state.loadedMedia == media) {
        state.loadedMedia.setMediaLengthMillis(newLength);
    }
    // Compares with the length the item had before. If it held 0 and the engine reports 61000,
    // listeners are told; a second report of 61000 stays silent.
    if (oldLength != newLength) {
        notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_LENGTH_CHANGED);
    }
}

void MediaPlayer::updateStartPosition()
{
    // An explicit start wins over the range, though setMediaPosition still keeps it inside: start
    // 3000 with a range from 5000 begins at 5000. With neither, the position is left alone.
    if (data.startMillis > 0) {
        setMediaPosition(data.startMillis);
    } else if (data.range.isOk()) {
        setMediaPosition(static_cast<long>(data.range.getAbsoluteStartMillis()));
    }
}

void MediaPlayer::playAfterLoad()
{
    // An inactive player loads but stays silent, even if the record asks for auto play.
    if (data.autoPlay && state.active) {
        m_player->play();
    }
}

void MediaPlayer::afterMediaLoaded()
{
    // Read again from the record, because the item's media may have changed since the file was
    // asked to open.
    const std::optional<Media> media = extractMedia(data);
    if (!media || media->getMediaPath().empty()) {
        return;
    }
    // Stored before the notification, so that a listener reacting to MEDIA_LOADED finds the media
    // loaded and can start it.
    state.loadedMedia = *media;
    // The file name without folder and extension: "talk.mp3" gives "talk".
    const wxString title = wxFileName(media->getMediaPath()).GetName();
    m_videoDlg->setTitle(title);
    NowPlaying::setTitle(title.utf8_str());
    NowPlaying::setPlaybackStatePaused();
    updateStartPosition();
    notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_LOADED);
    // Comes last, so listeners know of the media and its start position is set before it plays.
    playAfterLoad();
}

void MediaPlayer::newVideoDlg()
{
    // The engine lets go of the old panel before that window is destroyed.
    m_player->setVideoPanel(nullptr);
    VideoDlg* old = m_videoDlg;
    const wxPoint position = old->GetPosition();
    const wxSize client = old->GetClientSize();
    const wxString title = old->GetTitle();
    const double ratio = old->getVideoRatio();
    const bool shown = old->IsShown();
    // onVideoDlgSize lays out the current window, so a late size event of the old one must not
    // reach it.
    old->Unbind(wxEVT_SIZE, &MediaPlayer::onVideoDlgSize, this);
    old->setPlayer(nullptr);
    old->Destroy();
    makeVideoDlg();
    m_videoDlg->Bind(wxEVT_SIZE, &MediaPlayer::onVideoDlgSize, this);
    m_videoDlg->SetTitle(title);
    // The client size is carried over rather than the outer size, which keeps the picture area
    // equal even if the new style has another frame.
    m_videoDlg->SetClientSize(client);
    m_videoDlg->setPosition(position, false);
    m_videoDlg->setVideoRatio(ratio);
    attachVideo();
    if (shown) {
        m_videoDlg->open();
    }
}

// Reports --------------------------------------------------------------------------------

void MediaPlayer::onMediaStateChanged(wxThreadEvent& event)
{
    // The raw engine state is kept even when the report is held back below. A usual load runs like
    // this: a pause while opening is dropped, LOADED completes the load, and listeners then see
    // PAUSED.
    state.playerState = event.GetInt();
    int shown = state.playerState;
    const bool playOrPause = shown == static_cast<int>(MediaState::PLAYING) ||
                             shown == static_cast<int>(MediaState::PAUSED) || shown == 3;
    if (m_opening && playOrPause) {
        // The engine reports its initial pause before the file is loaded: listeners see the
        // state only from the load on, after MEDIA_LOADED.
        return;
    }
    // NONE does not end the opening, so a pause reported after it is still held back. Other states
    // that get here, an error among them, do end it.
    if (shown != static_cast<int>(MediaState::NONE)) {
        m_opening = false;
    }
    if (shown == 3) {
        shown = static_cast<int>(MediaState::PAUSED);
    } else if (shown == static_cast<int>(MediaState::LOADED)) {
        // The opening flag is already off here, because this call may start playback and the
        // resulting PLAYING report has to pass the filter.
        afterMediaLoaded();
        shown = static_cast<int>(MediaState::PAUSED);
    }
    setGuiPlaybackState(static_cast<MediaState>(shown), true);
    if (shown == static_cast<int>(MediaState::PAUSED)) {
        NowPlaying::setPlaybackStatePaused();
    } else if (shown == static_cast<int>(MediaState::PLAYING)) {
        NowPlaying::setPlaybackStatePlaying();
    } else {
        NowPlaying::setPlaybackStateStopped();
    }
}

void MediaPlayer::onPlayBackError(wxThreadEvent& event)
{
    const int code = event.GetInt();
    if (code == PlaybackError::NO_SOUND) {
        // Playback goes on: a note in the status line rather than a message to close, once per
        // start of playback, not at every report of the engine.
        if (!m_noSound) {
            m_noSound = true;
            tellNoSound();
        }
        return;
    }
    // Records in the item that its video cannot be rendered, so the next time setData opens this
    // media it does so without video.
    if (code == PlaybackError::RENDER) {
        if (auto provider = data.mediaProvider.lock(); provider && provider->hasMedia()) {
            Media media = provider->getMedia();
            media.setVideoEnabled(false);
            provider->setMedia(media);
        }
    }
    MessageDlg::notify(playertexts::text(errorTextKey(code)), wxString());
}

void MediaPlayer::onMediaLengthChanged(wxThreadEvent&)
{
    updateMediaLength();
}

void MediaPlayer::onPlaybackEndReached(wxThreadEvent&)
{
    notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_END_REACHED);
}

void MediaPlayer::onPlayBackPositionChanged(wxThreadEvent&)
{
    state.positionMillis = m_player->getPosition();
    // The end itself still belongs to the range. With a range of 5000 to 8000, a report of 8000 is
    // passed on; 8040 stops the player and sends it back to 5000, without a position notification.
    if (data.range.isOk() && state.positionMillis > data.range.getAbsoluteEndMillis()) {
        if (state.loadedMedia.isOk()) {
            m_player->stop();
            if (data.range.isOk()) {
                m_player->setPosition(static_cast<long>(data.range.getAbsoluteStartMillis()));
            }
        }
        return;
    }
    notifyQ7MediaPlayerAction(Q7MediaPlayerAction::MEDIA_POSITION_CHANGED);
}

SlotResult MediaPlayer::onVideoEnabled(PlayerEventSlotData)
{
    // The window follows the player's report, not the preference, so it opens whichever way video
    // was enabled.
    m_videoDlg->open();
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaPlayer::onVideoDisabled(PlayerEventSlotData)
{
    m_videoDlg->close();
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaPlayer::onVideoResolutionChanged(PlayerEventSlotData)
{
    // The window gets the ratio of the video's width and height, as the player reports them after
    // the resolution changed.
    const double ratio =
        geometry::calcAspectRatio(wxSize(m_player->getVideoWidth(), m_player->getVideoHeight()));
    m_videoDlg->setVideoRatio(ratio);
    return SlotResult::NEXT_SLOT;
}

void MediaPlayer::onVideoDlgSize(wxSizeEvent& event)
{
    m_videoDlg->Layout();
    // Passes the event on, so the window's other size handling still runs.
    event.Skip();
}

// Observers ------------------------------------------------------------------------------

void MediaPlayer::onPreferenceEvent(wxString key, PreferenceEventType type)
{
    // Only changed values matter here; the starting volume and speed are set by initComponents.
    if (type != CHANGED || mainPrefs == nullptr) {
        return;
    }
    if (key == PREFID_PLAYER_VOLUME) {
        m_player->setVolume(mainPrefs->GetPrefInt(key));
    } else if (key == PREFID_PLAYER_RATE) {
        m_player->setSpeed(mainPrefs->GetPrefInt(key));
    } else if (key == PREFID_VIDEO_PLAYBACK) {
        m_player->setVideoEnabled(mainPrefs->GetPrefBool(key));
    } else if (key == PREFID_VIDEO_ON_TOP) {
        newVideoDlg();
    }
}

// Lets go of the media while its text still exists. Documents that are not texts, and texts other
// than the one being played, are ignored.
void MediaPlayer::beforeDeleteDocument(Document* document)
{
    auto* text = dynamic_cast<Text*>(document);
    auto provider = data.mediaProvider.lock();
    if (text == nullptr || !provider || !provider->hasMedia()) {
        return;
    }
    // Both sides are compared as MediaProvider pointers, since a Text pointer may hold a different
    // address for the same object.
    if (static_cast<MediaProvider*>(text) == provider.get()) {
        clear();
    }
}

void MediaPlayer::afterUpdateDocument(DocumentChangeEvent event)
{
    if (event.getProperty() != DocumentProperty::MEDIA) {
        return;
    }
    auto* text = dynamic_cast<Text*>(event.getDocument());
    auto provider = data.mediaProvider.lock();
    if (text != nullptr && provider && static_cast<MediaProvider*>(text) == provider.get()) {
        // The text's media was replaced or removed. The item stays the same, so setData opens the
        // new file, or clears the player if no media is left; the old start position and range are
        // dropped, as they belonged to the previous media.
        setData(Q7MediaPlayerData(data.mediaProvider, 0, false, PlaybackRange()));
    }
}
