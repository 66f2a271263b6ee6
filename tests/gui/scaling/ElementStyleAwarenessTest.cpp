/*
 * Checks how a controller turns the main window's breakpoint and the space-saving preference into
 * an element style and leads its components through a change. The fixture gives a test its own
 * controller, preference store and fake window; probes write the steps they go through into one
 * log, whose order is then compared. A style change runs the before step over the components, then
 * the on step, then the after step, and the controller takes the new style at the end. The last
 * tests use the process-wide controller, where components register themselves, so they must leave
 * none behind.
 */
#include "gui/scaling/ElementStyleAwareness.h"
#include "gui/scaling/ElementStyleAwarenessController.h"
#include "gui/scaling/MainFrameLink.h"

#include "settings/PreferenceManager.h"
#include "support/TempDir.h"
#include "utils/Definitions.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A controller of its own per test, observing a store of its own.
class TestController : public ElementStyleAwarenessController {
public:
    explicit TestController(PreferenceManager* preferences)
        : ElementStyleAwarenessController(preferences)
    {
    }
    ~TestController() override = default;
};

class FakeMainFrame : public MainFrameLink {
public:
    double getMainFrameScale() const override { return scale; }
    void freezeMainFrame() override { calls.push_back("freeze"); }
    void thawMainFrame() override { calls.push_back("thaw"); }
    void refreshMainPanel() const override { calls.push_back("refresh"); }

    double scale = 1.0;
    mutable std::vector<std::string> calls;
};

class FakeToolBar : public ToolBarLink {
public:
    explicit FakeToolBar(std::vector<std::string>& calls) : m_calls(calls) {}
    void reLayout() override { m_calls.push_back("reLayout"); }

private:
    // Refers to the frame's list, so that tool bar and window calls land in one sequence and their
    // order can be compared.
    std::vector<std::string>& m_calls;
};

/// Records every step it is walked through as "<name>:<step>".
class Probe : public ElementStyleAwareness {
public:
    Probe(std::string name, std::vector<std::string>& log,
          const ElementStyleAwarenessController* controller = nullptr)
        : m_name(std::move(name)), m_log(log), m_controller(controller)
    {
    }

    void beforeElementStyleChange(const ElementStyleEvent& event) override
    {
        record("before", event);
        if (onBefore) {
            onBefore();
        }
    }
    void onElementStyleChange(const ElementStyleEvent& event) override { record("on", event); }
    void afterElementStyleChange(const ElementStyleEvent& event) override
    {
        record("after", event);
    }

    std::function<void()> onBefore;
    /// The controller's style as seen during the last step.
    int controllerStyleDuringChange = -1;
    bool inProgressDuringChange = false;
    ElementStyleSource lastSource = BREAKPOINT;

private:
    void record(const char* step, const ElementStyleEvent& event)
    {
        m_log.push_back(m_name + ":" + step);
        lastSource = event.getSource();
        inProgressDuringChange = isStyleChangeInProgress();
        if (m_controller != nullptr) {
            controllerStyleDuringChange = m_controller->getElementStyle();
        }
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    const ElementStyleAwarenessController* m_controller;
};

BreakpointEvent horizontalEvent(int breakpoint, bool forced = false)
{
    return BreakpointEvent(true, breakpoint, 1280, false, 0, 1080, forced);
}

class RecordingObserver : public PreferenceObserver {
public:
    void onPreferenceEvent(wxString, PreferenceEventType type) override { types.push_back(type); }
    std::vector<PreferenceEventType> types;
};

class ElementStyleAwarenessControllerTest : public ::testing::Test {
protected:
    ElementStyleAwarenessControllerTest() : preferences((dir / "prefs.pref").wstring())
    {
        preferences.Add(PREFID_SPACE_SAVING_MODE, false, true);
        controller = std::make_unique<TestController>(&preferences);
        controller->setMainFrame(&frame);
        controller->setToolBar(&toolBar);
    }

    // The order of these members matters: the store needs the directory for its file, the tool bar
    // binds to the frame's call list, and the controller follows the objects whose addresses it is
    // given, so it is destroyed before them.
    TempDir dir;
    PreferenceManager preferences;
    FakeMainFrame frame;
    FakeToolBar toolBar{frame.calls};
    std::unique_ptr<TestController> controller;
    std::vector<std::string> log;
};

}  // namespace

// The cases fit two limits that grow with the window's scale: up to 1200 times the scale is extra
// small, up to 1500 times is small, anything above is normal. At 2.0 the limits are 2400 and 3000,
// so 3000 is still small and 3600 is normal.
TEST_F(ElementStyleAwarenessControllerTest, BreakpointRuleAtScaleOneAndTwo)
{
    struct Case {
        double scale;
        int breakpoint;
        ElementStyle want;
    };
    const Case cases[] = {
        {1.0, 0, 0},     {1.0, 960, 0},  {1.0, 1200, 0},  {1.0, 1500, 1},
        {1.0, 1800, 2},  {1.0, 7200, 2}, {2.0, 2400, 0},  {2.0, 2700, 1},
        {2.0, 3000, 1},  {2.0, 3600, 2}, {1.25, 1500, 0},  // limits 1500 and 1875
        {1.25, 1800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.breakpoint << " at " << c.scale);
        // Setting the field is enough because the controller asks the frame for its scale at the
        // call and keeps no copy from setMainFrame.
        frame.scale = c.scale;
        EXPECT_EQ(controller->determineElementStyle(c.breakpoint), c.want);
    }
}

