// Gallery pages of the painted framework: sizers, state colours, a quarter-turned element, an
// absolute overlay, the wrap sizer of characters, the canvas panel with its bars and the generic
// elements. Each page is one canvas (or canvas panel) holding a painted tree. The captions are
// the developers' notes on what each sample shows; they are no texts of the program.
#include "GalleryPage.h"

#include "gui/fonts/Fonts.h"
#include "gui/images/ImageResources.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedArea.h"
#include "gui/painted/PaintedBoxSizer.h"
#include "gui/painted/PaintedButton.h"
#include "gui/painted/PaintedCell.h"
#include "gui/painted/PaintedChar.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/painted/PaintedHyperlink.h"
#include "gui/painted/PaintedImage.h"
#include "gui/painted/PaintedLabel.h"
#include "gui/painted/PaintedSpacer.h"
#include "gui/painted/PaintedSwitch.h"
#include "gui/painted/PaintedToolBar.h"
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/painted/Q7Canvas.h"
#include "gui/painted/Q7CanvasPanel.h"
#include "gui/painted/TableCellLabelProvider.h"
#include "gui/painted/TableCellToolTipProvider.h"
#include "gui/pgf/utils/EditorFontContext.h"
#include "gui/styles/Colours.h"
#include "gui/styles/Styles.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The samples draw on this small palette so that a colour keeps its role across pages. FRAME_CLR,
// for instance, serves the posts of the alignment row, the rules under wrapped text, the cell
// borders and the frame of the canvas panel.
const wxColour SAMPLE_CLR(232, 232, 232);
const wxColour NOTE_CLR = QUOTE_SRC_CLR;
const wxColour FRAME_CLR = BUTTON_BORDER_CLR;
const wxColour DARK_CLR = WINDOW_BG_CLR;
const wxColour LIGHT_ORANGE(250, 200, 170);

constexpr FontName HEADING_FONT = FONT_14;
constexpr FontName NOTE_FONT = FONT_25;
constexpr FontName SAMPLE_FONT = FONT_15;

/// Builds the painted tree of a page; shared style records go through `canvas` so that they
/// are scaled with it and freed with it.
using TreeBuilder = std::function<PaintedSizer*(Q7Canvas& canvas)>;

/// A record shared by several elements of one canvas.
Styles* shared(Q7Canvas& canvas, Styles* styles)
{
    // Registering has to happen for a record that several elements point to; a record made for a
    // single element, as in text(), is handed straight to that element instead. The pointer comes
    // back so that creating and registering fit in one expression.
    canvas.addSharedStyles(styles);
    return styles;
}

// Each call makes a fresh style record for its label. Callers rely on this: they go on to change
// margins, width, rotation or padding through getStyles() without touching any other label.
PaintedLabel* text(const wxString& content, FontName font, const wxColour& colour)
{
    auto* styles = new Styles();
    styles->setFont(font);
    styles->setForegroundColor(colour);
    styles->setContentAlignment(wxALIGN_LEFT | wxALIGN_TOP);
    return new PaintedLabel(styles, content, "");
}

// The margins are set on the label's own record, so headings stand apart from the sample above and
// below although the root column itself leaves a space of only 2.
PaintedLabel* heading(const wxString& content)
{
    PaintedLabel* label = text(content, HEADING_FONT, LABEL_CLR);
    label->getStyles()->setScaledMarginTop(10).setScaledMarginBottom(6);
    return label;
}

PaintedLabel* note(const wxString& content)
{
    PaintedLabel* label = text(content, NOTE_FONT, NOTE_CLR);
    label->getStyles()->setScaledMarginTop(4);
    return label;
}

/// A coloured block of a fixed size.
PaintedArea* block(wxSize size, const wxColour& colour)
{
    // A side given as -1 has no fixed length. Callers combine it with a proportion along the box
    // or with expansion across it, as in wxSize(-1, 40) for a stretching block and wxSize(80, -1)
    // for one that fills the row's height.
    return new PaintedArea(BaseSize<wxSize>(size), colour);
}

// The sizer gets a style record of its own, so callers may afterwards set a width, height or
// padding on it. A fixed width or height matters where children stretch or align, because it gives
// them room to share.
PaintedBoxSizer* box(wxOrientation orientation, int space)
{
    auto* sizer = PaintedBoxSizer::create(new Styles(), 8, orientation, false);
    sizer->getStyles()->setScaledSpace(space);
    return sizer;
}

/// The page's content column.
PaintedBoxSizer* rootColumn()
{
    return box(wxVERTICAL, 2);
}

