/*
 * Edits the code tree: creating, deleting, restoring, moving, renaming, recolouring and merging
 * codes. The static factories only fill the fields their mode reads; the tree changes when the
 * command runs, where doStuff picks the step by mode and returns an inverse command. Larger steps
 * run smaller commands of the same class, as deleting does for children. Creating and merging
 * remember the code they made, so a second run puts the same object back instead of making
 * another.
 */
#include "commands/CodeCommand.h"

#include "commands/CodePassageSteps.h"
#include "commands/DocumentCommand.h"
#include "commands/EmptyCommand.h"
#include "commands/FusionUtils.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Memo.h"

namespace {

std::shared_ptr<CodeCommand> makeCodeCommand(EditMode mode, const std::shared_ptr<Code>& projectOf)
{
    // `projectOf` only lends its project and is not stored; a null one leaves the project unset.
    auto command = std::make_shared<CodeCommand>(mode);
    if (projectOf) {
        command->setProject(projectOf->getProject());
    }
    return command;
}

}  // namespace

CodeCommand::CodeCommand(EditMode mode) : m_mode(mode)
{
}

std::shared_ptr<CodeCommand> CodeCommand::createNewCodeCommand(const std::wstring& name,
                                                               const std::shared_ptr<Code>& parent,
                                                               int index)
{
    auto command = makeCodeCommand(EditMode::NEW, parent);
    command->m_name = name;
    // In this mode `m_code` is the parent, not the new code. `m_otherCode` stays null until the
    // first run and then holds the code that was made.
    command->m_code = parent;
    command->m_index = index;
    return command;
}

std::shared_ptr<CodeCommand> CodeCommand::createNewCodeCommand(const std::wstring& name,
                                                               const std::shared_ptr<Code>& parent)
{
    return createNewCodeCommand(name, parent, 0);
}

std::shared_ptr<CodeCommand> CodeCommand::createDeleteCodeCommand(const std::shared_ptr<Code>& code)
{
    auto command = makeCodeCommand(EditMode::DELETE, code);
    command->m_code = code;
    return command;
}

std::shared_ptr<CodeCommand>
CodeCommand::createMoveCodeCommand(const std::shared_ptr<Code>& code,
                                   const std::shared_ptr<Code>& newParent, int index)
{
    auto command = makeCodeCommand(EditMode::MOVE, newParent);
    command->m_code = code;
    // For moving and restoring, `m_otherCode` is the parent to go under and `m_index` the place
    // among its children.
    command->m_otherCode = newParent;
    command->m_index = index;
    return command;
}

std::shared_ptr<CodeCommand>
CodeCommand::createRestoreCodeCommand(const std::shared_ptr<Code>& code,
                                      const std::shared_ptr<Code>& parent, int index)
{
    auto command = makeCodeCommand(EditMode::RESTORE, parent);
    command->m_code = code;
    command->m_otherCode = parent;
    command->m_index = index;
    return command;
}

std::shared_ptr<CodeCommand> CodeCommand::createRenameCodeCommand(const std::shared_ptr<Code>& code,
                                                                  const std::wstring& name)
{
    auto command = makeCodeCommand(EditMode::RENAME, code);
    command->m_code = code;
    command->m_name = name;
    return command;
}

std::shared_ptr<CodeCommand>
CodeCommand::createMergeCodesCommand(const std::wstring& title, const std::shared_ptr<Code>& first,
                                     const std::shared_ptr<Code>& second)
{
    auto command = makeCodeCommand(EditMode::MERGE, first);
    command->m_name = title;
    command->m_code = first;
    command->m_otherCode = second;
    return command;
}

std::shared_ptr<CodeCommand>
CodeCommand::createChangeCodeColorCommand(const std::shared_ptr<Code>& code,
                                          const CodeColour& colour, bool withChildren)
{
    auto command = makeCodeCommand(EditMode::CHANGE, code);
    command->m_code = code;
    command->m_colour = colour;
    command->m_withChildren = withChildren;
    return command;
}

