#include "commands/BulkTimestampReplacementCommand.h"

#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/Passage.h"
#include "data/PassageEvent.h"
#include "data/PassageRegistry.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {

bool isSpeakerRange(const std::shared_ptr<Passage>& passage)
{
    const auto range = std::dynamic_pointer_cast<MetaInfoRange>(passage);
    return range && std::dynamic_pointer_cast<PersonMetaInfo>(range->getMetaInfo()) != nullptr;
}

Range between(int start, int end)
{
    return Range(start, end - start);
}

PassageEvent rangeEvent(Passage* passage)
{
    return PassageEvent(passage, EditMode::CHANGE, PassageEvent::Property::RANGE);
}

}  // namespace

BulkTimestampReplacementCommand::BulkTimestampReplacementCommand(
    std::shared_ptr<Text> text, State state,
    std::shared_ptr<const TextReplacementMap> replacementMap)
    : m_text(std::move(text)), m_state(std::move(state)),
      m_replacementMap(std::move(replacementMap))
{
    if (m_text) {
        setProject(m_text->getProject());
    }
}

std::shared_ptr<BulkTimestampReplacementCommand>
BulkTimestampReplacementCommand::create(const std::shared_ptr<Text>& text,
                                        const std::vector<Entry>& entries)
{
    std::vector<Range> ranges;
    std::vector<long> times;
    ranges.reserve(entries.size());
    times.reserve(entries.size());
    for (const Entry& entry : entries) {
        ranges.push_back(entry.first);
        times.push_back(entry.second);
    }
    return createReplacing(text, ranges, TS_STRING, &times, false);
}

std::shared_ptr<BulkTimestampReplacementCommand>
BulkTimestampReplacementCommand::createTextReplacement(const std::shared_ptr<Text>& text,
                                                       const std::vector<Range>& ranges,
                                                       const std::wstring& replacement)
{
    if (std::any_of(replacement.begin(), replacement.end(), [](wchar_t c) {
            return c == PAR_CHAR || c == L'\n' || c == L'\r' || c == PERSON_CHAR || c == TS_CHAR;
        })) {
        return nullptr;
    }
    return createReplacing(text, ranges, replacement, nullptr, true);
}

