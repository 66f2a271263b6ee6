#include "services/transcription/TakeOverBatch.h"

#include "commands/Command.h"
#include "commands/CommandStack.h"

#include <cstdint>

namespace {

/// The serial of the newest applied top-level command of `stack`; 0 for none.
std::uint64_t newestApplied(const CommandStack& stack)
{
    const CommandStack::Mark mark = stack.mark();
    return mark.appliedCount == 0 ? 0 : stack.getRedoCommands()[mark.appliedCount - 1]->getSerial();
}

}  // namespace

struct TakeOverBatch::Step {
    std::weak_ptr<CommandStack> stack;
    /// The head of the step's first take-over: the others join its undo group.
    std::shared_ptr<Command> head;
    /// The history before the step's first take-over and after its newest one.
    CommandStack::Mark before;
    CommandStack::Mark after;
    /// Serials are never reused: a history taken back and written anew to the same length does
    /// not pass for the step's.
    std::uint64_t newest = 0;
    bool dirty = false;
    std::vector<std::pair<std::shared_ptr<Q7XJob>, int>> jobs;

    /// The take-over that began: whether it continues the step, and the history and changed
    /// state before it.
    bool continuing = false;
    CommandStack::Mark beginning;
    bool dirtyAtBeginning = false;

    bool isNewestOf(const CommandStack& history) const
    {
        const CommandStack::Mark now = history.mark();
        return head != nullptr && stack.lock().get() == &history &&
               now.undoCount == after.undoCount && now.appliedCount == after.appliedCount &&
               newestApplied(history) == newest;
    }
};

TakeOverBatch::TakeOverBatch() : m_step(std::make_unique<Step>())
{
}

TakeOverBatch::~TakeOverBatch() = default;

bool TakeOverBatch::begin(const std::shared_ptr<CommandStack>& stack, bool dirty)
{
    m_step->continuing = stack != nullptr && m_step->isNewestOf(*stack);
    if (!m_step->continuing && stack != nullptr) {
        m_step->beginning = stack->mark();
        m_step->dirtyAtBeginning = dirty;
    }
    if (!m_step->continuing) {
        m_step->stack = stack;
    }
    return m_step->continuing;
}

void TakeOverBatch::join(Command& head) const
{
    if (m_step->continuing && m_step->head != nullptr) {
        m_step->head->bundleWith(&head);
    }
}

void TakeOverBatch::taken(const std::shared_ptr<Command>& head, std::shared_ptr<Q7XJob> job,
                          int previousState)
{
    const std::shared_ptr<CommandStack> stack = m_step->stack.lock();
    if (stack == nullptr) {
        return;
    }
    if (!m_step->continuing) {
        m_step->head = head;
        m_step->before = m_step->beginning;
        m_step->dirty = m_step->dirtyAtBeginning;
        m_step->jobs.clear();
    }
    m_step->after = stack->mark();
    m_step->newest = newestApplied(*stack);
    m_step->jobs.emplace_back(std::move(job), previousState);
    m_step->continuing = false;
}

TakeOverBatch::TakenBack TakeOverBatch::takeBack(CommandStack& stack)
{
    TakenBack taken;
    if (m_step->isNewestOf(stack)) {
        stack.takeBackTo(m_step->before);
        taken.jobs = std::move(m_step->jobs);
        taken.dirty = m_step->dirty;
    }
    m_step = std::make_unique<Step>();
    return taken;
}
