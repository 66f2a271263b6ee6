/*
 * Checks how a registry keeps one ordered item list per project, what its changes announce, and
 * how the signal behind the announcements runs its slots. The fixture connects a recorder to the
 * registry's static action table, and the recorder turns each notification into text, so a test
 * can compare the list and the sequence of messages. Because that table outlives a test, the
 * recorder has to be disconnected before the fixture goes. The signal tests build action tables of
 * their own and leave the shared one alone.
 */
#include "data/RegistryBase.h"

#include "TestItems.h"
#include "data/Project.h"
#include "data/ProjectMutator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The names matter as well as the values: the recorder writes them with toString, and the tests
// compare against that text.
Q7_ENUM(TestItemAction, CREATED, MODIFIED, BEFORE_DELETE, DELETED, MOVED)

struct TestItemActionData {
    std::shared_ptr<PlainItem> item;
    int extra = 0;
};

using TestRegistry = RegistryBase<PlainItem, TestItemAction, TestItemActionData>;

namespace {

/// Records every notification it gets as "<action>:<item id>".
struct RegistryRecorder {
    std::vector<std::string> seen;

    // The action is passed separately because the data does not carry it, which is also why there
    // is one slot per action below. Data without an item is written with id 0. The answer
    // NEXT_SLOT lets the slots connected later run too.
    SlotResult record(TestItemActionData data, TestItemAction action)
    {
        seen.push_back(toString(action) + ":" + std::to_string(data.item ? data.item->getId() : 0));
        return SlotResult::NEXT_SLOT;
    }
    SlotResult onCreated(TestItemActionData d) { return record(d, TestItemAction::CREATED); }
    SlotResult onBeforeDelete(TestItemActionData d)
    {
        return record(d, TestItemAction::BEFORE_DELETE);
    }
    SlotResult onDeleted(TestItemActionData d) { return record(d, TestItemAction::DELETED); }
    SlotResult onMoved(TestItemActionData d) { return record(d, TestItemAction::MOVED); }
};

std::string idOf(const std::shared_ptr<PlainItem>& item)
{
    return std::to_string(item->getId());
}

class RegistryBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project = std::make_shared<Project>(nullptr, nullptr, nullptr);
        TestRegistry::actions.connect(TestItemAction::CREATED, &RegistryRecorder::onCreated,
                                      &recorder);
        TestRegistry::actions.connect(TestItemAction::BEFORE_DELETE,
                                      &RegistryRecorder::onBeforeDelete, &recorder);
        TestRegistry::actions.connect(TestItemAction::DELETED, &RegistryRecorder::onDeleted,
                                      &recorder);
        TestRegistry::actions.connect(TestItemAction::MOVED, &RegistryRecorder::onMoved, &recorder);
    }

    // The recorder is a member of the fixture while the connections sit in a static table. Without
    // the disconnect, the next test's notifications would reach a destroyed object.
    void TearDown() override
    {
        for (auto action : {TestItemAction::CREATED, TestItemAction::BEFORE_DELETE,
                            TestItemAction::DELETED, TestItemAction::MOVED}) {
            // Naming onCreated for all four actions is enough, since disconnect drops every slot
            // the observer has for the action, whichever member is named.
            TestRegistry::actions.disconnect(action, &RegistryRecorder::onCreated, &recorder);
        }
        // Runs after the disconnect, so clearing the list cannot reach the recorder.
        TestRegistry::bulkClear(project);
    }

    // The item belongs to the project but is not in the registry until a test inserts it. Tests
    // use such an item as the stranger.
    std::shared_ptr<PlainItem> make()
    {
        auto item = std::make_shared<PlainItem>();
        item->setProject(project);
        return item;
    }

    std::vector<std::shared_ptr<PlainItem>> items() { return TestRegistry::getAllItems(project); }

    std::shared_ptr<Project> project;
    RegistryRecorder recorder;
};

}  // namespace

TEST_F(RegistryBaseTest, InsertPositions)
{
    auto a = make(), b = make(), c = make(), d = make();
    // The list grows as a; a, b; c, a, b; c, a, b, d. Both -1 and the too large 7 append. The last
    // argument decides whether CREATED is sent, so d is missing from the messages although it does
    // become the recent item.
    TestRegistry::insert(a, -1, true);
    TestRegistry::insert(b, 1, true);  // equal to the length: appended
    TestRegistry::insert(c, 0, true);
    TestRegistry::insert(d, 7, false);
    EXPECT_EQ(items(), (std::vector{c, a, b, d}));
    EXPECT_EQ(TestRegistry::getRecent(project), d);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"CREATED:" + idOf(a), "CREATED:" + idOf(b),
                                                       "CREATED:" + idOf(c)}));
}

