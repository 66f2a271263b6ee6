#pragma once

#include <wx/weakref.h>
#include <wx/window.h>

#include <map>
#include <vector>

class wxSizeEvent;

/// Shares a short column page among its side panels so that each stays readable: the stretching
/// first panel (the texts) keeps its head and two rows before the panels below it keep theirs,
/// in their order, and only then do those grow towards the heights they were given (by default
/// or by the user's splitter drag). A panel with less room than its head and two rows shows its
/// head alone, or nothing, never a cut head. The page's other windows (separators, the account
/// button) keep their heights.
///
/// It watches the page's size and sets the panels' minimal heights before the page lays them out;
/// a minimal height set by someone else meanwhile is taken as the panel's wanted height. Main
/// thread only; it lives as long as the page.
class SidePanelColumnFit {
public:
    /// `least` and `head` point at scaled heights kept current by their owner: a panel's head
    /// with two rows, and its head alone.
    SidePanelColumnFit(wxWindow* page, wxWindow* stretched, std::vector<wxWindow*> panels,
                       const int* least, const int* head);
    ~SidePanelColumnFit();
    SidePanelColumnFit(const SidePanelColumnFit&) = delete;
    SidePanelColumnFit& operator=(const SidePanelColumnFit&) = delete;

private:
    /// The heights of `stretched` (first) and of the panels, in their order, for a page of
    /// `room` pixels after its fixed windows, the panels wanting `wanted` each.
    static std::vector<int> share(int room, const std::vector<int>& wanted, int least, int head);

    void onSize(wxSizeEvent& event);
    /// The page's height left after the windows that are neither the stretched one nor a panel.
    int roomFor(int pageHeight) const;

    wxWeakRef<wxWindow> m_page;
    wxWindow* m_stretched;
    std::vector<wxWindow*> m_panels;
    const int* m_least;
    const int* m_head;
    /// Per panel, the minimal height this object set last and the height the panel wants.
    std::map<wxWindow*, int> m_set;
    std::map<wxWindow*, int> m_wanted;
};
