/*
 * Shows a player's video in a frame and refits the client area to the stored ratio when the user
 * resizes the window or the ratio changes. A size event runs the adjustment, which may resize the
 * frame again; a flag keeps that second event from starting another round. After a user's resize
 * the fitted size goes on to the player as its render size. Move events only record the position,
 * which tells the adjustment that the window may be moved.
 */
#include "gui/player/VideoDlg.h"

#include "gui/painted/Geometry.h"
#include "gui/player/PlayerTexts.h"
#include "gui/video/VideoPanel.h"
#include "media/Player.h"
#include "utils/Definitions.h"

#include <wx/sizer.h>

namespace {
constexpr int MAIN_FRAME_ID = 100;
}

VideoDlg::VideoDlg(wxTopLevelWindow* parent)
    : wxFrame(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(400, -1), getWindowStyle(),
              "frame"),
      Q7DialogBase(this)
{
    addToIgnoreListForCancelAll(this);
    setMoveable(true);
    // Uses the same preference as the window style, so a window that stays on top is also
    // activated when shown.
    setShowWithoutActivating(!playertexts::prefBool(PREFID_VIDEO_ON_TOP, true));
    addIcon();
    m_videoPanel = new VideoPanel(getContentPanel());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_videoPanel, 1, wxEXPAND);
    getContentPanel()->SetSizer(sizer);
    setTitle(wxString());
    Bind(wxEVT_SIZE, &VideoDlg::onSize, this);
    Bind(wxEVT_MOVE, &VideoDlg::onMove, this);
    SetMinClientSize(wxSize(MIN_CLIENT_WIDTH, MIN_CLIENT_HEIGHT));
    adjustSizeAndPosition();
}

VideoDlg::~VideoDlg()
{
    Unbind(wxEVT_SIZE, &VideoDlg::onSize, this);
    Unbind(wxEVT_MOVE, &VideoDlg::onMove, this);
}

long VideoDlg::getWindowStyle()
{
    // Transient for the main window, so that it never opens behind it.
    long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxRESIZE_BORDER | wxCLIP_CHILDREN |
                 wxFRAME_FLOAT_ON_PARENT;
    if (playertexts::prefBool(PREFID_VIDEO_ON_TOP, true)) {
        style |= wxSTAY_ON_TOP;
    }
    return style;
}

void VideoDlg::setPlayer(Player* player)
{
    m_player = player;
    // The panel gets null when the player is not an MPVPlayer, while the render size still goes to
    // the player given here.
    m_videoPanel->setPlayer(dynamic_cast<MPVPlayer*>(player));
}

void VideoDlg::setVideoRatio(double ratio)
{
    // A zero or negative ratio cannot be fitted to, so the previous one stays in force.
    if (ratio <= 0) {
        return;
    }
    m_videoRatio = ratio;
    adjustSizeAndPosition();
}

void VideoDlg::setTitle(const wxString& title)
{
    SetTitle(title.empty() ? playertexts::text("VIDEO_WINDOW_TITLE") : title);
}

void VideoDlg::beforeOpen()
{
    if (m_placed) {
        return;
    }
    // Set even when no main window is found. Later openings therefore keep the place where the
    // user left the window.
    m_placed = true;
    if (wxWindow* main = wxWindow::FindWindowById(MAIN_FRAME_ID); main != nullptr) {
        alignTo(main, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, wxDOWN);
    }
}

void VideoDlg::adjustSizeAndPosition()
{
    const wxSize client = GetClientSize();
    const wxPoint position = GetPosition();
    const wxSize size = geometry::adjustSizeToAspectRatioWithMinimum(
        client, m_videoRatio, wxSize(MIN_CLIENT_WIDTH, MIN_CLIENT_HEIGHT));
    // A dragged left (top) edge keeps the right (bottom) edge where the drag left it. The
    // toolkit may report the move before the resize, so the edge is taken from the current
    // geometry rather than from the last move event.
    wxPoint target = position;
    // Both the position and the size must have changed, since a plain move or a drag of the right
    // edge changes only one. Example: the left edge goes from 100 to 60 and the width from 400 to
    // 440. If the fitted width is 420, x becomes 60 + 440 - 420 = 80, and the right edge stays at
    // 500.
    if (position.x != m_lastAdjustedPos.x && client.x != m_lastClientSize.x) {
        target = wxPoint(position.x + client.x - size.x, position.y);
    } else if (position.y != m_lastAdjustedPos.y && client.y != m_lastClientSize.y) {
        target = wxPoint(position.x, position.y + client.y - size.y);
    }
    if (size != client) {
        // Set before SetClientSize, because the size event may arrive during that call.
        m_ignoreNextSize = true;
    }
    SetClientSize(size);
    // Until a first move event has come in, the position is left alone.
    if (m_lastPos != wxDefaultPosition) {
        setPosition(target, false);
        m_lastPos = target;
    }
    m_lastClientSize = GetClientSize();
    m_lastAdjustedPos = GetPosition();
}

void VideoDlg::onSize(wxSizeEvent& event)
{
    if (m_ignoreNextSize) {
        m_ignoreNextSize = false;
    } else {
        adjustSizeAndPosition();
        if (m_player != nullptr) {
            m_player->setRenderSize(m_lastClientSize.x, m_lastClientSize.y);
        }
    }
    event.Skip();
}

void VideoDlg::onMove(wxMoveEvent& event)
{
    m_lastPos = event.GetPosition();
    event.Skip();
}
