/*
 * Decides for a block of the editor whether a source label or a follow-up invitation belongs to
 * it, what it says and what a click pins. The default policy works on block groups and cites the
 * range from the group's leader to the last block showing the leader's document. The two AI
 * policies look up the AI meta information over a block and compare it with that of the next block
 * of the same document, so inserting a block or a passage can change the label of the block before
 * it. The composite policy puts each question to its members afresh, and clicks end at the pin
 * board.
 */
#include "gui/editor/QuotePolicies.h"

#include "controllers/wiring/PinRequests.h"
#include "data/AIComment.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Comment.h"
#include "data/DocumentRegistry.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"
#include "data/TypeFilter.h"
#include "gui/editor/Block.h"
#include "gui/editor/QuoteStyles.h"
#include "settings/PreferenceManager.h"

#include <typeinfo>

namespace {

/// Block-style bit that lets the default and AI dialogue labels show.
constexpr int kQuoteLabelBlockBit = 0x2;

// Dereferences `block`, so the callers test it for null first.
bool hasQuoteLabelBit(const Block* block)
{
    return (block->getStyle() & kQuoteLabelBlockBit) != 0;
}

/// The nearest block at or before `block` that shows `document`.
Block* lastBlockShowingBefore(Block* block, const Document* document)
{
    for (Block* b = block; b != nullptr; b = b->getPrevBlock()) {
        if (b->getDocument().get() == document) {
            return b;
        }
    }
    return nullptr;
}

// Without loaded language preferences the key itself is the text.
wxString languageText(const char* key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString(key);
}

/// Pins the AI meta information without origin and search.
void pinAIMetaInfo(const std::shared_ptr<AIMetaInfo>& info)
{
    if (info) {
        PinRequests::getPinBoard().addPinable(Pinable(info), DocRange(), std::wstring(),
                                              SEARCH_PLAIN);
    }
}

// With several ranges over the block, the first in the registry's order wins. Ranges with other
// kinds of meta information fail the cast and are passed over.
std::shared_ptr<AIMetaInfo> firstAIMetaInfoOver(Block* block)
{
    if (block == nullptr || !block->getDocument()) {
        return nullptr;
    }
    for (const auto& range : PassageRegistry::getMetaInfoRanges(block->getDocument())) {
        auto info = std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo());
        if (info && range->intersects(block->getRange())) {
            return info;
        }
    }
    return nullptr;
}

/// The blocks of an AI meta-information range's document that intersect it, each followed by its
/// previous block of the same document.
std::vector<Block*> blocksAffectedByAIRange(Passage* passage, Block* block, bool needAISource)
{
    std::vector<Block*> result;
    auto* range = dynamic_cast<MetaInfoRange*>(passage);
    if (range == nullptr || !std::dynamic_pointer_cast<AIMetaInfo>(range->getMetaInfo())) {
        return result;
    }
    // The impulse policy asks for this restriction, the chat policy does not.
    if (needAISource && !AIImpulsQuotePolicy::isAISourceDocument(range->getDocument())) {
        return result;
    }
    // The walk only goes forward, so intersecting blocks before `block` are not found by it.
    for (Block* b = block; b != nullptr; b = b->getNextBlock()) {
        if (b->getDocument() == range->getDocument() && b->intersects(range->getRange())) {
            result.push_back(b);
            // The previous block's label depends on whether its successor has the same meta
            // information, so it is affected even when the range does not touch it. Blocks can
            // appear twice: for A, B, C of one document, a range over B and C and a start at B,
            // the result is B, A, C, B.
            if (Block* previous = b->getPrevBlockForSameDoc(); previous != nullptr) {
                result.push_back(previous);
            }
        }
    }
    return result;
}

// The block before an inserted one is no longer the last of its run and may have to give up its
// label or invitation. The result holds one block at most.
std::vector<Block*> previousOfSameDocument(Block* block)
{
    if (block == nullptr) {
        return {};
    }
    if (Block* previous = block->getPrevBlockForSameDoc(); previous != nullptr) {
        return {previous};
    }
    return {};
}

}  // namespace

