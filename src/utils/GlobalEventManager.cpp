#include "utils/GlobalEventManager.h"

#include "utils/GlobalEventCatcher.h"

#include <wx/event.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

struct Registry {
    std::map<int, std::vector<GlobalEventCatcher*>> catcherMap;
    // Counts the changes that shift positions under a running pass (a put-first registration or
    // a removal); a pass that sees it change starts again from the front. A count rather than a
    // flag, so that a nested pass (a catcher running a modal loop) does not hide a change from
    // the pass around it.
    std::uint64_t shifts = 0;
    GlobalEventManager::OutsideLimitTest outsideLimit;
};

// Never destroyed: catchers with static storage may deregister during process exit.
Registry& registry()
{
    static Registry* instance = new Registry();
    return *instance;
}

}  // namespace

GlobalEventManager::OutsideLimitTest GlobalEventManager::setOutsideLimitTest(OutsideLimitTest test)
{
    return std::exchange(registry().outsideLimit, std::move(test));
}

void GlobalEventManager::registerCatcher(GlobalEventCatcher* catcher, int eventType, bool putFirst)
{
    Registry& r = registry();
    auto& list = r.catcherMap[eventType];
    if (std::find(list.begin(), list.end(), catcher) != list.end()) {
        return;
    }
    if (putFirst) {
        list.insert(list.begin(), catcher);
        ++r.shifts;
    } else {
        list.push_back(catcher);
    }
}

void GlobalEventManager::deregisterCatcher(GlobalEventCatcher* catcher, int eventType)
{
    Registry& r = registry();
    auto& list = r.catcherMap[eventType];
    auto found = std::find(list.begin(), list.end(), catcher);
    if (found != list.end()) {
        list.erase(found);
        ++r.shifts;
    }
}

void GlobalEventManager::deregisterCatcher(GlobalEventCatcher* catcher)
{
    for (auto& [type, list] : registry().catcherMap) {
        deregisterCatcher(catcher, type);
    }
}

std::size_t GlobalEventManager::size()
{
    std::size_t count = 0;
    for (const auto& [type, list] : registry().catcherMap) {
        count += list.size();
    }
    return count;
}

bool GlobalEventManager::handleEvent(wxEvent& event, wxWindow* limit)
{
    Registry& r = registry();
    // A reference into the map stays valid when catchers add entries for other types.
    const auto& list = r.catcherMap[event.GetEventType()];
    if (list.empty()) {
        return true;
    }
    std::vector<GlobalEventCatcher*> called;
    std::uint64_t seenShifts = r.shifts;
    for (std::size_t position = 0; position < list.size();) {
        GlobalEventCatcher* catcher = list[position];
        if (std::find(called.begin(), called.end(), catcher) != called.end()) {
            ++position;
            continue;
        }
        if (limit != nullptr && r.outsideLimit && r.outsideLimit(limit, event.GetEventObject())) {
            return false;
        }
        if (!catcher->handleEvent(event)) {
            return false;
        }
        called.push_back(catcher);
        if (r.shifts != seenShifts) {
            seenShifts = r.shifts;
            position = 0;
        } else {
            ++position;
        }
    }
    return true;
}
