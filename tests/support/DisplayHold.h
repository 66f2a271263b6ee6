#pragma once

/// A connection of the test program's own to its display, held while the toolkit connects.
///
/// A virtual display resets when its last client leaves and refuses the connections that come
/// while it resets, so a suite that starts just as the display's other suites end would find no
/// display. The first connection is waited for (up to a few seconds, as long as the server takes
/// to reset) and then held: a server with a client does not reset, so the toolkit's own
/// connection finds it ready.
class DisplayHold {
public:
    DisplayHold();
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

    /// False when the display refused every connection until the wait ended.
    bool held() const { return m_display != nullptr; }

private:
    void* m_display = nullptr;
};
