/*
 * Checks how an observable delivers an action to the slots connected for it, and how the slots'
 * answers steer that delivery. Observers are connected under an action, notify is called, and the
 * calls recorded in a shared log are compared with the expected order. An answer can let the
 * emission go on, end it, or send it back to the first slot. Further tests change the slots while
 * an emission runs, or destroy receivers before it starts. The last two work on a SlotSignal
 * directly, without an action as key.
 */
#include "utils/RegistryActionObserveable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

enum class TestAction { CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED };

struct TestData {
    int value = 0;
};

// Records its calls in a shared log as "<name>:<value>" and answers from a script (NEXT_SLOT
// once the script is used up).
struct Observer {
    // The log is held by reference and has to outlive the observer. Observers of one test share
    // it, which makes the call order across them visible.
    Observer(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    SlotResult onAction(TestData data)
    {
        log.push_back(name + ":" + std::to_string(data.value));
        if (answers.empty()) {
            return SlotResult::NEXT_SLOT;
        }
        // Answers are used up from the front, one per call. With a single RESTART_HANDLING the
        // first call restarts the emission and the second finds the script empty and goes on, so
        // the restarts come to an end.
        SlotResult answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    SlotResult onOther(TestData data)
    {
        log.push_back(name + "-other:" + std::to_string(data.value));
        return SlotResult::NEXT_SLOT;
    }

    std::string name;
    std::vector<std::string>& log;
    std::vector<SlotResult> answers;
};

// The inherited onAction is a member of Observer, so the trackable base shows only in the type of
// the receiver pointer given to connect.
struct TrackedObserver : Observer, boost::signals2::trackable {
    using Observer::Observer;
};

struct SharedObserver : Observer, std::enable_shared_from_this<SharedObserver> {
    using Observer::Observer;
};

using Observeable = RegistryActionObserveable<TestAction, TestData>;

class RegistryActionObserveableTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Observeable actions;
};

}  // namespace

