#pragma once

#include "gui/controls/FeedbackBanner.h"
#include "services/account/dto/SecurityCode.h"

#include <wx/string.h>

#include <algorithm>

class PreferencePanel;

/// What the account pages share: the security-code dialog's answers and the outcome banner.
namespace accountpages {

/// The close actions of the security-code dialog.
constexpr int CODE_CONFIRMED = 5100;
constexpr int CODE_CANCELLED = 5101;
/// The length of a code when the service's answer names none.
constexpr unsigned int DEFAULT_CODE_LENGTH = 6;

/// The length the service gave for `code`, at least 1.
inline unsigned int codeLengthOf(const SecurityCode& code)
{
    return static_cast<unsigned int>(std::max(code.length, 1));
}

/// Shows `text` in the page's banner with the look of `severity`, lays the page out and
/// scrolls it back to its top; nothing without a banner.
void showOutcome(PreferencePanel& page, FeedbackBanner* banner, const wxString& text,
                 FeedbackBanner::Severity severity);

}  // namespace accountpages
