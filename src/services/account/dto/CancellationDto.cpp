#include "services/account/dto/CancellationDto.h"

#include "services/account/dto/RecordJson.h"

void CancellationDto::deserializeJson(json_t* json)
{
    hasSecurityCode = record_json::readEmbeddedSecurityCode(json, securityCode);
}
