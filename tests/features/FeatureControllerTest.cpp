/*
 * Checks how a controller derives a feature's state from a set of conditions and which
 * notifications follow. Helpers set the conditions of a program start, finishStartup then switches
 * the features, and a recorder connected to the controller's signals collects the events for
 * comparison. Where a test checks a later change, it first clears the events left from start-up.
 * The controllers are built per test, except in the last test, which uses the process-wide
 * instance.
 */
#include "features/FeatureController.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

using enum FeatureCondition;

// Gives the tests a public default constructor, so they can own a fresh controller and leave the
// one from getInstance untouched.
class TestController : public FeatureController {
public:
    TestController() = default;
};

using Event = std::pair<FeatureAction, FeatureId>;
using Events = std::vector<Event>;

// Records every notification with the feature that the controller names as last used.
struct Recorder : boost::signals2::trackable {
    // As a trackable, the recorder loses its connections when it is destroyed, which
    // ReceiversStopHearingWhenDisconnectedOrDead relies on. The controller is kept by reference
    // and must outlive the recorder.
    explicit Recorder(FeatureController& controller) : controller(controller)
    {
        controller.connectFeatureAction(FeatureAction::FEATURE_ENABLED, &Recorder::onEnabled, this);
        controller.connectFeatureAction(FeatureAction::FEATURE_DISABLED, &Recorder::onDisabled,
                                        this);
        controller.connectFeatureAction(FeatureAction::FEATURE_AVAILABILITY_CHANGED,
                                        &Recorder::onAvailability, this);
    }
    SlotResult onEnabled(FeatureActionSlotData data)
    {
        return record(FeatureAction::FEATURE_ENABLED, data);
    }
    SlotResult onDisabled(FeatureActionSlotData data)
    {
        return record(FeatureAction::FEATURE_DISABLED, data);
    }
    SlotResult onAvailability(FeatureActionSlotData data)
    {
        return record(FeatureAction::FEATURE_AVAILABILITY_CHANGED, data);
    }
    SlotResult record(FeatureAction action, FeatureActionSlotData data)
    {
        EXPECT_EQ(data.observable, &controller);
        // The feature is asked from the controller during the notification, so the recorded id is
        // right only if the controller sets its last used feature before it notifies.
        events.emplace_back(action, controller.getLastUsedFeature());
        return SlotResult::NEXT_SLOT;
    }

    FeatureController& controller;
    Events events;
};

struct CommandLine {
    bool disableAI = false;
    bool disableQ7X = false;
    bool disableFootSwitch = false;
    bool enablePersonHighlight = false;
};

// The conditions that start-up sets before it finishes.
void setStartConditions(FeatureController& c, bool aiPreference, CommandLine line = {})
{
    using enum FeatureId;
    // PERSON_HIGHLIGHT and PERFORMANCE_LOG get no RELEASED here. The first still comes on through
    // COMMAND_LINE, as the "every switch" case shows.
    for (FeatureId id : {AI_SHORT_IMPULSE_CREATE, AI_SHORT_IMPULSE_READ, AI_DIALOG_CREATE,
                         AI_DIALOG_READ, Q7X_SERVICE, FOOT_SWITCH}) {
        c.setFeatureCondition(id, RELEASED, true);
    }
    c.setFeatureCondition(AI_COMMENT_IMPULSE, RELEASED, false);
    // The disable switches are negated, so a default command line fulfils the condition.
    // enablePersonHighlight goes in as it is, so that feature stays off by default.
    c.setFeatureCondition(AI_SHORT_IMPULSE_CREATE, COMMAND_LINE, !line.disableAI);
    c.setFeatureCondition(AI_DIALOG_CREATE, COMMAND_LINE, !line.disableAI);
    c.setFeatureCondition(Q7X_SERVICE, COMMAND_LINE, !line.disableQ7X);
    c.setFeatureCondition(FOOT_SWITCH, COMMAND_LINE, !line.disableFootSwitch);
    c.setFeatureCondition(PERSON_HIGHLIGHT, COMMAND_LINE, line.enablePersonHighlight);
    c.setFeatureCondition(AI_SHORT_IMPULSE_CREATE, AI_PREFERENCE, aiPreference);
    c.setFeatureCondition(AI_DIALOG_CREATE, AI_PREFERENCE, aiPreference);
}

// What the main window does right after start-up for the AI read features.
void setContentConditions(FeatureController& c, bool impulsesInProject, bool dialogsInProject)
{
    // Must follow finishStartup, because before it the create features are off and cannot count as
    // a reason for reading. With the create feature on, reading is on even for an empty project;
    // with it off, the project's own content decides.
    c.setFeatureCondition(FeatureId::AI_SHORT_IMPULSE_READ, CONTENT_PRESENT,
                          c.isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_CREATE) ||
                              impulsesInProject);
    c.setFeatureCondition(FeatureId::AI_DIALOG_READ, CONTENT_PRESENT,
                          c.isFeatureEnabled(FeatureId::AI_DIALOG_CREATE) || dialogsInProject);
}

