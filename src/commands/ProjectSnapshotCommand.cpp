/*
 * Builds a separate project that mirrors the source project, for saving and exporting. One run
 * creates the target, sets it up while it is still empty and then goes through a fixed sequence of
 * copy steps. The steps share the snapshot as their target and one mapping, in which pairs of
 * source item and copy gather, so that later steps can be given what earlier ones have copied. The
 * copying itself is left to the commands of project merging, which are fired without history.
 */
#include "commands/ProjectSnapshotCommand.h"

#include "commands/AIDialogCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/CopyCodeCommand.h"
#include "commands/Fusion/CopyGroupCommand.h"
#include "commands/Fusion/CopyTextCommand.h"
#include "commands/Fusion/FusionAllMemoCommand.h"
#include "commands/Fusion/FusionDialogCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/MetaInfoCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/CodingRecords.h"
#include "data/DocumentRegistry.h"
#include "data/GroupRegistry.h"
#include "data/MetaInfoRegistry.h"
#include "data/Project.h"
#include "data/ProjectRegistry.h"
#include "data/Text.h"

namespace {

/// A dialog's documents carry titles of their own (the original the title of the text it
/// quotes): the saved copy keeps them instead of the titles a new dialog starts with.
void copyTitle(const std::shared_ptr<Text>& target, const std::shared_ptr<Text>& source)
{
    // When either side is missing, the target keeps the title it has.
    if (target && source) {
        target->setTitle(source->getName());
    }
}

}  // namespace

// The mapping exists from the start, so `getMapping` is non-null even before the command has run.
// The project set here is the source; the snapshot is kept apart in `m_snapshot`.
ProjectSnapshotCommand::ProjectSnapshotCommand(const std::shared_ptr<Project>& project)
    : m_mapping(std::make_shared<ProjectMapping>())
{
    setProject(project);
}

std::shared_ptr<ProjectSnapshotCommand>
ProjectSnapshotCommand::create(const std::shared_ptr<Project>& project)
{
    return std::make_shared<ProjectSnapshotCommand>(project);
}

// The flag has to be set before the command is applied, as `doStuff` looks at it once, right after
// creating the snapshot.
std::shared_ptr<ProjectSnapshotCommand>
ProjectSnapshotCommand::createForProjectFile(const std::shared_ptr<Project>& project)
{
    auto command = std::make_shared<ProjectSnapshotCommand>(project);
    command->m_forProjectFile = true;
    return command;
}

std::shared_ptr<Command> ProjectSnapshotCommand::doStuff()
{
    const auto& source = getProject();
    // A second run finds the snapshot already made and does nothing, so one command object yields
    // at most one snapshot. Without a source `m_snapshot` stays null.
    if (!source || m_snapshot) {
        return std::make_shared<EmptyCommand>(source);
    }
    m_snapshot = ProjectRegistry::create();
    m_snapshot->setProjectType(ProjectType::SNAPSHOT);
    m_snapshot->setVersion(source->getVersion());
    // Switched on while the snapshot is still empty, so that no copy step adds a coding before the
    // records are in use.
    if (m_forProjectFile) {
        m_snapshot->keepCodingsAsRecords();
    }
    // The order matters: the prompt step walks the meta information pairs recorded by the first
    // step, and it is given a mapping that the code step has already worked on. Texts, dialogs and
    // groups follow with the same mapping.
    doCopyMetaInfos();
    doCopyCodesAndCreateMapping();
    doCopyMetaInfoPrompts();
    doCopyAllMemo();
    doCopyTexts();
    doCopyDialogs();
    doCopyGroups();
    // The code table is handed over only after all copy steps, when the mapping is complete. A
    // snapshot without coding records skips this.
    if (CodingRecords* records = m_snapshot->getCodingRecords()) {
        records->setCodes(m_mapping->getCodesByAddress());
    }
    return std::make_shared<EmptyCommand>(source);
}

void ProjectSnapshotCommand::doCopyMetaInfos()
{
    for (const auto& metaInfo : MetaInfoRegistry::getAllItems(getProject())) {
        std::shared_ptr<MetaInfo> clone(metaInfo->clone());
        // Assigns only the `LifeCycle` part of the item, which gives the clone the times of its
        // source and leaves its other members as `clone` made them.
        static_cast<LifeCycle&>(*clone) = static_cast<const LifeCycle&>(*metaInfo);
        // The insert command is given nothing but the clone, so the clone must belong to the
        // snapshot before the command is created.
        clone->setProject(m_snapshot);
        MetaInfoCommand::createInsertMetaInfoCmd(clone)->fireAndForget();
        m_mapping->addPromptTextMapping(metaInfo, clone, m_snapshot);
        m_mapping->addMapping(metaInfo, clone);
    }
}

