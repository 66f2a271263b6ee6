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

#include <algorithm>
#include <map>

namespace {

constexpr wchar_t LINE_FEED = 10;
constexpr wchar_t TS = 62581;
constexpr wchar_t MARK = 62582;

}  // namespace

BulkImportedPersonsCommand::BulkImportedPersonsCommand(
    std::shared_ptr<Text> text, State state,
    std::shared_ptr<const TextReplacementMap> replacementMap)
    : m_text(std::move(text)), m_state(std::move(state)),
      m_replacementMap(std::move(replacementMap))
{
    setProject(m_text ? m_text->getProject() : nullptr);
}

std::vector<TextReplacementMap::Edit> BulkImportedPersonsCommand::plannedEdits(
    const std::vector<PersonRegistry::PersonDesignator>& designators)
{
    std::vector<TextReplacementMap::Edit> edits;
    edits.reserve(designators.size());
    for (std::size_t i = 0; i < designators.size(); ++i) {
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
    if (!text || designators.empty() || !text->getTimestampsRef().empty() ||
        !PassageRegistry::getPassages(text).empty() ||
        !PassageRegistry::getMetaInfoRanges(text).empty()) {
        return nullptr;
    }
    const std::wstring& content = text->getContent();
    if (content.find_first_of(std::wstring{TS, MARK}) != std::wstring::npos) {
        return nullptr;
    }
    const int length = text->getContentLength();
    int previousEnd = 0;
    for (const auto& designator : designators) {
        const Range& r = designator.range;
        if (r.getStart() < previousEnd || r.getLength() < 0 || r.getEnd() > length) {
            return nullptr;
        }
        const auto label = std::wstring_view(content).substr(r.getStart(), r.getLength());
        if (label.find_first_of(std::wstring{PAR_CHAR, LINE_FEED}) != std::wstring_view::npos) {
            return nullptr;
        }
        previousEnd = r.getEnd();
    }

    const auto edits = plannedEdits(designators);
    auto map = std::make_shared<const TextReplacementMap>(edits, true);

    State state;
    std::vector<int> markPositions;
    markPositions.reserve(designators.size());
    int shift = 0;
    for (std::size_t i = 0; i < designators.size(); ++i) {
        const Range& r = designators[i].range;
        markPositions.push_back(r.getStart() + shift);
        if (edits[i].replacementLength > 0) {
            state.replacements += PERSON_STRING;
        }
        shift += edits[i].replacementLength - r.getLength();
    }
    const int newLength = length + shift;

    for (const int start : text->getParaStartsRef()) {
        state.paraStarts.push_back(map->mapPosition(start, false));
    }
    state.paraStarts.erase(std::unique(state.paraStarts.begin(), state.paraStarts.end()),
                           state.paraStarts.end());
    // A styling that lay wholly inside a label has no characters left; it is dropped rather
    // than kept with length 0.
    state.styles = text->getStyles();
    state.styles.remapRanges([&map](const Range& r) {
        Range mapped;
        mapped.setLimits(map->mapPosition(r.getStart(), true), map->mapPosition(r.getEnd(), true));
        return mapped;
    });

    auto command = std::make_shared<BulkImportedPersonsCommand>(text, std::move(state), map);

    std::map<std::wstring, std::shared_ptr<Person>> byName;
    for (const auto& person : PersonRegistry::getPersons(text)) {
        byName.emplace(person->getName(), person);
    }
    for (std::size_t i = 0; i < designators.size(); ++i) {
        const std::wstring& name = designators[i].name;
        auto found = byName.find(name);
        if (found == byName.end()) {
            auto person = std::make_shared<Person>(name, text, text->getProject());
            command->m_newPersons.push_back(person);
            found = byName.emplace(name, person).first;
        }
        const int from = markPositions[i];
        const int to = i + 1 < designators.size() ? markPositions[i + 1] : newLength;
        Range range;
        range.setLimits(from, to);
        if (edits[i].replacementLength > 0) {
            command->m_personRanges.emplace_back(found->second, range);
        } else if (!command->m_personRanges.empty()) {
            command->m_personRanges.back().second.merge(range);
        }
    }
    return command;
}

void BulkImportedPersonsCommand::install()
{
    const std::wstring& current = m_text->getContent();
    std::wstring content;
    content.reserve(current.size() + m_state.replacements.size());
    std::size_t copied = 0;
    std::size_t taken = 0;
    for (const TextReplacementMap::Edit& edit : m_replacementMap->getEdits()) {
        const auto start = static_cast<std::size_t>(edit.range.getStart());
        const auto length = static_cast<std::size_t>(edit.replacementLength);
        content.append(current, copied, start - copied);
        content.append(m_state.replacements, taken, length);
        taken += length;
        copied = static_cast<std::size_t>(edit.range.getEnd());
    }
    content.append(current, copied, std::wstring::npos);
    m_text->setContent(content, m_state.paraStarts);
    m_text->getStyles() = m_state.styles;
}

std::shared_ptr<Command> BulkImportedPersonsCommand::doStuff()
{
    if (!m_text) {
        return std::make_shared<EmptyCommand>(getProject());
    }
    if (m_isInverse) {
        if (m_createdRanges) {
            for (const auto& range : *m_createdRanges) {
                PassageRegistry::remove(range);
            }
        }
        install();
        DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
        return std::make_shared<EmptyCommand>(getProject());
    }

    // The inverse puts back, in place of each edit's replacement, the stretch it replaced.
    State before;
    const std::wstring& current = m_text->getContent();
    for (const TextReplacementMap::Edit& edit : m_replacementMap->getEdits()) {
        before.replacements.append(current, static_cast<std::size_t>(edit.range.getStart()),
                                   static_cast<std::size_t>(edit.range.getLength()));
    }
    before.paraStarts = m_text->getParaStarts();
    before.styles = m_text->getStyles();
    auto inverse = std::make_shared<BulkImportedPersonsCommand>(
        m_text, std::move(before),
        std::make_shared<const TextReplacementMap>(m_replacementMap->inverse()));
    inverse->m_isInverse = true;

    for (const auto& person : m_newPersons) {
        PersonCommand::createInsertPersonCommand(person, m_text, -1)->execute();
    }
    if (!m_createdRanges) {
        auto created = std::make_shared<std::vector<std::shared_ptr<MetaInfoRange>>>();
        created->reserve(m_personRanges.size());
        std::map<std::shared_ptr<Person>, std::shared_ptr<PersonMetaInfo>> items;
        for (const auto& [person, range] : m_personRanges) {
            auto& item = items[person];
            if (!item) {
                item = PersonRangeSteps::findPersonMetaInfo(person);
            }
            if (!item) {
                item = std::make_shared<PersonMetaInfo>(person);
                item->setProject(getProject());
                m_createdMetaInfos.push_back(item);
            }
            created->push_back(PassageRegistry::createMetaInfoRange(m_text, range, item));
        }
        m_createdRanges = std::move(created);
        // The ranges hold what the plan said.
        m_personRanges.clear();
    }
    // Registered through commands, so that undo takes them away with the ranges.
    for (const auto& item : m_createdMetaInfos) {
        MetaInfoCommand::createInsertMetaInfoCmd(item)->execute();
    }
    inverse->m_createdRanges = m_createdRanges;

    install();
    for (const auto& range : *m_createdRanges) {
        PassageRegistry::beforeInsertNotification(range, {});
    }
    for (const auto& range : *m_createdRanges) {
        PassageRegistry::insert(range, false);
    }
    DocumentRegistry::updateNotification(DocumentChangeEvent(m_text.get(), m_replacementMap));
    for (const auto& range : *m_createdRanges) {
        PassageRegistry::afterInsertNotification(range.get());
    }
    return inverse;
}
