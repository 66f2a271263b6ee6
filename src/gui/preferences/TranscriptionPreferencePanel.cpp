/*
 * Builds the transcription page, including an editor for the timestamp format and the foot switch
 * assignments. Typing in the format field runs a check that updates the error line and the preview
 * but stores nothing. Enter, or leaving the field, commits a valid format to mainPrefs, and the
 * reset button stores the default at once. The foot switch combos start hidden; setKeys and
 * setFSInfoLabel adapt that section to the device from outside. The member pointers are filled
 * while create runs, so the methods that use them test for null first.
 */
#include "gui/preferences/TranscriptionPreferencePanel.h"

#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/images/ImageResources.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/wiring/FootSwitchControllers.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

constexpr int FOOTSWITCH_INFO_ID = 306;
// Without the Enter style a wxWidgets text control sends no wxEVT_TEXT_ENTER, the event that
// commits the format.
constexpr long FORMAT_FIELD_STYLE = 0x200400;  // process Enter, no native border
constexpr int ALL_SIDES = 240;
const BaseSize<int> ERROR_GAP_BASE(2);
const BaseSize<int> PREVIEW_PADDING_BASE(8);

}  // namespace

TranscriptionPreferencePanel* TranscriptionPreferencePanel::create(wxWindow* parent)
{
    auto* page = new TranscriptionPreferencePanel(parent);
    page->addCategory(wxID_ANY, "TRANSCRIPTION", wxNullColour);
    page->addSubCategory(wxID_ANY, "TIMESTAMPS");
    page->addCombo(wxID_ANY, "TIMESTAMP_ON_ENTER", PREFID_TIMESTAMP_ON_ENTER_TYPE,
                   keyOptions({PREFOPT_TIMESTAMP_ON_PARA_END, PREFOPT_TIMESTAMP_ON_PARA_START,
                               PREFOPT_TIMESTAMP_ON_PARA_START_AND_END}));
    page->addTimestampFormatInput();
    page->addSubCategory(wxID_ANY, "VIDEO");
    page->addCheckBox(wxID_ANY, "VIDEO_PLAYBACK", PREFID_VIDEO_PLAYBACK, wxString(), false);
    page->addCheckBox(wxID_ANY, "VIDEO_ON_TOP", PREFID_VIDEO_ON_TOP, wxString(), false);
    page->addSubCategory(wxID_ANY, "FOOTSWITCH");
    page->m_fsInfoLabel =
        page->addInfo(FOOTSWITCH_INFO_ID, "FOOTSWITCH", text("NO_FOOTSWITCH_AVAILABLE"));
    // One list serves all four pedals. It borrows the labels of the matching hotkeys and stores
    // the FS_FUNCTION ids.
    const Options actions = {{text("HOTKEYLABEL_PLAY"), FS_FUNCTION_PLAY},
                             {text("HOTKEYLABEL_STOP"), FS_FUNCTION_STOP},
                             {text("HOTKEYLABEL_REWIND"), FS_FUNCTION_REWIND},
                             {text("HOTKEYLABEL_FORWARD"), FS_FUNCTION_FORWARD},
                             {text("HOTKEYLABEL_TIMESTAMP"), FS_FUNCTION_INSERT_TIMESTAMP}};
    page->m_fsLeftCombo =
        page->addCombo(wxID_ANY, "FOOTSWITCH_LEFT", PREFID_FS_LEFT_BUTTON, actions);
    page->m_fsRightCombo =
        page->addCombo(wxID_ANY, "FOOTSWITCH_RIGHT", PREFID_FS_RIGHT_BUTTON, actions);
    page->m_fsMidCombo = page->addCombo(wxID_ANY, "FOOTSWITCH_MID", PREFID_FS_MID_BUTTON, actions);
    page->m_fsFourthCombo =
        page->addCombo(wxID_ANY, "FOOTSWITCH_FOURTH", PREFID_FS_FOURTH_BUTTON, actions);
    // Hidden to match the "not available" text above, until setKeys reports how many pedals there
    // are. The Layout that follows closes the gaps they leave.
    for (DropDownPrefCtrl* combo :
         {page->m_fsLeftCombo, page->m_fsRightCombo, page->m_fsMidCombo, page->m_fsFourthCombo}) {
        combo->Hide();
    }
    page->Layout();
    page->addSubCategory(wxID_ANY, "Q7X_SPEECH_RECOGNITION");
    page->addCombo(wxID_ANY, "TEXT_COMMENT", PREFID_Q7X_TEXT_COMMENT,
                   keyOptions({PREFOPT_Q7X_TEXT_COMMENT_NONE, PREFOPT_Q7X_TEXT_COMMENT_SHORT,
                               PREFOPT_Q7X_TEXT_COMMENT_LONG}));
    return page;
}

