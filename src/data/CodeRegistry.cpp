/*
 * Keeps one process-wide store: a code list for each project, a single recent code and the
 * installed merge function. Creation goes through `insert`, which appends to the list and sets the
 * recent code; removal walks a subtree from the leaves up and updates tree, list and recent code
 * together. `findList` and `codeListOf` hold the lock just for the map lookup and hand out the
 * list itself, so its later use relies on one thread per project. Notifications look up the code's
 * project and go out through a separate observer store, after the store's lock has been released.
 */
#include "data/CodeRegistry.h"

#include "data/Code.h"
#include "data/Project.h"
#include "data/RegistryObserverMap.h"
#include "data/ReservedCodes.h"
#include "utils/Converter.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

/// A project's listed codes in the order they were listed, duplicates allowed. The count of
/// each code's entries answers "is it listed" without a walk, and lets a removal stop as soon as
/// it has met every entry of the code: a whole tree taken down from its last code to its first
/// stays linear in the number of codes.
class CodeList {
public:
    const std::vector<std::shared_ptr<Code>>& codes() const { return m_codes; }

    bool contains(const Code* code) const { return m_counts.contains(code); }

    // Listing a code twice gives two entries and a count of 2. Vector and count must change
    // together, since `contains` looks at the count alone and `eraseAll` stops by it.
    void add(const std::shared_ptr<Code>& code)
    {
        m_codes.push_back(code);
        ++m_counts[code.get()];
    }

    /// Removes every entry of the code, searching from the end.
    void eraseAll(const Code* code)
    {
        const auto counted = m_counts.find(code);
        if (counted == m_counts.end()) {
            return;
        }
        int left = counted->second;
        m_counts.erase(counted);
        // `erase` returns the position after the removed entry, so the next `--it` lands on the
        // entry before it and none is skipped. Removing A from [A, B, A] takes `left` from 2 to 1
        // at the last entry, passes B, and reaches 0 at the first.
        for (auto it = m_codes.end(); left > 0 && it != m_codes.begin();) {
            --it;
            if (it->get() == code) {
                it = m_codes.erase(it);
                --left;
            }
        }
    }

private:
    std::vector<std::shared_ptr<Code>> m_codes;
    // Keyed by address and never read through. A code without entries has no key, so the presence
    // of a key is enough to mean "listed".
    std::unordered_map<const Code*, int> m_counts;
};

// The shared pointers own what they refer to: a project that has a list stays alive at least until
// `bulkClear` erases its entry. `owner_less` orders the keys by ownership, not by the address they
// point to.
struct CodeStore {
    std::mutex mutex;
    // Map nodes stay where they are while other projects come and go, so a list may be used
    // without the lock by the thread that works on its project.
    std::map<std::shared_ptr<Project>, CodeList, std::owner_less<std::shared_ptr<Project>>> codes;
    // One for all projects together: a code inserted in one project replaces the recent code of
    // another.
    std::shared_ptr<Code> recent;
    CodeRegistry::MergeCodes merge = nullptr;
};

// Built on first use, which the language makes thread-safe for a local static, and never
// destroyed, so a call during program exit still finds it.
CodeStore& codeStore()
{
    static auto* instance = new CodeStore;
    return *instance;
}

RegistryObserverMap<CodeRegistryObserver>& codeObservers()
{
    static auto* instance = new RegistryObserverMap<CodeRegistryObserver>;
    return *instance;
}

/// The project's list, or null when none of its codes was ever listed.
CodeList* findList(const std::shared_ptr<Project>& project)
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    const auto found = all.codes.find(project);
    return found == all.codes.end() ? nullptr : &found->second;
}

// Unlike `findList`, makes an empty list for a project that has none. The reference stays good
// after the lock is released, until `bulkClear` erases the project's entry.
CodeList& codeListOf(const std::shared_ptr<Project>& project)
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    return all.codes[project];
}

