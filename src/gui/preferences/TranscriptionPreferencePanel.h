#pragma once

#include "gui/preferences/PreferencePanel.h"
#include "gui/wiring/FootSwitchInfoPage.h"
#include "utils/timestamp/Timestamp.h"

class AutomaticFunctionsInfos;
class DropDownPrefCtrl;
class Q7Button;
class Q7ExtendedLabel;
class Q7TextCtrl;

/// The transcription settings: the timestamp on Enter, the timestamp format, video, the
/// foot-switch buttons and the text comment of automatic transcriptions. The format field holds
/// a draft, validated and previewed on every change; only Enter (or leaving the field after an
/// edit) stores it, trimmed and only when valid, and the reset button stores the default. The
/// foot-switch controller tells the page which device is connected and how many of its button
/// rows to show; the page withdraws itself from the controller when it is destroyed.
class TranscriptionPreferencePanel : public PreferencePanel, public FootSwitchInfoPage {
public:
    static TranscriptionPreferencePanel* create(wxWindow* parent);
    ~TranscriptionPreferencePanel() override;

    /// Shows the rows of a device with `count` buttons (middle, left, right, fourth).
    void setKeys(int count) override;
    void setFSInfoLabel(wxString label) override;
    void onButton(wxCommandEvent& event) override;

    /// Validates the field's draft: the error line or the preview; stores nothing.
    void validateTimestampFormatDraft();
    /// "✗ " and `message`, or one blank for an empty message.
    void setTimestampFormatErrorText(const wxString& message);
    wxString
    getTimestampFormatValidationMessage(const Timestamp::FormatValidationResult& result) const;
    /// Stores the trimmed draft when it is valid; whether it was.
    bool commitTimestampFormat();
    /// Stores and shows the default format.
    void resetTimestampFormat();

    Q7ExtendedLabel* getFSInfoLabel() const { return m_fsInfoLabel; }
    DropDownPrefCtrl* getFSLeftCombo() const { return m_fsLeftCombo; }
    DropDownPrefCtrl* getFSRightCombo() const { return m_fsRightCombo; }
    DropDownPrefCtrl* getFSMidCombo() const { return m_fsMidCombo; }
    DropDownPrefCtrl* getFSFourthCombo() const { return m_fsFourthCombo; }
    Q7TextCtrl* getTimestampFormatInput() const { return m_timestampFormatInput; }
    Q7ExtendedLabel* getTimestampFormatErrorLabel() const { return m_timestampFormatErrorLabel; }
    Q7ExtendedLabel* getTimestampFormatPreviewLabel() const
    {
        return m_timestampFormatPreviewLabel;
    }
    Q7Button* getTimestampFormatResetButton() const { return m_timestampFormatResetButton; }
    Q7Button* getTimestampFormatInfoButton() const { return m_timestampFormatInfoButton; }
    AutomaticFunctionsInfos* getTimestampFormatInfoPopup() const
    {
        return m_timestampFormatInfoPopup;
    }

private:
    using PreferencePanel::PreferencePanel;

    void addTimestampFormatInput();
    void connectTimestampFormatInput();

    Q7ExtendedLabel* m_fsInfoLabel = nullptr;
    DropDownPrefCtrl* m_fsLeftCombo = nullptr;
    DropDownPrefCtrl* m_fsRightCombo = nullptr;
    DropDownPrefCtrl* m_fsMidCombo = nullptr;
    DropDownPrefCtrl* m_fsFourthCombo = nullptr;
    Q7TextCtrl* m_timestampFormatInput = nullptr;
    Q7ExtendedLabel* m_timestampFormatErrorLabel = nullptr;
    Q7Button* m_timestampFormatInfoButton = nullptr;
    AutomaticFunctionsInfos* m_timestampFormatInfoPopup = nullptr;
    Q7ExtendedLabel* m_timestampFormatPreviewLabel = nullptr;
    Q7Button* m_timestampFormatResetButton = nullptr;
    int m_timestampFormatResetId = -1;
};
