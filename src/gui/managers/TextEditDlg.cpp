/*
 * Edits one text: its name, memos, time offset and media file. The constructor creates, arranges,
 * colours and connects the controls and only then registers as an observer, because the
 * notifications write into those controls. Name and offset stay in their fields until OK, when
 * `validateAndOk` checks both and `beforeOk` turns differences into commands; choosing or removing
 * a media file takes effect at once. Notifications from the registry refresh the shown values, and
 * the deletion of a document cancels the dialog.
 */
#include "gui/managers/TextEditDlg.h"

#include "commands/DocumentCommand.h"
#include "data/DocumentChangeEvent.h"
#include "data/DocumentRegistry.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/draw/ScrollBar.h"
#include "gui/editorwindow/Editor.h"
#include "gui/filedialogs/Files.h"
#include "gui/images/ImageResources.h"
#include "gui/player/MediaAssignment.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/PreferenceManager.h"
#include "utils/timestamp/TimeOffset.h"

#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

constexpr int TEXT_DIALOG_HEIGHT = 365;
const BaseSize<int> ROW_GAP_BASE(5);
const BaseSize<int> ERROR_LINE_HEIGHT_BASE(20);
constexpr int DARK_IMAGE_OPACITY = 70;
constexpr int LIGHT_IMAGE_OPACITY = 50;

Q7Button* createImageButton(wxWindow* parent, int id, Q7ImageResource* image)
{
    Q7Button* button = Q7Button::createImageButton(parent, id, image, BUTTON_DEFAULT_IMAGE_SIZE);
    // Height and width share one base size, which keeps the image buttons square at any scaling.
    button->getStyles()->setScaledHeight(BUTTON_HEIGHT_BASE);
    button->getStyles()->setScaledWidth(BUTTON_HEIGHT_BASE);
    button->setBestSizeAsMinSize(true);
    // The media buttons on the media row's field colour, the info button on the dialog's.
    button->setUseParentClrAsInnerClr(true);
    return button;
}

}  // namespace

TextEditDlg::TextEditDlg(wxTopLevelWindow* parent) : EntityEditDlg(parent, FRAME_ID)
{
    createComponents();
    layoutComponents();
    updateMode();
    connectComponents();
    // Each call places a window behind the one before it, giving the order name, memos, time
    // offset, media, close button. Changing one call moves everything chained after it.
    m_memoEditor->MoveAfterInTabOrder(m_name);
    m_timeOffsetRow->MoveAfterInTabOrder(m_memoEditor);
    m_mediaRow->MoveAfterInTabOrder(m_timeOffsetRow);
    m_closeButton->MoveAfterInTabOrder(m_mediaRow);
    Hide();
    ScrollBar::addIgnorable(this);
    DocumentRegistry::enregisterObserver(*this, true);
}

TextEditDlg::~TextEditDlg()
{
    // Undoes the two registrations of the constructor, so that neither the registry nor the scroll
    // bar code keeps a reference to a destroyed dialog.
    DocumentRegistry::deregisterObserver(*this);
    ScrollBar::removeIgnorable(this);
}

