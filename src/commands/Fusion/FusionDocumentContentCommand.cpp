#include "commands/Fusion/FusionDocumentContentCommand.h"

#include "commands/CommandChain.h"
#include "commands/CommandUtils.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionMemoCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/PassageCommand.h"
#include "commands/PassageReplacementCommand.h"
#include "commands/PersonCommand.h"
#include "commands/PersonRangeSteps.h"
#include "commands/StylingCommand.h"
#include "commands/TimestampCommand.h"
#include "data/AIComment.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/CodingRecords.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/FreedMemory.h"
#include "utils/LongWork.h"

#include <wx/string.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

constexpr wchar_t PARAGRAPH_SEPARATOR = 0x2029;
/// How many speaker ranges or codings are planned or copied between two looks at whether the
/// window is due to answer.
constexpr std::size_t PLANS_BETWEEN_ANSWERS = 256;
/// How many passages one command replaces at most: a long transcript's take longer together
/// than a pause the user does not notice.
constexpr std::size_t REPLACEMENTS_PER_COMMAND = 2048;

/// The header line written ahead of content that a merge with an identifier appends.
std::wstring headerLine(const std::wstring& identifier)
{
    std::wstring format = languageText("ORIGINATES_FROM");
    if (format.empty()) {
        format = L"--- added from project [%s]\n";
    }
    return wxString::Format(wxString(format), wxString(identifier)).ToStdWstring();
}

void copyTimes(LifeCycle& target, const LifeCycle& source)
{
    target = source;
}

/// The stored passages a merge replaces by new ones over the same characters, gathered while
/// nothing else changes the passages of their kind and replaced together by one command. Until
/// then each stored one stands where its replacement will: the merge rules find the same for the
/// passages that follow. The passages come in position order, so a stored one that two of them
/// would replace is among those gathered for the same characters.
class Replacements {
public:
    bool holds(const Passage* stored) const
    {
        return std::any_of(m_atRange.begin(), m_atRange.end(),
                           [stored](const Passage* held) { return held == stored; });
    }
    void add(std::shared_ptr<Passage> stored, std::shared_ptr<Passage> replacement)
    {
        if (!(stored->getRange() == m_range)) {
            m_range = stored->getRange();
            m_atRange.clear();
        }
        m_atRange.push_back(stored.get());
        m_pending.emplace_back(std::move(stored), std::move(replacement));
    }
    /// Runs the replacements gathered so far, nested in the running command.
    void run()
    {
        m_atRange.clear();
        if (m_pending.empty()) {
            return;
        }
        // In parts, so that the window answers between them.
        std::vector<PassageReplacementCommand::Replacement> pending = std::exchange(m_pending, {});
        for (std::size_t begin = 0; begin < pending.size(); begin += REPLACEMENTS_PER_COMMAND) {
            const std::size_t end = std::min(pending.size(), begin + REPLACEMENTS_PER_COMMAND);
            std::make_shared<PassageReplacementCommand>(
                std::vector<PassageReplacementCommand::Replacement>(
                    std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(begin)),
                    std::make_move_iterator(pending.begin() + static_cast<std::ptrdiff_t>(end))))
                ->execute();
        }
    }

private:
    std::vector<PassageReplacementCommand::Replacement> m_pending;
    Range m_range;
    std::vector<const Passage*> m_atRange;
};

/// The one stored passage among `candidates` when it covers `range` exactly and is not to be
/// replaced already; null otherwise.
template <class T>
std::shared_ptr<T> sameStoredPassage(const std::list<std::shared_ptr<T>>& candidates, Range range,
                                     const Replacements& replacements)
{
    if (candidates.size() != 1 || !(candidates.front()->getRange() == range) ||
        replacements.holds(candidates.front().get())) {
        return nullptr;
    }
    return candidates.front();
}

