// Built with ThreadSanitizer as a program of its own: several workers hand results back to
// objects of the main thread while the main thread destroys some of them, before and after the
// work was queued. Touching a target, or the tracking list of a window reference, on a worker
// shows up as a reported race; work delivered to a destroyed target fails the counts.
#include "utils/SafeCallAfter.h"

#include "utils/MainLoopRunner.h"
#include "utils/MainThread.h"
#include "utils/SafeThread.h"

#include <gtest/gtest.h>
#include <wx/event.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

/// A window stand-in: a tracked event handler that workers reach through its guard.
class Target : public wxEvtHandler {
public:
    SafeCallGuard guard;
};

/// A target that shared pointers own.
struct Counter {};

constexpr int WORKERS = 4;
constexpr int CALLS = 40;
constexpr int ROUNDS = 10;

/// The targets of one round, by how long they live.
enum Kind { KEPT, GONE_WHILE_QUEUEING, GONE_BEFORE_DELIVERY, SHARED_GONE_BEFORE_DELIVERY, KINDS };

}  // namespace

TEST(SafeCallAfterThreadingTest, WorkersReportToTargetsThatComeAndGo)
{
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // Written on the main thread only, by the delivered work.
        std::array<int, KINDS> delivered{};
        std::atomic<bool> allDelivered = false;
        std::array<std::unique_ptr<Target>, KINDS> windows;
        runMainLoop(
            [&] {
                for (auto& window : windows) {
                    window = std::make_unique<Target>();
                }
                auto shared = std::make_shared<Counter>();
                std::array<std::weak_ptr<Target>, KINDS> targets;
                for (int kind = 0; kind < KINDS; ++kind) {
                    targets[kind] = windows[kind]->guard.target(*windows[kind]);
                }
                const std::weak_ptr<Counter> sharedTarget = shared;

                std::vector<std::thread> workers;
                for (int w = 0; w < WORKERS; ++w) {
                    workers.push_back(SafeThread::create("Reporter", [&, targets] {
                        for (int call = 0; call < CALLS; ++call) {
                            for (int kind = 0; kind < KINDS; ++kind) {
                                if (kind == SHARED_GONE_BEFORE_DELIVERY) {
                                    SafeCallAfter(sharedTarget, [&delivered](Counter&) {
                                        ++delivered[SHARED_GONE_BEFORE_DELIVERY];
                                    });
                                } else {
                                    SafeCallAfter(targets[kind], [&delivered, kind](Target&) {
                                        ++delivered[kind];
                                    });
                                }
                            }
                        }
                    }));
                }
                // While the workers queue: no events run, so nothing is delivered yet.
                windows[GONE_WHILE_QUEUEING].reset();
                for (std::thread& worker : workers) {
                    worker.join();
                }
                windows[GONE_BEFORE_DELIVERY].reset();
                shared.reset();
                // Runs after everything the workers queued.
                MainThread::post([&allDelivered] { allDelivered = true; });
            },
            [&] { return allDelivered.load(); });

        EXPECT_EQ(delivered[KEPT], WORKERS * CALLS);
        EXPECT_EQ(delivered[GONE_WHILE_QUEUEING], 0);
        EXPECT_EQ(delivered[GONE_BEFORE_DELIVERY], 0);
        EXPECT_EQ(delivered[SHARED_GONE_BEFORE_DELIVERY], 0);
    }
}