// Comparison and reset share one lock, so a code that another thread has just made recent is not
// wiped by mistake.
void forgetRecent(const Code* code)
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    if (all.recent.get() == code) {
        all.recent.reset();
    }
}

template <class Hook> void notify(Code* code, Hook&& hook)
{
    if (code == nullptr) {
        return;
    }
    // Held for the whole call, so the project outlives the hooks even though the observer map gets
    // a plain pointer.
    const std::shared_ptr<Project> project = code->getProject();
    codeObservers().notify(project.get(), std::forward<Hook>(hook));
}

}  // namespace

std::shared_ptr<Code> CodeRegistry::getNullCode()
{
    return NullCode::getShPtr();
}

// Asks the parent for each candidate until the lookup yields the null code, the sign that the name
// is free. With children "A" and "A_1", the title "A" is tried as "A", "A_1" and "A_2", and "A_2"
// is returned. Without a parent there is nothing to clash with.
std::wstring CodeRegistry::testTitle(const std::wstring& title, const std::shared_ptr<Code>& parent)
{
    if (!parent) {
        return title;
    }
    const std::shared_ptr<Code> nullCode = getNullCode();
    std::wstring candidate = title;
    for (int counter = 1; parent->getChild(candidate) != nullCode; ++counter) {
        candidate = title + L"_" + std::to_wstring(counter);
    }
    return candidate;
}

// `parent` must not be null. The code is listed and attached before anything is sent, so an
// observer of `afterCreateCode` already finds it in both places.
void CodeRegistry::create(const std::shared_ptr<Code>& parent, const std::wstring& name, int index,
                          bool notify)
{
    std::shared_ptr<Code> code = Code::create(name, parent);
    insert(code);
    parent->addChild(code, index);
    if (notify) {
        createNotification(code.get());
        updateNotification(parent.get(), Code::CHILDREN);
    }
}

void CodeRegistry::create(const std::wstring& name, const std::shared_ptr<Project>& project,
                          bool notify)
{
    std::shared_ptr<Code> code = Code::create(name, project);
    insert(code);
    if (notify) {
        createNotification(code.get());
    }
}

void CodeRegistry::create(const std::string& name, const std::shared_ptr<Project>& project,
                          bool notify)
{
    create(Converter::str2wstr(name), project, notify);
}

void CodeRegistry::insert(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    // The project the code has now picks the list. `remove` and `getCode` search the list of the
    // project it has when they are called, so the two must agree.
    codeListOf(code->getProject()).add(code);
    setRecent(code);
}

// Works from the leaves up: a code's `beforeDeleteCode` is sent when its children are already
// gone. The caller's reference must last through the call, because the code is still passed to
// `afterDeleteCode` once the list has let go of it.
void CodeRegistry::remove(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    CodeList* list = findList(code->getProject());
    if (list == nullptr || !list->contains(code.get())) {
        return;
    }
    // The number of rounds is fixed up front and child 0 is fetched each time: every round
    // detaches one child, so the next one slides to the front. Counting an index upwards would
    // skip every second child.
    const int children = code->getChildCount();
    for (int i = 0; i < children; ++i) {
        const std::shared_ptr<Code> child = code->getChild(0);
        const int before = code->getChildCount();
        remove(child);
        if (code->getChildCount() == before) {
            // An unlisted child stays in the codeStore's view of the tree; detach it here so
            // that the walk ends.
            code->eraseChild(child);
        }
    }
    // Observers told that the code is about to go still find it in its parent.
    beforeDeleteNotification(code.get());
    // The parent is held weakly and may be gone. A code that was listed but never attached is not
    // found among its children, and then no `CHILDREN` update is sent.
    if (const std::shared_ptr<Code> parent = code->getParent().lock()) {
        if (parent->eraseChildFromEnd(code.get())) {
            updateNotification(parent.get(), Code::CHILDREN);
        }
    }
    list->eraseAll(code.get());
    // A removed code must not be handed out as the code to create the next coding with.
    forgetRecent(code.get());
    afterDeleteNotification(code.get());
}

