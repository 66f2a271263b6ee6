#pragma once

#include <functional>
#include <memory>
#include <string>

/// The program's entry on the desktop's media controls: an MPRIS player on the D-Bus session
/// bus ("org.mpris.MediaPlayer2.q7", or with ".instance" and the process id appended while
/// another q7 holds that name) serving /org/mpris/MediaPlayer2 with the root and Player
/// interfaces. It shows the Now Playing title and state and turns the Player commands into
/// media command codes: Play 2, Pause 1, PlayPause 2, Stop 5, Next 6, Previous 7, Seek one step
/// of 3 (forward) or 4 (backward). Without a session bus it does nothing (logged once). Calls
/// arrive on the main loop's context; main thread only.
class MprisService {
public:
    using CommandHandler = std::function<void(unsigned code)>;

    static constexpr const char* BUS_NAME = "org.mpris.MediaPlayer2.q7";
    static constexpr const char* OBJECT_PATH = "/org/mpris/MediaPlayer2";

    MprisService();
    ~MprisService();
    MprisService(const MprisService&) = delete;
    MprisService& operator=(const MprisService&) = delete;

    /// Looks up the session bus's address on a worker for the next `start`, which then waits
    /// for it instead of looking it up itself. Where the environment names no bus, the lookup
    /// starts a program of the desktop's (dbus-launch): a copy of the process, which costs more
    /// the larger the process is (a start made after a large project is loaded held up its
    /// loading), so the program asks while it is still small. Later starts look up afresh.
    static void findSessionBusInBackground();

    /// Connects to the session bus, registers the object and takes a bus name; commands go to
    /// `handler`. False (and nothing registered) without a bus. A second start restarts.
    bool start(CommandHandler handler);
    /// Releases the name and the object; also done by the destructor.
    void stop();
    bool isRunning() const;
    /// The bus name taken; empty when not running.
    std::string getBusName() const;

    /// Maps a Player method to its media command code; 0 for one without a code.
    static unsigned codeForMethod(const std::string& method, long long seekOffset);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
