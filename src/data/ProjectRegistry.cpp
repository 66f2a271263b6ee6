/*
 * Keeps the process-wide list of projects with the recent project, the command stack hooks and a
 * table of registry cleaners behind one mutex, and takes a project through creation, clearing and
 * removal. Functions copy what they need out of this state under the lock and let go of it before
 * they call hooks, cleaners or observers, so these may call back into the registry. Creation
 * registers first and announces last; removal announces, empties the registries, unregisters and
 * announces again. Observers live in a separate map, through which the notification methods reach
 * them.
 */
#include "data/ProjectRegistry.h"

#include "data/AIDialog.h"
#include "data/CodeRegistry.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PassageStore.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/ProjectSwitch.h"
#include "data/RegistryObserverMap.h"
#include "data/ReservedCodes.h"
#include "utils/MainThread.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using ItemRegistry = ProjectRegistry::ItemRegistry;
using Cleaners = std::array<ProjectRegistry::RegistryCleaner, 6>;

// Once built, the fields are read and changed only while `mutex` is held. `std::mutex` is not
// recursive: code that holds it must not call `getProjects`, `cleanersCopy` or another function
// that locks it again.
struct Projects {
    std::mutex mutex;
    std::vector<std::shared_ptr<Project>> registered;
    // A strong reference of its own besides the one in `registered`, so both have to go before a
    // removed project can be freed.
    std::shared_ptr<Project> recent;
    ProjectRegistry::CommandStackHooks stackHooks;
    // Indexed by the value of `ItemRegistry`: CODES is 0 and AI_DIALOGS is 5, which fills the six
    // slots. A further enumerator needs a larger array, or its index would run past the end.
    Cleaners cleaners;
};

// The static is initialised once even when several threads arrive together. The object is never
// deleted, so code that runs while the program ends can still use the list.
Projects& registeredProjects()
{
    static Projects* instance = [] {
        auto* made = new Projects;
        // The registries of this library that need no wiring from outside.
        made->cleaners[static_cast<int>(ItemRegistry::CODES)] = {&CodeRegistry::clear,
                                                                 &CodeRegistry::bulkClear};
        made->cleaners[static_cast<int>(ItemRegistry::AI_DIALOGS)] = {&AIDialogRegistry::clear,
                                                                      &AIDialogRegistry::bulkClear};
        made->cleaners[static_cast<int>(ItemRegistry::PASSAGES)] = {&PassageRegistry::clear,
                                                                    &PassageRegistry::bulkClear};
        made->cleaners[static_cast<int>(ItemRegistry::PERSONS)] = {&PersonRegistry::clear,
                                                                   &PersonRegistry::bulkClear};
        made->cleaners[static_cast<int>(ItemRegistry::META_INFO)] = {&MetaInfoRegistry::clear,
                                                                     &MetaInfoRegistry::bulkClear};
        // Removing a project empties its groups silently: their notifying clear is for users.
        made->cleaners[static_cast<int>(ItemRegistry::GROUPS)] = {{}, &GroupRegistry::bulkClear};
        return made;
    }();
    return *instance;
}

// Never deleted either, so an observer that deregisters during the destruction of static objects
// still finds the map.
RegistryObserverMap<ProjectRegistryObserver>& projectObservers()
{
    static auto* instance = new RegistryObserverMap<ProjectRegistryObserver>;
    return *instance;
}

// The shifted one is 64 bits wide, so bits 0 to 63 can be tested; a plain `int` would not reach
// beyond 31. With mask 6 (binary 110), bits 1 and 2 are set and bit 0 is not.
bool maskHasBit(std::uint64_t mask, int bit)
{
    return (mask & (std::uint64_t{1} << bit)) != 0;
}

// Cleaners run other registries' code and must not run under the mutex, hence the copy. A removal
// or clearing also works with one set of cleaners from start to end, even if `addRegistryCleaner`
// replaces one meanwhile.
Cleaners cleanersCopy()
{
    Projects& all = registeredProjects();
    std::lock_guard lock(all.mutex);
    return all.cleaners;
}

// Prefers the notifying function and falls back to the silent one; a slot with neither is skipped.
// Calling an empty `std::function` would throw, so the tests are needed.
void clearWithNotifications(const Cleaners& cleaners, ItemRegistry registry,
                            const std::shared_ptr<Project>& project)
{
    const ProjectRegistry::RegistryCleaner& cleaner = cleaners[static_cast<int>(registry)];
    if (cleaner.clear) {
        cleaner.clear(project);
    } else if (cleaner.bulkClear) {
        cleaner.bulkClear(project);
    }
}

