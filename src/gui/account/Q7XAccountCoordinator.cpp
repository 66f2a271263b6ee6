/*
 * Connects to a Q7XClient's events and turns them into windows and stored state. A login request
 * opens the login dialog or an installed flow, submitLogin settles the keyring entry and starts
 * the login, and the event slots then end the dialog, show notices and choose their parent. The
 * slots run only once initialize has connected them; shutdown or another main window disconnects
 * them first. The windows are shared through weak references: the flow window becomes the message
 * window on login, and a logout reads the connectivity window before forgetting it. The
 * credentials preference follows the keyring: a refused store turns it off, and turning it off
 * deletes the entry.
 */
#include "gui/account/Q7XAccountCoordinator.h"

#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "security/SecretStore.h"
#include "services/transport/BackgroundFetch.h"
#include "services/transport/Credentials.h"
#include "services/transport/Q7Error.h"
#include "services/transport/Q7ErrorUtil.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// The main window must carry this id, or connectToMainWindow finds nothing and the events stay
// unconnected.
constexpr int MAIN_WINDOW_ID = 100;

wxTopLevelWindow* findMainWindow()
{
    // Null means either that no window has the id or that the one found is no top-level window, so
    // callers test a single case.
    return dynamic_cast<wxTopLevelWindow*>(wxWindow::FindWindowById(MAIN_WINDOW_ID));
}

wxTopLevelWindow* topLevelOf(wxWindow* window)
{
    // A control is traced up to the frame or dialog that holds it; a null window gives null.
    return window != nullptr ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window))
                             : nullptr;
}

/// An error read from a service answer names its reason only in its text.
Q7ErrorReason reasonOf(const Q7Error& error)
{
    return error.getReasonStr().empty() ? error.getReason()
                                        : Q7Error::stringToReason(error.getReasonStr());
}

bool keepsCredentials()
{
    // Without a preference manager the answer is no.
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS);
}

void setKeepsCredentials(bool keep)
{
    if (mainPrefs != nullptr) {
        // The coordinator observes this key itself, so a change to false can come back through
        // onPreferenceEvent and delete the keyring entry.
        mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, keep);
    }
}

}  // namespace

// The windows may be destroyed while they are kept; a weak reference reads null then.
struct Q7XAccountCoordinator::Windows {
    // The last fallback for the other windows. clearWindows leaves it alone; only initialize and
    // shutdown set it.
    wxWeakRef<wxTopLevelWindow> main;
    // Set by requestLogin, dropped once the login succeeds or a logout arrives.
    wxWeakRef<wxTopLevelWindow> flow;
    // Taken over from the flow window on login, so that messages arriving after the flow ended
    // still open over it.
    wxWeakRef<wxTopLevelWindow> message;
    // Wins over the foreground window when a connectivity parent is looked up.
    wxWeakRef<wxTopLevelWindow> connectivity;
    wxWeakRef<wxTopLevelWindow> foreground;
};

Q7XAccountCoordinator::ConnectivityParentScope::ConnectivityParentScope(
    Q7XAccountCoordinator* coordinator, wxTopLevelWindow* window)
{
    // With either argument null the scope stays empty and its end does nothing. A newer scope
    // replaces the name an older one gave; the older name does not come back afterwards.
    if (coordinator != nullptr && window != nullptr) {
        m_coordinator = coordinator;
        m_window = window;
        coordinator->m_windows->connectivity = window;
    }
}

Q7XAccountCoordinator::ConnectivityParentScope::ConnectivityParentScope(
    ConnectivityParentScope&& other) noexcept
    : m_coordinator(other.m_coordinator), m_window(other.m_window)
{
    // The source is emptied so that its destructor cannot clear the name the new scope now
    // carries.
    other.m_coordinator = nullptr;
    other.m_window = nullptr;
}

Q7XAccountCoordinator::ConnectivityParentScope&
Q7XAccountCoordinator::ConnectivityParentScope::operator=(ConnectivityParentScope&& other) noexcept
{
    if (this != &other) {
        // The scope held so far ends before the other is taken over. The check against
        // self-assignment keeps this call from ending the very scope that should be kept.
        end();
        m_coordinator = other.m_coordinator;
        m_window = other.m_window;
        other.m_coordinator = nullptr;
        other.m_window = nullptr;
    }
    return *this;
}

Q7XAccountCoordinator::ConnectivityParentScope::~ConnectivityParentScope()
{
    end();
}

void Q7XAccountCoordinator::ConnectivityParentScope::end()
{
    if (m_coordinator != nullptr) {
        // The raw window pointer is only compared here, not dereferenced, so a window destroyed
        // meanwhile does no harm: the weak reference reads null and does not match.
        m_coordinator->clearConnectivityParentIfNoLogout(m_window);
    }
    // Emptying the scope makes a second end a no-op.
    m_coordinator = nullptr;
    m_window = nullptr;
}

