#pragma once

#include "ScreenProbe.h"

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

/// A virtual display of its own (Xvfb, 1920 × 1080, the number it picks itself); DISPLAY names
/// it while it lives. What the server prints goes to `log`, so that the reason it ended is kept.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& log);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// Whether the server still runs, or how it ended, with its log: for the message of a probe
    /// that could not connect.
    std::string state() const;

private:
    pid_t m_pid = -1;
    std::string m_log;
    mutable int m_status = -1;
};

/// A program started with extra environment variables, its output in a log file; ended (and
/// killed when it does not end) with the object.
class Program {
public:
    Program(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
            const std::string& log);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return m_pid; }
    bool running() const;
    /// User and system CPU seconds of the whole process so far.
    double cpuSeconds() const;

private:
    pid_t m_pid = -1;
    /// Set once the process has ended and been reaped: its number may then belong to any other
    /// process of the machine, which must get no signal from here.
    mutable bool m_reaped = false;
};

/// Returns once `program` used almost no CPU for two seconds (at most `limitMs`).
void waitUntilResting(const Program& program, double limitMs);

/// A kilobyte figure of /proc/PID/status ("VmRSS", "VmHWM") in megabytes; -1 when missing.
double statusMegabytes(pid_t pid, const std::string& key);

/// The environment q7 starts in for a row: the settings folder `config`, the home folder
/// `home`, no accessibility bus, no GL, a UTF-8 locale.
std::map<std::string, std::string> q7Environment(const std::string& config,
                                                 const std::string& home);

/// The top-level window of the process (any process for 0) whose title contains `title` (empty:
/// any), largest first,
/// with its place on the screen; waits up to `timeoutMs`, looking every `pollMs`. A zero width
/// when none showed.
ScreenRect findWindow(Display* display, pid_t pid, const std::string& title, int timeoutMs,
                      unsigned long* window = nullptr, int pollMs = 200);
/// As above, and ends the wait at once when `program` ends first.
ScreenRect findWindowOf(const Program& program, Display* display, const std::string& title,
                        int timeoutMs, unsigned long* window = nullptr);
/// A shown top-level window of the process other than `except` (a dialog over its main
/// window); 0 when there is none.
unsigned long findOtherWindow(Display* display, pid_t pid, unsigned long except);
/// Gives the window the keyboard focus.
void focusWindow(Display* display, unsigned long window);

/// Whether a program is on the PATH.
bool onPath(const std::string& program);
/// Why the LibreOffice on the PATH cannot show a window; empty when it can. A build without a
/// user interface (Debian's libreoffice-*-nogui packages) has none of the window system's
/// plug-ins beside its program, and runs without a window until it is ended.
std::string whyLibreOfficeShowsNoWindow();
