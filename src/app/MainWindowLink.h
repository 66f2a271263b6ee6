#pragma once

#include "utils/MainWindowId.h"

#include <wx/arrstr.h>

#include <functional>

class LockfileData;
class wxKeyEvent;
class wxTopLevelWindow;
class wxWindow;

/// What the application object asks of its main window: the busy lock that the event filter
/// honours, the key handler of the application hotkeys, opening documents, reopening a crashed
/// instance's project and the steps of start-up. The placeholder frame answers with the
/// defaults below; the real main window implements them. Main thread only.
class MainWindowLink {
public:
    /// Calls the gone callback: the window class derives from its wx window first and from this
    /// link second, so the link announces the end before the window is torn down.
    virtual ~MainWindowLink();

    /// `callback` runs once when this link is destroyed; the application drops its pointer
    /// there.
    void setGoneCallback(std::function<void()> callback) { m_goneCallback = std::move(callback); }

    /// The main window itself (owned by the GUI library, id `MAIN_WINDOW_ID`).
    virtual wxTopLevelWindow* getWindow() = 0;

    /// Whether a busy lock is held. False by default.
    virtual bool isLocked() const { return false; }
    /// The window excepted by the newest lock, null when it excepts none. Asked only while a
    /// lock is held.
    virtual wxWindow* getLockException() const { return nullptr; }
    /// Whether input to `window` is swallowed under the current lock: true exactly when a lock
    /// excepting a window E is newest, and `window` is the main window or inside it but neither
    /// E nor inside E.
    virtual bool blockEventsFor(wxWindow* window) const;

    /// Carries out the main window's action for an application hotkey (undo, redo, save, save
    /// as, load, new text, new group). Nothing by default.
    virtual void onKeyDown(wxKeyEvent& event);
    /// Opens documents by their kind, as the open command does. By default each is logged as
    /// not openable yet.
    virtual void open(const wxArrayString& paths);
    /// Reopens the project of a crashed instance. By default only logs "Recover project: %s".
    virtual void recoverProject(const LockfileData& data);
    /// Writes the recovery copy of a changed project at once, as an autosave does, so that
    /// the next start offers it should the program be killed from now on. Nothing by default.
    virtual void writeRecoveryCopy() {}
    /// Cancels the running AI requests, as their Cancel buttons do, when the program is asked
    /// to end. Nothing by default.
    virtual void cancelAIRequests() {}
    /// Hands a quit that comes from outside (a quit signal) to the long work running now (a
    /// search, a Save As, an export, a merge), which stops at its next step, or finishes a save
    /// the user asked for, and then closes the window; false when no such work runs. False by
    /// default.
    virtual bool handQuitToRunningWork() { return false; }
    /// Whether the window's close is under way: its questions are open, or it went through and
    /// the window is about to go. False by default.
    virtual bool isClosing() const { return false; }

    /// Ends the window's start-up phase. Nothing by default.
    virtual void finishStartup() {}
    /// Sets the content condition of the AI read features. Nothing by default.
    virtual void updateAIReadFeatureConditions() {}
    /// Creates the controller through which media hotkeys drive the player. Nothing by default.
    virtual void initHotkeyPlayerController() {}
    /// The window that gets the keyboard focus first; the main window by default.
    virtual wxWindow* getFirstToFocus();
    /// The width under which the side columns collapse, scaled (1200 at scale 1).
    virtual int getScaledCollapseThreshold() const;
    /// The smallest width of the window, scaled (960 at scale 1).
    virtual int getScaledMinWidth() const;
    /// The window's display scale factor. 1.0 by default.
    virtual double getScaleFactor() const { return 1.0; }

private:
    std::function<void()> m_goneCallback;
};
