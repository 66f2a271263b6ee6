/*
 * Keeps the history as two lists and a counter: the top-level commands, split by the counter into
 * applied and undone ones, and the inverses with the depth they were recorded at. A running
 * command passes `appendRedo` while the depth is still its caller's, then `requestId`,
 * `appendUndo` and `freeId`; a failed one leaves through `abandon`. `undo` runs inverses from the
 * back and raises the counter, `redo` runs the commands again and lowers it, so no entry moves
 * between the lists. The mode decides what is recorded meanwhile. Commands the history doesn't
 * need are parked in `m_toDelete`, because releasing them may run further commands.
 */
#include "commands/CommandStack.h"

#include "commands/Command.h"
#include "commands/CommandEvent.h"
#include "commands/CommandRegistry.h"
#include "commands/CommandStackEvent.h"
#include "commands/ContextCommand.h"
#include "data/ProjectMutator.h"
#include "utils/FreedMemory.h"
#include "utils/LongWork.h"

#include <wx/log.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace {

/// Parked commands a long undo or redo frees between two answers of the window.
constexpr std::size_t PARKED_RELEASE_SLICE = 32;

/// Releases the commands newest first.
template <class Commands> void releaseNewestFirst(Commands& commands)
{
    // Popped one by one because a container's own clear or destructor doesn't promise an order.
    while (!commands.empty()) {
        commands.pop_back();
    }
}

}  // namespace

CommandStack::CommandStack(std::shared_ptr<Project> project) : m_project(std::move(project))
{
}

// Fixes the order of release: inverses, then commands, then parked ones. Left to the members
// themselves it would be the reverse of their declaration, parked ones first.
CommandStack::~CommandStack()
{
    while (!m_undoCommands.empty()) {
        m_undoCommands.pop_back();
    }
    releaseNewestFirst(m_redoCommands);
    releaseNewestFirst(m_toDelete);
}

void CommandStack::setSelf(const std::shared_ptr<CommandStack>& self)
{
    // Held weakly: a shared reference to itself would keep the stack alive for good.
    m_self = self;
}

bool CommandStack::isUndoneEntry(const Command* command) const
{
    // The undone entries are the tail of the list; with a count of 0 the range is empty.
    const auto undone = m_redoCommands.end() - m_redoCount;
    return std::any_of(undone, m_redoCommands.end(),
                       [command](const auto& entry) { return entry.get() == command; });
}

// Must run before `requestId`: a depth below 0 is what marks the command as top-level here.
void CommandStack::appendRedo(const std::shared_ptr<Command>& command)
{
    const bool parkUnlessUndone =
        m_mode == ExecMode::REDOING || (m_depth >= 0 && m_mode == ExecMode::NORMAL);
    if (m_depth < 0 && m_mode == ExecMode::NORMAL) {
        while (m_redoCount > 0) {
            // Moved into a local so that the list and the counter already agree when the event
            // goes out, and the command is destroyed after it. With five entries and a count of 2,
            // the fifth goes first, then the fourth, and three remain.
            std::shared_ptr<Command> discarded = std::move(m_redoCommands.back());
            m_redoCommands.pop_back();
            --m_redoCount;
            raise(CommandStackEventType::REDO_CHANGED);
        }
        m_redoCommands.push_back(command);
        raise(CommandStackEventType::REDO_CHANGED);
    } else if (parkUnlessUndone) {
        // `redo` lowers the counter after the run, so the command it runs is still found among the
        // undone entries and isn't parked; the nested commands it starts are not found and are
        // parked.
        if (!isUndoneEntry(command.get())) {
            m_toDelete.push_back(command);
        }
    } else if (m_depth >= 0 || m_mode == ExecMode::NO_STACK) {
        // Reached by nested commands in `UNDOING` mode and by commands of any depth in `NO_STACK`
        // mode.
        m_toDelete.push_back(command);
    }
    // A top-level command in UNDOING mode is the inverse that `undo` runs and owns.
    reportDirty();
}

