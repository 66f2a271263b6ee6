#include "gui/accountprefs/AccountPageRequests.h"

#include "gui/draw/CursorManager.h"
#include "utils/ExceptionLogging.h"

#include <wx/window.h>

#include <iterator>

std::optional<Q7RestError> CallErrors::first(Q7XEvent event) const
{
    const auto found = m_errors.find(event);
    if (found == m_errors.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<Q7RestError> CallErrors::latest(Q7XEvent event) const
{
    const auto [begin, end] = m_errors.equal_range(event);
    if (begin == end) {
        return std::nullopt;
    }
    return std::prev(end)->second;
}

AccountPageRequests::AccountPageRequests(wxWindow& page, std::string threadName,
                                         BusyChanged busyChanged)
    : m_page(page), m_busyChanged(std::move(busyChanged)), m_fetch(std::move(threadName))
{
}

AccountPageRequests::~AccountPageRequests()
{
    m_fetch.stop();
    if (m_busy) {
        CursorManager::getInstance()->reset(this);
    }
}

bool AccountPageRequests::start(BackgroundFetch::Fetch fetch)
{
    const bool started =
        m_fetch.start([this, fetch = std::move(fetch)]() -> BackgroundFetch::Apply {
            BackgroundFetch::Apply apply;
            try {
                apply = fetch();
            } catch (...) {
                // The page leaves its working state all the same; the call's events tell the rest.
                ExceptionLogging::logThreadException("account page request");
            }
            return [this, apply = std::move(apply)] {
                setBusy(false);
                if (apply) {
                    apply();
                }
            };
        });
    if (started) {
        setBusy(true);
    }
    return started;
}

void AccountPageRequests::setBusy(bool busy)
{
    m_busy = busy;
    if (busy) {
        CursorManager::getInstance()->busy(&m_page, this);
    } else {
        CursorManager::getInstance()->reset(this);
    }
    if (m_busyChanged) {
        m_busyChanged(busy);
    }
}
