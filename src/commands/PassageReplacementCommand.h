#pragma once

#include "commands/Command.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class Passage;

/// Replaces stored codings or speaker ranges, each by a new passage over the same characters, as
/// one command: what a delete-only and an insert-only passage command for each pair do, with the
/// same notifications in the same order, without a pair of commands and their inverses for each
/// passage. A merge of a long text into its own copy replaces every passage so. Its inverse puts
/// the replaced passages back, the last pair first, as the inverses of those pairs of commands
/// would. Not for passages an anchor ends at, whose removal changes the anchor.
class PassageReplacementCommand : public Command {
public:
    /// A stored passage and the one that takes its place.
    using Replacement = std::pair<std::shared_ptr<Passage>, std::shared_ptr<Passage>>;

    /// The project is that of the first passage's document.
    explicit PassageReplacementCommand(std::vector<Replacement> replacements);

    /// The passages it replaces.
    std::size_t getChangeCount() const override { return std::max<std::size_t>(1, size()); }
    std::size_t size() const { return m_replacements.size(); }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    PassageReplacementCommand(std::vector<Replacement> replacements, bool undoing);

    std::vector<Replacement> m_replacements;
    /// An inverse, which tells the observers of no merge list, as the inverse of an insertion
    /// does not.
    bool m_undoing = false;
};
