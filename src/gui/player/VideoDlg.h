#pragma once

#include "gui/dialogs/Q7DialogBase.h"

#include <wx/frame.h>

class Player;
class VideoPanel;
class wxMoveEvent;
class wxSizeEvent;
class wxTopLevelWindow;

/// The floating window of a player's video: a resizable frame whose client area keeps the
/// video's aspect ratio (a dragged left or top edge keeps the opposite edge in place), placed
/// first at the main window's right edge, above all windows while "VIDEO_ON_TOP" is set (a
/// style fixed at creation). It has no close box; the media player component opens and closes
/// it. Main thread only.
class VideoDlg : public wxFrame, public Q7DialogBase {
public:
    static constexpr int MIN_CLIENT_WIDTH = 200;
    static constexpr int MIN_CLIENT_HEIGHT = 150;

    explicit VideoDlg(wxTopLevelWindow* parent);
    ~VideoDlg() override;

    /// The style for the current "VIDEO_ON_TOP" preference.
    static long getWindowStyle();

    /// The player whose render size follows the window (not owned; null for none).
    void setPlayer(Player* player);
    /// Stores width / height and adjusts size and position at once.
    void setVideoRatio(double ratio);
    double getVideoRatio() const { return m_videoRatio; }
    /// An empty title shows the text of "VIDEO_DLG_TITLE".
    void setTitle(const wxString& title);
    /// The panel the frames are painted into.
    VideoPanel* getVideoPanel() const { return m_videoPanel; }
    /// The client size after the last adjustment.
    wxSize getLastClientSize() const { return m_lastClientSize; }

    /// Fits the client area to the ratio, keeping the right (or bottom) edge when the left (or
    /// top) edge was dragged.
    void adjustSizeAndPosition();

    using Q7DialogBase::SetPosition;

protected:
    void beforeOpen() override;

private:
    void onSize(wxSizeEvent& event);
    void onMove(wxMoveEvent& event);

    Player* m_player = nullptr;
    VideoPanel* m_videoPanel = nullptr;
    double m_videoRatio = 4.0 / 3.0;
    wxPoint m_lastPos = wxDefaultPosition;
    wxSize m_lastClientSize{0, 0};
    /// The position after the last adjustment.
    wxPoint m_lastAdjustedPos = wxDefaultPosition;
    bool m_ignoreNextSize = false;
    bool m_placed = false;
};