TEST_F(RegistryBaseTest, InsertingAListedItemChangesAndSendsNothing)
{
    auto a = make(), b = make();
    TestRegistry::insert(a, -1, false);
    TestRegistry::insert(b, -1, false);
    // Asks for an append with a notification, yet a neither moves behind b, nor becomes the recent
    // item, nor sends CREATED.
    TestRegistry::insert(a, -1, true);
    EXPECT_EQ(items(), (std::vector{a, b}));
    EXPECT_EQ(TestRegistry::getRecent(project), b);
    EXPECT_TRUE(recorder.seen.empty());
}

TEST_F(RegistryBaseTest, RemoveSendsBeforeAndAfterOnlyForListedItems)
{
    auto a = make(), stranger = make();
    TestRegistry::insert(a, -1, false);
    TestRegistry::remove(stranger);
    EXPECT_TRUE(recorder.seen.empty());
    TestRegistry::remove(a);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"BEFORE_DELETE:" + idOf(a), "DELETED:" + idOf(a)}));
    EXPECT_EQ(TestRegistry::getRecent(project), a) << "the recent item stays while it lives";
    // The recorder keeps only text, so this drops the last owner. The registry remembers the
    // recent item without keeping it alive and then answers null.
    a.reset();
    EXPECT_EQ(TestRegistry::getRecent(project), nullptr);
}

TEST_F(RegistryBaseTest, MoveBefore)
{
    auto a = make(), b = make(), c = make(), stranger = make();
    for (const auto& item : {a, b, c}) {
        TestRegistry::insert(item, -1, false);
    }
    // Starting from a, b, c, each of the three moves sends one MOVED. A null target means the end
    // of the list, and so does a target that is not listed, which is how a gets behind c.
    TestRegistry::moveBefore(c, a);
    EXPECT_EQ(items(), (std::vector{c, a, b}));
    TestRegistry::moveBefore(c, nullptr);
    EXPECT_EQ(items(), (std::vector{a, b, c}));
    TestRegistry::moveBefore(a, stranger);
    EXPECT_EQ(items(), (std::vector{b, c, a}));
    EXPECT_EQ(recorder.seen.size(), 3u);

    // An item that is not listed itself is refused: the order stays, nothing is sent, and the only
    // trace is the logged message.
    testing::internal::CaptureStderr();
    TestRegistry::moveBefore(stranger, b);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Registry::moveBefore: Item not in registry"), std::string::npos);
    EXPECT_EQ(items(), (std::vector{b, c, a}));
    EXPECT_EQ(recorder.seen.size(), 3u);
}

TEST_F(RegistryBaseTest, LookupsAndClear)
{
    auto a = make(), b = make(), stranger = make();
    TestRegistry::insert(a, -1, false);
    TestRegistry::insert(b, -1, false);
    // Null stands both for "last in the list" and for "not listed", so a caller cannot tell the
    // two apart by the result.
    EXPECT_EQ(TestRegistry::getSuccessor(a), b);
    EXPECT_EQ(TestRegistry::getSuccessor(b), nullptr);
    EXPECT_EQ(TestRegistry::getSuccessor(stranger), nullptr);
    EXPECT_EQ(TestRegistry::getItem(a.get()), a);
    EXPECT_EQ(TestRegistry::getItem(stranger.get()), nullptr);
    EXPECT_EQ(TestRegistry::getItem(nullptr), nullptr);

    TestRegistry::clear(project);
    EXPECT_TRUE(items().empty());
    EXPECT_EQ(TestRegistry::getRecent(project), nullptr);
    // The messages come in pairs, item by item in list order, not all BEFORE_DELETE first. The
    // recent item is forgotten as well, although b is still alive here.
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"BEFORE_DELETE:" + idOf(a), "DELETED:" + idOf(a),
                                        "BEFORE_DELETE:" + idOf(b), "DELETED:" + idOf(b)}));
}

