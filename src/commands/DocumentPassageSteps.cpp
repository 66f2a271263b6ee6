#include "commands/DocumentPassageSteps.h"

namespace {

std::shared_ptr<const DocumentPassageSteps>& installed()
{
    static auto* steps =
        new std::shared_ptr<const DocumentPassageSteps>(std::make_shared<DocumentPassageSteps>());
    return *steps;
}

}  // namespace

void DocumentPassageSteps::deletePassages(const std::shared_ptr<Document>&) const
{
}

DocumentPassageSteps::MetaInfoRanges
DocumentPassageSteps::collectAIImpulseRanges(const std::shared_ptr<Document>&) const
{
    return {};
}

void DocumentPassageSteps::restoreRanges(const MetaInfoRanges&) const
{
}

void DocumentPassageSteps::expandPassages(const std::shared_ptr<Document>&, Range) const
{
}

void DocumentPassageSteps::narrowPassages(const std::shared_ptr<Document>&, Range) const
{
}

const DocumentPassageSteps& DocumentPassageSteps::get()
{
    return *installed();
}

void DocumentPassageSteps::install(std::shared_ptr<const DocumentPassageSteps> steps)
{
    installed() = steps ? std::move(steps) : std::make_shared<DocumentPassageSteps>();
}
