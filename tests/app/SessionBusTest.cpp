#include "app/SessionBus.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace fs = boost::filesystem;

namespace {

/// Sets an environment variable (or removes it) for one scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

/// A listening socket at `path`, as the user's bus would have.
int listenAt(const fs::path& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    return fd;
}

}  // namespace

// Only where the toolkit's try to start a bus cannot succeed is the address set; a bus or a
// launcher found leaves everything as it was.
TEST(SessionBusTest, TheAddressIsSetOnlyWhereNoBusAndNoLauncherCanBeFound)
{
    const fs::path root = fs::temp_directory_path() / fs::unique_path("q7-bus-%%%%-%%%%");
    const fs::path empty = root / "empty";
    const fs::path withLauncher = root / "bin";
    const fs::path runtime = root / "runtime";
    fs::create_directories(empty);
    fs::create_directories(withLauncher);
    fs::create_directories(runtime);
    std::ofstream(withLauncher / "dbus-launch") << "#!/bin/sh\n";
    fs::permissions(withLauncher / "dbus-launch", fs::perms::owner_all);
    std::ofstream(empty / "bus") << "a file, not a socket";
    const int socket = listenAt(runtime / "bus");

    struct Case {
        const char* name;
        std::optional<std::string> address;
        std::string runtimeFolder;
        std::string path;
        bool set;
    };
    const Case cases[] = {
        {"no bus, no launcher", std::nullopt, empty.string(), empty.string(), true},
        {"an empty address counts as none", std::string(), empty.string(), empty.string(), true},
        {"a bus named", std::string("unix:path=/nowhere"), empty.string(), empty.string(), false},
        {"the runtime folder's socket", std::nullopt, runtime.string(), empty.string(), false},
        {"a launcher on the path", std::nullopt, empty.string(),
         empty.string() + ":" + withLauncher.string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
        const ScopedVariable folder("XDG_RUNTIME_DIR", c.runtimeFolder);
        const ScopedVariable path("PATH", c.path);
        EXPECT_EQ(SessionBus::skipLaunchThatCannotSucceed(), c.set);
        const char* now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (c.set) {
            ASSERT_NE(now, nullptr);
            EXPECT_STREQ(now, "disabled:");
        } else {
            EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, c.address);
        }
    }
    ::close(socket);
    fs::remove_all(root);
}
