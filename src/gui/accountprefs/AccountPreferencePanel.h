#pragma once

#include "gui/accountprefs/AccountPageRequests.h"
#include "gui/accountprefs/ServerBackedPreferencePanel.h"
#include "services/account/dto/AddressDto.h"
#include "services/account/dto/UserDto.h"
#include "utils/EnumNames.h"

#include <wx/string.h>

#include <array>
#include <functional>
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
/// differs from what was loaded; a submit saves each changed part in turn on a worker (the form
/// and the button disabled, the busy cursor over the page), stops at the first refusal and
/// reloads the page from the service. Outcomes show in the banner at the top. Main thread only.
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
    /// Whether a submit runs (its calls wait for the service, or the code dialog is open).
    bool isSubmitting() const { return m_submitting; }

protected:
    bool requestClientData() override;
    bool applyClientData() override;
    void clearClientView() override;

private:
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

    /// What one submit changes.
    struct Submit {
        UserDto user;
        AddressDto address;
        std::string email;
        bool userDiffers = false;
        bool addressDiffers = false;
        bool emailDiffers = false;
        unsigned int codeLength = 0;
    };

    AccountPreferencePanel(wxWindow* parent, Q7XClient* client);

    UserDto createTargetUser() const;
    AddressDto createTargetAddress() const;
    std::string createTargetEmail() const;
    // The submit's steps, each after the service answered the one before.
    void submitUser(Submit submit);
    void submitAddress(Submit submit);
    void submitEmail(Submit submit);
    /// Asks the service for a code to `submit.email`; then `next`, or the failure and the end.
    void requestEmailCode(Submit submit, std::function<void(Submit)> next);
    void askEmailCode(Submit submit);
    void confirmEmailCode(Submit submit, const std::string& code);
    void finishSubmit(bool succeeded);
    void showAddressFailure(const CallErrors& errors);
    void showEmailStartFailure(const CallErrors& errors);
    /// The client holds the new address now; so does the keyring entry while it is kept.
    void keepStoredCredentialsInStep();
    void refreshFromServer();

    void showUpdateSuccessFeedback();
    void showLatestError(const CallErrors& errors, Q7XEvent event, const wxString& fallbackText);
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
    bool m_submitting = false;
    AccountPageRequests m_requests;
};