/// The person meta information the planning gives a person's new speaker ranges, looked up once
/// per person rather than in the whole registry for each range. None while the person has none:
/// the planning makes it.
class PersonMetaInfos {
public:
    std::shared_ptr<PersonMetaInfo> of(const std::shared_ptr<Person>& person)
    {
        std::shared_ptr<PersonMetaInfo>& found = m_found[person.get()];
        if (!found) {
            found = PersonRangeSteps::findPersonMetaInfo(person);
        }
        return found;
    }

private:
    std::unordered_map<const Person*, std::shared_ptr<PersonMetaInfo>> m_found;
};

}  // namespace

FusionDocumentContentCommand::FusionDocumentContentCommand(std::shared_ptr<Document> target,
                                                           std::shared_ptr<Document> source,
                                                           std::shared_ptr<ProjectMapping> mapping,
                                                           std::wstring identifier)
    : m_target(std::move(target)), m_source(std::move(source)), m_mapping(std::move(mapping)),
      m_identifier(std::move(identifier))
{
    if (m_target) {
        setProject(m_target->getProject());
    }
}

FusionDocumentContentCommand::FusionDocumentContentCommand(
    const FusionDocumentContentCommand& other)
    : Command(), m_target(other.m_target), m_source(other.m_source), m_mapping(other.m_mapping),
      m_identifier(other.m_identifier), m_kept(other.m_kept), m_offset(other.m_offset),
      m_state(other.m_state)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionDocumentContentCommand>
FusionDocumentContentCommand::createFusionDocumentContentCommand(
    const std::shared_ptr<Document>& target, const std::shared_ptr<Document>& source,
    const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier)
{
    return std::make_shared<FusionDocumentContentCommand>(target, source, mapping, identifier);
}

std::shared_ptr<FusionDocumentContentCommand> FusionDocumentContentCommand::copy() const
{
    return std::shared_ptr<FusionDocumentContentCommand>(new FusionDocumentContentCommand(*this));
}

bool FusionDocumentContentCommand::hasSourceContent() const
{
    return m_source && m_source != DocumentRegistry::getNullDocument() &&
           m_source->getContentLength() > 0;
}

bool FusionDocumentContentCommand::intoSnapshot() const
{
    return getProject() && getProject()->getProjectType() == ProjectType::SNAPSHOT;
}

CodingRecords* FusionDocumentContentCommand::keptCodingRecords() const
{
    CodingRecords* records = getProject() ? getProject()->getCodingRecords() : nullptr;
    if (records == nullptr) {
        return nullptr;
    }
    // The status lines of running AI requests are cut from the snapshot after it was made; the
    // codings of such a document must follow the cut, which only registered codings do. Asked
    // for the codings and the comments: the source's ranges are looked at once.
    if (!m_sourceHasStatusLines) {
        m_sourceHasStatusLines = false;
        for (const MetaInfoRange* range :
             PassageRegistry::getMetaInfoRangePointersInPositionOrder(m_source.get())) {
            if (range->getMetaInfo() &&
                range->getMetaInfo()->matchesType(MetaInfoType::AI_STATUS_META_INFO)) {
                m_sourceHasStatusLines = true;
                break;
            }
        }
    }
    return *m_sourceHasStatusLines ? nullptr : records;
}

std::shared_ptr<Command> FusionDocumentContentCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionDocumentContentCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (!m_target) {
        m_state = 2;
        return empty();
    }
    // Copies made before share the kept objects of their own.
    m_kept = std::make_shared<Kept>();
    doCopyPersons();
    doCopyMedia();
    if (hasSourceContent()) {
        m_offset = copyContent();
        doCopyTimestamps(m_offset);
        copyStyles(m_offset);
        doCopyCodings(m_offset);
        doCopyMetaInfoRanges(m_offset);
        doCopyComments(m_offset);
    } else {
        doCopyTimestamps(0);
    }
    if (intoSnapshot() && m_source) {
        copyTimes(*m_target, *m_source);
    }
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> FusionDocumentContentCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionDocumentContentCommand::redoStuff()
{
    if (!m_target) {
        return empty();
    }
    doCopyMedia();
    if (hasSourceContent()) {
        copyContent();
        copyStyles(m_offset);
        redoCopyCodings();
        redoCopyMetaInfoRanges();
        redoCopyPersons();
        redoCopyComments();
        doCopyTimestamps(m_offset);
    } else {
        doCopyTimestamps(0);
    }
    return empty();
}

