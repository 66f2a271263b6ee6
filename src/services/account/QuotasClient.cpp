#include "services/account/QuotasClient.h"

#include "services/transport/Q7RestClient.h"

#include <Poco/Net/NetException.h>

using account_client::lastError;

namespace {

HalPath quotaPath()
{
    return hal::path::myuser().append(hal::rel::quota);
}

}  // namespace

bool QuotasClient::isAgbReconfirmationRequiredReason(const Q7RestError& error)
{
    return account_client::hasReasonCode(error, "Q7E15");
}

bool QuotasClient::isAddQuotaFailedReason(const Q7RestError& error)
{
    for (const char* code : {"Q7E22", "Q7E23", "Q7E24", "Q7E25", "Q7E26"}) {
        if (account_client::hasReasonCode(error, code)) {
            return true;
        }
    }
    return false;
}

Q7ClientResult<QuotaDto, QuotaGetOutcome>
QuotasClient::getQuota(const std::shared_ptr<Q7RestClient>& client) const
{
    using Result = Q7ClientResult<QuotaDto, QuotaGetOutcome>;
    try {
        if (!client->resourceGet(quotaPath())) {
            return Result::err(QuotaGetOutcome::FAILED, lastError(*client));
        }
        return Result::ok(QuotaGetOutcome::OK, QuotaDto::createFromDTO(client));
    } catch (const Poco::Net::HTTPException&) {
        return Result::err(QuotaGetOutcome::FAILED, lastError(*client));
    }
}

Q7ClientResult<NoValue, VoucherRedeemOutcome>
QuotasClient::tryRedeemVoucher(const std::shared_ptr<Q7RestClient>& client,
                               const ChargeCodeDto& chargeCode) const
{
    using Outcome = VoucherRedeemOutcome;
    using Result = Q7ClientResult<NoValue, Outcome>;
    try {
        // A voucher that was never sent must not be reported as redeemed.
        if (!client->resourcePost(quotaPath(), hal::rel::voucher, chargeCode.serialize(),
                                  quotaPath())) {
            return Result::err(Outcome::FAILED, lastError(*client));
        }
        return Result::withoutValue(Outcome::OK);
    } catch (const Poco::Net::HTTPException&) {
        Q7RestError error = account_client::lastErrorRecord(client);
        if (isAgbReconfirmationRequiredReason(error)) {
            return Result::err(Outcome::AGB_RECONFIRMATION_REQUIRED, std::move(error));
        }
        if (isAddQuotaFailedReason(error)) {
            return Result::err(Outcome::ADD_QUOTA_FAILED, std::move(error));
        }
        return Result::err(Outcome::FAILED, std::move(error));
    }
}