std::shared_ptr<Code> CodeCommand::getCreatedCode() const
{
    // Null until the command has run. Merging needs a field of its own, because `m_otherCode`
    // already holds its second source there.
    switch (m_mode) {
    case EditMode::NEW:
        return m_otherCode;
    case EditMode::MERGE:
        return m_mergedCode;
    default:
        return nullptr;
    }
}

std::shared_ptr<Command> CodeCommand::empty() const
{
    // Used where there is nothing to do or to take back, so that doStuff returns a command with
    // the right project rather than null.
    return std::make_shared<EmptyCommand>(getProject());
}

std::shared_ptr<Command> CodeCommand::doStuff()
{
    // Every mode needs `m_code`. `m_otherCode` is checked only for moving, merging and restoring,
    // since in NEW a null there means that the code has yet to be made.
    if (!m_code) {
        return empty();
    }
    switch (m_mode) {
    case EditMode::NEW:
        return doCreateCode();
    case EditMode::CHANGE:
        return m_colour.isOk() ? doChangeColor() : empty();
    case EditMode::DELETE:
        return doRemoveCode();
    case EditMode::RENAME:
        return doRenameCode();
    case EditMode::MOVE:
        return m_otherCode ? doMoveCode() : empty();
    case EditMode::MERGE:
        return m_otherCode ? doMergeCodes() : empty();
    case EditMode::RESTORE:
        return m_otherCode ? doRestoreCode() : empty();
    default:
        return empty();
    }
}

std::shared_ptr<Command> CodeCommand::doCreateCode()
{
    if (!m_otherCode) {
        CodeRegistry::create(m_code, m_name, m_index, true);
        // The new code is fetched as the most recent one, so no other code may be created between
        // these two calls.
        m_otherCode = CodeRegistry::getRecent();
    } else {
        // Putting the same object back keeps other commands that point to it valid.
        createRestoreCodeCommand(m_otherCode, m_code, m_index)->execute();
    }
    return createDeleteCodeCommand(m_otherCode);
}

std::shared_ptr<Command> CodeCommand::doRestoreCode()
{
    // The code is registered and linked in both directions before either notification, so
    // listeners find parent and child in agreement.
    CodeRegistry::insert(m_code);
    m_otherCode->addChild(m_code, m_index);
    m_code->setParent(m_otherCode);
    CodeRegistry::createNotification(m_code.get());
    CodeRegistry::updateNotification(m_otherCode.get(), Code::CHILDREN);
    return createDeleteCodeCommand(m_code);
}

std::shared_ptr<Command> CodeCommand::doRemoveCode()
{
    std::shared_ptr<Command> inverse;
    if (const std::shared_ptr<Code> parent = m_code->getParent(0).lock()) {
        // The index must be read now, while the code still hangs under its parent.
        inverse = createRestoreCodeCommand(m_code, parent, parent->getIndexOfChild(m_code));
    } else {
        inverse = empty();
    }
    // The count is read once, while each deletion takes a child off the front: for A, B and C,
    // getChild(0) gives each in turn. This relies on the removal from the registry also taking the
    // code out of its parent.
    const int children = m_code->getChildCount();
    for (int i = 0; i < children; ++i) {
        createDeleteCodeCommand(m_code->getChild(0))->execute();
    }
    // Codings and memos go while the code is still registered; the code itself goes last.
    CodePassageSteps::deleteCodings(m_code);
    for (const auto& memo : m_code->getMemos(TypeFilter<Memo>())) {
        DocumentCommand::createDeleteDocumentCommand(memo)->execute();
    }
    CodeRegistry::remove(m_code);
    return inverse;
}

std::shared_ptr<Command> CodeCommand::doChangeColor()
{
    // Made without children, because they may have had colours of their own which this one colour
    // would overwrite.
    auto inverse = createChangeCodeColorCommand(m_code, m_code->getColour(), false);
    m_code->setColour(m_colour);
    if (m_withChildren) {
        for (const auto& child : m_code->getChildren()) {
            // Passing true again carries the colour down the whole subtree.
            createChangeCodeColorCommand(child, m_colour, true)->execute();
        }
    }
    CodeRegistry::updateNotification(m_code.get(), Code::COLOUR);
    return inverse;
}

