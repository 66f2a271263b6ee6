#pragma once

#include "commands/Command.h"
#include "data/CodeColour.h"
#include "data/DocumentChangeEvent.h"

#include <memory>
#include <string>

class Code;

/// The command of every change of the code system: creating a code, deleting it with its
/// subtree, codings and memos, putting it back, moving it in the tree, renaming it, recolouring
/// it (optionally with its subtree) and merging two codes into a new one. The mode chooses the
/// operation; `doStuff` performs it and returns the inverse.
///
/// Commands that create a code (`NEW`, `MERGE`) keep it after the first run and put that same
/// object back on redo, so ids and identity survive undo and redo. Deletions and merges run
/// further commands whose inverses join the same undo step. Errors of the code registry
/// propagate as exceptions. Main thread.
class CodeCommand : public Command {
public:
    static std::shared_ptr<CodeCommand>
    createNewCodeCommand(const std::wstring& name, const std::shared_ptr<Code>& parent, int index);
    /// The new code becomes the parent's first child.
    static std::shared_ptr<CodeCommand> createNewCodeCommand(const std::wstring& name,
                                                             const std::shared_ptr<Code>& parent);
    static std::shared_ptr<CodeCommand> createDeleteCodeCommand(const std::shared_ptr<Code>& code);
    /// Moves the code under `newParent` at `index` (-1: last).
    static std::shared_ptr<CodeCommand>
    createMoveCodeCommand(const std::shared_ptr<Code>& code, const std::shared_ptr<Code>& newParent,
                          int index);
    /// Lists the code again and puts it under `parent` at `index`.
    static std::shared_ptr<CodeCommand>
    createRestoreCodeCommand(const std::shared_ptr<Code>& code, const std::shared_ptr<Code>& parent,
                             int index);
    static std::shared_ptr<CodeCommand> createRenameCodeCommand(const std::shared_ptr<Code>& code,
                                                                const std::wstring& name);
    /// Merges `second` into a new code named `title` at `first`'s place, with `first`'s colour,
    /// both codes' children (equally named ones merged in turn), codings and memos; both codes
    /// are deleted.
    static std::shared_ptr<CodeCommand>
    createMergeCodesCommand(const std::wstring& title, const std::shared_ptr<Code>& first,
                            const std::shared_ptr<Code>& second);
    /// An unset colour changes nothing.
    static std::shared_ptr<CodeCommand>
    createChangeCodeColorCommand(const std::shared_ptr<Code>& code, const CodeColour& colour,
                                 bool withChildren);

    /// For `NEW` the created code, for `MERGE` the merged code, after the first run.
    std::shared_ptr<Code> getCreatedCode() const;

    /// Use the factories.
    explicit CodeCommand(EditMode mode);

protected:
    std::shared_ptr<Command> doStuff() override;

private:
    std::shared_ptr<Command> empty() const;
    std::shared_ptr<Command> doCreateCode();
    std::shared_ptr<Command> doRestoreCode();
    std::shared_ptr<Command> doRemoveCode();
    std::shared_ptr<Command> doChangeColor();
    std::shared_ptr<Command> doRenameCode();
    std::shared_ptr<Command> doMoveCode();
    std::shared_ptr<Command> doMergeCodes();

    EditMode m_mode;
    std::shared_ptr<Code> m_code;
    std::shared_ptr<Code> m_otherCode;
    std::shared_ptr<Code> m_mergedCode;
    int m_index = 0;
    std::wstring m_name;
    CodeColour m_colour;
    bool m_withChildren = true;
};
