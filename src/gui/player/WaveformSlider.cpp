/*
 * Draws a media file's loudness as vertical bars and turns clicks and arrow keys into a new media
 * position. Setting a path asks the shared generator for data. While there are none, a placeholder
 * shows the progress, and the generator's announcements make the slider ask again. Painting, the
 * hover label and clicks all go through computeView, so they agree on which time belongs to a
 * column. The slider connects itself to the generator when created and disconnects in its
 * destructor.
 */
#include "gui/player/WaveformSlider.h"

#include "gui/player/MediaBarTime.h"
#include "gui/player/PlayerTexts.h"
#include "gui/styles/BaseSizes.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"
#include "utils/Converter.h"
#include "utils/GlobalEventManager.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <cstdlib>

namespace {
const BaseSize<int> ZERO(0);
const BaseSize<int> BAND_SPACING(5);
constexpr int LABEL_WIDTH = 90;
constexpr int LABEL_HEIGHT = 17;
}  // namespace

WaveformSlider::WaveformSlider(wxWindow* parent, int id) : Q7Slider(parent, id, wxHORIZONTAL)
{
    getStyles()->setScaledPaddingLeftRight(ZERO).setScaledPaddingTopBottom(BAND_SPACING);
    // Kept as a pointer and read again at each use, so the band follows the current value of the
    // scaled height.
    m_bandHeight = addScalableSize(WAVEFORM_HEIGHT);
}

WaveformSlider* WaveformSlider::create(wxWindow* parent, int id)
{
    auto* slider = new WaveformSlider(parent, id);
    slider->SetDoubleBuffered(true);
    if (parent != nullptr) {
        slider->SetBackgroundColour(parent->GetBackgroundColour());
    }
    slider->updatePPI();
    slider->Bind(wxEVT_LEFT_DOWN, &WaveformSlider::onLeftDown, slider);
    // The toolkit reports the second press of a double click as a double click.
    slider->Bind(wxEVT_LEFT_DCLICK, &WaveformSlider::onLeftDown, slider);
    slider->Bind(wxEVT_CHAR_HOOK, &WaveformSlider::onKey, slider);
    slider->Bind(wxEVT_MOTION, &WaveformSlider::onMotion, slider);
    slider->Bind(wxEVT_ENTER_WINDOW, &WaveformSlider::onEnter, slider);
    slider->Bind(wxEVT_LEAVE_WINDOW, &WaveformSlider::onLeave, slider);
    WaveformGenerator& generator = WaveformGenerator::getInstance();
    // The generator keeps a pointer to this slider, so each connection made here has its
    // counterpart in the destructor.
    generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::FAILED_TO_GENERATE_DATA,
                                            &WaveformSlider::onWaveformGenerationFailed, slider);
    generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::NEW_WAVEFORM_DATA_AVAILABLE,
                                            &WaveformSlider::onNewWaveformData, slider);
    generator.connectWaveformGeneratorEvent(WaveformGeneratorEvent::PROCEEDING_PROGRESS,
                                            &WaveformSlider::onWaveformGenerationProgress, slider);
    return slider;
}

WaveformSlider::~WaveformSlider()
{
    WaveformGenerator& generator = WaveformGenerator::getInstance();
    generator.disconnectWaveformGeneratorEvent(WaveformGeneratorEvent::FAILED_TO_GENERATE_DATA,
                                               &WaveformSlider::onWaveformGenerationFailed, this);
    generator.disconnectWaveformGeneratorEvent(WaveformGeneratorEvent::NEW_WAVEFORM_DATA_AVAILABLE,
                                               &WaveformSlider::onNewWaveformData, this);
    generator.disconnectWaveformGeneratorEvent(WaveformGeneratorEvent::PROCEEDING_PROGRESS,
                                               &WaveformSlider::onWaveformGenerationProgress, this);
}

void WaveformSlider::setWaveformFor(const std::wstring& mediaPath)
{
    if (mediaPath == m_mediaPath) {
        return;
    }
    m_progress = 0;
    // Stored before the request, because the notification handlers look up data and progress by
    // this path. If the data are still empty, the placeholder stays until an announcement brings
    // them.
    m_mediaPath = mediaPath;
    auto state = WaveformGenerator::WFJobState::RUNNING;
    WaveformData data = WaveformGenerator::getInstance().getWaveformData(m_mediaPath, state);
    setWaveformData(data);
}

