/*
 * Merges a whole source project into a target project in two phases. The factory first compares
 * the texts and dialogs of both and sorts them into lists to copy, to rename and copy, or to
 * merge, keeping descriptions of the differences. `doStuff` then works through these lists with
 * one nested command per item, and all of them share one `ProjectMapping` that leads from source
 * objects to their target counterparts; later steps look up what earlier ones entered, so the
 * order of the steps matters. Copies of the executed commands are kept, and `redoStuff` replays
 * them.
 */
#include "commands/Fusion/FusionProjectCommand.h"

#include "commands/AIDialogCommand.h"
#include "commands/CommandUtils.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/Fusion/CopyCodeCommand.h"
#include "commands/Fusion/CopyGroupCommand.h"
#include "commands/Fusion/CopyTextCommand.h"
#include "commands/Fusion/FusionAllMemoCommand.h"
#include "commands/Fusion/FusionDialogCommand.h"
#include "commands/Fusion/FusionDocumentContentCommand.h"
#include "commands/Fusion/FusionGroupCommand.h"
#include "commands/Fusion/FusionTextCommand.h"
#include "commands/Fusion/ProjectMapping.h"
#include "commands/MetaInfoCommand.h"
#include "commands/TimestampCommand.h"
#include "data/AIDialog.h"
#include "data/AIMetaInfo.h"
#include "data/Code.h"
#include "data/DocumentRegistry.h"
#include "data/Group.h"
#include "data/GroupRegistry.h"
#include "data/LanguageText.h"
#include "data/MetaInfoRegistry.h"
#include "data/Project.h"
#include "data/Text.h"
#include "utils/LongWork.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

// Falls back to the English wording when the language data has no text for the key.
wxString text(const char* key, const wchar_t* english)
{
    const std::wstring found = languageText(key);
    return found.empty() ? wxString(english) : wxString(found);
}

wxString paragraphDescription(int paragraph)
{
    // The translated text serves as the format string, so it needs exactly one integer
    // placeholder, as the English one has.
    return wxString::Format(text("FUSION_PROJECT_DIFFERENCE_PARA", L"From paragraph %d"),
                            paragraph);
}

/// The plain texts of a project (documents of other kinds that are texts by class left out).
std::list<std::shared_ptr<Text>> plainTexts(const std::shared_ptr<Project>& project)
{
    // The list is a copy, so removing entries does not touch the registry.
    auto texts = DocumentRegistry::getAllTexts(project);
    texts.remove_if([](const auto& text) {
        return text->TypedObject<DataItemType>::getTagValue() != DataItemType::TEXT;
    });
    return texts;
}

// Returns the first plain text with that exact name, so among texts of the same name the
// registry's order decides; null if there is none.
std::shared_ptr<Text> textTitled(const std::shared_ptr<Project>& project, const std::wstring& title)
{
    for (const auto& text : plainTexts(project)) {
        if (text->getName() == title) {
            return text;
        }
    }
    return nullptr;
}

}  // namespace

FusionProjectCommand::FusionProjectCommand(std::shared_ptr<Project> target,
                                           std::shared_ptr<Project> source, std::wstring identifier)
    : m_target(std::move(target)), m_source(std::move(source)), m_identifier(std::move(identifier)),
      m_mapping(std::make_shared<ProjectMapping>())
{
    // The command belongs to the target project, although a run also renames texts and dialogs of
    // the source.
    setProject(m_target);
}

std::shared_ptr<FusionProjectCommand>
FusionProjectCommand::createFusionProjectCommand(const std::shared_ptr<Project>& target,
                                                 const std::shared_ptr<Project>& source,
                                                 const std::wstring& identifier)
{
    // The comparison fills the lists that `doStuff` works through; a command built with the
    // constructor alone would copy and merge no texts or dialogs. Both searches append to those
    // lists and `doStuff` does not clear them, so they run once per command, here.
    auto command = std::make_shared<FusionProjectCommand>(target, source, identifier);
    command->m_textDifferences = command->findTextDifferences(target, source);
    command->m_dialogDifferences = command->findDialogDifferences(target, source);
    return command;
}

