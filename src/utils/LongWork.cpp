#include "utils/LongWork.h"

#include "utils/FreedMemory.h"
#include "utils/MainThread.h"
#include "utils/SafeThread.h"

#include <wx/app.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

/// How long the window waits for an answer between the steps of a work: a paint of the window
/// costs a few milliseconds, and every one delays the work.
constexpr std::chrono::milliseconds PAINT_PERIOD{40};
/// A search answers every event, as its filter panel stays usable.
constexpr std::chrono::milliseconds ALL_PERIOD{12};
/// How often the main thread looks up while a worker runs.
constexpr std::chrono::milliseconds ASIDE_PERIOD{15};

LongWork*& innermost()
{
    static LongWork* work = nullptr;
    return work;
}

std::unique_ptr<LongWork::Hooks>& installedHooks()
{
    static std::unique_ptr<LongWork::Hooks> hooks;
    return hooks;
}

/// The stop of the work whose worker runs on this thread.
thread_local const std::atomic<bool>* t_workerStop = nullptr;
/// The work whose worker runs on this thread, for the progress it reports.
thread_local LongWork* t_workerWork = nullptr;

/// How many take-backs are open on this thread.
thread_local int t_takingBack = 0;
/// The `WholeStep` scopes open on this thread.
thread_local int t_wholeSteps = 0;

/// How many `Steps` scopes are open on this thread.
thread_local int t_pacedSteps = 0;

}  // namespace

LongWork::Hooks::~Hooks() = default;

void LongWork::Hooks::begin(LongWork&)
{
}

void LongWork::Hooks::answer(LongWork& work)
{
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (work.getAnswer() == Answer::ALL && app != nullptr) {
        app->Yield(true);
    }
}

void LongWork::Hooks::showProgress(LongWork&, int)
{
}

void LongWork::Hooks::end(LongWork&)
{
}

void LongWork::Hooks::beforeAside(LongWork&)
{
}

void LongWork::Hooks::afterAside(LongWork&)
{
}

LongWork::LongWork(wxString text, OnQuit onQuit, Answer answer)
    : m_text(std::move(text)), m_onQuit(onQuit), m_answer(answer), m_outer(innermost()),
      m_period(answer == Answer::ALL ? ALL_PERIOD : PAINT_PERIOD)
{
    MainThread::expect("LongWork");
    if (answer == Answer::PAINT_KEEPING_INPUT) {
        // The window answered just before the step that it waits for.
        m_lastAnswer = std::chrono::steady_clock::now();
    }
    innermost() = this;
    // A work inside one that a quit reached already is stopped before it starts.
    if (m_outer != nullptr && m_outer->isQuitAsked()) {
        quit();
    }
    if (!m_text.empty()) {
        m_shownPercent = 0;
        hooks().showProgress(*this, -1);
    }
    hooks().begin(*this);
}

LongWork::~LongWork()
{
    try {
        hooks().end(*this);
    } catch (...) {
        // The end of a work never throws into the unwinding of its scope.
    }
    innermost() = m_outer;
    if (m_outer != nullptr && m_quitAsked) {
        m_outer->quit();
    }
}

void LongWork::quit()
{
    m_quitAsked = true;
    if (m_onQuit == OnQuit::STOP) {
        m_stop.store(true);
        for (std::atomic<bool>* flag : m_linkedStops) {
            flag->store(true);
        }
    }
}

bool LongWork::takeQuit()
{
    LongWork* work = innermost();
    if (work == nullptr) {
        return false;
    }
    for (; work != nullptr; work = work->m_outer) {
        work->quit();
    }
    return true;
}

LongWork* LongWork::current()
{
    return innermost();
}

void LongWork::throwIfStopped() const
{
    if (isStopped() && t_takingBack == 0 && t_wholeSteps == 0) {
        throw WorkStopped();
    }
}

void LongWork::pace()
{
    // A stopped work runs the whole step it is in to its end without answering: it ends right
    // after it.
    if (t_takingBack > 0 || (t_wholeSteps > 0 && isStopped())) {
        return;
    }
    throwIfStopped();
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastAnswer >= m_period) {
        answerNow();
    }
}

void LongWork::answerNow()
{
    // Even a paint would show the project half restored, and every other event could change it.
    if (t_takingBack > 0 || (t_wholeSteps > 0 && isStopped())) {
        return;
    }
    if (!m_answering) {
        m_answering = true;
        try {
            hooks().answer(*this);
        } catch (...) {
            m_answering = false;
            throw;
        }
        m_answering = false;
    }
    m_lastAnswer = std::chrono::steady_clock::now();
    throwIfStopped();
}

void LongWork::paceCurrent()
{
    LongWork* work = innermost();
    if (work != nullptr && work->m_answer != Answer::ALL && !work->m_answering &&
        t_takingBack == 0 && MainThread::isCurrent()) {
        work->pace();
    }
}

void LongWork::checkStop()
{
    if (t_workerStop != nullptr && t_workerStop->load(std::memory_order_relaxed)) {
        throw WorkStopped();
    }
}

void LongWork::showProgressAside(int done, int total)
{
    if (t_workerWork != nullptr) {
        t_workerWork->m_asideDone.store(done, std::memory_order_relaxed);
        t_workerWork->m_asideTotal.store(total, std::memory_order_relaxed);
    }
}