void CommandStack::appendUndo(std::shared_ptr<Command> inverse)
{
    // An undo needs no inverse of its inverse, since `redo` runs the original command again.
    if (m_mode == ExecMode::NORMAL || m_mode == ExecMode::REDOING) {
        // Must happen between `requestId` and `freeId`: `undo` recognises the start of a top-level
        // step by the depth 0 stored here.
        m_undoCommands.emplace_back(m_depth, std::move(inverse));
        raise(CommandStackEventType::UNDO_CHANGED);
    }
    reportDirty();
}

int CommandStack::requestId()
{
    return ++m_depth;
}

void CommandStack::freeId()
{
    // Judged before the decrement: depth 0 is the top-level command about to leave, which brings
    // the depth back to -1.
    const bool outermost = m_depth <= 0;
    --m_depth;
    if (outermost && m_mode != ExecMode::NO_STACK && m_holdingParked == 0) {
        execToDelete();
    }
}

// A top-level inverse lies behind the nested ones of its command. With depths 0, 1, 1, 0 in the
// list, one step runs the last 0 and both 1s, then stops at the first 0 unless that command shares
// the group.
void CommandStack::undo(const StepProgress& progress)
{
    if (m_undoCommands.empty()) {
        return;
    }
    m_mode = ExecMode::UNDOING;
    std::optional<HoldingParked> holding;
    if (progress) {
        holding.emplace(*this);
    }
    // Can stay fixed for the whole step: in `UNDOING` mode `appendRedo` adds nothing to this list.
    const int n = static_cast<int>(m_redoCommands.size());
    int group = Command::SOLITARY;
    bool stepBegun = false;
    std::size_t done = 0;
    try {
        while (true) {
            stepBegun = false;
            // A depth of 0 opens the next top-level command, so the position moves once per
            // command and not for its nested inverses. The second test keeps the index below from
            // going under 0.
            if (m_undoCommands.back().first == 0 && m_redoCount < n) {
                ++m_redoCount;
                stepBegun = true;
                raise(CommandStackEventType::POSITION_CHANGED);
                group = m_redoCommands[n - m_redoCount]->getGroupId();
            }
            // The copy keeps the inverse alive while it runs and until its entry is gone.
            std::shared_ptr<Command> inverse = m_undoCommands.back().second;
            inverse->execute();
            // The inverse has run, so the new position stands even if something later in this pass
            // throws.
            stepBegun = false;
            CommandRegistry::notifyAndTakeOwnership(
                std::make_unique<CommandEvent>(inverse.get(), CommandEventType::UNDONE, m_context));
            done += inverse->getChangeCount();
            if (progress) {
                progress(done);
            }
            // Searched by identity from the back instead of popped blindly, so exactly the inverse
            // that ran is removed. A reverse iterator's `base()` lies one element further on,
            // hence the `std::next`.
            const auto entry =
                std::find_if(m_undoCommands.rbegin(), m_undoCommands.rend(),
                             [&inverse](const UndoEntry& e) { return e.second == inverse; });
            if (entry != m_undoCommands.rend()) {
                m_undoCommands.erase(std::next(entry).base());
            }
            raise(CommandStackEventType::UNDO_CHANGED);
            inverse.reset();

            if (m_undoCommands.empty()) {
                break;
            }
            if (m_undoCommands.back().first > 0) {
                continue;
            }
            // Looks at the newest command still applied. With groups 5, 7, 7 and nothing undone,
            // the first pass sets the count to 1 and finds 7 at index 1, so it goes on; the second
            // sets it to 2, finds 5 at index 0 and stops. Solitary commands end the step after
            // one.
            const bool sameGroup = group > 0 && m_redoCount < n &&
                                   m_redoCommands[n - 1 - m_redoCount]->getGroupId() == group;
            if (!sameGroup) {
                break;
            }
        }
    } catch (...) {
        // Gives back the position of the failing command alone: if the second of a group fails,
        // the count goes from 2 back to 1.
        if (stepBegun) {
            --m_redoCount;
            raise(CommandStackEventType::POSITION_CHANGED);
        }
        m_mode = ExecMode::NORMAL;
        holding.reset();
        execToDelete();
        reportDirty();
        throw;
    }
    m_mode = ExecMode::NORMAL;
    holding.reset();
    releaseAfterStep(progress);
    reportDirty();
}

