/*
 * Replaces speaker labels in bare text with marks and gives each stretch between marks a person
 * range. The planning part works only on values: it checks the labels, derives the edits and their
 * position map, and computes paragraph starts, stylings and range limits. `create` then ties the
 * plan to person objects, reusing those the text already has. A run first captures an inverse from
 * the still unchanged content, then registers persons and items, installs the new content, and
 * only then inserts the ranges, whose positions count in that new content. Forward run and inverse
 * share the installing code and the same range objects.
 */
#include "commands/BulkImportedPersonsCommand.h"
#include "utils/Definitions.h"

#include "commands/EmptyCommand.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/Text.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

constexpr wchar_t LINE_FEED = 10;
constexpr wchar_t TS = 62581;
constexpr wchar_t MARK = 62582;

/// What `create` makes of the text's content, paragraph starts and stylings and of the
/// designators; none of it touches a registry, so it is made aside.
struct Plan {
    // Set as the last act of `planFor`, so each early return there leaves a plan that `create`
    // turns into null.
    bool valid = false;
    // Edit ranges count in the old content, whereas the positions in `state` and `ranges` below
    // already count in the new one.
    std::shared_ptr<const TextReplacementMap> map;
    BulkImportedPersonsCommand::State state;
    /// The names in the order they first occur, and for each speaker range the index of its name.
    std::vector<std::wstring> names;
    std::vector<std::pair<std::size_t, Range>> ranges;
};

// Checks all labels before computing anything, then walks designators and edits in parallel: edit
// i always belongs to designator i. It reads only its arguments, which is what lets `create` run
// it through `runAsideStep`.
Plan planFor(const std::wstring& content, const std::vector<int>& paraStarts,
             const StyleList& styles,
             const std::vector<PersonRegistry::PersonDesignator>& designators)
{
    Plan plan;
    // These characters have a meaning of their own in a text, so content that already holds one
    // could not be told apart from content with marks put in by this step.
    if (content.find_first_of(std::wstring{TS, MARK}) != std::wstring::npos) {
        return plan;
    }
    const int length = static_cast<int>(content.size());
    int previousEnd = 0;
    for (const auto& designator : designators) {
        const Range& r = designator.range;
        // Labels must ascend without overlapping, though they may touch. Because `previousEnd`
        // begins at 0, this also rejects a negative start. The test has to precede `substr`, which
        // throws for a start beyond the content and would read a negative length as a huge one.
        if (r.getStart() < previousEnd || r.getLength() < 0 || r.getEnd() > length) {
            return plan;
        }
        const auto label = std::wstring_view(content).substr(r.getStart(), r.getLength());
        // Replacing such a label would swallow a paragraph boundary along with it.
        if (label.find_first_of(std::wstring{PAR_CHAR, LINE_FEED}) != std::wstring_view::npos) {
            return plan;
        }
        previousEnd = r.getEnd();
    }

    const auto edits = BulkImportedPersonsCommand::plannedEdits(designators);
    plan.map = std::make_shared<const TextReplacementMap>(edits, true);
    const TextReplacementMap& map = *plan.map;

    std::vector<int> markPositions;
    markPositions.reserve(designators.size());
    // Running difference between new and old positions. With a one-character mark, labels at [0,5)
    // and [20,26) in 50 characters give marks at 0 and 20 - 4 = 16, a final shift of -9 and a new
    // length of 41.
    int shift = 0;
    for (std::size_t i = 0; i < designators.size(); ++i) {
        const Range& r = designators[i].range;
        markPositions.push_back(r.getStart() + shift);
        if (edits[i].replacementLength > 0) {
            plan.state.replacements += PERSON_STRING;
        }
        shift += edits[i].replacementLength - r.getLength();
    }
    const int newLength = length + shift;

    plan.state.paraStarts.reserve(paraStarts.size());
    for (const int start : paraStarts) {
        plan.state.paraStarts.push_back(map.mapPosition(start, false));
    }
    // Starts that map to the same new position become one. `std::unique` compares neighbours only,
    // so this relies on the starts being in ascending order.
    plan.state.paraStarts.erase(
        std::unique(plan.state.paraStarts.begin(), plan.state.paraStarts.end()),
        plan.state.paraStarts.end());
    // A styling that lay wholly inside a label has no characters left; it is dropped rather
    // than kept with length 0.
    plan.state.styles = styles;
    plan.state.styles.remapRanges([&map](const Range& r) {
        Range mapped;
        mapped.setLimits(map.mapPosition(r.getStart(), true), map.mapPosition(r.getEnd(), true));
        return mapped;
    });

    std::unordered_map<std::wstring, std::size_t> indexOf;
    plan.ranges.reserve(designators.size());
    for (std::size_t i = 0; i < designators.size(); ++i) {
        // `emplace` leaves a known name's entry alone, so `named->second` is the index of its
        // first occurrence. For a new name, the size taken before the `push_back` is exactly the
        // index it is about to get.
        const auto [named, fresh] = indexOf.emplace(designators[i].name, plan.names.size());
        if (fresh) {
            plan.names.push_back(designators[i].name);
        }
        const int from = markPositions[i];
        // A turn reaches to the next label's position, the last one to the end of the new content;
        // with the numbers above that is [0,16) and [16,41). Text before the first label belongs
        // to no range.
        const int to = i + 1 < designators.size() ? markPositions[i + 1] : newLength;
        Range range;
        range.setLimits(from, to);
        if (edits[i].replacementLength > 0) {
            plan.ranges.emplace_back(named->second, range);
        } else if (!plan.ranges.empty()) {
            // A label without a mark continues the turn before it, so its stretch extends that
            // range instead of opening a second one for the same speaker.
            plan.ranges.back().second.merge(range);
        }
    }
    plan.valid = true;
    return plan;
}

