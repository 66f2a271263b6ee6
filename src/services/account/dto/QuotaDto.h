#pragma once

#include "services/transport/DTOMapper.h"

#include <string>
#include <utility>

/// The user's transcription quota; each number has a text companion that the service words and
/// the program shows unchanged. Only read from the service.
class QuotaDto : public DTOMapper<QuotaDto> {
public:
    void deserializeJson(json_t* json) override;
    /// Throws `std::logic_error`: the quota is never sent.
    std::string serialize() const override;

    /// The four numbers; texts and links take no part.
    bool operator==(const QuotaDto& other) const;
    bool operator!=(const QuotaDto& other) const { return !(*this == other); }

    int absoluteBalance = 0;
    int balance = 0;
    int pending = 0;
    int totalUsage = 0;
    std::string absoluteBalanceTxt;
    std::string balanceTxt;
    std::string pendingTxt;
    std::string totalUsageTxt;
};

/// A voucher code sent to the service; never read.
class ChargeCodeDto : public DTOMapper<ChargeCodeDto> {
public:
    ChargeCodeDto() = default;
    explicit ChargeCodeDto(std::string code) : chargeCode(std::move(code)) {}

    /// Leaves the record as it is.
    void deserializeJson(json_t* /*json*/) override {}
    std::string serialize() const override;

    std::string chargeCode;
};
