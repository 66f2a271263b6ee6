#pragma once

#include "services/transport/Q7Error.h"
#include "services/transport/RestResponse.h"

#include <wx/string.h>

/// Helpers around the service errors.
namespace Q7ErrorUtil {
/// Replaces title and message by the texts of prefix + reason text + "_TITLE"/"_MESSAGE" in
/// the language table, where those texts are not empty.
void i18n(Q7Error& error, const wxString& prefix);
/// The answer that stands for an unreachable server: 503 with the "Q7CE01" error body in the
/// language active now.
RestResponse createConnectionErrorResponse();
/// 503 with the reason "Q7S01".
bool isMaintenanceError(const Q7RestError& error);
}  // namespace Q7ErrorUtil
