#pragma once

#include "services/transcription/Q7XClient.h"
#include "services/transport/Credentials.h"
#include "settings/PreferenceObserver.h"

#include <functional>
#include <memory>
#include <vector>

class BackgroundFetch;
class Credentials;
class Q7RestError;
class Q7XLoginDlg;
class SecretStore;
class wxTopLevelWindow;
class wxWindow;

/// The process-wide coordinator of the online account's flows on the main thread: the login
/// with the credentials kept in the desktop keyring, the notices after a login failure, a forced
/// logout and a cancellation, and the windows over which those open. Every window it keeps is
/// held weakly: a window destroyed meanwhile counts as none.
///
/// `requestLogin` counts the request and opens the login dialog; a flow installed with
/// `setLoginFlow` runs in its place (tests, and the views' tests before a main window exists).
/// The dialog's confirmation ends in `submitLogin`: the login runs on a worker while the dialog
/// shows that it works, LOGGED_IN or LOGIN_FAILED close it, and closing it meanwhile cancels
/// the login. Every login of the flows runs on a worker in the same way, so the main thread
/// never waits for the service.
class Q7XAccountCoordinator : public PreferenceObserver {
public:
    using LoginFlow = std::function<void(wxWindow* parent)>;

    /// Names a window as the connectivity parent while it lives; the window stays named while a
    /// forced logout is pending, so that the logout notice opens over it. Movable only.
    class ConnectivityParentScope {
    public:
        ConnectivityParentScope() = default;
        ConnectivityParentScope(Q7XAccountCoordinator* coordinator, wxTopLevelWindow* window);
        ConnectivityParentScope(ConnectivityParentScope&& other) noexcept;
        ConnectivityParentScope& operator=(ConnectivityParentScope&& other) noexcept;
        ConnectivityParentScope(const ConnectivityParentScope&) = delete;
        ConnectivityParentScope& operator=(const ConnectivityParentScope&) = delete;
        ~ConnectivityParentScope();

    private:
        void end();

        Q7XAccountCoordinator* m_coordinator = nullptr;
        wxTopLevelWindow* m_window = nullptr;
    };

    /// The single coordinator, created on first use; never destroyed.
    static Q7XAccountCoordinator* getInstance();
    ~Q7XAccountCoordinator() override;

    /// Connects to the client's events and the keyring preference for `mainWindow`, the
    /// fallback parent of every dialog; another window reconnects. `shutdown` disconnects.
    void initialize(wxTopLevelWindow* mainWindow);
    void shutdown();
    /// Initializes with the main window (id 100) when not connected yet.
    void ensureInitialized();
    bool isInitialized() const { return m_initialized; }

    /// Starts the login flow over `parent` (the main window when null) and returns when it ended.
    void requestLogin(wxWindow* parent = nullptr);
    /// The end of a confirmed login dialog: keeps or deletes the keyring entry as `keep` says
    /// and starts the login on a worker (`Q7XClient::loginAsync`).
    void submitLogin(const Credentials& credentials, bool keep);
    /// The close action of a working login dialog whose login ended.
    static constexpr int LOGIN_FINISHED = 204;

    /// Stores the credentials in the keyring; a refusal switches the preference off.
    bool storeCredentials(const Credentials& credentials);
    bool deleteCredentials() const;

    wxTopLevelWindow* getMainWindow() const;
    /// The parent of the running login flow, else the main window.
    wxTopLevelWindow* getCurrentFlowParent() const;
    /// The newest scope's window, else the preference dialog while open, else the main window.
    wxTopLevelWindow* getConnectivityParent() const;
    ConnectivityParentScope scopedConnectivityParent(wxTopLevelWindow* window);
    void rememberConnectivityParent(wxTopLevelWindow* window);
    /// Clears the connectivity parent when it is `window` and no forced logout is pending;
    /// returns whether one is pending.
    bool clearConnectivityParentIfNoLogout(wxTopLevelWindow* window);
    /// The window in front, over which the connectivity dialogs open (the preference dialog
    /// while it is shown); `clearForegroundConnectivityParent` forgets it only if it is `window`.
    void setForegroundConnectivityParent(wxTopLevelWindow* window);
    void clearForegroundConnectivityParent(wxTopLevelWindow* window);
    wxTopLevelWindow* getForegroundConnectivityParent() const;

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;

