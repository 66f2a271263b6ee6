#pragma once

#include <wx/string.h>

#include <atomic>
#include <functional>
#include <memory>

/// What the project readers need of the main window: its busy lock, held while a reader fills
/// a project, the progress line of the status bar, and a window that keeps painting while a
/// large file is read. The main window registers its implementation at start-up; until then
/// nothing is locked or shown and everything runs on the calling thread. Main thread only.
/// Thrown by `ProjectLoadHooks::showProgress` and `runAside` when the user ended the load (by
/// quitting the program while it ran): the reader stops where it is, and its caller drops what
/// was read. No `std::exception`, so that no reader takes it for a fault of the file.
struct LoadInterrupted {};

class ProjectLoadHooks {
public:
    virtual ~ProjectLoadHooks();

    /// Puts a busy-lock record that excepts no window on the main window's lock list.
    virtual void addLock() {}
    /// Takes the record of `addLock` off the list again.
    virtual void removeLock() {}
    /// Shows the progress text with the percentage (0 to 100) in the status line; may throw
    /// `LoadInterrupted`.
    virtual void showProgress(const wxString& text, int percent);
    /// The progress message ended: the status line shows the text at 100 percent for a moment.
    virtual void endProgress(const wxString& text);
    /// Lets the window paint once (nothing else), between two steps of main-thread work that
    /// follows a load, so that no step keeps the window from answering for longer than it
    /// takes itself. The default does nothing.
    virtual void letWindowPaint() {}
    /// Lets the window paint and answer once it has waited for that longer than a short period
    /// (the implementation's); called between the small steps of filling a project, so that a
    /// long filling keeps the window answering. May throw `LoadInterrupted`. The default does
    /// nothing.
    virtual void answerWhenDue() {}
    /// Runs `work` and returns when it has ended, passing on what it threw. `work` touches no
    /// registry and no window (parsing a file into a tree of its own), so an implementation may
    /// run it on a worker while the window keeps painting; the default runs it here. When the
    /// user ends the load meanwhile, `stop` (unless null) is raised, so that a work watching it
    /// ends early. May throw `LoadInterrupted` once `work` has ended.
    virtual void runAside(const std::function<void()>& work, std::atomic<bool>* stop);

    /// `answerWhenDue` at every 64th call: for the loops of a filling, whose steps cost a few
    /// microseconds each. Main thread.
    static void pace();

    /// The registered implementation, or the defaults.
    static ProjectLoadHooks& get();
    /// Replaces the implementation (null restores the defaults) and hands back the one it
    /// replaced (null for the defaults).
    static std::unique_ptr<ProjectLoadHooks> set(std::unique_ptr<ProjectLoadHooks> hooks);
};

/// Holds the busy lock of `ProjectLoadHooks` for its lifetime.
class ProjectLoadLock {
public:
    ProjectLoadLock() { ProjectLoadHooks::get().addLock(); }
    ~ProjectLoadLock() { ProjectLoadHooks::get().removeLock(); }
    ProjectLoadLock(const ProjectLoadLock&) = delete;
    ProjectLoadLock& operator=(const ProjectLoadLock&) = delete;
};

/// A progress message for the life of the object, shown through `ProjectLoadHooks`: the
/// percentage floor(done / total * 100) (0 when total is 0 or smaller than done) is shown only
/// when it is greater than the last one shown and at most 100, so a long run redraws the status
/// line at most about a hundred times.
class LoadProgress {
public:
    /// With `show`, the text is shown at 0 percent at once.
    LoadProgress(wxString text, bool show);
    /// When shown, ends the message (`ProjectLoadHooks::endProgress`).
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    void update(int done, int total);
    /// The percentage shown last; -1 before the first.
    int getShownPercent() const { return m_shown; }

private:
    wxString m_text;
    bool m_show;
    int m_shown = -1;
};
