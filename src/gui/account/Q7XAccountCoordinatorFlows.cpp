/*
 * Runs the registration, verification and password-reset dialogs that come before a normal login.
 * Each flow opens a dialog, hands the input to the client's asynchronous operation and returns;
 * the outcome arrives as an event whose slot shows a notice, opens the next dialog or starts a
 * login. Between those steps the state lives in members: the running flags tell the shared error
 * slot which dialog to reopen, and the kept credentials fill in the address and feed repeated
 * requests. Slots that reopen a dialog must return without the final cleanup, because the new
 * dialog has already set that state afresh.
 */
#include "gui/account/Q7XAccountCoordinator.h"

#include "gui/account/Q7XPasswordLossDlg.h"
#include "gui/account/Q7XRegisterDlg.h"
#include "gui/account/Q7XVerificationDlg.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/draw/CursorManager.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/FontName.h"
#include "security/SecretStore.h"
#include "services/account/dto/SecurityCode.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <algorithm>

namespace {

bool flowKeepsCredentials()
{
    // Without a preference manager the credentials count as not kept.
    return mainPrefs != nullptr && mainPrefs->GetPrefBool(PREFID_STORE_CREDENTIALS);
}

void setFlowKeepsCredentials(bool keep)
{
    if (mainPrefs != nullptr) {
        mainPrefs->ChangePref(PREFID_STORE_CREDENTIALS, keep);
    }
}

/// An error read from a service answer names its reason only in its text.
Q7ErrorReason flowReasonOf(const Q7Error& error)
{
    return error.getReasonStr().empty() ? error.getReason()
                                        : Q7Error::stringToReason(error.getReasonStr());
}

wxString flowText(const char* key)
{
    return languageStringOrKey(key);
}

/// The flows' requests run on workers; the busy cursor shows the wait until their outcome's
/// event arrives (its slot resets it), or at once when nothing started.
void waitFor(bool started)
{
    if (started) {
        // Each busy cursor set here relies on an outcome slot to call endWait, so a request that
        // did not start must not set it.
        CursorManager::getInstance()->busy(nullptr, nullptr);
    }
}

void endWait()
{
    CursorManager::getInstance()->forceReset();
}

/// Ends a dialog of a flow however the flow leaves, before the next one opens.
template <typename D> struct DestroyAtEnd {
    // Must not be null, since the destructor calls Destroy on it unchecked. Declared right after
    // creation, the guard also covers early returns.
    D* dialog;
    ~DestroyAtEnd() { dialog->Destroy(); }
};

}  // namespace

void Q7XAccountCoordinator::installFlows()
{
    // The lambdas capture this and are stored in the coordinator's own members, which
    // setRegistrationFlow and setPasswordLossFlow can replace.
    m_registrationFlow = [this] { doRegister(); };
    m_passwordLossFlow = [this](const wxString& email) { passwordLoss(email); };
}

void Q7XAccountCoordinator::connectFlows(Q7XClient* target)
{
    using C = Q7XAccountCoordinator;
    // Each connection needs its counterpart in disconnectFlows, or the slot would stay connected
    // to the client after shutdown.
    target->connectQ7XEvent(Q7XEvent::Q7REC_ERROR, &C::onQ7RecError, this);
    target->connectQ7XEvent(Q7XEvent::USER_CREATED, &C::onUserCreated, this);
    target->connectQ7XEvent(Q7XEvent::VERIFICATION_PENDING, &C::onVerificationPending, this);
    target->connectQ7XEvent(Q7XEvent::VERIFICATION_CODE_WRONG, &C::onVerificationCodeWrong, this);
    target->connectQ7XEvent(Q7XEvent::VERIFICATION_CODE_EXPIRED, &C::onVerificationCodeExpired,
                            this);
    target->connectQ7XEvent(Q7XEvent::VERIFICATION_SUCCESSFUL, &C::onVerificationSuccessful, this);
    target->connectQ7XEvent(Q7XEvent::PASSWORD_LOSS_PENDING, &C::onPasswordLossPending, this);
    target->connectQ7XEvent(Q7XEvent::PASSWORD_LOSS_FAILED, &C::onPasswordLossFailed, this);
    target->connectQ7XEvent(Q7XEvent::PASSWORD_LOSS_SUCCESSFUL, &C::onPasswordLossSuccessful, this);
    target->connectQ7XEvent(Q7XEvent::PASSWORD_LOSS_CODE_WRONG, &C::onPasswordLossCodeWrong, this);
    target->connectQ7XEvent(Q7XEvent::PASSWORD_LOSS_CODE_EXPIRED, &C::onPasswordLossCodeExpired,
                            this);
}

