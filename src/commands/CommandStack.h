#pragma once

#include "commands/ExecMode.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Command;
class Project;
enum class CommandStackEventType : int;

/// The undo and redo history of one project, made and removed with the project by
/// `CommandRegistry`. It records the project's top-level commands (oldest first) and the
/// inverses that undo them (newest last, each with its execution depth: 0 for a top-level
/// command, more for a nested one); the last `getRedoCount()` top-level commands are undone and
/// can be redone. It reports the project's dirty state to `ProjectMutator` after every change.
///
/// Ownership: the stack holds shared references to the commands of its lists and drops them
/// when they leave the history (undone inverse, discarded redo entry, `cleanUp`, end of the
/// outermost command for nested ones). The clean mark is the serial number of a command
/// (`Command::getSerial`), so a released command can never match it again.
///
/// Events: `CommandStackEvent`s (`UNDO_CHANGED`, `REDO_CHANGED`, `POSITION_CHANGED`) and the
/// `UNDONE` and `REDONE` `CommandEvent`s, delivered synchronously through `CommandRegistry`.
///
/// Threads: used by the thread that works on the project; nothing is locked.
class CommandStack {
public:
    using UndoEntry = std::pair<int, std::shared_ptr<Command>>;
    /// Lists that a merge fills with millions of entries: a deque grows without moving what it
    /// holds, where a vector's doubling would move them all within one answer of the window.
    using UndoList = std::deque<UndoEntry>;
    using ParkedList = std::deque<std::shared_ptr<Command>>;

    /// An empty, clean stack in `NORMAL` mode at depth -1 without context.
    explicit CommandStack(std::shared_ptr<Project> project);
    CommandStack(const CommandStack&) = delete;
    CommandStack& operator=(const CommandStack&) = delete;
    ~CommandStack();

    /// The weak self reference that every stack event carries as a shared reference; set by
    /// the registry right after creation.
    void setSelf(const std::shared_ptr<CommandStack>& self);
    const std::shared_ptr<Project>& getProject() const { return m_project; }

    /// Records a command that is about to run, by depth and mode: a new top-level command in
    /// `NORMAL` mode discards every undone entry and becomes the newest history entry; a
    /// command that a redo runs again is found among the undone entries and not recorded
    /// twice; nested and fired commands are parked until the outermost command ends. Then the
    /// dirty report.
    void appendRedo(const std::shared_ptr<Command>& command);
    /// Records the inverse of a command that ran, at the current depth (`NORMAL`, `REDOING`),
    /// or drops it (`UNDOING`, `NO_STACK`). Then the dirty report.
    void appendUndo(std::shared_ptr<Command> inverse);
    /// Enters one level deeper and returns the new depth (0 for a top-level command).
    int requestId();
    /// Leaves one level; when the outermost command has finished outside `NO_STACK` mode, the
    /// parked commands are released.
    void freeId();

    /// Called as an undo or a redo goes on with the changes (`Command::getChangeCount`) it has
    /// taken back or made again so far, of `undoStepSize()` or `redoStepSize()`.
    using StepProgress = std::function<void(std::size_t done)>;
    /// A step of at least this many changes may keep the window waiting longer than it may: the
    /// user interface runs its undo and redo as long work.
    static constexpr std::size_t LONG_STEP = 64;

    /// Takes one step back: the newest inverse and everything recorded with it (nested
    /// inverses, and the inverses of the following top-level commands of the same group).
    /// Nothing happens when there is nothing to undo. When an inverse throws, the entries
    /// taken back so far stay taken back, the failed one stays in the history, the mode is
    /// `NORMAL` again and the exception propagates. `progress` (may be empty) hears of every
    /// inverse run.
    void undo(const StepProgress& progress = {});
    /// Runs the oldest undone top-level command again, with the following undone ones of the
    /// same group. Nothing happens when nothing is undone. When a command throws, it stays
    /// undone (see `Command::execute`), the mode is `NORMAL` again and the exception propagates.
    /// `progress` (may be empty) hears of every top-level command run.
    void redo(const StepProgress& progress = {});
    /// The changes that the next `undo` takes back: the step sizes (`Command::getStepSize`) of
    /// the top-level commands of its step; 0 when there is nothing to undo.
    std::size_t undoStepSize() const;
    /// The changes that the next `redo` makes again, as `undoStepSize` counts them when they
    /// were made; 0 when nothing is undone.
    std::size_t redoStepSize() const;
    /// Whether the next `undo` (`redo`) may keep the window waiting: its step holds at least
    /// `LONG_STEP` changes, or a command of it was made in long work
    /// (`Command::isMadeInLongWork`).
    bool isUndoStepLong() const;
    bool isRedoStepLong() const;
    bool canUndo() const { return !m_undoCommands.empty(); }
    bool canRedo() const { return m_redoCount > 0; }

    /// The context number in force; -1 for none.
    int getContext() const { return m_context; }
    void setContext(int context) { m_context = context; }
    ExecMode getMode() const { return m_mode; }
    void setMode(ExecMode mode) { m_mode = mode; }