void FusionDocumentContentCommand::doCopyPersons()
{
    if (!m_source) {
        return;
    }
    const auto project = m_target->getProject();
    for (const auto& person : PersonRegistry::getPersons(m_source)) {
        std::shared_ptr<Person> counterpart;
        if (!intoSnapshot()) {
            for (const auto& candidate : PersonRegistry::getAllItems(project)) {
                if (candidate->getLockedParent() == m_target &&
                    candidate->getName() == person->getName()) {
                    counterpart = candidate;
                    break;
                }
            }
        }
        if (!counterpart) {
            auto command = PersonCommand::createNewPersonCommand(person->getName(), m_target);
            command->execute();
            counterpart = PersonRegistry::getRecent(project);
            m_kept->newPersonCommands.push_back(command);
            if (counterpart && intoSnapshot()) {
                copyTimes(*counterpart, *person);
            }
        }
        if (!counterpart) {
            continue;
        }
        m_kept->personMap[person] = counterpart;
        for (const auto& metaInfo : MetaInfoRegistry::getAllItems(project)) {
            auto named = std::dynamic_pointer_cast<PersonMetaInfo>(metaInfo);
            if (named && named->getPerson() == person) {
                named->setPerson(counterpart);
            }
        }
    }
}

void FusionDocumentContentCommand::doCopyMedia()
{
    auto targetText = std::dynamic_pointer_cast<Text>(m_target);
    auto sourceText = std::dynamic_pointer_cast<Text>(m_source);
    if (!targetText || !sourceText) {
        return;
    }
    if (intoSnapshot()) {
        targetText->setTimeOffset(sourceText->getTimeOffset());
    }
    // A source without media leaves the target's media file alone.
    if (sourceText->getMediaFile().empty()) {
        return;
    }
    DocumentCommand::createSetMediaCommand(targetText, sourceText->getMediaFile())->execute();
    if (intoSnapshot()) {
        targetText->setMedia(sourceText->getMedia());
    }
}

int FusionDocumentContentCommand::copyContent()
{
    if (m_target->getContentLength() == 0) {
        return copyContent(0);
    }
    // The look at a long transcript's characters takes longer than a pause the user does not
    // notice: it runs aside while the window only paints, so both texts stay as they are.
    int found = -1;
    const auto find = [&] {
        found = CommandUtils::find(m_target->getContent(), m_source->getContent());
    };
    if (static_cast<std::size_t>(m_source->getContentLength()) >= LongWork::ASIDE_FROM) {
        LongWork::runAsideCurrent(find);
    } else {
        find();
    }
    if (found >= 0) {
        return found;
    }
    return copyContent(m_target->getContentLength());
}

int FusionDocumentContentCommand::copyContent(int position)
{
    // Plain insertions: the stylings at the end of the target must not grow over what the
    // source brings; its own styles follow in `copyStyles`.
    if (position > 0) {
        DocumentCommand::createInsertPlainTextCommand(m_target, position,
                                                      std::wstring(1, PARAGRAPH_SEPARATOR), {1})
            ->execute();
        ++position;
    }
    if (!m_identifier.empty()) {
        const std::wstring header = headerLine(m_identifier);
        DocumentCommand::createInsertPlainTextCommand(m_target, position, header, {0})->execute();
        StylingCommand::createAddCommand(
            m_target, Range(position, static_cast<int>(header.size()) - 1), Style::BOLD)
            ->execute();
        position += static_cast<int>(header.size());
    }
    if (intoSnapshot() && m_target->getContentLength() == 0) {
        // A snapshot's fresh text has nothing to shift and keeps no history: it shares the
        // source's characters until either side changes them.
        m_target->shareContentOf(*m_source);
        return position;
    }
    // The command's copy of a long transcript's characters is made aside while the window
    // paints; nobody changes the source meanwhile.
    std::wstring characters;
    const auto copy = [&] { characters = m_source->getContent(); };
    if (static_cast<std::size_t>(m_source->getContentLength()) >= LongWork::ASIDE_FROM) {
        LongWork::runAsideCurrent(copy);
    } else {
        copy();
    }
    DocumentCommand::createInsertPlainTextCommand(m_target, position, std::move(characters),
                                                  m_source->getParaStarts())
        ->execute();
    return position;
}