// Uses only the silent function. A slot without one is skipped, even if it has a notifying
// `clear`.
void bulkClear(const Cleaners& cleaners, ItemRegistry registry,
               const std::shared_ptr<Project>& project)
{
    const ProjectRegistry::RegistryCleaner& cleaner = cleaners[static_cast<int>(registry)];
    if (cleaner.bulkClear) {
        cleaner.bulkClear(project);
    }
}

}  // namespace

std::shared_ptr<Project> ProjectRegistry::create()
{
    auto rootCode = std::make_shared<Code>(L"Codes");
    auto memoCode = std::make_shared<AllMemoCode>();
    memoCode->setName(languageText("ALL_MEMOS"));
    auto aiMemoCode = std::make_shared<AllAIMemoCode>();
    aiMemoCode->setName(languageText("AI_IMPULSES"));
    // The codes and the project refer to each other: the project's constructor takes the finished
    // codes, so they can learn their project only afterwards.
    auto project = std::make_shared<Project>(rootCode, memoCode, aiMemoCode);
    rootCode->setProject(project);
    memoCode->setProject(project);
    aiMemoCode->setProject(project);
    ProjectRegistry::CommandStackHooks hooks;
    {
        Projects& all = registeredProjects();
        std::lock_guard lock(all.mutex);
        // Both changes happen under one lock, so no other thread can see a recent project that has
        // not been listed yet.
        all.recent = project;
        all.registered.push_back(project);
        hooks = all.stackHooks;
    }
    if (hooks.create != nullptr) {
        hooks.create(project);
    }
    // Comes before the notification, so that observers find the comment memos in place when they
    // first hear of the project.
    ensureSpecialCodeComments(project);
    afterCreateNotification(project.get());
    return project;
}

// Runs a notifying pass over most registries, then a silent pass over all of them, and only then
// takes the project off the list. While items are being cleared, an observer that calls
// `getProjects` therefore still finds the project; in `afterDeleteProject` it no longer does.
void ProjectRegistry::remove(const std::shared_ptr<Project>& project)
{
    // Observers are windows and registries of the main thread.
    if (!MainThread::expect("ProjectRegistry::remove")) {
        return;
    }
    Projects& all = registeredProjects();
    ProjectRegistry::CommandStackHooks hooks;
    {
        std::lock_guard lock(all.mutex);
        // Null and unregistered projects end here, before any notification. A second removal of
        // the same project is thus harmless, which also covers tasks queued twice by
        // `removeOnMainThread`.
        if (!project || std::find(all.registered.begin(), all.registered.end(), project) ==
                            all.registered.end()) {
            return;
        }
        hooks = all.stackHooks;
    }
    // `cleanersCopy` locks the same mutex, so this call has to stay outside the locked block
    // above.
    const Cleaners cleaners = cleanersCopy();
    beforeDeleteNotification(project.get());
    clearWithNotifications(cleaners, ItemRegistry::CODES, project);
    DocumentRegistry::clear(project);
    clearWithNotifications(cleaners, ItemRegistry::PASSAGES, project);
    if (hooks.remove != nullptr) {
        hooks.remove(project);
    }
    clearWithNotifications(cleaners, ItemRegistry::META_INFO, project);
    clearWithNotifications(cleaners, ItemRegistry::AI_DIALOGS, project);
    // The notifying clears may keep entries (codes never attached to the tree, recent items),
    // and groups and persons have no notifying clear here: drop whatever is left.
    for (ItemRegistry registry :
         {ItemRegistry::CODES, ItemRegistry::PASSAGES, ItemRegistry::GROUPS, ItemRegistry::PERSONS,
          ItemRegistry::META_INFO, ItemRegistry::AI_DIALOGS}) {
        bulkClear(cleaners, registry, project);
    }
    DocumentRegistry::bulkClear(project);
    {
        std::lock_guard lock(all.mutex);
        std::erase(all.registered, project);
        // A removed project is freed when its last user lets it go (a saved snapshot on the
        // thread that frees it), not at the next creation on the main thread.
        if (all.recent == project) {
            all.recent.reset();
        }
    }
    // The registry has dropped its own references by now; the raw pointer stays valid through the
    // shared pointer of the caller.
    afterDeleteNotification(project.get());
}

// Takes the pointer by value so that the queued lambda can own the project. `remove` itself takes
// only a reference, which could be gone by the time the main loop runs the lambda.
bool ProjectRegistry::removeOnMainThread(std::shared_ptr<Project> project)
{
    if (MainThread::isCurrent()) {
        remove(project);
        return true;
    }
    return MainThread::post([project = std::move(project)] { remove(project); });
}

