#pragma once

#include "gui/player/MediaPlayerRegistry.h"
#include "gui/player/Q7MediaPlayerActionObserveable.h"

#include <optional>
#include <vector>

class MediaPlayer;

/// Knows every media player and keeps at most one of them active: a player that announces
/// ACTIVE deactivates (and so pauses) the one active before. Hotkeys, media keys and foot
/// switches act on the player it reports. Installed as the players' registry at start-up; lives
/// until the process ends. Main thread only.
class PlayerSyncController : public MediaPlayerRegistry {
public:
    static PlayerSyncController& getInstance();
    ~PlayerSyncController() override = default;

    void addMediaPlayer(MediaPlayer* player) override;
    /// Forgets the player; it stops being the active one.
    void removeMediaPlayer(MediaPlayer* player) override;
    std::optional<MediaPlayer*> getActiveMediaPlayer() const;
    const std::vector<MediaPlayer*>& getPlayers() const { return m_players; }

    virtual SlotResult onPlayerActive(Q7MediaPlayerActionSlotData data);
    virtual SlotResult onPlayerInactive(Q7MediaPlayerActionSlotData data);

private:
    PlayerSyncController() = default;

    std::vector<MediaPlayer*> m_players;
    MediaPlayer* m_activePlayer = nullptr;
};
