#include "services/account/dto/Verification.h"

#include "services/account/dto/RecordJson.h"

void Verification::deserializeJson(json_t* json)
{
    verificationPending = record_json::readFlag(json, "verificationPending");
    verificationCode = readString(json, "verificationCode", {});
    codeLength = readInt(json, "codeLength", 0);
    verificationCodeExpired = record_json::readFlag(json, "verificationCodeExpired");
}

std::string Verification::serialize() const
{
    return record_json::ObjectWriter()
        .flag("verificationPending", verificationPending)
        .text("verificationCode", verificationCode)
        .number("codeLength", codeLength)
        .flag("verificationCodeExpired", verificationCodeExpired)
        .str();
}

void PasswordLossResponse::deserializeJson(json_t* json)
{
    passwordUpdatePending = record_json::readFlag(json, "passwordUpdatePending");
    passwordCodeLength = readInt(json, "passwordCodeLength", 0);
}

std::string PasswordLossResponse::serialize() const
{
    return record_json::ObjectWriter()
        .flag("passwordUpdatePending", passwordUpdatePending)
        .number("passwordCodeLength", passwordCodeLength)
        .str();
}
