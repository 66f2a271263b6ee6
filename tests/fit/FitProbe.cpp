#include "FitProbe.h"

#include <wx/dc.h>

#include <algorithm>

namespace fitcheck {

namespace {

/// The rectangle in the DC's device coordinates (the window's client coordinates), with the
/// DC's origin, scale and transformation applied.
wxRect toDevice(const wxDC& dc, const wxRect& rect)
{
    const wxPoint a = dc.LogicalToDevice(rect.GetTopLeft());
    const wxPoint b = dc.LogicalToDevice(rect.GetTopLeft() + wxPoint(rect.width, rect.height));
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                  wxSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

}  // namespace

FitProbe::FitProbe() : m_previous(TextFitProbe::install(this))
{
}

FitProbe::~FitProbe()
{
    TextFitProbe::install(m_previous);
}

void FitProbe::textDrawn(wxDC& dc, const wxString& text, const wxRect& rect)
{
    wxWindow* window = dc.GetWindow();
    if (window == nullptr || text.Strip(wxString::both).empty()) {
        return;
    }
    DrawnText drawn;
    drawn.window = window;
    drawn.text = text;
    drawn.rect = toDevice(dc, rect);
    if (!m_rooms.empty()) {
        drawn.room = m_rooms.back().rect;
        drawn.owner = m_rooms.back().owner;
    }
    m_texts.push_back(drawn);
}

void FitProbe::textCut(wxDC& dc, const wxString& shown)
{
    wxWindow* window = dc.GetWindow();
    if (window == nullptr) {
        return;
    }
    DrawnText cut;
    cut.window = window;
    cut.text = shown;
    cut.cut = true;
    if (!m_rooms.empty()) {
        cut.room = m_rooms.back().rect;
        cut.owner = m_rooms.back().owner;
    }
    m_texts.push_back(cut);
}

void FitProbe::roomEntered(wxDC& dc, const wxRect& rect, const wxString& owner)
{
    m_rooms.push_back({toDevice(dc, rect), owner});
}

void FitProbe::roomLeft()
{
    if (!m_rooms.empty()) {
        m_rooms.pop_back();
    }
}

void FitProbe::forget(const wxWindow* top)
{
    std::erase_if(m_texts, [top](const DrawnText& text) {
        return !text.window || top == nullptr || wxGetTopLevelParent(text.window.get()) == top;
    });
}

}  // namespace fitcheck
