#include "services/transcription/Q7XClient.h"

#include <algorithm>

namespace {
std::size_t q7xEventCount()
{
    return static_cast<std::size_t>(std::count(Q7XEventString.begin(), Q7XEventString.end(), ',')) +
           1;
}
}  // namespace

Q7XEventObserveable::Q7XEventObserveable()
    : RegistryActionObserveable<Q7XEvent, Q7XEventSlotData>(q7xEventCount())
{
}

Q7XClient* Q7XClient::getInstance()
{
    static Q7XClient* const instance = new Q7XClient();
    return instance;
}

void Q7XClient::setLoggedIn(bool loggedIn)
{
    if (m_loggedIn.exchange(loggedIn) == loggedIn) {
        return;
    }
    notifyQ7XEvent(loggedIn ? Q7XEvent::LOGGED_IN : Q7XEvent::LOGGED_OUT);
}