signed char WaveformSlider::normalizationTargetFor(int bandHeight)
{
    // The values are signed 8-bit: a band above 129 pixels (large display scales) must not
    // wrap round.
    const int target = std::min(127, bandHeight - 2);
    return static_cast<signed char>(std::max(0, target));
}

void WaveformSlider::setWaveformData(WaveformData& data)
{
    // A marker is a column clicked in the old data and has no meaning for the new.
    m_marker = -1;
    m_waveform = data;
    if (!m_waveform.empty()) {
        // The values are fitted to the band height first and then scaled to the zoom. A zoom step
        // later repeats only the scaling.
        m_waveform.normalizeTo(normalizationTargetFor(getBand().height));
        m_waveform.scale(getResolution());
    }
    Refresh();
}

void WaveformSlider::zoomIn()
{
    if (!canZoomIn()) {
        return;
    }
    // A lower index means a finer resolution: from the default index 2 to 1 it goes from 32 to 64.
    // The index must change before scale, since getResolution reads it.
    --m_zoomIndex;
    m_waveform.scale(getResolution());
    Refresh();
}

void WaveformSlider::zoomOut()
{
    if (!canZoomOut()) {
        return;
    }
    ++m_zoomIndex;
    m_waveform.scale(getResolution());
    Refresh();
}

void WaveformSlider::clear()
{
    m_waveform = WaveformData();
    m_progress = 0;
    // With an empty path the generator's announcements are ignored, and setting the same file
    // again counts as a new request.
    m_mediaPath.clear();
    Refresh();
}

void WaveformSlider::updateSizes()
{
    const Styles* styles = getStyles();
    // The width of -1 sets no minimum, so only the height is fixed: the band plus its top and
    // bottom padding.
    const wxSize size(-1, *m_bandHeight + styles->getScaledPaddingTop() +
                              styles->getScaledPaddingBottom());
    SetMinSize(size);
}

wxRect WaveformSlider::getBand() const
{
    wxRect band(GetClientAreaOrigin(), GetClientSize());
    const int height = std::min(band.height, *m_bandHeight);
    // A client height of 50 with a band of 40 moves the band down by 5. In a lower window the band
    // shrinks to the client height.
    band.y += (band.height - height) / 2;
    band.height = height;
    return band;
}

WaveformView WaveformSlider::computeView() const
{
    const wxRect band = getBand();
    // A marker from a time when the band was wider may lie beyond its right edge now; it is then
    // passed as -1, as if none were set.
    const int marker = m_marker > band.width ? -1 : m_marker;
    return WaveformView::compute(band.width, m_waveform.getScaledCount(), getResolution(),
                                 getValue(), getMaxValue(), marker);
}

wxString WaveformSlider::getPlaceholderText() const
{
    if (!m_waveform.empty()) {
        return wxString();
    }
    if (m_mediaPath.empty()) {
        return playertexts::text("WAVEFORM_NOT_LOADED");
    }
    // Below 1 % the text stands without a number; at 37 it ends in " 37%".
    if (m_progress < 1) {
        return playertexts::text("WAVEFORM_LOADING");
    }
    return wxString::Format("%s %d%%", playertexts::text("WAVEFORM_LOADING"), m_progress);
}

