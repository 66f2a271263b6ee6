// q7_icon_sheet <file.png>: draws every built-in image at 48 pixels high on a dark and on a light
// background, with its name, into one PNG file so that a person can look them over.
#include "gui/images/ImageResources.h"

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

namespace {

constexpr int COLUMNS = 6;
// Holds two halves of 110 pixels, the dark one on the left and the light one on the right.
constexpr int CELL_WIDTH = 220;
// The lowest 24 pixels are kept for the name, which leaves 76 for the icon.
constexpr int CELL_HEIGHT = 100;
constexpr int ICON_HEIGHT = 48;

class SheetApp : public wxApp {
public:
    // Replaces the toolkit's own `OnInit`, which would parse the command line and reject the file
    // argument.
    bool OnInit() override { return true; }
};

void drawCell(wxMemoryDC& dc, int x, int y, const std::string& name, Q7ImageResource* image)
{
    const int half = CELL_WIDTH / 2;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(43, 43, 43)));
    dc.DrawRectangle(x, y, half, CELL_HEIGHT - 24);
    dc.SetBrush(wxBrush(wxColour(240, 240, 240)));
    dc.DrawRectangle(x + half, y, half, CELL_HEIGHT - 24);
    // Only the height is fixed; the width follows from the image's aspect ratio.
    const wxBitmap bitmap = image->getBitmapWithAlpha(wxSize(-1, ICON_HEIGHT), 100);
    if (bitmap.IsOk()) {
        // Centres the icon in the 76 pixels above the name: a height of 48 leaves 14 above and
        // below.
        const int top = y + (CELL_HEIGHT - 24 - bitmap.GetHeight()) / 2;
        dc.DrawBitmap(bitmap, x + (half - bitmap.GetWidth()) / 2, top, true);
        dc.DrawBitmap(bitmap, x + half + (half - bitmap.GetWidth()) / 2, top, true);
    }
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(wxString::FromUTF8(name), x + 4, y + CELL_HEIGHT - 20);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <file.png>\n", argv[0]);
        return 2;
    }
    // Must come before `wxEntryStart`, which uses this instance; the toolkit deletes it during
    // cleanup.
    wxApp::SetInstance(new SheetApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "cannot start the GUI library (is a display available?)\n");
        return 2;
    }
    wxInitAllImageHandlers();
    const auto& images = ImageResources::all();
    // Rounds up so that a partly filled last row counts: 13 images need (13 + 5) / 6 = 3 rows.
    const int rows = static_cast<int>((images.size() + COLUMNS - 1) / COLUMNS);
    wxBitmap sheet(COLUMNS * CELL_WIDTH, rows * CELL_HEIGHT, 24);
    int result = 0;
    {
        // The inner block ends the device context's life, which releases the bitmap before it is
        // converted and saved.
        wxMemoryDC dc(sheet);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFontInfo(9));
        for (std::size_t i = 0; i < images.size(); ++i) {
            const int column = static_cast<int>(i) % COLUMNS;
            const int row = static_cast<int>(i) / COLUMNS;
            drawCell(dc, column * CELL_WIDTH, row * CELL_HEIGHT, images[i].first, images[i].second);
        }
    }
    if (!sheet.ConvertToImage().SaveFile(wxString::FromUTF8(argv[1]), wxBITMAP_TYPE_PNG)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        result = 1;
    }
    // `wxEntryStart` was called directly instead of `wxEntry`, so the closing steps must be made
    // by hand too.
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
