// The user's default options for new jobs, kept at the service.
#include "services/transcription/Q7XClient.h"
#include "services/transport/Q7RestClient.h"
#include "utils/Converter.h"

#include <Poco/Net/NetException.h>
#include <jansson.h>

#include <cstdio>

// Reads and stores the user's default job options as JSON at the service. Both directions sign in
// through doLogin(), then step from the root to "myuser" and on to "defaultOpts", so the order of
// these requests matters. Reading falls back to default-constructed options without a client, on a
// missing resource, an HTTP exception or a status other than 200; storing returns nothing. HTTP
// exceptions reach the user's side through handleError() in either case.
Q7XJobOptions Q7XClient::getUserJobOptions()
{
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return Q7XJobOptions();
    }
    try {
        client->navigateToRoot();
        if (!client->resourceGet("myuser") || !client->resourceGet("defaultOpts")) {
            return Q7XJobOptions();
        }
    } catch (const Poco::Net::HTTPException&) {
        handleError(Q7XEvent::Q7REC_ERROR,
                    Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                    RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
        return Q7XJobOptions();
    }
    if (client->getResponseStatusCode() != 200) {
        return Q7XJobOptions();
    }
    json_error_t error;
    json_t* json = json_loads(client->getResponseString().c_str(), 0, &error);
    if (json == nullptr) {
        std::puts("No valid JSON");
    }
    Q7XJobOptions options(json);
    json_decref(json);
    return options;
}

void Q7XClient::setUserJobOptions(const Q7XJobOptions& options)
{
    std::shared_ptr<Q7RestClient> client = doLogin(true, REQUEST_CONTEXT_LOGGED_IN);
    if (!client) {
        return;
    }
    json_t* json = options.asJsonObject();
    const std::string text = Converter::json2str(json);
    // The text is a copy of its own, so the JSON object can be released before the requests, which
    // may throw.
    json_decref(json);
    try {
        client->navigateToRoot();
        if (client->resourceGet("myuser")) {
            client->resourcePut("defaultOpts", text);
        }
    } catch (const Poco::Net::HTTPException&) {
        handleError(Q7XEvent::Q7REC_ERROR,
                    Q7RestError(client->getResponseStatusCode(), client->getResponseString()),
                    RestRequestContext{REQUEST_CONTEXT_LOGGED_IN, nullptr});
    }
}
