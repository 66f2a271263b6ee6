#pragma once

#include <wx/string.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

/// Thrown where a long work finds that a quit of the program has stopped it: on the main thread
/// by `LongWork::pace`, `answerNow` and `runAside` (and by `paceCurrent`, `paceStep`,
/// `runAsideCurrent` and `runAsideStep`, which call them), on the worker of `runAside` by
/// `LongWork::checkStop`. The one exception of a stopped work: a project reader, the model's
/// loops and an export end with it alike. The work unwinds from there, taking back or dropping what
/// it did, and its caller ends without a report: the program is about to end. Not a
/// `std::exception`, so that no handler of faults takes it for one.
struct WorkStopped {};

/// One long operation of the program (a search, a save, an export, a merge) for the lifetime
/// of the object, on the main thread: the one way such work runs without keeping the window from
/// answering. Its parts that read and write run on a worker (`runAside`) while the main thread
/// lets the window answer; its parts that change the registries run on the main thread in small
/// steps with `pace` between them. Its text shows in the status line for its lifetime, with its
/// progress (`showProgress`). A quit of the program (the quit key, the window's close, a quit
/// signal) is handed to every running work (`takeQuit`): a work that ends with the quit stops at
/// its next step, and one that is to be finished (a save the user asked for) goes on; the main
/// window closes once the outermost work has ended.
///
/// How the window answers, shows the progress and closes after a quit is the main window's
/// (`Hooks`, installed by it); without it nothing is shown, a work of `Answer::ALL` lets the
/// application handle its pending events, and `runAside` waits for its worker. Works nest: the
/// innermost is `current()`. Main thread only, but for `checkStop`.
class LongWork {
public:
    /// What a quit does to the work.
    enum class OnQuit {
        /// Ends it at its next step, leaving nothing of it: a search, an export, a merge.
        STOP,
        /// Lets it finish; the program ends after it: a save the user asked for.
        FINISH,
    };
    /// What the window does between two steps.
    enum class Answer {
        /// It paints and answers the window manager; the quit key and the window's close are
        /// taken, other input is refused: for work that reads or changes the project meanwhile.
        PAINT,
        /// Every pending event is handled (the busy lock keeps input from where it must not
        /// go): for a search, whose filter panel stays usable while it runs.
        ALL,
        /// It paints and answers the window manager as for `PAINT`, but the user's input stays
        /// queued and reaches the windows in its order once the work has ended, as it would
        /// after a step in one go: for a short step that the keys typed behind it must follow
        /// instead of being refused (the copy that Ctrl+S or an autosave writes). Its first
        /// answer comes a period after its start, so that a step shorter than that never paints.
        PAINT_KEEPING_INPUT,
    };

    /// The main window's part, installed once by it; the defaults are described above.
    class Hooks {
    public:
        virtual ~Hooks();
        /// A work starts (`work` is `current()` already).
        virtual void begin(LongWork& work);
        /// Lets the window answer once, as `work.getAnswer()` says.
        virtual void answer(LongWork& work);
        /// Shows the text of `work` with `percent` (0 to 100, or -1 for no bar).
        virtual void showProgress(LongWork& work, int percent);
        /// A work ends (it is `current()` still).
        virtual void end(LongWork& work);
        /// On the worker of `work.runAside`, before the work runs there. Nothing by default; a
        /// test holds the worker here until the work has had the quit it is given.
        virtual void beforeAside(LongWork& work);
        /// On the worker of `work.runAside`, once the work has ended there (also by throwing).
        /// Nothing by default; a test looks at what the work left.
        virtual void afterAside(LongWork& work);
    };

    LongWork(wxString text, OnQuit onQuit, Answer answer = Answer::PAINT);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    /// Between two steps on the main thread: lets the window answer once `period` has gone by
    /// since it last did (a look at the clock). Throws `WorkStopped` once a quit stopped the work.
    void pace();
    /// Lets the window answer now; throws `WorkStopped` once a quit stopped the work.
    void answerNow();
    /// Runs `work` on a worker and returns when it has ended, passing on what it threw; the
    /// window answers meanwhile. A quit raises the stop that `checkStop` reads on the worker;
    /// once the worker has ended, `WorkStopped` is thrown here. `work` reads what nobody changes
    /// while it runs (a snapshot, or the project while the window only paints) and touches no
    /// window. Without a thread it runs here. The worker's thread ends on its own afterwards:
    /// what `work` left on that thread is freed there without the window waiting.
    void runAside(const std::function<void()>& work);
    /// Shows the progress `done` of `total` (the bar moves on in whole percents only).
    void showProgress(int done, int total);

    /// Hands the quit to this work: a work that ends with the quit is stopped.
    void quit();
    /// Whether a quit came while the work ran.
    bool isQuitAsked() const { return m_quitAsked; }
    /// Whether a quit stopped the work.
    bool isStopped() const { return m_stop.load(); }
    OnQuit getOnQuit() const { return m_onQuit; }
    Answer getAnswer() const { return m_answer; }
    const wxString& getText() const { return m_text; }
    /// Shows `text` from now on in place of the work's text, with the progress shown so far: a
    /// work that a quit lets finish says that the program ends after it. Nothing for a work
    /// without text.
    void setText(wxString text);
    /// Whether the main thread waits for a worker of this work (`runAside`): an answer then comes
    /// from the wait, not from between two steps.
    bool isWaitingAside() const { return m_waitingAside; }
    /// The work this one runs inside; null for the outermost.
    LongWork* getOuter() const { return m_outer; }
    /// How long the window may wait between two answers while the work runs its steps.
    std::chrono::milliseconds getPeriod() const { return m_period; }
    void setPeriod(std::chrono::milliseconds period) { m_period = period; }