// ---- DefaultQuotePolicy ----

DefaultQuotePolicy::DefaultQuotePolicy()
    : m_quoteStyles(std::make_unique<QuoteStyles>(THEME_QUOTE_1))
{
}

// Defined here because `unique_ptr` needs the complete type `QuoteStyles` to delete it.
DefaultQuotePolicy::~DefaultQuotePolicy() = default;

// Of a group, only the block that ends it carries the label, so the group is cited once.
bool DefaultQuotePolicy::shouldShowQuote(Block* block) const
{
    return block != nullptr && hasQuoteLabelBit(block) && block->isGroupEnder();
}

// Cites from the start of the leader to the end of the last block that shows the leader's
// document. Blocks of other documents at the end of the group are stepped over by the walk back.
wxString DefaultQuotePolicy::generateLabel(Block* block) const
{
    if (block == nullptr || block->getGroupLeader() == nullptr) {
        return {};
    }
    Block* leader = block->getGroupLeader();
    const std::shared_ptr<Document>& document = leader->getDocument();
    Block* cited = lastBlockShowingBefore(block, document.get());
    if (!document || cited == nullptr) {
        return {};
    }
    // `Range` takes a start and a length: a leader starting at 100 and a cited block ending at 180
    // give `Range(100, 80)`.
    return document->getReferenceString(
        Range(leader->getStart(), cited->getEnd() - leader->getStart()));
}

// Runs the whole target search, so a label is clickable exactly when `onQuoteClick` would find
// something to pin.
bool DefaultQuotePolicy::isQuoteClickable(Block* block) const
{
    return computeTargetRange(block).has_value();
}

// Starts from the same quoted range as `generateLabel`, then redirects it for two kinds of
// document: the original of an AI dialogue leads to the destination of an anchor, a comment's memo
// to the commented passage. Other documents lead to the quoted range itself.
std::optional<DocRange> DefaultQuotePolicy::computeTargetRange(Block* block) const
{
    if (block == nullptr || block->getGroupLeader() == nullptr) {
        return std::nullopt;
    }
    Block* leader = block->getGroupLeader();
    const std::shared_ptr<Document> document = leader->getDocument();
    Block* cited = lastBlockShowingBefore(block, document.get());
    if (!document || cited == nullptr) {
        return std::nullopt;
    }
    const Range quoted(leader->getStart(), cited->getEnd() - leader->getStart());
    // The exact type is compared, so a class derived from `AIDialogOriginal` does not take this
    // branch.
    if (typeid(*document) == typeid(AIDialogOriginal)) {
        // The dialogue's copy of a quoted passage leads to the anchored original.
        std::shared_ptr<AnchorMetaInfo> intersecting;
        std::shared_ptr<AnchorMetaInfo> inDocument;
        for (const auto& info : MetaInfoRegistry::getAllItems(document->getProject())) {
            auto anchor = std::dynamic_pointer_cast<AnchorMetaInfo>(info);
            const auto source = anchor ? anchor->getSrcMetaInfoRange() : nullptr;
            if (!source || source->getDocument() != document) {
                continue;
            }
            // An anchor whose source overlaps the quoted range is preferred. The first anchor with
            // its source anywhere in the document is kept as a substitute for when none overlaps.
            if (!intersecting && source->intersects(quoted)) {
                intersecting = anchor;
            }
            if (!inDocument) {
                inDocument = anchor;
            }
        }
        const auto anchor = intersecting ? intersecting : inDocument;
        const auto destination = anchor ? anchor->getDstMetaInfoRange() : nullptr;
        // The destination must still be registered. Otherwise there is no target at all, and the
        // search does not fall back to the dialogue's copy.
        if (!destination || !destination->getDocument() ||
            !DocumentRegistry::getDocument(destination->getDocument().get())) {
            return std::nullopt;
        }
        return DocRange(destination->getDocument(), destination->getRange());
    }
    if (const auto memo = std::dynamic_pointer_cast<Memo>(document)) {
        // The memo holds its owner weakly. If the owner is gone or is no comment, the memo's own
        // quoted range is the target.
        if (const auto comment = std::dynamic_pointer_cast<Comment>(memo->getOwner().lock())) {
            return DocRange(comment->getDocument(), comment->getRange());
        }
    }
    return DocRange(document, quoted);
}

