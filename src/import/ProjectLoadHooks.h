#pragma once

#include <wx/string.h>

#include <memory>

/// What the project readers need of the main window besides the pacing of their work (which is
/// the long work's they run in, `LongWork`): its busy lock, held while a reader fills a project,
/// and the progress line of the status bar. The main window registers its implementation at
/// start-up; until then nothing is locked or shown. Main thread only.
class ProjectLoadHooks {
public:
    virtual ~ProjectLoadHooks();

    /// Puts a busy-lock record that excepts no window on the main window's lock list.
    virtual void addLock() {}
    /// Takes the record of `addLock` off the list again.
    virtual void removeLock() {}
    /// Shows the progress text with the percentage (0 to 100) in the status line.
    virtual void showProgress(const wxString& text, int percent);
    /// The progress message ended: the status line shows the text at 100 percent for a moment.
    virtual void endProgress(const wxString& text);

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
/// line at most about a hundred times. At each percentage shown the current long work is paced
/// (`LongWork::paceCurrent`): the window paints it, and a quit ends the work (`WorkStopped`).
class LoadProgress {
public:
    /// With `show`, the text is shown at 0 percent at once.
    LoadProgress(wxString text, bool show);
    /// When shown, ends the message (`ProjectLoadHooks::endProgress`).
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    /// May throw `WorkStopped`.
    void update(int done, int total);
    /// The percentage shown last; -1 before the first.
    int getShownPercent() const { return m_shown; }

private:
    wxString m_text;
    bool m_show;
    int m_shown = -1;
};
