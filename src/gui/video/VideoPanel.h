#pragma once

#include "media/MPVPlayer.h"

#include <wx/window.h>

/// The window a player's video is painted into. The player's render threads fill its frame
/// buffers and ask for a repaint; the paint handler turns the newest frame into a bitmap on the
/// main thread. Frames are rendered at the panel's width, or at its height when the video's
/// aspect ratio needs less width; the rest stays dark.
class VideoPanel : public wxWindow {
public:
    VideoPanel(wxWindow* parent, wxWindowID id = wxID_ANY);
    ~VideoPanel() override;

    /// Shows the frames of `player` (null for none). The player must have been made with this
    /// panel (`MPVPlayer::createMPVPlayer(panel, ...)`) and outlive it or be detached first.
    void setPlayer(MPVPlayer* player);
    MPVPlayer* getPlayer() const { return m_player; }

    /// The size a video of `videoWidth` x `videoHeight` is rendered in inside `area`.
    static wxSize fittedSize(const wxSize& area, int videoWidth, int videoHeight);

private:
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onDrawFrame(wxThreadEvent& event);
    SlotResult onResolutionChanged(PlayerEventSlotData data);
    void updateRenderSize();

    MPVPlayer* m_player = nullptr;
};
