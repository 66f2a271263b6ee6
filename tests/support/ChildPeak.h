#pragma once

#include "support/ResidentMemory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

/// How work run in a child process ended: what it reported, how far its resident memory rose
/// above what the child held at its start, and whether it ended by itself.
struct ChildPeak {
    bool exited = false;     ///< ended by returning (not killed, not crashed)
    std::string report;      ///< what the work returned
    std::uint64_t peak = 0;  ///< bytes above the child's resident memory at its start
};

/// Runs `work` in a forked child of this process under an address-space limit of
/// `addressLimit` bytes (0: none), so that the memory it takes is measured apart from the test
/// and a run that would exhaust the machine fails there instead. Only the calling thread goes
/// on in the child: `work` must not wait for other threads of the test. The child's temporary
/// files go to a folder of its own, removed once it has ended: it ends without destructors (or
/// is killed at its limit), so what it leaves to them (an unpacked archive) would stay behind.
inline ChildPeak runInChild(const std::function<std::string()>& work,
                            std::uint64_t addressLimit = 0)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return {};
    }
    std::string scratch = (std::filesystem::temp_directory_path() / "q7-child-XXXXXX").string();
    const bool ownScratch = mkdtemp(scratch.data()) != nullptr;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (ownScratch) {
            setenv("TMPDIR", scratch.c_str(), 1);
        }
        if (addressLimit > 0) {
            const rlimit limit{addressLimit, addressLimit};
            setrlimit(RLIMIT_AS, &limit);
        }
        const std::uint64_t resident = residentBytes("VmRSS");
        startResidentPeak();
        std::string report = work();
        const std::string message = std::to_string(residentPeakSince(resident)) + " " + report;
        std::size_t written = 0;
        while (written < message.size()) {
            const ssize_t n = write(channel[1], message.data() + written, message.size() - written);
            if (n <= 0) {
                break;
            }
            written += static_cast<std::size_t>(n);
        }
        close(channel[1]);
        // No destructors, no leak check: the child only measures.
        _exit(0);
    }
    close(channel[1]);
    std::string message;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    close(channel[0]);
    int status = 0;
    ChildPeak result;
    if (child > 0 && waitpid(child, &status, 0) == child) {
        result.exited = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !message.empty();
    }
    if (ownScratch) {
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }
    const std::size_t space = message.find(' ');
    if (result.exited && space != std::string::npos) {
        result.peak = std::stoull(message.substr(0, space));
        result.report = message.substr(space + 1);
    }
    return result;
}

}  // namespace testsupport
