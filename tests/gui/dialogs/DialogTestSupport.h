#pragma once

#include "gui/controls/ControlsTestSupport.h"
#include "settings/Inits.h"
#include "settings/PreferenceManager.h"
#include "support/EventWaits.h"
#include "support/PointerTarget.h"
#include "support/TempDir.h"

#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace dialogtest {

using controlstest::settle;
using controlstest::waitFor;

/// The first shown top-level window of type `D`, or null.
template <typename D> D* findShown()
{
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* dialog = dynamic_cast<D*>(window); dialog != nullptr && window->IsShown()) {
            return dialog;
        }
    }
    return nullptr;
}

/// Acts on the dialog of type `D` that a modal call shows: a timer inside the modal loop waits
/// until it is shown and then runs the action once. Without a dialog nothing happens, which
/// `sawDialog` tells.
template <typename D> class WhenShown {
public:
    explicit WhenShown(std::function<void(D*)> action) : m_action(std::move(action))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { poll(); });
        m_timer.Start(30);
    }
    ~WhenShown() { m_timer.Stop(); }
    WhenShown(const WhenShown&) = delete;
    WhenShown& operator=(const WhenShown&) = delete;

    bool sawDialog() const { return m_seen; }

private:
    void poll()
    {
        D* dialog = findShown<D>();
        if (dialog == nullptr || !dialog->IsShownOnScreen()) {
            return;
        }
        m_timer.Stop();
        m_seen = true;
        // Lets the window take its first layout before the input arrives.
        testsupport::waitForInputHandled();
        m_action(dialog);
    }

    std::function<void(D*)> m_action;
    wxTimer m_timer;
    bool m_seen = false;
};

/// Whether `window` lies wholly inside the client area of each window it is shown in, up to its
/// top-level window: a part outside one is cut off.
inline bool isUncut(wxWindow* window)
{
    const wxRect rect = window->GetScreenRect();
    for (wxWindow* parent = window->GetParent(); parent != nullptr; parent = parent->GetParent()) {
        const wxRect client(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
        if (!client.Contains(rect)) {
            return false;
        }
        if (parent->IsTopLevel()) {
            break;
        }
    }
    return true;
}

/// Moves the real pointer to `place` of `window`'s screen rectangle until the window is under
/// it: a window just shown or moved takes its place only once the toolkit has laid it out.
inline void movePointerOver(wxUIActionSimulator& simulator, wxWindow* window,
                            const std::function<wxPoint(const wxRect&)>& place)
{
    wxPoint target = wxDefaultPosition;
    waitFor([&] {
        const wxPoint wanted = place(window->GetScreenRect());
        if (wanted != target) {
            target = wanted;
            simulator.MouseMove(wanted);
            return false;
        }
        return testsupport::isUnderPointer(window);
    });
    testsupport::waitForInputHandled();
}

/// Clicks the middle of `window` with the real pointer of the display and lets it arrive.
inline void click(wxWindow* window)
{
    wxUIActionSimulator simulator;
    movePointerOver(simulator, window,
                    [](const wxRect& area) { return area.GetPosition() + area.GetSize() / 2; });
    simulator.MouseClick();
    testsupport::waitForInputHandled();
}

/// Presses a key while the pointer rests over `window`, whose top-level window has the
/// keyboard then (the virtual display runs no window manager).
inline void pressKey(wxWindow* window, int keyCode)
{
    wxUIActionSimulator simulator;
    movePointerOver(simulator, window, [](const wxRect& area) {
        return area.GetPosition() + wxPoint(area.width / 2, 2);
    });
    simulator.Char(keyCode);
    testsupport::waitForInputHandled();
}

/// A test with fresh main preferences in a temporary "prefs.pref", the English text table and
/// the application's event catchers, as the dialogs meet them in the program.
class DialogTest : public ::testing::Test {
protected:
    DialogTest()
    {
        controlstest::logToStderr();
        controlstest::useDefaultHotkeys();
        m_savedPrefs = mainPrefs;
        mainPrefs = new PreferenceManager(prefsFile());
        Inits::setLanguage();
    }
    ~DialogTest() override
    {
        delete mainPrefs;
        mainPrefs = m_savedPrefs;
        testsupport::waitForInputHandled();
    }

    wxString prefsFile() const { return wxString::FromUTF8((m_dir / "prefs.pref").string()); }
    std::string prefsText() const { return m_dir.readFile("prefs.pref"); }

    TempDir m_dir;
    controlstest::CatcherFilter m_filter;

private:
    PreferenceManager* m_savedPrefs = nullptr;
};

}  // namespace dialogtest
