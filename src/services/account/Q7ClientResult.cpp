#include "services/account/Q7ClientResult.h"

#include "services/transport/Q7RestClient.h"

#include <cstring>

namespace account_client {

Q7RestError lastError(const Q7RestClient& client)
{
    return {client.getResponseStatusCode(), client.getResponseString()};
}

Q7RestError lastErrorRecord(const std::shared_ptr<Q7RestClient>& client)
{
    return Q7RestError::createFromDTO(client);
}

bool hasReasonCode(const Q7RestError& error, const char* code)
{
    const wxString& reason = error.getReasonStr();
    return reason.length() == 5 && std::strlen(code) == 5 && reason == code;
}

}  // namespace account_client
