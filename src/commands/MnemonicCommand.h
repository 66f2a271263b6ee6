#pragma once

#include "commands/Command.h"
#include "data/Mnemonic.h"
#include "data/Mnemonics.h"
#include "data/RelativePosition.h"

#include <memory>

/// Makes every change of the process-wide text substitution list (`Mnemonics`) undoable. The
/// list is shared by all projects, so a command belongs to the project that is active when it is
/// made and undoes with that project's other changes. Commands hold copies of substitutions and
/// find the live ones by id, so they stay valid while the list changes between undo and redo.
/// A refused change (an id already present or missing, an index outside the list) changes and
/// announces nothing and yields an `EmptyCommand`. Main thread.
class MnemonicCommand : public Command {
public:
    enum MnemonicCommandAction : int {
        ADD_MNEMONIC = 0,
        CHANGE_MNEMONIC = 1,
        CLEAR_MNEMONICS = 2,
        INSERT_MNEMONIC = 3,
        MOVE_MNEMONIC = 4,
        REMOVE_MNEMONIC = 5,
        SET_MNEMONICS = 6,
    };

    /// The project is the active one (null when none is active).
    explicit MnemonicCommand(MnemonicCommandAction action);
    /// Holds a copy of `mnemonic`.
    MnemonicCommand(MnemonicCommandAction action, const Mnemonic& mnemonic);

    /// Appends a copy of the substitution.
    static std::shared_ptr<Command> createAddMnemonicCommand(const Mnemonic& mnemonic);
    /// Inserts a copy at `index`.
    static std::shared_ptr<Command> createInsertMnemonicCommand(const Mnemonic& mnemonic,
                                                                int index);
    /// Removes the substitution with the id of `mnemonic`.
    static std::shared_ptr<Command> createRemoveMnemonicCommand(const Mnemonic& mnemonic);
    /// Removes the listed substitution with `id`; an `EmptyCommand` when there is none.
    static std::shared_ptr<Command> createRemoveMnemonicCommand(int id);
    /// Turns `oldMnemonic` into `changedMnemonic` (same id).
    static std::shared_ptr<Command> createChangeMnemonicCommand(const Mnemonic& oldMnemonic,
                                                                const Mnemonic& changedMnemonic);
    /// Gives the listed substitution with `id` the abbreviation and text; an `EmptyCommand`
    /// when there is none.
    static std::shared_ptr<Command>
    createChangeMnemonicCommand(int id, const wxString& abbreviation, const wxString& text);
    /// Moves the substitution `id` before (`BEFORE`) or after the substitution `relativeId`.
    static std::shared_ptr<Command> createMoveMnemonicCommand(int id, int relativeId,
                                                              RelativePosition position);
    static std::shared_ptr<Command> createClearMnemonicsCommand();
    /// Installs a copy of `list`, ids included.
    static std::shared_ptr<Command> createSetMnemonicsCommand(const Mnemonics::MnemonicList& list);

    MnemonicCommandAction getAction() const { return m_action; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> empty() const;
    std::shared_ptr<Command> doMove();

    MnemonicCommandAction m_action;
    Mnemonic m_mnemonic;
    Mnemonic m_changedMnemonic;
    int m_index = -1;
    int m_mnemonicId = -1;
    int m_relativeId = -1;
    RelativePosition m_position = RelativePosition::BEFORE;
    Mnemonics::MnemonicList m_mnemonics;
};
