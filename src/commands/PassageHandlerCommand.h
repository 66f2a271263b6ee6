#pragma once

#include "commands/Command.h"

#include <memory>

class Passage;
class PassageHandler;

/// Points an editor's passage handles at a registered passage whenever the undo step it belongs
/// to runs, is undone or redone; when the passage itself is no longer registered, at an
/// equivalent one at the same place. The handler is held weakly: a command of a closed editor
/// does nothing.
class PassageHandlerCommand : public Command {
public:
    enum class Action : int { SET_PASSAGE = 0 };

    PassageHandlerCommand(Action action, std::weak_ptr<PassageHandler> handler,
                          std::shared_ptr<Passage> passage);

    static std::shared_ptr<PassageHandlerCommand>
    createSetPassageCommand(std::weak_ptr<PassageHandler> handler,
                            std::shared_ptr<Passage> passage);
    /// A registered coding of the same code, or a comment, that covers the passage's start;
    /// null when there is none or for other kinds.
    static std::shared_ptr<Passage> findAlternativePassage(const std::shared_ptr<Passage>& passage);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> getUndoCommand() const;

    Action m_action;
    std::weak_ptr<PassageHandler> m_handler;
    std::shared_ptr<Passage> m_passage;
};