/// The content moved 16 right and down by spacers, off the window's edges.
PaintedSizer* withMargin(PaintedSizer* content)
{
    // The row puts a spacer of 16 before the content and the column one of 6 above it. Both boxes
    // have a space of 0, so the spacers alone set the offset; nothing is reserved at the right or
    // the bottom.
    PaintedBoxSizer* row = box(wxHORIZONTAL, 0);
    row->addPainted(PaintedSpacer::create(BaseSize<int>(16)));
    row->addSizer(content);
    PaintedBoxSizer* column = box(wxVERTICAL, 0);
    column->addPainted(PaintedSpacer::create(BaseSize<int>(6)));
    column->addSizer(row);
    return column;
}

/// A sample with its note centred below it.
PaintedBoxSizer* withNote(LayoutSupport* sample, const wxString& caption)
{
    // The box leaves no space of its own, so the gap between sample and caption is just the top
    // margin of 4 that note() sets. The sample is taken as LayoutSupport because callers pass
    // whole sizers, such as the button pair or the table grid, as well as single elements.
    PaintedBoxSizer* column = box(wxVERTICAL, 0);
    column->add(sample);
    PaintedLabel* label = note(caption);
    label->getStyles()->setLayoutAlignment(wxALIGN_CENTER_HORIZONTAL);
    column->addPainted(label);
    return column;
}

// The canvas must exist, with its parent, before `build` runs: builders register shared records on
// it, take its painted panel for a tool bar or bind to its parent window. The finished tree is
// then given the page's margin and set as the canvas's sizer.
Q7Canvas* makeCanvas(wxWindow* parent, const TreeBuilder& build)
{
    auto* canvas = new Q7Canvas(parent, wxID_ANY, 0, "gallery", false);
    canvas->SetBackgroundColour(PAGE_CLR);
    canvas->setSizer(withMargin(build(*canvas)));
    // Lays the tree out whenever the page gives the canvas its size.
    canvas->setAutoLayout(true);
    return canvas;
}

/// Fills the page with one canvas showing the tree that `build` makes.
std::function<void(wxPanel*)> canvasPage(TreeBuilder build)
{
    // The builder is moved into the returned function and stays there unchanged, so each call
    // makes a new canvas and a new tree for the page it is given.
    return [build = std::move(build)](wxPanel* page) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        Q7Canvas* canvas = makeCanvas(page, build);
        sizer->Add(canvas, 1, wxEXPAND);
        page->SetSizer(sizer);
        // The order counts: the page's layout first gives the canvas its size, and only then can
        // the painted tree be laid out against that size.
        page->Layout();
        canvas->layout(false, LayoutMode::Force);
    };
}

// Sizers ------------------------------------------------------------------------------------

PaintedSizer* buildSizers(Q7Canvas&)
{
    PaintedBoxSizer* root = rootColumn();
    root->addPainted(heading("Horizontal box, space 4: fixed, stretch 1 and stretch 2"));
    PaintedBoxSizer* stretch = box(wxHORIZONTAL, 4);
    // The fixed width gives the stretching blocks something to share. Of 560, the fixed block
    // takes 80 and the two gaps of 4 take 8, which leaves 472: about 157 for proportion 1 and 315
    // for proportion 2.
    stretch->getStyles()->setScaledWidth(560);
    stretch->addPainted(block(wxSize(80, 40), BG_CLR_BLUE));
    PaintedArea* one = block(wxSize(-1, 40), LIGHT_ORANGE);
    one->getStyles()->setProportion(1);
    stretch->addPainted(one);
    PaintedArea* two = block(wxSize(-1, 40), Q7_ORANGE);
    two->getStyles()->setProportion(2);
    stretch->addPainted(two);
    root->addSizer(stretch);
    root->addPainted(note("80 fixed, then the rest shared 1 : 2"));

    root->addPainted(heading("Alignment across a row 60 high: top, centre, bottom, expanded"));
    PaintedBoxSizer* aligned = box(wxHORIZONTAL, 12);
    // The row must be higher than its samples for the alignment to show. A block 20 high in a row
    // of 60 starts at 0 when aligned to the top, at 20 when centred and at 40 at the bottom. The
    // thin posts at both ends mark the full height.
    aligned->getStyles()->setScaledHeight(60);
    aligned->addPainted(block(wxSize(4, 60), FRAME_CLR));
    const int alignments[] = {wxALIGN_TOP, wxALIGN_CENTER_VERTICAL, wxALIGN_BOTTOM};
    for (int alignment : alignments) {
        PaintedArea* sample = block(wxSize(80, 20), BG_CLR_BLUE);
        sample->getStyles()->setLayoutAlignment(alignment);
        aligned->addPainted(sample);
    }
    PaintedArea* expanded = block(wxSize(80, -1), Q7_ORANGE);
    expanded->getStyles()->setExpand(true);
    aligned->addPainted(expanded);
    aligned->addPainted(block(wxSize(4, 60), FRAME_CLR));
    root->addSizer(aligned);

    root->addPainted(heading("Nested: a column of rows, the middle row stretches its last item"));
    PaintedBoxSizer* outer = box(wxVERTICAL, 6);
    outer->getStyles()->setScaledWidth(560);
    // Row 0 has one block before its last item, row 1 two and row 2 three. Rows 0 and 2 keep their
    // natural width: 60 + 6 + 40 = 106 and 3 * 60 + 3 * 6 + 40 = 238.
    for (int row = 0; row < 3; ++row) {
        PaintedBoxSizer* inner = box(wxHORIZONTAL, 6);
        for (int column = 0; column <= row; ++column) {
            inner->addPainted(block(wxSize(60, 24), column % 2 == 0 ? BG_CLR_BLUE : SAMPLE_CLR));
        }
        PaintedArea* rest = block(wxSize(row == 1 ? -1 : 40, 24), LIGHT_ORANGE);
        // Both settings are needed. Expanding the row makes it 560 wide, and the proportion hands
        // the spare width to the last item: 560 less two blocks of 60 and two gaps of 6 leaves
        // 428. Without the expansion the row would have no spare width to give.
        if (row == 1) {
            rest->getStyles()->setProportion(1);
            inner->getStyles()->setExpand(true);
        }
        inner->addPainted(rest);
        outer->addSizer(inner);
    }
    root->addSizer(outer);
    root->addPainted(note("only the expanded middle row spans the column's 560"));
    return root;
}