// Steps back over directly adjacent blocks, so a block of another document in between ends the
// run. For blocks showing 0 to 40 and 40 to 90, the second one yields `Range(0, 90)`.
std::optional<DocRange> DefaultQuotePolicy::computeOriginRange(Block* block) const
{
    if (block == nullptr || !block->getDocument()) {
        return std::nullopt;
    }
    Block* first = block;
    while (first->getPrevBlock() != nullptr &&
           first->getPrevBlock()->getDocument() == block->getDocument()) {
        first = first->getPrevBlock();
    }
    return DocRange(block->getDocument(),
                    Range(first->getStart(), block->getEnd() - first->getStart()));
}

void DefaultQuotePolicy::onQuoteClick(Block* block, const wxString& searchText,
                                      SearchMode mode) const
{
    // Without a target the click does nothing. A missing origin, in contrast, does not stop it: an
    // empty `DocRange` is passed on instead.
    const std::optional<DocRange> target = computeTargetRange(block);
    if (!target) {
        return;
    }
    const DocRange origin = computeOriginRange(block).value_or(DocRange());
    const std::wstring search = searchText.ToStdWstring();
    // If the target is the text of an AI meta information, the information itself is pinned rather
    // than a range of its text. When it can't be obtained, the range is pinned after all.
    if (const auto metaText = std::dynamic_pointer_cast<AIMetaInfoText>(target->getDocument())) {
        if (const auto info = metaText->getAIMetaInfo()) {
            PinRequests::getPinBoard().addPinable(Pinable(info), origin, search, mode);
            return;
        }
    }
    PinRequests::getPinBoard().addPinable(Pinable(*target), origin, search, mode);
}

// The label is built from the leader's document, but a click may lead into another one, so a
// change to either counts. The target search runs only when the leader's document is not the
// changed one.
bool DefaultQuotePolicy::needsRefreshForDocumentChange(Block* block, Document* document) const
{
    if (block == nullptr || document == nullptr) {
        return false;
    }
    if (block->getGroupLeader() != nullptr &&
        block->getGroupLeader()->getDocument().get() == document) {
        return true;
    }
    const std::optional<DocRange> target = computeTargetRange(block);
    return target && target->getDocument().get() == document;
}

QuoteStyles& DefaultQuotePolicy::getQuoteStyles(Block* /*block*/) const
{
    return *m_quoteStyles;
}

// ---- StaticSourceQuotePolicy ----

StaticSourceQuotePolicy::StaticSourceQuotePolicy(const std::shared_ptr<Document>& document,
                                                 const Range& range)
    : m_document(document), m_range(range)
{
}

// The text comes from the fixed range whatever the block shows. Whether a label appears is still
// decided by the inherited `shouldShowQuote`, so the block-style bit and the end of the group
// matter here too.
wxString StaticSourceQuotePolicy::generateLabel(Block* /*block*/) const
{
    return m_document ? wxString(m_document->getReferenceString(m_range)) : wxString();
}

bool StaticSourceQuotePolicy::isQuoteClickable(Block* /*block*/) const
{
    return false;
}

// Replaces the inherited click, which would pin the source of the block's group.
void StaticSourceQuotePolicy::onQuoteClick(Block* /*block*/, const wxString& /*searchText*/,
                                           SearchMode /*mode*/) const
{
}