TEST_F(RegistryBaseTest, ListsArePerProject)
{
    auto other = std::make_shared<Project>(nullptr, nullptr, nullptr);
    auto a = make(), b = make();
    // Has to come before the insert, which picks the list by the item's project.
    b->setProject(other);
    TestRegistry::insert(a, -1, false);
    TestRegistry::insert(b, -1, false);
    EXPECT_EQ(items(), (std::vector{a}));
    EXPECT_EQ(TestRegistry::getAllItems(other), (std::vector{b}));
    TestRegistry::clear(other);
    EXPECT_EQ(items(), (std::vector{a}));
}

namespace {

/// Slots that answer from a script, recording their calls.
struct Scripted {
    std::vector<std::string>* calls;
    std::string name;
    std::vector<SlotResult> answers;  // the last answer repeats

    SlotResult slot(TestItemActionData)
    {
        calls->push_back(name);
        // Needs at least one answer. It is copied first because the erase below removes the front
        // element; the last answer is never erased and so repeats.
        const SlotResult answer = answers.front();
        if (answers.size() > 1) {
            answers.erase(answers.begin());
        }
        return answer;
    }
};

// Takes the slots by reference because their addresses are connected and their scripts are used up
// by the calls. The vector must not grow while connected. Slots run in the order in which they are
// connected.
SlotResult emitWith(std::vector<Scripted>& slots)
{
    FilteredActionObserveable<TestItemAction, TestItemActionData> actions(5);
    for (Scripted& s : slots) {
        actions.connect(TestItemAction::MODIFIED, &Scripted::slot, &s);
    }
    return actions.notify(TestItemAction::MODIFIED, TestItemActionData{});
}

}  // namespace

