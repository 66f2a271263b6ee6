#include "gui/account/Q7XAcceptAgbDlg.h"
#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/draw/CursorManager.h"
#include "gui/utils/NestedWaitQuit.h"
#include "services/transport/BackgroundFetch.h"
#include "services/transport/Q7Error.h"
#include "utils/QuitState.h"

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

/// One wait of the terms flow for its request on the worker.
struct Q7XAccountCoordinator::TermsWait {
    bool done = false;
    bool stopped = false;
};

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

bool Q7XAccountCoordinator::waitForTermsRequest(const std::shared_ptr<Q7RestClient>& restClient,
                                                std::function<void()> request)
{
    if (QuitState::isUnderWay()) {
        // The program quits: nothing more is asked of the service.
        return false;
    }
    if (!m_termsFetch) {
        m_termsFetch = std::make_unique<BackgroundFetch>("Q7XAccountCoordinator::terms");
    }
    auto wait = std::make_shared<TermsWait>();
    const bool started = m_termsFetch->start(
        [restClient, request = std::move(request), wait]() -> BackgroundFetch::Apply {
            // The refused connection was made elsewhere: a stop of the fetch cuts it too.
            ClientStopToken::current()->add(restClient);
            request();
            return [wait] { wait->done = true; };
        });
    if (!started) {
        return false;
    }
    m_termsWait = wait;
    // A quit cuts the request at once; the wait ends at its next check. The quit key and the
    // main window's close reach the main window also while the loop runs under a modal dialog's,
    // and they cut the request themselves: the quit they hand on runs only once the toolkit is
    // idle, which may be after the request has failed on its own.
    const QuitState::Listener quit([this] { stopTermsRequest(); });
    const NestedWaitQuit quitInput([this] { stopTermsRequest(); });
    CursorManager::getInstance()->busy(nullptr, nullptr);
    // The main loop runs on meanwhile. The toolkit ends only the innermost loop, so a dialog
    // opened meanwhile returns first and the next check ends this one.
    wxGUIEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&loop, wait](wxTimerEvent&) {
        if ((wait->done || wait->stopped) && wxEventLoopBase::GetActive() == &loop) {
            loop.Exit(0);
        }
    });
    check.Start(WAIT_CHECK_MILLISECONDS);
    loop.Run();
    check.Stop();
    CursorManager::getInstance()->forceReset();
    if (m_termsWait == wait) {
        m_termsWait.reset();
    }
    return wait->done;
}

void Q7XAccountCoordinator::stopTermsRequest()
{
    if (m_termsWait) {
        m_termsWait->stopped = true;
    }
    if (m_termsFetch) {
        m_termsFetch->restart();
    }
}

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
    std::optional<Q7ClientResult<std::string, AGBGetValidOutcome>> read;
    if (!waitForTermsRequest(
            restClient,
            [this, restClient, &read] { read.emplace(client()->getValidAGB(restClient)); }) ||
        !read || QuitState::isUnderWay()) {
        return TERMS_NOT_DONE;
    }
    const auto& terms = *read;
    if (terms.outcome != AGBGetValidOutcome::OK || !terms.value || terms.value->empty()) {
        notifyError(over.get(), terms.error.value_or(error));
        return TERMS_NOT_DONE;
    }

    Q7XAcceptAgbDlg* dialog = Q7XAcceptAgbDlg::create(over.get(), *terms.value, updateMode);
    const int code = dialog->open(wxDefaultPosition);
    dialog->Destroy();

    if (code == Q7XAcceptAgbDlg::ACCEPTED) {
        std::optional<Q7ClientResult<NoValue, AGBConfirmOutcome>> confirmed;
        if (!waitForTermsRequest(restClient,
                                 [this, restClient, &confirmed] {
                                     confirmed.emplace(client()->confirmAGB(restClient));
                                 }) ||
            !confirmed || QuitState::isUnderWay()) {
            return TERMS_NOT_DONE;
        }
        if (confirmed->outcome != AGBConfirmOutcome::OK) {
            notifyError(over.get(), confirmed->error.value_or(error));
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
