/*
 * Runs one passage command per coding when a code is deleted or merged. Both methods walk a list
 * of their own, fetched before the first command runs, so the commands can change the registry
 * meanwhile.
 */
#include "commands/CodePassageSteps.h"

#include "commands/PassageCommand.h"
#include "data/Code.h"
#include "data/Coding.h"
#include "data/PassageRegistry.h"

#include <list>

void CodePassageSteps::deleteCodings(const std::shared_ptr<Code>& code)
{
    for (const auto& coding : PassageRegistry::getCodings(code)) {
        PassageCommand::createDeletePassageCommand(coding)->execute();
    }
}

void CodePassageSteps::recodeCodings(const std::shared_ptr<Code>& second,
                                     const std::shared_ptr<Code>& first,
                                     const std::shared_ptr<Code>& merged)
{
    std::list<std::shared_ptr<Coding>> codings = PassageRegistry::getCodings(second);
    // The nodes go behind those of `second`, which are therefore recoded first.
    codings.splice(codings.end(), PassageRegistry::getCodings(first));
    for (const auto& coding : codings) {
        // An earlier re-coding may have merged this coding away already.
        if (PassageRegistry::getPassage(coding.get())) {
            PassageCommand::executeSetCode(coding, merged);
        }
    }
}