TEST(RegistryActionsTest, CombinerOrder)
{
    using R = SlotResult;
    struct Case {
        const char* name;
        std::vector<std::vector<R>> answers;
        R result;
        std::vector<std::string> calls;
    };
    // A break ends the round at once and becomes the result, so slot 2 stays silent. A restart
    // begins again at the first slot: 0 and 1 run, 1 asks for a restart, then 0, 1 and 2 run, and
    // the result is that of the completed round.
    const Case cases[] = {
        {"no slots", {}, R::NEXT_SLOT, {}},
        {"all next", {{R::NEXT_SLOT}, {R::NEXT_SLOT}}, R::NEXT_SLOT, {"0", "1"}},
        {"break stops",
         {{R::NEXT_SLOT}, {R::BREAK_HANDLING}, {R::NEXT_SLOT}},
         R::BREAK_HANDLING,
         {"0", "1"}},
        {"restart once",
         {{R::NEXT_SLOT}, {R::RESTART_HANDLING, R::NEXT_SLOT}, {R::NEXT_SLOT}},
         R::NEXT_SLOT,
         {"0", "1", "0", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since running a script uses it up. The slots hold a pointer to
        // this list.
        std::vector<std::string> calls;
        std::vector<Scripted> slots;
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            slots.push_back(Scripted{&calls, std::to_string(i), c.answers[i]});
        }
        EXPECT_EQ(emitWith(slots), c.result);
        EXPECT_EQ(calls, c.calls);
    }
}

namespace {

struct TwoSlots {
    int first = 0;
    int second = 0;
    SlotResult a(TestItemActionData)
    {
        ++first;
        return SlotResult::NEXT_SLOT;
    }
    SlotResult b(TestItemActionData)
    {
        ++second;
        return SlotResult::NEXT_SLOT;
    }
};

}  // namespace

TEST(RegistryActionsTest, DisconnectRemovesEveryMemberOfTheObserverForTheAction)
{
    FilteredActionObserveable<TestItemAction, TestItemActionData> actions(5);
    TwoSlots observer;
    actions.connect(TestItemAction::CREATED, &TwoSlots::a, &observer);
    actions.connect(TestItemAction::CREATED, &TwoSlots::b, &observer, Subscription{});
    actions.connect(TestItemAction::DELETED, &TwoSlots::b, &observer);
    // Names only the first member, yet the second goes too, even though it was connected with a
    // subscription.
    actions.disconnect(TestItemAction::CREATED, &TwoSlots::a, &observer);

    auto item = std::make_shared<PlainItem>();
    actions.notify(TestItemAction::CREATED, TestItemActionData{item});
    EXPECT_EQ(observer.first + observer.second, 0);
    actions.notify(TestItemAction::DELETED, TestItemActionData{item});
    EXPECT_EQ(observer.second, 1) << "other actions stay connected";
}

TEST(RegistryActionsTest, SubscribedSlotsHearOnlyAboutProjectsTheSubscriptionLets)
{
    FilteredActionObserveable<TestItemAction, TestItemActionData> actions(5);
    TwoSlots activeOnly;
    TwoSlots snapshotsOnly;
    Subscription snapshots;
    snapshots.byType = true;
    // The mask has one bit per project type, at the position of the type's enum value.
    snapshots.typeMask = 1u << static_cast<int>(ProjectType::SNAPSHOT);
    actions.connect(TestItemAction::CREATED, &TwoSlots::a, &activeOnly,
                    Subscription::forActive(true));
    actions.connect(TestItemAction::CREATED, &TwoSlots::a, &snapshotsOnly, snapshots);

    auto project = std::make_shared<Project>(nullptr, nullptr, nullptr);
    auto item = std::make_shared<PlainItem>();
    item->setProject(project);
    // Captures by reference, so each call sends the project as it is at that moment. The counts
    // below show that the subscription is judged at each notification and not when connecting.
    const auto send = [&] { actions.notify(TestItemAction::CREATED, TestItemActionData{item}); };

    send();  // INACTIVE_READY, DEFAULT
    // LOADING does not count as active either.
    project->setProjectState(ProjectState::LOADING);
    send();
    EXPECT_EQ(activeOnly.first, 0);
    project->setProjectState(ProjectState::ACTIVE_READY);
    send();
    EXPECT_EQ(activeOnly.first, 1);
    EXPECT_EQ(snapshotsOnly.first, 0);
    project->setProjectType(ProjectType::SNAPSHOT);
    // The project is still ACTIVE_READY, so this call reaches both observers and brings activeOnly
    // to 2.
    send();
    EXPECT_EQ(snapshotsOnly.first, 1);

    // Without an item, or with an item that has no project, a subscription has nothing to judge by
    // and the slot is not called. The counts stay at 2 and 1.
    actions.notify(TestItemAction::CREATED, TestItemActionData{});  // no item
    item->setProject(nullptr);
    send();  // no project
    EXPECT_EQ(activeOnly.first, 2);
    EXPECT_EQ(snapshotsOnly.first, 1);
}

// Needs the restart bound of SlotSignal::emit (utils/RegistryActionObserveable.h); the slot
// gives up restarting after 10000 calls, so without the bound the test fails instead of hanging.
TEST(RegistryActionsTest, EndlessRestartsAreCutShort)
{
    std::vector<std::string> calls;
    std::vector<Scripted> slots{Scripted{&calls, "0", {}}};
    // Fills the script before the first call, as a slot without answers has no front element to
    // return.
    slots[0].answers.assign(10000, SlotResult::RESTART_HANDLING);
    slots[0].answers.push_back(SlotResult::NEXT_SLOT);
    testing::internal::CaptureStderr();
    emitWith(slots);
    testing::internal::GetCapturedStderr();
    // Fewer calls than there are restart answers means that the signal stopped the round, not that
    // the script ran out.
    EXPECT_LT(calls.size(), 10000u);
}

namespace {
/// An item that clears another project of the registry when it dies, as an AI dialog removes
/// its prompt project.
class ClearingItem : public PlainItem {
public:
    explicit ClearingItem(std::shared_ptr<Project> other) : m_other(std::move(other)) {}
    // Runs inside whichever call drops the last reference and calls back into the registry from
    // there.
    ~ClearingItem() override { TestRegistry::bulkClear(m_other); }

private:
    // Owning the other project keeps it valid until the destructor has cleared it.
    std::shared_ptr<Project> m_other;
};
}  // namespace

TEST_F(RegistryBaseTest, ClearingLetsGoOfItemsWhoseDestructorClearsAnotherProject)
{
    const auto other = std::make_shared<Project>(nullptr, nullptr, nullptr);
    auto inOther = std::make_shared<PlainItem>();
    inOther->setProject(other);
    TestRegistry::insert(inOther, -1, false);
    auto item = std::make_shared<ClearingItem>(other);
    item->setProject(project);
    TestRegistry::insert(item, -1, false);
    item.reset();  // the registry holds the last reference

    // Dropping the last reference runs the destructor above, which enters the registry again for
    // the other project. If items died under a lock that bulkClear also takes, this call would not
    // return.
    TestRegistry::clear(project);  // must not deadlock

    EXPECT_TRUE(items().empty());
    // The local inOther is still alive, so an empty list shows that it was cleared and not that
    // its item expired.
    EXPECT_TRUE(TestRegistry::getAllItems(other).empty());
}
