#pragma once

#include "gui/utils/GuiUtils.h"

#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

/// A page book without tabs whose pages are keyed by the values of the enumeration `Page`, and
/// whose pages can share windows: a shared window exists once and lives in a placeholder panel
/// (a slot) on each page that shows it; the book moves it into the slot of the current page.
/// Other parties register page-aware callbacks and are told on every change whether their page
/// is the current one. The book owns its slots and callbacks, not the shared windows.
///
/// The first page added becomes current; from then on there always is a current page. After
/// every add, slot request, registration and selection, each shared window of the current page
/// sits in that page's slot and is absent from the other pages' slot sizers. Main thread only.
template <typename Page> class Q7Book : public wxSimplebook {
public:
    /// Told whether its page is the current one.
    using PageAwareCallback = std::function<void(bool)>;

    Q7Book(wxWindow* parent, int id)
        : wxSimplebook(parent, id, wxDefaultPosition, wxDefaultSize, 0, wxEmptyString)
    {
    }
    ~Q7Book() override = default;

    /// Appends `page` under `key` (not selected); the first page becomes current. False when the
    /// book refused the page; nothing changes then.
    bool addPage(wxPanel* page, Page key)
    {
        const std::size_t index = GetPageCount();
        if (!AddPage(page, wxEmptyString, false)) {
            return false;
        }
        m_pageIndexes[key] = index;
        if (!m_hasCurrentPage) {
            m_currentPage = key;
            m_hasCurrentPage = true;
        }
        synchroniseAndNotify();
        return true;
    }

    /// A new slot panel for `window` on page `key`, holding the window until another page's slot
    /// takes it; the caller places the slot in the page's sizer. Requesting one window for
    /// several pages gives one slot per page.
    wxPanel* requestSlot(Page key, wxWindow* window)
    {
        auto* slot = new wxPanel(this, wxID_ANY);
        slot->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_slots[key].emplace_back(window, slot);
        window->Reparent(slot);
        if (wxSizer* containing = window->GetContainingSizer()) {
            containing->Detach(window);
        }
        slot->GetSizer()->Add(window, 1, wxEXPAND, 0);
        slot->Layout();
        if (m_hasCurrentPage) {
            synchroniseAndNotify();
        }
        return slot;
    }

    /// Registers `callback`, told on every change whether `key` is the current page (at once
    /// when there is a current page). `owner` only identifies the registration.
    void registerPageAware(Page key, void* owner, PageAwareCallback callback)
    {
        m_pageAware[key].emplace_back(owner, std::move(callback));
        if (m_hasCurrentPage) {
            synchroniseAndNotify();
        }
    }

    /// Makes `key` the current page: moves the shared windows, notifies, selects the page (with
    /// the page-change events) and gives the focus back to what had it inside a shared window,
    /// once the change has been laid out. False when `key` was never added or the book refused
    /// the page.
    bool setSelection(Page key)
    {
        const auto found = m_pageIndexes.find(key);
        if (found == m_pageIndexes.end()) {
            return false;
        }
        wxWindow* focused = wxWindow::FindFocus();
        wxWindow* focusedShared = findSharedWindowHolding(focused);
        m_currentPage = key;
        m_hasCurrentPage = true;
        synchroniseAndNotify();
        const int previous = SetSelection(found->second);
        if (previous != wxNOT_FOUND && focusedShared != nullptr) {
            CallAfter([before = wxWeakRef<wxWindow>(focused),
                       shared = wxWeakRef<wxWindow>(focusedShared)] {
                if (before && before->IsShownOnScreen() && before->IsEnabled()) {
                    before->SetFocus();
                } else if (shared && shared->IsShownOnScreen() && shared->IsEnabled()) {
                    shared->SetFocus();
                }
            });
        }
        return previous != wxNOT_FOUND;
    }

    /// Shows or hides the slot of `window` on page `key` and lays out around it; false when
    /// there is no such slot.
    bool setSlotVisible(Page key, wxWindow* window, bool show)
    {
        wxPanel* slot = getSlot(key, window);
        if (slot == nullptr) {
            return false;
        }
        slot->Show(show);
        if (wxWindow* parent = slot->GetParent()) {
            parent->Layout();
        }
        Layout();
        return true;
    }

    /// Gives each slot of an added page that page as its parent.
    void syncSlotParenting()
    {
        for (auto& [key, pairs] : m_slots) {
            const auto index = m_pageIndexes.find(key);
            if (index == m_pageIndexes.end()) {
                continue;
            }
            wxWindow* page = GetPage(index->second);
            for (auto& pair : pairs) {
                if (pair.second->GetParent() != page) {
                    pair.second->Reparent(page);
                }
            }
        }
    }

    /// Takes the shared windows out of the other pages' slot sizers and puts them into the
    /// current page's slots, in request order.
    void syncSharedComponents()
    {
        for (auto& [key, pairs] : m_slots) {
            if (m_hasCurrentPage && key == m_currentPage) {
                continue;
            }
            for (auto& [window, slot] : pairs) {
                if (wxSizer* sizer = slot->GetSizer()) {
                    sizer->Detach(window);
                    slot->Layout();
                }
            }
        }
        if (!m_hasCurrentPage) {
            return;
        }
        const auto current = m_slots.find(m_currentPage);
        if (current == m_slots.end()) {
            return;
        }
        for (auto& [window, slot] : current->second) {
            if (window->GetParent() != slot) {
                window->Reparent(slot);
            }
            wxSizer* sizer = slot->GetSizer();
            if (sizer != nullptr && sizer->GetItem(window, false) == nullptr) {
                sizer->Add(window, 1, wxEXPAND, 0);
            }
            slot->Layout();
        }
    }

    /// The current page; throws std::runtime_error("No current page available") before the
    /// first page was added.
    Page getCurrentPage() const
    {
        if (!m_hasCurrentPage) {
            throw std::runtime_error("No current page available");
        }
        return m_currentPage;
    }
    bool hasCurrentPage() const { return m_hasCurrentPage; }

    /// The slot of `window` on page `key`, or null.
    wxPanel* getSlot(Page key, wxWindow* window) const
    {
        const auto found = m_slots.find(key);
        if (found == m_slots.end()) {
            return nullptr;
        }
        for (const auto& [shared, slot] : found->second) {
            if (shared == window) {
                return slot;
            }
        }
        return nullptr;
    }

private:
    void synchroniseAndNotify()
    {
        syncSlotParenting();
        syncSharedComponents();
        for (auto& [key, registrations] : m_pageAware) {
            const bool current = key == m_currentPage;
            // A callback may register further ones; walk by index over the grown list.
            for (std::size_t i = 0; i < registrations.size(); ++i) {
                const PageAwareCallback callback = registrations[i].second;
                callback(current);
            }
        }
    }

    wxWindow* findSharedWindowHolding(wxWindow* focused) const
    {
        if (focused == nullptr) {
            return nullptr;
        }
        for (const auto& [key, pairs] : m_slots) {
            for (const auto& [window, slot] : pairs) {
                if (GuiUtils::isChildOf(window, focused)) {
                    return window;
                }
            }
        }
        return nullptr;
    }

    std::unordered_map<Page, std::size_t> m_pageIndexes;
    std::unordered_map<Page, std::vector<std::pair<wxWindow*, wxPanel*>>> m_slots;
    std::unordered_map<Page, std::vector<std::pair<void*, PageAwareCallback>>> m_pageAware;
    Page m_currentPage{};
    bool m_hasCurrentPage = false;
};
