/*
 * Shows and steers the playback of one recording through a play button, a time slider, a waveform
 * and a file button, without playing anything itself. State comes in through setData, which stores
 * it in `data` and brings the controls in line with it. User input goes the other way: the
 * handlers change `data` or `state` first and then send a MediaBarAction, so that listeners can
 * read the new values from the bar. The time slider and the waveform show the same position and
 * are kept together by passing each move through setData again. The waveform also depends on a
 * preference and on whether the bar is visible, so changes of these lead to updateWaveform as
 * well.
 */
#include "gui/player/MediaBar.h"

#include "data/MediaProvider.h"
#include "data/Text.h"
#include "gui/controls/Q7Button.h"
#include "gui/controls/Q7ExtendedLabel.h"
#include "gui/controls/Q7Slider.h"
#include "gui/dialogs/Q7DialogBase.h"
#include "gui/filedialogs/Files.h"
#include "gui/images/ImageResources.h"
#include "gui/player/MediaAssignment.h"
#include "gui/player/MediaBarTime.h"
#include "gui/player/MediaSettingsDlg.h"
#include "gui/player/PlayerTexts.h"
#include "gui/player/WaveformSlider.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "gui/theming/Theme.h"
#include "gui/utils/GuiUtils.h"
#include "settings/PreferenceManager.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>
#include <wx/wupdlock.h>

namespace {
const BaseSize<int> PLAY_WIDTH(85);
const BaseSize<int> SETTINGS_WIDTH(85);
const BaseSize<int> MEDIA_FILE_WIDTH(24);
const BaseSize<int> ZOOM_IN_WIDTH(32);
const BaseSize<int> ZOOM_OUT_WIDTH(52);
const BaseSize<int> TIME_BORDER(32);
const BaseSize<int> WAVEFORM_BORDER(35);
const BaseSize<int> ZOOM_OUT_BORDER(1);
const BaseSize<wxSize> PLAY_IMAGE(wxSize(16, 16));

// The one chooser shared by all bars. It is returned by reference so that setFileChooser can
// replace it in place.
MediaBar::FileChooser& fileChooser()
{
    static MediaBar::FileChooser chooser = [](wxWindow* parent, const wxString& current) {
        return Files::choseMediaFile(parent, current);
    };
    return chooser;
}

// The values `data.state` takes, which is handled as a plain int; setData leaves the controls of
// the upper row as they are for any other number.
enum BarState { NONE = 0, PLAYING = 1, PAUSED = 2, ERROR_STATE = 6 };
}  // namespace

MediaBar::MediaBar(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
              "panel"),
      PPISupport(this, new Styles())
{
    data.timeMillis = 0;
    data.state = PAUSED;
}

// The order matters: the handlers are bound to controls that createComponents makes, and
// initComponents fills those same controls through setData.
MediaBar* MediaBar::create(wxWindow* parent)
{
    auto* bar = new MediaBar(parent);
    bar->SetBackgroundColour(MEDIABAR_BG_CLR);
    bar->createComponents();
    bar->connectComponents();
    bar->initControllers();
    bar->initComponents();
    return bar;
}

// Undoes the registrations made outside the bar, which would otherwise call into a destroyed
// object. The settings dialog is not a child of the bar, so it is destroyed here, after letting go
// of its trigger button, which goes away with the bar.
MediaBar::~MediaBar()
{
    if (m_shownParent != nullptr) {
        m_shownParent->Unbind(wxEVT_SHOW, &MediaBar::onShowHide, this);
    }
    if (mainPrefs != nullptr) {
        mainPrefs->deregisterObserver(this, PREFID_WAVEFORM);
    }
    if (m_settingsDlg != nullptr) {
        m_settingsDlg->setTrigger(nullptr);
        m_settingsDlg->Destroy();
    }
}

wxString MediaBar::timeToString(long ms)
{
    return mediaTimeToString(ms);
}

