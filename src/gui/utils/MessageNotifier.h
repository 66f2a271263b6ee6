#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

/// Tells the user of a failure in an information dialog. The dialog framework registers the
/// dialog with `setHandler` at start-up; until then (and in tests) the message goes to the log
/// as a warning. Main thread only.
class MessageNotifier {
public:
    /// Shows `message` over `parent` (a top-level window, or null) and returns when it was
    /// closed. `parent`, `message` and `rememberKey` are as the dialog takes them: when
    /// `rememberKey` is not empty the dialog offers "never show again" and stores the answer as
    /// that main preference.
    using Handler =
        std::function<void(wxWindow* parent, const wxString& message, const wxString& rememberKey)>;

    /// Returns at once when `rememberKey` is not empty and its main preference is true;
    /// otherwise shows the message through the registered handler (or logs it).
    static void notify(wxWindow* parent, const wxString& message, const wxString& rememberKey);
    /// The same without a parent window.
    static void notify(const wxString& message, const wxString& rememberKey);

    /// Replaces the handler (an empty handler restores the logging default) and hands back the
    /// one it replaced.
    static Handler setHandler(Handler handler);
};
