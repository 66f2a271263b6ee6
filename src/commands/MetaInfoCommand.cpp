/*
 * Applies changes to a project's list of meta information and to an anchor's reference text, and
 * hands back the inverse of each change for undo and redo. The factories fill in a command and
 * take the project from the item; doStuff then works by edit mode and builds the inverse from the
 * state it found. chainNewAnchor goes further and queues the steps that link two text ranges
 * through one anchor. These steps run later, in order, and pass their results on through a shared
 * state object and the caller's anchor slot.
 */
#include "commands/MetaInfoCommand.h"

#include "commands/CommandChain.h"
#include "commands/EmptyCommand.h"
#include "commands/PassageCommand.h"
#include "data/Document.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "utils/LongWork.h"

#include <algorithm>

namespace {

// Value of m_changeKind that marks a CHANGE command as a change of the reference text. The default
// 0 does not match it, so a CHANGE command without this mark ends as an EmptyCommand.
constexpr int CHANGE_REFERENCE_TEXT = 1;

}  // namespace

MetaInfoCommand::MetaInfoCommand(std::shared_ptr<MetaInfo> metaInfo, EditMode mode)
    : m_metaInfo(std::move(metaInfo)), m_mode(mode)
{
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createInsertMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo)
{
    auto command = std::make_shared<MetaInfoCommand>(metaInfo, EditMode::INSERT);
    // A null item leaves the project as the constructor set it; doStuff then answers with an
    // EmptyCommand.
    if (metaInfo) {
        command->setProject(metaInfo->getProject());
    }
    return command;
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createDeleteMetaInfoCmd(const std::shared_ptr<MetaInfo>& metaInfo)
{
    auto command = std::make_shared<MetaInfoCommand>(metaInfo, EditMode::DELETE);
    if (metaInfo) {
        command->setProject(metaInfo->getProject());
    }
    return command;
}

std::shared_ptr<MetaInfoCommand>
MetaInfoCommand::createSetAnchorInitialRefCommand(const std::shared_ptr<MetaInfo>& anchor,
                                                  const std::wstring& text)
{
    auto command = std::make_shared<MetaInfoCommand>(anchor, EditMode::CHANGE);
    command->m_changeKind = CHANGE_REFERENCE_TEXT;
    command->m_text = text;
    if (anchor) {
        command->setProject(anchor->getProject());
    }
    return command;
}

std::shared_ptr<Command> MetaInfoCommand::doStuff()
{
    const auto empty = [this] { return std::make_shared<EmptyCommand>(getProject()); };
    if (!m_metaInfo) {
        return empty();
    }
    switch (m_mode) {
    case EditMode::INSERT:
        // An Undo registers the item again at the end of the list; the take-back of a stopped
        // or failed operation puts it back where it stood, so that the project is as before.
        MetaInfoRegistry::insert(m_metaInfo, LongWork::isTakingBack() ? m_position : -1, true);
        return createDeleteMetaInfoCmd(m_metaInfo);
    case EditMode::DELETE: {
        // The index has to be looked up before the removal, because afterwards the item has none.
        // With the items A, B, C and B deleted, the inverse carries position 1, which the INSERT
        // case uses only while an operation is being taken back. An item that was not listed gives
        // -1.
        const auto items = MetaInfoRegistry::getAllItems(m_metaInfo->getProject());
        const auto found = std::find(items.begin(), items.end(), m_metaInfo);
        MetaInfoRegistry::remove(m_metaInfo);
        auto inverse = createInsertMetaInfoCmd(m_metaInfo);
        inverse->m_position = found == items.end() ? -1 : static_cast<int>(found - items.begin());
        return inverse;
    }
    case EditMode::CHANGE: {
        const auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(m_metaInfo);
        if (m_changeKind != CHANGE_REFERENCE_TEXT || !anchor) {
            return empty();
        }
        // The old text is read before it is overwritten, since the inverse sets it again. An equal
        // text ends here without a notification.
        const std::wstring old = anchor->getInitialRefString();
        if (old == m_text) {
            return empty();
        }
        anchor->setInitialRefString(m_text);
        // Listeners hear of the change only for an anchor the registry knows; an unregistered one
        // is changed silently.
        if (MetaInfoRegistry::getItem(anchor.get())) {
            MetaInfoRegistry::actions.notify(MetaInfoAction::MODIFIED,
                                             MetaInfoActionData{m_metaInfo});
        }
        return createSetAnchorInitialRefCommand(anchor, old);
    }
    default:
        return empty();
    }
}

namespace {

/// What the anchor steps share; lives as long as the last step.
struct AnchorChainState {
    std::shared_ptr<MetaInfoRange> srcRange;
    std::shared_ptr<MetaInfoRange> dstRange;
    std::shared_ptr<Document> srcDocument;
    Range srcDocRange = Range::NULL_RANGE;
    std::shared_ptr<Document> dstDocument;
    Range dstDocRange = Range::NULL_RANGE;
};

/// A range carrying `anchor` over `range` of `document`, inserted (merged with its partners).
std::shared_ptr<MetaInfoRange> addAnchorRange(CommandChain& chain,
                                              const std::shared_ptr<AnchorMetaInfo>& anchor,
                                              const std::shared_ptr<Document>& document,
                                              Range range)
{
    // Without a document no step is added and the caller's range stays null, which makes the later
    // linking step skip this side.
    if (!document) {
        return nullptr;
    }
    // The range object is created now but inserted when the chain reaches the added step. The full
    // insert is used, so merge candidates are deleted first.
    auto metaRange = PassageRegistry::createMetaInfoRange(document, range, anchor);
    chain.add([metaRange]() -> std::shared_ptr<Command> {
        return PassageCommand::createInsertPassageCommand(metaRange);
    });
    return metaRange;
}

}  // namespace

void MetaInfoCommand::chainNewAnchor(CommandChain& chain, DocumentProvider srcDocument,
                                     RangeProvider srcRange, DocumentProvider dstDocument,
                                     RangeProvider dstRange,
                                     std::shared_ptr<std::shared_ptr<AnchorMetaInfo>> anchor)
{
    // The steps hold shared pointers to the state, because they run after this function has
    // returned.
    auto state = std::make_shared<AnchorChainState>();
    chain.add([state, srcDocument, srcRange, anchor]() -> std::shared_ptr<Command> {
        state->srcDocument = srcDocument();
        state->srcDocRange = srcRange();
        // Without a source document the anchor slot is not written. If the caller left it null,
        // the later steps find it null and lay no range.
        if (!state->srcDocument) {
            return nullptr;
        }
        const auto project = state->srcDocument->getProject();
        std::shared_ptr<AnchorMetaInfo> found;
        // The first anchor in list order that already starts from this source range is reused, so
        // linking the same source again does not create a second anchor.
        for (const auto& item : MetaInfoRegistry::getAllItems(project)) {
            auto candidate = std::dynamic_pointer_cast<AnchorMetaInfo>(item);
            if (candidate && candidate->isFromSrc(state->srcDocument, state->srcDocRange)) {
                found = std::move(candidate);
                break;
            }
        }
        if (!found) {
            found = MetaInfoRegistry::createAnchor(state->srcDocument, state->srcDocRange, project);
        }
        *anchor = found;
        return createInsertMetaInfoCmd(found);
    });
    // Deferred, because which anchor is used, and whether it covers the source yet, is known only
    // once the first step has run.
    chain.addDeferred([state, anchor](CommandChain& nested) {
        if (*anchor && !(*anchor)->isFromSrc(state->srcDocument, state->srcDocRange)) {
            state->srcRange =
                addAnchorRange(nested, *anchor, state->srcDocument, state->srcDocRange);
        }
    });
    chain.add([state, anchor]() -> std::shared_ptr<Command> {
        if (*anchor && state->srcRange) {
            (*anchor)->setSrcMetaInfoRange(state->srcRange);
        }
        return nullptr;
    });
    // The destination providers are called only here, so they can deliver a document or range that
    // an earlier step of the chain produced.
    chain.addDeferred([state, anchor, dstDocument, dstRange](CommandChain& nested) {
        state->dstDocument = dstDocument();
        state->dstDocRange = dstRange();
        if (*anchor && !(*anchor)->isFromDst(state->dstDocument, state->dstDocRange)) {
            state->dstRange =
                addAnchorRange(nested, *anchor, state->dstDocument, state->dstDocRange);
        }
    });
    chain.add([state, anchor]() -> std::shared_ptr<Command> {
        if (*anchor && state->dstRange) {
            (*anchor)->setDstMetaInfoRange(state->dstRange);
        }
        return nullptr;
    });
}

std::shared_ptr<AnchorMetaInfo>
MetaInfoCommand::executeNewAnchor(const std::shared_ptr<Document>& srcDocument, Range srcRange,
                                  const std::shared_ptr<Document>& dstDocument, Range dstRange)
{
    // The steps write the anchor into this shared slot, which is read again after execution. It
    // stays null when there is no source document.
    auto anchor = std::make_shared<std::shared_ptr<AnchorMetaInfo>>();
    CommandChain chain(srcDocument ? srcDocument->getProject() : nullptr, -1);
    chainNewAnchor(
        chain, [srcDocument] { return srcDocument; }, [srcRange] { return srcRange; },
        [dstDocument] { return dstDocument; }, [dstRange] { return dstRange; }, anchor);
    chain.execute();
    return *anchor;
}
