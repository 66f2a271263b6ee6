/*
 * Finds processes by walking the numeric directories of /proc and comparing the name in each one's
 * comm file with the wanted name. findProcesses does the walk and fills a record for each match
 * through the per-process getters. The lookups that return only ids are built on it, so they pay
 * for those reads too. Each getter opens its own entry, so a process that ends midway can leave a
 * record partly filled.
 */
#include "ProcessFinder.h"

#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <dirent.h>
#include <fstream>
#include <locale>
#include <sstream>
#include <unistd.h>

namespace {

std::string procPath(int pid, const char* item)
{
    return "/proc/" + std::to_string(pid) + "/" + item;
}

/// The process name, without the line feed that ends /proc/<pid>/comm; false when the process
/// is gone or its name cannot be read.
bool readProcessName(int pid, std::string& name)
{
    std::ifstream in(procPath(pid, "comm"));
    if (!in || !std::getline(in, name)) {
        return false;
    }
    return true;
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // The sizes must agree before std::equal runs, because it is given no end for `b` and would
    // read past a shorter one.
    if (a.size() != b.size()) {
        return false;
    }
    const std::locale locale;
    return std::equal(a.begin(), a.end(), b.begin(), [&locale](char x, char y) {
        return std::toupper(x, locale) == std::toupper(y, locale);
    });
}

/// The process ids of /proc, ascending; empty when /proc cannot be listed.
std::vector<int> listProcessIds()
{
    std::vector<int> pids;
    DIR* dir = opendir("/proc");
    if (dir == nullptr) {
        return pids;
    }
    // /proc also holds entries such as "self" and "meminfo"; only names made up entirely of digits
    // are processes. The order readdir gives is not guaranteed, hence the sort at the end.
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        try {
            const int pid = std::stoi(name);
            if (pid > 0) {
                pids.push_back(pid);
            }
        } catch (const std::exception&) {
            // Not a process id that fits an int.
        }
    }
    closedir(dir);
    std::sort(pids.begin(), pids.end());
    return pids;
}

}  // namespace

std::vector<ProcessFinder::ProcessInfo> ProcessFinder::findProcesses(const std::string& name)
{
    std::vector<ProcessInfo> found;
    for (const int pid : listProcessIds()) {
        std::string processName;
        // The whole name must match. The kernel cuts an ordinary program's comm to 15 bytes, so a
        // longer `name` does not find it.
        if (!readProcessName(pid, processName) || !equalIgnoringCase(processName, name)) {
            continue;
        }
        ProcessInfo info;
        info.pid = pid;
        info.name = processName;
        info.commandLine = getCommandLine(pid);
        info.user = getUsername(pid);
        info.memory = getMemoryUsage(pid);
        found.push_back(std::move(info));
    }
    return found;
}

std::list<int> ProcessFinder::findProcessIds(const std::string& name)
{
    std::list<int> pids;
    for (const ProcessInfo& info : findProcesses(name)) {
        pids.push_back(info.pid);
    }
    return pids;
}

std::list<int> ProcessFinder::findQ7Instances()
{
    return findProcessIds("q7");
}

std::string ProcessFinder::getCommandLine(int pid)
{
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // completely filled buffer may hold a truncated path and is treated as unknown.
    const ssize_t length = readlink(procPath(pid, "exe").c_str(), buffer, sizeof(buffer));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(buffer)) {
        return {};
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

std::string ProcessFinder::getUsername(int pid)
{
    // "Uid:" is followed by the real, effective, saved and file-system user ids.
    std::ifstream in(procPath(pid, "status"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Uid:", 0) != 0) {
            continue;
        }
        std::istringstream fields(line.substr(4));
        unsigned long real = 0;
        unsigned long effective = 0;
        // The second number is the one returned: "Uid: 1000 0 0 0" gives "0", the effective id of
        // a process running with root's rights.
        if (fields >> real >> effective) {
            return std::to_string(effective);
        }
        return {};
    }
    return {};
}

std::uint64_t ProcessFinder::getMemoryUsage(int pid)
{
    // statm: total program size, then the resident set, both in pages.
    std::ifstream in(procPath(pid, "statm"));
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    if (!(in >> size >> resident)) {
        return 0;
    }
    // The page size is asked at run time because it differs between systems. With 4096-byte pages,
    // 2500 resident pages give 10240000 bytes.
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? resident * static_cast<std::uint64_t>(pageSize) : 0;
}

int ProcessFinder::getCurrentProcessId()
{
    return static_cast<int>(wxGetProcessId());
}
