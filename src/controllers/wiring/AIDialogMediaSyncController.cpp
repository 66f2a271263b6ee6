/*
 * Passes a changed media file on from one document to the documents tied to it by anchors. The
 * observer call takes the change through four steps: find the shared text behind the raw pointer,
 * build its linked group, pick the targets, and run the set-media commands. The group is read
 * afresh from the registries at each change, so there is no stored link to keep up to date. The
 * project's command context is the state that ties the ends together: the last step sets it and
 * the first step checks it.
 */
#include "controllers/wiring/AIDialogMediaSyncController.h"

#include "commands/CommandRegistry.h"
#include "commands/DocumentCommand.h"
#include "data/AIDialog.h"
#include "data/DataItemType.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/MetaInfoRegistry.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "data/Text.h"

#include <algorithm>

namespace {

// Tests one bit of the tag set, so an item carrying several type bits matches each of them. The
// two helpers below compare the single tag value instead.
bool hasType(const DataItem& item, DataItemType type)
{
    return (item.getTagSet() & static_cast<std::uint64_t>(type)) != 0;
}

bool isDialogCopy(const DataItem& item)
{
    return item.getTagValue() == DataItemType::AI_DIALOG_ORIGINAL;
}

bool isTranscript(const DataItem& item)
{
    return item.getTagValue() == DataItemType::TEXT;
}

// Gives null for a null item and for other kinds of meta info, so callers can pass on what a
// registry or range returns and test the result once.
std::shared_ptr<AnchorMetaInfo> anchorOf(const std::shared_ptr<MetaInfo>& info)
{
    if (!info || info->getTagValue() != MetaInfoType::ANCHOR_META_INFO) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<AnchorMetaInfo>(info);
}

/// The shared pointer of `document`: from the registry, else among its project's documents,
/// else among the internal texts of its project's AI dialogs.
std::shared_ptr<Document> findShared(Document* document)
{
    // `document` must not be null; the fallbacks below read its project and id. They match by id,
    // so the object returned can be another one than `document`.
    if (auto found = DocumentRegistry::getDocument(document)) {
        return found;
    }
    const auto project = document->getProject();
    for (const auto& candidate : DocumentRegistry::getAllDocuments(project)) {
        if (candidate && candidate->getId() == document->getId()) {
            return candidate;
        }
    }
    // A dialog may lack either text: casting a null pointer gives null again, which the test in
    // the loop skips.
    for (const auto& dialog : AIDialogRegistry::getAllItems(project)) {
        for (const std::shared_ptr<Document>& candidate :
             {std::static_pointer_cast<Document>(dialog->getOriginal()),
              std::static_pointer_cast<Document>(dialog->getDialogText())}) {
            if (candidate && candidate->getId() == document->getId()) {
                return candidate;
            }
        }
    }
    return nullptr;
}

}  // namespace

AIDialogMediaSyncController& AIDialogMediaSyncController::getInstance()
{
    static AIDialogMediaSyncController instance;
    return instance;
}

AIDialogMediaSyncController::AIDialogMediaSyncController()
{
    DocumentRegistry::enregisterObserver(*this, true);
}

AIDialogMediaSyncController::~AIDialogMediaSyncController()
{
    DocumentRegistry::deregisterObserver(*this);
}

void AIDialogMediaSyncController::afterUpdateDocument(DocumentChangeEvent event)
{
    if (event.getProperty() != DocumentProperty::MEDIA || event.getMode() != EditMode::CHANGE ||
        event.getDocument() == nullptr) {
        return;
    }
    // A document that cannot be found and one that is not a Text both end up as null here.
    const auto text = std::dynamic_pointer_cast<Text>(findShared(event.getDocument()));
    // Without the context test, the commands run by applyMediaToTargets could each start a round
    // of their own.
    if (!text || CommandRegistry::getContext(text->getProject()) == SYNC_CONTEXT) {
        return;
    }
    const auto group = resolveLinkedGroup(text);
    if (!group) {
        return;
    }
    const auto targets = collectTargets(text, *group);
    if (!targets.empty()) {
        applyMediaToTargets(text, targets);
    }
}

