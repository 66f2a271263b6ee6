/*
 * Derives the program's element style from the main window's horizontal breakpoint and the
 * space-saving preference, and leads the registered components through each change. Breakpoint
 * events and preference changes both end in `evaluateAndNotify`, which works on a snapshot of the
 * components, priority ones first. `m_activeWalks` lists the snapshots in use, so that
 * `removeElementStyleAwarenessComponent` can clear a component from them in the middle of a walk.
 */
#include "gui/scaling/ElementStyleAwarenessController.h"

#include "gui/scaling/ElementStyleAwareness.h"
#include "gui/scaling/MainFrameLink.h"

#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>
#include <iterator>

ElementStyleAwarenessController* ElementStyleAwarenessController::getInstance()
{
    // Created on the first call and not deleted at exit, so components with static lifetime can
    // still unregister while the program shuts down.
    static auto* const instance = [] {
        auto* made = new ElementStyleAwarenessController(mainPrefs);
        made->m_followsMainPrefs = true;
        return made;
    }();
    return instance;
}

PreferenceManager* ElementStyleAwarenessController::preferences() const
{
    // The shared instance reads the global pointer on every call, so it follows a later change of
    // `mainPrefs`; other instances keep the pointer they were given.
    return m_followsMainPrefs ? mainPrefs : m_preferences;
}

ElementStyleAwarenessController::ElementStyleAwarenessController(PreferenceManager* preferences)
    : m_preferences(preferences)
{
    if (m_preferences != nullptr) {
        m_preferences->registerObserver(this, PREFID_SPACE_SAVING_MODE, false);
    }
}

ElementStyleAwarenessController::~ElementStyleAwarenessController()
{
    if (m_preferences != nullptr) {
        m_preferences->deregisterObserver(this);
    }
}

void ElementStyleAwarenessController::Registrations::pushFront(ElementStyleAwareness* component)
{
    m_order.push_front(component);
    // The stored iterator lets `remove` erase without searching the order. This needs a container
    // whose iterators survive other insertions and erasures, as those of a list do.
    m_entries[component].push_back(m_order.begin());
}

void ElementStyleAwarenessController::Registrations::pushBack(ElementStyleAwareness* component)
{
    m_order.push_back(component);
    m_entries[component].push_back(std::prev(m_order.end()));
}

void ElementStyleAwarenessController::Registrations::remove(ElementStyleAwareness* component)
{
    const auto found = m_entries.find(component);
    if (found == m_entries.end()) {
        return;
    }
    // A component pushed more than once has several entries, and all of them go.
    for (const Order::iterator entry : found->second) {
        m_order.erase(entry);
    }
    m_entries.erase(found);
}

void ElementStyleAwarenessController::addElementStyleAwarenessComponent(
    ElementStyleAwareness* component)
{
    // Newest first, in contrast to priority components, which keep their order of registration.
    m_components.pushFront(component);
}

void ElementStyleAwarenessController::addPriorityComponent(ElementStyleAwareness* component)
{
    m_priorityComponents.pushBack(component);
}

void ElementStyleAwarenessController::removeElementStyleAwarenessComponent(
    ElementStyleAwareness* component)
{
    // Priority components are meant to live until the end, but one that is destroyed anyway
    // must not stay behind as a dangling entry.
    m_components.remove(component);
    m_priorityComponents.remove(component);
    for (Walk* walk : m_activeWalks) {
        // Cleared rather than erased, so the size and indexes of a running walk stay valid. The
        // cast gives both values the one type that std::replace expects.
        std::replace(walk->begin(), walk->end(), component,
                     static_cast<ElementStyleAwareness*>(nullptr));
    }
}

double ElementStyleAwarenessController::mainFrameScale() const
{
    return m_mainFrame != nullptr ? m_mainFrame->getMainFrameScale() : 1.0;
}

// Both limits are inclusive and grow with the scale. At 1.0, 1200 is extra small, 1201 to 1500
// small and 1501 normal; at 1.5 the limits are 1800 and 2250.
ElementStyle ElementStyleAwarenessController::determineElementStyle(int breakpoint) const
{
    const double scale = mainFrameScale();
    const int extraSmallLimit = static_cast<int>(1200 * scale);
    const int smallLimit = static_cast<int>(1500 * scale);
    if (breakpoint <= extraSmallLimit) {
        return ELEMENT_STYLE_EXTRA_SMALL;
    }
    if (breakpoint <= smallLimit) {
        return ELEMENT_STYLE_SMALL;
    }
    return ELEMENT_STYLE_NORMAL;
}

ElementStyleAwarenessController::Walk ElementStyleAwarenessController::snapshot() const
{
    Walk components;
    m_priorityComponents.appendTo(components);
    m_components.appendTo(components);
    return components;
}

void ElementStyleAwarenessController::walk(
    Walk& components, const std::function<void(ElementStyleAwareness*)>& function)
{
    // Indexes, not iterators: the function may remove components, which clears their entries.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i] != nullptr) {
            function(components[i]);
        }
    }
}

