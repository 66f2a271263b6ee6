#pragma once

#include "services/account/dto/SecurityCode.h"
#include "services/transport/DTOMapper.h"

#include <string>
#include <utility>

/// The logged-in user of the online service.
class UserDto : public DTOMapper<UserDto> {
public:
    void deserializeJson(json_t* json) override;
    /// {"firstName", "lastName", "locale"}: the verification state is the service's own.
    std::string serialize() const override;

    std::string firstName;
    std::string lastName;
    std::string locale;
    bool verificationPending = false;
};

/// The body of a change of the user's locale.
class LocaleDto : public DTOMapper<LocaleDto> {
public:
    LocaleDto() = default;
    explicit LocaleDto(std::string localeName) : locale(std::move(localeName)) {}

    void deserializeJson(json_t* json) override;
    std::string serialize() const override;

    std::string locale;
};

/// The state of a pending change of the account's e-mail address or password, with the
/// security code the service embeds while the change waits for it.
class UserCredentialsStatusDto : public DTOMapper<UserCredentialsStatusDto> {
public:
    /// Replaces `securityCode` only when the answer embeds one.
    void deserializeJson(json_t* json) override;
    /// The five state members; the embedded code is not sent.
    std::string serialize() const override;

    std::string email;
    std::string keyringKey;
    bool emailUpdatePending = false;
    std::string waitingEmail;
    bool passwordUpdatePending = false;
    bool hasSecurityCode = false;
    SecurityCode securityCode;
};
