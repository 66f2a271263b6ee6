#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class Project;

/// An undoable change of project data. Running a command applies its change and yields a new
/// command, its inverse, that takes the change back. The stack of the command's project
/// (`CommandStack`, reached through `CommandRegistry`) records top-level commands with their
/// inverses; a command that runs while another one runs is nested and its inverse joins the
/// outer command's undo step. Commands sharing a group id (above 0) form one undo step.
///
/// Ownership: commands live in shared pointers (`std::make_shared`); the stack keeps shared
/// references to the commands and inverses of the history, so a command stays alive as long as
/// the history or any caller holds it. `execute` requires shared ownership; `fire` does not.
///
/// Threads: a command belongs to the thread that works on its project (the main thread, or the
/// worker that writes a snapshot); nothing is locked.
class Command : public std::enable_shared_from_this<Command> {
public:
    /// The group id of a command that belongs to no group.
    static constexpr int SOLITARY = -1;

    /// Not grouped, not executed, the active project as its project (null when none is
    /// active); a concrete constructor or factory then sets the project of the item it changes.
    Command();
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command();

    /// Runs the command as history: the stack of its project records the command (new history,
    /// or nothing when a redo runs it again) and its inverse. At depth 0 `BEFORE_EXECUTE` and
    /// `AFTER_EXECUTE` are delivered. Without a stack the change is applied, nothing is recorded
    /// and no event is raised.
    ///
    /// Failure: when `doStuff` throws or returns no inverse (a std::logic_error), the stack is
    /// left as before the call: depth and mode restored, the command not entered as new history,
    /// and the nested commands that had already run inside it taken back again (for a top-level
    /// run). The exception then propagates. A command that is not owned by a shared pointer
    /// throws std::logic_error before anything happens.
    void execute();
    /// Applies the command without history and marks the project dirty: no events, the command
    /// itself is not recorded and stays the caller's; commands nested inside it are released
    /// when the outermost fire ends. Failure as for `execute` (the project is marked dirty all
    /// the same, since part of the change may have been applied).
    void fire();
    /// `fire`; the command is released when the caller drops its last reference, so
    /// `createXCommand(...)->fireAndForget()` leaves nothing behind.
    void fireAndForget();

    int getGroupId() const { return m_groupId; }
    void setGroupId(int groupId) { m_groupId = groupId; }
    void setProject(std::shared_ptr<Project> project);
    const std::shared_ptr<Project>& getProject() const { return m_project; }
    /// Puts `other` into this command's undo group: it takes this command's group, or both take
    /// a new group id when neither has one, or this command joins the other's group. When both
    /// already belong to different groups, a message goes to standard error and `other` moves
    /// into this command's group. Null does nothing.
    void bundleWith(Command* other);
    /// Executes `other`, then `bundleWith(other)`; null does nothing.
    void executeAndBundleWith(const std::shared_ptr<Command>& other);
    /// Executes `command` as part of a chain of commands that forms one undo step: it joins
    /// `last`'s group (a new step when `last` is null) and becomes `last`. Null does nothing.
    static void executeInChain(std::shared_ptr<Command>& last,
                               const std::shared_ptr<Command>& command);
    /// Between two steps of a long loop that must not end half-way (a snapshot's copy, the
    /// editor's memo blocks built anew): inside a long work that a quit lets finish, the window
    /// answers there once its period has gone by. Inside a work that a quit stops, and outside
    /// any, nothing happens. Main thread.
    static void paceFinishingWork();
    /// Set at the end of a successful `execute` or `fire`.
    bool isExecuted() const { return m_executed; }
    /// A number that no other command of this process carries, ever; the clean mark of a stack
    /// identifies commands by it.
    std::uint64_t getSerial() const { return m_serial; }
    /// About how many changes of the project this command makes by itself, beside the commands it
    /// runs nested: 1 for most; a command that changes many places in one go counts them, so
    /// that the size of its undo step (`getStepSize`) tells how long taking it back takes.
    virtual std::size_t getChangeCount() const { return 1; }
    /// The changes (`getChangeCount`) of the inverses that its last top-level run recorded: its
    /// own and those of its nested commands. 1 before it ran at the top level.
    std::size_t getStepSize() const { return m_stepSize; }
    /// Whether its first top-level run was part of a long work that lets the window only paint
    /// (a bulk change, a merge, an import): its undo and redo are as long.
    bool isMadeInLongWork() const { return m_madeInLongWork; }

protected:
    /// Performs the change and returns its inverse, a new command. Never null: a command with
    /// nothing to take back returns an `EmptyCommand`. A command may change its own fields so
    /// that running it again repeats the same change (redo runs the same object again).
    virtual std::shared_ptr<Command> doStuff() = 0;
    /// Hooks for a subclass whose `doStuff` tells its first run, its undo form and its redo form
    /// apart by a mode of its own; both return `doStuff()` unless overridden. The framework
    /// calls only `doStuff`.
    virtual std::shared_ptr<Command> undoStuff();
    virtual std::shared_ptr<Command> redoStuff();

private:
    friend class CommandStack;

    /// `doStuff`, turning a null inverse into a std::logic_error.
    std::shared_ptr<Command> perform();
    /// Applies the command where its project has no stack: the inverse is dropped at once.
    void runWithoutStack();

    int m_groupId = SOLITARY;
    bool m_executed = false;
    std::shared_ptr<Project> m_project;
    std::uint64_t m_serial;
    std::size_t m_stepSize = 1;
    bool m_madeInLongWork = false;
};
