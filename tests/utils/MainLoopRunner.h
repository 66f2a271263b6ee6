#pragma once

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>

#include <chrono>
#include <functional>
#include <thread>

/// Runs the application's main loop (a console event loop), calls `inLoop` from inside it, and
/// leaves the loop once `done` holds and the events queued so far have had a few rounds to run.
/// A loop that does not finish within a minute fails the test: a watchdog for a hang, far above
/// what a passing test needs even under ThreadSanitizer on a loaded machine (each round sleeps a
/// millisecond, which a busy machine stretches).
inline void runMainLoop(
    const std::function<void()>& inLoop, const std::function<bool()>& done = [] { return true; })
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    ASSERT_NE(app, nullptr);
    wxEvtHandler driver;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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