    /// The innermost work running on the main thread; null when none runs.
    static LongWork* current();
    /// Hands a quit to every running work; false when none runs.
    static bool takeQuit();
    /// `pace()` of the innermost work, for code that may run inside a long work or outside one
    /// (the start of every command): only a work that lets the window paint only (`PAINT`,
    /// `PAINT_KEEPING_INPUT`) is paced
    /// (where every event is answered, the code may run inside one of them), and not while it
    /// lets the window answer already.
    static void paceCurrent();
    /// On the worker of a `runAside`: throws `WorkStopped` once its work was stopped; nothing
    /// on any other thread. Costs an atomic load: for the loops of a long read or write.
    static void checkStop();
    /// On the worker of a `runAside`: the progress `done` of `total` of its work, which the main
    /// thread shows while it waits (as `showProgress` does); nothing on any other thread. Costs
    /// two atomic stores: for the loops of a long read or write.
    static void showProgressAside(int done, int total);

    /// Replaces the hooks (null restores the defaults) and hands back the ones replaced.
    static std::unique_ptr<Hooks> setHooks(std::unique_ptr<Hooks> hooks);

    /// `runAside` of the innermost work; outside a work, or during a take-back, `work` runs on
    /// the calling thread. For code that runs inside a work or outside one (a project reader).
    static void runAsideCurrent(const std::function<void()>& work);

    /// Inside a `Steps` scope of the calling thread, `paceCurrent` at every 64th call (the others
    /// only count): for the loops of the data model, the commands and the readers, whose steps
    /// cost a few microseconds each. Nothing outside a scope.
    static void paceStep();
    /// Work on fewer characters or items than this runs where it is called: a worker costs more
    /// to start than such work takes.
    static constexpr std::size_t ASIDE_FROM = std::size_t{1} << 18;
    /// Inside a `Steps` scope, `runAsideCurrent` for work on `size` characters or items (about
    /// what it walks) of at least `ASIDE_FROM`; otherwise `work()` here. `work` touches no
    /// registry and no window and reads only what it was handed.
    static void runAsideStep(const std::function<void()>& work, std::size_t size);
    /// Whether a `Steps` scope is open on the calling thread.
    static bool isPacingSteps();

    /// For its lifetime, the small steps inside the calling thread's work (`paceStep`,
    /// `runAsideStep`) let the window answer and may end in `WorkStopped`: for work that drops
    /// all it made when it is stopped (a file read into a project of its own). Outside one, an
    /// edit, an undo or a redo never lets the window paint half-way through a change. A worker
    /// that runs the same code (a snapshot's save) is never paced. Scopes nest.
    class Steps {
    public:
        Steps();
        ~Steps();
        Steps(const Steps&) = delete;
        Steps& operator=(const Steps&) = delete;
    };

    /// For its lifetime, a stop of the work current at its making (one that came before it
    /// included) also raises `flag`: for parts that watch a flag of their own, on threads that
    /// outlive a `runAside` (a parser and the scan beside it). Without a current work, nothing.
    class StopLink {
    public:
        explicit StopLink(std::atomic<bool>& flag);
        ~StopLink();
        StopLink(const StopLink&) = delete;
        StopLink& operator=(const StopLink&) = delete;

    private:
        LongWork* m_work;
        std::atomic<bool>* m_flag;
    };

    /// For its lifetime, the calling thread takes back what a stopped or failed operation did
    /// (the inverses of its commands): nothing in it stops or paces, so that the project is
    /// whole again when it ends and no window sees it half taken back. Meanwhile `pace`,
    /// `answerNow`, `paceCurrent` and `paceStep` neither let the window answer nor throw
    /// `WorkStopped`, and `runAside` runs its work on the calling thread. A quit that comes
    /// meanwhile is kept for the work. Scopes nest.
    class TakeBack {
    public:
        TakeBack();
        ~TakeBack();
        TakeBack(const TakeBack&) = delete;
        TakeBack& operator=(const TakeBack&) = delete;
    };
    /// Whether a `TakeBack` is open on the calling thread.
    static bool isTakingBack();

    /// For its lifetime, a part of the work that must not be cut runs whole on the calling
    /// thread (one replacement of many, whose commands only together leave the text sound): the
    /// window still answers between its steps until a quit stops the work, but nothing in it
    /// throws `WorkStopped`; the first step after it does. Scopes nest.
    class WholeStep {
    public:
        WholeStep();
        ~WholeStep();
        WholeStep(const WholeStep&) = delete;
        WholeStep& operator=(const WholeStep&) = delete;
    };

private:
    static Hooks& hooks();
    void throwIfStopped() const;

    wxString m_text;
    OnQuit m_onQuit;
    Answer m_answer;
    LongWork* m_outer;
    std::chrono::milliseconds m_period;
    /// None yet: the first step answers at once (the image of a dialog just closed goes).
    std::chrono::steady_clock::time_point m_lastAnswer{};
    bool m_quitAsked = false;
    bool m_answering = false;
    bool m_waitingAside = false;
    int m_shownPercent = -1;
    std::atomic<bool> m_stop{false};
    /// The progress its worker reported last; no total: none.
    std::atomic<int> m_asideDone{0};
    std::atomic<int> m_asideTotal{0};
    /// The flags of the open `StopLink`s made while this work was current.
    std::vector<std::atomic<bool>*> m_linkedStops;
};
