#pragma once

#include <functional>
#include <memory>

class MainWindowLink;

/// A request from outside to end the program (a quit signal) for a running main window: the
/// program's quit begins (`QuitState`: every wait ends, no new question opens), the AI answers
/// still streaming are cancelled, the recovery copy of a changed project is written (a kill may
/// follow before the user has answered anything), open modal dialogs are cancelled and the main
/// window is closed as by the quit command, with its questions, from the main loop (a dialog's
/// own loop that is still unwinding would destroy the window, and the dialog with it, at its
/// next idle time). A request that comes inside the paint between two steps of work (the
/// filling of an opening) only begins the quit there: the work ends at its next step, and the
/// rest follows from the main loop. While one request is handled (its questions open) or the
/// window is closing, a further one changes nothing. Main thread only.
class QuitRequest {
public:
    /// `mainWindow` tells the window in force when a request comes (null: none).
    explicit QuitRequest(std::function<MainWindowLink*()> mainWindow);
    ~QuitRequest();
    QuitRequest(const QuitRequest&) = delete;
    QuitRequest& operator=(const QuitRequest&) = delete;

    /// Handles a request for the main window; nothing without one.
    void request();
    /// Whether a request is being handled (its questions may be open).
    bool inProgress() const { return m_inProgress; }
    /// Whether a request is being handled or its close of the main window waits for the main
    /// loop.
    bool isPending() const { return m_inProgress || m_waitsForMainLoop; }

    /// Ends every dialog that waits for an answer, the newest first, with the answer that
    /// changes nothing (`AppHooks::cancelWaitingDialogs`).
    static void cancelModalDialogs();

private:
    void closeMainWindowFromMainLoop();

    std::function<MainWindowLink*()> m_mainWindow;
    bool m_inProgress = false;
    /// Tells the calls left for the main loop whether this object still lives.
    std::shared_ptr<bool> m_alive;
    /// The request, or its close of the main window, waits for the main loop.
    bool m_waitsForMainLoop = false;
};
