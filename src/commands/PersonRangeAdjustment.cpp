#include "commands/PersonRangeAdjustment.h"

namespace {

std::unique_ptr<PersonRangeAdjustment>& installed()
{
    static std::unique_ptr<PersonRangeAdjustment> adjustment =
        std::make_unique<PersonRangeAdjustment>();
    return adjustment;
}

}  // namespace

void PersonRangeAdjustment::adjustPersonRanges(const std::shared_ptr<Document>&, Range)
{
}

PersonRangeAdjustment& PersonRangeAdjustment::get()
{
    return *installed();
}

std::unique_ptr<PersonRangeAdjustment>
PersonRangeAdjustment::install(std::unique_ptr<PersonRangeAdjustment> adjustment)
{
    auto previous = std::move(installed());
    installed() = adjustment ? std::move(adjustment) : std::make_unique<PersonRangeAdjustment>();
    return previous;
}
