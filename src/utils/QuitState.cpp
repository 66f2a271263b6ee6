/*
 * Holds the quit as one atomic flag that worker threads can read, beside a scope count and a
 * listener list that have no lock and belong to the main thread. begin raises the flag before it
 * calls the listeners, so a callback that asks isUnderWay already sees the quit.
 */
#include "utils/QuitState.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace {

std::atomic<bool>& underWay()
{
    static std::atomic<bool> flag{false};
    return flag;
}

int& askingScopes()
{
    static int scopes = 0;
    return scopes;
}

std::vector<QuitState::Listener*>& listeners()
{
    static std::vector<QuitState::Listener*> all;
    return all;
}

}  // namespace

bool QuitState::isUnderWay()
{
    return underWay().load(std::memory_order_acquire);
}

bool QuitState::mayAsk()
{
    return !isUnderWay() || askingScopes() > 0;
}

void QuitState::begin()
{
    // The exchange returns the former value, so a repeated begin does not call the listeners
    // again.
    if (underWay().exchange(true, std::memory_order_acq_rel)) {
        return;
    }
    // A listener told may end a wait whose listener goes with it, or make another: only those
    // still listening are told.
    const std::vector<Listener*> told = listeners();
    for (auto it = told.rbegin(); it != told.rend(); ++it) {
        const std::vector<Listener*>& now = listeners();
        // The search compares addresses only, so a listener destroyed by an earlier callback is
        // not dereferenced. An empty function is skipped because calling it would throw.
        if (std::find(now.begin(), now.end(), *it) != now.end() && (*it)->m_onQuit) {
            (*it)->m_onQuit();
        }
    }
}

void QuitState::withdraw()
{
    underWay().store(false, std::memory_order_release);
}

void QuitState::reset()
{
    underWay().store(false, std::memory_order_release);
}

QuitState::Asking::Asking()
{
    ++askingScopes();
}

QuitState::Asking::~Asking()
{
    --askingScopes();
}

QuitState::Listener::Listener(std::function<void()> onQuit) : m_onQuit(std::move(onQuit))
{
    listeners().push_back(this);
}

QuitState::Listener::~Listener()
{
    std::vector<Listener*>& all = listeners();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}
