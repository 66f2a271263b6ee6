/*
 * Fuses one source comment with the comments it meets in the target text, then sorts its memos
 * into the result. `doStuff` makes a comment over the moved range, draws the memos of the merge
 * candidates into it, deletes those candidates and inserts the new comment, all in one command
 * chain. Only then does it match each source memo against the memos gathered that way, or make a
 * new one, and merge the content. The resulting comment, its memo list and the content merges are
 * kept, and `redoStuff` rebuilds the same state from them without matching again.
 */
#include "commands/Fusion/FusionMemoCommand.h"

#include "commands/CommandChain.h"
#include "commands/CommandUtils.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/MemoOwnershipCommand.h"
#include "commands/PassageCommand.h"
#include "data/AIComment.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

bool isImpuls(const Memo& memo)
{
    return memo.getTagValue() == DataItemType::AI_IMPULS;
}

bool isAssistantComment(const Comment& comment)
{
    return dynamic_cast<const AIComment*>(&comment) != nullptr;
}

}  // namespace

// For the list m1, I1, m2, m3, I2, m4, where I1 and I2 are impulses, a null impulse gives m1, I1
// gives m2 and m3, and I2 gives m4. Collecting starts at once for a null impulse, otherwise after
// the impulse itself, and ends at the next impulse.
std::list<std::shared_ptr<Memo>> documentsInUnit(const std::list<std::shared_ptr<Memo>>& memos,
                                                 const std::shared_ptr<Memo>& impulse)
{
    std::list<std::shared_ptr<Memo>> unit;
    bool collecting = !impulse;
    for (const auto& memo : memos) {
        if (!memo) {
            continue;
        }
        if (isImpuls(*memo)) {
            if (collecting) {
                break;
            }
            collecting = memo == impulse;
            continue;
        }
        if (collecting) {
            unit.push_back(memo);
        }
    }
    return unit;
}

FusionMemoCommand::FusionMemoCommand(std::shared_ptr<Text> target, std::shared_ptr<Comment> source,
                                     std::shared_ptr<ProjectMapping> mapping,
                                     std::wstring identifier, int offset)
    : m_source(std::move(source)), m_target(std::move(target)), m_mapping(std::move(mapping)),
      m_identifier(std::move(identifier)), m_offset(offset)
{
    if (m_target) {
        setProject(m_target->getProject());
    }
}

FusionMemoCommand::FusionMemoCommand(const FusionMemoCommand& other)
    : Command(), m_state(other.m_state), m_source(other.m_source), m_target(other.m_target),
      m_mapping(other.m_mapping), m_identifier(other.m_identifier), m_offset(other.m_offset),
      m_mergedComment(other.m_mergedComment), m_contentMerges(other.m_contentMerges),
      m_mergedMemos(other.m_mergedMemos)
{
    setProject(other.getProject());
    setGroupId(other.getGroupId());
}

std::shared_ptr<FusionMemoCommand> FusionMemoCommand::createFusionMemoCommand(
    const std::shared_ptr<Text>& target, const std::shared_ptr<Comment>& source,
    const std::shared_ptr<ProjectMapping>& mapping, const std::wstring& identifier, int offset)
{
    return std::make_shared<FusionMemoCommand>(target, source, mapping, identifier, offset);
}

std::shared_ptr<FusionMemoCommand> FusionMemoCommand::copy() const
{
    return std::shared_ptr<FusionMemoCommand>(new FusionMemoCommand(*this));
}