TranscriptionPreferencePanel::~TranscriptionPreferencePanel()
{
    // A foot switch plugged in or out during shut-down must not reach a destroyed page.
    FootSwitchPrefPanelController::getInstance().clearFootswitchPrefPanel(this);
}

// Lays out the label beside the field and its info button, with the error line below the field,
// then adds the preview and the reset button as rows of their own. It ends by connecting the
// events and checking the stored format once.
void TranscriptionPreferencePanel::addTimestampFormatInput()
{
    // Reserved at run time, so it is not one of the fixed button ids. It has to be set before
    // addButton uses it further down, and onButton compares against it.
    m_timestampFormatResetId = wxIdManager::ReserveId(1);
    wxBoxSizer* rowSizer = addPanel(wxID_ANY, false);
    // addPanel returns the sizer only; its window is needed because controls placed in a sizer
    // must be children of the window it lays out.
    wxWindow* row = rowSizer->GetContainingWindow();
    auto* line = new wxBoxSizer(wxHORIZONTAL);

    auto* label = new Q7ExtendedLabel(row, text("TIMESTAMP_FORMAT"));
    label->setFont(FONT_21);
    label->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    label->setExpandedBySizer(true);
    label->setMultiline(true);
    label->getStyles()->setContentAlignment(wxALIGN_CENTER_VERTICAL);
    label->updatePPI();
    // The label and the field panel both have proportion 1, so they share the width left after the
    // gap: with 620 pixels and a gap of 20, each gets 300, as long as their minimum widths allow
    // it.
    line->Add(label, 1, wxEXPAND);
    addScalableSpacer(line, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);

    auto* fieldPanel = new wxPanel(row, wxID_ANY);
    fieldPanel->SetBackgroundColour(GetBackgroundColour());
    auto* fieldColumn = new wxBoxSizer(wxVERTICAL);
    auto* fieldLine = new wxBoxSizer(wxHORIZONTAL);
    m_timestampFormatInput = new Q7TextCtrl(fieldPanel, wxID_ANY, wxString(), FORMAT_FIELD_STYLE);
    m_timestampFormatInput->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    m_timestampFormatInput->setBorder(ALL_SIDES);
    // Leaving the field then counts as Enter, so a finished format is committed without a key
    // press.
    m_timestampFormatInput->setEnterOnFocusLost(true);
    // Filled before any handler is bound, so loading the stored format can't start a check while
    // the labels are still missing.
    m_timestampFormatInput->changeValue(mainPrefs->GetPref(PREFID_TIMESTAMP_FORMAT));
    fieldLine->Add(m_timestampFormatInput, 1, wxEXPAND);
    m_timestampFormatInfoButton = Q7Button::createImageButton(
        fieldPanel, wxID_ANY, ImageResources::INFO_DARK, BUTTON_DEFAULT_IMAGE_SIZE);
    m_timestampFormatInfoButton->getStyles()->setScaledWidth(PREFERENCE_PANEL_HEIGHT_BASE);
    m_timestampFormatInfoButton->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    m_timestampFormatInfoButton->updatePPI();
    fieldLine->Add(m_timestampFormatInfoButton, 0, wxEXPAND);
    fieldColumn->Add(fieldLine, 0, wxEXPAND);
    addScalableSpacer(fieldColumn, ERROR_GAP_BASE);

    // Starts with the same single blank that setTimestampFormatErrorText uses for "no error".
    // Together with the minimum of one line, this keeps room for a short message, so the rows
    // below need not move when it appears.
    m_timestampFormatErrorLabel = new Q7ExtendedLabel(fieldPanel, " ");
    m_timestampFormatErrorLabel->setFont(FONT_24);
    m_timestampFormatErrorLabel->setTextColor(DIALOG_VALIDATION_ERROR_CLR);
    m_timestampFormatErrorLabel->setExpandedBySizer(true);
    // Two lines at most, so that the offending placeholder at the message's end stays visible.
    m_timestampFormatErrorLabel->setMultiline(true);
    m_timestampFormatErrorLabel->setMaxLines(2);
    m_timestampFormatErrorLabel->setMinLines(1);
    m_timestampFormatErrorLabel->updatePPI();
    fieldColumn->Add(m_timestampFormatErrorLabel, 0, wxEXPAND);
    fieldPanel->SetSizer(fieldColumn);
    line->Add(fieldPanel, 1, wxEXPAND);
    rowSizer->Add(line, 0, wxEXPAND);

    // Without a top-level window there is no parent for the popup, and the info button is then
    // left without one; the rest of the editor works the same.
    if (wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this)) {
        m_timestampFormatInfoPopup = new AutomaticFunctionsInfos(top);
        m_timestampFormatInfoPopup->addInfo(text("TIMESTAMP_FORMAT_INFO_TITLE"),
                                            text("TIMESTAMP_FORMAT_INFO_DETAIL"));
        m_timestampFormatInfoPopup->setTrigger(m_timestampFormatInfoButton, true, wxALIGN_RIGHT,
                                               wxDOWN);
    }

    m_timestampFormatPreviewLabel = addInfo(wxID_ANY, "TIMESTAMP_FORMAT_PREVIEW", wxString());
    m_timestampFormatPreviewLabel->setTextColor(TEXT_ON_ACCENT_CLR);
    m_timestampFormatPreviewLabel->SetBackgroundColour(Q7_ORANGE);
    m_timestampFormatPreviewLabel->getStyles()->setBackgroundColor(Q7_ORANGE);
    m_timestampFormatPreviewLabel->getStyles()->setScaledPaddingLeftRight(PREVIEW_PADDING_BASE);
    m_timestampFormatPreviewLabel->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    m_timestampFormatPreviewLabel->updatePPI();

    m_timestampFormatResetButton = addButton(m_timestampFormatResetId, "TIMESTAMP_FORMAT_RESET");
    // Connected last, when the labels that the handlers update exist. The check after it fills in
    // the preview, which was created empty, and shows an error if the stored format is not valid.
    connectTimestampFormatInput();
    validateTimestampFormatDraft();
}