// Returns -1 if the contents are alike, 0 if there is no target to locate the difference in, and
// otherwise the target's paragraph index at the first difference plus 1. A null document counts as
// empty, so a null target against an empty source is still alike. The source comes first here,
// while the two searches below take the target first.
int FusionProjectCommand::findTextMissmatch(const std::shared_ptr<Document>& source,
                                            const std::shared_ptr<Document>& target)
{
    const std::wstring empty;
    const std::wstring& a = source ? source->getContent() : empty;
    const std::wstring& b = target ? target->getContent() : empty;
    // Two long texts' characters are read aside (tens of milliseconds at 400,000 turns): the
    // window only paints meanwhile, so nothing changes them. The paragraph of a difference is
    // looked up here afterwards, as its lookup fills the document's caches that the paint reads.
    std::size_t parted = 0;
    bool alike = false;
    // The step writes `parted` and `alike` through references and both are read right afterwards,
    // so it has to be finished when this call returns.
    LongWork::runAsideStep(
        [&] {
            // Equal runs compare as memory, which the common case of a text merged again is
            // throughout; from the first raw difference on, a line feed matches a paragraph end.
            const std::size_t shorter = std::min(a.size(), b.size());
            // Runs of 65536 characters. With two texts of 100000 characters that first differ at
            // 70000, the first run is equal, the second (34464 characters) is not, and the
            // character comparison below starts at 65536 and stops at 70000.
            constexpr std::size_t RUN = 1 << 16;
            while (parted < shorter) {
                const std::size_t length = std::min(RUN, shorter - parted);
                if (std::wmemcmp(a.data() + parted, b.data() + parted, length) != 0) {
                    break;
                }
                parted += length;
                LongWork::checkStop();
            }
            const auto pair = std::mismatch(
                a.begin() + static_cast<std::ptrdiff_t>(parted), a.end(),
                b.begin() + static_cast<std::ptrdiff_t>(parted), b.end(), [](wchar_t x, wchar_t y) {
                    return CommandUtils::withBreaksAlike(x) == CommandUtils::withBreaksAlike(y);
                });
            // Both ends must be reached: if one text is only the beginning of the other, they are
            // not alike.
            alike = pair.first == a.end() && pair.second == b.end();
            // Both iterators advance together, so this position is valid in either text. If the
            // target is just the beginning of the source, it equals the target's length.
            parted = static_cast<std::size_t>(pair.second - b.begin());
        },
        a.size() + b.size());
    if (alike) {
        return -1;
    }
    if (!target) {
        return 0;
    }
    return target->getNonemptyParagraphByPosition(static_cast<int>(parted)) + 1;
}

// Sorts each plain source text one of three ways: without a namesake in the target it is copied,
// with an alike namesake it is merged, and with a differing one it is renamed and copied. Only the
// last case is reported as a difference.
FusionProjectCommand::TextDifferences
FusionProjectCommand::findTextDifferences(const std::shared_ptr<Project>& target,
                                          const std::shared_ptr<Project>& source)
{
    TextDifferences differences;
    for (const auto& text : plainTexts(source)) {
        const auto counterpart = textTitled(target, text->getName());
        if (!counterpart) {
            m_textsToCopy.push_back(text);
            continue;
        }
        const int parted = findTextMissmatch(text, counterpart);
        if (parted == -1) {
            m_textsToMerge.push_back(text);
        } else {
            // The text goes into both lists: `doCopyTexts` renames first, so the copy is made from
            // a text that already bears the marked name.
            m_textsToRename.push_back(text);
            m_textsToCopy.push_back(text);
            differences.emplace_back(text, paragraphDescription(parted));
        }
    }
    return differences;
}

FusionProjectCommand::DialogDifferences
FusionProjectCommand::findDialogDifferences(const std::shared_ptr<Project>& target,
                                            const std::shared_ptr<Project>& source)
{
    DialogDifferences differences;
    const auto targets = AIDialogRegistry::getAllItems(target);
    for (const auto& dialog : AIDialogRegistry::getAllItems(source)) {
        // The short values are compared first; the two text comparisons, which can be long, run
        // only for a dialog whose name, id and user name agree.
        const auto equal = std::find_if(targets.begin(), targets.end(), [&](const auto& other) {
            return other->getName() == dialog->getName() &&
                   other->getDlgId() == dialog->getDlgId() &&
                   other->getUserName() == dialog->getUserName() &&
                   findTextMissmatch(dialog->getOriginal(), other->getOriginal()) == -1 &&
                   findTextMissmatch(dialog->getDialogText(), other->getDialogText()) == -1;
        });
        if (equal != targets.end()) {
            // The target dialog is kept along with the source one, so the merge needs no second
            // search.
            m_equalDialogs.emplace_back(dialog, *equal);
            continue;
        }
        m_dialogsToCopy.push_back(dialog);
        // Only a name clash calls for a rename; a dialog whose name is new to the target is copied
        // under its own name and not reported.
        const auto named = std::find_if(targets.begin(), targets.end(), [&](const auto& other) {
            return other->getName() == dialog->getName();
        });
        if (named == targets.end()) {
            continue;
        }
        m_dialogsToRename.push_back(dialog);
        // Stays empty when both texts are alike and the dialogs differ only in id or user name.
        // The comparison is with the first target dialog of that name.
        wxString description;
        const int chat = findTextMissmatch(dialog->getDialogText(), (*named)->getDialogText());
        if (chat >= 0) {
            description << text("FUSION_PROJECT_DIFFERENCE_AIDIALOG_CHATTEXT", L"Chat") << ": "
                        << paragraphDescription(chat);
        }
        const int original = findTextMissmatch(dialog->getOriginal(), (*named)->getOriginal());
        if (original >= 0) {
            description << text("FUSION_PROJECT_DIFFERENCE_AIDIALOG_INITTEXT", L"Initial text")
                        << ": " << paragraphDescription(original);
        }
        differences.emplace_back(dialog, description);
    }
    return differences;
}

