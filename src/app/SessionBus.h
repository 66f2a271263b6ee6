#pragma once

/// The desktop's message bus as the toolkit will look for it.
namespace SessionBus {

/// Without a session bus (no `DBUS_SESSION_BUS_ADDRESS`, no `$XDG_RUNTIME_DIR/bus`) the toolkit
/// tries to start one through `dbus-launch` at every look for it, the file choosers' above all,
/// and each try forks the whole program first: with a long project in memory the fork alone
/// holds the window for a tenth of a second. Where no `dbus-launch` is on the `PATH` that try
/// cannot succeed, and the address is set to one that fails at once. Changes nothing where a
/// bus or `dbus-launch` is found. Call before any thread starts: it changes the environment.
/// True when it set the address.
bool skipLaunchThatCannotSucceed();

}  // namespace SessionBus