std::optional<AIDialogMediaSyncController::LinkedGroup>
AIDialogMediaSyncController::resolveLinkedGroup(const std::shared_ptr<Text>& text) const
{
    if (!text) {
        return std::nullopt;
    }
    std::shared_ptr<Text> transcript;
    if (isDialogCopy(*text)) {
        std::shared_ptr<AnchorMetaInfo> anchor;
        // The first anchor whose source range lies in this copy decides which transcript it
        // belongs to; later ones are not looked at.
        for (const auto& info : MetaInfoRegistry::getAllItems(text->getProject())) {
            auto candidate = anchorOf(info);
            const auto src = candidate ? candidate->getSrcMetaInfoRange() : nullptr;
            if (src && src->getDocument() && src->getDocument()->getId() == text->getId()) {
                anchor = std::move(candidate);
                break;
            }
        }
        const auto dst = anchor ? anchor->getDstMetaInfoRange() : nullptr;
        // Covers a copy without an anchor as well as an anchor that leads to something other than
        // a transcript.
        if (!dst || !dst->getDocument() || !isTranscript(*dst->getDocument())) {
            return std::nullopt;
        }
        transcript = std::dynamic_pointer_cast<Text>(dst->getDocument());
    } else if (hasType(*text, DataItemType::AI_DIALOG_REFERENCE)) {
        return std::nullopt;
    } else {
        // The text is taken as the transcript without a look at its tag. If no dialog copy is
        // anchored to it, the list stays empty and the result is no group.
        transcript = text;
    }
    if (!transcript) {
        return std::nullopt;
    }
    LinkedGroup group{transcript, {}};
    for (const auto& range :
         PassageRegistry::getMetaInfoRanges(std::static_pointer_cast<Document>(transcript))) {
        const auto anchor = anchorOf(range->getMetaInfo());
        const auto src = anchor ? anchor->getSrcMetaInfoRange() : nullptr;
        const auto dst = anchor ? anchor->getDstMetaInfoRange() : nullptr;
        // A range of the transcript may belong to an anchor that does not come from a dialog copy
        // or does not end here. Both ends are checked, so such anchors add nothing.
        if (!src || !dst || !src->getDocument() || !dst->getDocument() ||
            !isDialogCopy(*src->getDocument()) ||
            dst->getDocument()->getId() != transcript->getId()) {
            continue;
        }
        auto copy = std::dynamic_pointer_cast<AIDialogOriginal>(src->getDocument());
        // One copy can have several anchors into the transcript. Two anchors from copy A and one
        // from copy B give the list A, B, so A is not handled twice.
        if (copy && std::find(group.dialogOriginals.begin(), group.dialogOriginals.end(), copy) ==
                        group.dialogOriginals.end()) {
            group.dialogOriginals.push_back(std::move(copy));
        }
    }
    if (group.dialogOriginals.empty()) {
        return std::nullopt;
    }
    return group;
}

std::vector<std::shared_ptr<Text>>
AIDialogMediaSyncController::collectTargets(const std::shared_ptr<Text>& changed,
                                            const LinkedGroup& group) const
{
    std::vector<std::shared_ptr<Text>> targets;
    // With transcript T and copies A and B, a change on A yields T, B and a change on T yields A,
    // B. The changed text itself is left out.
    if (changed && isDialogCopy(*changed) && group.text != changed) {
        targets.push_back(group.text);
    }
    for (const auto& copy : group.dialogOriginals) {
        if (std::static_pointer_cast<Text>(copy) != changed) {
            targets.push_back(copy);
        }
    }
    return targets;
}

void AIDialogMediaSyncController::applyMediaToTargets(
    const std::shared_ptr<Text>& changed, const std::vector<std::shared_ptr<Text>>& targets) const
{
    if (!changed) {
        return;
    }
    const std::wstring media = changed->getMediaFile();
    const auto project = changed->getProject();
    // The context belongs to the project and is shared with other commands, so the earlier value
    // is kept and put back after the loop.
    const int saved = CommandRegistry::getContext(project);
    CommandRegistry::setContext(project, SYNC_CONTEXT);
    for (const auto& target : targets) {
        // A target that already has this file gets no command, which avoids an undo step without
        // effect.
        if (target && target->getMediaFile() != media) {
            DocumentCommand::createSetMediaCommand(target, media)->execute();
        }
    }
    CommandRegistry::setContext(project, saved);
}