void FusionDocumentContentCommand::doCopyTimestamps(int offset)
{
    auto targetText = std::dynamic_pointer_cast<Text>(m_target);
    if (!targetText) {
        return;
    }
    std::vector<TimestampEntry> entries;
    auto sourceText = std::dynamic_pointer_cast<Text>(m_source);
    if (hasSourceContent() && sourceText) {
        const std::vector<TimestampEntry>& stamps = sourceText->getTimestampsRef();
        // The copy changes nothing, and the timestamps of a long transcript take longer than a
        // pause the user does not notice (a fresh process's first copy, all its memory new, the
        // longest): many are copied aside while the window only paints, fewer here with the
        // window answering between them. Inside a snapshot's copy the window answers only where
        // a quit lets the copy finish: a stopped copy would be left half made.
        const LongWork* work = LongWork::current();
        const bool finishing = work != nullptr && work->getOnQuit() == LongWork::OnQuit::FINISH;
        const bool aside = stamps.size() >= LongWork::ASIDE_FROM && (!intoSnapshot() || finishing);
        const auto gather = [&] {
            entries.reserve(stamps.size());
            std::size_t copied = 0;
            for (const auto& [position, stamp] : stamps) {
                if (!aside && ++copied % PLANS_BETWEEN_ANSWERS == 0) {
                    if (intoSnapshot()) {
                        paceFinishingWork();
                    } else {
                        LongWork::paceCurrent();
                    }
                }
                entries.emplace_back(position + offset, stamp);
            }
        };
        if (aside) {
            LongWork::runAsideCurrent(gather);
        } else {
            gather();
        }
    }
    if (intoSnapshot()) {
        if (!entries.empty()) {
            targetText->bulkInsertTimestamps(std::move(entries));
        }
        return;
    }
    if (auto command = TimestampCommand::createMergeUniqueCommand(targetText, entries)) {
        command->execute();
    }
    if (entries.size() >= TimestampCommand::RELEASE_ASIDE_FROM) {
        // Each record holds its text: those of a long transcript take a pause to free.
        FreedMemory::destroyInBackground(std::move(entries));
    }
}

void FusionDocumentContentCommand::copyStyles(int offset)
{
    const StyleList styles = m_source->getStyles();
    for (const Style style : StyleList::styleTypes) {
        for (Range range : styles.getStyleRanges(style)) {
            range.move(offset);
            StylingCommand::createAddCommand(m_target, range, style)->execute();
        }
    }
}

