#include "app/SessionBus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

/// An address of a transport no library knows: a connection to it fails without a process.
constexpr const char* NO_BUS = "disabled:";

bool isSocket(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode);
}

/// The folder where the toolkit looks for the bus's socket: the runtime folder, else the
/// cache folder.
std::string runtimeFolder()
{
    for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME"}) {
        const char* folder = std::getenv(variable);
        if (folder != nullptr && *folder != '\0') {
            return folder;
        }
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.cache";
}

/// Whether `dbus-launch` is found as the toolkit would look for it (its own search path when
/// there is no `PATH`).
bool launcherOnPath()
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/bin:/usr/bin:.");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/dbus-launch";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SessionBus::skipLaunchThatCannotSucceed()
{
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') {
        return false;
    }
    if (isSocket(runtimeFolder() + "/bus")) {
        return false;
    }
    if (launcherOnPath()) {
        return false;
    }
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", NO_BUS, 1) == 0;
}
