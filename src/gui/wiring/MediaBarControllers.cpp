/*
 * These controllers keep a media bar, a media player and a text filter in step.
 * `MediaBarPlayerController` works both ways: the bar's actions drive the player, and the player's
 * actions are written back as a new `MediaBarData`. The two filter controllers listen to a filter
 * separately, one switching the bar on or off, the other loading the filter's first text into the
 * player. The last one turns a file chosen in a bar without a provider into a new text. The raw
 * pointers are not owned, and the destructors disconnect through them, so a connected object must
 * still be alive then or the pointer be null.
 */
#include "gui/wiring/MediaBarControllers.h"

#include "data/Text.h"
#include "gui/managers/TextManager.h"
#include "gui/player/MediaBar.h"
#include "gui/player/MediaPlayer.h"

#include <cstdlib>

// ---- MediaBarPlayerController ----

namespace {

// One row pairs a player action with its slot. Connecting and disconnecting walk the same table,
// so a new row is enough to have both done.
struct BarPlayerSlot {
    Q7MediaPlayerAction action;
    SlotResult (MediaBarPlayerController::*slot)(Q7MediaPlayerActionSlotData);
};

const BarPlayerSlot BAR_PLAYER_SLOTS[] = {
    {Q7MediaPlayerAction::MEDIA_CLEARED, &MediaBarPlayerController::onMediaCleared},
    {Q7MediaPlayerAction::MEDIA_END_REACHED, &MediaBarPlayerController::onMediaEndReached},
    {Q7MediaPlayerAction::MEDIA_LENGTH_CHANGED, &MediaBarPlayerController::onMediaLengthChanged},
    {Q7MediaPlayerAction::MEDIA_POSITION_CHANGED,
     &MediaBarPlayerController::onMediaPositionChanged},
    {Q7MediaPlayerAction::MEDIA_PROVIDER_CLEARED,
     &MediaBarPlayerController::onMediaProviderCleared},
    {Q7MediaPlayerAction::MEDIA_PROVIDER_SET, &MediaBarPlayerController::onMediaProviderSet},
    {Q7MediaPlayerAction::MEDIA_LOADED, &MediaBarPlayerController::onMediaLoaded},
    {Q7MediaPlayerAction::STATE_CHANGED, &MediaBarPlayerController::onMediaPlayerStateChanged},
};

}  // namespace

MediaBarPlayerController::~MediaBarPlayerController()
{
    // The view destroys its controllers before its child windows: the player, still alive, must
    // not notify this controller when its own destructor clears the media.
    if (m_player != nullptr) {
        for (const BarPlayerSlot& s : BAR_PLAYER_SLOTS) {
            m_player->disconnectQ7MediaPlayerAction(s.action, s.slot, this);
        }
    }
    if (m_mediaBar != nullptr) {
        m_mediaBar->disconnectMediaBarAction(MediaBarAction::CHANGE_PLAY_STATE,
                                             &MediaBarPlayerController::onMediaBarStateChange,
                                             this);
        m_mediaBar->disconnectMediaBarAction(MediaBarAction::SET_NEW_TIME,
                                             &MediaBarPlayerController::onMediaBarTimeChange, this);
        m_mediaBar->disconnectMediaBarAction(MediaBarAction::SLIDING_FINISHED,
                                             &MediaBarPlayerController::onMediaBarSlidingFinished,
                                             this);
    }
}

void MediaBarPlayerController::setMediaBar(MediaBar* bar)
{
    // Null is stored too; the slots that write to the bar then do nothing.
    m_mediaBar = bar;
    if (bar == nullptr) {
        return;
    }
    bar->connectMediaBarAction(MediaBarAction::CHANGE_PLAY_STATE,
                               &MediaBarPlayerController::onMediaBarStateChange, this);
    bar->connectMediaBarAction(MediaBarAction::SET_NEW_TIME,
                               &MediaBarPlayerController::onMediaBarTimeChange, this);
    bar->connectMediaBarAction(MediaBarAction::SLIDING_FINISHED,
                               &MediaBarPlayerController::onMediaBarSlidingFinished, this);
}

void MediaBarPlayerController::setPlayer(MediaPlayer* player)
{
    m_player = player;
    if (player == nullptr) {
        return;
    }
    for (const BarPlayerSlot& s : BAR_PLAYER_SLOTS) {
        player->connectQ7MediaPlayerAction(s.action, s.slot, this);
    }
}