void FusionDocumentContentCommand::doCopyCodings(int offset)
{
    const bool mapCodes = m_mapping && m_mapping->hasCodes();
    if (intoSnapshot()) {
        // A snapshot takes the codings as they are, in one go: nothing to merge, no history, and
        // nobody to tell about the codings of a project that is never shown.
        if (CodingRecords* records = keptCodingRecords()) {
            // One walk over the codings in position order, each coding object read once (they
            // lie all over the memory). Their codes are resolved, and those over the same
            // characters ordered, on the writer's thread (`CodingRecords::codingsOf`).
            const auto sources = PassageRegistry::getCodingPointersInPositionOrder(m_source.get());
            std::vector<CodingRecord> kept;
            kept.reserve(sources.size());
            for (const Coding* coding : sources) {
                const std::shared_ptr<Code>& code = coding->getCode();
                if (!mapCodes && code) {
                    // Without codes to map to, a coding keeps its own code.
                    records->addCode(code.get(), code);
                }
                Range range = coding->getRange();
                range.move(offset);
                kept.push_back({range, code.get(), *coding});
            }
            records->add(m_target.get(), std::move(kept));
            return;
        }
        const auto sources = PassageRegistry::getSortedCodingPointers(m_source.get());
        std::vector<std::shared_ptr<Coding>> copies;
        copies.reserve(sources.size());
        std::size_t copied = 0;
        for (const Coding* coding : sources) {
            // Nothing reads the snapshot's codings before they are stored: the window may paint
            // between those of a long transcript.
            if (++copied % PLANS_BETWEEN_ANSWERS == 0) {
                paceFinishingWork();
            }
            auto code = mapCodes ? m_mapping->getMapping(coding->getCode()) : coding->getCode();
            if (!code) {
                continue;
            }
            Range range = coding->getRange();
            range.move(offset);
            copies.push_back(std::make_shared<Coding>(m_target, range, std::move(code), *coding));
        }
        PassageRegistry::bulkInsert(copies);
        return;
    }
    // A coding that finds its like over the same characters (a text merged into its own copy)
    // replaces it: what the new coding's merge with it would do, for all such in one command.
    Replacements replacements;
    std::size_t planned = 0;
    for (const auto& coding : PassageRegistry::getSortedCodings(m_source)) {
        // As for the speaker ranges: gathering the replacements changes nothing, and every other
        // change is a command, so the window may answer between two codings.
        if (++planned % PLANS_BETWEEN_ANSWERS == 0) {
            LongWork::paceCurrent();
        }
        Range range = coding->getRange();
        range.move(offset);
        const auto code = mapCodes ? m_mapping->getMapping(coding->getCode()) : coding->getCode();
        if (!code) {
            // A coding needs a code; one without a counterpart is not carried over.
            continue;
        }
        auto replacing = PassageRegistry::create(m_target, range, code);
        if (const auto stored = sameStoredPassage(PassageRegistry::findMergeCandidates(replacing),
                                                  range, replacements)) {
            copyTimes(*replacing, *coding);
            replacements.add(stored, replacing);
            m_kept->copiedCodings.push_back(replacing);
            continue;
        }
        replacements.run();
        auto made = PassageCommand::executeNewCoding(m_target, range, code);
        if (!made) {
            made = PassageRegistry::getRecentCoding();
        }
        if (!made) {
            continue;
        }
        copyTimes(*made, *coding);
        m_kept->copiedCodings.push_back(made);
    }
    replacements.run();
}

std::shared_ptr<Person>
FusionDocumentContentCommand::targetPersonOf(const PersonMetaInfo& personInfo) const
{
    std::shared_ptr<Person> person = personInfo.getPerson();
    if (const auto mapped = m_kept->personMap.find(person); mapped != m_kept->personMap.end()) {
        person = mapped->second;
    }
    return person;
}

void FusionDocumentContentCommand::copyPersonRange(const std::shared_ptr<MetaInfoRange>& source,
                                                   const std::shared_ptr<Person>& person,
                                                   Range range,
                                                   const std::shared_ptr<PersonMetaInfo>& metaInfo)
{
    const auto project = m_target->getProject();
    for (auto& op : PersonRangeSteps::planInsertPersonRange(person, m_target, range, false)) {
        if (op.kind == PersonRangeSteps::PersonRangeOp::INSERT_RANGE && !op.metaInfo &&
            op.person == person) {
            op.metaInfo = metaInfo;
        }
        CommandChain chain(project, -1);
        std::shared_ptr<MetaInfoRange> made;
        PersonRangeSteps::chainPersonRangeOp(chain, op, made, MergeIntent{});
        chain.execute();
        PersonRangeRedoStep step;
        step.kind = static_cast<int>(op.kind);
        if (op.kind == PersonRangeSteps::PersonRangeOp::INSERT_RANGE) {
            step.range = made;
            if (made) {
                copyTimes(*made, *source);
            }
        } else {
            step.range = op.existing;
            if (op.kind == PersonRangeSteps::PersonRangeOp::MODIFY_RANGE) {
                step.newRange = op.range;
            }
        }
        if (step.range) {
            m_kept->personRangeSteps.push_back(step);
        }
    }
}

