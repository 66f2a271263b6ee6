#pragma once

#include "commands/Command.h"
#include "data/SharedCharacters.h"
#include "data/StyleList.h"
#include "data/Text.h"
#include "utils/Range.h"
#include "utils/TextReplacementMap.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Passage;

/// Replaces many stretches of one text in one step (written time expressions by timestamps,
/// search hits by a typed text, single characters by nothing): the resulting
/// content, paragraph starts, stylings, timestamps and changed passage ranges are computed
/// beforehand and swapped in at once, with one document notification that carries the position
/// map. The inverse is the same kind of command holding the state before and the inverse map,
/// so undo and redo alternate between the two states exactly. Main thread.
class BulkTimestampReplacementCommand : public Command {
public:
    /// Everything the command puts into the text.
    struct State {
        /// Shared with the text while it holds them: an undo or redo of a long text copies no
        /// characters (the text takes a copy of its own at its next edit).
        SharedCharacters content;
        std::vector<int> paragraphStarts;
        StyleList styles;
        std::vector<TimestampEntry> timestamps;
        std::vector<std::pair<std::shared_ptr<Passage>, Range>> passageRanges;
        /// Passages the command takes out of the registry before the content changes, and
        /// passages it puts back (with the ranges they kept) after it changed.
        std::vector<std::shared_ptr<Passage>> removedPassages;
        std::vector<std::shared_ptr<Passage>> restoredPassages;
    };

    /// One written time expression: its range in the content and its time.
    using Entry = std::pair<Range, long>;

    /// Takes the state and the map over; the project is the text's.
    BulkTimestampReplacementCommand(std::shared_ptr<Text> text, State state,
                                    std::shared_ptr<const TextReplacementMap> replacementMap);

    /// The command replacing every entry (sorted, not overlapping, inside the content) by a
    /// timestamp placeholder with its time. Null when there are no entries or they cannot be
    /// replaced in one step: an expression holding a paragraph sign, a newline or a speaker
    /// mark, a passage outside the content or of no length, a person range not starting at a
    /// speaker mark, a passage that would vanish, or two passages that would become mergeable.
    /// The caller then replaces the expressions one by one.
    static std::shared_ptr<BulkTimestampReplacementCommand>
    create(const std::shared_ptr<Text>& text, const std::vector<Entry>& entries);

    /// The command replacing every range (sorted, not overlapping, inside the content) by
    /// `replacement`, as replacing all search hits does: the result equals deleting each range
    /// and inserting the text there, back to front. Null under the conditions of `create`, and
    /// also for a replacement or a range holding a structural character (timestamp, carriage
    /// return) or a range right before a speaker mark, whose paste rules need single edits.
    static std::shared_ptr<BulkTimestampReplacementCommand>
    createTextReplacement(const std::shared_ptr<Text>& text, const std::vector<Range>& ranges,
                          const std::wstring& replacement);

    /// The command removing the single characters at `positions` (ascending, distinct, inside
    /// the content, none a paragraph sign or line feed) in one pass, however many there are:
    /// what lies behind a removed character moves back by one, a passage or styling over it
    /// shrinks by one, a passage or styling that lay on removed characters alone goes, and so
    /// does a timestamp at one; stylings of one kind that come to touch become one. Deleting
    /// each on its own from the last to the first (`DocumentCommand::createDeleteContentCommand`,
    /// fired) leaves the same, except that it may do more: join passages that come to touch and
    /// set the speaker ranges at the removed characters right again; this pass joins nothing and
    /// moves speaker ranges as any other passage (a reader that fitted them to their marks, and
    /// merges its passages afterwards, wants no more). Null only for positions that break the
    /// conditions above, or a passage outside the content.
    static std::shared_ptr<BulkTimestampReplacementCommand>
    createRemoval(const std::shared_ptr<Text>& text, const std::vector<int>& positions);

    /// The edits of its map and the passages it moves, takes out or puts back: what its swap
    /// walks.
    std::size_t getChangeCount() const override;

    const State& getState() const { return m_state; }
    const std::shared_ptr<const TextReplacementMap>& getReplacementMap() const
    {
        return m_replacementMap;
    }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    /// `times` holds the time of each range's timestamp when the replacement is the timestamp
    /// placeholder, null for a typed text.
    static std::shared_ptr<BulkTimestampReplacementCommand>
    createReplacing(const std::shared_ptr<Text>& text, const std::vector<Range>& ranges,
                    const std::wstring& replacement, const std::vector<long>* times,
                    bool typedText);

    std::shared_ptr<Text> m_text;
    State m_state;
    std::shared_ptr<const TextReplacementMap> m_replacementMap;
};