void CommandStack::redo(const StepProgress& progress)
{
    if (m_redoCount <= 0) {
        return;
    }
    m_mode = ExecMode::REDOING;
    std::optional<HoldingParked> holding;
    if (progress) {
        holding.emplace(*this);
    }
    const int n = static_cast<int>(m_redoCommands.size());
    // `n - m_redoCount` is the oldest undone command: with 3 entries and 2 undone, index 1 runs
    // first, then index 2.
    const int group = m_redoCommands[n - m_redoCount]->getGroupId();
    std::size_t done = 0;
    try {
        do {
            std::shared_ptr<Command> command = m_redoCommands[n - m_redoCount];
            // The size of its first run: the progress counts in the units of `redoStepSize`.
            const std::size_t size = command->getStepSize();
            command->execute();
            // Lowered after the run, so a command that throws stays undone and `appendRedo` can
            // still recognise it during the run.
            --m_redoCount;
            raise(CommandStackEventType::POSITION_CHANGED);
            CommandRegistry::notifyAndTakeOwnership(
                std::make_unique<CommandEvent>(command.get(), CommandEventType::REDONE, m_context));
            done += size;
            if (progress) {
                progress(done);
            }
        } while (m_redoCount > 0 && group > 0 &&
                 m_redoCommands[n - m_redoCount]->getGroupId() == group);
    } catch (...) {
        m_mode = ExecMode::NORMAL;
        holding.reset();
        execToDelete();
        reportDirty();
        throw;
    }
    m_mode = ExecMode::NORMAL;
    holding.reset();
    releaseAfterStep(progress);
    reportDirty();
}

void CommandStack::releaseAfterStep(const StepProgress& progress)
{
    if (!progress) {
        execToDelete();
        return;
    }
    // A long undo or redo parks the commands it no longer needs (those of a merge: hundreds of
    // thousands): they are freed between the window's answers, as the work itself ran.
    releaseParked(PARKED_RELEASE_SLICE, [] { LongWork::paceCurrent(); });
}

std::pair<std::size_t, bool> CommandStack::groupSize(int index, int direction, int end) const
{
    const int group = m_redoCommands[index]->getGroupId();
    std::size_t size = 0;
    bool madeInLongWork = false;
    for (int i = index; i != end; i += direction) {
        // The first command counts whatever its group; a solitary one therefore gives a step of
        // one.
        if (i != index && (group <= 0 || m_redoCommands[i]->getGroupId() != group)) {
            break;
        }
        size += m_redoCommands[i]->getStepSize();
        madeInLongWork = madeInLongWork || m_redoCommands[i]->isMadeInLongWork();
    }
    return {size, madeInLongWork};
}

std::pair<std::size_t, bool> CommandStack::undoStep() const
{
    const int n = static_cast<int>(m_redoCommands.size());
    // Inverses without an applied top-level command have no group to add up; they count as 1, so
    // that 0 keeps meaning that there is nothing to undo.
    if (m_undoCommands.empty() || m_redoCount >= n) {
        return {m_undoCommands.empty() ? 0 : 1, false};
    }
    return groupSize(n - 1 - m_redoCount, -1, -1);
}

std::pair<std::size_t, bool> CommandStack::redoStep() const
{
    if (m_redoCount <= 0) {
        return {0, false};
    }
    const int n = static_cast<int>(m_redoCommands.size());
    return groupSize(n - m_redoCount, 1, n);
}

std::size_t CommandStack::undoStepSize() const
{
    return undoStep().first;
}

std::size_t CommandStack::redoStepSize() const
{
    return redoStep().first;
}

bool CommandStack::isUndoStepLong() const
{
    const auto [size, madeInLongWork] = undoStep();
    // A step of 64 changes is long, one of 63 is not, unless one of its commands was made in long
    // work.
    return madeInLongWork || size >= LONG_STEP;
}

bool CommandStack::isRedoStepLong() const
{
    const auto [size, madeInLongWork] = redoStep();
    return madeInLongWork || size >= LONG_STEP;
}

std::size_t CommandStack::changesSince(std::size_t undoMark) const
{
    std::size_t changes = 0;
    for (std::size_t i = undoMark; i < m_undoCommands.size(); ++i) {
        changes += m_undoCommands[i].second->getChangeCount();
    }
    return changes;
}