// Collects shared pointers to everything the registries list, lets `remove` empty them, and
// returns the collection. Since the collection still holds the items, clearing the registries
// frees none of those it lists.
std::shared_ptr<void> ProjectRegistry::removeKeepingItems(std::shared_ptr<Project> project)
{
    // Members are destroyed in reverse order of declaration: the store goes first, the item lists
    // follow, and this reference to the project is given up last.
    struct Remains {
        std::shared_ptr<Project> project;
        std::list<std::shared_ptr<Passage>> passages;
        std::list<std::shared_ptr<Document>> documents;
        std::vector<std::shared_ptr<Code>> codes;
        GroupRegistry::GroupList groups;
        std::vector<std::shared_ptr<Person>> persons;
        MetaInfoRegistry::ItemList metaInfos;
        AIDialogRegistry::ItemList dialogs;
        /// The passages' store with its indexes, the largest part of a large project's copy.
        std::shared_ptr<void> passageStore;
    };
    auto remains = std::make_shared<Remains>();
    if (project) {
        const auto registered = getProjects();
        // Taking the store already changes the registry, so it is done only for a project that
        // `remove` will accept. An unregistered one keeps its store and has its passages listed
        // instead.
        if (std::find(registered.begin(), registered.end(), project) != registered.end()) {
            remains->passageStore = takeUnobservedPassageStore(project);
        }
        // A store taken whole holds every passage: a list of them, one node for each of a long
        // transcript's speaker ranges, is needed only when the passages leave one by one.
        if (!remains->passageStore) {
            remains->passages = PassageRegistry::getPassages(project, TypeFilter<Passage>());
        }
        // These lists have to be read before `remove`, which leaves the registries empty.
        remains->documents = DocumentRegistry::getAllDocuments(project);
        remains->codes = CodeRegistry::getAllCodes(project);
        remains->groups = GroupRegistry::getAllGroups(project);
        remains->persons = PersonRegistry::getAllItems(project);
        remains->metaInfos = MetaInfoRegistry::getAllItems(project);
        remains->dialogs = AIDialogRegistry::getAllItems(project);
        remove(project);
        // Each dialog's prompt lives in a project of its own, which the dialog's end would
        // remove only once the main loop runs after the remains were freed, wherever that is:
        // it leaves the registry with the project it belongs to.
        for (const auto& dialog : remains->dialogs) {
            if (const auto& prompt = dialog->getUserPrompt()) {
                // `remove` ignores a prompt project that is null or no longer registered, so no
                // test is needed here. The list in `remains` keeps the dialogs alive during the
                // loop.
                remove(prompt->getProject());
            }
        }
    }
    // Moved only now, because the calls above still need `project`.
    remains->project = std::move(project);
    // A `shared_ptr<void>` made from a typed one keeps the original deleter, so dropping it
    // destroys a complete `Remains`.
    return remains;
}

// Uses only the silent cleaners and reports the whole change through the two project
// notifications. Unlike `remove`, it checks neither the thread nor whether the project is
// registered.
void ProjectRegistry::clearRegistries(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return;
    }
    const Cleaners cleaners = cleanersCopy();
    // Counted before the observers are told, so that a `Binding` tested from one of their
    // callbacks already reports that its content is gone.
    ProjectSwitch::noteContentCleared(project->getId());
    beforeClearRegistryNotification(project.get());
    bulkClear(cleaners, ItemRegistry::PASSAGES, project);
    bulkClear(cleaners, ItemRegistry::CODES, project);
    DocumentRegistry::bulkClear(project);
    bulkClear(cleaners, ItemRegistry::GROUPS, project);
    bulkClear(cleaners, ItemRegistry::AI_DIALOGS, project);
    bulkClear(cleaners, ItemRegistry::META_INFO, project);
    bulkClear(cleaners, ItemRegistry::PERSONS, project);
    // The comment memos went with the documents; the special codes must not keep them.
    for (const std::shared_ptr<Code>& code : {project->getMemoCode(), project->getAIMemoCode()}) {
        if (code) {
            code->clearMemosAndImpulses();
        }
    }
    // Has to follow the loop above: a code that still held an old plain memo would be passed over
    // and get no fresh one.
    ensureSpecialCodeComments(project);
    afterClearRegistryNotification(project);
}

ProjectRegistry::RegistryCleaner ProjectRegistry::getRegistryCleaner(ItemRegistry registry)
{
    return cleanersCopy()[static_cast<int>(registry)];
}

// A removal or clearing already under way goes on with its own copy; the new cleaner counts from
// the next one.
void ProjectRegistry::addRegistryCleaner(ItemRegistry registry, RegistryCleaner cleaner)
{
    Projects& all = registeredProjects();
    std::lock_guard lock(all.mutex);
    all.cleaners[static_cast<int>(registry)] = std::move(cleaner);
}