// The inherited answer depends on the group's documents, which play no part in this label.
bool StaticSourceQuotePolicy::needsRefreshForDocumentChange(Block* /*block*/,
                                                            Document* /*document*/) const
{
    return false;
}

// ---- AIImpulsQuotePolicy ----

AIImpulsQuotePolicy::AIImpulsQuotePolicy(bool showFollowUp, bool showQuote)
    : m_quoteStyles(std::make_unique<QuoteStyles>(THEME_QUOTE_3)), m_showFollowUp(showFollowUp),
      m_showQuote(showQuote)
{
}

AIImpulsQuotePolicy::~AIImpulsQuotePolicy() = default;

// Both types are compared exactly, so derived classes are refused. The first comparison is also
// what makes the `static_cast` valid, and an owner that no longer exists gives false.
bool AIImpulsQuotePolicy::isAISourceDocument(const std::shared_ptr<Document>& document)
{
    if (!document || typeid(*document) != typeid(AIImpuls)) {
        return false;
    }
    const auto owner = static_cast<const AIImpuls&>(*document).getOwner().lock();
    return owner && typeid(*owner) == typeid(AIComment);
}

// Looks for the document in its owner's list of memos and tests the entry directly after it.
bool AIImpulsQuotePolicy::allowsMemo(const std::shared_ptr<Document>& document)
{
    if (!isAISourceDocument(document)) {
        return false;
    }
    // `isAISourceDocument` has just found a living owner, so the pointer is used without another
    // test.
    const auto owner = static_cast<const AIImpuls&>(*document).getOwner().lock();
    const Memoable::MemoList memos = owner->getMemos(TypeFilter<Memo>());
    for (auto it = memos.begin(); it != memos.end(); ++it) {
        if (it->get() != document.get()) {
            continue;
        }
        const auto next = std::next(it);
        // Only the direct neighbour counts, and it must be exactly a `Memo`. In a list of impulse
        // A, impulse B and a plain memo, A still allows a memo because B follows it, while B does
        // not.
        return next == memos.end() || typeid(**next) != typeid(Memo);
    }
    return false;
}

std::shared_ptr<AIMetaInfo> AIImpulsQuotePolicy::getAIMetaInfo(Block* block)
{
    return firstAIMetaInfoOver(block);
}

Block* AIImpulsQuotePolicy::findNextBlockInSameDocument(Block* block)
{
    return block != nullptr ? block->getNextBlockForSameDoc() : nullptr;
}

// Can only be true for the last block of the document. With 120 characters shown as 0 to 50 and 50
// to 120, the first block fails because another follows, and the second passes when the walk back
// or the leader gives a start at 0.
bool AIImpulsQuotePolicy::isDocumentCompletelyShown(Block* block)
{
    if (block == nullptr || !block->getDocument() ||
        findNextBlockInSameDocument(block) != nullptr ||
        block->getEnd() != block->getDocument()->getContentLength()) {
        return false;
    }
    // A document's blocks follow its text along the chain: the first one starts at 0 exactly
    // when any does. The blocks of a document added at once lead with its first one, which
    // answers without the walk over every block of the document.
    const Block* leader = block->getGroupLeader();
    if (leader != nullptr && leader->getDocument() == block->getDocument() &&
        leader->getStart() == 0) {
        return true;
    }
    // Reached when the leader can't answer, for instance because it shows another document or
    // starts later in this one.
    Block* first = block;
    while (Block* previous = first->getPrevBlockForSameDoc()) {
        first = previous;
    }
    return first->getStart() == 0;
}

// Shows the label at the last block of a run with the same meta information, compared by object
// identity. If three blocks of an impulse carry X, X and Y, the second and the third get a label.
bool AIImpulsQuotePolicy::shouldShowQuote(Block* block) const
{
    if (!m_showQuote || block == nullptr || !isAISourceDocument(block->getDocument())) {
        return false;
    }
    const auto info = getAIMetaInfo(block);
    if (!info) {
        return false;
    }
    Block* next = findNextBlockInSameDocument(block);
    return next == nullptr || getAIMetaInfo(next) != info;
}

