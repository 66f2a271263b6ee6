#pragma once

#include <cstddef>
#include <functional>

/// Long main-thread work over large data that keeps the window answering: inside a
/// `WorkPacing::Scope` (a project being read, a text being imported), `pace` lets the window
/// answer between the small steps of a loop that changes the registries, and `runAside` runs
/// what only reads on a worker while the window paints. Outside a scope, and during a take-back
/// (`LongWork::TakeBack`), both run the work as it comes, on the calling thread, so that an edit,
/// an undo or a redo never lets the window paint half-way through a change and nothing stops a
/// take-back.
///
/// The data model and the commands call it; the import layer installs the implementation (the
/// project readers' `ProjectLoadHooks`). The default answers nothing and runs everything on the
/// calling thread. A scope counts for the thread that opened it only (the main thread): a
/// worker that runs the same code (a snapshot's save) is never paced.
class WorkPacing {
public:
    struct Hooks {
        /// Lets the window answer once it has waited for longer than a short period. May throw
        /// to end the work (a quit while a project is read); the caller then drops what it made.
        std::function<void()> answerWhenDue;
        /// Runs `work` to its end and passes on what it threw; `work` touches no registry and no
        /// window and reads only what it was handed, so it may run on a worker while the window
        /// paints. May throw as `answerWhenDue` does once `work` has ended.
        std::function<void(const std::function<void()>& work)> runAside;
    };

    /// Inside a scope, `answerWhenDue` at every 64th call (the others only count): for the
    /// loops whose steps cost a few microseconds each. Nothing outside a scope.
    static void pace();
    /// Work on fewer characters or items than this runs here: a worker costs more to start than
    /// such work takes.
    static constexpr std::size_t ASIDE_FROM = std::size_t{1} << 18;

    /// Inside a scope, the hook's `runAside` for work on `size` characters or items (about what
    /// it walks) of at least `ASIDE_FROM`; otherwise `work()` here.
    static void runAside(const std::function<void()>& work, std::size_t size);
    /// Whether a scope is open on the calling thread.
    static bool isPaced();

    /// Replaces the hooks (empty functions restore the defaults) and hands back those it
    /// replaced.
    static Hooks set(Hooks hooks);

    /// Paces the work of the calling thread for its lifetime; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
};
