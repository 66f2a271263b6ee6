#pragma once

#include "ScreenProbe.h"

#include <boost/filesystem/path.hpp>

#include <string>

class TestService;

/// A text file written whole; throws when it cannot be written.
void writeBenchFile(const boost::filesystem::path& path, const std::string& text);

/// The settings of q7 in `config` (its XDG_CONFIG_HOME, emptied first): "q7/prefs.pref" of
/// `prefs` and "q7/service.conf" naming the loopback `service`, readable by the user alone.
void writeServiceSettings(const boost::filesystem::path& config, const TestService& service,
                          const std::string& prefs);

/// Types `text` key by key (letters, digits and the signs of addresses).
void typeKeys(ScreenProbe& probe, const std::string& text);

/// Opens the login dialog of q7's window at `frame` (as the bench's settings open it, 1309 x 737)
/// from the sign-in button under the side panel, and types the service's user and password; the
/// Return is the caller's.
void typeServiceLogin(ScreenProbe& probe, const ScreenRect& frame, const TestService& service);
