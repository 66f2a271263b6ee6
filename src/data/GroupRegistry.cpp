/*
 * Keeps one ordered list of groups per project in a single process-wide store and tells observers
 * about each change. An operation first gets its project's entry, through `entryOf` when it may
 * create one and through `findEntry` when it must not, and then works on the list after the store
 * mutex has been released. The mutex covers the map itself, the recent group and the installed
 * removal function. Hooks are sent through the local `notify` helper with the mutex free, so a
 * hook may call back into the registry without blocking on it.
 */
#include "data/GroupRegistry.h"

#include "data/Project.h"
#include "data/RegistryObserverMap.h"
#include "data/Text.h"
#include "utils/Converter.h"

#include <wx/log.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using GroupList = GroupRegistry::GroupList;

struct Entry {
    GroupList groups;
    // Weak, so a group that was taken out of the list can still be reported as recent, but only
    // while somebody else keeps it alive.
    std::weak_ptr<Group> recent;
};

// Keys are compared by ownership, not by address, and all empty pointers count as equal, so groups
// without a project would share one entry. The key is a shared pointer and keeps its project alive
// until `bulkClear` erases the entry.
struct GroupStore {
    std::mutex mutex;
    // Map nodes stay where they are while other projectsWithGroups come and go, so an entry may be
    // used without the lock by the thread that works on its project.
    std::map<std::shared_ptr<Project>, Entry, std::owner_less<std::shared_ptr<Project>>> entries;
    // Null until `setRemoveFromGroup` is called; `deleteFromGroups` checks for that and then does
    // nothing.
    GroupRegistry::RemoveFromGroup removeFromGroup = nullptr;
};

GroupStore& groupStore()
{
    // Allocated once and never deleted, so the store is still usable by code that runs while
    // static objects are being destroyed at exit.
    static auto* instance = new GroupStore;
    return *instance;
}

RegistryObserverMap<GroupRegistryObserver>& groupObservers()
{
    static auto* instance = new RegistryObserverMap<GroupRegistryObserver>;
    return *instance;
}

// Never creates an entry, so a query about an unknown project leaves the map as it was. The
// pointer outlives the lock and stays good until `bulkClear` erases the entry; `clear` only
// empties the list in it.
Entry* findEntry(const std::shared_ptr<Project>& project)
{
    GroupStore& all = groupStore();
    std::lock_guard lock(all.mutex);
    const auto found = all.entries.find(project);
    return found == all.entries.end() ? nullptr : &found->second;
}

// Creates an empty entry when the project has none, which is why only `insert` uses it.
Entry& entryOf(const std::shared_ptr<Project>& project)
{
    GroupStore& all = groupStore();
    std::lock_guard lock(all.mutex);
    return all.entries[project];
}

/// The projectsWithGroups that have a list, in map order.
std::vector<std::shared_ptr<Project>> projectsWithGroups()
{
    GroupStore& all = groupStore();
    // Copies the keys so that the caller can go on to `getAllGroups`, which takes the same
    // non-recursive mutex again for each project.
    std::lock_guard lock(all.mutex);
    std::vector<std::shared_ptr<Project>> result;
    result.reserve(all.entries.size());
    for (const auto& entry : all.entries) {
        result.push_back(entry.first);
    }
    return result;
}

// Compares by address, so two groups with the same name stay distinct. Returns the end iterator
// when the group is not listed.
GroupList::iterator findIn(GroupList& groups, const Group* group)
{
    return std::find_if(groups.begin(), groups.end(),
                        [group](const auto& listed) { return listed.get() == group; });
}

template <class Hook> void notify(const Group& group, Hook&& hook)
{
    // The project is read from the group at the time of sending and held for the whole call, so
    // the raw pointer given to the observer map stays valid while hooks run.
    const std::shared_ptr<Project> project = group.getProject();
    groupObservers().notify(project.get(), std::forward<Hook>(hook));
}

