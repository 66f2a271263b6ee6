#pragma once

#include "utils/LongWork.h"

#include <chrono>
#include <memory>
#include <utility>

/// Long work for the tests of commands that a quit stops at a chosen step.
namespace stoppedwork {

/// Lets the window "answer" at every step of a work and quits it at the `stopAt`th answer
/// (none with 0); counts the answers before the quit and those after it.
class StopAtStep : public LongWork::Hooks {
public:
    explicit StopAtStep(int stopAt) : m_stopAt(stopAt) {}

    void begin(LongWork& work) override { work.setPeriod(std::chrono::milliseconds(0)); }
    void answer(LongWork& work) override
    {
        if (work.isQuitAsked()) {
            ++answersAfterQuit;
            return;
        }
        if (++answers == m_stopAt) {
            LongWork::takeQuit();
        }
    }

    int answers = 0;
    int answersAfterQuit = 0;

private:
    int m_stopAt;
};

/// Installs hooks for the lifetime of the object.
class HooksInstalled {
public:
    explicit HooksInstalled(std::unique_ptr<LongWork::Hooks> hooks)
        : m_previous(LongWork::setHooks(std::move(hooks)))
    {
    }
    ~HooksInstalled() { LongWork::setHooks(std::move(m_previous)); }
    HooksInstalled(const HooksInstalled&) = delete;
    HooksInstalled& operator=(const HooksInstalled&) = delete;

private:
    std::unique_ptr<LongWork::Hooks> m_previous;
};

}  // namespace stoppedwork
