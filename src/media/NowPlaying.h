#pragma once

#include <string>

/// What the system's media controls show about the program: one title and one playback state
/// for the whole process (the active player publishes them). The media-key service
/// (`MprisService`) serves them; without a service they are only kept.
namespace NowPlaying {

enum class State { STOPPED, PLAYING, PAUSED };

/// A null title changes nothing; an empty one shows "q7".
void setTitle(const char* utf8Title);
void setPlaybackStatePlaying();
void setPlaybackStatePaused();
void setPlaybackStateStopped();
/// No title, stopped.
void clear();

/// The title as shown ("q7" for none) and the state.
std::string getTitle();
State getState();

/// Called after every change (one listener, the media-key service); returns the previous one.
using Listener = void (*)();
Listener setListener(Listener listener);

}  // namespace NowPlaying
