/*
 * Keeps one replaceable adjustment object in a function-local static, made on first use and never
 * left null, and by default hands the repair on to PersonRangeSteps.
 */
#include "commands/PersonRangeAdjustment.h"

#include "commands/PersonRangeSteps.h"

#include <utility>

namespace {

std::unique_ptr<PersonRangeAdjustment>& installedPersonRangeAdjustment()
{
    static std::unique_ptr<PersonRangeAdjustment> adjustment =
        std::make_unique<PersonRangeAdjustment>();
    return adjustment;
}

}  // namespace

void PersonRangeAdjustment::adjustPersonRanges(const std::shared_ptr<Document>& document,
                                               Range removed)
{
    PersonRangeSteps::executeAdjustPersonRanges(document, removed);
}

PersonRangeAdjustment& PersonRangeAdjustment::get()
{
    // Ask for it anew at each use: set() gives the object away, and it then lives only as long as
    // its new owner keeps it.
    return *installedPersonRangeAdjustment();
}

std::unique_ptr<PersonRangeAdjustment>
PersonRangeAdjustment::set(std::unique_ptr<PersonRangeAdjustment> adjustment)
{
    return std::exchange(installedPersonRangeAdjustment(),
                         adjustment ? std::move(adjustment)
                                    : std::make_unique<PersonRangeAdjustment>());
}
