/*
 * Splits the page's height on each size change between the stretched window and the shown panels,
 * by writing the panels' minimal heights; the page's sizer then places them. onSize gathers what
 * each shown panel wants, roomFor takes off the other windows, and share divides what is left. The
 * heights set and wanted are kept between size events, so a panel squeezed on a short page can
 * grow back later.
 */
#include "app/mainframe/SidePanelColumnFit.h"

#include <wx/sizer.h>
#include <wx/window.h>

#include <algorithm>

SidePanelColumnFit::SidePanelColumnFit(wxWindow* page, wxWindow* stretched,
                                       std::vector<wxWindow*> panels, const int* least,
                                       const int* head)
    : m_page(page), m_stretched(stretched), m_panels(std::move(panels)), m_least(least),
      m_head(head)
{
    // Bound handlers run before the page's own layout on a size change.
    m_page->Bind(wxEVT_SIZE, &SidePanelColumnFit::onSize, this);
}

SidePanelColumnFit::~SidePanelColumnFit()
{
    // The weak reference turns null once the page is destroyed, and then there is nothing left to
    // unbind from.
    if (m_page) {
        m_page->Unbind(wxEVT_SIZE, &SidePanelColumnFit::onSize, this);
    }
}

// Works in two passes. With room 300, least 80, head 30 and panels wanting 200 and 50, the first
// pass gives 80, 80 and 50 and leaves 90; the second gives those 90 to the first panel, so the
// result is 80, 170, 50.
std::vector<int> SidePanelColumnFit::share(int room, const std::vector<int>& wanted, int least,
                                           int head)
{
    std::vector<int> heights(wanted.size() + 1, 0);
    int rest = std::max(room, 0);
    heights[0] = std::min(least, rest);
    rest -= heights[0];
    // Each panel's head and two rows, in the order of the panels; less room gives the head alone
    // or nothing.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const int full = std::min(least, wanted[i]);
        int height = std::min(full, rest);
        if (height < full) {
            // With least 80 and head 30, a rest of 50 gives 30, and the next panel, finding 20,
            // gets 0.
            height = height >= std::min(head, wanted[i]) ? std::min(head, wanted[i]) : 0;
        }
        heights[i + 1] = height;
        rest -= height;
    }
    // Then the heights the panels want, in the same order; the stretched one takes the rest.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // A panel cut down in the first pass stays so; growing it by the few pixels left would
        // show a partial row.
        if (heights[i + 1] < std::min(least, wanted[i])) {
            continue;
        }
        const int more = std::min(wanted[i] - heights[i + 1], rest);
        heights[i + 1] += more;
        rest -= more;
    }
    heights[0] += rest;
    return heights;
}

int SidePanelColumnFit::roomFor(int pageHeight) const
{
    int room = pageHeight;
    wxSizer* sizer = m_page->GetSizer();
    if (sizer == nullptr) {
        return room;
    }
    for (wxSizerItem* item : sizer->GetChildren()) {
        wxWindow* window = item->GetWindow();
        if (!item->IsShown() || window == m_stretched ||
            std::find(m_panels.begin(), m_panels.end(), window) != m_panels.end()) {
            continue;
        }
        // Spacers and nested sizers have no window, so they are taken off too. The result may be
        // negative; share treats that as 0.
        room -= item->CalcMin().y;
    }
    return room;
}

void SidePanelColumnFit::onSize(wxSizeEvent& event)
{
    event.Skip();
    std::vector<wxWindow*> shown;
    std::vector<int> wanted;
    for (wxWindow* panel : m_panels) {
        if (!panel->IsShown()) {
            continue;
        }
        const int current = panel->GetMinSize().y;
        const auto set = m_set.find(panel);
        // A height equal to the one set here last is this object's own, and the older wish stands.
        // Without this test a squeezed height would become the wanted one.
        if (set == m_set.end() || set->second != current) {
            // Without a minimal height of its own a panel wants what its content needs.
            m_wanted[panel] = current >= 0 ? current : std::max(panel->GetEffectiveMinSize().y, 0);
        }
        shown.push_back(panel);
        wanted.push_back(m_wanted[panel]);
    }
    if (shown.empty()) {
        return;
    }
    const std::vector<int> heights =
        share(roomFor(m_page->GetClientSize().y), wanted, *m_least, *m_head);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        wxWindow* panel = shown[i];
        const int height = heights[i + 1];
        if (panel->GetMinSize().y != height) {
            panel->SetMinSize(wxSize(panel->GetMinSize().x, height));
        }
        m_set[panel] = height;
    }
}