/// Unlinks a listed group between the two delete notifications.
void unlink(GroupList& groups, const std::shared_ptr<Group>& group)
{
    notify(
        *group, [&group](GroupRegistryObserver& observer) { observer.beforeDeleteGroup(group); });
    // Searched only after the first hooks have run: a hook may have changed the list, and an
    // iterator taken earlier could then point to an erased node.
    const auto found = findIn(groups, group.get());
    if (found != groups.end()) {
        groups.erase(found);
    }
    // The group is used after it has left the list, so `group` must not refer to the list's own
    // element; the erase would have destroyed that pointer.
    notify(*group, [&group](GroupRegistryObserver& observer) {
        observer.afterDeleteGroup(group.get());
    });
}

}  // namespace

void GroupRegistry::enregisterObserver(GroupRegistryObserver& observer, bool activeOnly)
{
    groupObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void GroupRegistry::enregisterObserver(GroupRegistryObserver& observer,
                                       const Subscription& subscription)
{
    groupObservers().enregister(observer, subscription);
}

void GroupRegistry::deregisterObserver(GroupRegistryObserver& observer)
{
    groupObservers().deregister(observer);
}

std::shared_ptr<Group> GroupRegistry::create(const std::wstring& name,
                                             const std::shared_ptr<Project>& project, int index,
                                             bool notify)
{
    auto group = std::make_shared<Group>(name);
    // Must come before `insert`, which picks the list by the group's project.
    group->setProject(project);
    insert(group, index, notify);
    return group;
}

std::shared_ptr<Group> GroupRegistry::create(const std::string& name,
                                             const std::shared_ptr<Project>& project, int index,
                                             bool notify)
{
    return create(Converter::str2wstr(name), project, index, notify);
}

void GroupRegistry::insert(const std::shared_ptr<Group>& group, int index,
                           bool notify)
{
    if (!group) {
        return;
    }
    Entry& entry = entryOf(group->getProject());
    GroupList& groups = entry.groups;
    // Returning here also leaves the recent group as it was, so inserting a listed group again
    // does not make it recent.
    if (findIn(groups, group.get()) != groups.end()) {
        return;
    }
    // With three groups listed, index 1 places the new one between the first and the second, while
    // 3 and -1 both append.
    if (index >= 0 && index < static_cast<int>(groups.size())) {
        groups.insert(std::next(groups.begin(), index), group);
    } else {
        groups.push_back(group);
    }
    {
        // `getRecent` reads this field under the same mutex, so it is written under it too. The
        // block ends before the notification so that hooks run unlocked.
        std::lock_guard lock(groupStore().mutex);
        entry.recent = group;
    }
    // The `notify` parameter hides the helper of the same name, hence the `::` in the call.
    if (notify) {
        ::notify(*group, [&group](GroupRegistryObserver& observer) {
            observer.afterCreateGroup(group);
        });
    }
}

void GroupRegistry::remove(const std::shared_ptr<Group>& group)
{
    if (!group) {
        return;
    }
    Entry* entry = findEntry(group->getProject());
    // The check belongs here because `unlink` sends both delete notifications whether or not it
    // finds the group.
    if (entry == nullptr || findIn(entry->groups, group.get()) == entry->groups.end()) {
        return;
    }
    unlink(entry->groups, group);
}

void GroupRegistry::clear(const std::shared_ptr<Project>& project)
{
    Entry* entry = findEntry(project);
    if (entry == nullptr) {
        return;
    }
    // Iterates over a copy, since `unlink` erases from the real list. The copy also keeps each
    // group alive until its `afterDeleteGroup` has been sent.
    const GroupList groups = entry->groups;
    for (const std::shared_ptr<Group>& group : groups) {
        unlink(entry->groups, group);
    }
    // Locked only after the loop, because the hooks run inside it. The final clearing also drops
    // groups that a hook inserted meanwhile.
    GroupStore& all = groupStore();
    std::lock_guard lock(all.mutex);
    const auto found = all.entries.find(project);
    if (found != all.entries.end()) {
        // The recent group survives a clear; only the list goes.
        found->second.groups.clear();
    }
}

void GroupRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    GroupStore& all = groupStore();
    std::lock_guard lock(all.mutex);
    // Destroys the entry itself, so pointers obtained earlier from `findEntry` for this project
    // must no longer be used.
    all.entries.erase(project);
}