    int getLoginRequestCount() const { return m_loginRequests; }
    void setLoginFlow(LoginFlow flow) { m_loginFlow = std::move(flow); }
    /// No flow and no requests counted (tests).
    void reset();
    /// The keyring the credentials go to; null restores the desktop's (tests).
    void setSecretStore(SecretStore* store) { m_store = store; }
    /// The client whose events are followed; null restores the process-wide one (tests, before
    /// `initialize`).
    void setClient(Q7XClient* client) { m_client = client; }

    // Terms of the service.
    enum TermsResult : int { TERMS_ACCEPTED = 0, TERMS_DECLINED = 1, TERMS_NOT_DONE = 2 };
    /// After a refusal `error` for terms not accepted: reads the valid terms with the error's
    /// own REST client, shows them over `window` (the main window when null) in update or
    /// first-time mode and, when accepted, confirms them. With `relogin` an acceptance logs in
    /// again and a refusal logs out. Returns TERMS_NOT_DONE at once while another confirmation
    /// runs, and after a failure, which it shows.
    int confirmAGBFromError(const Q7RestError& error, wxTopLevelWindow* window, bool updateMode,
                            bool relogin);
    // The login dialog and the preference dialog.
    using PasswordLossFlow = std::function<void(const wxString& email)>;
    using RegistrationFlow = std::function<void()>;
    /// The login dialog over `parent`, prepared with the keyring entry; acts on its close:
    /// 5100 logs in, the password-lost link runs the password-loss flow with the typed address,
    /// the register link the registration flow.
    void loginOrRegister(wxTopLevelWindow* parent);
    /// Where the login dialog's links lead (the password-reset and registration flows install
    /// themselves here); without one the link ends the flow.
    void setPasswordLossFlow(PasswordLossFlow flow) { m_passwordLossFlow = std::move(flow); }
    void setRegistrationFlow(RegistrationFlow flow) { m_registrationFlow = std::move(flow); }
    bool isLoginDialogOpen() const;
    /// Closes an open login dialog with its default close action.
    void closeLoginDialogIfOpen();
    /// Opens the main window's preference dialog at `page` (a `PreferencePage`): through the
    /// opener the main window installed, which builds the dialog when it does not exist yet;
    /// without one an existing dialog (window id 305) is shown, and nothing happens without it.
    void requestPreferences(int page);
    using PreferencesOpener = std::function<void(int page)>;
    /// How the main window opens its preferences; null removes it.
    void setPreferencesOpener(PreferencesOpener opener) { m_preferencesOpener = std::move(opener); }

    // The registration, verification and password-reset flows, which run before a normal
    // login: each opens its dialog over the flow parent, calls the session's operation and goes
    // on when that operation's event arrives. A password that breaks the service's policy shows
    // the rules not met, and the flow's dialog opens again with the address kept.
    /// The registration dialog, then the account's creation; nothing while it is open already.
    void doRegister();
    /// The dialog for the code that confirms a new account, then its confirmation.
    void verify();
    /// The password-reset dialog (with `email`, else the address of the running reset), then
    /// the reset request.
    void passwordLoss(const wxString& email);
    /// The dialog for the code that confirms a reset, then the confirmation.
    void confirmPasswordLoss();
    /// The rules that the service's message of a "Q7E13" refusal names, one list item each.
    void showPasswordPolicyViolationDialog(const Q7RestError& error) const;
    /// The parts of a "Q7E13" message, split at every comma, untrimmed; a comma at the very end
    /// adds no part and an empty message none.
    static std::vector<wxString> splitPolicyMessage(const wxString& message);
    bool isRegistrationRunning() const { return m_registrationRunning; }
    bool isVerificationRunning() const { return m_verificationRunning; }
    bool isPasswordLossRunning() const { return m_passwordLossRunning; }
    const Credentials& getRegistrationCredentials() const { return m_registrationCredentials; }
    const Credentials& getPasswordLossCredentials() const { return m_passwordLossCredentials; }
    bool getPasswordLossStoreCredentials() const { return m_passwordLossStoreCredentials; }

protected:
    Q7XAccountCoordinator();

private:
    struct Windows;