bool CommandStack::isDirty() const
{
    if (m_dirty) {
        return true;
    }
    const int n = static_cast<int>(m_redoCommands.size());
    if (n == 0) {
        return false;
    }
    if (m_redoCount < n) {
        // With serials 11 and 12 and the mark at 12, undoing one command leaves 11 as the newest
        // applied: dirty. Redoing it makes the project clean again.
        return m_dirtyCommand != m_redoCommands[n - 1 - m_redoCount]->getSerial();
    }
    // Everything is undone: clean if the mark was set in this position, which is stored as 0.
    return m_dirtyCommand != 0;
}

void CommandStack::setDirty(bool dirty)
{
    // A forced dirty state outlasts undo and redo until `setDirty(false)` or `cleanUp` lifts it.
    m_dirty = dirty;
    if (!dirty) {
        const int n = static_cast<int>(m_redoCommands.size());
        m_dirtyCommand = m_redoCount < n ? m_redoCommands[n - 1 - m_redoCount]->getSerial() : 0;
    }
    ProjectMutator::getInstance().setDirty(m_project, dirty);
}

void CommandStack::cleanUp()
{
    // The lists are emptied by swapping before anything is released, so code run by the
    // destructors meets an empty history. The counter must be cleared with them, as indexes are
    // computed from size minus count.
    UndoList undoCommands;
    undoCommands.swap(m_undoCommands);
    std::vector<std::shared_ptr<Command>> redoCommands;
    redoCommands.swap(m_redoCommands);
    m_redoCount = 0;
    while (!undoCommands.empty()) {
        undoCommands.pop_back();
    }
    releaseNewestFirst(redoCommands);
    raise(CommandStackEventType::UNDO_CHANGED);
    raise(CommandStackEventType::REDO_CHANGED);
    execToDelete();
    // Comes after the releases, because commands run by destructors may have reported the project
    // dirty; the clean report has to be the last.
    m_dirty = false;
    m_dirtyCommand = 0;
    ProjectMutator::getInstance().setDirty(m_project, false);
}

void CommandStack::execToDelete()
{
    // Destructors of the released commands may run commands that park further ones.
    while (!m_toDelete.empty()) {
        ParkedList released;
        // Swapped out so that newly parked commands go into a fresh list and not into the one
        // being emptied; the loop then picks them up.
        released.swap(m_toDelete);
        releaseNewestFirst(released);
    }
}

CommandStack::HoldingParked::HoldingParked(CommandStack& stack) : m_stack(stack)
{
    ++m_stack.m_holdingParked;
}

CommandStack::HoldingParked::~HoldingParked()
{
    --m_stack.m_holdingParked;
}

void CommandStack::releaseParked(std::size_t slice, const std::function<void()>& between)
{
    // A slice of 0 would release nothing and keep the loop running without end.
    slice = std::max<std::size_t>(slice, 1);
    while (!m_toDelete.empty()) {
        ParkedList released;
        released.swap(m_toDelete);
        while (!released.empty()) {
            for (std::size_t i = 0; i < slice && !released.empty(); ++i) {
                released.pop_back();
            }
            // No pause after the last slice: 70 commands at 32 a slice go as 32, 32 and 6, with
            // two calls of `between`.
            if (released.empty() && m_toDelete.empty()) {
                break;
            }
            FreedMemory::mergeFreedSmallBlocks();
            try {
                between();
            } catch (...) {
                // The newest of the batch go before what its destructors parked, as in one go.
                m_toDelete.insert(m_toDelete.end(), std::make_move_iterator(released.begin()),
                                  std::make_move_iterator(released.end()));
                throw;
            }
        }
    }
}

// Needed because `freeId` leaves the parked commands alone in `NO_STACK` mode.
void CommandStack::cleanupNoStack()
{
    execToDelete();
}

bool CommandStack::undoHasContext(int context) const
{
    if (m_undoCommands.empty()) {
        return false;
    }
    const auto* command = dynamic_cast<const ContextCommand*>(m_undoCommands.back().second.get());
    // The cast gives null for a command of another type, which answers false.
    return command != nullptr && command->getAction() == ContextCommand::Action::START &&
           command->getContext() == context;
}

