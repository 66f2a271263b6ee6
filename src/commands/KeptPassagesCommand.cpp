/*
 * Switches a fixed set of passages between stored and taken out. Each run returns a command over
 * the same objects with the direction flag flipped, so undo and redo alternate without copying a
 * passage.
 */
#include "commands/KeptPassagesCommand.h"

#include "data/Document.h"
#include "data/Passage.h"
#include "data/PassageRegistry.h"

#include <algorithm>

KeptPassagesCommand::KeptPassagesCommand(std::vector<std::shared_ptr<Passage>> passages)
    : m_passages(std::move(passages))
{
    // An empty list, a null first entry or a passage without document leaves the project unset
    // here.
    if (!m_passages.empty() && m_passages.front() && m_passages.front()->getDocument()) {
        setProject(m_passages.front()->getDocument()->getProject());
    }
}

KeptPassagesCommand::KeptPassagesCommand(std::vector<std::shared_ptr<Passage>> passages,
                                         bool takesOut, std::shared_ptr<Project> project)
    : m_passages(std::move(passages)), m_takesOut(takesOut)
{
    setProject(std::move(project));
}

std::size_t KeptPassagesCommand::getChangeCount() const
{
    // Counts at least one change: an empty list gives 1, three passages give 3.
    return std::max<std::size_t>(1, m_passages.size());
}

std::shared_ptr<Command> KeptPassagesCommand::doStuff()
{
    if (m_takesOut) {
        // In reverse, so that the document's lists end as they were before the first store.
        for (auto it = m_passages.rbegin(); it != m_passages.rend(); ++it) {
            if (*it) {
                PassageRegistry::remove(*it);
            }
        }
    } else {
        for (const std::shared_ptr<Passage>& passage : m_passages) {
            // A passage that is stored already is refused.
            if (passage) {
                PassageRegistry::insert(passage, true);
            }
        }
    }
    // Uses new because make_shared cannot reach the private constructor.
    return std::shared_ptr<KeptPassagesCommand>(
        new KeptPassagesCommand(m_passages, !m_takesOut, getProject()));
}
