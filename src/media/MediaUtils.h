#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class MPVPlayer;

/// Learns media lengths through one shared player without video. Serves one probe at a time,
/// so callers may come from worker threads.
class MediaUtils {
public:
    /// Creates the instance on first use; throws std::runtime_error when the engine cannot be
    /// made (the next call tries again).
    static MediaUtils& getInstance();
    ~MediaUtils();

    /// The length in milliseconds the engine reported by the time the file counted as loaded;
    /// none when the file cannot be opened.
    std::optional<std::int64_t> getMediaLengthMillis(const boost::filesystem::path& path);

private:
    MediaUtils();

    std::unique_ptr<MPVPlayer> m_player;
    std::mutex m_probeMutex;
};
