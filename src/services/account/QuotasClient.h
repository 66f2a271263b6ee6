#pragma once

#include "services/account/Q7ClientResult.h"
#include "services/account/dto/QuotaDto.h"

#include <memory>

class Q7RestClient;

enum class QuotaGetOutcome { OK = 0, FAILED = 1 };
enum class VoucherRedeemOutcome {
    OK = 0,
    AGB_RECONFIRMATION_REQUIRED = 1,
    ADD_QUOTA_FAILED = 2,
    FAILED = 3
};

/// Reads the user's transcription quota and redeems voucher codes that add to it.
class QuotasClient {
public:
    /// Reason "Q7E15": the terms must be confirmed again before quota can be added.
    static bool isAgbReconfirmationRequiredReason(const Q7RestError& error);
    /// Reasons "Q7E22" to "Q7E26": adding the quota was refused ("Q7E23": unknown code).
    static bool isAddQuotaFailedReason(const Q7RestError& error);

    Q7ClientResult<QuotaDto, QuotaGetOutcome>
    getQuota(const std::shared_ptr<Q7RestClient>& client) const;
    /// The outcome of a refusal follows its reason alone; the REST client keeps the refusal as
    /// its last answer (the terms confirmation works on it) and stands at "/", "myuser",
    /// "quota" after a success.
    Q7ClientResult<NoValue, VoucherRedeemOutcome>
    tryRedeemVoucher(const std::shared_ptr<Q7RestClient>& client,
                     const ChargeCodeDto& chargeCode) const;
};