void TranscriptionPreferencePanel::connectTimestampFormatInput()
{
    if (m_timestampFormatInput == nullptr) {
        return;
    }
    // Text changes are taken from the inner text control, Enter from the surrounding Q7TextCtrl.
    // Both handlers call Skip so that other handlers for the same event still run.
    m_timestampFormatInput->getTextCtrl()->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        validateTimestampFormatDraft();
        event.Skip();
    });
    m_timestampFormatInput->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent& event) {
        commitTimestampFormat();
        event.Skip();
    });
}

void TranscriptionPreferencePanel::validateTimestampFormatDraft()
{
    if (m_timestampFormatInput == nullptr) {
        return;
    }
    // The draft is checked exactly as typed, with any blanks at its ends; trimming is left to
    // commitTimestampFormat so that the text does not change under the cursor.
    const wxString draft = m_timestampFormatInput->GetValue();
    const Timestamp::FormatValidationResult result = Timestamp::validateFormat(draft);
    if (result.valid) {
        setTimestampFormatErrorText(wxString());
        if (m_timestampFormatPreviewLabel != nullptr) {
            m_timestampFormatPreviewLabel->setLabel(Timestamp::getPreviewString(draft), true);
        }
    } else {
        setTimestampFormatErrorText(getTimestampFormatValidationMessage(result));
        if (m_timestampFormatPreviewLabel != nullptr) {
            // Cleared so that the preview of an earlier valid draft does not stand next to an
            // error.
            m_timestampFormatPreviewLabel->setLabel(wxString(), true);
        }
    }
    // The error may take one line or two, so the page is laid out again after every check.
    Layout();
    refresh();
}

