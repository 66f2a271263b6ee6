#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/AvvDto.h"

#include <memory>
#include <string>

class Q7RestClient;

enum class UserAvvsGetOutcome { OK = 0, ABORTED = 1, FAILED = 2 };
enum class UserAvvGetValidOutcome { OK = 0, NOT_FOUND = 1, ABORTED = 2, FAILED = 3 };
enum class UserAvvGetOutcome { OK = 0, NOT_FOUND = 1, ABORTED = 2, FAILED = 3 };
enum class UserAvvCreateOutcome {
    OK = 0,
    REQUIREMENTS_MISSING = 1,
    TEMPLATE_MISSING = 2,
    CONFLICT = 3,
    SERVICE_UNAVAILABLE = 4,
    BAD_REQUEST = 5,
    ABORTED = 6,
    FAILED = 7
};
enum class UserAvvCancelOutcome {
    OK = 0,
    ALREADY_CANCELLED = 1,
    BAD_REQUEST = 2,
    ABORTED = 3,
    FAILED = 4
};
enum class UserAvvResendOutcome { OK = 0, BAD_REQUEST = 1, ABORTED = 2, FAILED = 3 };

/// The user's data-processing agreements: the list under "myuser", the text of the valid
/// agreement in the document tree, and each agreement's own links for reading it again,
/// cancelling it and having it sent again.
class UsersAvvClient {
public:
    /// Reason "Q7E20": the requirements for a new agreement are not met.
    static bool isRequirementsMissingAvvError(const Q7RestError& error);
    /// Reason "Q7E04": no agreement template is available.
    static bool isTemplateMissingAvvError(const Q7RestError& error);
    /// Reason "Q7E21": the agreement is cancelled already.
    static bool isAlreadyCancelledAvvError(const Q7RestError& error);

    Q7ClientResult<AvvsDto, UserAvvsGetOutcome> getAvvs(const std::shared_ptr<Q7RestClient>& client,
                                                        const RequestGuard& guard) const;
    Q7ClientResult<std::string, UserAvvGetValidOutcome>
    getValidAvvHtml(const std::shared_ptr<Q7RestClient>& client, const RequestGuard& guard) const;
    /// FAILED with a made-up 400 error, sending nothing, when the agreement has no self link.
    Q7ClientResult<AvvDto, UserAvvGetOutcome> getAvv(const std::shared_ptr<Q7RestClient>& client,
                                                     const AvvDto& avv,
                                                     const RequestGuard& guard) const;
    /// Leaves the REST client with an empty HAL path.
    Q7ClientResult<AvvDto, UserAvvCreateOutcome>
    createAvv(const std::shared_ptr<Q7RestClient>& client, const IncomingAvvDto& incoming,
              const RequestGuard& guard) const;
    /// Posts to the link "cancel", else to the self link with "/cancel".
    Q7ClientResult<AvvDto, UserAvvCancelOutcome>
    cancelAvv(const std::shared_ptr<Q7RestClient>& client, const AvvDto& avv,
              const RequestGuard& guard) const;
    /// Posts to the link "resend", else to the self link with "/resend".
    Q7ClientResult<NoValue, UserAvvResendOutcome>
    resendAvv(const std::shared_ptr<Q7RestClient>& client, const AvvDto& avv,
              const RequestGuard& guard) const;
};
