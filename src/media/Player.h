#pragma once

#include "utils/EnumNames.h"
#include "utils/RegistryActionObserveable.h"

#include <boost/filesystem/path.hpp>
#include <wx/event.h>

#include <cstdint>
#include <memory>
#include <vector>

/// The latest state a player reports (values 3 and 4 are never produced).
enum class MediaState : int {
    NONE = 0,
    PLAYING = 1,
    PAUSED = 2,
    LOADED = 5,
    ERROR = 6,
    END_REACHED = 7
};

/// Error codes carried by `PLAYBACK_ERROR`.
namespace PlaybackError {
constexpr int ENGINE = 0;      ///< the engine client could not be created
constexpr int FORMAT = 1;      ///< the format is not recognised or nothing is playable
constexpr int NOT_FOUND = 2;   ///< the file was not found or cannot be loaded
constexpr int PERMISSION = 3;  ///< the file exists but cannot be read
constexpr int RENDER = 4;      ///< the video cannot be shown; playback goes on without it
constexpr int NO_SOUND = 5;    ///< no sound device could be opened; playback goes on silently
}  // namespace PlaybackError

/// Whether an engine log message of error level says that no sound device could be opened.
bool isSoundDeviceFailure(const char* prefix, const char* text);

/// Playback reports, queued on a player's event handler and delivered on the main thread.
/// The integer payload: the new `MediaState`, the error code, or 0.
wxDECLARE_EXPORTED_EVENT(, PLAYBACK_STATE_CHANGED, wxThreadEvent);
wxDECLARE_EXPORTED_EVENT(, PLAYBACK_END_REACHED, wxThreadEvent);
wxDECLARE_EXPORTED_EVENT(, PLAYBACK_ERROR, wxThreadEvent);
/// The listener reads `getPosition()` (or the extraction progress during an audio extraction).
wxDECLARE_EXPORTED_EVENT(, PLAYBACK_POSITION_CHANGED, wxThreadEvent);
/// The listener reads `getLength()`.
wxDECLARE_EXPORTED_EVENT(, PLAYBACK_LENGTH_CHANGED, wxThreadEvent);

class PlayerEventObserveable;

/// What a player event carries: the notifying player.
struct PlayerEventSlotData {
    PlayerEventObserveable* source = nullptr;
};

/// One signal per `PlayerEvent`; slots run in connection order with the `SlotResult` rules.
class PlayerEventObserveable : public RegistryActionObserveable<PlayerEvent, PlayerEventSlotData> {
public:
    PlayerEventObserveable();
    ~PlayerEventObserveable() override;

    /// Runs the slots of `event` on the calling thread.
    virtual void notifyPlayerEvent(PlayerEvent event);

    /// Connects `member` of `object` as the last slot of `event`; the object outlives this one
    /// or disconnects first.
    template <typename T>
    boost::signals2::connection
    connectPlayerEvent(PlayerEvent event, SlotResult (T::*member)(PlayerEventSlotData), T* object)
    {
        return connect(event, member, object);
    }
    template <typename T>
    void disconnectPlayerEvent(PlayerEvent event, SlotResult (T::*member)(PlayerEventSlotData),
                               T* object)
    {
        disconnect(event, member, object);
    }
};

/// A stretch of a recording in absolute milliseconds.
class PlaybackRange {
public:
    PlaybackRange() = default;
    PlaybackRange(long startMillis, long endMillis) : m_start(startMillis), m_end(endMillis) {}

    std::int64_t getAbsoluteStartMillis() const { return m_start; }
    std::int64_t getAbsoluteEndMillis() const { return m_end; }
    /// Start at 0 or later and before the end.
    bool isOk() const { return m_start >= 0 && m_start < m_end; }
    bool operator==(const PlaybackRange&) const = default;

private:
    std::int64_t m_start = 0;
    std::int64_t m_end = 0;
};

/// Plays or decodes media. Work may run on the player's own threads, but every report leaves as
/// an event queued on the player's event handler, so listeners run on the main thread, in the
/// order the reports were made. Destroying the player drops reports not yet delivered.
class Player : public PlayerEventObserveable {
public:
    Player();
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    /// Loads a media file; with `async` false waits until it is loaded or failed.
    virtual bool open(const boost::filesystem::path& path, bool async) = 0;
    virtual void pause() = 0;
    virtual void play() = 0;
    /// Pauses and returns to position 0.
    virtual void stop() = 0;
    /// Seeks to `ms` (a negative value seeks to 0).
    virtual void setPosition(long ms) = 0;
    virtual long getPosition() = 0;
    virtual long getLength() = 0;
    /// Volume in percent.
    virtual void setVolume(int volume) = 0;
    /// Speed in percent, 100 is normal.
    virtual void setSpeed(int speed) = 0;
    virtual int getVideoHeight() = 0;
    virtual int getVideoWidth() = 0;
    virtual int getType() = 0;
    virtual void setMediaState(MediaState state) { m_mediaState = state; }
    /// Unloads the media (state 0).
    virtual void clear() = 0;
    /// An inactive player pauses and shows no video.
    virtual void setActive(bool active) = 0;
    /// True when the setting changed.
    virtual bool setVideoEnabled(bool enabled) = 0;
    /// The pixel size frames are rendered in; (-1, -1) takes the video's own size.
    virtual void setRenderSize(int width, int height) = 0;
    /// The handler frames are announced to (`MPV_DRAW_FRAME`); null for none.
    virtual void setVideoPanel(wxEvtHandler* panel) = 0;

    /// The handler listeners bind the playback events on (any id).
    wxEvtHandler* getEvtHandler() const { return m_evtHandler.get(); }
    MediaState getMediaState() const { return m_mediaState; }

    /// Queues a playback event; `value` below 0 leaves the integer at 0. Any thread.
    void sendEvent(wxEventType type, int value);
    /// Queues `event` for the player-event slots, which run on the main thread. Any thread.
    void notify(PlayerEvent event);

protected:
    std::atomic<MediaState> m_mediaState{MediaState::NONE};

private:
    void onEvent(wxThreadEvent& event);

    std::unique_ptr<wxEvtHandler> m_evtHandler;
};
