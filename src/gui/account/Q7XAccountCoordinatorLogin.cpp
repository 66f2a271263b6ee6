#include "gui/account/Q7XAccountCoordinator.h"

#include "gui/account/PreferencePageSelector.h"
#include "gui/account/Q7XLoginDlg.h"
#include "gui/draw/CursorManager.h"
#include "security/SecretStore.h"
#include "services/transport/Credentials.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/app.h>
#include <wx/dialog.h>

#include <optional>

namespace {

constexpr int PREFERENCE_DIALOG_ID = 305;

}  // namespace

void Q7XAccountCoordinator::loginOrRegister(wxTopLevelWindow* parent)
{
    if (m_loginDialog != nullptr) {
        if (!m_loginDialog->IsShown()) {
            // Asked again while the dialog closes (a refused login): it opens anew afterwards.
            m_loginAgain = true;
            return;
        }
        // One login dialog at a time: a second request only brings it to the front.
        m_loginDialog->Raise();
        return;
    }
    wxTopLevelWindow* over = parent;
    do {
        m_loginAgain = false;
        runLoginDialog(over);
        over = getCurrentFlowParent();
    } while (m_loginAgain);
}

void Q7XAccountCoordinator::runLoginDialog(wxTopLevelWindow* parent)
{
    const bool keep = mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS);
    Q7XLoginDlg* dialog = Q7XLoginDlg::create(parent != nullptr ? parent : getMainWindow());
    m_loginDialog = dialog;
    dialog->showStoreCredentialsCheckBox(store().isAvailable());
    dialog->setHasToStoreCredentials(keep);
    std::optional<Secret> stored;
    if (keep) {
        stored = store().loadSecret(SECRET_Q7);
    }
    if (stored) {
        dialog->setCredentials(Credentials(*stored));
    } else if (!m_keptEmail.empty()) {
        // After a refused password the address stays; only the password is asked again.
        dialog->setEmail(m_keptEmail);
    }
    m_keptEmail.clear();
    // The dialog stays open, showing that it works, until the login's outcome closes it.
    dialog->setSubmitHandler(
        [this](const Credentials& credentials, bool keepIt) { submitLogin(credentials, keepIt); });
    const int action = dialog->open(wxDefaultPosition);
    const bool cancelledWhileWorking = action == wxID_CANCEL && dialog->isWorking();
    const wxString email = dialog->getEmail();
    m_loginDialog = nullptr;
    dialog->Destroy();

    if (cancelledWhileWorking) {
        // The user gave up waiting: the login ends without a word.
        client()->cancelLogin();
        CursorManager::getInstance()->forceReset();
        return;
    }
    switch (action) {
    case Q7XLoginDlg::PASSWORD_LOST:
        if (m_passwordLossFlow) {
            const PasswordLossFlow flow = m_passwordLossFlow;
            flow(email);
        }
        break;
    case Q7XLoginDlg::REGISTER:
        if (m_registrationFlow) {
            const RegistrationFlow flow = m_registrationFlow;
            flow();
        }
        break;
    default:
        break;
    }
}

void Q7XAccountCoordinator::reopenLoginDialogLater()
{
    // The refusal may arrive while the refused dialog still closes or after it ended; opening
    // the next one from the main loop never nests it in a loop that waits for the refusal.
    if (wxTheApp == nullptr) {
        requestLogin(getCurrentFlowParent());
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    wxTheApp->CallAfter([this, alive] {
        if (!alive.expired() && m_initialized) {
            requestLogin(getCurrentFlowParent());
        }
    });
}

void Q7XAccountCoordinator::finishLoginDialog()
{
    if (isLoginDialogOpen() && m_loginDialog->isWorking()) {
        m_loginDialog->close(LOGIN_FINISHED);
    }
}

bool Q7XAccountCoordinator::isLoginDialogOpen() const
{
    return m_loginDialog != nullptr && m_loginDialog->IsShown();
}

void Q7XAccountCoordinator::closeLoginDialogIfOpen()
{
    if (isLoginDialogOpen()) {
        m_loginDialog->close();
    }
}

void Q7XAccountCoordinator::requestPreferences(int page)
{
    if (m_preferencesOpener) {
        m_preferencesOpener(page);
        return;
    }
    if (!connectToMainWindow()) {
        return;
    }
    // The dialog is a top-level child, which FindWindow does not search.
    wxWindow* found = nullptr;
    for (wxWindow* child : getMainWindow()->GetChildren()) {
        if (child->GetId() == PREFERENCE_DIALOG_ID) {
            found = child;
            break;
        }
    }
    auto* dialog = dynamic_cast<wxDialog*>(found);
    Q7DialogBase* const base = Q7DialogBase::fromWindow(found);
    if (dialog == nullptr || base == nullptr) {
        return;
    }
    base->open(wxDefaultPosition);
    if (auto* pages = dynamic_cast<PreferencePageSelector*>(found)) {
        pages->selectPreferencePage(page);
    }
    dialog->Layout();
    dialog->Refresh();
    dialog->Raise();
}
