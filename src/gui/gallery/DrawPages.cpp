// Gallery pages of the drawing library: the primitives of the drawing object, the emphasis text
// layout, the vertical label and the wrap sizer. The captions are the developers' notes on what
// each sample shows; they are no texts of the program.
#include "GalleryPage.h"

#include "gui/draw/Q7HtmlWindow.h"
#include "gui/draw/Q7VerticalLabel.h"
#include "gui/draw/WrapSizer.h"
#include "gui/draw/wxDrawingSupport.h"
#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/styles/Colours.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dc.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace {

const wxColour DRAW_SAMPLE_CLR(244, 244, 244);
// The samples' colours are named by their role, so that one role can be changed here for all
// samples at once.
const wxColour DRAW_NOTE_CLR = QUOTE_SRC_CLR;
const wxColour DRAW_FRAME_CLR = BUTTON_BORDER_CLR;
const wxColour DRAW_DARK_CLR = WINDOW_BG_CLR;

constexpr FontName DRAW_HEADING_FONT = FONT_14;
constexpr FontName DRAW_NOTE_FONT = FONT_25;
constexpr FontName DRAW_SAMPLE_FONT = FONT_15;

/// A self-drawn window that paints a page's samples through the drawing object.
class Canvas : public wxWindow, public wxDrawingSupport {
public:
    using Painter = std::function<void(const Canvas&)>;

    // wxWindow stands first in the list of bases and is therefore constructed before
    // wxDrawingSupport, which is handed this window.
    Canvas(wxWindow* parent, Painter painter)
        : wxWindow(parent, wxID_ANY), wxDrawingSupport(this), m_painter(std::move(painter))
    {
        // Nothing is erased before a paint in this style; draw covers the whole client area first
        // instead.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    }

    // The background has to come first, as it would cover the samples. The painter gets a const
    // canvas: it can draw on it but not change it.
    void draw() override
    {
        drawRectangle(wxRect(GetClientSize()), PAGE_CLR);
        m_painter(*this);
    }

    void heading(const wxString& text, int y) const
    {
        // The left edge of 16 is that of column 0 in cellX, so headings line up with the samples.
        drawText(text, DRAW_HEADING_FONT, LABEL_CLR, wxPoint(16, y));
    }

    /// A note centred under a sample of `width` at `x`.
    void note(const wxString& text, int x, int y, int width) const
    {
        drawText(text, DRAW_NOTE_FONT, DRAW_NOTE_CLR, wxRect(x, y, width, 16));
    }

private:
    Painter m_painter;
};

/// Fills the page with the one window that `make` creates on it.
std::function<void(wxPanel*)> wholePage(std::function<wxWindow*(wxPanel*)> make)
{
    // The returned function owns `make` through the move, so it stays usable after wholePage has
    // returned. Proportion 1 with wxEXPAND gives the window the whole page.
    return [make = std::move(make)](wxPanel* page) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(make(page), 1, wxEXPAND);
        page->SetSizer(sizer);
    };
}

// Primitives: one row per kind, samples 72 wide at a pitch of 96.
constexpr int CELL = 96;
// The pitch leaves 24 between samples. Notes start 12 to the left of a sample and are 24 wider,
// thus 96 wide, so neighbouring notes meet without overlapping.
constexpr int SAMPLE_W = 72;
constexpr int SAMPLE_H = 44;

// Column 0 starts at 16 and column 6 at 592, where its sample ends at 664. An eighth column would
// run past the page's width of 700.
int cellX(int column)
{
    return 16 + column * CELL;
}

