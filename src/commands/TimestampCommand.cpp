#include "commands/TimestampCommand.h"

#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "utils/DefinitionRegexes.h"
#include "utils/Definitions.h"
#include "utils/FreedMemory.h"
#include "utils/LongWork.h"
#include "utils/MainThread.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

/// How many timestamps are merged between two looks at whether the window is due to answer.
constexpr std::size_t ENTRIES_BETWEEN_LOOKS = 4096;

/// A copy of `entries`, made aside inside a long work that lets the window only paint when they
/// are many: each timestamp holds its text, so the copy of a long transcript's (a merge's) took a
/// pause of its own. The entries are a command's own or a text's, which nobody changes then.
std::vector<TimestampEntry> copyAside(const std::vector<TimestampEntry>& entries)
{
    if (entries.size() < LongWork::ASIDE_FROM || !MainThread::isCurrent() ||
        LongWork::current() == nullptr ||
        LongWork::current()->getAnswer() != LongWork::Answer::PAINT) {
        return entries;
    }
    std::vector<TimestampEntry> copy;
    LongWork::runAsideCurrent([&] { copy = entries; });
    return copy;
}

/// Whether merging `given` into `current` (both sorted by position) as
/// `createMergeUniqueCommand` does gives `current` back: no two of `current` share a position,
/// and the first of `given` at each of its positions is there in `current` already. Looks at
/// whether the window is due to answer as the merge does.
bool mergeChangesNothing(const std::vector<TimestampEntry>& current,
                         const std::vector<TimestampEntry>& given)
{
    std::size_t looked = 0;
    for (std::size_t i = 1; i < current.size(); ++i) {
        if (++looked % ENTRIES_BETWEEN_LOOKS == 0) {
            LongWork::paceCurrent();
        }
        if (current[i - 1].first == current[i].first) {
            return false;
        }
    }
    auto own = current.begin();
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (++looked % ENTRIES_BETWEEN_LOOKS == 0) {
            LongWork::paceCurrent();
        }
        if (i > 0 && given[i - 1].first == given[i].first) {
            // Only the first record at a position is merged.
            continue;
        }
        while (own != current.end() && own->first < given[i].first) {
            ++own;
        }
        if (own == current.end() || own->first != given[i].first ||
            !(own->second == given[i].second)) {
            return false;
        }
    }
    return true;
}

}  // namespace

TimestampCommand::TimestampCommand(std::shared_ptr<Text> text, EditMode mode, int position,
                                   Timestamp timestamp, Range range)
    : m_timestamp(std::move(timestamp)), m_text(std::move(text)), m_position(position),
      m_mode(mode), m_range(range)
{
    if (m_text) {
        setProject(m_text->getProject());
    }
}

TimestampCommand::TimestampCommand(std::shared_ptr<Text> text, Entries timestamps)
    : m_text(std::move(text)), m_mode(EditMode::REPLACE), m_timestamps(std::move(timestamps))
{
    if (m_text) {
        setProject(m_text->getProject());
    }
}

