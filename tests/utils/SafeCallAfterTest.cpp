/*
 * Checks that work handed to SafeCallAfter runs later on the main thread, and only while its
 * target can still be reached. A target is named either by a wxWeakRef, which is accepted on the
 * main thread alone, or by a std::weak_ptr, which workers may use too. The tests queue work from
 * inside runMainLoop, since work handed over while no main loop runs is dropped. Refusals and
 * exceptions are checked through the log text supplied by the fixture.
 */
#include "utils/SafeCallAfter.h"

#include "LogFileFixture.h"
#include "MainLoopRunner.h"
#include "utils/SafeThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A window stand-in: destroyed by the main thread at will, reachable by workers through its
/// guard.
class Target : public wxEvtHandler {
public:
    int calls = 0;
    SafeCallGuard guard;
};

class SafeCallAfterTest : public LogFileFixture {};

}  // namespace

TEST_F(SafeCallAfterTest, RunsOnTheMainThreadWhenCalledFromAWorker)
{
    auto target = std::make_unique<Target>();
    auto owned = std::make_shared<Target>();
    // The target belongs to a unique_ptr, so its guard supplies the weak_ptr. The second target is
    // owned by a shared_ptr and needs no guard, which covers both sources of a weak_ptr.
    const std::weak_ptr<Target> guarded = target->guard.target(*target);
    const std::weak_ptr<Target> shared = owned;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> ran = 0;
    // The vector needs no lock because the queued work fills it on the main thread. The counter is
    // raised last, so both entries exist once the loop condition sees 2.
    std::vector<std::thread::id> ranOn;
    std::thread worker;
    runMainLoop(
        [&] {
            worker = SafeThread::create("Worker", [&] {
                for (const auto& weak : {guarded, shared}) {
                    SafeCallAfter(weak, [&](Target& t) {
                        ++t.calls;
                        ranOn.push_back(std::this_thread::get_id());
                        ++ran;
                    });
                }
            });
        },
        [&] { return ran == 2; });
    worker.join();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(owned->calls, 1);
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(2, mainThread));
}

TEST_F(SafeCallAfterTest, AWindowReferenceOffTheMainThreadIsRefusedAndLogged)
{
    Target target;
    const wxWeakRef<Target> ref(&target);
    std::thread worker;
    runMainLoop([&] {
        worker = SafeThread::create("Reporter",
                                    [&] { SafeCallAfter(ref, [](Target& t) { ++t.calls; }); });
        // Joining inside the loop's body makes sure that the refused call has been made before the
        // loop ends; otherwise the zero count could merely mean that the worker was late.
        worker.join();
    });
    EXPECT_EQ(target.calls, 0);
    const std::string text = logText();
    EXPECT_NE(text.find("SafeCallAfter with a wxWeakRef called off the main thread (thread "
                        "Reporter)"),
              std::string::npos)
        << text;
}

TEST_F(SafeCallAfterTest, DropsTheWorkOutsideTheMainLoop)
{
    Target target;
    wxWeakRef<Target> ref(&target);
    ASSERT_FALSE(wxAppConsole::IsMainLoopRunning());
    SafeCallAfter(ref, [](Target& t) { ++t.calls; });
    SafeCallAfter(target.guard.target(target), [](Target& t) { ++t.calls; });
    // Running a loop afterwards tells dropped work from postponed work: anything still queued
    // would run now and raise the count.
    runMainLoop([] {});
    EXPECT_EQ(target.calls, 0);
}

TEST_F(SafeCallAfterTest, SkipsATargetThatIsGoneBeforeOrAfterQueueing)
{
    enum class Form { WINDOW_REFERENCE, GUARD, RELEASED_GUARD };
    struct Case {
        const char* what;
        Form form;
        bool destroyBeforeCall;
    };
    const Case cases[] = {
        {"window reference, gone before the call", Form::WINDOW_REFERENCE, true},
        {"window reference, gone before the work runs", Form::WINDOW_REFERENCE, false},
        {"guard, gone before the call", Form::GUARD, true},
        {"guard, gone before the work runs", Form::GUARD, false},
        {"guard released, target kept", Form::RELEASED_GUARD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        std::unique_ptr<Target> kept;
        runMainLoop([&] {
            auto target = std::make_unique<Target>();
            const wxWeakRef<Target> ref(target.get());
            const std::weak_ptr<Target> guarded = target->guard.target(*target);
            if (c.destroyBeforeCall) {
                target.reset();
            }
            if (c.form == Form::WINDOW_REFERENCE) {
                SafeCallAfter(ref, [&](Target&) { called = true; });
            } else {
                SafeCallAfter(guarded, [&](Target&) { called = true; });
            }
            if (c.form == Form::RELEASED_GUARD) {
                // Releasing the guard ends the reachability while the object lives on in kept, so
                // the skip cannot come from destruction. This form needs destroyBeforeCall to be
                // false, as target is dereferenced here.
                target->guard.release();
                kept = std::move(target);
            } else {
                target.reset();
            }
        });
        EXPECT_FALSE(called);
    }
}

TEST_F(SafeCallAfterTest, AThrowingCallableDoesNotStopTheLoopAndIsLogged)
{
    Target target;
    wxWeakRef<Target> ref(&target);
    runMainLoop([&] {
        SafeCallAfter(ref, [](Target&) { throw std::runtime_error("late failure"); });
        // An int is not a std::exception and takes the path without a message. The third call
        // shows that work queued behind both failures still runs.
        SafeCallAfter(ref, [](Target&) { throw 3; });
        SafeCallAfter(ref, [](Target& t) { ++t.calls; });
    });
    EXPECT_EQ(target.calls, 1);
    const std::string text = logText();
    EXPECT_NE(text.find("Message='late failure'"), std::string::npos) << text;
    EXPECT_NE(text.find("Unknown exception type caught"), std::string::npos) << text;
}
