#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxWindow;

/// The link between a custom-drawn window and the platform's input method (dead keys, compose
/// sequences, IBus engines). On GTK the window's own input context composes the text; this layer
/// tells it where the caret is, so that the candidate window appears next to it. Elsewhere it
/// does nothing. Main thread only.
class InputMethodSupport {
public:
    InputMethodSupport() = delete;

    /// Puts the input method's cursor location on `caret` (client coordinates of `window`).
    static void setCaretRect(wxWindow* window, const wxRect& caret);
    /// Has the window's input context commit `text` as an input method would (for tests); false
    /// where there is no input context.
    static bool emitCommit(wxWindow* window, const wxString& text);
};