/// The content after the edits of `map`, each replaced by the next stretch of `replacements`.
std::wstring replacedContent(const std::wstring& current, const TextReplacementMap& map,
                             const std::wstring& replacements)
{
    std::wstring content;
    content.reserve(current.size() + replacements.size());
    std::size_t copied = 0;
    std::size_t taken = 0;
    // Needs the edits in ascending order, since `copied` and `taken` only move forward. Example:
    // "abcdef" with [0,2) and [3,5) each replaced by one character from "XY" yields X, c, Y, f,
    // thus "XcYf".
    for (const TextReplacementMap::Edit& edit : map.getEdits()) {
        const auto start = static_cast<std::size_t>(edit.range.getStart());
        const auto length = static_cast<std::size_t>(edit.replacementLength);
        content.append(current, copied, start - copied);
        content.append(replacements, taken, length);
        taken += length;
        copied = static_cast<std::size_t>(edit.range.getEnd());
    }
    content.append(current, copied, std::wstring::npos);
    return content;
}

}  // namespace

BulkImportedPersonsCommand::BulkImportedPersonsCommand(
    std::shared_ptr<Text> text, State state,
    std::shared_ptr<const TextReplacementMap> replacementMap)
    : m_text(std::move(text)), m_state(std::move(state)),
      m_replacementMap(std::move(replacementMap))
{
    // Reads the member because the parameter has already been moved from. A null text is accepted
    // here, and `doStuff` then yields an empty command.
    setProject(m_text ? m_text->getProject() : nullptr);
}

std::vector<TextReplacementMap::Edit> BulkImportedPersonsCommand::plannedEdits(
    const std::vector<PersonRegistry::PersonDesignator>& designators)
{
    std::vector<TextReplacementMap::Edit> edits;
    edits.reserve(designators.size());
    for (std::size_t i = 0; i < designators.size(); ++i) {
        // Only the direct predecessor counts: the names A, A, B, A give a mark, nothing, a mark
        // and a mark.
        const bool continuation = i > 0 && designators[i].name == designators[i - 1].name;
        edits.push_back(
            {designators[i].range, continuation ? 0 : static_cast<int>(PERSON_STRING.size())});
    }
    return edits;
}

std::shared_ptr<BulkImportedPersonsCommand>
BulkImportedPersonsCommand::create(const std::shared_ptr<Text>& text,
                                   const std::vector<PersonRegistry::PersonDesignator>& designators)
{
    // `State` covers content, paragraph starts and stylings and nothing else, so a text that
    // already has timestamps or ranges attached is turned away before any planning.
    if (!text || designators.empty() || !text->getTimestampsRef().empty() ||
        !PassageRegistry::getPassages(text).empty() ||
        !PassageRegistry::getMetaInfoRanges(text).empty()) {
        return nullptr;
    }
    const std::wstring& content = text->getContent();
    const std::vector<int>& paraStarts = text->getParaStartsRef();
    const StyleList& styles = text->getStyles();
    Plan plan;
    LongWork::runAsideStep([&] { plan = planFor(content, paraStarts, styles, designators); },
                           content.size());
    if (!plan.valid) {
        return nullptr;
    }

    auto command =
        std::make_shared<BulkImportedPersonsCommand>(text, std::move(plan.state), plan.map);
    std::map<std::wstring, std::shared_ptr<Person>> byName;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        // When several persons of the text share a name, `emplace` keeps the first, and the labels
        // go to that one.
        byName.emplace(person->getName(), person);
    }
    command->m_speakers.reserve(plan.names.size());
    for (const std::wstring& name : plan.names) {
        auto found = byName.find(name);
        if (found == byName.end()) {
            // Only created here; registration waits for `doStuff`, so a command that is never run
            // leaves the text's persons as they were.
            auto person = std::make_shared<Person>(name, text, text->getProject());
            command->m_newPersons.push_back(person);
            found = byName.emplace(name, person).first;
        }
        command->m_speakers.push_back(found->second);
    }
    command->m_plannedRanges.reserve(plan.ranges.size());
    for (const auto& [speaker, range] : plan.ranges) {
        command->m_plannedRanges.push_back({speaker, range});
    }
    return command;
}

