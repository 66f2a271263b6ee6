#include "gui/accountprefs/QuotaPreferencePanel.h"
#include "gui/accountprefs/AccountPageSupport.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7LabeledTextCtrl.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Styles.h"
#include "services/account/dto/QuotaDto.h"
#include "services/transcription/Q7XClient.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

const wxColour QUOTA_REDEEM_BG_CLR(247, 107, 50);
const wxColour QUOTA_REDEEM_BG_HOVER_CLR(255, 130, 70);
const wxColour QUOTA_BUY_BG_CLR(161, 175, 0);
const wxColour QUOTA_BUY_BG_HOVER_CLR(184, 198, 32);
constexpr Theme QUOTA_BUTTON_THEME = 4;

}  // namespace

QuotaPreferencePanel::QuotaPreferencePanel(wxWindow* parent, Q7XClient* client)
    : ServerBackedPreferencePanel(parent, client),
      m_requests(*this, "QuotaPreferencePanel::redeem", [this](bool) { updateRedeemButtonState(); })
{
}

QuotaPreferencePanel* QuotaPreferencePanel::create(wxWindow* parent, Q7XClient* client)
{
    auto* page = new QuotaPreferencePanel(parent, client);
    page->buildUi();
    page->connectFormEvents();
    return page;
}

QuotaPreferencePanel::~QuotaPreferencePanel()
{
    disconnectFormEvents();
}

void QuotaPreferencePanel::buildUi()
{
    addCategory(-1, "PREF_QUOTA_AND_RECHARGE_TITLE", wxNullColour);
    m_feedbackBanner = addFeedbackBanner();
    addSubCategory(-1, "PREF_QUOTA_CURRENT_HEADER");
    m_availableLabel = addQuotaRow("Q7X_QUOTA_AVAILABLE_FULL");
    m_reservedLabel = addQuotaRow("Q7X_QUOTA_RESERVED_FULL");
    m_totalLabel = addQuotaRow("Q7X_QUOTA_TOTAL_FULL");
    addSubCategory(-1, "PREF_QUOTA_RECHARGE_HEADER");
    wxBoxSizer* codeRow = addPanel(-1, false);
    m_voucherField = new Q7LabeledTextCtrl(codeRow->GetContainingWindow(), text("Q7X_VOUCHER_CODE"),
                                           Q7LabeledTextCtrl::LABEL_LEFT);
    codeRow->Add(m_voucherField, 0, wxEXPAND);
    m_redeemButton = addColouredButton(REDEEM_BUTTON_ID, "Q7X_REDEEM_VOUCHER", QUOTA_REDEEM_BG_CLR,
                                       QUOTA_REDEEM_BG_HOVER_CLR);
    m_buyButton =
        addColouredButton(BUY_BUTTON_ID, "Q7X_BUY_QUOTA", QUOTA_BUY_BG_CLR, QUOTA_BUY_BG_HOVER_CLR);
    updateRedeemButtonState();
    updatePPI();
}