Q7XAccountCoordinator* Q7XAccountCoordinator::getInstance()
{
    static Q7XAccountCoordinator* const instance = new Q7XAccountCoordinator();
    return instance;
}

Q7XAccountCoordinator::Q7XAccountCoordinator() : m_windows(std::make_unique<Windows>())
{
    // Gives the login dialog's links their targets at construction, so a flow set later replaces
    // these.
    installFlows();
}

// Defined here because the unique_ptr needs the complete Windows type, which the header only
// declares.
Q7XAccountCoordinator::~Q7XAccountCoordinator() = default;

Q7XClient* Q7XAccountCoordinator::client() const
{
    // Chosen anew at each call, so setClient affects requests at once, while the event connections
    // stay with the client recorded in connect.
    return m_client != nullptr ? m_client : Q7XClient::getInstance();
}

SecretStore& Q7XAccountCoordinator::store() const
{
    return m_store != nullptr ? *m_store : SecretStore::getInstance();
}

void Q7XAccountCoordinator::initialize(wxTopLevelWindow* mainWindow)
{
    // Keeps the slots from being connected twice. If the old main window was destroyed, its
    // reference reads null, so a new window differs and leads to a reconnection.
    if (m_initialized && mainWindow == m_windows->main.get()) {
        return;
    }
    if (m_initialized) {
        disconnect();
        clearWindows();
        m_initialized = false;
    }
    m_windows->main = mainWindow;
    // A null window leaves the coordinator disconnected and uninitialized.
    if (mainWindow == nullptr) {
        return;
    }
    connect();
    m_initialized = true;
}

void Q7XAccountCoordinator::shutdown()
{
    // A terms request may still be waiting, so its wait is ended before the windows and
    // connections go.
    stopTermsRequest();
    if (m_initialized) {
        disconnect();
    }
    m_windows->main = nullptr;
    clearWindows();
    m_initialized = false;
}

void Q7XAccountCoordinator::ensureInitialized()
{
    if (!m_initialized) {
        connectToMainWindow();
    }
}

bool Q7XAccountCoordinator::connectToMainWindow()
{
    // The flag alone is not enough: the main window may have been destroyed since, and then a new
    // one is looked up.
    if (m_initialized && m_windows->main.get() != nullptr) {
        return true;
    }
    wxTopLevelWindow* const mainWindow = findMainWindow();
    if (mainWindow == nullptr) {
        return false;
    }
    initialize(mainWindow);
    return true;
}

void Q7XAccountCoordinator::clearWindows()
{
    // The main window is left out, as callers set it themselves.
    m_windows->flow = nullptr;
    m_windows->message = nullptr;
    m_windows->connectivity = nullptr;
    m_windows->foreground = nullptr;
}

// The order of connection is the order in which the coordinator's slots run before the later
// subscribers'.
void Q7XAccountCoordinator::connect()
{
    Q7XClient* const target = client();
    // Recorded because setClient may change the client before the slots are disconnected.
    m_connectedClient = target;
    target->connectQ7XEvent(Q7XEvent::BEFORE_LOGIN, &Q7XAccountCoordinator::onBeforeLogin, this);
    target->connectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountCoordinator::onLoggedIn, this);
    target->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XAccountCoordinator::onLoggedOut, this);
    target->connectQ7XEvent(Q7XEvent::USER_MESSAGES_RECEIVED,
                            &Q7XAccountCoordinator::onUserMessagesReceived, this);
    target->connectQ7XEvent(Q7XEvent::LOGIN_FAILED, &Q7XAccountCoordinator::onLoginFailed, this);
    target->connectQ7XEvent(Q7XEvent::CANCELLATION_SUCCESSFUL,
                            &Q7XAccountCoordinator::onCancellationSuccessful, this);
    connectFlows(target);
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_STORE_CREDENTIALS);
    }
}

void Q7XAccountCoordinator::disconnect()
{
    // Uses the recorded client, not client(), so the slots leave the same object they were
    // connected to.
    Q7XClient* const target = m_connectedClient;
    if (target != nullptr) {
        target->disconnectQ7XEvent(Q7XEvent::BEFORE_LOGIN, &Q7XAccountCoordinator::onBeforeLogin,
                                   this);
        target->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &Q7XAccountCoordinator::onLoggedIn, this);
        target->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &Q7XAccountCoordinator::onLoggedOut, this);
        target->disconnectQ7XEvent(Q7XEvent::USER_MESSAGES_RECEIVED,
                                   &Q7XAccountCoordinator::onUserMessagesReceived, this);
        target->disconnectQ7XEvent(Q7XEvent::LOGIN_FAILED, &Q7XAccountCoordinator::onLoginFailed,
                                   this);
        target->disconnectQ7XEvent(Q7XEvent::CANCELLATION_SUCCESSFUL,
                                   &Q7XAccountCoordinator::onCancellationSuccessful, this);
        disconnectFlows(target);
    }
    m_connectedClient = nullptr;
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this, PREFID_STORE_CREDENTIALS);
    }
}

