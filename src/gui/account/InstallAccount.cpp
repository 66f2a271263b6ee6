/*
 * Plugs the account coordinator's terms dialog into the `TermsConfirmation` interface through a
 * small adapter, so that code knowing only the interface can reach the dialog.
 */
#include "gui/account/InstallAccount.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "services/ai/TermsConfirmation.h"

#include <wx/toplevel.h>

namespace {

class CoordinatorTermsConfirmation : public TermsConfirmation {
public:
    int confirmAGBFromError(const Q7RestError& error, wxWindow* parent, bool update,
                            bool relogin) override
    {
        // Without a parent, or when its top-level parent is no `wxTopLevelWindow`, the coordinator
        // gets a null window.
        auto* window = parent != nullptr
                           ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(parent))
                           : nullptr;
        return Q7XAccountCoordinator::getInstance()->confirmAGBFromError(error, window, update,
                                                                         relogin);
    }
};

}  // namespace

void installAccount()
{
    TermsConfirmation::install(std::make_shared<CoordinatorTermsConfirmation>());
}