// Paints four bands whose headings stand 100 apart, at 8, 108, 208 and 308. The positions are
// fixed: the last notes end at 394 on a page 410 high, so another band needs a higher page in
// drawPages.
void paintPrimitives(const Canvas& c)
{
    // Serves two tables. `width` is the border's width in the first and the corner radius in the
    // second; `directions` names the sides with a border, then the squared sides.
    struct Sides {
        int directions;
        int width;
        const char* note;
    };
    c.heading("Borders on chosen sides", 8);
    const Sides borders[] = {
        {wxTOP, 1, "top"},
        {wxBOTTOM, 1, "bottom"},
        {wxLEFT | wxRIGHT, 1, "left, right"},
        {wxTOP | wxLEFT, 1, "top, left"},
        {wxALL, 1, "all"},
        {wxALL, 3, "all, width 3"},
        {0, 1, "none"},
    };
    for (int i = 0; i < static_cast<int>(std::size(borders)); ++i) {
        const wxRect sample(cellX(i), 34, SAMPLE_W, SAMPLE_H);
        // The fill is drawn before the border, which it would otherwise cover. With directions 0
        // the fill is all that shows.
        c.drawRectangle(sample, DRAW_SAMPLE_CLR);
        c.drawBorder(sample, LABEL_CLR, borders[i].directions, borders[i].width);
        c.note(borders[i].note, sample.x - 12, 82, SAMPLE_W + 24);
    }

    c.heading("Rounded rectangles with squared sides", 108);
    // Directions 0 leaves all four corners round. A radius of 22 is half the sample's height of
    // 44, so the side that is not squared ends in a half circle.
    const Sides squared[] = {
        {0, 12, "radius 12"},
        {wxLEFT, 12, "left"},
        {wxRIGHT, 12, "right"},
        {wxTOP, 12, "top"},
        {wxBOTTOM, 12, "bottom"},
        {wxLEFT | wxTOP, 12, "left, top"},
        {wxLEFT, 22, "radius 22, left"},
    };
    for (int i = 0; i < static_cast<int>(std::size(squared)); ++i) {
        const wxRect sample(cellX(i), 134, SAMPLE_W, SAMPLE_H);
        c.drawRoundedRectangle(sample, Q7_ORANGE, squared[i].width, squared[i].directions);
        c.note(squared[i].note, sample.x - 12, 182, SAMPLE_W + 24);
    }

    c.heading("Circles and lines", 208);
    // The centre line of samples that reach from 234 to 278, placed under their heading as in the
    // bands above. Adding 36, half a sample's width, centres a circle in its cell.
    const int middle = 256;
    c.drawCircle(wxPoint(cellX(0) + 36, middle), 20, Q7_ORANGE, LABEL_CLR);
    c.note("fill, border", cellX(0) - 12, 282, SAMPLE_W + 24);
    c.drawCircle(wxPoint(cellX(1) + 36, middle), 14, BG_CLR_BLUE, DRAW_DARK_CLR);
    c.note("radius 14", cellX(1) - 12, 282, SAMPLE_W + 24);
    // This circle and the next are given no border colour, unlike the two before them.
    c.drawCircle(wxPoint(cellX(2) + 36, middle), 8, LABEL_CLR);
    c.note("radius 8", cellX(2) - 12, 282, SAMPLE_W + 24);
    c.drawCircle(wxPoint(cellX(3) + 36, middle), 3, Q7_ORANGE);
    c.note("radius 3", cellX(3) - 12, 282, SAMPLE_W + 24);
    // Rises from the lower left to the upper right, from 274 to 238. The next line has the same
    // slope, so the two differ in width alone.
    c.drawLine(wxPoint(cellX(4), middle + 18), wxPoint(cellX(4) + SAMPLE_W, middle - 18), LABEL_CLR,
               1);
    c.note("line, width 1", cellX(4) - 12, 282, SAMPLE_W + 24);
    c.drawLine(wxPoint(cellX(5), middle + 18), wxPoint(cellX(5) + SAMPLE_W, middle - 18), LABEL_CLR,
               3);
    c.note("line, width 3", cellX(5) - 12, 282, SAMPLE_W + 24);

    c.heading("Images at several opacities", 308);
    const int opacities[] = {100, 75, 50, 25};
    const wxSize icon(32, 32);
    // Starts at 388 and is 288 wide, which is room for four cells of 72. The cells on the light
    // ground end at 304, so the two groups stay apart.
    const wxRect dark(cellX(4) - 12, 330, 3 * CELL, 70);
    c.drawRectangle(dark, DRAW_DARK_CLR);
    for (int i = 0; i < static_cast<int>(std::size(opacities)); ++i) {
        // The doubled sign prints one per cent sign, as in "75 %".
        const wxString percent = wxString::Format("%d %%", opacities[i]);
        const int x = 16 + i * 72;
        // An offset of 20 centres an icon of 32 in its cell of 72. The same opacity is drawn on
        // the light ground and then on the dark one.
        c.drawBitmap(ImageResources::DELETE_RED, icon, opacities[i], wxPoint(x + 20, 340));
        c.note(percent, x, 378, 72);
        const int darkX = dark.x + i * 72;
        c.drawBitmap(ImageResources::INFO_WHITE, icon, opacities[i], wxPoint(darkX + 20, 340));
        c.drawText(percent, DRAW_NOTE_FONT, PAGE_CLR, wxRect(darkX, 378, 72, 16));
    }
}

