#pragma once

#include <wx/colour.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <functional>
#include <vector>

class StatusCtrl;

/// The process-wide entry point for status messages: forwards each one to every registered
/// status line (the main window registers its one). Messages reach no line when none is
/// registered, and a destroyed line drops out by itself. Main thread only: a call from another
/// thread is logged and dropped.
class StatusController {
public:
    /// Time-out of status and error texts in milliseconds.
    static constexpr int TEXT_TIMEOUT = 3000;

    /// The instance, created on first use with no status line, never destroyed.
    static StatusController* getInstance();

    StatusController() = default;
    virtual ~StatusController();
    StatusController(const StatusController&) = delete;
    StatusController& operator=(const StatusController&) = delete;

    /// Registers `statusCtrl` at the back; null and repeated registrations are ignored.
    void addStatusCtrl(StatusCtrl* statusCtrl);
    void removeStatusCtrl(StatusCtrl* statusCtrl);

    /// `StatusCtrl::setStatusText` on every registered line, in registration order.
    void setStatusText(const wxString& text, int timeout, int value, const wxColour& colour);
    /// `StatusCtrl::showProgress` on every registered line.
    void showProgress(const wxString& text, int value);
    /// A status message: `TEXT_TIMEOUT`, no bar, the line's own colour.
    void setStatusText(const wxString& text);
    /// An error message: `TEXT_TIMEOUT`, no bar, `STATUS_ALERT_CLR`.
    void setErrorText(const wxString& text);
    /// An error message that covers no other one: shown after the error message on a line
    /// (`StatusCtrl::setStatusTextAfter`), at once where there is none.
    void addErrorText(const wxString& text);

private:
    /// `show` for every registered line; on the main thread only (else `caller` is logged).
    void forEachLine(const char* caller, const std::function<void(StatusCtrl&)>& show);

    std::vector<wxWeakRef<StatusCtrl>> m_statusCtrls;
};
