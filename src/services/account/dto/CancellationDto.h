#pragma once

#include "services/account/dto/SecurityCode.h"
#include "services/transport/DTOMapper.h"

#include <string>

/// The answer of the account's cancellation resource, with the data of the security code the
/// service sent for it.
class CancellationDto : public DTOMapper<CancellationDto> {
public:
    /// Replaces `securityCode` only when the answer embeds one.
    void deserializeJson(json_t* json) override;
    /// "{}".
    std::string serialize() const override { return "{}"; }

    bool hasSecurityCode = false;
    SecurityCode securityCode;
};
