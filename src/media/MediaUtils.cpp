/*
 * Measures media files by opening them in one lazily created player, which is cleared after each
 * probe, failed ones included.
 */
#include "media/MediaUtils.h"

#include "media/MPVPlayer.h"

MediaUtils& MediaUtils::getInstance()
{
    static std::mutex creation;
    static std::unique_ptr<MediaUtils> instance;
    std::lock_guard lock(creation);
    if (!instance) {
        instance.reset(new MediaUtils());
    }
    return *instance;
}

MediaUtils::MediaUtils() : m_player(MPVPlayer::createMPVPlayer(nullptr, "MediaUtilsPlayer"))
{
}

MediaUtils::~MediaUtils() = default;

std::optional<std::int64_t> MediaUtils::getMediaLengthMillis(const boost::filesystem::path& path)
{
    // Held until the player is cleared, so another thread's open cannot replace the file before
    // its length is read.
    std::lock_guard lock(m_probeMutex);
    if (!m_player->open(path, false)) {
        m_player->clear();
        return std::nullopt;
    }
    const std::int64_t length = m_player->getLength();
    m_player->clear();
    return length;
}