std::vector<int> enabledIds(const FeatureController& c)
{
    std::vector<int> ids;
    // The range is the whole table: ids 0 and 10 would make isFeatureEnabled throw.
    for (int id = 1; id <= 9; ++id) {
        if (c.isFeatureEnabled(static_cast<FeatureId>(id))) {
            ids.push_back(id);
        }
    }
    return ids;
}

class FeatureControllerTest : public ::testing::Test {
protected:
    // Declared before the recorder, which connects to it on construction and is destroyed first.
    TestController controller;
    Recorder recorder{controller};
};

}  // namespace

TEST_F(FeatureControllerTest, StartUpSwitchesFeaturesOnlyWhenItFinishes)
{
    struct Case {
        const char* name;
        bool aiPreference;
        CommandLine line;
        bool impulses, dialogs;
        std::vector<int> enabled;
    };
    // In the "every switch" case the command line turns both create features off, so id 2 is on
    // through the project's impulses, id 4 stays off without dialogs, and id 8 comes from
    // enablePersonHighlight.
    const Case cases[] = {
        {"plain start, AI on", true, {}, false, false, {1, 2, 3, 4, 6, 7}},
        {"AI preference off, empty project", false, {}, false, false, {6, 7}},
        {"AI preference off, project with AI dialogs", false, {}, false, true, {4, 6, 7}},
        {"every switch", true, {true, true, true, true}, true, false, {2, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestController own;
        Recorder ownRecorder(own);
        setStartConditions(own, c.aiPreference, c.line);
        // Conditions set before finishStartup must neither switch a feature on nor send an event.
        EXPECT_TRUE(enabledIds(own).empty());
        EXPECT_TRUE(ownRecorder.events.empty());

        own.finishStartup();
        setContentConditions(own, c.impulses, c.dialogs);
        EXPECT_EQ(enabledIds(own), c.enabled);
        // Availability leaves the AI preference out: in the two cases with the preference off, the
        // create features are off yet still available.
        EXPECT_EQ(own.isAnyAICreateFeatureAvailable(), !c.line.disableAI);
    }
}

TEST_F(FeatureControllerTest, FinishStartupNotifiesEachSwitchInOrderOfId)
{
    // With Q7X disabled on the command line, that feature gives no event. The read features give
    // none either, as CONTENT_PRESENT is not set in this test.
    setStartConditions(controller, true, {.disableQ7X = true});
    controller.finishStartup();
    using enum FeatureAction;
    using enum FeatureId;
    // Availability changes where the conditions other than the AI preference now all hold.
    EXPECT_EQ(recorder.events, (Events{{FEATURE_ENABLED, AI_SHORT_IMPULSE_CREATE},
                                       {FEATURE_AVAILABILITY_CHANGED, AI_SHORT_IMPULSE_CREATE},
                                       {FEATURE_ENABLED, AI_DIALOG_CREATE},
                                       {FEATURE_AVAILABILITY_CHANGED, AI_DIALOG_CREATE},
                                       {FEATURE_ENABLED, FOOT_SWITCH},
                                       {FEATURE_AVAILABILITY_CHANGED, FOOT_SWITCH}}));
}

TEST_F(FeatureControllerTest, AIPreferenceSwitchesTheCreateFeaturesButNotTheirAvailability)
{
    setStartConditions(controller, false);
    controller.finishStartup();
    EXPECT_FALSE(controller.isFeatureEnabled(FeatureId::AI_SHORT_IMPULSE_CREATE));
    EXPECT_FALSE(controller.isAnyAICreateFeatureEnabled());
    EXPECT_TRUE(controller.isAnyAICreateFeatureAvailable());

    recorder.events.clear();
    // Just one event is expected: the preference turns the feature on, while its availability
    // already held and so does not change.
    controller.setFeatureCondition(FeatureId::AI_SHORT_IMPULSE_CREATE, AI_PREFERENCE, true);
    EXPECT_EQ(recorder.events,
              (Events{{FeatureAction::FEATURE_ENABLED, FeatureId::AI_SHORT_IMPULSE_CREATE}}));
    EXPECT_TRUE(controller.isAnyAICreateFeatureEnabled());
    EXPECT_TRUE(controller.isLastUsedAIFeature());
}

TEST_F(FeatureControllerTest, ChangesThatChangeNothingAreNotNotified)
{
    setStartConditions(controller, true);
    controller.finishStartup();
    recorder.events.clear();

    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, COMMAND_LINE, true);      // same value
    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, CONTENT_PRESENT, false);  // not required
    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, TEST_OVERRIDE, false);    // not required
    controller.enableFeature(FeatureId::Q7X_SERVICE);                                // already on
    controller.disableFeature(FeatureId::PERSON_HIGHLIGHT);                          // already off
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(controller.isFeatureEnabled(FeatureId::Q7X_SERVICE));
}

