#pragma once

#include "services/transport/Q7Error.h"

#include <memory>
#include <optional>

class Q7RestClient;

/// The kinds of request that the transcription client tells apart in its REST errors.
inline constexpr RequestContextType REQUEST_CONTEXT_LOGIN = 1;
inline constexpr RequestContextType REQUEST_CONTEXT_LOGGED_IN = 2;
inline constexpr RequestContextType REQUEST_CONTEXT_POLLING = 4;

/// What the transport needs of the user's session with the service, which the transcription
/// client owns. The defaults stand for no session: nothing to log out, no user client.
class TranscriptionSession {
public:
    virtual ~TranscriptionSession() = default;
    /// Forces a logout because the service could not be reached.
    virtual void handleConnectivityLost() {}
    /// Reports the service under maintenance and logs the user out.
    virtual void handleMaintenance(const Q7RestError& /*error*/,
                                   std::optional<int> /*retryAfterSeconds*/)
    {
    }
    /// A REST client with the stored user credentials; empty when no user is logged in.
    virtual std::shared_ptr<Q7RestClient> createRawClient() { return nullptr; }

    /// The installed session (the do-nothing one until the transcription client installs its
    /// own). Safe from any thread.
    static std::shared_ptr<TranscriptionSession> get();
    /// Puts `session` in force (null restores the default); main thread, at start-up or in tests.
    static void install(std::shared_ptr<TranscriptionSession> session);
};
