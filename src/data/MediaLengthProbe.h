#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

/// Asks the media layer for the length of a media file. The data layer cannot play media; the
/// media playback registers its probe at start-up. Until then every length is unknown.
class MediaLengthProbe {
public:
    /// The length in milliseconds; none when unknown. May throw std::runtime_error.
    using Probe = std::function<std::optional<std::int64_t>(const std::wstring& path)>;

    /// Replaces the probe (an empty one restores "unknown") and hands back the one it replaced.
    /// Set at start-up, before use.
    static Probe setProbe(Probe probe);
    static std::optional<std::int64_t> getMediaLengthMillis(const std::wstring& path);
};