namespace {
/// Keeps a walk's list known to the removals for as long as the walk runs.
class ActiveWalk {
public:
    ActiveWalk(std::vector<std::vector<ElementStyleAwareness*>*>& walks,
               std::vector<ElementStyleAwareness*>& components)
        : m_walks(walks)
    {
        m_walks.push_back(&components);
    }
    ActiveWalk(const ActiveWalk&) = delete;
    ActiveWalk& operator=(const ActiveWalk&) = delete;
    // Removing the last entry is right because walks nest: one started inside another ends first.
    ~ActiveWalk() { m_walks.pop_back(); }

private:
    std::vector<std::vector<ElementStyleAwareness*>*>& m_walks;
};
}  // namespace

void ElementStyleAwarenessController::process(
    const std::function<void(ElementStyleAwareness*)>& function)
{
    // Works on a copy, because the function may register or remove components; one registered
    // meanwhile is not visited by this walk.
    Walk components = snapshot();
    // Declared after the list, so it is destroyed first and `m_activeWalks` never points to a list
    // that is gone.
    ActiveWalk active(m_activeWalks, components);
    walk(components, function);
}

void ElementStyleAwarenessController::setStyleChangeInProgress(bool inProgress)
{
    process([inProgress](ElementStyleAwareness* component) {
        component->setStyleChangeInProgress(inProgress);
    });
}

void ElementStyleAwarenessController::evaluateAndNotify(ElementStyleSource source, bool forced)
{
    PreferenceManager* const prefs = preferences();
    const bool spaceSaving = prefs != nullptr && prefs->GetPrefBool(PREFID_SPACE_SAVING_MODE);
    if (prefs != nullptr) {
        // Up to this limit the style is extra small with or without space saving, so the
        // preference is enabled only where it makes a difference. This runs before the early
        // return, because the limit can be crossed without a change of style.
        if (m_horizontalBreakpoint > static_cast<int>(1200 * mainFrameScale())) {
            prefs->Enable(PREFID_SPACE_SAVING_MODE);
        } else {
            prefs->Disable(PREFID_SPACE_SAVING_MODE);
        }
    }
    // Space saving overrides the width: at breakpoint 1600 and scale 1.0 the style is normal
    // without it and extra small with it.
    const ElementStyle newStyle =
        spaceSaving ? ELEMENT_STYLE_EXTRA_SMALL : determineElementStyle(m_horizontalBreakpoint);
    if (newStyle == m_elementStyle && !forced) {
        return;
    }

    // One list for the whole change, so that every step reaches the same components.
    Walk components = snapshot();
    ActiveWalk active(m_activeWalks, components);
    const ElementStyleEvent event(newStyle, source);
    // Every component is marked before the first one is updated, and each step finishes for all
    // before the next starts, so a component can rely on the others having completed the earlier
    // steps. One removed on the way is skipped from then on.
    walk(components, [](ElementStyleAwareness* c) { c->setStyleChangeInProgress(true); });
    walk(components, [&event](ElementStyleAwareness* c) { c->updateElementStyle(event); });
    walk(components, [&event](ElementStyleAwareness* c) { c->beforeElementStyleChange(event); });
    walk(components, [&event](ElementStyleAwareness* c) { c->notifyElementStyleChange(event); });
    walk(components, [&event](ElementStyleAwareness* c) { c->afterElementStyleChange(event); });
    // Until here the controller's field holds the style before the change; the steps get the new
    // one from the event.
    m_elementStyle = newStyle;
    walk(components, [](ElementStyleAwareness* c) { c->setStyleChangeInProgress(false); });
}

void ElementStyleAwarenessController::onBreakpointChange(const BreakpointEvent& event)
{
    if (!event.isHorizontalBreakpointChanged()) {
        return;
    }
    // Kept so that a later preference change can be evaluated without a new breakpoint event.
    m_horizontalBreakpoint = event.getNewHorizontalBreakpoint();
    evaluateAndNotify(BREAKPOINT, event.isForced());
}

// The name is ignored because the constructor registers this observer for the space-saving
// preference alone.
void ElementStyleAwarenessController::onPreferenceEvent(wxString, PreferenceEventType type)
{
    if (type != CHANGED) {
        return;
    }
    // A negative breakpoint skips the evaluation, but the main frame is still refreshed below.
    if (m_horizontalBreakpoint >= 0) {
        evaluateAndNotify(PREFERENCE, false);
    }
    if (m_mainFrame != nullptr) {
        // Follows the evaluation, so the panel and toolbar are laid out after the components took
        // their new style. Freezing holds back repainting until the matching thaw, which shows the
        // result in one go.
        m_mainFrame->freezeMainFrame();
        m_mainFrame->refreshMainPanel();
        if (m_toolBar != nullptr) {
            m_toolBar->reLayout();
        }
        m_mainFrame->thawMainFrame();
    }
}
