#pragma once

#include "services/transport/RequestThreadCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

/// The window test programs that link the service clients call this once on their main thread:
/// a request or WebSocket handshake made there (where it would freeze the window against a slow
/// server) fails the test that made it. Tests that drive a client directly, outside every
/// window, hold a `RequestThreadCheck::Allowance`.
inline void failRequestsOnTheMainThread()
{
    RequestThreadCheck::install(std::this_thread::get_id(), [](const std::string& request) {
        ADD_FAILURE() << "A request on the main thread, where a slow server freezes the window: "
                      << request;
    });
}
