#pragma once

#include <list>
#include <map>

class wxSizer;
class wxSizerItem;
class wxWindow;

/// Groups windows, sizer items and sizers under integer ids and shows one group at a time,
/// hiding the members of every other group. Owns none of its members: the owner keeps them alive
/// while it uses the switcher. Main thread only.
class VisibilitySwitcher {
public:
    /// A new group id, unique in the process (the first is 1).
    static int createId();

    /// Adds a member to group `id`; no visibility changes.
    void addWindow(int id, wxWindow* window);
    void addSizerItem(int id, wxSizerItem* item);
    void addSizer(int id, wxSizer* sizer);

    /// Shows group `id` and hides all others; an id without members hides everything. False,
    /// touching nothing, when `id` is the group shown by the previous call. Otherwise true when a
    /// window's visibility changed or any sizer item or sizer is a member.
    bool showOnly(int id);
    /// Shows or hides every member of every group; the shown group is not changed. The result
    /// is formed as in `showOnly`.
    bool show(bool visible);
    bool hide() { return show(false); }

    /// The group shown by the last `showOnly`; -1 before the first.
    int getShownId() const { return m_shownId; }

private:
    template <typename Visible> bool apply(Visible visible);

    int m_shownId = -1;
    std::map<int, std::list<wxWindow*>> m_windows;
    std::map<int, std::list<wxSizerItem*>> m_sizerItems;
    std::map<int, std::list<wxSizer*>> m_sizers;

    static inline int s_nextId = 0;
};
