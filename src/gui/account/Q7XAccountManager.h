#pragma once

#include "gui/component/Component.h"
#include "gui/frame/Q7Book.h"
#include "gui/ppi/PPISupport.h"

#include <wx/panel.h>

class Q7Button;
class Q7ExtendedLabel;
class Q7XClient;
class wxCommandEvent;
struct FeatureActionSlotData;
struct Q7XEventSlotData;

struct Q7XAccountManagerData {};
struct Q7XAccountManagerState {};

/// The pages of the account strip.
enum class Q7XAccountManagerPage : int { LOGIN_PAGE = 0, ACCOUNT_PAGE = 1 };

/// The account strip of the main window's left side panel, one row: a login button while
/// nobody is logged in to the online service, the user's e-mail address with a button to the
/// account pages of the preferences while somebody is. Shown only while a feature that uses the
/// service is on (the AI create features or the online transcription service). It makes no
/// service call: it reads the client's login state and hands its buttons to the account
/// coordinator. Main thread only.
class Q7XAccountManager : public wxPanel,
                          public PPISupport,
                          public Component<Q7XAccountManagerData, Q7XAccountManagerState> {
public:
    static constexpr int LOGIN_BUTTON_ID = 200;
    static constexpr int ACCOUNT_BUTTON_ID = 278;

    /// The strip on `parent`, built and brought up to date; it follows `client` (the
    /// process-wide one when null).
    static Q7XAccountManager* create(wxWindow* parent, Q7XClient* client = nullptr);
    ~Q7XAccountManager() override;

    /// Visibility, page and e-mail address from the features and the login state.
    void update();
    /// Shows the logged-in user's address (and as tool tip).
    void setEmail();
    void clearEmail();
    /// An AI create feature or the online transcription service is on.
    bool hasAnyAccountFeature() const;

    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onUserCredentialsUpdateSuccessful(Q7XEventSlotData data);
    SlotResult onFeature(FeatureActionSlotData data);
    void onCommandEvent(wxCommandEvent& event);

    Q7Book<Q7XAccountManagerPage>* getBook() const { return m_book; }
    Q7Button* getLoginButton() const { return m_loginButton; }
    Q7Button* getAccountButton() const { return m_accountButton; }
    Q7ExtendedLabel* getEmailLabel() const { return m_emailLabel; }

    void initControllers() override {}
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override {}
    void disconnectComponents();

private:
    Q7XAccountManager(wxWindow* parent, Q7XClient* client);

    Q7XClient* m_client;
    Q7Book<Q7XAccountManagerPage>* m_book = nullptr;
    Q7Button* m_loginButton = nullptr;
    Q7Button* m_accountButton = nullptr;
    Q7ExtendedLabel* m_emailLabel = nullptr;
};
