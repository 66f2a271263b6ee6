/*
 * Keeps one process-wide factory, created on first use and never null, as set puts a fresh default
 * in place of a null argument.
 */
#include "commands/CaretCommandFactory.h"

#include <utility>

#include "commands/Command.h"

namespace {

std::unique_ptr<CaretCommandFactory>& installedCaretCommandFactory()
{
    static std::unique_ptr<CaretCommandFactory> factory = std::make_unique<CaretCommandFactory>();
    return factory;
}

}  // namespace

std::shared_ptr<Command>
CaretCommandFactory::createSetCaretCommand(const std::shared_ptr<Document>&, int, int, int)
{
    return nullptr;
}

CaretCommandFactory& CaretCommandFactory::get()
{
    // Do not keep this reference: after set, the replaced factory belongs to the caller of set,
    // who may destroy it.
    return *installedCaretCommandFactory();
}

std::unique_ptr<CaretCommandFactory>
CaretCommandFactory::set(std::unique_ptr<CaretCommandFactory> factory)
{
    return std::exchange(installedCaretCommandFactory(),
                         factory ? std::move(factory) : std::make_unique<CaretCommandFactory>());
}
