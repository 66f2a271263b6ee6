#pragma once

#include <cstdint>
#include <string>

/// The media file of a transcript: its path (empty: no media), its length in milliseconds (0
/// until the player has read it) and whether its video picture is shown. A plain value.
class Media {
public:
    Media() = default;
    explicit Media(std::wstring path) : m_mediaPath(std::move(path)) {}

    const std::wstring& getMediaPath() const { return m_mediaPath; }
    void setMediaPath(const std::wstring& path) { m_mediaPath = path; }
    std::int64_t getMediaLengthMillis() const { return m_mediaLengthMillis; }
    void setMediaLengthMillis(std::int64_t millis) { m_mediaLengthMillis = millis; }
    bool isVideoEnabled() const { return m_videoEnabled; }
    void setVideoEnabled(bool enabled) { m_videoEnabled = enabled; }

    /// Whether the path names an existing, readable regular file. Logs nothing.
    bool isOk() const;
    bool isEmpty() const { return m_mediaPath.empty(); }

    /// Records naming the same file (paths equal, case-sensitive) are equal whatever their
    /// length and video flag.
    bool operator==(const Media& other) const { return m_mediaPath == other.m_mediaPath; }
    bool operator!=(const Media& other) const { return !(*this == other); }

private:
    std::wstring m_mediaPath;
    std::int64_t m_mediaLengthMillis = 0;
    bool m_videoEnabled = true;
};