TEST_F(FeatureControllerTest, LosingStartupFinishedDisablesThenChangesAvailability)
{
    setStartConditions(controller, true);
    controller.finishStartup();
    recorder.events.clear();

    // STARTUP_FINISHED counts for availability too, unlike the AI preference, so its loss sends
    // two events, the switch-off first.
    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, STARTUP_FINISHED, false);
    EXPECT_EQ(recorder.events,
              (Events{{FeatureAction::FEATURE_DISABLED, FeatureId::Q7X_SERVICE},
                      {FeatureAction::FEATURE_AVAILABILITY_CHANGED, FeatureId::Q7X_SERVICE}}));
    EXPECT_FALSE(controller.isLastUsedAIFeature());
}

TEST_F(FeatureControllerTest, TestOverrideAloneDecidesOnceSet)
{
    setStartConditions(controller, true);
    controller.finishStartup();
    recorder.events.clear();

    // Feature 9 is never released, yet the override switches it on and off.
    controller.toggleTestOverride(FeatureId::PERFORMANCE_LOG);
    EXPECT_TRUE(controller.isFeatureEnabled(FeatureId::PERFORMANCE_LOG));
    // With the override set, a failed condition has no effect on the state.
    controller.setFeatureCondition(FeatureId::PERFORMANCE_LOG, STARTUP_FINISHED, false);
    EXPECT_TRUE(controller.isFeatureEnabled(FeatureId::PERFORMANCE_LOG));
    controller.toggleTestOverride(FeatureId::PERFORMANCE_LOG);
    EXPECT_FALSE(controller.isFeatureEnabled(FeatureId::PERFORMANCE_LOG));

    // An enabled feature toggled off stays off although all its conditions hold.
    controller.toggleTestOverride(FeatureId::Q7X_SERVICE);
    // Taking a condition away and restoring it would switch the feature on again if the override
    // did not hold it off.
    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, COMMAND_LINE, false);
    controller.setFeatureCondition(FeatureId::Q7X_SERVICE, COMMAND_LINE, true);
    EXPECT_FALSE(controller.isFeatureEnabled(FeatureId::Q7X_SERVICE));

    using enum FeatureAction;
    // The three toggles account for the three events; the setFeatureCondition calls in between
    // send none, and no availability change is reported.
    EXPECT_EQ(recorder.events, (Events{{FEATURE_ENABLED, FeatureId::PERFORMANCE_LOG},
                                       {FEATURE_DISABLED, FeatureId::PERFORMANCE_LOG},
                                       {FEATURE_DISABLED, FeatureId::Q7X_SERVICE}}));
}

TEST_F(FeatureControllerTest, UndefinedIdsThrowAndChangeNothing)
{
    EXPECT_FALSE(controller.isLastUsedAIFeature());
    // 0 and 10 lie just outside the defined range of 1 to 9. The throw must come before a state
    // change, since the checks after the loop expect no event and no last used feature.
    for (int id : {0, 10, 255}) {
        SCOPED_TRACE(id);
        const auto feature = static_cast<FeatureId>(id);
        EXPECT_THROW(controller.isFeatureEnabled(feature), std::out_of_range);
        EXPECT_THROW(controller.enableFeature(feature), std::out_of_range);
        EXPECT_THROW(controller.setFeatureCondition(feature, RELEASED, true), std::out_of_range);
        EXPECT_THROW(controller.toggleTestOverride(feature), std::out_of_range);
    }
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(controller.getLastUsedFeature(), FeatureId::NONE);
}

TEST_F(FeatureControllerTest, ReceiversStopHearingWhenDisconnectedOrDead)
{
    // Plain is not trackable, so its connection has to be cut by hand, with the same member
    // function and object that were used to connect.
    struct Plain {
        int calls = 0;
        SlotResult onEnabled(FeatureActionSlotData)
        {
            ++calls;
            return SlotResult::NEXT_SLOT;
        }
    } plain;
    controller.connectFeatureAction(FeatureAction::FEATURE_ENABLED, &Plain::onEnabled, &plain);
    auto dying = std::make_unique<Recorder>(controller);

    // enableFeature works without finishStartup and here sends the ENABLED event alone: the
    // fixture's recorder ends with two events for two calls.
    controller.enableFeature(FeatureId::FOOT_SWITCH);
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(dying->events.size(), 1u);

    controller.disconnectFeatureAction(FeatureAction::FEATURE_ENABLED, &Plain::onEnabled, &plain);
    // Destroying the recorder ends its connection; the next notification would otherwise reach a
    // dead object.
    dying.reset();
    controller.enableFeature(FeatureId::Q7X_SERVICE);
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST(FeatureControllerInstanceTest, OneControllerForTheProcess)
{
    FeatureController* controller = FeatureController::getInstance();
    EXPECT_EQ(controller, FeatureController::getInstance());
    // Holds as long as no earlier test in the same process leaves this feature switched on in the
    // shared instance.
    EXPECT_FALSE(controller->isFeatureEnabled(FeatureId::PERFORMANCE_LOG));
}
