#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/CancellationDto.h"
#include "services/account/dto/SecurityCode.h"

#include <memory>

class Q7RestClient;

enum class CancellationGetOutcome { OK = 0, NOT_FOUND = 1, ABORTED = 2, FAILED = 3 };
enum class CancellationStartOutcome { OK = 0, ABORTED = 1, FAILED = 2 };
enum class CancellationConfirmOutcome {
    OK = 0,
    BAD_REQUEST = 1,
    CODE_WRONG = 2,
    CODE_EXPIRED = 3,
    PROCESS_NOT_STARTED = 4,
    ABORTED = 5,
    FAILED = 6
};

/// The cancellation of the account in two steps: `startCancellation` has the service send a
/// security code, `confirmCancellation` sends it back. Writes leave the REST client at "/",
/// "myuser", "cancellation".
class CancellationsClient {
public:
    /// NOT_FOUND (with the error) when no cancellation waits.
    Q7ClientResult<CancellationDto, CancellationGetOutcome>
    getCancellation(const std::shared_ptr<Q7RestClient>& client, const RequestGuard& guard) const;
    Q7ClientResult<CancellationDto, CancellationStartOutcome>
    startCancellation(const std::shared_ptr<Q7RestClient>& client, const RequestGuard& guard) const;
    Q7ClientResult<NoValue, CancellationConfirmOutcome>
    confirmCancellation(const std::shared_ptr<Q7RestClient>& client, const SecurityCode& code,
                        const RequestGuard& guard) const;
};
