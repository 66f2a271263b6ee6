#include "services/account/dto/QuotaDto.h"

#include "services/account/dto/RecordJson.h"

#include <stdexcept>

void QuotaDto::deserializeJson(json_t* json)
{
    absoluteBalance = readInt(json, "absoluteBalance", 0);
    balance = readInt(json, "balance", 0);
    pending = readInt(json, "pending", 0);
    totalUsage = readInt(json, "totalUsage", 0);
    absoluteBalanceTxt = readString(json, "absoluteBalanceTxt", {});
    balanceTxt = readString(json, "balanceTxt", {});
    pendingTxt = readString(json, "pendingTxt", {});
    totalUsageTxt = readString(json, "totalUsageTxt", {});
}

std::string QuotaDto::serialize() const
{
    throw std::logic_error("QuotaDto::serialize() is not supported (response-only DTO)");
}

bool QuotaDto::operator==(const QuotaDto& other) const
{
    return absoluteBalance == other.absoluteBalance && balance == other.balance &&
           pending == other.pending && totalUsage == other.totalUsage;
}

std::string ChargeCodeDto::serialize() const
{
    return record_json::ObjectWriter().text("chargeCode", chargeCode).str();
}
