#pragma once

#include "gui/controls/ControlsTestSupport.h"
#include "gui/dialogs/MainLockStack.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/dialogs/Q7DialogEventProvider.h"

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

namespace dialogstest {

using controlstest::settle;
using controlstest::waitFor;

/// Records the hooks and notifications of a dialog in the order they happen.
template <typename Window> class Recording : public Window, public Q7DialogBase {
public:
    template <typename... Args>
    explicit Recording(Args&&... args) : Window(std::forward<Args>(args)...), Q7DialogBase(this)
    {
        for (Q7DialogAction action : {Q7DialogAction::CANCELLED, Q7DialogAction::OK,
                                      Q7DialogAction::CLOSE, Q7DialogAction::OPEN}) {
            signal(action).connect([this, action](Q7DialogActionSlotData) {
                log.push_back(toString(action));
                if (action == Q7DialogAction::CLOSE) {
                    shownAtClose = this->IsShown();
                    openAtClose = isOpen();
                }
                return SlotResult::NEXT_SLOT;
            });
        }
    }

    std::vector<std::string> log;
    bool shownAtClose = true;
    bool openAtClose = true;

protected:
    void beforeOpen() override { log.emplace_back("beforeOpen"); }
    void beforeClose() override { log.emplace_back("beforeClose"); }
    void beforeOk() override { log.emplace_back("beforeOk"); }
    void beforeCancel() override { log.emplace_back("beforeCancel"); }
};

/// A dialog window (`wxDialog`) with the mixin.
class RecordingDialog : public Recording<wxDialog> {
public:
    explicit RecordingDialog(wxWindow* parent = nullptr,
                             const wxPoint& position = wxPoint(100, 100))
        : Recording<wxDialog>(parent, wxID_ANY, "dialog", position, wxSize(200, 120), wxBORDER_NONE)
    {
    }
};

/// A frame window with the mixin: `setModal(true)` makes it pseudo-modal.
class RecordingFrame : public Recording<wxFrame> {
public:
    explicit RecordingFrame(wxWindow* parent = nullptr, const wxPoint& position = wxPoint(100, 100))
        : Recording<wxFrame>(parent, wxID_ANY, "frame", position, wxSize(200, 120), wxBORDER_NONE)
    {
    }
};

/// A stand-in main window: the main window's id, the lock stack and the dialog-event marker.
class LockingMainFrame : public wxFrame, public MainLockStack, public Q7DialogEventProvider {
public:
    LockingMainFrame() : wxFrame(nullptr, 100, "main", wxPoint(20, 20), wxSize(600, 400)) {}
};

/// Runs `action` once after `milliseconds` from whichever event loop runs then.
class Later : public wxTimer {
public:
    Later(int milliseconds, std::function<void()> action) : m_action(std::move(action))
    {
        StartOnce(milliseconds);
    }
    void Notify() override { m_action(); }

private:
    std::function<void()> m_action;
};

}  // namespace dialogstest
