/*
 * Builds a frame that floats above its parent and has the shared dialog base set up closing and
 * icons.
 */
#include "gui/dialogs/Q7Frame.h"

#include <wx/toplevel.h>

Q7Frame::Q7Frame(wxWindow* self, wxTopLevelWindow* parent, int /*id*/, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
              wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT, "frame"),
      Q7DialogBase(self)
{
    setCloseOnW(true);
    addIcon();
}

Q7Frame::~Q7Frame() = default;