void TextEditDlg::createComponents()
{
    createCommonComponents("TEXT", NAME_ID, COMMENT_EDITOR_SCROLLBAR_CLR);
    setFocusWindowAfterShow(m_name);
    wxPanel* content = getContentPanel();

    m_timeOffsetCaption = createCaptionLabel(languageStringOrKey("TIME_OFFSET"));
    m_timeOffsetRow = new wxPanel(content, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxBORDER_NONE);
    const wxString zero = TimeOffset::toString(0);
    m_timeOffset =
        new Q7TextCtrl(m_timeOffsetRow, TIME_OFFSET_ID, zero, wxTE_PROCESS_ENTER | wxBORDER_NONE);
    m_timeOffset->setHeightBase(BUTTON_HEIGHT_BASE);
    m_timeOffset->setBorder(wxALL);
    // Leaving the field validates it like Enter.
    m_timeOffset->setEnterOnFocusLost(true);
    m_timeOffset->getTextCtrl()->SetHint(zero);
    addEnterField(m_timeOffset);
    m_infoButton = createImageButton(m_timeOffsetRow, wxID_ANY, ImageResources::INFO_DARK);
    m_infoPopup = new AutomaticFunctionsInfos(this);
    m_infoPopup->addInfo(languageStringOrKey("TIME_OFFSET_INFO_TITLE"),
                         languageStringOrKey("TIME_OFFSET_INFO_DETAIL"));
    m_infoPopup->setTrigger(m_infoButton, true, wxALIGN_RIGHT, wxDOWN);

    // Starts with a space rather than an empty label, as `setTimeOffsetErrorText` does when there
    // is no error.
    m_timeOffsetError = new Q7ExtendedLabel(content, " ");
    m_timeOffsetError->setFont(FONT_24);
    m_timeOffsetError->setTextColor(DIALOG_VALIDATION_ERROR_CLR);
    m_timeOffsetError->setExpandedBySizer(true);
    m_timeOffsetError->setMultiline(false);
    m_timeOffsetError->setMaxLines(1);
    m_timeOffsetError->setHeightBase(ERROR_LINE_HEIGHT_BASE);

    m_mediaCaption = createCaptionLabel(languageStringOrKey("MEDIA_PATH"));
    m_mediaRow = new wxPanel(content, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxTAB_TRAVERSAL | wxBORDER_NONE);
    m_mediaLabel = new Q7ExtendedLabel(m_mediaRow, wxString());
    m_mediaLabel->setFont(FONT_3);
    m_mediaLabel->setExpandedBySizer(true);
    m_mediaLabel->setHeightBase(BUTTON_HEIGHT_BASE);
    m_deleteMedia = createImageButton(m_mediaRow, DELETE_MEDIA_ID, ImageResources::DELETE_RED);
    m_chooseMedia = createImageButton(m_mediaRow, CHOOSE_MEDIA_ID, ImageResources::PENCIL_DARK);
    // There is no media file to remove yet; `showMediaPath` shows the button as soon as a path is
    // set.
    m_deleteMedia->Hide();
}

