#pragma once

#include "gui/utils/TextFitProbe.h"

#include <wx/dc.h>
#include <wx/window.h>

#include <map>
#include <vector>

namespace drawntexts {

/// The texts each window drew while it lives, as the screen shows them (a cut label as cut),
/// in drawing order; `clear` before the paint to look at.
class DrawnTexts : public TextFitProbe {
public:
    DrawnTexts() : m_previous(TextFitProbe::install(this)) {}
    ~DrawnTexts() override { TextFitProbe::install(m_previous); }
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;

    /// A text as drawn, with the rectangle it took in the coordinates of its drawing (a
    /// painted element draws in its own: its size is what compares across elements).
    struct Drawn {
        wxString text;
        wxRect rect;
    };

    void textDrawn(wxDC& dc, const wxString& text, const wxRect& rect) override
    {
        m_drawn[dc.GetWindow()].push_back(text);
        m_placed[dc.GetWindow()].push_back({text, rect});
    }
    void textCut(wxDC&, const wxString&) override {}
    void wordBroken(wxDC&, const wxString&) override {}
    void roomEntered(wxDC&, const wxRect&, const wxString&, bool) override {}
    void roomLeft() override {}

    void clear()
    {
        m_drawn.clear();
        m_placed.clear();
    }
    /// What `window` drew since the last `clear`.
    std::vector<wxString> of(const wxWindow* window) const
    {
        const auto found = m_drawn.find(window);
        return found != m_drawn.end() ? found->second : std::vector<wxString>();
    }

    /// What `window` drew since the last `clear`, with the rectangles it took.
    std::vector<Drawn> placedOf(const wxWindow* window) const
    {
        const auto found = m_placed.find(window);
        return found != m_placed.end() ? found->second : std::vector<Drawn>();
    }

private:
    std::map<const wxWindow*, std::vector<wxString>> m_drawn;
    std::map<const wxWindow*, std::vector<Drawn>> m_placed;
    TextFitProbe* m_previous;
};

}  // namespace drawntexts