// Can be called repeatedly, as a code that has a plain memo is left alone. Memos of other kinds do
// not count, so a code holding only those still gets one.
void ProjectRegistry::ensureSpecialCodeComments(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return;
    }
    for (const std::shared_ptr<Code>& code : {project->getMemoCode(), project->getAIMemoCode()}) {
        if (!code || code->hasMemos(TypeFilter<Memo>::exact(DataItemType::MEMO))) {
            continue;
        }
        const std::shared_ptr<Memo> memo = DocumentRegistry::createMemo(code);
        // The memo is registered before the code lists it, so the code never holds a memo the
        // document registry has not been given.
        DocumentRegistry::insert(memo, -1, project, false);
        code->addMemo(memo);
    }
}

std::shared_ptr<Project> ProjectRegistry::getRecent()
{
    Projects& all = registeredProjects();
    std::lock_guard lock(all.mutex);
    return all.recent;
}

// Returns a copy that keeps its projects alive but does not follow later changes: a project in it
// may have been removed by the time it is used.
std::vector<std::shared_ptr<Project>> ProjectRegistry::getProjects()
{
    Projects& all = registeredProjects();
    std::lock_guard lock(all.mutex);
    return all.registered;
}

void ProjectRegistry::afterCreateNotification(Project* project)
{
    projectObservers().notify(project, [project](auto& o) { o.afterCreateProject(project); });
}

void ProjectRegistry::beforeDeleteNotification(Project* project)
{
    projectObservers().notify(project, [project](auto& o) { o.beforeDeleteProject(project); });
}

void ProjectRegistry::afterDeleteNotification(Project* project)
{
    projectObservers().notify(project, [project](auto& o) { o.afterDeleteProject(project); });
}

void ProjectRegistry::beforeClearRegistryNotification(Project* project)
{
    projectObservers().notify(project, [project](auto& o) { o.beforeClearRegistries(project); });
}

void ProjectRegistry::afterClearRegistryNotification(const std::shared_ptr<Project>& project)
{
    // Both overloads are called in one pass, so an observer gets the raw and the shared form
    // directly after each other.
    projectObservers().notify(project.get(), [&project](auto& o) {
        o.afterClearRegistries(project.get());
        o.afterClearRegistries(project);
    });
}

// `create` does not send this; the caller decides when the project counts as initialised.
void ProjectRegistry::afterInitNotification(const std::shared_ptr<Project>& project)
{
    projectObservers().notify(project.get(), [&project](auto& o) {
        o.afterInitProject(project.get());
        o.afterInitProject(project);
    });
}

void ProjectRegistry::beforeUpdateNotification(const std::shared_ptr<ProjectEvent>& event)
{
    if (event) {
        projectObservers().notify(event->getProject(),
                                  [&event](auto& o) { o.beforeUpdateProject(event); });
    }
}

void ProjectRegistry::afterUpdateNotification(const std::shared_ptr<ProjectEvent>& event)
{
    if (event) {
        projectObservers().notify(event->getProject(),
                                  [&event](auto& o) { o.afterUpdateProject(event); });
    }
}

// The project must already be in its new state, because `lets` tests the present one. Take a
// change from state 1 to state 2: an observer with only bit 2 in its mask is told, while one with
// bits 1 and 2 is left out because its mask let the old state through too.
void ProjectRegistry::flushPropertyNotification(const std::shared_ptr<ProjectEvent>& event,
                                                ProjectState oldState)
{
    if (!event || event->getProject() == nullptr) {
        return;
    }
    const Project* project = event->getProject();
    projectObservers().notifyWhere(
        [project, oldState](const Subscription& s) {
            return s.byState && s.lets(project) &&
                   !maskHasBit(s.stateMask, static_cast<int>(oldState));
        },
        [&event](auto& o) { o.afterUpdateProject(event); });
}

// Returning the old hooks lets a caller put them back later. A creation or removal that has
// already copied its hooks is not affected.
ProjectRegistry::CommandStackHooks ProjectRegistry::setCommandStackHooks(CommandStackHooks hooks)
{
    Projects& all = registeredProjects();
    std::lock_guard lock(all.mutex);
    return std::exchange(all.stackHooks, hooks);
}

// Turns the flag into a `Subscription`, so that both overloads enter the same map and are filtered
// in the same way.
void ProjectRegistry::enregisterObserver(ProjectRegistryObserver& observer, bool activeOnly)
{
    projectObservers().enregister(observer, Subscription::forActive(activeOnly));
}

void ProjectRegistry::enregisterObserver(ProjectRegistryObserver& observer,
                                         const Subscription& subscription)
{
    projectObservers().enregister(observer, subscription);
}

void ProjectRegistry::deregisterObserver(ProjectRegistryObserver& observer)
{
    projectObservers().deregister(observer);
}
