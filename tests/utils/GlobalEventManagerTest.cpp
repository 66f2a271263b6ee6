#include "utils/GlobalEventManager.h"

#include "utils/GlobalEventCatcher.h"
#include "utils/ScopedHook.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands for a window: the manager only hands event objects and limits to the installed test.
struct FakeWindow : wxObject {
    explicit FakeWindow(FakeWindow* parent = nullptr) : parent(parent) {}
    FakeWindow* parent;
};

// wxCommandEvent lives in the GUI library; the manager only needs an event of some type.
struct TestEvent : wxEvent {
    explicit TestEvent(wxEventType type) : wxEvent(0, type) {}
    wxEvent* Clone() const override { return new TestEvent(*this); }
};

// FakeWindow is no wxWindow, so the result must not be dereferenced. It only carries the address
// until the installed test casts it back.
wxWindow* asLimit(FakeWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

// Writes its name before running the action, so a catcher that ends the pass or changes the lists
// is logged too. The log is held by reference and must outlive the catcher.
class Catcher : public GlobalEventCatcher {
public:
    Catcher(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log)
    {
    }

    bool handleEvent(wxEvent&) override
    {
        m_log.push_back(m_name);
        return action ? action() : true;
    }

    /// Runs inside `handleEvent`; its answer is the catcher's answer.
    std::function<bool()> action;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class GlobalEventManagerTest : public ::testing::Test {
public:
    const ScopedHook<GlobalEventManager::OutsideLimitTest> m_limitTest{
        &GlobalEventManager::setOutsideLimitTest, [](wxWindow* limit, wxObject* object) {
            // A null object and an object that is no FakeWindow both give null here and so never
            // count as outside.
            const auto* window = dynamic_cast<FakeWindow*>(object);
            if (window == nullptr) {
                return false;
            }
            const auto* inside = reinterpret_cast<FakeWindow*>(limit);
            // The walk starts at the window itself, so the limit counts as inside. With the dialog
            // as limit, button meets it at its parent, while otherPanel goes on to frame and null
            // and is outside.
            for (const FakeWindow* w = window; w != nullptr; w = w->parent) {
                if (w == inside) {
                    return false;
                }
            }
            return true;
        }};

    bool send(wxObject* object = nullptr, wxWindow* limit = nullptr)
    {
        TestEvent event(type);
        event.SetEventObject(object);
        return GlobalEventManager::handleEvent(event, limit);
    }

    // The manager gets a plain pointer and the caller owns the catcher. Dropping the result would
    // destroy and so deregister it at once.
    std::unique_ptr<Catcher> make(const std::string& name, bool putFirst = false)
    {
        auto catcher = std::make_unique<Catcher>(name, log);
        GlobalEventManager::registerCatcher(catcher.get(), type, putFirst);
        return catcher;
    }

    const wxEventType type = wxNewEventType();
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(GlobalEventManagerTest, PutFirstCatchersComeNewestFirstAndDuplicatesKeepTheirPlace)
{
    EXPECT_EQ(GlobalEventManager::size(), 0u);
    auto a = make("a");
    auto b = make("b");
    auto c = make("c", true);
    auto d = make("d", true);
    // The list is d, c, a, b by now. Registering b and a again neither moves them nor adds an
    // entry, whatever putFirst says.
    GlobalEventManager::registerCatcher(b.get(), type, true);
    GlobalEventManager::registerCatcher(a.get(), type, false);
    EXPECT_EQ(GlobalEventManager::size(), 4u);

    EXPECT_TRUE(send());
    EXPECT_EQ(log, (Log{"d", "c", "a", "b"}));
}

TEST_F(GlobalEventManagerTest, ConsumingCatcherStopsThePass)
{
    auto a = make("a");
    auto b = make("b");
    auto c = make("c");
    b->action = [] { return false; };
    EXPECT_FALSE(send());
    EXPECT_EQ(log, (Log{"a", "b"}));
}

TEST_F(GlobalEventManagerTest, CatchersChangingTheListsDuringAPass)
{
    struct Case {
        const char* name;
        // Builds catchers a, b, c (in this order) and gives them their actions.
        std::function<void(GlobalEventManagerTest&, std::vector<std::unique_ptr<Catcher>>&)> setup;
        Log calls;
        // Calls of a second, unchanged pass, which show the order the change left behind.
        Log secondPass;
    };
    // A lambda cannot capture a member by its name, so the cases capture this local copy.
    const wxEventType type = this->type;
    const Case cases[] = {
        {"b removes itself",
         [type](auto&, auto& c) {
             Catcher* b = c[1].get();
             b->action = [b, type] {
                 GlobalEventManager::deregisterCatcher(b, type);
                 return true;
             };
         },
         {"a", "b", "c"},
         {"a", "c"}},
        {"b removes a, which was called already",
         [type](auto&, auto& c) {
             // Removing a moves b and c one place forward while b is running. A pass that just
             // went on to the next index would skip c.
             Catcher* a = c[0].get();
             c[1]->action = [a, type] {
                 GlobalEventManager::deregisterCatcher(a, type);
                 return true;
             };
         },
         {"a", "b", "c"},
         {"b", "c"}},
        {"a destroys b before its turn",
         [](auto&, auto& c) {
             c[0]->action = [&c] {
                 // Leaves a null slot in the vector, so the same reset in the second pass does
                 // nothing.
                 c[1].reset();
                 return true;
             };
         },
         {"a", "c"},
         {"a", "c"}},
        {"b appends d and puts e first",
         [](auto& test, auto& c) {
             c[1]->action = [&test, &c] {
                 // True in the first pass only, as the vector holds five catchers afterwards. Its
                 // growth moves the owning pointers but not the catchers, so the running action
                 // stays valid. The list becomes e, a, b, c, d, and e is still called in this
                 // pass, right after b.
                 if (c.size() == 3) {
                     c.push_back(test.make("d"));
                     c.push_back(test.make("e", true));
                 }
                 return true;
             };
         },
         {"a", "b", "e", "c", "d"},
         {"e", "a", "b", "c", "d"}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        log.clear();
        // Declared inside the loop so that the catchers are gone before the next case registers
        // its own under the same type.
        std::vector<std::unique_ptr<Catcher>> catchers;
        catchers.push_back(make("a"));
        catchers.push_back(make("b"));
        catchers.push_back(make("c"));
        testCase.setup(*this, catchers);
        EXPECT_TRUE(send());
        EXPECT_EQ(log, testCase.calls);
        log.clear();
        EXPECT_TRUE(send());
        EXPECT_EQ(log, testCase.secondPass);
    }
}

// A catcher that runs a nested pass (as a modal loop would) after a change that shifted the
// list: the outer pass must still reach every remaining catcher.
TEST_F(GlobalEventManagerTest, NestedPassDoesNotHideAShiftFromTheOuterPass)
{
    const wxEventType otherType = wxNewEventType();
    auto x = make("x");
    auto a = make("a");
    auto b = make("b");
    Catcher inner("inner", log);
    GlobalEventManager::registerCatcher(&inner, otherType, false);
    a->action = [&] {
        // Moves a from place 1 to 0 and b from 2 to 1. The nested pass then starts and ends before
        // the outer one goes on, and must not use up that correction.
        GlobalEventManager::deregisterCatcher(x.get(), type);
        TestEvent nested(otherType);
        GlobalEventManager::handleEvent(nested, nullptr);
        return true;
    };
    EXPECT_TRUE(send());
    EXPECT_EQ(log, (Log{"x", "a", "inner", "b"}));
}

TEST_F(GlobalEventManagerTest, LimitWindowKeepsEventsOfOutsideWindowsAway)
{
    // The frame holds dialog and otherPanel, and the dialog holds button.
    FakeWindow frame;
    FakeWindow dialog(&frame);
    FakeWindow button(&dialog);
    FakeWindow otherPanel(&frame);
    wxObject notAWindow;

    // No catcher for the type: nothing to reject.
    EXPECT_TRUE(send(&otherPanel, asLimit(&dialog)));

    auto a = make("a");
    struct Case {
        const char* name;
        wxObject* object;
        bool result;
        Log calls;
    };
    const Case cases[] = {
        {"inside the limit", &button, true, {"a"}},    {"the limit itself", &dialog, true, {"a"}},
        {"outside the limit", &otherPanel, false, {}}, {"not a window", &notAWindow, true, {"a"}},
        {"no object", nullptr, true, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        EXPECT_EQ(send(c.object, asLimit(&dialog)), c.result);
        EXPECT_EQ(log, c.calls);
    }
    log.clear();
    // For a null limit the installed test would call any window outside, so the manager has to let
    // the event through without heeding it.
    EXPECT_TRUE(send(&otherPanel, nullptr));
    EXPECT_EQ(log, (Log{"a"}));
}

TEST_F(GlobalEventManagerTest, DestroyedCatcherLeavesEveryType)
{
    const wxEventType otherType = wxNewEventType();
    auto a = make("a");
    GlobalEventManager::registerCatcher(a.get(), otherType, false);
    // Counts registrations, not catchers: a stands under two types.
    EXPECT_EQ(GlobalEventManager::size(), 2u);

    Catcher stranger("stranger", log);
    // Deregistering a catcher that was never registered changes nothing.
    GlobalEventManager::deregisterCatcher(&stranger, type);
    EXPECT_EQ(GlobalEventManager::size(), 2u);

    a.reset();
    EXPECT_EQ(GlobalEventManager::size(), 0u);
    EXPECT_TRUE(send());
    EXPECT_TRUE(log.empty());
}