void LongWork::runAside(const std::function<void()>& work)
{
    throwIfStopped();
    if (t_takingBack > 0) {
        // A take-back finishes what it takes back, even under a stopped work.
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::exception_ptr failure;
    std::thread worker;
    Hooks& shown = hooks();
    try {
        worker = SafeThread::create("LongWork::runAside", [&] {
            t_workerStop = &m_stop;
            t_workerWork = this;
            try {
                shown.beforeAside(*this);
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            try {
                shown.afterAside(*this);
            } catch (...) {
                if (!failure) {
                    failure = std::current_exception();
                }
            }
            t_workerStop = nullptr;
            t_workerWork = nullptr;
            // The thread's end would merge what the work freed while the window waits for it.
            FreedMemory::mergeFreedSmallBlocks();
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
            ended.notify_all();
        });
    } catch (const std::system_error&) {
        // Without a thread the window waits.
        work();
        return;
    }
    m_waitingAside = true;
    // The window answers at once, then every period: a window shown just before (a dialog
    // just closed, the start with a project) gets its paint now, and input that came with the
    // start of the work is seen at the next answer.
    bool first = true;
    std::unique_lock<std::mutex> lock(mutex);
    while (first || !ended.wait_for(lock, ASIDE_PERIOD, [&done] { return done; })) {
        first = false;
        lock.unlock();
        const int total = m_asideTotal.load(std::memory_order_relaxed);
        if (total > 0) {
            showProgress(m_asideDone.load(std::memory_order_relaxed), total);
        }
        // The worker reads what this frame holds: a stopped work waits for it to end.
        try {
            answerNow();
        } catch (const WorkStopped&) {
        }
        lock.lock();
    }
    lock.unlock();
    // The worker touches nothing of this frame any more; its thread's end gives back what the
    // work left to the allocator, which after a long export took a fifth of a second.
    worker.detach();
    m_waitingAside = false;
    m_lastAnswer = std::chrono::steady_clock::now();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const WorkStopped&) {
            throw;
        } catch (...) {
            // A worker that failed while it was stopped ends as stopped: its fault is of no
            // interest to a program that is ending.
            throwIfStopped();
            throw;
        }
    }
    throwIfStopped();
}

void LongWork::setText(wxString text)
{
    if (m_text.empty() || text.empty()) {
        return;
    }
    m_text = std::move(text);
    hooks().showProgress(*this, m_shownPercent > 0 ? m_shownPercent : -1);
}

void LongWork::showProgress(int done, int total)
{
    int percent = 0;
    if (total > 0 && done >= 0 && done <= total) {
        percent = static_cast<int>(static_cast<long long>(done) * 100 / total);
    }
    if (m_text.empty() || percent <= m_shownPercent || percent > 100) {
        return;
    }
    m_shownPercent = percent;
    hooks().showProgress(*this, percent);
}

void LongWork::runAsideCurrent(const std::function<void()>& work)
{
    LongWork* current = innermost();
    if (current != nullptr && t_takingBack == 0 && MainThread::isCurrent()) {
        current->runAside(work);
    } else {
        work();
    }
}

void LongWork::paceStep()
{
    // A look at the clock costs more than a step: most calls only count.
    constexpr unsigned STEPS = 64;
    thread_local unsigned steps = 0;
    if (t_pacedSteps > 0 && ++steps % STEPS == 0) {
        paceCurrent();
    }
}

void LongWork::runAsideStep(const std::function<void()>& work, std::size_t size)
{
    if (t_pacedSteps > 0 && size >= ASIDE_FROM) {
        runAsideCurrent(work);
    } else {
        work();
    }
}

bool LongWork::isPacingSteps()
{
    return t_pacedSteps > 0;
}

LongWork::Steps::Steps()
{
    ++t_pacedSteps;
}

LongWork::Steps::~Steps()
{
    --t_pacedSteps;
}

LongWork::StopLink::StopLink(std::atomic<bool>& flag) : m_work(innermost()), m_flag(&flag)
{
    if (m_work == nullptr) {
        return;
    }
    m_work->m_linkedStops.push_back(m_flag);
    if (m_work->isStopped()) {
        m_flag->store(true);
    }
}

LongWork::StopLink::~StopLink()
{
    if (m_work == nullptr) {
        return;
    }
    // Links to the same flag nest: this one's entry goes, an outer one's stays.
    auto& flags = m_work->m_linkedStops;
    const auto last = std::find(flags.rbegin(), flags.rend(), m_flag);
    if (last != flags.rend()) {
        flags.erase(std::next(last).base());
    }
}

LongWork::TakeBack::TakeBack()
{
    ++t_takingBack;
}

LongWork::TakeBack::~TakeBack()
{
    --t_takingBack;
}

bool LongWork::isTakingBack()
{
    return t_takingBack > 0;
}

LongWork::WholeStep::WholeStep()
{
    ++t_wholeSteps;
}

LongWork::WholeStep::~WholeStep()
{
    --t_wholeSteps;
}

LongWork::Hooks& LongWork::hooks()
{
    static Hooks defaults;
    return installedHooks() ? *installedHooks() : defaults;
}

std::unique_ptr<LongWork::Hooks> LongWork::setHooks(std::unique_ptr<Hooks> replacement)
{
    return std::exchange(installedHooks(), std::move(replacement));
}