bool CommandStack::redoHasContext(int context) const
{
    if (m_redoCount <= 0) {
        return false;
    }
    const auto& next =
        m_redoCommands[m_redoCommands.size() - static_cast<std::size_t>(m_redoCount)];
    const auto* command = dynamic_cast<const ContextCommand*>(next.get());
    return command != nullptr && command->getAction() == ContextCommand::Action::START &&
           command->getContext() == context;
}

void CommandStack::abandon(const std::shared_ptr<Command>& command, int depth, std::size_t undoMark,
                           bool enteredAsNew)
{
    // Restored before the take-back, so that the inverses run as top-level commands: in `UNDOING`
    // mode these are not parked, as the local in `takeBackSince` owns them.
    m_depth = depth - 1;
    if (depth == 0 && (m_mode == ExecMode::NORMAL || m_mode == ExecMode::REDOING)) {
        // Take back the nested changes the failed command had made, newest first.
        takeBackSince(undoMark);
    }
    if (enteredAsNew) {
        const auto entry = std::find(m_redoCommands.rbegin(), m_redoCommands.rend(), command);
        if (entry != m_redoCommands.rend()) {
            // The counter stays as it is: the entry counted as applied, and `appendRedo` had
            // discarded the undone ones before adding it.
            m_redoCommands.erase(std::next(entry).base());
            raise(CommandStackEventType::REDO_CHANGED);
        }
    }
    if (m_depth < 0 && m_mode != ExecMode::NO_STACK) {
        execToDelete();
    }
    reportDirty();
}

void CommandStack::takeBackSince(std::size_t undoMark)
{
    const ExecMode mode = m_mode;
    // In this mode the inverses record none of their own; otherwise the list would refill and not
    // shrink to `undoMark`.
    m_mode = ExecMode::UNDOING;
    // A stopped work's stop must not end its own take-back half-way.
    const LongWork::TakeBack takingBack;
    while (m_undoCommands.size() > undoMark) {
        std::shared_ptr<Command> inverse = std::move(m_undoCommands.back().second);
        // Removed before it runs, unlike in `undo`, so a failing inverse can't hold up the loop.
        m_undoCommands.pop_back();
        raise(CommandStackEventType::UNDO_CHANGED);
        try {
            inverse->execute();
        } catch (const std::exception& e) {
            wxLogError("Taking back the changes of a failed command failed: %s", e.what());
        } catch (...) {
            wxLogError("Taking back the changes of a failed command failed");
        }
    }
    // Back to the caller's mode, which may be `REDOING`.
    m_mode = mode;
}

CommandStack::Mark CommandStack::mark() const
{
    return {m_undoCommands.size(), m_redoCommands.size() - static_cast<std::size_t>(m_redoCount)};
}

void CommandStack::takeBackTo(const Mark& mark)
{
    if (m_depth >= 0) {
        throw std::logic_error("A history is taken back between top-level commands only");
    }
    takeBackSince(mark.undoCount);
    std::vector<std::shared_ptr<Command>> entered;
    if (m_redoCommands.size() > mark.appliedCount) {
        const auto since = m_redoCommands.begin() + static_cast<std::ptrdiff_t>(mark.appliedCount);
        entered.assign(std::make_move_iterator(since),
                       std::make_move_iterator(m_redoCommands.end()));
        m_redoCommands.erase(since, m_redoCommands.end());
        // Say the mark had 3 applied and 2 undone, and 4 commands came since: the first discarded
        // the 2, so 7 entries shrink to 3 and the count stays 0 instead of becoming -4.
        m_redoCount = std::max(0, m_redoCount - static_cast<int>(entered.size()));
        raise(CommandStackEventType::REDO_CHANGED);
    }
    releaseNewestFirst(entered);
    execToDelete();
    reportDirty();
}

void CommandStack::raise(CommandStackEventType type)
{
    // The reference is null before `setSelf` and once the last owner has let go of the stack.
    CommandRegistry::notifyAndTakeOwnership(
        std::make_unique<CommandStackEvent>(m_self.lock(), type));
}

void CommandStack::reportDirty()
{
    ProjectMutator::getInstance().setDirty(m_project, isDirty());
}
