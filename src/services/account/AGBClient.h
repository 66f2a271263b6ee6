#pragma once

#include "services/account/Q7ClientResult.h"

#include <memory>
#include <string>

class Q7RestClient;

enum class AGBGetValidOutcome { OK = 0, NOT_FOUND = 1, FAILED = 2 };
enum class AGBConfirmOutcome { OK = 0, NOT_FOUND = 1, FAILED = 2 };

/// Reads and confirms the terms through the links "validAgb" and "agb" of the REST client's
/// last answer: the refusal of a request that waits for the terms to be confirmed.
class AGBClient {
public:
    /// The HTML text of the valid terms. Leaves the REST client's last answer and HAL path as
    /// it found them, so that `confirmAGB` finds the same links afterwards.
    Q7ClientResult<std::string, AGBGetValidOutcome>
    getValidAGB(const std::shared_ptr<Q7RestClient>& client) const;
    Q7ClientResult<NoValue, AGBConfirmOutcome>
    confirmAGB(const std::shared_ptr<Q7RestClient>& client) const;
};
