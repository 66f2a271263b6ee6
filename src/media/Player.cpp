/*
 * Gives a player two report paths through one wxEvtHandler: playback events go to whoever bound
 * them there, while player events pass through the private PLAYER_EVENT and come back in onEvent,
 * which runs the slots. Both are only queued by the caller and handled later by the event loop.
 */
#include "media/Player.h"
#include "utils/PendingEvents.h"

wxDEFINE_EVENT(PLAYBACK_STATE_CHANGED, wxThreadEvent);
wxDEFINE_EVENT(PLAYBACK_END_REACHED, wxThreadEvent);
wxDEFINE_EVENT(PLAYBACK_ERROR, wxThreadEvent);
wxDEFINE_EVENT(PLAYBACK_POSITION_CHANGED, wxThreadEvent);
wxDEFINE_EVENT(PLAYBACK_LENGTH_CHANGED, wxThreadEvent);

namespace {
wxDEFINE_EVENT(PLAYER_EVENT, wxThreadEvent);
constexpr int PLAYBACK_EVENT_ID = 241;
}  // namespace

PlayerEventObserveable::PlayerEventObserveable() : RegistryActionObserveable(3)
{
}

PlayerEventObserveable::~PlayerEventObserveable() = default;

void PlayerEventObserveable::notifyPlayerEvent(PlayerEvent event)
{
    notify(event, PlayerEventSlotData{this});
}

Player::Player() : m_evtHandler(std::make_unique<wxEvtHandler>())
{
    m_evtHandler->Bind(PLAYER_EVENT, &Player::onEvent, this);
}

Player::~Player()
{
    if (m_evtHandler) {
        m_evtHandler->Unbind(PLAYER_EVENT, &Player::onEvent, this);
        // Drops what is still queued before the handler goes, so no report is delivered for a
        // player being destroyed.
        discardPendingEvents(*m_evtHandler);
        m_evtHandler.reset();
    }
}

void Player::sendEvent(wxEventType type, int value)
{
    if (!m_evtHandler) {
        return;
    }
    wxThreadEvent event(type, PLAYBACK_EVENT_ID);
    if (value >= 0) {
        event.SetInt(value);
    }
    m_evtHandler->AddPendingEvent(event);
}

void Player::notify(PlayerEvent event)
{
    if (!m_evtHandler) {
        return;
    }
    auto* queued = new wxThreadEvent(PLAYER_EVENT, wxID_ANY);
    queued->SetInt(static_cast<int>(event));
    // QueueEvent takes ownership of the heap event, so it is not deleted here.
    m_evtHandler->QueueEvent(queued);
}

void Player::onEvent(wxThreadEvent& event)
{
    notifyPlayerEvent(static_cast<PlayerEvent>(event.GetInt()));
}