void Q7XAccountCoordinator::disconnectFlows(Q7XClient* target)
{
    using C = Q7XAccountCoordinator;
    target->disconnectQ7XEvent(Q7XEvent::Q7REC_ERROR, &C::onQ7RecError, this);
    target->disconnectQ7XEvent(Q7XEvent::USER_CREATED, &C::onUserCreated, this);
    target->disconnectQ7XEvent(Q7XEvent::VERIFICATION_PENDING, &C::onVerificationPending, this);
    target->disconnectQ7XEvent(Q7XEvent::VERIFICATION_CODE_WRONG, &C::onVerificationCodeWrong,
                               this);
    target->disconnectQ7XEvent(Q7XEvent::VERIFICATION_CODE_EXPIRED, &C::onVerificationCodeExpired,
                               this);
    target->disconnectQ7XEvent(Q7XEvent::VERIFICATION_SUCCESSFUL, &C::onVerificationSuccessful,
                               this);
    target->disconnectQ7XEvent(Q7XEvent::PASSWORD_LOSS_PENDING, &C::onPasswordLossPending, this);
    target->disconnectQ7XEvent(Q7XEvent::PASSWORD_LOSS_FAILED, &C::onPasswordLossFailed, this);
    target->disconnectQ7XEvent(Q7XEvent::PASSWORD_LOSS_SUCCESSFUL, &C::onPasswordLossSuccessful,
                               this);
    target->disconnectQ7XEvent(Q7XEvent::PASSWORD_LOSS_CODE_WRONG, &C::onPasswordLossCodeWrong,
                               this);
    target->disconnectQ7XEvent(Q7XEvent::PASSWORD_LOSS_CODE_EXPIRED, &C::onPasswordLossCodeExpired,
                               this);
}

void Q7XAccountCoordinator::clearFlowCredentials()
{
    // The running flags stay, so a policy refusal arriving after a logout still reopens the
    // registration dialog, but without an address.
    m_registrationCredentials = Credentials();
    m_passwordLossCredentials = Credentials();
    m_passwordLossStoreCredentials = false;
}

std::optional<Q7RestError> Q7XAccountCoordinator::newestError(Q7XEvent event) const
{
    // A copy of the list, and the result is a copy too, so the error stays valid while a notice is
    // open and the client's own list changes.
    const std::list<Q7RestError> errors = client()->getErrors(event);
    if (errors.empty()) {
        return std::nullopt;
    }
    return errors.back();
}

void Q7XAccountCoordinator::keepOrForget(const Credentials& credentials, bool keep)
{
    if (keep) {
        // The preference takes the outcome of the store: a wish to keep with a keyring that
        // refuses leaves it off.
        setFlowKeepsCredentials(storeCredentials(credentials));
    } else {
        deleteCredentials();
        setFlowKeepsCredentials(false);
    }
}

void Q7XAccountCoordinator::doRegister()
{
    // The dialog runs its own event loop, in which a second request can arrive; that one returns
    // here instead of opening another dialog.
    if (m_registrationGuard) {
        return;
    }
    m_registrationGuard = true;
    Q7XRegisterDlg* dialog = Q7XRegisterDlg::create(getCurrentFlowParent(), client());
    const DestroyAtEnd<Q7XRegisterDlg> end{dialog};
    // The choice to keep the credentials is offered only when a keyring is there to take them.
    dialog->showStoreCredentialsCheckBox(store().isAvailable());
    // After a refusal the dialog shows the address typed before; the password is not filled in
    // again.
    if (!m_registrationCredentials.getUser().empty()) {
        dialog->setEmail(wxString::FromUTF8(m_registrationCredentials.getUser()));
    }
    // 5100 is the confirming close code. Any other result ends the registration without a request.
    m_registrationRunning = dialog->open(wxDefaultPosition) == 5100;
    if (m_registrationRunning) {
        m_registrationCredentials = dialog->getCredentials();
        // Stored before the account exists, which is why a Q7E30 refusal deletes the entry again
        // in onQ7RecError.
        keepOrForget(m_registrationCredentials, dialog->hasToStoreCredentials());
        // USER_CREATED or an error event follows.
        waitFor(client()->createUserAsync(m_registrationCredentials));
    }
    // Both outcomes of the dialog must pass here, or no registration dialog would open again.
    m_registrationGuard = false;
}