std::shared_ptr<Command> FusionProjectCommand::empty() const
{
    return std::make_shared<EmptyCommand>(m_target);
}

// With the identifier B, "Interview" becomes "Interview [B]".
std::wstring FusionProjectCommand::marked(const std::wstring& name) const
{
    return name + L" [" + m_identifier + L"]";
}

// Nothing is taken back here, since the changes to the projects are made through nested commands.
std::shared_ptr<Command> FusionProjectCommand::undoStuff()
{
    return empty();
}

std::shared_ptr<Command> FusionProjectCommand::doStuff()
{
    if (m_state == 2) {
        return redoStuff();
    }
    if (!m_target || !m_source) {
        m_state = 2;
        return empty();
    }
    // A run that failed half-way was taken back by `execute`; start afresh.
    m_codeCopy.reset();
    m_allMemoMerge.reset();
    m_createdDialogs.clear();
    m_dialogMerges.clear();
    m_metaInfoInserts.clear();
    m_promptMerges.clear();
    m_textCopies.clear();
    m_textMerges.clear();
    m_groupMerges.clear();
    m_groupCopies.clear();

    // Meta information and codes come first because the content merges after them translate both
    // through the mapping. Groups follow the texts and dialogs, whose counterparts they look up,
    // and the timestamps come last so that the step sees every text the merge brought in.
    doCopyAndMergeMetaInfos();
    doCopyAndMergeCodesAndCreateMapping();
    doCopyAndMergeMetaInfoPrompts();
    doCopyAllMemo();
    doCopyTexts();
    doCopyAndMergeDialogs();
    doFusionTexts();
    doCopyAndMergeGroups();
    doMakeTimestampsUnique();
    m_state = 2;
    return empty();
}

void FusionProjectCommand::doCopyAndMergeMetaInfos()
{
    for (const auto& metaInfo : MetaInfoRegistry::getAllItems(m_source)) {
        std::shared_ptr<MetaInfo> counterpart;
        // The target's items are read anew for each source item, so one inserted a moment ago is
        // found too: two equal source items end up with a single counterpart.
        for (const auto& candidate : MetaInfoRegistry::getAllItems(m_target)) {
            if (candidate->getTagValue() == metaInfo->getTagValue() &&
                candidate->equals(*metaInfo)) {
                counterpart = candidate;
                break;
            }
        }
        if (!counterpart) {
            // `clone` returns a raw pointer, which the shared pointer takes over. The copy gets
            // the target project before it is inserted.
            counterpart.reset(metaInfo->clone());
            counterpart->setProject(m_target);
            MetaInfoCommand::createInsertMetaInfoCmd(counterpart)->execute();
            m_metaInfoInserts.push_back(counterpart);
        }
        m_mapping->addMapping(metaInfo, counterpart);
        m_mapping->addPromptTextMapping(metaInfo, counterpart, m_target);
    }
}

void FusionProjectCommand::doCopyAndMergeCodesAndCreateMapping()
{
    auto command = CopyCodeCommand::createCopyCodeCommand(
        m_target->getRootCode(), m_source->getRootCode(), m_mapping, m_identifier);
    command->execute();
    // The copy is taken after the run, so it holds what the run recorded for a redo.
    m_codeCopy = command->copy();
}

