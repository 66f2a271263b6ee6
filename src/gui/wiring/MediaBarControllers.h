#pragma once

// The media bar of the text view joined to its player, its filter and the text list.

#include "data/TableCellTypes.h"
#include "gui/filters/FilterBase.h"
#include "gui/player/MediaBarActionObserveable.h"
#include "gui/player/Q7MediaPlayerActionObserveable.h"

class MediaBar;
class MediaPlayer;
class TextManager;

/// Keeps a media bar and a player in step both ways: play button and slider drive the player;
/// loading, position, length and state of the player show in the bar. Playback that ran into the
/// end while the user dragged the slider resumes once the slider is back more than 500 ms before
/// the end. Main thread only.
class MediaBarPlayerController {
public:
    /// How far before the end a drag back resumes playback that ran into the end.
    static constexpr long END_RESUME_DISTANCE_MS = 500;

    MediaBarPlayerController() = default;
    virtual ~MediaBarPlayerController();
    MediaBarPlayerController(const MediaBarPlayerController&) = delete;
    MediaBarPlayerController& operator=(const MediaBarPlayerController&) = delete;

    void setMediaBar(MediaBar* bar);
    void setPlayer(MediaPlayer* player);
    bool isEndReached() const { return m_endReached; }

    /// The bar's state for a player's GUI playback state (1 to 6); 0 for any other.
    static int barStateOf(int guiPlaybackState);

    SlotResult onMediaBarStateChange(MediaBarActionSlotData data);
    SlotResult onMediaBarTimeChange(MediaBarActionSlotData data);
    SlotResult onMediaBarSlidingFinished(MediaBarActionSlotData data);

    SlotResult onMediaCleared(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaEndReached(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaLengthChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaPositionChanged(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaProviderCleared(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaProviderSet(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaLoaded(Q7MediaPlayerActionSlotData data);
    SlotResult onMediaPlayerStateChanged(Q7MediaPlayerActionSlotData data);

private:
    void showProvider(int barState, bool loaded);

    bool m_endReached = false;
    MediaPlayer* m_player = nullptr;
    MediaBar* m_mediaBar = nullptr;
};

/// Activates the media bar while the filter selects a text; clears and deactivates it otherwise.
class MediaBarSingleFilterController {
public:
    MediaBarSingleFilterController() = default;
    virtual ~MediaBarSingleFilterController();
    MediaBarSingleFilterController(const MediaBarSingleFilterController&) = delete;
    MediaBarSingleFilterController& operator=(const MediaBarSingleFilterController&) = delete;

    void setMediaBar(MediaBar* bar) { m_mediaBar = bar; }
    void setFilter(FilterBase<FilterData>* filter);
    SlotResult onFilterChange(FilterActionSlotData data);

private:
    MediaBar* m_mediaBar = nullptr;
    FilterBase<FilterData>* m_filter = nullptr;
};

/// Loads the media of the filter's text into the player, paused; a text without playable media,
/// or none, clears the player.
class SingleFilterPlayerController {
public:
    SingleFilterPlayerController() = default;
    virtual ~SingleFilterPlayerController();
    SingleFilterPlayerController(const SingleFilterPlayerController&) = delete;
    SingleFilterPlayerController& operator=(const SingleFilterPlayerController&) = delete;

    void setPlayer(MediaPlayer* player) { m_player = player; }
    void setFilter(FilterBase<FilterData>* filter);
    SlotResult onFilterChange(FilterActionSlotData data);

private:
    MediaPlayer* m_player = nullptr;
    FilterBase<FilterData>* m_filter = nullptr;
};

/// Turns a media file chosen in a media bar without a text into a new text of the text list,
/// titled after the file, selected, with its edit dialog open. Main thread only.
class TextManagerMediaBarController {
public:
    void setTextManager(TextManager* manager) { m_textManager = manager; }
    void addMediaBar(MediaBar* bar);
    SlotResult onMediaSelectedWithoutProvider(MediaBarActionSlotData data);

private:
    TextManager* m_textManager = nullptr;
};
