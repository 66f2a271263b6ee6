/*
 * Re-aims an editor's passage handles as one step of an undoable change. Running the command first
 * builds its inverse, then locks the weakly held handler and asks the registry for the stored
 * passage. If that passage is gone, a substitute at its start is sought, and if none turns up the
 * handler keeps what it had. Undo and redo repeat the same lookup against whatever the registry
 * holds by then.
 */
#include "commands/PassageHandlerCommand.h"

#include "commands/EmptyCommand.h"
#include "commands/PassageHandler.h"
#include "data/Coding.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/PassageRegistry.h"

PassageHandlerCommand::PassageHandlerCommand(Action action, std::weak_ptr<PassageHandler> handler,
                                             std::shared_ptr<Passage> passage)
    : m_action(action), m_handler(std::move(handler)), m_passage(std::move(passage))
{
    if (m_passage && m_passage->getDocument()) {
        setProject(m_passage->getDocument()->getProject());
    }
}

std::shared_ptr<PassageHandlerCommand>
PassageHandlerCommand::createSetPassageCommand(std::weak_ptr<PassageHandler> handler,
                                               std::shared_ptr<Passage> passage)
{
    return std::make_shared<PassageHandlerCommand>(Action::SET_PASSAGE, std::move(handler),
                                                   std::move(passage));
}

std::shared_ptr<Command> PassageHandlerCommand::getUndoCommand() const
{
    if (m_action != Action::SET_PASSAGE) {
        return std::make_shared<EmptyCommand>(getProject());
    }
    // The inverse is the same action, not its opposite: the passage the handler showed before is
    // not recorded.
    auto inverse = createSetPassageCommand(m_handler, m_passage);
    // The constructor takes the project from the passage's document, so without a passage it would
    // stay unset here.
    inverse->setProject(getProject());
    return inverse;
}

std::shared_ptr<Command> PassageHandlerCommand::doStuff()
{
    auto inverse = getUndoCommand();
    if (m_action != Action::SET_PASSAGE) {
        return inverse;
    }
    // A closed editor ends the run early, yet the inverse is still returned.
    const std::shared_ptr<PassageHandler> handler = m_handler.lock();
    if (!handler) {
        return inverse;
    }
    if (const auto registered = PassageRegistry::getPassage(m_passage.get())) {
        handler->setPassage(registered);
    } else if (const auto alternative = findAlternativePassage(m_passage)) {
        handler->setPassage(alternative);
    }
    return inverse;
}

std::shared_ptr<Passage>
PassageHandlerCommand::findAlternativePassage(const std::shared_ptr<Passage>& passage)
{
    if (!passage) {
        return nullptr;
    }
    // One character is enough: for a passage over 10 to 20 just position 10 is searched.
    const Range at(passage->getStart(), 1);
    if (const auto* coding = dynamic_cast<const Coding*>(passage.get())) {
        for (const auto& candidate :
             PassageRegistry::getPassages(passage->getDocument(), at, TypeFilter<Passage>())) {
            const auto* other = dynamic_cast<const Coding*>(candidate.get());
            if (other != nullptr && other->getCode() == coding->getCode()) {
                return candidate;
            }
        }
        return nullptr;
    }
    if (dynamic_cast<const Comment*>(passage.get()) != nullptr) {
        const auto comments = PassageRegistry::getComments(passage->getDocument(), at);
        return comments.empty() ? nullptr : comments.front();
    }
    return nullptr;
}
