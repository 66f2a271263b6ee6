#pragma once

#include "gui/component/DataTransceiver.h"
#include "gui/player/MediaBarActionObserveable.h"
#include "gui/ppi/PPISupport.h"
#include "settings/PreferenceObserver.h"

#include <wx/panel.h>

#include <functional>
#include <memory>

class MediaProvider;
class MediaSettingsDlg;
class Q7Button;
class Q7ExtendedLabel;
class Q7Slider;
class WaveformSlider;
struct Q7ButtonActionSlotData;
struct Q7SliderActionSlotData;
class wxCommandEvent;
class wxShowEvent;

/// What a media bar shows: the item whose media it is, the media time, the playback state
/// (0 none, 1 playing, 2 paused, 6 error; others leave the controls alone) and whether the
/// player has loaded the media (the waveform needs that).
struct MediaBarData {
    std::weak_ptr<MediaProvider> mediaProvider;
    long timeMillis = 0;
    int state = 0;
    bool mediaLoaded = false;
};

struct MediaBarState {
    bool active = false;
    wxString lastChosenFile;
};

/// The transport row of a text view (play/pause, position slider, choose-recording button,
/// elapsed and total time, settings) over a row with the waveform and its zoom buttons. It knows
/// no player: a controller fills its data record from the player's actions, and it reports what
/// the user does through `MediaBarAction`. The slider works in media time, the labels in the
/// text's display time. Main thread only.
class MediaBar : public wxPanel,
                 public PreferenceObserver,
                 public MediaBarActionObserveable,
                 public DataTransceiver<MediaBarData, MediaBarState>,
                 public PPISupport {
public:
    static constexpr int CHOOSE_ID = 233;
    static constexpr int PLAY_ID = 234;
    static constexpr int SETTINGS_ID = 235;
    static constexpr int SLIDER_ID = 236;
    static constexpr int ZOOM_IN_ID = 237;
    static constexpr int ZOOM_OUT_ID = 238;
    static constexpr int WAVEFORM_ID = 239;

    /// Asks for a media file: the proposed path in, the chosen one (empty: cancelled) out.
    using FileChooser = std::function<wxString(wxWindow* parent, const wxString& current)>;

    static MediaBar* create(wxWindow* parent);
    ~MediaBar() override;

    /// "HH:MM:SS" with hours not wrapped.
    static wxString timeToString(long ms);
    /// The chooser of the choose button (the media file dialog unless replaced); returns the
    /// previous one.
    static FileChooser setFileChooser(FileChooser chooser);

    MediaBarData getData() override { return data; }
    void setData(MediaBarData newData) override;
    void clear();
    void setActive(bool active);
    bool isActive() const { return state.active; }
    wxString getLastChosenFile() const { return state.lastChosenFile; }
    bool isSliding() const;
    /// The bar and its parent are shown.
    bool isVisible() const;
    void showWaveform(bool show);
    void setWaveformEnabled(bool enabled);
    void updateWaveform();
    void updateWaveformZoomButtons();
    void setTimes(long value, long max, long shownValue, long shownMax);

    Q7Button* getPlayButton() const { return m_playButton; }
    Q7Slider* getPositionSlider() const { return m_slider; }
    Q7Button* getChooseButton() const { return m_chooseButton; }
    Q7Button* getMediaFileButton() const { return m_mediaFileButton; }
    Q7Button* getSettingsButton() const { return m_settingsButton; }
    Q7ExtendedLabel* getCurrentTimeLabel() const { return m_currentTime; }
    Q7ExtendedLabel* getTotalTimeLabel() const { return m_totalTime; }
    wxPanel* getWaveformPanel() const { return m_waveformPanel; }
    WaveformSlider* getWaveformSlider() const { return m_waveform; }
    Q7Button* getZoomInButton() const { return m_zoomIn; }
    Q7Button* getZoomOutButton() const { return m_zoomOut; }
    /// The settings dialog, built at its first use (the first press of the settings button
    /// opens it): every text view builds a media bar at start, few sessions open its settings.
    MediaSettingsDlg* getSettingsDlg();

    void onPreferenceEvent(wxString key, PreferenceEventType type) override;
    void updateSizes() override;
    void afterPPIChanged() override;

protected:
    explicit MediaBar(wxWindow* parent);
    void createComponents() override;
    void connectComponents() override;
    void initComponents() override;

private:
    void onMediaSlider(wxCommandEvent& event);
    void onWaveform(wxCommandEvent& event);
    void onButton(wxCommandEvent& event);
    void onShowHide(wxShowEvent& event);
    SlotResult onSliding(Q7SliderActionSlotData data);
    SlotResult onFirstSettingsPress(Q7ButtonActionSlotData data);
    void setNewTime(long time);
    void chooseFile();

    Q7Button* m_playButton = nullptr;
    Q7Slider* m_slider = nullptr;
    Q7Button* m_chooseButton = nullptr;
    Q7Button* m_mediaFileButton = nullptr;
    Q7ExtendedLabel* m_currentTime = nullptr;
    Q7ExtendedLabel* m_totalTime = nullptr;
    Q7Button* m_settingsButton = nullptr;
    wxPanel* m_waveformPanel = nullptr;
    WaveformSlider* m_waveform = nullptr;
    Q7Button* m_zoomIn = nullptr;
    Q7Button* m_zoomOut = nullptr;
    MediaSettingsDlg* m_settingsDlg = nullptr;
    /// Until the dialog is built: its button's press builds and opens it.
    boost::signals2::connection m_firstSettingsPress;
    wxWindow* m_shownParent = nullptr;
};