void TextEditDlg::layoutComponents()
{
    auto* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    offsetRow->Add(m_timeOffset, 1, wxEXPAND);
    // The border is given as 0 here and registered with its base size, so that it can follow the
    // scaling. The reserved space keeps the field's width unchanged when the button is hidden.
    addScalableBorderItem(
        offsetRow->Add(m_infoButton, 0, wxEXPAND | wxLEFT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 0),
        ROW_GAP_BASE);
    m_timeOffsetRow->SetSizer(offsetRow);

    auto* mediaRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableBorderItem(mediaRow->Add(m_mediaLabel, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 0),
                          ROW_GAP_BASE);
    addScalableBorderItem(
        mediaRow->Add(m_deleteMedia, 0,
                      wxEXPAND | wxLEFT | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 0),
        ROW_GAP_BASE);
    addScalableBorderItem(
        mediaRow->Add(m_chooseMedia, 0, wxEXPAND | wxRIGHT | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 0),
        ROW_GAP_BASE);
    m_mediaRow->SetSizer(mediaRow);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    layoutNameRows(sizer);
    layoutMemoRows(sizer);
    addRow(sizer, m_timeOffsetCaption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    sizer->Add(m_timeOffsetRow, 0, wxEXPAND);
    addRow(sizer, m_timeOffsetError, 0, DIALOG_ROW_SPACE_BASE);
    addRow(sizer, m_mediaCaption, 0, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    addRow(sizer, m_mediaRow, 0, DIALOG_ROW_SPACE_BASE);
    layoutButtonRow(sizer);
    getContentPanel()->SetSizer(sizer);
    finishLayout(TEXT_DIALOG_HEIGHT);
}

void TextEditDlg::connectComponents()
{
    connectCommon(true);
    // Also the Enter that the field sends itself when it loses the focus.
    Bind(wxEVT_TEXT, &TextEditDlg::onTimeOffsetChange, this, TIME_OFFSET_ID);
    Bind(wxEVT_TEXT_ENTER, &TextEditDlg::onTimeOffsetChange, this, TIME_OFFSET_ID);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &TextEditDlg::onSysColourChanged, this);
    Bind(wxEVT_ERASE_BACKGROUND, &TextEditDlg::onErase, this);
}

void TextEditDlg::setText(const std::shared_ptr<Text>& text)
{
    // Clearing resets `m_text`, so it must precede the assignment. It also means that a null text
    // leaves an empty dialog instead of the previous text's values.
    clear();
    m_text = text;
    if (!text) {
        return;
    }
    m_name->changeValue(wxString(text->getName()));
    m_timeOffset->changeValue(TimeOffset::toString(static_cast<long>(text->getTimeOffset())));
    setTimeOffsetErrorText(wxString());
    showMediaPath(wxString(text->getMediaFile()));
    showMemos(*text);
    m_name->SetFocus();
}

void TextEditDlg::clear()
{
    m_text.reset();
    showMediaPath(wxString());
    m_name->reset();
    m_timeOffset->changeValue(TimeOffset::toString(0));
    setTimeOffsetErrorText(wxString());
    // The memo editor may not exist, unlike the other controls, which are used here without a
    // check.
    if (m_memoEditor != nullptr) {
        m_memoEditor->clear();
    }
}

wxString TextEditDlg::updateMedia(const wxString& path)
{
    const wxString separators = wxFileName::GetPathSeparators();
    // Searches for the first of the platform's separators only. With "/home/a/talk.mp3" the last
    // one is at index 7, so the label shows "talk.mp3"; a path without that separator is returned
    // whole.
    const size_t last = path.find_last_of(separators.Left(1));
    return last == wxString::npos ? path : path.Mid(last + 1);
}

void TextEditDlg::showMediaPath(const wxString& path)
{
    // The label shows only the file name, the tool tip the full path. The full path is also kept
    // in `m_mediaString`, from which `updateSizes` rebuilds the label and `openFileDialog` passes
    // the current file on.
    m_mediaLabel->setLabel(updateMedia(path), true);
    m_mediaLabel->SetToolTip(path);
    m_deleteMedia->Show(!path.empty());
    m_mediaString = path;
    // Showing or hiding the delete button takes effect in the sizers only with a new layout.
    Layout();
}

bool TextEditDlg::validateTimeOffset()
{
    // The second part of the parse result tells whether the input could be read; the number itself
    // is not needed here.
    const bool valid = TimeOffset::parse(m_timeOffset->GetValue()).second;
    setTimeOffsetErrorText(valid ? wxString() : languageStringOrKey("TIME_OFFSET_INVALID"));
    return valid;
}

void TextEditDlg::setTimeOffsetErrorText(const wxString& message)
{
    // No error is shown as a single space, never as an empty label; an error gets a cross in front
    // of the message.
    m_timeOffsetError->setLabel(message.empty() ? wxString(" ")
                                                : wxString::FromUTF8("\u2717 ") + message);
    m_timeOffsetError->Refresh();
}

void TextEditDlg::validateAndOk()
{
    // Both checks run before either result is used. Joined in one condition, an invalid name would
    // skip the offset check and leave its error line out of date.
    const bool nameValid = isNameValid();
    const bool offsetValid = validateTimeOffset();
    if (nameValid && offsetValid) {
        ok();
        return;
    }
    // With both fields invalid the name comes first: it determines the message and receives the
    // focus, while the offset's error line is visible as well.
    notifyInvalid(nameValid ? "TIME_OFFSET_INVALID" : "NAME_VALIDATION_FAILED");
    if (nameValid) {
        m_timeOffset->SetFocus();
    } else {
        m_name->SetFocus();
    }
}

void TextEditDlg::beforeOk()
{
    // Name and offset are written independently, so a change to one of them does not touch the
    // other.
    updateName();
    updateTimeOffset();
}

void TextEditDlg::updateTimeOffset()
{
    const auto [milliseconds, valid] = TimeOffset::parse(m_timeOffset->GetValue());
    // An unreadable offset is dropped here too, since OK can be reached without `validateAndOk`.
    // An unchanged value creates no command, so simply closing the dialog leaves the text alone.
    if (!m_text || !valid || milliseconds == m_text->getTimeOffset()) {
        return;
    }
    DocumentCommand::createSetTimeOffsetCommand(m_text, milliseconds)->execute();
}

void TextEditDlg::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case CHOOSE_MEDIA_ID:
        openFileDialog();
        return;
    case DELETE_MEDIA_ID:
        deleteMedia();
        return;
    default:
        // The base class handles the remaining buttons, so a new id needs a case here only if this
        // dialog itself reacts to it.
        EntityEditDlg::onButton(event);
    }
}

void TextEditDlg::openFileDialog()
{
    const wxString path = Files::choseMediaFile(this, m_mediaString);
    // An empty path means that no file was chosen; the current assignment then stays.
    if (path.empty()) {
        return;
    }
    showMediaPath(path);
    MediaAssignment::assignMedia(this, m_text, path.ToStdWstring());
}

void TextEditDlg::deleteMedia()
{
    // The row is emptied even without a text; the command, which needs one, runs only when a text
    // is set.
    showMediaPath(wxString());
    if (m_text) {
        DocumentCommand::createSetMediaCommand(m_text, std::wstring())->execute();
    }
    Refresh();
}

