#pragma once

#include <functional>

class wxTopLevelWindow;
class wxWindow;

/// The process-wide coordinator of the online account's flows (login, registration, password
/// loss). The login dialog is not built yet: `requestLogin` counts the request and runs the
/// flow installed with `setLoginFlow`, which stands for the dialog until it exists (tests use it
/// to log in or to give up). Main thread only.
class Q7XAccountCoordinator {
public:
    using LoginFlow = std::function<void(wxWindow* parent)>;

    /// The single coordinator, created on first use; never destroyed.
    static Q7XAccountCoordinator* getInstance();

    /// The main window, over which flows open when no parent is given; `shutdown` forgets it.
    void initialize(wxTopLevelWindow* mainWindow) { m_mainWindow = mainWindow; }
    void shutdown() { m_mainWindow = nullptr; }

    /// Starts the login flow over `parent` (the main window when null) and returns when it ended.
    void requestLogin(wxWindow* parent = nullptr);

    int getLoginRequestCount() const { return m_loginRequests; }
    void setLoginFlow(LoginFlow flow) { m_loginFlow = std::move(flow); }
    /// No flow and no requests counted (tests).
    void reset();

    /// The window in front, over which the connectivity dialogs open (the preference dialog
    /// while it is shown); `clearForegroundConnectivityParent` forgets it only if it is `window`.
    void setForegroundConnectivityParent(wxWindow* window) { m_foregroundParent = window; }
    void clearForegroundConnectivityParent(wxWindow* window)
    {
        if (m_foregroundParent == window) {
            m_foregroundParent = nullptr;
        }
    }
    wxWindow* getForegroundConnectivityParent() const { return m_foregroundParent; }

protected:
    Q7XAccountCoordinator() = default;

private:
    wxTopLevelWindow* m_mainWindow = nullptr;
    LoginFlow m_loginFlow;
    int m_loginRequests = 0;
    wxWindow* m_foregroundParent = nullptr;
};
