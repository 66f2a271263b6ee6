#include "gui/accountprefs/CancellationPreferencePanel.h"

#include "gui/account/Q7XVerificationDlg.h"
#include "gui/accountprefs/AccountPageSupport.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "services/account/dto/CancellationDto.h"
#include "services/account/dto/SecurityCode.h"
#include "services/transcription/Q7XClient.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <optional>

namespace {

constexpr Theme CANCEL_BUTTON_THEME = 4;
const wxColour SUBMIT_BG_HOVER_CLR(200, 0, 0);

}  // namespace

CancellationPreferencePanel::CancellationPreferencePanel(wxWindow* parent, Q7XClient* client)
    : PreferencePanel(parent), m_client(client != nullptr ? client : Q7XClient::getInstance()),
      m_requests(*this, "CancellationPreferencePanel::submit")
{
}

CancellationPreferencePanel* CancellationPreferencePanel::create(wxWindow* parent,
                                                                 Q7XClient* client)
{
    auto* page = new CancellationPreferencePanel(parent, client);
    page->buildUi();
    page->connectFormEvents();
    page->updateSubmitButtonState();
    return page;
}

CancellationPreferencePanel::~CancellationPreferencePanel()
{
    disconnectFormEvents();
    if (m_verificationDlg != nullptr) {
        m_verificationDlg->Destroy();
    }
}

void CancellationPreferencePanel::buildUi()
{
    addCategory(-1, "PREF_CANCELLATION_HEADLINE", wxNullColour);
    m_feedbackBanner = addFeedbackBanner();
    addParagraph("PREF_CANCELLATION_DESCRIPTION_1");
    addParagraph("PREF_CANCELLATION_DESCRIPTION_2");
    addParagraph("PREF_CANCELLATION_DESCRIPTION_3");
    wxBoxSizer* row = addPanel(-1, true);
    m_submitButtonId = wxIdManager::ReserveId(1);
    m_submitButton =
        Q7Button::createLabelButton(row->GetContainingWindow(), m_submitButtonId,
                                    text("PREF_CANCELLATION_SUBMIT_BUTTON"), CANCEL_BUTTON_THEME);
    m_submitButton->getStyles()->setBackgroundColor(*wxRED);
    m_submitButton->getStyles()->setBackgroundColorHovered(SUBMIT_BG_HOVER_CLR);
    m_submitButton->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    row->Add(m_submitButton, 0, wxEXPAND);
    Bind(wxEVT_BUTTON, &CancellationPreferencePanel::onButton, this, m_submitButtonId);
    updatePPI();
}

void CancellationPreferencePanel::addParagraph(const wxString& textKey)
{
    wxBoxSizer* row = addPanel(-1, true);
    auto* label = new Q7ExtendedLabel(row->GetContainingWindow(), text(textKey));
    label->setFont(FONT_21);
    label->setMultiline(true);
    row->Add(label, 0, wxEXPAND);
}

void CancellationPreferencePanel::connectFormEvents()
{
    m_client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &CancellationPreferencePanel::onLoggedOut,
                              this);
}

void CancellationPreferencePanel::disconnectFormEvents()
{
    m_client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &CancellationPreferencePanel::onLoggedOut,
                                 this);
}

void CancellationPreferencePanel::updateSubmitButtonState()
{
    if (m_submitButton != nullptr) {
        m_submitButton->Enable(!m_submitting && m_client->isLoggedIn());
    }
}

void CancellationPreferencePanel::reloadData()
{
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    updateSubmitButtonState();
    Layout();
}

void CancellationPreferencePanel::onButton(wxCommandEvent& event)
{
    if (event.GetId() == m_submitButtonId) {
        submit();
        return;
    }
    PreferencePanel::onButton(event);
}

bool CancellationPreferencePanel::submit()
{
    if (!m_client->isLoggedIn() || m_submitting) {
        return false;
    }
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    Layout();
    m_submitting = true;
    updateSubmitButtonState();
    requestStart();
    return true;
}

void CancellationPreferencePanel::finishSubmit()
{
    m_submitting = false;
    updateSubmitButtonState();
}

