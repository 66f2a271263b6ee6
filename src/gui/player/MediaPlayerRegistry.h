#pragma once

class MediaPlayer;

/// Where every media player component registers while it lives, so that the window wiring can
/// keep at most one of them active. The default keeps nothing; the wiring installs its
/// synchronisation controller at start-up.
class MediaPlayerRegistry {
public:
    virtual ~MediaPlayerRegistry() = default;
    virtual void addMediaPlayer(MediaPlayer*) {}
    virtual void removeMediaPlayer(MediaPlayer*) {}

    /// The installed registry (a do-nothing one when none is).
    static MediaPlayerRegistry& get();
    /// Installs `registry` (null: the do-nothing one) and returns the previous one. Main thread.
    static MediaPlayerRegistry* set(MediaPlayerRegistry* registry);
};
