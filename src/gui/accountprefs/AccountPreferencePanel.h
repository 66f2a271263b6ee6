#pragma once

#include "gui/accountprefs/ServerBackedPreferencePanel.h"
#include "services/account/dto/AddressDto.h"
#include "services/account/dto/UserDto.h"
#include "utils/EnumNames.h"

#include <wx/string.h>

#include <array>
#include <string>

class FeedbackBanner;
class Q7Button;
class Q7LabeledTextCtrl;
class Q7TextCtrl;
class Q7XVerificationDlg;
class wxObject;
struct Q7XEventSlotData;

/// The account page: the logged-in user's login e-mail address, name and postal address as the
/// service holds them, changed through the client: the name by a user update, the address by a
/// save (created when the service has none), the e-mail address by a credentials change that the
/// user confirms with a security code. The submit button is enabled only for a valid form that
/// differs from what was loaded; a submit saves each changed part in turn, stops at the first
/// refusal and reloads the page from the service. Outcomes show in the banner at the top. Main
/// thread only.
class AccountPreferencePanel : public ServerBackedPreferencePanel {
public:
    enum Field { LAST_NAME, FIRST_NAME, INSTITUTION, STREET, ZIP_CODE, CITY, COUNTRY, EMAIL };
    static constexpr int FIELD_COUNT = 8;

    struct FieldWidgets {
        Q7LabeledTextCtrl* labeled = nullptr;
        Q7TextCtrl* input = nullptr;
        bool required = false;
        bool isEmail = false;
        bool touched = false;
    };

    static AccountPreferencePanel* create(wxWindow* parent, Q7XClient* client = nullptr);
    ~AccountPreferencePanel() override;

    bool reloadData() { return requestAndApplyFreshClientData(); }
    void onButton(wxCommandEvent& event) override;

    Q7Button* getSubmitButton() const { return m_submitButton; }
    FeedbackBanner* getFeedbackBanner() const { return m_feedbackBanner; }
    const FieldWidgets& getField(Field field) const { return m_fields[field]; }
    Q7XVerificationDlg* getVerificationDlg() const { return m_verificationDlg; }
    bool isFormValid() const;

protected:
    bool requestClientData() override;
    bool applyClientData() override;
    void clearClientView() override;

private:
    using ServerBackedPreferencePanel::ServerBackedPreferencePanel;

    void buildUi();
    FieldWidgets addInputField(const wxString& labelKey, bool required, bool isEmail);
    FieldWidgets addWideInputField(bool required, bool isEmail);
    FieldWidgets addField(const wxString& label, int layout, bool required, bool isEmail);
    void connectFormEvents();
    void disconnectFormEvents();
    void applyDataToForm();
    void setFormEnabled(bool enabled);
    void updateSubmitButtonState();
    void clearForm();
    void resetValidationInteraction();
    FieldWidgets* findFieldByInput(wxObject* object);
    void refreshValidationDisplay(bool force);
    bool emailPassesValidator() const;
    bool differsFromLoaded() const;

    UserDto createTargetUser() const;
    AddressDto createTargetAddress() const;
    std::string createTargetEmail() const;
    bool updateUserFailFast(const UserDto& target);
    bool updateAddressFailFast(const AddressDto& target);
    bool updateEmailFailFast(const std::string& newEmail);
    bool runEmailVerification(const std::string& newEmail, unsigned int codeLength);
    /// Asks for a new code; false (the failure shown) when the service refused.
    bool resendEmailCode(const std::string& newEmail, unsigned int& codeLength);
    void showEmailStartFailure();
    /// The client holds the new address now; so does the keyring entry while it is kept.
    void keepStoredCredentialsInStep();
    void refreshFromServer();

    void showUpdateSuccessFeedback();
    void showLatestError(Q7XEvent event, const wxString& fallbackText);
    void showFailureFeedback(const wxString& text);
    void showFieldError(const FieldWidgets& field, const wxString& key);
    void clearFieldError(const FieldWidgets& field);
    static wxString trimmedValue(const FieldWidgets& field);
    static std::string trimmedUtf8(const FieldWidgets& field);
    void writeField(Field field, const std::string& utf8);

    SlotResult onLoggedIn(Q7XEventSlotData data);
    SlotResult onLoggedOut(Q7XEventSlotData data);
    SlotResult onUserAddressChanged(Q7XEventSlotData data);
    void onTextChanged(wxCommandEvent& event);

    std::array<FieldWidgets, FIELD_COUNT> m_fields;
    FeedbackBanner* m_feedbackBanner = nullptr;
    Q7Button* m_submitButton = nullptr;
    int m_submitButtonId = -1;
    Q7XVerificationDlg* m_verificationDlg = nullptr;
    UserDto m_user;
    AddressDto m_address;
    std::string m_email;
    bool m_userRequested = false;
    bool m_applyingData = false;
    bool m_validationInteraction = false;
};
