/*
 * Builds a page as three stacked parts, a fixed header, a scrolled column of rows and a footer,
 * and fills them through the add functions. The constructor sets the frame up first, because each
 * add function inserts into sizers that must already exist. Row builders go through `addPanel`,
 * which makes the row window and returns its sizer, and the control is then put into that sizer.
 * The header and row sizers end in a bottom spacer, so insertions go before the last item and keep
 * it last. Mode changes and the banner's visibility callback both end in `refresh`, which lays out
 * the page and updates the scroll panel.
 */
#include "gui/preferences/PreferencePanel.h"

#include "gui/controls/FeedbackBanner.h"
#include "gui/controls/NoKeyPanel.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/dialogs/MessageDlg.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/draw/ScrollBar.h"
#include "gui/frame/GlobalSwitch.h"
#include "gui/painted/DropDownOption.h"
#include "gui/popups/DropDownCtrl.h"
#include "gui/popups/DropDownPopup.h"
#include "gui/popups/Q7ScrollPanel.h"
#include "gui/popups/ScrollPanelWindow.h"
#include "gui/prefctrls/CheckBoxPrefCtrl.h"
#include "gui/prefctrls/DropDownPrefCtrl.h"
#include "gui/prefctrls/KeyPrefCtrl.h"
#include "gui/prefctrls/PathPrefCtrl.h"
#include "gui/prefctrls/SliderPrefCtrl.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "settings/HotkeyManager.h"
#include "settings/PreferenceManager.h"

#include <wx/sizer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

namespace {

constexpr Theme BUTTON_THEME = 13;
// The distance between a page heading and its separator line, before scaling.
const BaseSize<int> CATEGORY_GAP_BASE(5);
// Extra distance above a section heading, before scaling; it is added to the spacing that
// `addPanel` already puts at the top of the row.
const BaseSize<int> SUB_CATEGORY_GAP_BASE(20);

// One launcher shared by all pages, created empty on the first call. Empty means that `openUrl`
// uses the desktop's browser.
PreferencePanel::UrlLauncher& urlLauncher()
{
    static PreferencePanel::UrlLauncher launcher;
    return launcher;
}

}  // namespace

wxString PreferencePanel::text(const wxString& key)
{
    return languagePrefs != nullptr ? languagePrefs->GetPref(key) : wxString();
}

// Titles are looked up once, when the list is built, so options made before a change of the
// language table keep their old titles. The stored value is the key itself and does not depend on
// the language.
PreferencePanel::Options PreferencePanel::keyOptions(std::initializer_list<wxString> values)
{
    Options options;
    for (const wxString& value : values) {
        options.emplace_back(text(value), value);
    }
    return options;
}

// The value 15, for example, gives the pair ("15", "15"); no language table is needed.
PreferencePanel::Options PreferencePanel::numberOptions(std::initializer_list<int> values)
{
    Options options;
    for (const int value : values) {
        options.emplace_back(wxString::Format("%d", value), wxString::Format("%d", value));
    }
    return options;
}

// The old function is moved out before the new one is assigned, so a caller can keep the result
// and pass it back later to restore the earlier state.
PreferencePanel::UrlLauncher PreferencePanel::setUrlLauncher(UrlLauncher launcher)
{
    UrlLauncher previous = std::move(urlLauncher());
    urlLauncher() = std::move(launcher);
    return previous;
}

// With a launcher set, its result is returned as it is and the browser is not tried, even when the
// launcher reports false.
bool PreferencePanel::openUrl(const wxString& url)
{
    if (urlLauncher()) {
        return urlLauncher()(url);
    }
    return wxLaunchDefaultBrowser(url, 0);
}