TEST_F(RegistryActionObserveableTest, CombinerFollowsTheSlotAnswers)
{
    struct Case {
        const char* name;
        std::vector<SlotResult> answersOfB;
        std::vector<std::string> calls;
        SlotResult result;
    };
    // The scripted b sits between a and c. In "restart once" a and b run, b restarts, both run
    // again, b's script is now empty and c is reached: five calls, and the result is the final
    // NEXT_SLOT, not the restart.
    const Case cases[] = {
        {"all go on", {}, {"a:1", "b:1", "c:1"}, SlotResult::NEXT_SLOT},
        {"break stops", {SlotResult::BREAK_HANDLING}, {"a:1", "b:1"}, SlotResult::BREAK_HANDLING},
        {"restart once",
         {SlotResult::RESTART_HANDLING},
         {"a:1", "b:1", "a:1", "b:1", "c:1"},
         SlotResult::NEXT_SLOT},
        {"restart then break",
         {SlotResult::RESTART_HANDLING, SlotResult::BREAK_HANDLING},
         {"a:1", "b:1", "a:1", "b:1"},
         SlotResult::BREAK_HANDLING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case needs its own observable: slots left in a shared one would still point at the
        // observers of earlier cases, which are gone by then.
        Observeable own;
        Observer a("a", log), b("b", log), cObserver("c", log);
        b.answers = c.answersOfB;
        own.connect(TestAction::MODIFIED, &Observer::onAction, &a);
        own.connect(TestAction::MODIFIED, &Observer::onAction, &b);
        own.connect(TestAction::MODIFIED, &Observer::onAction, &cObserver);
        EXPECT_EQ(own.notify(TestAction::MODIFIED, TestData{1}), c.result);
        EXPECT_EQ(log, c.calls);
    }
}

TEST_F(RegistryActionObserveableTest, EmissionWithoutSlotsGoesOn)
{
    EXPECT_EQ(actions.notify(TestAction::CREATED, TestData{}), SlotResult::NEXT_SLOT);
}

TEST_F(RegistryActionObserveableTest, OnlyTheNotifiedActionIsCalled)
{
    Observer a("a", log), b("b", log);
    actions.connect(TestAction::CREATED, &Observer::onAction, &a);
    actions.connect(TestAction::DELETED, &Observer::onAction, &b);
    TestData data{7};
    actions.notify(TestAction::DELETED, data);
    EXPECT_EQ(log, (std::vector<std::string>{"b:7"}));
    // The enumerators run from 0 to 4, so 5 is the first value past the end. Such an action throws
    // instead of being ignored.
    EXPECT_THROW(actions.notify(static_cast<TestAction>(5), TestData{}), std::out_of_range);
}

TEST_F(RegistryActionObserveableTest, DisconnectRemovesEveryMemberOfTheObserverForThatAction)
{
    Observer a("a", log), b("b", log);
    actions.connect(TestAction::CREATED, &Observer::onAction, &a);
    actions.connect(TestAction::CREATED, &Observer::onOther, &a);
    actions.connect(TestAction::MOVED, &Observer::onAction, &a);
    actions.connect(TestAction::CREATED, &Observer::onAction, &b);

    // Naming onAction removes onOther as well, because this disconnect goes by receiver within the
    // one action. The connection of a for MOVED stays, hence "a:2" in the log.
    actions.disconnect(TestAction::CREATED, &Observer::onAction, &a);
    actions.notify(TestAction::CREATED, TestData{1});
    actions.notify(TestAction::MOVED, TestData{2});
    EXPECT_EQ(log, (std::vector<std::string>{"b:1", "a:2"}));

    // Unknown observer or action: nothing happens.
    Observer stranger("s", log);
    actions.disconnect(TestAction::CREATED, &Observer::onAction, &stranger);
    actions.disconnect(TestAction::DELETED, &Observer::onAction, &a);
}

// A slot that disconnects a later one, or one already called before a restart: neither is called
// again by the running emission.
TEST_F(RegistryActionObserveableTest, SlotDisconnectedDuringEmissionIsNotCalledAgain)
{
    struct Disconnecter {
        Observeable* actions;
        Observer* victim;
        bool restart;
        std::vector<std::string>* log;
        SlotResult onAction(TestData)
        {
            log->push_back("d");
            actions->disconnect(TestAction::CREATED, &Observer::onAction, victim);
            const SlotResult answer =
                restart ? SlotResult::RESTART_HANDLING : SlotResult::NEXT_SLOT;
            // The answer is fixed before the flag is cleared, so the restart is asked for once.
            // With the flag left set, each further call would ask again.
            restart = false;
            return answer;
        }
    };
    Observer before("before", log), after("after", log);
    Disconnecter first{&actions, &before, true, &log};
    Disconnecter second{&actions, &after, false, &log};
    actions.connect(TestAction::CREATED, &Observer::onAction, &before);
    actions.connect(TestAction::CREATED, &Disconnecter::onAction, &first);
    actions.connect(TestAction::CREATED, &Disconnecter::onAction, &second);
    actions.connect(TestAction::CREATED, &Observer::onAction, &after);

    actions.notify(TestAction::CREATED, TestData{3});
    // First round: before runs, then first removes it and restarts. Second round: before is
    // skipped, first goes on, second removes after, and after is skipped. That makes one
    // "before:3" and three "d".
    EXPECT_EQ(log, (std::vector<std::string>{"before:3", "d", "d", "d"}));
}

TEST_F(RegistryActionObserveableTest, SlotConnectedDuringEmissionWaitsForTheNextOne)
{
    Observer late("late", log);
    struct Connecter {
        Observeable* actions;
        Observer* late;
        int calls = 0;
        SlotResult onAction(TestData)
        {
            if (calls++ == 0) {
                actions->connect(TestAction::CREATED, &Observer::onAction, late);
                return SlotResult::RESTART_HANDLING;
            }
            return SlotResult::NEXT_SLOT;
        }
    } connecter{&actions, &late};
    actions.connect(TestAction::CREATED, &Connecter::onAction, &connecter);

    actions.notify(TestAction::CREATED, TestData{1});
    // Two calls prove that the restart took place, and the empty log that the restarted round
    // still leaves out the slot connected during the emission.
    EXPECT_EQ(connecter.calls, 2);
    EXPECT_TRUE(log.empty());

    actions.notify(TestAction::CREATED, TestData{2});
    EXPECT_EQ(log, (std::vector<std::string>{"late:2"}));
}

TEST_F(RegistryActionObserveableTest, DeadReceiversAreNeverCalled)
{
    // The two receivers report their end in different ways: one through the destructor of its
    // trackable base, the other through the expiry of its shared ownership. The plain observer has
    // neither and must outlive the last emission that could reach it.
    auto tracked = std::make_unique<TrackedObserver>("tracked", log);
    auto shared = std::make_shared<SharedObserver>("shared", log);
    Observer plain("plain", log);
    actions.connect(TestAction::CREATED, &TrackedObserver::onAction, tracked.get());
    actions.connect(TestAction::CREATED, &SharedObserver::onAction, shared.get());
    actions.connect(TestAction::CREATED, &Observer::onAction, &plain);
    EXPECT_EQ(actions.signal(TestAction::CREATED).slotCount(), 3u);

    tracked.reset();
    shared.reset();
    actions.notify(TestAction::CREATED, TestData{4});
    EXPECT_EQ(log, (std::vector<std::string>{"plain:4"}));
    EXPECT_EQ(actions.signal(TestAction::CREATED).slotCount(), 1u);
}

TEST_F(RegistryActionObserveableTest, ScopedConnectionEndsWithItsOwner)
{
    Observer a("a", log);
    {
        // The scoped connection disconnects at the closing brace although the observer lives on,
        // so value 2 finds no slot.
        boost::signals2::scoped_connection held =
            actions.connect(TestAction::CREATED, &Observer::onAction, &a);
        actions.notify(TestAction::CREATED, TestData{1});
    }
    actions.notify(TestAction::CREATED, TestData{2});
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));
}

TEST(SlotSignalTest, DisconnectingAMemberLeavesTheOtherMembersOfTheReceiver)
{
    std::vector<std::string> log;
    SlotSignal<TestData> signal;
    Observer a("a", log), b("b", log);
    signal.connect(&Observer::onAction, &a);
    signal.connect(&Observer::onOther, &a);
    signal.connect(&Observer::onAction, &b);

    // Here member and receiver must both match, unlike the disconnect of the observable, so
    // onOther of the same receiver stays connected.
    signal.disconnect(&Observer::onAction, &a);
    signal.emit(TestData{5});
    EXPECT_EQ(log, (std::vector<std::string>{"a-other:5", "b:5"}));
}

TEST(SlotSignalTest, EachSlotGetsItsOwnCopyOfTheData)
{
    SlotSignal<TestData> signal;
    std::vector<int> seen;
    signal.connect([&seen](TestData data) {
        seen.push_back(data.value);
        // If the slots shared one object, the next slot would record 99 instead of 1.
        data.value = 99;
        return SlotResult::NEXT_SLOT;
    });
    signal.connect([&seen](TestData data) {
        seen.push_back(data.value);
        return SlotResult::NEXT_SLOT;
    });
    signal.emit(TestData{1});
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}
