/*
 * Lists the user's data-processing agreements and lets the user conclude, resend, cancel or open
 * one through the client. Data moves in a cycle: `requestClientData` starts loading the address
 * and the agreements, `applyClientData` waits until both are there, copies them into members and
 * redraws the page through `applyView`, and client events set the cycle going again. Calls to the
 * service for user actions go through `m_requests`, whose busy state keeps the submit button
 * disabled and makes row links ignore clicks. `m_applying` marks the time in which the page fills
 * its own controls, so that text events are not taken for typing.
 */
#include "gui/accountprefs/AvvPreferencePanel.h"
#include "gui/accountprefs/AccountPageSupport.h"

#include "gui/account/Q7XAccountCoordinator.h"
#include "gui/account/Q7XServiceHtmlView.h"
#include "gui/accountprefs/AvvDetailsDlg.h"
#include "gui/accountprefs/HtmlUtils.h"
#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/NonEmptyValidator.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7TextCtrl.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/wxPGFComponent.h"
#include "gui/popups/AutomaticFunctionsInfos.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "services/transcription/DateUtils.h"
#include "services/transcription/Q7XClient.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

constexpr int AGREEMENT_TEXT_HEIGHT = 350;
constexpr Theme ACCEPT_THEME = 13;
constexpr Theme AVV_SUBMIT_THEME = 4;
const BaseSize<wxSize> ACCEPT_IMAGE_SIZE(wxSize(20, 20));
const BaseSize<int> ERROR_LABEL_HEIGHT_BASE(20);
const BaseSize<int> ERROR_GAP(2);

wxString fromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text);
}

}  // namespace

// The callback given to `m_requests` ignores its argument, because `updateSubmitButtonState` asks
// `isBusy()` itself and weighs it with the other conditions.
AvvPreferencePanel::AvvPreferencePanel(wxWindow* parent, Q7XClient* client)
    : ServerBackedPreferencePanel(parent, client),
      m_requests(*this, "AvvPreferencePanel::action", [this](bool) { updateSubmitButtonState(); })
{
}

// The controls must exist before `connectFormEvents` binds to them. No data is requested here, so
// the page starts with empty labels and a disabled submit button.
AvvPreferencePanel* AvvPreferencePanel::create(wxWindow* parent,
                                               std::function<void()> navigateToAddress,
                                               Q7XClient* client)
{
    auto* page = new AvvPreferencePanel(parent, client);
    page->m_navigateToAddress = std::move(navigateToAddress);
    page->buildUi();
    page->connectFormEvents();
    return page;
}

// The client holds connections to this object's slots, so they have to go before the object does.
AvvPreferencePanel::~AvvPreferencePanel()
{
    disconnectFormEvents();
}

// Building

void AvvPreferencePanel::buildUi()
{
    addCategory(-1, "AVV_NAV_LABEL", wxNullColour);
    m_feedbackBanner = addFeedbackBanner();
    buildStatusBlock();
    buildExistingAvvsSection();
    buildNewAvvSection();
    updatePPI();
}

void AvvPreferencePanel::buildStatusBlock()
{
    // Heading and detail start empty; `applyStatusBlock` fills them once the service's status is
    // known.
    m_statusHeading = addSubCategory(-1, "");
    wxBoxSizer* row = addPanel(-1, true);
    m_statusDetail = new Q7ExtendedLabel(row->GetContainingWindow(), wxString());
    m_statusDetail->setFont(FONT_22);
    m_statusDetail->setMultiline(true);
    row->Add(m_statusDetail, 0, wxEXPAND);
}

