#pragma once

#include "gui/utils/TextFitProbe.h"

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <set>
#include <vector>

namespace fitcheck {

/// One text as a window drew it.
struct DrawnText {
    wxWeakRef<wxWindow> window;
    wxString text;
    /// Where it was drawn, in the window's client coordinates.
    wxRect rect;
    /// The room of the painted element that drew it (client coordinates); empty when the
    /// window drew it itself.
    wxRect room;
    /// The painted element that drew it, empty for the window itself.
    wxString owner;
    /// The drawing shortened the text for lack of room: `text` is what it showed.
    bool cut = false;
    /// The drawing broke a word of `text` between its characters.
    bool broken = false;
    /// The painted element that drew it can be used (a window's own text: always).
    bool enabled = true;
    /// Bold and of 14 points or more: large text, which reads at a lower contrast.
    bool large = false;
    /// The colour the drawing gave its glyphs.
    wxColour colour;
};

/// Records what the drawing code tells while it is installed. Only the last paint of each window
/// counts: a window that paints again (a layout that was not through at its first paint) drops
/// what it drew before.
class FitProbe : public TextFitProbe, public wxEventFilter {
public:
    FitProbe();
    ~FitProbe() override;
    FitProbe(const FitProbe&) = delete;
    FitProbe& operator=(const FitProbe&) = delete;

    void textDrawn(wxDC& dc, const wxString& text, const wxRect& rect) override;
    void textCut(wxDC& dc, const wxString& shown) override;
    void wordBroken(wxDC& dc, const wxString& text) override;
    void roomEntered(wxDC& dc, const wxRect& rect, const wxString& owner, bool enabled) override;
    void roomLeft() override;

    /// Forgets what the window (and the windows inside it) drew so far.
    void forget(const wxWindow* top);
    const std::vector<DrawnText>& texts() const { return m_texts; }
    /// How many times a window has changed its size while the probe was installed.
    long resizes() const { return m_resizes; }
    /// Whether `window` has had a paint event since `forgetPaints`.
    bool painted(const wxWindow* window) const { return m_painted.count(window) > 0; }
    void forgetPaints() { m_painted.clear(); }

private:
    struct Room {
        wxRect rect;
        wxString owner;
        bool enabled;
    };

    int FilterEvent(wxEvent& event) override;

    TextFitProbe* m_previous;
    std::vector<DrawnText> m_texts;
    /// A record of what the window of `dc` shows, in the current room.
    DrawnText note(wxDC& dc, const wxString& text) const;

    std::vector<Room> m_rooms;
    long m_resizes = 0;
    std::set<const wxObject*> m_painted;
};

}  // namespace fitcheck
