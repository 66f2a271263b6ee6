#pragma once

#include <memory>

class Q7RestClient;

/// The kinds of request in which a REST error arose; the transcription client defines what
/// they mean for it (1 an explicit login, 2 a call made while logged in, 4 periodic polling).
using RequestContextType = int;

/// The request in whose course a REST error arose: its kind and the client that made it, from
/// which a handler reads the failing answer's details (such as its Retry-After header).
struct RestRequestContext {
    RequestContextType type = 0;
    std::shared_ptr<Q7RestClient> client;
};