// Reads the code's project, so `code` must point to a living object. The null code and the two
// memo codes are matched by address first, because the list does not hold them.
std::shared_ptr<Code> CodeRegistry::getCode(const Code* code)
{
    if (code == nullptr) {
        return getNullCode();
    }
    if (code == &NullCode::getInstance()) {
        return getNullCode();
    }
    const std::shared_ptr<Project> project = code->getProject();
    if (project) {
        if (project->getMemoCode().get() == code) {
            return project->getMemoCode();
        }
        if (project->getAIMemoCode().get() == code) {
            return project->getAIMemoCode();
        }
    }
    const CodeList* list = findList(project);
    // The count turns an unlisted code away at once; just a listed one costs the linear search
    // below.
    if (list == nullptr || !list->contains(code)) {
        return nullptr;
    }
    const auto& codes = list->codes();
    const auto found = std::find_if(codes.begin(), codes.end(),
                                    [code](const auto& listed) { return listed.get() == code; });
    return found == codes.end() ? nullptr : *found;
}

// Returns a copy, so the caller can remove codes while walking the result.
std::vector<std::shared_ptr<Code>>
CodeRegistry::getAllCodes(const std::shared_ptr<Project>& project)
{
    const CodeList* list = findList(project);
    return list ? list->codes() : std::vector<std::shared_ptr<Code>>();
}

std::shared_ptr<Code> CodeRegistry::getRecent()
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    return all.recent;
}

void CodeRegistry::setRecent(const std::shared_ptr<Code>& code)
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    all.recent = code;
}

// Added children are compared with the earlier ones, not with each other: two new codes of the
// same name both stay if no earlier child bears it. A `firstAdded` outside the children, or a null
// parent, merges nothing.
int CodeRegistry::mergeAddedCodes(int firstAdded, const std::shared_ptr<Code>& parent)
{
    if (!parent) {
        return 0;
    }
    // Copied under the lock but called without it: `std::mutex` is not recursive, so a merge that
    // came back to the recent code through this class would block itself.
    MergeCodes merge = nullptr;
    {
        CodeStore& all = codeStore();
        std::lock_guard lock(all.mutex);
        merge = all.merge;
    }
    if (firstAdded < 0 || firstAdded >= parent->getChildCount()) {
        return parent->getChildCount();
    }
    for (int added = firstAdded; added < parent->getChildCount(); ++added) {
        const std::shared_ptr<Code> candidate = parent->getChild(added);
        for (int earlier = 0; earlier < firstAdded; ++earlier) {
            const std::shared_ptr<Code> namesake = parent->getChild(earlier);
            if (namesake->getName() != candidate->getName()) {
                continue;
            }
            if (merge != nullptr) {
                const int before = parent->getChildCount();
                merge(namesake->getName(), namesake, candidate);
                // The merged child has left its place, so the same position must be looked at
                // again. For [A, B, A, C] and `firstAdded` 2, merging the second A leaves three
                // children; `added` drops to 1, the loop raises it to 2, and C is next.
                if (parent->getChildCount() < before) {
                    --added;
                }
            }
            break;
        }
    }
    return parent->getChildCount();
}

// An unmatched code goes into the result alone; its descendants are not added with it. If A has
// children X and Y here and a namesake A with just X there, the result is Y. Neither set may
// contain null.
std::set<std::shared_ptr<Code>>
CodeRegistry::codeComplementByName(const std::set<std::shared_ptr<Code>>& codes,
                                   const std::set<std::shared_ptr<Code>>& others)
{
    std::set<std::shared_ptr<Code>> result;
    for (const std::shared_ptr<Code>& code : codes) {
        const auto namesake =
            std::find_if(others.begin(), others.end(), [&code](const std::shared_ptr<Code>& other) {
                return other->getName() == code->getName();
            });
        if (namesake == others.end()) {
            result.insert(code);
            continue;
        }
        const auto ownChildren = code->getChildren();
        const auto otherChildren = (*namesake)->getChildren();
        const auto below = codeComplementByName({ownChildren.begin(), ownChildren.end()},
                                                {otherChildren.begin(), otherChildren.end()});
        result.insert(below.begin(), below.end());
    }
    return result;
}