void Q7XAccountCoordinator::requestLogin(wxWindow* parent)
{
    // Counts each request, including one that opens nothing for lack of a main window.
    ++m_loginRequests;
    connectToMainWindow();
    // A parent without a top-level window stores null, and getCurrentFlowParent then falls back to
    // the main window.
    wxTopLevelWindow* const over = parent != nullptr ? topLevelOf(parent) : getMainWindow();
    m_windows->flow = over;
    // An installed flow replaces the login dialog and runs even before a main window exists,
    // as the views' tests drive it.
    if (m_loginFlow) {
        // A copy: the flow may install another one while it runs.
        const LoginFlow flow = m_loginFlow;
        // The flow gets the window that was passed in, not its top-level parent. Without one it
        // gets the main window, which may be null.
        flow(parent != nullptr ? parent : over);
    } else if (m_initialized) {
        loginOrRegister(getCurrentFlowParent());
    }
}

void Q7XAccountCoordinator::submitLogin(const Credentials& credentials, bool keep)
{
    // Kept so that a refused password can bring the dialog back with this address.
    m_submittedEmail = wxString::FromUTF8(credentials.getUser());
    if (keep) {
        // The preference records the outcome, not the wish: with keep true and a keyring that
        // refuses, it ends up false.
        setKeepsCredentials(storeCredentials(credentials));
    } else {
        // Deleted directly, so the entry goes even when the preference was already off.
        deleteCredentials();
        setKeepsCredentials(false);
    }
    // Stays busy until the LOGGED_IN or LOGIN_FAILED slot resets it.
    CursorManager::getInstance()->busy(nullptr, nullptr);
    client()->loginAsync(credentials);
}

bool Q7XAccountCoordinator::storeCredentials(const Credentials& credentials)
{
    const bool stored = store().storeSecret(SECRET_Q7, credentials);
    if (!stored) {
        setKeepsCredentials(false);
    }
    return stored;
}

bool Q7XAccountCoordinator::deleteCredentials() const
{
    return store().deleteSecret(SECRET_Q7);
}

wxTopLevelWindow* Q7XAccountCoordinator::getMainWindow() const
{
    return m_windows->main.get();
}

wxTopLevelWindow* Q7XAccountCoordinator::getCurrentFlowParent() const
{
    wxTopLevelWindow* const flow = m_windows->flow.get();
    return flow != nullptr ? flow : getMainWindow();
}

wxTopLevelWindow* Q7XAccountCoordinator::getConnectivityParent() const
{
    if (wxTopLevelWindow* const window = m_windows->connectivity.get()) {
        return window;
    }
    if (wxTopLevelWindow* const window = m_windows->foreground.get()) {
        return window;
    }
    return getMainWindow();
}

Q7XAccountCoordinator::ConnectivityParentScope
Q7XAccountCoordinator::scopedConnectivityParent(wxTopLevelWindow* window)
{
    return ConnectivityParentScope(this, window);
}

void Q7XAccountCoordinator::rememberConnectivityParent(wxTopLevelWindow* window)
{
    if (window != nullptr) {
        m_windows->connectivity = window;
    }
}

bool Q7XAccountCoordinator::clearConnectivityParentIfNoLogout(wxTopLevelWindow* window)
{
    const bool pending = client()->isLogoutPending();
    // While a forced logout is pending the name stays for the notice in onLoggedOut. A window that
    // is not the named one clears nothing, so an older scope cannot remove a newer one's name.
    if (!pending && m_windows->connectivity.get() == window) {
        m_windows->connectivity = nullptr;
    }
    return pending;
}

void Q7XAccountCoordinator::setForegroundConnectivityParent(wxTopLevelWindow* window)
{
    // Null is ignored; forgetting the window takes clearForegroundConnectivityParent.
    if (window != nullptr) {
        m_windows->foreground = window;
    }
}

void Q7XAccountCoordinator::clearForegroundConnectivityParent(wxTopLevelWindow* window)
{
    if (m_windows->foreground.get() == window) {
        m_windows->foreground = nullptr;
    }
}

wxTopLevelWindow* Q7XAccountCoordinator::getForegroundConnectivityParent() const
{
    return m_windows->foreground.get();
}

void Q7XAccountCoordinator::onPreferenceEvent(wxString key, PreferenceEventType /*type*/)
{
    // The preference is read again instead of relying on the event type, so the entry is deleted
    // only when the value now reads off.
    if (key == PREFID_STORE_CREDENTIALS && !keepsCredentials()) {
        deleteCredentials();
    }
}

