/*
 * Applies changes to AI dialogs as commands: `doStuff()` makes the change and returns the command
 * that reverses it, built from the state read just before. The factories fill only the fields
 * their mode reads. Larger operations queue steps in a `CommandChain`; a dialog that such a chain
 * creates does not exist while the steps are being queued, so they share a holder that the first
 * step fills. The execute functions build a chain, run it and return its head command.
 */
#include "commands/AIDialogCommand.h"

#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/MetaInfoCommand.h"
#include "commands/PersonCommand.h"
#include "commands/TextPassageCopy.h"
#include "data/AIDialog.h"
#include "data/LanguageText.h"
#include "data/Memo.h"
#include "data/MetaInfo.h"
#include "data/Person.h"
#include "data/PersonRegistry.h"
#include "data/Text.h"

#include <algorithm>

namespace {

constexpr int AI_DIALOG_RENAME_CONTEXT = 22;

// Both ways of creating a dialog without a quote go through here, so each starts with the default
// speaker name.
std::shared_ptr<AIDialog> makeDialog(const std::wstring& name,
                                     const std::shared_ptr<Project>& project)
{
    auto dialog = AIDialogRegistry::create(name, project, -1, true);
    dialog->setSpeakerName(AIDialogCommand::defaultSpeakerName());
    return dialog;
}

}  // namespace

AIDialogCommand::AIDialogCommand(EditMode mode) : m_mode(mode)
{
}

std::wstring AIDialogCommand::defaultSpeakerName()
{
    std::wstring name = languageText("YOU");
    return name.empty() ? L"Du" : name;
}

