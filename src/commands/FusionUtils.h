#pragma once

#include <list>
#include <memory>
#include <string>

class FusionDocumentContentCommand;
class Memo;
class Memoable;
class Project;
class ProjectMapping;

/// The memo steps shared by merges. Every command they make runs with `Command::execute`, so it
/// joins the undo step being executed. Main thread.
class FusionUtils {
public:
    FusionUtils() = delete;

    /// A memo used by a project merge, with where it stood when it was used.
    struct CreatedMemo {
        std::shared_ptr<Memo> memo;
        /// Its position in its project's document list.
        int registryIndex = -1;
        std::shared_ptr<Memoable> owner;
        /// Its position in the owner's memo list; -1 without owner.
        int memoIndex = -1;
    };

    /// Gives `target` one new memo per entry of `first`, combined with the first not yet taken
    /// entry of `second` of the same exact kind (memo or AI impulse), then one new memo per
    /// entry of `second` left over, in order. The source memos stay; the caller deletes the
    /// merged items with their memos.
    static void mergeMemos(const std::shared_ptr<Memoable>& target,
                           std::list<std::shared_ptr<Memo>> first,
                           std::list<std::shared_ptr<Memo>> second);
    /// What `fusionMemos` does for a target without memos in a snapshot, which is never undone:
    /// each memo and AI impulse of `sourceMemos`, in order, is copied and appended to `target`
    /// and mapped to its copy; entries of other kinds are skipped.
    static void copyMemosIntoSnapshot(const std::shared_ptr<Memoable>& target,
                                      const std::list<std::shared_ptr<Memo>>& sourceMemos,
                                      const std::shared_ptr<ProjectMapping>& mapping);

    /// Brings the memos of an item of another project into `target`: each source memo, in order,
    /// goes to the first entry of `targetMemos` of the same exact kind (memo or AI impulse) that
    /// has not received one yet, or, when none is left, to a new memo (AI impulse) appended to
    /// `target`. Each pair is entered into the mapping's document map, recorded in `createdMemos`
    /// and merged by a content merge with `identifier`, whose copy is appended to
    /// `contentCommands`. Entries of other kinds are skipped. Every command runs with
    /// `Command::execute`.
    static void
    fusionMemos(const std::shared_ptr<Memoable>& target,
                std::list<std::shared_ptr<Memo>> sourceMemos,
                std::list<std::shared_ptr<Memo>> targetMemos,
                const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier,
                std::list<CreatedMemo>& createdMemos,
                std::list<std::shared_ptr<FusionDocumentContentCommand>>& contentCommands);
    /// Registers the record's memo again when it is no longer listed in `project` and puts it
    /// back at its recorded place in its owner's list. An empty record does nothing.
    static void restoreCreatedMemo(const CreatedMemo& createdMemo,
                                   const std::shared_ptr<Project>& project);
};
