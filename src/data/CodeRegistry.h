#pragma once

#include "data/CodeRegistryObserver.h"
#include "data/Subscription.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class Code;
class Project;

/// The codes of every project and the source of the code notifications. Static members only.
///
/// A project's list holds every user code of the project at any depth of the tree, in insertion
/// order, also codes that were created but never placed in the tree; the root code, the memo
/// code and the AI memo code are never listed. The code commands make every user change and
/// call the notification senders themselves where they change the tree.
///
/// Threads: the map from project to list and the recent code are guarded, so a worker may work
/// on the codes of its own project (a snapshot) while the main thread works on others. The list
/// of one project is used by one thread at a time; notifications run on that thread without a
/// lock held.
class CodeRegistry {
public:
    CodeRegistry() = delete;

    /// The null code's shared reference.
    static std::shared_ptr<Code> getNullCode();

    /// `title`, or `title` + "_" + n with the smallest n from 1 that no direct child of `parent`
    /// bears (exact, case-sensitive).
    static std::wstring testTitle(const std::wstring& title, const std::shared_ptr<Code>& parent);

    /// Makes a code under `parent` (parent's colour and project), lists it and inserts it among
    /// the parent's children at `index` (-1 appends). With `notify`: `afterCreateCode` for it,
    /// then `afterUpdateCode(parent, CHILDREN)`. The new code is `getRecent()`.
    static void create(const std::shared_ptr<Code>& parent, const std::wstring& name, int index,
                       bool notify);
    /// Makes and lists a code of `project` under the null code, in no child list; with `notify`
    /// `afterCreateCode`. The caller attaches it to the tree. The new code is `getRecent()`.
    static void create(const std::wstring& name, const std::shared_ptr<Project>& project,
                       bool notify);
    /// The same with a UTF-8 name.
    static void create(const std::string& name, const std::shared_ptr<Project>& project,
                       bool notify);
    /// Appends the code to its project's list and makes it the recent code. No notification, no
    /// duplicate test, no tree change.
    static void insert(const std::shared_ptr<Code>& code);
    /// Removes the code and its subtree, depth first: the code leaves its parent's children
    /// (`CHILDREN` update to the parent), each child is removed the same way, then the code
    /// leaves the list between `beforeDeleteCode` and `afterDeleteCode`. An unlisted code (or a
    /// code of a project without list) is left untouched and nothing is sent. A removed code
    /// that was the recent code stops being it.
    static void remove(const std::shared_ptr<Code>& code);
    /// The shared reference under which the code is held: the null code for null, the project's
    /// own reference for its memo code and AI memo code, else the listed one; null when none.
    static std::shared_ptr<Code> getCode(const Code* code);
    /// The codes of the project in insertion order (empty when it has none).
    static std::vector<std::shared_ptr<Code>> getAllCodes(const std::shared_ptr<Project>& project);
    static std::shared_ptr<Code> getRecent();
    static void setRecent(const std::shared_ptr<Code>& code);

    /// Merges each child of `parent` from position `firstAdded` on with the first earlier child
    /// (before `firstAdded`) of exactly the same name, through the installed merge (the merge
    /// command, executed in the running undo step). Returns the child count afterwards.
    static int mergeAddedCodes(int firstAdded, const std::shared_ptr<Code>& parent);
    /// The codes of `codes` whose names have no counterpart in `others`, level by level: for a
    /// code with a namesake in `others` the complement of its children against the namesake's
    /// children is taken instead.
    static std::set<std::shared_ptr<Code>>
    codeComplementByName(const std::set<std::shared_ptr<Code>>& codes,
                         const std::set<std::shared_ptr<Code>>& others);

    /// Removes the children of the project's root code, last to first, with full
    /// notifications, then empties the memo lists of the memo code and the AI memo code
    /// silently. Codes never attached to the tree stay listed.
    static void clear(const std::shared_ptr<Project>& project);
    /// Drops the project's list without notifications, forgets the recent code when it is of
    /// this project, empties the code tree and the memo lists of the memo code and AI memo code.
    static void bulkClear(const std::shared_ptr<Project>& project);

    /// `onlyActiveProject`: only about codes of the `ACTIVE_READY` project. Entering again
    /// replaces the subscription; observers are told in the order they were first entered.
    static void enregisterObserver(CodeRegistryObserver& observer, bool onlyActiveProject);
    static void enregisterObserver(CodeRegistryObserver& observer,
                                   const Subscription& subscription);
    /// Nothing happens for an observer that is not entered.
    static void deregisterObserver(CodeRegistryObserver& observer);

    /// Send the hook of the same name to every observer whose subscription lets the code's
    /// project through; nothing for a null code.
    static void createNotification(Code* code);
    static void updateNotification(Code* code, Code::Property property);
    static void beforeDeleteNotification(Code* code);
    static void afterDeleteNotification(Code* code);

    /// How `mergeAddedCodes` merges two codes: `installCommands` sets a function that executes
    /// the merge command (title, surviving earlier code, added code). Until then no codes are
    /// merged. The setter hands back the function it replaced.
    using MergeCodes = void (*)(const std::wstring& title, const std::shared_ptr<Code>& first,
                                const std::shared_ptr<Code>& second);
    static MergeCodes setMergeCodes(MergeCodes merge);
};
