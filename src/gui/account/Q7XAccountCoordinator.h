#pragma once

#include <functional>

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

    /// Starts the login flow over `parent` (the main window when null) and returns when it ended.
    void requestLogin(wxWindow* parent = nullptr);

    /// The main window's hooks at its start and end; nothing to connect yet.
    void initialize(wxWindow* /*mainWindow*/) {}
    void shutdown() {}

    int getLoginRequestCount() const { return m_loginRequests; }
    void setLoginFlow(LoginFlow flow) { m_loginFlow = std::move(flow); }
    /// No flow and no requests counted (tests).
    void reset();

protected:
    Q7XAccountCoordinator() = default;

private:
    LoginFlow m_loginFlow;
    int m_loginRequests = 0;
};
