#include "gui/pinboard/PinBoard.h"

#include "gui/styles/Colours.h"
#include "settings/PreferenceManager.h"

#include <wx/toplevel.h>

wxWeakRef<PinBoard> PinBoard::s_instance;

PinBoard* PinBoard::getInstance(wxWindow* parent)
{
    if (!s_instance) {
        s_instance = new PinBoard(parent);
    }
    return s_instance.get();
}

PinBoard::PinBoard(wxWindow* parent)
    : Q7Frame(this, wxDynamicCast(parent, wxTopLevelWindow), wxID_ANY,
              languagePrefs != nullptr ? languagePrefs->GetPref("PINBOARD") : wxString())
{
    SetBackgroundColour(WINDOW_BG_CLR);
    SetSize(wxSize(400, 600));
}
