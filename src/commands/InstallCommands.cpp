/*
 * Plugs command-based operations into hooks of the data classes, so that those can trigger
 * undoable changes without depending on the command classes. One adapter object forwards the
 * passage steps to PassageCommand; three further registrations cover merging codes, leaving groups
 * and the command stacks of projects. Neither the adapter nor the lambdas hold any state, so they
 * stay usable after installCommands has returned.
 */
#include "commands/InstallCommands.h"

#include "commands/CodeCommand.h"
#include "commands/CommandRegistry.h"
#include "commands/GroupCommand.h"
#include "commands/PassageCommand.h"
#include "data/CodeRegistry.h"
#include "data/GroupRegistry.h"
#include "data/PassageSteps.h"
#include "data/ProjectRegistry.h"

namespace {

/// The passage steps the registry runs while it adjusts passages to text edits.
class CommandPassageSteps : public PassageSteps {
public:
    // The three modify steps hand back the object that PassageCommand returns, so the caller
    // should go on with that result and not assume it is the one passed in.
    std::shared_ptr<Coding> modifyCoding(const std::shared_ptr<Coding>& coding,
                                         Range range) const override
    {
        return PassageCommand::executeModifyCoding(coding, range);
    }
    std::shared_ptr<Comment> modifyComment(const std::shared_ptr<Comment>& comment,
                                           Range range) const override
    {
        return PassageCommand::executeModifyComment(comment, range);
    }
    std::shared_ptr<MetaInfoRange> modifyMetaInfoRange(const std::shared_ptr<MetaInfoRange>& range,
                                                       Range newRange) const override
    {
        return PassageCommand::executeModifyMetaInfoRange(range, newRange);
    }
    void shiftPassages(const std::shared_ptr<Document>& document, int from,
                       int distance) const override
    {
        // The command is run and dropped at once; this step reports no result to its caller.
        PassageCommand::createShiftCommand(document, from, distance)->execute();
    }
    void deleteComment(const std::shared_ptr<Comment>& comment) const override
    {
        PassageCommand::executeDeleteComment(comment);
    }
    void deletePassage(const std::shared_ptr<Passage>& passage) const override
    {
        PassageCommand::createDeletePassageCommand(passage)->execute();
    }
};

}  // namespace

void installCommands()
{
    PassageSteps::set(std::make_shared<CommandPassageSteps>());
    // The title is passed through to the merge command unchanged, as are both codes in their
    // order.
    CodeRegistry::setMergeCodes([](const std::wstring& title, const std::shared_ptr<Code>& first,
                                   const std::shared_ptr<Code>& second) {
        CodeCommand::createMergeCodesCommand(title, first, second)->execute();
    });
    // Uses the factory that sets a member, so only the membership ends and the group remains.
    GroupRegistry::setRemoveFromGroup(
        [](const std::shared_ptr<Group>& group, const std::shared_ptr<Groupable>& member) {
            GroupCommand::createRemoveFromGroupCommand(group, member)->execute();
        });
    // The two hooks form a pair, creation first and removal second; swapping them would still
    // compile, as both take just a project.
    ProjectRegistry::setCommandStackHooks({[](const std::shared_ptr<Project>& project) {
                                               CommandRegistry::createCommandStack(project);
                                           },
                                           [](const std::shared_ptr<Project>& project) {
                                               CommandRegistry::removeCommandStack(project);
                                           }});
}