// Accepts a null dialog: the command then has no project set, and `doStuff()` changes nothing and
// returns an empty command.
std::shared_ptr<AIDialogCommand> AIDialogCommand::forDialog(EditMode mode,
                                                            const std::shared_ptr<AIDialog>& dialog)
{
    auto command = std::make_shared<AIDialogCommand>(mode);
    command->m_dialog = dialog;
    if (dialog) {
        command->setProject(dialog->getProject());
    }
    return command;
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createInsertAIDialogCommand(const std::shared_ptr<AIDialog>& dialog, int index)
{
    auto command = forDialog(EditMode::INSERT, dialog);
    command->m_index = index;
    return command;
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createDeleteAIDialogCommand(const std::shared_ptr<AIDialog>& dialog)
{
    return forDialog(EditMode::DELETE, dialog);
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createMoveAIDialogCommand(const std::shared_ptr<AIDialog>& dialog,
                                           const std::shared_ptr<AIDialog>& before)
{
    auto command = forDialog(EditMode::MOVE, dialog);
    command->m_beforeDialog = before;
    return command;
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createRenameAIDialogCommand(const std::shared_ptr<AIDialog>& dialog,
                                             const std::wstring& name)
{
    auto command = forDialog(EditMode::RENAME, dialog);
    command->m_name = name;
    return command;
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createChangeSpeakerNameAIDialogCommand(const std::shared_ptr<AIDialog>& dialog,
                                                        const std::wstring& name)
{
    auto command = forDialog(EditMode::CHANGE, dialog);
    command->m_name = name;
    return command;
}

std::shared_ptr<AIDialogCommand>
AIDialogCommand::createNewAIDialogCommand(const std::shared_ptr<Project>& project, int index)
{
    auto command = std::make_shared<AIDialogCommand>(EditMode::NEW);
    command->setProject(project);
    command->m_index = index;
    return command;
}

// Works in two stages: NEW and RESTORE come first because they make or tolerate a missing dialog,
// while the modes after the null check all need one. Those return their own inverse, so undo and
// redo can alternate by running whatever the last run returned.
std::shared_ptr<Command> AIDialogCommand::doStuff()
{
    const auto empty = [this] { return std::make_shared<EmptyCommand>(getProject()); };
    switch (m_mode) {
    case EditMode::NEW:
        m_dialog = makeDialog(m_name, getProject());
        createInsertAIDialogCommand(m_dialog, -1)->execute();
        // From now on this command reinserts the dialog it made; running NEW again would create a
        // second one and lose the documents of the first.
        m_mode = EditMode::RESTORE;
        return empty();
    case EditMode::RESTORE:
        if (m_dialog) {
            createInsertAIDialogCommand(m_dialog, -1)->execute();
        }
        return empty();
    default:
        break;
    }
    if (!m_dialog) {
        return empty();
    }
    switch (m_mode) {
    case EditMode::CHANGE: {
        // The old name has to be read before it is overwritten, as the inverse carries it.
        const std::wstring old = m_dialog->getUserName();
        m_dialog->setSpeakerName(m_name);
        return createChangeSpeakerNameAIDialogCommand(m_dialog, old);
    }
    case EditMode::INSERT:
        AIDialogRegistry::insert(m_dialog, m_index, true);
        return createDeleteAIDialogCommand(m_dialog);
    case EditMode::DELETE: {
        // The memos go first, while the dialog is still registered, each through a delete command
        // of its own. The insert returned below puts back only the dialog.
        for (const auto& memo : m_dialog->getMemos(TypeFilter<Memo>())) {
            std::shared_ptr<Command> deleteMemo =
                DocumentCommand::createDeleteDocumentCommand(memo);
            deleteMemo->execute();
        }
        // The position must be taken before the removal. The third of five dialogs gives 2, and
        // inserting at 2 puts it back between the same neighbours; a dialog that is not in the
        // list gives the list's size.
        const auto dialogs = AIDialogRegistry::getAllItems(m_dialog->getProject());
        const int position =
            static_cast<int>(std::find(dialogs.begin(), dialogs.end(), m_dialog) - dialogs.begin());
        AIDialogRegistry::remove(m_dialog);
        return createInsertAIDialogCommand(m_dialog, position);
    }
    case EditMode::RENAME: {
        const std::wstring old = m_dialog->getName();
        m_dialog->setName(m_name);
        return createRenameAIDialogCommand(m_dialog, old);
    }
    case EditMode::MOVE: {
        // The old place is remembered as the following dialog, not as an index, and must be read
        // before the move. With A, B, C, moving A to the end records B, and the inverse moves A
        // before B again.
        const auto successor = AIDialogRegistry::getSuccessor(m_dialog);
        AIDialogRegistry::moveBefore(m_dialog, m_beforeDialog);
        return createMoveAIDialogCommand(m_dialog, successor);
    }
    default:
        return empty();
    }
}

// The speakers are copied into the original before the dialog is entered in the project. The
// dialog itself is built from the range as given; only the copying of speakers uses the adjusted
// one, and it is skipped when the adjusted range is empty.
std::shared_ptr<AIDialog>
AIDialogCommand::createQuotingDialog(const std::wstring& name, const std::shared_ptr<Text>& text,
                                     const Range& range, const std::shared_ptr<Project>& project,
                                     int index, bool notify)
{
    auto dialog = std::make_shared<AIDialog>(name, text, range);
    const Range adjusted = AIDialog::adjustRangeToPersons(text, range);
    if (adjusted.getLength() > 0) {
        TextPassageCopy::copyPersons(text, adjusted, dialog->getOriginal());
    }
    AIDialogRegistry::enter(dialog, project, index, notify);
    return dialog;
}

void AIDialogCommand::chainNewAIDialog(CommandChain& chain, const std::wstring& name,
                                       const std::shared_ptr<Project>& project, int index,
                                       std::shared_ptr<std::shared_ptr<AIDialog>> dialog)
{
    // The step captures its arguments by value because it runs after this function has returned.
    // The holder is captured as a shared pointer, so the caller and later steps see the dialog
    // once it is made.
    chain.add([name, project, index, dialog]() -> std::shared_ptr<Command> {
        *dialog = makeDialog(name, project);
        return createInsertAIDialogCommand(*dialog, index);
    });
}

// Queues three pieces of work that depend on their order: the first step creates the dialog, and
// the media and anchor steps then read it from the holder. Reading `*dialog` while queuing would
// find it still unset.
void AIDialogCommand::chainNewAIDialog(CommandChain& chain, const std::wstring& name,
                                       const std::shared_ptr<Project>& project,
                                       const std::shared_ptr<Text>& text, Range range, int index,
                                       std::shared_ptr<std::shared_ptr<AIDialog>> dialog)
{
    // The dialog is entered with -1 first; the returned insert command then brings it to `index`
    // and gives the step its undoable form.
    chain.add([name, project, text, range, index, dialog]() -> std::shared_ptr<Command> {
        *dialog = createQuotingDialog(name, text, range, project, -1, true);
        (*dialog)->setSpeakerName(defaultSpeakerName());
        return createInsertAIDialogCommand(*dialog, index);
    });
    chain.add([text, dialog]() -> std::shared_ptr<Command> {
        // Returns no command if there is nothing to set: a missing dialog, text or original, or a
        // media file that is already the same.
        if (!*dialog || !text || !(*dialog)->getOriginal()) {
            return nullptr;
        }
        const auto& original = (*dialog)->getOriginal();
        if (text->getMediaFile() == original->getMediaFile()) {
            return nullptr;
        }
        return DocumentCommand::createSetMediaCommand(original, text->getMediaFile());
    });
    auto anchor = std::make_shared<std::shared_ptr<AnchorMetaInfo>>();
    // The anchor's ends are passed as functions because the original and its length are known only
    // after the first step has run. An original of 120 characters gives Range(0, 120); the other
    // end is `range` of `text` exactly as the caller passed it, not adjusted to the speakers.
    MetaInfoCommand::chainNewAnchor(
        chain,
        [dialog]() -> std::shared_ptr<Document> {
            return *dialog ? (*dialog)->getOriginal() : nullptr;
        },
        [dialog]() {
            const auto original = *dialog ? (*dialog)->getOriginal() : nullptr;
            return Range(0, original ? original->getContentLength() : 0);
        },
        [text]() -> std::shared_ptr<Document> { return text; }, [range]() { return range; },
        anchor);
    chain.add([anchor]() -> std::shared_ptr<Command> { return nullptr; });
}

std::shared_ptr<Command>
AIDialogCommand::executeNewAIDialog(const std::wstring& name,
                                    const std::shared_ptr<Project>& project, int index)
{
    CommandChain chain(project, -1);
    // The holder serves only the steps of this chain; the caller gets the command, not the dialog.
    chainNewAIDialog(chain, name, project, index, std::make_shared<std::shared_ptr<AIDialog>>());
    return chain.execute();
}

std::shared_ptr<Command>
AIDialogCommand::executeNewAIDialog(const std::wstring& name,
                                    const std::shared_ptr<Project>& project,
                                    const std::shared_ptr<Text>& text, Range range, int index)
{
    CommandChain chain(project, -1);
    chainNewAIDialog(chain, name, project, text, range, index,
                     std::make_shared<std::shared_ptr<AIDialog>>());
    return chain.execute();
}

// Unlike the creating chains this reads the dialog at once, while queuing. The dialog must
// therefore exist already, and a rename queued earlier in the same chain but not yet run is not
// seen here.
void AIDialogCommand::chainRenameSpeaker(CommandChain& chain,
                                         const std::shared_ptr<AIDialog>& dialog,
                                         const std::wstring& name)
{
    if (!dialog) {
        return;
    }
    const std::wstring current = dialog->getUserName();
    if (current == name) {
        return;
    }
    // The person is found by comparing names, as the dialog stores only the user's name. If the
    // user is "Du" and the new name is "Ich", the first person called "Du" is renamed and any
    // further one keeps the name. Without a match only the stored name changes.
    if (const auto& dialogText = dialog->getDialogText()) {
        for (const auto& person : PersonRegistry::getPersons(dialogText)) {
            if (person && person->getName() == current) {
                PersonCommand::chainRenamePerson(chain, person, name);
                break;
            }
        }
    }
    // The stored name has to follow the person's, because the next rename searches for the person
    // by it.
    chain.add([dialog, name]() -> std::shared_ptr<Command> {
        return createChangeSpeakerNameAIDialogCommand(dialog, name);
    });
}

std::shared_ptr<Command>
AIDialogCommand::executeRenameSpeaker(const std::shared_ptr<AIDialog>& dialog,
                                      const std::wstring& name)
{
    // Checked before the chain is built, since the chain takes its project from the dialog.
    if (!dialog) {
        return nullptr;
    }
    CommandChain chain(dialog->getProject(), AI_DIALOG_RENAME_CONTEXT);
    // An unchanged name adds no steps, and the empty chain is still executed.
    chainRenameSpeaker(chain, dialog, name);
    return chain.execute();
}
