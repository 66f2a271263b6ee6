#pragma once

#include <wx/string.h>

#include <memory>
#include <utility>

class wxWindow;

/// A window that receives system-wide hotkeys, as the platform layer sees it. The hotkey table
/// holds it instead of the window, so that it needs no window library. Main thread only.
class GlobalHotkeyTarget {
public:
    virtual ~GlobalHotkeyTarget() = default;

    /// Whether the window still exists; a target whose window is gone is skipped.
    virtual bool isAlive() const = 0;
    /// Registers `keyCode` (the GUI library's key code) with `modifiers` (1 alt, 2 control,
    /// 4 shift, added together) system-wide under `hotkeyNumber`; false when the system refuses
    /// (another program holds the keys, or the key has no system equivalent). The window then
    /// receives the hotkey as an event whose id is `hotkeyNumber`.
    virtual bool registerHotKey(int hotkeyNumber, int modifiers, int keyCode) = 0;
    /// Withdraws the registration of `hotkeyNumber`; false when there was none.
    virtual bool unregisterHotKey(int hotkeyNumber) = 0;
};

/// The platform side of system-wide hotkeys. The GUI toolkit library sets its implementation at
/// start-up (`installGuiKit`); until then the process has none and system-wide hotkeys are
/// unsupported. Main thread only.
class GlobalHotkeyPlatform {
public:
    virtual ~GlobalHotkeyPlatform() = default;

    /// Whether this system can register system-wide hotkeys at all.
    virtual bool isSupported() const = 0;
    /// The target of `window`; null when the platform cannot serve it.
    virtual std::shared_ptr<GlobalHotkeyTarget> targetOf(wxWindow* window) = 0;
    /// Tells the user of a failure (an information message without a parent window).
    virtual void notify(const wxString& message) = 0;

    /// The platform in force; null when none is set.
    static GlobalHotkeyPlatform* get() { return holder().get(); }
    /// Replaces the platform (null leaves none) and hands back the one it replaced.
    static std::unique_ptr<GlobalHotkeyPlatform> set(std::unique_ptr<GlobalHotkeyPlatform> platform)
    {
        return std::exchange(holder(), std::move(platform));
    }

private:
    static std::unique_ptr<GlobalHotkeyPlatform>& holder()
    {
        static std::unique_ptr<GlobalHotkeyPlatform> instance;
        return instance;
    }
};