void FusionDocumentContentCommand::copyOtherMetaInfoRange(
    const std::shared_ptr<MetaInfoRange>& source, Range range)
{
    const bool mapMetaInfos = m_mapping && m_mapping->hasMetaInfos();
    const auto metaInfo =
        mapMetaInfos ? m_mapping->getMapping(source->getMetaInfo()) : source->getMetaInfo();
    if (!metaInfo) {
        // A range needs its meta information; one without a counterpart is not carried over.
        return;
    }
    auto made = PersonRangeSteps::executeNewMetaInfoRange(metaInfo, m_target, range);
    if (!made) {
        return;
    }
    copyTimes(*made, *source);
    if (auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(made->getMetaInfo())) {
        if (anchor->getSrcMetaInfoRange() == source) {
            anchor->setSrcMetaInfoRange(made);
        }
        if (anchor->getDstMetaInfoRange() == source) {
            anchor->setDstMetaInfoRange(made);
        }
    }
    m_kept->createdMetaInfoRanges.push_back(made);
}

void FusionDocumentContentCommand::doCopyMetaInfoRanges(int offset)
{
    if (intoSnapshot()) {
        copyMetaInfoRangesIntoSnapshot(offset);
        return;
    }
    // A speaker range that the planning would only give the place of the same speaker's range
    // over the same characters (a text merged into its own copy) replaces that one: for all
    // such in one command.
    PersonMetaInfos metaInfos;
    Replacements replacements;
    std::size_t planned = 0;
    for (const auto& source : PassageRegistry::getSortedMetaInfoRanges(m_source)) {
        // Gathering the replacements changes nothing, so the window may answer between them: of
        // a long transcript they take longer than a pause the user does not notice.
        if (++planned % PLANS_BETWEEN_ANSWERS == 0) {
            LongWork::paceCurrent();
        }
        Range range = source->getRange();
        range.move(offset);
        const auto* personInfo = dynamic_cast<const PersonMetaInfo*>(source->getMetaInfo().get());
        const auto person = personInfo != nullptr ? targetPersonOf(*personInfo) : nullptr;
        if (personInfo != nullptr && !person) {
            continue;
        }
        const auto metaInfo = person ? metaInfos.of(person) : nullptr;
        if (metaInfo &&
            PersonRangeSteps::planInsertPersonRange(person, m_target, range, false).size() == 1) {
            auto replacing = PassageRegistry::createMetaInfoRange(m_target, range, metaInfo);
            if (const auto stored = sameStoredPassage(
                    PassageRegistry::findMergeCandidates(replacing, range, MergeIntent{}), range,
                    replacements)) {
                copyTimes(*replacing, *source);
                replacements.add(stored, replacing);
                m_kept->personRangeSteps.push_back(
                    {PersonRangeSteps::PersonRangeOp::INSERT_RANGE, replacing, Range()});
                continue;
            }
        }
        replacements.run();
        if (person) {
            copyPersonRange(source, person, range, metaInfo);
        } else {
            copyOtherMetaInfoRange(source, range);
        }
    }
    replacements.run();
}