void ProjectSnapshotCommand::doCopyCodesAndCreateMapping()
{
    // Target root first, source root second: both have the same type, so swapped arguments would
    // still compile and would copy into the live project.
    CopyCodeCommand::createCopyCodeCommand(m_snapshot->getRootCode(), getProject()->getRootCode(),
                                           m_mapping, std::wstring())
        ->fireAndForget();
}

void ProjectSnapshotCommand::doCopyMetaInfoPrompts()
{
    // The pairs are held in a local copy, because the commands fired in the loop receive
    // `m_mapping` itself and an addition to it must not disturb the iteration.
    const auto metaInfos = m_mapping->getMetaInfoMapping();
    for (const auto& [source, target] : metaInfos) {
        const auto sourceAI = std::dynamic_pointer_cast<AIMetaInfo>(source);
        const auto targetAI = std::dynamic_pointer_cast<AIMetaInfo>(target);
        // The casts give null for meta information of other kinds, so only pairs with a prompt
        // text on both sides get past this test.
        if (sourceAI && targetAI && sourceAI->getSystemPromptText() &&
            targetAI->getSystemPromptText()) {
            FusionDocumentContentCommand::createFusionDocumentContentCommand(
                targetAI->getSystemPromptText(), sourceAI->getSystemPromptText(), m_mapping,
                std::wstring())
                ->fireAndForget();
        }
    }
}

void ProjectSnapshotCommand::doCopyAllMemo()
{
    FusionAllMemoCommand::createFusionAllMemoCommand(m_snapshot, getProject(), m_mapping,
                                                     std::wstring())
        ->fireAndForget();
}

void ProjectSnapshotCommand::doCopyTexts()
{
    for (const auto& text : DocumentRegistry::getAllTexts(getProject())) {
        // Only plain texts: documents of other kinds are copied by their owners.
        if (text->TypedObject<DataItemType>::getTagValue() != DataItemType::TEXT) {
            continue;
        }
        auto command = CopyTextCommand::createCopyTextCommand(m_snapshot, text, m_mapping);
        command->fireAndForget();
        // The copy is asked for after the command has run, and a text that yielded none gets no
        // mapping entry. The casts record the pair as documents.
        if (command->getNewText()) {
            m_mapping->addMapping(std::static_pointer_cast<Document>(text),
                                  std::static_pointer_cast<Document>(command->getNewText()));
        }
    }
}

void ProjectSnapshotCommand::doCopyDialogs()
{
    for (const auto& dialog : AIDialogRegistry::getAllItems(getProject())) {
        AIDialogCommand::createNewAIDialogCommand(m_snapshot, -1)->fireAndForget();
        // The creating command is not asked for its dialog; the copy is fetched as the most recent
        // one of the snapshot, so this must come before another dialog is created there.
        const auto copy = AIDialogRegistry::getRecent(m_snapshot);
        if (!copy) {
            continue;
        }
        copy->setDlgId(dialog->getDlgId());
        AIDialogCommand::createChangeSpeakerNameAIDialogCommand(copy, dialog->getUserName())
            ->fireAndForget();
        copy->setSpeakerName(dialog->getUserName());
        copy->setName(dialog->getName());
        copy->setLLMsToUse(dialog->getLLMsToUse());
        // Recorded before the contents are copied, so that the mapping given to the fusion command
        // already leads from this dialog to its copy.
        m_mapping->addMapping(dialog, copy);
        FusionDialogCommand::createFusionDialogCommand(copy, dialog, std::wstring(), m_mapping)
            ->fireAndForget();
        copyTitle(copy->getOriginal(), dialog->getOriginal());
        copyTitle(copy->getDialogText(), dialog->getDialogText());
        copyTitle(copy->getUserPrompt(), dialog->getUserPrompt());
    }
}

void ProjectSnapshotCommand::doCopyGroups()
{
    for (const auto& group : GroupRegistry::getAllGroups(getProject())) {
        // Groups come last, when the mapping already holds the pairs of the texts and dialogs
        // copied before.
        CopyGroupCommand::createCopyGroupCommand(m_snapshot, group, m_mapping)->fireAndForget();
    }
}
