#pragma once

#include "app/MainWindowLink.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogEventProvider.h"
#include "gui/draw/ScrollBarSupport.h"
#include "gui/scaling/MainFrameLink.h"

#include <wx/frame.h>

/// The main window: a frame with the main window's id and the program's title. It holds the
/// busy-lock stack (`MainFrame::MainLocker`, `addLock`, `removeLock`) from which the
/// application's event filter learns what to swallow, and is the parent whose closing, moving or
/// minimising the dialogs inside it follow. Owned by the GUI library once created.
class MainFrame : public wxFrame,
                  public MainWindowLink,
                  public MainFrameLink,
                  public Q7DialogEventProvider,
                  public ScrollBarSupport,
                  public MainLockStack {
public:
    MainFrame(const wxPoint& position, const wxSize& size);
    ~MainFrame() override;

    wxTopLevelWindow* getWindow() override { return this; }

    // The busy lock, answered from the lock stack.
    bool isLocked() const override { return MainLockStack::isLocked(); }
    wxWindow* getLockException() const override { return MainLockStack::getLockException(); }
    bool blockEventsFor(wxWindow* window) const override
    {
        return MainLockStack::blockEventsFor(window);
    }

    wxSize getMainFrameSize() const override { return GetSize(); }

    // ---- Construction, layout, sizing and wiring ----

    // ---- Saving, questions before leaving, autosave, crash recovery and new project ----

private:
    /// Sets up what saving needs once the window's parts exist (autosave and its timer's
    /// handler, the command observer); called once by the constructor.
    void setUpSaving();

    // ---- Opening and loading files, menus, command and key dispatch, closing ----

private:
    /// Sets up the menu bar and the handlers of menu commands and keys; called once by the
    /// constructor.
    void setUpMenusAndDispatch();
};
