/*
 * Swaps stored passages for their replacements pair by pair and returns a command that swaps them
 * back. Each stored passage leaves the registry before observers hear of its replacement, so the
 * two are not registered over the same characters at once.
 */
#include "commands/PassageReplacementCommand.h"

#include "data/Document.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"

#include <list>

PassageReplacementCommand::PassageReplacementCommand(std::vector<Replacement> replacements)
    : PassageReplacementCommand(std::move(replacements), false)
{
}

PassageReplacementCommand::PassageReplacementCommand(std::vector<Replacement> replacements,
                                                     bool undoing)
    : m_replacements(std::move(replacements)), m_undoing(undoing)
{
    if (!m_replacements.empty() && m_replacements.front().first &&
        m_replacements.front().first->getDocument()) {
        setProject(m_replacements.front().first->getDocument()->getProject());
    }
}

std::shared_ptr<Command> PassageReplacementCommand::doStuff()
{
    std::vector<Replacement> inverse;
    inverse.reserve(m_replacements.size());
    for (const auto& [stored, replacement] : m_replacements) {
        PassageRegistry::remove(stored);
        PassageRegistry::beforeInsertNotification(
            replacement, m_undoing ? std::list<std::shared_ptr<Passage>>()
                                   : std::list<std::shared_ptr<Passage>>{stored});
        PassageRegistry::insert(replacement, true);
    }
    // Pairs are both flipped and reversed: A to X, then B to Y is undone as Y to B, then X to A.
    for (auto it = m_replacements.rbegin(); it != m_replacements.rend(); ++it) {
        inverse.emplace_back(it->second, it->first);
    }
    // The constructor is private, which rules out make_shared. The flag flips with each inverse,
    // so a redo names the replaced passage to observers again.
    auto undo = std::shared_ptr<PassageReplacementCommand>(
        new PassageReplacementCommand(std::move(inverse), !m_undoing));
    undo->setProject(getProject());
    return undo;
}
