#pragma once

#include "data/ProjectRegistryObserver.h"
#include "data/Subscription.h"
#include "utils/EnumNames.h"

#include <functional>
#include <memory>
#include <vector>

/// Creates, clears and removes projects and tells the `ProjectRegistryObserver`s about projects.
/// Notifications about a null project (or an event without one) are not sent.
///
/// The per-project item registries (codes, passages, groups, persons, meta information, AI
/// dialogs) are emptied through the cleaners they enter with `addRegistryCleaner`, so that this
/// registry needs none of them; the document registry and the command stacks are handled here.
///
/// Threads: only the main thread creates and removes projects, so observers hear about projects
/// on the main thread. The list of projects and the observers are guarded all the same, so that
/// a worker may look at the list while it reads a snapshot. A worker done with a snapshot hands
/// its removal back with `removeOnMainThread`.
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
    /// Unregisters the project between `beforeDeleteProject` and `afterDeleteProject`. In
    /// between, with their own notifications: the codes, the documents and the passages are
    /// cleared, the command stack is dropped, then the meta information and the AI dialogs are
    /// cleared; after that every registry (those cleared already included) drops whatever it
    /// still keeps of the project without notifications, so no entry is left behind. Nothing
    /// happens for a project that is not registered. The recent project is not reset.
    ///
    /// Main thread only: called on another thread it removes nothing and logs the misuse.
    static void remove(const std::shared_ptr<Project>& project);
    /// `remove` from any thread: at once on the main thread; from another thread the removal is
    /// queued to the main thread (`MainThread::post`) and runs there after the events queued
    /// before it, holding the project until then. Returns false when it could not be queued (no
    /// main loop runs: start-up, shut-down); the project then stays registered.
    static bool removeOnMainThread(std::shared_ptr<Project> project);
    /// `remove`, keeping the project and every item its registries listed alive in the object
    /// handed back, so that the caller decides on which thread their memory is freed: dropping
    /// it frees them, on any thread, once nothing else holds them (a snapshot that a worker
    /// wrote is freed there instead of pausing the main thread). Passages that no observer
    /// hears of leave first, quietly, with their store; then `remove` runs, and removes the
    /// prompt projects of the project's AI dialogs too. Main thread only, as `remove`; an
    /// unregistered project gives what it still holds and loses nothing.
    static std::shared_ptr<void> removeKeepingItems(std::shared_ptr<Project> project);
    /// Empties the registries of a project that stays registered (keeping its three codes, its
    /// command stack and its place): `beforeClearRegistries`, then without item notifications
    /// the passages, codes, documents and groups, then the AI dialogs, the meta information and
    /// the persons; then the special codes lose their memos and AI impulses and each gets a fresh
    /// empty comment memo; `afterClearRegistries`.
    /// Nothing happens for null.
    static void clearRegistries(const std::shared_ptr<Project>& project);
    /// The project created last; null before the first and once it was removed.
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
    /// while the project is removed (after `beforeDeleteProject`). Set by `installCommands` at
    /// start-up; until then projects get no command stack. Null functions do nothing. The
    /// setter hands back the hooks it replaced.
    struct CommandStackHooks {
        void (*create)(const std::shared_ptr<Project>& project) = nullptr;
        void (*remove)(const std::shared_ptr<Project>& project) = nullptr;
    };
    static CommandStackHooks setCommandStackHooks(CommandStackHooks hooks);

    /// The per-project item registries that `remove` and `clearRegistries` empty.
    enum class ItemRegistry { CODES, PASSAGES, GROUPS, PERSONS, META_INFO, AI_DIALOGS };
    /// How one item registry forgets a project. `clear` removes the project's items with the
    /// registry's own delete notifications; `bulkClear` drops everything the registry keeps of
    /// the project (lists, recent items, the entry itself) without notifications and must be
    /// harmless for a project the registry does not know or has cleared already. An empty
    /// `clear` falls back to `bulkClear`.
    struct RegistryCleaner {
        std::function<void(const std::shared_ptr<Project>&)> clear;
        std::function<void(const std::shared_ptr<Project>&)> bulkClear;
    };
    /// Enters the cleaner of an item registry, replacing the one it had; an empty cleaner takes
    /// it out. The registries of the data library (codes, passages, groups, meta information, AI
    /// dialogs) are entered from the start; each other registry enters its own once at start-up (or
    /// on its first use), before the first project is removed or cleared; until then that registry
    /// is skipped.
    ///
    /// Order of use. `remove`: `clear` of CODES, the documents, `clear` of PASSAGES, the
    /// command stack, `clear` of META_INFO and AI_DIALOGS; then `bulkClear` of CODES, PASSAGES,
    /// GROUPS, PERSONS, META_INFO, AI_DIALOGS and the documents. `clearRegistries`: `bulkClear`
    /// of PASSAGES, CODES, the documents, GROUPS, AI_DIALOGS, META_INFO, PERSONS (the code
    /// registry's `bulkClear` also empties the memo lists of the two special codes and the tree
    /// below the root code).
    static void addRegistryCleaner(ItemRegistry registry, RegistryCleaner cleaner);
    /// The cleaner entered for the registry (empty when none).
    static RegistryCleaner getRegistryCleaner(ItemRegistry registry);
};
