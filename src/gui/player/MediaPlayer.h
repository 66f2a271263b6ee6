#pragma once

#include "data/DocumentRegistryObserver.h"
#include "gui/component/DataTransceiver.h"
#include "gui/player/MediaPlayerData.h"
#include "gui/player/Q7MediaPlayerActionObserveable.h"
#include "gui/player/VideoDlg.h"
#include "settings/PreferenceObserver.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class VideoDlg;
class wxSizeEvent;
class wxThreadEvent;

/// The media player of one view area: joins one engine player, one video window and the data
/// model. It loads the media of the item in its data record, writes the length the engine
/// found back to the item, follows the engine's reports, seeks with clamping (and in growing
/// steps while a seek key is held), publishes title and state to Now Playing, and tells its
/// listeners through `Q7MediaPlayerAction` what happened. An invisible child of its area; at most
/// one component is active (see `MediaPlayerRegistry`). Main thread only.
class MediaPlayer : public Q7MediaPlayerActionObserveable,
                    public DataTransceiver<Q7MediaPlayerData, Q7MediaPlayerState>,
                    public DocumentRegistryObserver,
                    public PreferenceObserver,
                    public wxWindow {
public:
    /// Makes the engine player; the component passes the video window's panel and its name.
    using PlayerFactory =
        std::function<std::unique_ptr<Player>(wxWindow* videoPanel, const std::string& name)>;
    using Clock = SeekState::Clock;

    /// A component with a libmpv player (or the player `factory` makes), set up and connected.
    static MediaPlayer* create(wxWindow* parent, std::string name, PlayerFactory factory = {});
    ~MediaPlayer() override;

    // Data and state.
    void setData(Q7MediaPlayerData data) override;
    /// `setData` with the default record.
    void clear();
    /// Stores the flag (false also pauses), passes it to the player, and notifies `ACTIVE` or
    /// `INACTIVE` when it changed.
    void setActive(bool active);
    bool isActive() const { return state.active; }
    std::optional<Media> getLoadedMedia() const;
    bool isMediaLoaded() const { return state.loadedMedia.isOk(); }
    /// The position at the last position report.
    long getMediaPosMillis() const { return state.positionMillis; }
    long getMediaLengthMillis() const;
    MediaState getGuiPlaybackState() const { return state.guiPlaybackState; }
    bool isPlaying() const { return state.guiPlaybackState == MediaState::PLAYING; }
    void setGuiPlaybackState(MediaState newState, bool notify);
    const std::string& getName() const { return m_name; }

    // Transport: play, stop and playPause do nothing while no media is loaded.
    void play();
    void pause();
    /// Stops; with a valid range goes back to its start.
    void stop();
    /// Pauses while playing; otherwise jumps back by "PLAYER_SEEK" and plays.
    void playPause();
    /// Seeks to `ms`, kept inside a valid range, not below 0 and, once the length is known,
    /// 10 ms before its end at the latest.
    void setMediaPosition(long ms);
    void rewind(long ms);
    void forward(long ms);
    void rewindPrefInterval();
    void forwardPrefInterval();
    long getPrefSeekInterval() const;
    void rewindAccelerating();
    void forwardAccelerating();
    void setVolume(int percent);
    void setPlaybackSpeed(int percent);

    /// The clock of the accelerating steps (tests make time pass without waiting).
    void setClock(std::function<Clock::time_point()> clock) { m_clock = std::move(clock); }
    Player* getPlayer() const { return m_player.get(); }
    VideoDlg* getVideoDlg() const { return m_videoDlg; }

    // Steps, also callable.
    std::optional<Media> extractMedia(const Q7MediaPlayerData& record) const;
    void updateMediaLength();
    void updateStartPosition();
    void playAfterLoad();
    void afterMediaLoaded();
    /// Rebuilds the video window (its stay-on-top style is fixed at creation) in place.
    void newVideoDlg();

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void afterUpdateDocument(DocumentChangeEvent event) override;
    void beforeDeleteDocument(Document* document) override;

protected:
    MediaPlayer(wxWindow* parent, std::string name, PlayerFactory factory);
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;
    void disconnectComponents();

private:
    void onMediaStateChanged(wxThreadEvent& event);
    void onPlayBackError(wxThreadEvent& event);
    /// Says in the status line that the recording plays without sound.
    static void tellNoSound();
    void onMediaLengthChanged(wxThreadEvent& event);
    void onPlaybackEndReached(wxThreadEvent& event);
    void onPlayBackPositionChanged(wxThreadEvent& event);
    SlotResult onVideoEnabled(PlayerEventSlotData data);
    SlotResult onVideoDisabled(PlayerEventSlotData data);
    SlotResult onVideoResolutionChanged(PlayerEventSlotData data);
    void onVideoDlgSize(wxSizeEvent& event);
    void makeVideoDlg();
    void attachVideo();
    void clearMedia();
    void clearVideoTitle();

    std::unique_ptr<Player> m_player;
    /// Weak: the dialog is a top-level child of the main window, which may destroy it first.
    wxWeakRef<VideoDlg> m_videoDlg;
    std::string m_name;
    PlayerFactory m_factory;
    std::function<Clock::time_point()> m_clock;
    bool m_connected = false;
    /// A file was asked to open and has not been reported loaded or failed.
    bool m_opening = false;
    /// Whether the engine reported that there is no sound device; every start of playback
    /// then says so in the status line again.
    bool m_noSound = false;
};
