#include "services/account/dto/SecurityCode.h"

#include "services/account/dto/RecordJson.h"

#include <utility>

void SecurityCode::deserializeJson(json_t* json)
{
    securityCode = readString(json, "securityCode", {});
    expired = record_json::readFlag(json, "expired");
    length = readInt(json, "length", 0);
}

std::string SecurityCode::serialize() const
{
    return record_json::ObjectWriter()
        .text("securityCode", securityCode)
        .flag("expired", expired)
        .number("length", length)
        .str();
}

SecurityCodeAndMail::SecurityCodeAndMail(std::string mail, std::string code)
    : email(std::move(mail))
{
    securityCode = std::move(code);
}

void SecurityCodeAndMail::deserializeJson(json_t* json)
{
    SecurityCode::deserializeJson(json);
    email = readString(json, "email", {});
}

std::string SecurityCodeAndMail::serialize() const
{
    return record_json::ObjectWriter()
        .text("email", email)
        .text("securityCode", securityCode)
        .str();
}

namespace record_json {

bool readEmbeddedSecurityCode(json_t* json, SecurityCode& code)
{
    json_t* embedded = objectMember(objectMember(json, "_embedded"), "securityCode");
    if (embedded == nullptr) {
        return false;
    }
    code.links = SecurityCode::readLinks(embedded);
    code.deserializeJson(embedded);
    return true;
}

}  // namespace record_json
