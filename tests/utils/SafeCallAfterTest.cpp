#include "utils/SafeCallAfter.h"

#include "LogFileFixture.h"
#include "utils/SafeThread.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

class Target : public wxEvtHandler {
public:
    int calls = 0;
};

/// Runs the application's main loop (a console event loop), calls `inLoop` from inside it, and
/// leaves the loop once `done` holds and the events queued so far have had a few rounds to run.
/// A loop that does not finish within ten seconds fails the test.
void runMainLoop(
    const std::function<void()>& inLoop, const std::function<bool()>& done = [] { return true; })
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_NE(app, nullptr);
    wxEvtHandler driver;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int roundsAfterDone = 0;
    std::function<void()> check = [&] {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "main loop timed out";
            app->ExitMainLoop();
            return;
        }
        if (done() && ++roundsAfterDone > 5) {
            app->ExitMainLoop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        driver.CallAfter([&] { check(); });
    };
    driver.CallAfter([&] {
        EXPECT_TRUE(wxAppConsole::IsMainLoopRunning());
        inLoop();
        check();
    });
    app->MainLoop();
}

class SafeCallAfterTest : public LogFileFixture {};

}  // namespace

TEST_F(SafeCallAfterTest, RunsOnTheMainThreadWhenCalledFromAWorker)
{
    auto target = std::make_unique<Target>();
    wxWeakRef<Target> ref(target.get());
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<bool> ran = false;
    std::thread::id ranOn;
    std::thread worker;
    runMainLoop(
        [&] {
            worker = SafeThread::create("Worker", [&] {
                SafeCallAfter(ref, [&](Target& t) {
                    ++t.calls;
                    ranOn = std::this_thread::get_id();
                    ran = true;
                });
            });
        },
        [&] { return ran.load(); });
    worker.join();
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(ranOn, mainThread);
}

TEST_F(SafeCallAfterTest, DropsTheWorkOutsideTheMainLoop)
{
    Target target;
    wxWeakRef<Target> ref(&target);
    ASSERT_FALSE(wxAppConsole::IsMainLoopRunning());
    SafeCallAfter(ref, [](Target& t) { ++t.calls; });
    runMainLoop([] {});
    EXPECT_EQ(target.calls, 0);
}

TEST_F(SafeCallAfterTest, SkipsATargetThatIsGoneBeforeOrAfterQueueing)
{
    struct Case {
        const char* what;
        bool destroyBeforeCall;
    };
    const Case cases[] = {{"gone before the call", true}, {"gone before the work runs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool called = false;
        runMainLoop([&] {
            auto target = std::make_unique<Target>();
            wxWeakRef<Target> ref(target.get());
            if (c.destroyBeforeCall) {
                target.reset();
            }
            SafeCallAfter(ref, [&](Target&) { called = true; });
            target.reset();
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
        SafeCallAfter(ref, [](Target&) { throw 3; });
        SafeCallAfter(ref, [](Target& t) { ++t.calls; });
    });
    EXPECT_EQ(target.calls, 1);
    const std::string text = logText();
    EXPECT_NE(text.find("Message='late failure'"), std::string::npos) << text;
    EXPECT_NE(text.find("Unknown exception type caught"), std::string::npos) << text;
}