// State colours -----------------------------------------------------------------------------

enum class SampleState { Normal, Hovered, Selected, Disabled, Dragged };

// Returns a new record on each call, with the same values. The samples therefore differ in their
// state and not in their styles, while each label can still be given its size through its own
// record.
Styles* stateStyles()
{
    auto* styles = new Styles();
    styles->setFont(SAMPLE_FONT);
    styles->setPadding(12);
    styles->setBackgroundColor(SAMPLE_CLR)
        .setBackgroundColorHovered(LIGHT_ORANGE)
        .setBackgroundColorSelected(Q7_ORANGE)
        .setBackgroundColorDisabled(wxColour(246, 246, 246))
        .setBackgroundColorDragging(BG_CLR_BLUE);
    styles->setForegroundColor(LABEL_CLR)
        .setForegroundColorSelected(TEXT_ON_ACCENT_CLR)
        .setForegroundColorDisabled(DRAG_LABEL_CLR);
    styles->setBorderColor(FRAME_CLR).setBorderColorHovered(Q7_ORANGE);
    return styles;
}

// The state is set on the label and not in its styles, so a caller can add a second state to the
// returned label, as the combined samples do. The fixed size keeps the samples equal whatever the
// length of their captions.
PaintedLabel* stateSample(const wxString& caption, SampleState state)
{
    auto* label = new PaintedLabel(stateStyles(), caption, "");
    label->getStyles()->setScaledWidth(120).setScaledHeight(44);
    switch (state) {
    case SampleState::Normal:
        break;
    case SampleState::Hovered:
        label->setHovered(SCOPE_FULL);
        break;
    case SampleState::Selected:
        label->setSelected(true);
        break;
    case SampleState::Disabled:
        label->setEnabled(false);
        break;
    case SampleState::Dragged:
        label->setActiveDragElement(true);
        break;
    }
    return label;
}

