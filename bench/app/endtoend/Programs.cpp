/*
 * Runs the child processes of a measurement on a virtual X screen and finds their windows there. A
 * `VirtualDisplay` has to exist first, since its constructor sets DISPLAY, which programs started
 * later inherit; a `Program` is then forked, and the window searches poll the root window's
 * children until one matches. Both classes own their child by process id and remember when it has
 * been reaped, so that a reused number gets no signal. The remaining functions read CPU time and
 * memory from /proc and look for programs on the PATH.
 */
#include "Programs.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

/// Replaces the process image; never returns.
[[noreturn]] void execute(const std::vector<std::string>& command)
{
    // The pointers lead into the strings of `command`, which outlive them because a successful
    // `execvp` replaces the whole process.
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when `execvp` failed. `_exit` skips the exit handlers and the stdio buffers
    // copied from the parent, which `exit` would run and flush a second time.
    _exit(127);
}

// Asks with SIGTERM, then polls 50 times at 100 ms, so the process has about five seconds to end
// before SIGKILL. It also reaps the child, so a caller must not pass a number that was already
// reaped.
void endProcess(pid_t pid)
{
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    for (int i = 0; i < 50; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        sleepMs(100);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string windowTitle(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string title;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes of the title.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    // Some programs name their windows with the older property only.
    char* plain = nullptr;
    if (title.empty() && XFetchName(display, window, &plain) != 0 && plain != nullptr) {
        title = plain;
        XFree(plain);
    }
    return title;
}

long windowPid(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, "_NET_WM_PID", False);
    long pid = -1;
    if (XGetWindowProperty(display, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
        if (items == 1) {
            // Xlib hands out items of format 32 as `long`, which is eight bytes on 64-bit Linux,
            // hence the cast to `unsigned long` and not to a 32-bit type.
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& log) : m_log(log)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        throw std::runtime_error("no pipe");
    }
    m_pid = fork();
    if (m_pid == 0) {
        // The read end goes first because it may itself be descriptor 3, the number the server is
        // told to write its display number to.
        close(pipeEnds[0]);
        if (pipeEnds[1] != 3) {
            dup2(pipeEnds[1], 3);
            close(pipeEnds[1]);
        }
        const int out = open(m_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out >= 0 ? out : open("/dev/null", O_WRONLY), 1);
        dup2(1, 2);
        // No reset when the last client leaves: a connection made as it resets is dropped, and
        // the rows of long work end their probe and program together before the next start.
        execute({"Xvfb", "-displayfd", "3", "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
                 "-noreset"});
    }
    // With the parent's copy of the write end still open, the read below would get no end of file
    // when the server dies early, and would block.
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    if (number.empty()) {
        throw std::runtime_error("Xvfb did not start");
    }
    // The server writes only the digits, so "99" becomes ":99". Programs forked from here on
    // inherit the variable.
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

VirtualDisplay::~VirtualDisplay()
{
    // A status of 0 or more means `state` has already reaped the server.
    if (m_status < 0) {
        endProcess(m_pid);
    }
}

std::string VirtualDisplay::state() const
{
    int status = 0;
    // A child can be waited for only once, so the raw status is kept for later calls and for the
    // destructor. WNOHANG makes the call return at once while the server runs.
    if (m_status < 0 && waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_status = status;
    }
    std::string state;
    if (m_status < 0) {
        state = "its Xvfb still runs";
    } else if (WIFSIGNALED(m_status)) {
        state = "its Xvfb was ended by signal " + std::to_string(WTERMSIG(m_status));
    } else {
        state = "its Xvfb ended with status " + std::to_string(WEXITSTATUS(m_status));
    }
    if (m_status >= 0) {
        // The folder of the log may not outlive the run: its end goes into the message.
        std::ifstream in(m_log);
        const std::string output((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        // Keeps the last 400 bytes: an output of 1000 starts at 600, and one of 300 is kept whole,
        // because `min` stops the subtraction from going below zero.
        state += "; its output ended: " +
                 output.substr(output.size() - std::min<std::size_t>(output.size(), 400));
    }
    return state + "; its output is in " + m_log;
}

Program::Program(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& env, const std::string& log)
{
    m_pid = fork();
    if (m_pid == 0) {
        for (const auto& [name, value] : env) {
            // Set in the child after the fork, so this process keeps its own environment and the
            // program gets these on top of the inherited one.
            setenv(name.c_str(), value.c_str(), 1);
        }
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execute(command);
    }
}

Program::~Program()
{
    if (!m_reaped) {
        endProcess(m_pid);
    }
}

// `waitpid` gives 0 only while the child runs; its number or an error both count as ended. Asking
// therefore changes the object: after the first false, `cpuSeconds` gives 0 and the destructor
// sends no signal.
bool Program::running() const
{
    if (m_pid <= 0 || m_reaped) {
        return false;
    }
    // A process that ended is reaped here.
    m_reaped = waitpid(m_pid, nullptr, WNOHANG) != 0;
    return !m_reaped;
}

double Program::cpuSeconds() const
{
    if (m_reaped) {
        return 0;
    }
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program's name stands in parentheses and may itself hold spaces or a ')', so the fields
    // are counted from the last one.
    const std::size_t close = content.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(content.substr(close + 2));
    std::string field;
    double ticks = 0;
    // After the name: state, then fields 4..; utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14 || index == 15) {
            ticks += std::stod(field);
        }
    }
    // The kernel counts in clock ticks: at 100 per second, 250 ticks are 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void waitUntilResting(const Program& program, double limitMs)
{
    double cpu = program.cpuSeconds();
    const double start = nowMs();
    // Four quiet samples in a row, 500 ms apart, make the two seconds; one busy sample starts the
    // count again. Less than 0.02 s in 0.5 s is under 4 % of one core. A program that has ended
    // reads as 0 and so counts as quiet.
    for (int quiet = 0; quiet < 4 && nowMs() - start < limitMs;) {
        sleepMs(500);
        const double now = program.cpuSeconds();
        quiet = now - cpu < 0.02 ? quiet + 1 : 0;
        cpu = now;
    }
}

ScreenRect findWindow(Display* display, pid_t pid, const std::string& title, int timeoutMs,
                      unsigned long* found, int pollMs)
{
    const double start = nowMs();
    // The time is checked only before a pass, so a pass that began in time is finished, and a
    // timeout of 1 ms amounts to about one look.
    while (nowMs() - start < timeoutMs) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        ScreenRect best;
        Window bestWindow = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) !=
            0) {
            for (unsigned i = 0; i < count; ++i) {
                XWindowAttributes attributes{};
                if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
                    attributes.map_state != IsViewable || attributes.width < 200) {
                    continue;
                }
                // Title and process id each cost further requests to the server, so they are asked
                // for only after the cheaper size and visibility checks.
                if ((pid > 0 && windowPid(display, children[i]) != pid) ||
                    (!title.empty() &&
                     windowTitle(display, children[i]).find(title) == std::string::npos)) {
                    continue;
                }
                // Compares areas, so a main window wins over its smaller dialogs. On a tie the
                // earlier child stays, which is the lower one in the stacking order.
                if (attributes.width * attributes.height > best.width * best.height) {
                    best = {attributes.x, attributes.y, attributes.width, attributes.height};
                    bestWindow = children[i];
                }
            }
            if (children != nullptr) {
                XFree(children);
            }
        }
        if (best.width > 0) {
            if (found != nullptr) {
                *found = bestWindow;
            }
            return best;
        }
        sleepMs(pollMs);
    }
    return {};
}

