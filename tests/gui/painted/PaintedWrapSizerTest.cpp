/*
 * Checks how three sizers place their items and how single characters measure and break lines. The
 * sizer tests use elements of a fixed natural size and need no device context, so their expected
 * rectangles are plain sums. The character tests measure through a memory device context and
 * compare with extents taken from the same font context, so they hold for whatever font the
 * machine supplies. Each test finishes by deleting the elements its sizer collected, since the
 * sizers themselves are locals or held by a smart pointer.
 */
#include "gui/painted/PaintedWrapSizer.h"
#include "gui/painted/PaintedAbsoluteSizer.h"
#include "gui/painted/PaintedChar.h"
#include "gui/painted/PaintedExpandableSizer.h"
#include "gui/pgf/utils/EditorFontContext.h"

#include "PaintedTestSupport.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

namespace {

// Fixes the scale argument at 1.0 and the style at normal, so that a test varies only the room,
// the minimum, the mode and the device context. The null context suits SizedPainted, which ignores
// it; sizers holding characters are given a real one.
LayoutResult layoutSizer(PaintedSizer& sizer, const Boundaries& outer,
                         const Boundaries& inner = Boundaries::NULL_BOUNDARIES,
                         LayoutMode mode = LayoutMode::Force, wxDC* dc = nullptr)
{
    return sizer.layout(1.0, ELEMENT_STYLE_NORMAL, dc, outer, inner, mode);
}

/// A font context whose space and letters have known extents, so that lines are predictable.
class CharTest : public ::testing::Test {
protected:
    CharTest() : m_context(*wxNORMAL_FONT, 10), m_bitmap(10, 10, 24)
    {
        // A memory device context can measure text only once a bitmap is selected into it, so this
        // comes before the first extent is taken.
        m_dc.SelectObject(m_bitmap);
        m_space = m_context.getCharExtent(&m_dc, 0, L' ');
    }

    EditorFontContext m_context;
    // Declared before the device context, so that it is destroyed after it: a bitmap must outlive
    // the context it is selected into.
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    wxSize m_space;
};

}  // namespace

TEST(PaintedSizersTest, AbsoluteSizerSpansFromItsOrigin)
{
    PaintedAbsoluteSizer sizer(2);
    // An empty sizer reports -1 x -1, meaning no size, rather than 0 x 0.
    EXPECT_EQ(layoutSizer(sizer, Boundaries::NULL_BOUNDARIES).getInnerBoundaries(),
              Boundaries(0, 0, -1, -1));
    sizer.addPainted(new SizedPainted(wxSize(20, 20)), BaseSize<wxPoint>(wxPoint(10, 10)));
    sizer.addPainted(new SizedPainted(wxSize(10, 5)), BaseSize<wxPoint>(wxPoint(50, 0)));
    const LayoutResult result = layoutSizer(sizer, Boundaries::NULL_BOUNDARIES);
    // The span runs from the origin to the farthest edges, not from the first item. The first item
    // ends at (30, 30) and the second at (60, 5), which gives 60 x 30.
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries(0, 0, 60, 30));
    EXPECT_EQ(sizer.getSizerItems()[1].getLayoutResult().getPosition(), wxPoint(50, 0));
    std::unique_ptr<PaintedAbsoluteSizer> copy(sizer.clone());
    EXPECT_EQ(copy->size(), 2u);
    // The copy has elements of its own, so both sizers are emptied. The call leaves the container
    // alone, and the smart pointer deletes it afterwards.
    deleteDisposed(copy.get());
    deleteDisposed(&sizer);
}

