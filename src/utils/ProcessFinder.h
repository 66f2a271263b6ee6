#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

/// Finds the running processes of the machine by name, from the system's process table (on
/// Linux /proc). Keeps no state; any thread. A process that vanishes or cannot be inspected
/// while it is read is skipped, or the item that cannot be read stays empty or 0.
class ProcessFinder {
public:
    /// One found process.
    struct ProcessInfo {
        int pid = 0;
        /// The process name as the system reports it (on Linux at most 15 bytes).
        std::string name;
        /// The full path of the executable (the system gives no arguments here); empty when the
        /// system does not reveal it (e.g. another user's process).
        std::string commandLine;
        /// The effective user id in decimal (a number, not a login name); empty when unknown.
        std::string user;
        /// Resident memory in bytes; 0 when unknown.
        std::uint64_t memory = 0;
    };

    /// The processes whose whole name equals `name` ignoring case (upper-cased in the global
    /// locale), in ascending process id order, the calling process included when it matches.
    /// Empty when the process table cannot be read.
    static std::vector<ProcessInfo> findProcesses(const std::string& name);
    /// The ids of `findProcesses(name)`, same order.
    static std::list<int> findProcessIds(const std::string& name);
    /// The running instances of this program (processes named "q7"), the calling one included.
    static std::list<int> findQ7Instances();

    /// The executable path of one process; empty when not given.
    static std::string getCommandLine(int pid);
    /// The effective user id of one process in decimal; empty when not given.
    static std::string getUsername(int pid);
    /// The resident memory of one process in bytes; 0 when not given.
    static std::uint64_t getMemoryUsage(int pid);
    /// The id of the calling process.
    static int getCurrentProcessId();
};
