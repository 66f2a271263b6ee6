/*
 * Turns requests on codes into undoable commands: a function checks its codes, puts the work into
 * a CommandChain under a context number and executes it before returning. Steps are added as
 * functions that make their command when the chain reaches them, so a later step can use what an
 * earlier one has created. Deletions run their chain inside runStoppableWork. The title, name and
 * colour helpers only prepare the input for these chains.
 */
#include "gui/managers/CodeOperations.h"

#include "commands/CodeCommand.h"
#include "commands/CommandChain.h"
#include "commands/DocumentCommand.h"
#include "commands/PassageCommand.h"
#include "commands/StoppableWork.h"
#include "data/Code.h"
#include "data/CodeRegistry.h"
#include "data/Coding.h"
#include "data/PassageRegistry.h"
#include "data/Project.h"
#include "settings/PreferenceManager.h"
#include "utils/LongWork.h"

namespace CodeOperations {

std::wstring newCodeTitle(const std::shared_ptr<Code>& parent, const std::wstring& name,
                          const std::wstring& unnamed)
{
    return CodeRegistry::testTitle(name.empty() ? unnamed : name, parent);
}

std::shared_ptr<Code> createCode(const std::shared_ptr<Code>& parent, const std::wstring& title,
                                 bool insertBottom)
{
    if (!parent) {
        return nullptr;
    }
    // An index equal to the child count appends: with three children the new code gets index 3.
    const int index = insertBottom ? parent->getChildCount() : 0;
    std::shared_ptr<Code> created;
    CommandChain chain(parent->getProject(), NEW_CODE_CONTEXT);
    chain.add([&] { return CodeCommand::createNewCodeCommand(title, parent, index); });
    // The new code exists only once the first step has run, so it is fetched inside this step.
    // Made up front, the memo would have no code to belong to.
    chain.add([&]() -> std::shared_ptr<Command> {
        created = CodeRegistry::getRecent();
        return created ? DocumentCommand::createNewMemoCommand(created, -1) : nullptr;
    });
    chain.execute();
    return created;
}

void moveCode(const std::shared_ptr<Code>& parent, const std::shared_ptr<Code>& code, int index)
{
    if (!parent || !code) {
        return;
    }
    CommandChain chain(code->getProject(), MOVE_CONTEXT);
    chain.add([&] { return CodeCommand::createMoveCodeCommand(code, parent, index); });
    chain.execute();
}

std::wstring fusionName(const Code& target, const Code& dragged)
{
    return target.getName() + L"/" + dragged.getName();
}

std::shared_ptr<Code> fusionCodes(const std::shared_ptr<Code>& target,
                                  const std::shared_ptr<Code>& dragged)
{
    if (!target || !dragged || target == dragged) {
        return nullptr;
    }
    const std::wstring name = fusionName(*target, *dragged);
    CommandChain chain(target->getProject(), MERGE_CONTEXT);
    chain.add([&] { return CodeCommand::createMergeCodesCommand(name, target, dragged); });
    chain.execute();
    // The merge leaves its new code as the most recent one in the registry, so this must follow
    // execute.
    return CodeRegistry::getRecent();
}

void deleteCode(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return;
    }
    // A code may carry many codings, each deleted by a command of its own: the window paints
    // between them, and a quit takes the whole deletion back.
    runStoppableWork(code->getProject(), languageString("CODE_DELETE_RUNNING"), [&](LongWork&) {
        CommandChain chain(code->getProject(), DELETE_CODE_CONTEXT);
        chain.add([&] { return CodeCommand::createDeleteCodeCommand(code); });
        chain.execute();
    });
}

// Returns false without starting an undo step when there is nothing to delete; otherwise the
// result is that of runStoppableWork.
bool deleteCodings(const std::shared_ptr<Code>& code)
{
    if (!code) {
        return false;
    }
    const auto codings = PassageRegistry::getCodings(code);
    if (codings.empty()) {
        return false;
    }
    return runStoppableWork(code->getProject(), languageString("CODE_DELETE_RUNNING"),
                            [&](LongWork& work) {
                                CommandChain chain(code->getProject(), DELETE_CODINGS_CONTEXT);
                                const int total = static_cast<int>(codings.size());
                                int done = 0;
                                for (const auto& coding : codings) {
                                    // The coding is captured by value because the loop moves on
                                    // before the step runs; `work` and `done` may be references,
                                    // as execute runs while they still exist. Progress is told
                                    // before a deletion: with three codings it shows 0, 1 and 2 of
                                    // 3.
                                    chain.add([coding, &work, &done, total] {
                                        work.showProgress(done++, total);
                                        return PassageCommand::createDeletePassageCommand(coding);
                                    });
                                }
                                chain.execute();
                            });
}

bool subcodesFollowWithoutQuestion(const Code& code, const CodeColour& colour)
{
    if (code.sameColorTree()) {
        return true;
    }
    // Compares direct children only. For a new blue, two blue children give true, while a blue and
    // a green one give false. A code without children gives true.
    for (const auto& child : code.getChildren()) {
        if (!(child->getColour() == colour)) {
            return false;
        }
    }
    return true;
}

void setCodeColor(const std::shared_ptr<Code>& code, const CodeColour& colour,
                  const std::function<bool()>& askSubcodes)
{
    if (!code) {
        return;
    }
    // The order matters: askSubcodes runs only when the first test fails. Without a callback, the
    // code alone is then recoloured.
    const bool withChildren =
        subcodesFollowWithoutQuestion(*code, colour) || (askSubcodes && askSubcodes());
    // Passes -1 instead of a named context; CodeManager::onCommandEvent ignores events with that
    // number.
    CommandChain chain(code->getProject(), -1);
    chain.add(
        [&] { return CodeCommand::createChangeCodeColorCommand(code, colour, withChildren); });
    chain.execute();
}

}  // namespace CodeOperations
