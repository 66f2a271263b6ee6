#pragma once

#include "utils/LongWork.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

/// For its lifetime, the longest stretch without an answer of the long work that runs: the
/// main loop's pause without the paint, from the start of a measured step, between two answers,
/// to its end.
class AnswerGaps {
public:
    using Clock = std::chrono::steady_clock;

    AnswerGaps() : m_real(LongWork::setHooks(std::make_unique<Recorder>(*this))) {}
    ~AnswerGaps() { LongWork::setHooks(std::move(m_real)); }
    AnswerGaps(const AnswerGaps&) = delete;
    AnswerGaps& operator=(const AnswerGaps&) = delete;

    /// Runs `step` and returns its time in seconds; the longest stretch goes into `longestMs`
    /// when it is longer.
    double measure(const std::function<void()>& step, double& longestMs)
    {
        const Clock::time_point from = Clock::now();
        m_last = from;
        m_longest = Clock::duration::zero();
        step();
        note();
        longestMs =
            std::max(longestMs, std::chrono::duration<double, std::milli>(m_longest).count());
        return std::chrono::duration<double>(Clock::now() - from).count();
    }

private:
    struct Recorder : LongWork::Hooks {
        explicit Recorder(AnswerGaps& owner) : owner(owner) {}
        void answer(LongWork&) override { owner.note(); }
        AnswerGaps& owner;
    };

    void note()
    {
        const Clock::time_point now = Clock::now();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }

    std::unique_ptr<LongWork::Hooks> m_real;
    Clock::time_point m_last;
    Clock::duration m_longest{};
};