void TextEditDlg::onTimeOffsetChange(wxCommandEvent& event)
{
    validateTimeOffset();
    // Without this call the event would end here and further handlers, such as those for Enter,
    // would not see it.
    event.Skip();
}

void TextEditDlg::updateMode()
{
    // The appearance is read anew on each call, so the same method serves the constructor and a
    // later switch between light and dark.
    const bool dark = wxSystemSettings::GetAppearance().IsDark();
    const wxColour background = dark ? TEXTCTRL_BG_DARK_CLR : TEXTCTRL_BG_CLR;
    m_mediaRow->SetBackgroundColour(background);
    m_mediaLabel->SetBackgroundColour(background);
    m_mediaLabel->setTextColor(dark ? TEXTCTRL_TEXT_DARK_CLR : TEXTCTRL_TEXT_CLR);
    m_chooseMedia->setStandardImg(dark ? ImageResources::PENCIL_WHITE
                                       : ImageResources::PENCIL_DARK);
    m_infoButton->setStandardImg(dark ? ImageResources::INFO_WHITE : ImageResources::INFO_DARK);
    const int opacity = dark ? DARK_IMAGE_OPACITY : LIGHT_IMAGE_OPACITY;
    for (Q7Button* button : {m_chooseMedia, m_deleteMedia, m_infoButton}) {
        button->getStyles()->setOpacity(opacity);
    }
    // The media row imitates a text field and takes the field colour, whereas the offset row and
    // its info button blend into the dialog. The buttons draw with their parent's colour, so rows
    // and buttons have to be set alike.
    const wxColour own = getContentPanel()->GetBackgroundColour();
    for (Q7Button* button : {m_chooseMedia, m_deleteMedia}) {
        button->SetBackgroundColour(background);
    }
    m_timeOffsetRow->SetBackgroundColour(own);
    m_infoButton->SetBackgroundColour(own);
    for (Q7Button* button : {m_chooseMedia, m_deleteMedia, m_infoButton}) {
        button->Refresh();
    }
    Refresh();
}

void TextEditDlg::onSysColourChanged(wxSysColourChangedEvent& event)
{
    updateMode();
    event.Skip();
}

// Handling the event without skipping it suppresses the default erasing of the background, which
// would otherwise cause flicker before painting.
void TextEditDlg::onErase(wxEraseEvent&)
{
}

void TextEditDlg::updateSizes()
{
    EntityEditDlg::updateSizes();
    // Until the media row has been created there is nothing of this class to resize, and the lines
    // below would use null pointers.
    if (m_mediaRow == nullptr) {
        return;
    }
    const int height = m_chooseMedia->GetBestSize().y;
    m_mediaRow->SetMinSize(wxSize(-1, height));
    // Sets the label again from the stored path, so that it is measured for the new size.
    if (!m_mediaString.empty()) {
        m_mediaLabel->setLabel(updateMedia(m_mediaString), true);
    }
    Layout();
    Refresh();
}

void TextEditDlg::afterUpdateDocument(DocumentChangeEvent event)
{
    if (!m_text) {
        return;
    }
    // Whatever document the event names, the values shown are the own text's.
    switch (event.getProperty()) {
    case DocumentProperty::TITLE:
        m_name->changeValue(wxString(m_text->getName()));
        break;
    case DocumentProperty::TIME_OFFSET:
        m_timeOffset->changeValue(TimeOffset::toString(static_cast<long>(m_text->getTimeOffset())));
        // The value just loaded comes from the text itself, so an error about the earlier input no
        // longer applies.
        setTimeOffsetErrorText(wxString());
        break;
    case DocumentProperty::MEDIA:
        showMediaPath(wxString(m_text->getMediaFile()));
        break;
    default:
        break;
    }
}

void TextEditDlg::beforeDeleteDocument(Document*)
{
    // An undo of a merge deletes tens of thousands of memos: a closed dialog that shows no text
    // has nothing to give up, and its emptying lays it out again.
    if (!isOpen() && !m_text) {
        return;
    }
    // Cancelling instead of confirming discards the pending input, so no command is created while
    // a document is being deleted. The argument is not looked at: the deletion of any document
    // closes an open dialog.
    cancel();
}

std::optional<std::wstring> TextEditDlg::currentName() const
{
    // Without a text there is no name to compare with, the same answer that `PersonEditDlg` gives
    // for a deleted person.
    if (!m_text) {
        return std::nullopt;
    }
    return m_text->getName();
}

std::shared_ptr<Command> TextEditDlg::createRenameCommand(const std::wstring& name) const
{
    return DocumentCommand::createSetTitleCommand(m_text, name);
}
