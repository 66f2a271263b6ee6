#pragma once

#include "services/transport/DTOMapper.h"

#include <string>

/// The state of an account verification.
class Verification : public DTOMapper<Verification> {
public:
    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    bool verificationPending = false;
    std::string verificationCode;
    int codeLength = 0;
    bool verificationCodeExpired = false;
};

/// The answer to a password-reset request.
class PasswordLossResponse : public DTOMapper<PasswordLossResponse> {
public:
    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    bool passwordUpdatePending = false;
    int passwordCodeLength = 0;
};
