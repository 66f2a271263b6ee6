#pragma once

#include "data/Group.h"
#include "data/GroupRegistryObserver.h"
#include "data/Subscription.h"

#include <list>
#include <memory>
#include <string>

class Groupable;
class Project;
class Text;

/// The groups of every project in user order, with the most recent group of each project and
/// the group notifications. Static members only. A group stands at most once in the list of its
/// own project (`DataItem::getProject`); the registry holds it, the recent group is weak.
///
/// The group commands make every user change and call the notification senders for name and
/// member changes; creation, deletion and moves are announced by the operations themselves.
///
/// Threads: the map from project to list is guarded, so a worker may work on the groups of its
/// own project (a snapshot) while the main thread works on others. The list of one project is
/// used by one thread at a time; notifications run on that thread without a lock held.
class GroupRegistry {
public:
    using GroupList = std::list<std::shared_ptr<Group>>;

    GroupRegistry() = delete;

    /// `activeOnly`: only about groups of the `ACTIVE_READY` project. Entering again replaces
    /// the subscription; observers are told in the order they were first entered.
    static void enregisterObserver(GroupRegistryObserver& observer, bool activeOnly);
    static void enregisterObserver(GroupRegistryObserver& observer,
                                   const Subscription& subscription);
    /// Nothing happens for an observer that is not entered.
    static void deregisterObserver(GroupRegistryObserver& observer);

    /// Makes a group with the name in `project` and inserts it (see `insert`).
    static std::shared_ptr<Group> create(const std::wstring& name,
                                         const std::shared_ptr<Project>& project, int index,
                                         bool notify);
    /// The same with a UTF-8 name.
    static std::shared_ptr<Group> create(const std::string& name,
                                         const std::shared_ptr<Project>& project, int index,
                                         bool notify);
    /// Lists the group in its project before the group at `index` (negative or beyond the end:
    /// appended), makes it the project's recent group and, with `notify`, sends
    /// `afterCreateGroup`. A group listed already changes and sends nothing.
    static void insert(const std::shared_ptr<Group>& group, int index, bool notify);
    /// Takes a listed group out between `beforeDeleteGroup` and `afterDeleteGroup`; nothing for
    /// an unlisted one. The recent group stays.
    static void remove(const std::shared_ptr<Group>& group);
    /// Removes every group of the project, first to last, with both delete notifications, then
    /// forgets the list. The recent group stays.
    static void clear(const std::shared_ptr<Project>& project);
    /// Forgets the project's list and recent group without notifications.
    static void bulkClear(const std::shared_ptr<Project>& project);
    /// Puts the group before `before` (at the end when `before` is null or not in the list) and
    /// sends `afterMoveGroup`. An unlisted group is logged as a warning and changes nothing.
    static void moveBefore(const std::shared_ptr<Group>& group,
                           const std::shared_ptr<Group>& before);

    /// A copy of the project's list.
    static GroupList getAllGroups(const std::shared_ptr<Project>& project);
    /// The group inserted last into the project; null when none or when it no longer exists.
    static std::shared_ptr<Group> getRecent(const std::shared_ptr<Project>& project);
    /// 0 for null; the position in its project's list; the number of groups when unlisted.
    static int getGroupIndex(const std::shared_ptr<Group>& group);
    /// The listed shared pointer of the group; null for null or an unlisted group.
    static std::shared_ptr<Group> getGroup(const Group* group);
    /// The first group of the project named exactly `name`; null when none.
    static std::shared_ptr<Group> getGroup(const std::wstring& name,
                                           const std::shared_ptr<Project>& project);
    /// The listed group with that item id; null when the id names no listed group.
    static std::shared_ptr<Group> getGroup(int id);
    /// The next group of the project; null when last or unlisted.
    static std::shared_ptr<Group> getSuccessor(const std::shared_ptr<Group>& group);
    /// The live member texts in member order (not the texts of member AI dialogs).
    static std::list<std::shared_ptr<Text>> getTextMembers(const std::shared_ptr<Group>& group);
    /// Every group of every project that contains the item, project by project in list order.
    static GroupList getGroupsWithGroupable(const std::weak_ptr<Groupable>& item);
    /// `name`, or `name` + "_" + n with the smallest n from 1 that no group of the project
    /// bears (exact, case-sensitive).
    static std::wstring testTitle(const std::wstring& name,
                                  const std::shared_ptr<Project>& project);

    /// Senders for the group commands; nothing is sent for a group that no longer exists.
    static void updateNotification(const std::weak_ptr<Group>& group, Group::Property property);
    static void afterAddMemberNotification(const std::weak_ptr<Group>& group,
                                           const std::weak_ptr<Groupable>& member);
    static void afterRemoveMemberNotification(const std::weak_ptr<Group>& group,
                                              const std::weak_ptr<Groupable>& member);

    /// When the item still exists, removes it from every group that contains it through the
    /// installed removal (the remove-from-group command, executed as history).
    static void deleteFromGroups(const std::weak_ptr<Groupable>& item);

    /// How `deleteFromGroups` takes an item out of one group: `installCommands` sets a function
    /// that executes the remove-from-group command. Until then nothing is removed. The setter
    /// hands back the function it replaced.
    using RemoveFromGroup = void (*)(const std::shared_ptr<Group>& group,
                                     const std::shared_ptr<Groupable>& member);
    static RemoveFromGroup setRemoveFromGroup(RemoveFromGroup remove);
};