void FusionDocumentContentCommand::copyMetaInfoRangesIntoSnapshot(int offset)
{
    // A snapshot's fresh text takes the speaker ranges in position order. Where they lie apart
    // from the ones before them, as the ranges of a kept transcript do, nothing can be narrowed,
    // split or joined: the range is stored as the planning would store it, without the planning's
    // look-ups, its commands and their notifications (nobody shows a snapshot, and it is never
    // replayed). Any other range goes through the planning, against what is stored by then.
    //
    // `personEnd` bounds the ends of the speaker ranges stored so far; `atPersonEnd` holds those
    // that end there, while that is known (a range the planning stored may have changed others).
    int personEnd = INT_MIN;
    std::vector<std::shared_ptr<MetaInfoRange>> atPersonEnd;
    bool endsKnown = true;
    PersonMetaInfos metaInfos;
    // Stored in one go before anything else looks at the target's ranges.
    std::vector<std::shared_ptr<MetaInfoRange>> stored;
    const auto store = [&stored] {
        PassageRegistry::bulkInsert(stored);
        stored.clear();
    };
    std::size_t copied = 0;
    for (const auto& source : PassageRegistry::getSortedMetaInfoRanges(m_source)) {
        // Nothing reads the snapshot before it is whole: a save that finishes lets the window
        // paint between the ranges of a long transcript.
        if (++copied % PLANS_BETWEEN_ANSWERS == 0) {
            paceFinishingWork();
        }
        Range range = source->getRange();
        range.move(offset);
        const auto* personInfo = dynamic_cast<const PersonMetaInfo*>(source->getMetaInfo().get());
        if (personInfo == nullptr) {
            store();
            copyOtherMetaInfoRange(source, range);
            continue;
        }
        const auto person = targetPersonOf(*personInfo);
        if (!person) {
            continue;
        }
        std::shared_ptr<MetaInfoRange> made;
        const auto metaInfo = metaInfos.of(person);
        if (metaInfo && range.getLength() > 0 &&
            (range.getStart() > personEnd || (range.getStart() == personEnd && endsKnown))) {
            made = PassageRegistry::createMetaInfoRange(m_target, range, metaInfo);
            // A range it only touches joins it when their merge rules let it, as the planning
            // would find: the planning stores that one.
            const bool joins = std::any_of(atPersonEnd.begin(), atPersonEnd.end(),
                                           [&](const std::shared_ptr<MetaInfoRange>& before) {
                                               return range.getStart() == personEnd &&
                                                      before->mergeable(made.get(), range) &&
                                                      before->mergePolicyMet(*made, range);
                                           });
            if (joins) {
                made.reset();
            }
        }
        if (made) {
            copyTimes(*made, *source);
            stored.push_back(made);
            personEnd = range.getEnd();
            atPersonEnd.assign(1, made);
            endsKnown = true;
            continue;
        }
        store();
        copyPersonRange(source, person, range, metaInfo);
        personEnd = std::max(personEnd, range.getEnd());
        atPersonEnd.clear();
        endsKnown = false;
    }
    store();
}

void FusionDocumentContentCommand::doCopyComments(int offset)
{
    auto targetText = std::dynamic_pointer_cast<Text>(m_target);
    if (!targetText) {
        return;
    }
    if (intoSnapshot()) {
        copyCommentsIntoSnapshot(targetText, offset);
        return;
    }
    for (const auto& comment : PassageRegistry::getComments(m_source, TypeFilter<Passage>())) {
        auto merge = FusionMemoCommand::createFusionMemoCommand(targetText, comment, m_mapping,
                                                                m_identifier, offset);
        merge->execute();
        m_kept->commentMerges.push_back(merge->copy());
    }
}