// Looks once without waiting. It takes the first match from the bottom of the stacking order and
// accepts widths from 100, where `findWindow` wants 200, so that small dialogs count.
unsigned long findOtherWindow(Display* display, pid_t pid, unsigned long except)
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            XWindowAttributes attributes{};
            if (children[i] != except &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable && attributes.width >= 100 &&
                windowPid(display, children[i]) == pid) {
                found = children[i];
            }
        }
        if (children != nullptr) {
            XFree(children);
        }
    }
    return found;
}

void focusWindow(Display* display, unsigned long window)
{
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    // Waits until the server has handled both requests, so that keys sent afterwards over another
    // connection find the focus already set.
    XSync(display, False);
}

namespace fs = boost::filesystem;

ScreenRect findWindowOf(const Program& program, Display* display, const std::string& title,
                        int timeoutMs, unsigned long* window)
{
    constexpr int STEP_MS = 1000;
    // Waits in slices so that the program's end is noticed within about a second: 2500 ms become
    // 1000, 1000 and 500. The search passes process 0, so a matching title is enough whichever
    // process owns the window.
    for (int waited = 0; waited < timeoutMs && program.running(); waited += STEP_MS) {
        const ScreenRect frame =
            findWindow(display, 0, title, std::min(STEP_MS, timeoutMs - waited), window);
        if (frame.width > 0) {
            return frame;
        }
    }
    return {};
}

std::string whyLibreOfficeShowsNoWindow()
{
    const char* path = std::getenv("PATH");
    std::string folders = path != nullptr ? path : "";
    boost::system::error_code error;
    // Splits the PATH at its colons: "/a:/b" gives "/a" from 0 to 2, then "/b" from 3 to 5, and
    // `start` becomes 6 and ends the loop. For the last part `find` gives `npos`, which `min` cuts
    // to the length.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const fs::path candidate = fs::path(folders.substr(start, end - start)) / "soffice";
        start = end + 1;
        if (!fs::exists(candidate, error)) {
            continue;
        }
        // Follows symbolic links, since the plug-ins lie beside the real program and not beside a
        // link to it. Only the first `soffice` found is judged, as a shell would start that one.
        const fs::path program = fs::canonical(candidate, error);
        if (error) {
            return "its program " + candidate.string() + " cannot be followed";
        }
        for (const auto& entry : fs::directory_iterator(program.parent_path(), error)) {
            if (entry.path().filename().string().rfind("libvclplug_", 0) == 0) {
                return {};
            }
        }
        return "this LibreOffice has no user interface (a build without one, as "
               "libreoffice-writer-nogui), so it shows no window";
    }
    return "no soffice on the PATH";
}

bool onPath(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

double statusMegabytes(pid_t pid, const std::string& key)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon keeps a key from matching a longer one that begins alike. `stod` skips the
        // blanks and stops before the unit, so "204800 kB" gives 200.
        if (line.rfind(key + ":", 0) == 0) {
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
        }
    }
    return -1;
}

std::map<std::string, std::string> q7Environment(const std::string& config, const std::string& home)
{
    // `Run::start` in SavingAndOpening.cpp lists the same five variables itself, so a change here
    // does not reach its rows.
    return {{"XDG_CONFIG_HOME", config},
            {"HOME", home},
            {"NO_AT_BRIDGE", "1"},
            {"GDK_GL", "disable"},
            {"LANG", "C.UTF-8"}};
}