// Replaces the chooser for all bars and returns the former one, so that a caller can put it back
// afterwards.
MediaBar::FileChooser MediaBar::setFileChooser(FileChooser chooser)
{
    FileChooser previous = fileChooser();
    fileChooser() = std::move(chooser);
    return previous;
}

void MediaBar::createComponents()
{
    SetDoubleBuffered(true);
    m_playButton =
        Q7Button::createImageButton(this, PLAY_ID, ImageResources::PLAY_WHITE, PLAY_IMAGE);
    m_playButton->setToggleImg(ImageResources::PAUSE_WHITE);
    m_playButton->enableToggleButton(true);
    m_playButton->getStyles()->setScaledWidth(PLAY_WIDTH).setScaledHeight(BUTTON_HEIGHT_BASE);
    // Stays disabled until setData brings the state PLAYING or PAUSED.
    m_playButton->Disable();

    m_slider = Q7Slider::create(this, SLIDER_ID, wxHORIZONTAL);

    m_chooseButton = Q7Button::createLabelButton(this, CHOOSE_ID,
                                                 playertexts::text("LOAD_MEDIA_FILE"), THEME_NONE);
    m_chooseButton->getStyles()
        ->setScaledHeight(BUTTON_HEIGHT_BASE)
        .setScaledPaddingLeftRight(BUTTON_PADDING_LEFT_RIGHT_BASE)
        .setForegroundColor(MEDIABAR_MEDIADILE_CLR)
        .setForegroundColorHovered(*wxWHITE);
    m_chooseButton->SetBackgroundColour(MEDIABAR_BG_CLR);

    // Shares CHOOSE_ID with the label button, so a click on either one ends in chooseFile. setData
    // shows just one of the two at a time: this one when there is a recording, the other when
    // there is none.
    m_mediaFileButton = Q7Button::createImageButton(
        this, CHOOSE_ID, ImageResources::NOTE_WHITE,
        BaseSize<wxSize>(wxSize(-1, BUTTON_DEFAULT_IMAGE_HEIGHT.getStandard())));
    m_mediaFileButton->getStyles()
        ->setScaledHeight(BUTTON_HEIGHT_BASE)
        .setScaledWidth(MEDIA_FILE_WIDTH);
    m_mediaFileButton->Hide();

    m_currentTime = new Q7ExtendedLabel(this, mediaTimeToString(0));
    m_currentTime->setTextColor(MEDIABAR_CURTIME_CLR);
    m_currentTime->SetDoubleBuffered(true);
    m_totalTime = new Q7ExtendedLabel(this, " / " + mediaTimeToString(0));
    m_totalTime->setTextColor(MEDIABAR_MAXTIME_CLR);
    m_totalTime->SetDoubleBuffered(true);

    m_settingsButton = Q7Button::createImageButton(this, SETTINGS_ID, ImageResources::SETTINGS,
                                                   BUTTON_DEFAULT_IMAGE_SIZE);
    m_settingsButton->getStyles()
        ->setScaledWidth(SETTINGS_WIDTH)
        .setScaledHeight(BUTTON_HEIGHT_BASE);

    // The waveform and its zoom buttons sit on a panel of their own, so that showWaveform can show
    // or hide the whole row with one call.
    m_waveformPanel = new wxPanel(this, wxID_ANY);
    m_waveformPanel->SetBackgroundColour(MEDIABAR_BG_CLR);
    m_waveform = WaveformSlider::create(m_waveformPanel, WAVEFORM_ID);
    m_zoomIn = Q7Button::createImageButton(
        m_waveformPanel, ZOOM_IN_ID, ImageResources::ZOOM_PLUS_WHITE, BUTTON_DEFAULT_IMAGE_SIZE);
    m_zoomIn->getStyles()
        ->setScaledWidth(ZOOM_IN_WIDTH)
        .setScaledHeight(BUTTON_HEIGHT_BASE)
        .setContentAlignment(wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    m_zoomOut = Q7Button::createImageButton(
        m_waveformPanel, ZOOM_OUT_ID, ImageResources::ZOOM_MINUS_WHITE, BUTTON_DEFAULT_IMAGE_SIZE);
    m_zoomOut->getStyles()
        ->setScaledWidth(ZOOM_OUT_WIDTH)
        .setScaledHeight(BUTTON_HEIGHT_BASE)
        .setContentAlignment(wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);

    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(m_playButton, 0, wxALIGN_CENTER_VERTICAL);
    controls->Add(m_slider, 1, wxALIGN_CENTER_VERTICAL);
    controls->Add(m_chooseButton, 0, wxALIGN_CENTER_VERTICAL);
    controls->Add(m_mediaFileButton, 0, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(controls->Add(m_currentTime, 0, wxALIGN_CENTER_VERTICAL | wxLEFT),
                          TIME_BORDER);
    controls->Add(m_totalTime, 0, wxALIGN_CENTER_VERTICAL);
    controls->Add(m_settingsButton, 0, wxALIGN_CENTER_VERTICAL);

    auto* waveRow = new wxBoxSizer(wxHORIZONTAL);
    addScalableBorderItem(waveRow->Add(m_waveform, 1, wxALIGN_CENTER_VERTICAL | wxLEFT),
                          WAVEFORM_BORDER);
    waveRow->Add(m_zoomIn, 0, wxALIGN_CENTER_VERTICAL);
    addScalableBorderItem(waveRow->Add(m_zoomOut, 0, wxALIGN_CENTER_VERTICAL | wxLEFT),
                          ZOOM_OUT_BORDER);
    m_waveformPanel->SetSizer(waveRow);

    auto* column = new wxBoxSizer(wxVERTICAL);
    addScalableBorderItem(column->Add(controls, 1, wxEXPAND | wxTOP), MEDIA_BAR_PADDING_TOP_BOTTOM);
    column->Add(m_waveformPanel, 0, wxEXPAND);
    addScalableSpacer(column, MEDIA_BAR_PADDING_TOP_BOTTOM);
    SetSizer(column);

    // The connection is kept because getSettingsDlg has to cut it once the dialog handles the
    // button itself.
    m_firstSettingsPress = m_settingsButton->connectQ7ButtonAction(
        Q7ButtonAction::PRESSED, &MediaBar::onFirstSettingsPress, this);
    updatePPI();
    m_waveformPanel->Show(playertexts::prefBool(PREFID_WAVEFORM, true));
}

// Builds the dialog at the first call and returns the same one later. The bar's own slot is
// disconnected before the dialog takes over the button, so that a later press is not handled
// twice.
MediaSettingsDlg* MediaBar::getSettingsDlg()
{
    if (m_settingsDlg == nullptr) {
        m_firstSettingsPress.disconnect();
        m_settingsDlg = MediaSettingsDlg::create(Q7DialogBase::resolveDialogParent(this));
        // From here on the button opens and closes the dialog itself.
        m_settingsDlg->setTrigger(m_settingsButton, true, wxALIGN_RIGHT, wxUP);
    }
    return m_settingsDlg;
}

SlotResult MediaBar::onFirstSettingsPress(Q7ButtonActionSlotData)
{
    // The press that builds the dialog opens it as the dialog's own trigger does.
    if (m_settingsDlg == nullptr) {
        getSettingsDlg()->open(wxDefaultPosition);
    }
    return SlotResult::NEXT_SLOT;
}

// Needs the finished controls. Events of the waveform and the zoom buttons are bound at their
// panel, those of the upper row at the bar.
void MediaBar::connectComponents()
{
    Bind(wxEVT_SLIDER, &MediaBar::onMediaSlider, this, SLIDER_ID);
    m_waveformPanel->Bind(wxEVT_SLIDER, &MediaBar::onWaveform, this, WAVEFORM_ID);
    Bind(wxEVT_BUTTON, &MediaBar::onButton, this, PLAY_ID);
    Bind(wxEVT_BUTTON, &MediaBar::onButton, this, CHOOSE_ID);
    m_waveformPanel->Bind(wxEVT_BUTTON, &MediaBar::onButton, this, ZOOM_IN_ID);
    m_waveformPanel->Bind(wxEVT_BUTTON, &MediaBar::onButton, this, ZOOM_OUT_ID);
    // Show events don't travel between windows, so the parent's own event is bound here. The
    // parent is remembered because the destructor must unbind from this very window, even if the
    // bar has moved to another one since.
    m_shownParent = GetParent();
    if (m_shownParent != nullptr) {
        m_shownParent->Bind(wxEVT_SHOW, &MediaBar::onShowHide, this);
    }
    m_slider->connectQ7SliderAction(Q7SliderAction::SLIDING_STARTED, &MediaBar::onSliding, this);
    m_slider->connectQ7SliderAction(Q7SliderAction::SLIDING_FINISHED, &MediaBar::onSliding, this);
    if (mainPrefs != nullptr) {
        mainPrefs->registerObserver(this, PREFID_WAVEFORM);
    }
}

void MediaBar::initComponents()
{
    setData(MediaBarData());
}

void MediaBar::clear()
{
    setData(MediaBarData());
}

// Brings the whole bar in line with `newData` and sends no MediaBarAction. The provider is held by
// a weak pointer in the data and locked once here, so it stays alive until the end of the method;
// when it is gone, the bar behaves as if there were no recording, with a length of 0.
void MediaBar::setData(MediaBarData newData)
{
    const wxWindowUpdateLocker freeze(this);
    auto provider = newData.mediaProvider.lock();
    switch (newData.state) {
    case PLAYING:
    case PAUSED: {
        const long length =
            provider ? static_cast<long>(provider->getMedia().getMediaLengthMillis()) : 0;
        // Only the labels use the text's display time. The slider and `data.timeMillis` stay in
        // milliseconds of the recording, so a slider value can be used as a playback position
        // without converting it back.
        long shownTime = newData.timeMillis;
        long shownLength = length;
        if (const auto* text = dynamic_cast<const Text*>(provider.get()); text != nullptr) {
            shownTime = static_cast<long>(text->toDisplayTime(newData.timeMillis));
            shownLength = static_cast<long>(text->toDisplayTime(length));
        }
        setTimes(newData.timeMillis, length, shownTime, shownLength);
        m_playButton->setSelected(newData.state == PLAYING);
        m_playButton->Enable();
        m_slider->Enable();
        m_currentTime->setTextColor(MEDIABAR_CURTIME_CLR);
        break;
    }
    // Without a length the slider's range is 0 to 0, while the time label still shows the time
    // passed in.
    case NONE:
        setTimes(newData.timeMillis, 0, newData.timeMillis, 0);
        m_playButton->setSelected(false);
        m_playButton->Disable();
        m_slider->Disable();
        m_currentTime->setTextColor(MEDIABAR_CURTIME_CLR);
        break;
    // Both times are reset to 0 whatever the data says, and the current time takes the colour of
    // the total time.
    case ERROR_STATE:
        setTimes(0, 0, 0, 0);
        m_playButton->setSelected(false);
        m_playButton->Disable();
        m_slider->Disable();
        m_currentTime->setTextColor(MEDIABAR_MAXTIME_CLR);
        break;
    default:
        break;
    }
    const bool hasMedia = provider && provider->hasMedia();
    const bool chooseWasShown = m_chooseButton->IsShown();
    m_chooseButton->Enable(!hasMedia);
    m_chooseButton->Show(!hasMedia);
    m_mediaFileButton->Show(hasMedia);
    if (hasMedia) {
        m_mediaFileButton->SetToolTip(wxString(provider->getMedia().getMediaPath()));
    } else {
        m_mediaFileButton->UnsetToolTip();
    }
    // Has to come before updateWaveform, which reads the member and not the parameter.
    data = std::move(newData);
    updateWaveform();
    // A hidden button takes no room in the sizer, so a new layout is needed when the two file
    // buttons swap, but not for a mere change of time or play state.
    if (chooseWasShown != m_chooseButton->IsShown()) {
        Layout();
    }
    Refresh();
}

// The slider and the labels get separate values: setTimes(5000, 60000, 65000, 120000) puts the
// slider at 5000 of 60000, while the labels show 65000 and 120000 as times. The range is set
// before the value, so the value meets the new maximum, and a slider already at the value is left
// alone.
void MediaBar::setTimes(long value, long max, long shownValue, long shownMax)
{
    m_slider->setMaxValue(max);
    m_slider->setRange(0, max);
    if (m_slider->getValue() != value) {
        m_slider->setValue(value, false);
    }
    m_currentTime->setLabel(mediaTimeToString(shownValue), true);
    m_totalTime->setLabel(" / " + mediaTimeToString(shownMax), true);
}

// Sends an action only for a real change. The flag is set first, so a listener that calls this
// again with the same value returns at once.
void MediaBar::setActive(bool active)
{
    if (state.active == active) {
        return;
    }
    state.active = active;
    notifyMediaBarAction(active ? MediaBarAction::ACTIVATE : MediaBarAction::DEACTIVATE);
}

bool MediaBar::isSliding() const
{
    return m_slider->isSliding();
}

// Looks at the bar's own flag and that of its direct parent; windows further up are not asked.
bool MediaBar::isVisible() const
{
    return IsShown() && (GetParent() == nullptr || GetParent()->IsShown());
}

void MediaBar::setWaveformEnabled(bool enabled)
{
    m_waveform->Enable(enabled);
    // Must follow the Enable call, because the zoom buttons are enabled only if the waveform is.
    updateWaveformZoomButtons();
    if (!enabled) {
        m_waveform->clear();
    }
}

void MediaBar::updateWaveformZoomButtons()
{
    m_zoomIn->Enable(m_waveform->IsEnabled() && m_waveform->canZoomIn());
    m_zoomOut->Enable(m_waveform->IsEnabled() && m_waveform->canZoomOut());
}

// Works from the stored `data`, so it can be called whenever the preference, the visibility or the
// data changed. If one of the conditions fails, the waveform is disabled and cleared.
void MediaBar::updateWaveform()
{
    auto provider = data.mediaProvider.lock();
    if (!playertexts::prefBool(PREFID_WAVEFORM, true) || !isVisible() || !provider ||
        !provider->hasMedia()) {
        setWaveformEnabled(false);
        return;
    }
    const bool running = data.state != NONE && data.state != ERROR_STATE;
    setWaveformEnabled(running);
    // Until the recording is loaded the waveform is enabled but gets no file, range or position;
    // for instance, PAUSED with mediaLoaded false ends here. The setData call that brings
    // mediaLoaded as true fills it.
    if (running && data.mediaLoaded) {
        const Media& media = provider->getMedia();
        m_waveform->setWaveformFor(media.getMediaPath());
        m_waveform->setRange(0, static_cast<long>(media.getMediaLengthMillis()));
        if (m_waveform->getValue() != data.timeMillis) {
            m_waveform->setValue(data.timeMillis, false);
        }
    }
}

void MediaBar::showWaveform(bool show)
{
    if (m_waveformPanel->IsShown() == show) {
        return;
    }
    // The panel is shown or hidden first, then the waveform is filled or cleared to suit the
    // preference.
    m_waveformPanel->Show(show);
    updateWaveform();
    if (m_settingsDlg != nullptr) {
        m_settingsDlg->ok();
    }
    // The row changes the height the bar needs, so a layout of the bar alone would not be enough.
    GuiUtils::ReLayoutParent(this, 2);
}

void MediaBar::onPreferenceEvent(wxString key, PreferenceEventType)
{
    if (key == PREFID_WAVEFORM && mainPrefs != nullptr) {
        showWaveform(mainPrefs->GetPrefBool(PREFID_WAVEFORM));
    }
}

void MediaBar::updateSizes()
{
    Layout();
}

void MediaBar::afterPPIChanged()
{
}

// Common path for both sliders. With the time at 1000, a move of the waveform to 4000 goes through
// setData, which moves the time slider to 4000 too, and then sends SET_NEW_TIME. A second call
// with 4000 refreshes the controls but sends nothing. Listeners run last and find the new time in
// `data`.
void MediaBar::setNewTime(long time)
{
    MediaBarData copy = data;
    const long previous = copy.timeMillis;
    copy.timeMillis = time;
    setData(copy);
    if (time != previous) {
        notifyMediaBarAction(MediaBarAction::SET_NEW_TIME);
    }
}

void MediaBar::onMediaSlider(wxCommandEvent&)
{
    setNewTime(m_slider->getValue());
}

void MediaBar::onWaveform(wxCommandEvent&)
{
    setNewTime(m_waveform->getValue());
}

// Connected to both the start and the end of a slide, so the slider itself is asked which of the
// two it is.
SlotResult MediaBar::onSliding(Q7SliderActionSlotData)
{
    notifyMediaBarAction(m_slider->isSliding() ? MediaBarAction::SLIDING_STARTED
                                               : MediaBarAction::SLIDING_FINISHED);
    return SlotResult::NEXT_SLOT;
}

void MediaBar::onButton(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case PLAY_ID: {
        // The toggle button's selection is the wanted state. With `data.state` at PAUSED (2) and
        // the button now selected, newState is PLAYING (1), so the change is stored and sent; if
        // both agree, nothing is sent.
        const int newState = m_playButton->isSelected() ? PLAYING : PAUSED;
        const int previous = data.state;
        data.state = newState;
        if (newState != previous) {
            notifyMediaBarAction(MediaBarAction::CHANGE_PLAY_STATE);
        }
        break;
    }
    case CHOOSE_ID:
        chooseFile();
        break;
    case ZOOM_IN_ID:
        m_waveform->zoomIn();
        // Each zoom step can reach or leave a limit, so both buttons are checked again.
        updateWaveformZoomButtons();
        break;
    case ZOOM_OUT_ID:
        m_waveform->zoomOut();
        updateWaveformZoomButtons();
        break;
    default:
        event.Skip();
        break;
    }
}

// Lets the user pick a recording and passes it on: to MediaAssignment if the bar has a text, or to
// the listeners if it has no provider.
void MediaBar::chooseFile()
{
    Q7DialogBase::cancelAllDialogs();
    // Playback is paused before the chooser opens, and listeners are told so. It is not resumed
    // here, even if the user cancels.
    if (data.state == PLAYING) {
        data.state = PAUSED;
        m_playButton->setSelected(false);
        notifyMediaBarAction(MediaBarAction::CHANGE_PLAY_STATE);
    }
    auto provider = data.mediaProvider.lock();
    const wxString current = provider ? wxString(provider->getMedia().getMediaPath()) : wxString();
    // Stored in `state` before any action is sent, so that a listener to
    // MEDIA_SELECTED_WITHOUT_PROVIDER can read the path there. An empty path means that nothing
    // was chosen and ends the method.
    state.lastChosenFile = fileChooser()(this, current);
    if (state.lastChosenFile.empty()) {
        return;
    }
    if (!provider) {
        notifyMediaBarAction(MediaBarAction::MEDIA_SELECTED_WITHOUT_PROVIDER);
        return;
    }
    if (auto text = std::dynamic_pointer_cast<Text>(provider); text) {
        MediaAssignment::assignMedia(Q7DialogBase::resolveDialogParent(this), text,
                                     state.lastChosenFile.ToStdWstring());
    }
}

// isVisible depends on the parent, so the waveform is cleared or filled again when the parent is
// hidden or shown.
void MediaBar::onShowHide(wxShowEvent&)
{
    updateWaveform();
}
