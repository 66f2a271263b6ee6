#pragma once

#include "data/ProjectRegistryObserver.h"
#include "data/Subscription.h"
#include "utils/EnumNames.h"

#include <memory>
#include <vector>

/// Creates and removes projects and tells the `ProjectRegistryObserver`s about projects.
/// Notifications about a null project (or an event without one) are not sent.
///
/// Threads: the list of projects and the observers are guarded, so a worker may create and
/// remove a project of its own (a snapshot) while the main thread works on others. Observers
/// hear about a project on the thread that works on it.
class ProjectRegistry {
public:
    ProjectRegistry() = delete;

    /// Makes, registers and returns a new project (`DEFAULT`, `INACTIVE_READY`) with its root
    /// code "Codes", its memo code and its AI memo code (named in the chosen language), each
    /// special code holding one empty comment memo; the project becomes the recent project;
    /// then sends `afterCreateProject`.
    static std::shared_ptr<Project> create();
    /// Gives the memo code, then the AI memo code, a new empty memo (registered without
    /// notification) when it has no plain memo.
    static void ensureSpecialCodeComments(const std::shared_ptr<Project>& project);
    /// Unregisters the project between `beforeDeleteProject` and `afterDeleteProject`, clearing
    /// its documents in between; nothing happens for a project that is not registered.
    static void remove(const std::shared_ptr<Project>& project);
    /// The project created last (kept after it was removed); null before the first.
    static std::shared_ptr<Project> getRecent();
    /// The registered projects in creation order.
    static std::vector<std::shared_ptr<Project>> getProjects();

    static void afterCreateNotification(Project* project);
    static void beforeDeleteNotification(Project* project);
    static void afterDeleteNotification(Project* project);
    static void beforeClearRegistryNotification(Project* project);
    static void afterClearRegistryNotification(const std::shared_ptr<Project>& project);
    static void afterInitNotification(const std::shared_ptr<Project>& project);
    static void beforeUpdateNotification(const std::shared_ptr<ProjectEvent>& event);
    static void afterUpdateNotification(const std::shared_ptr<ProjectEvent>& event);
    /// `afterUpdateProject` only for the observers that filter by state, let the project's
    /// present state through and did not let `oldState` through: those that missed the change.
    static void flushPropertyNotification(const std::shared_ptr<ProjectEvent>& event,
                                          ProjectState oldState);

    /// `activeOnly` true: only about the project that is `ACTIVE_READY`; false: about all.
    static void enregisterObserver(ProjectRegistryObserver& observer, bool activeOnly);
    static void enregisterObserver(ProjectRegistryObserver& observer,
                                   const Subscription& subscription);
    static void deregisterObserver(ProjectRegistryObserver& observer);

    /// How the command layer follows the projects: `create` makes a project's command stack
    /// right after the project is registered (before `afterCreateProject`), `remove` drops it
    /// while the project is removed (after `beforeDeleteProject`). Installed once by the command
    /// registry when it is linked in; until then projects get no command stack. Null functions
    /// do nothing.
    struct CommandStackHooks {
        void (*create)(const std::shared_ptr<Project>& project) = nullptr;
        void (*remove)(const std::shared_ptr<Project>& project) = nullptr;
    };
    static void setCommandStackHooks(CommandStackHooks hooks);
};
