#include "services/account/dto/AvvDto.h"

#include "services/account/dto/RecordList.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<AvvStatusCode, const char*>, 4> AVV_STATUS_NAMES{{
    {AvvStatusCode::CANCELLED, "cancelled"},
    {AvvStatusCode::OUTDATED, "outdated"},
    {AvvStatusCode::UNKNOWN, "unknown"},
    {AvvStatusCode::VALID, "valid"},
}};

constexpr std::array<std::pair<GlobalAvvStatusCode, const char*>, 5> GLOBAL_STATUS_NAMES{{
    {GlobalAvvStatusCode::MISSING, "missing"},
    {GlobalAvvStatusCode::OUTDATED, "outdated"},
    {GlobalAvvStatusCode::REQUIREMENTS_MISSING, "requirements_missing"},
    {GlobalAvvStatusCode::VALID, "valid"},
    {GlobalAvvStatusCode::UNKNOWN, "unknown"},
}};

template <class Code, std::size_t N>
Code parseCode(const std::array<std::pair<Code, const char*>, N>& names, const std::string& text,
               Code unknown)
{
    for (const auto& [code, name] : names) {
        if (text == name) {
            return code;
        }
    }
    return unknown;
}

template <class Code, std::size_t N>
std::string codeName(const std::array<std::pair<Code, const char*>, N>& names, Code code)
{
    for (const auto& [known, name] : names) {
        if (known == code) {
            return name;
        }
    }
    return "unknown";
}

}  // namespace

AvvStatusCode AvvDto::parseAvvStatusCode(const std::string& text)
{
    return parseCode(AVV_STATUS_NAMES, text, AvvStatusCode::UNKNOWN);
}

std::string AvvDto::serializeAvvStatusCode(AvvStatusCode code)
{
    return codeName(AVV_STATUS_NAMES, code);
}

void AvvDto::deserializeJson(json_t* json)
{
    version = readString(json, "version", {});
    valid = record_json::readFlag(json, "valid");
    html = readString(json, "html", {});
    dataNature = readString(json, "dataNature", {});
    dataSubjects = readString(json, "dataSubjects", {});
    status = parseAvvStatusCode(readString(json, "status", {}));
    extendedStatus = parseAvvStatusCode(readString(json, "extendedStatus", {}));
    extendedStatusTitle = readString(json, "extendedStatusTitle", {});
    extendedStatusDetail = readString(json, "extendedStatusDetail", {});
    firstName = readString(json, "firstName", {});
    lastName = readString(json, "lastName", {});
    street1 = readString(json, "street1", {});
    street2 = readString(json, "street2", {});
    zipCode = readString(json, "zipCode", {});
    state = readString(json, "state", {});
    city = readString(json, "city", {});
    country = readString(json, "country", {});
    organization = readString(json, "organization", {});
    dateContract = readString(json, "dateContract", {});
    technicalId = readString(json, "technicalId", {});
    locale = readString(json, "locale", {});
}

std::string AvvDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("version", version)
        .flag("valid", valid)
        .text("html", html)
        .text("dataNature", dataNature)
        .text("dataSubjects", dataSubjects)
        .text("status", serializeAvvStatusCode(status))
        .text("extendedStatus", serializeAvvStatusCode(extendedStatus))
        .text("extendedStatusTitle", extendedStatusTitle)
        .text("extendedStatusDetail", extendedStatusDetail)
        .text("firstName", firstName)
        .text("lastName", lastName)
        .text("street1", street1)
        .text("street2", street2)
        .text("zipCode", zipCode)
        .text("state", state)
        .text("city", city)
        .text("country", country)
        .text("organization", organization)
        .text("dateContract", dateContract)
        .text("technicalId", technicalId)
        .text("locale", locale)
        .str();
}

GlobalAvvStatusCode AvvsDto::parseGlobalAvvStatusCode(const std::string& text)
{
    return parseCode(GLOBAL_STATUS_NAMES, text, GlobalAvvStatusCode::UNKNOWN);
}

std::string AvvsDto::serializeGlobalAvvStatusCode(GlobalAvvStatusCode code)
{
    return codeName(GLOBAL_STATUS_NAMES, code);
}

void AvvsDto::deserializeJson(json_t* json)
{
    advs.clear();
    advStatus = parseGlobalAvvStatusCode(readString(json, "advStatus", {}));
    extendedAdvStatus = parseGlobalAvvStatusCode(readString(json, "extendedAdvStatus", {}));
    extendedAdvStatusDetail = readString(json, "extendedAdvStatusDetail", {});
    extendedAdvStatusTitle = readString(json, "extendedAdvStatusTitle", {});
    advs = record_json::readList<AvvDto>(record_json::embeddedOrTopLevelArray(json, "advs"));
}

std::string AvvsDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("advStatus", serializeGlobalAvvStatusCode(advStatus))
        .text("extendedAdvStatus", serializeGlobalAvvStatusCode(extendedAdvStatus))
        .text("extendedAdvStatusDetail", extendedAdvStatusDetail)
        .text("extendedAdvStatusTitle", extendedAdvStatusTitle)
        .value("_embedded", record_json::ObjectWriter::wrap("advs", record_json::writeList(advs)))
        .str();
}

std::optional<AvvDto> AvvsDto::findByTechnicalId(const std::string& technicalId) const
{
    for (const AvvDto& avv : advs) {
        if (avv.technicalId == technicalId) {
            return avv;
        }
    }
    return std::nullopt;
}

void IncomingAvvDto::deserializeJson(json_t* json)
{
    dataNature = readString(json, "dataNature", {});
    dataSubjects = readString(json, "dataSubjects", {});
}

std::string IncomingAvvDto::serialize() const
{
    return record_json::ObjectWriter()
        .text("dataNature", dataNature)
        .text("dataSubjects", dataSubjects)
        .str();
}