// Maps the player's state to the bar's, where 1 means playing and 2 paused, as
// `onMediaBarStateChange` reads them. So 2, 3 and 5 all show as 2, 6 stays 6, and anything else,
// such as 0 or 4, shows as 0.
int MediaBarPlayerController::barStateOf(int guiPlaybackState)
{
    switch (guiPlaybackState) {
    case 1:
        return 1;
    case 2:
    case 3:
    case 5:
        return 2;
    case 6:
        return 6;
    default:
        return 0;
    }
}

SlotResult MediaBarPlayerController::onMediaBarStateChange(MediaBarActionSlotData data)
{
    // The state is read from the bar that sent the action; a source of another type is ignored.
    auto* bar = dynamic_cast<MediaBar*>(data.source);
    if (bar == nullptr || m_player == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const int barState = bar->getData().state;
    if (barState == 1) {
        // Steps back by the preferred interval before playing, just as the play hotkey does.
        // States other than 1 and 2 leave the player alone.
        m_player->rewindPrefInterval();
        m_player->play();
    } else if (barState == 2) {
        m_player->pause();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaBarTimeChange(MediaBarActionSlotData data)
{
    auto* bar = dynamic_cast<MediaBar*>(data.source);
    if (bar != nullptr && m_player != nullptr) {
        m_player->setMediaPosition(bar->getData().timeMillis);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaBarSlidingFinished(MediaBarActionSlotData)
{
    // Once the slider is let go, an end reached during the drag no longer restarts playback.
    m_endReached = false;
    return SlotResult::NEXT_SLOT;
}

void MediaBarPlayerController::showProvider(int barState, bool loaded)
{
    if (m_mediaBar == nullptr || m_player == nullptr) {
        return;
    }
    // Starts from fresh data instead of the bar's own, so time and state of the previous medium
    // cannot remain. Only the provider is taken from the player.
    MediaBarData shown;
    shown.mediaProvider = m_player->getData().mediaProvider;
    shown.timeMillis = 0;
    shown.state = barState;
    shown.mediaLoaded = loaded;
    m_mediaBar->setData(shown);
}

SlotResult MediaBarPlayerController::onMediaCleared(Q7MediaPlayerActionSlotData)
{
    showProvider(0, false);
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaProviderSet(Q7MediaPlayerActionSlotData)
{
    showProvider(0, false);
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaLoaded(Q7MediaPlayerActionSlotData)
{
    // Loaded media appears as paused at time 0 until a state or position change says otherwise.
    showProvider(2, true);
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaProviderCleared(Q7MediaPlayerActionSlotData)
{
    if (m_mediaBar != nullptr) {
        m_mediaBar->clear();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaLengthChanged(Q7MediaPlayerActionSlotData)
{
    if (m_mediaBar != nullptr && m_player != nullptr && m_player->isMediaLoaded()) {
        // No field changes: the bar is handed its own data again because the length behind it did.
        // Before the media is loaded this is skipped.
        m_mediaBar->setData(m_mediaBar->getData());
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaEndReached(Q7MediaPlayerActionSlotData)
{
    // The end matters only while the user drags the slider; otherwise playback has simply
    // finished.
    if (m_mediaBar != nullptr && m_mediaBar->isSliding()) {
        m_endReached = true;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaPositionChanged(Q7MediaPlayerActionSlotData)
{
    if (m_mediaBar == nullptr || m_player == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // A copy of what the bar shows, so that provider and loaded flag survive when only time and
    // perhaps state change.
    MediaBarData shown = m_mediaBar->getData();
    const long position = m_player->getMediaPosMillis();
    // Dragging to the end stops playback; dragging back far enough resumes it. With a length of
    // 60000 and a position of 45000 the distance is 15000, which must exceed the constant; at
    // 60000 it is 0 and nothing restarts. The absolute value also covers a position past the
    // reported length.
    if (!m_player->isPlaying() && m_endReached &&
        std::labs(m_player->getMediaLengthMillis() - position) > END_RESUME_DISTANCE_MS) {
        // Cleared before `play`, so that one reached end restarts playback only once, even if
        // playing reports a new position at once.
        m_endReached = false;
        m_player->play();
        // The copy was taken before `play`, so without this line the old state would be written
        // back over the playing one.
        shown.state = 1;
    }
    shown.timeMillis = position;
    m_mediaBar->setData(shown);
    return SlotResult::NEXT_SLOT;
}

SlotResult MediaBarPlayerController::onMediaPlayerStateChanged(Q7MediaPlayerActionSlotData)
{
    if (m_mediaBar == nullptr || m_player == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    MediaBarData shown = m_mediaBar->getData();
    shown.state = barStateOf(static_cast<int>(m_player->getGuiPlaybackState()));
    m_mediaBar->setData(shown);
    return SlotResult::NEXT_SLOT;
}

// ---- MediaBarSingleFilterController ----

MediaBarSingleFilterController::~MediaBarSingleFilterController()
{
    if (m_filter != nullptr) {
        m_filter->disconnectFilterAction(FilterAction::FILTER_CHANGED,
                                         &MediaBarSingleFilterController::onFilterChange, this);
    }
}

void MediaBarSingleFilterController::setFilter(FilterBase<FilterData>* filter)
{
    m_filter = filter;
    // Connecting applies nothing by itself; the bar follows from the next filter change on.
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &MediaBarSingleFilterController::onFilterChange, this);
    }
}

SlotResult MediaBarSingleFilterController::onFilterChange(FilterActionSlotData)
{
    if (m_mediaBar == nullptr || m_filter == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    // An empty filter both disables and empties the bar. With texts it is only enabled; its
    // content comes from the player's actions.
    if (m_filter->getData().textsEmpty()) {
        m_mediaBar->setActive(false);
        m_mediaBar->clear();
    } else {
        m_mediaBar->setActive(true);
    }
    return SlotResult::NEXT_SLOT;
}

// ---- SingleFilterPlayerController ----

SingleFilterPlayerController::~SingleFilterPlayerController()
{
    if (m_filter != nullptr) {
        m_filter->disconnectFilterAction(FilterAction::FILTER_CHANGED,
                                         &SingleFilterPlayerController::onFilterChange, this);
    }
}

void SingleFilterPlayerController::setFilter(FilterBase<FilterData>* filter)
{
    m_filter = filter;
    if (filter != nullptr) {
        filter->connectFilterAction(FilterAction::FILTER_CHANGED,
                                    &SingleFilterPlayerController::onFilterChange, this);
    }
}

SlotResult SingleFilterPlayerController::onFilterChange(FilterActionSlotData)
{
    if (m_player == nullptr || m_filter == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    const FilterData filterData = m_filter->getData();
    if (filterData.textsEmpty()) {
        m_player->clear();
        return SlotResult::NEXT_SLOT;
    }
    // Only the first text counts, however many the filter holds. The check above ensures there is
    // one, but it is held weakly and may be gone.
    const std::shared_ptr<Text> text = filterData.getTexts().front().lock();
    // A vanished text leaves the player as it is, while an empty filter or a text without playback
    // clears it.
    if (text == nullptr) {
        return SlotResult::NEXT_SLOT;
    }
    if (!text->allowsPlayback()) {
        m_player->clear();
        return SlotResult::NEXT_SLOT;
    }
    // The text goes in as a weak pointer, so this argument does not keep it alive. The start
    // position is 0 and the range is empty.
    m_player->setData(Q7MediaPlayerData(std::weak_ptr<MediaProvider>(text), 0, false, {}));
    return SlotResult::NEXT_SLOT;
}

// ---- TextManagerMediaBarController ----

void TextManagerMediaBarController::addMediaBar(MediaBar* bar)
{
    // Several bars can be added; none is stored, since the slot finds the sender in its data.
    if (bar != nullptr) {
        bar->connectMediaBarAction(MediaBarAction::MEDIA_SELECTED_WITHOUT_PROVIDER,
                                   &TextManagerMediaBarController::onMediaSelectedWithoutProvider,
                                   this);
    }
}

SlotResult
TextManagerMediaBarController::onMediaSelectedWithoutProvider(MediaBarActionSlotData data)
{
    auto* bar = dynamic_cast<MediaBar*>(data.source);
    if (bar != nullptr && m_textManager != nullptr) {
        // The file is taken from the bar that sent the action, so with several bars the right
        // choice is used.
        m_textManager->newText(true, true, bar->getLastChosenFile());
    }
    return SlotResult::NEXT_SLOT;
}
