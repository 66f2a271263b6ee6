#pragma once

#include "commands/Command.h"

#include <memory>
#include <vector>

class Passage;

/// Keeps passages that were stored without history (the speaker ranges that a transcript import
/// writes straight into its new text) in the undo step of the operation that made them. Its
/// first run finds them stored and changes nothing; its inverse takes them out again, and a redo
/// puts the very same objects back, so a redone step holds exactly what the first run left.
/// Main thread only.
class KeptPassagesCommand : public Command {
public:
    /// The project is the first passage's document's.
    explicit KeptPassagesCommand(std::vector<std::shared_ptr<Passage>> passages);

    /// The passages it keeps or takes out.
    std::size_t getChangeCount() const override;
    const std::vector<std::shared_ptr<Passage>>& getPassages() const { return m_passages; }

protected:
    /// Stores the passages that are not stored (each announced), or takes out those that are
    /// when this is the inverse; returns the other form.
    std::shared_ptr<Command> doStuff() override;

private:
    KeptPassagesCommand(std::vector<std::shared_ptr<Passage>> passages, bool takesOut,
                        std::shared_ptr<Project> project);

    std::vector<std::shared_ptr<Passage>> m_passages;
    bool m_takesOut = false;
};
