/*
 * Prepares a q7 start against a loopback service and signs it in by simulated input. The settings
 * have to be written before the program starts; the login is typed once its window is up, with the
 * same service object supplying user and password to both.
 */
#include "ServiceSignIn.h"

#include "support/service/TestService.h"

#include <boost/filesystem/operations.hpp>
#include <sys/stat.h>

#include <fstream>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace {

/// The sign-in button under the side panel in a window of the bench's settings.
constexpr int LOGIN_BUTTON_X = 203;
// Offset from the window's corner: a frame at (100, 50) is clicked at (303, 747).
constexpr int LOGIN_BUTTON_Y = 697;

}  // namespace

void writeBenchFile(const fs::path& path, const std::string& text)
{
    std::ofstream out(path.string(), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void writeServiceSettings(const fs::path& config, const TestService& service,
                          const std::string& prefs)
{
    // Drops an earlier start's logs and job files too, so callers add their own files after this
    // call.
    fs::remove_all(config);
    fs::create_directories(config / "q7");
    writeBenchFile(config / "q7" / "prefs.pref", prefs);
    const fs::path serviceSettings = config / "q7" / "service.conf";
    writeBenchFile(serviceSettings, "RECOGNITION_SERVER=" + service.baseUrl() +
                                        "\nCLIENT_ID=" + service.user() +
                                        "\nCLIENT_PASSWORD=" + service.password() + "\n");
    ::chmod(serviceSettings.string().c_str(), 0600);
}

void typeKeys(ScreenProbe& probe, const std::string& text)
{
    for (const char c : text) {
        // Keys go by name, not character: "a.b" is sent as a, period, b.
        probe.key(c == '@'   ? "at"
                  : c == '.' ? "period"
                  : c == ' ' ? "space"
                  : c == '_' ? "underscore"
                  : c == '-' ? "minus"
                             : std::string(1, c));
    }
}

void typeServiceLogin(ScreenProbe& probe, const ScreenRect& frame, const TestService& service)
{
    // The dialog opens with the address field focused.
    probe.clickAt(frame.x + LOGIN_BUTTON_X, frame.y + LOGIN_BUTTON_Y);
    // Keys sent before the dialog is up would miss its address field.
    sleepMs(1500);
    typeKeys(probe, service.user());
    probe.key("Tab");
    typeKeys(probe, service.password());
}