wxString AIImpulsQuotePolicy::generateLabel(Block* block) const
{
    const auto info = getAIMetaInfo(block);
    return info ? wxString(info->getSourceLabel()) : wxString();
}

// Needs no search for meta information: `pinAIMetaInfo` ignores a null pointer, so a click without
// any has no effect.
bool AIImpulsQuotePolicy::isQuoteClickable(Block* /*block*/) const
{
    return true;
}

void AIImpulsQuotePolicy::onQuoteClick(Block* block, const wxString& /*searchText*/,
                                       SearchMode /*mode*/) const
{
    pinAIMetaInfo(getAIMetaInfo(block));
}

// Independent of `m_showQuote` and of the meta information, so an impulse without a label can
// still carry the invitation.
bool AIImpulsQuotePolicy::shouldShowFollowUp(Block* block) const
{
    // The cheap test of the document's kind first: every block of a text is laid out with it.
    return m_showFollowUp && block != nullptr && isAISourceDocument(block->getDocument()) &&
           isDocumentCompletelyShown(block) && allowsMemo(block->getDocument());
}

wxString AIImpulsQuotePolicy::generateFollowUpText(Block* /*block*/) const
{
    return languageText("AI_IMPULS_MEMO_QUESTION");
}

wxString AIImpulsQuotePolicy::generateFollowUpLink(Block* /*block*/) const
{
    return languageText("AI_IMPULS_MEMO_LINK");
}

// Only the block's own document counts, unlike in `DefaultQuotePolicy`, which also follows the
// target of the click.
bool AIImpulsQuotePolicy::needsRefreshForDocumentChange(Block* block, Document* document) const
{
    return block != nullptr && block->getDocument().get() == document;
}

QuoteStyles& AIImpulsQuotePolicy::getQuoteStyles(Block* /*block*/) const
{
    return *m_quoteStyles;
}

// Differs from the 1 that `CompositeQuotePolicy` answers when no member shows a label.
int AIImpulsQuotePolicy::getQuotePlacement(Block* /*block*/) const
{
    return 0;
}

// `shouldShowQuote` and `isDocumentCompletelyShown` both look at the next block of the same
// document, so the previous block has to be examined again.
std::vector<Block*> AIImpulsQuotePolicy::determineAffectedBlocksAfterInsertBlock(Block* block) const
{
    return previousOfSameDocument(block);
}

// Passages other than ranges of AI meta information, and ranges in documents that are no AI
// source, affect nothing.
std::vector<Block*>
AIImpulsQuotePolicy::determineAffectedBlocksAfterInsertPassage(Passage* passage, Block* block) const
{
    return blocksAffectedByAIRange(passage, block, true);
}

// ---- AIDialogChatQuotePolicy ----

AIDialogChatQuotePolicy::AIDialogChatQuotePolicy()
    : m_quoteStyles(std::make_unique<QuoteStyles>(THEME_QUOTE_2))
{
}

AIDialogChatQuotePolicy::~AIDialogChatQuotePolicy() = default;

std::shared_ptr<AIMetaInfo> AIDialogChatQuotePolicy::getAIMetaInfo(Block* block)
{
    return firstAIMetaInfoOver(block);
}

Block* AIDialogChatQuotePolicy::findNextChatBlock(Block* block)
{
    return block != nullptr ? block->getNextBlockForSameDoc() : nullptr;
}

