#pragma once

// What the quit tables' rows drive a wait with: a call made once a condition holds (a dialog
// running a loop of its own has opened), and the toolkit's file chooser and its questions as
// the display shows them.
#include "gui/dialogs/WaitingDialogs.h"
#include "support/EventWaits.h"

#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <utility>

namespace waitdrivers {

/// Calls `action` once, on the main thread, as soon as `condition` holds: the driver of a wait
/// that runs a loop of its own.
class WhenTrue {
public:
    WhenTrue(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action))
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_done && m_condition()) {
                m_done = true;
                m_timer.Stop();
                m_action();
            }
        });
        m_timer.Start(20);
    }
    WhenTrue(const WhenTrue&) = delete;
    WhenTrue& operator=(const WhenTrue&) = delete;

private:
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    wxTimer m_timer;
    bool m_done = false;
};

/// Whether the toolkit shows a question of its own over its file chooser (whether to replace a
/// file): a visible dialog of the toolkit that is no window of this program.
inline bool toolkitQuestionShown()
{
    bool shown = false;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item != nullptr; item = item->next) {
        auto* window = static_cast<GtkWindow*>(item->data);
        shown =
            shown || (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_visible(GTK_WIDGET(window)) &&
                      gtk_window_get_transient_for(window) != nullptr);
    }
    g_list_free(toplevels);
    return shown;
}

/// The toolkit's file chooser that waits, shown; null while there is none.
inline wxWindow* shownToolkitChooser()
{
    for (const WaitingDialogs::Wait& wait : WaitingDialogs::all()) {
        if (dynamic_cast<wxFileDialog*>(wait.window) != nullptr && wait.window->IsShown()) {
            return wait.window;
        }
    }
    return nullptr;
}

/// Gives the keyboard to `window`, as a window manager gives it to a new dialog.
inline void focus(wxWindow* window)
{
    gdk_window_focus(gtk_widget_get_window(window->GetHandle()), GDK_CURRENT_TIME);
    testsupport::waitForInputHandled();
}

}  // namespace waitdrivers