TEST_F(ElementStyleAwarenessControllerTest, BreakpointChangesDriveTheStyle)
{
    Probe probe("A", log, controller.get());
    controller->addElementStyleAwarenessComponent(&probe);

    controller->onBreakpointChange(horizontalEvent(1800));  // still normal: nothing to do
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_NORMAL);

    controller->onBreakpointChange(horizontalEvent(1500));
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_SMALL);
    EXPECT_EQ(probe.getElementStyle(), ELEMENT_STYLE_SMALL);
    EXPECT_EQ(probe.getPreviousElementStyle(), ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(log, (std::vector<std::string>{"A:before", "A:on", "A:after"}));

    log.clear();
    controller->onBreakpointChange(BreakpointEvent(false, 960, 1280, true, 1440, 1440, false));
    EXPECT_TRUE(log.empty());  // vertical changes alone are ignored
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_SMALL);

    controller->onBreakpointChange(horizontalEvent(1200));
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(probe.lastSource, BREAKPOINT);
    // The fixture's controller outlives this local probe, so a probe added by hand is taken out
    // before it goes.
    controller->removeElementStyleAwarenessComponent(&probe);
}

TEST_F(ElementStyleAwarenessControllerTest, EveryStepReachesPriorityFirstThenNewestFirst)
{
    Probe priority("P", log, controller.get());
    Probe a("A", log, controller.get());
    Probe b("B", log, controller.get());
    controller->addPriorityComponent(&priority);
    controller->addElementStyleAwarenessComponent(&a);
    controller->addElementStyleAwarenessComponent(&b);

    controller->onBreakpointChange(horizontalEvent(1200));
    // One step finishes for all components before the next begins, so a component in its on step
    // can rely on the others having done their before step. B precedes A because it was added
    // later.
    EXPECT_EQ(log, (std::vector<std::string>{"P:before", "B:before", "A:before", "P:on", "B:on",
                                             "A:on", "P:after", "B:after", "A:after"}));
    for (const Probe* probe : {&priority, &a, &b}) {
        // The probe stores this anew in each step, so the value comes from the after step: even
        // there the controller still reports the old style. Code that runs inside a step cannot
        // ask the controller for the new one.
        EXPECT_EQ(probe->controllerStyleDuringChange, ELEMENT_STYLE_NORMAL);
        EXPECT_TRUE(probe->inProgressDuringChange);
        EXPECT_FALSE(probe->isStyleChangeInProgress());
        EXPECT_EQ(probe->getElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);
    }

    // A forced event with an unchanged style still runs every step.
    log.clear();
    // 960 gives extra small just as 1200 did, so without the forced flag this event would be
    // dropped; with it three components take three steps, which makes nine entries.
    controller->onBreakpointChange(horizontalEvent(960, true));
    EXPECT_EQ(log.size(), 9U);
    EXPECT_EQ(a.getPreviousElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);
    for (Probe* probe : {&priority, &a, &b}) {
        controller->removeElementStyleAwarenessComponent(probe);
    }
}

TEST_F(ElementStyleAwarenessControllerTest, SpaceSavingPreferenceForcesExtraSmall)
{
    RecordingObserver observer;
    preferences.registerObserver(&observer, PREFID_SPACE_SAVING_MODE);
    Probe probe("A", log);
    controller->addElementStyleAwarenessComponent(&probe);

    controller->onBreakpointChange(horizontalEvent(1800));
    // Above the extra-small limit the preference may be changed.
    EXPECT_EQ(observer.types,
              std::vector<PreferenceObserver::PreferenceEventType>{PreferenceObserver::ENABLED});

    // The controller listens to the store itself, so changing the value is the whole trigger. The
    // window stays frozen around the refresh and the new layout, and the earlier breakpoint event
    // has left no window call.
    preferences.ChangePref(PREFID_SPACE_SAVING_MODE, true);
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);
    EXPECT_EQ(probe.lastSource, PREFERENCE);
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"freeze", "refresh", "reLayout", "thaw"}));

    // Every breakpoint gives extra small while the preference is on.
    log.clear();
    controller->onBreakpointChange(horizontalEvent(7200));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_EXTRA_SMALL);

    // With the preference off the breakpoint rule decides again, and 7200 is far above the small
    // limit of 1500.
    preferences.ChangePref(PREFID_SPACE_SAVING_MODE, false);
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_NORMAL);

    // Down at the extra-small breakpoint the preference is disabled, and switching it on
    // changes no component, but the main panel and tool bar are still laid out again.
    observer.types.clear();
    controller->onBreakpointChange(horizontalEvent(1200));
    EXPECT_EQ(observer.types.back(), PreferenceObserver::DISABLED);
    log.clear();
    frame.calls.clear();
    // The style is extra small from the breakpoint already, so the preference brings no difference
    // for the components to follow.
    preferences.ChangePref(PREFID_SPACE_SAVING_MODE, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frame.calls, (std::vector<std::string>{"freeze", "refresh", "reLayout", "thaw"}));

    preferences.deregisterObserver(&observer);
    controller->removeElementStyleAwarenessComponent(&probe);
}

