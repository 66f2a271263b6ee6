#pragma once

struct ServiceStartup;

/// Hands the service settings to the transport: the AI service's server list, the client
/// credentials, the proxy password and the manager of the AI settings.
void configureServiceTransport(const ServiceStartup& startup);

/// Puts `configureServiceTransport` and the stop of the status checks into the hooks.
void registerServices();

/// Reports every request and WebSocket handshake started on the calling thread (the main thread),
/// where a slow server would freeze the window: a log line and a failed assertion. Debug builds
/// of the program turn it on at start-up, so that a walk through the windows finds any left.
void reportRequestsOnTheMainThread();