TimestampCommand::~TimestampCommand()
{
    if (m_timestamps.size() >= RELEASE_ASIDE_FROM) {
        FreedMemory::destroyInBackground(std::move(m_timestamps));
    }
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createNewTimestampCommand(const std::shared_ptr<Text>& text, int position,
                                            const Timestamp& timestamp)
{
    return std::make_shared<TimestampCommand>(text, EditMode::NEW, position, timestamp);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createNewCalculatedTimestampCommand(const std::shared_ptr<Text>& text,
                                                      int position)
{
    auto command = std::make_shared<TimestampCommand>(text, EditMode::NEW, position);
    command->m_calculated = true;
    return command;
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createInsertTimestampCommand(const std::shared_ptr<Text>& text, int position,
                                               const Timestamp& timestamp)
{
    return std::make_shared<TimestampCommand>(text, EditMode::INSERT, position, timestamp);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createModifyTimestampCommand(const std::shared_ptr<Text>& text, int position,
                                               const Timestamp& timestamp)
{
    return std::make_shared<TimestampCommand>(text, EditMode::CHANGE, position, timestamp);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createDeleteTimestampCommand(const std::shared_ptr<Text>& text, int position)
{
    return std::make_shared<TimestampCommand>(text, EditMode::DELETE, position);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createExpandCommand(const std::shared_ptr<Text>& text, Range range)
{
    return std::make_shared<TimestampCommand>(text, EditMode::EXPAND, 0, Timestamp(), range);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createNarrowCommand(const std::shared_ptr<Text>& text, Range range)
{
    return std::make_shared<TimestampCommand>(text, EditMode::NARROW, 0, Timestamp(), range);
}

std::shared_ptr<TimestampCommand>
TimestampCommand::createMergeUniqueCommand(const std::shared_ptr<Text>& text,
                                           const Entries& timestamps)
{
    if (!text) {
        return nullptr;
    }
    const Entries& current = text->getTimestampsRef();
    if (mergeChangesNothing(current, timestamps)) {
        // A text merged into its own copy gets back what it holds: that look takes no copy of
        // the records, which of a long transcript took a pause to make and another to free.
        return nullptr;
    }
    Entries merged;
    merged.reserve(timestamps.size() + current.size());
    auto given = timestamps.begin();
    auto own = current.begin();
    auto append = [&merged](const TimestampEntry& entry) {
        if (merged.empty() || merged.back().first != entry.first) {
            merged.push_back(entry);
        }
    };
    std::size_t looked = 0;
    while (given != timestamps.end() || own != current.end()) {
        // Nothing is changed before the command runs: inside a long work (a merge), the window
        // may answer between the timestamps of a long transcript.
        if (++looked % ENTRIES_BETWEEN_LOOKS == 0) {
            LongWork::paceCurrent();
        }
        if (own == current.end() || (given != timestamps.end() && given->first <= own->first)) {
            append(*given++);
        } else {
            append(*own++);
        }
    }
    return std::make_shared<TimestampCommand>(text, std::move(merged));
}

std::shared_ptr<Command> TimestampCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> TimestampCommand::doStuff()
{
    if (!m_text) {
        return empty();
    }
    switch (m_mode) {
    case EditMode::NEW:
        return newTimestamp();
    case EditMode::CHANGE: {
        auto inverse =
            createModifyTimestampCommand(m_text, m_position, m_text->getTimeStampOn(m_position));
        m_text->changeTimestamp(m_position, m_timestamp);
        return inverse;
    }
    case EditMode::INSERT:
        m_text->insertTimestamp(m_position, m_timestamp.getMillis());
        return createDeleteTimestampCommand(m_text, m_position);
    case EditMode::DELETE:
        m_timestamp = m_text->getTimeStampOn(m_position);
        m_text->removeTimestamp(m_position);
        return createInsertTimestampCommand(m_text, m_position, m_timestamp);
    case EditMode::REPLACE: {
        auto inverse =
            std::make_shared<TimestampCommand>(m_text, copyAside(m_text->getTimestampsRef()));
        m_text->replaceTimestamps(copyAside(m_timestamps));
        return inverse;
    }
    case EditMode::EXPAND:
        m_text->moveTimestamps(m_range.getStart(), m_range.getLength());
        m_text->bulkInsertTimestamps(m_timestamps);
        return createNarrowCommand(m_text, m_range);
    case EditMode::NARROW:
        return narrow();
    default:
        return empty();
    }
}

std::shared_ptr<Command> TimestampCommand::newTimestamp()
{
    const long millis = m_calculated ? calculateMillis() : m_timestamp.getMillis();
    DocumentCommand::createInsertTextCommand(m_text, m_position, TS_STRING, {})->execute();
    m_text->insertTimestamp(m_position, millis);
    return createDeleteTimestampCommand(m_text, m_position);
}

long TimestampCommand::calculateMillis() const
{
    const Timestamp on = m_text->getTimeStampOn(m_position);
    if (on.getMillis() >= 0) {
        return on.getMillis();
    }
    const TimestampEntry previous = m_text->getPrevTimestampFrom(m_position);
    long millis = previous.second.getMillis();
    const int from = std::max(previous.first, 0);
    if (m_position > from) {
        const std::wstring between = m_text->getPlainContent(Range(from, m_position - from));
        if (boost::regex_search(between, WORD_REGEX)) {
            if (const auto time = Text::getTimeInMillis(m_position, m_text)) {
                millis = static_cast<long>(*time);
            }
        }
    }
    // Without any time to go by the timestamp starts the recording rather than storing the
    // unset time, which no later calculation or display could use.
    return millis < 0 ? 0 : millis;
}

std::shared_ptr<Command> TimestampCommand::narrow()
{
    // The records go in one step and come back with the expansion that undoes this: one at a
    // time, a long deletion would move the rest of the list once per record.
    Entries removed = m_text->removeTimestampsInRange(m_range);
    m_text->moveTimestamps(m_range.getEnd(), -m_range.getLength());
    auto inverse = createExpandCommand(m_text, m_range);
    inverse->m_timestamps = std::move(removed);
    return inverse;
}
