#pragma once

#include <functional>

/// A quit of the program as a state that every wait looks at, from the moment the user asks to
/// quit (the quit key, the main window's close, SIGTERM or SIGINT) until the program ends, or
/// until the user keeps it running after all (Cancel to the save question).
///
/// While a quit is under way:
/// - a wait ends as its Cancel would, and the work it waits for stops where it is: an opening
///   at its next step, the terms check and a sign-in at once, a stream, long work in the
///   background (a worker looks at `isUnderWay` between its steps; a wait that blocks in a loop
///   of its own keeps a `Listener`, which tells it when the quit begins);
/// - no new notice, question or file chooser opens (`mayAsk` is false), but those that the quit
///   asks itself, inside an `Asking` scope: the save question of a project with unsaved changes
///   and what its answer opens.
///
/// The safe default, before anything was asked: no quit is under way, every question may open.
/// `isUnderWay` may be asked from any thread; everything else is for the main thread.
class QuitState {
public:
    QuitState() = delete;

    /// Whether a quit is under way. Any thread.
    static bool isUnderWay();
    /// Whether a notice or question may open now: no quit is under way, or the quit asks it.
    static bool mayAsk();

    /// Begins a quit: from now on `isUnderWay`, and every listener is told, the newest first.
    /// Nothing when a quit is under way already.
    static void begin();
    /// The user kept the program running (Cancel to the quit's questions): the quit is over,
    /// the program goes on.
    static void withdraw();
    /// Forgets a quit without telling anybody: a main window built anew begins without one.
    static void reset();

    /// While it lives, the questions of the quit itself may open although a quit is under way:
    /// the save question and what its answer opens (the chooser of Save As, its overwrite
    /// question). Nests.
    class Asking {
    public:
        Asking();
        ~Asking();
        Asking(const Asking&) = delete;
        Asking& operator=(const Asking&) = delete;
    };

    /// Calls `onQuit` (on the main thread) when a quit begins, while the listener lives: a wait
    /// that runs a loop of its own ends it, a request that waits for a server is cut. A quit
    /// under way already when the listener is made is not told: ask `isUnderWay` first.
    class Listener {
    public:
        explicit Listener(std::function<void()> onQuit);
        ~Listener();
        Listener(const Listener&) = delete;
        Listener& operator=(const Listener&) = delete;

    private:
        friend class QuitState;
        std::function<void()> m_onQuit;
    };
};
