#pragma once

#include <functional>
#include <utility>
#include <vector>

/// For its lifetime, a wait that runs a loop of its own (the terms check of a sign-in) takes the
/// program's quit key, pressed in any window of the program, and the window manager's close of
/// the main window, and hands the first of them to the main window as its quit command (queued,
/// as the quit key of a waiting dialog is): while the loop of a modal dialog is still on the stack
/// (the sign-in dialog, which closed before the wait began, returns only after it) the toolkit
/// drops both before any handler sees them. The main window's close then begins the quit, which
/// ends the wait (`QuitState::Listener`). The queued command runs only when the toolkit is idle,
/// which a busy or loaded machine may put off until the wait has ended by itself; so `stopWait`
/// runs at once with the input, and the wait ends at its next check whatever the queue does.
/// Main thread only.
class NestedWaitQuit {
public:
    /// `stopWait` (may be empty) ends the wait; it runs inside the toolkit's dispatch of the input.
    explicit NestedWaitQuit(std::function<void()> stopWait = {});
    ~NestedWaitQuit();
    NestedWaitQuit(const NestedWaitQuit&) = delete;
    NestedWaitQuit& operator=(const NestedWaitQuit&) = delete;

    /// Ends the wait and hands the quit to the main window, once per wait.
    void handQuit();

private:
    /// The toolkit's signals and the hooks on their emissions.
    std::vector<std::pair<unsigned, unsigned long>> m_hooks;
    std::function<void()> m_stopWait;
    bool m_handed = false;
};
