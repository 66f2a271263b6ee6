#pragma once

/// The crash logger's facade for start-up, the exception hooks and shut-down. Main thread only.
class CrashHandler {
public:
    /// The process-wide instance, created on first use.
    static CrashHandler* getInstance();

    /// Installs the crash logger (`SignalExceptionHandler::initialize`); whether it is active.
    /// Call it after the log file is open, so that crash entries reach that file.
    bool setUp();
    /// Removes the crash logger; nothing when it was not set up.
    void tearDown();
    /// Called after an exception escaped an event handler into the main loop. The GTK event
    /// loop goes on processing pending events and idle handling by itself, so there is nothing
    /// to repair; the call is recorded once per process.
    void fixMainLoop();
    /// Whether `fixMainLoop` has been called.
    bool isMainLoopFixed() const { return m_mainLoopFixed; }

private:
    CrashHandler() = default;

    bool m_mainLoopFixed = false;
};
