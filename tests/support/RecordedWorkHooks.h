#pragma once

#include "utils/LongWork.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

/// Long-work hooks that hand every call on to others (those installed before them, which the
/// test keeps in `inner`; null for the defaults): a test overrides the calls it watches and
/// hands them on too.
class ForwardingWorkHooks : public LongWork::Hooks {
public:
    explicit ForwardingWorkHooks(const std::unique_ptr<LongWork::Hooks>& inner) : m_inner(inner) {}
    void begin(LongWork& work) override { inner().begin(work); }
    void answer(LongWork& work) override { inner().answer(work); }
    void showProgress(LongWork& work, int percent) override { inner().showProgress(work, percent); }
    void end(LongWork& work) override { inner().end(work); }
    void beforeAside(LongWork& work) override { inner().beforeAside(work); }
    void afterAside(LongWork& work) override { inner().afterAside(work); }

protected:
    LongWork::Hooks& inner() { return m_inner ? *m_inner : m_defaults; }

private:
    const std::unique_ptr<LongWork::Hooks>& m_inner;
    LongWork::Hooks m_defaults;
};

/// For its lifetime, the long work's hooks in force (the main window's, or the defaults) run
/// behind a recorder: it counts the answers between two steps and those while the main thread
/// waits for a worker, counts the runs aside, and can quit at the n-th of either. A quit at a
/// run aside comes while that run's worker is held before its work, so the run ends stopped and
/// no run aside follows; a quit at an answer comes after the window answered. Main thread, but
/// for what the workers count.
class RecordedWorkHooks {
public:
    RecordedWorkHooks() : m_inner(LongWork::setHooks(nullptr))
    {
        LongWork::setHooks(std::make_unique<Forwarder>(*this));
    }
    ~RecordedWorkHooks() { LongWork::setHooks(std::move(m_inner)); }
    RecordedWorkHooks(const RecordedWorkHooks&) = delete;
    RecordedWorkHooks& operator=(const RecordedWorkHooks&) = delete;

    /// The answers between two steps of a work.
    int stepAnswers = 0;
    /// The answers while the main thread waited for a worker.
    int waitAnswers = 0;
    /// The runs aside that started.
    std::atomic<int> asideRuns{0};
    /// Quits at this answer between two steps (1 the first); -1 for none.
    int quitAtAnswer = -1;
    /// Quits during this run aside (1 the first); -1 for none.
    int quitAtAside = -1;
    /// Called after each answer, on the main thread.
    std::function<void(LongWork&)> onAnswer;
    /// Called on the worker before each run aside.
    std::function<void()> onAside;
    /// Called on the worker after each run aside.
    std::function<void()> afterAside;

private:
    class Forwarder : public ForwardingWorkHooks {
    public:
        explicit Forwarder(RecordedWorkHooks& owner)
            : ForwardingWorkHooks(owner.m_inner), m_owner(owner)
        {
        }
        void answer(LongWork& work) override
        {
            inner().answer(work);
            m_owner.answered(work);
        }
        void beforeAside(LongWork& work) override
        {
            inner().beforeAside(work);
            m_owner.asideStarts();
        }
        void afterAside(LongWork& work) override
        {
            if (m_owner.afterAside) {
                m_owner.afterAside();
            }
            inner().afterAside(work);
        }

    private:
        RecordedWorkHooks& m_owner;
    };

    void answered(LongWork& work)
    {
        if (work.isWaitingAside()) {
            ++waitAnswers;
            if (m_held.load() && !m_released.load()) {
                LongWork::takeQuit();
                m_released.store(true);
            }
        } else if (++stepAnswers == quitAtAnswer) {
            LongWork::takeQuit();
        }
        if (onAnswer) {
            onAnswer(work);
        }
    }
    void asideStarts()
    {
        if (++asideRuns == quitAtAside) {
            m_held.store(true);
            while (!m_released.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        if (onAside) {
            onAside();
        }
    }

    std::unique_ptr<LongWork::Hooks> m_inner;
    std::atomic<bool> m_held{false};
    std::atomic<bool> m_released{false};
};
