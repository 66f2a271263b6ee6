#pragma once

#include "services/account/dto/SecurityCode.h"

#include <algorithm>

/// What the account pages share about the security-code dialog.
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

}  // namespace accountpages
