/*
 * Tracks the registered players as raw pointers and moves a single active pointer along with their
 * ACTIVE and INACTIVE signals. Nothing here notices when a player is destroyed, so
 * removeMediaPlayer has to be called while the player still exists.
 */
#include "gui/wiring/PlayerSyncController.h"

#include "gui/player/MediaPlayer.h"

#include <algorithm>

PlayerSyncController& PlayerSyncController::getInstance()
{
    static PlayerSyncController* instance = new PlayerSyncController();
    return *instance;
}

void PlayerSyncController::addMediaPlayer(MediaPlayer* player)
{
    m_players.push_back(player);
    player->connectQ7MediaPlayerAction(Q7MediaPlayerAction::ACTIVE,
                                       &PlayerSyncController::onPlayerActive, this);
    player->connectQ7MediaPlayerAction(Q7MediaPlayerAction::INACTIVE,
                                       &PlayerSyncController::onPlayerInactive, this);
}

void PlayerSyncController::removeMediaPlayer(MediaPlayer* player)
{
    std::erase(m_players, player);
    player->disconnectQ7MediaPlayerAction(Q7MediaPlayerAction::ACTIVE,
                                          &PlayerSyncController::onPlayerActive, this);
    player->disconnectQ7MediaPlayerAction(Q7MediaPlayerAction::INACTIVE,
                                          &PlayerSyncController::onPlayerInactive, this);
    if (m_activePlayer == player) {
        m_activePlayer = nullptr;
    }
}

std::optional<MediaPlayer*> PlayerSyncController::getActiveMediaPlayer() const
{
    // A missing active player is reported as an empty optional, so a value that is present is
    // never null.
    if (m_activePlayer == nullptr) {
        return std::nullopt;
    }
    return m_activePlayer;
}

SlotResult PlayerSyncController::onPlayerActive(Q7MediaPlayerActionSlotData data)
{
    auto* player = dynamic_cast<MediaPlayer*>(data.source);
    if (player == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    MediaPlayer* previous = m_activePlayer;
    if (previous != nullptr && previous != player) {
        // Cleared before the call because setActive(false) can raise INACTIVE and re-enter this
        // object. When B takes over from A, the pointer goes from A to null to B. A player
        // announcing ACTIVE again skips this step and is not deactivated.
        m_activePlayer = nullptr;
        previous->setActive(false);
    }
    m_activePlayer = player;
    return SlotResult::NEXT_SLOT;
}

SlotResult PlayerSyncController::onPlayerInactive(Q7MediaPlayerActionSlotData data)
{
    // Only the active player's own INACTIVE clears it (the one deactivated above is not active
    // any more by then).
    if (data.source == static_cast<Q7MediaPlayerActionObserveable*>(m_activePlayer)) {
        m_activePlayer = nullptr;
    }
    return SlotResult::NEXT_SLOT;
}