    /// True when forced dirty, or when the newest applied command is not the one marked clean
    /// by the last `setDirty(false)` (an empty history is clean).
    bool isDirty() const;
    /// Forces the dirty state (true) or marks the present position clean (false), then tells
    /// `ProjectMutator`. A save calls it with its outcome.
    void setDirty(bool dirty);
    /// Empties the history, clears the dirty state and the clean mark; raises `UNDO_CHANGED`,
    /// then `REDO_CHANGED`, and reports the project clean.
    void cleanUp();
    /// Releases the parked commands now.
    void execToDelete();
    /// Releases the parked commands after a fire.
    void cleanupNoStack();

    /// For its lifetime, the end of an outermost command leaves its parked commands parked, for
    /// `releaseParked` to release between the window's answers: the nested commands of a long
    /// work (a merge) take longer to free than the window may wait. Every other release
    /// (`execToDelete`, undo, redo, a take-back) still releases them; an undo or redo with a
    /// progress holds them itself and releases them paced at its end. Scopes nest.
    class HoldingParked {
    public:
        explicit HoldingParked(CommandStack& stack);
        ~HoldingParked();
        HoldingParked(const HoldingParked&) = delete;
        HoldingParked& operator=(const HoldingParked&) = delete;

    private:
        CommandStack& m_stack;
    };
    /// Releases the parked commands in the order `execToDelete` does, `slice` at a time (at
    /// least one), calling `between` after every slice while some remain: a long work's pace.
    /// When `between` throws, the commands not released yet stay parked and released first by
    /// the next release, and the exception propagates.
    void releaseParked(std::size_t slice, const std::function<void()>& between);
    /// How many commands are parked.
    std::size_t getParkedCount() const { return m_toDelete.size(); }

    /// Where the history stands between two top-level commands, for `takeBackTo`.
    struct Mark {
        /// How many inverses were recorded.
        std::size_t undoCount = 0;
        /// How many top-level commands were applied (not undone).
        std::size_t appliedCount = 0;
    };
    /// The present place of the history.
    Mark mark() const;
    /// Takes back every change recorded since `mark`, newest first, as a take-back that
    /// nothing stops (`LongWork::TakeBack`, so a stopped long work leaves nothing of itself),
    /// and forgets the top-level commands entered since, so that Undo offers what it offered
    /// at the mark and the dirty state is the mark's again; then the dirty report. Between
    /// top-level commands only. Undone entries that a command entered since discarded stay
    /// discarded. An inverse that fails is logged and the others still run.
    void takeBackTo(const Mark& mark);

    /// Whether the newest inverse is a `ContextCommand` that starts `context`: the newest undo
    /// step was made in that context.
    bool undoHasContext(int context) const;
    /// Whether the command that a redo runs first is a `ContextCommand` that starts `context`:
    /// the next redo step was made in that context.
    bool redoHasContext(int context) const;

    /// The recorded inverses with their depths, newest last.
    const UndoList& getUndoCommands() const { return m_undoCommands; }
    /// The top-level commands of the history, oldest first.
    const std::vector<std::shared_ptr<Command>>& getRedoCommands() const { return m_redoCommands; }
    /// How many entries at the end of `getRedoCommands()` are undone.
    int getRedoCount() const { return m_redoCount; }
    /// -1 while no command runs, 0 while a top-level command runs, n for a command nested n deep.
    int getDepth() const { return m_depth; }

private:
    friend class Command;

    /// Called by `Command::execute` when the command run at `depth` failed after `appendRedo`
    /// and `requestId`: restores the depth, takes back what was recorded beyond
    /// `undoMark` (top-level runs in `NORMAL` or `REDOING` mode), removes `command` again when
    /// it was entered as new history, releases the parked commands and makes the dirty report.
    void abandon(const std::shared_ptr<Command>& command, int depth, std::size_t undoMark,
                 bool enteredAsNew);
    /// Runs the inverses recorded beyond `undoMark`, newest first, in `UNDOING` mode as a
    /// take-back, dropping their entries.
    void takeBackSince(std::size_t undoMark);
    bool isUndoneEntry(const Command* command) const;
    /// The changes of the inverses recorded beyond `undoMark`.
    std::size_t changesSince(std::size_t undoMark) const;
    /// The step sizes of the top-level commands from the one at `index` of `m_redoCommands`
    /// towards `direction` (-1 older, +1 newer) while they share its group, up to `end`, and
    /// whether one of them was made in long work.
    std::pair<std::size_t, bool> groupSize(int index, int direction, int end) const;
    /// `groupSize` of the step that `undo` (`redo`) takes next.
    std::pair<std::size_t, bool> undoStep() const;
    std::pair<std::size_t, bool> redoStep() const;
    /// Releases what an undo or redo parked: at once, or paced when it ran with a progress (as
    /// long work).
    void releaseAfterStep(const StepProgress& progress);
    void raise(CommandStackEventType type);
    void reportDirty();

    std::shared_ptr<Project> m_project;
    std::weak_ptr<CommandStack> m_self;
    UndoList m_undoCommands;
    std::vector<std::shared_ptr<Command>> m_redoCommands;
    ParkedList m_toDelete;
    ExecMode m_mode = ExecMode::NORMAL;
    /// Serial of the newest applied command when the project was marked clean; 0 for none.
    std::uint64_t m_dirtyCommand = 0;
    int m_redoCount = 0;
    int m_depth = -1;
    int m_context = -1;
    /// Open `HoldingParked` scopes.
    int m_holdingParked = 0;
    bool m_dirty = false;
};
