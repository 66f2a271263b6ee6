#pragma once

#include "data/Group.h"

#include <memory>

class Groupable;

/// Told by `GroupRegistry` about groups being created, changed, deleted and moved and about
/// members being added and removed, filtered by the subscription it was entered with. Every
/// hook does nothing by default; hooks run synchronously inside the changing call.
class GroupRegistryObserver {
public:
    virtual ~GroupRegistryObserver() = default;

    /// After a new group was stored (when the caller asked for notification).
    virtual void afterCreateGroup(std::weak_ptr<Group>) {}
    /// After a group command changed the name (`NAME`) or the members (`MEMBERS`).
    virtual void afterUpdateGroup(std::weak_ptr<Group>, Group::Property) {}
    /// Before a group leaves its project's list.
    virtual void beforeDeleteGroup(std::weak_ptr<Group>) {}
    /// After the group left the list; the pointer serves only to identify the group.
    virtual void afterDeleteGroup(Group*) {}
    virtual void afterMoveGroup(std::weak_ptr<Group>) {}
    virtual void afterAddMember(std::weak_ptr<Group>, std::weak_ptr<Groupable>) {}
    virtual void afterRemoveMember(std::weak_ptr<Group>, std::weak_ptr<Groupable>) {}
};