void Q7XAccountCoordinator::verify()
{
    m_verificationRunning = true;
    // A negative length is raised to 0 before the conversion: -1 would otherwise become 4294967295
    // with a 32-bit unsigned int.
    const unsigned int length =
        static_cast<unsigned int>(std::max(0, client()->getVerificationPending().codeLength));
    // Read from the session, because onUserCreated has already emptied the registration
    // credentials by the time a new account is verified.
    const wxString email = wxString::FromUTF8(client()->getUserCredentials().getUser());
    Q7XVerificationDlg* dialog = Q7XVerificationDlg::create(getCurrentFlowParent());
    const DestroyAtEnd<Q7XVerificationDlg> end{dialog};
    switch (dialog->open(email, length, flowText("Q7X_ACCOUNT"))) {
    case Q7XVerificationDlg::RESEND:
        // A new code comes by way of a new login: if the verification is still pending,
        // VERIFICATION_PENDING opens this dialog again. The running flag stays set meanwhile.
        client()->loginAsync();
        break;
    case 5100: {
        SecurityCode code;
        code.securityCode = dialog->getSecurityCode().utf8_string();
        // The outcome arrives as the successful, wrong-code or expired-code event.
        waitFor(client()->finishVerificationAsync(code));
        break;
    }
    default:
        // Closing the dialog gives up the verification without telling the service.
        m_verificationRunning = false;
        break;
    }
}

void Q7XAccountCoordinator::passwordLoss(const wxString& email)
{
    // Reset before the dialog opens, so that closing it leaves no reset marked as running. The
    // kept credentials stay, since their address may be needed below.
    m_passwordLossStoreCredentials = false;
    m_passwordLossRunning = false;
    Q7XPasswordLossDlg* dialog = Q7XPasswordLossDlg::create(getCurrentFlowParent());
    const DestroyAtEnd<Q7XPasswordLossDlg> end{dialog};
    dialog->showStoreCredentialsCheckBox(store().isAvailable());
    dialog->setHasToStoreCredentials(flowKeepsCredentials());
    // A passed address wins over that of the last reset. The slots pass an empty string to reopen
    // the dialog with the kept address.
    if (!email.empty()) {
        dialog->setEmail(email);
    } else if (!m_passwordLossCredentials.getUser().empty()) {
        dialog->setEmail(wxString::FromUTF8(m_passwordLossCredentials.getUser()));
    }
    if (dialog->open(wxDefaultPosition) != 5100) {
        return;
    }
    // Flag, credentials and choice are set before the request starts, because the slots for its
    // outcome read them.
    m_passwordLossRunning = true;
    m_passwordLossCredentials = dialog->getCredentials();
    m_passwordLossStoreCredentials = dialog->hasToStoreCredentials();
    waitFor(client()->requestPasswordResetAsync(m_passwordLossCredentials));
}

void Q7XAccountCoordinator::confirmPasswordLoss()
{
    const unsigned int length = static_cast<unsigned int>(
        std::max(0, client()->getPasswordLossPending().passwordCodeLength));
    // Copied before the dialog opens: a logout handled meanwhile empties the member, yet the code
    // must go out with the address the dialog was opened for.
    const std::string email = m_passwordLossCredentials.getUser();
    Q7XVerificationDlg* dialog = Q7XVerificationDlg::create(getCurrentFlowParent());
    const DestroyAtEnd<Q7XVerificationDlg> end{dialog};
    switch (dialog->open(wxString::FromUTF8(email), length, flowText("Q7X_DO_PASSWORD_LOSS"))) {
    case Q7XVerificationDlg::RESEND:
        // Repeats the whole request with the kept credentials; its PASSWORD_LOSS_PENDING opens
        // this dialog again.
        waitFor(client()->requestPasswordResetAsync(m_passwordLossCredentials));
        break;
    case 5100:
        waitFor(client()->confirmPasswordResetAsync(
            SecurityCodeAndMail(email, dialog->getSecurityCode().utf8_string())));
        break;
    default:
        // Closing the dialog ends the reset and forgets the new password, which was never stored
        // in the keyring.
        m_passwordLossRunning = false;
        m_passwordLossCredentials = Credentials();
        m_passwordLossStoreCredentials = false;
        break;
    }
}

