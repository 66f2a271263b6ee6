/*
 * Routes failed wxWidgets assertions to wxLogError through a handler that guards itself against
 * recursion.
 */
#include "app/AssertionLog.h"

#include <wx/log.h>

namespace {

void logAssertion(const wxString& file, int line, const wxString& function,
                  const wxString& condition, const wxString& message)
{
    // One flag per thread, so an assertion on one thread does not silence another thread's.
    thread_local bool logging = false;
    if (logging) {
        return;
    }
    logging = true;
    wxLogError("Failed assertion \"%s\" in %s (%s:%d)%s", condition, function, file, line,
               message.empty() ? wxString() : ": " + message);
    logging = false;
}

}  // namespace

wxAssertHandler_t logAssertionsInsteadOfAsking()
{
    return wxSetAssertHandler(&logAssertion);
}