PaintedSizer* buildStates(Q7Canvas& canvas)
{
    // A canvas that goes leaves an element being dragged to its drag; these only show the look,
    // so they stop being dragged while the page, and the canvas with it, is destroyed.
    std::vector<PaintedLabel*> dragged;
    PaintedBoxSizer* root = rootColumn();
    root->addPainted(heading("One style record, five states"));
    PaintedBoxSizer* row = box(wxHORIZONTAL, 12);
    struct Sample {
        const char* caption;
        const char* note;
        SampleState state;
    };
    const Sample samples[] = {
        {"Normal", "background", SampleState::Normal},
        {"Hovered", "hovered colour", SampleState::Hovered},
        {"Selected", "selected colours", SampleState::Selected},
        {"Disabled", "disabled colours", SampleState::Disabled},
        {"Dragged", "dragging colour", SampleState::Dragged},
    };
    for (const Sample& sample : samples) {
        PaintedLabel* label = stateSample(sample.caption, sample.state);
        // Each label put into the dragged state has to be in this list, or the handler below will
        // not reset it. The loop adds one and the combined sample further down adds the other.
        if (sample.state == SampleState::Dragged) {
            dragged.push_back(label);
        }
        row->addSizer(withNote(label, sample.note));
    }
    root->addSizer(row);

    root->addPainted(heading("Disabled wins over selected, dragged over hovered"));
    PaintedBoxSizer* combined = box(wxHORIZONTAL, 12);
    PaintedLabel* disabledSelected = stateSample("Both", SampleState::Selected);
    // The sample comes back selected and is disabled on top, so both states are set at once and
    // the picture shows which colours win.
    disabledSelected->setEnabled(false);
    combined->addSizer(withNote(disabledSelected, "disabled and selected"));
    PaintedLabel* draggedHovered = stateSample("Both", SampleState::Dragged);
    draggedHovered->setHovered(SCOPE_FULL);
    dragged.push_back(draggedHovered);
    combined->addSizer(withNote(draggedHovered, "dragged and hovered"));
    root->addSizer(combined);
    // makeCanvas() creates the canvas as a direct child of the page, so the parent here is the
    // page itself, whose destruction the handler has to catch.
    wxWindow* page = canvas.GetParent();
    // The list is captured by value because the local one is gone when the event arrives. It holds
    // plain pointers, so the handler depends on the labels still existing when the page reports
    // its own destruction.
    page->Bind(wxEVT_DESTROY, [page, dragged](wxWindowDestroyEvent& event) {
        // Destroy events are command events and travel up from child windows, so the page also
        // receives those of its children. The test lets only the page's own event reset the
        // labels.
        if (event.GetEventObject() == page) {
            for (PaintedLabel* label : dragged) {
                label->setActiveDragElement(false);
            }
        }
        event.Skip();
    });
    return root;
}

// Turned element and absolute overlay -------------------------------------------------------

