#include "InstallApp.h"

#include "MainWindowLink.h"

#include "data/Q7XJob.h"
#include "gui/utils/GuiUtils.h"
#include "utils/GlobalEventManager.h"
#include "utils/crypt/CryptUtils.h"

#include <wx/window.h>

namespace {

/// Whether `object` is a window outside `limit` (neither `limit` nor inside it): the global
/// event catchers' limit test.
bool isOutsideLimit(wxWindow* limit, wxObject* object)
{
    wxWindow* window = dynamic_cast<wxWindow*>(object);
    return window != nullptr && !GuiUtils::isChildOf(limit, window);
}

}  // namespace

void installApp()
{
    GlobalEventManager::setOutsideLimitTest(&isOutsideLimit);
    Q7XJob::setKeyPairFactory(&CryptUtils::createQ7XKeyPair);
}
