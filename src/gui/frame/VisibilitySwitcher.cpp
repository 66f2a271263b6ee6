/*
 * Applies one visibility rule to all registered members: showOnly and show differ in the predicate
 * they hand to apply, which walks the three maps. Members have to be added before the call that is
 * to affect them.
 */
#include "gui/frame/VisibilitySwitcher.h"

#include <wx/sizer.h>
#include <wx/window.h>

int VisibilitySwitcher::createId()
{
    return ++s_nextId;
}

void VisibilitySwitcher::addWindow(int id, wxWindow* window)
{
    m_windows[id].push_back(window);
}

void VisibilitySwitcher::addSizerItem(int id, wxSizerItem* item)
{
    m_sizerItems[id].push_back(item);
}

void VisibilitySwitcher::addSizer(int id, wxSizer* sizer)
{
    m_sizers[id].push_back(sizer);
}

template <typename Visible> bool VisibilitySwitcher::apply(Visible visible)
{
    bool changed = false;
    for (auto& [group, windows] : m_windows) {
        for (wxWindow* window : windows) {
            // Show stands left of the || so that it runs for every window, even after a change was
            // found.
            changed = window->Show(visible(group)) || changed;
        }
    }
    // Showing sizer items reports no change, so having any such member counts as one.
    bool sizerMembers = false;
    for (auto& [group, items] : m_sizerItems) {
        for (wxSizerItem* item : items) {
            item->Show(visible(group));
        }
        sizerMembers = sizerMembers || !items.empty();
    }
    for (auto& [group, sizers] : m_sizers) {
        for (wxSizer* sizer : sizers) {
            sizer->ShowItems(visible(group));
        }
        sizerMembers = sizerMembers || !sizers.empty();
    }
    return changed || sizerMembers;
}

bool VisibilitySwitcher::showOnly(int id)
{
    if (id == m_shownId) {
        return false;
    }
    const bool result = apply([id](int group) { return group == id; });
    m_shownId = id;
    return result;
}

bool VisibilitySwitcher::show(bool visible)
{
    return apply([visible](int) { return visible; });
}
