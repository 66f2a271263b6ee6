#pragma once

#include <wx/string.h>

#include <string>

/// Turns the small HTML fragments of the online service (agreement status titles and details)
/// into plain text for labels: paragraph ends become two line feeds, breaks one, every other tag
/// goes and the ends are trimmed. Entities stay as they are. Stateless; any thread.
namespace HtmlUtils {

/// `html` in UTF-8, up to its first NUL; text that is not valid UTF-8 gives an empty result.
wxString stripForLabel(const std::string& html);
wxString stripForLabel(const wxString& html);

}  // namespace HtmlUtils
