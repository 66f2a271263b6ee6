/*
 * Keeps one title and one playback state for the process and calls a single listener after each
 * update, even if the value stays the same.
 */
#include "media/NowPlaying.h"

namespace NowPlaying {
namespace {
std::string g_title;
State g_state = State::STOPPED;
Listener g_listener = nullptr;

void changed()
{
    if (g_listener != nullptr) {
        g_listener();
    }
}

void setState(State state)
{
    // Stored before the notification, because the listener reads it back through getState.
    g_state = state;
    changed();
}
}  // namespace

void setTitle(const char* utf8Title)
{
    if (utf8Title == nullptr) {
        return;
    }
    g_title = utf8Title;
    changed();
}

void setPlaybackStatePlaying()
{
    setState(State::PLAYING);
}

void setPlaybackStatePaused()
{
    setState(State::PAUSED);
}

void setPlaybackStateStopped()
{
    setState(State::STOPPED);
}

void clear()
{
    // Emptied without its own notification; setState then announces both changes at once.
    g_title.clear();
    setState(State::STOPPED);
}

std::string getTitle()
{
    return g_title.empty() ? std::string("q7") : g_title;
}

State getState()
{
    return g_state;
}

Listener setListener(Listener listener)
{
    Listener previous = g_listener;
    g_listener = listener;
    return previous;
}

}  // namespace NowPlaying
