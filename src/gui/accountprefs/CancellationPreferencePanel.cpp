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
    : PreferencePanel(parent), m_client(client != nullptr ? client : Q7XClient::getInstance())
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
        m_submitButton->Enable(m_client->isLoggedIn());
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
    if (!m_client->isLoggedIn()) {
        return false;
    }
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    Layout();
    unsigned int codeLength = accountpages::DEFAULT_CODE_LENGTH;
    return requestStart(codeLength) && runVerification(codeLength);
}

bool CancellationPreferencePanel::requestStart(unsigned int& codeLength)
{
    m_client->clearErrors(Q7XEvent::CANCELLATION_FAILED);
    if (const std::optional<CancellationDto> answer = m_client->requestCancellation()) {
        if (answer->hasSecurityCode) {
            codeLength = accountpages::codeLengthOf(answer->securityCode);
        }
        return true;
    }
    const std::list<Q7RestError> errors = m_client->getErrors(Q7XEvent::CANCELLATION_FAILED);
    if (!errors.empty()) {
        showFailureFeedback(errors.back());
    } else {
        showFailureFeedback("PREF_CANCELLATION_FAILED");
    }
    return false;
}

bool CancellationPreferencePanel::runVerification(unsigned int codeLength)
{
    wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
    const wxString email = wxString::FromUTF8(m_client->getUserCredentials().getUser());
    Q7XVerificationDlg* dialog = Q7XVerificationDlg::create(top);
    wxString failureKey;
    std::optional<Q7RestError> failure;
    bool accepted = false;
    while (true) {
        const int action = dialog->open(email, codeLength, text("PREF_CANCELLATION_VERIFY_TITLE"));
        if (action == Q7XVerificationDlg::RESEND) {
            if (!requestStart(codeLength)) {
                dialog->Destroy();
                return false;
            }
            continue;
        }
        if (action == accountpages::CODE_CANCELLED) {
            failureKey = "PREF_CANCELLATION_CONFIRMATION_CANCELLED";
            break;
        }
        if (action != accountpages::CODE_CONFIRMED) {
            break;
        }
        for (Q7XEvent event :
             {Q7XEvent::CANCELLATION_CODE_WRONG, Q7XEvent::CANCELLATION_CODE_EXPIRED,
              Q7XEvent::CANCELLATION_PROCESS_NOT_STARTED, Q7XEvent::CANCELLATION_FAILED}) {
            m_client->clearErrors(event);
        }
        SecurityCode code;
        code.securityCode = dialog->getSecurityCode().utf8_string();
        // Only the service's acceptance counts: a confirmation that was never sent (the session
        // ended while the dialog was open, the request was dropped) stores no error either.
        const bool confirmed = m_client->confirmCancellation(code);
        if (const auto wrong = m_client->getErrors(Q7XEvent::CANCELLATION_CODE_WRONG);
            !wrong.empty()) {
            MessageDlg::notifyQ7Error(top, wrong.back());
            continue;
        }
        for (Q7XEvent event :
             {Q7XEvent::CANCELLATION_CODE_EXPIRED, Q7XEvent::CANCELLATION_PROCESS_NOT_STARTED,
              Q7XEvent::CANCELLATION_FAILED}) {
            if (const auto errors = m_client->getErrors(event); !errors.empty()) {
                failure = errors.back();
                break;
            }
        }
        accepted = !failure && confirmed;
        break;
    }
    dialog->Destroy();
    if (accepted) {
        return true;
    }
    if (failure) {
        showFailureFeedback(*failure);
    } else {
        showFailureFeedback(failureKey.empty() ? wxString("PREF_CANCELLATION_FAILED") : failureKey);
    }
    return false;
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
