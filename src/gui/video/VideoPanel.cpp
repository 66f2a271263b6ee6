/*
 * Paints a player's newest frame on a dark ground and tells the player how large to render. A new
 * player, a resize or a changed video resolution leads to updateRenderSize, which passes the
 * fitted size on; a finished frame arrives as MPV_DRAW_FRAME and merely asks for a repaint.
 * onPaint then copies the front frame unscaled, so a frame rendered for an earlier panel size
 * appears in that size until the next one comes.
 */
#include "gui/video/VideoPanel.h"

#include <wx/dcbuffer.h>
#include <wx/image.h>

#include <cmath>
#include <cstring>

namespace {
const wxColour VIDEO_BG_CLR(24, 24, 24);
}

VideoPanel::VideoPanel(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &VideoPanel::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    Bind(wxEVT_SIZE, &VideoPanel::onSize, this);
    Bind(MPV_DRAW_FRAME, &VideoPanel::onDrawFrame, this);
}

VideoPanel::~VideoPanel()
{
    // Detaching takes back the slot and the panel pointer, so the player keeps neither once the
    // panel is gone.
    setPlayer(nullptr);
}

void VideoPanel::setPlayer(MPVPlayer* player)
{
    // The old player is let go first, which also keeps the slot from being connected twice when
    // the same player is set again.
    if (m_player) {
        m_player->disconnectPlayerEvent(PlayerEvent::VIDEO_RESOLUTION_CHANGED,
                                        &VideoPanel::onResolutionChanged, this);
        m_player->setVideoPanel(nullptr);
    }
    m_player = player;
    if (m_player) {
        m_player->connectPlayerEvent(PlayerEvent::VIDEO_RESOLUTION_CHANGED,
                                     &VideoPanel::onResolutionChanged, this);
        m_player->setVideoPanel(this);
        updateRenderSize();
    }
    Refresh();
}

wxSize VideoPanel::fittedSize(const wxSize& area, int videoWidth, int videoHeight)
{
    if (videoWidth <= 0 || videoHeight <= 0 || area.x <= 0 || area.y <= 0) {
        return area;
    }
    // The smaller ratio makes both sides fit: 1920x1080 in 800x600 gives min(0.417, 0.556), hence
    // 800x450.
    const double scale = std::min(static_cast<double>(area.x) / videoWidth,
                                  static_cast<double>(area.y) / videoHeight);
    // A very flat video would round to nothing: 1000x1 in 100x100 has a height of 0.1, which
    // becomes 1.
    return wxSize(std::max(1, static_cast<int>(std::lround(videoWidth * scale))),
                  std::max(1, static_cast<int>(std::lround(videoHeight * scale))));
}

void VideoPanel::updateRenderSize()
{
    const wxSize area = GetClientSize();
    if (!m_player || area.x <= 0 || area.y <= 0) {
        return;
    }
    const wxSize size = fittedSize(area, m_player->getVideoWidth(), m_player->getVideoHeight());
    m_player->setRenderSize(size.x, size.y);
}

SlotResult VideoPanel::onResolutionChanged(PlayerEventSlotData)
{
    updateRenderSize();
    return SlotResult::NEXT_SLOT;
}

void VideoPanel::onSize(wxSizeEvent& event)
{
    updateRenderSize();
    Refresh();
    event.Skip();
}

void VideoPanel::onDrawFrame(wxThreadEvent&)
{
    Refresh();
}

void VideoPanel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBrush(wxBrush(VIDEO_BG_CLR));
    dc.SetPen(wxPen(VIDEO_BG_CLR));
    dc.DrawRectangle(wxPoint(0, 0), GetClientSize());
    if (!m_player) {
        return;
    }
    m_player->withFrontFrame([&dc](const MPVPlayer::FrameBuffer* frame) {
        if (!frame || frame->width <= 0 || frame->height <= 0) {
            return;
        }
        // The bitmap is made here, on the main thread, as the toolkit requires.
        wxImage image(frame->width, frame->height, false);
        // The copy needs rgb to hold exactly three bytes per pixel without row padding, the layout
        // of wxImage.
        std::memcpy(image.GetData(), frame->rgb.data(), frame->rgb.size());
        dc.DrawBitmap(wxBitmap(image), 0, 0, false);
    });
}
