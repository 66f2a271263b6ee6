#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/accountprefs/ServerBackedPreferencePanel.h"

#include <wx/string.h>

#include <string>

class FeedbackBanner;
class Q7Button;
class Q7ExtendedLabel;
class Q7LabeledTextCtrl;
class QuotaDto;
class wxCommandEvent;
struct Q7ButtonActionSlotData;
struct Q7XEventSlotData;

/// The transcription quota of the logged-in user (available, reserved by running jobs, total,
/// each as the service's own display text) with a quota code to redeem on the spot and a button
/// that opens the service's shop page. A redemption runs on a worker, the redeem button disabled
/// meanwhile; its outcome reaches the page through the client's events and shows in the banner. A
/// redemption refused for terms not confirmed again opens the terms dialog in update mode and
/// redeems once more after acceptance. Main thread only.
class QuotaPreferencePanel : public ServerBackedPreferencePanel {
public:
    static constexpr int REDEEM_BUTTON_ID = 192;
    static constexpr int BUY_BUTTON_ID = 195;

    static QuotaPreferencePanel* create(wxWindow* parent, Q7XClient* client = nullptr);
    ~QuotaPreferencePanel() override;

    bool reloadData() { return requestAndApplyFreshClientData(); }

    FeedbackBanner* getFeedbackBanner() const { return m_feedbackBanner; }
    Q7ExtendedLabel* getAvailableLabel() const { return m_availableLabel; }
    Q7ExtendedLabel* getReservedLabel() const { return m_reservedLabel; }
    Q7ExtendedLabel* getTotalLabel() const { return m_totalLabel; }
    Q7LabeledTextCtrl* getVoucherField() const { return m_voucherField; }
    Q7Button* getRedeemButton() const { return m_redeemButton; }
    Q7Button* getBuyButton() const { return m_buyButton; }

protected:
    bool requestClientData() override;
    bool applyClientData() override;
    void clearClientView() override;

private:
    QuotaPreferencePanel(wxWindow* parent, Q7XClient* client);

    void buildUi();
    Q7ExtendedLabel* addQuotaRow(const wxString& captionKey);
    Q7Button* addColouredButton(int id, const wxString& textKey, const wxColour& background,
                                const wxColour& hovered);
    void connectFormEvents();
    void disconnectFormEvents();
    void applyQuota(const QuotaDto& quota);
    void clearQuotaDisplay();
    wxString trimmedVoucherValue() const;
    void updateRedeemButtonState();
    void refreshVoucherValidation(bool force);
    void resetVoucherInteraction();
    /// Empties the code field without a hint left behind.
    void emptyVoucherField();
    void doRedeem();
    /// Redeems `code` on the worker; with `termsAsked`, no second terms dialog follows.
    void startRedeem(const std::string& code, bool termsAsked);
    void doBuy();
    void handleAddQuotaError();

    SlotResult onRedeemButton(Q7ButtonActionSlotData data);
    SlotResult onBuyButton(Q7ButtonActionSlotData data);
    SlotResult onQuotaAdded(Q7XEventSlotData data);
    SlotResult onQuotaChanged(Q7XEventSlotData data);
    SlotResult onAddQuotaFailed(Q7XEventSlotData data);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    void onVoucherTextChanged(wxCommandEvent& event);
    void onVoucherEnterPressed(wxCommandEvent& event);

    FeedbackBanner* m_feedbackBanner = nullptr;
    Q7ExtendedLabel* m_availableLabel = nullptr;
    Q7ExtendedLabel* m_reservedLabel = nullptr;
    Q7ExtendedLabel* m_totalLabel = nullptr;
    Q7LabeledTextCtrl* m_voucherField = nullptr;
    Q7Button* m_redeemButton = nullptr;
    Q7Button* m_buyButton = nullptr;
    bool m_voucherInteraction = false;
    AccountPageRequests m_requests;
};
