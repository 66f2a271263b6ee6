/*
 * Changes the shared text substitution list one action at a time and returns the command that
 * reverses the change. The factories store the action with the copies, ids or index it needs;
 * doStuff switches on the action, calls the list and builds the inverse with the same factories,
 * so running an inverse in turn yields the command for redo. Where the list refuses a change, an
 * EmptyCommand comes back in place of an inverse.
 */
#include "commands/MnemonicCommand.h"

#include "commands/EmptyCommand.h"
#include "data/Project.h"

MnemonicCommand::MnemonicCommand(MnemonicCommandAction action) : m_action(action)
{
}

MnemonicCommand::MnemonicCommand(MnemonicCommandAction action, const Mnemonic& mnemonic)
    : m_action(action), m_mnemonic(mnemonic)
{
}

std::shared_ptr<Command> MnemonicCommand::createAddMnemonicCommand(const Mnemonic& mnemonic)
{
    return std::make_shared<MnemonicCommand>(ADD_MNEMONIC, mnemonic);
}

std::shared_ptr<Command> MnemonicCommand::createInsertMnemonicCommand(const Mnemonic& mnemonic,
                                                                      int index)
{
    auto command = std::make_shared<MnemonicCommand>(INSERT_MNEMONIC, mnemonic);
    command->m_index = index;
    return command;
}

std::shared_ptr<Command> MnemonicCommand::createRemoveMnemonicCommand(const Mnemonic& mnemonic)
{
    return std::make_shared<MnemonicCommand>(REMOVE_MNEMONIC, mnemonic);
}

std::shared_ptr<Command> MnemonicCommand::createRemoveMnemonicCommand(int id)
{
    // The lookup happens when the command is made, not when it runs, so the command carries the
    // content the substitution has at this moment, and its undo inserts that copy.
    const std::optional<Mnemonic> listed = Mnemonics::getInstance().findMnemonic(id);
    if (!listed) {
        return std::make_shared<EmptyCommand>(Project::getActiveProject());
    }
    return createRemoveMnemonicCommand(*listed);
}

std::shared_ptr<Command>
MnemonicCommand::createChangeMnemonicCommand(const Mnemonic& oldMnemonic,
                                             const Mnemonic& changedMnemonic)
{
    auto command = std::make_shared<MnemonicCommand>(CHANGE_MNEMONIC, oldMnemonic);
    command->m_changedMnemonic = changedMnemonic;
    return command;
}

std::shared_ptr<Command> MnemonicCommand::createChangeMnemonicCommand(int id,
                                                                      const wxString& abbreviation,
                                                                      const wxString& text)
{
    const std::optional<Mnemonic> listed = Mnemonics::getInstance().findMnemonic(id);
    if (!listed) {
        return std::make_shared<EmptyCommand>(Project::getActiveProject());
    }
    // The copy keeps the id and takes only the new abbreviation and text, which gives doStuff a
    // pair with equal ids to swap for the undo.
    Mnemonic changed = *listed;
    changed.setMnemonic(abbreviation);
    changed.setText(text);
    return createChangeMnemonicCommand(*listed, changed);
}

std::shared_ptr<Command> MnemonicCommand::createMoveMnemonicCommand(int id, int relativeId,
                                                                    RelativePosition position)
{
    // A move works with ids alone; the place to return to is worked out by doMove at run time.
    auto command = std::make_shared<MnemonicCommand>(MOVE_MNEMONIC);
    command->m_mnemonicId = id;
    command->m_relativeId = relativeId;
    command->m_position = position;
    return command;
}

std::shared_ptr<Command> MnemonicCommand::createClearMnemonicsCommand()
{
    return std::make_shared<MnemonicCommand>(CLEAR_MNEMONICS);
}

std::shared_ptr<Command>
MnemonicCommand::createSetMnemonicsCommand(const Mnemonics::MnemonicList& list)
{
    auto command = std::make_shared<MnemonicCommand>(SET_MNEMONICS);
    command->m_mnemonics = list;
    return command;
}

