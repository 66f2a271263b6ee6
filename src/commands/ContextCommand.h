#pragma once

#include "commands/Command.h"

/// Opens or closes a numbered undo context on its project's stack, so that observers can treat
/// the commands between a start and an end as one batch. The inverse of a start is an end of
/// the same context and vice versa, so undoing a chain puts the context in force again while its
/// steps are taken back. Contexts do not nest: a start replaces the current context, an end
/// sets none (-1).
/// The context of a replacement throughout a range (the search bar's replace-all, the Markdown
/// markers of an AI answer): views lay out once at its end and leave the caret to the caller.
inline constexpr int REPLACE_ALL_CONTEXT = 24;

class ContextCommand : public Command {
public:
    enum class Action : int { START = 0, END = 1 };

    ContextCommand(Action action, int context, std::shared_ptr<Project> project);

    static std::shared_ptr<ContextCommand> createStartCommand(int context,
                                                              std::shared_ptr<Project> project);
    static std::shared_ptr<ContextCommand> createEndCommand(int context,
                                                            std::shared_ptr<Project> project);

    /// A new end command for a start, a new start command for an end, each of the same context
    /// and project.
    std::shared_ptr<Command> getUndoCommand() const;

    Action getAction() const { return m_action; }
    int getContext() const { return m_context; }

protected:
    /// Sets the stack's context (the number for a start, -1 for an end), then delivers
    /// `CONTEXT_START` or `CONTEXT_END` with the context number, at any depth and in every mode;
    /// returns `getUndoCommand()`.
    std::shared_ptr<Command> doStuff() override;

private:
    Action m_action;
    int m_context;
};
