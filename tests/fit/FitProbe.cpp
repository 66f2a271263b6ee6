/*
 * Gathers a record for each text the drawing code reports as drawn, cut or broken, together with
 * the font, colour and room in force at that moment. Rooms form a stack, and a record takes the
 * innermost one. The event filter sees a paint event before the window's own handlers do, so the
 * old records are gone before the new drawing adds its own.
 */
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
    // The corner just past the rectangle, so the full width is scaled: x 10 and width 20 at scale
    // 2 give 20 to 60, width 40.
    const wxPoint b = dc.LogicalToDevice(rect.GetTopLeft() + wxPoint(rect.width, rect.height));
    // A mirrored axis swaps the corners, hence the minimum and the absolute difference.
    return wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                  wxSize(std::abs(b.x - a.x), std::abs(b.y - a.y)));
}

}  // namespace

FitProbe::FitProbe() : m_previous(TextFitProbe::install(this))
{
    // A window's texts of an earlier paint are dropped when it paints again.
    wxEvtHandler::AddFilter(this);
}

// Puts the earlier probe back, so nested probes must end in reverse order.
FitProbe::~FitProbe()
{
    wxEvtHandler::RemoveFilter(this);
    TextFitProbe::install(m_previous);
}

void FitProbe::textDrawn(wxDC& dc, const wxString& text, const wxRect& rect)
{
    wxWindow* window = dc.GetWindow();
    if (window == nullptr || text.Strip(wxString::both).empty()) {
        return;
    }
    DrawnText drawn = note(dc, text);
    drawn.rect = toDevice(dc, rect);
    m_texts.push_back(drawn);
}

int FitProbe::FilterEvent(wxEvent& event)
{
    if (event.GetEventType() == wxEVT_SIZE) {
        ++m_resizes;
    }
    if (event.GetEventType() == wxEVT_PAINT) {
        const wxObject* window = event.GetEventObject();
        m_painted.insert(window);
        std::erase_if(m_texts,
                      [window](const DrawnText& text) { return text.window.get() == window; });
    }
    // The event goes on to its normal handling.
    return Event_Skip;
}

DrawnText FitProbe::note(wxDC& dc, const wxString& text) const
{
    DrawnText drawn;
    drawn.window = dc.GetWindow();
    drawn.text = text;
    if (!m_rooms.empty()) {
        drawn.room = m_rooms.back().rect;
        drawn.owner = m_rooms.back().owner;
        drawn.enabled = m_rooms.back().enabled;
    }
    drawn.colour = dc.GetTextForeground();
    const wxFont font = dc.GetFont();
    drawn.large = font.IsOk() && font.GetWeight() >= wxFONTWEIGHT_BOLD &&
                  font.GetFractionalPointSize() >= 14.0;
    return drawn;
}

void FitProbe::textCut(wxDC& dc, const wxString& shown)
{
    if (dc.GetWindow() != nullptr) {
        // The rectangle stays empty here; only textDrawn sets it.
        DrawnText cut = note(dc, shown);
        cut.cut = true;
        m_texts.push_back(cut);
    }
}

void FitProbe::wordBroken(wxDC& dc, const wxString& text)
{
    if (dc.GetWindow() != nullptr) {
        DrawnText broken = note(dc, text);
        broken.broken = true;
        m_texts.push_back(broken);
    }
}

void FitProbe::roomEntered(wxDC& dc, const wxRect& rect, const wxString& owner, bool enabled)
{
    // An element inside a disabled one is disabled too.
    const bool usable = enabled && (m_rooms.empty() || m_rooms.back().enabled);
    m_rooms.push_back({toDevice(dc, rect), owner, usable});
}

void FitProbe::roomLeft()
{
    if (!m_rooms.empty()) {
        m_rooms.pop_back();
    }
}

void FitProbe::forget(const wxWindow* top)
{
    // Records of destroyed windows go in any case, and a null `top` drops them all.
    std::erase_if(m_texts, [top](const DrawnText& text) {
        return !text.window || top == nullptr || wxGetTopLevelParent(text.window.get()) == top;
    });
}

}  // namespace fitcheck