Q7ExtendedLabel* QuotaPreferencePanel::addQuotaRow(const wxString& captionKey)
{
    wxBoxSizer* row = addPanel(-1, true);
    wxWindow* panel = row->GetContainingWindow();
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    auto* caption = new Q7ExtendedLabel(panel, text(captionKey));
    caption->setFont(FONT_21);
    caption->setMultiline(true);
    line->Add(caption, 1, wxALIGN_CENTER_VERTICAL);
    addScalableSpacer(line, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
    auto* value = new Q7ExtendedLabel(panel, wxString());
    value->setFont(FONT_22);
    value->setExpandedBySizer(true);
    value->getStyles()->setContentAlignment(wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    line->Add(value, 1, wxEXPAND);
    row->Add(line, 0, wxEXPAND);
    return value;
}

Q7Button* QuotaPreferencePanel::addColouredButton(int id, const wxString& textKey,
                                                  const wxColour& background,
                                                  const wxColour& hovered)
{
    wxBoxSizer* row = addPanel(-1, true);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->AddStretchSpacer(1);
    addScalableSpacer(line, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
    Q7Button* button = Q7Button::createLabelButton(row->GetContainingWindow(), id, text(textKey),
                                                   QUOTA_BUTTON_THEME);
    button->getStyles()->setBackgroundColor(background);
    button->getStyles()->setBackgroundColorHovered(hovered);
    button->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    line->Add(button, 1, wxEXPAND);
    row->Add(line, 0, wxEXPAND);
    return button;
}

void QuotaPreferencePanel::connectFormEvents()
{
    if (m_voucherField != nullptr && m_voucherField->getInput() != nullptr) {
        wxTextCtrl* native = m_voucherField->getInput()->getTextCtrl();
        native->Bind(wxEVT_TEXT, &QuotaPreferencePanel::onVoucherTextChanged, this);
        native->Bind(wxEVT_TEXT_ENTER, &QuotaPreferencePanel::onVoucherEnterPressed, this);
    }
    if (m_redeemButton != nullptr) {
        m_redeemButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                              &QuotaPreferencePanel::onRedeemButton, this);
    }
    if (m_buyButton != nullptr) {
        m_buyButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                           &QuotaPreferencePanel::onBuyButton, this);
    }
    Q7XClient* client = getClient();
    client->connectQ7XEvent(Q7XEvent::QUOTA_ADDED, &QuotaPreferencePanel::onQuotaAdded, this);
    client->connectQ7XEvent(Q7XEvent::QUOTA_CHANGED, &QuotaPreferencePanel::onQuotaChanged, this);
    client->connectQ7XEvent(Q7XEvent::ADD_QUOTA_FAILED, &QuotaPreferencePanel::onAddQuotaFailed,
                            this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &QuotaPreferencePanel::onLoggedIn, this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &QuotaPreferencePanel::onLoggedOut, this);
}

void QuotaPreferencePanel::disconnectFormEvents()
{
    if (m_voucherField != nullptr && m_voucherField->getInput() != nullptr) {
        wxTextCtrl* native = m_voucherField->getInput()->getTextCtrl();
        native->Unbind(wxEVT_TEXT, &QuotaPreferencePanel::onVoucherTextChanged, this);
        native->Unbind(wxEVT_TEXT_ENTER, &QuotaPreferencePanel::onVoucherEnterPressed, this);
    }
    if (m_redeemButton != nullptr) {
        m_redeemButton->disconnect(Q7ButtonAction::PRESSED, &QuotaPreferencePanel::onRedeemButton,
                                   this);
    }
    if (m_buyButton != nullptr) {
        m_buyButton->disconnect(Q7ButtonAction::PRESSED, &QuotaPreferencePanel::onBuyButton, this);
    }
    Q7XClient* client = getClient();
    client->disconnectQ7XEvent(Q7XEvent::QUOTA_ADDED, &QuotaPreferencePanel::onQuotaAdded, this);
    client->disconnectQ7XEvent(Q7XEvent::QUOTA_CHANGED, &QuotaPreferencePanel::onQuotaChanged,
                               this);
    client->disconnectQ7XEvent(Q7XEvent::ADD_QUOTA_FAILED, &QuotaPreferencePanel::onAddQuotaFailed,
                               this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &QuotaPreferencePanel::onLoggedIn, this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &QuotaPreferencePanel::onLoggedOut, this);
}

bool QuotaPreferencePanel::requestClientData()
{
    if (!getClient()->isLoggedIn()) {
        return false;
    }
    getClient()->requestQuotaAsync();
    return true;
}

bool QuotaPreferencePanel::applyClientData()
{
    Q7XClient* client = getClient();
    if (client->isLoggedIn() && client->hasQuotaLoaded()) {
        applyQuota(client->getQuota());
        return true;
    }
    clearQuotaDisplay();
    return false;
}

void QuotaPreferencePanel::clearClientView()
{
    clearQuotaDisplay();
}

void QuotaPreferencePanel::applyQuota(const QuotaDto& quota)
{
    const std::pair<Q7ExtendedLabel*, const std::string*> rows[] = {
        {m_availableLabel, &quota.balanceTxt},
        {m_reservedLabel, &quota.pendingTxt},
        {m_totalLabel, &quota.absoluteBalanceTxt}};
    for (const auto& [label, value] : rows) {
        if (label != nullptr) {
            label->setLabel(wxString::FromUTF8(*value), true);
        }
    }
    Layout();
}

void QuotaPreferencePanel::clearQuotaDisplay()
{
    for (Q7ExtendedLabel* label : {m_availableLabel, m_reservedLabel, m_totalLabel}) {
        if (label != nullptr) {
            label->setLabel(wxString(), true);
        }
    }
    Layout();
}

wxString QuotaPreferencePanel::trimmedVoucherValue() const
{
    if (m_voucherField == nullptr) {
        return wxString();
    }
    wxString value = m_voucherField->getValue();
    return value.Trim().Trim(false);
}

void QuotaPreferencePanel::updateRedeemButtonState()
{
    if (m_redeemButton != nullptr) {
        m_redeemButton->Enable(!m_requests.isBusy() && !trimmedVoucherValue().empty());
    }
}

void QuotaPreferencePanel::refreshVoucherValidation(bool force)
{
    if (m_voucherField == nullptr) {
        return;
    }
    if (!trimmedVoucherValue().empty()) {
        m_voucherField->clearErrorText();
    } else if (force || m_voucherInteraction) {
        m_voucherField->setErrorText(text("PREF_ACCOUNT_REQUIRED_HINT"));
    }
}

void QuotaPreferencePanel::resetVoucherInteraction()
{
    m_voucherInteraction = false;
    if (m_voucherField != nullptr) {
        m_voucherField->clearErrorText();
    }
}

void QuotaPreferencePanel::emptyVoucherField()
{
    if (m_voucherField != nullptr) {
        m_voucherField->setValue(wxString());
    }
    resetVoucherInteraction();
    updateRedeemButtonState();
}

void QuotaPreferencePanel::onVoucherTextChanged(wxCommandEvent& event)
{
    m_voucherInteraction = true;
    refreshVoucherValidation(false);
    updateRedeemButtonState();
    event.Skip();
}

void QuotaPreferencePanel::onVoucherEnterPressed(wxCommandEvent&)
{
    doRedeem();
}

SlotResult QuotaPreferencePanel::onRedeemButton(Q7ButtonActionSlotData)
{
    doRedeem();
    return SlotResult::NEXT_SLOT;
}

void QuotaPreferencePanel::doRedeem()
{
    if (m_voucherField == nullptr || m_requests.isBusy()) {
        return;
    }
    const wxString code = trimmedVoucherValue();
    if (code.empty()) {
        refreshVoucherValidation(true);
        updateRedeemButtonState();
        return;
    }
    startRedeem(code.utf8_string(), false);
}

void QuotaPreferencePanel::startRedeem(const std::string& code, bool termsAsked)
{
    using Result = Q7ClientResult<NoValue, VoucherRedeemOutcome>;
    Q7XClient* client = getClient();
    client->clearErrors(Q7XEvent::ADD_QUOTA_FAILED);
    m_requests.run<Result>(
        [client, code] { return client->tryRedeemVoucher(code); },
        [this, code, termsAsked](Result result, const CallErrors&) {
            if (termsAsked || result.outcome != VoucherRedeemOutcome::AGB_RECONFIRMATION_REQUIRED ||
                !result.error) {
                return;
            }
            wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this);
            Q7XAccountCoordinator* coordinator = Q7XAccountCoordinator::getInstance();
            const auto scope = coordinator->scopedConnectivityParent(top);
            if (coordinator->confirmAGBFromError(*result.error, top, true, false) ==
                Q7XAccountCoordinator::TERMS_ACCEPTED) {
                startRedeem(code, true);
            }
        });
}

