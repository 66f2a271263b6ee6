#pragma once

#include "gui/ppi/PPISupport.h"

#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <optional>

class wxPaintEvent;

/// The one-line status field: a text drawn flush right (cut with an ellipsis when too long),
/// optionally a small progress bar to its right, in a chosen colour, cleared by a one-shot
/// timer. Main thread only.
class StatusCtrl : public wxPanel, public PPISupport {
public:
    /// The id of the clearing timer.
    static constexpr int TIMER_ID = 333;

    /// `width` is the best width before scaling (-1: no preference).
    StatusCtrl(wxWindow* parent, int id, const int& width);
    ~StatusCtrl() override;

    /// Shows `text` with a bar at `value` percent (-1: no bar) in `colour` (the null colour: the
    /// window's foreground colour) and repaints at once. A `timeout` of 1 or more clears the
    /// line that many milliseconds later (a pending clearing is restarted); otherwise the text
    /// stays until it is replaced.
    void setStatusText(const wxString& text, int timeout, int value, const wxColour& colour);
    /// The progress of a long work: `text` with a bar at `value` percent, kept until replaced.
    /// A bar that moves under the text already shown is drawn with the window's next paint.
    void showProgress(const wxString& text, int value);
    /// Shows `text` as `setStatusText` does, except while the line shows a message in
    /// `waitFor` colour whose clearing is pending: then `text` follows once that one's time is
    /// over, so that neither covers the other. A later call replaces a message that waits.
    void setStatusTextAfter(const wxColour& waitFor, const wxString& text, int timeout,
                            const wxColour& colour);
    /// Empty text, no bar, null colour; does not repaint.
    void clear();

    const wxString& getText() const { return m_text; }
    int getValue() const { return m_value; }
    const wxColour& getColour() const { return m_colour; }
    /// Whether a clearing is pending.
    bool isTimerRunning() const { return m_timer.IsRunning(); }

    /// What the last paint drew: the text after cutting, its left edge and width, and the bar's
    /// rectangle (empty without a bar).
    struct Painted {
        wxString text;
        int textX = 0;
        int textWidth = 0;
        wxRect bar;
    };
    const Painted& getLastPainted() const { return m_painted; }

    void updateSizes() override;

protected:
    wxSize DoGetBestClientSize() const override;

private:
    void onPaint(wxPaintEvent& event);
    void onTimeout(wxTimerEvent& event);

    /// A message that waits for the one shown to time out.
    struct Waiting {
        wxString text;
        int timeout = 0;
        wxColour colour;
    };

    wxString m_text;
    int m_value = -1;
    wxColour m_colour;
    std::optional<Waiting> m_waiting;
    wxTimer m_timer;
    Painted m_painted;

    int* m_barHeight;
    int* m_barMinWidth;
    int* m_barMaxWidth;
    int* m_gap;
    int* m_leftMargin;
    int* m_rightMargin;
    int* m_textOffset;
    int* m_bestWidth;
    int* m_bestHeight;
};
