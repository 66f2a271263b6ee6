/*
 * Checks how a wrapping sizer breaks its items into rows, aligns each row and reports a minimal
 * size, first on spacers and then on the child windows of a panel. One helper builds a sizer from
 * a list of sizes; another gives it a rectangle and reads back where the items landed. Row
 * breaking and alignment are also asked for directly, without a layout. Where the minimal size is
 * tested, order matters: it follows the width of the last layout, so the same call gives different
 * answers before and after one.
 */
#include "gui/draw/WrapSizer.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>
#include <vector>

namespace {

/// A sizer of spacers laid out in the rectangle `area`; returns where each spacer landed.
std::vector<wxRect> layOut(WrapSizer& sizer, const wxRect& area)
{
    sizer.SetDimension(area.GetPosition(), area.GetSize());
    std::vector<wxRect> placed;
    for (wxSizerItem* item : sizer.GetChildren()) {
        placed.push_back(item->GetRect());
    }
    return placed;
}

std::unique_ptr<WrapSizer> spacers(int alignment, int hGap, int vGap,
                                   const std::vector<wxSize>& sizes)
{
    auto sizer = std::make_unique<WrapSizer>(alignment);
    sizer->setGaps(hGap, vGap);
    for (const wxSize& size : sizes) {
        sizer->Add(size.x, size.y);
    }
    return sizer;
}

}  // namespace

TEST(WrapSizerTest, RowsBreakWhereTheNextItemNoLongerFits)
{
    struct Case {
        const char* name;
        int hGap;
        int width;
        std::vector<int> rowWidths;
    };
    // The gap counts between items only, and a row may fill the width exactly. With a gap of 10,
    // 40 + 10 + 40 = 90 fits 100 and a third item would need 140; with no gap, 120 fits 120.
    const Case cases[] = {
        {"two fit with a gap of 10", 10, 100, {90, 40}},
        {"40 + 40 + 25 exceeds 100", 25, 100, {40, 40, 40}},
        {"all fit", 0, 120, {120}},
        {"an item wider than the width stands alone", 0, 30, {40, 40, 40}},
        {"no width at all", 0, 0, {40, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sizer = spacers(0, c.hGap, 0, {{40, 10}, {40, 10}, {40, 10}});
        std::vector<int> widths;
        for (const WrapSizer::Row& row : sizer->collectRows(c.width, false)) {
            widths.push_back(row.width);
        }
        EXPECT_EQ(widths, c.rowWidths);
    }
}

TEST(WrapSizerTest, RowStartFollowsTheAlignmentAndIsNeverNegative)
{
    struct Case {
        int alignment;
        int width;
        int rowWidth;
        int start;
    };
    // Centring gives (100 - 60) / 2 = 20 and right alignment 100 - 60 = 40; with both flags set,
    // right wins. A row of 80 in a width of 50 would start below zero and is held at 0.
    const Case cases[] = {
        {0, 100, 60, 0},
        {wxALIGN_CENTER_HORIZONTAL, 100, 60, 20},
        {wxALIGN_RIGHT, 100, 60, 40},
        {wxALIGN_RIGHT | wxALIGN_CENTER_HORIZONTAL, 100, 60, 40},
        {wxALIGN_CENTER_HORIZONTAL, 50, 80, 0},
        {wxALIGN_RIGHT, 50, 80, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << ", width " << c.width);
        EXPECT_EQ(WrapSizer(c.alignment).getRowStartX(c.width, c.rowWidth), c.start);
    }
}

TEST(WrapSizerTest, PlacesRowsFromTheSizerPositionWithGapsAndTopAlignedItems)
{
    const auto sizer = spacers(wxALIGN_CENTER_HORIZONTAL, 10, 5, {{40, 10}, {40, 20}, {30, 15}});
    const std::vector<wxRect> placed = layOut(*sizer, wxRect(7, 3, 100, 200));
    // First row: 40 + 10 + 40 = 90 wide, centred in 100: starts at 7 + 5.
    EXPECT_EQ(placed[0], wxRect(12, 3, 40, 10));
    EXPECT_EQ(placed[1], wxRect(62, 3, 40, 20));
    // Second row below the taller item of the first and the vertical gap.
    EXPECT_EQ(placed[2], wxRect(7 + 35, 3 + 20 + 5, 30, 15));
    EXPECT_EQ(sizer->CalcMin(), wxSize(90, 20 + 5 + 15));
}

TEST(WrapSizerTest, MinimalSizeFollowsTheWidthOfTheLastLayout)
{
    const auto sizer = spacers(0, 10, 4, {{40, 10}, {40, 12}, {40, 10}});
    // Never sized: every item in a row of its own.
    EXPECT_EQ(sizer->CalcMin(), wxSize(40, 10 + 4 + 12 + 4 + 10));
    layOut(*sizer, wxRect(0, 0, 100, 50));
    EXPECT_EQ(sizer->CalcMin(), wxSize(90, 12 + 4 + 10));
    EXPECT_EQ(WrapSizer(0).CalcMin(), wxSize(0, 0));
}

TEST(WrapSizerTest, HiddenItemsTakeNoSpaceAndStartNoRow)
{
    const auto sizer = spacers(0, 10, 0, {{40, 10}, {500, 10}, {40, 10}});
    // The cast picks the overload that takes an item index. The hidden item adds neither its width
    // of 500 nor a second gap, so the third item starts at 40 + 10 = 50.
    sizer->Show(static_cast<size_t>(1), false);
    const std::vector<wxRect> placed = layOut(*sizer, wxRect(0, 0, 100, 50));
    EXPECT_EQ(placed[0], wxRect(0, 0, 40, 10));
    EXPECT_EQ(placed[2], wxRect(50, 0, 40, 10));
    EXPECT_EQ(sizer->CalcMin(), wxSize(90, 10));
}

TEST(WrapSizerTest, LaysOutTheWindowsOfAShownPanel)
{
    wxFrame frame(nullptr, wxID_ANY, "wrap", wxDefaultPosition, wxSize(300, 200));
    auto* panel = new wxPanel(&frame);
    auto* sizer = new WrapSizer(wxALIGN_RIGHT);
    sizer->setGaps(6, 4);
    std::vector<wxWindow*> boxes;
    for (int i = 0; i < 4; ++i) {
        boxes.push_back(new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(80, 30 + i)));
        boxes.back()->SetMinSize(wxSize(80, 30 + i));
        sizer->Add(boxes.back());
    }
    boxes[1]->Hide();
    // The panel owns the sizer from here on, and the frame owns the panel, so neither is deleted
    // by hand.
    panel->SetSizer(sizer);
    frame.Show();
    panel->SetSize(wxSize(200, 150));
    panel->Layout();
    // Visible: 80 + 6 + 80 = 166 fits 200, the third visible box starts a second row.
    EXPECT_EQ(boxes[0]->GetRect(), wxRect(200 - 166, 0, 80, 30));
    EXPECT_EQ(boxes[2]->GetRect(), wxRect(200 - 166 + 86, 0, 80, 32));
    EXPECT_EQ(boxes[3]->GetRect(), wxRect(200 - 80, 32 + 4, 80, 33));
}

TEST(WrapSizerTest, IsKnownToTheToolkitByNameWithoutADefaultConstructor)
{
    const wxClassInfo* info = wxClassInfo::FindClass("WrapSizer");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->IsKindOf(wxCLASSINFO(wxSizer)));
    // The class info can create an object by itself only for a dynamic class, and that takes a
    // constructor without arguments.
    EXPECT_FALSE(info->IsDynamic());
    WrapSizer sizer(0);
    EXPECT_EQ(sizer.GetClassInfo(), info);
}