std::vector<wxString> Q7XAccountCoordinator::splitPolicyMessage(const wxString& message)
{
    std::vector<wxString> parts;
    if (message.empty()) {
        return parts;
    }
    size_t start = 0;
    // Each round takes the text from start up to the next comma, then moves start past that comma.
    // "a, b" gives "a" and " b" with its space, and "a,,b" gives "a", an empty part and "b".
    for (size_t comma = message.find(','); comma != wxString::npos;
         comma = message.find(',', start)) {
        parts.push_back(message.Mid(start, comma - start));
        start = comma + 1;
    }
    // After a closing comma start equals the length, so nothing is added: for "a," start is 2 and
    // the length is 2. A message without a comma is added here whole.
    if (start < message.length()) {
        parts.push_back(message.Mid(start));
    }
    return parts;
}

void Q7XAccountCoordinator::showPasswordPolicyViolationDialog(const Q7RestError& error) const
{
    MessageDlg dialog(getCurrentFlowParent(), wxString(), MessageDlg::INFO);
    dialog.addLabel(flowText("Q7X_Q7E13_TITLE"), FONT_6, ZERO_BASE, false);
    dialog.addLabel(flowText("Q7X_Q7E13_MESSAGE"), MESSAGE_DIALOG_LABEL_MARGIN_TOP, false);
    // One item for each part, in the order of the message; an empty message leaves just the title
    // and the introduction.
    for (const wxString& part : splitPolicyMessage(error.getMessage())) {
        dialog.addLabel(part, ZERO_BASE, true);
    }
    dialog.open(wxString());
}