void WaveformSlider::draw()
{
    drawRectangle(wxRect(GetClientAreaOrigin(), GetClientSize()), GetBackgroundColour());
    const wxRect band = getBand();
    if (m_marker > band.width) {
        m_marker = -1;
    }
    if (m_waveform.empty()) {
        drawText(getPlaceholderText(), FONT_33, WAVEFORM_PLACEHOLDER_CLR, band);
        // Leaves before the view is stored, so getViewStart and getViewEnd keep the stretch of the
        // last paint that had data.
        return;
    }
    const int midY = band.y + band.height / 2;
    drawLine(wxPoint(band.x, midY), wxPoint(band.GetRight(), midY), WAVEFORM_FG, 1);
    const WaveformView view = computeView();
    m_viewStart = view.startMs;
    m_viewEnd = view.endMs;
    const std::vector<signed char> values =
        m_waveform.getScaledData(view.first, view.first + view.count);
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Halved because the bar extends both ways from the middle line: a value of 38 reaches 19
        // pixels up and 19 down.
        const int h = std::abs(static_cast<int>(values[i])) / 2;
        const int x = band.x + static_cast<int>(i);
        drawLine(wxPoint(x, midY - h), wxPoint(x, midY + h), WAVEFORM_FG, 1);
    }
    const int lineX = band.x + view.positionX;
    // Drawn after the bars so that the play position stays visible on top of them.
    drawLine(wxPoint(lineX, band.y), wxPoint(lineX, band.GetBottom()), *wxWHITE, 1);
    if (m_hovering && band.Contains(m_hoverPos)) {
        wxRect label(m_hoverPos.x + 15, m_hoverPos.y, LABEL_WIDTH, LABEL_HEIGHT);
        // The label starts 15 pixels right of the pointer and is 90 wide, so its last column is at
        // x + 104. With the band's right edge at 499, a pointer at 395 still fits, while at 396
        // the label is moved to start at 409.
        if (m_hoverPos.x + 104 > band.GetRight()) {
            label.x = band.GetRight() - LABEL_WIDTH;
        }
        if (m_hoverPos.y + 16 > band.GetBottom()) {
            label.y = band.GetBottom() - LABEL_HEIGHT;
        }
        // The time a click at this place seeks to.
        drawText(mediaTimeToString(getHoverTime()), FONT_34, *wxWHITE, label);
    }
}

long WaveformSlider::getHoverTime() const
{
    const WaveformView view = computeView();
    if (!m_hovering || view.count <= 0 || !getBand().Contains(m_hoverPos)) {
        return -1;
    }
    return view.timeAt(m_hoverPos.x);
}

bool WaveformSlider::setValueToPosition(const wxPoint& position)
{
    // Without shown values there is no mapping from a column to a time: nothing is set.
    const WaveformView view = computeView();
    if (view.count <= 0) {
        return false;
    }
    // The marker is set only after the view was computed, so the time comes from the view the user
    // clicked in and matches the hover label.
    m_marker = position.x;
    return setValue(view.timeAt(position.x), true);
}

void WaveformSlider::onLeftDown(wxMouseEvent&)
{
    // The release, wherever it happens, sets the value (Q7Slider::handleEvent).
    GlobalEventManager::registerCatcher(this, wxEVT_LEFT_UP, true);
    // The event is not skipped, so the toolkit's own focus handling does not run. The slider takes
    // the focus itself to receive the arrow keys.
    if (AcceptsFocus()) {
        SetFocus();
    }
}

void WaveformSlider::onKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_LEFT) {
        decrease();
    } else if (event.GetKeyCode() == WXK_RIGHT) {
        increase();
    } else {
        // Other keys must be passed on, or the window would lose its shortcuts while the slider
        // has the focus.
        event.Skip();
    }
}

void WaveformSlider::onMotion(wxMouseEvent& event)
{
    m_hoverPos = event.GetPosition();
    // The label is part of the painted band, so each pointer move needs a repaint.
    Refresh();
}

void WaveformSlider::onEnter(wxMouseEvent& event)
{
    m_hovering = true;
    m_hoverPos = event.GetPosition();
    Refresh();
}

void WaveformSlider::onLeave(wxMouseEvent&)
{
    m_hovering = false;
    Refresh();
}

SlotResult WaveformSlider::onWaveformGenerationFailed(WaveformGeneratorEventSlotData)
{
    return SlotResult::NEXT_SLOT;
}

SlotResult WaveformSlider::onNewWaveformData(WaveformGeneratorEventSlotData)
{
    // The event's data are not examined: an announcement for another file also ends in a fresh
    // request for this slider's own path.
    if (m_mediaPath.empty()) {
        return SlotResult::NEXT_SLOT;
    }
    auto state = WaveformGenerator::WFJobState::RUNNING;
    WaveformData data = WaveformGenerator::getInstance().getWaveformData(m_mediaPath, state);
    setWaveformData(data);
    return SlotResult::NEXT_SLOT;
}

SlotResult WaveformSlider::onWaveformGenerationProgress(WaveformGeneratorEventSlotData)
{
    if (m_mediaPath.empty()) {
        return SlotResult::NEXT_SLOT;
    }
    const int progress = WaveformGenerator::getInstance().getWaveformGenerationProgress(
        Converter::wstr2BoostPath(m_mediaPath));
    // Repaints only when the number has changed, since announcements can repeat the same
    // percentage.
    if (progress != m_progress) {
        m_progress = progress;
        Refresh();
    }
    return SlotResult::NEXT_SLOT;
}
