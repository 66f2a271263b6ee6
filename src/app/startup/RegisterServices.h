#pragma once

struct ServiceStartup;

/// Hands the service settings to the transport: the AI service's server list, the client
/// credentials, the proxy password and the manager of the AI settings.
void configureServiceTransport(const ServiceStartup& startup);

/// Puts `configureServiceTransport` and the stop of the status checks into the hooks.
void registerServices();
