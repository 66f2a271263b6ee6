// Gallery pages of the main window's building blocks: the status line in its states and the mode
// switch.
#include "GalleryPage.h"

#include "gui/frame/StatusCtrl.h"
#include "gui/styles/Colours.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <vector>

namespace {

// As in the main window.
const wxColour STATUS_BACKGROUND_CLR = HEADER_BG_CLR;

/// One status line per state: a plain text, a cut text, an error, a progress with a short and
/// with a long text, and the narrow line of the extra-small element style's room.
void fillStatusLines(wxPanel* page)
{
    page->SetBackgroundColour(STATUS_BACKGROUND_CLR);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    struct Line {
        const char* text;
        int value;
        wxColour colour;
        int width;
    };
    const Line lines[] = {
        {"Project saved", -1, wxNullColour, 420},
        {"Loading the project: every text, every code and every memo of the interviews", -1,
         wxNullColour, 420},
        {"The project could not be saved", -1, STATUS_ALERT_CLR, 420},
        {"Saving", 75, wxNullColour, 420},
        {"Searching all texts for every passage with the term", 40, wxNullColour, 420},
        {"Rendering the transcript", 10, wxNullColour, 160},
    };
    for (const Line& line : lines) {
        auto* status = new StatusCtrl(page, wxID_ANY, line.width);
        status->SetBackgroundColour(STATUS_BACKGROUND_CLR);
        status->SetForegroundColour(STATUS_NORMAL_CLR);
        status->setStatusText(line.text, 0, line.value, line.colour);
        sizer->Add(status, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    }
    page->SetSizer(sizer);
}

}  // namespace

std::vector<GalleryPage> framePages()
{
    return {
        {"frame-status-lines", wxSize(460, 340), fillStatusLines},
    };
}
