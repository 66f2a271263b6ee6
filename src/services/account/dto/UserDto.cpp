#include "services/account/dto/UserDto.h"

#include "services/account/dto/RecordJson.h"

void UserDto::deserializeJson(json_t* json)
{
    firstName = readString(json, "firstName", {});
    lastName = readString(json, "lastName", {});
    locale = readString(json, "locale", {});
    verificationPending = record_json::readFlag(json, "verificationPending");
}

std::string UserDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("firstName", firstName)
        .text("lastName", lastName)
        .text("locale", locale)
        .str();
}

void LocaleDto::deserializeJson(json_t* json)
{
    locale = readString(json, "locale", {});
}

std::string LocaleDto::serialize() const
{
    return record_json::ObjectWriter().text("locale", locale).str();
}

void UserCredentialsStatusDto::deserializeJson(json_t* json)
{
    email = readString(json, "email", {});
    keyringKey = readString(json, "keyringKey", {});
    emailUpdatePending = record_json::readFlag(json, "emailUpdatePending");
    waitingEmail = readString(json, "waitingEmail", {});
    passwordUpdatePending = record_json::readFlag(json, "passwordUpdatePending");
    hasSecurityCode = record_json::readEmbeddedSecurityCode(json, securityCode);
}

std::string UserCredentialsStatusDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("email", email)
        .text("keyringKey", keyringKey)
        .flag("emailUpdatePending", emailUpdatePending)
        .text("waitingEmail", waitingEmail)
        .flag("passwordUpdatePending", passwordUpdatePending)
        .str();
}