void AvvPreferencePanel::buildExistingAvvsSection()
{
    wxBoxSizer* row = addPanel(-1, true);
    // The containing window is kept because `applyVisibility` hides or shows the whole section
    // through it.
    m_existingSection = row->GetContainingWindow();
    addScalableSpacer(row, DIALOG_ROW_SPACE_BASE);
    // The rows get a panel of their own, so `rebuildExistingAvvList` can clear and lay them out
    // without touching the rest of the section.
    m_listPanel = new wxPanel(m_existingSection, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_listPanel->SetBackgroundColour(GetBackgroundColour());
    // Four columns, 6 between rows and 24 between columns: date, details link, resend link, and
    // cancel link or status. The sizer fills cells in the order they are added, so a row with more
    // or fewer than four would shift the rows after it.
    m_listGrid = new wxFlexGridSizer(4, 6, 24);
    // The date column takes the spare width, which moves the links to the right.
    m_listGrid->AddGrowableCol(0, 1);
    m_listPanel->SetSizer(m_listGrid);
    row->Add(m_listPanel, 0, wxEXPAND);
}

// Makes a label that looks and behaves like a link but has no slot yet. The caller connects it and
// must see to its disconnection: `disconnectLinks` does so for list rows, `disconnectFormEvents`
// for the address link.
wxPGFComponent* AvvPreferencePanel::createLink(wxWindow* parent, const wxString& textKey,
                                               const wxColour& colour, const wxColour& hover)
{
    auto* label = new PaintedLabel(text(textKey), wxString());
    Styles* styles = label->getStyles();
    styles->setFont(FONT_3);
    styles->setForegroundColor(colour);
    styles->setForegroundColorHovered(hover);
    styles->setScaledHeight(BUTTON_HEIGHT_BASE);
    styles->setCursor(wxCursor(wxCURSOR_HAND));
    wxPGFComponent* link = wxPGFComponent::create(parent, -1, label);
    link->setMaxClickCount(1);
    link->updatePPI();
    return link;
}

// The address, its change link and the intro lie directly in the section, while inputs, agreement
// text, checkbox and submit button lie in `m_formPanel`. That split lets `applyVisibility` hide
// the form and still offer the link with which the user can complete the address.
void AvvPreferencePanel::buildNewAvvSection()
{
    m_newHeading = addSubCategory(-1, "AVV_NEW_HEADER");
    wxBoxSizer* row = addPanel(-1, true);
    m_newSection = row->GetContainingWindow();

    m_addressLabel = new Q7ExtendedLabel(m_newSection, wxString());
    m_addressLabel->setFont(FONT_22);
    m_addressLabel->setMultiline(true);
    row->Add(m_addressLabel, 0, wxEXPAND);
    addScalableSpacer(row, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    auto* linkRow = new wxBoxSizer(wxHORIZONTAL);
    linkRow->AddStretchSpacer(1);
    m_addressLink =
        createLink(m_newSection, "AVV_ADDRESS_CHANGE_LINK", Q7X_BG_CLR, Q7X_BG_HOVER_CLR);
    // Connected here and not in `connectFormEvents`, yet disconnected in `disconnectFormEvents`
    // with the rest.
    m_addressLink->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK,
                                         &AvvPreferencePanel::onAddressLinkClicked, this);
    linkRow->Add(m_addressLink, 0);
    row->Add(linkRow, 0, wxEXPAND);
    addScalableSpacer(row, DIALOG_ROW_SPACE_BASE);
    m_introLabel = new Q7ExtendedLabel(m_newSection, text("AVV_NEW_INTRO"));
    m_introLabel->setFont(FONT_22);
    m_introLabel->setMultiline(true);
    row->Add(m_introLabel, 0, wxEXPAND);
    addScalableSpacer(row, DIALOG_ROW_SPACE_BASE);

    m_formPanel = new wxPanel(m_newSection, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_formPanel->SetBackgroundColour(GetBackgroundColour());
    auto* form = new wxBoxSizer(wxVERTICAL);
    m_dataSubjects =
        buildInfoField(m_formPanel, form, "AVV_FIELD_PERSONENKATEGORIEN",
                       "AVV_PERSONENKATEGORIEN_INFO_TITLE", "AVV_PERSONENKATEGORIEN_INFO_DETAIL");
    addScalableSpacer(form, DIALOG_ROW_SPACE_BASE);
    m_dataNature = buildInfoField(m_formPanel, form, "AVV_FIELD_DATENARTEN",
                                  "AVV_DATENARTEN_INFO_TITLE", "AVV_DATENARTEN_INFO_DETAIL");
    addScalableSpacer(form, DIALOG_ROW_SPACE_BASE);
    // The agreement text comes from the service: shown without loading anything it names.
    m_htmlView = new Q7XServiceHtmlView(m_formPanel, wxID_ANY, wxBORDER_SIMPLE);
    m_htmlView->SetBackgroundColour(GetBackgroundColour());
    // The view is added with proportion 0, so this minimum is also its height; a longer text
    // scrolls inside it.
    m_htmlView->SetMinSize(wxSize(-1, AGREEMENT_TEXT_HEIGHT));
    form->Add(m_htmlView, 0, wxEXPAND);
    addScalableSpacer(form, DIALOG_ROW_SPACE_BASE);

    m_acceptCheckBox =
        Q7Button::createImageLabelButton(m_formPanel, -1, text("AVV_ACCEPT_CHECKBOX"), ACCEPT_THEME,
                                         ImageResources::CHECKBOX_DARK, ACCEPT_IMAGE_SIZE);
    // As a toggle the button keeps its own state, which `updateSubmitButtonState` reads through
    // `isSelected()`.
    m_acceptCheckBox->enableToggleButton(true);
    m_acceptCheckBox->setToggleImg(ImageResources::CHECKBOX_CHECKED_DARK);
    Styles* box = m_acceptCheckBox->getStyles();
    const wxColour background = GetBackgroundColour();
    // Normal, hovered and disabled states share the page's background, so the button looks like a
    // plain checkbox.
    box->setBackgroundColor(background);
    box->setBackgroundColorHovered(background);
    box->setBackgroundColorDisabled(background);
    form->Add(m_acceptCheckBox, 0);
    addScalableSpacer(form, DIALOG_ROW_SPACE_BASE);

    m_submitButtonId = wxIdManager::ReserveId(1);
    m_submitButton = Q7Button::createLabelButton(m_formPanel, m_submitButtonId,
                                                 text("AVV_SUBMIT_BUTTON"), AVV_SUBMIT_THEME);
    m_submitButton->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    // Stays disabled until `updateSubmitButtonState` finds loaded data, a complete form and the
    // accepted checkbox.
    m_submitButton->Disable();
    auto* submitRow = new wxBoxSizer(wxHORIZONTAL);
    submitRow->Add(m_submitButton, 1, wxEXPAND);
    form->Add(submitRow, 0, wxEXPAND);
    m_formPanel->SetSizer(form);
    row->Add(m_formPanel, 0, wxEXPAND);
}

// Stacks the caption with its info button, the input and an error line in a container of its own.
// The returned struct just points to the controls; the windows belong to their parents, so copying
// it copies no control.
AvvPreferencePanel::InfoField
AvvPreferencePanel::buildInfoField(wxWindow* parent, wxBoxSizer* sizer, const wxString& captionKey,
                                   const wxString& infoTitleKey, const wxString& infoDetailKey)
{
    InfoField field;
    field.container = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    field.container->SetBackgroundColour(GetBackgroundColour());
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* captionRow = new wxBoxSizer(wxHORIZONTAL);
    field.caption = new Q7ExtendedLabel(field.container, text(captionKey));
    field.caption->setFont(FONT_21);
    field.caption->setMultiline(true);
    captionRow->Add(field.caption, 1, wxALIGN_CENTER_VERTICAL);
    field.infoButton = Q7Button::createImageButton(field.container, -1, ImageResources::INFO_DARK,
                                                   BUTTON_DEFAULT_IMAGE_SIZE);
    captionRow->Add(field.infoButton, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(captionRow, 0, wxEXPAND);
    addScalableSpacer(column, DIALOG_LABEL_MARGIN_BOTTOM_BASE);
    field.input = new Q7TextCtrl(field.container, -1, wxString(), wxNO_BORDER | wxTE_PROCESS_ENTER);
    // The page's own decisions do not ask this validator: `isFormValid` and the error lines go by
    // `trimmedText`.
    field.input->getTextCtrl()->SetValidator(NonEmptyValidator());
    field.input->setBorder(wxALL);
    field.input->setHeightBase(PREFERENCE_PANEL_HEIGHT_BASE);
    column->Add(field.input, 0, wxEXPAND);
    addScalableSpacer(column, ERROR_GAP);
    field.errorLabel = new Q7ExtendedLabel(field.container, wxString());
    field.errorLabel->setFont(FONT_24);
    field.errorLabel->setTextColor(DIALOG_VALIDATION_ERROR_CLR);
    field.errorLabel->setExpandedBySizer(true);
    // One line of fixed height, so a message that comes or goes does not move the controls below
    // it.
    field.errorLabel->setMultiline(false);
    field.errorLabel->setMaxLines(1);
    field.errorLabel->setHeightBase(ERROR_LABEL_HEIGHT_BASE);
    // One blank keeps the line's height while no error shows.
    field.errorLabel->setLabel(" ");
    column->Add(field.errorLabel, 0, wxEXPAND);
    field.container->SetSizer(column);
    sizer->Add(field.container, 0, wxEXPAND);
    // The popup needs a top-level window as parent. If none is found, the field is built without
    // its popup and is otherwise complete.
    if (wxTopLevelWindow* top = Q7DialogBase::resolveDialogParent(this)) {
        field.infoPopup = new AutomaticFunctionsInfos(top);
        field.infoPopup->addInfo(text(infoTitleKey), text(infoDetailKey));
        field.infoPopup->setTrigger(field.infoButton, true, 512, 128);
    }
    return field;
}

// Every connection made here has its counterpart in `disconnectFormEvents`; a new one must be
// added in both places.
void AvvPreferencePanel::connectFormEvents()
{
    for (InfoField* field : {&m_dataSubjects, &m_dataNature}) {
        if (field->input != nullptr) {
            // Bound to the native control inside the wrapper, which makes that control the event
            // object by which `findFieldByInput` recognises the field.
            field->input->getTextCtrl()->Bind(wxEVT_TEXT, &AvvPreferencePanel::onTextChanged, this);
        }
    }
    m_acceptCheckBox->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                            &AvvPreferencePanel::onAcceptCheckbox, this);
    m_submitButton->connectQ7ButtonAction(Q7ButtonAction::PRESSED,
                                          &AvvPreferencePanel::onSubmitButton, this);
    Q7XClient* client = getClient();
    client->connectQ7XEvent(Q7XEvent::LOGGED_IN, &AvvPreferencePanel::onLoggedIn, this);
    client->connectQ7XEvent(Q7XEvent::LOGGED_OUT, &AvvPreferencePanel::onLoggedOut, this);
    client->connectQ7XEvent(Q7XEvent::USER_CHANGED, &AvvPreferencePanel::onUserChanged, this);
    client->connectQ7XEvent(Q7XEvent::USER_AVVS_CHANGED, &AvvPreferencePanel::onAvvsChanged, this);
    client->connectQ7XEvent(Q7XEvent::USER_ADDRESS_CHANGED,
                            &AvvPreferencePanel::onUserAddressChanged, this);
}

// Takes back the connections of `connectFormEvents` and also those made elsewhere, on the address
// link and the list links. The null tests allow for controls that were not built.
void AvvPreferencePanel::disconnectFormEvents()
{
    for (InfoField* field : {&m_dataSubjects, &m_dataNature}) {
        if (field->input != nullptr) {
            field->input->getTextCtrl()->Unbind(wxEVT_TEXT, &AvvPreferencePanel::onTextChanged,
                                                this);
        }
    }
    if (m_acceptCheckBox != nullptr) {
        m_acceptCheckBox->disconnect(Q7ButtonAction::PRESSED, &AvvPreferencePanel::onAcceptCheckbox,
                                     this);
    }
    if (m_submitButton != nullptr) {
        m_submitButton->disconnect(Q7ButtonAction::PRESSED, &AvvPreferencePanel::onSubmitButton,
                                   this);
    }
    if (m_addressLink != nullptr) {
        m_addressLink->disconnect(Q7CanvasAction::LEFT_CLICK,
                                  &AvvPreferencePanel::onAddressLinkClicked, this);
    }
    // The list links are still alive here, because the page's child windows are destroyed after
    // the destructor body.
    disconnectLinks();
    Q7XClient* client = getClient();
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_IN, &AvvPreferencePanel::onLoggedIn, this);
    client->disconnectQ7XEvent(Q7XEvent::LOGGED_OUT, &AvvPreferencePanel::onLoggedOut, this);
    client->disconnectQ7XEvent(Q7XEvent::USER_CHANGED, &AvvPreferencePanel::onUserChanged, this);
    client->disconnectQ7XEvent(Q7XEvent::USER_AVVS_CHANGED, &AvvPreferencePanel::onAvvsChanged,
                               this);
    client->disconnectQ7XEvent(Q7XEvent::USER_ADDRESS_CHANGED,
                               &AvvPreferencePanel::onUserAddressChanged, this);
}

// The data cycle

void AvvPreferencePanel::copyUser()
{
    m_user = getClient()->getUser();
    // The e-mail address shown is the login name in the credentials, so it is copied apart from
    // the user record.
    m_email = getClient()->getUserCredentials().getUser();
}

// Starts both loads and returns true without waiting for them; `applyClientData` picks up the
// results. When nobody is logged in it requests nothing and returns false.
bool AvvPreferencePanel::requestClientData()
{
    // A new load forgets earlier typing and submits, so empty fields carry no error until the user
    // acts again.
    m_submitAttempted = false;
    m_dataSubjects.touched = false;
    m_dataNature.touched = false;
    Q7XClient* client = getClient();
    if (!client->isLoggedIn()) {
        m_requested = false;
        return false;
    }
    copyUser();
    // `applyClientData` refuses to show anything while this is false, so it is set before the
    // loads start.
    m_requested = true;
    client->requestUserAddressAsync();
    client->requestAvvsAsync();
    return true;
}

// The two loads can finish in either order. Until both have, this returns false and leaves the
// page as it stands, so an address is not shown beside a list that is still missing.
bool AvvPreferencePanel::applyClientData()
{
    Q7XClient* client = getClient();
    if (!client->isLoggedIn() || !m_requested || !client->hasUserAddressLoaded() ||
        !client->hasAvvsLoaded()) {
        return false;
    }
    m_applying = true;
    copyUser();
    // A user without a stored address gets an empty one, which `requirementsMissing` then reports
    // as incomplete.
    m_address = client->getUserAddress().value_or(AddressDto());
    m_avvs = client->getAvvs();
    m_validHtml = client->getValidAvvHtml();
    applyView();
    m_applying = false;
    // Comes last because the result depends on the address, the inputs and the checkbox, all of
    // which were just replaced or reset.
    updateSubmitButtonState();
    return true;
}

// Empties the members and then draws them the same way as real data, so labels, list and form are
// reset by one path. Which sections stay visible depends on the client's login state.
void AvvPreferencePanel::clearClientView()
{
    m_requested = false;
    m_applying = true;
    m_avvs = AvvsDto();
    m_address = AddressDto();
    m_user = UserDto();
    m_email.clear();
    m_validHtml.clear();
    applyView();
    m_applying = false;
    updateSubmitButtonState();
}

// Applying data starts from an empty form, so typed text and the acceptance do not survive it.
// `applyVisibility` has to be last: it reads the new status and address and lays out the page
// after labels and rows have changed size.
void AvvPreferencePanel::applyView()
{
    clearFormFields();
    applyStatusBlock();
    rebuildExistingAvvList();
    applyAddressBlock();
    applyHtmlBody();
    applyVisibility();
}

void AvvPreferencePanel::clearFormFields()
{
    for (InfoField* field : {&m_dataSubjects, &m_dataNature}) {
        if (field->input != nullptr) {
            // `ChangeValue` sends no text event, unlike `SetValue`, so clearing does not run
            // `onTextChanged` and mark the field as touched.
            field->input->getTextCtrl()->ChangeValue(wxString());
        }
        clearFieldError(*field);
    }
    if (m_acceptCheckBox != nullptr) {
        m_acceptCheckBox->setSelected(false);
    }
}

void AvvPreferencePanel::applyStatusBlock()
{
    m_statusHeading->setLabel(HtmlUtils::stripForLabel(m_avvs.extendedAdvStatusTitle), true);
    m_statusDetail->setLabel(HtmlUtils::stripForLabel(m_avvs.extendedAdvStatusDetail), true);
}

wxString AvvPreferencePanel::formatRowDate(const AvvDto& avv) const
{
    // Without preferences `formatDate` gets an empty language.
    const std::string language =
        mainPrefs != nullptr ? mainPrefs->GetPref(PREFID_LANGUAGE).utf8_string() : std::string();
    return text("AVV_DATE_PREFIX") + " " +
           fromUtf8(DateUtils::formatDate(avv.dateContract, language));
}

wxString AvvPreferencePanel::formatRowStatus(const AvvDto& avv)
{
    return fromUtf8(avv.extendedStatusTitle);
}

// Decides what fills the fourth column of a row: a valid agreement gets the cancel link, one in
// another state gets its status text.
bool AvvPreferencePanel::isCancellable(const AvvDto& avv)
{
    return avv.extendedStatus == AvvStatusCode::VALID;
}

// The map does not record which slot a link was given, so all three are taken off each link. Its
// keys are plain pointers, so this must run while the link windows still exist.
void AvvPreferencePanel::disconnectLinks()
{
    for (auto& [observable, avv] : m_linkMap) {
        observable->disconnect(Q7CanvasAction::LEFT_CLICK,
                               &AvvPreferencePanel::onDetailsLinkClicked, this);
        observable->disconnect(Q7CanvasAction::LEFT_CLICK, &AvvPreferencePanel::onResendLinkClicked,
                               this);
        observable->disconnect(Q7CanvasAction::LEFT_CLICK, &AvvPreferencePanel::onCancelLinkClicked,
                               this);
    }
}

// Replaces all rows. Example: a valid agreement and one that is not valid give eight grid cells,
// five entries in `m_linkMap`, and two entries in `m_rowLinks`, the second ending in null.
void AvvPreferencePanel::rebuildExistingAvvList()
{
    disconnectLinks();
    // Destroys the old labels and links. From here the pointers in `m_linkMap` and `m_rowLinks`
    // are dead, hence the disconnecting before and the clearing right after.
    m_listGrid->Clear(true);
    m_linkMap.clear();
    m_rowLinks.clear();
    for (const AvvDto& avv : m_avvs.advs) {
        auto* date = new Q7ExtendedLabel(m_listPanel, formatRowDate(avv));
        date->setFont(FONT_23);
        m_listGrid->Add(date, 0, wxALIGN_CENTER_VERTICAL);
        std::vector<wxPGFComponent*> links;
        const auto addLink = [&](const wxString& key, const wxColour& colour, const wxColour& hover,
                                 SlotResult (AvvPreferencePanel::*slot)(Q7CanvasActionSlotData)) {
            wxPGFComponent* link = createLink(m_listPanel, key, colour, hover);
            // The map keeps a copy of the agreement, so a link does not depend on the elements of
            // `m_avvs` staying in place.
            m_linkMap[link] = avv;
            link->connectQ7CanvasAction(Q7CanvasAction::LEFT_CLICK, slot, this);
            m_listGrid->Add(link, 0, wxALIGN_CENTER_VERTICAL);
            links.push_back(link);
        };
        addLink("AVV_DETAILS_LINK", QUOTE_SRC_CLR, BUTTON_BORDER_FOCUSED_CLR,
                &AvvPreferencePanel::onDetailsLinkClicked);
        addLink("AVV_RESEND_LINK", QUOTE_SRC_CLR, BUTTON_BORDER_FOCUSED_CLR,
                &AvvPreferencePanel::onResendLinkClicked);
        if (isCancellable(avv)) {
            addLink("AVV_CANCEL_LINK", Q7X_BG_CLR, Q7X_BG_HOVER_CLR,
                    &AvvPreferencePanel::onCancelLinkClicked);
        } else {
            auto* status = new Q7ExtendedLabel(m_listPanel, formatRowStatus(avv));
            status->setFont(FONT_22);
            m_listGrid->Add(status, 0, wxALIGN_CENTER_VERTICAL);
            // Holds the place of the missing cancel link, so that a row has three entries and
            // index 2 means the same in each.
            links.push_back(nullptr);
        }
        m_rowLinks.push_back(links);
    }
    m_listPanel->Layout();
}

// An index past the last row gives an empty vector. The pointers in the result are valid until the
// next rebuild of the list.
std::vector<wxPGFComponent*> AvvPreferencePanel::getRowLinks(std::size_t index) const
{
    return index < m_rowLinks.size() ? m_rowLinks[index] : std::vector<wxPGFComponent*>();
}

// Leaves out whatever is empty, together with its line feed. Zip code "12345" and city "Town"
// without a country give the line "12345 Town". The last name comes first here, whereas the
// details dialog starts with the first name.
wxString AvvPreferencePanel::formatAddressBlock(const UserDto& user, const AddressDto& address,
                                                const std::string& email)
{
    wxString block;
    const wxString last = fromUtf8(user.lastName);
    const wxString first = fromUtf8(user.firstName);
    if (!last.empty() || !first.empty()) {
        block += last + (!last.empty() && !first.empty() ? " " : "") + first + "\n";
    }
    if (!address.organization.empty()) {
        block += fromUtf8(address.organization) + "\n";
    }
    if (!address.street1.empty()) {
        block += fromUtf8(address.street1) + "\n";
    }
    wxString place;
    for (const std::string* part : {&address.zipCode, &address.city, &address.country}) {
        if (!part->empty()) {
            // The blank is put before a part, and just when the line already holds text, so a
            // missing zip code leaves no gap at the start.
            place += (place.empty() ? "" : " ") + fromUtf8(*part);
        }
    }
    if (!place.empty()) {
        block += place + "\n";
    }
    if (!email.empty()) {
        block += fromUtf8(email);
    }
    return block;
}

void AvvPreferencePanel::applyAddressBlock()
{
    m_addressLabel->setLabel(formatAddressBlock(m_user, m_address, m_email), true);
}

void AvvPreferencePanel::applyHtmlBody()
{
    m_htmlView->SetPage(fromUtf8(m_validHtml));
}

// Either source is enough: the service's overall status, or one of the four address fields being
// empty in the page's own copy. After `clearClientView` the address is empty, so the answer is
// then true.
bool AvvPreferencePanel::requirementsMissing() const
{
    return m_avvs.extendedAdvStatus == GlobalAvvStatusCode::REQUIREMENTS_MISSING ||
           m_address.street1.empty() || m_address.zipCode.empty() || m_address.city.empty() ||
           m_address.country.empty();
}

// There are three states. Logged out, all sections handled here are hidden; logged in with
// requirements missing, the address and its link show without the form; otherwise the intro and
// the form show too. The list of agreements also needs at least one entry.
void AvvPreferencePanel::applyVisibility()
{
    const bool loggedIn = getClient()->isLoggedIn();
    const bool complete = !requirementsMissing();
    m_existingSection->Show(loggedIn && !m_avvs.advs.empty());
    // The heading sits in a row window of its own, so that row is hidden with it and leaves no
    // empty strip.
    if (wxWindow* headingRow = m_newHeading->GetParent()) {
        headingRow->Show(loggedIn);
    }
    m_newSection->Show(loggedIn);
    m_introLabel->Show(loggedIn && complete);
    m_formPanel->Show(loggedIn && complete);
    // Showing or hiding a window does not lay out its sizer again, so it is done here, from the
    // sections outward to the page.
    m_newSection->Layout();
    m_existingSection->Layout();
    if (wxWindow* parent = m_newSection->GetParent()) {
        parent->Layout();
    }
    Layout();
    refresh();
}

// Validation

wxString AvvPreferencePanel::trimmedText(const InfoField& field)
{
    if (field.input == nullptr) {
        return wxString();
    }
    wxString value = field.input->getTextCtrl()->GetValue();
    // `Trim()` cuts blanks at the right end and `Trim(false)` at the left. An input of blanks
    // alone thus counts as empty, while the control itself keeps what was typed.
    return value.Trim().Trim(false);
}

// Covers the two texts; acceptance is a separate condition in `updateSubmitButtonState`.
bool AvvPreferencePanel::isFormValid() const
{
    return m_dataSubjects.input != nullptr && m_dataNature.input != nullptr &&
           !trimmedText(m_dataSubjects).empty() && !trimmedText(m_dataNature).empty();
}

// The one place that decides on the button. It must run after a change to any of the conditions
// below: busy state, loaded data, login, address and status, texts, checkbox. The null test covers
// calls that come before the button is built.
void AvvPreferencePanel::updateSubmitButtonState()
{
    if (m_submitButton == nullptr) {
        return;
    }
    m_submitButton->Enable(!m_requests.isBusy() && m_requested && getClient()->isLoggedIn() &&
                           !requirementsMissing() && isFormValid() &&
                           m_acceptCheckBox->isSelected());
}

// A filled field loses its error at once. An empty one gets an error if the caller forces it,
// after a submit attempt, or if the user has typed in it. Typing in the first field and emptying
// it again therefore marks that field and leaves the untouched second one alone.
void AvvPreferencePanel::refreshValidationDisplay(bool force)
{
    for (InfoField* field : {&m_dataSubjects, &m_dataNature}) {
        if (!trimmedText(*field).empty()) {
            clearFieldError(*field);
        } else if (force || m_submitAttempted || field->touched) {
            showFieldError(*field, "AVV_FIELD_REQUIRED_HINT");
        }
    }
}

void AvvPreferencePanel::showFieldError(const InfoField& field, const wxString& key)
{
    if (field.errorLabel != nullptr) {
        // The prefix is written as UTF-8 bytes, so it is converted explicitly and not by the
        // current locale.
        field.errorLabel->setLabel(wxString::FromUTF8("\xE2\x9C\x97 ") + text(key));
        field.errorLabel->Refresh();
    }
}

void AvvPreferencePanel::clearFieldError(const InfoField& field)
{
    if (field.errorLabel != nullptr) {
        field.errorLabel->setLabel(" ");
        field.errorLabel->Refresh();
    }
}

// Returns a pointer to the member itself, so the caller can change its state, or null when the
// object is neither of the two native controls.
AvvPreferencePanel::InfoField* AvvPreferencePanel::findFieldByInput(wxObject* object)
{
    auto* native = dynamic_cast<wxTextCtrl*>(object);
    for (InfoField* field : {&m_dataSubjects, &m_dataNature}) {
        if (native != nullptr && field->input != nullptr && field->input->getTextCtrl() == native) {
            return field;
        }
    }
    return nullptr;
}

void AvvPreferencePanel::onTextChanged(wxCommandEvent& event)
{
    // Skipped before the early return, so the event is passed on in both cases.
    event.Skip();
    if (m_applying) {
        return;
    }
    if (InfoField* field = findFieldByInput(event.GetEventObject())) {
        // Set before the refresh below, so a field that was just emptied shows its error
        // immediately.
        field->touched = true;
    }
    refreshValidationDisplay(false);
    updateSubmitButtonState();
}

SlotResult AvvPreferencePanel::onAcceptCheckbox(Q7ButtonActionSlotData)
{
    // Forced, so pressing the checkbox points out fields that are still empty and would keep the
    // submit button disabled.
    refreshValidationDisplay(true);
    updateSubmitButtonState();
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onSubmitButton(Q7ButtonActionSlotData)
{
    // Stays set until the next `requestClientData`; until then each change of a text checks both
    // fields, touched or not.
    m_submitAttempted = true;
    refreshValidationDisplay(true);
    // A press that arrives while a call still runs starts no second one.
    if (m_requests.isBusy()) {
        return SlotResult::NEXT_SLOT;
    }
    if (isFormValid()) {
        doSubmit();
    } else {
        MessageDlg::notify(Q7DialogBase::resolveDialogParent(this), text("AVV_VALIDATION_FAILED"),
                           wxString());
    }
    return SlotResult::NEXT_SLOT;
}

// Actions

void AvvPreferencePanel::showBanner(const wxString& message, bool success)
{
    accountpages::showOutcome(*this, m_feedbackBanner, message,
                              success ? FeedbackBanner::Severity::SUCCESS
                                      : FeedbackBanner::Severity::FAILED);
}

void AvvPreferencePanel::showFeedback(const wxString& key)
{
    showBanner(text(key), true);
}

void AvvPreferencePanel::showFailureFeedback(const wxString& key)
{
    showBanner(text(key), false);
}

void AvvPreferencePanel::showFailureFeedback(const Q7RestError& error)
{
    showBanner(error.getMessage(), false);
}

// An error the service reported during the call is shown in its own words; the general text behind
// `key` serves when there is none.
void AvvPreferencePanel::showActionFailure(const CallErrors& errors, const wxString& key)
{
    if (const std::optional<Q7RestError> error = errors.first(Q7XEvent::Q7REC_ERROR)) {
        showFailureFeedback(*error);
    } else {
        showFailureFeedback(key);
    }
}

// The common path of creating, cancelling and resending. `call` returns whether it succeeded, and
// the second function shows the outcome in the banner. The keys are captured by value, so that
// function does not depend on the caller's strings.
void AvvPreferencePanel::runAction(std::function<bool()> call, const wxString& successKey,
                                   const wxString& failureKey, bool reapply)
{
    // Errors left from earlier calls are dropped before the new call starts.
    getClient()->clearErrors(Q7XEvent::Q7REC_ERROR);
    m_requests.run<bool>(std::move(call), [this, successKey, failureKey,
                                           reapply](bool done, const CallErrors& errors) {
        if (!done) {
            showActionFailure(errors, failureKey);
            // The view is not applied again after a failure, so the typed texts and the acceptance
            // stay for another try.
            return;
        }
        showFeedback(successKey);
        // Set for creating and cancelling, which change the list. Resending leaves the list as it
        // is, and skipping the redraw keeps what the user has typed in the form.
        if (reapply) {
            applyAvailableClientData();
        }
    });
}

// The texts are read and trimmed before the call starts. The call itself holds just the client and
// this copy, so it does not touch the page's controls.
void AvvPreferencePanel::doSubmit()
{
    IncomingAvvDto incoming;
    incoming.dataSubjects = trimmedText(m_dataSubjects).utf8_string();
    incoming.dataNature = trimmedText(m_dataNature).utf8_string();
    Q7XClient* client = getClient();
    // Only the presence of a result counts as success; the new agreement reaches the page with the
    // client's list when the view is applied again.
    runAction([client, incoming] { return client->createAvv(incoming).has_value(); },
              "AVV_FEEDBACK_CREATED", "AVV_CREATE_FAILED", true);
}

void AvvPreferencePanel::doCancel(const AvvDto& avv)
{
    Q7XClient* client = getClient();
    runAction([client, avv] { return client->cancelAvv(avv).has_value(); },
              "AVV_FEEDBACK_CANCELLED", "AVV_CANCEL_FAILED", true);
}

void AvvPreferencePanel::doResend(const AvvDto& avv)
{
    Q7XClient* client = getClient();
    runAction([client, avv] { return client->resendAvv(avv); }, "AVV_FEEDBACK_RESENT",
              "AVV_RESEND_FAILED", false);
}

// Fetches the agreement afresh instead of showing the copy kept with the row. It does not use
// `runAction`, because the result is a record to display and not just success or failure.
void AvvPreferencePanel::doShowDetails(const AvvDto& avv)
{
    Q7XClient* client = getClient();
    client->clearErrors(Q7XEvent::Q7REC_ERROR);
    m_requests.run<std::optional<AvvDto>>(
        [client, avv] { return client->fetchAvv(avv); },
        [this](std::optional<AvvDto> full, const CallErrors& errors) {
            if (!full) {
                showActionFailure(errors, "AVV_DETAILS_LOAD_FAILED");
                return;
            }
            AvvDetailsDlg* dialog =
                AvvDetailsDlg::create(Q7DialogBase::resolveDialogParent(this), *full);
            dialog->open();
            // The dialog is modal, so this runs once the user has closed it.
            dialog->Destroy();
        });
}

void AvvPreferencePanel::doNavigateToAddress()
{
    // Calling an empty `std::function` throws, so on a page created without a target the link does
    // nothing.
    if (m_navigateToAddress) {
        m_navigateToAddress();
    }
}

// The result points into `m_linkMap` and becomes invalid when the list is rebuilt; a caller that
// needs the agreement for longer has to copy it. Null means the link is not in the list.
const AvvDto* AvvPreferencePanel::findAvvForObservable(Q7CanvasActionObserveable* observable) const
{
    const auto found = m_linkMap.find(observable);
    return found != m_linkMap.end() ? &found->second : nullptr;
}

// A click during a running call is dropped, not queued.
void AvvPreferencePanel::runForLink(Q7CanvasActionObserveable* link,
                                    void (AvvPreferencePanel::*action)(const AvvDto&))
{
    // The action rebuilds the list and with it the clicked link, so it runs after the click,
    // on its own copy of the agreement.
    if (const AvvDto* avv = findAvvForObservable(link); avv != nullptr && !m_requests.isBusy()) {
        // Calls still pending when the page is destroyed are discarded with its event handler, so
        // capturing `this` holds no risk of a late call.
        CallAfter([this, action, copy = *avv] { (this->*action)(copy); });
    }
}

SlotResult AvvPreferencePanel::onDetailsLinkClicked(Q7CanvasActionSlotData data)
{
    // `data.source` is the clicked link, the key under which `rebuildExistingAvvList` stored the
    // agreement.
    runForLink(data.source, &AvvPreferencePanel::doShowDetails);
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onResendLinkClicked(Q7CanvasActionSlotData data)
{
    runForLink(data.source, &AvvPreferencePanel::doResend);
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onCancelLinkClicked(Q7CanvasActionSlotData data)
{
    runForLink(data.source, &AvvPreferencePanel::doCancel);
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onAddressLinkClicked(Q7CanvasActionSlotData)
{
    // Runs directly, even while a call is under way, unlike the links in the list.
    doNavigateToAddress();
    return SlotResult::NEXT_SLOT;
}

// Client events

SlotResult AvvPreferencePanel::onLoggedIn(Q7XEventSlotData)
{
    invalidateClientData(true);
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onLoggedOut(Q7XEventSlotData)
{
    clearClientData();
    if (m_feedbackBanner != nullptr) {
        // The last outcome belongs to the user who has just logged out, so it must not stay on the
        // page.
        m_feedbackBanner->hideFeedback();
    }
    return SlotResult::NEXT_SLOT;
}

// Serves changes of both the user and the address, since the address block and the service's
// status can depend on them. A page on screen applies at once what the client holds, as far as
// `applyClientData` finds it complete; a hidden one is just marked as out of date.
void AvvPreferencePanel::reloadAgreementsAfterChange()
{
    getClient()->refreshAvvsAsync();
    if (IsShownOnScreen()) {
        applyAvailableClientData();
    } else {
        invalidateClientData(false);
    }
}

SlotResult AvvPreferencePanel::onUserChanged(Q7XEventSlotData)
{
    reloadAgreementsAfterChange();
    return SlotResult::NEXT_SLOT;
}

SlotResult AvvPreferencePanel::onUserAddressChanged(Q7XEventSlotData)
{
    reloadAgreementsAfterChange();
    return SlotResult::NEXT_SLOT;
}

// Applies the new list without requesting it. Going through `reloadAgreementsAfterChange` here
// would ask for the list again in answer to each change of the list. A hidden page does nothing.
SlotResult AvvPreferencePanel::onAvvsChanged(Q7XEventSlotData)
{
    if (IsShownOnScreen()) {
        applyAvailableClientData();
    }
    return SlotResult::NEXT_SLOT;
}