std::shared_ptr<BulkTimestampReplacementCommand> BulkTimestampReplacementCommand::createReplacing(
    const std::shared_ptr<Text>& text, const std::vector<Range>& ranges,
    const std::wstring& replacement, const std::vector<long>* times, bool typedText)
{
    if (!text || ranges.empty()) {
        return nullptr;
    }
    const std::wstring& content = text->getContent();
    const int contentLength = static_cast<int>(content.size());
    const int replacementLength = static_cast<int>(replacement.size());

    std::vector<TextReplacementMap::Edit> edits;
    edits.reserve(ranges.size());
    int previousEnd = 0;
    for (const Range& range : ranges) {
        if (range.getStart() < previousEnd || range.getLength() <= 0 ||
            range.getEnd() > contentLength) {
            return nullptr;
        }
        previousEnd = range.getEnd();
        const auto begin = content.begin() + range.getStart();
        const auto end = content.begin() + range.getEnd();
        if (std::any_of(begin, end, [typedText](wchar_t c) {
                return c == PAR_SIGN[0] || c == L'\n' || c == PERSON_STRING[0] ||
                       (typedText && (c == L'\r' || c == TS_CHAR));
            })) {
            return nullptr;
        }
        // Typed text before a speaker mark follows the paste rules of single edits (it goes
        // before the paragraph sign, or the mark gets a paragraph break of its own).
        if (typedText && range.getEnd() < contentLength &&
            content[static_cast<std::size_t>(range.getEnd())] == PERSON_CHAR) {
            return nullptr;
        }
        edits.push_back({range, replacementLength});
    }
    auto map = std::make_shared<const TextReplacementMap>(std::move(edits), true);

    State state;
    std::vector<std::shared_ptr<Passage>> copies;
    for (const auto& passage :
         PassageRegistry::getPassages(std::static_pointer_cast<Document>(text))) {
        const Range range = passage->getRange();
        if (range.getStart() < 0 || range.getLength() < 1 || range.getEnd() > contentLength) {
            return nullptr;
        }
        bool endTowardsEnd = false;
        if (isSpeakerRange(passage)) {
            if (!text->isPersonCharAt(range.getStart())) {
                return nullptr;
            }
            endTowardsEnd = true;
        }
        const Range deleted = between(map->mapDeletedPosition(range.getStart()),
                                      map->mapDeletedPosition(range.getEnd()));
        if (deleted.getLength() <= 0) {
            return nullptr;
        }
        const Range mapped = between(map->mapPosition(range.getStart(), true),
                                     map->mapPosition(range.getEnd(), endTowardsEnd));
        if (mapped.getLength() <= 0) {
            return nullptr;
        }
        if (!(mapped == range)) {
            state.passageRanges.emplace_back(passage, mapped);
        }
        std::shared_ptr<Passage> copy(passage->clone());
        copy->setRange(deleted);
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), &Passage::compare);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        for (std::size_t j = i + 1;
             j < copies.size() && copies[j]->getStart() <= copies[i]->getEnd(); ++j) {
            if (copies[i]->mergeable(copies[j])) {
                return nullptr;
            }
        }
    }

    std::vector<TimestampEntry> added;
    added.reserve(times != nullptr ? times->size() : 0);
    state.content.reserve(content.size() + ranges.size() * replacement.size());
    int copied = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        state.content.append(content, copied, ranges[i].getStart() - copied);
        if (times != nullptr) {
            added.emplace_back(static_cast<int>(state.content.size()), Timestamp((*times)[i]));
        }
        state.content += replacement;
        copied = ranges[i].getEnd();
    }
    state.content.append(content, copied, std::wstring::npos);

    for (int start : text->getParaStarts()) {
        state.paragraphStarts.push_back(map->mapPosition(start, false));
    }

    state.styles = text->getStyles();
    state.styles.remapRanges([&map](const Range& range) {
        const int start = map->mapPosition(range.getStart(), true);
        const int end = map->mapPosition(range.getEnd(), true);
        return Range(start, std::max(0, end - start));
    });

    std::vector<TimestampEntry> kept;
    auto entry = ranges.begin();
    for (const TimestampEntry& record : text->getTimestampsRef()) {
        while (entry != ranges.end() && entry->getEnd() <= record.first) {
            ++entry;
        }
        if (entry != ranges.end() && entry->getStart() <= record.first) {
            continue;
        }
        kept.emplace_back(map->mapPosition(record.first, true), record.second);
    }
    state.timestamps.reserve(kept.size() + added.size());
    std::merge(added.begin(), added.end(), kept.begin(), kept.end(),
               std::back_inserter(state.timestamps),
               [](const TimestampEntry& a, const TimestampEntry& b) { return a.first < b.first; });

    return std::make_shared<BulkTimestampReplacementCommand>(text, std::move(state),
                                                             std::move(map));
}

std::shared_ptr<Command> BulkTimestampReplacementCommand::doStuff()
{
    State before;
    before.content = m_text->getContent();
    before.paragraphStarts = m_text->getParaStarts();
    before.styles = m_text->getStyles();
    before.timestamps = m_text->getTimestamps();
    for (const auto& [passage, range] : m_state.passageRanges) {
        before.passageRanges.emplace_back(passage, passage->getRange());
    }
    auto inverse = std::make_shared<BulkTimestampReplacementCommand>(
        m_text, std::move(before),
        std::make_shared<const TextReplacementMap>(m_replacementMap->inverse()));

    for (const auto& [passage, range] : m_state.passageRanges) {
        PassageRegistry::beforeUpdateNotification(rangeEvent(passage.get()));
    }
    m_text->setContent(m_state.content, m_state.paragraphStarts);
    m_text->getStyles() = m_state.styles;
    m_text->replaceTimestamps(m_state.timestamps);
    for (const auto& [passage, range] : m_state.passageRanges) {
        passage->setRange(range);
    }
    DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
    for (const auto& [passage, range] : m_state.passageRanges) {
        PassageRegistry::updateNotification(rangeEvent(passage.get()));
    }
    return inverse;
}
