#pragma once

#include "utils/MainThread.h"

#include <wx/log.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

/// The queue of long project operations (new project, save, project load, REFI-QDA import): at
/// most one runs at a time. An operation is a job, any callable taking an `OpToken::Lease` by
/// value; the token stays busy while that lease lives, so a job may hand it on (to a worker
/// thread) to keep the token until the worker ends. A job either starts at once inside the call
/// that asks for it, or waits at the back of the queue and is started later on the main thread,
/// in the order asked.
///
/// `startOrDeferWithLease`, `cancelPending` and every job run on the main thread; only the end of
/// a lease may happen on another thread, which then asks the main thread to run the next job.
class OpToken {
public:
    /// What the token, its leases and its queued jobs share.
    struct State {
        /// A job holds the token.
        std::atomic<bool> busy{false};
        /// A dispatch is running or has been posted (at most one).
        std::atomic<bool> scheduled{false};
        /// Guards `jobs`; never held while a job runs.
        std::mutex mutex;
        std::deque<std::function<void()>> jobs;
    };

    /// Holding the token. Moved, never copied; ending it (destruction, `release`, assignment)
    /// frees the token and asks for the next waiting job, on whatever thread it ends. An empty
    /// lease (default-made or moved from) stands for nothing.
    class Lease {
    public:
        Lease() = default;
        explicit Lease(std::shared_ptr<State> state) : m_state(std::move(state)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&& other) noexcept
        {
            if (this != &other) {
                release();
                m_state = std::move(other.m_state);
            }
            return *this;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { release(); }

        /// Whether this lease holds the token.
        bool holds() const { return m_state != nullptr; }

        /// Ends the lease now; nothing for an empty lease.
        void release()
        {
            const std::shared_ptr<State> state = std::move(m_state);
            m_state.reset();
            if (state && state->busy.exchange(false)) {
                schedule_dispatch_(state);
            }
        }

    private:
        std::shared_ptr<State> m_state;
    };

    OpToken() : m_state(std::make_shared<State>()) {}
    /// Drops the waiting jobs. Leases still alive keep the shared state; when the last one ends,
    /// its dispatch finds an empty queue.
    ~OpToken() { cancelPending(); }
    OpToken(const OpToken&) = delete;
    OpToken& operator=(const OpToken&) = delete;

    /// Runs `job` at once with a fresh lease when the token is free, inside this call; an
    /// exception of the job reaches the caller, and the lease ends during the unwinding. When
    /// the token is held, the job joins the back of the queue when `queueWhenBusy` is set (every
    /// caller sets it) and is dropped otherwise. Returns true when the job ran at once.
    template <typename Job> bool startOrDeferWithLease(Job&& job, bool queueWhenBusy = true)
    {
        const std::shared_ptr<State> state = m_state;
        if (!state) {
            return false;
        }
        std::function<void()> wrapper = wrap(state, std::forward<Job>(job));
        bool expected = false;
        if (state->busy.compare_exchange_strong(expected, true)) {
            wrapper();
            return true;
        }
        if (!queueWhenBusy) {
            return false;
        }
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->jobs.push_back(std::move(wrapper));
        }
        schedule_dispatch_(state);
        return false;
    }

    /// Drops every waiting job; a running job, its lease and the flags are not touched.
    void cancelPending()
    {
        if (!m_state) {
            return;
        }
        std::deque<std::function<void()>> dropped;
        {
            const std::lock_guard<std::mutex> lock(m_state->mutex);
            dropped.swap(m_state->jobs);
        }
    }

    /// Whether a job holds the token.
    bool isBusy() const { return m_state->busy.load(); }
    /// The number of waiting jobs.
    std::size_t pendingCount() const
    {
        const std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->jobs.size();
    }

private:
    template <typename Job>
    static std::function<void()> wrap(const std::shared_ptr<State>& state, Job&& job)
    {
        using Stored = std::decay_t<Job>;
        // std::function needs a copyable target; a move-only job lives behind a shared pointer.
        auto stored = std::make_shared<Stored>(std::forward<Job>(job));
        return [state, stored]() { (*stored)(Lease(state)); };
    }

    /// Asks for one dispatch on the main thread: runs it at once when called there, else posts
    /// it to the application (holding the state only weakly).
    static void schedule_dispatch_(const std::shared_ptr<State>& state)
    {
        if (!state) {
            return;
        }
        bool expected = false;
        if (!state->scheduled.compare_exchange_strong(expected, true)) {
            return;
        }
        if (MainThread::isCurrent()) {
            dispatch_from_ui_(state);
            return;
        }
        if (!post(state)) {
            // Nothing will run: leave the request open for the next lease end or job.
            state->scheduled.store(false);
        }
    }

    static bool post(const std::shared_ptr<State>& state)
    {
        return MainThread::post([weak = std::weak_ptr<State>(state)] {
            if (const std::shared_ptr<State> alive = weak.lock()) {
                dispatch_from_ui_(alive);
            }
        });
    }

    /// Runs waiting jobs on the main thread while the token is free; `scheduled` is set on entry
    /// and cleared unless a follow-up dispatch was posted.
    static void dispatch_from_ui_(const std::shared_ptr<State>& state)
    {
        if (!state) {
            return;
        }
        while (!state->busy.load()) {
            std::function<void()> job;
            {
                const std::lock_guard<std::mutex> lock(state->mutex);
                if (state->jobs.empty()) {
                    break;
                }
                job = std::move(state->jobs.front());
                state->jobs.pop_front();
            }
            bool expected = false;
            if (!state->busy.compare_exchange_strong(expected, true)) {
                const std::lock_guard<std::mutex> lock(state->mutex);
                state->jobs.push_front(std::move(job));
                break;
            }
            try {
                job();
            } catch (const std::exception& e) {
                state->busy.store(false);
                wxLogError("OpToken job failed with exception: %s", e.what());
            } catch (...) {
                state->busy.store(false);
                wxLogError("OpToken job failed with unknown exception");
            }
            if (state->busy.load()) {
                break;
            }
        }
        {
            const std::lock_guard<std::mutex> lock(state->mutex);
            if (!state->jobs.empty() && !state->busy.load() && post(state)) {
                return;
            }
        }
        state->scheduled.store(false);
        bool waiting = false;
        if (!state->busy.load()) {
            const std::lock_guard<std::mutex> lock(state->mutex);
            waiting = !state->jobs.empty();
        }
        if (waiting) {
            schedule_dispatch_(state);
        }
    }

    std::shared_ptr<State> m_state;
};