// The last block of a text document gets a label if its style bit is set. Before that, a label
// marks a change to the next block of the document: first by AI meta information, and only when
// neither block has any, by speaker.
bool AIDialogChatQuotePolicy::shouldShowQuote(Block* block) const
{
    if (block == nullptr || !hasQuoteLabelBit(block) ||
        !std::dynamic_pointer_cast<Text>(block->getDocument())) {
        return false;
    }
    Block* next = findNextChatBlock(block);
    if (next == nullptr) {
        return true;
    }
    const auto info = getAIMetaInfo(block);
    const auto nextInfo = getAIMetaInfo(next);
    // If just one of the two blocks has meta information, the pointers differ as well, so the
    // change between a person's turn and a model's answer is marked.
    if (info || nextInfo) {
        return info != nextInfo;
    }
    const auto speaker = PersonRegistry::getPerson(block->getDocument(), block->getStart());
    const auto nextSpeaker = PersonRegistry::getPerson(next->getDocument(), next->getStart());
    // A missing result and an empty one both become null, so two neighbouring blocks without a
    // known speaker count as one turn.
    const auto* person = speaker && *speaker ? speaker->get() : nullptr;
    const auto* nextPerson = nextSpeaker && *nextSpeaker ? nextSpeaker->get() : nullptr;
    return person != nextPerson;
}

// Gives "name (model)" when both parts are known, otherwise the one that is. `shouldShowQuote` can
// also be true at the end of a turn without meta information, and the label is then empty.
wxString AIDialogChatQuotePolicy::generateLabel(Block* block) const
{
    const auto info = getAIMetaInfo(block);
    if (!info) {
        return {};
    }
    const wxString name = wxString::FromUTF8(info->getName());
    const wxString model = wxString::FromUTF8(info->getModel());
    if (model.empty()) {
        return name;
    }
    return name.empty() ? model : name + " (" + model + ")";
}

bool AIDialogChatQuotePolicy::isQuoteClickable(Block* /*block*/) const
{
    return true;
}

// The search text and mode are not used: the information is pinned without origin and search.
void AIDialogChatQuotePolicy::onQuoteClick(Block* block, const wxString& /*searchText*/,
                                           SearchMode /*mode*/) const
{
    pinAIMetaInfo(getAIMetaInfo(block));
}

bool AIDialogChatQuotePolicy::needsRefreshForDocumentChange(Block* block, Document* document) const
{
    return block != nullptr && block->getDocument().get() == document;
}

QuoteStyles& AIDialogChatQuotePolicy::getQuoteStyles(Block* /*block*/) const
{
    return *m_quoteStyles;
}

std::vector<Block*>
AIDialogChatQuotePolicy::determineAffectedBlocksAfterInsertBlock(Block* block) const
{
    // The inserted block may continue the turn of the one before it, whose label then has to go.
    return previousOfSameDocument(block);
}

// Passes false, so ranges in any kind of document count, not just those in AI impulses.
std::vector<Block*>
AIDialogChatQuotePolicy::determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                   Block* block) const
{
    return blocksAffectedByAIRange(passage, block, false);
}

// ---- CompositeQuotePolicy ----

CompositeQuotePolicy::CompositeQuotePolicy(std::vector<std::shared_ptr<QuotePolicy>> policies)
    : m_policies(std::move(policies))
{
}

// The order of `m_policies` sets the priority when several members would show a label. The search
// runs anew on every call, because the answer depends on the block and its neighbours. The pointer
// returned belongs to `m_policies` and must not be deleted.
QuotePolicy* CompositeQuotePolicy::selectPolicy(Block* block) const
{
    // Cleared first, so that a search without a match doesn't return the member found for an
    // earlier block.
    m_lastSelected = nullptr;
    for (const auto& policy : m_policies) {
        if (policy && policy->shouldShowQuote(block)) {
            m_lastSelected = policy.get();
            break;
        }
    }
    return m_lastSelected;
}

// Separate from `selectPolicy` and without touching `m_lastSelected`: label and invitation of one
// block can come from different members.
QuotePolicy* CompositeQuotePolicy::selectFollowUpPolicy(Block* block) const
{
    for (const auto& policy : m_policies) {
        if (policy && policy->shouldShowFollowUp(block)) {
            return policy.get();
        }
    }
    return nullptr;
}