void Q7XAccountCoordinator::reset()
{
    // Only the login flow and the counter are reset; connections, windows and the other flows
    // stay.
    m_loginFlow = nullptr;
    m_loginRequests = 0;
}

void Q7XAccountCoordinator::notifyError(wxTopLevelWindow* parent, const Q7RestError& error) const
{
    MessageDlg::notifyQ7Error(parent != nullptr ? parent : getMainWindow(), error);
}

SlotResult Q7XAccountCoordinator::onBeforeLogin(Q7XEventSlotData /*data*/)
{
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onLoggedIn(Q7XEventSlotData /*data*/)
{
    CursorManager::getInstance()->forceReset();
    finishLoginDialog();
    // Must come before the flow window is dropped, or the messages would lose the window the login
    // was started from.
    m_windows->message = getCurrentFlowParent();
    m_windows->flow = nullptr;
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onUserMessagesReceived(Q7XEventSlotData /*data*/)
{
    wxTopLevelWindow* const parent = m_windows->message.get();
    showPendingMessages(parent != nullptr ? parent : getMainWindow());
    m_windows->message = nullptr;
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onLoginFailed(Q7XEventSlotData /*data*/)
{
    CursorManager::getInstance()->forceReset();
    // The dialog ends before the errors are looked at, so it closes even when none is stored.
    finishLoginDialog();
    closeLoginDialogIfOpen();
    const std::list<Q7RestError> errors = client()->getErrors(Q7XEvent::LOGIN_FAILED);
    if (errors.empty()) {
        return SlotResult::NEXT_SLOT;
    }
    // The last entry is the newest, the one that belongs to this failure.
    const Q7RestError& error = errors.back();
    // Terms never accepted: the terms dialog, and a new login once they are.
    if (reasonOf(error) == Q7ErrorReason::Q7E02 && client()->getAgbStatus() == 1) {
        // First-time mode with a new login after acceptance. A Q7E02 refusal with another terms
        // status skips this and ends in the default notice below.
        confirmAGBFromError(error, getCurrentFlowParent(), false, true);
        return SlotResult::NEXT_SLOT;
    }
    switch (reasonOf(error)) {
    case Q7ErrorReason::Q7E05:
        // The stored password no longer works; the wish to keep access stays.
        deleteCredentials();
        m_keptEmail = m_submittedEmail;
        notifyError(getCurrentFlowParent(), error);
        // Left to the main loop so that the dialog does not open inside this slot.
        reopenLoginDialogLater();
        break;
    case Q7ErrorReason::Q7E01:
        // The login asks for a verification, whose own event carries the flow on; a refusal
        // that offered none is all the user learns.
        if (!client()->isVerificationStartedByTheRefusal()) {
            notifyError(getCurrentFlowParent(), error);
        }
        break;
    default:
        notifyError(getCurrentFlowParent(), error);
        break;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onLoggedOut(Q7XEventSlotData /*data*/)
{
    // Read before the references are cleared; afterwards it could only be the foreground or main
    // window.
    wxTopLevelWindow* const parent = getConnectivityParent();
    m_windows->flow = nullptr;
    m_windows->message = nullptr;
    m_windows->connectivity = nullptr;
    clearFlowCredentials();
    const Q7XClient::LogoutContext context = client()->consumeLogoutContext();
    switch (context.reason) {
    case Q7XClient::MAINTENANCE: {
        // Without an error in the context a Q7S01 error stands in and gets its text from i18n
        // below; a supplied error keeps its own.
        Q7RestError error = context.error.value_or(Q7RestError(Q7ErrorReason::Q7S01));
        if (!context.error) {
            Q7ErrorUtil::i18n(error, "Q7X_");
        }
        notifyError(parent, error);
        // Makes the notice's parent the flow window again, so the login opens over the same
        // window.
        requestLogin(parent);
        break;
    }
    case Q7XClient::CONNECTIVITY_LOST: {
        Q7RestError error(Q7ErrorReason::Q7CE09);
        Q7ErrorUtil::i18n(error, "Q7X_");
        notifyError(parent, error);
        requestLogin(parent);
        break;
    }
    default:
        // Other reasons bring neither a notice nor a new login.
        break;
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onCancellationSuccessful(Q7XEventSlotData /*data*/)
{
    deleteCredentials();
    setKeepsCredentials(false);
    MessageDlg::notify(getMainWindow(),
                       languagePrefs != nullptr
                           ? languagePrefs->GetPref("Q7X_CANCELLATION_SUCCESSFUL_MESSAGE")
                           : wxString(),
                       wxString());
    // Ends the handling here, unlike the other slots in this source, which pass the event on.
    return SlotResult::BREAK_HANDLING;
}