std::shared_ptr<Command> MnemonicCommand::empty() const
{
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> MnemonicCommand::doStuff()
{
    Mnemonics& list = Mnemonics::getInstance();
    std::shared_ptr<Command> inverse;
    switch (m_action) {
    case ADD_MNEMONIC:
        if (!list.addNewMnemonic(m_mnemonic)) {
            return empty();
        }
        inverse = createRemoveMnemonicCommand(m_mnemonic);
        break;
    case CHANGE_MNEMONIC:
        // The entry is found by the id of the changed copy. Both copies must have the same id,
        // because the inverse swaps them and then looks up by the id of the old one.
        if (!list.changeMnemonic(m_changedMnemonic.getId(), m_changedMnemonic.getMnemonic(),
                                 m_changedMnemonic.getText())) {
            return empty();
        }
        inverse = createChangeMnemonicCommand(m_changedMnemonic, m_mnemonic);
        break;
    case CLEAR_MNEMONICS: {
        // The former entries are copied before the list is emptied, since the inverse installs
        // them again.
        const Mnemonics::MnemonicList before = list.getMnemonics();
        list.clear();
        inverse = createSetMnemonicsCommand(before);
        break;
    }
    case INSERT_MNEMONIC:
        if (!list.insertMnemonic(m_mnemonic, m_index)) {
            return empty();
        }
        inverse = createRemoveMnemonicCommand(m_mnemonic);
        break;
    case MOVE_MNEMONIC:
        // Returns directly, as doMove handles its own refusals and sets the project of its inverse
        // itself.
        return doMove();
    case REMOVE_MNEMONIC: {
        // The removal reports the index the entry had, negative when it was refused. The inverse
        // inserts this command's own copy there, so that copy has to match the listed content for
        // an undo to restore it.
        const int formerIndex = list.removeMnemonic(m_mnemonic.getId());
        if (formerIndex < 0) {
            return empty();
        }
        inverse = createInsertMnemonicCommand(m_mnemonic, formerIndex);
        break;
    }
    case SET_MNEMONICS: {
        const Mnemonics::MnemonicList before = list.getMnemonics();
        list.setMnemonics(m_mnemonics);
        inverse = createSetMnemonicsCommand(before);
        break;
    }
    default:
        return empty();
    }
    // The inverse belongs to this command's project, whichever project is active by now.
    inverse->setProject(getProject());
    return inverse;
}

// Describes the old place by a neighbour's id instead of an index. With the ids 1, 2, 3 in this
// order, the undo of moving 2 puts it before 3, the undo of moving 3 puts it after 2, and the undo
// of moving 1 puts it before 2.
std::shared_ptr<Command> MnemonicCommand::doMove()
{
    Mnemonics& list = Mnemonics::getInstance();
    const Mnemonics::MnemonicList& items = list.getMnemonics();
    const int from = list.findPosition(m_mnemonicId);
    // A single entry has no neighbour to describe its place by, and the code below reads items[1].
    if (from < 0 || items.size() < 2) {
        return empty();
    }
    const int last = static_cast<int>(items.size()) - 1;
    // The neighbour must be picked before list.move runs, while the old order still stands.
    int neighbourId = 0;
    RelativePosition neighbourPosition = RelativePosition::BEFORE;
    if (from == 0) {
        neighbourId = items[1].getId();
    } else if (from == last) {
        neighbourId = items[from - 1].getId();
        neighbourPosition = RelativePosition::AFTER;
    } else {
        neighbourId = items[from + 1].getId();
    }
    if (!list.move(m_mnemonicId, m_relativeId, m_position)) {
        return empty();
    }
    auto inverse = std::static_pointer_cast<MnemonicCommand>(
        createMoveMnemonicCommand(m_mnemonicId, neighbourId, neighbourPosition));
    inverse->setProject(getProject());
    return inverse;
}