void FusionDocumentContentCommand::copyCommentsIntoSnapshot(const std::shared_ptr<Text>& target,
                                                            int offset)
{
    // A snapshot's fresh text holds no comment to merge with, and the snapshot is never undone:
    // each comment is copied as it stands, with its memos in their order, and stored without
    // the merge, its commands and the notifications of a project that is never shown. Comments
    // that overlap in the source stay apart in the copy, as they are saved from the source.
    if (CodingRecords* records = keptCodingRecords()) {
        // Only the writer reads this snapshot: a comment is kept as a record, and only one with
        // memos gets an (unregistered) comment object to own the memos' copies. The comments are
        // read in place, each once: nothing changes them while the copy is made.
        const std::vector<Comment*> comments = PassageRegistry::getCommentPointers(m_source.get());
        std::vector<CommentRecord> kept;
        kept.reserve(comments.size());
        for (const Comment* comment : comments) {
            Range range = comment->getRange();
            range.move(offset);
            const bool fromAssistant = dynamic_cast<const AIComment*>(comment) != nullptr;
            std::shared_ptr<Comment> withMemos;
            if (comment->hasMemos()) {
                std::vector<std::shared_ptr<Memo>> none;
                withMemos = fromAssistant
                                ? std::static_pointer_cast<Comment>(
                                      std::make_shared<AIComment>(target, range, std::move(none)))
                                : std::make_shared<Comment>(target, range, std::move(none));
                for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
                    copyMemoIntoSnapshot(withMemos, memo, m_mapping, getProject());
                }
            }
            kept.push_back({range, *comment, fromAssistant, std::move(withMemos)});
        }
        records->setComments(target.get(), std::move(kept));
        return;
    }
    for (const auto& comment : PassageRegistry::getComments(m_source, TypeFilter<Passage>())) {
        Range range = comment->getRange();
        range.move(offset);
        const std::shared_ptr<Comment> copy =
            dynamic_cast<const AIComment*>(comment.get()) != nullptr
                ? std::static_pointer_cast<Comment>(PassageRegistry::createAIComment(target, range))
                : PassageRegistry::create(target, range);
        for (const auto& memo : comment->getMemos(TypeFilter<Memo>())) {
            copyMemoIntoSnapshot(copy, memo, m_mapping, getProject());
        }
        copyTimes(*copy, *comment);
        PassageRegistry::insert(copy, false);
    }
}

void FusionDocumentContentCommand::copyMemoIntoSnapshot(
    const std::shared_ptr<Memoable>& owner, const std::shared_ptr<Memo>& memo,
    const std::shared_ptr<ProjectMapping>& mapping, const std::shared_ptr<Project>& project)
{
    const std::shared_ptr<Memo> copy =
        memo->getTagValue() == DataItemType::AI_IMPULS
            ? std::static_pointer_cast<Memo>(DocumentRegistry::createImpuls(owner, L"", {0}))
            : DocumentRegistry::createMemo(owner, L"", {0});
    // The copy is made with its owner already; it joins the owner's memos and the snapshot's
    // documents without the notifications of a move and a creation: nobody shows a snapshot, and
    // a large project's codes carry thousands of memos, each told to every observer.
    if (owner) {
        owner->insertMemo(copy, -1);
    }
    if (!owner || !owner->hasMemo(copy)) {
        copy->setOwner({});
    }
    DocumentRegistry::insert(copy, -1, project, false);
    copyTimes(*copy, *memo);
    if (mapping) {
        mapping->addMapping(std::static_pointer_cast<Document>(memo),
                            std::static_pointer_cast<Document>(copy));
    }
    // An empty memo without speakers (every item has one once loaded) has nothing more to copy
    // than its times, which it has: no command for thousands of them.
    if (memo->isEmpty() && !PersonRegistry::hasPersons(memo)) {
        return;
    }
    createFusionDocumentContentCommand(copy, memo, mapping, std::wstring())->execute();
}

void FusionDocumentContentCommand::redoCopyCodings()
{
    for (const auto& coding : m_kept->copiedCodings) {
        PassageCommand::createInsertPassageCommand(coding)->execute();
    }
}

void FusionDocumentContentCommand::redoCopyMetaInfoRanges()
{
    for (const auto& range : m_kept->createdMetaInfoRanges) {
        PassageCommand::createInsertPassageCommand(range)->execute();
    }
    for (const auto& step : m_kept->personRangeSteps) {
        switch (step.kind) {
        case 2:
            PassageCommand::createInsertPassageCommand(step.range)->execute();
            break;
        case 1:
            PassageCommand::executeModifyMetaInfoRange(step.range, step.newRange);
            break;
        default:
            PassageCommand::createDeletePassageCommand(step.range)->execute();
            break;
        }
    }
}

void FusionDocumentContentCommand::redoCopyPersons()
{
    for (const auto& command : m_kept->newPersonCommands) {
        command->execute();
    }
}

void FusionDocumentContentCommand::redoCopyComments()
{
    for (const auto& merge : m_kept->commentMerges) {
        merge->copy()->execute();
    }
}
