/*
 * Turns the main window's size into layout breakpoints and passes changes on to the registered
 * components. A size or resolution signal from the window reaches one of two slots, which decide
 * by the start-up state whether to evaluate. An evaluation looks both breakpoints up, compares
 * them with the stored pair and walks a copy of the component list. The new pair is stored before
 * a component is called, so an evaluation started from within a notification compares against
 * current values. Removal and running walks cooperate through the shared stack of active walks.
 */
#include "gui/scaling/MainFrameBreakpointController.h"

#include "gui/scaling/BreakpointAwareness.h"
#include "gui/scaling/MainFrameLink.h"
#include "gui/styles/BaseSizes.h"
#include "utils/RegistryActionObserveable.h"

#include <algorithm>
#include <utility>

MainFrameBreakpointController* MainFrameBreakpointController::getInstance()
{
    // Nothing deletes the object, so a component that unregisters late in program exit still finds
    // a live controller.
    static auto* const instance = new MainFrameBreakpointController();
    return instance;
}

int MainFrameBreakpointController::findBreakpoint(const std::vector<int>& breakpoints, int size)
{
    if (breakpoints.empty()) {
        return 0;
    }
    // Starting from the first entry covers a size below all of them. The loop keeps the last
    // match, not the largest, which is why the order matters: for {960, 1200, 1500} a size of 1300
    // ends at 1200 and a size of 500 at 960.
    int found = breakpoints.front();
    for (const int breakpoint : breakpoints) {
        if (breakpoint <= size) {
            found = breakpoint;
        }
    }
    return found;
}

double MainFrameBreakpointController::horizontalRatioBase(int breakpoint)
{
    static const std::pair<int, double> bases[] = {
        {1500, 1680}, {1800, 1920}, {2100, 2240}, {2400, 2560}, {2700, 2905},
        {3000, 3250}, {3600, 3840}, {4200, 5120}, {6000, 6400}, {7200, 7680}};
    // Matches exact breakpoints, so the argument has to be a result of findBreakpoint; a raw width
    // such as 1600 would fall through to 1280.
    for (const auto& [from, base] : bases) {
        if (breakpoint == from) {
            return base;
        }
    }
    return 1280;
}

double MainFrameBreakpointController::verticalRatioBase(int breakpoint)
{
    return breakpoint == 1440 ? 1440 : 1080;
}

MainFrameLink* MainFrameBreakpointController::setMainFrame(MainFrameLink* mainFrame)
{
    MainFrameLink* previous = std::exchange(m_mainFrame, mainFrame);
    if (previous == mainFrame) {
        return previous;
    }
    // The replaced link is still asked for its signals here, so it has to outlive this call.
    if (previous != nullptr) {
        if (MainFrameActionSignals* signals = previous->getMainFrameActionSignals()) {
            signals->disconnect(MainFrameAction::SIZE_CHANGED,
                                &MainFrameBreakpointController::onSizeChanged, this);
            signals->disconnect(MainFrameAction::PPI_CHANGED,
                                &MainFrameBreakpointController::onPPIChanged, this);
        }
    }
    if (mainFrame != nullptr) {
        if (MainFrameActionSignals* signals = mainFrame->getMainFrameActionSignals()) {
            signals->connect(MainFrameAction::SIZE_CHANGED,
                             &MainFrameBreakpointController::onSizeChanged, this);
            signals->connect(MainFrameAction::PPI_CHANGED,
                             &MainFrameBreakpointController::onPPIChanged, this);
        }
    }
    return previous;
}

SlotResult MainFrameBreakpointController::onSizeChanged(MainFrameActionSlotData /*data*/)
{
    // During start-up the window has not got its real size yet; the forced evaluation at its
    // end catches up.
    if (m_mainFrame != nullptr && !m_mainFrame->isMainFrameDuringStartup()) {
        evaluateAndNotify(false);
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult MainFrameBreakpointController::onPPIChanged(MainFrameActionSlotData /*data*/)
{
    // Forced, because a new resolution can leave both breakpoints as they were, and the components
    // would then hear nothing.
    if (m_mainFrame != nullptr && m_mainFrame->isMainFrameDuringStartup()) {
        evaluateAndNotify(true);
    }
    return SlotResult::NEXT_SLOT;
}

void MainFrameBreakpointController::addComponent(BreakpointAwareness* component)
{
    m_components.push_back(component);
}

void MainFrameBreakpointController::removeComponent(BreakpointAwareness* component)
{
    m_components.remove(component);
    // A running walk has its own copy of the list and would still call the component. Its entry is
    // nulled, not erased, so that the walk's index stays valid.
    for (auto* walk : m_activeWalks) {
        std::replace(walk->begin(), walk->end(), component,
                     static_cast<BreakpointAwareness*>(nullptr));
    }
}

void MainFrameBreakpointController::evaluateAndNotify(bool forced)
{
    if (m_mainFrame == nullptr) {
        return;
    }
    const wxSize size = m_mainFrame->getMainFrameSize();
    const int horizontal = findBreakpoint(HORIZONTAL_BREAKPOINTS, size.GetWidth());
    const int vertical = findBreakpoint(VERTICAL_BREAKPOINTS, size.GetHeight());
    const bool horizontalChanged = horizontal != m_horizontalBreakpoint;
    const bool verticalChanged = vertical != m_verticalBreakpoint;
    m_horizontalBreakpoint = horizontal;
    m_verticalBreakpoint = vertical;
    if (!horizontalChanged && !verticalChanged && !forced) {
        return;
    }
    const double ratioBase = horizontalRatioBase(horizontal);
    const BreakpointEvent event(horizontalChanged || forced, horizontal, ratioBase,
                                verticalChanged || forced, vertical, verticalRatioBase(vertical),
                                forced);

    // A component added by a notification enters the list but not this copy.
    std::vector<BreakpointAwareness*> walk(m_components.begin(), m_components.end());
    m_activeWalks.push_back(&walk);
    // Takes the pointer to the local walk off the stack even when a component throws; a leftover
    // would dangle and be written to by the next removal. Nested evaluations push and pop in stack
    // order, so the last entry is this walk's own.
    struct PopWalk {
        std::vector<std::vector<BreakpointAwareness*>*>& walks;
        ~PopWalk() { walks.pop_back(); }
    } popWalk{m_activeWalks};
    for (std::size_t i = 0; i < walk.size(); ++i) {
        if (walk[i] == nullptr) {
            continue;
        }
        walk[i]->setHorizontalRatioBase(ratioBase);
        walk[i]->notify(event);
        // The notification may have removed or even destroyed this component, which nulls its
        // entry, so the entry is tested again.
        if (walk[i] != nullptr) {
            walk[i]->setHorizontalBreakpoint(horizontal);
        }
    }
}