// Text layouts: a frame marks the width each layout was made for.
struct TextSample {
    const char* note;
    const char* text;
    int width;
    // The most lines the layout may have; text beyond them is cut.
    int maxLines;
    wxAlignment alignment;
};

// Used by three samples, so that line limit and alignment can be compared on the same words.
const char* const CODING =
    "Coding marks <em>interview passages</em> line by line, and every painted row wraps its "
    "text at the blanks between words.";

// Takes each sample through the same steps: write the note, break the text into lines, draw a
// frame from the measured size, then draw the lines into it. Samples go in pairs, the even ones
// left and the odd ones right.
void paintTextLayouts(const Canvas& c)
{
    const TextSample samples[] = {
        {"wrapped, left aligned, with emphasis", CODING, 300, 4, wxALIGN_LEFT},
        {"cut with \u2026 at two lines", CODING, 300, 2, wxALIGN_LEFT},
        {"centred",
         "Centred lines share the <em>free space</em> evenly on both sides of the words.", 300, 3,
         wxALIGN_CENTER_HORIZONTAL},
        {"right aligned, cut at two lines", CODING, 300, 2, wxALIGN_RIGHT},
        {"one line: the \u2026 fits beside the words",
         "A <em>single line</em> ends in an ellipsis when its words do not fit", 300, 1,
         wxALIGN_LEFT},
        {"a long word broken by characters",
         "Forschungsdatenmanagementplanvorlagenverzeichnis is one word", 200, 3, wxALIGN_LEFT},
        {"line breaks \\r\\n and a lone \\r", "First paragraph\r\nsecond paragraph\rthird one", 300,
         3, wxALIGN_LEFT},
        {"an unclosed <em> stays in the text", "An <em>unclosed mark stays as it was typed", 300, 2,
         wxALIGN_LEFT},
    };
    wxDC* dc = c.getDc();
    dc->SetFont(*Fonts::getFont(DRAW_SAMPLE_FONT));
    int rowTop = 12;
    int rowHeight = 0;
    for (int i = 0; i < static_cast<int>(std::size(samples)); ++i) {
        const TextSample& sample = samples[i];
        // A frame is at most 310 wide, so the left column ends at 326 and the right one at 666,
        // within the page's 700.
        const int x = i % 2 == 0 ? 16 : 356;
        // The notes and texts are UTF-8, some with an ellipsis sign. A plain conversion from char
        // would go by the current locale.
        c.drawText(wxString::FromUTF8(sample.note), DRAW_NOTE_FONT, DRAW_NOTE_CLR,
                   wxPoint(x, rowTop));
        // Set again for each sample: the note was just drawn in another font, and tokenizeText is
        // handed this DC to measure with.
        dc->SetFont(*Fonts::getFont(DRAW_SAMPLE_FONT));
        dc->SetTextForeground(LABEL_CLR);
        const DrawingSupport::TokenInfo layout =
            c.tokenizeText(dc, wxString::FromUTF8(sample.text), sample.width, sample.maxLines);
        // Leaves 5 pixels around the text on each side. Three lines of 18 would give a height of 3
        // * 18 + 10 = 64.
        const wxRect frame(x, rowTop + 20, sample.width + 10,
                           layout.lineCount * layout.lineHeight + 10);
        c.drawBorder(frame, DRAW_FRAME_CLR, wxALL);
        c.drawText(dc, layout, false, frame.GetPosition() + wxPoint(5, 5), sample.alignment,
                   ACCENT_TEXT_ON_LIGHT_BG_CLR);
        // Keeps the lower end of the taller frame in the pair. Frames of 64 and 46 reach 83 and 65
        // below rowTop, so the next pair starts 83 + 18 = 101 further down.
        rowHeight = std::max(rowHeight, frame.GetBottom() - rowTop);
        if (i % 2 == 1) {
            rowTop += rowHeight + 18;
            rowHeight = 0;
        }
    }
}