void CancellationPreferencePanel::requestStart()
{
    m_client->clearErrors(Q7XEvent::CANCELLATION_FAILED);
    Q7XClient* client = m_client;
    m_requests.run<std::optional<CancellationDto>>(
        [client] { return client->requestCancellation(); },
        [this](std::optional<CancellationDto> answer, const CallErrors& errors) {
            if (answer) {
                askCode(answer->hasSecurityCode ? accountpages::codeLengthOf(answer->securityCode)
                                                : accountpages::DEFAULT_CODE_LENGTH);
                return;
            }
            if (const auto error = errors.latest(Q7XEvent::CANCELLATION_FAILED)) {
                showFailureFeedback(*error);
            } else {
                showFailureFeedback("PREF_CANCELLATION_FAILED");
            }
            finishSubmit();
        });
}

void CancellationPreferencePanel::askCode(unsigned int codeLength)
{
    if (m_verificationDlg == nullptr) {
        m_verificationDlg = Q7XVerificationDlg::create(Q7DialogBase::resolveDialogParent(this));
    }
    const wxString email = wxString::FromUTF8(m_client->getUserCredentials().getUser());
    const int action =
        m_verificationDlg->open(email, codeLength, text("PREF_CANCELLATION_VERIFY_TITLE"));
    if (action == Q7XVerificationDlg::RESEND) {
        requestStart();
        return;
    }
    if (action != accountpages::CODE_CONFIRMED) {
        showFailureFeedback(action == accountpages::CODE_CANCELLED
                                ? wxString("PREF_CANCELLATION_CONFIRMATION_CANCELLED")
                                : wxString("PREF_CANCELLATION_FAILED"));
        finishSubmit();
        return;
    }
    confirmCode(codeLength, m_verificationDlg->getSecurityCode().utf8_string());
}

void CancellationPreferencePanel::confirmCode(unsigned int codeLength, const std::string& code)
{
    accountpages::clearErrors(
        *m_client, {Q7XEvent::CANCELLATION_CODE_WRONG, Q7XEvent::CANCELLATION_CODE_EXPIRED,
                    Q7XEvent::CANCELLATION_PROCESS_NOT_STARTED, Q7XEvent::CANCELLATION_FAILED});
    Q7XClient* client = m_client;
    m_requests.run<bool>(
        [client, code] {
            // Only the service's acceptance counts: a confirmation that was never sent (the
            // session ended while the dialog was open, the request was dropped) stores no error
            // either.
            return client->confirmCancellation(accountpages::securityCodeOf(code));
        },
        [this, codeLength](bool confirmed, const CallErrors& errors) {
            if (const auto wrong = errors.latest(Q7XEvent::CANCELLATION_CODE_WRONG)) {
                MessageDlg::notifyQ7Error(Q7DialogBase::resolveDialogParent(this), *wrong);
                askCode(codeLength);
                return;
            }
            std::optional<Q7RestError> failure;
            for (Q7XEvent event :
                 {Q7XEvent::CANCELLATION_CODE_EXPIRED, Q7XEvent::CANCELLATION_PROCESS_NOT_STARTED,
                  Q7XEvent::CANCELLATION_FAILED}) {
                if ((failure = errors.latest(event))) {
                    break;
                }
            }
            if (failure) {
                showFailureFeedback(*failure);
            } else if (!confirmed) {
                showFailureFeedback("PREF_CANCELLATION_FAILED");
            }
            finishSubmit();
        });
}

void CancellationPreferencePanel::showFailureFeedback(const wxString& textKey)
{
    showFailureText(text(textKey));
}

void CancellationPreferencePanel::showFailureFeedback(const Q7RestError& error)
{
    showFailureText(error.getMessage());
}

void CancellationPreferencePanel::showFailureText(const wxString& message)
{
    accountpages::showOutcome(*this, m_feedbackBanner, message, FeedbackBanner::Severity::FAILED);
}

SlotResult CancellationPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    updateSubmitButtonState();
    return SlotResult::NEXT_SLOT;
}
