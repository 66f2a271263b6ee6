#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "data/Text.h"
#include "utils/Range.h"
#include "utils/timestamp/Timestamp.h"

#include <cstddef>
#include <memory>
#include <vector>

/// Makes every change of a text's timestamp list undoable: a new timestamp with its placeholder
/// character (`TS_STRING`), recording, deleting and changing a record, moving the records along
/// with inserted or deleted content (expand and narrow) and replacing the whole list. The mode
/// chooses the operation; `doStuff` performs it and returns the inverse.
///
/// A new timestamp inserts its placeholder through a content command. Narrowing deletes the
/// records inside the range at once; the expansion that undoes it puts them back. A command without
/// a text changes nothing and returns an `EmptyCommand`. Main thread.
class TimestampCommand : public Command {
public:
    using Entries = std::vector<TimestampEntry>;

    /// Mode `mode` on `text` at `position`; the project is the text's.
    TimestampCommand(std::shared_ptr<Text> text, EditMode mode, int position = 0,
                     Timestamp timestamp = Timestamp(), Range range = Range::NULL_RANGE);
    /// Replaces the whole list by `timestamps` (sorted by position), which it takes over.
    TimestampCommand(std::shared_ptr<Text> text, Entries timestamps);
    TimestampCommand(const TimestampCommand&) = delete;
    TimestampCommand& operator=(const TimestampCommand&) = delete;
    /// The records of a whole long transcript are freed aside (see `RELEASE_ASIDE_FROM`).
    ~TimestampCommand() override;

    /// From this many records (each with its own strings) a command's list takes tens of
    /// milliseconds to free, which a long undo's release would add to one pause of the window.
    static constexpr std::size_t RELEASE_ASIDE_FROM = std::size_t{1} << 16;

    /// Inserts the placeholder at `position` and records the timestamp there; a record that
    /// stood at `position` moves on with the content.
    static std::shared_ptr<TimestampCommand>
    createNewTimestampCommand(const std::shared_ptr<Text>& text, int position,
                              const Timestamp& timestamp);
    /// As `createNewTimestampCommand`, with the time taken from a timestamp at `position`, else
    /// from the words since the previous timestamp, else from the previous timestamp; 0 when
    /// none of these yields a time (an unset time is never stored).
    static std::shared_ptr<TimestampCommand>
    createNewCalculatedTimestampCommand(const std::shared_ptr<Text>& text, int position);
    /// Records a timestamp at `position`; the content stays.
    static std::shared_ptr<TimestampCommand>
    createInsertTimestampCommand(const std::shared_ptr<Text>& text, int position,
                                 const Timestamp& timestamp);
    /// Gives the record at `position` a new time.
    static std::shared_ptr<TimestampCommand>
    createModifyTimestampCommand(const std::shared_ptr<Text>& text, int position,
                                 const Timestamp& timestamp);
    /// Deletes the first record at `position`; the placeholder character stays in the content.
    static std::shared_ptr<TimestampCommand>
    createDeleteTimestampCommand(const std::shared_ptr<Text>& text, int position);
    /// Moves the records at or after the range's start by its length (content inserted); as the
    /// inverse of a narrowing, it then puts back the records that narrowing took.
    static std::shared_ptr<TimestampCommand> createExpandCommand(const std::shared_ptr<Text>& text,
                                                                 Range range);
    /// Deletes the records inside the range and moves the later ones back (content removed); its
    /// inverse is an expansion that restores them.
    static std::shared_ptr<TimestampCommand> createNarrowCommand(const std::shared_ptr<Text>& text,
                                                                 Range range);
    /// A list replacement that merges `timestamps` (sorted by position) into the text's list;
    /// at a position held by both, the given record wins, and of several records at one
    /// position only the first stays. Null when the result equals the text's list.
    static std::shared_ptr<TimestampCommand>
    createMergeUniqueCommand(const std::shared_ptr<Text>& text, const Entries& timestamps);

    EditMode getMode() const { return m_mode; }
    const Entries& getTimestamps() const { return m_timestamps; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> empty() const;
    std::shared_ptr<Command> newTimestamp();
    long calculateMillis() const;
    std::shared_ptr<Command> narrow();

    Timestamp m_timestamp;
    bool m_calculated = false;
    std::shared_ptr<Text> m_text;
    int m_position = 0;
    EditMode m_mode = EditMode::NEW;
    Range m_range = Range::NULL_RANGE;
    Entries m_timestamps;
};