PaintedSizer* buildTurned(Q7Canvas&)
{
    PaintedBoxSizer* root = rootColumn();
    root->addPainted(heading("Column headers turned a quarter (rotation -90)"));
    PaintedBoxSizer* headers = box(wxHORIZONTAL, 2);
    const char* const names[] = {"Interviews", "Field notes", "Memos of the second visit"};
    for (const char* name : names) {
        PaintedLabel* header = text(name, SAMPLE_FONT, LABEL_CLR);
        header->getStyles()->setRotate(-90);
        header->getStyles()->setBackgroundColor(SAMPLE_CLR).setPadding(6);
        header->getStyles()->setContentAlignment(wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
        headers->addPainted(header);
    }
    PaintedLabel* plain = text("unturned", SAMPLE_FONT, LABEL_CLR);
    plain->getStyles()->setBackgroundColor(BG_CLR_BLUE).setPadding(6);
    // The turned headers set the height of the row, the longest name being the tallest. Aligned to
    // the bottom, the plain label stands on the same lower edge as they do.
    plain->getStyles()->setLayoutAlignment(wxALIGN_BOTTOM);
    headers->addPainted(plain);
    root->addSizer(headers);
    root->addPainted(note("text reads upwards; width and height of the layout are swapped"));

    root->addPainted(heading("Absolute sizer: a badge and a note laid over a block"));
    // Children are placed by the point passed with them and may overlap or reach past the block.
    // The number given to create() matches the four items added below.
    PaintedAbsoluteSizer* overlay = PaintedAbsoluteSizer::create(4);
    overlay->addPainted(block(wxSize(240, 100), BG_CLR_BLUE), BaseSize<wxPoint>(wxPoint(0, 0)));
    PaintedArea* badge = block(wxSize(36, 36), Q7_ORANGE);
    // At x 212 and 36 wide the badge ends at 248, 8 past the block's right edge of 240. Its
    // z-index keeps it above the block without regard to the order of adding.
    badge->getStyles()->setZIndex(1);
    overlay->addPainted(badge, BaseSize<wxPoint>(wxPoint(212, 8)));
    PaintedLabel* over = text("placed at (16, 60)", SAMPLE_FONT, LABEL_CLR);
    over->getStyles()->setZIndex(1);
    overlay->addPainted(over, BaseSize<wxPoint>(wxPoint(16, 60)));
    // This block has no z-index of its own and lies above the first one because it is added later.
    // It spans 180 to 260 across and 70 to 110 down, so it sticks out of the 240 x 100 block by 20
    // and 10.
    PaintedArea* corner = block(wxSize(80, 40), LIGHT_ORANGE);
    overlay->addPainted(corner, BaseSize<wxPoint>(wxPoint(180, 70)));
    root->addSizer(overlay);
    root->addPainted(note("later items and higher z-indices are painted above"));
    return root;
}

// Wrap sizer of characters ------------------------------------------------------------------

/// A wrap sizer of one character element per character of `content`, `width` wide, on a grey
/// frame so that the width is visible. Slots: bit 0 bold, bit 1 italic, bit 2 underlined.
PaintedSizer* characters(Q7Canvas& canvas, EditorFontContext* context, const wxString& content,
                         int width)
{
    // One record serves all characters of this call, which is why it is registered with the
    // canvas. Bold and italic cannot come from it and are passed to each character through its
    // slot.
    Styles* styles = shared(canvas, new Styles());
    styles->setForegroundColor(LABEL_CLR).setBackgroundColorSelected(LIGHT_ORANGE);
    // The length counts the '*' and '_' markers too, although they make no element, so it is an
    // upper bound for the number of children.
    auto* wrap = PaintedWrapSizer::create(static_cast<int>(content.length()));
    wrap->getStyles()->setScaledWidth(width);
    // The slot is carried from character to character until a marker flips a bit. In "marks
    // *interview passages* line" it goes from 0 to 1 at the first '*' and back to 0 at the second;
    // a '_' inside bold text would give 3. Bit 2 is not set here. Markers are skipped, so they
    // cannot appear as text themselves.
    unsigned char slot = 0;
    for (wxUniChar c : content) {
        // '*' toggles bold, '_' italic: the sample text marks its own styles.
        if (c == '*') {
            slot ^= 1;
            continue;
        }
        if (c == '_') {
            slot ^= 2;
            continue;
        }
        // Line feeds are added as elements like other characters, which leaves the break to the
        // wrap sizer. The sample text is plain ASCII, so the cast to wchar_t loses nothing.
        wrap->addPainted(
            new PaintedChar(styles, context, static_cast<wchar_t>(c.GetValue()), slot));
    }
    return wrap;
}

PaintedSizer* buildWrap(Q7Canvas& canvas)
{
    // Characters do not own their font context; this one is kept for the whole run.
    static std::shared_ptr<EditorFontContext> context =
        EditorFontContextCache::get(SAMPLE_FONT, 1.0);
    PaintedBoxSizer* root = rootColumn();
    const wxString paragraph =
        "Coding marks *interview passages* line by line.\nA line feed forces a break;\n\n"
        "an empty line stays _empty_, and long lines flow on to the next line.";
    PaintedBoxSizer* columns = box(wxHORIZONTAL, 32);
    // The same paragraph is built once per width, so the two columns differ only in where the
    // lines break.
    const int widths[] = {360, 200};
    for (int width : widths) {
        PaintedBoxSizer* column = box(wxVERTICAL, 4);
        column->addPainted(heading(wxString::Format("Wrapped at %d", width)));
        column->addSizer(characters(canvas, context.get(), paragraph, width));
        // The rule is exactly as wide as the wrap sizer above it and so makes the limit visible at
        // which lines have to break.
        PaintedArea* rule = block(wxSize(width, 1), FRAME_CLR);
        column->addPainted(rule);
        columns->addSizer(column);
    }
    root->addSizer(columns);
    root->addPainted(note("one painted element per character: a line breaks where the next "
                          "character does not fit,"));
    root->addPainted(note("'\\n' forces a break, and bold and italic come from the style slot"));
    return root;
}

// Canvas panel ------------------------------------------------------------------------------

PaintedSizer* buildScrolledRows(Q7Canvas& canvas)
{
    // Two records serve all forty rows, twenty each. The loop below gives both the same font, size
    // and padding, so a change there reaches every row and the bands differ only in their
    // background.
    Styles* rowStyles = shared(canvas, new Styles());
    Styles* evenStyles = shared(canvas, new Styles());
    evenStyles->setBackgroundColor(SAMPLE_CLR);
    for (Styles* styles : {rowStyles, evenStyles}) {
        styles->setFont(SAMPLE_FONT).setForegroundColor(LABEL_CLR);
        styles->setScaledWidth(720).setScaledHeight(28).setScaledPaddingLeft(8);
        styles->setContentAlignment(wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    PaintedBoxSizer* rows = box(wxVERTICAL, 0);
    // Forty rows of 28 make a content 1120 high and 720 wide. A page of 480 x 320 leaves the panel
    // 446 x 286 after the border of 16 and the frame of 1 on each side, so the content overflows
    // in both directions.
    for (int i = 1; i <= 40; ++i) {
        auto* row = new PaintedLabel(
            i % 2 == 0 ? evenStyles : rowStyles,
            wxString::Format("Row %d of 40, 720 wide: wider and taller than the view", i), "");
        rows->addPainted(row);
    }
    return rows;
}

// This page fills itself instead of going through canvasPage(), because the canvas belongs to the
// Q7CanvasPanel. The rows become that canvas's sizer directly, without the margin other pages get.
void fillCanvasPanel(wxPanel* page)
{
    page->SetBackgroundColour(PAGE_CLR);
    // A one-pixel frame marks the panel's extent; the bars lie inside it.
    auto* frame = new wxPanel(page);
    frame->SetBackgroundColour(FRAME_CLR);
    auto* panel = new Q7CanvasPanel(frame, wxID_ANY);
    panel->SetBackgroundColour(PAGE_CLR);
    panel->getCanvas()->SetBackgroundColour(PAGE_CLR);
    panel->getCanvas()->setSizer(buildScrolledRows(*panel->getCanvas()));
    auto* inner = new wxBoxSizer(wxVERTICAL);
    // The border of 1 keeps the panel off the frame's edge, and the frame's own background shows
    // through there as the line. With a border of 0 the panel would cover it.
    inner->Add(panel, 1, wxEXPAND | wxALL, 1);
    frame->SetSizer(inner);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(frame, 1, wxEXPAND | wxALL, 16);
    page->SetSizer(sizer);
    // The steps build on each other: the windows get their sizes, then the panel lays out its
    // rows, and scrolling comes last, when there is laid-out content to move.
    page->Layout();
    panel->layout();
    panel->vscroll(200);
}

// Elements ----------------------------------------------------------------------------------

PaintedButton* button(const wxString& label, ScopeId id)
{
    return new PaintedButton(id, label, "", THEME_LIGHT_LABEL_BUTTON);
}

PaintedSizer* buildElements(Q7Canvas&)
{
    PaintedBoxSizer* root = rootColumn();
    root->addPainted(heading("Buttons (light label look)"));
    PaintedBoxSizer* buttons = box(wxHORIZONTAL, 12);
    buttons->addSizer(withNote(button("Apply", 4001), "label"));
    PaintedButton* withImage = button("Add code", 4002);
    withImage->setImage(ImageResources::PLUS_DARK, BaseSize<wxSize>(wxSize(14, 14)));
    buttons->addSizer(withNote(withImage, "image and label"));
    PaintedButton* left = button("Left", 4003);
    left->setStraightSides(wxRIGHT);
    PaintedButton* right = button("Right", 4004);
    right->setStraightSides(wxLEFT);
    // The space of 0 lets the two buttons meet at their straight sides, so they read as one
    // control. The pair is then captioned as a single sample.
    PaintedBoxSizer* pair = box(wxHORIZONTAL, 0);
    pair->addPainted(left);
    pair->addPainted(right);
    buttons->addSizer(withNote(pair, "straight inner sides"));
    PaintedButton* hovered = button("Hovered", 4005);
    // The button is hovered by its own id, the one it was created with, unlike the labels, which
    // are hovered with SCOPE_FULL. Changing one of the two numbers means changing the other.
    hovered->setHovered(4005);
    buttons->addSizer(withNote(hovered, "hovered"));
    PaintedButton* disabled = button("Disabled", 4006);
    disabled->setEnabled(false);
    buttons->addSizer(withNote(disabled, "disabled"));
    root->addSizer(buttons);

    root->addPainted(heading("Images"));
    PaintedBoxSizer* images = box(wxHORIZONTAL, 24);
    images->addSizer(withNote(
        new PaintedImage(ImageResources::MEMO_YELLOW, BaseSize<wxSize>(wxSize(24, 24)), "", 4010),
        "24 x 24"));
    images->addSizer(withNote(
        new PaintedImage(ImageResources::DELETE_RED, BaseSize<wxSize>(wxSize(32, 32)), "", 4011),
        "32 x 32"));
    // This image has the same resource and size as the one before it, so the disabled look is the
    // difference to compare. It needs a record of its own to carry the opacities.
    auto* imageStyles = new Styles();
    imageStyles->setDefaultImageResourceOpacities();
    auto* dimmed = new PaintedImage(imageStyles, ImageResources::DELETE_RED,
                                    BaseSize<wxSize>(wxSize(32, 32)), "", 4012);
    dimmed->setEnabled(false);
    images->addSizer(withNote(dimmed, "disabled"));
    root->addSizer(images);

    root->addPainted(heading("Labels"));
    PaintedBoxSizer* labels = box(wxHORIZONTAL, 24);
    PaintedLabel* emphasis =
        text("Coding marks <em>interview passages</em> line by line, and <em>painted rows</em> "
             "wrap their text.",
             SAMPLE_FONT, LABEL_CLR);
    // The emphasis record applies to the parts inside <em> and leaves the rest in the label's own
    // colour. The width set next is what makes the text wrap.
    emphasis->getEmphasisStyles()->setForegroundColor(ACCENT_TEXT_ON_LIGHT_BG_CLR);
    emphasis->getStyles()->setScaledWidth(260);
    labels->addSizer(withNote(emphasis, "wrapped at 260, with emphasis"));
    PaintedLabel* cut = text("A label cut at one line ends in an ellipsis when it is too long",
                             SAMPLE_FONT, LABEL_CLR);
    cut->setMaxLines(1);
    cut->getStyles()->setScaledWidth(220);
    labels->addSizer(withNote(cut, "one line at 220"));
    root->addSizer(labels);

    root->addPainted(heading("Hyperlinks on a dark panel"));
    PaintedBoxSizer* links = box(wxHORIZONTAL, 24);
    // The padding belongs to the links' sizer, so the dark background reaches 10 past the links on
    // each side.
    links->getStyles()->setPadding(10);
    auto* link = new PaintedHyperlink("Open the manual", "https://example.org/manual", "");
    links->addPainted(link);
    auto* hoveredLink = new PaintedHyperlink("Hovered link", "https://example.org", "");
    hoveredLink->setHovered(SCOPE_FULL);
    links->addPainted(hoveredLink);
    // The z-index keeps the links above the background that shares their sizer. The casts give
    // both list entries the type Painted*, without which the braced list would have no common type
    // to loop over.
    for (Painted* onDark : {static_cast<Painted*>(link), static_cast<Painted*>(hoveredLink)}) {
        onDark->getStyles()->setZIndex(1);
    }
    auto* dark = PaintedExpandableSizer::create(2);
    // The background has no size of its own and is set to expand, so it takes its extent from the
    // sizer it shares with the links.
    PaintedArea* background = block(wxSize(-1, -1), DARK_CLR);
    background->getStyles()->setExpand(true);
    dark->addPainted(background);
    dark->addSizer(links);
    root->addSizer(dark);
    return root;
}

// Tool bar, switch and table cells ----------------------------------------------------------

/// The labels of a small cross table: the corner, column and row headers and counts.
class SampleTable : public TableCellLabelProvider, public TableCellToolTipProvider {
public:
    // Index -1 stands for the header column or row; otherwise both indices must lie between 0 and
    // 2, as they are used on the arrays directly. The corner is tested first, since a call with
    // both at -1 would otherwise read columns[-1].
    wxString getLabel(int column, int row) override
    {
        static const char* const columns[] = {"Text 1", "Text 2", "Text 3"};
        static const char* const rows[] = {"Work", "Family", "Health"};
        if (column == -1 && row == -1) {
            return "Codes";
        }
        if (row == -1) {
            return columns[column];
        }
        if (column == -1) {
            return rows[row];
        }
        // The product is taken before the remainder, so column 1, row 1 gives 3 * 4 = 12 and 12 %
        // 11 = 1. The counts are computed from the position alone and stay the same from run to
        // run.
        return wxString::Format("%d", (column + 2) * (row + 3) % 11);
    }
    wxString getToolTip(int column, int row) override { return getLabel(column, row); }
};

PaintedSizer* buildToolBar(Q7Canvas& canvas)
{
    PaintedBoxSizer* root = rootColumn();
    root->addPainted(heading("Tool bar laid over a row"));
    // This record is registered because the bar uses it for its buttons, while the background
    // record is given to the bar alone.
    Styles* buttonStyles = shared(canvas, new Styles());
    buttonStyles->setScaledSpace(4);
    auto* backgroundStyles = new Styles();
    backgroundStyles->setBackgroundColor(SAMPLE_CLR).setPadding(4);
    auto* bar = new PaintedToolBar(&canvas.getPaintedPanel(), backgroundStyles, buttonStyles);
    bar->addToolBarButton(5004, ImageResources::PLUS_DARK, "Add", new Styles());
    bar->addToolBarButton(5009, "Fusion", "Fuse", THEME_LIGHT_LABEL_BUTTON);
    bar->addToolBarButton(4020, ImageResources::DELETE_DARK, "Delete", new Styles());
    bar->getStyles()->setZIndex(1);
    // addPanel() takes no point, unlike addPainted() on the same sizer, so the bar carries its
    // place in its own styles: 220 from the left and 5 down on a row 40 high.
    bar->getStyles()->setScaledLeft(220).setScaledTop(5);
    bar->setEnabled(true);
    PaintedAbsoluteSizer* overRow = PaintedAbsoluteSizer::create(3);
    overRow->addPainted(block(wxSize(360, 40), BG_CLR_BLUE), BaseSize<wxPoint>(wxPoint(0, 0)));
    overRow->addPainted(text("Row of a code", SAMPLE_FONT, LABEL_CLR),
                        BaseSize<wxPoint>(wxPoint(10, 10)));
    overRow->addPanel(bar);
    root->addSizer(overRow);

    root->addPainted(heading("Switch (media settings look)"));
    PaintedBoxSizer* switches = box(wxHORIZONTAL, 24);
    auto* audio = new PaintedSwitch(THEME_MEDIA_SETTINGS_SWITCH);
    audio->setLeftText("Audio");
    audio->setRightText("Video");
    audio->setParentColour(PAGE_CLR);
    audio->setSelection(PaintedSwitch::LEFT);
    switches->addSizer(withNote(audio, "left side chosen"));
    // No selection is set on this switch. Its caption relies on a new switch standing on the right
    // side, so a changed default would make the caption wrong.
    auto* video = new PaintedSwitch(THEME_MEDIA_SETTINGS_SWITCH);
    video->setLeftText("Audio");
    video->setRightText("Video");
    video->setParentColour(PAGE_CLR);
    switches->addSizer(withNote(video, "right side chosen"));
    root->addSizer(switches);

    root->addPainted(heading("Table cells"));
    // Cells read the providers through these pointers at every paint; kept for the whole run.
    static SampleTable table;
    // The cells are given the addresses of these pointers and not of the table, so the pointers
    // must outlive the cells just as the table does. Two are needed because the table is seen
    // through a different base class by each.
    static TableCellLabelProvider* labels = &table;
    static TableCellToolTipProvider* tips = &table;
    Styles* cellStyles = shared(canvas, new Styles());
    cellStyles->setScaledWidth(96).setScaledHeight(28);
    cellStyles->setBackgroundColor(PAGE_CLR).setBorderColor(FRAME_CLR);
    // Header and value cells have separate records but must keep the same width and height, or the
    // columns and rows of the grid would no longer line up.
    Styles* headerStyles = shared(canvas, new Styles());
    headerStyles->setScaledWidth(96).setScaledHeight(28);
    // The totals stand on white, as in the table.
    headerStyles->setBackgroundColor(PAGE_CLR).setBorderColor(FRAME_CLR);
    PaintedBoxSizer* grid = box(wxVERTICAL, 0);
    // Both loops start at -1, the header index of SampleTable, so the three by three values come
    // out as a grid of four by four cells.
    for (int row = -1; row < 3; ++row) {
        PaintedBoxSizer* line = box(wxHORIZONTAL, 0);
        for (int column = -1; column < 3; ++column) {
            const bool header = row == -1 || column == -1;
            PaintedCell::Type type = header ? PaintedCell::HEADER : PaintedCell::VALUE;
            // The corner counts as a header in both directions, so it takes the header styles from
            // the flag and only its type is replaced here.
            if (row == -1 && column == -1) {
                type = PaintedCell::CORNER;
            }
            auto* cell = new PaintedCell(header ? headerStyles : cellStyles, column, row, &labels,
                                         &tips, type);
            if (row == 1 && column == 1) {
                cell->setHovered(SCOPE_FULL);
            }
            line->addPainted(cell);
        }
        grid->addSizer(line);
    }
    root->addSizer(withNote(grid, "header cells, value cells; Family / Text 2 is hovered"));
    return root;
}

}  // namespace

// Nothing is built here: each entry holds a name, a size and a function that fills the page when
// it is called. Tree builders are wrapped by canvasPage(), while fillCanvasPanel already takes the
// page and stands by itself.
std::vector<GalleryPage> paintedPages()
{
    return {
        {"painted-sizers", wxSize(640, 420), canvasPage(buildSizers)},
        {"painted-states", wxSize(720, 300), canvasPage(buildStates)},
        {"painted-turned", wxSize(520, 470), canvasPage(buildTurned)},
        {"painted-wrap", wxSize(660, 300), canvasPage(buildWrap)},
        {"painted-canvas-panel", wxSize(480, 320), fillCanvasPanel},
        {"painted-elements", wxSize(720, 480), canvasPage(buildElements)},
        {"painted-toolbar", wxSize(520, 420), canvasPage(buildToolBar)},
    };
}
