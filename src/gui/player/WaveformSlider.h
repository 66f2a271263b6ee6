#pragma once

#include "gui/controls/Q7Slider.h"
#include "gui/player/WaveformView.h"
#include "media/WaveformData.h"
#include "media/WaveformGenerator.h"

#include <array>
#include <string>

class wxMouseEvent;
class wxKeyEvent;

/// The media bar's waveform: a slider whose value is the media position in milliseconds and
/// whose track is a band of loudness bars around the play position, with the play position as a
/// white line and the time under the pointer. Eight zoom steps choose how many values per second
/// one pixel column shows. It asks the waveform generator for its file's data and follows the
/// generator's announcements. A paint draws at most one line per column and copies only the
/// visible values. Main thread only.
class WaveformSlider : public Q7Slider {
public:
    static constexpr std::array<int, 8> zoomResolutions{128, 64, 32, 16, 8, 4, 2, 1};
    static constexpr int DEFAULT_ZOOM_INDEX = 2;

    static WaveformSlider* create(wxWindow* parent, int id);
    ~WaveformSlider() override;

    /// Shows the waveform of `mediaPath` (starting its extraction when needed); the same path
    /// again does nothing.
    void setWaveformFor(const std::wstring& mediaPath);
    /// Normalizes the data to the band's height and scales it to the zoom; repaints.
    void setWaveformData(WaveformData& data);
    void zoomIn();
    void zoomOut();
    bool canZoomIn() const { return m_zoomIndex > 0; }
    bool canZoomOut() const { return m_zoomIndex < static_cast<int>(zoomResolutions.size()) - 1; }
    /// Empty data, no file; repaints.
    void clear();

    int getZoomIndex() const { return m_zoomIndex; }
    int getResolution() const { return zoomResolutions[m_zoomIndex]; }
    const WaveformData& getWaveform() const { return m_waveform; }
    const std::wstring& getMediaPath() const { return m_mediaPath; }
    int getProgress() const { return m_progress; }
    int getMarker() const { return m_marker; }
    /// The band: the client area, as high as the scaled waveform height, centred vertically.
    wxRect getBand() const;
    /// The view the next paint shows for the current band, data, value and marker.
    WaveformView computeView() const;
    /// The media time that the label under the pointer shows, the time a click there seeks to;
    /// -1 while the pointer is not over the band or nothing is shown.
    long getHoverTime() const;
    /// The stretch shown at the last paint.
    long getViewStart() const { return m_viewStart; }
    long getViewEnd() const { return m_viewEnd; }
    /// The text the band shows without data (empty while data are shown).
    wxString getPlaceholderText() const;

    /// The height the values are normalized to for a band of `bandHeight` pixels: two less,
    /// and at most 127 (the values are signed 8-bit).
    static signed char normalizationTargetFor(int bandHeight);

    void draw() override;
    void updateSizes() override;
    bool setValueToPosition(const wxPoint& position) override;

private:
    WaveformSlider(wxWindow* parent, int id);
    void onMotion(wxMouseEvent& event);
    void onEnter(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onKey(wxKeyEvent& event);
    SlotResult onWaveformGenerationFailed(WaveformGeneratorEventSlotData data);
    SlotResult onNewWaveformData(WaveformGeneratorEventSlotData data);
    SlotResult onWaveformGenerationProgress(WaveformGeneratorEventSlotData data);

    WaveformData m_waveform;
    std::wstring m_mediaPath;
    int m_progress = 0;
    int m_zoomIndex = DEFAULT_ZOOM_INDEX;
    int m_marker = -1;
    long m_viewStart = 0;
    long m_viewEnd = 0;
    wxPoint m_hoverPos;
    bool m_hovering = false;
    int* m_bandHeight = nullptr;
};