SlotResult Q7XAccountCoordinator::onQ7RecError(Q7XEventSlotData)
{
    endWait();
    if (const std::optional<Q7RestError> error = newestError(Q7XEvent::Q7REC_ERROR)) {
        if (flowReasonOf(*error) == Q7ErrorReason::Q7E13) {
            showPasswordPolicyViolationDialog(*error);
            // The registration is checked first, so its dialog reopens if both flags are set. With
            // neither set, only the rules are shown.
            if (m_registrationRunning) {
                doRegister();
            } else if (m_passwordLossRunning) {
                passwordLoss(wxString());
            }
            // Skips the cleanup at the end, which would wipe the flag and credentials that the
            // reopened dialog has just set.
            return SlotResult::BREAK_HANDLING;
        }
        // Without a running registration the same reason falls through to the plain notice and the
        // cleanup.
        if (flowReasonOf(*error) == Q7ErrorReason::Q7E30 && m_registrationRunning) {
            // The entry was stored for the refused registration.
            deleteCredentials();
            notifyError(getMainWindow(), *error);
            // The kept credentials still hold the refused address, so the user can correct it.
            doRegister();
            return SlotResult::BREAK_HANDLING;
        }
        notifyError(getMainWindow(), *error);
    }
    // Reached after other errors, and also when no error is stored: these flows end, and the
    // registration's credentials are dropped.
    m_registrationRunning = false;
    m_registrationCredentials = Credentials();
    m_verificationRunning = false;
    m_passwordLossRunning = false;
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onUserCreated(Q7XEventSlotData)
{
    endWait();
    m_registrationRunning = false;
    // Copied first, because the member is emptied before the login that needs the credentials.
    const Credentials credentials = m_registrationCredentials;
    m_registrationCredentials = Credentials();
    // A pending verification of the new account raises VERIFICATION_PENDING.
    client()->loginAsync(credentials);
    // The only slot in this source that lets later subscribers see its event; the others break the
    // handling.
    return SlotResult::NEXT_SLOT;
}

SlotResult Q7XAccountCoordinator::onVerificationPending(Q7XEventSlotData)
{
    verify();
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onVerificationCodeWrong(Q7XEventSlotData)
{
    endWait();
    // Without a stored error there is nothing to show, and the code dialog does not open again.
    if (const std::optional<Q7RestError> error = newestError(Q7XEvent::VERIFICATION_CODE_WRONG)) {
        notifyError(getCurrentFlowParent(), *error);
        // Opens the dialog for another try, with code length and address read anew from the
        // client.
        verify();
    }
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onVerificationCodeExpired(Q7XEventSlotData)
{
    endWait();
    if (const std::optional<Q7RestError> error = newestError(Q7XEvent::VERIFICATION_CODE_EXPIRED)) {
        notifyError(getCurrentFlowParent(), *error);
        // An expired code cannot be corrected, so a new login takes the place of the dialog; a
        // verification still pending then raises VERIFICATION_PENDING.
        client()->loginAsync();
    }
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onVerificationSuccessful(Q7XEventSlotData)
{
    endWait();
    m_verificationRunning = false;
    // No credentials are passed, as the registration's copy was dropped in onUserCreated; the
    // login is left to what the session holds.
    client()->loginAsync();
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onPasswordLossPending(Q7XEventSlotData)
{
    endWait();
    // Needs the reset credentials kept by passwordLoss, which supply the address for the code and
    // for a resend.
    confirmPasswordLoss();
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onPasswordLossFailed(Q7XEventSlotData)
{
    endWait();
    m_passwordLossRunning = false;
    if (const std::optional<Q7RestError> error = newestError(Q7XEvent::PASSWORD_LOSS_FAILED)) {
        if (flowReasonOf(*error) == Q7ErrorReason::Q7E13) {
            showPasswordPolicyViolationDialog(*error);
            // Must run before the credentials are emptied below, since the empty argument makes it
            // take the address from them. It sets the running flag again when confirmed.
            passwordLoss(wxString());
            // Returns past the cleanup, because the reopened dialog may have started a request
            // whose credentials the later slots need.
            return SlotResult::BREAK_HANDLING;
        }
        notifyError(getCurrentFlowParent(), *error);
    }
    m_passwordLossCredentials = Credentials();
    m_passwordLossStoreCredentials = false;
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onPasswordLossSuccessful(Q7XEventSlotData)
{
    m_passwordLossRunning = false;
    MessageDlg::notify(getCurrentFlowParent(), flowText("Q7X_PASSWORD_LOSS_SUCCESSFUL_MESSAGE"),
                       wxString());
    // The keyring changes only now that the reset is confirmed. Stored any earlier, the new
    // password would stay there after an abandoned reset and fail at the next login.
    keepOrForget(m_passwordLossCredentials, m_passwordLossStoreCredentials);
    // The login takes a copy, so the members can be emptied before it starts and no reset data
    // outlives the flow.
    const Credentials credentials = m_passwordLossCredentials;
    m_passwordLossCredentials = Credentials();
    m_passwordLossStoreCredentials = false;
    CursorManager::getInstance()->busy(nullptr, nullptr);
    client()->loginAsync(credentials);
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onPasswordLossCodeWrong(Q7XEventSlotData)
{
    endWait();
    if (const std::optional<Q7RestError> error = newestError(Q7XEvent::PASSWORD_LOSS_CODE_WRONG)) {
        notifyError(getCurrentFlowParent(), *error);
        // The kept credentials are untouched, so the dialog opens for the same address, and both
        // another code and a resend still work.
        confirmPasswordLoss();
    }
    return SlotResult::BREAK_HANDLING;
}

SlotResult Q7XAccountCoordinator::onPasswordLossCodeExpired(Q7XEventSlotData)
{
    if (const std::optional<Q7RestError> error =
            newestError(Q7XEvent::PASSWORD_LOSS_CODE_EXPIRED)) {
        endWait();
        // Shown before the new request starts, so the notice comes ahead of the code dialog that
        // the request leads to.
        notifyError(getCurrentFlowParent(), *error);
        // Its PASSWORD_LOSS_PENDING opens the code dialog again.
        waitFor(client()->requestPasswordResetAsync(m_passwordLossCredentials));
    }
    return SlotResult::BREAK_HANDLING;
}