wxString TranscriptionPreferencePanel::getTimestampFormatValidationMessage(
    const Timestamp::FormatValidationResult& result) const
{
    switch (result.errorCode) {
    case Timestamp::FormatValidationResult::EMPTY:
        return text("TIMESTAMP_FORMAT_EMPTY");
    case Timestamp::FormatValidationResult::MISSING_PLACEHOLDER:
        return text("TIMESTAMP_FORMAT_MISSING_PLACEHOLDER");
    case Timestamp::FormatValidationResult::UNSUPPORTED_TOKEN:
        // The translated text must hold one string placeholder for the detail of the result. A
        // code not listed here gives an empty message, which is displayed as the blank line.
        return wxString::Format(text("TIMESTAMP_FORMAT_UNSUPPORTED_TOKEN"), result.detail);
    default:
        return wxString();
    }
}

void TranscriptionPreferencePanel::setTimestampFormatErrorText(const wxString& message)
{
    if (m_timestampFormatErrorLabel == nullptr) {
        return;
    }
    // A message gets a cross mark in front, and an empty one becomes a single blank so that the
    // label never has empty text. FromUTF8 expects the literal's bytes to be UTF-8.
    m_timestampFormatErrorLabel->setLabel(
        message.empty() ? wxString(" ") : wxString::FromUTF8("\u2717 ") + message, false);
    m_timestampFormatErrorLabel->Refresh();
}

bool TranscriptionPreferencePanel::commitTimestampFormat()
{
    if (m_timestampFormatInput == nullptr) {
        return false;
    }
    wxString trimmed = m_timestampFormatInput->GetValue();
    // Trim(true) cuts blanks on the right and Trim(false) on the left, while blanks inside the
    // format stay.
    trimmed.Trim(true).Trim(false);
    const bool valid = Timestamp::validateFormat(trimmed).valid;
    if (valid) {
        // The field takes over the trimmed text, so what is shown equals what is stored. An
        // invalid draft stays in the field for correction, and the preference keeps its last valid
        // format.
        m_timestampFormatInput->changeValue(trimmed);
        mainPrefs->ChangePref(PREFID_TIMESTAMP_FORMAT, trimmed);
    }
    // Called directly so that the error and preview are right whether or not changeValue raises a
    // text event.
    validateTimestampFormatDraft();
    return valid;
}

// Replaces the draft, valid or not, and stores the default format immediately; no Enter is needed.
void TranscriptionPreferencePanel::resetTimestampFormat()
{
    if (m_timestampFormatInput == nullptr) {
        return;
    }
    const wxString format = Timestamp::getDefaultFormat();
    m_timestampFormatInput->changeValue(format);
    mainPrefs->ChangePref(PREFID_TIMESTAMP_FORMAT, format);
    validateTimestampFormatDraft();
}

void TranscriptionPreferencePanel::onButton(wxCommandEvent& event)
{
    if (event.GetId() == m_timestampFormatResetId) {
        resetTimestampFormat();
        return;
    }
    // Ids other than the reset button's belong to the base class and must still reach it.
    PreferencePanel::onButton(event);
}

// Shows the combos for a foot switch with count pedals: 0 hides all, 1 shows the middle one, 2
// adds the left, 3 the right and 4 the fourth. Only visibility changes; the stored assignments
// stay. The one null test stands for all four pointers, which create sets together.
void TranscriptionPreferencePanel::setKeys(int count)
{
    if (m_fsMidCombo == nullptr) {
        return;
    }
    m_fsMidCombo->Show(count >= 1);
    m_fsLeftCombo->Show(count >= 2);
    m_fsRightCombo->Show(count >= 3);
    m_fsFourthCombo->Show(count == 4);
    Layout();
    refresh();
}

void TranscriptionPreferencePanel::setFSInfoLabel(wxString label)
{
    if (m_fsInfoLabel == nullptr) {
        return;
    }
    m_fsInfoLabel->setLabel(label, true);
    // A new text may need a different amount of space, so the rows are arranged again.
    Layout();
}
