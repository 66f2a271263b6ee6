#pragma once

#include "gui/dialogs/Q7PopupWindow.h"

class SliderPrefCtrl;
class SwitchPrefCtrl;
class wxTopLevelWindow;

/// The media bar's settings popup: rewind interval, replay speed, volume, automatic pause and
/// the waveform switch, each bound directly to its main preference (saved at once, followed by
/// the player and the bar through their observers). The rewind interval and the automatic pause
/// take only whole tenths of a second inside their ranges (100 .. 9900 and 600 .. 9900 ms);
/// speed and volume snap to 100 %. Holds no state of its own; empty without main preferences.
/// Main thread only.
class MediaSettingsDlg : public Q7PopupWindow {
public:
    static constexpr int SEEK_ID = 243;
    static constexpr int RATE_ID = 242;
    static constexpr int VOLUME_ID = 244;
    static constexpr int STOPTIME_ID = 303;

    static MediaSettingsDlg* create(wxTopLevelWindow* parent);
    ~MediaSettingsDlg() override;

    SliderPrefCtrl* getSeekCtrl() const { return m_seek; }
    SliderPrefCtrl* getRateCtrl() const { return m_rate; }
    SliderPrefCtrl* getVolumeCtrl() const { return m_volume; }
    SliderPrefCtrl* getStopTimeCtrl() const { return m_stopTime; }
    SwitchPrefCtrl* getWaveformCtrl() const { return m_waveformSwitch; }

protected:
    void beforeOpen() override;

private:
    explicit MediaSettingsDlg(wxTopLevelWindow* parent);
    void createControls();

    SliderPrefCtrl* m_seek = nullptr;
    SliderPrefCtrl* m_rate = nullptr;
    SliderPrefCtrl* m_volume = nullptr;
    SliderPrefCtrl* m_stopTime = nullptr;
    SwitchPrefCtrl* m_waveformSwitch = nullptr;
};