// The colours are set before the body because `createComponents` reads them. While this
// constructor runs, virtual calls reach this class's versions and not those of a derived page, so
// a derived page cannot hook into the creation steps by overriding them.
PreferencePanel::PreferencePanel(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      PPISupport(this, new Styles()), m_backgroundColour(255, 255, 255),
      m_categoryTextColour(LABEL_CLR), m_subCategoryTextColour(LABEL_CLR)
{
    runCreationSteps();
}

// Members are destroyed before the `wxPanel` base, which would otherwise delete the child windows
// only after `m_options` is gone. That is why the children are destroyed here in the body.
PreferencePanel::~PreferencePanel()
{
    // Destroying a scoped connection disconnects it, so from here on no mode change can call into
    // a page whose windows are being taken down.
    m_modeConnections.clear();
    // The drop-downs point to the options this page owns: they go first.
    DestroyChildren();
}

void PreferencePanel::createComponents()
{
    m_rowHeight = addScalableSize(PREFERENCE_PANEL_HEIGHT_BASE);
    m_scrollPanel = new Q7ScrollPanel(this, wxID_ANY, SCROLL_BAR_ID, wxDefaultPosition,
                                      wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_contentPanel = m_scrollPanel->getContentPanel();
    m_scrollBar = m_scrollPanel->getScrollBar();
    m_scrollPanel->setAlternativeLayout(false);
    m_scrollPanel->setKeepRightMargin(false);

    // The header and footer do not exist yet, so the override skips them here; `createPaddedPanel`
    // colours them when it makes them.
    SetBackgroundColour(m_backgroundColour);
    m_contentPanel->SetBackgroundColour(m_backgroundColour);
    m_scrollBar->SetBackgroundColour(m_backgroundColour);
    m_scrollBar->setVerticalPadding(5);

    // The header's bottom spacer is one row spacing short of the full padding. The first row
    // starts with exactly that spacing, so the distance from the header to the row's content adds
    // up to the full padding.
    m_headerPanel = createPaddedPanel(m_headerSizer);
    addScalableSpacer(m_headerSizer, PREFERENCE_PANEL_PADDING_BASE);
    addScalableSpacer(m_headerSizer,
                      PREFERENCE_PANEL_PADDING_BASE - PREFERENCE_PANEL_VERTICAL_SPACE_BASE);

    // The footer starts with the row spacing for the same reason: together with the shortened
    // spacer under the last row it gives the full padding. It stays empty and hidden until a page
    // uses it.
    m_stickyFooterParent = createPaddedPanel(m_stickyFooterSizer);
    addScalableSpacer(m_stickyFooterSizer, PREFERENCE_PANEL_VERTICAL_SPACE_BASE);
    m_stickyFooterParent->Hide();

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_headerPanel, 0, wxEXPAND);
    sizer->Add(m_scrollPanel, 1, wxEXPAND);
    sizer->Add(m_stickyFooterParent, 0, wxEXPAND);
    SetSizer(sizer);

    // The horizontal sizer only supplies the left and right padding; the rows go into the vertical
    // one inside it.
    m_contentSizer = new wxBoxSizer(wxHORIZONTAL);
    m_rowSizer = new wxBoxSizer(wxVERTICAL);
    addScalableBorderItem(m_contentSizer->Add(m_rowSizer, 1, wxEXPAND | wxLEFT | wxRIGHT),
                          PREFERENCE_PANEL_PADDING_BASE);
    // This is the bottom spacer that `addPanel` inserts before and `getElementIndex` leaves out of
    // its count.
    addScalableSpacer(m_rowSizer,
                      PREFERENCE_PANEL_PADDING_BASE - PREFERENCE_PANEL_VERTICAL_SPACE_BASE);
    m_contentPanel->SetSizer(m_contentSizer);

    updatePPI();
}

// Hands the new inner sizer back through `innerSizer`, owned by the panel's outer sizer. The
// caller still has to add the panel to the page's own sizer.
wxPanel* PreferencePanel::createPaddedPanel(wxBoxSizer*& innerSizer)
{
    auto* panel = new wxPanel(this, wxID_ANY);
    panel->SetBackgroundColour(m_backgroundColour);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    innerSizer = new wxBoxSizer(wxVERTICAL);
    addScalableBorderItem(outer->Add(innerSizer, 1, wxEXPAND | wxLEFT | wxRIGHT),
                          PREFERENCE_PANEL_PADDING_BASE);
    panel->SetSizer(outer);
    return panel;
}

// The three actions share one handler, since it reads the current modes again instead of relying
// on what the signal carries. The connections are kept so that the destructor can end them.
void PreferencePanel::connectComponents()
{
    GlobalSwitch* modes = GlobalSwitch::getInstance();
    m_modeConnections.emplace_back(modes->connectGlobalSwitchAction(
        GlobalSwitchAction::MODE_ENABLED, &PreferencePanel::onGlobalModeEnabled, this));
    m_modeConnections.emplace_back(modes->connectGlobalSwitchAction(
        GlobalSwitchAction::MODE_DISABLED, &PreferencePanel::onGlobalModeEnabled, this));
    m_modeConnections.emplace_back(modes->connectGlobalSwitchAction(
        GlobalSwitchAction::MODE_SWITCHED, &PreferencePanel::onGlobalModeEnabled, this));
}

bool PreferencePanel::showsAnalysisOnlyRows()
{
    // Hidden while analysis cannot be chosen and while the program is in transcription mode.
    GlobalSwitch* modes = GlobalSwitch::getInstance();
    return modes->isModeEnabled(GlobalMode::ANALYSIS) &&
           modes->getMode() != GlobalMode::TRANSCRIPTION;
}

// Sets the visibility on every call, also during startup, so the windows are right when the page
// is first shown; only the relayout is left out then.
SlotResult PreferencePanel::onGlobalModeEnabled(GlobalSwitchActionSlotData)
{
    GlobalSwitch* modes = GlobalSwitch::getInstance();
    const bool analysis = showsAnalysisOnlyRows();
    for (wxWindow* window : m_analysisOnlyWindows) {
        window->Show(analysis);
    }
    if (!modes->isDuringStartup()) {
        // With the scroll panel, so that the scrolled extent follows the hidden rows.
        refresh();
    }
    return SlotResult::NEXT_SLOT;
}

// The hint is the same for every key, so the key is not looked at. Events of other types end here
// without a message.
void PreferencePanel::onPreferenceEvent(wxString, PreferenceEventType type)
{
    if (type != PreferenceObserver::CHANGED) {
        return;
    }
    MessageDlg::notify(Q7DialogBase::resolveDialogParent(this), text("RESTART_AFTER_CHANGE"),
                       wxString());
}

// Only the minimum height is set; a width of -1 leaves the width to the sizer. Without a row
// height, before `createComponents` has registered it, there is nothing to apply.
void PreferencePanel::updateSizes()
{
    if (m_rowHeight == nullptr) {
        return;
    }
    for (Q7ExtendedLabel* label : m_infoLabels) {
        label->SetMinSize(wxSize(-1, *m_rowHeight));
    }
}

void PreferencePanel::onButton(wxCommandEvent&)
{
}

// Forwards to the virtual `onButton`, so a page's override gets the click. The event is not
// skipped here, so it goes no further up the window tree unless the override skips it.
void PreferencePanel::onButtonEvent(wxCommandEvent& event)
{
    onButton(event);
}

// The row's sizer is attached before it is returned, because the builders find the row window
// through `GetContainingWindow`. The spacing belongs to the row itself, so hiding a row also
// removes its gap.
wxBoxSizer* PreferencePanel::addPanel(int id, bool noKeyPanel)
{
    wxPanel* row = noKeyPanel ? new NoKeyPanel(m_contentPanel, id)
                              : new wxPanel(m_contentPanel, id, wxDefaultPosition, wxDefaultSize,
                                            wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    row->SetBackgroundColour(GetBackgroundColour());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    addScalableSpacer(sizer, PREFERENCE_PANEL_VERTICAL_SPACE_BASE);
    row->SetSizer(sizer);
    // Before the bottom spacer, which stays last.
    m_rowSizer->Insert(m_rowSizer->GetItemCount() - 1, row, 0, wxEXPAND);
    return sizer;
}

Q7ExtendedLabel* PreferencePanel::addSubCategory(int id, const wxString& textKey)
{
    // Must be read before `addPanel`, which adds the heading's own row: on an empty page the index
    // is 0 here and would be 1 afterwards.
    const bool first = getElementIndex() == 0;
    wxBoxSizer* sizer = addPanel(id, true);
    wxWindow* row = sizer->GetContainingWindow();
    if (!first) {
        addScalableSpacer(sizer, SUB_CATEGORY_GAP_BASE);
    }
    auto* label = new Q7ExtendedLabel(row, text(textKey));
    label->setMultiline(true);
    label->setFont(FONT_20);
    label->setTextColor(m_subCategoryTextColour);
    sizer->Add(label, 0, wxEXPAND);
    return label;
}

// Returns the whole row and not the control, so that a caller can hide both together, for example
// with `addToAnalysisOnly`.
wxWindow* PreferencePanel::addCheckBox(int id, const wxString& labelKey, const wxString& prefKey,
                                       const wxString& question, bool inverted)
{
    wxBoxSizer* sizer = addPanel(id, false);
    wxWindow* row = sizer->GetContainingWindow();
    sizer->Add(
        new CheckBoxPrefCtrl(row, id, text(labelKey), mainPrefs, prefKey, question, inverted), 0,
        wxEXPAND);
    return row;
}

DropDownPrefCtrl*
PreferencePanel::addCombo(int id, const wxString& labelKey, const wxString& prefKey,
                          const std::vector<std::pair<wxString, wxString>>& options)
{
    wxBoxSizer* sizer = addPanel(id, false);
    std::vector<DropDownOption*> list;
    for (const auto& [title, value] : options) {
        // The control gets plain pointers. They stay valid when `m_options` grows, because only
        // the unique pointers move and not the options they point to.
        m_options.push_back(std::make_unique<TypedDropDownOption<wxString>>(title, value));
        list.push_back(m_options.back().get());
    }
    auto* control = new DropDownPrefCtrl(sizer->GetContainingWindow(), id, text(labelKey),
                                         mainPrefs, prefKey, list);
    if (DropDownPopup* popup = control->getComboBox()->getPopup()) {
        popup->addAutoCloseOnScrollBar(m_scrollBar);
    }
    sizer->Add(control, 0, wxEXPAND);
    return control;
}

SliderPrefCtrl* PreferencePanel::addSlider(int id, const wxString& labelKey,
                                           const wxString& prefKey, long minValue, long maxValue)
{
    wxBoxSizer* sizer = addPanel(id, false);
    auto* control = new SliderPrefCtrl(sizer->GetContainingWindow(), id, text(labelKey), mainPrefs,
                                       prefKey, minValue, maxValue);
    control->setValueLabelFont(FONT_22);
    sizer->Add(control, 0, wxEXPAND);
    return control;
}

void PreferencePanel::addFile(int id, const wxString& labelKey, const wxString& prefKey)
{
    wxBoxSizer* sizer = addPanel(id, false);
    sizer->Add(
        new PathPrefCtrl(sizer->GetContainingWindow(), id, text(labelKey), mainPrefs, prefKey), 0,
        wxEXPAND);
}

// The empty space and the button have equal weight. In a row 410 wide with a gap of 10 each gets
// 200; a button that needs 260 takes it and leaves 140 for the space.
Q7Button* PreferencePanel::addButton(int id, const wxString& textKey)
{
    wxBoxSizer* sizer = addPanel(wxID_ANY, false);
    auto* inner = new wxPanel(sizer->GetContainingWindow(), wxID_ANY);
    inner->SetBackgroundColour(GetBackgroundColour());
    auto* innerSizer = new wxBoxSizer(wxHORIZONTAL);
    innerSizer->AddStretchSpacer(1);
    addScalableSpacer(innerSizer, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
    Q7Button* button = Q7Button::createLabelButton(inner, id, text(textKey), BUTTON_THEME);
    button->getStyles()->setScaledHeight(PREFERENCE_PANEL_HEIGHT_BASE);
    // Every such button fills the right half; one whose label is wider than the half grows to
    // the left, so the label is never cut.
    button->setBestSizeAsMinSize(true);
    button->updatePPI();
    innerSizer->Add(button, 1, wxEXPAND);
    inner->SetSizer(innerSizer);
    sizer->Add(inner, 0, wxEXPAND);
    // Button clicks travel up through the parent windows, so the page can bind here by id. Ids
    // must differ within a page for `onButton` to tell the buttons apart.
    Bind(wxEVT_BUTTON, &PreferencePanel::onButtonEvent, this, id);
    return button;
}

// The label comes from the hotkey table through the id, so the caller passes no text key. Like
// `addCheckBox`, it returns the row for hiding.
wxWindow* PreferencePanel::addHotkey(int id, const wxString& hotkeyId,
                                     const std::vector<int>& allowedKeyCodes)
{
    wxBoxSizer* sizer = addPanel(id, false);
    wxWindow* row = sizer->GetContainingWindow();
    auto* control =
        new KeyPrefCtrl(row, text(HotkeyManager::getInstance()->getI18nId(hotkeyId)), hotkeyId);
    control->SetBackgroundColour(m_backgroundColour);
    for (const int keyCode : allowedKeyCodes) {
        control->addAllowedKeyCode(keyCode);
    }
    sizer->Add(control, 0, wxEXPAND);
    return row;
}

// Name and value have equal weight and so form two columns of the same width. Only the name is
// listed for the minimum height; a value that wraps to more lines can still make the row taller.
Q7ExtendedLabel* PreferencePanel::addInfo(int id, const wxString& labelKey,
                                          const wxString& valueText)
{
    wxBoxSizer* sizer = addPanel(id, true);
    wxWindow* row = sizer->GetContainingWindow();
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    auto* name = new Q7ExtendedLabel(row, text(labelKey));
    name->setMultiline(true);
    name->setFont(FONT_21);
    line->Add(name, 1, wxEXPAND);
    m_infoLabels.push_back(name);
    addScalableSpacer(line, PREFERENCE_PANEL_HORIZONTAL_GAP_BASE);
    auto* value = new Q7ExtendedLabel(row, valueText);
    value->setMultiline(true);
    value->setFont(FONT_21);
    // The row window carries the same id, and a search by id from the page meets the row first;
    // use the returned pointer to change the value.
    value->SetId(id);
    line->Add(value, 1, wxEXPAND);
    sizer->Add(line, 0, wxEXPAND);
    // Gives the label just added its minimum height at once instead of at the next size update.
    updateSizes();
    return value;
}

wxPanel* PreferencePanel::addCategory(int id, const wxString& textKey,
                                      const wxColour& emphasisColour)
{
    // A doubled ampersand is the GUI library's escape of one ampersand; the self-drawn heading
    // shows the one.
    wxString title = text(textKey);
    title.Replace("&&", "&");
    auto* heading = new Q7ExtendedLabel(m_headerPanel, title);
    heading->setMultiline(true);
    heading->setFont(FONT_18);
    heading->setTextColor(m_categoryTextColour);
    heading->getEmphasisStyles()->setForegroundColor(emphasisColour);
    heading->SetId(id);
    auto* separator = new wxPanel(m_headerPanel, wxID_ANY, wxDefaultPosition, wxSize(-1, 1));
    separator->SetBackgroundColour(PREF_CATEGORY_HEADLINE);
    // The index of the bottom spacer. In a fresh header with two spacers it is 1: the heading goes
    // to 1, the gap to 2 and the separator to 3, which pushes the bottom spacer to 4.
    const std::size_t last = m_headerSizer->GetItemCount() - 1;
    m_headerSizer->Insert(last, heading, 0, wxEXPAND);
    insertScalableSpacer(m_headerSizer, static_cast<int>(last + 1), CATEGORY_GAP_BASE);
    m_headerSizer->Insert(last + 2, separator, 0, wxEXPAND);
    return m_headerPanel;
}

// Inserted directly above the bottom spacer, so it appears below the heading only when
// `addCategory` was called before.
FeedbackBanner* PreferencePanel::addFeedbackBanner()
{
    FeedbackBanner* banner = FeedbackBanner::create(m_headerPanel);
    m_headerSizer->Insert(m_headerSizer->GetItemCount() - 1, banner, 0, wxEXPAND);
    // A banner that shows or hides changes the header's height, and the scrolled area gives up or
    // gains that space, so its extent has to be worked out again.
    banner->setOnVisibilityChanged([this] {
        Layout();
        refresh();
        if (wxWindow* parent = GetParent()) {
            parent->Layout();
        }
    });
    return banner;
}

// A hidden footer takes no room in the sizer, so the relayout is what hands its height to the
// scrolled area or takes it back.
void PreferencePanel::showStickyFooter(bool show)
{
    if (m_stickyFooterParent == nullptr) {
        return;
    }
    m_stickyFooterParent->Show(show);
    Layout();
    refresh();
}

// The list holds plain pointers that every mode change uses, so a window given here must live as
// long as the page.
void PreferencePanel::addToAnalysisOnly(wxWindow* window)
{
    // The current mode holds from the start: a page built in transcription mode hides them.
    window->Show(showsAnalysisOnlyRows());
    m_analysisOnlyWindows.push_back(window);
}

// Leaves out the bottom spacer: one item means 0 rows, four items mean 3. Hidden rows count too.
long PreferencePanel::getElementIndex() const
{
    return static_cast<long>(m_rowSizer->GetItemCount()) - 1;
}

// The layout comes first so that the scroll panel has its final size when it is refreshed; the
// repaint follows last.
void PreferencePanel::refresh()
{
    Layout();
    if (m_scrollPanel != nullptr) {
        m_scrollPanel->refresh();
    }
    Refresh();
}

void PreferencePanel::scrollTo(int position, int flags)
{
    if (m_scrollPanel != nullptr) {
        m_scrollPanel->scrollTo(position, flags);
    }
}

void PreferencePanel::scrollToFocus(bool includeHeight)
{
    if (m_scrollPanel != nullptr) {
        m_scrollPanel->scrollToFocus(includeHeight);
    }
}

// Passes the colour on to the parts that exist already. Rows are not touched here; `addPanel`
// gives a row the page's colour at the time it is added, so set the colour before adding rows.
bool PreferencePanel::SetBackgroundColour(const wxColour& colour)
{
    const bool result = wxPanel::SetBackgroundColour(colour);
    for (wxWindow* part :
         {static_cast<wxWindow*>(m_scrollPanel), static_cast<wxWindow*>(m_headerPanel),
          static_cast<wxWindow*>(m_stickyFooterParent)}) {
        if (part != nullptr) {
            part->SetBackgroundColour(colour);
        }
    }
    return result;
}