void FusionProjectCommand::doCopyAndMergeMetaInfoPrompts()
{
    // A copy of the map, so the loop does not depend on what the merges add to the mapping
    // meanwhile.
    const auto metaInfos = m_mapping->getMetaInfoMapping();
    for (const auto& [source, target] : metaInfos) {
        const auto sourceAI = std::dynamic_pointer_cast<AIMetaInfo>(source);
        const auto targetAI = std::dynamic_pointer_cast<AIMetaInfo>(target);
        // Only a pair of AI meta information items that both have a prompt text has anything to
        // merge here.
        if (sourceAI && targetAI && sourceAI->getSystemPromptText() &&
            targetAI->getSystemPromptText()) {
            auto command = FusionDocumentContentCommand::createFusionDocumentContentCommand(
                targetAI->getSystemPromptText(), sourceAI->getSystemPromptText(), m_mapping,
                std::wstring());
            command->execute();
            m_promptMerges.push_back(command->copy());
        }
    }
}

void FusionProjectCommand::doCopyAllMemo()
{
    auto command = FusionAllMemoCommand::createFusionAllMemoCommand(m_target, m_source, m_mapping,
                                                                    m_identifier);
    command->execute();
    m_allMemoMerge = command->copy();
}

void FusionProjectCommand::doCopyTexts()
{
    for (const auto& text : m_textsToRename) {
        // This renames the text in the source project; the target's text of the same name keeps
        // its title.
        DocumentCommand::createSetTitleCommand(text, marked(text->getName()))->execute();
    }
    for (const auto& text : m_textsToCopy) {
        auto command = CopyTextCommand::createCopyTextCommand(m_target, text, m_mapping);
        command->execute();
        // Without a new text there is nothing to map, but the command is kept for the redo all the
        // same.
        if (command->getNewText()) {
            m_mapping->addMapping(std::static_pointer_cast<Document>(text),
                                  std::static_pointer_cast<Document>(command->getNewText()));
        }
        m_textCopies.push_back(command->copy());
    }
}

void FusionProjectCommand::doCopyAndMergeDialogs()
{
    for (const auto& dialog : m_dialogsToRename) {
        AIDialogCommand::createRenameAIDialogCommand(dialog, marked(dialog->getName()))->execute();
    }
    for (const auto& dialog : m_dialogsToCopy) {
        AIDialogCommand::createNewAIDialogCommand(m_target, -1)->execute();
        // The new dialog is picked up as the target's most recent one, so nothing may create
        // another between the command and this line. If there is none, the source dialog is left
        // out.
        const auto copy = AIDialogRegistry::getRecent(m_target);
        if (!copy) {
            continue;
        }
        // These values are set directly on the new dialog, not through commands. A redo inserts
        // the same object again, so they are still in place then.
        copy->setDlgId(dialog->getDlgId());
        copy->setSpeakerName(dialog->getUserName());
        copy->setName(dialog->getName());
        copy->setLLMsToUse(dialog->getLLMsToUse());
        for (const auto& [made, original] :
             {std::pair<std::shared_ptr<Text>, std::shared_ptr<Text>>{copy->getOriginal(),
                                                                      dialog->getOriginal()},
              std::pair<std::shared_ptr<Text>, std::shared_ptr<Text>>{copy->getDialogText(),
                                                                      dialog->getDialogText()}}) {
            if (made && original) {
                made->setTimeOffset(original->getTimeOffset());
            }
        }
        // Kept apart from the merge, because a redo has to insert the dialog before the merge can
        // fill it.
        m_createdDialogs.push_back(copy);
        auto merge =
            FusionDialogCommand::createFusionDialogCommand(copy, dialog, std::wstring(), m_mapping);
        merge->execute();
        m_dialogMerges.push_back(merge->copy());
        m_mapping->addMapping(dialog, copy);
    }
    for (const auto& [source, target] : m_equalDialogs) {
        auto merge =
            FusionDialogCommand::createFusionDialogCommand(target, source, m_identifier, m_mapping);
        merge->execute();
        m_dialogMerges.push_back(merge->copy());
        // The group step finds the counterpart of a member dialog through this entry, so equal
        // dialogs are mapped just as copied ones are.
        m_mapping->addMapping(source, target);
    }
}

void FusionProjectCommand::doFusionTexts()
{
    for (const auto& text : m_textsToMerge) {
        // The title still leads to the counterpart: the renames in `doCopyTexts` concern only
        // texts that differ, and those are not in this list.
        const auto target = textTitled(m_target, text->getName());
        if (!target) {
            continue;
        }
        auto merge =
            FusionTextCommand::createFusionTextCommand(target, text, m_mapping, m_identifier);
        merge->execute();
        m_textMerges.push_back(merge->copy());
        m_mapping->addMapping(std::static_pointer_cast<Document>(text),
                              std::static_pointer_cast<Document>(target));
    }
}