TEST(PaintedSizersTest, ExpandableSizerGrowsExpandingItemsToTheLargest)
{
    PaintedExpandableSizer sizer(2);
    EXPECT_EQ(layoutSizer(sizer, Boundaries::NULL_BOUNDARIES).getInnerBoundaries(),
              Boundaries(0, 0, -1, -1));
    sizer.addPainted(new SizedPainted(wxSize(80, 16)));
    auto* background = new SizedPainted(wxSize(10, 10));
    background->getStyles()->setExpand(true);
    sizer.addPainted(background);
    const LayoutResult result = layoutSizer(sizer, Boundaries::NULL_BOUNDARIES);
    // The expanding item has no say in the result here: 80 x 16 comes from the first item, and the
    // 10 x 10 one is then stretched to it.
    EXPECT_EQ(result.getInnerBoundaries(), Boundaries(0, 0, 80, 16));
    EXPECT_EQ(sizer.getSizerItems()[1].getLayoutResult().getOuterBoundaries().GetSize(),
              wxSize(80, 16));
    deleteDisposed(&sizer);
}

TEST(PaintedSizersTest, WrapSizerStartsNewLinesWhenItemsDoNotFit)
{
    struct Case {
        const char* name;
        std::vector<int> widths;
        int limit;
        Boundaries inner;
        std::vector<wxPoint> positions;
        wxSize content;
    };
    // Every item is 12 high, so the content height is 12 times the number of lines. With a limit
    // of 100, two items of 40 fill 80 and a third would need 120, so it moves to y 12. An item of
    // 150 still gets a line, but the content width stays at the limit of 100. A limit of -1 never
    // wraps, and an inner width of 200 widens content that needs only 40.
    const Case cases[] = {
        {"wraps the third",
         {40, 40, 40},
         100,
         Boundaries::NULL_BOUNDARIES,
         {{0, 0}, {40, 0}, {0, 12}},
         {80, 24}},
        {"too wide stands alone",
         {150, 20},
         100,
         Boundaries::NULL_BOUNDARIES,
         {{0, 0}, {0, 12}},
         {100, 24}},
        {"unlimited",
         {40, 40, 40},
         -1,
         Boundaries::NULL_BOUNDARIES,
         {{0, 0}, {40, 0}, {80, 0}},
         {120, 12}},
        {"inner is a minimum", {40}, 300, Boundaries(0, 0, 200, -1), {{0, 0}}, {200, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintedWrapSizer sizer(4);
        for (int width : c.widths) {
            sizer.addPainted(new SizedPainted(wxSize(width, 12)));
        }
        const LayoutResult result = layoutSizer(sizer, Boundaries(0, 0, c.limit, -1), c.inner);
        EXPECT_EQ(result.getInnerBoundaries().GetSize(), c.content);
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            // Asserted rather than expected, because the next line dereferences the result. An
            // index past the last item yields an empty result, as checked after the loop.
            ASSERT_TRUE(sizer.getItemRect(i)) << i;
            EXPECT_EQ(sizer.getItemRect(i)->GetPosition(), c.positions[i]) << i;
        }
        EXPECT_FALSE(sizer.getItemRect(c.positions.size()));
        deleteDisposed(&sizer);
    }
}

TEST_F(CharTest, CharactersMeasureByTheirType)
{
    struct Case {
        wchar_t character;
        PaintedCharType type;
    };
    // The no-break space 0xA0 counts as a regular character, so it does not offer the line break
    // that a plain space does.
    const Case cases[] = {
        {L'\t', PaintedCharType::Tab},        {L'\n', PaintedCharType::ForceBreak},
        {L'\r', PaintedCharType::ForceBreak}, {L' ', PaintedCharType::Space},
        {L'a', PaintedCharType::Regular},     {0xA0, PaintedCharType::Regular}};
    for (const Case& c : cases) {
        EXPECT_EQ(PaintedChar::determineType(c.character), c.type) << int(c.character);
    }
    PaintedChar tab(&m_context, L'\t', 0);
    EXPECT_EQ(tab.measure(&m_dc), wxSize(4 * m_space.x, m_space.y));
    EXPECT_TRUE(tab.isBreakable());
    PaintedChar lineFeed(&m_context, L'\n', 0);
    // A break keeps the full line height with a width of 2, which is why an empty line still takes
    // up room and why a line ending in a break is 2 wider than its letters.
    EXPECT_EQ(lineFeed.measure(&m_dc), wxSize(2, m_space.y));
    EXPECT_TRUE(lineFeed.isForceBreak());

    PaintedChar letter(&m_context, L'i', 18);
    EXPECT_EQ(letter.getStyleSlot(), 2);
    letter.setDisplayText("WWW");
    // The expected extent is measured with whatever font the context has selected, so the font of
    // slot 2, the letter's slot, must be set first.
    m_dc.SetFont(m_context.getFont(2));
    EXPECT_EQ(letter.measure(&m_dc), m_dc.GetTextExtent("WWW"));
    // A layout clears the dirty mark left by the earlier change; without it the next check could
    // not tell that setting the same text leaves the mark alone.
    letter.layout(1.0, ELEMENT_STYLE_NORMAL, &m_dc, LayoutMode::Force);
    letter.setDisplayText("WWW");
    EXPECT_FALSE(letter.isDirty()) << "the same text changes nothing";
    letter.setDisplayText("");
    EXPECT_TRUE(letter.isDirty());
    EXPECT_EQ(letter.getDisplayText(), "");

    // Setting a character derives the type anew, while setting the type overrides it and leaves
    // the character alone. A line feed can thus be turned into a regular character.
    letter.setCharacter(L'\n');
    EXPECT_TRUE(letter.isForceBreak());
    letter.setCharType(PaintedCharType::Regular);
    EXPECT_EQ(letter.getCharacter(), L'\n');
    EXPECT_FALSE(letter.isForceBreak());
    std::unique_ptr<PaintedChar> copy(letter.clone());
    EXPECT_EQ(copy->getStyleSlot(), 2);
    EXPECT_TRUE(copy->matchesExactType(pgfTypeBit(PGF_BIT_CHAR)));
}

TEST_F(CharTest, ForcedBreaksEndTheirLine)
{
    PaintedWrapSizer sizer(8);
    const wxString text = L"ab\n\ncd";
    for (wxUniChar c : text) {
        sizer.addPainted(new PaintedChar(&m_context, static_cast<wchar_t>(c.GetValue()), 0));
    }
    const LayoutResult result = layoutSizer(sizer, Boundaries(0, 0, 1000, -1),
                                            Boundaries::NULL_BOUNDARIES, LayoutMode::Force, &m_dc);
    const int height = m_space.y;
    const wxSize a = m_context.getCharExtent(&m_dc, 0, L'a');
    const wxSize b = m_context.getCharExtent(&m_dc, 0, L'b');
    EXPECT_EQ(sizer.getItemRect(2)->GetPosition(), wxPoint(a.x + b.x, 0)) << "break ends line 0";
    EXPECT_EQ(sizer.getItemRect(3)->GetPosition(), wxPoint(0, height)) << "an empty line";
    EXPECT_EQ(sizer.getItemRect(4)->GetPosition(), wxPoint(0, 2 * height));
    EXPECT_EQ(result.getInnerBoundaries().height, 3 * height);
    EXPECT_EQ(result.getInnerBoundaries().width, a.x + b.x + 2);

    // Only the changed character is measured again.
    auto* c = static_cast<PaintedChar*>(sizer.getSizerItems()[4].getReference().getPainted());
    c->setDisplayText("WWWW");
    // The counter is shared by all layouts in the process, so only its difference across the call
    // means anything.
    const std::uint64_t before = LayoutSupport::getLayoutCallCount();
    layoutSizer(sizer, Boundaries(0, 0, 1000, -1), Boundaries::NULL_BOUNDARIES,
                LayoutMode::DirtyOnly, &m_dc);
    EXPECT_EQ(LayoutSupport::getLayoutCallCount() - before, 2u) << "the sizer and one character";
    // The letter d was not measured again but still moves: it now starts where the wider text
    // before it ends.
    EXPECT_EQ(sizer.getItemRect(5)->x, m_dc.GetTextExtent("WWWW").x);
    deleteDisposed(&sizer);
}