    Q7XClient* client() const;
    SecretStore& store() const;
    void connect();
    void disconnect();
    bool connectToMainWindow();
    void clearWindows();
    void notifyError(wxTopLevelWindow* parent, const Q7RestError& error) const;

    SlotResult onBeforeLogin(Q7XEventSlotData data);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onUserMessagesReceived(Q7XEventSlotData data);
    SlotResult onLoginFailed(Q7XEventSlotData data);
    SlotResult onCancellationSuccessful(Q7XEventSlotData data);

    std::unique_ptr<Windows> m_windows;
    bool m_initialized = false;
    Q7XClient* m_client = nullptr;
    Q7XClient* m_connectedClient = nullptr;
    SecretStore* m_store = nullptr;
    LoginFlow m_loginFlow;
    PreferencesOpener m_preferencesOpener;
    int m_loginRequests = 0;

    // Terms of the service.
    /// A confirmation is running (its dialog's loop may deliver a second refusal).
    bool m_termsRunning = false;
    struct TermsWait;
    /// Runs `request` (reading or confirming the terms on `restClient`) on the terms' worker
    /// while the main loop runs on, with the busy cursor; returns whether it ended (false when
    /// it could not start or `stopTermsRequest` cut it, so its results are unset).
    bool waitForTermsRequest(const std::shared_ptr<Q7RestClient>& restClient,
                             std::function<void()> request);
    /// Cuts a terms request that waits for the service and ends its wait.
    void stopTermsRequest();
    static constexpr int WAIT_CHECK_MILLISECONDS = 20;
    std::unique_ptr<BackgroundFetch> m_termsFetch;
    std::shared_ptr<TermsWait> m_termsWait;
    Q7XLoginDlg* m_loginDialog = nullptr;
    /// A login asked for while the dialog closes; it opens over the flow parent then.
    bool m_loginAgain = false;
    /// One login dialog, open until it closes.
    void runLoginDialog(wxTopLevelWindow* parent);
    /// Opens the login dialog again from the main loop, once the current event is handled.
    void reopenLoginDialogLater();
    /// The address of the last submitted login, and the one the next login dialog shows after
    /// a refused password.
    wxString m_submittedEmail;
    wxString m_keptEmail;
    /// Expires with the coordinator, for the calls it leaves to the main loop.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    /// Closes a working login dialog whose login ended.
    void finishLoginDialog();
    PasswordLossFlow m_passwordLossFlow;
    RegistrationFlow m_registrationFlow;

    // Service news.
    /// Shows the client's pending messages over `parent` and marks them as read when the user
    /// asked so; the pending list is dropped afterwards.
    void showPendingMessages(wxTopLevelWindow* parent);

    // The registration, verification and password-reset flows.
    /// The login dialog's links lead to the flows.
    void installFlows();
    void connectFlows(Q7XClient* target);
    void disconnectFlows(Q7XClient* target);
    /// After a logout: the flows' credentials go, their running flags stay.
    void clearFlowCredentials();
    /// The newest error stored under `event`, if any.
    std::optional<Q7RestError> newestError(Q7XEvent event) const;
    /// Stores or deletes the keyring entry as `keep` says and records the outcome.
    void keepOrForget(const Credentials& credentials, bool keep);
    SlotResult onQ7RecError(Q7XEventSlotData data);
    SlotResult onUserCreated(Q7XEventSlotData data);
    SlotResult onVerificationPending(Q7XEventSlotData data);
    SlotResult onVerificationCodeWrong(Q7XEventSlotData data);
    SlotResult onVerificationCodeExpired(Q7XEventSlotData data);
    SlotResult onVerificationSuccessful(Q7XEventSlotData data);
    SlotResult onPasswordLossPending(Q7XEventSlotData data);
    SlotResult onPasswordLossFailed(Q7XEventSlotData data);
    SlotResult onPasswordLossSuccessful(Q7XEventSlotData data);
    SlotResult onPasswordLossCodeWrong(Q7XEventSlotData data);
    SlotResult onPasswordLossCodeExpired(Q7XEventSlotData data);

    Credentials m_registrationCredentials;
    bool m_registrationRunning = false;
    /// Held while the registration dialog is open.
    bool m_registrationGuard = false;
    bool m_verificationRunning = false;
    Credentials m_passwordLossCredentials;
    bool m_passwordLossStoreCredentials = false;
    bool m_passwordLossRunning = false;
};
