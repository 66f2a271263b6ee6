/*
 * Keeps pages under keys and moves shared windows between them, so that one window can appear on
 * several pages in turn. Callers add pages, request a slot per page and window, and register
 * callbacks in whatever order suits them; sync then brings the parents, sizers and callbacks in
 * line with the current page. It runs after changes to these tables once a current page exists.
 */
#pragma once

// Until the page book of the frame library is merged: the least of its interface the main
// window uses (pages by key, one shared window moved into the slot of the current page).

#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename Page> class Q7Book : public wxSimplebook {
public:
    Q7Book(wxWindow* parent, int id) : wxSimplebook(parent, id) {}

    bool addPage(wxPanel* page, Page key)
    {
        // The count before adding is the index that the new page gets.
        const std::size_t index = GetPageCount();
        if (!AddPage(page, wxString(), false)) {
            return false;
        }
        m_pageIndexes[key] = index;
        // The first page added becomes the current one, which lets sync run from then on.
        if (!m_hasCurrentPage) {
            m_currentPage = key;
            m_hasCurrentPage = true;
        }
        sync();
        return true;
    }

    wxPanel* requestSlot(Page key, wxWindow* window)
    {
        // The page may not have been added yet, so the slot starts as a child of the book; sync
        // moves it once the key has a page.
        auto* slot = new wxPanel(this, wxID_ANY);
        slot->SetSizer(new wxBoxSizer(wxVERTICAL));
        m_slots[key].emplace_back(window, slot);
        window->Reparent(slot);
        // A window may belong to one sizer only, and Reparent leaves the old sizer's entry in
        // place, so it is detached before the slot's sizer takes it.
        if (window->GetContainingSizer() != nullptr) {
            window->GetContainingSizer()->Detach(window);
        }
        slot->GetSizer()->Add(window, 1, wxEXPAND);
        slot->Layout();
        if (m_hasCurrentPage) {
            sync();
        }
        return slot;
    }

    void registerPageAware(Page key, void* owner, std::function<void(bool)> callback)
    {
        m_pageAware[key].emplace_back(owner, std::move(callback));
        if (m_hasCurrentPage) {
            sync();
        }
    }

    bool setSelection(Page key)
    {
        const auto found = m_pageIndexes.find(key);
        if (found == m_pageIndexes.end()) {
            return false;
        }
        // The key is switched and synced first, so the shared windows already sit in the new
        // page's slots when that page is shown.
        m_currentPage = key;
        m_hasCurrentPage = true;
        sync();
        return SetSelection(found->second) != wxNOT_FOUND;
    }

    bool setSlotVisible(Page key, wxWindow* window, bool show)
    {
        for (auto& [shared, slot] : m_slots[key]) {
            if (shared == window) {
                slot->Show(show);
                slot->GetParent()->Layout();
                Layout();
                return true;
            }
        }
        return false;
    }

    Page getCurrentPage() const
    {
        if (!m_hasCurrentPage) {
            throw std::runtime_error("No current page available");
        }
        return m_currentPage;
    }

private:
    // Works in an order that matters: slots go to their pages, the other pages' slots release the
    // shared windows, and only then do the current page's slots take them. Adding before releasing
    // would leave a window in two sizers.
    void sync()
    {
        for (auto& [key, pairs] : m_slots) {
            const auto index = m_pageIndexes.find(key);
            if (index == m_pageIndexes.end()) {
                continue;
            }
            for (auto& [window, slot] : pairs) {
                if (slot->GetParent() != GetPage(index->second)) {
                    slot->Reparent(GetPage(index->second));
                }
            }
        }
        for (auto& [key, pairs] : m_slots) {
            if (key == m_currentPage) {
                continue;
            }
            for (auto& [window, slot] : pairs) {
                slot->GetSizer()->Detach(window);
                slot->Layout();
            }
        }
        for (auto& [window, slot] : m_slots[m_currentPage]) {
            window->Reparent(slot);
            // Sync runs often with the window already in place; without this test it would be
            // added again.
            if (slot->GetSizer()->GetItem(window) == nullptr) {
                slot->GetSizer()->Add(window, 1, wxEXPAND);
            }
            slot->Layout();
        }
        // Callbacks run on each sync, even when their page's state has not changed, so they must
        // tolerate repeats. They must not register another callback from inside, as that changes
        // the list being walked.
        for (auto& [key, list] : m_pageAware) {
            for (auto& [owner, callback] : list) {
                callback(key == m_currentPage);
            }
        }
    }

    std::map<Page, std::size_t> m_pageIndexes;
    std::map<Page, std::vector<std::pair<wxWindow*, wxPanel*>>> m_slots;
    std::map<Page, std::vector<std::pair<void*, std::function<void(bool)>>>> m_pageAware;
    Page m_currentPage{};
    // Needed beside the key, because a value-initialised key may equal that of a real page.
    bool m_hasCurrentPage = false;
};
