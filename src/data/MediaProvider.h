#pragma once

#include "data/Media.h"

/// The part of an item that carries one media record (a transcript's media file). Starts
/// without media.
class MediaProvider {
public:
    virtual ~MediaProvider() = default;

    const Media& getMedia() const { return m_media; }
    /// Copies path, length and video flag.
    void setMedia(const Media& media) { m_media = media; }
    /// Whether a path is set; the file is not tested.
    bool hasMedia() const { return !m_media.isEmpty(); }

    /// Compares the media paths only.
    bool operator==(const MediaProvider& other) const { return m_media == other.m_media; }
    bool operator!=(const MediaProvider& other) const { return !(*this == other); }

private:
    Media m_media;
};
