#pragma once

#include "commands/Command.h"
#include "data/DocumentChangeEvent.h"
#include "utils/Range.h"

#include <memory>
#include <string>

class AIDialog;
class CommandChain;
class Project;
class Text;

/// Creates, inserts, deletes, moves and renames AI dialogs and changes the user's speaker name
/// in them, as undoable commands. Creating keeps the dialog object: redo brings back the same
/// dialog with its documents. A command without a dialog, or of another mode, changes nothing.
/// Main thread only.
class AIDialogCommand : public Command {
public:
    explicit AIDialogCommand(EditMode mode);

    static std::shared_ptr<AIDialogCommand>
    createInsertAIDialogCommand(const std::shared_ptr<AIDialog>& dialog, int index);
    /// Deletes the dialog's memos first; undo brings them back and the dialog to its position.
    static std::shared_ptr<AIDialogCommand>
    createDeleteAIDialogCommand(const std::shared_ptr<AIDialog>& dialog);
    /// Before `before`; at the end when `before` is null.
    static std::shared_ptr<AIDialogCommand>
    createMoveAIDialogCommand(const std::shared_ptr<AIDialog>& dialog,
                              const std::shared_ptr<AIDialog>& before);
    static std::shared_ptr<AIDialogCommand>
    createRenameAIDialogCommand(const std::shared_ptr<AIDialog>& dialog, const std::wstring& name);
    static std::shared_ptr<AIDialogCommand>
    createChangeSpeakerNameAIDialogCommand(const std::shared_ptr<AIDialog>& dialog,
                                           const std::wstring& name);
    /// A new unnamed dialog appended to `project` (`index` is kept but not used).
    static std::shared_ptr<AIDialogCommand>
    createNewAIDialogCommand(const std::shared_ptr<Project>& project, int index);

    /// A new dialog quoting `range` of `text` (adjusted to the speaker marks), its original
    /// with the quote's speakers (`TextPassageCopy::copyPersons`: persons of the same names,
    /// made without undo history), moved to `project` and inserted at `index`. Records no
    /// history itself.
    static std::shared_ptr<AIDialog> createQuotingDialog(const std::wstring& name,
                                                         const std::shared_ptr<Text>& text,
                                                         const Range& range,
                                                         const std::shared_ptr<Project>& project,
                                                         int index, bool notify);

    /// One step creating a dialog; `dialog` receives it when the step runs.
    static void chainNewAIDialog(CommandChain& chain, const std::wstring& name,
                                 const std::shared_ptr<Project>& project, int index,
                                 std::shared_ptr<std::shared_ptr<AIDialog>> dialog);
    /// The steps of a dialog about `range` of `text`: the dialog, the original's media file and
    /// the anchor between the whole original and `range`.
    static void chainNewAIDialog(CommandChain& chain, const std::wstring& name,
                                 const std::shared_ptr<Project>& project,
                                 const std::shared_ptr<Text>& text, Range range, int index,
                                 std::shared_ptr<std::shared_ptr<AIDialog>> dialog);
    /// Runs the matching chain as one undo step; returns its head command.
    static std::shared_ptr<Command> executeNewAIDialog(const std::wstring& name,
                                                       const std::shared_ptr<Project>& project,
                                                       int index);
    static std::shared_ptr<Command> executeNewAIDialog(const std::wstring& name,
                                                       const std::shared_ptr<Project>& project,
                                                       const std::shared_ptr<Text>& text,
                                                       Range range, int index);
    /// Renames the first person of the conversation that bears the user's name, and the stored
    /// speaker name; nothing for a null dialog or an unchanged name.
    static void chainRenameSpeaker(CommandChain& chain, const std::shared_ptr<AIDialog>& dialog,
                                   const std::wstring& name);
    /// Null for a null dialog; else the head of the undo step (context 22).
    static std::shared_ptr<Command> executeRenameSpeaker(const std::shared_ptr<AIDialog>& dialog,
                                                         const std::wstring& name);

    /// The speaker name of new dialogs: the language table's "YOU" ("Du" when none is loaded).
    static std::wstring defaultSpeakerName();

    const std::shared_ptr<AIDialog>& getDialog() const { return m_dialog; }
    EditMode getMode() const { return m_mode; }

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    /// A command of `mode` on `dialog`, in the dialog's project.
    static std::shared_ptr<AIDialogCommand> forDialog(EditMode mode,
                                                      const std::shared_ptr<AIDialog>& dialog);

    int m_index = -1;
    EditMode m_mode;
    std::shared_ptr<AIDialog> m_dialog;
    std::shared_ptr<AIDialog> m_beforeDialog;
    std::wstring m_name;
};
