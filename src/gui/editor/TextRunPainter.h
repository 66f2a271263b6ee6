#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

/// Draws the editor's text runs (one token of a line each) as the DC's graphics context would,
/// in the DC's current font and text colour. On GTK the context lays every text out afresh for
/// each call (a Pango layout built, itemised and shaped, then dropped), which was most of the
/// cost of a paint; the same words in the same fonts recur on every line and every paint, so
/// their layouts are kept and only drawn again. Elsewhere, and for whatever the context would not
/// draw as the DC does, it is the plain context drawing. Main thread only.
class TextRunPainter {
public:
    TextRunPainter() = delete;

    /// Draws `text` (one line) with its top left at `at`, moved down by `down` pixels (a part
    /// of a pixel too, where the context draws the text itself: the runs of a line stand on one
    /// baseline, wherever their fonts put it).
    static void draw(wxDC& dc, const wxString& text, const wxPoint& at, double down = 0);
    /// How many laid-out runs are kept now (for tests).
    static int keptRuns();
};