// Until a first breakpoint event has come in, the preference does not touch the style: the
// controller stays at normal although the preference is on. The four calls are the freeze,
// refresh, layout and thaw of a preference change.
TEST_F(ElementStyleAwarenessControllerTest, PreferenceBeforeTheFirstBreakpointOnlyRefreshes)
{
    Probe probe("A", log);
    controller->addElementStyleAwarenessComponent(&probe);
    preferences.ChangePref(PREFID_SPACE_SAVING_MODE, true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(controller->getElementStyle(), ELEMENT_STYLE_NORMAL);
    EXPECT_EQ(frame.calls.size(), 4U);
    controller->removeElementStyleAwarenessComponent(&probe);
}

// The process-wide controller: components register themselves through the mixin.
namespace {
// Returns the addresses of the registered components in the order process visits them. Comparing
// the full list also shows that nothing else is registered, so a component left over from another
// test would make these checks fail.
std::vector<std::string> walkOrder()
{
    std::vector<std::string> order;
    ElementStyleAwarenessController::getInstance()->process([&order](ElementStyleAwareness* c) {
        order.push_back(std::to_string(reinterpret_cast<std::uintptr_t>(c)));
    });
    return order;
}

// Takes the base class so that the address is that of the same subobject process hands out; a
// derived pointer could differ under multiple inheritance.
std::string id(const ElementStyleAwareness& c)
{
    return std::to_string(reinterpret_cast<std::uintptr_t>(&c));
}
}  // namespace

TEST(ElementStyleAwarenessTest, RegistrationOrderAndRemovalOnDestruction)
{
    std::vector<std::string> log;
    Probe a("A", log);
    auto b = std::make_unique<Probe>("B", log);
    EXPECT_EQ(a.getElementStyle(),
              ElementStyleAwarenessController::getInstance()->getElementStyle());
    a.enableElementStyleAutoUpdate(false);
    b->enableElementStyleAutoUpdate(false);
    a.enableElementStyleAutoUpdate(false);  // already registered: nothing
    EXPECT_TRUE(a.isAutoUpdateEnabled());
    EXPECT_EQ(walkOrder(), (std::vector<std::string>{id(*b), id(a)}));

    a.disableElementStyleAutoUpdate();
    EXPECT_FALSE(a.isAutoUpdateEnabled());
    // Leaving and joining again makes A the newest, so it moves from the end of the walk to the
    // front.
    a.enableElementStyleAutoUpdate(false);
    EXPECT_EQ(walkOrder(), (std::vector<std::string>{id(a), id(*b)}));

    b.reset();
    EXPECT_EQ(walkOrder(), std::vector<std::string>{id(a)});
}

TEST(ElementStyleAwarenessTest, ComponentsDestroyedDuringAChangeAreSkipped)
{
    auto* controller = ElementStyleAwarenessController::getInstance();
    std::vector<std::string> log;
    auto priority = std::make_unique<Probe>("P", log);
    Probe a("A", log);
    auto b = std::make_unique<Probe>("B", log);
    Probe c("C", log);
    priority->enableElementStyleAutoUpdate(true);
    a.enableElementStyleAutoUpdate(false);
    b->enableElementStyleAutoUpdate(false);
    c.enableElementStyleAutoUpdate(false);
    // C runs first (newest), deletes B and the priority component, which were already walked
    // (priority) or not yet (B) in this step.
    c.onBefore = [&] {
        // P has been passed and B is next in line, so the walk loses an entry behind it and one
        // ahead of it. Neither shows up in the on and after steps.
        b.reset();
        priority.reset();
    };
    std::unique_ptr<Probe> late;
    a.onBefore = [&] {
        // As the newest it would lead the ordinary components, but it is left out of the on and
        // after steps too, so it does not see a change half done.
        late = std::make_unique<Probe>("L", log);
        late->enableElementStyleAutoUpdate(false);  // joins from the next change on
    };

    // Forced, because the shared controller's style need not change here and the steps would then
    // be skipped.
    controller->evaluateAndNotify(BREAKPOINT, true);
    EXPECT_EQ(log, (std::vector<std::string>{"P:before", "C:before", "A:before", "C:on", "A:on",
                                             "C:after", "A:after"}));
    EXPECT_FALSE(c.isStyleChangeInProgress());

    // Both hooks must go before the second change: A's would replace L by another new probe in the
    // middle of the walk.
    c.onBefore = nullptr;
    a.onBefore = nullptr;
    log.clear();
    controller->evaluateAndNotify(BREAKPOINT, true);
    EXPECT_EQ(log, (std::vector<std::string>{"L:before", "C:before", "A:before", "L:on", "C:on",
                                             "A:on", "L:after", "C:after", "A:after"}));
}
