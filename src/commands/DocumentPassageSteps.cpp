/*
 * Keeps passages in step when a document is removed, restored or edited. Callers fetch the
 * installed steps through `get`; the default ones answer with passage commands or, for AI ranges,
 * by working on the registry directly. `set` swaps the whole object in one shared slot, and a null
 * argument puts a new default there, so `get` can dereference the slot unchecked.
 */
#include "commands/DocumentPassageSteps.h"

#include "commands/CommandChain.h"
#include "commands/PassageCommand.h"
#include "data/Comment.h"
#include "data/Document.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/MetaInfoRange.h"
#include "data/PassageRegistry.h"

namespace {

/// The passage work of the document commands, carried out by passage commands in the undo step
/// of the running document command.
class PassageDocumentSteps : public DocumentPassageSteps {
public:
    void deletePassages(const std::shared_ptr<Document>& document) const override
    {
        // Comments have a deletion path of their own, so the cast has to come before the generic
        // passage command.
        for (const auto& passage : PassageRegistry::getPassages(document)) {
            if (auto comment = std::dynamic_pointer_cast<Comment>(passage)) {
                PassageCommand::executeDeleteComment(comment);
            } else {
                PassageCommand::createDeletePassageCommand(passage)->execute();
            }
        }
    }

    MetaInfoRanges collectAIImpulseRanges(const std::shared_ptr<Document>& document) const override
    {
        MetaInfoRanges ranges;
        if (!document ||
            document->TypedObject<DataItemType>::getTagValue() != DataItemType::AI_IMPULS) {
            return ranges;
        }
        for (const auto& range : PassageRegistry::getMetaInfoRanges(document)) {
            // A range without meta information counts as plain `META_INFO` and is left out, so no
            // null pointer is followed.
            const auto kind = range->getMetaInfo() ? range->getMetaInfo()->getTagValue()
                                                   : MetaInfoType::META_INFO;
            if (kind == MetaInfoType::AI_META_INFO || kind == MetaInfoType::AI_STATUS_META_INFO) {
                ranges.push_back(range);
            }
        }
        return ranges;
    }

    void restoreRanges(const MetaInfoRanges& ranges) const override
    {
        for (const auto& range : ranges) {
            // Ranges that are still registered are skipped, so a list that is already partly back
            // gets no second entry.
            if (!PassageRegistry::isPassageRegisteredAndRelevant(range)) {
                PassageRegistry::insert(range, true);
            }
        }
    }

    void expandPassages(const std::shared_ptr<Document>& document, Range inserted) const override
    {
        PassageCommand::createExpandCommand(document, inserted)->execute();
    }

    void narrowPassages(const std::shared_ptr<Document>& document, Range removed) const override
    {
        PassageCommand::createNarrowCommand(document, removed)->execute();
    }
};

std::shared_ptr<const DocumentPassageSteps>& installedDocumentPassageSteps()
{
    // Allocated once and never freed, so the slot stays usable while other static objects are
    // destroyed at exit.
    static auto* steps =
        new std::shared_ptr<const DocumentPassageSteps>(std::make_shared<PassageDocumentSteps>());
    return *steps;
}

}  // namespace

void DocumentPassageSteps::deletePassages(const std::shared_ptr<Document>&) const
{
}

DocumentPassageSteps::MetaInfoRanges
DocumentPassageSteps::collectAIImpulseRanges(const std::shared_ptr<Document>&) const
{
    return {};
}

void DocumentPassageSteps::restoreRanges(const MetaInfoRanges&) const
{
}

void DocumentPassageSteps::expandPassages(const std::shared_ptr<Document>&, Range) const
{
}

void DocumentPassageSteps::narrowPassages(const std::shared_ptr<Document>&, Range) const
{
}

// The reference is good only while something owns these steps: once `set` has replaced them, that
// is whoever keeps the pointer it handed back.
const DocumentPassageSteps& DocumentPassageSteps::get()
{
    return *installedDocumentPassageSteps();
}

std::shared_ptr<const DocumentPassageSteps>
DocumentPassageSteps::set(std::shared_ptr<const DocumentPassageSteps> steps)
{
    return std::exchange(installedDocumentPassageSteps(),
                         steps ? std::move(steps) : std::make_shared<PassageDocumentSteps>());
}
