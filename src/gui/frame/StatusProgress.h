#pragma once

#include <wx/string.h>

/// The progress of one operation in the status lines, for the life of this object: shown (when
/// `show` is set and the text is not empty) as the text with a bar at 0 % and no time-out, raised
/// by `update`, and at the end as 100 % for 500 ms, after which the line clears itself. The bar
/// never moves back. Lives as a local object on the main thread.
class StatusProgress {
public:
    /// How long the full bar stays after the operation ended, in milliseconds.
    static constexpr int END_TIMEOUT = 500;

    StatusProgress(const wxString& text, bool show);
    ~StatusProgress();
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    /// Raises the bar to `percent`: true when `percent` lies within 0..100 and is greater than
    /// the highest value so far (also when nothing is shown), else false and nothing changes.
    bool update(int percent);
    /// `update(int)` with `percent` rounded down.
    bool update(double percent);
    /// `update(floor(done / total * 100))` when total is not 0 and done is not greater than
    /// total, else `update(0)`.
    bool update(int done, int total);

    /// The highest percentage so far (0 at the start).
    int getPercent() const { return m_percent; }

private:
    bool m_show;
    wxString m_text;
    int m_percent = 0;
};
