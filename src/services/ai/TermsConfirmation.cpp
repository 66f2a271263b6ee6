/*
 * Holds the confirmation in force in a function-local static that starts as the default, so the
 * getter has an object to dereference even after null is installed.
 */
#include "services/ai/TermsConfirmation.h"

namespace {

std::shared_ptr<TermsConfirmation>& installed()
{
    static std::shared_ptr<TermsConfirmation> confirmation = std::make_shared<TermsConfirmation>();
    return confirmation;
}

}  // namespace

TermsConfirmation& TermsConfirmation::get()
{
    return *installed();
}

void TermsConfirmation::install(std::shared_ptr<TermsConfirmation> confirmation)
{
    installed() = confirmation ? std::move(confirmation) : std::make_shared<TermsConfirmation>();
}
