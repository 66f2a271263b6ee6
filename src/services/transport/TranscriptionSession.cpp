/*
 * Keeps one process-wide session behind a function-local mutex. get() returns a shared_ptr copy
 * taken under the lock, so a caller's session stays alive even when install() replaces it while
 * the caller still uses it.
 */
#include "services/transport/TranscriptionSession.h"

#include <mutex>

namespace {

std::mutex& sessionMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<TranscriptionSession>& installed()
{
    static std::shared_ptr<TranscriptionSession> session = std::make_shared<TranscriptionSession>();
    return session;
}

}  // namespace

std::shared_ptr<TranscriptionSession> TranscriptionSession::get()
{
    const std::lock_guard lock(sessionMutex());
    return installed();
}

void TranscriptionSession::install(std::shared_ptr<TranscriptionSession> session)
{
    const std::lock_guard lock(sessionMutex());
    installed() = session ? std::move(session) : std::make_shared<TranscriptionSession>();
}
