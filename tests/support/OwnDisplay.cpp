/*
 * Starts a virtual X server for a test and runs this same executable again as a child on it. The
 * constructor spawns Xvfb and reads the display number it chose from a pipe; the name stays empty
 * when no number arrives. The destructor ends the server and reaps it, so the object must outlive
 * each child that uses its display.
 */
#include "support/OwnDisplay.h"

#include <boost/filesystem.hpp>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

extern char** environ;

namespace testsupport {

OwnDisplay::OwnDisplay(int width, int height)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Xvfb writes the number of the display it chose to descriptor 3.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> words = {
        "Xvfb",      "-displayfd", "3",
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp"};
    std::vector<char*> arguments;
    for (std::string& word : words) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    if (::posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, arguments.data(), environ) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    // Each byte may take up to 20 seconds, which covers the server's start. The parent's write end
    // is already closed, so a server that exits early ends the loop through a read of 0 bytes. For
    // "99" and a newline the name becomes ":99".
    while (m_pid > 0 && ::poll(&wait, 1, 20000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    ::close(fds[0]);
    if (!number.empty()) {
        m_name = ":" + number;
    }
}

OwnDisplay::~OwnDisplay()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

pid_t startThisProgram(const std::string& filter, std::vector<std::string> variables)
{
    // These pointers reach into the strings of `variables`, which must stay unchanged until the
    // spawn.
    std::vector<char*> environment;
    for (std::string& entry : variables) {
        environment.push_back(entry.data());
    }
    environment.push_back(nullptr);
    std::string program = boost::filesystem::read_symlink("/proc/self/exe").string();
    std::string filterArgument = "--gtest_filter=" + filter;
    char* arguments[] = {program.data(), filterArgument.data(), nullptr};
    pid_t child = -1;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environment.data()) !=
        0) {
        return -1;
    }
    return child;
}

int runThisProgramOn(const std::string& display, const std::string& filter,
                     const std::string& variable)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // The display handed out by CTest would take the place of the one given here.
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0 &&
            std::strncmp(*entry, "CTEST_RESOURCE_GROUP", 20) != 0) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back("DISPLAY=" + display);
    variables.push_back(variable);
    const pid_t child = startThisProgram(filter, std::move(variables));
    if (child < 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal has no exit code and gives -1, as does one that never started, so
    // 0 means that it ran and passed.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace testsupport
