#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/accountprefs/ServerBackedPreferencePanel.h"
#include "services/account/dto/AddressDto.h"
#include "services/account/dto/AvvDto.h"
#include "services/account/dto/UserDto.h"

#include <wx/string.h>

#include <functional>
#include <map>
#include <string>

class AutomaticFunctionsInfos;
class FeedbackBanner;
class Q7Button;
class Q7CanvasActionObserveable;
class Q7ExtendedLabel;
class Q7RestError;
class Q7TextCtrl;
class Q7XServiceHtmlView;
class wxFlexGridSizer;
class wxObject;
class wxPGFComponent;
struct Q7ButtonActionSlotData;
struct Q7CanvasActionSlotData;
struct Q7XEventSlotData;

/// The data-processing agreements of the logged-in user: the service's overall agreement
/// status, one row per agreement with links to view, resend and (while valid) cancel it, and a
/// form for a new agreement: the user's address with a link to the address page, the categories
/// of persons and the types of data, the currently valid agreement text in the fetch-nothing
/// HTML view, an accept box and the submit button. The form shows only while the address is
/// complete. The actions ask the service on a worker, the submit button and the row links
/// unavailable meanwhile; outcomes show in the banner. Main thread only.
class AvvPreferencePanel : public ServerBackedPreferencePanel {
public:
    struct InfoField {
        wxPanel* container = nullptr;
        Q7ExtendedLabel* caption = nullptr;
        Q7Button* infoButton = nullptr;
        Q7TextCtrl* input = nullptr;
        Q7ExtendedLabel* errorLabel = nullptr;
        AutomaticFunctionsInfos* infoPopup = nullptr;
        bool touched = false;
    };

    /// `navigateToAddress` switches the dialog to the account address page (may be empty).
    static AvvPreferencePanel* create(wxWindow* parent, std::function<void()> navigateToAddress,
                                      Q7XClient* client = nullptr);
    ~AvvPreferencePanel() override;

    bool reloadData() { return requestAndApplyFreshClientData(); }

    /// "Contract from" and the agreement's date.
    wxString formatRowDate(const AvvDto& avv) const;
    /// The agreement's status title as the service sent it.
    static wxString formatRowStatus(const AvvDto& avv);
    static bool isCancellable(const AvvDto& avv);
    /// Last and first name, organisation, street, place and the login e-mail address.
    static wxString formatAddressBlock(const UserDto& user, const AddressDto& address,
                                       const std::string& email);
    bool requirementsMissing() const;
    bool isFormValid() const;
    /// Whether an action waits for the service.
    bool isWorking() const { return m_requests.isBusy(); }

    FeedbackBanner* getFeedbackBanner() const { return m_feedbackBanner; }
    Q7ExtendedLabel* getStatusHeading() const { return m_statusHeading; }
    Q7ExtendedLabel* getStatusDetail() const { return m_statusDetail; }
    wxWindow* getExistingSection() const { return m_existingSection; }
    wxFlexGridSizer* getListGrid() const { return m_listGrid; }
    wxWindow* getNewSection() const { return m_newSection; }
    Q7ExtendedLabel* getAddressLabel() const { return m_addressLabel; }
    wxPGFComponent* getAddressLink() const { return m_addressLink; }
    wxPanel* getFormPanel() const { return m_formPanel; }
    const InfoField& getDataSubjectsField() const { return m_dataSubjects; }
    const InfoField& getDataNatureField() const { return m_dataNature; }
    Q7XServiceHtmlView* getHtmlView() const { return m_htmlView; }
    Q7Button* getAcceptCheckBox() const { return m_acceptCheckBox; }
    Q7Button* getSubmitButton() const { return m_submitButton; }
    /// The link windows of the row of agreement `index`: details, resend, cancel (null when the
    /// row shows a status instead).
    std::vector<wxPGFComponent*> getRowLinks(std::size_t index) const;

protected:
    bool requestClientData() override;
    bool applyClientData() override;
    void clearClientView() override;

private:
    AvvPreferencePanel(wxWindow* parent, Q7XClient* client);