bool CompositeQuotePolicy::shouldShowQuote(Block* block) const
{
    return selectPolicy(block) != nullptr;
}

// Selects again instead of relying on an earlier `shouldShowQuote`, so the label questions can be
// asked in any order and for different blocks in turn.
wxString CompositeQuotePolicy::generateLabel(Block* block) const
{
    QuotePolicy* policy = selectPolicy(block);
    return policy != nullptr ? policy->generateLabel(block) : wxString();
}

bool CompositeQuotePolicy::isQuoteClickable(Block* block) const
{
    QuotePolicy* policy = selectPolicy(block);
    return policy != nullptr && policy->isQuoteClickable(block);
}

// If no member shows a label at the block, the click is dropped.
void CompositeQuotePolicy::onQuoteClick(Block* block, const wxString& searchText,
                                        SearchMode mode) const
{
    if (QuotePolicy* policy = selectPolicy(block); policy != nullptr) {
        policy->onQuoteClick(block, searchText, mode);
    }
}

bool CompositeQuotePolicy::shouldShowFollowUp(Block* block) const
{
    return selectFollowUpPolicy(block) != nullptr;
}

wxString CompositeQuotePolicy::generateFollowUpText(Block* block) const
{
    QuotePolicy* policy = selectFollowUpPolicy(block);
    return policy != nullptr ? policy->generateFollowUpText(block) : wxString();
}

wxString CompositeQuotePolicy::generateFollowUpLink(Block* block) const
{
    QuotePolicy* policy = selectFollowUpPolicy(block);
    return policy != nullptr ? policy->generateFollowUpLink(block) : wxString();
}

// Asks the members in turn, not just the selected one: a member that shows no label at the block
// now may still depend on the changed document.
bool CompositeQuotePolicy::needsRefreshForDocumentChange(Block* block, Document* document) const
{
    for (const auto& policy : m_policies) {
        if (policy && policy->needsRefreshForDocumentChange(block, document)) {
            return true;
        }
    }
    return false;
}

QuoteStyles& CompositeQuotePolicy::getQuoteStyles(Block* block) const
{
    if (QuotePolicy* policy = selectPolicy(block); policy != nullptr) {
        return policy->getQuoteStyles(block);
    }
    // Static, because a reference is returned. All composites share this object when no member is
    // selected.
    static QuoteStyles fallback(THEME_QUOTE_1);
    return fallback;
}

int CompositeQuotePolicy::getQuotePlacement(Block* block) const
{
    QuotePolicy* policy = selectPolicy(block);
    return policy != nullptr ? policy->getQuotePlacement(block) : 1;
}

// Skips null members and keeps duplicates, so a block named by two members appears twice in the
// result.
template <typename Query>
std::vector<Block*> CompositeQuotePolicy::collectFromMembers(const Query& query) const
{
    std::vector<Block*> result;
    for (const auto& policy : m_policies) {
        if (policy) {
            const std::vector<Block*> blocks = query(*policy);
            result.insert(result.end(), blocks.begin(), blocks.end());
        }
    }
    return result;
}

std::vector<Block*>
CompositeQuotePolicy::determineAffectedBlocksAfterInsertBlock(Block* block) const
{
    // Here too the selected member alone would not do: the insertion may have changed which member
    // shows a label at an earlier block.
    return collectFromMembers([block](const QuotePolicy& policy) {
        return policy.determineAffectedBlocksAfterInsertBlock(block);
    });
}

std::vector<Block*>
CompositeQuotePolicy::determineAffectedBlocksAfterInsertPassage(Passage* passage,
                                                                Block* block) const
{
    return collectFromMembers([passage, block](const QuotePolicy& policy) {
        return policy.determineAffectedBlocksAfterInsertPassage(passage, block);
    });
}