void FusionProjectCommand::doCopyAndMergeGroups()
{
    // The target's groups are read once, before the loop. A group copied in the loop is therefore
    // no merge partner for a later one: two source groups of one name that the target lacks give
    // two copies, while two with a namesake in the target both merge into it.
    const auto targets = GroupRegistry::getAllGroups(m_target);
    for (const auto& group : GroupRegistry::getAllGroups(m_source)) {
        const auto named = std::find_if(targets.begin(), targets.end(), [&](const auto& other) {
            return other->getName() == group->getName();
        });
        if (named != targets.end()) {
            auto merge = FusionGroupCommand::createFusionGroupCommand(*named, group, m_identifier,
                                                                      m_mapping);
            merge->execute();
            m_groupMerges.push_back(merge->copy());
        } else {
            auto copy = CopyGroupCommand::createCopyGroupCommand(m_target, group, m_mapping);
            copy->execute();
            m_groupCopies.push_back(copy->copy());
        }
    }
}

// Covers all texts of the target, not just those the merge touched. It keeps nothing for a replay:
// a redo calls it again and it works from the timestamps present then.
void FusionProjectCommand::doMakeTimestampsUnique()
{
    // The documents are gathered before any command runs, so the commands do not work while the
    // registries are being walked.
    std::vector<std::shared_ptr<Text>> documents;
    for (const auto& text : DocumentRegistry::getAllTexts(m_target)) {
        documents.push_back(text);
    }
    for (const auto& dialog : AIDialogRegistry::getAllItems(m_target)) {
        documents.push_back(dialog->getOriginal());
        documents.push_back(dialog->getDialogText());
    }
    for (const auto& document : documents) {
        if (!document) {
            continue;
        }
        // A null command means there is nothing to run for this document.
        if (auto command = TimestampCommand::createMergeUniqueCommand(document, {})) {
            command->execute();
        }
    }
}

std::shared_ptr<Command> FusionProjectCommand::redoStuff()
{
    // Meta information, codes and prompts come back first, as in the first run, so that the later
    // replays find them in the target.
    redoCopyAndMergeMetaInfos();
    redoCopyAndMergeCodes();
    redoCopyAndMergeMetaInfoPrompts();
    if (m_allMemoMerge) {
        m_allMemoMerge->copy()->execute();
    }
    redoCopyTexts();
    redoFusionTexts();
    redoCopyAndMergeDialogs();
    redoCopyAndMergeGroups();
    doMakeTimestampsUnique();
    return empty();
}

void FusionProjectCommand::redoCopyAndMergeMetaInfos()
{
    for (const auto& metaInfo : m_metaInfoInserts) {
        // Inserts the very objects of the first run instead of new clones, so the entries in the
        // mapping still point to the right ones.
        MetaInfoCommand::createInsertMetaInfoCmd(metaInfo)->execute();
    }
}

void FusionProjectCommand::redoCopyAndMergeCodes()
{
    if (m_codeCopy) {
        m_codeCopy->copy()->execute();
    }
}

void FusionProjectCommand::redoCopyAndMergeMetaInfoPrompts()
{
    for (const auto& merge : m_promptMerges) {
        // Each redo executes a fresh copy; the kept command itself is not executed and can be
        // copied again for the next one.
        merge->copy()->execute();
    }
}

void FusionProjectCommand::redoCopyTexts()
{
    for (const auto& copy : m_textCopies) {
        copy->copy()->execute();
    }
}

void FusionProjectCommand::redoFusionTexts()
{
    for (const auto& merge : m_textMerges) {
        merge->copy()->execute();
    }
}

void FusionProjectCommand::redoCopyAndMergeDialogs()
{
    // The dialogs must be back in the project before the merges below write into them. The list of
    // merges also holds those of the equal dialogs, which were in the target already and need no
    // insertion.
    for (const auto& dialog : m_createdDialogs) {
        AIDialogCommand::createInsertAIDialogCommand(dialog, -1)->execute();
    }
    for (const auto& merge : m_dialogMerges) {
        merge->copy()->execute();
    }
}

void FusionProjectCommand::redoCopyAndMergeGroups()
{
    // Merges and copies were kept in separate lists, so all merges are replayed before the first
    // copy, whatever order the source groups had.
    for (const auto& merge : m_groupMerges) {
        merge->copy()->execute();
    }
    for (const auto& copy : m_groupCopies) {
        copy->copy()->execute();
    }
}
