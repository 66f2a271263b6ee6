#pragma once

#include "services/transport/DTOMapper.h"

#include <string>

/// A security code that the user types or that the service hands out, with its state.
class SecurityCode : public DTOMapper<SecurityCode> {
public:
    SecurityCode() = default;

    void deserializeJson(json_t* json) override;
    /// {"securityCode", "expired", "length"}.
    std::string serialize() const override;

    std::string securityCode;
    bool expired = false;
    int length = 0;
};

/// A security code with the account's e-mail address, for the password reset.
class SecurityCodeAndMail : public SecurityCode {
public:
    SecurityCodeAndMail() = default;
    SecurityCodeAndMail(std::string mail, std::string code);

    /// The security code's fields, then "email".
    void deserializeJson(json_t* json) override;
    /// {"email", "securityCode"}: the code's state is not sent.
    std::string serialize() const override;

    std::string email;
};

namespace record_json {
/// Reads "_embedded"."securityCode" into `code` (with its own links) when it is an object;
/// whether it was.
bool readEmbeddedSecurityCode(json_t* json, SecurityCode& code);
}  // namespace record_json
