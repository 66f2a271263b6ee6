/*
 * Runs one piece of network work at a time on a worker thread and hands its result to the main
 * thread as a queued event. The worker runs inside a token scope, so clients added to the current
 * token can be stopped from the main thread. The busy flag goes up in start and comes down in the
 * queued hand-over or in stop, which sets the token's flag, joins the worker and then drops queued
 * events, in that order.
 */
#include "services/transport/BackgroundFetch.h"

#include "services/transport/Q7RestClient.h"
#include "utils/PendingEvents.h"
#include "utils/SafeThread.h"

#include <wx/event.h>

#include <utility>

namespace {

// One slot per thread, so a scope opened on one worker is not seen by another.
thread_local ClientStopToken* currentToken = nullptr;

}  // namespace

void ClientStopToken::add(const std::shared_ptr<Q7RestClient>& client)
{
    if (!client) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_clients, [](const auto& weak) { return weak.expired(); });
        m_clients.push_back(client);
    }
    // The flag is read after the insertion, while stopAll sets it before reading the list, so a
    // client added during a stop is caught by at least one side. Both may catch it, so requestStop
    // can be called twice.
    if (m_stopped.load()) {
        client->requestStop();
    }
}

void ClientStopToken::stopAll()
{
    m_stopped.store(true);
    // Strong references keep the clients alive while requestStop runs outside the lock.
    std::vector<std::shared_ptr<Q7RestClient>> clients;
    {
        const std::lock_guard lock(m_mutex);
        for (const auto& weak : m_clients) {
            if (auto client = weak.lock()) {
                clients.push_back(std::move(client));
            }
        }
    }
    for (const auto& client : clients) {
        client->requestStop();
    }
}

ClientStopToken* ClientStopToken::current()
{
    return currentToken;
}

ClientStopToken::Scope::Scope(ClientStopToken& token) : m_previous(currentToken)
{
    currentToken = &token;
}

ClientStopToken::Scope::~Scope()
{
    currentToken = m_previous;
}

BackgroundFetch::BackgroundFetch(std::string threadName)
    : m_threadName(std::move(threadName)), m_handler(std::make_unique<wxEvtHandler>())
{
}

BackgroundFetch::~BackgroundFetch()
{
    stop();
}

bool BackgroundFetch::start(Fetch fetch)
{
    if (m_stopped || m_busy.load()) {
        return false;
    }
    if (m_thread.joinable()) {
        m_thread.join();  // it has handed its result over already
    }
    m_busy.store(true);
    m_token = std::make_shared<ClientStopToken>();
    wxEvtHandler* const handler = m_handler.get();
    m_thread = SafeThread::create(m_threadName,
                                  [this, handler, token = m_token, fetch = std::move(fetch)]() {
                                      // However the fetch ends, the main thread joins this thread
                                      // and applies the result (unless the fetch was stopped:
                                      // `stop` joins then).
                                      std::shared_ptr<Apply> apply = std::make_shared<Apply>();
                                      // Declared before the scope, so its destructor runs last,
                                      // after the result is stored or an exception has left it
                                      // empty; an empty result still clears the busy flag.
                                      struct HandOver {
                                          BackgroundFetch* owner;
                                          wxEvtHandler* handler;
                                          ClientStopToken& token;
                                          std::shared_ptr<Apply> apply;
                                          ~HandOver()
                                          {
                                              if (token.isStopped()) {
                                                  return;
                                              }
                                              handler->CallAfter([owner = owner, apply = apply] {
                                                  if (owner->m_thread.joinable()) {
                                                      owner->m_thread.join();
                                                  }
                                                  // Cleared before the result runs, so that the result
                                                  // may itself start the next fetch.
                                                  owner->m_busy.store(false);
                                                  if (*apply) {
                                                      (*apply)();
                                                  }
                                              });
                                          }
                                      } handOver{this, handler, *token, apply};
                                      const ClientStopToken::Scope scope(*token);
                                      *apply = fetch();
                                  });
    return true;
}

void BackgroundFetch::stop()
{
    m_stopped = true;
    if (m_token) {
        m_token->stopAll();
    }
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // The worker may have passed its stop check just before the token was set and queued a
    // hand-over; once it is joined no more can follow, so discarding here catches it.
    discardPendingEvents(*m_handler);
    m_busy.store(false);
}

void BackgroundFetch::restart()
{
    stop();
    m_stopped = false;
}
