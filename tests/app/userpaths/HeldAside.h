#pragma once

// A test's hold on the worker of a long work, for the quit tables' rows: the quit comes while
// the worker runs, however fast the machine runs it.
#include "app/userpaths/QuitTable.h"
#include "utils/LongWork.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace heldaside {

/// For its lifetime, the window's long-work hooks with a hold on one worker: once the `aside`th
/// worker (`LongWork::runAside`) of a work that `matches` starts, it waits until the main thread,
/// at the window's next answer, has asked for the quit (`quit`, when there is one) and the work
/// has had it; then the worker goes on, or ends there when the quit stopped its work.
class HeldAside {
public:
    HeldAside(std::function<bool(const LongWork&)> matches, int aside, std::function<void()> quit)
    {
        auto hooks = std::make_unique<Hooks>(std::move(matches), aside, std::move(quit));
        m_hooks = hooks.get();
        std::unique_ptr<LongWork::Hooks> real = LongWork::setHooks(std::move(hooks));
        m_hooks->real = std::move(real);
    }
    ~HeldAside()
    {
        std::unique_ptr<LongWork::Hooks> mine = LongWork::setHooks(nullptr);
        LongWork::setHooks(std::move(m_hooks->real));
    }
    HeldAside(const HeldAside&) = delete;
    HeldAside& operator=(const HeldAside&) = delete;

    /// Whether the worker was held and the window answered meanwhile.
    bool answeredWhileHeld() const { return m_hooks->answered; }
    /// Whether the held worker ran on a thread other than the main thread.
    bool heldAside() const { return m_hooks->aside.load(); }

private:
    using Clock = std::chrono::steady_clock;

    struct Hooks : LongWork::Hooks {
        Hooks(std::function<bool(const LongWork&)> m, int a, std::function<void()> q)
            : matches(std::move(m)), holdAt(a), quit(std::move(q)),
              mainThread(std::this_thread::get_id())
        {
        }
        void begin(LongWork& work) override { real->begin(work); }
        void showProgress(LongWork& work, int percent) override
        {
            real->showProgress(work, percent);
        }
        void end(LongWork& work) override { real->end(work); }
        void beforeAside(LongWork& work) override
        {
            if (matches(work) && ++asides == holdAt) {
                aside = std::this_thread::get_id() != mainThread;
                held = true;
                const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
                while (!released && Clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                LongWork::checkStop();
            }
            real->beforeAside(work);
        }
        void answer(LongWork& work) override
        {
            if (!matches(work) || !held || released) {
                real->answer(work);
                return;
            }
            answered = true;
            if (quit) {
                quit();
                const Clock::time_point until = Clock::now() + std::chrono::seconds(20);
                while (!work.isQuitAsked() && Clock::now() < until) {
                    real->answer(work);
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            } else {
                real->answer(work);
            }
            released = true;
        }

        std::unique_ptr<LongWork::Hooks> real;
        std::function<bool(const LongWork&)> matches;
        int holdAt;
        std::function<void()> quit;
        std::thread::id mainThread;
        std::atomic<int> asides{0};
        std::atomic<bool> held{false};
        std::atomic<bool> released{false};
        std::atomic<bool> aside{false};
        bool answered = false;
    };
    Hooks* m_hooks = nullptr;
};

}  // namespace heldaside