// Used in both directions. The new content is built in a string of its own because `current`
// refers to the text's content, which `setContent` replaces. `m_state` is copied, not moved, since
// a redo installs it again.
void BulkImportedPersonsCommand::install()
{
    const std::wstring& current = m_text->getContent();
    std::wstring content;
    LongWork::runAsideStep(
        [&] { content = replacedContent(current, *m_replacementMap, m_state.replacements); },
        current.size());
    m_text->setContent(std::move(content), m_state.paraStarts);
    m_text->getStyles() = m_state.styles;
}

void BulkImportedPersonsCommand::makeRanges()
{
    auto created = std::make_shared<std::vector<std::shared_ptr<MetaInfoRange>>>();
    created->reserve(m_plannedRanges.size());
    // One slot per speaker, filled at the speaker's first range, so that all ranges of a person
    // share one item. An item found for the person is reused; only newly made ones enter
    // `m_createdMetaInfos` for registration in `doStuff`.
    std::vector<std::shared_ptr<PersonMetaInfo>> items(m_speakers.size());
    for (const PlannedRange& planned : m_plannedRanges) {
        LongWork::paceStep();
        auto& item = items[planned.speaker];
        if (!item) {
            const std::shared_ptr<Person>& person = m_speakers[planned.speaker];
            item = PersonRangeSteps::findPersonMetaInfo(person);
            if (!item) {
                item = std::make_shared<PersonMetaInfo>(person);
                item->setProject(getProject());
                m_createdMetaInfos.push_back(item);
            }
        }
        created->push_back(PassageRegistry::createMetaInfoRange(m_text, planned.range, item));
    }
    m_createdRanges = std::move(created);
    // The ranges hold what the plan said.
    m_plannedRanges = {};
}

std::size_t BulkImportedPersonsCommand::getChangeCount() const
{
    const std::size_t edits = m_replacementMap ? m_replacementMap->getEdits().size() : 0;
    // Before the first run, three labels of which one is a continuation count 3 edits + 2 ranges =
    // 5. The result is never below 1.
    return std::max<std::size_t>(1, edits + m_plannedRanges.size());
}

std::shared_ptr<Command> BulkImportedPersonsCommand::doStuff()
{
    if (!m_text) {
        return std::make_shared<EmptyCommand>(getProject());
    }
    if (m_isInverse) {
        if (m_createdRanges) {
            // The ranges go first, while the content their positions refer to is still in place.
            for (const auto& range : *m_createdRanges) {
                LongWork::paceStep();
                PassageRegistry::remove(range);
            }
        }
        install();
        DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
        return std::make_shared<EmptyCommand>(getProject());
    }

    // The inverse puts back, in place of each edit's replacement, the stretch it replaced.
    State before;
    std::shared_ptr<const TextReplacementMap> inverseMap;
    {
        const std::wstring& current = m_text->getContent();
        LongWork::runAsideStep(
            [&] {
                // Has to happen before `install`, as the labels exist only in the current content.
                // They are strung together without separators: labels of 5 and 6 characters give
                // 11, which `replacedContent` cuts apart again by the replacement lengths of the
                // inverse map.
                before.replacements.reserve(m_state.replacements.size());
                for (const TextReplacementMap::Edit& edit : m_replacementMap->getEdits()) {
                    before.replacements.append(current,
                                               static_cast<std::size_t>(edit.range.getStart()),
                                               static_cast<std::size_t>(edit.range.getLength()));
                }
                inverseMap =
                    std::make_shared<const TextReplacementMap>(m_replacementMap->inverse());
            },
            m_replacementMap->getEdits().size());
    }
    before.paraStarts = m_text->getParaStarts();
    before.styles = m_text->getStyles();
    auto inverse =
        std::make_shared<BulkImportedPersonsCommand>(m_text, std::move(before), inverseMap);
    inverse->m_isInverse = true;

    // Persons are inserted ahead of the items and ranges that refer to them.
    for (const auto& person : m_newPersons) {
        PersonCommand::createInsertPersonCommand(person, m_text, -1)->execute();
    }
    // True on the first run only; a redo inserts the very same range objects again.
    if (!m_createdRanges) {
        makeRanges();
    }
    // Registered through commands, so that undo takes them away with the ranges.
    for (const auto& item : m_createdMetaInfos) {
        MetaInfoCommand::createInsertMetaInfoCmd(item)->execute();
    }
    // Shared only now, because before `makeRanges` the pointer would still be null on the first
    // run.
    inverse->m_createdRanges = m_createdRanges;

    install();
    // Three separate passes instead of one per range: every range is announced, then every range
    // is stored, then the document change goes out. Whoever reacts to the final notifications
    // therefore finds the complete set of ranges and the new content.
    for (const auto& range : *m_createdRanges) {
        LongWork::paceStep();
        PassageRegistry::beforeInsertNotification(range, {});
    }
    for (const auto& range : *m_createdRanges) {
        LongWork::paceStep();
        PassageRegistry::insert(range, false);
    }
    DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
    for (const auto& range : *m_createdRanges) {
        LongWork::paceStep();
        PassageRegistry::afterInsertNotification(range.get());
    }
    return inverse;
}