std::shared_ptr<Command> FusionMemoCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> FusionMemoCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionMemoCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (!m_target || !m_source) {
        // Marks the run as done without a merged comment; `redoStuff` checks for that and does
        // nothing.
        m_state = 2;
        return empty();
    }
    const bool snapshot = getProject() && getProject()->getProjectType() == ProjectType::SNAPSHOT;
    const bool ai = isAssistantComment(*m_source);
    Range range = m_source->getRange();
    range.move(m_offset);
    std::shared_ptr<Comment> merged =
        ai ? std::static_pointer_cast<Comment>(PassageRegistry::createAIComment(m_target, range))
           : PassageRegistry::create(m_target, range);
    m_mergedComment = merged;

    auto candidates = PassageRegistry::findMergeCandidates(merged);
    std::vector<std::shared_ptr<Comment>> sorted(candidates.begin(), candidates.end());
    // The order decides in which sequence the candidates' memos are moved over, and which
    // candidate comes first and so passes on its times.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return PassageRegistry::compare_pos_code(a, b);
    });

    CommandChain chain(getProject(), -1);
    std::list<Range> ranges{range};
    std::list<std::shared_ptr<Passage>> replaced;
    for (const auto& candidate : sorted) {
        ranges.push_back(candidate->getRange());
        replaced.push_back(candidate);
        // The memos are moved out before their passage is deleted. The lambdas capture by value
        // because they run in `chain.execute()`, after the loop variables are gone.
        for (const auto& memo : candidate->getMemos(TypeFilter<Memo>())) {
            chain.add([memo, merged] {
                return MemoOwnershipCommand::createMoveMemoCommand(memo, merged, -1);
            });
        }
        chain.add(
            [candidate] { return PassageCommand::createDeletePassageOnlyCommand(candidate); });
    }
    // The range has to be final before the chain inserts the passage. A source range 110 to 120
    // with candidates 100 to 112 and 118 to 130 gives 100 to 130.
    merged->setRange(Range::calcCoverage(ranges));
    const LifeCycle& times = sorted.empty() ? static_cast<const LifeCycle&>(*m_source)
                                            : static_cast<const LifeCycle&>(*sorted.front());
    // Assigns the `LifeCycle` part alone; range and memos of the merged comment stay as they are.
    // The first candidate's times win over the source's.
    static_cast<LifeCycle&>(*merged) = times;
    chain.add([merged, replaced] {
        return PassageCommand::createInsertPassageOnlyCommand(merged, replaced);
    });
    chain.execute();

    // A copy of the list as the chain left it, holding the candidates' memos. Memos made in the
    // loop below do not get into it.
    const auto pool = merged->getMemos(TypeFilter<Memo>());
    std::set<std::shared_ptr<Memo>> used;
    std::shared_ptr<Memo> impulse;
    m_contentMerges.clear();
    for (const auto& memo : m_source->getMemos(TypeFilter<Memo>())) {
        const bool memoIsImpuls = isImpuls(*memo);
        std::shared_ptr<Memo> target;
        if (!snapshot) {
            // An impulse newly made in this loop is not in `pool`, so its unit is empty and the
            // plain memos after it are made new as well.
            const auto candidatesOfUnit =
                ai && !memoIsImpuls ? documentsInUnit(pool, impulse) : pool;
            for (const auto& candidate : candidatesOfUnit) {
                // `used` lets each target memo serve one source memo: two equal source memos
                // facing one equal target memo give one match and one new memo.
                if (!used.contains(candidate) && isImpuls(*candidate) == memoIsImpuls &&
                    CommandUtils::equalWithBreaksAlike(candidate->getContent(),
                                                       memo->getContent())) {
                    target = candidate;
                    break;
                }
            }
        }
        if (!target) {
            if (memoIsImpuls) {
                DocumentCommand::createNewImpulsCommand(merged)->execute();
            } else {
                int index = -1;
                if (ai) {
                    const auto current = merged->getMemos(TypeFilter<Memo>());
                    // The index just behind the current unit, from the list as it is now. In m1,
                    // I1, m2, m3, I2 with I1 current it is 1 + 1 + 2 = 4, right before I2; with no
                    // impulse yet it is 0 + 1 = 1, right before I1.
                    index = (impulse ? merged->indexOfMemo(impulse) + 1 : 0) +
                            static_cast<int>(documentsInUnit(current, impulse).size());
                }
                DocumentCommand::createNewMemoCommand(merged, index)->execute();
            }
            // The new memo is picked up as the registry's most recent document, so nothing may
            // create another document between the command and this line. If it is no memo, the
            // source memo is left out, mapping and content included.
            target = std::dynamic_pointer_cast<Memo>(DocumentRegistry::getRecent());
            if (!target) {
                continue;
            }
            // Only a new memo takes the source's times; a matched one keeps its own.
            static_cast<LifeCycle&>(*target) = static_cast<const LifeCycle&>(*memo);
        }
        used.insert(target);
        // The plain memos that follow in the source list belong to this impulse, so their search
        // and their index start from it.
        if (memoIsImpuls) {
            impulse = target;
        }
        if (m_mapping) {
            m_mapping->addMapping(std::static_pointer_cast<Document>(memo),
                                  std::static_pointer_cast<Document>(target));
        }
        auto contentMerge = FusionDocumentContentCommand::createFusionDocumentContentCommand(
            target, memo, m_mapping, std::wstring());
        contentMerge->execute();
        // Copied after the run, so the copy carries what the merge recorded and replays it instead
        // of merging anew.
        m_contentMerges.push_back(contentMerge->copy());
    }

    // A comment always holds a memo; a snapshot copies the list as it is.
    if (!snapshot && !merged->hasMemos()) {
        if (ai) {
            DocumentCommand::createNewImpulsCommand(merged)->execute();
        } else {
            DocumentCommand::createNewMemoCommand(merged, -1)->execute();
        }
    }
    // Taken last, so that it includes a memo added just above; `redoStuff` restores the memos in
    // this order.
    m_mergedMemos = merged->getMemos(TypeFilter<Memo>());
    m_state = 2;
    return empty();
}

std::shared_ptr<Command> FusionMemoCommand::redoStuff()
{
    if (!m_mergedComment) {
        return empty();
    }
    for (const auto& memo : m_mergedMemos) {
        // A negative index means the registry does not hold the memo at present; it has to be back
        // there before it is moved into the comment.
        if (DocumentRegistry::getIndex(memo) < 0) {
            DocumentCommand::createInsertDocumentCommand(memo, -1, getProject())->execute();
        }
    }
    CommandChain chain(getProject(), -1);
    const auto merged = m_mergedComment;
    for (const auto& memo : m_mergedMemos) {
        chain.add([memo, merged] {
            return MemoOwnershipCommand::createMoveMemoCommand(memo, merged, -1);
        });
    }
    for (const auto& other : PassageCommand::findMergeCandidatesFor(merged)) {
        // The search may return the merged comment itself, which must not be deleted.
        if (other != merged) {
            chain.add([other] { return PassageCommand::createDeletePassageOnlyCommand(other); });
        }
    }
    // The replaced list is empty because the chain's own steps have already deleted the other
    // comments.
    chain.add([merged] { return PassageCommand::createInsertPassageOnlyCommand(merged, {}); });
    chain.execute();
    for (const auto& merge : m_contentMerges) {
        merge->copy()->execute();
    }
    return empty();
}