SlotResult QuotaPreferencePanel::onBuyButton(Q7ButtonActionSlotData)
{
    doBuy();
    return SlotResult::NEXT_SLOT;
}

void QuotaPreferencePanel::doBuy()
{
    if (!openUrl(text("Q7X_BUY_QUOTA_URI"))) {
        MessageDlg::notify(Q7DialogBase::resolveDialogParent(this), text("BROWSER_MISSING"),
                           wxString());
    }
}

SlotResult QuotaPreferencePanel::onQuotaAdded(Q7XEventSlotData)
{
    emptyVoucherField();
    applyQuota(getClient()->getQuota());
    accountpages::showOutcome(*this, m_feedbackBanner, text("PREF_QUOTA_REDEEM_SUCCESS"),
                              FeedbackBanner::Severity::SUCCESS);
    return SlotResult::NEXT_SLOT;
}

SlotResult QuotaPreferencePanel::onQuotaChanged(Q7XEventSlotData)
{
    if (IsShownOnScreen()) {
        applyAvailableClientData();
    }
    return SlotResult::NEXT_SLOT;
}

SlotResult QuotaPreferencePanel::onAddQuotaFailed(Q7XEventSlotData)
{
    handleAddQuotaError();
    return SlotResult::NEXT_SLOT;
}

void QuotaPreferencePanel::handleAddQuotaError()
{
    const std::list<Q7RestError> errors = getClient()->getErrors(Q7XEvent::ADD_QUOTA_FAILED);
    if (errors.empty()) {
        return;
    }
    accountpages::showOutcome(*this, m_feedbackBanner, errors.front().getMessage(),
                              FeedbackBanner::Severity::FAILED);
    if (m_voucherField != nullptr) {
        m_voucherField->getInput()->getTextCtrl()->SetFocus();
    }
}

SlotResult QuotaPreferencePanel::onLoggedIn(Q7XEventSlotData)
{
    invalidateClientData(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult QuotaPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    clearClientData();
    emptyVoucherField();
    if (m_feedbackBanner != nullptr) {
        m_feedbackBanner->hideFeedback();
    }
    return SlotResult::NEXT_SLOT;
}
