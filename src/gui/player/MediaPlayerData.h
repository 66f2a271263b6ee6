#pragma once

#include "data/Media.h"
#include "media/Player.h"
#include "media/SeekAcceleration.h"
#include "utils/PointerUtils.h"

#include <memory>

class MediaProvider;

/// What a media player component is to play: the item whose media it is (empty or expired:
/// none), where to start (used when above 0), whether to start playing once loaded (when the
/// component is active), and the stretch that may be played (ignored unless `isOk()`).
struct Q7MediaPlayerData {
    Q7MediaPlayerData() = default;
    Q7MediaPlayerData(std::weak_ptr<MediaProvider> provider, long start, bool play,
                      const PlaybackRange& playRange)
        : mediaProvider(std::move(provider)), startMillis(start), autoPlay(play), range(playRange)
    {
    }

    std::weak_ptr<MediaProvider> mediaProvider;
    long startMillis = 0;
    bool autoPlay = false;
    PlaybackRange range;

    bool operator==(const Q7MediaPlayerData& other) const
    {
        return PointerUtils::equalsPointer(mediaProvider, other.mediaProvider) &&
               range == other.range && autoPlay == other.autoPlay &&
               startMillis == other.startMillis;
    }
    bool operator!=(const Q7MediaPlayerData& other) const { return !(*this == other); }
};

/// How a media player component stands.
struct Q7MediaPlayerState {
    using SeekState = ::SeekState;
    SeekState forwardSeek;
    SeekState rewindSeek;
    /// The media the player reported loaded for the current provider; empty while opening.
    Media loadedMedia;
    /// The state shown to users and listeners (the player's, with 3 and 5 shown as paused).
    MediaState guiPlaybackState = MediaState::NONE;
    /// The last state the player reported.
    int playerState = 0;
    bool active = false;
    /// The player's position at the last position report.
    long positionMillis = 0;
};