void GroupRegistry::moveBefore(const std::shared_ptr<Group>& group,
                               const std::shared_ptr<Group>& before)
{
    // A null group gets no entry and so ends in the same warning as an unlisted one.
    Entry* entry = group ? findEntry(group->getProject()) : nullptr;
    const auto found = entry ? findIn(entry->groups, group.get()) : GroupList::iterator();
    if (entry == nullptr || found == entry->groups.end()) {
        wxLogWarning("GroupRegistry::moveBefore: Group not in registry");
        return;
    }
    GroupList& groups = entry->groups;
    groups.erase(found);
    // Searched after the erase, which leaves iterators to other list elements valid. From A, B, C,
    // moving C before A gives C, A, B; moving A with a null `before` gives B, C, A.
    const auto place = before ? findIn(groups, before.get()) : groups.end();
    groups.insert(place, group);
    notify(
        *group, [&group](GroupRegistryObserver& observer) { observer.afterMoveGroup(group); });
}

GroupList GroupRegistry::getAllGroups(const std::shared_ptr<Project>& project)
{
    const Entry* entry = findEntry(project);
    // Callers get their own list, so they may loop over it while the registry changes.
    return entry ? entry->groups : GroupList();
}

std::shared_ptr<Group> GroupRegistry::getRecent(const std::shared_ptr<Project>& project)
{
    const Entry* entry = findEntry(project);
    if (entry == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(groupStore().mutex);
    return entry->recent.lock();
}

int GroupRegistry::getGroupIndex(const std::shared_ptr<Group>& group)
{
    if (!group) {
        return 0;
    }
    Entry* entry = findEntry(group->getProject());
    if (entry == nullptr) {
        return 0;
    }
    // For an unlisted group the search yields the end, so with three groups the result is 3, one
    // past the last valid index.
    return static_cast<int>(
        std::distance(entry->groups.begin(), findIn(entry->groups, group.get())));
}

std::shared_ptr<Group> GroupRegistry::getGroup(const Group* group)
{
    if (group == nullptr) {
        return nullptr;
    }
    // The pointer is dereferenced to learn the project, so it must point to a group that still
    // exists.
    Entry* entry = findEntry(group->getProject());
    if (entry == nullptr) {
        return nullptr;
    }
    const auto found = findIn(entry->groups, group);
    return found == entry->groups.end() ? nullptr : *found;
}

std::shared_ptr<Group> GroupRegistry::getGroup(const std::wstring& name,
                                               const std::shared_ptr<Project>& project)
{
    const Entry* entry = findEntry(project);
    if (entry == nullptr) {
        return nullptr;
    }
    const auto found =
        std::find_if(entry->groups.begin(), entry->groups.end(),
                     [&name](const auto& group) { return group->getName() == name; });
    return found == entry->groups.end() ? nullptr : *found;
}

std::shared_ptr<Group> GroupRegistry::getGroup(int id)
{
    // The cast gives null when the id belongs to another kind of item, and the called overload
    // turns null into null.
    return getGroup(dynamic_cast<const Group*>(DataItem::findById(id)));
}

std::shared_ptr<Group> GroupRegistry::getSuccessor(const std::shared_ptr<Group>& group)
{
    if (!group) {
        return nullptr;
    }
    Entry* entry = findEntry(group->getProject());
    if (entry == nullptr) {
        return nullptr;
    }
    const auto found = findIn(entry->groups, group.get());
    // The end test must come first, because advancing the end iterator is undefined.
    if (found == entry->groups.end() || std::next(found) == entry->groups.end()) {
        return nullptr;
    }
    return *std::next(found);
}

std::list<std::shared_ptr<Text>> GroupRegistry::getTextMembers(const std::shared_ptr<Group>& group)
{
    std::list<std::shared_ptr<Text>> texts;
    if (!group) {
        return texts;
    }
    for (const auto& member : group->getMember()) {
        // An expired member locks to null and the cast keeps it null, so dead members and other
        // kinds are both skipped.
        if (auto text = std::dynamic_pointer_cast<Text>(member.lock())) {
            texts.push_back(std::move(text));
        }
    }
    return texts;
}

GroupList GroupRegistry::getGroupsWithGroupable(const std::weak_ptr<Groupable>& item)
{
    GroupList result;
    if (item.expired()) {
        return result;
    }
    // Works on copies of the project keys and of each list, so the result does not depend on later
    // changes to the registry.
    for (const auto& project : projectsWithGroups()) {
        for (const auto& group : getAllGroups(project)) {
            if (group->contains(item)) {
                result.push_back(group);
            }
        }
    }
    return result;
}

std::wstring GroupRegistry::testTitle(const std::wstring& name,
                                      const std::shared_ptr<Project>& project)
{
    const GroupList groups = getAllGroups(project);
    const auto taken = [&groups](const std::wstring& candidate) {
        return std::any_of(groups.begin(), groups.end(), [&candidate](const auto& group) {
            return group->getName() == candidate;
        });
    };
    std::wstring candidate = name;
    // The suffix is always added to the original name, not to the last candidate: with "A" and
    // "A_1" taken, the result is "A_2", not "A_1_1".
    for (int counter = 1; taken(candidate); ++counter) {
        candidate = name + L"_" + std::to_wstring(counter);
    }
    return candidate;
}

void GroupRegistry::updateNotification(const std::weak_ptr<Group>& group, Group::Property property)
{
    // Held until all hooks have returned, so the group cannot vanish between two observers.
    const std::shared_ptr<Group> live = group.lock();
    if (!live) {
        return;
    }
    notify(*live, [&live, property](GroupRegistryObserver& observer) {
        observer.afterUpdateGroup(live, property);
    });
}

void GroupRegistry::afterAddMemberNotification(const std::weak_ptr<Group>& group,
                                               const std::weak_ptr<Groupable>& member)
{
    const std::shared_ptr<Group> live = group.lock();
    if (!live) {
        return;
    }
    notify(*live, [&live, &member](GroupRegistryObserver& observer) {
        observer.afterAddMember(live, member);
    });
}

void GroupRegistry::afterRemoveMemberNotification(const std::weak_ptr<Group>& group,
                                                  const std::weak_ptr<Groupable>& member)
{
    const std::shared_ptr<Group> live = group.lock();
    if (!live) {
        return;
    }
    notify(*live, [&live, &member](GroupRegistryObserver& observer) {
        observer.afterRemoveMember(live, member);
    });
}

void GroupRegistry::deleteFromGroups(const std::weak_ptr<Groupable>& item)
{
    // Keeps the item alive through the whole loop, even if a removal drops other references to it.
    const std::shared_ptr<Groupable> live = item.lock();
    if (!live) {
        return;
    }
    RemoveFromGroup removeFromGroup = nullptr;
    {
        // The function pointer is copied under the lock and called outside it; the search below
        // takes the same mutex and would deadlock if it were still held.
        std::lock_guard lock(groupStore().mutex);
        removeFromGroup = groupStore().removeFromGroup;
    }
    if (removeFromGroup == nullptr) {
        return;
    }
    // The groups are collected before the first removal, so changing memberships does not disturb
    // the iteration.
    for (const auto& group : getGroupsWithGroupable(live)) {
        removeFromGroup(group, live);
    }
}

GroupRegistry::RemoveFromGroup GroupRegistry::setRemoveFromGroup(RemoveFromGroup remove)
{
    std::lock_guard lock(groupStore().mutex);
    return std::exchange(groupStore().removeFromGroup, remove);
}