void fillVerticalLabels(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Adds a line one pixel wide to the row; its height is left open and comes from wxEXPAND.
    // Lines between the labels make the width of each label visible.
    const auto separator = [page, row] {
        auto* line = new wxPanel(page, wxID_ANY, wxDefaultPosition, wxSize(1, -1));
        line->SetBackgroundColour(DRAW_FRAME_CLR);
        row->Add(line, 0, wxEXPAND);
    };
    separator();
    row->Add(new Q7VerticalLabel(page, "Interviews"), 0, wxEXPAND);
    separator();
    // Gets the same height as the short labels, 208 of the page's 240 after the borders, to show
    // how the label treats a long text.
    row->Add(new Q7VerticalLabel(page, "Field notes of the second visit to the archive"), 0,
             wxEXPAND);
    separator();
    auto* memos = new Q7VerticalLabel(page, "Memos");
    memos->setFont(FONT_33);
    row->Add(memos, 0, wxEXPAND);
    separator();
    // Carries a second, shorter text for the extra small size.
    row->Add(new Q7VerticalLabel(page, BaseSize<wxString>("Documents").xsmall("Docs")), 0,
             wxEXPAND);
    separator();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(row, 1, wxALL, 16);
    page->SetSizer(sizer);
}

// Fills one wrap sizer with controls of differing kinds, widths and heights, to show how rows are
// broken and how controls are aligned within a row.
void fillWrapSizer(wxPanel* page)
{
    // The controls are children of this panel and not of the page, because the panel's own sizer
    // lays them out.
    auto* area = new wxPanel(page);
    area->SetBackgroundColour(PAGE_CLR);
    auto* wrap = new WrapSizer(wxALIGN_CENTER_HORIZONTAL);
    wrap->setGaps(8, 8);
    const auto add = [wrap](wxWindow* control) { wrap->Add(control, 0, wxALIGN_CENTER_VERTICAL); };
    add(new wxButton(area, wxID_ANY, "Open"));
    add(new wxButton(area, wxID_ANY, "Save"));
    add(new wxButton(area, wxID_ANY, "Export"));
    add(new wxCheckBox(area, wxID_ANY, "Space-saving mode"));
    add(new wxStaticText(area, wxID_ANY, "Zoom"));
    auto* zoom = new wxChoice(area, wxID_ANY);
    zoom->Append({"100 %", "125 %", "150 %"});
    // A wxChoice has no selection at first and would show an empty field.
    zoom->SetSelection(0);
    add(zoom);
    auto* search = new wxTextCtrl(area, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1));
    // The hint shows as long as the field is empty.
    search->SetHint("Search codes");
    add(search);
    add(new wxToggleButton(area, wxID_ANY, "Bold"));
    // wxRB_GROUP starts a group that the next radio button joins, so one of the two can be chosen
    // at a time.
    add(new wxRadioButton(area, wxID_ANY, "Text", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    add(new wxRadioButton(area, wxID_ANY, "Media"));
    add(new wxButton(area, wxID_ANY, "Apply"));
    auto* inner = new wxBoxSizer(wxVERTICAL);
    // With borders of 12 here and around the panel, 520 - 48 = 472 pixels remain for the wrap
    // sizer to break its rows at.
    inner->Add(wrap, 1, wxEXPAND | wxALL, 12);
    area->SetSizer(inner);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(area, 1, wxEXPAND | wxALL, 12);
    page->SetSizer(sizer);
}

void fillHtml(wxPanel* page)
{
    auto* html = new Q7HtmlWindow(page, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize);
    html->SetBackgroundColour(*wxWHITE);
    wxString body = "<h3>Terms of the transcription service</h3>";
    // Repeats one paragraph under eight numbers to get a longer text with headings, bold and
    // italic parts.
    for (int section = 1; section <= 8; ++section) {
        body += wxString::Format(
            "<p><b>%d. Section</b> Recordings you upload are transcribed and kept for thirty "
            "days, then deleted. <i>Speaker names</i> stay on your machine; only the audio "
            "leaves it.</p>",
            section);
    }
    // The text is put together first and set once, since SetPage replaces the whole content at
    // each call.
    html->SetPage(body);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html, 1, wxEXPAND | wxALL, 12);
    page->SetSizer(sizer);
}

}  // namespace

std::vector<GalleryPage> drawPages()
{
    // The two canvas pages go through wholePage, which needs just a function that creates their
    // window; the others build their own sizers. The painters use fixed positions, so these sizes
    // must fit them.
    return {
        {"primitives", wxSize(700, 410),
         wholePage([](wxPanel* page) { return new Canvas(page, paintPrimitives); })},
        {"text", wxSize(700, 430),
         wholePage([](wxPanel* page) { return new Canvas(page, paintTextLayouts); })},
        {"vertical-label", wxSize(240, 240), fillVerticalLabels},
        {"wrap-sizer", wxSize(520, 180), fillWrapSizer},
        {"html", wxSize(420, 300), fillHtml},
    };
}
