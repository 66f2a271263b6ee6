#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/draw/CursorManager.h"
#include "services/transport/Q7Error.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

/// Sets a flag for its lifetime.
class RunningFlag {
public:
    explicit RunningFlag(bool& flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag&) = delete;
    RunningFlag& operator=(const RunningFlag&) = delete;

private:
    bool& m_flag;
};

}  // namespace

int Q7XAccountCoordinator::confirmAGBFromError(const Q7RestError& error, wxTopLevelWindow* window,
                                               bool updateMode, bool relogin)
{
    if (m_termsRunning) {
        return TERMS_NOT_DONE;
    }
    const RunningFlag running(m_termsRunning);
    // The window may go while the dialog waits; a destroyed one counts as the main window.
    const wxWeakRef<wxTopLevelWindow> over(window != nullptr ? window : getMainWindow());
    const std::optional<RestRequestContext>& context = error.getRequestContext();
    if (!context || !context->client) {
        notifyError(over.get(), error);
        return TERMS_NOT_DONE;
    }
    // The terms are read and confirmed on the connection that was refused.
    const std::shared_ptr<Q7RestClient> restClient = context->client;
    const auto terms = client()->getValidAGB(restClient);
    if (terms.outcome != AGBGetValidOutcome::OK || !terms.value || terms.value->empty()) {
        notifyError(over.get(), terms.error.value_or(error));
        return TERMS_NOT_DONE;
    }

    Q7XAcceptAgbDlg* dialog = Q7XAcceptAgbDlg::create(over.get(), *terms.value, updateMode);
    const int code = dialog->open(wxDefaultPosition);
    dialog->Destroy();

    if (code == Q7XAcceptAgbDlg::ACCEPTED) {
        CursorManager::getInstance()->busy(nullptr, nullptr);
        const auto confirmed = client()->confirmAGB(restClient);
        CursorManager::getInstance()->forceReset();
        if (confirmed.outcome != AGBConfirmOutcome::OK) {
            notifyError(over.get(), confirmed.error.value_or(error));
            return TERMS_NOT_DONE;
        }
        if (relogin) {
            client()->loginAsync();
        }
        return TERMS_ACCEPTED;
    }
    if (code == Q7XAcceptAgbDlg::CANCELLED) {
        if (relogin) {
            client()->logout();
        }
        return TERMS_DECLINED;
    }
    return TERMS_NOT_DONE;
}