// Going from the last child down keeps the lower indexes valid while children disappear. Each
// child goes through `remove`, so its listed descendants are reported too.
void CodeRegistry::clear(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return;
    }
    if (const std::shared_ptr<Code>& root = project->getRootCode()) {
        for (int i = root->getChildCount() - 1; i >= 0; --i) {
            const std::shared_ptr<Code> child = root->getChild(i);
            const int before = root->getChildCount();
            remove(child);
            if (root->getChildCount() == before) {
                // Not detached by its removal (unlisted, or hung under another parent).
                root->eraseChild(child);
            }
        }
    }
    if (const std::shared_ptr<Code>& memoCode = project->getMemoCode()) {
        memoCode->clearMemosAndImpulses();
    }
    if (const std::shared_ptr<Code>& aiMemoCode = project->getAIMemoCode()) {
        aiMemoCode->clearMemosAndImpulses();
    }
}

// The quick counterpart of `clear`: nothing goes through `remove`, so observers hear nothing. List
// references obtained earlier for this project are invalid afterwards.
void CodeRegistry::bulkClear(const std::shared_ptr<Project>& project)
{
    if (!project) {
        return;
    }
    {
        CodeStore& all = codeStore();
        std::lock_guard lock(all.mutex);
        all.codes.erase(project);
        // Done here under the lock already held; `forgetRecent` would try to take the same lock
        // again.
        if (all.recent && all.recent->getProject() == project) {
            all.recent.reset();
        }
    }
    if (const std::shared_ptr<Code>& root = project->getRootCode()) {
        root->clear();
    }
    if (const std::shared_ptr<Code>& memoCode = project->getMemoCode()) {
        memoCode->clearMemosAndImpulses();
    }
    if (const std::shared_ptr<Code>& aiMemoCode = project->getAIMemoCode()) {
        aiMemoCode->clearMemosAndImpulses();
    }
}

void CodeRegistry::enregisterObserver(CodeRegistryObserver& observer, bool onlyActiveProject)
{
    codeObservers().enregister(observer, Subscription::forActive(onlyActiveProject));
}

void CodeRegistry::enregisterObserver(CodeRegistryObserver& observer,
                                      const Subscription& subscription)
{
    codeObservers().enregister(observer, subscription);
}

void CodeRegistry::deregisterObserver(CodeRegistryObserver& observer)
{
    codeObservers().deregister(observer);
}

void CodeRegistry::createNotification(Code* code)
{
    notify(code, [code](CodeRegistryObserver& observer) { observer.afterCreateCode(code); });
}

void CodeRegistry::updateNotification(Code* code, Code::Property property)
{
    notify(code, [code, property](CodeRegistryObserver& observer) {
        observer.afterUpdateCode(code, property);
    });
}

void CodeRegistry::beforeDeleteNotification(Code* code)
{
    notify(code, [code](CodeRegistryObserver& observer) { observer.beforeDeleteCode(code); });
}

void CodeRegistry::afterDeleteNotification(Code* code)
{
    notify(code, [code](CodeRegistryObserver& observer) { observer.afterDeleteCode(code); });
}

// The old function is returned so that a caller can put it back later. Passing null switches
// merging off.
CodeRegistry::MergeCodes CodeRegistry::setMergeCodes(MergeCodes merge)
{
    CodeStore& all = codeStore();
    std::lock_guard lock(all.mutex);
    return std::exchange(all.merge, merge);
}
