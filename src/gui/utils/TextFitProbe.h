#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDC;

/// What the drawing code tells about the texts it draws, so that a check of the windows can find
/// texts that do not fit the room they are given: every drawn text with its rectangle, every
/// text a drawing shortened with an ellipsis or whose word it broke, and the room of the
/// painted element being drawn.
/// Nothing is told and nothing costs more than a test of one pointer until a probe is installed
/// (the window checks of the tests do so). Main thread only.
class TextFitProbe {
public:
    virtual ~TextFitProbe() = default;

    /// `text` was drawn into `rect`, in the logical coordinates of `dc`.
    virtual void textDrawn(wxDC& dc, const wxString& text, const wxRect& rect) = 0;
    /// A drawing showed `shown` (ending or starting with the ellipsis) in place of a longer
    /// text, for lack of room.
    virtual void textCut(wxDC& dc, const wxString& shown) = 0;
    /// A drawing broke a word of `text` between its characters: the word is wider than a line.
    virtual void wordBroken(wxDC& dc, const wxString& text) = 0;
    /// The drawing of one painted element begins: its room is `rect` in the logical coordinates
    /// of `dc`, `owner` names it, `enabled` tells whether the user can use it. Rooms nest.
    virtual void roomEntered(wxDC& dc, const wxRect& rect, const wxString& owner, bool enabled) = 0;
    virtual void roomLeft() = 0;

    /// The installed probe, or null.
    static TextFitProbe* get() { return s_probe; }
    /// Installs `probe` (null: none) and returns the one it replaces.
    static TextFitProbe* install(TextFitProbe* probe);

    /// Tells the installed probe that `text` was drawn at (x, y) in the DC's font.
    static void drawn(wxDC& dc, const wxString& text, wxCoord x, wxCoord y)
    {
        if (s_probe != nullptr) {
            tellDrawn(dc, text, x, y);
        }
    }
    static void cut(wxDC& dc, const wxString& shown)
    {
        if (s_probe != nullptr) {
            s_probe->textCut(dc, shown);
        }
    }
    static void broken(wxDC& dc, const wxString& text)
    {
        if (s_probe != nullptr) {
            s_probe->wordBroken(dc, text);
        }
    }

    /// The room of a painted element for as long as the object lives.
    class Room {
    public:
        Room(wxDC* dc, const wxRect& rect, const wxString& owner, bool enabled = true)
            : m_entered(false)
        {
            if (s_probe != nullptr && dc != nullptr) {
                s_probe->roomEntered(*dc, rect, owner, enabled);
                m_entered = true;
            }
        }
        ~Room()
        {
            if (m_entered && s_probe != nullptr) {
                s_probe->roomLeft();
            }
        }
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;

    private:
        bool m_entered;
    };

private:
    static void tellDrawn(wxDC& dc, const wxString& text, wxCoord x, wxCoord y);

    static TextFitProbe* s_probe;
};