std::shared_ptr<Command> CodeCommand::doRenameCode()
{
    // A copy, taken before setName replaces the name, for the inverse.
    const std::wstring oldName = m_code->getName();
    m_code->setName(m_name);
    CodeRegistry::updateNotification(m_code.get(), Code::NAME);
    return createRenameCodeCommand(m_code, oldName);
}

std::shared_ptr<Command> CodeCommand::doMoveCode()
{
    std::shared_ptr<Command> inverse;
    if (const std::shared_ptr<Code> oldParent = m_code->getParent(0).lock()) {
        // Erased before it is added, so `m_index` counts in the list without the code. Moving A to
        // 1 in A, B, C gives B, A, C; the inverse erases it there and puts it back at the returned
        // position 0.
        const int oldPosition = oldParent->eraseChild(m_code);
        CodeRegistry::updateNotification(oldParent.get(), Code::CHILDREN);
        m_otherCode->addChild(m_code, m_index);
        m_code->setParent(m_otherCode);
        inverse = createMoveCodeCommand(m_code, oldParent, oldPosition);
    } else {
        inverse = empty();
    }
    CodeRegistry::updateNotification(m_otherCode.get(), Code::CHILDREN);
    CodeRegistry::updateNotification(m_code.get(), Code::POSITION);
    return inverse;
}

std::shared_ptr<Command> CodeCommand::doMergeCodes()
{
    const std::shared_ptr<Code>& first = m_code;
    const std::shared_ptr<Code>& second = m_otherCode;
    // The merged code takes the place of the outer of the two: placed inside the other one's
    // subtree it would become its own descendant when that subtree moves into it.
    const std::shared_ptr<Code>& outer = first->isDescendantOf(second) ? second : first;
    const std::shared_ptr<Code> parent = outer->getParent(0).lock();
    // Without a parent the outer code offers no place for the merged one, and a code cannot be
    // merged with itself.
    if (!parent || first == second) {
        return empty();
    }
    // The merged code is put in at this index, in front of the outer one, which stays in the tree
    // until the end.
    const int position = parent->getIndexOfChild(outer);
    if (!m_mergedCode) {
        auto create = createNewCodeCommand(m_name, parent, position);
        create->execute();
        m_mergedCode = CodeRegistry::getRecent();
    } else {
        createRestoreCodeCommand(m_mergedCode, parent, position)->execute();
    }
    const std::shared_ptr<Code> merged = m_mergedCode;
    merged->setColour(first->getColour());
    CodeRegistry::updateNotification(merged.get(), Code::COLOUR);

    // Both counts are needed after the moves, which empty the two lists.
    const int firstChildren = first->getChildCount();
    const int secondChildren = second->getChildCount();
    // Taking second before first, each from last to first and always to index 0, keeps the order:
    // with A, B under first and C, D under second, the list grows from D to C, D to B, C, D to A,
    // B, C, D.
    for (const auto* source : {&second, &first}) {
        // A copy of the list, as each move changes the source's own children during the loop.
        const auto children = (*source)->getChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            createMoveCodeCommand(*child, merged, 0)->execute();
        }
    }
    if (firstChildren > 0 && secondChildren > 0) {
        // The first count marks where the second code's children begin in the joined list: index 2
        // in the example above.
        CodeRegistry::mergeAddedCodes(firstChildren, merged);
    }

    // Codings and memos must be carried over before the deletions below, which would delete them
    // with their codes.
    CodePassageSteps::recodeCodings(second, first, merged);
    FusionUtils::mergeMemos(merged, first->getMemos(TypeFilter<Memo>()),
                            second->getMemos(TypeFilter<Memo>()));
    // The children have already moved out, so deleting the two sources does not take them along.
    createDeleteCodeCommand(second)->execute();
    createDeleteCodeCommand(first)->execute();
    return empty();
}