    void buildUi();
    void buildStatusBlock();
    void buildExistingAvvsSection();
    void buildNewAvvSection();
    InfoField buildInfoField(wxWindow* parent, wxBoxSizer* sizer, const wxString& captionKey,
                             const wxString& infoTitleKey, const wxString& infoDetailKey);
    wxPGFComponent* createLink(wxWindow* parent, const wxString& textKey, const wxColour& colour,
                               const wxColour& hover);
    void connectFormEvents();
    void disconnectFormEvents();
    void copyUser();
    void clearFormFields();
    void applyStatusBlock();
    void rebuildExistingAvvList();
    void disconnectLinks();
    void applyAddressBlock();
    void applyHtmlBody();
    void applyVisibility();
    void applyView();
    void updateSubmitButtonState();
    void refreshValidationDisplay(bool force);
    void showFieldError(const InfoField& field, const wxString& key);
    void clearFieldError(const InfoField& field);
    InfoField* findFieldByInput(wxObject* object);
    static wxString trimmedText(const InfoField& field);
    void showFeedback(const wxString& key);
    void showFailureFeedback(const wxString& key);
    void showFailureFeedback(const Q7RestError& error);
    void showBanner(const wxString& text, bool success);
    /// The oldest general error of the action, else the text of `key`.
    void showActionFailure(const CallErrors& errors, const wxString& key);
    /// Runs `call` on the worker; then the banner shows `successKey` or the failure.
    void runAction(std::function<bool()> call, const wxString& successKey,
                   const wxString& failureKey, bool reapply);
    void doSubmit();
    void doCancel(const AvvDto& avv);
    void doResend(const AvvDto& avv);
    void doShowDetails(const AvvDto& avv);
    void doNavigateToAddress();
    const AvvDto* findAvvForObservable(Q7CanvasActionObserveable* observable) const;
    void runForLink(Q7CanvasActionObserveable* link,
                    void (AvvPreferencePanel::*action)(const AvvDto&));
    /// A fresh agreement read; applied at once while the page is on screen.
    void reloadAgreementsAfterChange();

    void onTextChanged(wxCommandEvent& event);
    SlotResult onAcceptCheckbox(Q7ButtonActionSlotData data);
    SlotResult onSubmitButton(Q7ButtonActionSlotData data);
    SlotResult onDetailsLinkClicked(Q7CanvasActionSlotData data);
    SlotResult onResendLinkClicked(Q7CanvasActionSlotData data);
    SlotResult onCancelLinkClicked(Q7CanvasActionSlotData data);
    SlotResult onAddressLinkClicked(Q7CanvasActionSlotData data);
    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onUserChanged(Q7XEventSlotData data);
    SlotResult onAvvsChanged(Q7XEventSlotData data);
    SlotResult onUserAddressChanged(Q7XEventSlotData data);

    FeedbackBanner* m_feedbackBanner = nullptr;
    Q7ExtendedLabel* m_statusHeading = nullptr;
    Q7ExtendedLabel* m_statusDetail = nullptr;
    wxWindow* m_existingSection = nullptr;
    wxPanel* m_listPanel = nullptr;
    wxFlexGridSizer* m_listGrid = nullptr;
    Q7ExtendedLabel* m_newHeading = nullptr;
    wxWindow* m_newSection = nullptr;
    Q7ExtendedLabel* m_addressLabel = nullptr;
    wxPGFComponent* m_addressLink = nullptr;
    Q7ExtendedLabel* m_introLabel = nullptr;
    wxPanel* m_formPanel = nullptr;
    InfoField m_dataSubjects;
    InfoField m_dataNature;
    Q7XServiceHtmlView* m_htmlView = nullptr;
    Q7Button* m_acceptCheckBox = nullptr;
    Q7Button* m_submitButton = nullptr;
    int m_submitButtonId = -1;
    AvvsDto m_avvs;
    AddressDto m_address;
    UserDto m_user;
    std::string m_email;
    std::string m_validHtml;
    bool m_requested = false;
    bool m_applying = false;
    bool m_submitAttempted = false;
    std::function<void()> m_navigateToAddress;
    std::map<Q7CanvasActionObserveable*, AvvDto> m_linkMap;
    /// The links of each row, in list order (the cancel link may be null).
    std::vector<std::vector<wxPGFComponent*>> m_rowLinks;
    AccountPageRequests m_requests;
};
